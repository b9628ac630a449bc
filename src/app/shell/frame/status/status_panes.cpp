// Indicator pictures and pane tooltips, and the frame's indicators: lock, model, busy
// animation and the document counter.
#include "status_panes.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>

#include "app/shell/frame/design_view.h"
#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/frame/status/spectro_calibration.h"
#include "framework/format_values.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_picker.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/spectro_photometer.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/time_registration.h"
#include "framework/veyra_exception.h"
#include "pane_animation.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/veyra_trash.h"

namespace veyra::shell {

QString paneToolTip(int index, const QString& content, bool animating) {
  const auto tip = [](int n) { return textOf(n); };
  switch (index) {
    case pane::Task: return animating ? tip(61464) : QString();
    case pane::Model: return tip(content.isEmpty() ? 61488 : content == QLatin1String(kFullModel) ? 61492 : 61493);
    case pane::Lock: return tip(content.isEmpty() ? 61489 : content == QLatin1String(kPatternUnlocked) ? 61495 : 61494);
    case pane::PositionX: return tip(61465);
    case pane::PositionY: return tip(61466);
    case pane::Spectro:
      return content == QLatin1String(kSpectroUncalibrated)
                 ? QStringLiteral("The spectrophotometer is not calibrated: click here to calibrate it.")
                 : tip(61487);
    default: return {};
  }
}

QPixmap indicatorPicture(const QString& name) {
  QPixmap pixmap(14, 14);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(60, 60, 60));
  if (name == QLatin1String(kSpectroActive) || name == QLatin1String(kSpectroInactive) ||
      name == QLatin1String(kSpectroUncalibrated)) {
    // The instrument: a green lamp while connected, an amber one while it says it is not
    // calibrated, a grey one while not connected.
    const bool active = name == QLatin1String(kSpectroActive);
    const bool uncalibrated = name == QLatin1String(kSpectroUncalibrated);
    p.setPen(active ? QColor(40, 110, 40) : uncalibrated ? QColor(150, 100, 20) : QColor(110, 110, 110));
    p.setBrush(active ? QColor(90, 200, 90) : uncalibrated ? QColor(240, 170, 40) : QColor(190, 190, 190));
    p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
  } else if (name == QLatin1String(kPatternLocked) || name == QLatin1String(kPatternUnlocked)) {
    // A padlock, its shackle open when unlocked.
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(3.5, name == QLatin1String(kPatternLocked) ? 1.5 : -0.5, 7, 8), 0, 180 * 16);
    p.setBrush(name == QLatin1String(kPatternLocked) ? QColor(200, 150, 40) : QColor(170, 200, 120));
    p.drawRect(QRectF(2.5, 6.5, 9, 6));
  } else {
    // The model: a full or a half filled square.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 11, 11));
    p.setBrush(QColor(80, 120, 190));
    p.drawRect(name == QLatin1String(kFullModel) ? QRectF(1.5, 1.5, 11, 11) : QRectF(1.5, 7.5, 11, 5));
  }
  return pixmap;
}

namespace {

// The controls have no meta-object of their own, so the pane is found by its name.
widgets::CVeyraTrash* trashOf(const QWidget* frame) {
  return dynamic_cast<widgets::CVeyraTrash*>(frame->findChild<QWidget*>(QStringLiteral("pane%1").arg(pane::Trash)));
}

// The project of the shown design window's design is the one the user works on: a published
// time registration is told. A registration that takes none (E_NOTIMPL) is passed by; another
// failure is logged, the status shown all the same.
void reportCurrentProject(CVeyraView* view) {
  ComPtr<ITimeRegistration> registration;
  DllGetTimeReg(registration.ReleaseAndGetAddressOf());
  IPattern* design = view ? view->pattern() : nullptr;
  if (!registration || !design) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    ComPtr<IRawData> raw;
    VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
    if (!raw) return;
    GUID project{};
    VEYRA_CHECK(raw->GetProjectIdentification(&project), raw.Get());
    const HRESULT hr = registration->ReportCurrentProject(project);
    if (hr != E_NOTIMPL) VEYRA_CHECK(hr, registration.Get());
  });
}

}  // namespace

void publishTrash(QWidget* frame) {
  if (widgets::CVeyraTrash* trash = trashOf(frame)) DllSetTrash(trash);
}

void withdrawTrash(const QWidget* frame) {
  ComPtr<ITrash> published;
  DllGetTrash(published.ReleaseAndGetAddressOf());
  widgets::CVeyraTrash* own = trashOf(frame);
  if (own && published.Get() == static_cast<ITrash*>(own)) DllReleaseTrash();
}

QLabel* CMainFrame::statusPane(int index) const { return findChild<QLabel*>(QStringLiteral("pane%1").arg(index)); }

void CMainFrame::showPicture(int index, const QString& name) {
  QLabel* label = statusPane(index);
  if (!label) return;
  label->setProperty("content", name);
  if (name.isEmpty())
    label->clear();
  else
    label->setPixmap(indicatorPicture(name));
  label->setToolTip(paneToolTip(index, name));
}

