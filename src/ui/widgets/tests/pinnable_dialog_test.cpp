// The pinnable tool window: leaving it, Enter, Escape and the close box are told to its owner
// after the event, a pinned window ignores leaving and Enter, and the pin shows in the window
// icon and its button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QToolButton>
#include <vector>

#include "ui/widgets/pinnable_dialog.h"

namespace veyra::widgets {
namespace pinnable_dialog_test {
namespace {

QImage iconImage(const QIcon& icon) { return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); }

struct Owner {
  QWidget window;
  CPinnableDialog dialog;
  std::vector<int> told;

  explicit Owner(bool notify = true, bool parented = true) : dialog(4711, parented ? &window : nullptr, notify) {
    dialog.setParentNotifiedHandler([this](int code) { told.push_back(code); });
    window.resize(300, 200);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void showActive(bool pinned) {
    dialog.Show(pinned);
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
  // The user clicks the owner's window.
  void leave() {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    // The widgets learn of it from queued events, and the notice is queued after those.
    QTest::qWait(50);
  }
};

TEST(PinnableDialog, LeavingAnUnpinnedWindowTellsCancelOrOk) {
  struct Case {
    bool pinned, asCancel;
    std::vector<int> told;
  };
  for (const Case& c : {Case{false, true, {2}}, Case{false, false, {1}}, Case{true, true, {}}}) {
    Owner o;
    o.dialog.DeactivateAsCancel(c.asCancel);
    o.showActive(c.pinned);
    o.leave();
    EXPECT_EQ(o.told, c.told) << c.pinned << c.asCancel;
    EXPECT_TRUE(o.dialog.Visible()) << "the owner decides";
  }
}

TEST(PinnableDialog, NoticesArriveAfterTheEventThatCausedThem) {
  Owner o;
  o.showActive(false);
  o.dialog.accept();
  o.dialog.reject();
  EXPECT_TRUE(o.told.empty());
  QCoreApplication::processEvents();
  EXPECT_EQ(o.told, (std::vector<int>{1, 2}));
}

TEST(PinnableDialog, EnterEscapeAndTheCloseBoxAreToldWhileNotPinned) {
  Owner o;
  o.showActive(false);
  QTest::keyClick(&o.dialog, Qt::Key_Return);
  QTest::keyClick(&o.dialog, Qt::Key_Escape);
  o.dialog.close();
  QCoreApplication::processEvents();
  EXPECT_EQ(o.told, (std::vector<int>{1, 2, 2}));
  EXPECT_TRUE(o.dialog.Visible());
  o.told.clear();
  o.dialog.Show(true);
  QTest::keyClick(&o.dialog, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_TRUE(o.told.empty()) << "Enter does nothing while pinned";
  EXPECT_TRUE(o.dialog.Visible());
}

TEST(PinnableDialog, WithoutNoticesOkAndCancelEndTheWindow) {
  for (const bool parented : {true, false}) {
    Owner o(false, parented);
    o.showActive(false);
    QTest::keyClick(&o.dialog, Qt::Key_Return);
    EXPECT_FALSE(o.dialog.Visible()) << parented;
    EXPECT_EQ(o.dialog.result(), QDialog::Accepted);
    o.showActive(false);
    QTest::keyClick(&o.dialog, Qt::Key_Escape);
    EXPECT_FALSE(o.dialog.Visible()) << parented;
    QCoreApplication::processEvents();
    EXPECT_TRUE(o.told.empty()) << "hiding the window is no leaving to tell";
  }
}

TEST(PinnableDialog, ShowTwiceKeepsOneWindowAndThePinShowsInIconAndButton) {
  ASSERT_TRUE(QFile::exists(QStringLiteral(":/brindle/pinned.xpm")));
  ASSERT_TRUE(QFile::exists(QStringLiteral(":/brindle/unpinned.xpm")));
  const QImage pinned = iconImage(QIcon(QStringLiteral(":/brindle/pinned.xpm")));
  const QImage unpinned = iconImage(QIcon(QStringLiteral(":/brindle/unpinned.xpm")));
  ASSERT_FALSE(pinned.isNull());
  ASSERT_NE(pinned, unpinned);
  Owner o;
  EXPECT_TRUE(o.dialog.Show(false));
  QWindow* window = o.dialog.windowHandle();
  EXPECT_EQ(iconImage(o.dialog.windowIcon()), unpinned);
  EXPECT_TRUE(o.dialog.Show(true));
  EXPECT_EQ(o.dialog.windowHandle(), window);
  EXPECT_TRUE(o.dialog.pinned());
  EXPECT_EQ(iconImage(o.dialog.windowIcon()), pinned);
  EXPECT_EQ(iconImage(o.dialog.pinButton()->icon()), pinned);
  QTest::mouseClick(o.dialog.pinButton(), Qt::LeftButton);
  EXPECT_FALSE(o.dialog.pinned());
  EXPECT_EQ(iconImage(o.dialog.windowIcon()), unpinned);
  QTest::qWait(QApplication::doubleClickInterval() + 20);
  QTest::mouseClick(o.dialog.pinButton(), Qt::LeftButton);
  QTest::mouseClick(o.dialog.pinButton(), Qt::LeftButton);
  EXPECT_TRUE(o.dialog.pinned()) << "the two clicks of a double click toggle once";
  const QRect pin = o.dialog.pinButton()->geometry();
  EXPECT_LE(o.dialog.width() - pin.right(), 8);
  EXPECT_LE(pin.top(), 8);
  EXPECT_TRUE(o.dialog.Hide());
  EXPECT_FALSE(o.dialog.Visible());
  EXPECT_TRUE(o.dialog.windowFlags().testFlag(Qt::Tool));
}

}  // namespace
}  // namespace pinnable_dialog_test
}  // namespace veyra::widgets
