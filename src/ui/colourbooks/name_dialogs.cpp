/*
 * Builds two small dialogs that hand their values on in different ways. The name dialog runs modal
 * and leaves a result code and a text behind, both written by ok() or reject() before the dialog
 * closes. The rows-and-columns dialog stays open beside its browser: showFor() fills the fields
 * from the browser's stored values, and apply() sends the fields and the tool-tip choice back. It
 * holds the browser as a plain pointer and uses it unchecked, so the browser must exist whenever
 * the dialog is used.
 */
#include "name_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "color_view_dialog.h"
#include "framework/handler_catch.h"
#include "ui/dialogs/help_context.h"
#include "ui/widgets/count_spin.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::swatchery {

namespace {

constexpr int kNameTemplate = 212;
constexpr int kRowsColsTemplate = 206;
constexpr int kMaxRowsCols = 20;

constexpr int kRowsColsHelp = 1788;

// A count of 1 to 20 with its spin: the edit carries the field's id, the spin its own; the
// spin's buttons step the value within the range, and so do the arrow keys in the edit.
widgets::CountSpin* countSpin(QWidget* parent, const char* editId, const char* spinId) {
  auto* spin = new widgets::CountSpin(1, kMaxRowsCols, parent);
  spin->setObjectName(QLatin1String(spinId));
  widgets::CVeyraEdit* e = spin->edit();
  e->setObjectName(QLatin1String(editId));
  e->UseArrowKeys(true);
  e->setMaxLength(2);
  // The handler is held by the spin it captures, so the pointer is good for as long as the handler
  // can be called.
  spin->setStepHandler([spin](int pos, int delta) { spin->write(spin->stepped(pos, delta)); });
  return spin;
}

}  // namespace

// ---- name entry

CNameEntryDialog::CNameEntryDialog(const QString& initial, QWidget* parent, const QString& title, const QString& label)
    : CVeyraCenteredDialog(kNameTemplate, parent), titled_(!title.isEmpty()) {
  setWindowTitle(title.isEmpty() ? QStringLiteral("Name") : title);
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(label, this);
  label_->setObjectName(QStringLiteral("207"));
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A label makes the dialog 55 pixels taller, the name and the buttons below it.
  label_->setFixedHeight(55 - layout->spacing());
  // A hidden label takes no room in the layout, so the dialog stays short without one. When shown,
  // its height and one spacing make up the 55 pixels: with a spacing of 6, 49 + 6.
  label_->setVisible(!label.isEmpty());
  layout->addWidget(label_);
  auto* caption = new QLabel(QStringLiteral("Name:"), this);
  layout->addWidget(caption);
  edit_ = new widgets::CVeyraEdit(this);
  edit_->setObjectName(QStringLiteral("236"));
  edit_->SetEditMode(EditMode_FreeText);
  edit_->EnableEmpty(true);
  edit_->setMaxLength(maxLength());
  // titled_ is set in the initializer list, so maxLength() can be asked here. A longer initial
  // name is cut to the same limit as typing: without a title, 23 characters become 20.
  edit_->setText(initial.left(maxLength()));
  edit_->selectAll();
  edit_->setEnterHandler([this](const QString&) { ok(); });
  layout->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  layout->addWidget(buttons);
}

int CNameEntryDialog::maxLength() const { return titled_ ? 25 : 20; }

// Enter in the edit and the OK button both come here. The text is not tested, so an empty name can
// come back with code 0; callers must tell a cancel by the code, not by the empty text.
void CNameEntryDialog::ok() {
  text_ = edit_->text();
  code_ = 0;
  accept();
}

// Also reached by Escape and by closing the window, which Qt routes through reject(); the override
// makes those give -1 and no text as well.
void CNameEntryDialog::reject() {
  text_.clear();
  code_ = -1;
  CVeyraCenteredDialog::reject();
}

int CNameEntryDialog::run() {
  // exec()'s own result is dropped, because code_ is already set by the time it returns.
  exec();
  return code_;
}

// ---- rows and columns

CRowsColsDialog::CRowsColsDialog(CColorViewDialog* browser, QWidget* parent)
    : CVeyraCenteredDialog(kRowsColsTemplate, parent), browser_(browser) {
  setWindowTitle(QStringLiteral("Rows and columns"));
  setModal(false);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Rows:"), this), 0, 0);
  rowsSpin_ = countSpin(this, "202", "257");
  rows_ = rowsSpin_->edit();
  grid->addWidget(rowsSpin_, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Columns:"), this), 1, 0);
  columnsSpin_ = countSpin(this, "203", "258");
  columns_ = columnsSpin_->edit();
  grid->addWidget(columnsSpin_, 1, 1);
  toolTips_ = new QCheckBox(QStringLiteral("Colour tool tips"), this);
  toolTips_->setObjectName(QStringLiteral("234"));
  toolTips_->setChecked(toolTipsOn_);
  // The choice is only noted here; the browser hears of it at the next apply().
  QObject::connect(toolTips_, &QCheckBox::toggled, this, [this](bool on) { toolTipsOn_ = on; });
  grid->addWidget(toolTips_, 2, 0, 1, 2);
  auto* applyButton = new QPushButton(QStringLiteral("&Apply"), this);
  applyButton->setObjectName(QStringLiteral("205"));
  auto* restoreButton = new QPushButton(QStringLiteral("&Stored size"), this);
  restoreButton->setObjectName(QStringLiteral("233"));
  auto* okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setObjectName(QStringLiteral("1"));
  grid->addWidget(applyButton, 3, 0);
  grid->addWidget(restoreButton, 3, 1);
  grid->addWidget(okButton, 4, 0, 1, 2);
  QObject::connect(applyButton, &QPushButton::clicked, this,
                   [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { apply(); }); });
  QObject::connect(restoreButton, &QPushButton::clicked, this,
                   [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { restore(); }); });
  // The window is hidden, not destroyed, so showFor() can bring it back. If apply() throws, hide()
  // is skipped and the dialog stays on screen.
  QObject::connect(okButton, &QPushButton::clicked, this, [this] {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      apply();
      hide();
    });
  });
}

bool CRowsColsDialog::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, kRowsColsHelp)) return true;
  return CVeyraCenteredDialog::event(e);
}

void CRowsColsDialog::takeBrowserValues() {
  rows_->SetValue(browser_->storedRows());
  columns_->SetValue(browser_->storedColumns());
}

void CRowsColsDialog::showFor() {
  takeBrowserValues();
  toolTips_->setChecked(toolTipsOn_);
  show();
  // show() does nothing to a window that is already visible, so these two calls bring it forward
  // from behind others.
  raise();
  activateWindow();
}

void CRowsColsDialog::apply() {
  // An emptied field reads 0: the grid refuses it and nothing is stored.
  browser_->applyRowsCols(rows_->text().toInt(), columns_->text().toInt());
  browser_->enableColorToolTips(toolTipsOn_);
}

void CRowsColsDialog::restore() { browser_->restoreRowsCols(); }

}  // namespace veyra::swatchery
