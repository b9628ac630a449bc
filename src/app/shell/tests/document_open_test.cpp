// Opening a compressed design and importing into a design: the design a user already had
// stays whole whatever fails, and every failure is told.
#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QMdiArea>
#include <QProcess>

#include "app/shell/documents/doc_template.h"
#include "app/shell/documents/doc_window.h"
#include "app/shell/documents/document_messages.h"
#include "app/shell/error_numbers.h"
#include "app/shell/tests/document_fixture.h"

namespace veyra::app {
namespace document_open_test {
namespace {

// zip, the real tool, packs the design as the archive's first entry.
QString zipDesign(const QString& design, const QString& archive) {
  // Returns the archive's path, or an empty string when zip reports an error, which SetUp turns
  // into a failure.
  QProcess zip;
  // Running in the design's folder lets the bare file name be passed, so the archive entry carries
  // no folder part.
  zip.setWorkingDirectory(QFileInfo(design).path());
  zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), archive, QFileInfo(design).fileName()});
  zip.waitForFinished();
  return zip.exitCode() == 0 ? archive : QString();
}

// Sorted, because QDirIterator promises no order and the tests compare whole lists. Subfolders and
// hidden files are not listed.
QStringList filesIn(const QString& dir) {
  QStringList names;
  for (QDirIterator it(dir, QDir::Files); it.hasNext();) names << QFileInfo(it.next()).fileName();
  names.sort();
  return names;
}

// Starts each test with a folder that holds just abc.lyc; design is the path it should open as,
// where no file exists yet.
class CompressedDesign : public DocumentTest {
 protected:
  void SetUp() override {
    // The packed entry is named packed.ziz and the archive abc.lyc, so a design opened as abc.ziz
    // shows that the name comes from the archive and not from the entry.
    const QString source = savedDesign(QStringLiteral("packed.ziz"), 40, 24);
    archive = zipDesign(source, path(QStringLiteral("abc.lyc")));
    ASSERT_FALSE(archive.isEmpty()) << "zip failed";
    QFile::remove(source);
    design = path(QStringLiteral("abc.ziz"));
  }
  QString archive, design;
};

TEST_F(CompressedDesign, OpensAsTheDesignBesideIt) {
  CVeyraDoc doc(hooks());
  ASSERT_TRUE(doc.OnOpenDocument(archive)) << texts().messages.size();
  EXPECT_EQ(doc.GetPathName(), design);
  EXPECT_TRUE(doc.GetTitle().startsWith(QStringLiteral("abc.ziz")));
  // The width of the packed design, so what opened is the archive's content.
  EXPECT_EQ(widthOf(doc.pattern()), 40u);
  EXPECT_TRUE(texts().messages.empty());
}

TEST_F(CompressedDesign, AnExistingDesignAnsweredNoStaysAndNothingOpens) {
  // 8 x 8 against the packed 40 x 24: if the archive were unpacked over it, the bytes would
  // differ.
  savedDesign(QStringLiteral("abc.ziz"), 8, 8);
  const QByteArray before = bytes(design);
  texts().answers = {IDNO};
  CVeyraDoc doc(hooks());
  EXPECT_FALSE(doc.OnOpenDocument(archive));
  EXPECT_EQ(doc.pattern(), nullptr);
  EXPECT_EQ(texts().numbers(QStringLiteral("question")), std::vector<int>{msg::QuestionFileExists});
  EXPECT_EQ(bytes(design), before);
}

