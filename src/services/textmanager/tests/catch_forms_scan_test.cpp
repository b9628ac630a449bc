// A failure stops only where framework/catching.h says, with its helper: product code writes
// none of the hand-made catches those helpers replace. Files that still hold one are listed,
// with the forms they hold, in catch_forms_waiting.txt; the list only shrinks (a file that no
// longer holds a listed form fails the test until the form is taken off its line).
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

namespace catch_forms_scan_test {
namespace {

// Ends with a slash, so cutting kRoot.size() characters off a found path leaves "src/..." or
// "bench/...", the spelling that scanned() and the waiting list compare with.
const QString kRoot = QStringLiteral(VEYRA_SOURCE_ROOT "/");

// The name is also the word that stands for the form in the waiting list, so it must hold no
// blank: waiting() splits its lines there. The last field goes into the failure message alone.
struct Form {
  QString name;
  QRegularExpression pattern;
  QString instead;
};

// The patterns run over raw text, comments and strings included. "[^{}]*?" keeps a match inside
// one catch body; without it a throw in a later function would count against an earlier catch. One
// body can hold two forms: "catch (...) { VEYRA_LOG(x); throw; }" is both logs-by-itself and
// cleans-up-and-rethrows.
const QList<Form>& forms() {
  static const QList<Form> all = {
      {QStringLiteral("swallows"),
       QRegularExpression(QStringLiteral(R"(catch\s*\(\s*\.\.\.\s*\)\s*\{\s*(//[^\n]*\n\s*)*\})")),
       QStringLiteral("bestEffort (logged) or a catch that answers")},
      {QStringLiteral("cleans-up-and-rethrows"),
       QRegularExpression(QStringLiteral(R"(catch\s*\(\s*\.\.\.\s*\)\s*\{[^{}]*?\bthrow\s*;\s*\})")),
       QStringLiteral("a ScopeExit dismissed once the work is whole")},
      {QStringLiteral("logs-by-itself"),
       QRegularExpression(QStringLiteral(R"(catch\s*\([^)]*\)\s*\{[^{}]*?\bVEYRA_LOG)")),
       QStringLiteral("bestEffort or logCaughtException")},
      {QStringLiteral("filters-by-number"),
       QRegularExpression(QStringLiteral(R"(errNumber\(\)\s*!=\s*[\w:]+\s*\)\s*throw\s*;)")),
       QStringLiteral("tolerating(number, body)")},
      {QStringLiteral("throws-another-number"),
       QRegularExpression(QStringLiteral(R"(catch\s*\([^)]*\)\s*\{[^{}]*?\bVEYRA_THROW(_TEXT)?\()")),
       QStringLiteral("rethrowAsVeyraException(file, line, number)")},
      {QStringLiteral("answers-a-fixed-failure"),
       QRegularExpression(QStringLiteral(R"(catch\s*\(\s*\.\.\.\s*\)\s*\{\s*return\s+E_FAIL\s*;)")),
       QStringLiteral("caughtHresult(), or VEYRA_COM_CATCH where there is a record")},
      {QStringLiteral("private-check-macro"),
       QRegularExpression(QStringLiteral(R"(#\s*define\s+\w+_(OR_RETURN|GET)\b)")),
       QStringLiteral("VEYRA_REQUIRE_OUT, VEYRA_REQUIRE_IN, veyra::put or putOut")},
      {QStringLiteral("error-constant-outside-error-numbers"),
       QRegularExpression(QStringLiteral(R"(constexpr\s+int\s+kErr\w*\s*=\s*-?\d+)")),
       QStringLiteral("a named number in the component's error_numbers.h")},
  };
  return all;
}

// The forms one file's text holds.
QSet<QString> formsIn(const QString& fileName, const QString& text) {
  QSet<QString> found;
  for (const Form& f : forms()) {
    // Compared by bare file name, so the header of whichever component is let off, but from this
    // one form and no other.
    if (f.name == QLatin1String("error-constant-outside-error-numbers") && fileName == QLatin1String("error_numbers.h"))
      continue;
    // One hit is enough: the set tells which forms occur, not how often, so a listed file is
    // allowed the form as a whole and not a number of places.
    if (f.pattern.match(text).hasMatch()) found.insert(f.name);
  }
  return found;
}

// The framework writes the helpers, the platform layer below it answers HRESULTs only; tests,
// fuzz drivers and the test kit catch as their checks need.
bool scanned(const QString& relative) {
  // Matches whole folder names: "src/a/tests/b.cpp" is left out, "src/contests/b.cpp" is scanned.
  // This also leaves out the present file, whose sample texts would otherwise be reported.
  static const QRegularExpression testCode(QStringLiteral("(^|/)(tests|fuzz|testing|testsupport)(/|$)"));
  return !relative.startsWith(QLatin1String("src/framework/")) &&
         !relative.startsWith(QLatin1String("src/platform/")) && !testCode.match(relative).hasMatch();
}

// Maps a file's path to the forms it may still hold. A list that cannot be opened gives an empty
// map, which the test below turns into a failure.
QMap<QString, QSet<QString>> waiting() {
  QMap<QString, QSet<QString>> list;
  QFile file(kRoot + QStringLiteral("src/services/textmanager/tests/catch_forms_waiting.txt"));
  if (!file.open(QIODevice::ReadOnly)) return list;
  for (const QByteArray& bytes : file.readAll().split('\n')) {
    // Trimming also takes off a carriage return, which would otherwise stick to the last form name
    // and keep it from matching.
    const QString line = QString::fromUtf8(bytes).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // There is a first word to take, since empty lines were passed over above. The split is at
    // blanks, so a listed path cannot contain one.
    const QString path = words.takeFirst();
    // A second line for the same path replaces the first, so the forms of one file belong on one
    // line.
    list[path] = QSet<QString>(words.begin(), words.end());
  }
  return list;
}

// Checks in both directions: a form held but not listed fails, and so does a form listed but no
// longer held. The second direction is what makes the list shrink.
TEST(ErrorPathScan, NoHandWrittenCatchOfARefusedForm) {
  const QMap<QString, QSet<QString>> list = waiting();
  // An empty list counts as a missing one; going on would report the listed files as new offenders
  // and hide the real cause.
  ASSERT_FALSE(list.isEmpty()) << "catch_forms_waiting.txt is missing";
  QSet<QString> seen;
  for (const QString& top : {QStringLiteral("src"), QStringLiteral("bench")}) {
    QDirIterator it(kRoot + top, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString relative = path.mid(kRoot.size());
      if (!scanned(relative)) continue;
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QSet<QString> held = formsIn(QFileInfo(path).fileName(), QString::fromUtf8(file.readAll()));
      const QSet<QString> allowed = list.value(relative);
      // Marked once the file has been read, whatever it holds, so a file that lost its forms is
      // reported as "no longer" holding them and not also as gone.
      if (list.contains(relative)) seen.insert(relative);
      for (const Form& f : forms()) {
        if (held.contains(f.name) && !allowed.contains(f.name))
          ADD_FAILURE() << qPrintable(relative) << " " << qPrintable(f.name) << ": use " << qPrintable(f.instead)
                        << " (framework/catching.h)";
        if (!held.contains(f.name) && allowed.contains(f.name))
          ADD_FAILURE() << qPrintable(relative) << " no longer " << qPrintable(f.name)
                        << ": take it off catch_forms_waiting.txt";
      }
    }
  }
  // Catches entries the walk never reached: a file deleted, renamed, unreadable or lying where
  // scanned() says no.
  for (auto it = list.cbegin(); it != list.cend(); ++it)
    EXPECT_TRUE(seen.contains(it.key())) << qPrintable(it.key()) << " is gone: take it off catch_forms_waiting.txt";
}

// Compares the whole set found, so a sample that trips a second form fails as well. The samples
// without a form guard against patterns that grow too wide, such as refusing a catch that returns
// caughtHresult().
TEST(ErrorPathScan, TheCatchScanFindsEachFormItRefuses) {
  const struct {
    const char* text;
    const char* form;  // nullptr: none
  } cases[] = {
      {"} catch (...) {}", "swallows"},
      {"} catch (...) {\n  // a reason\n}", "swallows"},
      {"} catch (...) {\n  undo();\n  throw;\n}", "cleans-up-and-rethrows"},
      {"} catch (const CVeyraException& e) {\n  VEYRA_LOG(LogLevel::Error, t);\n}", "logs-by-itself"},
      {"  if (e.errNumber() != err::EndOfFile) throw;", "filters-by-number"},
      {"} catch (const CVeyraException& e) {\n  VEYRA_THROW_TEXT(err::X, e.text());\n}", "throws-another-number"},
      {"} catch (...) {\n  return E_FAIL;  // nobody looks\n}", "answers-a-fixed-failure"},
      {"} catch (...) {\n  return caughtHresult();\n}", nullptr},
      {"#define ICC_ARGS_OR_RETURN(p) if (!p) return E_POINTER", "private-check-macro"},
      {"#define GLIDERY_GET(out, v) put(out, v)", "private-check-macro"},
      {"constexpr int kErrNoOverview = 4185;", "error-constant-outside-error-numbers"},
      {"} catch (...) {\n  return recordCaughtException(*this, f, l);\n}", nullptr},
      {"} catch (...) {\n  p = Preview{};\n}", nullptr},
      {"if (!veyra::tolerating(err::EndOfFile, [&] { a->Seek(0); })) append();", nullptr},
      {"constexpr int kRows = 4;", nullptr},
  };
  for (const auto& c : cases) {
    const QSet<QString> found = formsIn(QStringLiteral("x.cpp"), QString::fromLatin1(c.text));
    if (c.form)
      EXPECT_EQ(found, QSet<QString>{QString::fromLatin1(c.form)}) << c.text;
    else
      EXPECT_TRUE(found.isEmpty()) << c.text;
  }
  // The same kind of constant is refused under the name "x.cpp" in the cases above, so this proves
  // that the file name makes the difference.
  EXPECT_TRUE(formsIn(QStringLiteral("error_numbers.h"), QStringLiteral("constexpr int kErrX = 1;")).isEmpty());
}

}  // namespace
}  // namespace catch_forms_scan_test
