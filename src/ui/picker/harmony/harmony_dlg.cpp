/*
 * Turns mouse, combo box and list input into marker angles and a brightness, from which the
 * colours follow. One marker, base_, holds the angle the others are derived from. Changes end in
 * redraw(), which draws the wheel and writes the colours under the markers into the list rows;
 * handOn() then sends the selected row's colour to the pick target. A redraw must therefore come
 * before handOn(), or the previous colour goes out. matchItem() works the other way, from a row's
 * colour to angle and brightness.
 */
#include "harmony_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>

#include "framework/handler_catch.h"
#include "framework/interfaces/color_picker.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_message.h"
#include "ui/dialogs/help_context.h"

namespace veyra::picker::harmony {

namespace {

// Fills the combo box and is indexed by its entry in setCount: entry 2 means 4 markers.
constexpr int kCounts[] = {2, 3, 4, 6};
constexpr int kWheelSide = 260;  // the wheel frame's side; the check box lies below it

}  // namespace

CHarmonyDlg::CHarmonyDlg(QWidget* parent) : CVeyraCenteredDialog(kHarmonyDialog, parent, 0) {
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setWindowTitle(tr("Colour harmony"));
  setWindowIcon(QIcon(QStringLiteral(":/chordhue/harmony.xpm")));
  setProperty("veyraHelpContext", kHarmonyHelp);
  deriveAngles(angles_, count_, base_);
  build();
  // Needs the list that build() creates, so it comes last.
  fillList();
}

// The rows are removed while the list still exists; Qt deletes the child widgets only after this
// body.
CHarmonyDlg::~CHarmonyDlg() { clearList(); }

void CHarmonyDlg::build() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 10, 6, 6);
  // Keeps space free for the wheel and bar, which are painted on the dialog itself and are no
  // widgets.
  grid->addItem(new QSpacerItem(kWheelSide + 20, kWheelSide + 5, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 0, 1, 2);
  countBox_ = new QComboBox(this);
  countBox_->setObjectName(QString::number(kCountId));
  for (int c : kCounts) countBox_->addItem(QString::number(c));
  countBox_->setCurrentIndex(0);
  // The activated signal comes from the user's choice only, so setting the index in code does not
  // rebuild the list.
  connect(countBox_, &QComboBox::activated, this, [this](int entry) {
    VEYRA_HANDLER_TRY
    setCount(entry);
    VEYRA_HANDLER_CATCH
  });
  atOnce_ = new QCheckBox(tr("Apply at once"), this);
  atOnce_->setObjectName(QString::number(kAtOnceId));
  connect(atOnce_, &QCheckBox::clicked, this, [this](bool on) {
    VEYRA_HANDLER_TRY
    if (on) handOn();
    VEYRA_HANDLER_CATCH
  });
  grid->addWidget(atOnce_, 1, 0);
  grid->addWidget(countBox_, 1, 1);
  auto* buttons = new QHBoxLayout;
  auto button = [&](int id, const QString& text, auto&& action) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::number(id));
    buttons->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, action] {
      VEYRA_HANDLER_TRY
      action(this);
      VEYRA_HANDLER_CATCH
    });
  };
  button(kHandOnId, tr("Apply"), [](CHarmonyDlg* d) { d->handOn(); });
  button(kCopyId, tr("Keep colours"), [](CHarmonyDlg* d) { d->copyFirstToThird(); });
  button(kOkId, tr("OK"), [](CHarmonyDlg* d) { d->accept(); });
  button(kCancelId, tr("Cancel"), [](CHarmonyDlg* d) { d->reject(); });
  grid->addLayout(buttons, 2, 0, 1, 2);
  grid->addWidget(makeList(), 0, 2, 3, 1);
}

// The order matters: clearList() removes count_ rows and needs the old count, and the new rows
// must exist before redraw() writes colours into them. Indices past the new count fall back to 0:
// going from 6 to 3 markers with base_ 4 makes marker 0 the base. An entry outside 0..3 counts as
// the first.
void CHarmonyDlg::setCount(int entry) {
  clearList();
  count_ = kCounts[entry < 0 || entry > 3 ? 0 : entry];
  if (base_ >= count_) base_ = 0;
  if (selected_ >= count_) selected_ = 0;
  fillList();
  deriveAngles(angles_, count_, base_);
  redraw();
}

// Without a picker or a pick target it returns quietly and nothing is sent.
void CHarmonyDlg::handOn() {
  ComPtr<IColorPicker> picker;
  DllGetColorPicker(picker.ReleaseAndGetAddressOf());
  if (!picker) return;
  ComPtr<IColorPickTarget> target;
  VEYRA_CHECK(picker->GetPickTarget(target.ReleaseAndGetAddressOf()), picker.Get());
  if (!target) return;
  const Xyz xyz = itemColour(selected_);
  VEYRA_CHECK(target->SetColorXYZ(xyz[0], xyz[1], xyz[2], QString(), QString(), 0), target.Get());
}

