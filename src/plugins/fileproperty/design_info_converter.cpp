/*
 * Turns a design's keywords and properties into XML and back. Writing goes in two halves:
 * KeywordsToXml and PropertiesToXml each build a fragment without a declaration, and
 * designInfoDocument puts both under one top element. XmlToProperties reads such a whole document,
 * not a single fragment. Both directions share the element names and the two field tables, so what
 * is written is found again. Elements are looked up by name on reading, and a missing one gives an
 * empty text or 0 rather than an error.
 */
#include "design_info_converter.h"

#include <pugixml.hpp>
#include <sstream>

#include "framework/out_param.h"
#include "framework/veyra_exception.h"

namespace veyra::fileproperty {

namespace {

constexpr const char* kKeywords = "Keywords";
constexpr const char* kProperties = "Properties";
constexpr const char* kTopLevel = "TopLevel";

// The property elements in their order, each with its member.
struct Field {
  const char* element;
  QString DesignInfoValues::*text;
};
// Writing and reading both walk this table, so a new row needs no further XML code, but
// PropertiesToXml must still fill its member. The order matters for the output only.
constexpr Field kTextFields[] = {
    {"FreeText2", &DesignInfoValues::freeText2},
    {"Customer", &DesignInfoValues::customer},
    {"Design", &DesignInfoValues::design},
    {"Collection", &DesignInfoValues::collection},
    {"PrintingProcess", &DesignInfoValues::printingProcess},
    {"DigitalPrintingProcess", &DesignInfoValues::digitalPrintingProcess},
    {"DyestuffGroup", &DesignInfoValues::dyestuffGroup},
};
struct CountField {
  const char* element;
  int DesignInfoValues::*count;
};
constexpr CountField kCountFields[] = {
    {"ColourCount", &DesignInfoValues::colourCount},
    {"ColorwayCount", &DesignInfoValues::colorwayCount},
    {"Number", &DesignInfoValues::number},
};

// Appends without looking for an element of the same name, which is how repeated Keyword and Order
// elements come about. pugixml escapes markup characters when saving.
void addText(pugi::xml_node parent, const char* name, const QString& text) {
  parent.append_child(name).text().set(text.toUtf8().constData());
}

// pugixml answers a missing child with a null node whose text is "", so no check is needed at any
// step of the chain.
QString readText(pugi::xml_node parent, const char* name) { return QString::fromUtf8(parent.child(name).text().get()); }

// A count text that reads as no whole number in the int range is 0.
int countOf(const QString& text) {
  // " 12 " gives 12 and "-3" gives -3, while "12.5" and "3000000000" give 0.
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok ? n : 0;
}

QString fragment(const pugi::xml_document& doc) {
  // Raw format puts no indentation between the elements, which a parser that keeps blank text
  // would return as text nodes. A declaration would be illegal inside the document that takes the
  // fragment up.
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return QString::fromStdString(out.str());
}

}  // namespace

HRESULT CDesignInfoConverter::KeywordsToXml(const QString& text1, const QStringList& keywords, QString* xml) {
  VEYRA_COM_TRY
  pugi::xml_document doc;
  pugi::xml_node part = doc.append_child(kKeywords);
  addText(part, "FreeText1", text1);
  for (const QString& k : keywords) addText(part, "Keyword", k);
  put(xml, fragment(doc));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CDesignInfoConverter::PropertiesToXml(const QString& customer, const QString& text2, const QString& design,
                                              const QString& colours, const QString& colorways,
                                              const QString& collection, const QString& printingProcess,
                                              const QString& digitalPrintingProcess, const QString& dyestuffGroup,
                                              const QString& number, const QStringList& orders, QString* xml) {
  VEYRA_COM_TRY
  DesignInfoValues v;
  v.freeText2 = text2, v.customer = customer, v.design = design, v.collection = collection;
  v.printingProcess = printingProcess, v.digitalPrintingProcess = digitalPrintingProcess;
  v.dyestuffGroup = dyestuffGroup;
  // The counts go from text to int and back to text, so " 12 " is stored as 12 and a text that is
  // no number as 0.
  v.colourCount = countOf(colours), v.colorwayCount = countOf(colorways), v.number = countOf(number);
  pugi::xml_document doc;
  pugi::xml_node part = doc.append_child(kProperties);
  for (const Field& f : kTextFields) addText(part, f.element, v.*f.text);
  for (const CountField& f : kCountFields) addText(part, f.element, QString::number(v.*f.count));
  for (const QString& o : orders) addText(part, "Order", o);
  put(xml, fragment(doc));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CDesignInfoConverter::XmlToProperties(const QString& xml, DesignInfoValues* values) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(values);
  *values = {};
  // Blank input is no error: the values were just reset and go back empty. pugixml would report a
  // failure for a document without an element.
  if (xml.trimmed().isEmpty()) return S_OK;
  pugi::xml_document doc;
  // The size passed on must be that of the UTF-8 bytes, not of the QString; the offset in the
  // error text counts these bytes too.
  const QByteArray bytes = xml.toUtf8();
  // Blank texts and carriage returns come back as they were written.
  const unsigned flags = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol;
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.constData(), size_t(bytes.size()), flags);
  if (!parsed)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The design information is no XML: %1 at byte %2.")
                                                      .arg(QString::fromUtf8(parsed.description()))
                                                      .arg(qlonglong(parsed.offset)));
  // Without the top element all lookups below hit null nodes, and the call succeeds with empty
  // values.
  const pugi::xml_node top = doc.child(kTopLevel);
  const pugi::xml_node keywords = top.child(kKeywords);
  values->freeText1 = readText(keywords, "FreeText1");
  // An empty Keyword element still adds an empty entry, so the list keeps its length and order.
  for (pugi::xml_node k : keywords.children("Keyword")) values->keywords << QString::fromUtf8(k.text().get());
  const pugi::xml_node properties = top.child(kProperties);
  for (const Field& f : kTextFields) values->*f.text = readText(properties, f.element);
  for (const CountField& f : kCountFields) values->*f.count = countOf(readText(properties, f.element));
  for (pugi::xml_node o : properties.children("Order")) values->orders << QString::fromUtf8(o.text().get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The parts go in unescaped and must be finished fragments. They are joined with + after arg has
// run, so a "%1" inside a keyword stays as it is.
QString designInfoDocument(const QString& keywordPart, const QString& propertiesPart) {
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><%1>").arg(QLatin1String(kTopLevel)) + keywordPart +
         propertiesPart + QStringLiteral("</%1>").arg(QLatin1String(kTopLevel));
}

}  // namespace veyra::fileproperty
