/*
 * Turns a design with the older tags into import lines by loading it into a temporary design and
 * reading back from there. OnReadImportHeader takes the sizes and the container's sub id, then
 * builds that design; OnPreImportLines copies its settings to the target and ends by fetching the
 * image model; OnImportLine reads one column at a time. True-colour lines pass unchanged, grey
 * ones go through shadeTable_, and separations through values_, which holds the table of one
 * screen at a time. The calls must come in that order, because info_, screens_ and model_ stay
 * null until their step has run.
 */
#include "tessarow_reader.h"

#include <QFileInfo>
#include <algorithm>

#include "error_numbers.h"
#include "framework/catching.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/overview.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/tag_object.h"
#include "framework/interfaces/veyra_create.h"
#include "line_decoders.h"
#include "picture/picture_decoder.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "selector.h"
#include "services/service_registry/registered_project.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/error_numbers.h"
#include "tagfile/header_archiver.h"

namespace veyra::import {
namespace {

constexpr short kRawDataTag = 600, kContainerTag = 500, kOverviewTag = 1400, kColourInfoTag = 200;

// A design of the older generation belongs to the project the published time registration
// works on now; a registration that names none (E_NOTIMPL) leaves the file's.
void takeCurrentProject(IRawData* raw) {
  if (const auto project = registeredProject(RegisteredProject::Current))
    VEYRA_CHECK(raw->SetProjectIdentification(*project), raw);
}
// kXyzSub serves twice: it is compared with the sub id of the loaded colour record, and
// prepareLines passes it to the container as the colour type.
constexpr short kCommentsSub = 20, kXyzSub = 30;

// The comparison is exact, so any folding of upper case has to happen in selectionExtension. An
// extension outside the four gives Unknown without an error here; OnCreationMode and OnImportLine
// are the ones that refuse it.
int kindOf(const QString& path) {
  const QString e = selectionExtension(path);
  if (e == u".t32") return CImportFilterTessarow::TrueColour;
  if (e == u".g08") return CImportFilterTessarow::Grey;
  if (e == u".d08") return CImportFilterTessarow::Defined8;
  if (e == u".d16") return CImportFilterTessarow::Defined16;
  return CImportFilterTessarow::Unknown;
}

ComPtr<ITagObject> tagOf(IUnknown* object) {
  ComPtr<ITagObject> t;
  VEYRA_CHECK(queryInterface(object, &t), object);
  return t;
}

// A sub id of -1 leaves the sub id open: createTemporaryDesign passes it for the colour record and
// afterwards asks the object which one was found.
void load(IUnknown* object, CBinFileArchiver* a, short main, short sub) {
  const ComPtr<ITagObject> t = tagOf(object);
  VEYRA_CHECK(t->LookForAndLoad_COM_NonThreadSafe(a, main, sub, -1), t.Get());
}

}  // namespace

std::unique_ptr<CImportFilterBase> makeTessarowReader(CImportFilter& owner, const QString& path,
                                                      const _structImportParameters&) {
  return std::make_unique<CImportFilterTessarow>(owner, path);
}

CImportFilterTessarow::CImportFilterTessarow(CImportFilter& owner, const QString& path)
    : CImportFilterBase(owner, path) {}

CImportFilterTessarow::~CImportFilterTessarow() {
  // The destructor cannot report (the failure is logged); the temporary design is gone either way.
  veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__,
                    QStringLiteral("The temporary design of the import could not be ended"),
                    [&] { endTemporaryDesign(); });
}

// The pointers into the design go first, then its archiver and file are closed, and the design
// itself ends last. Without a design it returns early, so it can run after a failed header read
// and again from the destructor.
void CImportFilterTessarow::endTemporaryDesign() {
  model_ = nullptr;
  screens_ = nullptr;
  info_ = nullptr;
  if (!design_) return;
  CBinFileArchiver* a = nullptr;
  if (SUCCEEDED(design_->GetArchiver(&a)) && a) a->Close();
  design_->CloseFile(0);
  design_.reset();
}

