/*
 * Two tool dialogs that change the size and roundness of the brush as soon as the user picks
 * something, without an OK step. One lists stored cursors by category: a category change refills
 * the list, and a change of its current row applies that cursor to the brush and remembers it in
 * the settings. The other sends its two numbers straight to the brush. Both fill their controls
 * without triggering their own handlers, so opening a dialog leaves the brush as it was.
 */
#include "cursor_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/shell/frame/frame_dialogs.h"
#include "app/shell/frame/frame_settings.h"
#include "cursor_store.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/pre_def_cursor.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "services/service_registry/settings_store.h"

namespace veyra::shell {
namespace {

namespace cursortext {
constexpr int SelectTitle = 61540, Category = 61541, CursorEntry = 61542, CursorTitle = 61543, Diameter = 61544,
              Roundness = 61545;
}  // namespace cursortext

constexpr int kMaxDiameter = 1000;

// Fetched anew for each use and null when there is no manager, so callers test it first.
ComPtr<IBrushletMgr> brush() {
  ComPtr<IBrushletMgr> mgr;
  DllGetBrushletMgr(mgr.ReleaseAndGetAddressOf());
  return mgr;
}

unsigned int countOf(IPreDefCursor* store, unsigned int category) {
  unsigned int n = 0;
  VEYRA_CHECK(store->GetNrOfSavedCursors(category, &n), store);
  return n;
}

// Close only hides the dialog: the object lives on with its current selection and can be shown
// again.
void closeButton(QDialog* dialog, QVBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::hide);
  layout->addWidget(buttons);
}

}  // namespace

CSelectCursorDialog::CSelectCursorDialog(const QString& cursorFile, QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QString::number(kTemplate));
  setWindowTitle(textOf(cursortext::SelectTitle));
  VEYRA_CHECK(createInstance<IPreDefCursor>(CLSID_PreDefCursor, store_.ReleaseAndGetAddressOf()), nullptr);
  loadCursorStore(store_.Get(), cursorFile);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  categories_ = new QComboBox(this);
  categories_->setObjectName(QStringLiteral("categories"));
  form->addRow(textOf(cursortext::Category), categories_);
  layout->addLayout(form);
  cursors_ = new QListWidget(this);
  cursors_->setObjectName(QStringLiteral("cursors"));
  layout->addWidget(cursors_);
  closeButton(this, layout);
  unsigned int count = 0;
  VEYRA_CHECK(store_->GetNrOfCategories(&count), store_.Get());
  for (unsigned int k = 0; k < count; ++k) {
    QString name;
    VEYRA_CHECK(store_->GetCategoryNames(k, &name), store_.Get());
    categories_->addItem(name);
  }
  // Connected after the categories are added, because the first addItem already moves the current
  // index from -1 to 0 and would run fillCursors too early.
  connect(categories_, &QComboBox::currentIndexChanged, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { fillCursors(); }); });
  connect(cursors_, &QListWidget::currentRowChanged, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { apply(); }); });
  // The last used cursor is the one shown.
  unsigned short nr = 0;
  unsigned int category = 0;
  // Without settings both values stay 0, which means the first cursor of the first category.
  if (const ComPtr<IGeneralSettings> s = settingsStoreOrNone()) {
    (void)s->GetLastCursorNr(&nr);
    (void)s->GetLastCursorCategory(&category);
  }
  // Selecting the last used row here must not run apply, which would write to the brush and the
  // settings just by opening the dialog.
  const QSignalBlocker quiet(cursors_);
  if (int(category) < categories_->count()) categories_->setCurrentIndex(int(category));
  // Needed although the index change above also fills the list: when the stored category is 0 the
  // index does not change and no signal comes.
  fillCursors();
  if (int(nr) < cursors_->count()) cursors_->setCurrentRow(nr);
}

int CSelectCursorDialog::category() const { return categories_->currentIndex(); }
int CSelectCursorDialog::cursor() const { return cursors_->currentRow(); }

