// The copy of the whole design in the 3.00 form: written into a new file beside the target
// and put in its place only once complete; the design's own files stay as they are.
#include "pattern_p.h"

#include <limits>
#include <memory>
#include <vector>

#include "document/pattern/error_numbers.h"
#include "document/pattern/file_beside_p.h"
#include "document/pattern/pattern_parts_p.h"
#include "framework/interfaces/block_renderer.h"
#include "framework/interfaces/coord.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/overview.h"
#include "funclib/design_utils/model_queries.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/error_numbers.h"
#include "tagfile/file64.h"
#include "tagfile/file_exception.h"

namespace veyra::pattern {

namespace {

void save3_00(IUnknown* part, CBinFileArchiver* a) {
  if (!part) return;
  ComPtr<ITagObject> t;
  VEYRA_CHECK(queryInterface(part, &t), part);
  VEYRA_CHECK(t->SaveTagObj_COM(a, VersionToSave_3_00), t.Get());
}

// A design without a polygon gets the rectangle of its whole repeat, as an open gives it.
void giveDefaultPolygon(IPolygonTag* tag, IRawData* raw) {
  ComPtr<ICoordPolygon> existing;
  VEYRA_CHECK(tag->GetPolygon(existing.ReleaseAndGetAddressOf()), tag);
  if (existing) return;
  double resX = 0, resY = 0;
  unsigned int w = 0, h = 0;
  VEYRA_CHECK(raw->GetResX(&resX), raw);
  VEYRA_CHECK(raw->GetResY(&resY), raw);
  VEYRA_CHECK(raw->GetWidthPixel(&w), raw);
  VEYRA_CHECK(raw->GetHeightPixel(&h), raw);
  ComPtr<ICoordPolygon> polygon;
  const HRESULT hr = createInstance<ICoordPolygon>(CLSID_CoordPolygon, polygon.ReleaseAndGetAddressOf());
  if (FAILED(hr) || !polygon) ::MakeException(FAILED(hr) ? hr : E_POINTER, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  VEYRA_CHECK(polygon->SetRes(resX, resY), polygon.Get());
  ComPtr<ICoordPair> pair;
  DllGetCoordPairSetRes(pair.ReleaseAndGetAddressOf(), VEYRA_SOURCE_FILE, __LINE__, resX, resY);
  VEYRA_REQUIRE_IN(pair.Get());
  const int right = static_cast<int>(w) - 1, bottom = static_cast<int>(h) - 1;
  const int corners[4][2] = {{0, 0}, {0, bottom}, {right, bottom}, {right, 0}};
  for (const auto& c : corners) {
    VEYRA_CHECK(pair->SetFP(c[0], c[1]), pair.Get());
    VEYRA_CHECK(polygon->AddPoint(pair.Get()), polygon.Get());
  }
  VEYRA_CHECK(tag->SetPolyHdlMode(PolyHdlMode_Rect), tag);
  VEYRA_CHECK(tag->SetPolygon(polygon.Get()), tag);
}

// An auto-cut tag that was never set takes the repeat's size and drop.
void fillAutoCut(IAutoCutTag* tag, IRawData* raw) {
  double width = 0;
  VEYRA_CHECK(tag->GetWidthmm(&width), tag);
  if (width != 0) return;
  double w = 0, h = 0, drop = 0;
  VEYRA_CHECK(raw->GetWidthmm(&w), raw);
  VEYRA_CHECK(raw->GetHeightmm(&h), raw);
  VEYRA_CHECK(raw->GetDropmm(&drop), raw);
  VEYRA_CHECK(tag->SetWidthmm(w), tag);
  VEYRA_CHECK(tag->SetHeightmm(h), tag);
  VEYRA_CHECK(tag->SetDropmm(drop), tag);
}

[[noreturn]] void throwOpenFailed(const CFileException& fe, const QString& path, int line) {
  throw CVeyraException(veyra::tagfile::err::OpenFailed, VEYRA_SOURCE_FILE, line, path)
      .setFileExceptionCause(fe.m_cause);
}

// The whole monitor profile file; a file that cannot be read fails with its cause and path.
std::vector<unsigned char> readWhole(const QString& path) {
  CFile64 file;
  CFileException fe;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &fe)) throwOpenFailed(fe, path, __LINE__);
  try {
    const std::uint64_t length = file.GetLength();
    if (length > std::numeric_limits<unsigned int>::max())
      throwOpenFailed(CFileException(CFileException::genericException, 0, path), path, __LINE__);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const UINT n = file.Read(bytes.data() + got, static_cast<UINT>(bytes.size() - got));
      if (n == 0) break;
      got += n;
    }
    bytes.resize(got);
    return bytes;
  } catch (const CFileException& e) {
    throwOpenFailed(e, path, __LINE__);
  }
}

