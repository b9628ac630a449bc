#include "ui/dialogs/resizing_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "ui/dialogs/window_placement.h"

namespace veyra::dialogs {

int dialogUnitsX(const QWidget* w, int units) {
  const QFontMetrics m(w->font());
  return (units * m.averageCharWidth() + 2) / 4;
}

int dialogUnitsY(const QWidget* w, int units) {
  const QFontMetrics m(w->font());
  return (units * m.height() + 4) / 8;
}

namespace {

// A dialog without a parent is, for the window manager, the active window's (transient for
// it), so that it stays over that window: Qt names the program's group leader instead, which
// openbox passes over, and a click in the main window buried the dialog under it.
void keepOverActiveWindow(QWidget* dialog) {
  const QWidget* active = QApplication::activeWindow();
  QWindow* own = dialog->windowHandle();
  if (!active || active == dialog || !own || !active->windowHandle()) return;
  own->setTransientParent(active->windowHandle());
}

}  // namespace

CResizingDialog::CResizingDialog(int templateId, QWidget* parent) : QDialog(parent), templateId_(templateId) {
  setObjectName(QString::number(templateId));
  setSizeGripEnabled(true);
}

void CResizingDialog::setSizingEnabled(bool on) {
  sizing_ = on;
  setSizeGripEnabled(on);
  if (layout()) layout()->setSizeConstraint(on ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
}

void CResizingDialog::showEvent(QShowEvent* e) {
  if (!parentWidget()) keepOverActiveWindow(this);
  // Enter belongs to the control that has the focus, never to a button.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  if (!sizing_) {
    if (layout()) {
      layout()->setSizeConstraint(QLayout::SetFixedSize);
      layout()->activate();
    } else {
      setFixedSize(size());
    }
  }
  if (!placed_) {
    placed_ = true;
    if (!restorePlacement(this, GetDialogProfileEntry()) && centring_) {
      const QWidget* over = parentWidget() && !onScreen_ ? parentWidget()->window() : nullptr;
      const QRect area = over ? over->geometry() : (screen() ? screen()->availableGeometry() : QRect());
      if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
    }
  }
  QDialog::showEvent(e);
}

void CResizingDialog::hideEvent(QHideEvent* e) {
  storePlacement(this, GetDialogProfileEntry());
  QDialog::hideEvent(e);
}

void CResizingDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return e->accept();
  QDialog::keyPressEvent(e);
}

CVeyraCenteredResizingDialog::CVeyraCenteredResizingDialog(int templateId, QWidget* parent)
    : CResizingDialog(templateId, parent) {
  setCentring(true);
}

CVeyraCenteredDialog::CVeyraCenteredDialog(int templateId, QWidget* parent, int centringMode)
    : CResizingDialog(templateId, parent) {
  setCentring(true, centringMode != 0);
  setSizingEnabled(false);
}

}  // namespace veyra::dialogs
