// The FLEXO exchange file: materials with their thickness and depth curves, written line by
// line and read with pugixml.
#include <QFileInfo>

#include "calibrator_p.h"
#include "error_numbers.h"
#include "exchange_files_p.h"
#include "exchange_record_p.h"
#include "exchange_xml_p.h"
#include "flexo_store_p.h"
#include "framework/split_string.h"
#include "framework/veyra_exception.h"

namespace veyra::calibration {

namespace {

// Writes chosen materials with their curves to a FLEXO XML file, lists the materials such a file
// holds and stores one of them under a new name. Export reads the rows of each material, closes
// its query and then writes line by line, committing the output only at the end. Import takes the
// file through fileCurves and fileValues into memory first, and then calls the calibrator's own
// material methods inside one outer write. A curve without values keeps that state both ways: it
// is written with a count of 0 and no list, and gets no values row when read.
constexpr int kWriterRelease = 3600;
// The most values a curve of the file may carry.
constexpr std::int64_t kMostFlexoValues = 65536;

// Six decimals are kept, so 2.5 becomes 2.500000 and anything smaller than half a millionth is
// written as zero.
QString flexoReal(double v) { return QString::asprintf("%f", v); }

// Both arguments are filled in by one arg call, so a percent sign in the value is never taken for
// a placeholder. The value goes in unescaped and must hold no markup characters; the callers pass
// numbers and lists of numbers.
QString flexoElement(const char* tag, const QString& value) {
  return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), value);
}

// One curve as the file describes it, detached from the XML. Empty values mean that the curve has
// none to store.
struct FileCurve {
  double maxDepth = 0, speed = 0, circumference = 0, resolution = 0;
  std::vector<unsigned short> values;
};

// The curve's values: count values from the list, zeros without one. A count that is
// negative, above what a curve holds or beyond its list is damage, naming the file.
std::vector<unsigned short> fileValues(const pugi::xml_node& curve, const QString& file) {
  // The count is held in 64 bits and checked before it sizes the vector, so a huge or negative
  // number in the file ends in the error and not in an allocation.
  const std::int64_t count = leadingInteger(text(curve.child("nr_of_curve_values")));
  if (count == 0) return {};
  if (count < 0 || count > kMostFlexoValues)
    VEYRA_THROW_TEXT(err::EndOfFile, QStringLiteral("%1: a curve of %2 values").arg(file).arg(count));
  std::vector<unsigned short> values(static_cast<std::size_t>(count), 0);
  const pugi::xml_node list = curve.child("curve_values");
  if (!list) return values;
  QStringList items;
  SplitStringToArray(text(list), u',', &items);
  // Only a list that is too short is refused; items beyond the count are ignored.
  if (items.size() < count)
    VEYRA_THROW_TEXT(err::EndOfFile,
                     QStringLiteral("%1: a curve of %2 values lists %3").arg(file).arg(count).arg(items.size()));
  // Only the low 16 bits of an item are kept, so 65537 becomes 1.
  for (std::size_t k = 0; k < values.size(); ++k)
    values[k] = static_cast<unsigned short>(leadingInteger(items[qsizetype(k)]) & 0xffff);
  return values;
}

// The curves of every material of that name under the root, each read from the first curve
// of those whose ID is its own.
std::vector<FileCurve> fileCurves(const pugi::xml_node& root, const QString& name, const QString& file) {
  // Curves are pooled over all materials of the name, so the search by ID below also reaches from
  // one of these materials into another.
  std::vector<pugi::xml_node> all;
  for (const pugi::xml_node& m : root.children("Material"))
    if (nameOf(m) == name)
      for (const pugi::xml_node& c : m.children("Curve")) all.push_back(c);
  std::vector<FileCurve> curves;
  for (const pugi::xml_node& c : all) {
    const QString id = attributeOf(c, "ID");
    pugi::xml_node read = c;
    // The search starts at the front of the pool and ends at the latest at c itself. Two curves
    // that both carry ID 7 therefore give two entries, each with the parameters and values of the
    // first.
    for (const pugi::xml_node& first : all)
      if (attributeOf(first, "ID") == id) {
        read = first;
        break;
      }
    curves.push_back({leadingReal(text(read.child("max_depth"))), leadingReal(text(read.child("speed"))),
                      leadingReal(text(read.child("circumference"))), leadingReal(text(read.child("resX"))),
                      fileValues(read, file)});
  }
  return curves;
}

}  // namespace

