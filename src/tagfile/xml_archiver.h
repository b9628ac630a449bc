#pragma once
// UTF-8 XML on the text archiver: the declaration, raw markup and one-line elements.
// Works on the text-file service (line feeds become CR LF) and on the 64-bit file.
#include "text_archiver.h"

class CXMLFileArchiver : public CTextFileArchiver {
 public:
  CXMLFileArchiver() { offsetToFirstTag_ = 1; }  // makes Open with modeCreate write the declaration

  using CTextFileArchiver::SaveValue;
  // Writes text as UTF-8 markup, as it is; the format is not used.
  void SaveValue(const QString& text, const char* format);
  // "<tag>value</tag>\n" with '&', '<' and '>' of the value as entities and characters
  // XML cannot carry as U+FFFD. A tag that is not an XML name is error 4163.
  void WriteTag(const QString& tag, const QString& value);
  void SaveStringUTF8(const char* data, UINT n);

  static bool IsXMLName(const QString& name);
  // The element text of value: entities for '&', '<', '>' and U+FFFD for characters
  // that XML 1.0 cannot carry.
  static QString EscapeText(const QString& value);

 protected:
  void WriteHeader() override;
};
