#include "app/shell/view_frame_link.h"

#include "app/shell/frame/main_frame.h"
#include "app/views/base_view.h"

namespace veyra::app {
namespace {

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
  for (QObject* o : frame->children())
    if (auto* h = dynamic_cast<LinkHolder*>(o)) return &h->link;
  return &(new LinkHolder(frame))->link;
}

void ViewFrameLink::UpdateZoomCombo(views::BaseView* view, double displayValue, bool simulationDisplay) {
  if (frame_) frame_->UpdateZoomCombo(view, displayValue, simulationDisplay, view->BuildZoomList());
}

void ViewFrameLink::SelectZoomComboItem(int index) {
  if (frame_) frame_->SelectZoomComboItem(index);
}

}  // namespace veyra::app
