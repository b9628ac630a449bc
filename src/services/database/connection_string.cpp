/*
 * Converts between connection strings and ConnectionSpec. Parsing first splits the text into
 * pairs, then assigns the known keys, and checks the provider last; formatting quotes values so
 * that the splitter reads them back unchanged. Malformed input ends in a throw from malformed, so
 * a returned spec has a known engine and a non-empty file or database name.
 */
#include "connection_string_p.h"

#include <QList>
#include <QPair>

#include "framework/veyra_exception.h"

namespace veyra::sysdb {
namespace {

using Pair = QPair<QString, QString>;

[[noreturn]] void malformed(const char* what) {
  VEYRA_THROW_TEXT(CVeyraException::Unexpected,
                   QStringLiteral("Invalid database connection string: %1").arg(QLatin1String(what)));
}

// Splits "k=v;k2="v;2";" into pairs; quoted values may hold ';' and "" for a quote.
QList<Pair> splitPairs(const QString& text) {
  QList<Pair> pairs;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    while (i < n && (text[i] == u';' || text[i].isSpace())) ++i;
    if (i >= n) break;
    // The first '=' ends the key, so later ones belong to the value: "Password=a=b" gives "a=b".
    const qsizetype eq = text.indexOf(u'=', i);
    if (eq < 0) malformed("key without value");
    const QString key = text.mid(i, eq - i).trimmed();
    i = eq + 1;
    QString value;
    // A quote opens a quoted value only directly after the '='. The text "a"";b" with its outer
    // quotes then reads as a";b, the doubled quote giving one and the ';' being kept.
    if (i < n && text[i] == u'"') {
      ++i;
      for (;;) {
        if (i >= n) malformed("unterminated quote");
        if (text[i] == u'"') {
          if (i + 1 < n && text[i + 1] == u'"') {
            value += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += text[i++];
      }
      // Between the closing quote and the next ';' only blanks are accepted.
      while (i < n && text[i] != u';') {
        if (!text[i].isSpace()) malformed("text after a quoted value");
        ++i;
      }
    } else {
      // An unquoted value runs to the next ';' or the end of the text and loses its outer blanks,
      // which is why quoted() must protect those.
      const qsizetype end = text.indexOf(u';', i);
      value = text.mid(i, (end < 0 ? n : end) - i).trimmed();
      i = end < 0 ? n : end;
    }
    pairs.append({key, value});
  }
  return pairs;
}

QString quoted(const QString& value) {
  // Inner blanks need no quotes, as the parser trims only the ends. The empty check guards front()
  // and back(), which need at least one character.
  const bool needs = value.contains(u';') || value.contains(u'"') ||
                     (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
  if (!needs) return value;
  QString v = value;
  // Inner quotes are doubled before the outer pair is added: x"y becomes "x""y" in full.
  v.replace(u'"', QStringLiteral("\"\""));
  return u'"' + v + u'"';
}

}  // namespace

ConnectionSpec parseConnectionString(const QString& text) {
  ConnectionSpec spec;
  QString provider;
  // Keys match in any case, unknown ones are skipped, and a repeated key overwrites the earlier
  // value.
  for (const Pair& p : splitPairs(text)) {
    const QString key = p.first.toLower();
    if (key == u"provider")
      provider = p.second;
    else if (key == u"data source")
      spec.file = p.second;
    else if (key == u"host")
      spec.host = p.second;
    else if (key == u"port") {
      bool ok = false;
      // A port that is given must be a number from 1 to 65535, so "0", "70000" and "abc" all
      // throw. Without the key the default of the struct stays.
      spec.port = p.second.toInt(&ok);
      if (!ok || spec.port <= 0 || spec.port > 65535) malformed("port");
    } else if (key == u"database")
      spec.database = p.second;
    else if (key == u"user id")
      spec.user = p.second;
    else if (key == u"password")
      spec.password = p.second;
  }
  // Judged after the loop because Provider may stand anywhere in the string.
  if (provider.compare(u"SQLite", Qt::CaseInsensitive) == 0) {
    if (spec.file.isEmpty()) malformed("no Data Source");
    spec.engine = DBEngine_SQLite;
  } else if (provider.compare(u"PostgreSQL", Qt::CaseInsensitive) == 0) {
    if (spec.database.isEmpty()) malformed("no Database");
    spec.engine = DBEngine_PostgreSQL;
  } else {
    malformed("unknown Provider");
  }
  return spec;
}

QString formatConnectionString(const ConnectionSpec& spec) {
  if (spec.engine == DBEngine_SQLite)
    return QStringLiteral("Provider=SQLite;Data Source=%1;User ID=;Password=;").arg(quoted(spec.file));
  QString s = QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4;")
                  .arg(quoted(spec.host))
                  .arg(spec.port)
                  .arg(quoted(spec.database), quoted(spec.user));
  // Only a password held in the spec is written; one that passwordFor would take from the
  // environment does not get into the string.
  if (!spec.password.isEmpty()) s += QStringLiteral("Password=%1;").arg(quoted(spec.password));
  return s;
}

QString passwordFor(const ConnectionSpec& spec) {
  if (!spec.password.isEmpty()) return spec.password;
  // Gives an empty string when the variable is not set.
  return qEnvironmentVariable("VEYRA_DB_PASSWORD");
}

QString sqliteConnectionString(const QString& file) {
  ConnectionSpec spec;
  spec.engine = DBEngine_SQLite;
  spec.file = file;
  return formatConnectionString(spec);
}

}  // namespace veyra::sysdb