void CImportFilterTessarow::OnReadImportHeader() {
  kind_ = kindOf(path_);
  if (path_.isEmpty()) return;
  CHeaderBinFileArchiver header;
  header.Open(path_, FileService_File64, CFile::modeRead | CFile::shareDenyWrite);
  // Raw data holds itself until its final destroy: the holders end both, unless the design
  // takes the one it keeps.
  CFinalDestroyPtr<IRawData> raw(createInstance<IRawData>(CLSID_RawData));
  // This object only lends its tag interface to the search below. Setting the ids on the loaded
  // raw data instead would overwrite the tag it was read with.
  const CFinalDestroyPtr<IRawData> probeRaw(createInstance<IRawData>(CLSID_RawData));
  load(raw.get(), &header, kRawDataTag, 0);
  // The first container record's sub id tells how its lines are stored.
  const ComPtr<ITagObject> probe = tagOf(probeRaw.get());
  VEYRA_CHECK(probe->SetMainID_COM(kContainerTag), probe.Get());
  VEYRA_CHECK(probe->SetSubID_COM(-1), probe.Get());
  VEYRA_CHECK(probe->SetVersion_COM(-1), probe.Get());
  VEYRA_CHECK(probe->LookFor_COM_NonThreadSafe(&header, 1), probe.Get());
  VEYRA_CHECK(probe->GetSubID_COM(&containerSub_), probe.Get());
  // The project is replaced before Check runs, so the check sees the identification that the
  // temporary design will carry.
  takeCurrentProject(raw.get());
  VEYRA_CHECK(raw->Check(PatternAccess_Read), raw.get());
  VEYRA_CHECK(raw->GetWidthPixel(&width_), raw.get());
  VEYRA_CHECK(raw->GetHeightPixel(&height_), raw.get());
  VEYRA_CHECK(raw->GetDropmm(&drop_), raw.get());
  VEYRA_CHECK(raw->GetResX(&resX_), raw.get());
  VEYRA_CHECK(raw->GetResY(&resY_), raw.get());
  checkPictureSize(width_, height_, __FILE__, __LINE__);
  // Closed before the temporary design is made, since that opens the same path through an archiver
  // of its own.
  header.Close();
  // A repeated header read refreshes the sizes and the container's sub id but keeps the design
  // already built. The raw data loaded this time is then ended by its holder.
  if (design_) return;
  // A design that was only partly built must not stay in design_: the next header read would take
  // the early return above and go on with it.
  try {
    createTemporaryDesign(raw);
  } catch (...) {
    endTemporaryDesign();
    throw;
  }
}

// The raw data comes by reference because its ownership moves only after SetRawData has succeeded;
// on an earlier failure the caller's holder still ends it.
void CImportFilterTessarow::createTemporaryDesign(CFinalDestroyPtr<IRawData>& raw) {
  design_ = CFinalDestroyPtr<IPattern>(createInstance<IPattern>(CLSID_PatternInAnySTA));
  IPattern* p = design_.get();
  // Read access names the design's companions in the scratch folder: the source may be on
  // read-only media, and nothing is written beside it.
  VEYRA_CHECK(p->SetPatternAccess(PatternAccess_Read), p);
  VEYRA_CHECK(p->SetName(path_), p);
  VEYRA_CHECK(p->SetNrOfPackages(1), p);
  CBinFileArchiver* a = nullptr;
  VEYRA_CHECK(p->GetArchiver(&a), p);
  if (!a) VEYRA_THROW(CVeyraException::NullPointer);
  // The archiver may already be open at this point, and it is opened only if it is not. The mode
  // allows other readers of the source file but no writer.
  if (!a->IsOpen()) a->Open(path_, FileService_File64, CFile::modeRead | CFile::shareDenyWrite);
  VEYRA_CHECK(p->SetRawData(raw.get()), p);
  raw.disown();  // the design ends it with itself
  const ComPtr<IOverview> overview = createInstance<IOverview>(CLSID_Overview);
  load(overview.Get(), a, kOverviewTag, 0);
  unsigned int count = 0, *pixels = nullptr;
  VEYRA_CHECK(overview->GetOverviewTRC(&count, &pixels), overview.Get());
  // Clearing first covers an overview of another size: the buffer has 150 * 150 = 22500 entries,
  // so a count of 10000 leaves entries 10000 to 22499 at zero, and a larger count is cut at 22500.
  std::fill(overview_.begin(), overview_.end(), 0u);
  if (pixels) std::copy_n(pixels, std::min<std::size_t>(count, overview_.size()), overview_.begin());
  CoTaskMemFree(pixels);
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_ColorInfo);
  // The creation record is nothing but the pattern pointer, passed as raw bytes, so its size is
  // that of one pointer.
  IPattern* record = p;
  VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), create.Get());
  // Ended here unless the design takes it: a colour record that cannot be loaded leaves it.
  // The final-destroy pointer is its one holder, so that such an end leaves no reference.
  CFinalDestroyPtr<IColorInfo> info(create.As<IColorInfo>());
  create.Reset();
  load(info.get(), a, kColourInfoTag, -1);
  // The colour record was looked up without a fixed sub id; the one it was found with tells XYZ
  // pixels from ordinary true colour. ColorMode uses the result for ".t32" alone.
  short sub = 0;
  VEYRA_CHECK(tagOf(info.get())->GetSubID_COM(&sub), info.get());
  xyz_ = sub == kXyzSub;
  VEYRA_CHECK(p->SetColorInfo(info.get()), p);
  // info_ takes its own reference while the final-destroy holder still has the object; only then
  // does the holder give up its duty to end it.
  info_ = ComPtr<IColorInfo>(info.get());
  info.disown();
  VEYRA_CHECK(p->GetScreenInfo(screens_.ReleaseAndGetAddressOf()), p);
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  char check = 0;
  if (settings && SUCCEEDED(settings->GetCheckLine(&check))) checkLines_ = check != 0;
}

