/*
 * Turns values into text for a CStdioFile and parses them back, one line per load. A save runs
 * through formatC into writeText; a load takes a line from readLine, has scanC parse it and throws
 * ReadFailed unless one field was assigned. File exceptions met on the way become the archiver's
 * own errors. Loads must follow the order of the saved lines, because each one consumes the next
 * line whether or not it parses.
 */
#include "text_archiver.h"

#include <vector>

#include "ansi_text_p.h"
#include "archiver_errors_p.h"
#include "c_locale_p.h"
#include "scan_field_p.h"
#include "stdio_file.h"

namespace err = veyra::tagfile::err;
using veyra::tagfile::formatC;
using veyra::tagfile::scanC;

#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

void CTextFileArchiver::writeText(const QByteArray& bytes) {
  auto* stdio = dynamic_cast<CStdioFile*>(file());
  if (!stdio) return;
  try {
    stdio->WriteString(bytes);
  } catch (const CFileException& fe) {
    ARDLEY_THROW_FILE(err::WriteFailed, fe);
  }
}

QByteArray CTextFileArchiver::readLine() {
  auto* stdio = dynamic_cast<CStdioFile*>(file());
  if (!stdio) VEYRA_THROW(err::ReadFailed);
  QByteArray line;
  try {
    if (!stdio->ReadString(line)) VEYRA_THROW_TEXT(err::EndOfFile, GetFileName());
  } catch (const CFileException& fe) {
    ARDLEY_THROW_FILE(err::ReadFailed, fe);
  }
  return line;
}

void CTextFileArchiver::SaveValue(int value, const char* format) { writeText(formatC(format, value)); }
void CTextFileArchiver::SaveValue(unsigned int value, const char* format) { writeText(formatC(format, value)); }
void CTextFileArchiver::SaveValue(short value, const char* format) { writeText(formatC(format, value)); }
void CTextFileArchiver::SaveValue(unsigned short value, const char* format) { writeText(formatC(format, value)); }
void CTextFileArchiver::SaveValue(long value, const char* format) { writeText(formatC(format, value)); }
void CTextFileArchiver::SaveValue(unsigned long value, const char* format) { writeText(formatC(format, value)); }
void CTextFileArchiver::SaveValue(float value, const char* format) {
  writeText(formatC(format, static_cast<double>(value)));
}
void CTextFileArchiver::SaveValue(const QString& value, const char* format) {
  // The converted bytes are a temporary that lives until the whole statement ends, so the pointer
  // stays valid while formatC reads it.
  writeText(formatC(format, veyra::tagfile::toAnsiLossy(value).constData()));
}

// Parses into a local, so a failed load leaves the caller's value as it was. The conversion in the
// format must fit T, because scanC stores through a T pointer: %hd for a short, %f for a float.
// With %d the line "42" gives 42, while "abc" assigns nothing and throws.
template <class T>
void CTextFileArchiver::loadNumber(T& value, const char* format) {
  const QByteArray line = readLine();
  T parsed{};
  if (scanC(line.constData(), format, &parsed) != 1) VEYRA_THROW_TEXT(err::ReadFailed, GetFileName());
  value = parsed;
}

void CTextFileArchiver::LoadValue(int& value, const char* format) { loadNumber(value, format); }
void CTextFileArchiver::LoadValue(unsigned int& value, const char* format) { loadNumber(value, format); }
void CTextFileArchiver::LoadValue(short& value, const char* format) { loadNumber(value, format); }
void CTextFileArchiver::LoadValue(unsigned short& value, const char* format) { loadNumber(value, format); }
void CTextFileArchiver::LoadValue(long& value, const char* format) { loadNumber(value, format); }
void CTextFileArchiver::LoadValue(unsigned long& value, const char* format) { loadNumber(value, format); }
void CTextFileArchiver::LoadValue(float& value, const char* format) { loadNumber(value, format); }

void CTextFileArchiver::LoadValue(QString& value, const char* format) {
  const QByteArray line = readLine();
  const auto field = veyra::tagfile::scanTextField(format, static_cast<std::size_t>(line.size()));
  if (!field)
    VEYRA_THROW_TEXT(err::ReadFailed, QStringLiteral("not a format of one text field: ") + QString::fromLatin1(format));
  // Sized from the field and filled with zeros, since a %c conversion stores no terminator of its
  // own; qstrnlen below then stops at the first zero or at the end of the buffer.
  std::vector<char> text(field->bytes, 0);
  if (scanC(line.constData(), field->format.constData(), text.data()) != 1)
    VEYRA_THROW_TEXT(err::ReadFailed, GetFileName());
  value = veyra::tagfile::fromAnsi(text.data(), qstrnlen(text.data(), text.size()));
}

// Applies no format, so a line with blanks in it arrives whole where a %s load would stop at the
// first blank.
void CTextFileArchiver::LoadLine(QString& line) { line = veyra::tagfile::fromAnsi(readLine()); }
