#pragma once
// What the production stores' XML files share: texts escaped for elements and attributes
// (& < ' as entities), element lines, leading numbers read as the C run time reads them, and
// the newest version a file may carry.
#include <QLocale>
#include <QString>
#include <algorithm>
#include <charconv>

#include "services/database/record_set.h"
#include "tagfile/xml_archiver.h"

namespace veyra::production {

inline constexpr long kWrittenVersion = 3600;
inline constexpr long kVersionOfEmptyTable = 10000;

inline QString escaped(const QString& text) {
  return CXMLFileArchiver::EscapeText(text).replace(u'\'', QLatin1String("&apos;"));
}

inline QString element(const char* tag, const QString& value) {
  return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), escaped(value));
}

// The leading number of a text, C form, as Qt reads it; 0 without one.
inline double leadingNumberOfText(const char* text) {
  const QString t = QString::fromUtf8(text).trimmed();
  qsizetype end = 0;
  if (end < t.size() && (t[end] == u'-' || t[end] == u'+')) ++end;
  while (end < t.size() && (t[end].isDigit() || t[end] == u'.')) ++end;
  bool ok = false;
  const double v = QLocale::c().toDouble(t.left(end), &ok);
  return ok ? v : 0.0;
}

// The same for the ASCII numbers of the files, without building texts: a file holds
// thousands of them.
inline double leadingNumber(const char* text) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  const char* from = *p == '+' ? p + 1 : p;
  const char* end = *p == '-' || *p == '+' ? p + 1 : p;
  while ((*end >= '0' && *end <= '9') || *end == '.') ++end;
  if (static_cast<unsigned char>(*end) >= 0x80) return leadingNumberOfText(text);
  double v = 0;
  const auto [last, ec] = std::from_chars(from, end, v);
  return ec == std::errc() && last == end ? v : 0.0;
}

inline long leadingInteger(const char* text) {
  const double v = leadingNumber(text);
  return v >= 2147483647.0 ? 2147483647L : v <= -2147483648.0 ? -2147483647L - 1 : static_cast<long>(v);
}

// Files up to this version are read: the newest schema version ÷ 10, but never below what
// this release writes.
inline long allowedVersion() {
  sysdb::stores::RecordSet rs;
  rs.open(QStringLiteral("SELECT version_id FROM versions ORDER BY version_id DESC"));
  const long allowed = rs.isEOF() ? kVersionOfEmptyTable
                                  : std::max(kWrittenVersion, long(sysdb::stores::asInt(rs.field("version_id"))) / 10);
  rs.close();
  return allowed;
}

// The one advisory key of the production stores' writers on a server.
inline constexpr long long kProductionWriteKey = 0x56455952'41505244LL;  // "VEYRAPRD"

}  // namespace veyra::production
