// Every error number a component declares has its English text, so no failure reaches the
// user as a bare "[n]".
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>

namespace {

QSet<int> englishErrorNumbers() {
  QFile file(QStringLiteral(VEYRA_SOURCE_ROOT "/src/services/textmanager/messages/en/errors.txt"));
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
  const QSet<int> texts = englishErrorNumbers();
  const QList<Declared> declared = declaredErrorNumbers();
  ASSERT_FALSE(declared.isEmpty()) << "no error_numbers.h found under " VEYRA_SOURCE_ROOT;
  for (const Declared& d : declared)
    EXPECT_TRUE(texts.contains(d.number))
        << qPrintable(d.header) << ": " << qPrintable(d.name) << " = " << d.number << " has no text in errors.txt";
}

}  // namespace
