// The simulation-process store's reads: names, keys, existence, a simulation's values with its
// curve, its read-only status, what a candidate changes, and a customer's rows.
#include "error_numbers.h"
#include "framework/out_param.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "simulation_store_p.h"

namespace veyra::production {

using sysdb::stores::asFlag;
using sysdb::stores::asFloat;
using sysdb::stores::asInt;
using sysdb::stores::asText;
using sysdb::stores::RecordSet;

VEYRA_REGISTER_CLASS(CSimulatorAccess, "{6E572A91-2A81-46EB-8602-290475A0A037}", "Ivonel.SimulatorAccess.1",
                     "Ivonel.SimulatorAccess", "SimulatorAccess Class")

namespace {

// Begins at FROM, so each user puts its own columns before it, and ORDER BY s.id after it where
// one row must be chosen. The values are bound customer first, then simulation.
const QString kSimulationOfCustomer = QStringLiteral(
    "FROM sim_processes s INNER JOIN customers c ON s.customer_id = c.customer_id WHERE c.customer_name = ? AND "
    "s.name = ?");

// The statement must name its count nrof. A COUNT without grouping returns one row even when
// nothing matches, so the field is read without an end test.
int countOf(RecordSet& rs, const QString& statement, const QVariantList& values) {
  rs.open(statement, values);
  const int n = asInt(rs.field("nrof"));
  rs.close();
  return n;
}

// A text that is null reads as one blank, as the stores have always handed it out.
QString textOrBlank(const QVariant& v) { return v.isNull() ? QStringLiteral(" ") : asText(v); }

// Sets the list and its count together, once the names have been read; a query that throws does
// not get this far.
void putList(const QStringList& list, QStringList* names, unsigned int* n) {
  *names = list;
  *n = unsigned(list.size());
}

}  // namespace

namespace simulations {

// Answers -1 for an unknown customer. Should several share the name, the lowest id is taken,
// thanks to the ORDER BY.
int customerKey(RecordSet& rs, const QString& customer) {
  rs.open(QStringLiteral("SELECT customer_id FROM customers WHERE customer_name = ? ORDER BY customer_id"), {customer});
  const int key = rs.isEOF() ? -1 : asInt(rs.field("customer_id"));
  rs.close();
  return key;
}

// The same rule as customerKey: the lowest id of the matching simulations, or -1. read() orders in
// the same way, so both speak of the same row.
int simulationKey(RecordSet& rs, const QString& customer, const QString& name) {
  rs.open(QStringLiteral("SELECT s.id ") + kSimulationOfCustomer + QStringLiteral(" ORDER BY s.id"), {customer, name});
  const int key = rs.isEOF() ? -1 : asInt(rs.field("id"));
  rs.close();
  return key;
}

// Fills *out from the matching row with the lowest id. When there is none it returns false and
// leaves *out as it was, so callers have to test the result before using the values.
bool read(RecordSet& rs, const QString& customer, const QString& name, Simulation* out) {
  rs.open(QStringLiteral("SELECT s.res, s.spot_size, s.approved, s.raster_angle, s.raster_size, s.raster_mode, "
                         "s.raster_level, s.structure, s.random_low, s.random_high, s.contour, s.widening, "
                         "s.outputdensity_to_density, s.output_device, s.device_name ") +
              kSimulationOfCustomer + QStringLiteral(" ORDER BY s.id"),
          {customer, name});
  if (rs.isEOF()) {
    rs.close();
    return false;
  }
  Simulation& s = *out;
  s.res = asFloat(rs.field("res"));
  // Read as a decimal and cut, not rounded: 12.9 gives 12.
  s.pointSize = int(asFloat(rs.field("spot_size")));
  s.approved = asFlag(rs.field("approved"));
  s.angle = asFloat(rs.field("raster_angle"));
  s.size = asFloat(rs.field("raster_size"));
  s.mode = static_cast<_ERasterMode>(asInt(rs.field("raster_mode")));
  // Goes through int and keeps one byte: 7.8 gives 7, 256 gives 0.
  s.level = static_cast<unsigned char>(int(asFloat(rs.field("raster_level"))));
  s.structure = asFlag(rs.field("structure"));
  s.randomLow = asInt(rs.field("random_low"));
  s.randomHigh = asInt(rs.field("random_high"));
  s.contour = asFlag(rs.field("contour"));
  s.widening = asFloat(rs.field("widening"));
  const QVariant key = rs.field("outputdensity_to_density");
  // -1 stands for a simulation without a curve key. Callers pass it on to curve() untested, which
  // then looks for points under the id -1.
  s.curveKey = key.isNull() ? -1 : asInt(key);
  s.device = textOrBlank(rs.field("output_device"));
  s.deviceName = textOrBlank(rs.field("device_name"));
  rs.close();
  return true;
}

// The points in index order; a missing index reads 0, a repeated one keeps its first value.
std::vector<unsigned short> curve(RecordSet& rs, int key) {
  std::vector<std::pair<int, int>> points;
  // The column name is quoted because key is also a word of SQL itself.
  rs.open(QStringLiteral("SELECT \"key\", val FROM sim_curve_values WHERE id = ? ORDER BY \"key\""), {key});
  for (; !rs.isEOF(); rs.moveNext()) points.emplace_back(asInt(rs.field("key")), asInt(rs.field("val")));
  rs.close();
  // Sized by the number of rows, not by the highest index. Rows with the indices 0, 1 and 3 give
  // three points: the first two are set, index 2 stays 0 and index 3 lies outside and is dropped.
  std::vector<unsigned short> out(points.size(), 0);
  // Tells a point already set from one that is merely 0; without it a repeated index would
  // overwrite a stored 0.
  std::vector<bool> set(points.size(), false);
  for (const auto& [index, value] : points)
    if (index >= 0 && std::size_t(index) < out.size() && !set[std::size_t(index)]) {
      out[std::size_t(index)] = static_cast<unsigned short>(value);
      set[std::size_t(index)] = true;
    }
  return out;
}

// Keeps the order of the statement and repeated names. A result without rows gives an empty list,
// not an error, and column must be a name the statement returns.
QStringList names(RecordSet& rs, const QString& statement, const QVariantList& values, const char* column) {
  QStringList out;
  rs.open(statement, values, true);
  for (; !rs.isEOF(); rs.moveNext()) out << asText(rs.field(column));
  rs.close();
  return out;
}

}  // namespace simulations

CSimulatorAccess::CSimulatorAccess() : ComObject(true) {}

CSimulatorAccess::~CSimulatorAccess() = default;

HRESULT CSimulatorAccess::CustomerExists(const QString& customer, char* yes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(yes);
  RecordSet rs;
  *yes = countOf(rs, QStringLiteral("SELECT COUNT(*) AS nrof FROM customers WHERE customer_name = ?"), {customer}) > 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSimulatorAccess::SimulationExists(const QString& customer, const QString& name, char* yes) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(yes);
  RecordSet rs;
  *yes = countOf(rs, QStringLiteral("SELECT COUNT(*) AS nrof ") + kSimulationOfCustomer, {customer, name}) > 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// An unknown simulation answers S_OK with the id -1, unlike GetPropertiesOfSimulation, which
// throws for it. Callers must test the id.
HRESULT CSimulatorAccess::GetSimulationId(const QString& customer, const QString& name, int* id) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(id);
  RecordSet rs;
  *id = simulations::simulationKey(rs, customer, name);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSimulatorAccess::GetAllCustomers(QStringList* names, unsigned int* n) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(names);
  VEYRA_REQUIRE_OUT(n);
  RecordSet rs;
  // Ordered by id and not by name, which is also the order of the customers in a full export.
  putList(simulations::names(rs, QStringLiteral("SELECT customer_name FROM customers ORDER BY customer_id"), {},
                             "customer_name"),
          names, n);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSimulatorAccess::GetAllCustomersWithSimulationProcesses(QStringList* names, unsigned int* n) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(names);
  VEYRA_REQUIRE_OUT(n);
  RecordSet rs;
  // The IN subquery lists a customer once however many simulations it has; a join would repeat the
  // name for each of them.
  putList(simulations::names(rs,
                             QStringLiteral("SELECT customer_name FROM customers WHERE customer_id IN (SELECT "
                                            "customer_id FROM sim_processes) ORDER BY customer_id"),
                             {}, "customer_name"),
          names, n);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSimulatorAccess::GetAllSimulationsOfCustomer(const QString& customer, QStringList* names, unsigned int* n) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(names);
  VEYRA_REQUIRE_OUT(n);
  RecordSet rs;
  // An unknown customer and one without simulations both give an empty list and S_OK. The join
  // goes by name, so customers sharing one have their simulations listed together.
  putList(simulations::names(rs,
                             QStringLiteral("SELECT s.name FROM sim_processes s INNER JOIN customers c ON "
                                            "s.customer_id = c.customer_id WHERE c.customer_name = ? ORDER BY s.id"),
                             {customer}, "name"),
          names, n);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Reads the simulation and, if asked for, its curve before any output is set, so a missing
// simulation or a failing query leaves the caller's values alone. The curve and its count belong
// together: unless both pointers are given, neither is filled and the points are not read.
HRESULT CSimulatorAccess::GetPropertiesOfSimulation(const QString& customer, const QString& name, QString* device,
                                                    QString* deviceName, float* res, int* pointSize, char* approved,
                                                    char* structure, int* randomLow, int* randomHigh, char* contour,
                                                    float* widening, float* angle, float* size, _ERasterMode* mode,
                                                    unsigned char* level, unsigned short** curve, unsigned int* count) {
  VEYRA_COM_TRY
  RecordSet rs;
  Simulation s;
  if (!simulations::read(rs, customer, name, &s)) VEYRA_THROW_TEXT(err::SimulationMissing, customer + u'/' + name);
  std::vector<unsigned short> points;
  if (curve && count) points = simulations::curve(rs, s.curveKey);
  put(device, s.device), put(deviceName, s.deviceName), put(res, s.res), put(pointSize, s.pointSize);
  put(approved, s.approved), put(structure, s.structure), put(randomLow, s.randomLow);
  put(randomHigh, s.randomHigh), put(contour, s.contour), put(widening, s.widening), put(angle, s.angle);
  put(size, s.size), put(mode, s.mode), put(level, s.level);
  if (curve && count) {
    *curve = nullptr;
    *count = unsigned(points.size());
    if (!points.empty()) {
      // The block passes to the caller, who frees it with CoTaskMemFree. An empty curve allocates
      // nothing and leaves a null pointer with a count of 0.
      auto* block = static_cast<unsigned short*>(CoTaskMemAlloc(points.size() * sizeof(unsigned short)));
      if (!block) return E_OUTOFMEMORY;
      std::copy(points.begin(), points.end(), block);
      *curve = block;
    }
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Gives 1 for read-only, 0 for not and -1 when there is no such row, the last with S_OK too. An
// empty simulation name asks about the customer itself.
HRESULT CSimulatorAccess::GetSimulationReadOnlyStatus(const QString& customer, const QString& name, long* status) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(status);
  RecordSet rs;
  // Both statements name their column flag, so that one reading below serves either.
  if (name.isEmpty())
    rs.open(QStringLiteral("SELECT customer_isdefault AS flag FROM customers WHERE customer_name = ? ORDER BY "
                           "customer_id"),
            {customer});
  else
    rs.open(QStringLiteral("SELECT s.read_only AS flag ") + kSimulationOfCustomer + QStringLiteral(" ORDER BY s.id"),
            {customer, name});
  // A mark never set (a process saved here, a customer added by a save) is not read-only.
  const QVariant flag = rs.isEOF() ? QVariant() : rs.field("flag");
  *status = rs.isEOF() ? -1 : (!flag.isNull() && asFlag(flag) ? 1 : 0);
  // Closed only now, because the status above asks isEOF() a second time.
  rs.close();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Sets one bit for each difference between the candidate c and the stored s; 0 means that none was
// found. The description and the approval are not compared. A new res and a new randomLow, with
// structure on in both, give 0x4 | 0x20 = 0x24.
std::uint64_t validityFlags(const SimulationValues& c, const Simulation& s, const std::vector<unsigned short>& curve) {
  // Null and empty texts are equal, and so is the one blank a null stored text reads as (the
  // simulation dialog saves and checks a null device name); others compare exactly.
  const auto none = [](const QString& t) { return t.isEmpty() || t == QLatin1String(" "); };
  const auto differ = [&none](const QString& a, const QString& b) { return !(none(a) && none(b)) && a != b; };
  // Details count only where both sides have the part switched on. If the candidate turns
  // structure on and the stored one has it off, only 0x10 is set for it, whatever the points,
  // angle or curve are.
  const bool structure = c.structure && s.structure, contour = c.contour && s.contour;
  std::uint64_t f = 0;
  if (differ(c.device, s.device)) f |= 0x1;
  if (differ(c.deviceName, s.deviceName)) f |= 0x2;
  if (c.res != s.res) f |= 0x4;
  // Compared as bool, since the candidate's flag is a char in which every value but 0 means on.
  if (bool(c.structure) != bool(s.structure)) f |= 0x10;
  if (structure) {
    if (c.pointSize != s.pointSize) f |= 0x80;
    if (c.randomLow != s.randomLow) f |= 0x20;
    if (c.randomHigh != s.randomHigh) f |= 0x40;
    if (c.angle != s.angle) f |= 0x200;
    if (c.size != s.size) f |= 0x400;
    if (c.mode != s.mode) f |= 0x100;
    // The level matters only when both modes are RasterMode_2Level. With differing modes 0x100 is
    // set already and the level is passed over.
    if (c.mode == s.mode && c.mode == RasterMode_2Level && c.level != s.level) f |= 0x800;
    // Compares length and points together, so a curve with one more point differs even when the
    // rest is equal.
    if (c.curve != curve) f |= 0x1000;
  }
  if (bool(c.contour) != bool(s.contour)) f |= 0x4000;
  if (contour && c.widening != s.widening) f |= 0x8000;
  return f;
}

HRESULT CSimulatorAccess::GetValidityFlags(const QString& customer, const QString& name, const QString& description,
                                           const QString& device, const QString& deviceName, float angle, float size,
                                           _ERasterMode mode, unsigned char level, float res, int pointSize,
                                           char approved, char structure, int randomLow, int randomHigh, char contour,
                                           float widening, const unsigned short* curve, unsigned int count,
                                           std::uint64_t* flags) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(flags);
  // A null curve is fine with a count of 0 and gives an empty vector. With a larger count,
  // building the vector below would read from the null pointer.
  if (count > 0 && !curve) return E_INVALIDARG;
  *flags = 0;
  RecordSet rs;
  Simulation s;
  if (!simulations::read(rs, customer, name, &s)) VEYRA_THROW_TEXT(err::SimulationMissing, customer + u'/' + name);
  // Filled by position, so the order has to be that of the members of SimulationValues and not
  // that of the parameters. Angle, size, res and widening are all floats: two of them swapped
  // would compile and set the wrong bits.
  SimulationValues c{
      description, device,    deviceName, angle,      size,     res,       widening, mode,
      level,       pointSize, randomLow,  randomHigh, approved, structure, contour,  {curve, curve + count}};
  *flags = validityFlags(c, s, simulations::curve(rs, s.curveKey));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CSimulatorAccess::GetNrOfRelatedRecordsForCustomer(const QString& customer, unsigned int* nrOfSimulations,
                                                           unsigned int* calibrations, unsigned int* projects) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(nrOfSimulations);
  VEYRA_REQUIRE_OUT(calibrations);
  VEYRA_REQUIRE_OUT(projects);
  RecordSet rs;
  // Looked up once for the three counts. An unknown customer is no error: the key is then -1 and
  // the rows of that id are counted. In prjs the customer's id is kept in prj_customer.
  const int key = simulations::customerKey(rs, customer);
  *nrOfSimulations =
      unsigned(countOf(rs, QStringLiteral("SELECT COUNT(*) AS nrof FROM sim_processes WHERE customer_id = ?"), {key}));
  *calibrations =
      unsigned(countOf(rs, QStringLiteral("SELECT COUNT(*) AS nrof FROM prod_processes WHERE customer_id = ?"), {key}));
  *projects = unsigned(countOf(rs, QStringLiteral("SELECT COUNT(*) AS nrof FROM prjs WHERE prj_customer = ?"), {key}));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::production