// The storage form belongs to the container, so the screen number plays no part. Sub ids 0, 20 and
// 40 mean expanded lines, 10, 30 and 50 compressed ones; another id, or the -1 from before the
// header is read, gives the default.
_ECompressMode CImportFilterTessarow::GetScreenCompressMode(unsigned short) {
  switch (containerSub_) {
    case 0:
    case 20:
    case 40: return CompressMode_Expanded;
    case 10:
    case 30:
    case 50: return CompressMode_Compressed;
    default: return CompressMode_Default;
  }
}

// Grey counts as two screens, of which screen 1 carries the shades. True colour has none. For
// separations info_ must be loaded; fewer than two screens is an error, and a count of 80 is
// reported as 64.
unsigned short CImportFilterTessarow::GetNrOfFileScreens() {
  if (kind_ == Grey) return 2;
  if (!separations()) return 0;
  unsigned short n = 0;
  VEYRA_CHECK(info_->GetNumberOfScreens(0, &n), info_.Get());
  if (n < 2) VEYRA_THROW_TEXT(kTooFewScreens, QStringLiteral("%1: %2 screens").arg(path_).arg(n));
  return std::min<unsigned short>(n, kMostScreens);
}

// Only two answers exist: up to two shades is reported as 2, and from three shades on as 256,
// whatever the exact number.
unsigned short CImportFilterTessarow::GetFileScreenShades(unsigned short screen) {
  unsigned short shades = 0;
  VEYRA_CHECK(screens_->GetNrOfShades(screen, &shades), screens_.Get());
  return shades < 3 ? 2 : 256;
}

// A colorway of 0xFFFF stands for the design's current one. The colour is copied into the caller's
// object, so no reference into the temporary design is handed out. copyColorways also passes the
// screen count as the index, to get the blotch colour.
void CImportFilterTessarow::FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short colorway) {
  unsigned short c = colorway;
  if (c == 0xFFFF) VEYRA_CHECK(info_->GetCurrentColorway(&c), info_.Get());
  ComPtr<IColorwayHeader> header;
  VEYRA_CHECK(info_->GetColorwayHeader(c, header.ReleaseAndGetAddressOf()), info_.Get());
  const ComPtr<IColorwayColor> colours = header.As<IColorwayColor>();
  if (!colours) VEYRA_THROW(CVeyraException::NullPointer);
  ComPtr<IBaseColor> source;
  VEYRA_CHECK(colours->GetColor(screen, source.ReleaseAndGetAddressOf()), colours.Get());
  VEYRA_CHECK(colour->CopyFrom(source.Get()), colour);
}

// The caller gets its own copy from the COM task allocator and has to release it with
// CoTaskMemFree; overview_ stays as it is for further calls.
void CImportFilterTessarow::CreateTrcOverview(unsigned int** buffer, unsigned int* width, unsigned int* height) {
  const std::size_t bytes = overview_.size() * sizeof(std::uint32_t);
  *buffer = static_cast<unsigned int*>(CoTaskMemAlloc(bytes));
  if (!*buffer) VEYRA_THROW(CVeyraException::OutOfMemory);
  std::copy(overview_.begin(), overview_.end(), *buffer);
  *width = *height = kOverviewSide;
}