void CMainFrame::ShowLockOf(IPattern* design) {
  bool locked = false;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { locked = designLocked(design); });
  if (locked != designLocked_) SetLockIndicator(locked);
}

void CMainFrame::SetLockIndicator(bool locked) {
  designLocked_ = locked;
  showPicture(pane::Lock, QString::fromLatin1(locked ? kPatternLocked : kPatternUnlocked));
}

void CMainFrame::SetModelIndicator(bool full) {
  if (busy_) return;
  showPicture(pane::Model, QString::fromLatin1(full ? kFullModel : kPartModel));
}

namespace {

// Why a published instrument cannot be used (it does not answer, or its files are missing);
// empty while it answers.
QString notReadyText(ISpectroPhotoMeter* spectro) {
  int area = 0;
  if (!spectro || FAILED(spectro->GetStatusArea(&area)) || area != 0) return {};
  QString why;
  spectro->GetMessage(&why);
  return spectroNotReadyText(why);
}

}  // namespace

// The spectrophotometer's lamp. The colour picker observes the instrument while it is on; that
// flag follows only while a picker is published, so a picker published later still registers.
void CMainFrame::SetSpectroIndicator(bool active) {
  // A connected instrument that says it is not calibrated (it was switched off and on) is shown
  // so: its measurements are refused until it is calibrated. One that does not answer is grey,
  // its tip says why.
  char calibrated = 1;
  QString notReady;
  if (active) {
    ComPtr<ISpectroPhotoMeter> spectro;
    DllGetLumetra(spectro.ReleaseAndGetAddressOf());
    if (spectro && FAILED(spectro->IsCalibrated(&calibrated))) calibrated = 1;
    notReady = notReadyText(spectro.Get());
  }
  const QString name = QString::fromLatin1(!active || !notReady.isEmpty() ? kSpectroInactive
                                           : calibrated                   ? kSpectroActive
                                                                          : kSpectroUncalibrated);
  if (QLabel* label = statusPane(pane::Spectro)) {
    if (label->property("content").toString() != name) showPicture(pane::Spectro, name);
    const QString tip = notReady.isEmpty() ? paneToolTip(pane::Spectro, name) : notReady;
    if (label->toolTip() != tip) label->setToolTip(tip);
  }
  if (active == spectroActive_) return;
  ComPtr<IColorPicker> picker;
  DllGetColorPicker(picker.ReleaseAndGetAddressOf());
  if (!picker) return;
  VEYRA_CHECK(active ? picker->AddToSPMObserver() : picker->RemoveFromSPMObserver(), picker.Get());
  spectroActive_ = active;
}

void CMainFrame::OnSpectroPaneClicked() {
  ComPtr<ISpectroPhotoMeter> spectro;
  DllGetLumetra(spectro.ReleaseAndGetAddressOf());
  if (!spectro) return;
  // No calibration is offered for an instrument that cannot run one.
  if (const QString why = notReadyText(spectro.Get()); !why.isEmpty())
    tellSpectrophotometer(why, MB_OK | MB_ICONWARNING);
  else
    calibrateSpectrophotometer(spectro.Get());
  SetSpectroIndicator(true);
}

void CMainFrame::SetBusyAnimation(bool on) {
  delete busy_;
  busy_ = nullptr;
  if (!on) return;
  QLabel* label = statusPane(pane::Model);
  if (!label) return;
  showPicture(pane::Model, {});
  busy_ = new PaneAnimation(kBusyAnimation, label);
  busy_->repaint();
}

// Pane 3 counts the design windows: the frame's place among them and their number.
void CMainFrame::ShowDocumentStatus(QMdiSubWindow* child) {
  if (child) reportCurrentProject(designViewOf(child));
  QLabel* label = statusPane(pane::Remaining);
  if (!label || progressShown_) return;
  const QList<QMdiSubWindow*> windows = mdi_ ? mdi_->subWindowList() : QList<QMdiSubWindow*>();
  const qsizetype at = child ? windows.indexOf(child) : -1;
  label->setText(at < 0 ? QString() : formatValues(textOf(text::DocumentCounter), {int(at + 1), int(windows.size())}));
  if (windows.isEmpty()) {
    showPicture(pane::Model, {});
    showPicture(pane::Lock, {});
  }
}

void CMainFrame::ShowActiveDocumentStatus() { ShowDocumentStatus(mdi_ ? mdi_->currentSubWindow() : nullptr); }

void CMainFrame::SetStatusPositionX(const QString& text) {
  if (QLabel* label = statusPane(pane::PositionX)) label->setText(text);
}

void CMainFrame::SetStatusPositionY(const QString& text) {
  if (QLabel* label = statusPane(pane::PositionY)) label->setText(text);
}

}  // namespace veyra::shell
