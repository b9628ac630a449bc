// The colorway's name window.
#include "colorway_name_window.h"

#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/handler_catch.h"
#include "funclib/design_utils/name_checks.h"
#include "package_dialog.h"
#include "package_page_p.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/help_context.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::colorinfo {

namespace {

// The colorway's name as the design has it (the window's count of colorways is kept for its
// list only, which not every view fills).
QString colorwayNameOf(CColorInfoDialog* owner, int colorway) {
  ComPtr<IPattern> design;
  owner->GetPattern(design.ReleaseAndGetAddressOf());
  // No design, a negative index or one past the end gives an empty name instead of an error; with
  // 3 colorways, 0 to 2 are looked up. The range test also comes before the cast to unsigned
  // short, which would otherwise wrap a large index onto a valid one.
  if (!design || colorway < 0) return {};
  const ComPtr<IColorInfo> info = reads::colorInfoOf(design.Get());
  if (colorway >= reads::colorwayCount(info.Get())) return {};
  return reads::colorwayName(info.Get(), static_cast<unsigned short>(colorway));
}

QString maskNameOf(CColorInfoDialog* owner, int mask) { return owner->GetMaskName(mask); }

const NameWindowKind kColorway{CPropDialogColorway::kTemplate,
                               10,
                               4294,
                               CPropDialogColorway::kHelpContext,
                               "Colorway properties",
                               "Error: Exception during OnPropColorwayOK()",
                               false,
                               true,
                               &CheckColorwayName,
                               &colorwayNameOf,
                               &CColorInfoDialog::RecordColorwayRename};
// The zero help context makes event() pass the help key on to the base class.
const NameWindowKind kMask{CPropDialogMask::kTemplate,
                           20,
                           4290,
                           0,
                           "Mask properties",
                           "Error: Exception during OnPropMaskOK()",
                           true,
                           false,
                           &CheckMaskName,
                           &maskNameOf,
                           &CColorInfoDialog::RecordMaskRename};

}  // namespace

