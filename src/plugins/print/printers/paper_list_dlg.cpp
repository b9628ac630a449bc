/*
 * Shows the print settings' paper sizes or resolutions, depending on the mode, and lets the user
 * add, change, remove or pick one. Each edit goes straight to the print settings, after which the
 * list is read again and the affected row selected, so leaving with Cancel does not undo edits.
 * The selection is a row number that equals the entry's number in the settings, and the caller
 * reads it after the dialog closes.
 */
#include "paper_list_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "error_numbers.h"
#include "framework/handler_catch.h"
#include "kestrum_texts.h"
#include "printer_common.h"
#include "ui/dialogs/user_messages.h"
#include "ui/fields/dimension_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::print {
namespace {

QPushButton* listButton(QWidget* parent, int id, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::number(id));
  b->setAutoDefault(false);
  return b;
}

// The print settings, or null: without them the handlers do nothing.
ComPtr<IPrintHeaderSettings> tryPrintSettings() {
  // Called from the constructor's initialiser list, where an exception would prevent the dialog
  // from being built. The null result is tested in fill() and at the start of each editing
  // handler.
  try {
    return printHeaderSettings();
  } catch (...) {
    return {};
  }
}

// OK 323 and cancel 324 under the fields of an edit dialog.
void addEditButtons(QDialog* d, QVBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  QPushButton* ok = listButton(d, 323, QStringLiteral("OK"));
  QPushButton* cancel = listButton(d, 324, QStringLiteral("Cancel"));
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  // Both buttons only end the dialog; the edit methods read the fields after exec() returns.
  QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
}

}  // namespace

// Names are compared exactly, case included. The count is read once, so the list must not change
// during the search.
QString uniquePaperName(IPrintHeaderSettings* print, const QString& name) {
  unsigned short count = 0;
  VEYRA_CHECK(print->GetNrOfPaperSizes(&count), print);
  auto taken = [&](const QString& candidate) {
    for (unsigned short i = 0; i < count; ++i) {
      QString n;
      double w = 0, h = 0;
      VEYRA_CHECK(print->GetPaperSizeByNr(i, &n, &w, &h), print);
      if (n == candidate) return true;
    }
    return false;
  };
  QString candidate = name;
  // The number is always added to the original name: with "A4" and "A4 1" taken, the result is "A4
  // 2", not "A4 1 1". The loop ends because the list is finite.
  for (int k = 1; taken(candidate); ++k) candidate = name + QStringLiteral(" %1").arg(k);
  return candidate;
}

CPaperListDlg::CPaperListDlg(bool paperMode, QWidget* parent)
    : CVeyraCenteredResizingDialog(211, parent), paperMode_(paperMode), print_(tryPrintSettings()) {
  setWindowTitle(kestrumText(paperMode ? 211 : 2111));
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("314"));
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setAllColumnsShowFocus(true);
  if (paperMode) {
    list_->setHeaderLabels({kestrumText(62612), kestrumText(62613), kestrumText(62614)});
    list_->setColumnWidth(0, 60 * 2);
    list_->setColumnWidth(1, 70 * 2);
  } else {
    list_->setHeaderLabels({kestrumText(62615)});
  }
  new_ = listButton(this, 316, QStringLiteral("New..."));
  modify_ = listButton(this, 319, QStringLiteral("Modify..."));
  remove_ = listButton(this, 318, QStringLiteral("Remove"));
  take_ = listButton(this, 320, QStringLiteral("Take"));
  cancel_ = listButton(this, 317, QStringLiteral("Cancel"));
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {new_, modify_, remove_}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(take_);
  buttons->addWidget(cancel_);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  resize(460, 300);
  connect(new_, &QPushButton::clicked, this, [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onNew(); }); });
  connect(modify_, &QPushButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onModify(); }); });
  connect(remove_, &QPushButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onRemove(); }); });
  connect(take_, &QPushButton::clicked, this, &QDialog::accept);
  // Goes through cancel() and not straight to reject(), so that the selection is dropped first.
  connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
  // A click selects the clicked row, or none beside the rows.
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] {
    const QList<QTreeWidgetItem*> items = list_->selectedItems();
    // With no row selected this is -1, the value that callers and updateButtons() treat as no
    // choice.
    selection_ = items.isEmpty() ? -1 : list_->indexOfTopLevelItem(items.front());
    updateButtons();
  });
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { fill(); });
  // Called here because fill() blocks the list's signals, so the selection handler does not set
  // the buttons.
  updateButtons();
}

