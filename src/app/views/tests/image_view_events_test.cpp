// The image view's reactions to its design's events on a counting pipeline: the lock of a
// running command, redraws and their coalescing, events without a pipeline, and a worker's
// burst of events while the view closes.
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <atomic>
#include <thread>

#include "app/views/tests/image_view_fixture.h"
#include "app/views/view_cursors.h"
#include "app/views/view_frame.h"
#include "framework/interfaces/cmd_types.h"

using namespace veyra::views;
using namespace veyra::views::test;

namespace {

// Feeds design events to the image view through its identity object and checks what it draws,
// locks and passes on. Events sent from the test's own thread are handled within the call, though
// redraws wait for the event loop; a worker's events are queued, so they take effect only once
// settle or another wait has run the loop. The counting pipeline and the recording frame show the
// outcome. EventView notes ended commands instead of acting on them.
class RecordingFrame : public ViewFrame {
 public:
  std::vector<std::pair<unsigned int, std::uintptr_t>> messages;
  void SetSuppressedHotKeys(const unsigned int*, const unsigned int*, unsigned short) override {}
  void UpdateZoomCombo(BaseView*, double, bool) override {}
  void SelectZoomComboItem(int) override {}
  unsigned int SoftBorderDistance() override { return 0; }
  void ShowPopupMenu(int, int, QPoint, QWidget*) override {}
  void ViewMessage(unsigned int message, std::uintptr_t wParam) override { messages.push_back({message, wParam}); }
  // Filters by message and keeps the sending order, so a lock followed by an unlock reads as 1, 0.
  std::vector<std::uintptr_t> of(unsigned int message) const {
    std::vector<std::uintptr_t> out;
    for (const auto& [m, w] : messages)
      if (m == message) out.push_back(w);
    return out;
  }
};

class EventView : public TestImageView {
 public:
  using CImageView::m_boBusy;
  using CImageView::m_boZoomSetForSimulation;
  using CImageView::m_inCursorKind;
  std::vector<unsigned int> endedCommands;
  std::vector<QString> endedModules;
  // Copies the text at once, because the record only points at it. A dash stands for a record
  // without a module name, which keeps both lists the same length.
  void OnCommandEnded(_ThreadTerminatedRecord& r) override {
    endedCommands.push_back(r.uiCmdID);
    endedModules.push_back(r.pbstrModuleName ? *r.pbstrModuleName : QStringLiteral("-"));
  }
};

class ImageViewEvents : public ImageViewTest {
 protected:
  void openEvents(bool withPipeline = true) {
    auto v = std::make_unique<EventView>();
    // A second, typed pointer to the view that the fixture owns; it is valid only until view is
    // reset.
    ev = v.get();
    view = std::move(v);
    view->setPattern(design.Get());
    view->setFrame(&frame);
    view->resize(400, 300);
    view->show();
    if (withPipeline) {
      ASSERT_EQ(view->identity().SetRenderPipeline(pipeline.Get()), S_OK);
    }
    // Lets the first paints happen before the calls are cleared, so that tests count only the
    // drawing they cause.
    QCoreApplication::processEvents();
    pipeline->calls.clear();
  }
  // The const is cast away only to fit the sink's signature; the payload is handed over as raw
  // bytes with its size.
  HRESULT inform(_EObserverEvent e, const void* data = nullptr, int size = 0) {
    return view->identity().InformedAction(0, e, static_cast<unsigned char*>(const_cast<void*>(data)), size);
  }
  HRESULT lock(bool locked) {
    // The first byte is the lock state; the other seven are the same for locking and unlocking.
    const unsigned char record[8] = {static_cast<unsigned char>(locked), 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    return inform(ObserverEvent_PatternLockChanged, record, 8);
  }
  // Counts only renders of the whole 400 by 300 view from its corner. Partial redraws do not
  // count, and neither would a full one after a resize.
  size_t fullRenders() const {
    size_t n = 0;
    for (const Block& b : pipeline->of("renderdraw"))
      if (b == Block{"renderdraw", 0, 0, 400, 300}) ++n;
    return n;
  }
  // Several rounds, because work handled in one round may post more for the next.
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }

