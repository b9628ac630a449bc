// The design document over the real pattern: new, open, save, save as, the version-3.00
// copy and the question before closing; every failure is shown and keeps the previous file.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "app/shell/documents/document_messages.h"
#include "app/shell/error_numbers.h"
#include "app/shell/tests/document_fixture.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/scope_exit.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/child_process.h"
#include "testsupport/time_registration_fake.h"
#include "ui/picker/colour_rules.h"

#include <QDataStream>

namespace veyra::app {
namespace document_test {
namespace {

// Tests that reopen or measure such a design expect the width 24, so a change here must be made
// there too, the child process's test included.
NewFileValues smallDesign(const QString& file) {
  NewFileValues v;
  v.width = 24;
  v.height = 16;
  v.fileName = file;
  return v;
}

// The first pixel of the design's first model, as the pattern reads it.
unsigned int firstPixel(IPattern* design) {
  // Two ints and four unsigned ints, 24 bytes in all, stand before the first pixel, and they must
  // be read in the order in which the snapshot wrote them. If there is no such model the bytes are
  // empty and the result is 0.
  const QByteArray bytes = test::snapshotPixels(design).value(QStringLiteral("package 0 model 0"));
  QDataStream in(bytes);
  int type = 0, kind = 0;
  unsigned int ox = 0, oy = 0, w = 0, h = 0, pixel = 0;
  in >> type >> kind >> ox >> oy >> w >> h >> pixel;
  return pixel;
}

// The colour at index 1 of the current colorway. Each step runs only if the one before it
// succeeded, so a failure anywhere gives a null pointer, which the caller has to check.
ComPtr<IBaseColor> firstScreenColour(IPattern* design) {
  ComPtr<IColorInfo> info;
  ComPtr<IColorwayHeader> header;
  ComPtr<IColorwayColor> colours;
  ComPtr<IBaseColor> colour;
  unsigned short colorway = 0;
  if (SUCCEEDED(design->GetColorInfo(info.ReleaseAndGetAddressOf())) &&
      SUCCEEDED(info->GetCurrentColorway(&colorway)) &&
      SUCCEEDED(info->GetColorwayHeader(colorway, header.ReleaseAndGetAddressOf())) &&
      SUCCEEDED(queryInterface(header.Get(), colours.ReleaseAndGetAddressOf())))
    colours->GetColor(1, colour.ReleaseAndGetAddressOf());
  return colour;
}

// The dialog's colour fills a picture design and, with "With colour", colours the first
// screen, which takes the colour-book entry and property too.
TEST_F(DocumentTest, ANewDesignTakesTheDialogsColour) {
  test::prepareDesignProcess();
  // The packed colour keeps red in its low byte, while a picture's pixel keeps it in the third:
  // 0x0000FF here is the same red as 0xFF0000 in the table below.
  const picker::Xyz red = picker::packedToXyz(0x0000FF), white{95.047f, 100.0f, 108.883f};
  const struct {
    bool withColor, noHalftone;
    picker::Xyz xyz;
    unsigned int picture;  // the first pixel of a picture design (0x00RRGGBB)
  } cases[] = {{false, false, white, 0xFFFFFF},
               {false, false, red, 0xFF0000},
               {true, true, red, 0xFF0000},
               {true, false, red, 0}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    // The number goes up once a round, so each case makes a file of its own.
    NewFileValues v = smallDesign(path(QStringLiteral("colour%1.ziz").arg(n++)));
    v.withColor = c.withColor;
    v.noHalftone = c.noHalftone;
    v.xyz = c.xyz;
    v.colorName = QStringLiteral("Poppy");
    v.colorBookName = QStringLiteral("Field book");
    v.colorProperty = BCP_Opaque;
    newValues = v;
    CVeyraDoc doc(hooks());
    ASSERT_TRUE(doc.OnNewDocument()) << texts().messages.size();
    // A design with colour and halftone is left out, so the 0 in the last row is never compared.
    if (!c.withColor || c.noHalftone) {
      EXPECT_EQ(firstPixel(doc.pattern()), c.picture);
    }
    const ComPtr<IBaseColor> screen = firstScreenColour(doc.pattern());
    ASSERT_TRUE(screen);
    _ColorKey key;
    screen->GetColorKey(&key);
    // Without "With colour" the screen exists but must not take the book entry, even though the
    // dialog's values carry a name.
    if (!c.withColor) {
      EXPECT_TRUE(key.bstrName.isEmpty());
      continue;
    }
    float xyz[3] = {};
    screen->GetXYZ(&xyz[0], &xyz[1], &xyz[2]);
    // Compared without a tolerance: the dialog's floats must reach the screen unchanged.
    EXPECT_EQ((picker::Xyz{xyz[0], xyz[1], xyz[2]}), red);
    EXPECT_EQ(key.bstrName, QStringLiteral("Poppy"));
    EXPECT_EQ(key.bstrBook, QStringLiteral("Field book"));
    // Starts at another value than the expected one, so a call that writes nothing fails the
    // check.
    _EBaseColorProperties property = BCP_None;
    screen->GetProperty(&property);
    EXPECT_EQ(property, BCP_Opaque);
  }
}

// A published time registration counts the making of a new design: named and started before
// the design is made, ended once it is; a registration that counts no module work, or none,
// leaves the new design as it is, and a failing one fails it.
TEST_F(DocumentTest, ANewDesignIsCountedByThePublishedTimeRegistration) {
  test::prepareDesignProcess();
  const auto registration = makeComObject<test::CFakeTimeReg>();
  DllSetTimeReg(registration.Get());
  // Runs on every way out, including an ASSERT that returns early, so later tests do not find this
  // registration. Declared after the registration, it is destroyed first, while the object still
  // exists.
  const ScopeExit withdraw([] { DllReleaseTimeReg(); });
  newValues = smallDesign(path(QStringLiteral("counted.ziz")));
  CVeyraDoc doc(hooks());
  std::vector<unsigned int> widths;  // the design's width at each call: 0 until it is made
  // Notes how far the document is at each call, which the list of calls alone cannot show.
  registration->onModuleWork = [&] { widths.push_back(widthOf(doc.pattern())); };
  ASSERT_TRUE(doc.OnNewDocument()) << texts().messages.size();
  EXPECT_EQ(registration->moduleWork,
            (std::vector<QString>{QStringLiteral("name New 4140"), QStringLiteral("start 4140"),
                                  QStringLiteral("stop 4140")}));
  // Naming and starting see no pattern yet, hence 0 and 0; stopping sees the finished design, 24
  // wide.
  EXPECT_EQ(widths, (std::vector<unsigned int>{0, 0, 24}));

  // The callback looks at the first document, so it is taken off before others are made.
  registration->onModuleWork = nullptr;
  registration->moduleWork.clear();
  // E_NOTIMPL is a failure code too, but here it means that module work is not counted: the three
  // calls are still made and the design is created.
  registration->moduleAnswer = E_NOTIMPL;
  newValues = smallDesign(path(QStringLiteral("uncounted.ziz")));
  CVeyraDoc uncounted(hooks());
  EXPECT_TRUE(uncounted.OnNewDocument());
  EXPECT_EQ(registration->moduleWork.size(), 3u);

  // Any other failure, such as E_FAIL, ends the command: no pattern stays in the document and one
  // message is shown.
  registration->moduleAnswer = E_FAIL;
  newValues = smallDesign(path(QStringLiteral("refused.ziz")));
  CVeyraDoc refused(hooks());
  EXPECT_FALSE(refused.OnNewDocument());
  EXPECT_EQ(refused.pattern(), nullptr);
  EXPECT_EQ(texts().messages.size(), 1u);

  DllReleaseTimeReg();
  newValues = smallDesign(path(QStringLiteral("unregistered.ziz")));
  CVeyraDoc unregistered(hooks());
  EXPECT_TRUE(unregistered.OnNewDocument());
  EXPECT_EQ(texts().messages.size(), 1u);  // only the refusal was told
}

TEST_F(DocumentTest, ANewDesignWhoseDialogIsCancelledIsNotCreated) {
  CVeyraDoc doc(hooks());
  // newValues is not set, which the hooks treat as a cancelled dialog. Cancelling is no error, so
  // no message may appear.
  EXPECT_FALSE(doc.OnNewDocument());
  EXPECT_EQ(doc.pattern(), nullptr);
  EXPECT_TRUE(texts().messages.empty());
}

// Writes what the parent saved into a file the parent reads: the design as a second process
// finds it.
TEST_F(DocumentTest, ChildReopensTheSavedDesign) {
  // In an ordinary run the variable is not set and the test skips itself; the parent test starts
  // it by name, with the path of the saved file.
  const QString saved = qEnvironmentVariable("DOCTEST_REOPEN");
  if (saved.isEmpty()) GTEST_SKIP() << "run by ANewDesignIsSavedAndASecondProcessReopensIt";
  CVeyraDoc doc(hooks());
  ASSERT_TRUE(doc.OnOpenDocument(saved));
  EXPECT_EQ(widthOf(doc.pattern()), 24u);
  EXPECT_EQ(doc.GetPathName(), saved);
}

TEST_F(DocumentTest, ANewDesignIsSavedAndASecondProcessReopensIt) {
  const QString file = path(QStringLiteral("fresh.ziz"));
  newValues = smallDesign(file);
  CVeyraDoc doc(hooks());
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_TRUE(doc.IsModified());  // nothing is on disk yet: closing asks
  // The name chosen in the dialog belongs to the design, but the document has no path until the
  // first save succeeds.
  EXPECT_TRUE(doc.GetPathName().isEmpty());
  ASSERT_TRUE(doc.DoFileSave()) << texts().messages.size();
  EXPECT_TRUE(proposals.empty());  // the design's own name needs no prompt
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetPathName(), file);
  // Closed first, so the second process works from what is on the disk and not beside a document
  // still open here.
  doc.OnCloseDocument();
  QString output;
  EXPECT_TRUE(test::runTestChild(QStringLiteral("DocumentTest.ChildReopensTheSavedDesign"),
                                 {{QStringLiteral("DOCTEST_REOPEN"), file}}, &output))
      << output.toStdString();
  // A skipped test counts as passed, so without this check a child that never got the variable
  // would look like a success.
  EXPECT_FALSE(output.contains(QStringLiteral("[  SKIPPED ]"))) << output.toStdString();
}

TEST_F(DocumentTest, SaveAsWritesTheNewNameAndTheDocumentTakesIt) {
  const QString first = savedDesign(QStringLiteral("first.ziz"));
  const QByteArray before = bytes(first);
  CVeyraDoc doc(hooks());
  ASSERT_TRUE(openUnchanged(doc, first));
  EXPECT_EQ(doc.GetTitle(), QStringLiteral("first.ziz"));
  const QString second = path(QStringLiteral("second.ziz"));
  saveAnswers = {second};
  ASSERT_TRUE(doc.OnFileSaveAs());
  // The prompt starts from the document's current path.
  EXPECT_EQ(proposals, std::vector<QString>{first});
  EXPECT_EQ(doc.GetPathName(), second);
  EXPECT_EQ(doc.GetTitle(), QStringLiteral("second.ziz"));
  EXPECT_TRUE(QFileInfo::exists(second));
  // Save As must leave the file the document came from unchanged, byte for byte.
  EXPECT_EQ(bytes(first), before);
}

TEST_F(DocumentTest, ANameTypedWithoutTheExtensionIsSavedWithItAndReopens) {
  const QString first = savedDesign(QStringLiteral("first.ziz"));
  CVeyraDoc doc(hooks());
  ASSERT_TRUE(openUnchanged(doc, first));
  saveAnswers = {path(QStringLiteral("noiseA"))};
  ASSERT_TRUE(doc.OnFileSaveAs());
  const QString saved = path(QStringLiteral("noiseA.ziz"));
  EXPECT_EQ(doc.GetPathName(), saved);
  EXPECT_EQ(doc.GetTitle(), QStringLiteral("noiseA.ziz"));
  EXPECT_TRUE(QFileInfo::exists(saved));
  // Nothing may be written under the name as it was typed, or the user would find two files.
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("noiseA"))));
  doc.OnCloseDocument();
  CVeyraDoc again(hooks());
  EXPECT_TRUE(again.OnOpenDocument(saved));
  // 48 is the width savedDesign gives when the test names none.
  EXPECT_EQ(widthOf(again.pattern()), 48u);
}

