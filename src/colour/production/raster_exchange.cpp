// The raster list's XML file: the list in memory written line by line, the rasters of a file
// the database lacks added in one write.
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <pugixml.hpp>

#include "error_numbers.h"
#include "exchange_text_p.h"
#include "framework/veyra_exception.h"
#include "raster_list_p.h"
#include "tagfile/xml_archiver.h"

namespace veyra::production {

namespace {

// Lines of the file's bytes by offset. The devices come in the file's order, so each count
// goes on from the last offset instead of from the start (which made a large file's import
// quadratic in its size).
class LineCounter {
 public:
  explicit LineCounter(const QByteArray& bytes) : bytes_(bytes) {}
  // The line of a byte offset; 0 for an unknown (negative) one.
  int lineAt(std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    const qsizetype to = qsizetype(std::min<std::ptrdiff_t>(offset, bytes_.size()));
    if (to < at_) {
      at_ = 0;
      newlines_ = 0;
    }
    newlines_ += int(std::count(bytes_.constData() + at_, bytes_.constData() + to, '\n'));
    at_ = to;
    return 1 + newlines_;
  }

 private:
  const QByteArray& bytes_;
  qsizetype at_ = 0;
  int newlines_ = 0;
};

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

// One write: the rasters the database lacks are added, and one it refuses (a machine group
// or mode it does not hold) is reported and left out while the rest goes in. What the
// database holds is read once; should the engine still refuse a row, the write is done again
// with a savepoint per raster, since a failed statement poisons a server's transaction.
HRESULT CNelcourt::ImportRasterList(const QString& u_strFileName) {
  VEYRA_COM_TRY
  QFile in(u_strFileName);
  if (!in.open(QIODevice::ReadOnly))
    VEYRA_THROW_TEXT(err::NotLoadable, QStringLiteral("%1: %2").arg(u_strFileName, in.errorString()));
  const QByteArray bytes = in.readAll();
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
  if (!parsed)
    VEYRA_THROW_TEXT(err::NotLoadable,
                     QStringLiteral("%1: %2").arg(u_strFileName, QString::fromUtf8(parsed.description())));
  const pugi::xml_node version = doc.child("RASTER").child("rasterlist_version");
  if (!version) VEYRA_THROW_TEXT(err::NoVersion, u_strFileName);
  if (leadingInteger(version.child_value()) > allowedVersion()) VEYRA_THROW_TEXT(err::NewerFile, u_strFileName);
  std::vector<RasterValues> rows;
  LineCounter lines(bytes);
  for (const pugi::xpath_node& device : doc.select_nodes("//RASTER/Device")) {
    rows.push_back(valuesOf(device.node()));
    rows.back().line = lines.lineAt(device.node().offset_debug());
  }
  Lock lock(mutex_);
  // Inside another write a failed statement cannot be undone apart from it: careful at once.
  const bool joined = WriteTransaction::active();
  std::vector<CVeyraException> refused;
  try {
    importRows(rows, u_strFileName, joined, &refused);
  } catch (const CVeyraException&) {
    if (joined) throw;
    refused.clear();
    importRows(rows, u_strFileName, true, &refused);
  }
  for (const CVeyraException& e : refused) AddErrorFromException(e);
  load();
  // S_FALSE: rasters were left out, each one an error record naming its file and line.
  return refused.empty() ? S_OK : S_FALSE;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::production