// Each curve is written from its own row, found by its id.
HRESULT CCalibrator::ExportFlexoXML(const QStringList& u_bstrMaterial, unsigned int u_uiNrOfMaterials,
                                    const QString& u_bstrFileName) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  // The smaller of the stated number and the list's length counts, so the index never runs past
  // the list.
  const qsizetype count = std::min<qsizetype>(u_uiNrOfMaterials, u_bstrMaterial.size());
  ExchangeOutput out(u_bstrFileName);
  out.line(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>"));
  out.line(QStringLiteral("<FLEXO>"));
  out.line(flexoElement("flexo_version", QString::number(exchangeVersion())));
  out.line(flexoElement("weftorane_version", QString::number(kWriterRelease)));
  RecordSet rs;
  for (qsizetype i = 0; i < count; ++i) {
    const QString& name = u_bstrMaterial[i];
    const int material = flexo::materialId(rs, name);
    if (material < 0) VEYRA_THROW_TEXT(err::MaterialNotFound, name);
    rs.open(QStringLiteral("SELECT material_default_thickness FROM material_list WHERE material_id = ?"), {material});
    const double thickness = rs.field("material_default_thickness").toDouble();
    rs.close();
    out.line(QStringLiteral("<Material Name='%1'>").arg(exchangeAttribute(name)));
    out.line(flexoElement("default_thickness", flexoReal(thickness)));
    rs.open(QStringLiteral("SELECT material_curve_id, material_max_depth, material_cutspeed, material_circumference, "
                           "material_resx FROM material_speed_list WHERE material_id = ? "
                           "ORDER BY material_cutspeed, material_curve_id"),
            {material}, true);
    struct Row {
      int id;
      double depth, speed, circumference, resolution;
    };
    // All rows are copied out before the record set is closed, because storedValues needs the same
    // record set for each curve in the loop below.
    std::vector<Row> rows;
    for (; !rs.isEOF(); rs.moveNext())
      rows.push_back({asInt(rs.field("material_curve_id")), rs.field("material_max_depth").toDouble(),
                      rs.field("material_cutspeed").toDouble(), rs.field("material_circumference").toDouble(),
                      rs.field("material_resx").toDouble()});
    rs.close();
    for (const Row& r : rows) {
      std::vector<unsigned short> values;
      // The result is not tested: a curve without stored values leaves the vector empty, which
      // writes a count of 0 and leaves out the curve_values element.
      flexo::storedValues(rs, r.id, &values);
      out.line(QStringLiteral("<Curve ID='%1'>").arg(r.id));
      out.line(flexoElement("max_depth", flexoReal(r.depth)));
      out.line(flexoElement("speed", flexoReal(r.speed)));
      out.line(flexoElement("circumference", flexoReal(r.circumference)));
      out.line(flexoElement("resX", flexoReal(r.resolution)));
      out.line(flexoElement("nr_of_curve_values", QString::number(values.size())));
      if (!values.empty())
        out.line(
            flexoElement("curve_values", flexo::curveText(values.data(), static_cast<unsigned int>(values.size()))));
      out.line(QStringLiteral("</Curve>"));
    }
    out.line(QStringLiteral("</Material>"));
  }
  out.line(QStringLiteral("</FLEXO>"));
  // Reached only when every material was found and written; an unknown name throws before this
  // point.
  out.commit();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCalibrator::GetMaterialNamesFromXMLFile(const QString& u_bstrFileName, unsigned int* u_uiNrOfMaterials,
                                                 QStringList* u_pbstrMaterialNames) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_uiNrOfMaterials);
  VEYRA_REQUIRE_OUT(u_pbstrMaterialNames);
  *u_uiNrOfMaterials = 0;
  // Both outputs are emptied before the file is opened, so each early return below leaves a count
  // of 0 and an empty list.
  u_pbstrMaterialNames->clear();
  Lock lock(mutex_);
  pugi::xml_document doc;
  if (!load(doc, u_bstrFileName)) return E_FAIL;
  // A missing FLEXO root yields a null node whose child is null too, so the one test below covers
  // both a foreign root and a missing version.
  const pugi::xml_node version = doc.child("FLEXO").child("flexo_version");
  if (!version) return kNotAnExchangeFile;
  if (leadingInteger(text(version)) > exchangeVersion()) return kNewerThanDatabase;
  QStringList names;
  // This finds materials at any depth and lists a repeated name as often as it occurs, while the
  // import looks only directly under the root.
  for (const pugi::xpath_node& m : doc.select_nodes("//Material")) names << nameOf(m.node());
  *u_uiNrOfMaterials = static_cast<unsigned int>(names.size());
  *u_pbstrMaterialNames = std::move(names);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The material is read and checked whole, then stored in one write: a refused file, a taken
