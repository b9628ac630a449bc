// The name entry dialog: Enter and OK hand back the typed name (also an empty one), Escape and
// the close box hand back nothing, and the edit takes no 21st character.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/dialogs/name_input_dlg.h"

namespace veyra::dialogs {
namespace name_input_dlg_test {
namespace {

// Runs the dialog modally and drives it from inside its loop.
template <class Drive>
void run(CNameInputDlg& dialog, Drive drive) {
  QTimer::singleShot(0, &dialog, [&] {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    drive();
  });
  dialog.exec();
}

TEST(NameInputDlg, EndsLikeOkOrCancelWithItsNameAndCode) {
  struct Case {
    const char* what;
    std::function<void(CNameInputDlg&)> drive;
    QString name;
    int code;
  };
  const Case cases[] = {
      {"Enter after typing",
       [](CNameInputDlg& d) {
         QTest::keyClicks(d.edit(), QStringLiteral("Lack 2"));
         QTest::keyClick(d.edit(), Qt::Key_Return);
       },
       QStringLiteral("Lack 2"), 0},
      {"OK with the edit emptied",
       [](CNameInputDlg& d) {
         QTest::keyClick(d.edit(), Qt::Key_Delete);
         d.accept();
       },
       QString(), 0},
      {"Escape", [](CNameInputDlg& d) { QTest::keyClick(d.edit(), Qt::Key_Escape); }, QString(), -1},
      {"the close box", [](CNameInputDlg& d) { d.close(); }, QString(), -1},
  };
  for (const Case& c : cases) {
    CNameInputDlg dialog(QStringLiteral("Lack"));
    EXPECT_EQ(dialog.resultCode(), -1);
    run(dialog, [&] {
      EXPECT_EQ(dialog.edit()->selectedText(), QStringLiteral("Lack")) << "the whole name is selected";
      c.drive(dialog);
    });
    EXPECT_FALSE(dialog.isVisible()) << c.what;
    EXPECT_EQ(dialog.name(), c.name) << c.what;
    EXPECT_EQ(dialog.resultCode(), c.code) << c.what;
  }
}

TEST(NameInputDlg, TheEditTakesTwentyCharacters) {
  CNameInputDlg dialog{QString()};
  run(dialog, [&] {
    QTest::keyClicks(dialog.edit(), QStringLiteral("abcdefghijklmnopqrstu"));
    QTest::keyClick(dialog.edit(), Qt::Key_Enter);
  });
  EXPECT_EQ(dialog.name(), QStringLiteral("abcdefghijklmnopqrst"));
}

}  // namespace
}  // namespace name_input_dlg_test
}  // namespace veyra::dialogs
