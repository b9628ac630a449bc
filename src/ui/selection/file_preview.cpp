/*
 * Reads the sizes, kind, comments and picture of one file into a FilePreview. A design is opened
 * by OpenedDesign, measured once by checkOf, and that one DesignCheck feeds both the kind and the
 * requirement test; its picture is read only when the requirements hold. Other files go through a
 * filter object created from a class id looked up by extension. Both ways end in previewPicture,
 * which copies the pixels, so the source buffer may be freed afterwards. Errors while reading a
 * design reach the caller as exceptions, while errors of a created filter end as an empty preview.
 */
#include "ui/selection/file_preview.h"

#include <QFileInfo>

#include "framework/catching.h"
#include "framework/destroy_pattern.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/embedded_obj.h"
#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/overview.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "ui/selection/selection_texts.h"

namespace veyra::selection {
namespace {

constexpr CLSID kSceneClass = GUID::parse("{48CB2312-1BD0-4342-AE22-9EF1D04AEFDE}");
constexpr unsigned int kNoObject = 0xFFFFFFFFu;
constexpr int kNoOverview = 5222;  // the filter's file holds no overview

// Owns a pixel array that a COM call hands out, so it is freed with CoTaskMemFree even when a
// later check throws. A null pointer is allowed there.
struct TaskBuffer {
  unsigned int* p = nullptr;
  ~TaskBuffer() { CoTaskMemFree(p); }
};

// The design opened for one look: closed without saving and destroyed on every way out.
class OpenedDesign {
 public:
  OpenedDesign(const QString& path, const DesignMaker& make) : design_(make()) {
    if (!design_) VEYRA_THROW(CVeyraException::NullPointer);
    // FastOpenFile takes no path, so the name has to be set first.
    VEYRA_CHECK(design_->SetName(path), design_.Get());
    VEYRA_CHECK(design_->FastOpenFile(), design_.Get());
  }
  ~OpenedDesign() {
    // The look is over; a design that will not end must not hide what was read.
    veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The previewed design could not be closed"),
                      [&] { CloseAndDestroyPattern(design_); });
  }
  IPattern* get() const { return design_.Get(); }

 private:
  ComPtr<IPattern> design_;
};

// Raw data is required, colour info is optional. Without colour info the design counts as having
// no picture and 0 screens, which kindOf turns into ColorMode_LayerSep and failedRequirement
// rejects when a picture is demanded.
DesignCheck checkOf(IPattern* design) {
  DesignCheck c;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(raw.Get());
  VEYRA_CHECK(raw->GetWidthmm(&c.sizes.widthMm), raw.Get());
  VEYRA_CHECK(raw->GetHeightmm(&c.sizes.heightMm), raw.Get());
  VEYRA_CHECK(raw->GetDropmm(&c.sizes.dropMm), raw.Get());
  VEYRA_CHECK(raw->GetResX(&c.sizes.resX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&c.sizes.resY), raw.Get());
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  if (info) {
    unsigned short screens = 0;
    VEYRA_CHECK(info->GetNumberOfScreens(0, &screens), info.Get());
    _ESelectStatus status{};
    char found = 0;
    VEYRA_CHECK(info->GetToggleStatusForPicture(0, &status, &found), info.Get());
    c.screens = screens;
    c.hasPicture = found != 0;
  }
  return c;
}

// The first match wins: an embedded scene decides the kind whatever the picture and screens are.
// Without a scene, a picture with 1 screen gives ColorMode_LayerPic and one with 2 gives
// ColorMode_LayerPicSep.
int kindOf(IPattern* design, const DesignCheck& c) {
  ComPtr<IZizEmbeddedObjList> list;
  VEYRA_CHECK(design->GetEmbeddedObjList(list.ReleaseAndGetAddressOf()), design);
  if (list) {
    ComPtr<IZizEmbeddedObject> scene;
    // Preset to the "not found" value, because the index and not the scene pointer tells below
    // whether there is a scene.
    unsigned int index = kNoObject;
    VEYRA_CHECK(list->FindObject(0, kSceneClass, scene.ReleaseAndGetAddressOf(), &index), list.Get());
    if (index != kNoObject) return ColorMode_Layer3DScene;
  }
  if (!c.hasPicture) return ColorMode_LayerSep;
  return c.screens > 1 ? ColorMode_LayerPicSep : ColorMode_LayerPic;
}

// The slot numbers are a contract with InfoPage, which labels slots 0 to 4 by position; a change
// of order must be made in both places. A design without a comments object gives six empty texts.
std::array<QString, 6> commentsOf(IPattern* design) {
  std::array<QString, 6> t;
  ComPtr<IComments> c;
  VEYRA_CHECK(design->GetComments(c.ReleaseAndGetAddressOf()), design);
  if (!c) return t;
  VEYRA_CHECK(c->GetRemarks(&t[0]), c.Get());
  VEYRA_CHECK(c->GetCustomer(&t[1]), c.Get());
  VEYRA_CHECK(c->GetDate(&t[2]), c.Get());
  VEYRA_CHECK(c->GetDesign(&t[3]), c.Get());
  VEYRA_CHECK(c->GetOrder(&t[4]), c.Get());
  VEYRA_CHECK(c->GetChartRemarks(&t[5]), c.Get());
  return t;
}

// Each case without a usable picture returns a null image instead of throwing; previewOfDesign
// turns that into the NoOverview message.
QImage overviewOf(IPattern* design) {
  ComPtr<IOverview> overview;
  VEYRA_CHECK(design->GetOverview(overview.ReleaseAndGetAddressOf()), design);
  if (!overview) return {};
  char valid = 0;
  unsigned int edge = 0;
  VEYRA_CHECK(overview->IsValid(&valid), overview.Get());
  VEYRA_CHECK(overview->GetSize(&edge), overview.Get());
  if (!valid) return {};
  unsigned int count = 0;
  TaskBuffer pixels;
  VEYRA_CHECK(overview->GetOverviewTRC(&count, &pixels.p), overview.Get());
  // A square whose pixel count disagrees with its edge is not shown.
  if (!pixels.p || edge == 0 || std::uint64_t{edge} * edge != count) return {};
  // previewPicture gets no pixel count, so the test above is what ties the edge to the buffer. Its
  // product is taken in 64 bits: an edge of 65536 squared would wrap to 0 in 32 bits.
  return previewPicture(pixels.p, edge, edge);
}

}  // namespace

