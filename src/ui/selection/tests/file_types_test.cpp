// The file type list and the names the dialogs hand back: filter text, patterns, the
// extension a saved name gets, the folder remembered, the order of combined files.
#include <gtest/gtest.h>

#include "testsupport/qstring_print.h"
#include "ui/selection/file_types.h"
#include "ui/selection/import_options.h"

namespace veyra::selection {
namespace file_types_test {
namespace {

// The text is read as pairs of lines, a description and then its pattern. Qt separates the
// patterns inside the parentheses with spaces, so "*.tif;*.tiff" comes out as "*.tif *.tiff".
// "JPEG" carries no parentheses of its own and gets "(*.jpg)" added.
TEST(FileTypesTest, FilterTextBecomesTypesAndQtNameFilters) {
  struct Case {
    QString text;
    QStringList filters;
  };
  const Case cases[] = {
      {QStringLiteral("TIFF (*.tif;*.tiff)\n*.tif;*.tiff\n#JPEG\n*.jpg\n#"),
       {QStringLiteral("TIFF (*.tif *.tiff)"), QStringLiteral("JPEG (*.jpg)")}},
      // "#" anywhere is dropped; the ending empty pair ends the list.
      {QStringLiteral("De#signs\n*.z#iz\n\n\nLost\n*.x\n"), {QStringLiteral("Designs (*.ziz)")}},
      // A pattern line without its line feed is no line.
      {QStringLiteral("Designs\n*.ziz\nHalf\n*.h"), {QStringLiteral("Designs (*.ziz)")}},
      {QString(), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(nameFiltersOf(parseFilterText(c.text)), c.filters) << c.text.toStdString();
}

// Positions count from 1, and 0 means that no type has the pattern; "*.B" gives 0 because the case
// counts. The empty pattern stands one past the last type, 3 for two types, and patternAt() turns
// that 3 back into the empty pattern.
TEST(FileTypesTest, StoredPatternFindsItsPositionAndTheEmptyOneTheEnd) {
  const QList<FileType> types = parseFilterText(QStringLiteral("A\n*.a\nB\n*.b\n"));
  EXPECT_EQ(typeIndexOf(types, QStringLiteral("*.b")), 2);
  EXPECT_EQ(typeIndexOf(types, QStringLiteral("*.B")), 0);
  EXPECT_EQ(typeIndexOf(types, QString()), 3);
  EXPECT_EQ(patternAt(types, 1), QStringLiteral("*.a"));
  EXPECT_EQ(patternAt(types, 3), QString());
  // The label loses its own "(*.*)", and the pattern joins those of the types in their order.
  // "*.ziz" ends it although neither type names it.
  const FileType all = allSupportedType(QStringLiteral("All supported (*.*)"), types);
  EXPECT_EQ(all.description, QStringLiteral("All supported"));
  EXPECT_EQ(all.pattern, QStringLiteral("*.a;*.b;*.ziz"));
}

TEST(FileTypesTest, SavedNameGetsTheTypesExtensionOnlyWhereItLacksIt) {
  struct Case {
    const char *name, *pattern, *result;
  };
  // Of several patterns the first gives the extension, so "*.tif;*.tiff" makes "design.tif".
  // "design.tif.bak" stays as it is although it does not end in ".tif".
  const Case cases[] = {
      {"design", "*.tif", "design.tif"},
      {"design.tif.bak", "*.tif", "design.tif.bak"},
      {"design", "*.tif;*.tiff", "design.tif"},
      {"design", "*", "design"},  // no extension of its own: nothing appended
      {"design", "*.*", "design"},
      {"design", "", "design"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(withTypeExtension(QString::fromLatin1(c.name), QString::fromLatin1(c.pattern)), QLatin1String(c.result))
        << c.name << " " << c.pattern;
  EXPECT_EQ(extensionOfDescription(QStringLiteral("TIFF (*.tif)")), QStringLiteral(".tif"));
  EXPECT_EQ(extensionOfDescription(QStringLiteral("Designs")), QString());
}

// A bar ends each stored name, so the bar after b.ziz does not start an empty last name. The
// single name without a bar is read as well.
TEST(FileTypesTest, FolderOfTheLastChosenNameIsRemembered) {
  EXPECT_EQ(rememberedFolder(QStringLiteral("/d/a.ziz|/e/f/b.ziz|")), QStringLiteral("/e/f"));
  EXPECT_EQ(rememberedFolder(QStringLiteral("/d/a.ziz")), QStringLiteral("/d"));
  EXPECT_EQ(rememberedFolder(QStringLiteral("a.ziz")), QString());
  // Nothing stored gives no value at all, which differs from the empty folder that the bare name
  // "a.ziz" gives above.
  EXPECT_FALSE(rememberedFolder(QString()));
}

TEST(FileTypesTest, CombinedNamesSortByCodeUnitsOthersKeepTheirOrder) {
  // "A" is 0x41, "a" 0x61 and "b" 0x62, so the capital comes first whatever the locale.
  const QStringList chosen{QStringLiteral("/d/b.tif"), QStringLiteral("/d/A.tif"), QStringLiteral("/d/a.tif")};
  EXPECT_EQ(orderedNames(chosen, true),
            (QStringList{QStringLiteral("/d/A.tif"), QStringLiteral("/d/a.tif"), QStringLiteral("/d/b.tif")}));
  EXPECT_EQ(orderedNames(chosen, false), chosen);
}

// Entries are an extension, a space and a digit, run together without a separator: "tiff 1tif 0"
// holds tiff on and tif off. An extension without an entry gives nullopt, which callers can tell
// from a stored false.
TEST(ImportOptionsTest, OnlyWholeEntriesCountAndTheCaseIsLoweredBothWays) {
  struct Case {
    const char *stored, *extension;
    std::optional<bool> found;
  };
  const Case cases[] = {
      {"tiff 1", "tif", std::nullopt},                          // a substring is not the entry
      {"tiff 1tif 0", "tif", false},   {"tif 1", "TIF", true},  // X.TIF finds what x.tif stored
      {"png 0tif 1", "tif", true},     {"broken", "tif", std::nullopt}, {"", "tif", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(storedOption(QLatin1String(c.stored), QLatin1String(c.extension)), c.found) << c.stored;
  // A new extension is lowered and added at the end; a known one has only its digit replaced, its
  // neighbours and the order staying.
  EXPECT_EQ(withOption(QStringLiteral("tiff 1"), QStringLiteral("TIF"), true), QStringLiteral("tiff 1tif 1"));
  EXPECT_EQ(withOption(QStringLiteral("tiff 1tif 1png 0"), QStringLiteral("tif"), false),
            QStringLiteral("tiff 1tif 0png 0"));
  // Quotes around the name are dropped. A design, a dot that belongs to the folder, and an
  // extension with a space in it give no option; the space is what parts extension and digit in
  // the stored text.
  EXPECT_EQ(optionExtension(QStringLiteral("\"/d/X.TIF\"")), QStringLiteral("tif"));
  EXPECT_FALSE(optionExtension(QStringLiteral("/d/a.ziz")));
  EXPECT_FALSE(optionExtension(QStringLiteral("/d.x/name")));
  EXPECT_FALSE(optionExtension(QStringLiteral("/d/a.b c")));
}

}  // namespace
}  // namespace file_types_test
}  // namespace veyra::selection
