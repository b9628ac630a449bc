/*
 * Fills a list with the colour books that the colour set reports and hands back the stored name of
 * the one picked. The constructor builds the widgets, connects them and fills the list once, so
 * books created later do not appear in an open dialog. run() clears the choice and blocks until
 * the dialog closes; accept() alone writes the choice, so an empty result means that nothing was
 * chosen.
 */
#include "book_choice_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "colourbook_names.h"
#include "framework/handler_catch.h"
#include "framework/veyra_exception.h"
#include "ui/dialogs/help_context.h"

namespace veyra::swatchery {

namespace {
constexpr int kChoiceTemplate = 208, kChoiceListId = 213;
}

CColorBookOpenDialog::CColorBookOpenDialog(IColorSet* colorSet, QWidget* parent)
    : CVeyraCenteredDialog(kChoiceTemplate, parent), colorSet_(colorSet), list_(new QListWidget(this)) {
  setObjectName(QString::number(kChoiceTemplate));
  setWindowTitle(QStringLiteral("Choose a colour book"));
  list_->setObjectName(QString::number(kChoiceListId));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setMinimumSize(280, 220);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setObjectName(QStringLiteral("1"));
  // Nothing is selected at first; the selection handler below switches OK on and off.
  ok_->setEnabled(false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemSelectionChanged, this,
          [this] { ok_->setEnabled(!list_->selectedItems().isEmpty()); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  // Throws for a null colour set or a failed query, so it runs last, when the list it fills is
  // built and connected.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { fill(); });
}

void CColorBookOpenDialog::fill() {
  if (!colorSet_) VEYRA_THROW(CVeyraException::NullPointer);
  int count = 0;
  QList<_structColorSet> books;
  VEYRA_CHECK(colorSet_->GetColorSetList(QStringLiteral("%"), ColorSetType_Book, &count, &books), colorSet_.Get());
  for (const _structColorSet& b : books) list_->addItem(toShownColorBookName(b.bstrColorSetName));
}

void CColorBookOpenDialog::accept() {
  const QList<QListWidgetItem*> picked = list_->selectedItems();
  // A double click calls this directly, past the state of the OK button, so an empty selection is
  // tested here too and leaves the dialog open.
  if (picked.isEmpty()) return;
  chosen_ = toStoredColorBookName(picked.first()->text());
  CVeyraCenteredDialog::accept();
}

QString CColorBookOpenDialog::run() {
  chosen_.clear();
  exec();
  return chosen_;
}

bool CColorBookOpenDialog::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, 1774)) return true;
  return dialogs::CVeyraCenteredDialog::event(e);
}

}  // namespace veyra::swatchery
