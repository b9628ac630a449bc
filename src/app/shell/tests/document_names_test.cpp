/*
 * Checks the functions that turn one document name into another: import targets, window titles,
 * version-3.00 copies, names taken back from titles, and file kinds. Each check passes strings in
 * and compares the string that comes back, so no file or folder has to exist.
 */
#include "app/shell/documents/document_names.h"

#include <gtest/gtest.h>

namespace veyra::app {
namespace document_names_test {
namespace {

TEST(DocumentNames, ImportTargetsKeepTheCaseAndTheFolder) {
  struct Case {
    const char* path;
    const char* designDir;
    const char* target;
  };
  const Case cases[] = {
      {"/d/x.TIF", "", "/d/x_TIF.ziz"},
      {"/d/b.tif", "", "/d/b_tif.ziz"},
      {"/d/v1.2/b.tif", "", "/d/v1.2/b_tif.ziz"},  // a dot in a folder is no extension
      {"/d/noext", "", "/d/noext.ziz"},
      {"/d/x.TIF", "/designs", "/designs/x_TIF.ziz"},
      {"x.tif", "", "x_tif.ziz"},  // no folder: no folder is made up
  };
  // The path is printed with a mismatch, since the rows share one EXPECT.
  for (const Case& c : cases)
    EXPECT_EQ(importTargetName(QString::fromUtf8(c.path), QString::fromUtf8(c.designDir)), QString::fromUtf8(c.target))
        << c.path;
}

TEST(DocumentNames, TitlesCopiesAndNamesFromTitles) {
  EXPECT_EQ(documentTitle(QStringLiteral("abc"), true), QStringLiteral("abc.ziz*"));
  EXPECT_EQ(documentTitle(QStringLiteral("abc"), false), QStringLiteral("abc.ziz"));
  EXPECT_EQ(copy3_00Name(QStringLiteral("/x/abc.ziz"), QStringLiteral("/v300")), QStringLiteral("/v300/abc_3_00.ziz"));
  // With an empty folder the copy goes beside the design.
  EXPECT_EQ(copy3_00Name(QStringLiteral("/x/abc.ziz"), QString()), QStringLiteral("/x/abc_3_00.ziz"));
  // The dot in "/x.d" belongs to the folder, so the suffix goes at the end and no extension is
  // added.
  EXPECT_EQ(copy3_00Name(QStringLiteral("/x.d/abc"), QString()), QStringLiteral("/x.d/abc_3_00"));
  EXPECT_EQ(nameFromTitle(QStringLiteral("abc.ziz*")), QStringLiteral("abc.ziz"));
  // The name ends at the first space, so "design#2" is dropped.
  EXPECT_EQ(nameFromTitle(QStringLiteral("my design#2")), QStringLiteral("my.ziz"));
  EXPECT_EQ(compressedDesignName(QStringLiteral("/d/abc.LYC")), QStringLiteral("/d/abc.ziz"));
  EXPECT_EQ(fileKind(QStringLiteral("/d/x.TIF")), QStringLiteral(".tif"));
}

}  // namespace
}  // namespace document_names_test
}  // namespace veyra::app
