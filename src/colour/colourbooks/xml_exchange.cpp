// The XML colour-book exchange: export of books into one file, listing a file's books and
// importing one of them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>
#include <pugixml.hpp>

#include "color_set_p.h"
#include "error_numbers.h"
#include "exchange_numbers_p.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/xml_archiver.h"

namespace veyra::colourbooks {

namespace {

// The version the export writes.
constexpr long kWrittenVersion = 3600;
// What an empty versions table allows.
constexpr long kVersionOfEmptyTable = 10000;
// As an HRESULT this is 0xFFFFFFFF, a failure code that differs from E_FAIL. The import returns it
// after showing a warning, while the listing answers a too new file with E_FAIL, so callers must
// test for failure and not for one value.
constexpr HRESULT kRefused = static_cast<HRESULT>(-1);
// The warnings of the readers: a file newer than the database, a file without a version.
constexpr int kWarningTooNew = 51;
constexpr int kWarningNoVersion = 54;

// The export puts names between double quotes, so a quote inside a name has to become &quot; or it
// would end the attribute early. The replacement runs after EscapeText, because the other order
// would expose the ampersand of &quot; to a second escaping.
QString attributeText(const QString& value) {
  return CXMLFileArchiver::EscapeText(value).replace(u'"', QLatin1String("&quot;"));
}

// Written beside the target and renamed over it once whole, so a failed export leaves an
// earlier file as it was.
class FileBeside {
 public:
  // Reserves a uniquely named file in the target's own folder, creating the folder first. Being in
  // the same folder keeps both names on one file system, which rename needs. If opening fails,
  // path_ is still empty and nothing is left to remove.
  explicit FileBeside(const QString& target) : target_(target) {
    const QString folder = QFileInfo(target).absolutePath();
    QDir().mkpath(folder);
    QTemporaryFile file(folder + QStringLiteral("/.colourbook-XXXXXX.part"));
    // The QTemporaryFile object ends with this constructor, but its file must stay for the
    // archiver to write. From here on path_ stands for the duty to delete it.
    file.setAutoRemove(false);
    if (!file.open()) VEYRA_THROW_TEXT(err::FileOpenFailed, target);
    path_ = file.fileName();
  }
  // Runs on the error path too: if the export throws before the rename, the partial file is
  // deleted here. After a successful rename path_ is empty and nothing is removed.
  ~FileBeside() {
    if (!path_.isEmpty()) QFile::remove(path_);
  }
  // Two copies would both delete the same path, so copying is ruled out.
  FileBeside(const FileBeside&) = delete;
  FileBeside& operator=(const FileBeside&) = delete;
  const QString& path() const { return path_; }
  void replaceTarget() {
    // QTemporaryFile creates its file for the owner alone, and a rename keeps the mode. Without
    // this step the finished export could not be read by other users.
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target_).constData()) != 0)
      VEYRA_THROW_TEXT(err::FileOpenFailed, target_);
    // The temporary name no longer exists, so clearing it tells the destructor that there is
    // nothing to delete.
    path_.clear();
  }

 private:
  QString target_;
  QString path_;
};

// Writes one book: its size and properties, then its colours in sequence order. It uses the record
// set of the caller's store and closes it at the end, so the next book can open its own query on
// it.
void writeBookElement(Store& store, CXMLFileArchiver& out, const QString& name, const SetRow& book) {
  out.SaveValue(QStringLiteral("<ColorBook Name=\"%1\">").arg(attributeText(name)), "%s");
  out.WriteTag(QStringLiteral("Rows"), QString::number(book.rows));
  out.WriteTag(QStringLiteral("Columns"), QString::number(book.cols));
  out.WriteTag(QStringLiteral("Properties"), QString::number(book.properties));
  RecordSet& rs = store.rs();
  // The sequence table ties colours to a set, and color_id breaks ties between equal positions, so
  // repeated exports of the same data give the same order.
  rs.open(QStringLiteral("SELECT c.color_name, c.color_x, c.color_y, c.color_z, c.color_properties, "
                         "q.colorsequence_pos FROM colors c JOIN colorsequences q ON q.colorsequence_color = "
                         "c.color_id WHERE q.colorsequence_set = ? ORDER BY q.colorsequence_pos, c.color_id"),
          {static_cast<qlonglong>(book.id)}, true);
  for (; !rs.isEOF(); rs.moveNext()) {
    const float xyz[3] = {static_cast<float>(doubleOr0(rs.field("color_x"))),
                          static_cast<float>(doubleOr0(rs.field("color_y"))),
                          static_cast<float>(doubleOr0(rs.field("color_z")))};
    float lab[3];
    // The database holds XYZ while the file carries Lab; bookOf does the reverse on import.
    XYZToLab(xyz, lab);
    out.SaveValue(QStringLiteral("<Color Name=\"%1\">").arg(attributeText(textOr(rs.field("color_name")))), "%s");
    out.WriteTag(QStringLiteral("SequenceNr"), QString::number(longOr0(rs.field("colorsequence_pos"))));
    out.WriteTag(QStringLiteral("L"), sixPlaces(lab[0]));
    out.WriteTag(QStringLiteral("a"), sixPlaces(lab[1]));
    out.WriteTag(QStringLiteral("b"), sixPlaces(lab[2]));
    out.WriteTag(QStringLiteral("Properties"), QString::number(longOr0(rs.field("color_properties"))));
    out.SaveValue(QStringLiteral("</Color>"), "%s");
  }
  rs.close();
  out.SaveValue(QStringLiteral("</ColorBook>"), "%s");
}

