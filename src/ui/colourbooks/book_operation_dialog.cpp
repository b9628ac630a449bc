// The colour-book list and its operations. Names the list shows are the shown names; every
// name that goes to the manager or the database is the stored one.
#include "book_operation_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "colour/colourbooks/error_numbers.h"
#include "colourbook_names.h"
#include "framework/format_values.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/veyra_exception.h"
#include "name_dialogs.h"
#include "platform/class_table.h"
#include "services/presker/service_registry.h"
#include "swatchery_texts.h"

namespace veyra::swatchery {

namespace {

constexpr int kTemplate = 207;
constexpr int kNameLength = 20;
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
constexpr int kEmptyNameWarning = 18, kNotABookWarning = 54;
constexpr int kQuestionTitle = 66, kWarningTitle = 64, kConflictText = 224, kUnreadableText = 436;
constexpr int kYes = 6, kNo = 7;
constexpr unsigned kYesNoDefaultNo = 0x104, kYesNo = 4, kYesNoCancel = 0x123, kExclamationOk = 0x30;
constexpr int kUnreadable = colourbooks::err::BadFile, kBookExists = colourbooks::err::BookExists;

ComPtr<IColorSet> database() {
  ComPtr<IColorSet> db;
  DllGetColorSet(db.ReleaseAndGetAddressOf());
  if (!db) VEYRA_THROW(CVeyraException::NullPointer);
  return db;
}

QString dataDir() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  QString dir;
  if (settings) settings->GetDataDir(&dir);
  return dir;
}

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
  grid->addWidget(list_, 1, 0, 7, 1);
  const std::pair<int, const char*> buttons[] = {{NewButton, "&New"},          {OpenButton, "&Open"},
                                                 {DeleteButton, "&Delete"},    {DuplicateButton, "D&uplicate"},
                                                 {ImportButton, "&Import..."}, {ExportButton, "&Export..."}};
  int row = 0;
  for (const auto& b : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(b.second), this);
    button->setObjectName(QString::number(b.first));
    button->setAutoDefault(false);
    grid->addWidget(button, row++, 1);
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
    if (r == renaming_) renameFinished(r);
  });
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { refreshList(); });
  setButtons(false, false);
}

QPushButton* CColorBookOperationDialog::button(int id) const { return findChild<QPushButton*>(QString::number(id)); }

void CColorBookOperationDialog::setButtons(bool newOn, bool othersOn) {
  button(NewButton)->setEnabled(newOn);
  for (const int id : {OpenButton, DeleteButton, DuplicateButton, ExportButton}) button(id)->setEnabled(othersOn);
  button(ImportButton)->setEnabled(true);
}

void CColorBookOperationDialog::writeName(const QString& name) { name_->setText(name); }

QStringList CColorBookOperationDialog::selectedNames() const {
  QStringList names;
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected()) names << toStoredColorBookName(list_->item(i)->text());
  return names;
}

void CColorBookOperationDialog::refreshList() {
  const QSignalBlocker block(list_);
  list_->clear();
  guard_ = true;
  name_->clear();
  guard_ = false;
  int count = 0;
  QList<_structColorSet> books;
  VEYRA_CHECK(manager_->GetAvailableColorSets(ColorSetType_Book, &count, &books), manager_.Get());
  if (books.isEmpty() && !emptyNoteShown_) {
    emptyNoteShown_ = true;
    showInformation(kNoBooks);
  }
  for (const _structColorSet& b : books) {
    auto* item = new QListWidgetItem(toShownColorBookName(b.bstrColorSetName), list_);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
}

void CColorBookOperationDialog::showEvent(QShowEvent* e) {
  CVeyraCenteredResizingDialog::showEvent(e);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { refreshList(); });
  setButtons(false, !list_->selectedItems().isEmpty());
}

void CColorBookOperationDialog::reject() {
  lastClicked_ = -1;
  hide();
}

void CColorBookOperationDialog::nameChanged() {
  if (guard_) return;
  const QString text = name_->text();
  const QSignalBlocker block(list_);
  list_->clearSelection();
  QListWidgetItem* found = nullptr;
  if (!text.isEmpty())
    for (int i = 0; i < list_->count() && !found; ++i)
      if (list_->item(i)->text().startsWith(text, Qt::CaseInsensitive)) found = list_->item(i);
  if (!found) return setButtons(!text.isEmpty(), false);
  found->setSelected(true);
  list_->setCurrentItem(found, QItemSelectionModel::NoUpdate);
  const bool exact = toStoredColorBookName(found->text()) == text;
  setButtons(!exact, exact);
}

void CColorBookOperationDialog::itemClicked(QListWidgetItem* item) {
  const int r = list_->row(item);
  if (r == lastClicked_ && r >= 0) {
    oldName_ = item->text();
    {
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
    button(DuplicateButton)->setEnabled(selected == 1);
    button(ExportButton)->setEnabled(true);
  } else {
    setButtons(false, false);
  }
  guard_ = true;
  name_->setText(selected == 1 ? toStoredColorBookName(list_->selectedItems().first()->text()) : QString());
  guard_ = false;
}

std::optional<QString> CColorBookOperationDialog::askName(const QString& initial) {
  if (prompt_) return prompt_(initial);
  CNameEntryDialog dialog(initial, this);
  if (dialog.run() != 0) return std::nullopt;
  return dialog.resultText();
}

QString CColorBookOperationDialog::choose(bool open) {
  if (chooser_) return chooser_(open);
  ComPtr<ISelectionDlg> dialog;
  VEYRA_CHECK(createInstance<ISelectionDlg>(CLSID_SelectionDlg, dialog.ReleaseAndGetAddressOf()), nullptr);
  long result = 0;
  QString paths;
  VEYRA_CHECK(dialog->ShowFileSBEx(open ? 1 : 0, 0, dataDir(), QStringLiteral("xml"),
                                   resourceString(open ? ImportFilter : ExportBooksFilter),
                                   resourceString(open ? ImportTitle : ExportBooksTitle), open ? 0x22604 : 0x20404,
                                   &result, &paths, nullptr, nullptr),
              dialog.Get());
  return result == 1 ? paths : QString();
}

void CColorBookOperationDialog::newBook() {
  lastClicked_ = -1;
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
    for (const QString& n : names) VEYRA_CHECK(manager_->OpenColorSet(ColorSetType_Book, n), manager_.Get());
  }
  lastClicked_ = -1;
  if (!names.isEmpty()) hide();
}

