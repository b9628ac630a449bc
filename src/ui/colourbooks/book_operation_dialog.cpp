// The colour-book list and its operations. Names the list shows are the shown names; every
// name that goes to the manager or the database is the stored one.
#include "book_operation_dialog.h"

#include "book_imports.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "colour/colourbooks/error_numbers.h"
#include "colourbook_names.h"
#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/veyra_exception.h"
#include "name_dialogs.h"
#include "services/service_registry/service_registry.h"
#include "swatchery_texts.h"

namespace veyra::swatchery {

namespace {

constexpr int kTemplate = 207;
constexpr int kNameLength = 20;
// The values double as the object names of the buttons, by which button() finds them.
enum Button : int {
  NewButton = 209,
  OpenButton = 210,
  DeleteButton = 211,
  DuplicateButton = 213,
  ImportButton = 214,
  ExportButton = 215
};
// Texts and answers.
constexpr int kNoBooks = 21;  // information
constexpr int kDeleteQuestion = 17, kRenameQuestion = 18, kChangeQuestion = 19;
// The number 18 serves twice: askQuestion takes it as the rename question, showWarning as the
// warning about an empty name.
constexpr int kEmptyNameWarning = 18, kNotABookWarning = 54;
constexpr int kNo = 7;
constexpr unsigned kYesNoDefaultNo = 0x104, kYesNo = 4;
constexpr int kUnreadable = colourbooks::err::BadFile, kBookExists = colourbooks::err::BookExists;

// Shows the exception in flight.
void showFailure() { showCaughtException(VEYRA_SOURCE_FILE, __LINE__); }

}  // namespace

CColorBookOperationDialog::CColorBookOperationDialog(IColorViewManager* manager, QWidget* parent)
    : CVeyraCenteredResizingDialog(kTemplate, parent), manager_(manager) {
  setObjectName(QStringLiteral("ColourBookList"));
  setWindowTitle(QStringLiteral("Colour books"));
  setModal(false);
  auto* grid = new QGridLayout(this);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("208"));
  name_->setMaxLength(kNameLength);
  grid->addWidget(name_, 0, 0);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("207"));
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The list spans rows 1 to 7 beside the buttons: the six commands take rows 0 to 5, Close takes
  // row 7.
  grid->addWidget(list_, 1, 0, 7, 1);
  const std::pair<int, const char*> buttons[] = {{NewButton, "&New"},          {OpenButton, "&Open"},
                                                 {DeleteButton, "&Delete"},    {DuplicateButton, "D&uplicate"},
                                                 {ImportButton, "&Import..."}, {ExportButton, "&Export..."}};
  int row = 0;
  for (const auto& b : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(b.second), this);
    button->setObjectName(QString::number(b.first));
    // A push button in a QDialog is an auto-default one unless told otherwise, and Enter in the
    // name field would then press it.
    button->setAutoDefault(false);
    grid->addWidget(button, row++, 1);
    // Copied for the lambda, since the array and the loop variable are gone when the click comes.
    const int id = b.first;
    QObject::connect(button, &QPushButton::clicked, this, [this, id] {
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
        switch (id) {
          case NewButton: return newBook();
          case OpenButton: return openBooks();
          case DeleteButton: return deleteBooks();
          case DuplicateButton: return duplicateBook();
          case ImportButton: return importBooks();
          default: return exportBooks();
        }
      });
    });
  }
  auto* cancel = new QPushButton(QStringLiteral("Close"), this);
  cancel->setObjectName(QStringLiteral("2"));
  cancel->setAutoDefault(false);
  grid->addWidget(cancel, 7, 1);
  QObject::connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  QObject::connect(name_, &QLineEdit::textChanged, this,
                   [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { nameChanged(); }); });
  QObject::connect(list_, &QListWidget::itemSelectionChanged, this,
                   [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { selectionChanged(); }); });
  QObject::connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { itemClicked(item); });
  });
  QObject::connect(list_, &QListWidget::itemDoubleClicked, this,
                   [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { openBooks(); }); });
  QObject::connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int r = list_->row(item);
    // itemChanged comes for other changes of an item too; only the row that itemClicked put into
    // editing counts as a rename.
    if (r == renaming_) renameFinished(r);
  });
  // Must come after the buttons are made: refreshList() ends in setButtons(), which looks them up
  // and uses them without a null test.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { refreshList(); });
  setButtons(false, false);
}

