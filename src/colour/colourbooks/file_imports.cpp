// The imports of text and fixed-block colour-book files.
#include "color_set_p.h"
#include "error_numbers.h"
#include "fixed_block_p.h"
#include "framework/veyra_exception.h"

namespace veyra::colourbooks {

namespace {
// The file's name after its last folder separator, without its last four characters.
QString bookNameOf(const QString& file) {
  // Both separators count, whatever the platform.
  const qsizetype slash = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
  QString name = file.mid(slash + 1);
  // The last four characters go unseen, whatever they are: "Warm.cat" gives "Warm", while ".cat"
  // or "abc" leaves nothing and is refused.
  name.chop(4);
  if (name.isEmpty()) VEYRA_THROW_TEXT(err::BadFile, QStringLiteral("%1: no book name in the file name").arg(file));
  return name;
}
}  // namespace

void CColorSet::importBook(const BookImage& book) {
  Store store;
  // A refusal thrown by writeBook skips the announcement, so observers hear only of books that
  // were written.
  writeBook(store, book);
  announce(ObserverEvent_ColorSetImported);
}

HRESULT CColorSet::ImportColorBook(const QString& u_bstrFileName, QString* u_pbstrImportedBookName) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pbstrImportedBookName);
  // The name is handed out before the file is read, so the caller has it even when the import then
  // fails.
  const QString name = bookNameOf(u_bstrFileName);
  *u_pbstrImportedBookName = name;
  BookImage book = colourBookOfFile(u_bstrFileName);
  book.name = name;
  importBook(book);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorSet::ImportColorBookAndSetName(const QString& u_bstrFileName, const QString& u_bstrBookName) {
  VEYRA_COM_TRY
  BookImage book = colourBookOfFile(u_bstrFileName);
  book.name = u_bstrBookName;
  importBook(book);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::colourbooks
