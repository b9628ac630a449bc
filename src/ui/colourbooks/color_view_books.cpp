// The browser window's commands on whole colour books: a new book, another book in this
// window, the shown book under a new name, imports of text and XML books and the XML export.
// Names asked here follow the book-name rule; a refused name never reaches the database.
#include "book_choice_dialog.h"
#include "book_imports.h"
#include "color_view_dialog.h"
#include "colour/colourbooks/error_numbers.h"
#include "colourbook_names.h"
#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_view_manager.h"
#include "framework/veyra_exception.h"
#include "name_dialogs.h"

namespace veyra::swatchery {

namespace {

// These are arguments and answers for showInformation and askQuestion. A command goes on unless
// the answer equals kBooksNo, so every other answer counts as consent.
constexpr int kBookShown = 15, kBooksManyColours = 19;
constexpr int kBooksNo = 7;
constexpr unsigned kBooksYesNo = 4;
constexpr int kBooksLarge = 250;

}  // namespace

// A prompt set through setPrompts replaces the dialog completely. No value means the dialog was
// left with a non-zero result, which is different from an accepted empty text, so callers test the
// optional and not the string.
std::optional<QString> CColorViewDialog::askName(const QString& initial, const QString& title, const QString& label) {
  if (prompts_.name) return prompts_.name(initial, title, label);
  CNameEntryDialog dialog(initial, this, title, label);
  if (dialog.run() != 0) return std::nullopt;
  return dialog.resultText();
}

// Each round starts again from the initial text, not from the refused one. Cancel leaves the loop
// as an empty optional, so a returned value has passed isValidColorBookName.
std::optional<QString> CColorViewDialog::askValidName(const QString& initial) {
  for (;;) {
    std::optional<QString> name = askName(initial);
    if (!name || isValidColorBookName(*name)) return name;
    showNameRule();
  }
}

QString CColorViewDialog::chooseBook() {
  if (prompts_.book) return prompts_.book();
  CColorBookOpenDialog dialog(colorSet_.Get(), this);
  return dialog.run();
}

// The pointer is borrowed from view_. closeWindow moves view_ away, so from then on a command that
// needs the view ends here with an exception and not in a null call.
IColorView* CColorViewDialog::requireView() const {
  if (!view_) VEYRA_THROW(CVeyraException::NullPointer);
  return view_.Get();
}

// A failure is shown and the name is asked again, starting from "New"; only success or Cancel ends
// the loop.
void CColorViewDialog::newBook() {
  for (;;) {
    const std::optional<QString> name = askValidName(QStringLiteral("New"));
    if (!name) return;
    try {
      // The cursor lives inside the try block, so unwinding restores the normal one before the
      // catch block shows its message.
      WaitCursor wait;
      // Only books are made here; a card's window just shows the name.
      if (setType_ == ColorSetType_Book) VEYRA_CHECK(colorSet_->AddColorBook(*name, 0), colorSet_.Get());
      VEYRA_CHECK(requireView()->ReOpenColorSetAndSetColors(setType_, *name), view_.Get());
      return;
    } catch (...) {
      showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
    }
  }
}

void CColorViewDialog::openOtherBook() {
  const QString name = chooseBook();
  if (name.isEmpty()) return;
  // The book already shown is only reported, so it is not loaded a second time.
  if (name == setName_) return showInformation(kBookShown);
  WaitCursor wait;
  VEYRA_CHECK(requireView()->ReOpenColorSetAndSetColors(ColorSetType_Book, name), view_.Get());
  // The open rows and columns dialog would otherwise keep the previous book's values.
  if (rowsCols_->isVisible()) rowsCols_->takeBrowserValues();
}

void CColorViewDialog::saveAs() {
  const std::optional<QString> name = askValidName(setName_);
  if (!name) return;
  // The size test comes first, so the question appears only above the limit: 250 colours are
  // copied at once, 251 ask.
  if (entries_.size() > kBooksLarge && askQuestion(kBooksManyColours, kBooksYesNo) == kBooksNo) return;
  WaitCursor wait;
  // The copy has to exist in the database before the view can open it by its new name.
  VEYRA_CHECK(colorSet_->DuplicateColorBook(setName_, *name), colorSet_.Get());
  VEYRA_CHECK(requireView()->OpenColorSetAndSetColors(ColorSetType_Book, *name), view_.Get());
}

// Sets stop when the remaining files are to be skipped and otherwise leaves it alone, so the
// caller must pass it in as false. Errors other than an existing book leave as exceptions and end
// the whole import.
void CColorViewDialog::importTextBook(const QString& path, bool& stop) {
  if (path.isEmpty()) return;
  if (askQuestion(kBooksManyColours, kBooksYesNo) == kBooksNo) {
    stop = true;
    return;
  }
  // False here means that the book already exists, which is settled below and not reported as an
  // error.
  const bool imported = tolerating(colourbooks::err::BookExists, [&] {
    WaitCursor wait;
    VEYRA_CHECK(requireView()->ImportColorSetAndSetColors(ColorSetType_Book, path), view_.Get());
  });
  if (!imported) {
    // The book's name is the file's, after the last "/" (a backslash is a file-name character).
    QString book = path.section(u'/', -1);
    // Removes the dot and a three-letter extension: "/tmp/Reds.cat" gives "Reds.cat" and then
    // "Reds".
    book.chop(4);
    // The three callbacks ask for another name, delete the existing book, and import the same file
    // under the name given.
    const Conflict answer = resolveImportConflict(
        book, [this](const QString& initial) { return askValidName(initial); },
        [&] {
          if (book == setName_)
            VEYRA_CHECK(colorSet_->DeleteColorBook(book), colorSet_.Get());
          else
            VEYRA_CHECK(requireView()->DeleteColorSet(ColorSetType_Book, book), view_.Get());
        },
        [&](const QString& n) {
          VEYRA_CHECK(requireView()->ImportColorSetWithNameAndSetColors(ColorSetType_Book, path, n), view_.Get());
        });
    // Any answer but Replaced also ends the import of the files that follow.
    stop = answer != Conflict::Replaced;
  }
}

void CColorViewDialog::importBooks() {
  const QString chosen = prompts_.files ? prompts_.files(true) : chooseColorBookFiles(true, QStringLiteral("cat"));
  // "a.cat|b.cat" gives two paths. Skipping empty parts makes a cancelled choice an empty list,
  // where a plain split would give one empty path.
  const QStringList paths = chosen.split(u'|', Qt::SkipEmptyParts);
  if (paths.isEmpty()) return;
  // The first file decides the kind of the whole selection.
  const bool xml = paths.first().right(4) == QLatin1String(".xml");
  for (const QString& path : paths) {
    if (xml) {
      importXmlColorBooks(
          path, [this](const QString& initial) { return askName(initial); },
          [this](const QString& book) { VEYRA_CHECK(colorSet_->DeleteColorBook(book), colorSet_.Get()); });
      continue;
    }
    // Fresh for each file, because importTextBook only ever sets it to true.
    bool stop = false;
    importTextBook(path, stop);
    if (stop) return;
  }
}

void CColorViewDialog::exportXml() {
  const QString path = prompts_.files ? prompts_.files(false) : chooseColorBookFiles(false, QStringLiteral(".xml"));
  if (path.isEmpty()) return;
  if (askQuestion(kBooksManyColours, kBooksYesNo) == kBooksNo) return;
  tolerating(colourbooks::err::BookExists, [&] {
    // The local reference keeps the database object alive through the call and the error check
    // that reads from it.
    const ComPtr<IColorSet> db = publishedColorSet();
    WaitCursor wait;
    VEYRA_CHECK(db->ExportColorBook(path, 1, QStringList{setName_}), db.Get());
  });
}

}  // namespace veyra::swatchery
