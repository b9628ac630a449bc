// Reading the calibration database's XML exchange files.
#include "exchange_xml_p.h"

#include <QFile>

#include "framework/veyra_exception.h"

namespace veyra::calibration {

bool load(pugi::xml_document& doc, const QString& path) {
  // A single blank stays the text it is: the CMYK references of an unset channel are one.
  return doc.load_file(QFile::encodeName(path).constData(), pugi::parse_default | pugi::parse_ws_pcdata_single);
}

QString text(const pugi::xml_node& node) { return QString::fromUtf8(node.text().get()); }

QString attributeOf(const pugi::xml_node& node, const char* attribute) {
  const pugi::xml_attribute a = node.attribute(attribute);
  if (!a)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected,
                     QStringLiteral("A %1 block has no %2.").arg(QLatin1String(node.name()), QLatin1String(attribute)));
  return QString::fromUtf8(a.value());
}

}  // namespace veyra::calibration