void CImportFilterTessarow::OnCreationMode(_EHalftoneMode* halftone, _ECompressMode* compress, char* isVirtual) {
  if (kind_ == Unknown) VEYRA_THROW(err::UnknownFileKind);
  *halftone = kind_ == TrueColour ? HalftoneMode_None : HalftoneMode_256;
  *compress = GetScreenCompressMode(0);
  *isVirtual = 0;
}

_EColorMode CImportFilterTessarow::ColorMode() {
  switch (kind_) {
    case TrueColour: return xyz_ ? ColorMode_XYZColor : ColorMode_TrueColor;
    case Grey: return ColorMode_GreyShade;
    case Defined8:
    case Defined16: return ColorMode_DefinedColor;
    default: return ColorMode_None;
  }
}

// prepareLines comes last because a non-null model_ is what OnImportLine takes as the sign that
// lines can be read. The copy steps before it need the colour and screen information from the
// header read.
void CImportFilterTessarow::OnPreImportLines() {
  if (!design_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("%1: no header was read.").arg(path_));
  IPatternProxy& p = proxy();
  const unsigned short opacity = kind_ == TrueColour ? 0 : 10;
  VEYRA_CHECK(p.SetPatternOpacity(opacity, false), &p);
  SetUpScreens();
  if (kind_ != TrueColour) copyScreens();
  // When combining, the target keeps its own colorways. Comments are likewise copied only into a
  // design that had no screens before.
  if (!owner().combine()) copyColorways();
  if (owner().existingScreens() == 0) {
    copyComments();
    VEYRA_CHECK(p.SetPatternOpacity(opacity, false), &p);
  }
  if (kind_ == Grey) prepareShadeTable();
  prepareLines();
}

// Builds the lookup for screen 1, whose size is also the limit OnImportLine checks pixels against.
// In whole numbers, h * 255 / 254 leaves 0 to 253 as they are and turns 254 into 255, so the top
// halftone value becomes full density.
void CImportFilterTessarow::prepareShadeTable() {
  unsigned short shades = 0;
  VEYRA_CHECK(screens_->GetNrOfShades(1, &shades), screens_.Get());
  shadeTable_.assign(std::min<unsigned>(shades, kShades), 0);
  for (unsigned short v = 0; v < shadeTable_.size(); ++v) {
    unsigned short h = 0;
    VEYRA_CHECK(screens_->GetHalftoneValue(1, v, &h), screens_.Get());
    shadeTable_[v] = static_cast<std::uint16_t>(unsigned(h) * 255 / 254);
  }
}

void CImportFilterTessarow::prepareLines() {
  IPattern* p = design_.get();
  CBinFileArchiver *tmp = nullptr, *tag = nullptr;
  VEYRA_CHECK(p->GetTmpArchiver(&tmp), p);
  VEYRA_CHECK(p->GetTagArchiver(&tag), p);
  if (!tmp || !tag) VEYRA_THROW(CVeyraException::NullPointer);
  constexpr UINT kScratch = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;
  if (!tmp->IsOpen()) {
    QString name;
    VEYRA_CHECK(p->GetTmpFileName(&name), p);
    // modeCreate would empty a scratch file that exists already, so it is dropped in that case and
    // the content is kept.
    tmp->Open(name, FileService_File64, QFileInfo::exists(name) ? (kScratch & ~CFile::modeCreate) : kScratch);
    tmp->SetIntel(false);
  }
  if (!tag->IsOpen()) {
    QString name;
    VEYRA_CHECK(p->GetTagFileName(&name), p);
    tag->Open(name, FileService_File64, kScratch);
  }
  const ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_ImageModelContainerHeader);
  HeaderCreateInfo record;
  record.pPattern = p;
  VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), create.Get());
  const ComPtr<IImageModelContainerHeader> header = create.As<IImageModelContainerHeader>();
  VEYRA_CHECK(p->SetImageModelContainerHeader(header.Get()), p);
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(header->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), header.Get());
  // The colour type is set before the container's record is loaded into it.
  if (xyz_) VEYRA_CHECK(container->SetColorInfoType(kXyzSub), container.Get());
  CBinFileArchiver* a = nullptr;
  VEYRA_CHECK(p->GetArchiver(&a), p);
  const ComPtr<ITagObject> t = tagOf(container.Get());
  VEYRA_CHECK(t->SetMainID_COM(kContainerTag), t.Get());
  // The container is found by its main id alone, as in the header read, because its sub id varies
  // with the way the lines are stored.
  VEYRA_CHECK(t->LookForAndLoad_COM_NonThreadSafe(a, kContainerTag, -1, -1), t.Get());
  if (kind_ == TrueColour) {
    const ComPtr<IBaseColor> white = createInstance<IBaseColor>(CLSID_BaseColor);
    VEYRA_CHECK(white->SetRGBColor(0xFFFFFF), white.Get());
    VEYRA_CHECK(p->OverlayInitialize(1), p);
    VEYRA_CHECK(info_->AddScreen(HalftoneMode_2, white.Get(), 0, 0, 1, 0, -1, 0, 1, CMYKProperty_None, 0), info_.Get());
  }
  VEYRA_CHECK(container->GetImageModel(model_.ReleaseAndGetAddressOf(), 0), container.Get());
  if (!model_) VEYRA_THROW(CVeyraException::NullPointer);
}