// The list is left without a current row, so after the user switches category the brush stays as
// it is until a cursor is picked.
void CSelectCursorDialog::fillCursors() {
  const QSignalBlocker quiet(cursors_);
  cursors_->clear();
  if (category() < 0) return;
  const unsigned int n = countOf(store_.Get(), unsigned(category()));
  for (unsigned int i = 0; i < n; ++i) {
    const CursorParameters c = readCursor(store_.Get(), unsigned(category()), i);
    const QString format = textOf(cursortext::CursorEntry);
    // The text resource is used only if it has a third placeholder. Otherwise the first entry with
    // diameter 25 and roundness 100 reads "1: 25 / 100"; entries count from 1, rows from 0.
    cursors_->addItem(format.contains(QLatin1String("%3"))
                          ? format.arg(i + 1).arg(c.diameter).arg(c.roundness)
                          : QStringLiteral("%1: %2 / %3").arg(i + 1).arg(c.diameter).arg(c.roundness));
  }
}

// The chosen cursor becomes the brush and the last used one of the settings.
void CSelectCursorDialog::apply() {
  // Either index is -1 when nothing is selected, and cast to unsigned it would become a huge
  // number.
  if (category() < 0 || cursor() < 0) return;
  if (const ComPtr<IBrushletMgr> mgr = brush())
    applyCursor(mgr.Get(), readCursor(store_.Get(), unsigned(category()), unsigned(cursor())));
  if (const ComPtr<IGeneralSettings> s = settingsStoreOrNone()) {
    VEYRA_CHECK(s->SetLastCursorCategory(unsigned(category())), s.Get());
    VEYRA_CHECK(s->SetLastCursorNr(static_cast<unsigned short>(cursor())), s.Get());
  }
}

// False means only that the category is out of range. An empty category is still switched to and
// gives true, with nothing applied.
bool CSelectCursorDialog::select(int category, int cursor) {
  if (category < 0 || category >= categories_->count()) return false;
  if (category != this->category()) {
    // The signal is held back because fillCursors is called directly below; otherwise the list
    // would be filled twice.
    const QSignalBlocker quiet(categories_);
    categories_->setCurrentIndex(category);
    fillCursors();
  }
  if (cursors_->count() == 0) return true;
  // A cursor of 7 in a list of 5 becomes row 4. Applying relies on currentRowChanged, so choosing
  // the row that is already current does nothing; after a refill the row is -1 and any choice
  // counts as a change.
  cursors_->setCurrentRow(std::clamp(cursor, 0, cursors_->count() - 1));  // applies it
  return true;
}

// Stepping stops at the ends and answers false there. With no current row cursor() is -1, so next
// goes to row 0 and previous is refused.
bool CSelectCursorDialog::SetPreviousCursor() { return cursor() > 0 && select(category(), cursor() - 1); }
bool CSelectCursorDialog::SetNextCursor() {
  return cursor() + 1 < cursors_->count() && select(category(), cursor() + 1);
}
// No wrapping round: one past the last category, or -1 before the first, fails the range check in
// select.
bool CSelectCursorDialog::SetNextCategory() { return select(category() + 1, 0); }
bool CSelectCursorDialog::SetPreviousCategory() { return select(category() - 1, 0); }

CCursorDialog::CCursorDialog(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QString::number(kTemplate));
  setWindowTitle(textOf(cursortext::CursorTitle));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  diameter_ = new QSpinBox(this);
  diameter_->setObjectName(QStringLiteral("diameter"));
  diameter_->setRange(1, kMaxDiameter);
  roundness_ = new QSpinBox(this);
  roundness_->setObjectName(QStringLiteral("roundness"));
  roundness_->setRange(1, 100);
  // These values are shown when there is no brush manager to ask.
  unsigned int diameter = 25, roundness = 100;
  if (const ComPtr<IBrushletMgr> mgr = brush()) (void)mgr->GetSize(&diameter, &roundness);
  // The spin box limits the value to its range, so a diameter of 1500 is shown as 1000; the brush
  // itself is not changed by this.
  diameter_->setValue(int(diameter));
  roundness_->setValue(int(roundness));
  form->addRow(textOf(cursortext::Diameter), diameter_);
  form->addRow(textOf(cursortext::Roundness), roundness_);
  layout->addLayout(form);
  closeButton(this, layout);
  // Connected only after the starting values are set, so showing the brush's size does not write
  // it back.
  for (QSpinBox* box : {diameter_, roundness_})
    connect(box, &QSpinBox::valueChanged, this,
            [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { apply(); }); });
}

// A change in either box sends both values, as the brush takes them together.
void CCursorDialog::apply() {
  if (const ComPtr<IBrushletMgr> mgr = brush())
    VEYRA_CHECK(mgr->SetSize(unsigned(diameter_->value()), unsigned(roundness_->value())), mgr.Get());
}

}  // namespace veyra::shell
