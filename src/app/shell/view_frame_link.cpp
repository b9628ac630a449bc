/*
 * Passes what the design views ask for on to the main frame and does nothing when there is no
 * frame. ViewFrameLink::of keeps the link in a LinkHolder among the frame's children, so later
 * calls find the same link and it is destroyed with the frame. Zoom requests and mouse positions
 * go straight through; status messages are either handled at once or queued as an event for the
 * frame.
 */
#include "app/shell/view_frame_link.h"

#include <QCoreApplication>
#include <QThread>

#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_messages.h"
#include "app/shell/frame/main_frame.h"
#include "app/views/base_view.h"
#include "framework/handler_catch.h"

namespace veyra::app {
namespace {

constexpr int kTextHorizontal = 61472, kTextVertical = 61473, kTextPixel = 61481;

class LinkHolder : public QObject {
 public:
  explicit LinkHolder(shell::CMainFrame* frame) : QObject(frame), link(frame) {
    setObjectName(QStringLiteral("ViewFrameLink"));
  }
  ViewFrameLink link;
};

}  // namespace

ViewFrameLink* ViewFrameLink::of(shell::CMainFrame* frame) {
  if (!frame) return nullptr;
  // Searched by dynamic_cast because LinkHolder has no Q_OBJECT, which qobject_cast would need.
  for (QObject* o : frame->children())
    if (auto* h = dynamic_cast<LinkHolder*>(o)) return &h->link;
  return &(new LinkHolder(frame))->link;
}

void ViewFrameLink::UpdateZoomCombo(views::BaseView* view, double displayValue, bool simulationDisplay) {
  // The view is dereferenced for its zoom list, so it must not be null when there is a frame.
  if (frame_) frame_->UpdateZoomCombo(view, displayValue, simulationDisplay, view->BuildZoomList());
}

void ViewFrameLink::SelectZoomComboItem(int index) {
  if (frame_) frame_->SelectZoomComboItem(index);
}

void ViewFrameLink::ViewMessage(unsigned int message, std::uintptr_t wParam) {
  const int number = int(message);
  if (!frame_ || !shell::isStatusMessage(number)) return;
  // -1 (no hint) travels as the all-ones pointer value.
  const auto value = static_cast<long long>(static_cast<std::intptr_t>(wParam));
  // These messages take effect before the call returns and so overtake notices already posted.
  // Called from another thread they are posted as well, because widgets may be touched in their
  // own thread only.
  const bool sent = number == shell::msg::BusyAnimationOn || number == shell::msg::BusyAnimationOff ||
                    number == shell::msg::UpdateInfoWindows;
  if (sent && QThread::currentThread() == frame_->thread())
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { frame_->handleStatusMessage(number, value); });
  else
    QCoreApplication::postEvent(frame_, new shell::FrameMessageEvent(number, value));
}

void ViewFrameLink::ShowMousePosition(QPoint filePixel) {
  if (!frame_) return;
  const QString unit = u' ' + shell::textOf(kTextPixel);
  frame_->SetStatusPositionX(shell::textOf(kTextHorizontal) + u' ' + QString::number(filePixel.x()) + unit);
  frame_->SetStatusPositionY(shell::textOf(kTextVertical) + u' ' + QString::number(filePixel.y()) + unit);
}

}  // namespace veyra::app
