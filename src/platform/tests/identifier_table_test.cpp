// Every identifier the code declares is the one docs/identifiers.md gives its name: the
// published ones stay what plug-ins, stored files and other programs know, and a new one is
// written down (fixed or ours) before it lands.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace {

// Ends in a slash, so cutting kRoot.size() characters off a path leaves a relative one such as
// src/platform/guid.h.
const QString kRoot = QStringLiteral(VEYRA_SOURCE_ROOT "/");
// Has no capturing group of its own: forms() and the row pattern put it inside theirs, and a group
// here would shift their numbers.
const QString kGuid =
    QStringLiteral(R"(\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\})");

struct Declaration {
  QString name;
  QString id;       // upper case
  QString progIds;  // "versioned, independent" for classes, else empty
  bool isInterface = false;
  QString where;  // file:line
};

// One line of the document's table, keyed by its name in identifierRows(). The origin is either
// "fixed" or "ours".
struct Row {
  QString id;
  QString progIds;
  QString origin;
};

// Texts that hold an identifier without declaring one (a file name made of the document
// type's class id).
bool isText(const QString& relative) {
  // A prefix test, so it covers every file whose path begins this way. Such a file is still
  // searched for declarations; only its unnamed literals are let pass.
  return relative.startsWith(QLatin1String("src/app/shell/startup/instance_lock"));
}

// The declaration forms, each with the name in group 1, the identifier in group 2 and, for
// classes, the ProgIDs in groups 3 and 4.
const std::vector<QRegularExpression>& forms() {
  // Compiled once, on the first call. The order matters: scanFile takes index 0 for interfaces and
  // index 1 for classes with ProgIDs, so a new form belongs at the end.
  static const std::vector<QRegularExpression> all = [] {
    const QString g = QStringLiteral("\"(") + kGuid + QStringLiteral(")\"");
    std::vector<QRegularExpression> f;
    f.emplace_back(QStringLiteral(R"x(VEYRA_INTERFACE\(\s*(\w+)\s*,\s*[\w:]+\s*,\s*)x") + g);
    f.emplace_back(
        QStringLiteral(
            R"x((?:VEYRA_REGISTER_CLASS|VEYRA_REGISTER_DESIGN_DATA_CLASS|VEYRA_PLUGIN_CLASS)\(\s*(?:\w+::)*(\w+)\s*,\s*)x") +
        g + QStringLiteral(R"x(\s*,\s*"([^"]*)"\s*,\s*"([^"]*)")x"));
    // Takes a name followed by =, an opening brace or a parenthesis before the parse call, as in
    // CLSID_Baz = GUID::parse(...).
    f.emplace_back(QStringLiteral(R"x((\w+)\s*(?:=\s*|\{\s*|\(\s*)GUID::parse\(\s*)x") + g);
    // Here the name is itself a quoted text and may hold spaces, as in a table entry that starts
    // with {"Qux", GUID::parse(...).
    f.emplace_back(QStringLiteral(R"x("(\w[\w ]*)"\s*,\s*GUID::parse\(\s*)x") + g);
    f.emplace_back(QStringLiteral(R"x((\w+)\[\]\s*=\s*)x") + g);
    f.emplace_back(QStringLiteral(R"x(#define\s+(\w+)\s+)x") + g);
    return f;
  }();
  return all;
}

struct Scan {
  std::vector<Declaration> declarations;
  QStringList unnamed;  // file:line of identifier literals in no known form
};

int lineOf(const QString& text, qsizetype offset) { return static_cast<int>(text.left(offset).count(u'\n')) + 1; }

