// The Advanced page offscreen against the in-process simulated board: the controls as the
// device key holds them, the code before anything is written, and the restart.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "drivers/engraver_board/setup/advanced_page.h"
#include "drivers/engraver_board/setup/property_sheet.h"
#include "drivers/engraver_board/sim/board_simulator.h"
#include "drivers/engraver_board/tests/board_fixture.h"
#include "platform/registry.h"

namespace engraver_board::setup {
namespace {

using engraver_board::test::SimulatorTransport;

// Answers the next modal window of type T with `answer` once it shows.
template <typename T = QDialog>
void whenModal(std::function<void(T*)> answer) {
  // Arm this before the call that opens the dialog: that call blocks in its own event loop, and
  // the timer fires inside it. The timer has no parent and ends itself when it finds its window,
  // so each call needs a matching window to come.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    // QMessageBox derives from QDialog, so T = QDialog takes a message box as well, while T =
    // QMessageBox waits past a plain dialog that is still open.
    if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget()); modal && modal->isVisible()) {
      // Stopped before the answer runs, because the answer may start another event loop in which
      // this timer would fire again on the same window.
      timer->stop();
      timer->deleteLater();
      answer(modal);
    }
  });
  timer->start(5);
}

// The object names are the control ids as text. click() runs the button's handler before it
// returns, so the dialog has dealt with the code by then.
void typeCode(QDialog* dialog, const QString& code) {
  dialog->findChild<QLineEdit*>(QStringLiteral("425"))->setText(code);
  dialog->findChild<QPushButton*>(QStringLiteral("426"))->click();
}

class AdvancedPageTest : public ::testing::Test {
 protected:
  AdvancedPageTest() { setBoardTransport(std::make_shared<SimulatorTransport>(&sim_)); }
  // Members are destroyed after this body, so the global transport lets go of sim_ while it still
  // exists.
  ~AdvancedPageTest() override { setBoardTransport(nullptr); }

  // Stores the four bytes in the host's order. The tests call it before sheet(), so that the
  // controls are built from the value.
  void setDWord(const char* name, uint32_t v) {
    sim_.withBoard(0, [&](vornsim::BoardState& b) {
      const auto* p = reinterpret_cast<const uint8_t*>(&v);
      b.keys[name] = {KeyKind_DWord, {p, p + 4}};
    });
  }
  // Gives 0xFFFFFFFF for an absent key or one that is not four bytes long, so neither can pass for
  // a stored 0.
  uint32_t dword(const char* name) {
    const auto value = sim_.key(0, name);
    uint32_t v = 0xFFFFFFFF;
    if (value && value->bytes.size() == 4) std::memcpy(&v, value->bytes.data(), 4);
    return v;
  }
  // Counts key writes since the last clearRequests(); other requests in the log add 0.
  int keysWritten() {
    int n = 0;
    for (const auto& r : sim_.requests()) n += r.code == Service_SetDeviceKey;
    return n;
  }
  int restarts() {
    return sim_.withBoard(0, [](vornsim::BoardState& b) { return b.restarts; });
  }

  // A shown sheet with the Advanced page for card 0 alone. The test's local owns it, so it goes
  // before the fixture's simulator does.
  std::unique_ptr<PropertySheet> sheet() {
    std::vector<std::unique_ptr<PropertyPage>> pages;
    pages.push_back(std::make_unique<AdvancedPage>(0, ServiceAccessCode(digest_)));
    auto sheet = std::make_unique<PropertySheet>(QStringLiteral("Board"), std::move(pages));
    sheet->show();
    return sheet;
  }
  QAbstractButton* control(PropertySheet& s, int id) { return s.findChild<QAbstractButton*>(QString::number(id)); }

  vornsim::BoardSimulator sim_;
  // The code is exactly eight characters, the length a longer entry is cut to, so "s3rvice!and
  // more" still matches.
  const QString digest_ = ServiceAccessCode::digestOf(QStringLiteral("s3rvice!"), 1000);
};

