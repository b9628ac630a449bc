/*
 * Shows the names of one lookup table, changes them in the database and keeps the chosen names
 * ready for the caller. The buttons go through run, which performs one change and then lets fill
 * read the table again. fill blocks the list's signals and calls selectionStep itself;
 * selectionStep updates selection_ and hands over to editStep, which enables the buttons from the
 * name field and the list.
 */
#include "entries_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "file_property_module.h"
#include "framework/handler_catch.h"
#include "lookup_tables.h"

namespace veyra::fileproperty {
namespace {

constexpr int kNameLength = 30;
constexpr int kMaxSelected = 100;

}  // namespace

CEntriesDialog::CEntriesDialog(Lookup table, bool multiple, const QString& initial, QWidget* parent)
    : QDialog(parent),
      table_(table),
      multiple_(multiple),
      name_(new QLineEdit(this)),
      list_(new QListWidget(this)),
      add_(new QPushButton(tr("Add"), this)),
      rename_(new QPushButton(tr("Rename"), this)),
      delete_(new QPushButton(tr("Delete"), this)) {
  setWindowTitle(multiple ? tr("Keywords") : tr("Entries"));
  name_->setObjectName(QString::number(ctl::EntryName));
  name_->setMaxLength(kNameLength);
  // The validator restrains typing and pasting, not setText, so a listed name with other
  // characters still appears in the field when it is selected.
  name_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_/ -]*")), name_));
  list_->setObjectName(QString::number(multiple ? ctl::MultipleList : ctl::SingleList));
  list_->setSelectionMode(multiple ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  add_->setObjectName(QString::number(ctl::AddEntry));
  rename_->setObjectName(QString::number(ctl::RenameEntry));
  rename_->setVisible(!multiple);
  delete_->setObjectName(QString::number(ctl::DeleteEntry));
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(name_, 0, 0, 1, 3);
  grid->addWidget(list_, 1, 0, 1, 3);
  grid->addWidget(add_, 2, 0);
  grid->addWidget(rename_, 2, 1);
  grid->addWidget(delete_, 2, 2);
  grid->addWidget(close, 3, 0, 1, 3);
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(add_, &QPushButton::clicked, this, [this] { run([](CEntriesDialog& d) { d.add(); }); });
  connect(rename_, &QPushButton::clicked, this, [this] { run([](CEntriesDialog& d) { d.rename(); }); });
  connect(delete_, &QPushButton::clicked, this, [this] { run([](CEntriesDialog& d) { d.remove(); }); });
  connect(name_, &QLineEdit::textChanged, this, [this] { editStep(); });
  VEYRA_HANDLER_TRY
  fill();
  const QStringList wanted = multiple ? splitKeywords(initial) : QStringList{initial};
  // In single selection a match replaces the first entry that fill selected; without a match that
  // first entry stays chosen.
  for (int i = 0; i < list_->count(); ++i)
    if (wanted.contains(list_->item(i)->text())) list_->item(i)->setSelected(true);
  VEYRA_HANDLER_CATCH
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] { selectionStep(); });
  // The initial names were selected before the signal was connected, so this call is what brings
  // them into selection_.
  selectionStep();
}

void CEntriesDialog::fill() {
  const QSignalBlocker quiet(list_);
  list_->clear();
  if (lookupsAvailable()) list_->addItems(lookupNames(table_));
  if (!multiple_ && list_->count() > 0) list_->item(0)->setSelected(true);
  selectionStep();
}

void CEntriesDialog::selectionStep() {
  const QList<QListWidgetItem*> chosen = list_->selectedItems();
  if (multiple_) {
    selection_.clear();
    // Walking the list instead of the selected items gives the names in list order, not in the
    // order of the clicks, and stops at 100.
    for (int i = 0; i < list_->count() && selection_.size() < kMaxSelected; ++i)
      if (list_->item(i)->isSelected()) selection_ << list_->item(i)->text();
  } else {
    // With nothing selected, the single choice and the name field stay as they were.
    if (chosen.isEmpty()) return editStep();
    name_->setText(chosen.first()->text());
    selection_ = {chosen.first()->text()};
  }
  editStep();
}

bool CEntriesDialog::exists(const QString& t) const {
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->text() == t) return true;
  return false;
}

// With "Spring" selected and unchanged in the field, only Delete is enabled. Edited to "Spring 2",
// a name not in the list, Add and Rename are enabled and, in single selection, Delete is not.
void CEntriesDialog::editStep() {
  const QString t = name_->text().trimmed();
  const bool known = exists(t), chosen = !list_->selectedItems().isEmpty();
  add_->setEnabled(!t.isEmpty() && !known);
  rename_->setEnabled(chosen && !t.isEmpty() && !known);
  delete_->setEnabled(multiple_ ? chosen : chosen && known);
}

// A failing statement is shown; the list keeps what it held.
void CEntriesDialog::run(void (*change)(CEntriesDialog&)) {
  VEYRA_HANDLER_TRY
  change(*this);
  // Rereading drops the list's selection: several keywords end up unselected, a single list
  // returns to its first entry.
  fill();
  VEYRA_HANDLER_CATCH
}

void CEntriesDialog::add() { addLookupName(table_, name_->text()); }

void CEntriesDialog::rename() {
  const QList<QListWidgetItem*> chosen = list_->selectedItems();
  if (!chosen.isEmpty()) renameLookupName(table_, chosen.first()->text(), name_->text());
}

void CEntriesDialog::remove() {
  int removed = 0;
  // The items stay in the list while their rows are deleted, so the index remains valid; fill
  // removes them afterwards.
  for (int i = 0; i < list_->count() && removed < kMaxSelected; ++i) {
    if (!list_->item(i)->isSelected()) continue;
    deleteLookupName(table_, list_->item(i)->text());
    ++removed;
  }
}

}  // namespace veyra::fileproperty