void CColorBookOperationDialog::deleteBooks() {
  if (askQuestion(kDeleteQuestion, kYesNoDefaultNo) == kNo) return;
  const QStringList names = selectedNames();
  {
    WaitCursor wait;
    for (const QString& n : names) VEYRA_CHECK(manager_->DeleteColorSet(ColorSetType_Book, n), manager_.Get());
  }
  refreshList();
  lastClicked_ = -1;
}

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
  renaming_ = -1;
  lastClicked_ = -1;
  QListWidgetItem* item = list_->item(row);
  if (!item) return;
  const QString text = item->text();
  const auto restore = [&] {
    const QSignalBlocker block(list_);
    item->setText(oldName_);
  };
  if (text == oldName_) return;
  try {
    if (askQuestion(kRenameQuestion, kYesNoDefaultNo) == kNo) return restore();
    if (text.isEmpty()) {
      showWarning(kEmptyNameWarning);
      return restore();
    }
    {
      WaitCursor wait;
      VEYRA_CHECK(manager_->RenameColorSet(ColorSetType_Book, toStoredColorBookName(oldName_), text), manager_.Get());
    }
    refreshList();
  } catch (...) {
    showFailure();
    restore();
  }
}

// A name in use: Yes replaces the book, No asks for another name (endAll: the caller ends
// after this file), Cancel ends. Answers whether the import goes on.
bool CColorBookOperationDialog::resolveConflict(const QString& book,
                                                const std::function<void(const QString&)>& importAs, bool& endAll) {
  const int answer =
      askCustom(singleText(kQuestionTitle), formatValues(singleText(kConflictText), {book}), kYesNoCancel);
  if (answer == kYes) {
    VEYRA_CHECK(manager_->DeleteColorSet(ColorSetType_Book, book), manager_.Get());
    WaitCursor wait;
    importAs(book);
    return true;
  }
  if (answer != kNo) return false;
  for (;;) {
    const std::optional<QString> name = askName(book);
    if (!name) return false;
    if (name->isEmpty()) {
      showNameRule();
      continue;
    }
    try {
      WaitCursor wait;
      importAs(*name);
      endAll = true;
      return true;
    } catch (...) {
      showFailure();
    }
  }
}

void CColorBookOperationDialog::importText(const QString& path, QString& resultName, bool& stop) {
  if (path.isEmpty()) return;
  if (askQuestion(kChangeQuestion, kYesNo) == kNo) {
    stop = true;
    return;
  }
  const ComPtr<IColorSet> db = database();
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
    if (e.errNumber() != kBookExists) throw;
    QString book = path.section(u'/', -1);
    book.chop(4);
    bool endAll = false;
    const bool goOn = resolveConflict(
        book,
        [&](const QString& n) {
          VEYRA_CHECK(db->ImportColorBookAndSetName(path, n), db.Get());
          resultName = n;
        },
        endAll);
    stop = !goOn || endAll;
  }
}

void CColorBookOperationDialog::importXml(const QString& path) {
  const ComPtr<IColorSet> db = database();
  try {
    unsigned int count = 0;
    QStringList books;
    VEYRA_CHECK(db->GetColorBooksFromXMLFile(path, &count, &books), db.Get());
    for (const QString& book : books) {
      char exists = 0;
      VEYRA_CHECK(db->ExistColorBook(book, &exists), db.Get());
      if (!exists) {
        WaitCursor wait;
        VEYRA_CHECK(db->ImportXMLColorBook(path, book, book), db.Get());
        continue;
      }
      bool endAll = false;
      const bool goOn = resolveConflict(
          book, [&](const QString& n) { VEYRA_CHECK(db->ImportXMLColorBook(path, book, n), db.Get()); }, endAll);
      if (!goOn) break;
      if (endAll) refreshList();
    }
    refreshList();
  } catch (const CVeyraException& e) {
    if (e.errNumber() != kUnreadable) return showFailure();
    askCustom(singleText(kWarningTitle), formatValues(singleText(kUnreadableText), {path}), kExclamationOk);
  } catch (...) {
    showFailure();
  }
}

void CColorBookOperationDialog::importBooks() {
  const QStringList paths = choose(true).split(u'|', Qt::SkipEmptyParts);
  QString resultName;
  if (!paths.isEmpty()) {
    const bool xml = paths.first().right(4) == QLatin1String(".xml");
    for (const QString& path : paths) {
      bool stop = false;
      if (xml) {
        importXml(path);
      } else {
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
  const QString path = choose(false);
  const QStringList names = selectedNames();
  lastClicked_ = -1;
  if (path.isEmpty()) return;
  if (askQuestion(kChangeQuestion, kYesNo) == kNo) return;
  const ComPtr<IColorSet> db = database();
  try {
    WaitCursor wait;
    VEYRA_CHECK(db->ExportColorBook(path, unsigned(names.size()), names), db.Get());
  } catch (const CVeyraException& e) {
    if (e.errNumber() != kBookExists) throw;
  }
}

}  // namespace veyra::swatchery
