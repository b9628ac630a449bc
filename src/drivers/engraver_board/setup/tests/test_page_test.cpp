// The Test page offscreen against the in-process simulated board: its login, and each button's
// requests (codes and bytes) as the simulator logs them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "drivers/engraver_board/board_internal.h"
#include "drivers/engraver_board/board_protocol.h"
#include "drivers/engraver_board/setup/control_pages.h"
#include "drivers/engraver_board/setup/property_sheet.h"
#include "drivers/engraver_board/setup/service_page.h"
#include "drivers/engraver_board/setup/test_page.h"
#include "drivers/engraver_board/tests/board_fixture.h"

namespace engraver_board::setup {
namespace {

class TestPageTest : public engraver_board::test::BoardTest {
 protected:
  // Showing the sheet creates and builds the page against the simulator on card 0, so the tabs can
  // be looked up right away.
  TestPageTest() {
    std::vector<std::unique_ptr<PropertyPage>> pages;
    pages.push_back(
        std::make_unique<TestPage>(0, ServiceAccessCode(ServiceAccessCode::digestOf(QStringLiteral("k3y"), 1000))));
    sheet_ = std::make_unique<PropertySheet>(QStringLiteral("Board"), std::move(pages));
    sheet_->show();
    tabs_ = sheet_->findChild<QTabWidget*>(QStringLiteral("248"));
  }
  // Closes the sheet, and with it the board handles, while the simulator of the base class still
  // runs.
  ~TestPageTest() override { sheet_.reset(); }

  template <typename T = QWidget>
  T* in(const char* page, int id) {
    // Ids such as 424 and 273 are looked up on more than one page, so the search starts from the
    // page's own name. The pages can be found even before the login because they are already
    // children of the tab widget. An unknown page or id gives null, which most callers use
    // unchecked.
    QWidget* p = sheet_->findChild<QWidget*>(QString::fromLatin1(page));
    return p ? p->findChild<T*>(QString::number(id)) : nullptr;
  }
  // The click runs the whole login before it returns, so the tabs can be compared straight
  // afterwards.
  void login(const QString& code) {
    in<QLineEdit>("123", 425)->setText(code);
    in<QPushButton>("123", 426)->click();
  }
  QStringList tabTitles() {
    QStringList titles;
    for (int i = 0; i < tabs_->count(); ++i) titles << tabs_->tabText(i);
    return titles;
  }

