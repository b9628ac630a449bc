// Lower layers never include higher ones. The order is the table of docs/README.md ("Layers"),
// read here, so the map a newcomer reads and the rule the build keeps are one text. Product
// code only: tests, fuzz drivers and the shared test kit may reach any layer they exercise.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace layer_order_test {
namespace {

const QString kRoot = QStringLiteral(VEYRA_SOURCE_ROOT "/");

// Folder under src/ (one or more components deep) -> its layer; the longest folder wins.
using LayerTable = std::map<QString, int>;

// Rows of the form "| 2 | `tagfile`, `services` … |" under the "## Layers" heading.
LayerTable parseLayers(const QString& markdown) {
  LayerTable table;
  bool inLayers = false;
  static const QRegularExpression row(QStringLiteral(R"(^\|\s*(\d+)\s*\|([^|]*)\|)"));
  static const QRegularExpression folder(QStringLiteral("`([a-z_/]+)/?`"));
  for (const QString& line : markdown.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("## "))) inLayers = line.trimmed() == QLatin1String("## Layers");
    if (!inLayers) continue;
    const QRegularExpressionMatch m = row.match(line);
    if (!m.hasMatch()) continue;
    auto it = folder.globalMatch(m.captured(2));
    while (it.hasNext()) table[it.next().captured(1)] = m.captured(1).toInt();
  }
  return table;
}

