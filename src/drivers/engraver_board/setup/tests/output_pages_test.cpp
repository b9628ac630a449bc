// The output pages' runs against the simulated board, and the test data files of the creator
// against the model of v_w(i).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "drivers/engraver_board/setup/board_files.h"
#include "drivers/engraver_board/setup/output_pages.h"
#include "drivers/engraver_board/tests/board_fixture.h"
#include "testsupport/temp_env.h"

namespace engraver_board::setup {
namespace {

TEST(TestDataFiles, EachModesWordsFollowTheGradedValues) {
  struct Row {
    int mode;
    uint64_t height;
    const char* text;
  };
  // Mode 2 packs one byte per line, high byte first: three lines grade to 0x00, 0x7f and 0xff,
  // giving 0x007f and then 0xff00 with the unused low byte 0. Mode 0 takes one bit per line, so 20
  // lines fill one word and leave four low bits, 0x000f.
  for (const Row& r : {Row{2, 3, "0x007f\n0xff00"}, Row{0, 20, "0xffff\n0x000f"}, Row{3, 2, "0x0000\n0xffff"},
                       Row{1, 3, "0x0000\n0x0000\n0x0000"}, Row{13, 2, "0x0000\n0x00ff"}, Row{10, 2, "0x0000\n0xffff"},
                       Row{16, 3, "0x0000\n0x7f7f\n0xffff"}})
    EXPECT_EQ(testDataPiece(r.mode, r.height, 0, UINT64_MAX), QByteArray(r.text)) << r.mode << " " << r.height;
  EXPECT_TRUE(testDataWords(2, 1).empty());
  // Past 16.8 million lines i x 255 overflows 32 bits.
  const uint64_t tall = 20'000'000;
  // The last line needs 19,999,999 x 255 = 5,099,999,745, which is above the 32-bit limit of
  // 4,294,967,295.
  EXPECT_EQ(graded(tall - 1, 8, tall), 255u);
  EXPECT_EQ(graded(tall / 2, 8, tall), 127u);
  // Pieces join to the whole.
  EXPECT_EQ(testDataPiece(2, 40, 0, 16) + testDataPiece(2, 40, 16, 16) + testDataPiece(2, 40, 32, 16),
            testDataPiece(2, 40, 0, UINT64_MAX));
}

TEST(TestDataFiles, ReadersStopAtTheFirstItemThatIsNoWord) {
  struct Row {
    const char* text;
    std::vector<uint16_t> words;
  };
  // A comma ends the reading, so "1,2" gives one word. "010" is octal 8, 65536 does not fit a word
  // and stops the read after 5, and the last row holds more numbers than the four entries of the
  // buffer.
  for (const Row& r : {Row{"1,2", {1}}, Row{"1 2\n0x10 010", {1, 2, 16, 8}}, Row{"5 65536 7", {5}}, Row{"-1", {}},
                       Row{"  9\t", {9}}, Row{"", {}}, Row{"1 2 3 4 5 6", {1, 2, 3, 4}}}) {
    QByteArray bytes(r.text);
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    uint16_t out[4] = {};
    const size_t n = readWords(file, out, 4);
    EXPECT_EQ(std::vector<uint16_t>(out, out + n), r.words) << r.text;
  }
}

class OutputRun : public engraver_board::test::BoardTest {
 protected:
  OutputRun() {
    block_.handle1 = open();
    page_ = std::make_unique<OutputPage>(&block_, true, nullptr);
    // Empties the request log, so that opening the board does not count towards a test's requests.
    deviceRequests();
  }
  QLineEdit* edit(int id) { return page_->findChild<QLineEdit*>(QString::number(id)); }
  QCheckBox* check(int id) { return page_->findChild<QCheckBox*>(QString::number(id)); }
  void write() { page_->findChild<QPushButton*>(QStringLiteral("308"))->click(); }
  // Sizes are in bytes, two per word. Reading the log empties it, so call this once per run.
  std::vector<uint64_t> writeSizes() {
    std::vector<uint64_t> sizes;
    for (const auto& r : deviceRequests())
      if (r.code == Service_Write) sizes.push_back(r.length);
    return sizes;
  }

  TestBlock block_;
  std::unique_ptr<OutputPage> page_;
};

// 40 lines at one bit each need three words, the last one half used, which makes 6 bytes a write.
TEST_F(OutputRun, TheEpuWritesTheWordsOfItsHeight) {
  edit(304)->setText(QStringLiteral("40"));
  write();
  EXPECT_TRUE(check(424)->isChecked());
  EXPECT_EQ(writeSizes(), (std::vector<uint64_t>{6, 6, 6})) << "3 words on each of the 3 tries";
  EXPECT_EQ(edit(274)->text(), QStringLiteral("3"));
}

// 65535 lines would need 4096 words, but the board reports room for 2, so a single write of 4
// bytes goes out.
TEST_F(OutputRun, WordsNeverExceedTheBoardsMemory) {
  sim_->withBoard(0, [](vornsim::BoardState& b) { b.info.outputMemoryWords = 2; });
  edit(304)->setText(QStringLiteral("65535"));  // 4096 words asked for
  edit(259)->setText(QStringLiteral("1"));
  write();
  EXPECT_EQ(writeSizes(), (std::vector<uint64_t>{4}));
}

// The comma stops the reader after the 1, so one word is written whatever the height field says.
TEST_F(OutputRun, ADataFileGivesTheWordsItHolds) {
  const QString path = veyra::test::freshDir("output-run") + "/data.csv";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("1,2\n");
  file.close();
  edit(311)->setText(path);
  edit(259)->setText(QStringLiteral("1"));
  write();
  EXPECT_EQ(writeSizes(), (std::vector<uint64_t>{2}));
}

// Field 311 takes a number as well as a path. 0x10000 is one above the 16-bit range: box 260 is
// ticked and nothing is sent. With 0xFFFF the number is good, but a memory one word over the
// budget ends the run before any write. Box 424 is ticked beforehand to show that the failed run
// clears it.
TEST_F(OutputRun, BadNumbersAndAnImpossibleMemoryEndTheRun) {
  edit(311)->setText(QStringLiteral("0x10000"));
  write();
  EXPECT_TRUE(check(260)->isChecked());
  EXPECT_TRUE(deviceRequests().empty());
  edit(311)->setText(QStringLiteral("0xFFFF"));
  const uint64_t tooMuch = OutputPage::memoryBudgetWords() + 1;
  sim_->withBoard(0, [tooMuch](vornsim::BoardState& b) { b.info.outputMemoryWords = static_cast<uint32_t>(tooMuch); });
  check(424)->setChecked(true);
  write();
  EXPECT_FALSE(check(260)->isChecked());
  EXPECT_FALSE(check(424)->isChecked());
  EXPECT_TRUE(writeSizes().empty());
}

}  // namespace
}  // namespace engraver_board::setup
