// The raster list's XML file: the list in memory written line by line, the rasters of a file
// the database lacks added in one write.
#include <QFile>
#include <QSaveFile>
#include <pugixml.hpp>

#include "error_numbers.h"
#include "exchange_text_p.h"
#include "framework/veyra_exception.h"
#include "raster_list_p.h"
#include "tagfile/xml_archiver.h"

namespace veyra::production {

namespace {

RasterValues valuesOf(const pugi::xml_node& device) {
  RasterValues v;
  const pugi::xml_attribute name = device.attribute("Name");
  v.group = name ? QString::fromUtf8(name.value()) : QStringLiteral("Error");
  const pugi::xml_node mesh = device.child("rasterlist_mesh");
  v.mesh = mesh ? leadingNumber(mesh.child_value()) : 0;
  v.angle = leadingNumber(device.child("rasterlist_angle").child_value());
  v.lines = leadingNumber(device.child("rasterlist_linesPerCM").child_value());
  v.resX = leadingNumber(device.child("rasterlist_resX").child_value());
  v.resY = leadingNumber(device.child("rasterlist_resY").child_value());
  v.mode = static_cast<int>(leadingInteger(device.child("rasterlist_mode").child_value()));
  v.correction = static_cast<int>(leadingInteger(device.child("rasterlist_correction").child_value()));
  v.formFactor = 100;
  return v;
}

}  // namespace

// Written beside the file and put in its place once whole: a failed export keeps the earlier
// file.
HRESULT CNelcourt::ExportRasterList(const QString& u_strFileName) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  QSaveFile file(u_strFileName);
  if (!file.open(QIODevice::WriteOnly))
    VEYRA_THROW_TEXT(err::FileOpenFailed, QStringLiteral("%1: %2").arg(u_strFileName, file.errorString()));
  auto line = [&](const QString& text) { file.write(text.toUtf8() + "\r\n"); };
  line(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>"));
  line(QStringLiteral("<RASTER>"));
  line(element("rasterlist_version", QString::number(kWrittenVersion)));
  for (const RasterEntry& e : list_) {
    line(QStringLiteral("<Device Name='%1'>").arg(escaped(e.group)));
    line(element("rasterlist_mesh", e.mesh));
    line(element("rasterlist_angle", QString::asprintf("%f", e.angle)));
    line(element("rasterlist_linesPerCM", QString::asprintf("%f", e.lines)));
    line(element("rasterlist_resX", QString::asprintf("%f", e.resX)));
    line(element("rasterlist_resY", QString::asprintf("%f", e.resY)));
    line(element("rasterlist_mode", QString::asprintf("%d", e.mode)));
    line(element("rasterlist_correction", QString::asprintf("%d", e.correction)));
    line(QStringLiteral("</Device>"));
  }
  line(QStringLiteral("</RASTER>"));
  if (!file.commit())
    VEYRA_THROW_TEXT(err::FileWriteFailed, QStringLiteral("%1: %2").arg(u_strFileName, file.errorString()));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// One write with a savepoint per raster: a raster the database refuses (a machine group it
// does not hold) is rolled back alone, its record kept, and the import goes on.
HRESULT CNelcourt::ImportRasterList(const QString& u_strFileName) {
  VEYRA_COM_TRY
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_file(QFile::encodeName(u_strFileName).constData());
  if (!parsed)
    VEYRA_THROW_TEXT(err::NotLoadable,
                     QStringLiteral("%1: %2").arg(u_strFileName, QString::fromUtf8(parsed.description())));
  const pugi::xml_node version = doc.child("RASTER").child("rasterlist_version");
  if (!version) VEYRA_THROW_TEXT(err::NoVersion, u_strFileName);
  if (leadingInteger(version.child_value()) > allowedVersion()) VEYRA_THROW_TEXT(err::NewerFile, u_strFileName);
  Lock lock(mutex_);
  {
    RecordSet rs;
    WriteTransaction write(rs, kProductionWriteKey);
    for (const pugi::xpath_node& device : doc.select_nodes("//RASTER/Device")) {
      const RasterValues v = valuesOf(device.node());
      rs.execute(QStringLiteral("SAVEPOINT raster"));
      try {
        if (!exists(rs, v)) insert(rs, v);
        rs.execute(QStringLiteral("RELEASE SAVEPOINT raster"));
      } catch (const CVeyraException& e) {
        AddErrorFromException(e);
        rs.execute(QStringLiteral("ROLLBACK TO SAVEPOINT raster"));
        rs.execute(QStringLiteral("RELEASE SAVEPOINT raster"));
      }
    }
    write.commit();
  }
  load();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::production
