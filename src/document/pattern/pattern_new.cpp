// A new design: one package and one separation, with its companions open.
#include "pattern_p.h"

#include "document/pattern/pattern_parts_p.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/model_header_peers.h"
#include "funclib/pixel_maths/colorref.h"
#include "platform/class_table.h"
#include "tagfile/file.h"

namespace veyra::pattern {

namespace {

bool accessDenied(const CVeyraException& e) { return e.fileExceptionCause() == kCauseAccessDenied; }

// 0x00BBGGRR becomes 0x00RRGGBB.

}  // namespace

// Archivers still open are closed first, then the raw data, overview and comments are set up and
// the companions opened; only then come the lists, colour info and header that the first screens
// go into. creation_ stays None meanwhile, so a failure leaves the design without a creation mode.
HRESULT CPattern::NewFile(unsigned int width, unsigned int height, double drop, _EDropKind dropKind, double resX,
                          double resY, unsigned int color, _EHalftoneMode halftone, _ECompressMode compress,
                          char virtualModel) {
  Call call(*this);
  return fileGuard(kInfoNewFile, __LINE__, [&] {
    creation_ = CreationMode_None;
    informValidity();
    if (main_.IsOpen()) closeArchivers();
    // Until guard.p is cleared, leaving by an exception closes the archivers opened so far.
    struct CloseOnFailure {
      CPattern* p;
      ~CloseOnFailure() {
        if (p) p->closeArchivers();
      }
    } guard{this};
    // Direct writing is only tried: if access to the design file is denied, the flag is dropped
    // and the work goes on, while any other failure ends the call. The load mode and the header
    // below depend on the flag, so it must be settled here.
    if (writeDirectly_) {
      try {
        main_.Open(designName(), FileService_File64, kOpenCreateExclusive);
        directFresh_ = true;
      } catch (const CVeyraException& e) {
        if (!accessDenied(e)) throw;
        writeDirectly_ = 0;
      }
    }
    if (!raw_) raw_ = CFinalDestroyPtr<IRawData>(create<IRawData>(rawDataClass_));
    IRawData* raw = raw_.get();
    VEYRA_CHECK(raw->SetResX(resX), raw);
    VEYRA_CHECK(raw->SetResY(resY), raw);
    VEYRA_CHECK(raw->SetWidthPixel(width, 1), raw);
    VEYRA_CHECK(raw->SetHeightPixel(height, 1), raw);
    VEYRA_CHECK(raw->SetDropKind(dropKind), raw);
    VEYRA_CHECK(raw->SetDropmm(drop), raw);
    VEYRA_CHECK(raw->Check(static_cast<_EPatternAccess>(access_.load())), raw);
    if (!overview_) overview_ = create<IOverview>(CLSID_Overview);
    VEYRA_CHECK(overview_->SetSizeAndClear(150), overview_.Get());
    if (!comments_) comments_ = CFinalDestroyPtr<IComments>(create<IComments>(CLSID_Comments));
    VEYRA_CHECK(comments_->SetPattern(this), comments_.get());
    QString tmpName;
    GetTmpFileName(&tmpName);
    try {
      tmp_.Open(tmpName, FileService_File64, kOpenCreateExclusive);
    } catch (const CVeyraException& e) {
      if (!accessDenied(e)) throw;
      // Read access is set to steer nameCompanions to the scratch folder. The name must then be
      // fetched again, because tmpName still holds the refused one.
      access_ = PatternAccess_Read;
      nameCompanions(designName());
      GetTmpFileName(&tmpName);
      tmp_.Open(tmpName, FileService_File64, kOpenCreateExclusive);
    }
    QString tagName;
    // Fetched only now, since the fallback above may have renamed both companions.
    GetTagFileName(&tagName);
    tag_.Open(tagName, FileService_File64, kOpenCreateExclusive);
    // Replaces the Read that the fallback may have left, so a design with its companions in the
    // scratch folder still counts as being created.
    access_ = PatternAccess_Create;
    createLists();
    // A design of screens has no picture to show: it shows its screens from the start (the
    // blend's default, the pictures alone, showed nothing drawn on it).
    blendOpacity_ = halftone == HalftoneMode_None ? 0 : 10;
    newColorInfo();
    if (writeDirectly_) loadMode_ = LoadModelMode_Min;
    packages_ = 1;
    header_.reset();
    newHeader(writeDirectly_ ? LoadModelMode_Min : LoadModelMode_MatchToMemory, writeDirectly_);
    ComPtr<IImageModelContainer> container;
    VEYRA_CHECK(header_->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), header_.get());
    VEYRA_REQUIRE_IN(container.Get());
    addFirstScreens(container.Get(), color, halftone, compress, virtualModel);
    // The memory fit that sets the full-model flag is skipped while the design is being made,
    // so the flag comes from what the first package holds (a view shows information 22 for a
    // design held only in part).
    unsigned int cached = 0;
    VEYRA_CHECK(container->GetCachedNrOfLines(&cached), container.Get());
    VEYRA_CHECK(SetFullModelInMemory(cached >= width ? 1 : 0), static_cast<IPattern*>(this));
    QString import;
    GetImportName(&import);
    // A design with an import name keeps CreationMode_None here.
    if (import.isEmpty()) creation_ = CreationMode_New;
    informValidity();
    // From here on an exception no longer closes the files.
    guard.p = nullptr;
    modified_ = 1;
    setModified(0);
  });
}

// With HalftoneMode_None the colour goes into a picture and the white screen is the only one
// added. With another mode there is no picture, and a second screen in that mode carries the
// colour.
void CPattern::addFirstScreens(IImageModelContainer* container, unsigned int color, _EHalftoneMode halftone,
                               _ECompressMode compress, char virtualModel) {
  if (halftone == HalftoneMode_None)
    VEYRA_CHECK(container->AddPicture(RgbFromColorRef(color, color >> 24), compress, virtualModel), container);
  IColorInfo* screens = colorInfo_.Get();
  // Without colour info no screen can be added; a picture added above stays.
  if (!screens) return;
  ComPtr<IBaseColor> base = create<IBaseColor>(CLSID_BaseColor);
  VEYRA_CHECK(base->SetRGBColor(0xFFFFFF), base.Get());
  // The white screen comes first and passes 0 where the drawn screen passes virtualModel.
  VEYRA_CHECK(screens->AddScreenAndForceCompressMode(HalftoneMode_2, base.Get(), 0, 0, 1, 0, -1, 0, 1, compress,
                                                     static_cast<_ECMYKProperty>(0), 0),
              screens);
  if (halftone == HalftoneMode_None) return;
  // A new colour object is made, so setting the drawn screen's colour cannot alter the object
  // handed over for the white one.
  base = create<IBaseColor>(CLSID_BaseColor);
  VEYRA_CHECK(base->SetRGBColor(color), base.Get());
  VEYRA_CHECK(screens->AddScreenAndForceCompressMode(halftone, base.Get(), 0, 0, 1, 0, -1, 1, 0, compress,
                                                     static_cast<_ECMYKProperty>(0), virtualModel),
              screens);
}

}  // namespace veyra::pattern