TEST_F(CompressedDesign, ADamagedArchiveLeavesTheOldDesignWhole) {
  savedDesign(QStringLiteral("abc.ziz"), 8, 8);
  const QByteArray before = bytes(design);
  const QString full = path(QStringLiteral("full.lyc"));
  // The whole archive moves aside, so that each round can write a cut copy of it under the name
  // that is opened.
  ASSERT_TRUE(QFile::rename(archive, full));
  const qint64 size = QFileInfo(full).size();
  // 40 bytes are a zip entry's 30-byte fixed header and the 10 letters of "packed.ziz", with no
  // design data. Half the size ends further on, and size - 30 loses the 22-byte end record and the
  // last 8 bytes of the directory before it.
  for (const qint64 keep : {qint64(40), size / 2, size - 30}) {
    QProcess head;  // head -c, the real tool, cuts the archive
    head.setStandardOutputFile(archive);
    head.start(QStringLiteral("head"), {QStringLiteral("-c"), QString::number(keep), full});
    ASSERT_TRUE(head.waitForFinished());
    texts().answers = {IDYES};
    // Cleared in each round, so the check below sees the errors of this cut alone.
    texts().messages.clear();
    CVeyraDoc doc(hooks());
    EXPECT_FALSE(doc.OnOpenDocument(archive)) << keep;
    EXPECT_EQ(texts().numbers(QStringLiteral("error")), std::vector<int>{err::CompressedDesignDamaged}) << keep;
    EXPECT_EQ(bytes(design), before) << keep;
  }
  // A flipped byte inside the packed design fails its checksum.
  QByteArray flipped = bytes(full);
  // XOR with a value other than zero is sure to change the byte, whatever it was.
  flipped[flipped.size() / 3] = char(flipped[flipped.size() / 3] ^ 0x55);
  QFile out(archive);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(flipped);
  out.close();
  texts().answers = {IDYES};
  texts().messages.clear();
  CVeyraDoc doc(hooks());
  EXPECT_FALSE(doc.OnOpenDocument(archive));
  EXPECT_EQ(texts().numbers(QStringLiteral("error")).size(), 1u);
  EXPECT_EQ(bytes(design), before);
  // The exact list shows that no half-unpacked file is left beside the old design.
  EXPECT_EQ(filesIn(path(QString())),
            (QStringList{QStringLiteral("abc.lyc"), QStringLiteral("abc.ziz"), QStringLiteral("full.lyc")}));
}

// Opens an image whose import is done by the fixture's importer hook, which each test sets to
// succeed or to fail; the image's content is never read by these importers.
class ImportOnOpen : public DocumentTest {
 protected:
  void SetUp() override {
    image = path(QStringLiteral("x.TIF"));
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is passed because the last byte is zero, where a plain string would end.
    f.write("II*\0", 4);
    target = path(QStringLiteral("x_TIF.ziz"));
  }
  // An import that makes the design and then fails, as a filter that meets a cut file.
  void failingImport() {
    importer = [](IPattern* design, const QString&) {
      // A failed ASSERT leaves just the lambda, before the throw, so the tests would then miss
      // error 4161 as well.
      ASSERT_EQ(
          design->NewFile(16, 8, 0.0, DropKind_Side, 10.0, 10.0, 0xFFFFFF, HalftoneMode_None, CompressMode_Default, 0),
          S_OK);
      throw CVeyraException(4161, "test_filter", 1, QStringLiteral("cut"));
    };
  }
  QString image, target;
};

TEST_F(ImportOnOpen, AnImageBecomesTheDesignBesideIt) {
  importer = [](IPattern* design, const QString&) {
    ASSERT_EQ(
        design->NewFile(16, 8, 0.0, DropKind_Side, 10.0, 10.0, 0xFFFFFF, HalftoneMode_None, CompressMode_Default, 0),
        S_OK);
  };
  CVeyraDoc doc(hooks());
  ASSERT_TRUE(doc.OnOpenDocument(image)) << texts().messages.size();
  EXPECT_EQ(doc.GetPathName(), target);
  EXPECT_TRUE(QFileInfo::exists(target));
  // 16 is the width the importer gave to NewFile, so the document holds the imported design.
  EXPECT_EQ(widthOf(doc.pattern()), 16u);
  // Written straight into its file, the small design is held whole all the same.
  char full = 0;
  ASSERT_EQ(doc.pattern()->IsModelFullInMemory(&full), S_OK);
  EXPECT_EQ(full, 1);
}

