// The axis worker, the drum check, the firmware page and the console and logging windows
// against the simulated board.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>

#include "drivers/engraver_board/setup/motion_pages.h"
#include "drivers/engraver_board/setup/output_pages.h"
#include "drivers/engraver_board/setup/text_window.h"
#include "drivers/engraver_board/setup/ucb_page.h"
#include "drivers/engraver_board/tests/board_fixture.h"
#include "testsupport/temp_env.h"

namespace engraver_board::setup {
namespace {

TEST(BoardTextEscapes, SequencesRemoveFromTheEnd) {
  struct Row {
    std::vector<const char*> chunks;
    const char* text;
  };
  // Each row is fed chunk by chunk. "abcdefg" with ESC[1;5H loses five characters, the last
  // parameter, and leaves "ab"; ESC[D without a number takes one. A sequence split over two chunks
  // still works, a bell adds no text, and an unknown ending such as X is dropped. The bell row is
  // written as two literals because "\x07b" would be read as one hex escape.
  for (const Row& r :
       {Row{{"ab\x1b[2D"}, ""}, Row{{"abc\x1b[D"}, "ab"}, Row{{"abcdefg\x1b[1;5H"}, "ab"}, Row{{"abc\x1b[", "2D"}, "a"},
        Row{{"a\x07"
             "b"},
            "ab"},
        Row{{"x\ny"}, "x\r\ny"}, Row{{"ab\x1b[9Xc"}, "abc"}}) {
    BoardText text;
    for (const char* chunk : r.chunks) text.feed(QString::fromLatin1(chunk));
    EXPECT_EQ(text.text(), QString::fromLatin1(r.text)) << r.chunks[0];
  }
  BoardText text;
  // The feed that stops inside the sequence returns true, and the one that completes it returns
  // false.
  EXPECT_TRUE(text.feed(QStringLiteral("abc\x1b[1")));
  EXPECT_FALSE(text.feed(QStringLiteral(";2D")));
  // The count must stop at a maximum and not wrap: whatever is asked beyond the text's length just
  // empties it.
  const QString huge = QStringLiteral("abc\x1b[") + QString(300, QLatin1Char('9')) + QLatin1Char('D');
  text.feed(huge);
  EXPECT_TRUE(text.text().isEmpty()) << "a parameter of 300 digits saturates";
  text.feed(QStringLiteral("\x07"));
  EXPECT_EQ(text.bells(), 1);
  EXPECT_TRUE(text.text().isEmpty());
}

// Runs the events until `done` holds, or 3 seconds.
void spin(const std::function<bool()>& done) {
  // Running out of time is not reported, so callers check the condition again with an expectation
  // of their own.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!done() && std::chrono::steady_clock::now() < end) {
    // Events are handled for up to 10 ms, then the sleep below gives other threads a turn.
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class PageOnBoard : public engraver_board::test::BoardTest {
 protected:
  // Two handles, as in the real sheet: the axis worker moves on the second while the window can
  // still send a stop on the first.
  PageOnBoard() {
    block_.handle1 = open();
    block_.handle2 = open();
  }
  template <typename T = QLineEdit>
  T* in(QWidget* page, int id) {
    return page->findChild<T*>(QString::number(id));
  }
  TestBlock block_;
};

// 100000 steps at 1000 a second would take 100 seconds. The stop after 300 ms has to end the move
// well inside the 5 second bound, with a step count strictly between 0 and the full distance.
TEST_F(PageOnBoard, StopOnTheWindowsHandleEndsTheWorkersMove) {
  AxisPage page(&block_, nullptr);
  sim_->setStepsPerSecond(1000);
  in(&page, 446)->setText(QStringLiteral("100000"));
  // Armed before the click on 447, which returns when the move is over; the timer can fire because
  // the page handles events meanwhile.
  QTimer::singleShot(300, &page, [&] { in<QPushButton>(&page, 449)->click(); });
  const auto start = std::chrono::steady_clock::now();
  in<QPushButton>(&page, 447)->click();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  const uint32_t moved = in(&page, 455)->text().toUInt();
  EXPECT_GT(moved, 0u);
  EXPECT_LT(moved, 100000u);
  EXPECT_TRUE(in<QCheckBox>(&page, 424)->isChecked());
  in<QPushButton>(&page, 438)->click();
  EXPECT_EQ(in(&page, 536)->text(), QStringLiteral("0")) << "towards home from 0 stays at 0";
}

TEST_F(PageOnBoard, TheDrumCheckStepsUpThenStopsTheDrum) {
  // 6,000,000 revolutions a minute is 100,000 a second, so each one lasts 10 microseconds.
  sim_->withBoard(0, [](vornsim::BoardState& b) { b.drumMaxRpm = 6'000'000; });  // a revolution lasts no time
  DrumPage page(&block_, nullptr);
  const QString path = veyra::test::freshDir("drum-check") + "/check.csv";
  in(&page, 545)->setText(path);
  in(&page, 547)->setText(QStringLiteral("400"));
  in(&page, 259)->setText(QStringLiteral("1"));
  in(&page, 262)->setText(QStringLiteral("0"));
  deviceRequests();
  in<QPushButton>(&page, 548)->click();
  EXPECT_TRUE(in<QCheckBox>(&page, 424)->isChecked());
  std::vector<uint32_t> outputs;
  // The output value is read as 16 bits, low byte first, from bytes 9 and 10 of the request. With
  // a step of 400 the third value would be 1200 but is held at 1000, and the closing 0 stops the
  // drum.
  for (const auto& r : deviceRequests())
    if (r.code == Code_SetDrum) outputs.push_back(r.input[9] | (r.input[10] << 8));
  EXPECT_EQ(outputs, (std::vector<uint32_t>{400, 800, 1000, 0}));
  // An independent CSV reader checks the file, with a semicolon as separator; the test needs
  // python3 on the path.
  FILE* python = popen(("python3 -c \"import csv,sys; rows=list(csv.reader(open(sys.argv[1]), delimiter=';')); "
                        "print(len(rows), rows[0][2], rows[1][0], rows[1][1], rows[-1][0], rows[-1][4])\" " +
                        path.toStdString())
                           .c_str(),
                       "r");
  char line[256] = {};
  ASSERT_TRUE(std::fgets(line, sizeof(line), python));
  pclose(python);
  // The 61 rows are one heading row and 60 rows of data. The first data row starts with 400 and 0,
  // the last with 1000, and its fifth column says YES.
  EXPECT_STREQ(line, "61 IPG Pulses: (5000) 400 0 1000 YES\n");
}

// Without a file the check fails after its first step, but the 0 still has to follow so that the
// drum is not left running.
TEST_F(PageOnBoard, TheCheckWithoutAFileSendsOneStepThenStops) {
  DrumPage page(&block_, nullptr);
  in(&page, 547)->setText(QStringLiteral("400"));
  deviceRequests();
  in<QPushButton>(&page, 548)->click();
  std::vector<uint32_t> outputs;
  for (const auto& r : deviceRequests())
    if (r.code == Code_SetDrum) outputs.push_back(r.input[9] | (r.input[10] << 8));
  EXPECT_EQ(outputs, (std::vector<uint32_t>{400, 0}));
  EXPECT_FALSE(in<QCheckBox>(&page, 424)->isChecked());
}

// The ending picks the request and its case does not matter, as data.DAT shows. An unknown ending
// leaves box 424 unticked and sends nothing, written as code 0 in the table.
TEST_F(PageOnBoard, FirmwareGoesByItsEnding) {
  UCBPage page(&block_, nullptr);
  const QString dir = veyra::test::freshDir("ucb");
  for (const char* name : {"/data.DAT", "/image.pof", "/image.bin"}) {
    QFile f(dir + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("firmware");
  }
  struct Row {
    const char* name;
    uint32_t code;
  };
  for (const Row& r :
       {Row{"/data.DAT", Code_StoreNonVolatile}, Row{"/image.pof", Code_FlashHardware}, Row{"/image.bin", 0}}) {
    deviceRequests();
    in(&page, 509)->setText(dir + r.name);
    in<QPushButton>(&page, 508)->click();
    const auto sent = deviceRequests();
    EXPECT_EQ(in<QCheckBox>(&page, 424)->isChecked(), r.code != 0) << r.name;
    EXPECT_EQ(sent.size(), r.code ? 1u : 0u) << r.name;
    if (!sent.empty()) {
      EXPECT_EQ(sent[0].code, r.code);
    }
  }
  // The read-back returns the bytes that the data.DAT row stored, so this part depends on the loop
  // above.
  in(&page, 509)->setText(dir + "/back.dat");
  in<QPushButton>(&page, 516)->click();
  QFile back(dir + "/back.dat");
  ASSERT_TRUE(back.open(QIODevice::ReadOnly));
  EXPECT_EQ(back.readAll(), QByteArray("firmware"));
  // Reading back checks the ending too, and refuses before any request goes to the board.
  in(&page, 509)->setText(dir + "/back.txt");
  deviceRequests();
  in<QPushButton>(&page, 516)->click();
  EXPECT_TRUE(deviceRequests().empty());
  EXPECT_FALSE(in<QCheckBox>(&page, 424)->isChecked());
}

TEST_F(PageOnBoard, ConsoleEchoesAndTheLogPausesWithEscape) {
  auto* console = new TextWindow(TextWindow::Kind::Console, &block_);
  console->show();
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(console->findChild<QWidget*>(QStringLiteral("524")), &a);
  // The letter shows up as the board's echo arrives, not when the key is sent, hence the wait.
  spin([&] { return console->text().text() == QStringLiteral("a"); });
  EXPECT_EQ(console->text().text(), QStringLiteral("a"));
  EXPECT_EQ(console->windowTitle(), QStringLiteral("NIOS Console"));

  auto* log = new TextWindow(TextWindow::Kind::Logging, &block_);
  log->show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(log, &escape);
  spin([&] { return log->windowTitle() == QStringLiteral("NIOS Logging (Break)"); });
  EXPECT_EQ(log->windowTitle(), QStringLiteral("NIOS Logging (Break)"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Return lifts the break, and stopping the simulator then has to change both titles to the lost
  // connection.
  QApplication::sendEvent(log, &enter);
  sim_->stop();
  spin([&] {
    return console->windowTitle().endsWith(QStringLiteral("(Connection lost)")) &&
           log->windowTitle().endsWith(QStringLiteral("(Connection lost)"));
  });
  EXPECT_EQ(log->windowTitle(), QStringLiteral("NIOS Logging (Connection lost)"));
  EXPECT_EQ(console->windowTitle(), QStringLiteral("NIOS Console (Connection lost)"));
  // The windows have no parent and hold the address of block_, so they are deleted before the
  // fixture goes.
  delete console;
  delete log;
}

TEST(Creator, WritesTheFileAndSaysSo) {
  QString path = veyra::test::freshDir("creator") + "/test.csv";
  CreatorDialog dialog(&path, nullptr);
  dialog.findChild<QLineEdit*>(QStringLiteral("313"))->setText(QStringLiteral("20"));
  QString said;
  // Queued before the click because the box blocks inside it. The shot then runs in the box's
  // event loop; if no box were up, the text would stay empty and fail the check below.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box) {
      said = box->text();
      box->accept();
    }
  });
  dialog.findChild<QPushButton*>(QStringLiteral("542"))->click();
  EXPECT_EQ(said, QStringLiteral("Info: File successfully created"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // 20 lines in the mode the dialog starts with give 16 set bits and then four.
  EXPECT_EQ(file.readAll(), QByteArray("0xffff\n0x000f"));
}

}  // namespace
}  // namespace engraver_board::setup