// Fills values_ with the density of screen n for each pixel value. Every screen owns shades - 1
// consecutive values, and one full-density value per screen follows after all of them. With 2, 4
// and 3 shades the steps are 1, 3 and 2: for n = 1, values 1 to 3 get the halftones of shades 1 to
// 3, and value 6 + 1 = 7 gets 255. Values belonging to other screens stay 0.
void CImportFilterTessarow::buildValueTable(unsigned short n) {
  std::fill(values_.begin(), values_.end(), std::uint8_t{0});
  const unsigned short count = GetNrOfFileScreens();
  if (n >= count) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("%1: no screen %2.").arg(path_).arg(n));
  std::uint64_t total = 0, before = 0;
  unsigned short c = 0;
  for (unsigned short a = 0; a < count; ++a) {
    unsigned short shades = 0;
    VEYRA_CHECK(screens_->GetNrOfShades(a, &shades), screens_.Get());
    // A screen without shades adds no steps; subtracting 1 from its zero would wrap round.
    const std::uint64_t steps = shades ? shades - 1u : 0u;
    total += steps;
    if (a < n) before += steps;
    if (a == n) c = shades;
  }
  // An index from 4096 on is reported as unknown colour data instead of being written past the
  // table. The clamp matters when scaling exceeds a byte: 255 * 255 / 254 is 256 and is stored as
  // 255.
  const auto set = [&](std::uint64_t index, unsigned value) {
    if (index >= kValues)
      VEYRA_THROW_TEXT(err::UnknownColourData,
                       QStringLiteral("%1: the pixel value %2 is beyond its table.").arg(path_).arg(index));
    values_[index] = static_cast<std::uint8_t>(std::min(value, 255u));
  };
  if (c == 2) {
    set(before, 255);
  } else {
    for (unsigned short k = 0; k + 1 < c; ++k) {
      unsigned short h = 0;
      VEYRA_CHECK(screens_->GetHalftoneValue(n, k + 1, &h), screens_.Get());
      set(before + k, unsigned(h) * 255 / 254);
    }
  }
  set(total + n, 255);
  unsigned short overlays = 0;
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(design_->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design_.get());
  if (!header) VEYRA_THROW(CVeyraException::NullPointer);
  VEYRA_CHECK(header->GetNrOfOverlays(&overlays), header.Get());
  // Overlay values stand for several screens printed together, so each needs the density of this
  // screen within the mix. They are written last and replace an entry set above.
  for (unsigned short o = 0; o < overlays; ++o) {
    unsigned short m = 0, v = 0, d = 0;
    unsigned short *members = nullptr, *pixels = nullptr, *densities = nullptr;
    VEYRA_CHECK(screens_->GetScreens(o, &m, &members), screens_.Get());
    VEYRA_CHECK(screens_->GetPixelValues(o, &v, &pixels), screens_.Get());
    VEYRA_CHECK(screens_->GetDensities(o, &d, &densities), screens_.Get());
    const std::unique_ptr<void, void (*)(void*)> f1(members, CoTaskMemFree), f2(pixels, CoTaskMemFree),
        f3(densities, CoTaskMemFree);
    const unsigned short* at = std::find(members, members + m, n);
    // An overlay without this screen leaves its pixel values at 0, meaning no ink here.
    if (at == members + m) continue;
    const std::size_t position = std::size_t(at - members);
    for (std::size_t i = 0; i < v; ++i) {
      // Densities lie value by value, with m entries for each: for three members, position 1 and
      // value index 2, the entry is 2 * 3 + 1 = 7.
      if (i >= d) break;  // a density for each value and screen of the overlay
      set(pixels[i], unsigned(densities[i * m + position]) * 255 / 254);
    }
  }
  valuesScreen_ = n;
  ++builds_;
}

