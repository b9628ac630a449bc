// The tree speaks of the system itself: no source, script, benchmark or page refers the
// reader to the documents the code was once written from. The words keep their plain senses
// ("Parts of the design", "one piece"). The cases below split those words across string
// literals, so that this file does not match itself.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tree_words_test {
namespace {

const QString kRoot = QStringLiteral(VEYRA_SOURCE_ROOT "/");

// Written so that this file does not match itself: "Par[t]" is not the word.
const QRegularExpression& referenceWords() {
  static const QRegularExpression words(
      QStringLiteral(R"(\b(the|a|an|each|its|their|this|that|which|every|no|by|of) Par[t]s?\b)"
                     R"(|\bPar[t]'s\b|\bPar[t]s'|\bPar[t]s? [0-9]+\.[0-9]+)"
                     R"(|\bspe[c]ification\b|\bthe spe[c]\b|\bspe[c]/|\bpie[c]e-[0-9]+|\bpie[c]es? [0-9]+\b)"));
  return words;
}

// "file:line: text" for every line of `text` that names the documents.
QStringList offencesIn(const QString& file, const QString& text) {
  QStringList found;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (referenceWords().match(lines[i]).hasMatch())
      found.append(QStringLiteral("%1:%2: %3").arg(file).arg(i + 1).arg(lines[i].trimmed()));
  }
  return found;
}

bool isText(const QByteArray& bytes) { return !bytes.left(8192).contains('\0'); }

TEST(TreeWords, ThePatternCatchesReferencesAndLeavesPlainWords) {
  struct Case {
    const char* line;
    bool refers;
  };
  for (const Case c : {Case{"// the Par"
                            "t's zoom",
                            true},
                       Case{"follows the Par"
                            "ts",
                            true},
                       Case{"as Par"
                            "t 12.121 says",
                            true},
                       Case{"see pie"
                            "ce-04.md",
                            true},
                       Case{"the spe"
                            "cification holds",
                            true},
                       Case{"read spe"
                            "c/overview.md",
                            true},
                       Case{"Parts of the design are not loaded", false}, Case{"shown in one piece", false},
                       Case{"Part i of the bar runs", false}, Case{"every piece of SQL", false}}) {
    EXPECT_EQ(!offencesIn(QStringLiteral("x"), QString::fromUtf8(c.line)).isEmpty(), c.refers) << c.line;
  }
}

TEST(TreeWords, NoSourceScriptBenchmarkOrPageNamesTheDocuments) {
  QStringList found;
  for (const char* top : {"src", "docs", "scripts", "bench", "cmake", ".ci"}) {
    QDirIterator it(kRoot + QLatin1String(top), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      if (!file.open(QIODevice::ReadOnly)) continue;
      const QByteArray bytes = file.readAll();
      if (isText(bytes)) found += offencesIn(it.filePath().mid(kRoot.size()), QString::fromUtf8(bytes));
    }
  }
  for (const char* top : {"README.md", "CMakeLists.txt"}) {
    QFile file(kRoot + QLatin1String(top));
    if (file.open(QIODevice::ReadOnly)) found += offencesIn(QLatin1String(top), QString::fromUtf8(file.readAll()));
  }
  EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

}  // namespace
}  // namespace tree_words_test