int failedRequirement(const Requirements& r, const DesignCheck& d) {
  if (r.maxSquareSize != 0) {
    // Millimetres times pixels per millimetre, in both directions, gives pixels: 100 mm x 200 mm
    // at 10 x 10 is 1000 * 2000 = 2000000.
    const double square = d.sizes.widthMm * d.sizes.heightMm * d.sizes.resX * d.sizes.resY;
    // The constant is 2 to the power of 64. Converting a double that large to 64 bits is
    // undefined, so this comparison must stand before the cast. The cast drops fractions, so 100.9
    // still meets a limit of 100.
    if (square >= 18446744073709551616.0 || static_cast<std::uint64_t>(square) > r.maxSquareSize)
      return text::DesignTooLarge;
  }
  if (r.mustHaveDesign && !d.hasPicture) return text::NoPicture;
  if (d.screens < r.minScreens) return text::TooFewScreens;
  return 0;
}

DesignMaker standardDesignMaker() {
  return [] {
    HRESULT hr = S_OK;
    ComPtr<IPattern> p = createInstance<IPattern>(CLSID_PatternInAnySTA, &hr);
    // A call that succeeds but yields no object has no error code of its own, so E_NOINTERFACE
    // stands in and a success code is never thrown.
    if (FAILED(hr) || !p) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    return p;
  };
}

FilePreview previewOfDesign(const QString& path, const Requirements& r, const DesignMaker& make) {
  const OpenedDesign design(path, make);
  const DesignCheck check = checkOf(design.get());
  FilePreview p;
  p.sizes = check.sizes;
  p.kind = kindOf(design.get(), check);
  p.comments = commentsOf(design.get());
  p.message = failedRequirement(r, check);
  // A rejected design still carries its sizes, kind and comments, so the other pages can show
  // them; just the picture is left out.
  if (p.message != 0) {
    p.usable = false;
    return p;
  }
  p.picture = overviewOf(design.get());
  // A missing overview sets a message but leaves usable true, unlike a failed requirement.
  if (p.picture.isNull()) p.message = text::NoOverview;
  return p;
}