// The mask goes from 0x34 to 0x44: clicking 206 clears both 0x10 and 0x20 and sets 0x40, while
// 0x04 is carried through. Two output radios ticked at load show that the page displays the bits
// as stored and does not force a single choice.
TEST_F(AdvancedPageTest, MaskRadiosShowEachBitAsReadAndWriteEachBack) {
  setDWord("DeviceMask", 0x30 | 0x04);  // EPU and MBU both set, DCA
  auto s = sheet();
  EXPECT_TRUE(control(*s, 204)->isChecked());
  EXPECT_TRUE(control(*s, 205)->isChecked());
  EXPECT_FALSE(control(*s, 212)->isChecked());
  EXPECT_TRUE(control(*s, 236)->isChecked());
  EXPECT_TRUE(control(*s, 239)->isChecked()) << "TTLIO: bit 0 clear";
  EXPECT_FALSE(control(*s, 239)->isEnabled());
  control(*s, 206)->click();  // CSE alone
  EXPECT_FALSE(control(*s, 204)->isChecked());
  control(*s, 229)->click();  // "Is plotter"
  whenModal<QDialog>([](QDialog* d) { typeCode(d, QStringLiteral("s3rvice!")); });
  s->accept();
  EXPECT_EQ(dword("DeviceMask"), 0x40u | 0x04u);
  // This value is a single byte, for which dword() would give 0xFFFFFFFF, so the bytes are
  // compared directly.
  EXPECT_EQ(sim_.key(0, "IsPlotter")->bytes, std::vector<uint8_t>{1});
}

// 0x180 has none of the bits 0x10, 0x20 and 0x40 that the test above ties to 204, 205 and 206, so
// 212 is ticked. Saving with no control touched must write the same mask back.
TEST_F(AdvancedPageTest, NoneIsTickedWithoutAnOutputUnitAndClearsThemAll) {
  setDWord("DeviceMask", 0x180);
  auto s = sheet();
  EXPECT_TRUE(control(*s, 212)->isChecked());
  EXPECT_TRUE(control(*s, 207)->isChecked());
  whenModal<QDialog>([](QDialog* d) { typeCode(d, QStringLiteral("s3rvice!")); });
  s->accept();
  EXPECT_EQ(dword("DeviceMask"), 0x180u);
}

// 0x21 is bits 0x01 and 0x20, shown by 240 and 216. One click changes one setting, yet a save
// writes all fourteen values and then restarts the board once.
TEST_F(AdvancedPageTest, TheRightCodeWritesFourteenValuesAndRestarts) {
  setDWord("InvertSensorsAndSwitchesMask", 0x21);  // X sensor left, Z switch left
  auto s = sheet();
  EXPECT_TRUE(control(*s, 240)->isChecked());
  EXPECT_TRUE(control(*s, 216)->isChecked());
  EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("501"))->text(), QStringLiteral("1"))
      << "a missing value keeps its default";
  control(*s, 247)->click();  // disable X switch right
  sim_.clearRequests();
  whenModal<QDialog>([](QDialog* d) { typeCode(d, QStringLiteral("s3rvice!and more")); });  // cut to 8
  s->accept();
  EXPECT_EQ(keysWritten(), 14);
  // The click on 247 is bit 0x08 of a mask that the test never stored, so the other bits start
  // clear.
  EXPECT_EQ(dword("DisableSensorsAndSwitchesMask"), 0x08u);
  EXPECT_EQ(dword("InvertSensorsAndSwitchesMask"), 0x21u);
  // The value is written at its full 2048 bytes although the test typed nothing for it.
  EXPECT_EQ(sim_.key(0, "NIOSSrecFile")->bytes.size(), 2048u);
  EXPECT_EQ(restarts(), 1);
}

TEST_F(AdvancedPageTest, AWrongCodeWritesNothingAndSaysSo) {
  auto s = sheet();
  control(*s, 229)->click();
  sim_.clearRequests();
  QString box;
  whenModal<QDialog>([&box](QDialog* d) {
    typeCode(d, QStringLiteral("guess"));
    // Armed inside the first answer because the box comes up while accept() is still running, and
    // nothing after accept() could close it.
    whenModal<QMessageBox>([&box](QMessageBox* m) {
      box = m->text();
      m->accept();
    });
  });
  s->accept();
  EXPECT_EQ(box, QStringLiteral("Error: Invalid password. Settings will not be saved"));
  EXPECT_EQ(keysWritten(), 0);
  EXPECT_EQ(restarts(), 0);
  // The click on 229 changed the control and nothing else; the board still has no such key.
  EXPECT_FALSE(sim_.key(0, "IsPlotter"));
}

// A change is pending, but no answer is armed, so reject() has to return without a dialog to wait
// for.
TEST_F(AdvancedPageTest, CancelAsksNothing) {
  auto s = sheet();
  control(*s, 229)->click();
  sim_.clearRequests();
  s->reject();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(keysWritten(), 0);
}