void CPaperListDlg::fill() {
  // Clearing the tree could otherwise emit a selection change and overwrite selection_ in the
  // middle of a handler. The blocker ends with the function, whichever way it is left.
  const QSignalBlocker block(list_);
  list_->clear();
  if (!print_) return;
  unsigned short count = 0;
  if (paperMode_) {
    VEYRA_CHECK(print_->GetNrOfPaperSizes(&count), print_.Get());
    for (unsigned short i = 0; i < count; ++i) {
      QString name;
      double w = 0, h = 0;
      VEYRA_CHECK(print_->GetPaperSizeByNr(i, &name, &w, &h), print_.Get());
      // Giving the tree as parent appends the item and hands over its ownership. Rows must stay in
      // this order, unsorted, because their index is passed back as the entry number.
      new QTreeWidgetItem(list_, {name, QString::asprintf("%.2lf", w), QString::asprintf("%.2lf", h)});
    }
  } else {
    VEYRA_CHECK(print_->GetNrOfResEntries(&count), print_.Get());
    for (unsigned short i = 0; i < count; ++i) {
      double r = 0;
      VEYRA_CHECK(print_->GetResByNr(i, &r), print_.Get());
      new QTreeWidgetItem(list_, {QString::asprintf("%i", int(r))});
    }
  }
}

// Selects a row from code: the signals are blocked, so selection_ and the buttons are set here by
// hand. A row of -1 clears the selection.
void CPaperListDlg::select(int row) {
  selection_ = row;
  const QSignalBlocker block(list_);
  list_->clearSelection();
  if (QTreeWidgetItem* item = row >= 0 ? list_->topLevelItem(row) : nullptr) {
    item->setSelected(true);
    list_->setCurrentItem(item);
  }
  updateButtons();
}

void CPaperListDlg::updateButtons() {
  const bool chosen = selection_ >= 0;
  // New and Cancel need no row and are not switched here.
  for (QPushButton* b : {take_, modify_, remove_}) b->setEnabled(chosen);
}

// Gives the number of the first paper with exactly this name, or -1. It uses print_ without a
// test, so callers must have ruled out null.
int CPaperListDlg::findPaper(const QString& name) const {
  unsigned short count = 0;
  VEYRA_CHECK(print_->GetNrOfPaperSizes(&count), print_.Get());
  for (unsigned short i = 0; i < count; ++i) {
    QString n;
    double w = 0, h = 0;
    VEYRA_CHECK(print_->GetPaperSizeByNr(i, &n, &w, &h), print_.Get());
    if (n == name) return i;
  }
  return -1;
}

// Compares the full values, not the whole numbers on display: a stored 300.5 does not count as
// 300. Like findPaper(), it needs a print_ that is not null.
int CPaperListDlg::findResolution(double value) const {
  unsigned short count = 0;
  VEYRA_CHECK(print_->GetNrOfResEntries(&count), print_.Get());
  for (unsigned short i = 0; i < count; ++i) {
    double r = 0;
    VEYRA_CHECK(print_->GetResByNr(i, &r), print_.Get());
    if (r == value) return i;
  }
  return -1;
}

void CPaperListDlg::onNew() {
  if (!print_) return;
  int found = -1;
  if (paperMode_) {
    QString name = QStringLiteral("New");
    double w = 0, h = 0;
    if (!editPaper(&name, &w, &h)) return;
    // Made unique after the edit, since the user may have typed a name already in use; accepting
    // "New" twice gives "New" and "New 1".
    name = uniquePaperName(print_.Get(), name);
    VEYRA_CHECK(print_->AppendPaperSize(name, w, h), print_.Get());
    // The new entry is searched for, so the code does not depend on where the settings place it.
    found = findPaper(name);
  } else {
    double value = 0;
    if (!editResolution(&value)) return;
    // Resolutions have no name to tell them apart, so a duplicate is refused with a warning and
    // nothing is added.
    if (findResolution(value) >= 0) {
      dialogs::showWarning(kSameResolutionWarning);
      return;
    }
    VEYRA_CHECK(print_->AppendRes(value), print_.Get());
    found = findResolution(value);
  }
  fill();
  // If the entry is not found, the last row is taken; for an empty list that is -1, meaning no
  // selection.
  select(found >= 0 ? found : list_->topLevelItemCount() - 1);
}