  std::unique_ptr<PropertySheet> sheet_;
  QTabWidget* tabs_ = nullptr;
};

TEST_F(TestPageTest, OnlyTheCodeOpensTheThirteenPages) {
  ASSERT_TRUE(tabs_);
  EXPECT_EQ(tabTitles(), QStringList{QStringLiteral("Login")});
  // The first try is the right code without its last character, which must count as wrong: the
  // tabs stay, the edit is emptied and the note tells of the refusal.
  login(QStringLiteral("k3"));
  EXPECT_EQ(tabTitles(), QStringList{QStringLiteral("Login")});
  EXPECT_TRUE(in<QLineEdit>("123", 425)->text().isEmpty()) << "the code is not kept in the edit";
  EXPECT_EQ(sheet_->findChild<QLabel*>(QStringLiteral("LoginNote"))->text(), ServiceAccessCode::refusedText());
  login(QStringLiteral("k3y"));
  const QStringList expected = {"General", "Basic", "IO",   "OutputStatus",    "IOD", "AMU", "MBU", "Simmer",
                                "EPU",     "Axis",  "Drum", "Channel control", "UCB"};
  // The login tab is gone, and the titles come in the order in which build() lists the pages.
  EXPECT_EQ(tabTitles(), expected);
  EXPECT_EQ(tabs_->currentIndex(), 0);
}

// Without a configured code the login says so at once, and again after a try.
class TestPageWithoutCode : public engraver_board::test::BoardTest {};

TEST_F(TestPageWithoutCode, TheLoginSaysThatNoCodeIsConfigured) {
  std::vector<std::unique_ptr<PropertyPage>> pages;
  pages.push_back(std::make_unique<TestPage>(0, ServiceAccessCode(QString())));
  PropertySheet sheet(QStringLiteral("Board"), std::move(pages));
  sheet.show();
  auto* note = sheet.findChild<QLabel*>(QStringLiteral("LoginNote"));
  ASSERT_TRUE(note);
  // The note is there before anything is typed, since build() hands it to the login page when no
  // digest is set.
  EXPECT_EQ(note->text(), ServiceAccessCode::notConfiguredText());
  QWidget* page = sheet.findChild<QWidget*>(QStringLiteral("123"));
  page->findChild<QLineEdit*>(QStringLiteral("425"))->setText(QStringLiteral("k3y"));
  page->findChild<QPushButton*>(QStringLiteral("426"))->click();
  // The text is still that no code is configured, not that the code was refused: login() tests for
  // a configured code first.
  EXPECT_EQ(note->text(), ServiceAccessCode::notConfiguredText());
}

// The request runs off the window's thread: while the service keeps it waiting the window goes
// on with its events; at the time limit the page tells which request failed.
TEST_F(TestPageTest, AServiceThatStopsAnsweringLeavesTheWindowGoingAndIsToldOnThePage) {
  login(QStringLiteral("k3y"));
  // The limit is below the 1500 ms delay of the fault, so the request is sure to run out of time.
  setRequestTimeLimit(std::chrono::milliseconds(300));
  // The limit outlives the test, so a destructor puts it back, even when an assertion leaves the
  // test early.
  struct Restore {
    ~Restore() { setRequestTimeLimit(std::chrono::seconds(5)); }
  } restore;
  vornsim::Fault slow;
  slow.delayMs = 1500;
  sim_->setFault(Code_GetHardwareInfo, slow);
  int ticks = 0;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start();
  in<QPushButton>("116", 273)->click();
  // In 300 ms a 20 ms timer can tick about 15 times. More than 5 leaves room for a slow machine,
  // while a blocked window would give 0.
  EXPECT_GT(ticks, 5) << "the window's events went on while the request waited";
  EXPECT_FALSE(in<QCheckBox>("116", 424)->isChecked());
  QLabel* failure =
      sheet_->findChild<QWidget*>(QStringLiteral("116"))->findChild<QLabel*>(QStringLiteral("RequestFailure"));
  ASSERT_TRUE(failure);
  EXPECT_TRUE(failure->text().contains(QStringLiteral("VORNDRV_GetHardwareInfo"))) << qPrintable(failure->text());

  // The next Get reaches the service again and shows its answer.
  sim_->clearFaults();
  // Cleared so that the 41000 expected below can come from the new answer alone.
  in<QLineEdit>("116", 497)->clear();
  deviceRequests();
  in<QPushButton>("116", 273)->click();
  const auto sent = deviceRequests();
  // Exactly one request means that the page neither reopened the card nor repeated the failed call
  // first.
  ASSERT_EQ(sent.size(), 1u) << "the request after the time-out was not sent";
  EXPECT_EQ(sent[0].code, uint32_t{Code_GetHardwareInfo});
  EXPECT_TRUE(in<QCheckBox>("116", 424)->isChecked());
  EXPECT_EQ(in<QLineEdit>("116", 497)->text(), QStringLiteral("41000"));
  EXPECT_FALSE(failure->isVisible());
}

// A faulty answer (a few bytes and a close, or noise) is told on the page in words, the fields
// keep no value of before, and the next Get reaches the service without closing the card.
TEST_F(TestPageTest, AFaultyAnswerIsToldAndTheNextGetReachesTheService) {
  login(QStringLiteral("k3y"));
  vornsim::Fault shortAndClosed, noise;
  // Five bytes and a closed connection, against 64 bytes of noise below with the line left open.
  // The page has to use different words for the two.
  shortAndClosed.garbage.assign(5, 0xFF);
  shortAndClosed.drop = true;
  // The noise comes from a formula and is the same on each run: 7, 96, 185, then 274 cut to 18,
  // and so on.
  for (int i = 0; i < 64; ++i) noise.garbage.push_back(static_cast<uint8_t>(i * 89 + 7));
  noise.garbage[4] = 0xFF;
  const std::pair<vornsim::Fault, const char*> cases[] = {{shortAndClosed, "closed the connection"},
                                                          {noise, "was not understood"}};
  QLabel* failure =
      sheet_->findChild<QWidget*>(QStringLiteral("116"))->findChild<QLabel*>(QStringLiteral("RequestFailure"));
  ASSERT_TRUE(failure);
  for (const auto& [fault, told] : cases) {
    SCOPED_TRACE(told);
    // A good Get fills the fields first; otherwise finding them empty after the fault would prove
    // nothing.
    in<QPushButton>("116", 273)->click();
    ASSERT_EQ(in<QLineEdit>("116", 497)->text(), QStringLiteral("41000"));
    sim_->setFault(Code_GetHardwareInfo, fault);
    in<QPushButton>("116", 273)->click();
    EXPECT_FALSE(in<QCheckBox>("116", 424)->isChecked());
    EXPECT_TRUE(failure->isVisible());
    EXPECT_TRUE(failure->text().contains(QStringLiteral("VORNDRV_GetHardwareInfo")) &&
                failure->text().contains(QLatin1String(told)))
        << qPrintable(failure->text());
    // These fields held the values of the good answer a moment ago and must not pass for the
    // result of the failed one.
    for (const int id : {497, 270, 269})
      EXPECT_TRUE(in<QLineEdit>("116", id)->text().isEmpty())
          << id << ": " << qPrintable(in<QLineEdit>("116", id)->text());
    sim_->clearFaults();
    // Empties the log, so that the count below covers the Get after the fault and not the two
    // before it.
    deviceRequests();
    in<QPushButton>("116", 273)->click();
    const auto sent = deviceRequests();
    ASSERT_EQ(sent.size(), 1u) << "the Get after the faulty answer was not sent";
    EXPECT_TRUE(in<QCheckBox>("116", 424)->isChecked()) << qPrintable(failure->text());
    EXPECT_EQ(in<QLineEdit>("116", 270)->text(), QStringLiteral("EPROM 3.12"));
    EXPECT_FALSE(failure->isVisible());
  }
}

// A tab clicked while a request waits is shown at once; its page is greyed until the request
// ends, so that nothing else is sent meanwhile.
TEST_F(TestPageTest, ATabClickedWhileARequestWaitsIsTakenAtOnce) {
  login(QStringLiteral("k3y"));
  vornsim::Fault slow;
  // 800 ms is below the usual limit of 5 seconds, so this request is slow but succeeds.
  slow.delayMs = 800;
  sim_->setFault(Code_GetHardwareInfo, slow);
  // Wide enough to show the tabs beside the pages, and clicked through the window as the window
  // system hands a click over.
  sheet_->resize(1200, 800);
  QTabBar* bar = tabs_->tabBar();
  // Both start at the values that fail the checks below, so a timer that never fires cannot pass
  // the test.
  int shownWhilePending = -1;
  bool basicEnabledWhilePending = true;
  // The click at 100 ms and the look at 400 ms both fall within the 800 ms wait. Both are set up
  // first because the click on 273 further down returns only when the request has ended.
  QTimer::singleShot(100, [&] {
    // Tab 1 is Basic. Its centre is mapped to the sheet because the click goes to the sheet's
    // native window.
    QTest::mouseClick(sheet_->windowHandle(), Qt::LeftButton, {}, bar->mapTo(sheet_.get(), bar->tabRect(1).center()));
  });
  QTimer::singleShot(400, [&] {
    shownWhilePending = tabs_->currentIndex();
    basicEnabledWhilePending = tabs_->widget(1)->findChild<QPushButton*>()->isEnabled();
  });
  in<QPushButton>("116", 273)->click();
  EXPECT_EQ(shownWhilePending, 1) << "the click waited for the request";
  EXPECT_FALSE(basicEnabledWhilePending);
  // The page is enabled again once the request is over; a button left grey would make it useless
  // after one slow answer.
  EXPECT_TRUE(tabs_->widget(1)->findChild<QPushButton*>()->isEnabled());
  EXPECT_TRUE(in<QCheckBox>("116", 424)->isChecked());
}

TEST_F(TestPageTest, GeneralShowsTheBoardsInformationAndResetSendsTheTypedSerial) {
  login(QStringLiteral("k3y"));
  in<QPushButton>("116", 273)->click();
  EXPECT_EQ(in<QLineEdit>("116", 497)->text(), QStringLiteral("41000"));
  EXPECT_EQ(in<QLineEdit>("116", 270)->text(), QStringLiteral("EPROM 3.12"));
  EXPECT_EQ(in<QComboBox>("116", 498)->currentText(), QStringLiteral("DeviceTypeID_Orivane"));
  EXPECT_TRUE(in<QCheckBox>("116", 424)->isChecked());
  // The enum value serves as the index, so the list must keep the order of the device types.
  in<QComboBox>("116", 498)->setCurrentIndex(DeviceTypeID_Orvo);
  in<QLineEdit>("116", 497)->setText(QStringLiteral("0x10"));
  deviceRequests();
  in<QPushButton>("116", 502)->click();
  const auto sent = deviceRequests();
  ASSERT_EQ(sent.size(), 1u);
  _HardwareInfo info;
  // The size is checked before the copy below, which would otherwise read past a shorter request.
  ASSERT_EQ(sent[0].input.size(), sizeof(info));
  std::memcpy(&info, sent[0].input.data(), sizeof(info));
  EXPECT_EQ(info.deviceType, uint32_t{DeviceTypeID_Orvo});
  // The serial field takes hexadecimal, so "0x10" is sent as 16.
  EXPECT_EQ(info.serialNumber, 16u);
  EXPECT_EQ(info.outputMemoryWords, 0u) << "everything else goes as its default";
}

TEST_F(TestPageTest, PortAccessChecksItsNumbersAndRepeats) {
  login(QStringLiteral("k3y"));
  deviceRequests();
  // Port 0 is a number but is refused just like text that is none: box 260 is ticked and nothing
  // reaches the board.
  in<QLineEdit>("117", 261)->setText(QStringLiteral("0x0"));
  in<QPushButton>("117", 264)->click();
  EXPECT_TRUE(in<QCheckBox>("117", 260)->isChecked());
  in<QLineEdit>("117", 261)->setText(QStringLiteral("no number"));
  in<QPushButton>("117", 265)->click();
  EXPECT_TRUE(in<QCheckBox>("117", 260)->isChecked());
  EXPECT_TRUE(deviceRequests().empty());

  in<QLineEdit>("117", 261)->setText(QStringLiteral("0xC300"));
  in<QCheckBox>("117", 499)->setChecked(true);  // Fast
  // A good port with a count of 0 is a different failure. Box 260 is cleared, both counters show
  // 0, box 424 stays unticked, and again nothing is sent.
  in<QLineEdit>("117", 259)->setText(QStringLiteral("0"));
  in<QPushButton>("117", 264)->click();
  EXPECT_FALSE(in<QCheckBox>("117", 260)->isChecked());
  EXPECT_TRUE(deviceRequests().empty()) << "a word count of 0 is refused";
  EXPECT_EQ(in<QLineEdit>("117", 275)->text(), QStringLiteral("0"));
  EXPECT_EQ(in<QLineEdit>("117", 274)->text(), QStringLiteral("0"));
  EXPECT_FALSE(in<QCheckBox>("117", 424)->isChecked());

  in<QCheckBox>("117", 499)->setChecked(false);
  in<QLineEdit>("117", 259)->setText(QStringLiteral("3"));
  in<QLineEdit>("117", 263)->setText(QStringLiteral("0x1234"));
  in<QPushButton>("117", 264)->click();
  // Emptied so that the 0x1234 found afterwards must have been read from the port.
  in<QLineEdit>("117", 263)->setText(QString());
  in<QPushButton>("117", 265)->click();
  const auto sent = deviceRequests();
  // A count of 3 means three writes and then three reads, one request for each.
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent[0].code, Code_WritePort);
  // Both words go low byte first: 0xC300 as 00 C3 and 0x1234 as 34 12. The closing byte is 0 with
  // Fast unticked.
  EXPECT_EQ(sent[0].input, (std::vector<uint8_t>{0x00, 0xC3, 0x34, 0x12, 0}));
  EXPECT_EQ(sent[5].code, Code_ReadPort);
  EXPECT_EQ(in<QLineEdit>("117", 263)->text(), QStringLiteral("0x1234"));
  EXPECT_EQ(in<QLineEdit>("117", 274)->text(), QStringLiteral("3"));
  in<QCheckBox>("117", 267)->setChecked(false);
  // Clearing box 267 rewrites the field in decimal at once: 0xC300 is 49920.
  EXPECT_EQ(in<QLineEdit>("117", 261)->text(), QStringLiteral("49920"));
}

TEST_F(TestPageTest, StatusAndHoursRoundTrip) {
  login(QStringLiteral("k3y"));
  in<QPushButton>("117", 277)->click();
  // The status is shown as 64 bits, so even a value of 1 has sixteen hex digits.
  EXPECT_EQ(in<QLineEdit>("117", 279)->text(), QStringLiteral("0x0000000000000001"));
  in<QLineEdit>("117", 287)->setText(QStringLiteral("1234"));
  in<QPushButton>("117", 285)->click();
  // Emptied between the write and the read, so the 1234 can only be what the board gives back.
  in<QLineEdit>("117", 287)->setText(QString());
  in<QPushButton>("117", 283)->click();
  EXPECT_EQ(in<QLineEdit>("117", 287)->text(), QStringLiteral("1234"));
}

TEST_F(TestPageTest, DigitalInputsReadBackTheIodOutputs) {
  login(QStringLiteral("k3y"));
  // The output list starts at id 1, so its index is the id less one.
  in<QComboBox>("118", 294)->setCurrentIndex(DigitalOutputID_IOD_5 - 1);
  in<QCheckBox>("118", 301)->setChecked(true);
  in<QPushButton>("118", 297)->click();
  // Cleared so that the tick expected at the end must come from the read.
  in<QCheckBox>("118", 301)->setChecked(false);
  // This works out as index 45, the input on which the simulator returns the output set above.
  in<QComboBox>("118", 295)->setCurrentIndex(81 + 5 - 41);
  in<QPushButton>("118", 299)->click();
  EXPECT_TRUE(in<QCheckBox>("118", 301)->isChecked());
}

TEST_F(TestPageTest, CommandBytesAreCheckedAndStopAtTheFirstEmptyField) {
  login(QStringLiteral("k3y"));
  deviceRequests();
  in<QLineEdit>("115", 251)->setText(QStringLiteral("id"));
  // One value just above and one just below the range of a byte, 0 to 255; both are refused before
  // anything is sent.
  for (const char* bad : {"256", "-1"}) {
    in<QLineEdit>("115", 252)->setText(QString::fromLatin1(bad));
    in<QPushButton>("115", 249)->click();
    EXPECT_TRUE(in<QCheckBox>("115", 260)->isChecked()) << bad;
  }
  EXPECT_TRUE(deviceRequests().empty());
  in<QLineEdit>("115", 252)->setText(QStringLiteral("0x41"));
  in<QLineEdit>("115", 254)->setText(QStringLiteral("999"));  // after the empty field 2: ignored
  in<QPushButton>("115", 250)->click();
  const auto sent = deviceRequests();
  ASSERT_EQ(sent.size(), 1u);
  // The text goes first as its characters, then the byte fields follow up to the first empty one.
  // The 999 behind it is not even checked.
  EXPECT_EQ(sent[0].input, (std::vector<uint8_t>{'i', 'd', 0x41}));
  // The simulator answers with "OK " and the bytes it got. Each is shown as three decimal digits,
  // so 079 and 075 are O and K, and the last, 065, is the 0x41 sent.
  EXPECT_EQ(in<QLineEdit>("115", 268)->text(), QStringLiteral("079, 075, 032, 105, 100, 065"));
  in<QCheckBox>("115", 427)->setChecked(true);
  in<QPushButton>("115", 250)->click();
  EXPECT_EQ(in<QLineEdit>("115", 268)->text(), QStringLiteral("'O', 'K', ' ', 'i', 'd', 'A'"));
  // A zero byte has no character to show and appears as an empty pair of quotes; it does not end
  // the text.
  EXPECT_EQ(receivedText(QByteArray("a\0", 2), true), QStringLiteral("'a', ''"));
}

TEST_F(TestPageTest, AmuSimmerAndChannelsSendTheirRecords) {
  login(QStringLiteral("k3y"));
  deviceRequests();
  // 5 is refused here: box 424 stays unticked and no request goes out.
  in<QLineEdit>("121", 410)->setText(QStringLiteral("5"));
  in<QPushButton>("121", 416)->click();
  EXPECT_FALSE(in<QCheckBox>("121", 424)->isChecked());
  EXPECT_TRUE(deviceRequests().empty());
  in<QLineEdit>("121", 410)->setText(QStringLiteral("2"));
  in<QComboBox>("121", 415)->setCurrentIndex(AMUMode_3x1PixelAnalog664);
  in<QPushButton>("121", 416)->click();
  auto sent = deviceRequests();
  ASSERT_EQ(sent.size(), 1u);
  // Choosing number 2 sends two records, and the chosen mode is the first byte of the second one.
  ASSERT_EQ(sent[0].input.size(), 2 * sizeof(_AMUParams));
  EXPECT_EQ(sent[0].input[sizeof(_AMUParams)], AMUMode_3x1PixelAnalog664);

  in<QLineEdit>("122", 418)->setText(QStringLiteral("750"));
  in<QPushButton>("122", 423)->click();
  // 750 is cut to 600, and the field is corrected too, so the page shows what was really sent.
  EXPECT_EQ(in<QLineEdit>("122", 418)->text(), QStringLiteral("600"));
  sent = deviceRequests();
  ASSERT_EQ(sent.size(), 1u);
  _SimmerParams simmer;
  std::memcpy(&simmer, sent[0].input.data(), sizeof(simmer));
  EXPECT_EQ(simmer.mainDutyCycle, 600u);
  EXPECT_EQ(simmer.mainFrequency, 40000u);

  // Index 2 on the board is channel 3 in the spin box, which counts from 1.
  sim_->withBoard(0, [](vornsim::BoardState& b) { b.channels[2].pressure = 987; });
  sheet_->findChild<QWidget*>(QStringLiteral("126"))->findChild<QSpinBox*>(QStringLiteral("488"))->setValue(3);
  in<QPushButton>("126", 300)->click();
  sent = deviceRequests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].capacity, 147u);
  EXPECT_EQ(in<QLineEdit>("126", 553)->text(), QStringLiteral("987"));
  in<QLineEdit>("126", 472)->setText(QStringLiteral("1200"));
  in<QPushButton>("126", 489)->click();
  sent = deviceRequests();
  ASSERT_EQ(sent.size(), 1u);
  // Setting channel 3 sends the records of channels 1 to 3, so the edited one lies two records in.
  ASSERT_EQ(sent[0].input.size(), 3 * sizeof(_ChannelParams));
  _ChannelParams third;
  std::memcpy(&third, sent[0].input.data() + 2 * sizeof(third), sizeof(third));
  EXPECT_EQ(third.desiredPower, 1200u);
}

