// The simulation-process XML file: written line by line beside the target and put in its place
// once whole, listed with its version check, and one simulation of it imported in one save.
#include <QFile>
#include <pugixml.hpp>

#include "error_numbers.h"
#include "exchange_text_p.h"
#include "framework/split_string.h"
#include "framework/veyra_exception.h"
#include "simulation_store_p.h"

namespace veyra::production {

namespace {

// The most points pointsOf accepts: a count of 65536 passes, 65537 is damage.
constexpr long kMostCurvePoints = 65536;
// Also the answer of ImportSimulationSingle for a file that does not load, whereas the listings
// answer E_FAIL there. Both codes are negative, so FAILED() holds for them.
constexpr HRESULT kNoVersion = static_cast<HRESULT>(-1);
constexpr HRESULT kNewerFile = static_cast<HRESULT>(-2);

// Ends each line with CR LF itself, as the file is opened without text translation. A short write
// throws, so a full disk ends the writing at the line where it shows.
void line(QSaveFile& file, const QString& text) {
  const QByteArray bytes = text.toUtf8() + "\r\n";
  if (file.write(bytes) != bytes.size())
    VEYRA_THROW_TEXT(err::FileWriteFailed, QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
}

// False for a file that cannot be read as well as for one that is not well-formed XML; callers
// cannot tell the two apart.
bool load(pugi::xml_document& doc, const QString& file) {
  return bool(doc.load_file(QFile::encodeName(file).constData()));
}

// -1 without a version, -2 for one newer than the database takes, S_OK otherwise.
HRESULT checkVersion(const pugi::xml_document& doc) {
  const pugi::xml_node version = doc.child("SIM").child("sim_version");
  if (!version) return kNoVersion;
  // Only a greater number is refused: files of the allowed version and of older ones pass.
  return leadingInteger(version.child_value()) > allowedVersion() ? kNewerFile : S_OK;
}

// A missing attribute, or an empty node, reads as an empty text, as pugixml hands out "" for both.
QString attribute(const pugi::xml_node& n, const char* name) { return QString::fromUtf8(n.attribute(name).value()); }

double number(const pugi::xml_node& s, const char* tag) { return leadingNumber(s.child(tag).child_value()); }
long integer(const pugi::xml_node& s, const char* tag) { return leadingInteger(s.child(tag).child_value()); }

// The points of a simulation element; a count that is negative, too large or beyond its
// pieces is damage, named with the file.
std::vector<unsigned short> pointsOf(const pugi::xml_node& s, const QString& file) {
  // The announced count decides, not the number of pieces: 3 announced with 5 given reads the
  // first 3, and 3 announced with 2 given throws. The range is tested before the vector is sized,
  // because a negative count cast to size_t would become a huge one.
  const long n = integer(s, "nr_of_curve_values");
  // Returns before curve_values is looked at, since writeSimulation leaves that element out for an
  // empty curve.
  if (n == 0) return {};
  QStringList pieces;
  SplitStringToArray(QString::fromUtf8(s.child("curve_values").child_value()), u',', &pieces);
  if (n < 0 || n > kMostCurvePoints || pieces.size() < n)
    VEYRA_THROW_TEXT(err::NotLoadable,
                     QStringLiteral("%1: %2 curve values announced, %3 given").arg(file).arg(n).arg(pieces.size()));
  std::vector<unsigned short> points(std::size_t(n), 0);
  for (long i = 0; i < n; ++i)
    points[std::size_t(i)] = static_cast<unsigned short>(leadingInteger(pieces[i].toUtf8().constData()));
  return points;
}

}  // namespace

// Needs export_ to be open. The values and the curve are read completely before the first line is
// written, so a simulation that is missing or cannot be read throws without leaving half an
// element in the file.
void CSimulatorAccess::writeSimulation(const QString& customer, const QString& name) {
  QSaveFile& f = *export_;
  Simulation s;
  std::vector<unsigned short> points;
  {
    sysdb::stores::RecordSet rs;
    if (!simulations::read(rs, customer, name, &s)) VEYRA_THROW_TEXT(err::SimulationMissing, customer + u'/' + name);
    points = simulations::curve(rs, s.curveKey);
  }
  const auto d = [](int v) { return QString::asprintf("%d", v); };
  // Six decimals with a point, whatever the user's locale: 1.5 becomes "1.500000". Smaller parts
  // are lost, so 0.0000004 is written as "0.000000".
  const auto r = [](double v) { return QString::asprintf("%f", v); };
  // The Name attribute is what the listings and the import compare; the simulation_name and
  // customer_name elements below are not read back by them.
  line(f, QStringLiteral("<Simulation Name='%1' Customer='%2'>").arg(escaped(name), escaped(customer)));
  line(f, element("customer_name", customer));
  line(f, element("simulation_name", name));
  line(f, element("output_device", s.device));
  line(f, element("device_name", s.deviceName));
  line(f, element("res", r(s.res)));
  line(f, element("spot_size", d(s.pointSize)));
  line(f, element("approved_flag", d(s.approved ? 1 : 0)));
  line(f, element("structure", d(s.structure ? 1 : 0)));
  line(f, element("random_low", d(s.randomLow)));
  line(f, element("random_high", d(s.randomHigh)));
  line(f, element("contour", d(s.contour ? 1 : 0)));
  line(f, element("widening", r(s.widening)));
  line(f, element("raster_angle", r(s.angle)));
  line(f, element("raster_size", r(s.size)));
  line(f, element("raster_mode", d(s.mode)));
  line(f, element("raster_level", d(s.level)));
  line(f, element("nr_of_curve_values", d(int(points.size()))));
  if (!points.empty()) {
    QStringList values;
    for (unsigned short v : points) values << d(v);
    line(f, element("curve_values", values.join(u',')));
  }
  line(f, QStringLiteral("</Simulation>"));
}

// Writes into the file that ExportSimulations holds open; the file name passed here is ignored.
// Outside such an export export_ is null and the call throws. ExportSimulations calls it with the
// mutex already held, so the mutex has to be a recursive one.
HRESULT CSimulatorAccess::ExportSimulationSingle(const QString& customer, const QString& name, const QString&) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  if (!export_) VEYRA_THROW(err::NoExportOpen);
  writeSimulation(customer, name);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Both names empty exports every customer, an empty simulation name all simulations of the one
// customer, and both given just that simulation. The existence test comes before the file is
// created, and the target is replaced by the commit at the end.
HRESULT CSimulatorAccess::ExportSimulations(const QString& customer, const QString& name, const QString& file) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  QStringList customers;
  unsigned n = 0;
  if (customer.isEmpty() && name.isEmpty()) {
    VEYRA_CHECK(GetAllCustomers(&customers, &n), static_cast<ISimulatorAccess*>(this));
  } else {
    customers << customer;
  }
  // One named simulation that is not stored writes no file at all.
  if (!name.isEmpty()) {
    char exists = 0;
    VEYRA_CHECK(SimulationExists(customer, name, &exists), static_cast<ISimulatorAccess*>(this));
    if (!exists) VEYRA_THROW_TEXT(err::SimulationMissing, customer + u'/' + name);
  }
  export_ = std::make_unique<QSaveFile>(file);
  // Runs on every way out, thrown exceptions included. It also sets export_ back to null, so that
  // a later ExportSimulationSingle is refused instead of writing to a finished file.
  struct Close {
    std::unique_ptr<QSaveFile>& f;
    ~Close() { f.reset(); }  // an unfinished file is discarded, the earlier one stays
  } close{export_};
  if (!export_->open(QIODevice::WriteOnly))
    VEYRA_THROW_TEXT(err::FileOpenFailed, QStringLiteral("%1: %2").arg(file, export_->errorString()));
  line(*export_, QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>"));
  line(*export_, QStringLiteral("<SIM>"));
  line(*export_, element("sim_version", QString::number(kWrittenVersion)));
  for (const QString& c : customers) {
    line(*export_, QStringLiteral("<Customer Name='%1'>").arg(escaped(c)));
    // Starts with the one name asked for; when that is empty, the customer's full listing takes
    // its place.
    QStringList names{name};
    if (name.isEmpty()) VEYRA_CHECK(GetAllSimulationsOfCustomer(c, &names, &n), static_cast<ISimulatorAccess*>(this));
    // A simulation that fails is left out; the export goes on.
    for (const QString& s : names) (void)ExportSimulationSingle(c, s, file);
    line(*export_, QStringLiteral("</Customer>"));
  }
  line(*export_, QStringLiteral("</SIM>"));
  // QSaveFile remembers a failed write and then refuses to commit. A write error inside
  // ExportSimulationSingle, whose result is dropped above, therefore still fails the export here.
  if (!export_->commit())
    VEYRA_THROW_TEXT(err::FileWriteFailed, QStringLiteral("%1: %2").arg(file, export_->errorString()));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A listing: the names walk picks from a loaded file of a version the database takes.
template <class Walk>
HRESULT listNames(const QString& file, unsigned int* n, QStringList* names, const Walk& walk) {
  VEYRA_REQUIRE_OUT(n);
  VEYRA_REQUIRE_OUT(names);
  *n = 0;
  // Emptied before loading, so a file that does not load or has the wrong version leaves an empty
  // list and a count of 0.
  names->clear();
  pugi::xml_document doc;
  if (!load(doc, file)) return E_FAIL;
  if (const HRESULT hr = checkVersion(doc); hr != S_OK) return hr;
  *names = walk(doc);
  *n = unsigned(names->size());
  return S_OK;
}

HRESULT CSimulatorAccess::GetCustomerNamesFromXMLFile(const QString& file, unsigned int* n, QStringList* names) {
  VEYRA_COM_TRY
  return listNames(file, n, names, [](const pugi::xml_document& doc) {
    QStringList out;
    // Finds Customer elements at any depth, whereas the simulation listing and the import look
    // only at direct children of SIM. A name that occurs twice is listed twice.
    for (const pugi::xpath_node& c : doc.select_nodes("//Customer")) out << attribute(c.node(), "Name");
    return out;
  });
  VEYRA_COM_CATCH(*this)
}

HRESULT CSimulatorAccess::GetSimulationNamesFromXMLFile(const QString& file, const QString& customer, unsigned int* n,
                                                        QStringList* names) {
  VEYRA_COM_TRY
  return listNames(file, n, names, [&customer](const pugi::xml_document& doc) {
    QStringList out;
    // Goes on after a match, so simulations are gathered from all Customer elements of that name.
    for (pugi::xml_node c = doc.child("SIM").child("Customer"); c; c = c.next_sibling("Customer"))
      if (attribute(c, "Name") == customer)
        for (pugi::xml_node s = c.child("Simulation"); s; s = s.next_sibling("Simulation")) out << attribute(s, "Name");
    return out;
  });
  VEYRA_COM_CATCH(*this)
}

HRESULT CSimulatorAccess::ImportSimulationSingle(const QString& customer, const QString& name, const QString& newName,
                                                 const QString& file) {
  VEYRA_COM_TRY
  pugi::xml_document doc;
  if (!load(doc, file)) return kNoVersion;
  pugi::xml_node s;
  // Both loops stop once s is set, so the first simulation with the two names wins.
  for (pugi::xml_node c = doc.child("SIM").child("Customer"); c && !s; c = c.next_sibling("Customer"))
    if (attribute(c, "Name") == customer)
      for (pugi::xml_node t = c.child("Simulation"); t && !s; t = t.next_sibling("Simulation"))
        if (attribute(t, "Name") == name) s = t;
  // A simulation the file does not hold saves nothing and still answers S_OK.
  if (!s) return S_OK;
  // Filled completely before save() is called: a damaged curve throws from pointsOf while nothing
  // is stored yet.
  SimulationValues v;
  // The exported file has no description, so a blank stands in for it.
  v.description = QStringLiteral(" ");
  // A missing device is stored as one blank, as the store reads a null one.
  v.device = s.child("output_device") ? QString::fromUtf8(s.child("output_device").child_value()) : QStringLiteral(" ");
  v.deviceName = QString::fromUtf8(s.child("device_name").child_value());
  v.res = float(number(s, "res"));
  v.pointSize = int(integer(s, "spot_size"));
  // Keeps the low byte: 1 stays 1, 256 becomes 0.
  v.approved = char(integer(s, "approved_flag") & 0xFF);
  v.structure = char(integer(s, "structure") & 0xFF);
  v.randomLow = int(integer(s, "random_low"));
  v.randomHigh = int(integer(s, "random_high"));
  v.contour = char(integer(s, "contour") & 0xFF);
  v.widening = float(number(s, "widening"));
  v.angle = float(number(s, "raster_angle"));
  v.size = float(number(s, "raster_size"));
  v.mode = static_cast<_ERasterMode>(integer(s, "raster_mode"));
  // Read as a decimal and cut to a whole number, then to one byte: "12.7" gives 12, "300" gives
  // 44.
  v.level = static_cast<unsigned char>(long(number(s, "raster_level")));
  v.curve = pointsOf(s, file);
  // The old name served only to find the element; the simulation is stored under newName.
  save(customer, newName, v);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::production