// Works in two passes. The first collects the declarations of every form and remembers where their
// identifiers start; the second looks for any identifier at all and reports those whose start was
// not remembered. Results are added to scan, so one Scan can gather many files.
void scanFile(const QString& relative, const QString& text, Scan& scan) {
  QSet<qsizetype> named;
  for (std::size_t f = 0; f < forms().size(); ++f) {
    auto it = forms()[f].globalMatch(text);
    while (it.hasNext()) {
      const QRegularExpressionMatch m = it.next();
      // Group 2 starts at the opening brace, just where the plain search in the second pass starts
      // its match, so the two offsets can be compared.
      named.insert(m.capturedStart(2));
      Declaration d{m.captured(1),
                    m.captured(2).toUpper(),
                    {},
                    f == 0,
                    relative + u':' + QString::number(lineOf(text, m.capturedStart(2)))};
      // The filter drops empty ProgIDs before joining: "A.Bar.1" and "A.Bar" become "A.Bar.1,
      // A.Bar", while "A.Bar.1" and an empty one become just "A.Bar.1". The result must be spelled
      // like the table's column, comma and space included.
      if (f == 1)
        d.progIds = QStringList{m.captured(3), m.captured(4)}
                        .filter(QRegularExpression(QStringLiteral(".")))
                        .join(QStringLiteral(", "));
      scan.declarations.push_back(d);
    }
  }
  if (isText(relative)) return;
  auto it = QRegularExpression(kGuid).globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    if (!named.contains(m.capturedStart(0)))
      scan.unnamed.append(relative + u':' + QString::number(lineOf(text, m.capturedStart(0))));
  }
}

// The product's sources: tests, test plug-ins and their fakes make up identifiers of their own.
const Scan& scannedSources() {
  // The tree is read once, on first use, and the result is shared by the tests below.
  static const Scan scan = [] {
    Scan s;
    QDirIterator it(kRoot + QStringLiteral("src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString relative = path.mid(kRoot.size());
      if (relative.contains(QLatin1String("/tests/")) || relative.startsWith(QLatin1String("src/testsupport/")))
        continue;
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) scanFile(relative, QString::fromUtf8(file.readAll()), s);
    }
    return s;
  }();
  return scan;
}

// Reads the rows that have a name in backquotes, an identifier, a ProgID column and an origin;
// headings and other lines do not match and are passed over. The result is empty if the document
// cannot be opened, and the later of two rows with the same name wins.
QHash<QString, Row> identifierRows() {
  QHash<QString, Row> rows;
  QFile file(kRoot + QStringLiteral("docs/identifiers.md"));
  if (!file.open(QIODevice::ReadOnly)) return rows;
  const QRegularExpression row(QStringLiteral(R"x(^\|\s*`([^`]+)`\s*\|\s*()x") + kGuid +
                               QStringLiteral(R"x()\s*\|([^|]*)\|\s*(fixed|ours)\s*\|\s*$)x"));
  for (const QByteArray& bytes : file.readAll().split('\n')) {
    const QRegularExpressionMatch m = row.match(QString::fromUtf8(bytes));
    if (m.hasMatch()) rows.insert(m.captured(1), {m.captured(2).toUpper(), m.captured(3).trimmed(), m.captured(4)});
  }
  return rows;
}

TEST(IdentifierTable, EveryDeclaredIdentifierIsItsNamesRow) {
  const QHash<QString, Row> rows = identifierRows();
  // Without these two lower bounds, an unreadable document or a wrong source root would leave
  // little or nothing to compare, and the tests could pass on empty lists.
  ASSERT_GT(rows.size(), 400) << "docs/identifiers.md not found or not read";
  ASSERT_GT(scannedSources().declarations.size(), 400u);
  for (const Declaration& d : scannedSources().declarations) {
    const auto row = rows.constFind(d.name);
    if (row == rows.cend()) {
      ADD_FAILURE() << qPrintable(d.where) << ": " << qPrintable(d.name) << " " << qPrintable(d.id)
                    << " has no row in docs/identifiers.md (fixed where the system publishes one, ours otherwise)";
      continue;
    }
    // Both sides were turned to upper case when read, so the case used in the source or the
    // document does not matter.
    EXPECT_EQ(d.id.toStdString(), row->id.toStdString())
        << qPrintable(d.where) << ": " << qPrintable(d.name) << " is " << qPrintable(row->origin);
    // Interfaces, constants and classes registered with two empty ProgIDs have nothing to compare
    // here.
    if (!d.progIds.isEmpty()) {
      EXPECT_EQ(d.progIds.toStdString(), row->progIds.toStdString())
          << qPrintable(d.where) << ": " << qPrintable(d.name);
    }
  }
}

