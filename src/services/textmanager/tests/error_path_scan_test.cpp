// Failures take the one path of the framework: no component maps out of memory by hand, and
// every number it throws or records has a name (the names are what the message-table test
// checks).
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace error_path_scan_test {

namespace {

const QString kRoot = QStringLiteral(VEYRA_SOURCE_ROOT "/");

// The framework writes the mapping; the platform layer below it answers HRESULTs only; the
// plug-in base's tests throw bare numbers to see them carried unchanged; this file spells the
// forms it looks for.
bool exempt(const QString& relative) {
  return relative.startsWith(QLatin1String("src/framework/")) || relative.startsWith(QLatin1String("src/platform/")) ||
         relative.startsWith(QLatin1String("src/plugins/base/tests/")) ||
         relative.startsWith(QLatin1String("src/plugins/base/filter/tests/")) ||
         relative == QLatin1String("src/services/textmanager/tests/error_path_scan_test.cpp");
}

// Files still waiting for the mapping, each named with what it still does; the list only
// shrinks (a file that no longer offends fails the test until it is taken off).
const QStringList kWaiting = {
    QStringLiteral("src/plugins/import/readers/picture/tiff/strip_reader.cpp"),  // catch of bad_alloc
};

// A literal number as the first argument, or a catch naming std::bad_alloc.
const QRegularExpression& forbidden() {
  static const QRegularExpression form(QStringLiteral(
      R"((\bAddError\(\s*-?\d)|(\bVEYRA_THROW(_TEXT)?\(\s*-?\d)|(\bcatch\s*\(\s*(const\s+)?std::bad_alloc))"));
  return form;
}

struct Offence {
  QString file;
  int line;
  QString text;
};

QList<Offence> offences() {
  const QRegularExpression& bad = forbidden();
  QList<Offence> found;
  for (const QString& top : {QStringLiteral("src"), QStringLiteral("bench")}) {
    QDirIterator it(kRoot + top, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString relative = path.mid(kRoot.size());
      if (exempt(relative)) continue;
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) continue;
      int line = 0;
      for (const QByteArray& bytes : file.readAll().split('\n')) {
        ++line;
        const QString text = QString::fromUtf8(bytes);
        if (bad.match(text).hasMatch()) found.append({relative, line, text.trimmed()});
      }
    }
  }
  return found;
}

TEST(ErrorPathScan, NoComponentMapsOutOfMemoryOrThrowsABareNumber) {
  QStringList seenWaiting;
  for (const Offence& o : offences()) {
    if (kWaiting.contains(o.file)) {
      seenWaiting.append(o.file);
      continue;
    }
    ADD_FAILURE() << qPrintable(o.file) << ":" << o.line << ": " << qPrintable(o.text)
                  << " (use caughtExceptionRecord/recordCaughtException and a named number)";
  }
  for (const QString& file : kWaiting)
    EXPECT_TRUE(seenWaiting.contains(file)) << qPrintable(file) << " is mended: take it off the waiting list";
}

TEST(ErrorPathScan, TheScanFindsEachFormItForbids) {
  const QRegularExpression& bad = forbidden();
  for (const char* text : {"AddError(4, __LINE__, f);", "VEYRA_THROW(4711);", "VEYRA_THROW_TEXT(12, t);",
                           "} catch (const std::bad_alloc&) {", "catch (std::bad_alloc& e)"})
    EXPECT_TRUE(bad.match(QString::fromLatin1(text)).hasMatch()) << text;
  for (const char* text : {"AddError(err::Failed, __LINE__, f);", "VEYRA_THROW(CVeyraException::OutOfMemory);",
                           "if (!p) throw std::bad_alloc();", "AddErrorRecord(record);"})
    EXPECT_FALSE(bad.match(QString::fromLatin1(text)).hasMatch()) << text;
}

}  // namespace

}  // namespace error_path_scan_test