// name or a curve that collides with one before it stores nothing.
HRESULT CCalibrator::ImportFlexoXML(const QString& u_bstrMaterial, const QString& u_bstrMaterialNew,
                                    const QString& u_bstrFileName) {
  // The methods called through self take the same mutex and open their own write inside this one,
  // so both have to nest, and the outer commit must stay the last step of the block. A name that
  // the file does not hold returns S_OK with nothing stored or announced.
  VEYRA_COM_TRY {
    Lock lock(mutex_);
    pugi::xml_document doc;
    if (!load(doc, u_bstrFileName)) return kNotAnExchangeFile;
    const pugi::xml_node root = doc.child("FLEXO");
    pugi::xml_node material;
    for (const pugi::xml_node& m : root.children("Material"))
      if (m.attribute("Name") && QString::fromUtf8(m.attribute("Name").value()) == u_bstrMaterial) {
        // The first material of the name supplies the thickness, while its curves come from all
        // materials of that name.
        material = m;
        break;
      }
    if (!material) return S_OK;
    const double thickness = leadingReal(text(material.child("default_thickness")));
    const std::vector<FileCurve> curves = fileCurves(root, u_bstrMaterial, u_bstrFileName);
    IDovovIdazurator* self = this;
    RecordSet rs;
    WriteTransaction write(rs);
    VEYRA_CHECK(self->AddMaterial(u_bstrMaterialNew, thickness), self);
    int id = -1;
    VEYRA_CHECK(self->GetMaterialID(u_bstrMaterialNew, &id), self);
    for (const FileCurve& c : curves) {
      int curve = -1;
      // The tolerances of 1.0 make AddMaterialCurve refuse a curve whose speed, circumference and
      // resolution fall into the band of one already added. The ID in the file serves only for the
      // lookup in fileCurves; the values are stored under the id returned here.
      VEYRA_CHECK(self->AddMaterialCurve(id, c.speed, 1.0, c.circumference, 1.0, c.resolution, 1.0, c.maxDepth, &curve),
                  self);
      // A curve the file lists without values stays without a values row, as it was stored (an
      // empty row would read back as one value 0).
      if (!c.values.empty())
        VEYRA_CHECK(self->SetMaterialCurve(curve, c.values.data(), static_cast<unsigned int>(c.values.size())), self);
    }
    int warning = 0;
    VEYRA_CHECK(self->CalcAndStoreInterpolationAxisRelations(id, &warning), self);
    write.commit();
  }
  // Stands outside the block, so the write is committed and this method's lock released by now.
  announceCommitted();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::calibration