LayerTable readLayers() {
  QFile file(kRoot + QStringLiteral("docs/README.md"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return parseLayers(QString::fromUtf8(file.readAll()));
}

// The layer of a path below src/ ("ui/controls/slider/x.h"), by its longest listed folder.
std::optional<int> layerOf(const LayerTable& table, const QString& path) {
  std::optional<int> layer;
  qsizetype longest = -1;
  for (const auto& [folder, number] : table) {
    if ((path == folder || path.startsWith(folder + QLatin1Char('/'))) && folder.size() > longest) {
      longest = folder.size();
      layer = number;
    }
  }
  return layer;
}

// Test code of every kind stays out of the rule.
bool isTestCode(const QString& path) {
  static const QRegularExpression testFolder(QStringLiteral("(^|/)(tests|fuzz|testing)(/|$)"));
  return path.startsWith(QLatin1String("testsupport/")) || testFolder.match(path).hasMatch();
}

struct Offence {
  QString file;  // below src/
  int line;
  QString included;
};

// The quoted includes of one file's text that reach a higher layer than the file's own.
QList<Offence> offencesIn(const LayerTable& table, const QString& file, const QString& text) {
  QList<Offence> found;
  const std::optional<int> own = layerOf(table, file);
  if (!own) return found;
  static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"));
  int line = 0;
  for (const QString& source : text.split(QLatin1Char('\n'))) {
    ++line;
    const QRegularExpressionMatch m = include.match(source);
    if (!m.hasMatch()) continue;
    const std::optional<int> target = layerOf(table, m.captured(1));
    if (target && *target > *own) found.append({file, line, m.captured(1)});
  }
  return found;
}

TEST(LayerOrder, TheMapListsEveryFolderOfSrc) {
  const LayerTable table = readLayers();
  ASSERT_FALSE(table.empty()) << "docs/README.md has no \"## Layers\" table";
  QDirIterator it(kRoot + QStringLiteral("src"), QDir::Dirs | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    const QString name = QFileInfo(it.next()).fileName();
    if (name == QLatin1String("testsupport")) continue;
    EXPECT_TRUE(table.count(name)) << "src/" << qPrintable(name) << " has no row in docs/README.md's layers";
  }
}

TEST(LayerOrder, NoProductCodeIncludesAHigherLayer) {
  const LayerTable table = readLayers();
  ASSERT_FALSE(table.empty());
  const QString src = kRoot + QStringLiteral("src/");
  QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = path.mid(src.size());
    if (isTestCode(relative)) continue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    for (const Offence& o : offencesIn(table, relative, QString::fromUtf8(file.readAll())))
      ADD_FAILURE() << "src/" << qPrintable(o.file) << ":" << o.line << " includes " << qPrintable(o.included)
                    << " of a higher layer (reach it through an interface in framework/interfaces/)";
  }
}

// Every source includes from src/ ("framework/qv_error.h"), and the platform layer hands that
// root on to whatever links it. A component that exports it again only hides a missing link;
// the instrument and board drivers link no framework and keep their own.
TEST(LayerOrder, OnlyThePlatformLayerHandsOnTheIncludeRoot) {
  static const QRegularExpression exported(QStringLiteral(
      R"re(target_include_directories\(\s*([\w-]+)\s+(PUBLIC|INTERFACE)\s+\$\{PROJECT_SOURCE_DIR\}/src\s*\))re"));
  const QString src = kRoot + QStringLiteral("src/");
  QDirIterator it(src, {QStringLiteral("CMakeLists.txt")}, QDir::Files, QDirIterator::Subdirectories);
  int found = 0;
  while (it.hasNext()) {
    const QString relative = it.next().mid(src.size());
    if (isTestCode(relative) || relative.startsWith(QLatin1String("drivers/"))) continue;
    QFile file(src + relative);
    if (!file.open(QIODevice::ReadOnly)) continue;
    auto m = exported.globalMatch(QString::fromUtf8(file.readAll()));
    while (m.hasNext()) {
      const QString target = m.next().captured(1);
      ++found;
      EXPECT_EQ(target, QStringLiteral("platform"))
          << "src/" << qPrintable(relative) << " exports src/ again for " << qPrintable(target)
          << " (link the framework or the platform layer instead)";
    }
  }
  EXPECT_EQ(found, 1) << "the platform layer no longer hands on src/";
}

TEST(LayerOrder, TheScanReadsTheTableAndFindsAnUpwardInclude) {
  const LayerTable table =
      parseLayers(QStringLiteral("# Map\n| 1 | `ui` |\n## Layers\n| layer | folders |\n|---|---|\n"
                                 "| 0 | `platform` |\n| 1 | `framework` |\n| 2 | `ui`, `plugins` |\n"
                                 "| 3 | `plugins/edit` |\n## Next\n| 9 | `app` |\n"));
  EXPECT_EQ(table.size(), 5u);                                         // the rows of other sections are not the layers
  EXPECT_EQ(layerOf(table, QStringLiteral("plugins/edit/x/y.h")), 3);  // the longest folder wins
  EXPECT_EQ(layerOf(table, QStringLiteral("plugins/drop/y.h")), 2);
  EXPECT_EQ(layerOf(table, QStringLiteral("uikit/y.h")), std::nullopt);  // a whole folder name only

  const QString text = QStringLiteral(
      "#include <vector>\n#include \"platform/unknown.h\"\n#include \"ui/dialogs/x.h\"\n"
      "  #  include \"plugins/edit/vectorbase/vector_object.h\"\n#include \"own_p.h\"\n");
  const QList<Offence> found = offencesIn(table, QStringLiteral("framework/observer_fetch.cpp"), text);
  ASSERT_EQ(found.size(), 2);
  EXPECT_EQ(found[0].line, 3);
  EXPECT_EQ(found[1].included, QStringLiteral("plugins/edit/vectorbase/vector_object.h"));
  EXPECT_TRUE(offencesIn(table, QStringLiteral("plugins/edit/a.cpp"), text).isEmpty());  // same or lower
  EXPECT_TRUE(isTestCode(QStringLiteral("framework/tests/x_test.cpp")));
  EXPECT_TRUE(isTestCode(QStringLiteral("testsupport/plugins/x.cpp")));
  EXPECT_FALSE(isTestCode(QStringLiteral("plugins/edit/attestation/x.cpp")));
}

}  // namespace
}  // namespace layer_order_test
