// The check lists' split and selection rules, and the material curve dialog's own copy of its
// curve in a graph that cannot be edited.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <vector>

#include "platform/memory.h"
#include "plugins/outputparams/dialogs/check_dialogs.h"
#include "testsupport/qstring_print.h"
#include "ui/controls/graph/graph_area.h"

namespace veyra::outputparams {
namespace check_dialogs_test {
namespace {

TEST(CheckLists, SplitRules) {
  const struct {
    const char* list;
    QStringList entries;
  } cases[] = {
      {"", {}},
      {"x##y", {"x", "", "y"}},
      {"a#b#", {"a", "b"}},   // a trailing '#' adds nothing
      {"#only", {"only"}},    // the only '#' first: the text without it
      {"#a#b", {"#a", "b"}},  // the search starts at the second character
      {"plain", {"plain"}},
      {"##", {"#"}},  // a separator at the second character: "#", then nothing
  };
  for (const auto& c : cases) EXPECT_EQ(splitChecks(QString::fromLatin1(c.list)), c.entries) << c.list;
}

TEST(CheckLists, MaskBitsChooseEntriesAndLineEndsBecomeCrLf) {
  EXPECT_EQ(selectedChecks(QStringLiteral("a\n#b\n#c\n"), 5), QStringLiteral("a\r\nc\r\n"));
  EXPECT_EQ(selectedChecks(QStringLiteral("a#b"), 0), QString());
  QStringList many;
  for (int i = 0; i < 70; ++i) many << QString::number(i);
  const QString list = many.join(u'#');
  EXPECT_EQ(selectedChecks(list, 1ull << 63), QStringLiteral("63"));
  EXPECT_EQ(selectedChecks(list, ~0ull).endsWith(QStringLiteral("6263")), true);  // 64 and later never

  CCheckResultDialog dialog(QStringLiteral("first\n#second\n"), 2, QStringLiteral("x#y"), 0, nullptr);
  EXPECT_EQ(dialog.firstText(), QStringLiteral("second\r\n"));
  EXPECT_TRUE(dialog.secondText().isEmpty());
  EXPECT_EQ(dialog.findChild<QPlainTextEdit*>(QStringLiteral("313"))->toPlainText(), QStringLiteral("second\n"));
}

TEST(MaterialCurveDialog, ShowsItsOwnCopyOfTheCurveReadOnly) {
  std::vector<unsigned short> given = {0, 40, 90, 150, 220};
  CMaterialCurveDialog dialog(short(given.size()), given.data(), 250, nullptr);
  given.assign(given.size(), 7);  // the caller's buffer changes
  given.clear();
  given.shrink_to_fit();
  controls::graph::CGraphArea* graph = dialog.graph();
  ASSERT_TRUE(graph);
  short n = 0, max = 0;
  unsigned short* values = nullptr;
  ASSERT_EQ(graph->GetGraphArray(&n, &max, &values, 0), S_OK);
  EXPECT_EQ(std::vector<unsigned short>(values, values + n), (std::vector<unsigned short>{0, 40, 90, 150, 220}));
  EXPECT_EQ(max, 250);
  CoTaskMemFree(values);
  long enabled = 1;
  graph->get_EnableControl(&enabled);
  EXPECT_EQ(enabled, 0);
  _EGraphType type{};
  graph->get_GraphType(&type);
  EXPECT_EQ(type, GraphType_FlexoDepth);
}

}  // namespace
}  // namespace check_dialogs_test
}  // namespace veyra::outputparams
