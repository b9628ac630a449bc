// The readers of the design generations the thumbnailer knows: the current design through
// the design document's quick open, the second generation through its records, the first
// through the import filter, which reads its header and makes its picture.
#include <algorithm>

#include "desktop/design_facts.h"
#include "desktop/design_kind.h"
#include "desktop/error_numbers.h"
#include "document/models/final_destroy_ptr.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/embedded_obj.h"
#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/overview.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/tag_object.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/veyra_exception.h"
#include "funclib/pixel_maths/colorref.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "platform/plugin_registrar.h"
#include "tagfile/header_archiver.h"

namespace veyra::desktop {

namespace {

constexpr CLSID kSceneClass = GUID::parse("{48CB2312-1BD0-4342-AE22-9EF1D04AEFDE}");
constexpr unsigned int kNoObject = 0xFFFFFFFFu;
constexpr unsigned int kReadUnlocked = 0x50;  // no part in the sharing a writer holds
constexpr short kRawDataMain = 600, kOverviewMain = 1400, kCommentsMain = 16984, kCommentsSub = 20;

template <ComInterface T>
ComPtr<T> make(const CLSID& clsid) {
  HRESULT hr = S_OK;
  ComPtr<T> p = createInstance<T>(clsid, &hr);
  if (FAILED(hr) || !p) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  return p;
}

DesignSize sizeOf(IRawData* raw) {
  DesignSize s;
  VEYRA_CHECK(raw->GetWidthPixel(&s.widthPx), raw);
  VEYRA_CHECK(raw->GetHeightPixel(&s.heightPx), raw);
  VEYRA_CHECK(raw->GetDropPixel(1, &s.dropPx), raw);
  VEYRA_CHECK(raw->GetWidthmm(&s.widthMm), raw);
  VEYRA_CHECK(raw->GetHeightmm(&s.heightMm), raw);
  VEYRA_CHECK(raw->GetDropmm(&s.dropMm), raw);
  VEYRA_CHECK(raw->GetResX(&s.resX), raw);
  VEYRA_CHECK(raw->GetResY(&s.resY), raw);
  return s;
}

// The picture as the overview holds it; none unless it is valid and its pixels fill its
// square. The second generation's form stores no valid flag, and its square holds red in
// the low byte, which is turned back.
std::optional<StoredPicture> pictureOf(IOverview* overview, bool secondGeneration) {
  const bool redInLowByte = secondGeneration;
  if (!overview) return std::nullopt;
  char valid = 0;
  unsigned int edge = 0;
  VEYRA_CHECK(overview->IsValid(&valid), overview);
  VEYRA_CHECK(overview->GetSize(&edge), overview);
  unsigned int count = 0, *pixels = nullptr;
  VEYRA_CHECK(overview->GetOverviewTRC(&count, &pixels), overview);
  struct Free {
    unsigned int* p;
    ~Free() { CoTaskMemFree(p); }
  } owned{pixels};
  if ((!valid && !secondGeneration) || edge == 0 || !pixels || std::uint64_t{edge} * edge != count) return std::nullopt;
  StoredPicture picture;
  picture.edge = edge;
  picture.pixels.assign(pixels, pixels + count);
  for (std::uint32_t& p : picture.pixels) {
    if (redInLowByte) p = RgbFromColorRef(p, 0);
    p &= 0x00FFFFFFu;
  }
  return picture;
}

void readComments(IComments* c, std::array<QString, 6>& texts) {
  if (!c) return;
  VEYRA_CHECK(c->GetOrder(&texts[0]), c);
  VEYRA_CHECK(c->GetDesign(&texts[1]), c);
  VEYRA_CHECK(c->GetCustomer(&texts[2]), c);
  VEYRA_CHECK(c->GetDate(&texts[3]), c);
  VEYRA_CHECK(c->GetChartRemarks(&texts[4]), c);
  VEYRA_CHECK(c->GetRemarks(&texts[5]), c);
}

int imageTypeOf(IPattern* design) {
  ComPtr<IZizEmbeddedObjList> list;
  VEYRA_CHECK(design->GetEmbeddedObjList(list.ReleaseAndGetAddressOf()), design);
  if (list) {
    ComPtr<IZizEmbeddedObject> scene;
    unsigned int index = kNoObject;
    VEYRA_CHECK(list->FindObject(0, kSceneClass, scene.ReleaseAndGetAddressOf(), &index), list.Get());
    if (index != kNoObject) return ImageType_Scene;
  }
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  if (!info) return 0;
  unsigned short screens = 0;
  VEYRA_CHECK(info->GetNumberOfScreens(0, &screens), info.Get());
  _ESelectStatus picture{};
  char found = 0;
  VEYRA_CHECK(info->GetToggleStatusForPicture(0, &picture, &found), info.Get());
  if (!found) return ImageType_Separations;
  return screens > 1 ? ImageType_DesignAndSeparations : ImageType_Design;
}

// A file without the design header is no design at all, whatever its records would say.
DesignFacts readCurrent(const QString& path, bool withPicture) {
  if (!startsWithDesignHeader(path)) VEYRA_THROW_TEXT(err::NotADesign, path);
  DesignFacts facts;
  const ComPtr<IPattern> design = make<IPattern>(CLSID_Pattern);
  struct End {
    IPattern* d;
    ~End() { d->Destroy(); }
  } end{design.Get()};
  VEYRA_CHECK(design->SetName(path), design.Get());
  VEYRA_CHECK(design->FastOpenFile(), design.Get());
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design.Get());
  VEYRA_REQUIRE_IN(raw.Get());
  facts.size = sizeOf(raw.Get());
  facts.imageType = imageTypeOf(design.Get());
  ComPtr<IComments> comments;
  VEYRA_CHECK(design->GetComments(comments.ReleaseAndGetAddressOf()), design.Get());
  readComments(comments.Get(), facts.comments);
  if (withPicture) {
    ComPtr<IOverview> overview;
    VEYRA_CHECK(design->GetOverview(overview.ReleaseAndGetAddressOf()), design.Get());
    facts.picture = pictureOf(overview.Get(), false);
  }
  return facts;
}

void loadRecord(IUnknown* part, CBinFileArchiver* a, short mainID, short subID = 0) {
  ComPtr<ITagObject> tag;
  VEYRA_CHECK(queryInterface(part, &tag), part);
  VEYRA_CHECK(tag->LookForAndLoad_COM(a, mainID, subID, -1), tag.Get());
}

// A design file's records, open for reading beside any writer, closed at the end of the scope.
struct RecordFile {
  explicit RecordFile(const QString& path) { file.Open(path, FileService_File64, kReadUnlocked); }
  ~RecordFile() {
    if (file.IsOpen()) file.Close();
  }
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  CHeaderBinFileArchiver file;
};

DesignFacts readSecond(const QString& path, bool withPicture) {
  DesignFacts facts;
  RecordFile records(path);
  CHeaderBinFileArchiver& file = records.file;
  // Design data objects hold themselves until their end is run: the pointers run it.
  const CFinalDestroyPtr<IRawData> raw(make<IRawData>(CLSID_RawData));
  loadRecord(raw.get(), &file, kRawDataMain);
  facts.size = sizeOf(raw.get());
  // Comments are optional: a file without them shows empty texts.
  const CFinalDestroyPtr<IComments> comments(make<IComments>(CLSID_Comments));
  try {
    loadRecord(comments.get(), &file, kCommentsMain, kCommentsSub);
    readComments(comments.get(), facts.comments);
  } catch (const CVeyraException&) {
    facts.comments = {};
  }
  if (withPicture) {
    const ComPtr<IOverview> overview = make<IOverview>(CLSID_Overview);
    loadRecord(overview.Get(), &file, kOverviewMain);
    facts.picture = pictureOf(overview.Get(), true);
  }
  return facts;
}

// The first generation's kinds whose reader makes a picture; the others (".pub", ".arv") keep
// one as a record of the second generation's form, if at all.
bool pictureByFilter(const QString& path) {
  static const QStringList kinds{QStringLiteral(".grt"), QStringLiteral(".sep"), QStringLiteral(".c08"),
                                 QStringLiteral(".c15"), QStringLiteral(".c24")};
  return kinds.contains(path.right(4).toLower());
}

QImage filterPicture(IImportFilter* filter) {
  unsigned int w = 0, h = 0, *pixels = nullptr;
  VEYRA_CHECK(filter->GetTrcOverview(&w, &h, &pixels), filter);
  struct Free {
    unsigned int* p;
    ~Free() { CoTaskMemFree(p); }
  } owned{pixels};
  if (!pixels || w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) return {};
  QImage image(int(w), int(h), QImage::Format_RGB32);
  for (unsigned int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(int(y)));
    for (unsigned int x = 0; x < w; ++x) line[x] = 0xFF000000u | pixels[std::size_t{y} * w + x];
  }
  return image;
}

