/*
 * Builds a modeless search window, runs its query against the published colour-set database and
 * shows the hits in a browser window. The constructor creates the widgets, connects them and then
 * gives them their start values; search gathers the selected books, pattern, limit and reference
 * colour into one SearchColors call, and showHits passes the hits on. result_ links the dialog to
 * its browser window: later searches reuse the window while it is set, and dropResult or the
 * window's Destroy event clears it. The dialog also observes the colour set, so that the book list
 * follows books being created, renamed or deleted.
 */
#include "color_search_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "colourbook_names.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/float_field.h"
#include "framework/interfaces/single_color.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "swatchery_texts.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/dialogs/help_context.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::swatchery {

namespace {

// The ids become the widgets' object names, by which a widget can be found.
constexpr int kSearchTemplate = 235, kBooksId = 234, kPatternId = 236, kDifferenceId = 238, kReferenceId = 239;
constexpr int kLimitId = 244, kAllBooksId = 241, kNewWindowId = 243;
// The order matters: search casts the chosen index to _EColorDifferenceType, and index 0 is the
// entry that switches the limit and the reference colour off.
constexpr int kDifferenceTexts[3] = {211, 285, 286};
constexpr int kNoBookChosen = 16, kNothingFound = 18;
constexpr unsigned kResultRows = 5, kResultColumns = 5;
constexpr double kDefaultLimit = 1.2;

}  // namespace

CColorSearchDialog::CColorSearchDialog(IColorViewManager* manager, QWidget* parent)
    : CVeyraCenteredDialog(kSearchTemplate, parent), manager_(manager) {
  setObjectName(QString::number(kSearchTemplate));
  setWindowTitle(QStringLiteral("Colour search"));
  setWindowIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
  setModal(false);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Colour books:"), this), 0, 0, 1, 2);
  books_ = new QListWidget(this);
  books_->setObjectName(QString::number(kBooksId));
  books_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->addWidget(books_, 1, 0, 1, 2);
  auto* all = new QPushButton(QStringLiteral("Select &all"), this);
  all->setObjectName(QString::number(kAllBooksId));
  auto* fresh = new QPushButton(QStringLiteral("&New result window"), this);
  fresh->setObjectName(QString::number(kNewWindowId));
  grid->addWidget(all, 2, 0);
  grid->addWidget(fresh, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Colour name:"), this), 3, 0);
  pattern_ = new widgets::CVeyraEdit(this);
  pattern_->setObjectName(QString::number(kPatternId));
  pattern_->SetEditMode(EditMode_FreeText);
  pattern_->EnableEmpty(true);
  grid->addWidget(pattern_, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Colour difference:"), this), 4, 0);
  difference_ = new QComboBox(this);
  difference_->setObjectName(QString::number(kDifferenceId));
  grid->addWidget(difference_, 4, 1);
  grid->addWidget(new QLabel(QStringLiteral("Largest difference:"), this), 5, 0);
  IFloatField* limit = nullptr;
  VEYRA_CHECK(controls::createControl(CLSID_FloatField, this, iid_of<IFloatField>(), reinterpret_cast<void**>(&limit)),
              nullptr);
  // createControl hands back an interface pointer; the cast down to the concrete widget holds as
  // long as this class id makes a CFloatField. The single colour field below depends on its class
  // id in the same way.
  limit_ = static_cast<controls::unitproxy::CFloatField*>(limit);
  limit_->setObjectName(QString::number(kLimitId));
  limit_->setMinimumSize(80, 22);
  grid->addWidget(limit_, 5, 1);
  grid->addWidget(new QLabel(QStringLiteral("Reference colour:"), this), 6, 0);
  ISingleColor* made = nullptr;
  VEYRA_CHECK(controls::createControl(CLSID_SingleColor, this, iid_of<ISingleColor>(), reinterpret_cast<void**>(&made)),
              nullptr);
  reference_ = static_cast<controls::huemark::CSingleColorCtrl*>(made);
  reference_->setObjectName(QString::number(kReferenceId));
  reference_->setMinimumSize(80, 40);
  referenceValue_ = static_cast<ICustomSingleColor*>(reference_);
  grid->addWidget(reference_, 6, 1);
  auto* searchButton = new QPushButton(QStringLiteral("&Search"), this);
  searchButton->setObjectName(QStringLiteral("1"));
  searchButton->setDefault(true);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("2"));
  grid->addWidget(searchButton, 7, 0);
  grid->addWidget(close, 7, 1);
  connect(all, &QPushButton::clicked, this, [this] { selectAllBooks(); });
  connect(fresh, &QPushButton::clicked, this, [this] { newResultWindow(); });
  // search throws through VEYRA_CHECK, and Qt does not support exceptions that leave a slot, hence
  // the guard.
  connect(searchButton, &QPushButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { search(); }); });
  connect(close, &QPushButton::clicked, this, [this] { hide(); });
  // Connected after limit_ and reference_ exist: adding the first entry to the empty box below
  // makes it current and already calls differenceChosen(0), which uses both.
  connect(difference_, &QComboBox::currentIndexChanged, this, [this](int i) { differenceChosen(i); });
  // Copies each new colour of the field into x_, y_ and z_, the values search sends; the field
  // itself is not read at search time.
  reference_->colorChanged().connect([this](unsigned long) {
    double x = 0, y = 0, z = 0;
    if (SUCCEEDED(referenceValue_->GetColorXYZ(&x, &y, &z))) setReference(x, y, z);
  });
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    fillBooks();
    limit_->SetMin(0);
    limit_->SetMax(100);
    limit_->SetValue(kDefaultLimit);
    limit_->SetLabelLength(-2);
    limit_->SetDisabled(1);
    for (const int t : kDifferenceTexts) difference_->addItem(singleText(t));
    difference_->setCurrentIndex(0);
    reference_->put_EnableControl(0, 0);
    referenceValue_->SetColorXYZ(x_, y_, z_);
    pattern_->setText(QStringLiteral("*"));
    colorSet_ = publishedColorSet();
    AddObserverTo(colorSet_.Get(), 0);
    // Set last, so if an earlier step of this block throws, the destructor does not withdraw an
    // observer that was never added.
    observingSet_ = true;
  });
}

