#include "app/shell/childframes/view_frame_link.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_messages.h"
#include "app/shell/frame/main_frame.h"
#include "app/views/base_view.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "platform/com_ptr.h"
#include "services/presker/service_registry.h"

namespace veyra::app {
namespace {

constexpr int kTextHorizontal = 61472, kTextVertical = 61473, kTextPixel = 61481, kTextMillimetre = 61482,
              kTextInch = 61483;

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

void ViewFrameLink::SetSuppressedHotKeys(const unsigned int* keys, const unsigned int* flags, unsigned short count) {
  if (frame_) frame_->SetSuppressedHotKeys(keys, flags, count);
}

void ViewFrameLink::SelectZoomComboItem(int index) {
  if (frame_) frame_->SelectZoomComboItem(index);
}

void ViewFrameLink::ViewMessage(unsigned int message, std::uintptr_t wParam) {
  const int number = int(message);
  if (!frame_ || !shell::isStatusMessage(number)) return;
  // -1 (no hint) travels as the all-ones pointer value.
  const auto value = static_cast<long long>(static_cast<std::intptr_t>(wParam));
  const bool sent = number == shell::msg::BusyAnimationOn || number == shell::msg::BusyAnimationOff ||
                    number == shell::msg::UpdateInfoWindows;
  if (sent && QThread::currentThread() == frame_->thread())
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { frame_->handleStatusMessage(number, value); });
  else
    QCoreApplication::postEvent(frame_, new shell::FrameMessageEvent(number, value));
}

void ViewFrameLink::ShowMousePosition(QPoint filePixel, double resX, double resY) {
  if (!frame_) return;
  // The settings hold the unit every unit proxy shows.
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  _ELengthUnit unit = LengthUnit_Pixel;
  int digits = 2;
  if (settings && FAILED(settings->GetUnit(&unit))) unit = LengthUnit_Pixel;
  if (settings && FAILED(settings->GetAfterComma(&digits))) digits = 2;
  digits = std::clamp(digits, 0, 10);
  const auto value = [&](int pixels, double res) {
    if (unit == LengthUnit_Pixel || !(res > 0)) return QString::number(pixels);
    const double perUnit = unit == LengthUnit_inch ? res * 25.4 : res;
    return QString::number(pixels / perUnit, 'f', digits);
  };
  const int name = unit == LengthUnit_mm ? kTextMillimetre : unit == LengthUnit_inch ? kTextInch : kTextPixel;
  const QString suffix = u' ' + shell::textOf(name);
  frame_->SetStatusPositionX(shell::textOf(kTextHorizontal) + u' ' + value(filePixel.x(), resX) + suffix);
  frame_->SetStatusPositionY(shell::textOf(kTextVertical) + u' ' + value(filePixel.y(), resY) + suffix);
}

}  // namespace veyra::app