// Only the angle and brightness of the match are kept. The redraw samples the wheel again, so the
// row ends up with the wheel's colour there, which may differ from the one set.
void CHarmonyDlg::matchItem(int n) {
  if (n < 1 || n > count_) return;
  selectItem(n - 1);
  base_ = n - 1;
  const WheelMatch match = matchWheel(xyzToPacked(itemColour(n - 1)));
  angles_[base_] = short(match.angle);
  brightness_ = match.brightness;
  deriveAngles(angles_, count_, base_);
  redraw();
}

void CHarmonyDlg::mousePressEvent(QMouseEvent* e) {
  VEYRA_HANDLER_TRY
  if (e->button() != Qt::LeftButton) return;
  const QPoint p = e->position().toPoint();
  const QRect& bar = layout_.bar;
  const int y = pointerY(bar.top(), bar.height(), brightness_);
  const int right = bar.x() + bar.width();
  // An 11 pixel square beside the bar, centred on the pointer: with y at 100 it covers rows 95 to
  // 105.
  if (QRect(right, y - 5, 11, 11).contains(p)) {
    draggingBrightness_ = true;
    grabMouse();
    return;
  }
  if (!layout_.wheel.contains(p)) return;
  const QPoint c = layout_.wheel.center();
  const int grabbed = grabbedMarker(angles_, count_, angleOfPoint(p.x(), p.y(), c.x(), c.y(), angles_[base_]));
  if (grabbed < 0) return;
  // The grabbed marker becomes the base, so the others are derived from it while it is dragged.
  base_ = grabbed;
  draggingMarker_ = true;
  // The grab keeps the moves coming when the cursor leaves the dialog; mouseReleaseEvent gives it
  // back.
  grabMouse();
  VEYRA_HANDLER_CATCH
}

void CHarmonyDlg::mouseMoveEvent(QMouseEvent* e) {
  try {
    if (draggingBrightness_) moveBrightness(e->position().toPoint().y());
    if (draggingMarker_) moveMarker(e->position().toPoint());
  } catch (const CVeyraException&) {
    logCaughtException(VEYRA_SOURCE_FILE, __LINE__,
                       QStringLiteral("Error: Veyra-Exception during CHarmonyDlg::OnMouseMove"));
  } catch (...) {
    logCaughtException(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Error: Exception during CHarmonyDlg::OnMouseMove"));
  }
}

void CHarmonyDlg::moveBrightness(int y) {
  const QRect& bar = layout_.bar;
  // Positions on or beyond the ends are ignored and the last brightness stays. With top 10 and
  // height 240, rows 11 to 249 count.
  if (y <= bar.top() || y >= bar.top() + bar.height()) return;
  brightness_ = brightnessAt(y, bar.top(), bar.top() + bar.height());
  redraw();
  if (atOnce_->isChecked()) handOn();
}

void CHarmonyDlg::moveMarker(QPoint p) {
  const QPoint c = layout_.wheel.center();
  const double angle = angleOfPoint(p.x(), p.y(), c.x(), c.y(), angles_[base_]);
  // Rounds to whole degrees: 41.6 becomes 42.
  angles_[base_] = short(std::trunc(angle + 0.5));
  deriveAngles(angles_, count_, base_);
  redraw();
  if (atOnce_->isChecked()) handOn();
}

void CHarmonyDlg::mouseReleaseEvent(QMouseEvent*) {
  // Released only if a drag took the grab. The button is not checked, so releasing any button ends
  // the drag.
  if (draggingBrightness_ || draggingMarker_) releaseMouse();
  draggingBrightness_ = draggingMarker_ = false;
}

bool CHarmonyDlg::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, kHarmonyHelp)) return true;
  if (controls::ControlMessageEvent::numberOf(e) == kItemColourChanged) {
    VEYRA_HANDLER_TRY
    matchItem(int(static_cast<controls::ControlMessageEvent*>(e)->lParam));
    VEYRA_HANDLER_CATCH
    return true;
  }
  return CVeyraCenteredDialog::event(e);
}

// The colour goes out before hiding; if handOn() throws, hide() is not reached and the dialog
// stays open.
void CHarmonyDlg::accept() {
  VEYRA_HANDLER_TRY
  handOn();
  hide();
  VEYRA_HANDLER_CATCH
}

// Colours already handed on are not taken back, and the markers and rows stay as they are for the
// next showing.
void CHarmonyDlg::reject() { hide(); }

}  // namespace veyra::picker::harmony