void CImportFilterTessarow::OnImportLine(unsigned int line, ILineData* data, unsigned int, unsigned int, short screen,
                                         char* compressError) {
  *compressError = 0;
  if (kind_ == Unknown) VEYRA_THROW(err::UnknownFileKind);
  if (!model_)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("%1: the lines are not prepared.").arg(path_));
  if (line >= width_)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("%1: no line %2.").arg(path_).arg(line));
  // Separations have data only for a particular screen, so a call for no particular one leaves the
  // line untouched.
  if (separations() && screen == -1) return;
  const int x = static_cast<int>(line);
  ComPtr<ILineData> source;
  VEYRA_CHECK(model_->ReadLines(x, 1, source.ReleaseAndGetAddressOf()), model_.Get());
  // Pairs the successful ReadLines with DiscardLines on every way out, exceptions included. Being
  // declared after source, it runs before source lets go of the line.
  struct Discard {
    IImageModel* m;
    int x;
    ~Discard() { m->DiscardLines(x, 1); }
  } discard{model_.Get(), x};
  if (!source) VEYRA_THROW(CVeyraException::NullPointer);
  if (kind_ == TrueColour || kind_ == Grey) {
    VEYRA_CHECK(data->Swap(source.Get()), data);
    if (kind_ == TrueColour) return;
    if (checkLines_) {
      unsigned int memory = 0, size = 0, runs = 0;
      std::uint64_t illegal = 0;
      char valid = 0;
      data->Check(0, 0, &memory, &size, &runs, &illegal, &valid);  // the counts are not used
    }
    std::uint8_t* pixels = expandedLine(data, height_, 1);
    // The whole line is checked before the first pixel changes, so an illegal shade never leaves a
    // half-converted line.
    for (std::uint32_t i = 0; i < height_; ++i) {
      if (pixels[i] >= shadeTable_.size())
        VEYRA_THROW_TEXT(err::UnknownColourData, QStringLiteral("%1: the shade %2 is beyond its table of %3.")
                                                     .arg(path_)
                                                     .arg(pixels[i])
                                                     .arg(shadeTable_.size()));
    }
    for (std::uint32_t i = 0; i < height_; ++i) pixels[i] = static_cast<std::uint8_t>(shadeTable_[pixels[i]]);
    return;
  }
  // The table is kept while calls stay on one screen. Going back and forth between two screens
  // rebuilds it at each switch, which builds_ counts.
  if (screen != valuesScreen_) buildValueTable(static_cast<unsigned short>(screen));
  const bool wide = kind_ == Defined16;
  const std::uint8_t* in = expandedLine(source.Get(), height_, wide ? 2 : 1);
  std::uint8_t* out = expandedLine(data, height_, 1);
  std::vector<std::uint8_t> mapped(height_);
  for (std::uint32_t i = 0; i < height_; ++i) {
    // Wide pixels are stored low byte first and only their lower 14 bits count: bytes 0x34 and
    // 0xC1 make 0xC134, which is masked to 0x0134, or 308. The mask still lets through values up
    // to 16383, hence the limit check that follows.
    const unsigned v = wide ? (unsigned(in[2 * i]) | unsigned(in[2 * i + 1]) << 8) & 0x3FFF : in[i];
    if (v >= kValues)
      VEYRA_THROW_TEXT(err::UnknownColourData,
                       QStringLiteral("%1: the pixel value %2 is beyond its table.").arg(path_).arg(v));
    mapped[i] = values_[v];
  }
  std::copy(mapped.begin(), mapped.end(), out);
}

}  // namespace veyra::import
