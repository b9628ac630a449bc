/*
 * Hands the requests of the design views to the main frame and to the open information windows.
 * ViewFrameLink::of gives a frame one link, made on first request and kept in a child object of
 * the frame, so Qt's parent ownership ends it with the frame. The plain calls go straight through
 * while frame_ is set and otherwise do nothing or return a default. Messages and mouse positions
 * take a longer way: messages are sorted by kind and thread, positions are formatted in the
 * current length unit, and both can also reach the density and raster windows.
 */
#include "app/shell/childframes/view_frame_link.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <array>

#include "app/shell/dialogs/density_info_dialog.h"
#include "app/shell/dialogs/raster_info_dialog.h"
#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_messages.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/selection_options.h"
#include "app/shell/frame/workspace/workspace_menus.h"
#include "app/views/base_view.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"

namespace veyra::app {
namespace {

constexpr int kTextHorizontal = 61472, kTextVertical = 61473, kTextPixel = 61481, kTextMillimetre = 61482,
              kTextInch = 61483;

// Ties the link's lifetime to the frame: ViewFrameLink is no QObject itself, so this child carries
// it and is deleted with its parent. A pointer to the link must not be used after the frame is
// gone.
class LinkHolder : public QObject {
 public:
  explicit LinkHolder(shell::CMainFrame* frame) : QObject(frame), link(frame) {
    setObjectName(QStringLiteral("ViewFrameLink"));
  }
  ViewFrameLink link;
};

// The pipeline of the frame's active design view, or null.
ComPtr<IRenderPipeline> activePipeline(shell::CMainFrame* frame) {
  ComPtr<IRenderPipeline> pipeline;
  // No active view, a view of another class and a failed call all end as a null pipeline, so
  // callers have one case to test.
  if (auto* view = dynamic_cast<views::BaseView*>(frame->GetActiveVeyraView()))
    if (FAILED(view->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()))) pipeline.Reset();
  return pipeline;
}

// The windows that show what lies under the cursor, those that exist.
std::array<shelldialogs::CInfoListDialog*, 2> infoWindows(QWidget* frame) {
  return {shelldialogs::CDensityInfoDlg::of(frame, false), shelldialogs::CRasterInfoDlg::of(frame, false)};
}

}  // namespace

// Searches the direct children with dynamic_cast, because LinkHolder has no Q_OBJECT macro for
// Qt's own type lookup to use. The first call for a frame creates the holder and later calls find
// that same one.
ViewFrameLink* ViewFrameLink::of(shell::CMainFrame* frame) {
  if (!frame) return nullptr;
  for (QObject* o : frame->children())
    if (auto* h = dynamic_cast<LinkHolder*>(o)) return &h->link;
  return &(new LinkHolder(frame))->link;
}

void ViewFrameLink::ShowPopupMenu(int menu, int, QPoint desktop, QWidget* owner) {
  shell::WorkspaceMenus::show(menu, desktop, owner);
}

void ViewFrameLink::UpdateZoomCombo(views::BaseView* view, double displayValue, bool simulationDisplay) {
  // The zoom list is built from the view here, so view must not be null once there is a frame.
  if (frame_) frame_->UpdateZoomCombo(view, displayValue, simulationDisplay, view->BuildZoomList());
}

void ViewFrameLink::SetSuppressedHotKeys(const unsigned int* keys, const unsigned int* flags, unsigned short count) {
  if (frame_) frame_->SetSuppressedHotKeys(keys, flags, count);
}

void ViewFrameLink::SelectZoomComboItem(int index) {
  if (frame_) frame_->SelectZoomComboItem(index);
}

void ViewFrameLink::ViewMessage(unsigned int message, std::uintptr_t wParam) {
  const int number = int(message);
  // For an update wParam is a plain design pointer on which no reference is taken, so it is used
  // at once and not queued. The message is not used up here: it goes on to the frame as well if
  // isStatusMessage accepts it.
  if (number == shell::msg::UpdateInfoWindows || number == shell::msg::ClearInfoWindows)
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { informInfoWindows(number, reinterpret_cast<IPattern*>(wParam)); });
  if (!frame_ || !shell::isStatusMessage(number)) return;
  // -1 (no hint) travels as the all-ones pointer value.
  const auto value = static_cast<long long>(static_cast<std::intptr_t>(wParam));
  // A direct call is made only on the frame's own thread, since widgets may not be touched from
  // another one. A busy notice from a worker thread is therefore posted like the rest, and Qt's
  // event queue then owns the event.
  const bool sent = number == shell::msg::BusyAnimationOn || number == shell::msg::BusyAnimationOff;
  if (sent && QThread::currentThread() == frame_->thread())
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { frame_->handleStatusMessage(number, value); });
  else
    QCoreApplication::postEvent(frame_, new shell::FrameMessageEvent(number, value));
}

