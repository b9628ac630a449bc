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
#include "funclib/motivo/name_checks.h"
#include "package_page_p.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/help_context.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::tintwise {

namespace {
constexpr int kNameUsed = 4294, kMaxLength = 10;

// The colorway's name as the design has it (the window's count of colorways is kept for its
// list only, which not every view fills).
QString colorwayNameOf(const CColorInfoDialog* owner, int colorway) {
  ComPtr<IPattern> design;
  owner->GetPattern(design.ReleaseAndGetAddressOf());
  if (!design || colorway < 0) return {};
  const ComPtr<IColorInfo> info = reads::colorInfoOf(design.Get());
  if (colorway >= reads::colorwayCount(info.Get())) return {};
  return reads::colorwayName(info.Get(), static_cast<unsigned short>(colorway));
}

}  // namespace

CPropDialogColorway::CPropDialogColorway(CColorInfoDialog* owner)
    : dialogs::CResizingDialog(kTemplate, owner), owner_(owner) {
  setObjectName(QString::number(kTemplate));
  setWindowTitle(tr("Colorway properties"));
  setModal(false);
  setSizingEnabled(false);
  auto* grid = new QGridLayout(this);
  name_ = new widgets::CVeyraEdit(this);
  name_->setObjectName(QString::number(kNameEdit));
  name_->EnableEmpty(true);
  name_->setMaxLength(kMaxLength);
  name_->setEscapeHandler([this] { reject(); });
  grid->addWidget(new QLabel(tr("Name"), this), 0, 0);
  grid->addWidget(name_, 0, 1);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(tr("OK"), this);
  ok_->setObjectName(QString::number(kOk));
  cancel_ = new QPushButton(tr("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("2"));
  for (QPushButton* b : {ok_, cancel_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  grid->addLayout(buttons, 1, 0, 1, 2);
  connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
}

void CPropDialogColorway::SetColorway(int colorway, const QString& name) {
  colorway_ = colorway;
  name_value_ = name;
}

void CPropDialogColorway::ShowName() { name_->setText(name_value_); }

void CPropDialogColorway::EnableButtons(bool on) {
  ok_->setEnabled(on);
  cancel_->setEnabled(on);
}

bool CPropDialogColorway::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, kHelpContext)) return true;
  return dialogs::CResizingDialog::event(e);
}

void CPropDialogColorway::showEvent(QShowEvent* e) {
  dialogs::CResizingDialog::showEvent(e);
  setAttribute(Qt::WA_Moved, true);
  ShowName();
}

void CPropDialogColorway::OnOk() {
  try {
    QString typed = name_->text();
    if (typed == colorwayNameOf(owner_, colorway_)) return reject();
    name_value_ = typed;
    ComPtr<IPattern> design;
    owner_->GetPattern(design.ReleaseAndGetAddressOf());
    if (!design) VEYRA_THROW(CVeyraException::NullPointer);
    const _ENameChanged checked = CheckColorwayName(design.Get(), &typed, -1);
    name_->setText(typed);
    if (checked == NameChanged_Duplicate) return page::error(kNameUsed);
    name_value_ = typed;
    owner_->RecordColorwayRename(static_cast<unsigned short>(colorway_), typed);
    accept();
  } catch (...) {
    logCaughtException(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Error: Exception during OnPropColorwayOK()"));
  }
}

// Made once, refilled and centred on the cursor at every opening.
void CColorInfoDialog::ShowColorwayProperties(unsigned short colorway) {
  if (!colorwayDialog_) colorwayDialog_ = new CPropDialogColorway(this);
  colorwayDialog_->SetColorway(colorway, colorwayNameOf(this, colorway));
  colorwayDialog_->show();
  colorwayDialog_->ShowName();
  const QPoint at = QCursor::pos();
  colorwayDialog_->move(at.x() - colorwayDialog_->width() / 2, at.y() - colorwayDialog_->height() / 2);
  colorwayDialog_->EnableButtons(true);
}

}  // namespace veyra::tintwise