  RecordingFrame frame;
  EventView* ev = nullptr;
};

// While the flash display is on, the timer's ticks show the flash buffer and the view's own
// image in turn; switched off, the ticks stop.
TEST_F(ImageViewEvents, TheFlashTimerAlternatesTheFlashBufferAndTheImage) {
  openEvents();
  const char on = 1, off = 0;
  ASSERT_EQ(inform(ObserverEvent_FlashDisplayModeChanged, &on, 1), S_OK);
  // Only blocks of the full view size are taken, so that partial repaints cannot upset the
  // alternation.
  const auto drawnWhole = [&] {
    std::vector<std::string> seen;
    for (const Block& b : pipeline->calls)
      if ((b.call == "flash" || b.call == "draw") && b.w == 400 && b.h == 300) seen.push_back(b.call);
    return seen;
  };
  QElapsedTimer waited;
  waited.start();
  while (drawnWhole().size() < 2 && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  // Asserted before the first two entries are read by index. The wait above gives up after 5
  // seconds, so a timer that never ticks fails the test and does not hang it.
  ASSERT_GE(drawnWhole().size(), 2u);
  EXPECT_EQ(drawnWhole()[0], "flash");
  EXPECT_EQ(drawnWhole()[1], "draw");
  ASSERT_EQ(inform(ObserverEvent_FlashDisplayModeChanged, &off, 1), S_OK);
  // A draw that was already on its way may still land here, before the count is taken.
  settle();
  const std::size_t after = drawnWhole().size();
  // Nothing must be drawn for 700 ms, which shows that the timer has stopped and is not merely
  // late.
  waited.restart();
  while (waited.elapsed() < 700) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(drawnWhole().size(), after);
}

TEST_F(ImageViewEvents, LockingMakesTheViewBusyAndUnlockingAppliesAWaitingResize) {
  openEvents();
  ASSERT_EQ(lock(true), S_OK);
  EXPECT_TRUE(ev->m_boBusy);
  EXPECT_EQ(ev->m_inCursorKind, Cursor_Wait);
  EXPECT_EQ(view->cursor().shape(), Qt::WaitCursor);
  view->resize(300, 200);
  const int applied = view->appliedSizes;
  // The condition never comes true, so this waits out the full 250 ms, long enough for the size to
  // have been applied if the view were not busy.
  waitFor([] { return false; }, 250);  // past the 150 ms in which a size settles
  EXPECT_EQ(view->appliedSizes, applied);
  // The widget is already 300 wide, but the view goes on working with 400 while the command runs.
  EXPECT_EQ(view->GetViewWidth(), 400);
  ASSERT_EQ(lock(false), S_OK);
  EXPECT_FALSE(ev->m_boBusy);
  // The waiting size is applied within the unlocking call, exactly once and without another
  // settling time.
  EXPECT_EQ(view->appliedSizes, applied + 1);
  EXPECT_EQ(view->GetViewWidth(), 300);
  EXPECT_NE(view->cursor().shape(), Qt::WaitCursor);
  EXPECT_EQ(frame.of(1184), (std::vector<std::uintptr_t>{1, 0}));
}

TEST_F(ImageViewEvents, LockingGreysTheCloseItemOfTheDesignWindow) {
  QMdiArea area;
  // Made with a plain new because the sub-window takes it over, and the area deletes both at the
  // end of the test.
  auto* v = new EventView;
  v->setPattern(design.Get());
  QMdiSubWindow* sub = area.addSubWindow(v);
  area.show();
  QAction* close = sub->systemMenu()->actions().back();
  // Makes sure that the last entry of the system menu is the close item before its state is
  // judged.
  ASSERT_TRUE(close->text().contains(QStringLiteral("Close")));
  const unsigned char locked[8] = {1};
  v->identity().InformedAction(0, ObserverEvent_PatternLockChanged, const_cast<unsigned char*>(locked), 8);
  EXPECT_FALSE(close->isEnabled());
  const unsigned char unlocked[8] = {0};
  v->identity().InformedAction(0, ObserverEvent_PatternLockChanged, const_cast<unsigned char*>(unlocked), 8);
  EXPECT_TRUE(close->isEnabled());
}

TEST_F(ImageViewEvents, DocChangedRedrawsOnceForABurstAndNotRightAfterASimulationZoom) {
  openEvents();
  for (int i = 0; i < 5; ++i) inform(ObserverEvent_DocChanged);
  // The five events have only posted a redraw so far; the single render appears once the loop
  // runs.
  EXPECT_EQ(fullRenders(), 0u);  // after the events, when the loop runs
  settle();
  EXPECT_EQ(fullRenders(), 1u);
  // The mark swallows one redraw and is cleared by it, so the next event draws again and the count
  // goes from 1 to 2.
  ev->m_boZoomSetForSimulation = true;
  inform(ObserverEvent_DocChanged);
  settle();
  EXPECT_EQ(fullRenders(), 1u);
  EXPECT_FALSE(ev->m_boZoomSetForSimulation);
  inform(ObserverEvent_DocChanged);
  settle();
  EXPECT_EQ(fullRenders(), 2u);
}

TEST_F(ImageViewEvents, EveryReactingEventIsHandledWithoutAPipeline) {
  openEvents(false);
  ASSERT_FALSE(view->IsRenderReady());
  const int events[] = {0,   11,  16, 17, 138, 139, 156, 23,  29,  30,  31,  38,  39,  43,  44,  46,  57, 58,
                        59,  66,  75, 84, 112, 47,  50,  51,  53,  55,  63,  64,  150, 67,  71,  73,  80, 90,
                        128, 146, 92, 93, 103, 104, 134, 135, 136, 147, 151, 159, 160, 161, 162, 163, 169};
  // Guards the list itself: an event dropped by accident while editing would otherwise go
  // unnoticed.
  ASSERT_EQ(std::size(events), 53u);
  // The payloads are as large as the largest record of these events.
  QString module = QStringLiteral("Module");
  // This event needs a real record, since OnCommandEnded reads its fields and follows its pointer.
  // The others get the plain buffer, announced as 8 bytes.
  _ThreadTerminatedRecord ended;
  ended.uiCmdID = 77;
  ended.pbstrModuleName = &module;
  unsigned char payload[64] = {1};
  for (int e : events) {
    const void* data = e == ObserverEvent_ThreadTerminated ? static_cast<const void*>(&ended) : payload;
    const HRESULT hr = inform(_EObserverEvent(e), data, e == ObserverEvent_ThreadTerminated ? sizeof ended : 8);
    // The stub design answers few of its calls: a reaction may fail, but it fails cleanly.
    EXPECT_TRUE(hr == S_OK || hr == E_FAIL) << e;
  }
  settle();
  // The ended command was passed on exactly once although no pipeline was there.
  EXPECT_EQ(ev->endedCommands, std::vector<unsigned int>{77});
  // Those that only use the pipeline succeed without one.
  for (int e : {51, 92, 159, 160, 161, 162, 163, 16, 23, 50})
    EXPECT_EQ(inform(_EObserverEvent(e), payload, 8), S_OK) << e;
  // Events of no reaction, and out of range, are ignored.
  for (int e : {76, 79, 170, 100000}) EXPECT_EQ(inform(_EObserverEvent(e), nullptr, 0), S_OK) << e;
}

TEST_F(ImageViewEvents, AWorkersEventsArriveInOrderWithTheirPayloadCopied) {
  openEvents();
  // The record and its text live on the worker's stack and are gone after the join, so the names
  // checked below can only come from copies made during the calls.
  std::thread worker([&] {
    QString module = QStringLiteral("Blur");
    _ThreadTerminatedRecord ended;
    ended.uiCmdID = 5;
    ended.pbstrModuleName = &module;
    view->identity().InformedAction(0, ObserverEvent_ThreadTerminated, reinterpret_cast<unsigned char*>(&ended),
                                    sizeof ended);
    module = QStringLiteral("gone");  // the sender's text changes once the call returned
    ended.uiCmdID = 6;
    ended.pbstrModuleName = nullptr;
    view->identity().InformedAction(0, ObserverEvent_ThreadTerminated, reinterpret_cast<unsigned char*>(&ended),
                                    sizeof ended);
  });
  // Joining before the loop has run would block for good if the worker's call waited for this
  // thread.
  worker.join();  // the worker did not wait for the view
  EXPECT_TRUE(ev->endedCommands.empty());
  settle();
  // Both records arrive, in the order they were sent, though the same memory was reused for the
  // second.
  EXPECT_EQ(ev->endedCommands, (std::vector<unsigned int>{5, 6}));
  EXPECT_EQ(ev->endedModules, (std::vector<QString>{QStringLiteral("Blur"), QStringLiteral("-")}));
}

TEST_F(ImageViewEvents, ABurstOfTenThousandEventsCostsAtMostTwoFullRenders) {
  openEvents();
  std::thread worker([&] {
    for (int i = 0; i < 10000; ++i) {
      // Every hundredth event changes the lock in turn: i = 0 unlocks, i = 100 locks, and the last
      // one, i = 9900, locks because 99 is odd.
      if (i % 100 == 0) {
        const unsigned char record[8] = {static_cast<unsigned char>((i / 100) % 2)};
        view->identity().InformedAction(0, ObserverEvent_PatternLockChanged, const_cast<unsigned char*>(record), 8);
      } else {
        view->identity().InformedAction(0, ObserverEvent_DocChanged, nullptr, 0);
      }
    }
    // The loop ends on a lock, so without this the view would stay busy and the final check would
    // fail.
    const unsigned char unlocked[8] = {0};
    view->identity().InformedAction(0, ObserverEvent_PatternLockChanged, const_cast<unsigned char*>(unlocked), 8);
  });
  worker.join();
  settle();
  // The upper bound shows that the burst is merged into few redraws, and the lower bound below
  // that it is not lost altogether.
  EXPECT_LE(fullRenders(), 2u);
  EXPECT_GE(fullRenders(), 1u);
  EXPECT_FALSE(ev->m_boBusy);  // the last lock event unlocked
}

TEST_F(ImageViewEvents, AWorkerSendingWhileTheViewClosesNeitherCrashesNorHangs) {
  openEvents();
  // A reference of the test's own keeps the identity alive after the view is gone; the worker goes
  // through it and never touches the view.
  ComPtr<ViewIdentity> identity(&view->identity());
  // Set by the worker and read by this thread, hence atomic.
  std::atomic<bool> started{false};
  std::thread worker([&] {
    for (int i = 0; i < 10000; ++i) {
      const unsigned char record[8] = {static_cast<unsigned char>(i % 2)};
      if (i % 3 == 0)
        identity->InformedAction(0, ObserverEvent_PatternLockChanged, const_cast<unsigned char*>(record), 8);
      else
        identity->InformedAction(0, ObserverEvent_DocChanged, nullptr, 0);
      // Raised early, so that most of the 10000 events are still to be sent when the closing
      // begins.
      if (i == 100) started = true;
    }
  });
  ASSERT_TRUE(waitFor([&] { return started.load(); }));
  QCoreApplication::processEvents();
  view.reset();  // closes while the worker still sends
  worker.join();
  // Runs whatever is still queued, which must do no harm now that its view is gone.
  settle();
  // The identity outlives its view and knows that it is detached, so later events find no view to
  // reach.
  EXPECT_FALSE(identity->attached());
}

}  // namespace
