/*
 * Writes UTF-8 markup through one path: WriteTag checks the name, escapes the value and builds the
 * element, SaveValue converts the text to UTF-8, and SaveStringUTF8 writes the bytes and
 * translates failures. SaveValue and SaveStringUTF8 escape nothing, so arbitrary text belongs in
 * WriteTag or has to pass EscapeText first.
 */
#include "xml_archiver.h"

#include "archiver_errors_p.h"

namespace err = veyra::tagfile::err;

void CXMLFileArchiver::WriteHeader() {
  SaveValue(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"), "%s");
}

// Not virtual: a call through a CTextFileArchiver reference picks the base overload, which applies
// the format and writes 8-bit text.
void CXMLFileArchiver::SaveValue(const QString& text, const char*) {
  if (text.isEmpty()) return;
  const QByteArray utf8 = text.toUtf8();
  SaveStringUTF8(utf8.constData(), static_cast<UINT>(utf8.size()));
}

// The length counts bytes, not characters. A zero length returns before the null check, so null
// data is accepted with it.
void CXMLFileArchiver::SaveStringUTF8(const char* data, UINT n) {
  if (n == 0) return;
  if (!data) VEYRA_THROW(CVeyraException::Unexpected);
  try {
    writeBytes(data, n);
  } catch (const CFileException& fe) {
    ARDLEY_THROW_FILE(err::WriteFailed, fe);
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

namespace {

// Tests single UTF-16 units, so a letter stored as a surrogate pair does not count as a name
// character.
bool nameStart(QChar c) { return c.isLetter() || c == u'_' || c == u':'; }
bool nameChar(QChar c) { return nameStart(c) || c.isDigit() || c == u'-' || c == u'.' || c.isMark(); }

bool xmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

bool CXMLFileArchiver::IsXMLName(const QString& name) {
  if (name.isEmpty() || !nameStart(name.front())) return false;
  for (QChar c : name)
    if (!nameChar(c)) return false;
  return true;
}

QString CXMLFileArchiver::EscapeText(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    // A valid pair is copied whole and the index moves past its second half; a lone half falls
    // through to U+FFFD.
    if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
      out.append(c).append(value.at(++i));
    } else if (c == u'&') {
      out.append(u"&amp;");
    } else if (c == u'<') {
      out.append(u"&lt;");
    } else if (c == u'>') {
      out.append(u"&gt;");
    } else if (c.isSurrogate() || !xmlChar(c.unicode())) {
      out.append(QChar(0xFFFD));
    } else {
      out.append(c);
    }
  }
  return out;
}

void CXMLFileArchiver::WriteTag(const QString& tag, const QString& value) {
  if (!IsXMLName(tag)) VEYRA_THROW_TEXT(err::WriteFailed, QStringLiteral("not an XML element name: ") + tag);
  // The two-argument arg replaces both markers in one pass, so a value such as "50%1" keeps its
  // "%1".
  SaveValue(QStringLiteral("<%1>%2</%1>\n").arg(tag, EscapeText(value)), "%s");
}