TEST_F(ImportOnOpen, AFailingImportIsReportedAndLeavesNoDesign) {
  failingImport();
  CVeyraDoc doc(hooks());
  EXPECT_FALSE(doc.OnOpenDocument(image));
  EXPECT_EQ(texts().numbers(QStringLiteral("error")), std::vector<int>{4161});
  // The importer had already made its design when it threw, so this also shows that the unfinished
  // file is removed.
  EXPECT_EQ(filesIn(path(QString())), QStringList{QStringLiteral("x.TIF")});
}

TEST_F(ImportOnOpen, AFailingImportOverADesignTheUserAgreedToReplaceKeepsIt) {
  savedDesign(QStringLiteral("x_TIF.ziz"), 8, 8);
  // Listed before the import and compared after it, so a leftover working file would show as well
  // as a lost design.
  const QStringList files = filesIn(path(QString()));
  const QByteArray before = bytes(target);
  failingImport();
  texts().answers = {IDYES};
  CVeyraDoc doc(hooks());
  EXPECT_FALSE(doc.OnOpenDocument(image));
  EXPECT_EQ(texts().numbers(QStringLiteral("question")), std::vector<int>{msg::QuestionFileExists});
  EXPECT_EQ(texts().numbers(QStringLiteral("error")), std::vector<int>{4161});
  EXPECT_EQ(bytes(target), before);
  EXPECT_EQ(filesIn(path(QString())), files);
}

TEST_F(ImportOnOpen, AnExistingTargetAnsweredNoAsksForAnotherName) {
  savedDesign(QStringLiteral("x_TIF.ziz"), 8, 8);
  texts().answers = {IDNO};
  CVeyraDoc doc(hooks());
  EXPECT_FALSE(doc.OnOpenDocument(image));  // and the prompt is cancelled
  // No saveAnswers are set, so the prompt is cancelled; the name it proposes is still the target
  // that was refused.
  EXPECT_EQ(proposals, std::vector<QString>{target});
  EXPECT_EQ(doc.pattern(), nullptr);
}

TEST_F(ImportOnOpen, WithoutAFilterForTheKindError4169IsShown) {
  DocumentHooks standard = DocumentHooks::standard();
  // The other hooks stay the standard ones; with saveName empty, no file prompt can be asked.
  standard.saveName = {};
  CVeyraDoc doc(standard);
  EXPECT_FALSE(doc.OnOpenDocument(image));
  EXPECT_EQ(texts().numbers(QStringLiteral("error")), std::vector<int>{err::NoImportFilter});
  EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(DocumentTest, TheTemplateActivatesTheWindowOpenOnTheFileAndAClosedWindowAsks) {
  QMdiArea area;
  CDocTemplate docs(&area, hooks());
  const QString file = savedDesign(QStringLiteral("one.ziz"));
  CDocWindow* first = docs.OpenDocumentFile(file);
  ASSERT_NE(first, nullptr);
  // "[*]" is Qt's placeholder in a window title: it shows as "*" while the window is marked
  // modified.
  EXPECT_EQ(first->windowTitle(), QStringLiteral("one.ziz[*]"));
  // The same file spelled another way must find the open window and not make a second one.
  EXPECT_EQ(docs.OpenDocumentFile(path(QStringLiteral("./one.ziz"))), first);
  EXPECT_EQ(area.subWindowList().size(), 1);
  first->document().pattern()->SetModifiedFlag(1);
  texts().answers = {IDCANCEL};
  EXPECT_FALSE(first->close());
  EXPECT_EQ(area.subWindowList().size(), 1);
  texts().answers = {IDNO};
  EXPECT_TRUE(first->close());
  // Qt deletes such a window by a deferred event. No event loop runs here, so the event is sent by
  // hand before the list is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(area.subWindowList().isEmpty());
}

}  // namespace
}  // namespace document_open_test
}  // namespace veyra::app