// The newest file version this database reads: a tenth of its newest version, but never
// below what this program writes.
long allowedVersion() {
  Store store;
  RecordSet& rs = store.rs();
  // Newest version first, so the first row is enough. The division drops the last digit: 36509
  // gives 3650, while 30000 gives 3000 and is raised to 3600, so that this program can read back
  // its own exports.
  rs.open(QStringLiteral("SELECT version_id FROM versions ORDER BY version_id DESC"));
  const long allowed =
      rs.isEOF() ? kVersionOfEmptyTable : std::max(kWrittenVersion, longOr0(rs.field("version_id")) / 10);
  rs.close();
  return allowed;
}

// The document of the file; a file that does not parse is 4136 with the parser's reason.
std::unique_ptr<pugi::xml_document> loadDocument(const QString& file) {
  // Nodes are mere handles into the document, so callers must keep the returned pointer alive
  // while they use them.
  auto doc = std::make_unique<pugi::xml_document>();
  // A file that cannot be opened also ends up as a failed parse result, and so takes the same
  // error path as malformed XML.
  const pugi::xml_parse_result parsed =
      doc->load_file(QFile::encodeName(file).constData(), pugi::parse_default, pugi::encoding_auto);
  if (!parsed)
    VEYRA_THROW_TEXT(err::BadFile, QStringLiteral("%1: %2 (at byte %3)")
                                       .arg(file, QString::fromUtf8(parsed.description()))
                                       .arg(static_cast<qlonglong>(parsed.offset)));
  return doc;
}

// A missing element is a null node, whose child_value is an empty string, so callers can chain
// child() without testing each step.
QString textOf(const pugi::xml_node& node) { return QString::fromUtf8(node.child_value()); }

// The book of the file as the import writes it.
BookImage bookOf(const pugi::xml_node& book, const QString& newName) {
  BookImage image;
  image.name = newName;
  image.rows = static_cast<int>(leadingInteger(textOf(book.child("Rows"))));
  image.cols = static_cast<int>(leadingInteger(textOf(book.child("Columns"))));
  // Just the low byte decides: 1 and 257 give a read-only book, 256 does not.
  image.readOnly = (leadingInteger(textOf(book.child("Properties"))) & 0xff) != 0;
  // SequenceNr is not read. The colours enter the image in document order, which for an exported
  // file is the sequence order.
  for (const pugi::xml_node& colour : book.children("Color")) {
    const pugi::xml_attribute name = colour.attribute("Name");
    const float lab[3] = {static_cast<float>(leadingReal(textOf(colour.child("L")))),
                          static_cast<float>(leadingReal(textOf(colour.child("a")))),
                          static_cast<float>(leadingReal(textOf(colour.child("b"))))};
    float xyz[3];
    LabToXYZ(lab, xyz);
    // The fallback applies when the Name attribute is absent; an attribute that is present but
    // empty keeps its empty name.
    image.colours.push_back({name ? QString::fromUtf8(name.value()) : QStringLiteral("NoName"), xyz[0], xyz[1], xyz[2],
                             leadingInteger(textOf(colour.child("Properties"))), 0});
  }
  return image;
}

}  // namespace

// Shows the numbered warning through the text manager if there is one, and logs it either way. The
// dialog's result is ignored, since the callers refuse the file regardless.
void CColorSet::warn(int number) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf());
  if (texts) (void)texts->SetWarningDialog(number);
  VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: colour-book file refused, warning %1 !").arg(number));
}

