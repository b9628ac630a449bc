// The components table of docs/README.md stays true as folders move: every row's folders exist,
// its targets are built by those folders (or the folder above them), its namespaces are
// declared there, its decisions file exists; and every folder that builds a product target has
// a row.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace component_map_test {
namespace {

const QString kRoot = QStringLiteral(VEYRA_SOURCE_ROOT "/");

// One table row after parsing. The fields come from cells 0 to 3 and 5; the "reached" cell is not
// kept.
struct Row {
  QString role;
  QStringList folders;  // below src/, without the trailing slash; `*` stands for every sub-folder
  QStringList namespaces;
  QStringList targets;
  QStringList decisions;
};

// Gives the texts between pairs of backticks, in order. Anything outside them is ignored, so a
// cell holding just a dash gives an empty list and the row then claims nothing there.
QStringList quoted(const QString& cell) {
  QStringList names;
  static const QRegularExpression name(QStringLiteral("`([^`]+)`"));
  auto it = name.globalMatch(cell);
  while (it.hasNext()) names.append(it.next().captured(1));
  return names;
}

// "`services/progress/`, `memory/`": a bare name is a sibling of the folder before it. A
// parenthesis (the rooms of a folder) is a remark, not a row's folder.
QStringList foldersOf(const QString& cell) {
  QStringList folders;
  for (QString f : quoted(cell.section(QLatin1Char('('), 0, 0))) {
    while (f.endsWith(QLatin1Char('/'))) f.chop(1);
    if (!f.contains(QLatin1Char('/')) && !folders.isEmpty()) {
      // The last entry is already completed: after "services/progress" the parent is "services",
      // so "memory" becomes "services/memory", and another bare name after it gets the same
      // parent. If the folder before has no slash, the parent is empty and the name stays as it
      // is.
      const QString parent = folders.last().section(QLatin1Char('/'), 0, -2);
      if (!parent.isEmpty()) f = parent + QLatin1Char('/') + f;
    }
    folders.append(f);
  }
  return folders;
}

// Rows of the table under "## Components": role | folder | namespace | target | reached | decisions.
QList<Row> parseRows(const QString& markdown) {
  QList<Row> rows;
  bool inComponents = false;
  for (const QString& line : markdown.split(QLatin1Char('\n'))) {
    // Each second-level heading sets the flag anew, so the table ends at the next one. A "### "
    // heading does not match and leaves the flag alone.
    if (line.startsWith(QLatin1String("## "))) inComponents = line.trimmed() == QLatin1String("## Components");
    // The space after the bar matters: it drops the "|---|" rule under the table's header.
    if (!inComponents || !line.startsWith(QLatin1String("| "))) continue;
    // Without the leading bar, index 0 is the role and index 5 the decisions. The closing bar
    // leaves one more, empty cell that is not read.
    const QStringList cells = line.mid(1).split(QLatin1Char('|'));
    if (cells.size() < 6 || cells[0].trimmed() == QLatin1String("role")) continue;
    Row row{cells[0].trimmed(), foldersOf(cells[1]), {}, quoted(cells[3]), {}};
    // A name with "<" is a pattern such as `controls::<role>`, which no source can declare
    // literally, so it is not checked.
    for (const QString& n : quoted(cells[2]))
      if (!n.contains(QLatin1Char('<'))) row.namespaces.append(n);
    for (const QString& d : cells[5].split(QLatin1Char(','), Qt::SkipEmptyParts)) row.decisions.append(d.trimmed());
    rows.append(row);
  }
  return rows;
}

// A file that can't be opened reads as empty text. Thus a folder without a build file adds nothing
// in buildFilesOf, and an unreadable table shows up as too few rows in the first test.
QString readText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The row's folders as paths below src/, a `*` expanded to the sub-folders holding a build file.
QStringList existingFolders(const Row& row) {
  QStringList found;
  for (const QString& f : row.folders) {
    // A plain folder needs to exist as a directory, with or without a build file. One that does
    // not is left out of the result, which is how the first test notices it.
    if (!f.endsWith(QLatin1String("/*"))) {
      if (QFileInfo(kRoot + QStringLiteral("src/") + f).isDir()) found.append(f);
      continue;
    }
    const QString parent = f.chopped(2);
    for (const QString& sub :
         QDir(kRoot + QStringLiteral("src/") + parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
      if (QFileInfo::exists(kRoot + QStringLiteral("src/%1/%2/CMakeLists.txt").arg(parent, sub)))
        found.append(parent + QLatin1Char('/') + sub);
  }
  return found;
}

// Every build file in the folders (sub-folders too) and in the folder just above each of them.
QString buildFilesOf(const QStringList& folders) {
  QString text;
  for (const QString& f : folders) {
    const QString dir = kRoot + QStringLiteral("src/") + f;
    // path() cuts the last segment, so for "services/progress" this reads the build file of
    // src/services. It depends on foldersOf having removed the trailing slash; with one, path()
    // would give the folder itself.
    text += readText(QFileInfo(dir).path() + QStringLiteral("/CMakeLists.txt"));
    QDirIterator it(dir, {QStringLiteral("CMakeLists.txt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) text += readText(it.next());
  }
  return text;
}

bool declaresNamespace(const QStringList& folders, const QString& name) {
  const QString last = name.section(QStringLiteral("::"), -1);
  // For the name "a::b" this accepts "namespace a::b {", the same under veyra::, a nested
  // "namespace b {" and a deeper "namespace a::b::c {". The brace is required, so a namespace
  // alias does not count as a declaration.
  const QRegularExpression declared(QStringLiteral(R"(\bnamespace\s+(veyra::)?(%1|([\w:]+::)?%2)(::[\w:]+)?\s*\{)")
                                        .arg(QRegularExpression::escape(name), QRegularExpression::escape(last)));
  for (const QString& f : folders) {
    QDirIterator it(kRoot + QStringLiteral("src/") + f, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
      if (declared.match(readText(it.next())).hasMatch()) return true;
  }
  return false;
}

bool definesTarget(const QString& buildFiles, const QString& target) {
  // The blank or bracket after the name forces a match of the whole target name, and the blanks
  // allowed before it let the name stand on the line after the bracket.
  const QRegularExpression defined(QStringLiteral(R"(\b(add_library|add_executable|veyra_\w+)\(\s*%1[\s)])")
                                       .arg(QRegularExpression::escape(target)));
  return defined.match(buildFiles).hasMatch();
}

const QList<Row>& rows() {
  // Parsed once, on the first call. ownerOf returns indexes into this list, so its order must not
  // change during the run.
  static const QList<Row> all = parseRows(readText(kRoot + QStringLiteral("docs/README.md")));
  return all;
}

TEST(ComponentMap, EveryRowNamesWhatTheTreeHolds) {
  // Without this check a missing file or a renamed heading would give no rows, and the loop below
  // would pass having tested nothing.
  ASSERT_GT(rows().size(), 20) << "docs/README.md has no \"## Components\" table";
  for (const Row& row : rows()) {
    SCOPED_TRACE(qPrintable(row.role));
    const QStringList folders = existingFolders(row);
    for (const QString& f : row.folders) {
      // The list holds the expanded sub-folders, not the pattern, so looking up the pattern would
      // fail.
      if (f.endsWith(QLatin1String("/*"))) continue;
      EXPECT_TRUE(folders.contains(f)) << "src/" << qPrintable(f) << " does not exist";
    }
    // Targets and namespaces are searched in all of the row's folders together: one folder that
    // has the name is enough.
    const QString buildFiles = buildFilesOf(folders);
    for (const QString& t : row.targets)
      EXPECT_TRUE(definesTarget(buildFiles, t)) << "no build file of the row's folders makes " << qPrintable(t);
    for (const QString& n : row.namespaces)
      EXPECT_TRUE(declaresNamespace(folders, n)) << "no source of the row's folders declares " << qPrintable(n);
    for (const QString& d : row.decisions)
      EXPECT_TRUE(QFileInfo::exists(kRoot + QStringLiteral("docs/components/%1.md").arg(d)))
          << "docs/components/" << qPrintable(d) << ".md does not exist";
  }
}

// A folder that builds a product target lies in a row's folder, or holds one (a build file
// above the folders it builds).
TEST(ComponentMap, EveryFolderThatBuildsHasARow) {
  QStringList listed;
  for (const Row& row : rows()) listed += existingFolders(row);
  ASSERT_FALSE(listed.isEmpty());
  // Narrower than the pattern in definesTarget: of the veyra_ functions, just veyra_plugin makes a
  // folder need a row.
  static const QRegularExpression builds(QStringLiteral(R"(\b(add_library|add_executable|veyra_plugin)\()"));
  // Matches whole path segments, so a folder like "a/tests/b" is skipped but "a/latests" is not.
  static const QRegularExpression testCode(QStringLiteral("(^|/)(tests|fuzz|testing)(/|$)"));
  const QString src = kRoot + QStringLiteral("src/");
  QDirIterator it(src, {QStringLiteral("CMakeLists.txt")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // For the build file of src itself the path is one character shorter than src, which ends in a
    // slash, so mid gives an empty text and the next check skips it.
    const QString folder = QFileInfo(path).path().mid(src.size());
    if (folder.isEmpty() || folder.startsWith(QLatin1String("testsupport")) || testCode.match(folder).hasMatch())
      continue;
    if (!builds.match(readText(path)).hasMatch()) continue;
    const bool covered = std::any_of(listed.cbegin(), listed.cend(), [&](const QString& f) {
      // The added slash keeps the comparison at folder borders: "app/shell" covers
      // "app/shell/frame" but not "app/shellframe".
      return folder == f || folder.startsWith(f + QLatin1Char('/')) || f.startsWith(folder + QLatin1Char('/'));
    });
    EXPECT_TRUE(covered) << "src/" << qPrintable(folder) << " builds a target but has no row in docs/README.md";
  }
}

// The row a path below src/ belongs to, by its longest row folder; -1 for none.
int ownerOf(const QString& path) {
  // Built once, because existingFolders goes to the disk and ownerOf is called for many includes.
  static const QList<QPair<QString, int>> folders = [] {
    QList<QPair<QString, int>> all;
    for (int i = 0; i < rows().size(); ++i)
      for (const QString& f : existingFolders(rows()[i])) all.append({f, i});
    return all;
  }();
  int owner = -1;
  qsizetype longest = -1;
  for (const auto& [folder, row] : folders) {
    // With rows for "app" and "app/shell", "app/shell/x.cpp" belongs to the second. When two rows
    // name the same folder, the strict comparison keeps the earlier row.
    if (path.startsWith(folder + QLatin1Char('/')) && folder.size() > longest) {
      longest = folder.size();
      owner = row;
    }
  }
  return owner;
}

// A fixture one component's tests share with another's lives in src/testsupport/: no test
// (and no benchmark) includes a header from another component's tests/ folder.
TEST(ComponentMap, NoTestIncludesAnotherComponentsFixture) {
  static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                          QRegularExpression::MultilineOption);
  static const QRegularExpression inTests(QStringLiteral("(^|/)tests/"));
  const QString src = kRoot + QStringLiteral("src/");
  int across = 0;
  for (const QString& top : {QStringLiteral("src"), QStringLiteral("bench")}) {
    QDirIterator it(kRoot + top, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      // Empty for files under bench, which belong to no component; any header from a tests folder
      // that they include is therefore reported.
      const QString own = path.startsWith(src) ? path.mid(src.size()) : QString();
      auto m = include.globalMatch(readText(path));
      while (m.hasNext()) {
        const QString name = m.next().captured(1);
        // An include is looked up below src first, then beside the including file. What neither
        // finds, such as a library header, leaves target empty and is passed over.
        QString target = QFileInfo::exists(src + name) ? name : QString();
        if (target.isEmpty() && !own.isEmpty()) {
          const QString near = QDir::cleanPath(QFileInfo(path).path() + QLatin1Char('/') + name);
          if (near.startsWith(src) && QFileInfo::exists(near)) target = near.mid(src.size());
        }
        if (target.isEmpty() || !inTests.match(target).hasMatch()) continue;
        // For "services/progress/tests/fake.h" the holder is "services/progress".
        const QString holder = target.section(QStringLiteral("/tests/"), 0, 0);  // the folder whose tests they are
        // Allowed are files below the holder and files of the same row. The check for -1 is needed
        // because two paths without a row would otherwise compare equal and pass as one component.
        if (!own.isEmpty() &&
            (own.startsWith(holder + QLatin1Char('/')) || (ownerOf(own) >= 0 && ownerOf(own) == ownerOf(target))))
          continue;
        ++across;
        ADD_FAILURE() << qPrintable(path.mid(kRoot.size())) << " includes " << qPrintable(name)
                      << " of another component's tests: move it to src/testsupport/";
      }
    }
  }
  EXPECT_EQ(across, 0);
}

TEST(ComponentMap, TheRowsAreReadAsWritten) {
  // The sample puts a row before the heading and one after the next heading, besides the header
  // and the rule; just the two rows between may survive. It also covers a sibling folder, a remark
  // in brackets, a dash and a pattern as namespace.
  const QList<Row> parsed = parseRows(QStringLiteral(
      "| 1 | `ui` |\n## Components\n| role | folder (`src/`) | namespace | target | reached | decisions |\n"
      "|---|---|---|---|---|---|\n"
      "| progress, memory | `services/progress/`, `memory/` | `progress`, — | `fenwarp`, `mnemara` | class id | "
      "services |\n"
      "| frame | `app/shell/frame/` (rooms: `commands/`) | `controls::<role>` | `shellframe` | program | frame, views "
      "|\n"
      "## Next\n| a | `b/` | `c` | `d` | e | f |\n"));
  ASSERT_EQ(parsed.size(), 2);
  EXPECT_EQ(parsed[0].folders, (QStringList{QStringLiteral("services/progress"), QStringLiteral("services/memory")}));
  EXPECT_EQ(parsed[0].namespaces, QStringList{QStringLiteral("progress")});
  EXPECT_EQ(parsed[0].targets, (QStringList{QStringLiteral("fenwarp"), QStringLiteral("mnemara")}));
  EXPECT_EQ(parsed[1].folders, QStringList{QStringLiteral("app/shell/frame")});
  EXPECT_TRUE(parsed[1].namespaces.isEmpty());
  EXPECT_EQ(parsed[1].decisions, (QStringList{QStringLiteral("frame"), QStringLiteral("views")}));
  EXPECT_TRUE(definesTarget(QStringLiteral("veyra_plugin(tintwise\n  SOURCES a.cpp)"), QStringLiteral("tintwise")));
  // A target whose name merely starts with the wanted one must not count.
  EXPECT_FALSE(definesTarget(QStringLiteral("add_library(tintwise_core SHARED)"), QStringLiteral("tintwise")));
}

}  // namespace
}  // namespace component_map_test
