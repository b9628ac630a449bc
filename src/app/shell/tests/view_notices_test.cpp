// The design views' notices in the main frame's status bar: the lock of a running command
// from a real design through its window's view, a memory reorganisation, the entire-model
// flag and a tool's status hint.
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <tuple>

#include "app/shell/childframes/child_frame.h"
#include "app/shell/childframes/design_window_view.h"
#include "app/shell/childframes/view_frame_link.h"
#include "app/shell/documents/doc_template.h"
#include "app/shell/documents/doc_window.h"
#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_messages.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/status/pane_animation.h"
#include "app/shell/tests/frame_document_fixture.h"
#include "framework/interfaces/pattern_cmds.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/color_picker_fake.h"

namespace veyra::app {
namespace view_notices_test {
namespace {

class ViewNoticesTest : public FrameDocumentTest {
 protected:
  QLabel* pane(int i) const { return frame.findChild<QLabel*>(QStringLiteral("pane%1").arg(i)); }
  QString content(int i) const { return pane(i)->property("content").toString(); }
  static void drain() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
};

TEST_F(ViewNoticesTest, ALockedDesignShowsInTheLockPaneAndGreysItsWindowsClose) {
  CDocWindow* w = docs.OpenDocumentFile(savedDesign(QStringLiteral("locked.ziz")));
  ASSERT_NE(w, nullptr);
  drain();
  ComPtr<IPatternCmds> cmds;
  ASSERT_EQ(queryInterface(w->document().pattern(), cmds.ReleaseAndGetAddressOf()), S_OK);
  QAction* close = w->systemMenu()->actions().back();

  ASSERT_EQ(cmds->LockByCmd(7), S_OK);
  drain();
  EXPECT_EQ(content(5), QStringLiteral("PATTERNLOCKED"));
  EXPECT_FALSE(close->isEnabled());
  EXPECT_TRUE(w->childFrame().view()->IsBusy());

  ASSERT_EQ(cmds->LockByCmd(kNoCmdID), S_OK);
  drain();
  EXPECT_EQ(content(5), QStringLiteral("PATTERNUNLOCKED"));
  EXPECT_TRUE(close->isEnabled());
}

TEST_F(ViewNoticesTest, ReorganisationModelAndHintReachTheirPanes) {
  views::ViewFrame* link = ViewFrameLink::of(&frame);
  ASSERT_NE(link, nullptr);
  const auto animation = [&] { return pane(4)->findChild<shell::PaneAnimation*>() != nullptr; };

  // Sent: the animation runs before the call returns, and the model waits behind it.
  link->ViewMessage(1185, 0);
  EXPECT_TRUE(animation());
  link->ViewMessage(1192, 1);
  drain();
  EXPECT_EQ(content(4), QString());
  link->ViewMessage(1186, 0);
  EXPECT_FALSE(animation());
  // Posted notices show in their order.
  link->ViewMessage(1192, 1);
  link->ViewMessage(1192, 0);
  EXPECT_EQ(content(4), QString());
  drain();
  EXPECT_EQ(content(4), QStringLiteral("PARTMODEL"));

  link->ViewMessage(0x509, 57349);
  drain();
  EXPECT_EQ(frame.statusBar()->currentMessage(), shell::textOf(57349));
  link->ViewMessage(0x509, std::uintptr_t(-1));
  drain();
  EXPECT_EQ(frame.statusBar()->currentMessage(), QString());
  // A number that is no notice changes nothing.
  link->ViewMessage(0x4A5, 0);
  drain();
  EXPECT_EQ(content(4), QStringLiteral("PARTMODEL"));
}

// The lamp follows every message; the published colour picker observes the instrument once
// while it is on, and a second "on" registers it no second time.
TEST_F(ViewNoticesTest, TheSpectrophotometerMessageSwitchesItsLampAndThePickersObserving) {
  ComPtr<veyra::test::FakeColorPicker> picker = makeComObject<veyra::test::FakeColorPicker>();
  DllSetColorPicker(picker.Get());
  for (const auto& [on, picture, observing] :
       {std::tuple{1, "LUMETRAACTIVE", 1}, std::tuple{1, "LUMETRAACTIVE", 1}, std::tuple{0, "LUMETRADEACTIVE", 0}}) {
    QCoreApplication::postEvent(&frame, new shell::FrameMessageEvent(0x4AA, on));
    drain();
    EXPECT_EQ(content(8), QLatin1String(picture)) << on;
    EXPECT_EQ(picker->spmObserving, observing) << on;
  }
  DllReleaseColorPicker();
}

}  // namespace
}  // namespace view_notices_test
}  // namespace veyra::app