void CPaperListDlg::onModify() {
  if (!print_ || selection_ < 0) return;
  const auto nr = static_cast<unsigned short>(selection_);
  int found = -1;
  if (paperMode_) {
    QString name;
    double w = 0, h = 0;
    // The present values are loaded first, so the edit dialog opens with them and fields left
    // alone are written back.
    VEYRA_CHECK(print_->GetPaperSizeByNr(nr, &name, &w, &h), print_.Get());
    if (!editPaper(&name, &w, &h)) return;
    VEYRA_CHECK(print_->SetPaperSizeByNr(nr, name, w, h), print_.Get());
    found = findPaper(name);
  } else {
    double value = 0;
    VEYRA_CHECK(print_->GetResByNr(nr, &value), print_.Get());
    if (!editResolution(&value)) return;
    VEYRA_CHECK(print_->SetResByNr(nr, value), print_.Get());
    found = findResolution(value);
  }
  const int keep = selection_;
  fill();
  // The entry may have moved, so it is looked up by its new name or value; failing that, the same
  // row number is selected again.
  select(found >= 0 ? found : keep);
}

void CPaperListDlg::onRemove() {
  if (!print_ || selection_ < 0) return;
  const auto nr = static_cast<unsigned short>(selection_);
  if (paperMode_)
    VEYRA_CHECK(print_->RemovePaperSize(nr), print_.Get());
  else
    VEYRA_CHECK(print_->RemoveRes(nr), print_.Get());
  fill();
  // After a removal the old row number would point at the following entry, so nothing stays
  // selected.
  select(-1);
}

// Cancel gives no selection; Escape and the window's close keep it.
void CPaperListDlg::cancel() {
  // Set before the dialog ends, because the caller reads the selection without looking at the
  // result of exec().
  selection_ = -1;
  QDialog::reject();
}

// The pointers carry the starting values in and the results out; they are written only after OK,
// so a cancelled edit changes nothing for the caller.
bool CPaperListDlg::editPaper(QString* name, double* w, double* h) {
  dialogs::CVeyraCenteredDialog d(212, this);
  d.setWindowTitle(kestrumText(212));
  auto* layout = new QVBoxLayout(&d);
  auto* form = new QFormLayout;
  auto* nameEdit = new QLineEdit(*name, &d);
  nameEdit->setObjectName(QStringLiteral("321"));
  auto* width = new fields::CDimensionField(LengthUnit_mm, &d);
  auto* height = new fields::CDimensionField(LengthUnit_mm, &d);
  width->setObjectName(QStringLiteral("230"));
  height->setObjectName(QStringLiteral("322"));
  for (fields::CDimensionField* f : {width, height}) {
    // Both measures share the same limits, 1 to 10000 mm.
    f->SetRes(1.0);
    f->SetMinFP(1.0);
    f->SetMaxFP(10000.0);
  }
  width->SetMm(*w);
  height->SetMm(*h);
  form->addRow(kestrumText(62612), nameEdit);
  form->addRow(kestrumText(62613), width);
  form->addRow(kestrumText(62614), height);
  layout->addLayout(form);
  addEditButtons(&d, layout);
  if (d.exec() != QDialog::Accepted) return false;
  *name = nameEdit->text();
  *w = width->GetMm();
  *h = height->GetMm();
  return true;
}

bool CPaperListDlg::editResolution(double* value) {
  dialogs::CVeyraCenteredDialog d(21131, this);
  d.setWindowTitle(kestrumText(21131));
  auto* layout = new QVBoxLayout(&d);
  auto* edit = new widgets::CVeyraEdit(&d);
  edit->setObjectName(QStringLiteral("21234"));
  edit->SetEditMode(EditMode_Numeric);
  edit->SetMinRange(25);
  edit->SetMaxRange(25399);
  // The field is set to a whole number, so a stored 300.5 opens as 300.
  edit->SetValue(int(*value));
  layout->addWidget(edit);
  addEditButtons(&d, layout);
  if (d.exec() != QDialog::Accepted) return false;
  *value = edit->GetValue();
  return true;
}

}  // namespace veyra::print