// The kind is held by reference, so it must outlive the window; the two kinds above are static and
// do.
CItemNameWindow::CItemNameWindow(CColorInfoDialog* owner, const NameWindowKind& kind)
    : dialogs::CResizingDialog(kind.templateId, owner), owner_(owner), kind_(kind) {
  setObjectName(QString::number(kind.templateId));
  setWindowTitle(tr(kind.title));
  setModal(false);
  setSizingEnabled(false);
  auto* grid = new QGridLayout(this);
  name_ = new widgets::CVeyraEdit(this);
  name_->setObjectName(QString::number(kNameEdit));
  name_->EnableEmpty(true);
  name_->setMaxLength(kind.maxLength);
  name_->setEscapeHandler([this] { reject(); });
  // Without this handler, as for colorways, Enter in the edit does not reach OnOk from here.
  if (kind.enterApplies) name_->setEnterHandler([this](const QString&) { OnOk(); });
  grid->addWidget(new QLabel(tr("Name"), this), 0, 0);
  grid->addWidget(name_, 0, 1);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(tr("OK"), this);
  ok_->setObjectName(QString::number(kOk));
  cancel_ = new QPushButton(tr("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("2"));
  for (QPushButton* b : {ok_, cancel_}) {
    // Qt makes push buttons in a dialog auto-default, which would let Enter press one of them;
    // with that off, Enter applies only through the edit's own handler.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  grid->addLayout(buttons, 1, 0, 1, 2);
  connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
}

void CItemNameWindow::SetItem(int item, const QString& name) {
  item_ = item;
  name_value_ = name;
}

void CItemNameWindow::ShowName() { name_->setText(name_value_); }

void CItemNameWindow::EnableButtons(bool on) {
  ok_->setEnabled(on);
  cancel_->setEnabled(on);
}

bool CItemNameWindow::event(QEvent* e) {
  if (kind_.helpContext && dialogs::handleHelpKey(e, kind_.helpContext)) return true;
  return dialogs::CResizingDialog::event(e);
}

void CItemNameWindow::showEvent(QShowEvent* e) {
  dialogs::CResizingDialog::showEvent(e);
  // Marks the position as chosen, so Qt's dialog code does not place the window afresh when it is
  // shown again.
  setAttribute(Qt::WA_Moved, true);
  ShowName();
}

// Ends in one of three ways: an unchanged name closes the window as Cancel does, an accepted one
// is renamed and closes it, and a duplicate or an exception leaves it open for another try.
void CItemNameWindow::OnOk() {
  try {
    QString typed = name_->text();
    // Compared with the name read from the design now, not with the one stored at opening, so a
    // rename made elsewhere meanwhile is taken into account.
    if (typed == kind_.currentName(owner_, item_)) return reject();
    name_value_ = typed;
    ComPtr<IPattern> design;
    owner_->GetPattern(design.ReleaseAndGetAddressOf());
    if (!design) VEYRA_THROW(CVeyraException::NullPointer);
    // The check receives the text by pointer and may rewrite it, so the edit is refilled from it
    // before the result is tested.
    const _ENameChanged checked = kind_.check(design.Get(), &typed, -1);
    name_->setText(typed);
    if (checked == NameChanged_Duplicate) return page::error(kind_.usedError);
    name_value_ = typed;
    (owner_->*kind_.rename)(static_cast<unsigned short>(item_), typed);
    // Reached only when the rename did not throw, so a failed rename keeps the typed text on
    // screen.
    accept();
  } catch (...) {
    // Caught here because OnOk runs from a button's signal, and exceptions must not pass through
    // Qt's event handling.
    logCaughtException(VEYRA_SOURCE_FILE, __LINE__, QString::fromLatin1(kind_.failureLog));
  }
}

// Refilled at every opening.
void CItemNameWindow::Open(int item) {
  // The item is set before show(), since showEvent fills the edit from the stored name.
  SetItem(item, kind_.currentName(owner_, item));
  show();
  // Needed when the window is already visible: show() then sends no show event, and the edit would
  // keep the previous item's name.
  ShowName();
  if (kind_.centreOnCursor) {
    const QPoint at = QCursor::pos();
    // Half the size is taken off the cursor position: a 200 by 100 window with the cursor at 500,
    // 300 goes to 400, 250.
    move(at.x() - width() / 2, at.y() - height() / 2);
  }
  EnableButtons(true);
}

// Replaces whatever the user has typed but not applied, without moving or showing the window.
void CItemNameWindow::Refill(int item) {
  SetItem(item, kind_.currentName(owner_, item));
  ShowName();
}

void CItemNameWindow::OpenAt(int item, const QPoint& at) {
  SetItem(item, kind_.currentName(owner_, item));
  // Hidden first so that the window does not visibly jump when it is already open elsewhere.
  hide();
  move(at);
  show();
  ShowName();
}

CPropDialogColorway::CPropDialogColorway(CColorInfoDialog* owner) : CItemNameWindow(owner, kColorway) {}

CPropDialogMask::CPropDialogMask(CColorInfoDialog* owner) : CItemNameWindow(owner, kMask) {}

void CColorInfoDialog::ShowColorwayProperties(unsigned short colorway) {
  // Made at the first request and reused, which is why the item and its name are set anew at each
  // opening.
  if (!colorwayDialog_) colorwayDialog_ = new CPropDialogColorway(this);
  colorwayDialog_->Open(colorway);
}

void CColorInfoDialog::RefreshColorwayPropertyDialog(unsigned short colorway) {
  // A hidden window needs no refill, because opening it reads the name again.
  if (colorwayDialog_ && colorwayDialog_->isVisible()) colorwayDialog_->Refill(colorway);
}

// 0x614: the current page's own windows give way to the mask's.
void CColorInfoDialog::ShowMaskProperties(unsigned short mask) {
  if (CPackageDialog* page = packageDialog(packageOfSelectedTab())) page->HidePopups();
  // Remembered so that ShowMaskPropertiesAt, which gets only a position, knows which mask to show.
  draggedMask_ = static_cast<short>(mask);
  if (!maskDialog_) maskDialog_ = new CPropDialogMask(this);
  maskDialog_->Open(mask);
  // Must follow Open, which enables both buttons whatever the state of the window's controls.
  maskDialog_->EnableButtons(controlsEnabled_);
}

// For the shown mask; nothing when the design no longer has it.
void CColorInfoDialog::ShowMaskPropertiesAt(int x, int y) {
  // With 2 masks, 0 and 1 pass, while -1 and 2 leave the window as it is.
  if (draggedMask_ < 0 || draggedMask_ >= GetMaskCount()) return;
  if (!maskDialog_) maskDialog_ = new CPropDialogMask(this);
  maskDialog_->OpenAt(draggedMask_, QPoint(x, y));
}

bool CColorInfoDialog::IsMaskPropertiesVisible() const { return maskDialog_ && maskDialog_->isVisible(); }

QRect CColorInfoDialog::GetMaskPropertiesRect() const {
  // Includes the title bar and borders, matching move(), which places the frame's corner. A hidden
  // window still reports its last place; one never made gives an empty rectangle.
  return maskDialog_ ? maskDialog_->frameGeometry() : QRect(0, 0, 0, 0);
}

void CColorInfoDialog::HideMaskProperties() {
  // Hidden, not deleted, so the window keeps its position and can be shown again.
  if (IsMaskPropertiesVisible()) maskDialog_->hide();
}

}  // namespace veyra::colorinfo
