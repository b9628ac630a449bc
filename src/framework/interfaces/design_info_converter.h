#pragma once
// The design information of a design's comments as XML: the keyword part and the
// classification part that the file property command writes, and the way back. The command
// wraps the two parts as "<?xml version="1.0" encoding="UTF-8"?><TopLevel>" A B "</TopLevel>".
#include <QString>
#include <QStringList>

#include "platform/guid.h"
#include "platform/unknown.h"

constexpr CLSID CLSID_DesignInfoConverter = GUID::parse("{FFE3D72D-449C-4AFF-B1B6-653A69FAA689}");

// The values of the design information, as the file property dialog shows them.
struct DesignInfoValues {
  QString freeText1;  // field 213
  QStringList keywords;
  QString freeText2;  // field 214
  QString customer;
  QString design;
  int colourCount = 0;
  int colorwayCount = 0;
  QString collection;
  QString printingProcess;
  QString digitalPrintingProcess;
  QString dyestuffGroup;
  int number = 0;  // field 209
  QStringList orders;
};

struct IDesignInfoConverter : IUnknown {
  VEYRA_INTERFACE(IDesignInfoConverter, IUnknown, "{73F91C9A-EC7A-4C92-A89D-BD73A6A552AA}")
  virtual HRESULT KeywordsToXml(const QString& u_bstrText1, const QStringList& u_Keywords, QString* u_pbstrXml) = 0;
  // The counts and the number are the texts of their fields; one that reads as no whole
  // number comes back as 0.
  virtual HRESULT PropertiesToXml(const QString& u_bstrCustomer, const QString& u_bstrText2,
                                  const QString& u_bstrDesign, const QString& u_bstrColours,
                                  const QString& u_bstrColorways, const QString& u_bstrCollection,
                                  const QString& u_bstrPrintingProcess, const QString& u_bstrDigitalPrintingProcess,
                                  const QString& u_bstrDyestuffGroup, const QString& u_bstrNumber,
                                  const QStringList& u_Orders, QString* u_pbstrXml) = 0;
  // An empty text gives empty values; XML that does not parse fails with a record and gives
  // nothing; parts of another form are passed over.
  virtual HRESULT XmlToProperties(const QString& u_bstrXml, DesignInfoValues* u_pValues) = 0;
};
