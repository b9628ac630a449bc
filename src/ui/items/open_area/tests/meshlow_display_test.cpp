// The open-area window and its component offscreen on real test designs with the real
// observer service: the rows listed, the scan's values shown and stored, the count display,
// the stored values after saving and opening again, a cancelled scan, and the component's
// observation (package changes, events of other sources, a worker's removal of a screen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <thread>

#include "framework/error_display_hook.h"
#include "framework/interfaces/color_text_item.h"
#include "framework/observer_events.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "testsupport/scan_design.h"
#include "ui/items/open_area/meshlow_display.h"
#include "ui/items/open_area/meshlow_dlg.h"
#include "ui/items/open_area/open_area_scan.h"
#include "ui/items/open_area/scan_progress_dlg.h"

namespace veyra::open_area::test {
namespace meshlow_display_test {
namespace {

// A list row as its item reports it. In percent mode value is in thousandths, so 12500 with the
// unit "%" reads as 12.5; in count mode it is the pixel count and the unit is empty.
struct Row {
  short screen;
  std::uint64_t value;
  double percentage;
  QString unit;
};

// Rows come in list order. The getters' results are not checked, but r starts zeroed, so nothing
// is carried over from the row before.
std::vector<Row> rowsOf(CMeshlowDlg* d) {
  std::vector<Row> rows;
  for (int i = 0; i < d->itemCount(); ++i) {
    IColorTextItem* item = d->itemAt(i);
    Row r{};
    item->GetScreenNr(&r.screen);
    item->GetValue(&r.value);
    item->GetPercentage(&r.percentage);
    item->GetUnit(&r.unit);
    rows.push_back(r);
  }
  return rows;
}

std::vector<short> screensOf(CMeshlowDlg* d) {
  std::vector<short> s;
  for (const Row& r : rowsOf(d)) s.push_back(r.screen);
  return s;
}

// Starts at -1, which is no share, so a call that writes nothing can't pass for a stored 0.
double storedOpenArea(IPattern* design, unsigned short screen) {
  ComPtr<IScreenInfo> info;
  design->GetScreenInfo(info.ReleaseAndGetAddressOf());
  double v = -1;
  info->GetMeshlow(screen, &v);
  return v;
}

// Gives each test its own design of 60 × 40 pixels with the ground and three screens, and a
// display already set to it. Tests that replace or end the design must leave the design member
// holding the live one or null, because TearDown() destroys what it finds there.
class OpenAreaWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    // Error records are collected as numbers instead of being displayed. The list is a static
    // because the handler captures nothing, and it is cleared here since it outlives a single
    // test.
    previous_ = setErrorRecordDisplay([](const _QVComError& r) { shown().push_back(r.inErrNumber); });
    shown().clear();
    // Set before the display exists, so that the window it makes becomes a child of mainWindow.
    CMeshlowDisplay::setParentForTests(&mainWindow);
    design = makeScanDesign(dir.filePath("areas.ziz"), {60, 40, 3});
    ASSERT_EQ(createInstance<IMeshlowDisplay>(CLSID_MeshlowDisplay, display.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(display->SetPattern(design.Get()), S_OK);
  }
  void TearDown() override {
    // The display lets go of its interfaces before the design is destroyed, so that it holds no
    // reference to a design that has ended.
    if (display) display->ReleaseAllComPointers();
    display.Reset();
    if (design) design->Destroy();
    // mainWindow goes with the fixture, so the static parent must not keep pointing to it.
    CMeshlowDisplay::setParentForTests(nullptr);
    setErrorRecordDisplay(previous_);
  }
  static std::vector<int>& shown() {
    static std::vector<int> s;
    return s;
  }
  // The design's events may come from its own thread: they are handled once queued ones run.
  static void pump() {
    // Several rounds, because handling one event can queue another. A round ends when nothing is
    // pending or after about 20 ms, so this does not wait for events that come later.
    for (int i = 0; i < 5; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  CMeshlowDisplay* component() const { return static_cast<CMeshlowDisplay*>(display.Get()); }
  CMeshlowDlg* window() const { return component()->window(); }
  static unsigned long idOf(IUnknown* object) {
    ComPtr<IObserverSink> sink;
    queryInterface(object, &sink);
    unsigned long id = 0;
    sink->GetObserverID(&id);
    return id;
  }
  ComPtr<IColorInfo> colours() const {
    ComPtr<IColorInfo> info;
    design->GetColorInfo(info.ReleaseAndGetAddressOf());
    return info;
  }
  // Hands an event straight to the display's sink under the source's observer ID, without the
  // observer service. The length is in bytes: {0, 2}, package 0 and screen 2, goes over as 4.
  void tell(IUnknown* source, _EObserverEvent event, std::vector<unsigned short> data) {
    display.Get();
    ComPtr<IObserverSink> sink;
    queryInterface(display.Get(), &sink);
    sink->InformedAction(idOf(source), event, reinterpret_cast<unsigned char*>(data.data()), int(data.size() * 2));
  }

  QWidget mainWindow;
  QTemporaryDir dir;
  ComPtr<IPattern> design;
  ComPtr<IMeshlowDisplay> display;
  ErrorRecordDisplay previous_ = nullptr;
};

TEST_F(OpenAreaWindow, ShowingTwiceMakesOneWindowListingTheScreensInOrder) {
  ASSERT_EQ(display->ShowDialog(), S_OK);
  CMeshlowDlg* first = window();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->parentWidget(), &mainWindow);
  EXPECT_FALSE(first->windowIcon().isNull());
  EXPECT_EQ(screensOf(first), (std::vector<short>{0, 1, 2, 3})) << "the ground and the screens";
  // Emptied by hand, so that the four rows found below can come only from the second ShowDialog().
  first->emptyList();
  ASSERT_EQ(display->ShowDialog(), S_OK);
  EXPECT_EQ(window(), first);
  EXPECT_EQ(first->itemCount(), 4) << "listed again";
  // The refusal shows twice: as the call's result and as the number kept in the display's own
  // error interface.
  EXPECT_EQ(display->SetPattern(nullptr), E_FAIL);
  ComPtr<IQVError> errors;
  queryInterface(display.Get(), &errors);
  int number = 0;
  errors->GetError(&number);
  EXPECT_EQ(number, 4551);
}

// Before a scan the window shows the stored open areas with counts of 0; the scan shows and
// stores its own, and the count display switches between counts and shares.
TEST_F(OpenAreaWindow, TheScanShowsAndStoresTheOpenAreas) {
  ComPtr<IScreenInfo> info;
  design->GetScreenInfo(info.ReleaseAndGetAddressOf());
  info->SetMeshlow(2, 12.5);
  // Cleared after the preparation above, so that the flag found set further down comes from the
  // scan.
  design->SetModifiedFlag(0);
  display->ShowDialog();
  CMeshlowDlg* w = window();
  for (const Row& r : rowsOf(w)) {
    EXPECT_EQ(r.value, 0u) << r.screen;
    EXPECT_NEAR(r.percentage, r.screen == 2 ? 12.5 : 0.0, 1e-9) << r.screen;
    EXPECT_EQ(r.unit, QStringLiteral("%"));
  }
  // The reference values: the same scan run directly, with no progress function and so no stop.
  const ScanTables t = scanOpenAreas(design.Get(), false, nullptr);
  // The scan runs inside click(), so its results can be read as soon as this returns.
  w->computeButton()->click();
  EXPECT_FALSE(w->progressWindow()) << "the progress window goes with the scan";
  const std::vector<Row> percents = rowsOf(w);
  for (const Row& r : percents) {
    const auto s = static_cast<unsigned short>(r.screen);
    EXPECT_EQ(r.value, shownNumber(t.counts[s], t.total, true)) << s;
    EXPECT_NEAR(r.percentage, percentOf(t.sum(s), t.total), 1e-9) << s;
    EXPECT_NEAR(storedOpenArea(design.Get(), s), r.percentage, 1e-9) << s;
  }
  EXPECT_NEAR(w->inkCoverage(), fieldShare(t.inked, t.total), 0.0005) << t.inked << " of " << t.total;
  EXPECT_NEAR(w->coveredArea(), fieldShare(t.covered, t.total), 0.0005) << t.covered << " of " << t.total;
  char modified = 0;
  design->GetModifiedFlag(&modified);
  EXPECT_TRUE(modified) << "closing asks to save";
  // Counts, then shares again: the numbers change, the percentages stay.
  const QString percentLabel = w->countLabel()->text();
  // Sent to the label itself; the same event sent a second time below switches back.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(w->countLabel(), &press);
  EXPECT_FALSE(w->percentMode());
  EXPECT_EQ(w->countLabel()->text(), QStringLiteral("pixel"));
  for (const Row& r : rowsOf(w)) {
    EXPECT_EQ(r.value, t.counts[std::size_t(r.screen)]);
    EXPECT_TRUE(r.unit.isEmpty());
  }
  QApplication::sendEvent(w->countLabel(), &press);
  EXPECT_EQ(w->countLabel()->text(), percentLabel);
  const std::vector<Row> again = rowsOf(w);
  ASSERT_EQ(again.size(), percents.size());
  // Compared exactly, without a tolerance: switching the display there and back must restore the
  // very same numbers.
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].value, percents[i].value);
    EXPECT_EQ(again[i].percentage, percents[i].percentage);
  }
  // With the minimum dot some dots stop counting as open.
  w->minimumDotCheck()->click();
  w->computeButton()->click();
  // The check was clicked on before the second scan, so what the window stored for screen 3 must
  // match a direct scan with minimumDot true.
  const ScanTables minimum = scanOpenAreas(design.Get(), true, nullptr);
  EXPECT_NEAR(storedOpenArea(design.Get(), 3), percentOf(minimum.sum(3), minimum.total), 1e-9);
  EXPECT_TRUE(shown().empty());
}

TEST_F(OpenAreaWindow, ASavedScanIsShownAgainWithoutCounts) {
  display->ShowDialog();
  window()->computeButton()->click();
  const std::vector<Row> scanned = rowsOf(window());
  const QString path = dir.filePath(QStringLiteral("saved.ziz"));
  ASSERT_EQ(design->SaveFile(path), S_OK);
  // The display goes first, so that the design can be closed and destroyed with nothing of the
  // window still holding it. A new pattern object then reads the file, and the values below can't
  // come from memory.
  display->ReleaseAllComPointers();
  display.Reset();
  design->CloseFile(0);
  design->Destroy();
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(design->SetName(path), S_OK);
  ASSERT_EQ(design->OpenFile(PatternAccess_ReadWrite), S_OK);
  ASSERT_EQ(createInstance<IMeshlowDisplay>(CLSID_MeshlowDisplay, display.ReleaseAndGetAddressOf()), S_OK);
  display->SetPattern(design.Get());
  display->ShowDialog();
  const std::vector<Row> reopened = rowsOf(window());
  ASSERT_EQ(reopened.size(), scanned.size());
  for (std::size_t i = 0; i < reopened.size(); ++i) {
    EXPECT_EQ(reopened[i].screen, scanned[i].screen);
    // The pixel counts live in the window and are not in the file; the open areas are.
    EXPECT_EQ(reopened[i].value, 0u);
    // A wider tolerance than the 1e-9 used for values in memory, as the file keeps fewer digits.
    EXPECT_NEAR(reopened[i].percentage, scanned[i].percentage, 1e-4) << "as the file keeps them";
  }
}

// Escape in the progress window stops the scan: the lines so far count, shares of the whole.
TEST_F(OpenAreaWindow, EscapeStopsTheScanWithThePartScanned) {
  display->ShowDialog();
  CMeshlowDlg* w = window();
  QTimer::singleShot(0, w, [w] {
    ASSERT_TRUE(w->progressWindow());
    EXPECT_TRUE(w->progressWindow()->isModal());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w->progressWindow(), &esc);
  });
  w->computeButton()->click();
  // The line during which the stop was asked for is still evaluated, so something must have been
  // counted.
  std::uint64_t counted = 0;
  for (const Row& r : rowsOf(w)) counted += w->pixelCount(static_cast<unsigned short>(r.screen));
  EXPECT_GT(counted, 0u);
  EXPECT_LT(w->pixelCount(0), 60u * 40u / 2) << "only the first lines";
  EXPECT_LT(w->coveredArea(), 50.0);
}