// The reverse of the test above: a row whose declaration was renamed or removed fails here.
TEST(IdentifierTable, EveryRowNamesSomethingTheCodeDeclares) {
  QSet<QString> declared;
  for (const Declaration& d : scannedSources().declarations) declared.insert(d.name);
  const QHash<QString, Row> rows = identifierRows();
  for (auto it = rows.cbegin(); it != rows.cend(); ++it)
    EXPECT_TRUE(declared.contains(it.key())) << qPrintable(it.key()) << " is declared nowhere: take its row out";
}

TEST(IdentifierTable, NoTwoInterfacesShareAnIdentifier) {
  // The one pair the system itself publishes under one identifier (see docs/identifiers.md).
  const QSet<QString> shared = {QStringLiteral("IProgressPainter"), QStringLiteral("IStartupModule")};
  // Maps each identifier to the first interface name seen with it. The same name met again with
  // that identifier is no clash.
  QHash<QString, QString> owner;
  for (const Declaration& d : scannedSources().declarations) {
    if (!d.isInterface) continue;
    const QString first = owner.value(d.id);
    if (first.isEmpty()) {
      owner.insert(d.id, d.name);
    } else if (first != d.name && !(shared.contains(first) && shared.contains(d.name))) {
      ADD_FAILURE() << qPrintable(d.where) << ": " << qPrintable(d.name) << " takes " << qPrintable(d.id) << " of "
                    << qPrintable(first);
    }
  }
}

TEST(IdentifierTable, EveryIdentifierLiteralStandsInADeclaration) {
  for (const QString& where : scannedSources().unnamed)
    ADD_FAILURE() << qPrintable(where)
                  << ": an identifier in a form the table's scan cannot name (see docs/identifiers.md)";
}

// Feeds scanFile one sample of each form and one stray identifier, so a pattern that stops
// matching fails here, not just as a missing declaration elsewhere.
TEST(IdentifierTable, TheScanReadsEachForm) {
  Scan scan;
  scanFile(QStringLiteral("x.h"),
           QStringLiteral("VEYRA_INTERFACE(IFoo, IUnknown, \"{00000000-0000-0000-0000-00000000000A}\")\n"
                          "VEYRA_PLUGIN_CLASS(veyra::x::CBar,\n  \"{00000000-0000-0000-0000-00000000000b}\", "
                          "\"A.Bar.1\", \"A.Bar\", \"\")\n"
                          "constexpr CLSID CLSID_Baz = GUID::parse(\"{00000000-0000-0000-0000-00000000000C}\");\n"
                          "{\"Qux\", GUID::parse(\"{00000000-0000-0000-0000-00000000000D}\"), 1},\n"
                          "inline constexpr char kText[] = \"{00000000-0000-0000-0000-00000000000E}\";\n"
                          "#define QUUX \"{00000000-0000-0000-0000-00000000000F}\"\n"
                          "// stray {00000000-0000-0000-0000-000000000010}\n"),
           scan);
  QStringList names;
  // The last three characters are enough to tell the samples apart: the identifier ending in 0b is
  // expected as "0B}", which also shows the change to upper case.
  for (const Declaration& d : scan.declarations) names.append(d.name + u' ' + d.id.right(3) + u' ' + d.progIds);
  names.sort();
  EXPECT_EQ(names.join(u'|').toStdString(),
            "CBar 0B} A.Bar.1, A.Bar|CLSID_Baz 0C} |IFoo 0A} |QUUX 0F} |Qux 0D} |kText 0E} ");
  EXPECT_EQ(scan.unnamed, QStringList{QStringLiteral("x.h:8")});
}

}  // namespace