QPushButton* CColorBookOperationDialog::button(int id) const { return findChild<QPushButton*>(QString::number(id)); }

// The second flag covers the four commands that need a selected book; Import needs none and stays
// on.
void CColorBookOperationDialog::setButtons(bool newOn, bool othersOn) {
  button(NewButton)->setEnabled(newOn);
  for (const int id : {OpenButton, DeleteButton, DuplicateButton, ExportButton}) button(id)->setEnabled(othersOn);
  button(ImportButton)->setEnabled(true);
}

// guard_ is not set here, so a changed text runs nameChanged(), which selects the matching book
// and sets the buttons. That is how a new, duplicated or imported book ends up selected.
void CColorBookOperationDialog::writeName(const QString& name) { name_->setText(name); }

QStringList CColorBookOperationDialog::selectedNames() const {
  QStringList names;
  // Goes by rows, because selectedItems() does not promise list order.
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected()) names << toStoredColorBookName(list_->item(i)->text());
  return names;
}

void CColorBookOperationDialog::refreshList() {
  const QSignalBlocker block(list_);
  list_->clear();
  // Clearing the field would otherwise run nameChanged() in the middle of the refill. Callers that
  // want a name in the field write it after this method, from a copy of their own.
  guard_ = true;
  name_->clear();
  guard_ = false;
  int count = 0;
  QList<_structColorSet> books;
  VEYRA_CHECK(manager_->GetAvailableColorSets(ColorSetType_Book, &count, &books), manager_.Get());
  // The note about an empty database comes once in the life of the dialog, not on each refresh.
  if (books.isEmpty() && !emptyNoteShown_) {
    emptyNoteShown_ = true;
    showInformation(kNoBooks);
  }
  for (const _structColorSet& b : books) {
    auto* item = new QListWidgetItem(toShownColorBookName(b.bstrColorSetName), list_);
    // editItem() works only on editable items. The list has no edit triggers, so editing starts
    // from itemClicked() alone.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  // The list was filled without its selection signals: nothing is selected now, and the
  // commands on selected books are greyed (the name written next selects again).
  setButtons(false, false);
}

void CColorBookOperationDialog::showEvent(QShowEvent* e) {
  CVeyraCenteredResizingDialog::showEvent(e);
  // Closing only hides the dialog, so the books can have changed by the next show; the list is
  // read again each time.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { refreshList(); });
  setButtons(false, !list_->selectedItems().isEmpty());
}

void CColorBookOperationDialog::reject() {
  // Forgets the last click, so that the first click after the next show is not taken as the second
  // one that starts a rename.
  lastClicked_ = -1;
  hide();
}

// Selects the first book whose shown name begins with the typed text, in any case. With one book
// shown and stored as "Reds", typing "red" selects it but leaves only New on, as the text is not
// its exact name; "Reds" switches New off and Open, Delete, Duplicate and Export on. Text without
// a match allows New, an empty field neither.
void CColorBookOperationDialog::nameChanged() {
  if (guard_) return;
  const QString text = name_->text();
  // Without the blocker selectionChanged() would run and overwrite the text while the user is
  // typing it.
  const QSignalBlocker block(list_);
  list_->clearSelection();
  QListWidgetItem* found = nullptr;
  if (!text.isEmpty())
    for (int i = 0; i < list_->count() && !found; ++i)
      if (list_->item(i)->text().startsWith(text, Qt::CaseInsensitive)) found = list_->item(i);
  if (!found) return setButtons(!text.isEmpty(), false);
  found->setSelected(true);
  // Moves the current item only; NoUpdate keeps the selection just made.
  list_->setCurrentItem(found, QItemSelectionModel::NoUpdate);
  const bool exact = toStoredColorBookName(found->text()) == text;
  setButtons(!exact, exact);
}

// A second click on the same row starts the rename, however long after the first. Clicking row 3
// sets lastClicked_ to 3; clicking it again keeps the shown text in oldName_, sets renaming_ to 3
// and opens the editor. The commands reset lastClicked_, so a click after one of them counts as a
// first click.
void CColorBookOperationDialog::itemClicked(QListWidgetItem* item) {
  const int r = list_->row(item);
  if (r == lastClicked_ && r >= 0) {
    oldName_ = item->text();
    {
      // Signals are held back so that clearing the selection for the editor does not empty the
      // name field or grey the buttons.
      const QSignalBlocker block(list_);
      list_->clearSelection();
    }
    renaming_ = r;
    list_->editItem(item);
    return;
  }
  lastClicked_ = r;
}

void CColorBookOperationDialog::selectionChanged() {
  const int selected = int(list_->selectedItems().size());
  if (selected > 0) {
    button(NewButton)->setEnabled(false);
    button(OpenButton)->setEnabled(true);
    button(DeleteButton)->setEnabled(true);
    // Duplicate works on a single book; Open, Delete and Export take several.
    button(DuplicateButton)->setEnabled(selected == 1);
    button(ExportButton)->setEnabled(true);
  } else {
    setButtons(false, false);
  }
  // With three books selected the field becomes empty, and an unguarded nameChanged() would answer
  // that by clearing the selection.
  guard_ = true;
  name_->setText(selected == 1 ? toStoredColorBookName(list_->selectedItems().first()->text()) : QString());
  guard_ = false;
}

std::optional<QString> CColorBookOperationDialog::askName(const QString& initial) {
  if (prompt_) return prompt_(initial);
  CNameEntryDialog dialog(initial, this);
  // Zero is the result that carries a name; any other one counts as Cancel.
  if (dialog.run() != 0) return std::nullopt;
  return dialog.resultText();
}

QString CColorBookOperationDialog::choose(bool open) {
  if (chooser_) return chooser_(open);
  return chooseColorBookFiles(open, QStringLiteral("xml"));
}

void CColorBookOperationDialog::newBook() {
  lastClicked_ = -1;
  // A copy, since refreshList() below clears the field before the name is written back.
  const QString name = name_->text();
  if (!isValidColorBookName(name)) {
    showNameRule();
    name_->setFocus();
    name_->selectAll();
    return;
  }
  {
    WaitCursor wait;
    VEYRA_CHECK(manager_->CreateNewColorSet(ColorSetType_Book, name), manager_.Get());
  }
  refreshList();
  writeName(name);
}

void CColorBookOperationDialog::openBooks() {
  const QStringList names = selectedNames();
  {
    WaitCursor wait;
    // The first failure leaves by exception: books opened so far stay open, the rest are not tried
    // and the dialog stays visible.
    for (const QString& n : names) VEYRA_CHECK(manager_->OpenColorSet(ColorSetType_Book, n), manager_.Get());
  }
  lastClicked_ = -1;
  // A call with nothing selected opens nothing and keeps the dialog on screen.
  if (!names.isEmpty()) hide();
}

void CColorBookOperationDialog::deleteBooks() {
  const QStringList names = selectedNames();
  if (names.isEmpty()) return;
  // Asked once for the whole selection, not for each book.
  if (askQuestion(kDeleteQuestion, kYesNoDefaultNo) == kNo) return;
  {
    WaitCursor wait;
    for (const QString& n : names) VEYRA_CHECK(manager_->DeleteColorSet(ColorSetType_Book, n), manager_.Get());
  }
  refreshList();
  lastClicked_ = -1;
}

// Asks for a name, starting from that of the source, until it is valid or the prompt is cancelled.
// No to the question after it gives up without asking for another name.
void CColorBookOperationDialog::duplicateBook() {
  const QStringList names = selectedNames();
  if (names.size() != 1) return;
  const QString source = names.first();
  for (;;) {
    const std::optional<QString> name = askName(source);
    if (!name) break;
    if (!isValidColorBookName(*name)) {
      showNameRule();
      continue;
    }
    if (askQuestion(kChangeQuestion, kYesNo) != kNo) {
      {
        WaitCursor wait;
        VEYRA_CHECK(manager_->DuplicateColorSet(ColorSetType_Book, source, *name), manager_.Get());
      }
      refreshList();
      writeName(*name);
    }
    break;
  }
  lastClicked_ = -1;
}

void CColorBookOperationDialog::renameFinished(int row) {
  // Reset first, so that later changes of the item are not taken for another finished rename.
  renaming_ = -1;
  lastClicked_ = -1;
  QListWidgetItem* item = list_->item(row);
  if (!item) return;
  const QString text = item->text();
  const auto restore = [&] {
    // Putting the old text back is a change of the item as well; blocking keeps it from reaching
    // the itemChanged handler.
    const QSignalBlocker block(list_);
    item->setText(oldName_);
  };
  // An edit that changes nothing ends without a question.
  if (text == oldName_) return;
  try {
    if (askQuestion(kRenameQuestion, kYesNoDefaultNo) == kNo) return restore();
    if (text.isEmpty()) {
      showWarning(kEmptyNameWarning);
      return restore();
    }
    {
      WaitCursor wait;
      // oldName_ holds the text as the list showed it, so it is turned back into the stored name
      // for the manager.
      VEYRA_CHECK(manager_->RenameColorSet(ColorSetType_Book, toStoredColorBookName(oldName_), text), manager_.Get());
    }
    refreshList();
  } catch (...) {
    showFailure();
    restore();
  }
}

// Imports one file that is not XML. The database names the book itself at first; only when it
// reports that the book exists does the name come from the file name and go through the conflict
// question. resultName receives the name the book ended up with, and stop tells importBooks() to
// leave the remaining files.
void CColorBookOperationDialog::importText(const QString& path, QString& resultName, bool& stop) {
  if (path.isEmpty()) return;
  if (askQuestion(kChangeQuestion, kYesNo) == kNo) {
    stop = true;
    return;
  }
  const ComPtr<IColorSet> db = publishedColorSet();
  try {
    WaitCursor wait;
    QString name;
    VEYRA_CHECK(db->ImportColorBook(path, &name), db.Get());
    resultName = name;
  } catch (const CVeyraException& e) {
    if (e.errNumber() == kUnreadable) {
      showWarning(kNotABookWarning);
      stop = true;
      return;
    }
    // Other errors go on to importBooks(), which shows them and stops.
    if (e.errNumber() != kBookExists) throw;
    // The part after the last slash without its final four characters: "/tmp/Reds.txt" gives
    // "Reds".
    QString book = path.section(u'/', -1);
    book.chop(4);
    const Conflict answer = resolveImportConflict(
        book, [this](const QString& initial) { return askName(initial); },
        [&] { VEYRA_CHECK(manager_->DeleteColorSet(ColorSetType_Book, book), manager_.Get()); },
        [&](const QString& n) {
          VEYRA_CHECK(db->ImportColorBookAndSetName(path, n), db.Get());
          resultName = n;
        });
    // Only a replaced book lets the next file follow; a rename ends the run just as Cancel does.
    stop = answer != Conflict::Replaced;
  }
}

void CColorBookOperationDialog::importXml(const QString& path) {
  importXmlColorBooks(
      path, [this](const QString& initial) { return askName(initial); },
      [this](const QString& book) { VEYRA_CHECK(manager_->DeleteColorSet(ColorSetType_Book, book), manager_.Get()); });
  // Runs after a partial import too, since importXmlColorBooks handles failures itself.
  refreshList();
}

// A cancelled choice gives no paths and falls through to the refresh with an empty name. XML
// imports leave resultName empty as well, so no book is selected after them.
void CColorBookOperationDialog::importBooks() {
  const QStringList paths = choose(true).split(u'|', Qt::SkipEmptyParts);
  QString resultName;
  if (!paths.isEmpty()) {
    // The ending of the first path decides the kind of import for all of them.
    const bool xml = paths.first().right(4) == QLatin1String(".xml");
    for (const QString& path : paths) {
      bool stop = false;
      if (xml) {
        importXml(path);
      } else {
        // Caught inside the loop so that the refresh below still shows the books imported before
        // the failure.
        try {
          importText(path, resultName, stop);
        } catch (...) {
          showFailure();
          stop = true;
        }
      }
      if (stop) break;
    }
  }
  refreshList();
  writeName(resultName);
  lastClicked_ = -1;
}

void CColorBookOperationDialog::exportBooks() {
  // The file is chosen first; an empty path ends here, before the question. The selected books
  // then go into that one file with a single call.
  const QString path = choose(false);
  const QStringList names = selectedNames();
  lastClicked_ = -1;
  if (path.isEmpty()) return;
  if (askQuestion(kChangeQuestion, kYesNo) == kNo) return;
  const ComPtr<IColorSet> db = publishedColorSet();
  veyra::tolerating(kBookExists, [&] {
    WaitCursor wait;
    VEYRA_CHECK(db->ExportColorBook(path, unsigned(names.size()), names), db.Get());
  });
}

}  // namespace veyra::swatchery