HRESULT CColorSet::ExportColorBook(const QString& u_bstrFileName, unsigned int u_uiNrOfColorBooks,
                                   const QStringList& u_pbstrExportedBooks) {
  VEYRA_COM_TRY
  const qsizetype count = std::min<qsizetype>(u_uiNrOfColorBooks, u_pbstrExportedBooks.size());
  // Declared outside the block below, so it outlives the archiver and the store and can clean up
  // if either of them throws.
  FileBeside written(u_bstrFileName);
  {
    // The block ends before the rename, so the archiver is closed and destroyed by the time the
    // file takes the target's name.
    CXMLFileArchiver out;
    out.Open(written.path(), FileService_Stdio, CFile::modeCreate | CFile::modeWrite);
    out.SaveValue(QStringLiteral("<ColorBooks>"), "%s");
    out.WriteTag(QStringLiteral("colorbook_version"), QString::number(kWrittenVersion));
    Store store;
    for (qsizetype i = 0; i < count; ++i) {
      const QString& name = u_pbstrExportedBooks[i];
      // A name that matches no book is skipped without an error, so the file may hold fewer books
      // than were asked for.
      if (const std::optional<SetRow> book = store.findSet(name, ColorSetType_Book))
        writeBookElement(store, out, name, *book);
    }
    out.SaveValue(QStringLiteral("</ColorBooks>"), "%s");
    out.Close();
  }
  written.replaceTarget();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorSet::GetColorBooksFromXMLFile(const QString& u_bstrFileName, unsigned int* u_uiNrOfColorBooks,
                                            QStringList* u_pbstrImportedBookNames) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_uiNrOfColorBooks);
  VEYRA_REQUIRE_OUT(u_pbstrImportedBookNames);
  const QString fileName = QFileInfo(u_bstrFileName).fileName();
  const qsizetype dot = fileName.lastIndexOf(u'.');
  // The test ignores case and looks at the last extension: "Books.XML" goes on, "books.xml.bak"
  // does not. Other files are answered with S_OK without being opened.
  if (dot < 0 || fileName.mid(dot).toLower() != QLatin1String(".xml")) return S_OK;
  const std::unique_ptr<pugi::xml_document> doc = loadDocument(u_bstrFileName);
  const pugi::xml_node version = doc->child("ColorBooks").child("colorbook_version");
  // Unlike the import, which shows a warning for a missing version, the listing reports it as a
  // bad file.
  if (!version) VEYRA_THROW_TEXT(err::BadFile, u_bstrFileName);
  if (leadingInteger(textOf(version)) > allowedVersion()) {
    warn(kWarningTooNew);
    return E_FAIL;
  }
  QStringList names;
  for (const pugi::xpath_node& book : doc->select_nodes("//ColorBook")) {
    const pugi::xml_attribute name = book.node().attribute("Name");
    // A book without a name still adds an entry, so the count matches the number of ColorBook
    // elements found.
    names << (name ? QString::fromUtf8(name.value()) : QString());
  }
  *u_uiNrOfColorBooks = static_cast<unsigned int>(names.size());
  *u_pbstrImportedBookNames = std::move(names);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The book is checked whole before anything is written, and written in one transaction.
HRESULT CColorSet::ImportXMLColorBook(const QString& u_bstrFileName, const QString& u_pbstrBookName,
                                      const QString& u_bstrNewColorBookName) {
  VEYRA_COM_TRY
  const std::unique_ptr<pugi::xml_document> doc = loadDocument(u_bstrFileName);
  // If the root element is missing, this is a null node, its child is null too, and the file is
  // refused as one without a version.
  const pugi::xml_node root = doc->child("ColorBooks");
  const pugi::xml_node version = root.child("colorbook_version");
  if (!version) {
    warn(kWarningNoVersion);
    return kRefused;
  }
  if (leadingInteger(textOf(version)) > allowedVersion()) {
    warn(kWarningTooNew);
    return kRefused;
  }
  // Names are compared as UTF-8 bytes, the form pugixml holds them in, so the match is exact and
  // case counts.
  const QByteArray wanted = u_pbstrBookName.toUtf8();
  for (const pugi::xml_node& book : root.children("ColorBook")) {
    if (wanted != book.attribute("Name").value()) continue;
    Store store;
    writeBook(store, bookOf(book, u_bstrNewColorBookName));
    // The first book of that name wins; later ones with the same name are not imported.
    break;
  }
  announce(ObserverEvent_ColorSetImported);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::colourbooks
