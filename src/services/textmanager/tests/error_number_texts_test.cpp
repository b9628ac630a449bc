// Every error number a component declares has its English text, so no failure reaches the
// user as a bare "[n]".
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>

namespace error_number_texts_test {

namespace {

// The numbers of one English message table ("errors", "infos", "warnings", ...).
QSet<int> englishNumbers(const QString& table) {
  QFile file(QStringLiteral(VEYRA_SOURCE_ROOT "/src/services/textmanager/messages/en/%1.txt").arg(table));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
  QSet<int> numbers;
  const QRegularExpression entry(QStringLiteral("^(\\d+)\\t"));
  for (const QByteArray& line : file.readAll().split('\n')) {
    const auto m = entry.match(QString::fromUtf8(line));
    if (m.hasMatch()) numbers.insert(m.captured(1).toInt());
  }
  return numbers;
}

struct Declared {
  QString header;
  QString name;
  int number;
};

QList<Declared> declaredErrorNumbers() {
  QList<Declared> all;
  const QRegularExpression constant(QStringLiteral("inline constexpr int (\\w+) = (\\d+);"));
  QDirIterator it(QStringLiteral(VEYRA_SOURCE_ROOT "/src"), {QStringLiteral("error_numbers.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    auto matches = constant.globalMatch(QString::fromUtf8(file.readAll()));
    while (matches.hasNext()) {
      const auto m = matches.next();
      all.append({path, m.captured(1), m.captured(2).toInt()});
    }
  }
  return all;
}

TEST(ErrorNumberTexts, EveryDeclaredErrorNumberHasAnEnglishText) {
  const QSet<int> texts = englishNumbers(QStringLiteral("errors"));
  const QList<Declared> declared = declaredErrorNumbers();
  ASSERT_FALSE(declared.isEmpty()) << "no error_numbers.h found under " VEYRA_SOURCE_ROOT;
  for (const Declared& d : declared)
    EXPECT_TRUE(texts.contains(d.number))
        << qPrintable(d.header) << ": " << qPrintable(d.name) << " = " << d.number << " has no text in errors.txt";
}

// The information and warning numbers shown in the .cpp files below folder (tests left out):
// `shown` captures the kind (Info or Warning) and the number or the name of a constant of the
// file. A name the file does not define is a number chosen at run time: it fails when
// `namesMustResolve`, else it is passed over. Answers how many were checked.
int checkShownMessages(const QString& folder, const QRegularExpression& shown, bool namesMustResolve) {
  const QSet<int> infos = englishNumbers(QStringLiteral("infos")),
                  warnings = englishNumbers(QStringLiteral("warnings"));
  const QRegularExpression constant(QStringLiteral("constexpr int (\\w+) = (\\d+);"));
  int seen = 0;
  QDirIterator it(QStringLiteral(VEYRA_SOURCE_ROOT) + folder, {QStringLiteral("*.cpp")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.contains(QLatin1String("/tests/"))) continue;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    const QString code = QString::fromUtf8(file.readAll());
    QHash<QString, int> named;
    for (auto m = constant.globalMatch(code); m.hasNext();) {
      const auto c = m.next();
      named.insert(c.captured(1), c.captured(2).toInt());
    }
    for (auto m = shown.globalMatch(code); m.hasNext();) {
      const auto t = m.next();
      bool literal = false;
      const int n = t.captured(2).toInt(&literal);
      if (!literal && !named.contains(t.captured(2))) {
        EXPECT_FALSE(namesMustResolve) << qPrintable(path) << ": " << qPrintable(t.captured(2));
        continue;
      }
      const int number = literal ? n : named.value(t.captured(2));
      EXPECT_TRUE((t.captured(1) == QLatin1String("Info") ? infos : warnings).contains(number))
          << qPrintable(path) << ": " << qPrintable(t.captured(1)) << " " << number << " has no text";
      ++seen;
    }
  }
  return seen;
}

// The image view's information and warning boxes (a missing text shows only "[22]").
TEST(ErrorNumberTexts, EveryMessageTheImageViewShowsHasAnEnglishText) {
  const QRegularExpression told(QStringLiteral("tell\\(detail::Message::(Info|Warning), (\\w+)\\)"));
  EXPECT_GE(checkShownMessages(QStringLiteral("/src/app/views"), told, true), 5);
}

// The boxes the plug-ins and the framework show by a number or a named constant of their file.
TEST(ErrorNumberTexts, EveryInformationAndWarningOfThePlugInsHasAnEnglishText) {
  const QRegularExpression shown(QStringLiteral("Set(Info|Warning)Dialog\\((\\w+)\\)"));
  EXPECT_GE(checkShownMessages(QStringLiteral("/src/plugins"), shown, false) +
                checkShownMessages(QStringLiteral("/src/framework"), shown, false),
            3);
}

}  // namespace

}  // namespace error_number_texts_test