// The copy carries the profile of the monitor it was last seen on.
void takeMonitorProfile(IZizEmbeddedProfile* profile) {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
  if (!settings) return;
  QString path;
  VEYRA_CHECK(settings->GetMonitorProfileString(&path), settings.Get());
  std::vector<unsigned char> bytes = readWhole(path);
  VEYRA_CHECK(profile->SetProfileBuffer(bytes.data(), static_cast<unsigned int>(bytes.size())), profile);
}

}  // namespace

// Without the rendering component the thumbnail stays as it is. A render that fails is only
// logged: the file stands with the background marked invalid.
void refreshOverview(IOverview* overview, IPattern* design, bool form3_00) {
  if (!overview || !veyra::ClassTable::instance().find(CLSID_BlockRenderer)) return;
  const HRESULT hr = form3_00 ? overview->SetOverviewTRC_3_00(design) : overview->SetOverviewTRC(design);
  if (SUCCEEDED(hr)) return;
  try {
    MakeException(hr, overview, VEYRA_SOURCE_FILE, __LINE__);
  } catch (const CVeyraException& e) {
    VEYRA_LOG(veyra::LogLevel::Warning,
              QStringLiteral("Warning: Failed to create file overwiew ! Error number  = %1 ").arg(e.errNumber()));
  }
}

HRESULT CPattern::SaveFileAs_3_00(const QString& name) {
  VEYRA_COM_TRY
  Call call(*this);
  if (name.isEmpty()) VEYRA_THROW(err::MissingFileName);
  ComPtr<IImageModelContainer> zero;
  if (!header_ || FAILED(header_->GetImageModelContainer(0, zero.ReleaseAndGetAddressOf())) || !zero ||
      ::IsPackageVirtual(zero.Get()))
    VEYRA_THROW_TEXT(err::GroupTreeBeyondRecord, QStringLiteral("package 0 holds no pixels of its own"));
  NewFileBeside written{freePathBeside(name)};
  {
    CHeaderBinFileArchiver out;
    char version[10] = {};
    out.GetVeyraVersionName(version);
    version[9] = 's';  // marks a file written in the 3.00 form
    out.SetVeyraVersionName(version);
    out.Open(written.path, FileService_File64, kOpenCreateExclusive);
    write3_00(out);
    out.Close();
  }
  replaceTarget(written, name);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The records in the order the 3.00 form keeps them, with the thumbnail rendered again
// without vector objects, which that form cannot show.
void CPattern::write3_00(CHeaderBinFileArchiver& out) {
  refreshOverview(overview_.Get(), static_cast<IPattern*>(this), true);
  save3_00(header_.get(), &out);
  VEYRA_CHECK(raw_->Check(PatternAccess_ReadWrite), raw_.get());
  save3_00(raw_.get(), &out);
  save3_00(overview_.Get(), &out);
  save3_00(comments_.get(), &out);
  save3_00(annotations_.get(), &out);
  save3_00(vectors_.get(), &out);
  save3_00(embedded_.get(), &out);
  save3_00(colorInfo_.Get(), &out);
  if (polygon_) {
    giveDefaultPolygon(polygon_.Get(), raw_.get());
    save3_00(polygon_.Get(), &out);
  }
  if (autoCut_) {
    fillAutoCut(autoCut_.Get(), raw_.get());
    save3_00(autoCut_.Get(), &out);
  }
  if (profile_) {
    if (!printTiff_) takeMonitorProfile(profile_.get());
    save3_00(profile_.get(), &out);
  }
}

}  // namespace veyra::pattern