// The density and raster windows follow the mouse over a design, and read "------" once it
// left.
void ViewFrameLink::informInfoWindows(int message, IPattern* design) {
  if (!frame_) return;
  auto* density = shelldialogs::CDensityInfoDlg::of(frame_, false);
  auto* raster = shelldialogs::CRasterInfoDlg::of(frame_, false);
  if (message == shell::msg::UpdateInfoWindows) {
    auto* view = dynamic_cast<views::BaseView*>(frame_->GetActiveVeyraView());
    const ComPtr<IRenderPipeline> pipeline = activePipeline(frame_);
    if (density) density->UpdateInfo(design, pipeline.Get());
    // The raster window also needs the view's identity, so it is left alone without an active
    // view, while the density window is still updated with a null pipeline.
    if (raster && view) raster->UpdateInfo(design, &view->identity(), pipeline.Get());
    return;
  }
  const QString none = QStringLiteral("------");
  for (shelldialogs::CInfoListDialog* window : infoWindows(frame_)) {
    if (!window) continue;
    window->SetPositionX(none, 0);
    window->SetPositionY(none, 0);
    window->ShowNoData(none);
  }
}

int ViewFrameLink::StartCommand(int moduleNr, int startMode, void* parameter, int cmdMode) {
  // Without a frame the start reports -1.
  return frame_ ? frame_->StartCommand(moduleNr, startMode, parameter, nullptr, _ECmdMode(cmdMode), nullptr) : -1;
}

void ViewFrameLink::ShowCommandImage(int command, int imageCommand) {
  if (frame_) frame_->SetMenuButtonImage(command, imageCommand);
}

void ViewFrameLink::EnableSelectionOptionsForTool(bool enable) {
  if (frame_) frame_->EnableSelectionOptionsForTool(enable);
}

void ViewFrameLink::ShowSelectionOptionDialog() {
  if (frame_) frame_->ShowSelectionOptionDialog();
}

// The frame's selection-option window, or the defaults while it does not exist.
views::SelectionOptions ViewFrameLink::selectionOptions() {
  shell::SelectionOptions* w = frame_ ? frame_->selectionOptions() : nullptr;
  // Covers both a missing frame and a missing window.
  if (!w) return {};
  return {.value = w->GetValue(),
          .option = w->GetSliderValue(),
          .checked = w->IsChecked(),
          .distance = w->GetAmount(),
          .mode = w->mode()};
}

// The window measures its distances across: the horizontal resolution.
void ViewFrameLink::SetSelectionResolution(double resX, double) {
  if (shell::SelectionOptions* w = frame_ ? frame_->selectionOptions() : nullptr) w->SetResolution(resX);
}

void ViewFrameLink::ShowMousePosition(QPoint filePixel, double resX, double resY) {
  if (!frame_) return;
  // The settings hold the unit every unit proxy shows.
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  _ELengthUnit unit = LengthUnit_Pixel;
  int digits = 2;
  // A failed read falls back to the default again, in case the call changed the variable before it
  // failed.
  if (settings && FAILED(settings->GetUnit(&unit))) unit = LengthUnit_Pixel;
  if (settings && FAILED(settings->GetAfterComma(&digits))) digits = 2;
  // Keeps a stored setting from asking for a negative or absurdly long fraction.
  digits = std::clamp(digits, 0, 10);
  const auto value = [&](int pixels, double res) {
    // The negated test also catches NaN, so the division below is reached only with a positive
    // resolution.
    if (unit == LengthUnit_Pixel || !(res > 0)) return QString::number(pixels);
    // The resolution counts pixels per millimetre, hence the factor 25.4 for inches. At 30 pixels
    // per millimetre, pixel 120 reads 4.00 in millimetres and 120 / 762 = 0.16 in inches, with two
    // decimals.
    const double perUnit = unit == LengthUnit_inch ? res * 25.4 : res;
    return QString::number(pixels / perUnit, 'f', digits);
  };
  const int name = unit == LengthUnit_mm ? kTextMillimetre : unit == LengthUnit_inch ? kTextInch : kTextPixel;
  const QString suffix = u' ' + shell::textOf(name);
  const QString x = shell::textOf(kTextHorizontal) + u' ' + value(filePixel.x(), resX) + suffix;
  const QString y = shell::textOf(kTextVertical) + u' ' + value(filePixel.y(), resY) + suffix;
  frame_->SetStatusPositionX(x);
  frame_->SetStatusPositionY(y);
  // The windows get the finished text together with the raw file pixel, which does not depend on
  // the unit.
  for (shelldialogs::CInfoListDialog* window : infoWindows(frame_)) {
    if (!window) continue;
    window->SetPositionX(x, filePixel.x());
    window->SetPositionY(y, filePixel.y());
  }
}

}  // namespace veyra::app