TEST(AccessCode, OnlyAConfiguredDigestAcceptsAndOnlyItsCode) {
  const ServiceAccessCode code(ServiceAccessCode::digestOf(QStringLiteral("Abc12345"), 1000));
  EXPECT_TRUE(code.accepts(QStringLiteral("Abc12345")));
  EXPECT_FALSE(code.accepts(QStringLiteral("abc12345"))) << "case-sensitive";
  EXPECT_FALSE(code.accepts(QString()));
  // None of these settings may accept an empty entry: not an empty setting, not a code in plain
  // text, and not a text that merely begins like a digest.
  for (const QString& digest : {QString(), QStringLiteral("Abc12345"), QStringLiteral("pbkdf2-sha256$0$00$00"),
                                QStringLiteral("pbkdf2-sha256$1000$abcd$") + QString(64, QLatin1Char('0'))})
    EXPECT_FALSE(ServiceAccessCode(digest).accepts(QString())) << qPrintable(digest);
  // The same code gives a different digest each time, so digests cannot be compared with each
  // other; accepts() has to do the check.
  EXPECT_NE(ServiceAccessCode::digestOf(QStringLiteral("x"), 1000),
            ServiceAccessCode::digestOf(QStringLiteral("x"), 1000))
      << "salted";
}

// What --digest prints goes into the installation's settings file as it is, and the code is
// then taken there.
TEST(AccessCode, TheSettingPrintedIsTakenAsItIsByTheSettingsFile) {
  const QString setting = ServiceAccessCode::settingOf(QStringLiteral("Abc12345"), 1000);
  ASSERT_FALSE(setting.isEmpty());
  EXPECT_TRUE(setting.contains(QStringLiteral("ServiceAccessCode="))) << qPrintable(setting);
  EXPECT_TRUE(setting.startsWith(u'[')) << "its section first: " << qPrintable(setting);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("machine.ini"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(setting.toUtf8() + '\n');
  // Closed before the registry opens the same path, so the text is on disk when it is read.
  file.close();
  veyra::Registry hive(path, veyra::Registry::Access::ReadOnly);
  // The path and name asked for here must agree with the section and key that settingOf() prints.
  const auto value = hive.value(QStringLiteral("SOFTWARE\\TrevoZul\\Oddrane"), QStringLiteral("ServiceAccessCode"));
  ASSERT_TRUE(value);
  const ServiceAccessCode code(value->toString());
  EXPECT_TRUE(code.configured());
  EXPECT_TRUE(code.accepts(QStringLiteral("Abc12345")));
  EXPECT_FALSE(code.accepts(QStringLiteral("Abc1234")));
  EXPECT_FALSE(ServiceAccessCode(QString()).configured());
}

TEST(CoInstaller, AddsNoPageToAFullRequestAndDefaultsTheRest) {
  vornsim::BoardSimulator sim;
  setBoardTransport(std::make_shared<SimulatorTransport>(&sim));
  DeviceInfoSet set;
  DeviceInfoData data{0};
  EXPECT_EQ(CallbackDeviceCoInstaller(DIF_ADDPROPERTYPAGE_ADVANCED, &set, &data, nullptr), 0u);
  ASSERT_EQ(set.request.pages.size(), 2u);
  EXPECT_EQ(set.request.pages[0]->title(), QStringLiteral("Advanced"));
  EXPECT_EQ(set.request.pages[1]->title(), QStringLiteral("Test"));
  DeviceInfoSet almost;
  // Stops at 19 pages, one below the limit of 20, so the Advanced page fits and the Test page does
  // not.
  for (size_t i = 0; i + 1 < kMaxPropertyPages; ++i)
    almost.request.pages.push_back(std::make_unique<AdvancedPage>(0, ServiceAccessCode({})));
  CallbackDeviceCoInstaller(DIF_ADDPROPERTYPAGE_ADVANCED, &almost, &data, nullptr);
  EXPECT_EQ(almost.request.pages.size(), kMaxPropertyPages) << "the Test page is skipped at 20";
  DeviceInfoSet full;
  for (size_t i = 0; i < kMaxPropertyPages; ++i)
    full.request.pages.push_back(std::make_unique<AdvancedPage>(0, ServiceAccessCode({})));
  CallbackDeviceCoInstaller(DIF_ADDPROPERTYPAGE_ADVANCED, &full, &data, nullptr);
  EXPECT_EQ(full.request.pages.size(), kMaxPropertyPages);
  // For the same request the class installer asks for the default handling, while the device
  // installer answers 0, even for function 7.
  EXPECT_EQ(CallbackClassCoInstaller(DIF_ADDPROPERTYPAGE_ADVANCED, &set, &data, nullptr), ERROR_DI_DO_DEFAULT);
  EXPECT_EQ(CallbackDeviceCoInstaller(7, &set, &data, nullptr), 0u);
  // The transport holds the address of the local simulator, so it is dropped before that goes out
  // of scope.
  setBoardTransport(nullptr);
}

}  // namespace
}  // namespace engraver_board::setup