DesignFacts readFirst(const QString& path, bool withPicture) {
  // The import filter is a plug-in: its library is loaded with the plug-in folder's.
  PluginRegistrar::instance().ensureScanned();
  const ComPtr<IVeyraCreate> create = make<IVeyraCreate>(CLSID_ImportFilter);
  _structImportParameters record;
  record.bstrFileName = path;
  record.boPreview = 1;
  VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), create.Get());
  ComPtr<IImportFilter> filter;
  VEYRA_CHECK(queryInterface(create.Get(), filter.ReleaseAndGetAddressOf()), create.Get());
  VEYRA_CHECK(filter->ReadImportHeader(), filter.Get());
  DesignFacts facts;
  DesignSize& s = facts.size;
  _EDropKind drop{};
  _EColorMode mode = ColorMode_None;
  VEYRA_CHECK(filter->GetWidthPixel(&s.widthPx), filter.Get());
  VEYRA_CHECK(filter->GetHeightPixel(&s.heightPx), filter.Get());
  VEYRA_CHECK(filter->GetResX(&s.resX), filter.Get());
  VEYRA_CHECK(filter->GetResY(&s.resY), filter.Get());
  VEYRA_CHECK(filter->GetDropMM(&s.dropMm), filter.Get());
  VEYRA_CHECK(filter->GetDropKind(&drop), filter.Get());
  VEYRA_CHECK(filter->GetColorMode(&mode), filter.Get());
  s.widthMm = s.resX > 0 ? s.widthPx / s.resX : 0;
  s.heightMm = s.resY > 0 ? s.heightPx / s.resY : 0;
  s.dropPx = static_cast<int>(s.dropMm * (drop == DropKind_Head ? s.resY : s.resX));
  facts.imageType = mode;
  if (!withPicture) return facts;
  if (pictureByFilter(path)) {
    facts.overview = filterPicture(filter.Get());
    return facts;
  }
  RecordFile records(path);
  const ComPtr<IOverview> overview = make<IOverview>(CLSID_Overview);
  loadRecord(overview.Get(), &records.file, kOverviewMain);
  facts.picture = pictureOf(overview.Get(), true);
  return facts;
}

}  // namespace

DesignFacts readDesign(const QString& path, DesignKind kind, bool withPicture) {
  DesignFacts facts;
  switch (kind) {
    case DesignKind::Current: facts = readCurrent(path, withPicture); break;
    case DesignKind::SecondGeneration: facts = readSecond(path, withPicture); break;
    case DesignKind::FirstGeneration: facts = readFirst(path, withPicture); break;
    case DesignKind::None: VEYRA_THROW(err::NotADesign);
  }
  facts.kind = kind;
  return facts;
}

}  // namespace veyra::desktop