FilePreview previewOfImport(const QString& path) {
  FilePreview p;
  p.kind = 0;
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  // The id of IUnknown serves as the mark for "no filter". It stays in place when there is no
  // module manager, and the whole filter block is then skipped.
  CLSID filterClass = iid_of<IUnknown>();
  // The last four characters are the lookup key, ".tif" for "a.tif".
  if (modules) VEYRA_CHECK(modules->GetImportFilterCLSID(path.right(4), &filterClass), modules.Get());
  if (filterClass != iid_of<IUnknown>()) {
    try {
      HRESULT hr = S_OK;
      ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(filterClass, &hr);
      if (FAILED(hr) || !create) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
      _structImportParameters record;
      record.bstrFileName = path;
      record.boPreview = 1;
      // The parameters travel as raw bytes with their size, so the record's layout must agree with
      // what the filter reads.
      VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), create.Get());
      ComPtr<IImportFilter> filter;
      VEYRA_CHECK(queryInterface(create.Get(), filter.ReleaseAndGetAddressOf()), create.Get());
      VEYRA_CHECK(filter->ReadImportHeader(), filter.Get());
      unsigned int width = 0, height = 0;
      _EColorMode mode = ColorMode_None;
      VEYRA_CHECK(filter->GetWidthPixel(&width), filter.Get());
      VEYRA_CHECK(filter->GetHeightPixel(&height), filter.Get());
      VEYRA_CHECK(filter->GetDropMM(&p.sizes.dropMm), filter.Get());
      VEYRA_CHECK(filter->GetResX(&p.sizes.resX), filter.Get());
      VEYRA_CHECK(filter->GetResY(&p.sizes.resY), filter.Get());
      VEYRA_CHECK(filter->GetColorMode(&mode), filter.Get());
      // Pixels divided by pixels per millimetre: 1000 pixels at 10 give 100 mm. A resolution of 0
      // gives a size of 0 instead of a division by zero.
      p.sizes.widthMm = p.sizes.resX > 0 ? width / p.sizes.resX : 0;
      p.sizes.heightMm = p.sizes.resY > 0 ? height / p.sizes.resY : 0;
      p.kind = mode;
      // A file without an overview must not lose the sizes and kind read above, so this one error
      // code is tolerated here. An error that leaves this block ends in the catch, which resets
      // them all.
      veyra::tolerating(kNoOverview, [&] {
        unsigned int w = 0, h = 0;
        TaskBuffer pixels;
        VEYRA_CHECK(filter->GetTrcOverview(&w, &h, &pixels.p), filter.Get());
        if (pixels.p && w > 0 && h > 0) p.picture = previewPicture(pixels.p, w, h);
      });
    } catch (...) {
      // A file its filter cannot read shows zeros; the user may still open it and be told.
      p = FilePreview{};
    }
  }
  if (p.picture.isNull()) p.message = text::NoOverview;
  return p;
}

// Names that do not exist or do not end in ".ziz" (in upper or lower case) are skipped and count
// as met, so an empty list gives true. Each design is closed before the next one opens, and the
// first failure ends the search.
bool designsMeet(const QStringList& names, const Requirements& r, const DesignMaker& make) {
  if (!r.any()) return true;
  for (const QString& name : names) {
    if (!name.toLower().endsWith(QStringLiteral(".ziz")) || !QFileInfo::exists(name)) continue;
    const OpenedDesign design(name, make);
    if (failedRequirement(r, checkOf(design.get())) != 0) return false;
  }
  return true;
}

QImage previewPicture(const std::uint32_t* pixels, unsigned int width, unsigned int height) {
  // The limit of 32768 per side keeps the casts to int in range.
  if (!pixels || width == 0 || height == 0 || width > 1u << 15 || height > 1u << 15) return {};
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
  for (unsigned int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(static_cast<int>(y)));
    // Source rows follow each other without padding, while the image's rows are reached through
    // scanLine. The top byte is set to 0xFF because the source leaves it 0 and RGB32 expects it
    // filled.
    for (unsigned int x = 0; x < width; ++x) line[x] = 0xFF000000u | pixels[std::size_t{y} * width + x];
  }
  // Larger pictures shrink with their proportions kept, 300 x 200 to 150 x 100; smaller ones are
  // not enlarged.
  if (image.width() > kPreviewEdge || image.height() > kPreviewEdge)
    image = image.scaled(kPreviewEdge, kPreviewEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return image;
}

}  // namespace veyra::selection
