// The default destination path of a command.
#include <gtest/gtest.h>

#include "plugins/base/dst_path.h"
#include "plugins/base/remove_char.h"

namespace veyra::plugin {
namespace {

struct DstCase {
  const char* base;
  bool withoutSource;
  bool append;
  const char* name;
  int fileId;
  const char* expected;
};

TEST(DstPath, TableOfCases) {
  const DstCase cases[] = {
      {"/d/b.ziz", false, true, "&Colour info", -1, "/d/b_Colour info.ziz"},
      {"/d/b.ziz", false, true, "&Colour info", -3, "/d/b_Colour info3.ziz"},
      {"/d/b.ziz", false, false, "&Colour info", -1, "/d/b.ziz"},
      {"/d/b.ziz", false, false, "&Colour info", -3, "/d/b.ziz"},
      {"/d/b", false, true, "&Colour info", -1, "/d/b_Colour info.ziz"},
      // A dotted folder keeps its name: the suffix is the file name's.
      {"/d/v1.2/b", false, true, "Sharpen", -1, "/d/v1.2/b_Sharpen.ziz"},
      {"/d/v1.2/b.ziz", false, true, "Sharpen", -2, "/d/v1.2/b_Sharpen2.ziz"},
      // A hidden file's leading dot is no suffix.
      {"/d/.b", false, true, "Sharpen", -1, "/d/.b_Sharpen.ziz"},
      // A separator in the menu name never makes a folder.
      {"/d/b.ziz", false, true, "Cut/&Paste", -1, "/d/b_Cut_Paste.ziz"},
      {"/designs", true, true, "&New", -1, "/designs/New.ziz"},
      {"/designs/", true, true, "&New", -4, "/designs/New4.ziz"},
  };
  for (const DstCase& c : cases) {
    const DstPathInput in{QString::fromUtf8(c.base), c.withoutSource, c.append, QString::fromUtf8(c.name), c.fileId};
    EXPECT_EQ(buildDstPath(in), QString::fromUtf8(c.expected)) << c.base << " " << c.fileId;
  }
}

TEST(RemoveChar, RemovesEveryAmpersandAndCountsThem) {
  QString text = QStringLiteral("&Colour &info");
  EXPECT_EQ(removeChar(text, QLatin1Char('&')), 2);
  EXPECT_EQ(text, QStringLiteral("Colour info"));
  EXPECT_EQ(removeChar(text, QLatin1Char('&')), 0);
}

}  // namespace
}  // namespace veyra::plugin