// Runs while the child widgets still exist, since Qt deletes them later in the base class
// destructor; referenceValue_ points into one of them and can still be detached here.
CColorSearchDialog::~CColorSearchDialog() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (observingSet_) RemoveObserverFrom(colorSet_.Get(), 0);
    dropResult();
    referenceValue_->Detach();
  });
}

void CColorSearchDialog::setReference(double x, double y, double z) { x_ = x, y_ = y, z_ = z; }

// Rebuilds the list from the manager, which also loses the selection. The entries hold the shown
// form of the names, so search converts them back with toStoredColorBookName.
void CColorSearchDialog::fillBooks() {
  books_->clear();
  int count = 0;
  QList<_structColorSet> sets;
  VEYRA_CHECK(manager_->GetAvailableColorSets(ColorSetType_Book, &count, &sets), manager_.Get());
  for (const _structColorSet& s : sets) books_->addItem(toShownColorBookName(s.bstrColorSetName));
}

// Picks up the current books whenever the window appears; as the list is rebuilt, it opens with no
// book selected.
void CColorSearchDialog::showEvent(QShowEvent* e) {
  CVeyraCenteredDialog::showEvent(e);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { fillBooks(); });
}

void CColorSearchDialog::hideEvent(QHideEvent* e) {
  CVeyraCenteredDialog::hideEvent(e);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { fillBooks(); });
}

void CColorSearchDialog::selectAllBooks() { books_->selectAll(); }

void CColorSearchDialog::newResultWindow() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { dropResult(); });
  // The book selection goes too, so the next search needs its books chosen afresh.
  books_->clearSelection();
}

void CColorSearchDialog::dropResult() {
  // The local pointer keeps the view alive until the observer is withdrawn, while result_ is
  // already empty for anything that runs meanwhile.
  const ComPtr<IColorView> view = std::move(result_);
  result_.Reset();
  // The window stays; the dialog no longer hears of it.
  if (view) RemoveObserverFrom(view.Get(), 1);
}