TEST_F(DocumentTest, TheFolderCheckLeavesAUsersOwnTmpFileAlone) {
  // A name that a check of the folder might take for its own trial file. It exists before the open
  // and the Save As, so either would show if it wrote over it or removed it.
  QFile own(path(QStringLiteral("~.tmp")));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  own.write("the user's");
  own.close();
  CVeyraDoc doc(hooks());
  ASSERT_TRUE(doc.OnOpenDocument(savedDesign(QStringLiteral("d.ziz"))));
  saveAnswers = {path(QStringLiteral("e.ziz"))};
  ASSERT_TRUE(doc.OnFileSaveAs());
  EXPECT_EQ(bytes(path(QStringLiteral("~.tmp"))), QByteArray("the user's"));
}

TEST_F(DocumentTest, AFailedSaveIsShownKeepsThePreviousFileAndTheDocumentModified) {
  const QString file = savedDesign(QStringLiteral("keep.ziz"));
  CVeyraDoc doc(hooks());
  ASSERT_TRUE(doc.OnOpenDocument(file));
  // Set before the save, so that IsModified afterwards shows whether the failed save wrongly
  // cleared it.
  doc.pattern()->SetModifiedFlag(1);
  // A folder where the file should go: the pattern's save cannot put its file there.
  ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("taken.ziz"))));
  saveAnswers = {path(QStringLiteral("taken.ziz"))};
  EXPECT_FALSE(doc.OnFileSaveAs());
  EXPECT_EQ(texts().numbers(QStringLiteral("error")).size(), 1u);
  EXPECT_TRUE(doc.IsModified());
  // The document takes a new name only after a successful save.
  EXPECT_EQ(doc.GetPathName(), file);
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("taken.ziz"))).isDir());
  // A folder that does not exist: warning 29, nothing written.
  saveAnswers = {path(QStringLiteral("missing/x.ziz"))};
  EXPECT_FALSE(doc.OnFileSaveAs());
  // numbers picks messages by kind, so the error from the first attempt does not count here.
  EXPECT_EQ(texts().numbers(QStringLiteral("warning")), std::vector<int>{msg::WarningFolderNotWritable});
  EXPECT_TRUE(doc.IsModified());
}

