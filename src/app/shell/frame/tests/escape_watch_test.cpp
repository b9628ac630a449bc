// Escape pressed in any window of the main frame sets the program's cancel request, which a
// long operation reads as it works; other keys leave it alone and every key passes on.
#include <QKeyEvent>
#include <QMdiArea>

#include "frame_fixture.h"
#include "platform/cancel_flag.h"

namespace veyra::shell::test {
namespace {

using EscapeWatchOfFrame = FrameFixture;

TEST_F(EscapeWatchOfFrame, EscapeInAWindowOfTheFrameAsksTheRunningOperationToStop) {
  veyra::clearCancel();
  QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QCoreApplication::sendEvent(frame->mdiArea(), &other);
  EXPECT_FALSE(veyra::cancelRequested());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(frame->mdiArea(), &escape);
  EXPECT_TRUE(veyra::cancelRequested());
  veyra::clearCancel();
}

}  // namespace
}  // namespace veyra::shell::test