// Index 0, or -1 for no current entry, means a search by name alone; larger ones open the limit
// and the reference field.
void CColorSearchDialog::differenceChosen(int kind) {
  const bool on = kind > 0;
  limit_->SetDisabled(on ? 0 : 1);
  reference_->put_EnableControl(on ? 1 : 0, on ? 1 : 0);
}

void CColorSearchDialog::search() {
  QList<_structColorSet> sets;
  for (int i = 0; i < books_->count(); ++i)
    if (books_->item(i)->isSelected()) {
      _structColorSet s;
      s.bstrColorSetName = toStoredColorBookName(books_->item(i)->text());
      s.eType = ColorSetType_Book;
      sets << s;
    }
  // Without a selected book the user gets a message and the database is not asked.
  if (sets.isEmpty()) return showInformation(kNoBookChosen);
  QString pattern = pattern_->text();
  // The database's wildcard is the percent sign: "A*1" is sent as "A%1". A percent sign typed by
  // the user passes unchanged and acts as a wildcard as well.
  pattern.replace(u'*', u'%');
  double limit = 0;
  limit_->GetValue(&limit);
  // An index of -1 is raised to 0, matching what differenceChosen treats as off.
  const auto kind = _EColorDifferenceType(std::max(0, difference_->currentIndex()));
  int count = 0;
  QList<_structColor> hits;
  // The limit is rounded to single precision on the way, so 1.2 is sent as about 1.20000005. Limit
  // and reference colour are passed for index 0 too.
  VEYRA_CHECK(colorSet_->SearchColors(sets.constData(), int(sets.size()), pattern, kind, double(float(limit)), x_, y_,
                                      z_, 0, 0, 0, &count, &hits),
              colorSet_.Get());
  if (hits.isEmpty()) return showInformation(kNothingFound);
  showHits(hits);
}

void CColorSearchDialog::showHits(const QList<_structColor>& hits) {
  const QString title = resourceString(SearchResultTitle);
  if (result_) {
    VEYRA_CHECK(result_->SetColors(title, hits, kResultRows, kResultColumns), result_.Get());
    return;
  }
  ComPtr<IColorView> view;
  VEYRA_CHECK(createInstance<IColorView>(CLSID_ColorView, view.ReleaseAndGetAddressOf()), nullptr);
  // The order of these calls counts. The view creates its window in ShowWindow and hands it the
  // colour set then, so the set comes first; SetColors needs that window and fails without it.
  VEYRA_CHECK(view->SetColorSet(colorSet_.Get()), view.Get());
  VEYRA_CHECK(view->SetColorViewManager(manager_.Get()), view.Get());
  VEYRA_CHECK(view->ShowWindow(1), view.Get());
  VEYRA_CHECK(view->SetColors(title, hits, kResultRows, kResultColumns), view.Get());
  AddObserverTo(view.Get(), 0);
  // Kept only after every step has worked, so a view that failed halfway is not reused by the next
  // search.
  result_ = view;
}

HRESULT CColorSearchDialog::InformedAction(unsigned long, _EObserverEvent event, unsigned char*, int) {
  // An event for which the guard is not entered is dropped with S_OK.
  const InformedActionGuard guard(*this);
  if (!guard.entered()) return S_OK;
  VEYRA_COM_TRY
  switch (event) {
    // The view is ending itself, so the reference is let go and the next search makes a new
    // window.
    case ObserverEvent_Destroy: result_.Reset(); break;
    case ObserverEvent_NewColorSetCreated:
    case ObserverEvent_ColorSetDeleted:
    case ObserverEvent_ColorSetRenamed:
    case ObserverEvent_ColorSetDuplicated:
    case ObserverEvent_ColorSetImported: fillBooks(); break;
    default: break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

bool CColorSearchDialog::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, 1744)) return true;
  return dialogs::CVeyraCenteredDialog::event(e);
}

}  // namespace veyra::swatchery
