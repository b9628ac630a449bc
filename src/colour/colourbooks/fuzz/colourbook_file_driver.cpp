// The colour-book file readers on damaged input.
#include "colourbook_file_driver.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

#include "framework/interfaces/color_set.h"
#include "framework/qv_error.h"
#include "platform/com_ptr.h"

namespace veyra::colourbooks {

namespace {

// Writes the input to a file, imports it through the public interface and aborts the process when
// a promise is broken. A refused import must give a known error number, leave no book and leave
// the colour count as it was. Each import uses this one book name and is followed by forget, so
// the next starts from the same state.
const QString kBook = QStringLiteral("Fuzzed book");

// The colours of every book and card, as a refusal must leave them.
int colourCount(IColorSet* set) {
  int n = 0;
  QList<_structColor> colours;
  for (const _EColorSetType type : {ColorSetType_Book, ColorSetType_Card}) {
    // "%" matches every name, so the count covers all sets of both kinds.
    int count = 0;
    if (FAILED(set->LoadColors(QStringLiteral("%"), type, QStringLiteral("%"), &count, &colours,
                               ColorSetSortOrder_Sequence)))
      std::abort();
    n += count;
  }
  return n;
}

// A refusal is one of the readers' numbers and names nothing but what it was given.
void checkRefusal(IColorSet* set, int colours) {
  ComPtr<IQVError> errors;
  if (FAILED(set->QueryInterface(iid_of<IQVError>(), reinterpret_cast<void**>(errors.ReleaseAndGetAddressOf()))))
    std::abort();
  _QVComError record;
  // The number is checked only when an error record can be had; the checks on the database below
  // apply either way.
  if (SUCCEEDED(errors->GetAllInfo(&record))) {
    const int n = record.inErrNumber;
    if (n != 4136 && n != 4841 && n != 3 && n != 4160) std::abort();
  }
  char exists = 0;
  if (FAILED(set->ExistColorBook(kBook, &exists)) || exists || colourCount(set) != colours) std::abort();
}

void forget(IColorSet* set) {
  // Also called after a refusal, so deleting a book that is not there has to succeed.
  if (FAILED(set->DeleteColorBook(kBook))) std::abort();
}

}  // namespace

bool ReadColourBookFile(IColorSet* set, const QString& folder, const std::uint8_t* data, std::size_t size) {
  if (size < 1) return false;
  // The first byte picks the reader and the rest is the file: 4 gives 4 % 3 = 1, which is
  // "book.cat". A single byte makes an empty file.
  const int kind = data[0] % 3;
  static const char* kNames[] = {"book.xml", "book.cat", "book.txt"};
  const QString path = QDir(folder).filePath(QString::fromLatin1(kNames[kind]));
  {
    // The inner block closes the file, so its content is written out before a reader opens it.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::abort();
    file.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
  }
  const int before = colourCount(set);
  bool whole = true;
  if (kind == 0) {
    unsigned n = 0;
    QStringList names;
    const HRESULT listed = set->GetColorBooksFromXMLFile(path, &n, &names);
    if (FAILED(listed)) {
      whole = false;
      checkRefusal(set, before);
    }
    for (const QString& name : names) {
      const HRESULT hr = set->ImportXMLColorBook(path, name, kBook);
      whole = whole && hr == S_OK;
      if (FAILED(hr)) checkRefusal(set, before);
      forget(set);
    }
  } else {
    const HRESULT hr = set->ImportColorBookAndSetName(path, kBook);
    whole = hr == S_OK;
    if (FAILED(hr)) checkRefusal(set, before);
    forget(set);
  }
  // A text import can leave a converted ".cat" beside its source, which a later run would find in
  // place; hence the whole folder is emptied.
  for (const QString& left : QDir(folder).entryList(QDir::Files | QDir::Hidden))
    QFile::remove(QDir(folder).filePath(left));
  return whole;
}

}  // namespace veyra::colourbooks
