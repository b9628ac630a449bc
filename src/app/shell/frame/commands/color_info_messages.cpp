// The frame messages that start commands: a start posted by a view, and the switches of
// the colour-information window (module 4113) for a view and for the print preview.
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QResizeEvent>

#include "app/shell/frame/design_view.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/frame_messages.h"
#include "app/shell/frame/main_frame.h"
#include "framework/interfaces/veyra_view.h"

namespace veyra::shell {

void CMainFrame::handleFrameMessage(const FrameMessageEvent& m) {
  const auto colorInfo = [this](int mode, CVeyraView* view) {
    StartCommand(module::ColorInfo, mode, nullptr, nullptr, CmdMode_Foreground, view);
  };
  switch (m.message) {
    case msg::StartCommand:
      StartCommand(int(m.wParam), int(m.lParam), nullptr, nullptr, CmdMode_Foreground, nullptr);
      return;
    case msg::ShowColorInfoForView: {
      const QPointer<CVeyraView> view = m.view;
      if (!view) return;  // closed before the message came
      colorInfo(startmode::Dialog, view);
      if (!view) return;
      view->colorInfoShown = true;
      if (IVeyraView* itf = view->veyraView()) itf->DisplayCIDockingWindow(1);
      view->setFocus();
      return;
    }
    case msg::ShowColorInfo: {
      colorInfo(startmode::Dialog, nullptr);
      if (CVeyraView* view = GetActiveVeyraView()) view->colorInfoShown = true;
      return;
    }
    case msg::PrintPreviewColorInfoOn: {
      QPointer<CVeyraView> view = GetActiveVeyraView();
      if (view && view->colorInfoShown) {
        colorInfo(startmode::EndColorInfo, view);
        if (view) view->colorInfoShown = false;
      }
      colorInfo(startmode::ShowPrintPreviewColorInfo, view);
      if (view) view->printPreviewColorInfoShown = true;
      return;
    }
    case msg::PrintPreviewColorInfoOff: printPreviewColorInfoOff(GetActiveVeyraView()); return;
    case msg::PrintPreviewColorInfo: {
      if (!m.wParam) return printPreviewColorInfoOff(GetActiveVeyraView());
      const QPointer<CVeyraView> view = GetActiveVeyraView();
      if (!view || !view->colorInfoEnabled) return;
      colorInfo(startmode::EndColorInfo, view);
      if (!view) return;
      view->colorInfoShown = false;
      colorInfo(startmode::ShowPrintPreviewColorInfo, view);
      if (view) view->printPreviewColorInfoShown = true;
      return;
    }
    default: return;
  }
}

// Back from the print preview: its colour information ends and the view's own window comes
// back when colour information is on for the view.
void CMainFrame::printPreviewColorInfoOff(CVeyraView* active) {
  const QPointer<CVeyraView> view = active;
  if (!view || !view->printPreviewColorInfoShown) return;
  StartCommand(module::ColorInfo, startmode::EndPrintPreviewColorInfo, nullptr, nullptr, CmdMode_Foreground, view);
  if (!view) return;
  view->printPreviewColorInfoShown = false;
  if (!view->colorInfoEnabled) return;
  StartCommand(module::ColorInfo, startmode::ShowColorInfo, nullptr, nullptr, CmdMode_Foreground, view);
  if (!view) return;
  view->colorInfoShown = true;
  if (QMdiSubWindow* child = mdi_->currentSubWindow()) {
    QResizeEvent relayout(child->size(), child->size());
    QCoreApplication::sendEvent(child, &relayout);
  }
}

}  // namespace veyra::shell