// A design that ends while its window shows it is let go of, its colour information too: a
// held one would outlive the design.
TEST_F(OpenAreaWindow, ADesignThatEndsIsLetGoOf) {
  display->ShowDialog();
  ASSERT_EQ(window()->itemCount(), 4);
  QStringList held;
  // Listens only while the design ends, for log lines that report references still held. It
  // captures held by reference, so the handler before it has to be put back before this test
  // returns.
  const auto previous = setPlatformLogHandler([&](LogLevel, const char*, int, const QString& text) {
    if (text.contains(QStringLiteral("outstanding reference"))) held << text;
  });
  design->Destroy();
  // Already destroyed, so TearDown() must not find it.
  design = nullptr;
  // The end of the design may reach the display through queued events; the list is empty only
  // after they have run.
  pump();
  setPlatformLogHandler(previous);
  EXPECT_TRUE(held.isEmpty()) << held.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(window()->itemCount(), 0);
  EXPECT_FALSE(component()->observesDesign());
}

TEST_F(OpenAreaWindow, AnotherPackageHidesTheWindowAndEndsTheObservation) {
  ComPtr<IPattern> two = makeScanDesign(dir.filePath("two.ziz"), {60, 40, 3, CompressMode_Compressed, 2, true, true});
  // The design from SetUp() is ended here and the member takes the new one, which TearDown() will
  // destroy.
  design->Destroy();
  design = two;
  ASSERT_EQ(display->SetPattern(design.Get()), S_OK);
  display->ShowDialog();
  CMeshlowDlg* w = window();
  // The ground and five screens.
  ASSERT_EQ(w->itemCount(), 6);
  // A removal in the first package while another is current still takes the row out; the
  // same event from the design (not its colour information) changes nothing.
  design->SetCurrentPackage(1, 0);
  tell(design.Get(), ObserverEvent_RemoveScreen, {0, 2});
  EXPECT_EQ(w->itemCount(), 6);
  tell(colours().Get(), ObserverEvent_RemoveScreen, {0, 2});
  EXPECT_EQ(screensOf(w), (std::vector<short>{0, 1, 3, 4, 5}));
  // One number is 2 bytes and lacks the screen, so the event must be passed over rather than read
  // beyond its data.
  tell(colours().Get(), ObserverEvent_RemoveScreen, {0});
  EXPECT_EQ(w->itemCount(), 5) << "data too short";
  // Back to the first package, so that the next call is a real change from 0 to 1.
  design->SetCurrentPackage(0, 0);
  design->SetCurrentPackage(1, 1);
  pump();
  EXPECT_EQ(w->itemCount(), 0);
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(component()->observesDesign());
  ComPtr<IObserving> observing;
  queryInterface(design.Get(), &observing);
  ComPtr<IObserverSink> sink;
  queryInterface(display.Get(), &sink);
  // E_FAIL here means the service no longer knew the sink: the display had withdrawn it, not
  // merely forgotten the design.
  EXPECT_EQ(observing->RemoveObserver(sink.Get()), E_FAIL) << "no sink left with the service";
  // Returning to the first package must not bring the rows back, since the observation ended with
  // the change away from it.
  design->SetCurrentPackage(0, 1);
  pump();
  EXPECT_EQ(w->itemCount(), 0) << "not observed";
  // Setting the same design again is enough to resume observing; the rows then return with the
  // package change, without another ShowDialog().
  ASSERT_EQ(display->SetPattern(design.Get()), S_OK);
  EXPECT_TRUE(component()->observesDesign());
  design->SetCurrentPackage(1, 0);
  design->SetCurrentPackage(0, 1);
  pump();
  EXPECT_EQ(w->itemCount(), 6) << "observed again";
}

