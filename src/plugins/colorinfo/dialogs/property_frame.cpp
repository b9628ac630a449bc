// What the property windows share: help, moves told to the page, Cancel for Escape and the
// close box, and the making of their controls.
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMoveEvent>
#include <QPushButton>

#include "framework/handler_catch.h"
#include "framework/interfaces/glidery_ctrl.h"
#include "framework/interfaces/single_color.h"
#include "funclib/design_utils/name_checks.h"
#include "package_dialog.h"
#include "package_page_p.h"
#include "platform/com_ptr.h"
#include "property_windows.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/dialogs/help_context.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::colorinfo {

// page is both the parent and the raw pointer that design() and package() follow without a test,
// so it must be valid and outlive the window.
CPropertyWindow::CPropertyWindow(int templateId, int helpContext, CPackageDialog* page)
    : dialogs::CResizingDialog(templateId, page), page_(page), helpContext_(helpContext) {
  setObjectName(QString::number(templateId));
  setModal(false);
  setSizingEnabled(false);
}

CPropertyWindow::~CPropertyWindow() = default;

// A help context of 0 switches both help branches off, and the event goes straight to the base
// class. Returning true ends the handling here.
bool CPropertyWindow::event(QEvent* e) {
  if (helpContext_ && dialogs::handleHelpKey(e, helpContext_)) return true;
  if (helpContext_ && e->type() == QEvent::WhatsThis) {
    dialogs::openHelpContext(helpContext_);
    return true;
  }
  return dialogs::CResizingDialog::event(e);
}

// Qt centres a dialog on every showing until it has been moved: a window opened again stays
// where it was.
void CPropertyWindow::showEvent(QShowEvent* e) {
  dialogs::CResizingDialog::showEvent(e);
  // Set after the base handler has run, so that the first showing can still be centred.
  setAttribute(Qt::WA_Moved, true);
}

// A window reports where its left and top edge went: the page places it there again.
void CPropertyWindow::moveEvent(QMoveEvent* e) {
  dialogs::CResizingDialog::moveEvent(e);
  // The derived windows set closed_ before they hide and clear it once they are shown, so moves
  // made around hiding and showing are not reported as the user's.
  if (closed_ || !moveReport_ || !isVisible()) return;
  try {
    moveReport_(pos());
  } catch (...) {
    // The exception ends here because Qt does not support exceptions thrown out of an event
    // handler. The object name in the log is the template id set by the constructor.
    logCaughtException(VEYRA_SOURCE_FILE, __LINE__,
                       QStringLiteral("Error: Exception during %1::OnMove").arg(objectName()));
  }
}

// The base reject() is not called: OnCancel of the concrete window decides what is put back and
// hides the window itself.
void CPropertyWindow::reject() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnCancel(); });
}

void CPropertyWindow::closeEvent(QCloseEvent* e) {
  // An accepted close event would let Qt close the window on its own. Ignoring it leaves the
  // outcome to OnCancel.
  e->ignore();
  reject();
}

QPushButton* CPropertyWindow::button(int id, const QString& text) {
  auto* b = new QPushButton(text, this);
  b->setObjectName(QString::number(id));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
  // would then press one of them. Enter belongs to the fields' own handlers.
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

// Hands the three buttons back through the pointers, which must not be null. Cancel is wired here,
// while the caller connects OK and Apply and puts the row into its layout, which then owns it.
QHBoxLayout* CPropertyWindow::buttonRow(QPushButton** ok, int okId, QPushButton** apply, QPushButton** cancel) {
  auto* row = new QHBoxLayout;
  *ok = button(okId, tr("OK"));
  *apply = button(kApply, tr("Apply"));
  *cancel = button(kCancel, tr("Cancel"));
  for (QPushButton* b : {*ok, *apply, *cancel}) row->addWidget(b);
  connect(*cancel, &QPushButton::clicked, this, [this] { reject(); });
  return row;
}

widgets::CVeyraEdit* CPropertyWindow::nameEdit(int id, int maxLength) {
  auto* edit = new widgets::CVeyraEdit(this);
  edit->setObjectName(QString::number(id));
  edit->EnableEmpty(true);
  // A maxLength of 0 leaves the field's own limit as it is.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  // The field keeps Escape to itself: here it cancels the window.
  edit->setEscapeHandler([this] { reject(); });
  return edit;
}

QCheckBox* CPropertyWindow::checkBox(int id, const QString& text) {
  auto* box = new QCheckBox(text, this);
  box->setObjectName(QString::number(id));
  return box;
}

// Gives nullptr when the control cannot be made, so callers test the field before using it. The
// cast relies on CLSID_SingleColor being implemented by CSingleColorCtrl.
controls::huemark::CSingleColorCtrl* CPropertyWindow::colourField(int id) {
  ISingleColor* made = nullptr;
  if (FAILED(
          controls::createControl(CLSID_SingleColor, this, iid_of<ISingleColor>(), reinterpret_cast<void**>(&made))) ||
      !made)
    return nullptr;
  auto* field = static_cast<controls::huemark::CSingleColorCtrl*>(made);
  field->setObjectName(QString::number(id));
  field->setMinimumSize(90, 36);
  field->put_Style(kFieldStyle);
  field->put_SendAlwaysColorChangedEvent(1);
  fields_.emplace_back(field);
  return field;
}

controls::slider::CGlideryCtrl* CPropertyWindow::slider(int id) {
  IGlideryCtrl* made = nullptr;
  if (FAILED(
          controls::createControl(CLSID_GlideryCtrl, this, iid_of<IGlideryCtrl>(), reinterpret_cast<void**>(&made))) ||
      !made)
    return nullptr;
  auto* s = static_cast<controls::slider::CGlideryCtrl*>(made);
  s->setObjectName(QString::number(id));
  s->setMinimumSize(160, 36);
  // The range of 0 to 100 lets the opacity handlers cast the value to unsigned short without loss.
  s->put_MinRange(0);
  s->put_MaxRange(100);
  s->put_SendAlwaysValueChangedEvent(true);
  return s;
}

// Asked of the page on each call and not stored, so the window follows whatever design the page
// has now.
ComPtr<IPattern> CPropertyWindow::design() const { return ComPtr<IPattern>(page_->design()); }

unsigned short CPropertyWindow::package() const { return page_->packageNr(); }

// Writes name only on success. An unchanged text passes without a check. CheckScreenName gets the
// text by pointer and may alter it: after a duplicate the field shows what it left there, after
// forbidden characters the old name returns.
bool CPropertyWindow::takeScreenName(widgets::CVeyraEdit* edit, QString& name) {
  constexpr int kNameUsed = 4288, kNameForbidden = 4287;
  QString typed = edit->text();
  if (typed == name) return true;
  const _ENameChanged checked = CheckScreenName(design().Get(), &typed, -1);
  if (checked == NameChanged_Duplicate) {
    page::error(kNameUsed);
    edit->setText(typed);
    return false;
  }
  if (checked == NameChanged_ForbiddenCharacters) {
    page::error(kNameForbidden);
    edit->setText(name);
    return false;
  }
  edit->setText(typed);
  name = typed;
  return true;
}

// Goes through the fields that colourField() made and skips entries that are empty.
void CPropertyWindow::DetachColourFields() {
  for (const auto& field : fields_)
    if (field) field->Detach();
}

void CPropertyWindow::endColourEdit(controls::huemark::CSingleColorCtrl* field) {
  if (field) field->Detach();
}

}  // namespace veyra::colorinfo
