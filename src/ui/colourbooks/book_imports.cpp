/*
 * Imports the books of an XML file one by one and settles the case where a name is already taken.
 * importXmlColorBooks asks the database for the names in the file, imports the free ones at once
 * and passes the others to resolveImportConflict, which replaces, renames or cancels through the
 * callbacks it is given. The database is fetched through publishedColorSet and is not kept between
 * calls.
 */
#include "book_imports.h"

#include "colour/colourbooks/error_numbers.h"
#include "colourbook_names.h"
#include "framework/format_values.h"
#include "framework/handler_catch.h"
#include "framework/veyra_exception.h"

namespace veyra::swatchery {

namespace {
constexpr int kQuestionTitle = 66, kWarningTitle = 64, kConflictText = 224, kUnreadableText = 436;
constexpr int kImportYes = 6, kImportNo = 7;
constexpr unsigned kYesNoCancel = 0x123, kExclamationOk = 0x30;
constexpr int kMaxNameTries = 100;

// No database or a failed query counts as "not there", so nextProposal then gives the refused name
// back unchanged.
bool bookExists(IColorSet* db, const QString& name) {
  char exists = 0;
  return db && SUCCEEDED(db->ExistColorBook(name, &exists)) && exists != 0;
}

// The next proposal after a name that was refused: when the book is taken, the first free one
// of "name 2", "name 3"…, so that the box never offers a taken name again.
QString nextProposal(const QString& refused) {
  // With "Reds" and "Reds 2" taken, a refused "Reds" gives "Reds 3". A name refused for another
  // reason than being taken is offered again as typed, and so is one whose numbers 2 to 99 are all
  // in use.
  const ComPtr<IColorSet> db = publishedColorSet();
  if (!bookExists(db.Get(), refused)) return refused;
  for (int n = 2; n < kMaxNameTries; ++n) {
    const QString candidate = QStringLiteral("%1 %2").arg(refused).arg(n);
    if (!bookExists(db.Get(), candidate)) return candidate;
  }
  return refused;
}
}  // namespace

Conflict resolveImportConflict(const QString& book, const NamePrompt& ask, const std::function<void()>& remove,
                               const std::function<void(const QString&)>& importAs) {
  const int answer =
      askCustom(singleText(kQuestionTitle), formatValues(singleText(kConflictText), {book}), kYesNoCancel);
  if (answer == kImportYes) {
    WaitCursor wait;
    // The old book must go before its name is free. Nothing is caught on this path: if the removal
    // throws, no import is tried and the caller gets the exception.
    remove();
    importAs(book);
    return Conflict::Replaced;
  }
  if (answer != kImportNo) return Conflict::Cancelled;
  QString proposal = book;
  for (;;) {
    const std::optional<QString> name = ask(proposal);
    if (!name) return Conflict::Cancelled;
    if (name->isEmpty()) {
      showNameRule();
      continue;
    }
    try {
      // The wait cursor lives inside the try block, so it is gone before the handler shows its
      // message.
      WaitCursor wait;
      importAs(*name);
      return Conflict::Renamed;
    } catch (...) {
      showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
    }
    proposal = nextProposal(*name);
  }
}

void importXmlColorBooks(const QString& path, const NamePrompt& ask,
                         const std::function<void(const QString&)>& removeBook) {
  try {
    const ComPtr<IColorSet> db = publishedColorSet();
    unsigned int count = 0;
    QStringList books;
    VEYRA_CHECK(db->GetColorBooksFromXMLFile(path, &count, &books), db.Get());
    for (const QString& book : books) {
      char exists = 0;
      VEYRA_CHECK(db->ExistColorBook(book, &exists), db.Get());
      // `book` picks the book inside the file, `n` is the name it gets in the database; the two
      // differ only after a rename.
      const auto importAs = [&](const QString& n) { VEYRA_CHECK(db->ImportXMLColorBook(path, book, n), db.Get()); };
      if (!exists) {
        WaitCursor wait;
        importAs(book);
      } else if (resolveImportConflict(
                     book, ask, [&] { removeBook(book); }, importAs) == Conflict::Cancelled) {
        // Books imported before the Cancel stay in the database.
        break;
      }
    }
  } catch (const CVeyraException& e) {
    if (e.errNumber() != colourbooks::err::BadFile) return showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
    askCustom(singleText(kWarningTitle), formatValues(singleText(kUnreadableText), {path}), kExclamationOk);
  } catch (...) {
    showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

}  // namespace veyra::swatchery