TEST(TestPageDownload, AProgressWindowFollowsABoardStillLoading) {
  vornsim::BoardSimulator sim;
  setBoardTransport(std::make_shared<engraver_board::test::SimulatorTransport>(&sim));
  // Started before the sheet is shown, because the progress is asked for when the page becomes
  // visible. No code is configured here: following a download needs no login.
  sim.startDownload(0);
  {
    std::vector<std::unique_ptr<PropertyPage>> pages;
    pages.push_back(std::make_unique<TestPage>(0, ServiceAccessCode(QString())));
    PropertySheet sheet(QStringLiteral("Board"), std::move(pages));
    sheet.show();
    QApplication::processEvents();
    QWidget* progress = nullptr;
    // The progress window has no parent, so it is searched among the top-level windows and not
    // below the sheet.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("130") && w->isVisible()) progress = w;
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Connecting to hardware..."));
  }
  // The sheet is gone by now, and its page must have deleted the progress window, which nothing
  // else owns.
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), QLatin1String("130"));
  setBoardTransport(nullptr);
}

TEST(NumbersAsPercentI, DecimalHexOctalAndTheFieldsRange) {
  struct Row {
    const char* text;
    std::optional<int64_t> value;
  };
  // The prefix sets the base as in C: 0x for hexadecimal, a leading 0 for octal, so "010" is 8.
  // Reading stops at the first character that does not fit, so "7abc" is 7, but text with no digit
  // at its start gives no value. -3 and 65536 lie outside 0 to 65535, and a number too long for 64
  // bits is refused, not cut.
  for (const Row& r : {Row{"12", 12}, Row{" 0x1F", 31}, Row{"010", 8}, Row{"-3", std::nullopt}, Row{"", std::nullopt},
                       Row{"x", std::nullopt}, Row{"65536", std::nullopt}, Row{"7abc", 7},
                       Row{"99999999999999999999999", std::nullopt}})
    EXPECT_EQ(parseNumber(QString::fromLatin1(r.text), 0, 65535), r.value) << r.text;
}

}  // namespace
}  // namespace engraver_board::setup