// Save As onto a full disk, in a child of its own that mounts a small file system in a mount
// namespace of its own: the error names the design as it was given, the cause and what stays.
TEST_F(DocumentTest, ChildSavesOntoAFullDisk) {
  // Mounts a file system, so it must run in a process of its own; without the parent's variable it
  // skips itself.
  const QString small = qEnvironmentVariable("DOCTEST_SMALL_DISK");
  if (small.isEmpty()) GTEST_SKIP() << "run by SaveAsOntoAFullDiskNamesTheDesignTheCauseAndWhatStays";
  // From here on the process has its own list of mounts, and the small disk goes away when it
  // ends.
  ASSERT_EQ(::unshare(CLONE_NEWNS), 0);
  // Where "/" is shared, a new mount would spread back to the rest of the system, so sharing is
  // switched off for the whole tree before anything is mounted.
  ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
  // 64 KiB is room for the short earlier file but not for the design of 600 x 400 = 240,000 pixels
  // opened below.
  ASSERT_EQ(::mount("none", QFile::encodeName(small).constData(), "tmpfs", 0, "size=64k"), 0);
  CVeyraDoc doc(hooks());
  // Saved in the test's own folder, outside the small disk, so that just the Save As runs out of
  // space.
  ASSERT_TRUE(doc.OnOpenDocument(savedDesign(QStringLiteral("big.ziz"), 600, 400)));
  doc.pattern()->SetModifiedFlag(1);
  const QString kept = small + QStringLiteral("/kept.ziz");
  QFile earlier(kept);
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier design") > 0);
  earlier.close();
  struct Case {
    QString name;
    const char* told;
  };
  // First a name that is free, then one that holds a file: only the second message may say that a
  // file is kept. "@" stands for the full name and is replaced before the comparison.
  for (const Case& c : {Case{small + QStringLiteral("/copy.ziz"),
                             " was not written: no space left on the device. The design is still "
                             "open with its changes unsaved."},
                        Case{kept,
                             " was not written: no space left on the device. The design is still open with its changes "
                             "unsaved; the file @ is kept as it was."}}) {
    texts().messages.clear();
    saveAnswers = {c.name};
    EXPECT_FALSE(doc.OnFileSaveAs()) << c.name.toStdString();
    ASSERT_EQ(texts().numbers(QStringLiteral("error")).size(), 1u);
    EXPECT_EQ(texts().messages[0].text, c.name + QString::fromUtf8(c.told).replace(u'@', c.name));
    EXPECT_TRUE(doc.IsModified());
    // The failed target must not become the document's path.
    EXPECT_EQ(doc.GetPathName(), path(QStringLiteral("big.ziz")));
  }
  EXPECT_EQ(bytes(kept), QByteArray("an earlier design"));
  // Hidden files are listed too, so a partly written working file would be found under any name.
  EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.ziz")});
}

