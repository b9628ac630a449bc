#pragma once
// The design information converter on pugixml: the keyword part is <Keywords> with the free
// text 1 and one <Keyword> per keyword, the classification part <Properties> with one element
// per value and an <Order> per order entry. Texts are escaped by pugixml.
#include "framework/interfaces/design_info_converter.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::fileproperty {

class CDesignInfoConverter final : public ComObject<CDesignInfoConverter, IDesignInfoConverter, CQVErrorImpl> {
 public:
  HRESULT KeywordsToXml(const QString& text1, const QStringList& keywords, QString* xml) override;
  HRESULT PropertiesToXml(const QString& customer, const QString& text2, const QString& design, const QString& colours,
                          const QString& colorways, const QString& collection, const QString& printingProcess,
                          const QString& digitalPrintingProcess, const QString& dyestuffGroup, const QString& number,
                          const QStringList& orders, QString* xml) override;
  HRESULT XmlToProperties(const QString& xml, DesignInfoValues* values) override;
};

// The design information the command stores: the declaration, <TopLevel> and the two parts.
QString designInfoDocument(const QString& keywordPart, const QString& propertiesPart);

}  // namespace veyra::fileproperty
