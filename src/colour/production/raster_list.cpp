// The raster list database object: registration, the list in memory and its queries.
#include <QLocale>
#include <cmath>

#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "raster_list_p.h"

namespace veyra::production {

// Holds the raster_list table in memory as one sorted list and answers the queries from it. load()
// replaces the list as a whole, at construction, after a change of sort and after an import. The
// queries narrow the list by device in passing() and by screen in rastersOf(), and number what is
// left by position. Such a number therefore holds only until the next load. They keep mutex_
// locked throughout, since the filtered results are pointers into the list.
VEYRA_REGISTER_CLASS(CNelcourt, "{419543D2-59B2-4B55-9E9D-92B1CC2D185C}", "Nelcourt.CNelcourt.1", "Nelcourt.CNelcourt",
                     "CNelcourt Class")

namespace {

const char* const kEndless[] = {"KAP51xx", "KAP61xx", "TUL61xx", "NIV61xx", "NIV61xxM", "sorTUL", "finKAP", "midKAP"};
const char* const kFinite[] = {"ROV51xx", "ROV61xx", "DM51xx"};

// The names are compared whole and case-sensitively, and the xx is literal text: KAP51xx is
// Endless, while KAP5100 is found in neither table and gets MachineKind_Any, which passes a query
// for either kind.
_EMachineKind kindOfGroup(const QString& group) {
  for (const char* m : kEndless)
    if (group == QLatin1String(m)) return MachineKind_Endless;
  for (const char* m : kFinite)
    if (group == QLatin1String(m)) return MachineKind_Finite;
  return MachineKind_Any;
}

// The kind a device name wants, and whether it names a kind rather than a device.
_EMachineKind wantedKind(const QString& device, bool* kindName) {
  *kindName = true;
  // These three words are taken before any group name, so a group called Endless could not be
  // asked for by its name.
  if (device == QLatin1String("Generic")) return MachineKind_Any;
  if (device == QLatin1String("Endless")) return MachineKind_Endless;
  if (device == QLatin1String("Finite")) return MachineKind_Finite;
  *kindName = false;
  // Any switches off the kind test in passing(), leaving the group name to decide alone.
  return MachineKind_Any;
}

// Indexed by sort_, so the order must be that of the _ENelcourtSort values. The names go into the
// SQL text as they stand.
const char* const kSortColumns[] = {
    "list_maschinen_group_name", "list_mesh",      "list_lines_per_cm", "list_angle", "list_h_res", "list_v_res",
    "list_form_factor",          "list_mode_name", "raster_corr"};

}  // namespace

bool meshOf(const QString& text, double* mesh) {
  bool ok = false;
  *mesh = QLocale::c().toDouble(text.trimmed(), &ok);
  // Qt also reads inf and nan as numbers, hence the second test. The output is written even when
  // the result is false.
  return ok && std::isfinite(*mesh);
}

QString meshText(double mesh) {
  // Most meshes are whole: those without the general conversion, which is far slower.
  constexpr double kWholeBelow = 1e15;
  // Below 1e15 a whole number has at most 15 digits, so both ways give the same text; from there
  // on the general form switches to an exponent. The bound also keeps the cast within qint64.
  // Negative zero is left to the general form, as the cast would lose its sign.
  if (mesh == std::trunc(mesh) && std::fabs(mesh) < kWholeBelow && !(mesh == 0 && std::signbit(mesh)))
    return QString::number(static_cast<qint64>(mesh));
  // Fifteen digits hide binary rounding: a stored 0.30000000000000004 reads 0.3.
  return QLocale::c().toString(mesh, 'g', 15);
}

CNelcourt::CNelcourt() = default;

// No exception leaves here: whatever stops the load, a database error included, is returned as
// E_OUTOFMEMORY.
HRESULT CNelcourt::finalConstruct() {
  try {
    load();
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

// The rows in the order of the sort; the row's identity last, so both engines number alike.
void CNelcourt::load() {
  const QString direction = ascending_ ? QStringLiteral("ASC") : QStringLiteral("DESC");
  const QString first = QLatin1String(kSortColumns[sort_]);
  // The mesh is the second key except when it is already the first. Sorting by mesh downwards
  // gives list_mesh DESC, list_lines_per_cm DESC, list_id DESC.
  const QString second = sort_ == NelcourtSort_Mesh ? QStringLiteral("list_lines_per_cm") : QStringLiteral("list_mesh");
  RecordSet rs;
  rs.open(QStringLiteral("SELECT list_maschinen_group_name, list_mesh, list_lines_per_cm, list_angle, list_h_res, "
                         "list_v_res, list_form_factor, list_mode_name, raster_corr FROM raster_list "
                         "ORDER BY %1 %3, %2 %3, list_id %3")
              .arg(first, second, direction),
          {}, true);
  // Filled aside and moved into list_ only at the end, so an exception while reading leaves the
  // earlier list whole.
  std::vector<RasterEntry> list;
  list.reserve(static_cast<std::size_t>(rs.recordCount()));
  // By place: the columns of the statement above.
  for (; !rs.isEOF(); rs.moveNext()) {
    RasterEntry e;
    e.group = sysdb::stores::asText(rs.field(0));
    // A group's rows share one text.
    if (!list.empty() && list.back().group == e.group) e.group = list.back().group;
    e.mesh = meshText(rs.field(1).toDouble());
    e.lines = rs.field(2).toDouble();
    e.angle = rs.field(3).toDouble();
    e.resX = rs.field(4).toDouble();
    e.resY = rs.field(5).toDouble();
    e.formFactor = rs.field(6).toDouble();
    e.mode = sysdb::stores::asInt(rs.field(7));
    e.correction = sysdb::stores::asInt(rs.field(8));
    e.kind = kindOfGroup(e.group);
    list.push_back(std::move(e));
  }
  rs.close();
  list_ = std::move(list);
}

// The pointers lead into list_ and die with the next load(), so callers keep the lock while they
// use them.
std::vector<const RasterEntry*> CNelcourt::passing(const QString& device) const {
  bool kindName = false;
  const _EMachineKind wanted = wantedKind(device, &kindName);
  std::vector<const RasterEntry*> out;
  for (const RasterEntry& e : list_) {
    if (!kindName && e.group != device) continue;
    // A group of unknown kind is kept for either wish: Finite drops KAP51xx but keeps ROV51xx and
    // every group the tables do not name.
    if (wanted != MachineKind_Any && e.kind != MachineKind_Any && e.kind != wanted) continue;
    out.push_back(&e);
  }
  return out;
}

// An empty screen name means all screens. Otherwise the text must be the one meshText() makes: 60
// finds a raster, 60.0 does not.
std::vector<const RasterEntry*> CNelcourt::rastersOf(const QString& device, const QString& screen) const {
  std::vector<const RasterEntry*> out;
  for (const RasterEntry* e : passing(device))
    if (screen.isEmpty() || e->mesh == screen) out.push_back(e);
  return out;
}

namespace {
// Each mesh once, in order of first appearance: 60, 80, 60 gives 60, 80. The numbering of screens
// thus follows the current sort.
QStringList screensOf(const std::vector<const RasterEntry*>& entries) {
  QStringList screens;
  for (const RasterEntry* e : entries)
    if (!screens.contains(e->mesh)) screens << e->mesh;
  return screens;
}
}  // namespace

HRESULT CNelcourt::GetNrOfScreens(const QString& u_strDeviceName, unsigned int* u_puiNrOfScreens) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiNrOfScreens);
  Lock lock(mutex_);
  *u_puiNrOfScreens = static_cast<unsigned int>(screensOf(passing(u_strDeviceName)).size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A number past the last screen is no error: it yields an empty name and S_OK.
HRESULT CNelcourt::GetScreenDetails(const QString& u_strDeviceName, unsigned int u_uiNr, QString* u_pstrScreenName) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pstrScreenName);
  Lock lock(mutex_);
  const QStringList screens = screensOf(passing(u_strDeviceName));
  *u_pstrScreenName = u_uiNr < static_cast<unsigned int>(screens.size()) ? screens[qsizetype(u_uiNr)] : QString();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CNelcourt::GetNrOfRasters(const QString& u_strDeviceName, const QString& u_strScreenName,
                                  unsigned int* u_puiNrOfRasters) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_puiNrOfRasters);
  Lock lock(mutex_);
  *u_puiNrOfRasters = static_cast<unsigned int>(rastersOf(u_strDeviceName, u_strScreenName).size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CNelcourt::GetRasterDetails(const QString& u_strDeviceName, const QString& u_strScreenName,
                                    unsigned int u_uiRasterNr, double* u_pdbAngle, double* u_pdbLinesPerCM,
                                    double* u_pdbResX, double* u_pdbResY, double* u_pdbFormFactor, int* u_pinMode,
                                    int* u_pinCorrection, QString* u_pstrScreenName, QString* u_pstrDeviceName) {
  VEYRA_COM_TRY
  for (const void* p : {static_cast<const void*>(u_pdbAngle), static_cast<const void*>(u_pdbLinesPerCM),
                        static_cast<const void*>(u_pdbResX), static_cast<const void*>(u_pdbResY),
                        static_cast<const void*>(u_pdbFormFactor), static_cast<const void*>(u_pinMode),
                        static_cast<const void*>(u_pinCorrection), static_cast<const void*>(u_pstrScreenName),
                        static_cast<const void*>(u_pstrDeviceName)})
    VEYRA_REQUIRE_OUT(p);
  Lock lock(mutex_);
  const std::vector<const RasterEntry*> rasters = rastersOf(u_strDeviceName, u_strScreenName);
  // Past the end both names come back empty with S_OK and the numeric outputs stay untouched, so a
  // caller has to look at the names before using the numbers.
  if (u_uiRasterNr >= rasters.size()) {
    *u_pstrScreenName = QString(QLatin1String(""));
    *u_pstrDeviceName = QString(QLatin1String(""));
    return S_OK;
  }
  const RasterEntry& e = *rasters[u_uiRasterNr];
  *u_pdbAngle = e.angle;
  *u_pdbLinesPerCM = e.lines;
  *u_pdbResX = e.resX;
  *u_pdbResY = e.resY;
  *u_pdbFormFactor = e.formFactor;
  *u_pinMode = e.mode;
  *u_pinCorrection = e.correction;
  *u_pstrScreenName = e.mesh;
  *u_pstrDeviceName = e.group;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CNelcourt::CheckRaster(const QString& u_strDeviceName, const QString& u_strScreenName, double u_dbAngle,
                               double u_dbLinesPerCM, double u_dbResX, double u_dbResY, double u_dbFormFactor,
                               int u_inMode, int u_inCorrection, char* u_pboValid) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboValid);
  Lock lock(mutex_);
  constexpr int kTwoLevel = 0, kAnyCorrection = 5;
  // Mode 0 is valid at once, whatever the device and the other values; the loop then stops before
  // its first comparison.
  bool valid = u_inMode == kTwoLevel;
  for (const RasterEntry* e : passing(u_strDeviceName)) {
    if (valid) break;
    // Angle and line count must match exactly, so they should be passed on as GetRasterDetails
    // gave them. Resolutions and form factor may differ by less than 0.05: 1200.04 passes for
    // 1200, 1200.1 does not. A correction of 5 matches any.
    valid = e->mesh == u_strScreenName && e->angle == u_dbAngle && e->lines == u_dbLinesPerCM &&
            std::fabs(e->resX - u_dbResX) < 0.05 && std::fabs(e->resY - u_dbResY) < 0.05 &&
            std::fabs(e->formFactor - u_dbFormFactor) < 0.05 && e->mode == u_inMode &&
            (u_inCorrection == kAnyCorrection || e->correction == u_inCorrection);
  }
  *u_pboValid = valid ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The range is checked first because the value becomes an index into kSortColumns. The chosen
// order also holds for later loads, such as the one after an import.
HRESULT CNelcourt::SortList(_ENelcourtSort u_eSort, char u_boSortAscending) {
  VEYRA_COM_TRY
  if (u_eSort < NelcourtSort_Device || u_eSort > NelcourtSort_Correction) return E_INVALIDARG;
  Lock lock(mutex_);
  sort_ = u_eSort;
  ascending_ = u_boSortAscending != 0;
  load();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::production