TEST_F(DocumentTest, SaveAsOntoAFullDiskNamesTheDesignTheCauseAndWhatStays) {
  // Mounting needs privileges an ordinary user does not have, so the test is skipped and not
  // failed.
  if (::geteuid() != 0) GTEST_SKIP() << "a file system of the test's own needs root";
  const QString small = path(QStringLiteral("small"));
  // The folder has to exist before the child can mount on it.
  ASSERT_TRUE(QDir().mkpath(small));
  QString output;
  EXPECT_TRUE(test::runTestChild(QStringLiteral("DocumentTest.ChildSavesOntoAFullDisk"),
                                 {{QStringLiteral("DOCTEST_SMALL_DISK"), small}}, &output))
      << output.toStdString();
  EXPECT_FALSE(output.contains(QStringLiteral("[  SKIPPED ]"))) << output.toStdString();
}

TEST_F(DocumentTest, TheTitleOfAModifiedDesignCarriesTheMark) {
  CVeyraDoc doc(hooks());
  ASSERT_TRUE(openUnchanged(doc, savedDesign(QStringLiteral("abc.ziz"))));
  EXPECT_EQ(doc.GetTitle(), QStringLiteral("abc.ziz"));
  doc.pattern()->SetModifiedFlag(1);
  // The flag was set on the pattern directly, so the title is built anew by hand before it is
  // read.
  doc.SetTitle();
  EXPECT_EQ(doc.GetTitle(), QStringLiteral("abc.ziz*"));
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, TheVersion3_00CopyGoesBesideAndTheDocumentKeepsItsName) {
  const QString file = savedDesign(QStringLiteral("abc.ziz"));
  CVeyraDoc doc(hooks());
  ASSERT_TRUE(doc.OnOpenDocument(file));
  const QString copy = path(QStringLiteral("abc_3_00.ziz"));
  // Just one answer: the first copy uses it up, so the second call below meets a cancelled prompt.
  saveAnswers = {copy};
  ASSERT_TRUE(doc.OnFileSaveAs_3_00()) << (texts().messages.empty() ? "" : texts().messages[0].text.toStdString());
  ASSERT_EQ(proposals.size(), 1u);  // in the settings' version-3.00 folder
  EXPECT_TRUE(proposals[0].endsWith(QStringLiteral("/abc_3_00.ziz")));
  EXPECT_TRUE(QFileInfo::exists(copy));
  // Unlike Save As, the copy does not change which file the document stands for.
  EXPECT_EQ(doc.GetPathName(), file);
  EXPECT_FALSE(doc.m_bSaveAs_3_00);
  // Cancelled: nothing written, the flag is down again.
  EXPECT_FALSE(doc.OnFileSaveAs_3_00());
  EXPECT_FALSE(doc.m_bSaveAs_3_00);
}

