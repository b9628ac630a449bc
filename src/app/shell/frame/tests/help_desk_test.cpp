// The help of the frame: the help folder of an installation folder, the topics a help context
// opens, and F1 / Shift+F1 in the frame and in a tool window.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QWhatsThis>

#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/help/help_desk.h"
#include "frame_fixture.h"

namespace veyra::shell::test {
namespace {

// Checks the folder rule on plain strings, then drives the help desk of a real frame whose two
// outlets are replaced: the opener records each page as file name, '#' and fragment, the teller
// records message numbers. The fixture writes two empty pages into a fresh folder and hands over a
// map that also names a page never written. The tests reach the help by direct calls, menu actions
// and keys, and compare what was recorded. Both lists keep growing until a test clears them, so a
// step that compares anew has to clear first.
TEST(HelpFolder, BinBecomesHelpAndASlashEndsIt) {
  const struct {
    const char* installation;
    const char* folder;
  } cases[] = {{"/opt/Prog/Bin", "/opt/Prog/Help/"},
               {"/opt/Bin/x/", "/opt/Help/x/"},
               {"/opt/Bin/Bin", "/opt/Help/Help/"},
               {"/usr/bin", "/usr/bin/"}};
  for (const auto& c : cases) EXPECT_EQ(helpFolder(QString::fromLatin1(c.installation)), QString::fromLatin1(c.folder));
}

std::string joined(const QStringList& list) { return list.join(QLatin1Char(' ')).toStdString(); }

class Help : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    folder = veyra::test::freshDir(QStringLiteral("help")) + QStringLiteral("/Help/");
    QDir().mkpath(folder);
    for (const char* name : {"a.html", "b.html"}) {
      QFile page(folder + QString::fromLatin1(name));
      ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    }
    frame->helpDesk().setOpener([this](const QUrl& url) {
      opened.push_back(url.fileName() + QLatin1Char('#') + url.fragment());
      return true;
    });
    frame->helpDesk().setTeller([this](int number) { told.push_back(number); });
    // Both ends of a range belong to it: 1000 opens a.html, 999 and 1601 open nothing, and b.html
    // with 1500 to 1500 answers to that one number. The range of gone.html holds 1500 too, so only
    // its absence from the folder keeps it out.
    frame->helpDesk().setTopics({{"a.html", 1000, 1600}, {"gone.html", 1400, 1500}, {"b.html", 1500, 1500}}, folder);
  }
  QString folder;
  QStringList opened;
  std::vector<int> told;
};

TEST_F(Help, AContextOpensEveryFileWhoseRangeHoldsIt) {
  const struct {
    int context;
    QStringList opened;
  } cases[] = {{1500, {"a.html#1500", "b.html#1500"}},  // gone.html is not there: nothing of it
               {1000, {"a.html#1000"}},
               {999, {}},
               {1601, {}}};
  for (const auto& c : cases) {
    opened.clear();
    frame->helpDesk().context(c.context);
    EXPECT_EQ(joined(opened), joined(c.opened)) << c.context;
  }
  // Neither action carries a context number: both open the first page of the map, one with an
  // empty fragment and one with "index". told is not cleared anywhere in this test, so the check
  // below also covers 999 and 1601 from the loop.
  opened.clear();
  frame->commands().action(cmd::HelpFinder)->trigger();
  frame->commands().action(cmd::HelpIndex)->trigger();
  EXPECT_EQ(joined(opened), joined({"a.html#", "a.html#index"}));
  EXPECT_TRUE(told.empty()) << "help is installed: a context without a page tells nothing";
}

// Without a map, or with a map none of whose pages is there, every way to the help tells the
// user that no help is installed.
TEST_F(Help, WithoutHelpEveryRequestSaysSoInAMessage) {
  // The second map has a range that holds 1500 but no page on the disk; it must count as no help
  // at all, just like the empty map. Three requests give three messages, one each.
  for (const std::vector<app::HelpTopic>& map :
       {std::vector<app::HelpTopic>{}, std::vector<app::HelpTopic>{{"gone.html", 1000, 1600}}}) {
    frame->helpDesk().setTopics(map, folder);
    told.clear();
    opened.clear();
    frame->helpDesk().contents();
    frame->helpDesk().index();
    frame->helpDesk().context(1500);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(told, (std::vector<int>{kNoHelpInstalledInfo, kNoHelpInstalledInfo, kNoHelpInstalledInfo})) << map.size();
  }
}

TEST_F(Help, F1OpensTheFocusedWindowsHelpAndShiftF1TheClickedOnes) {
  frame->show();
  frame->activateWindow();
  // Qt gives the keyboard focus to a widget only while its window is active, so the wait comes
  // before setFocus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  QLineEdit field(frame.get());
  field.show();
  field.setFocus();
  QTest::keyClick(&field, Qt::Key_F1);
  EXPECT_EQ(joined(opened), joined({"a.html#1500", "b.html#1500"}));  // the frame's context

  frame->commands().action(cmd::Customize)->trigger();
  auto* customise = frame->findChild<QDialog*>(QStringLiteral("customize"));
  ASSERT_TRUE(customise);
  customise->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(customise));
  opened.clear();
  QTest::keyClick(customise, Qt::Key_F1);
  // 1510 lies in 1000 to 1600 but outside 1500 to 1500, so b.html drops out here, as it does for
  // 1520 below.
  EXPECT_EQ(joined(opened), joined({"a.html#1510"}));
  customise->close();

  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  opened.clear();
  QTest::keyClick(&field, Qt::Key_F1, Qt::ShiftModifier);
  // Events posted by the key press are worked off before the mode is read, and those of the click
  // before the opened page is read.
  QCoreApplication::processEvents();
  EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
  QTest::mouseClick(frame->statusBar(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(joined(opened), joined({"a.html#1520"}));
  EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
}

}  // namespace
}  // namespace veyra::shell::test