// A worker removes a screen: the row goes on the window's thread, soon.
TEST_F(OpenAreaWindow, AWorkersRemovalReachesTheListOnTheWindowsThread) {
  display->ShowDialog();
  CMeshlowDlg* w = window();
  ASSERT_EQ(w->itemCount(), 4);
  ComPtr<IColorInfo> info = colours();
  // The thread holds its own reference to the colour information through the captured copy.
  std::thread worker([info] { ASSERT_EQ(info->RemoveScreen(0, 2), S_OK); });
  // The removal itself is done after the join, but the row can go only when this thread handles
  // its events. Hence the loop below, which waits up to 10 seconds for the count to change instead
  // of relying on pump().
  worker.join();
  QElapsedTimer clock;
  clock.start();
  while (w->itemCount() == 4 && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(w->itemCount(), 3);
  EXPECT_TRUE(shown().empty());
}

TEST_F(OpenAreaWindow, CloseEmptiesTheListAndStopsObserving) {
  display->ShowDialog();
  CMeshlowDlg* w = window();
  // The buttons are found by control number as object name; 2 is Close.
  w->findChild<QPushButton*>(QStringLiteral("2"))->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->itemCount(), 0);
  EXPECT_FALSE(component()->observesDesign());
  EXPECT_FALSE(component()->observesColorInfo());
  display->SetPattern(design.Get());
  display->ShowDialog();
  // Close hides the window without destroying it, so the same one comes back and is filled again.
  EXPECT_EQ(window(), w);
  EXPECT_EQ(w->itemCount(), 4);
}

TEST(OpenAreaNumbers, SharesAndShownNumbers) {
  // 1 × 100000 / 3 is 33333.3, rounded down; 1 × 100000 / 200000 below is exactly 0.5 and goes up
  // to 1.
  EXPECT_EQ(shownNumber(1, 3, true), 33333u);
  EXPECT_EQ(shownNumber(1, 8, true), 12500u);
  EXPECT_EQ(shownNumber(1, 200000, true), 1u) << "half up";
  EXPECT_EQ(shownNumber(7, 0, true), 0u) << "no pixels";
  EXPECT_EQ(shownNumber(7, 9, false), 7u);
  EXPECT_EQ(fieldShare(10, 10), 100.0);
  // The share is 99.999999 %, which three decimals would round to 100.000; it is held at 99.999
  // because one pixel is missing.
  EXPECT_EQ(fieldShare(99999999, 100000000), 99.999) << "100 only for every pixel";
  EXPECT_EQ(fieldShare(3, 0), 0.0);
}

}  // namespace
}  // namespace meshlow_display_test
}  // namespace veyra::open_area::test