TEST_F(DocumentTest, ClosingAModifiedDesignAsksSaveDiscardOrCancel) {
  struct Case {
    int answer;
    bool mayClose;
    bool saved;
  };
  // Answer, whether the document may close, whether the design was saved. Each round writes
  // ask.ziz again and opens it in a new document, so no round depends on the one before.
  for (const Case c : {Case{IDCANCEL, false, false}, Case{IDNO, true, false}, Case{IDYES, true, true}}) {
    const QString file = savedDesign(QStringLiteral("ask.ziz"));
    CVeyraDoc doc(hooks());
    ASSERT_TRUE(openUnchanged(doc, file));
    EXPECT_TRUE(doc.SaveModified());  // unchanged: no question
    EXPECT_TRUE(texts().messages.empty());
    doc.pattern()->SetModifiedFlag(1);
    doc.SetTitle();  // as the design's change notice does: the title marks the change
    ASSERT_EQ(doc.GetTitle(), QStringLiteral("ask.ziz*"));
    texts().answers = {c.answer};
    EXPECT_EQ(doc.SaveModified(), c.mayClose) << c.answer;
    ASSERT_EQ(texts().numbers(QStringLiteral("question")), std::vector<int>{msg::QuestionSaveChanges});
    EXPECT_EQ(texts().messages.back().text, QStringLiteral("ask.ziz"));  // the title's "*" is no part of the name
    // "No" lets the document close but does not clear its modified state; only a save does. So
    // IDNO gives true for both checks, and IDYES gives true and then false.
    EXPECT_EQ(doc.IsModified(), !c.saved) << c.answer;
    doc.OnCloseDocument();
    // Needed for the next round, which begins by expecting no messages.
    texts().messages.clear();
  }
}

TEST_F(DocumentTest, AReadOnlyTargetIsWarnedAndAskedAgain) {
  const QString file = savedDesign(QStringLiteral("src.ziz"));
  const QString locked = savedDesign(QStringLiteral("locked.ziz"));
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
  CVeyraDoc doc(hooks());
  ASSERT_TRUE(doc.OnOpenDocument(file));
  // Two answers for two prompts: the locked file is refused with a warning, then the prompt comes
  // again and gets the free name.
  saveAnswers = {locked, path(QStringLiteral("free.ziz"))};
  EXPECT_TRUE(doc.OnFileSaveAs());
  // One warning, so the second name was taken without complaint.
  EXPECT_EQ(texts().numbers(QStringLiteral("warning")), std::vector<int>{msg::WarningReadOnly});
  EXPECT_EQ(doc.GetPathName(), path(QStringLiteral("free.ziz")));
}

}  // namespace
}  // namespace document_test
}  // namespace veyra::app
