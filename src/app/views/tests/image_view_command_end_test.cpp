// The image view puts a command's result file in place of its design file: real designs
// saved to a temporary folder, the result written as the overwrite state names it.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include "app/views/design_file_replace.h"
#include "app/views/error_numbers.h"
#include "app/views/image_view.h"
#include "app/views/view_frame.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/error_record.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/test_design.h"

namespace veyra::views {
namespace image_view_command_end_test {
namespace test = veyra::test;
namespace {

// Runs the image view on real design files and checks what a command's end does to the files, the
// open design and the view. The fixture saves version 1 as the design and version 2 as the result,
// opens the design for the view and puts fakes in place of the frame, the module manager and the
// text manager. A test either calls ReplaceDesignFile after SetOverwriteFlag has named the result,
// or sends a command record through endCommand. Version markers in the design text then tell whose
// content is open or on disk.
struct IndicatorFrame : ViewFrame {
  std::vector<std::pair<unsigned int, std::uintptr_t>> messages;
  void SetSuppressedHotKeys(const unsigned int*, const unsigned int*, unsigned short) override {}
  void UpdateZoomCombo(BaseView*, double, bool) override {}
  void SelectZoomComboItem(int) override {}
  unsigned int SoftBorderDistance() override { return 0; }
  void ShowPopupMenu(int, int, QPoint, QWidget*) override {}
  void ViewMessage(unsigned int message, std::uintptr_t wParam) override { messages.emplace_back(message, wParam); }
};

// Attached to the design, not to the view, so it hears what the design tells its observers. Events
// other than these three are dropped, which lets a test compare the whole list, order included.
class EventWatcher : public ComObject<EventWatcher, IObserverSink> {
 public:
  std::vector<_EObserverEvent> events;
  int loadedData = 0;
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override {
    if (e == ObserverEvent_PreChangePatternOfDocAndView || e == ObserverEvent_RawDataChanged ||
        e == ObserverEvent_ColorInfoLoaded)
      events.push_back(e);
    // Without a payload of exactly one int, loadedData keeps its earlier value, 0 at the start.
    // The copy goes through memcpy because a byte pointer promises no alignment for an int.
    if (e == ObserverEvent_ColorInfoLoaded && data && size == int(sizeof(int)))
      std::memcpy(&loadedData, data, sizeof(int));
    return S_OK;
  }
  // The observer's own address is its id, so the id stays the same as long as the observer lives.
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
};

// Answers the error of an ended command with a chosen number.
class FailedCommands : public ComObject<FailedCommands, IAdminCmdMgr> {
 public:
  int number = 0;
  HRESULT GetJobError(unsigned int, _QVComError* e) override {
    // Only the number is filled in; the other fields of the caller's record stay as they came.
    e->inErrNumber = number;
    return S_OK;
  }
  HRESULT GetModuleIndexOfCmd(unsigned int, int*) override { return E_NOTIMPL; }
};

class CommandModules : public ComObject<CommandModules, IModuleMgr> {
 public:
  // Held by its concrete type so that a test can set the number through modules->commands.
  ComPtr<FailedCommands> commands = makeComObject<FailedCommands>();
  // The temporary ComPtr takes a reference and Detach gives it to the caller without releasing it,
  // so the caller owns one reference and the member keeps its own.
  HRESULT GetCommandMgr(IAdminCmdMgr** out) override {
    *out = ComPtr<IAdminCmdMgr>(commands.Get()).Detach();
    return S_OK;
  }
};

// Writes down what the view asks of the application and of its document.
class DocumentView : public CImageView {
 public:
  QStringList opened, paths;
  // Notes the path and reports success without opening anything: the comma runs the append first
  // and then yields true.
  bool openResultDocument(const QString& path) override { return opened << path, true; }
  void takeDocumentPath(const QString& path) override { paths << path; }
};

// Gives the number of a CVeyraException thrown by run, or 0 when run returns normally. Any other
// exception passes through to the test framework.
int errorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const CVeyraException& e) {
    return e.errNumber();
  }
  return 0;
}

// The answer that makes the view open the result; the asking test sets it against 7, after which
// nothing is opened.
constexpr int kAnswerYesForTest = 6;

class ImageViewCommandEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::prepareDesignProcess(); }
  void SetUp() override {
    // Installed before the design and the view exist, so that their messages land in texts from
    // the start.
    DllSetLexivar(texts.Get());
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(settings);
    // Each setting is read before it is changed, because TearDown writes the old values back.
    // Tests start with all three off and switch on the one they need.
    ASSERT_EQ(settings->GetAppendFunctionName(&appendBefore), S_OK);
    ASSERT_EQ(settings->SetAppendFunctionName(0), S_OK);
    ASSERT_EQ(settings->GetCloseSrcFileAuto(&closeBefore), S_OK);
    ASSERT_EQ(settings->GetOpenDestFilesAuto(&openBefore), S_OK);
    ASSERT_EQ(settings->SetCloseSrcFileAuto(0), S_OK);
    ASSERT_EQ(settings->SetOpenDestFilesAuto(0), S_OK);
    DllSetModuleMgr(modules.Get());
    designPath = dir.filePath(QStringLiteral("shirt.ziz"));
    resultPath = dir.filePath(QStringLiteral("shirt.result.ziz"));
    // The marker goes between base name and extension: shirt.ziz is kept as shirt[348].ziz.
    backupPath = BackupNameOf(designPath, QStringLiteral("[348]"));
    // Both files are written and closed before the design is opened on the first of them.
    saveVersion(designPath, 1);
    saveVersion(resultPath, 2);
    ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(design->SetName(designPath), S_OK);
    ASSERT_EQ(design->OpenFile(PatternAccess_ReadWrite), S_OK) << test::errorText(design.Get()).toStdString();
    ComPtr<IObserving> observing;
    ASSERT_EQ(queryInterface(design.Get(), &observing), S_OK);
    // The watcher joins after OpenFile, so events from the opening are not in its list and a
    // refused replacement can be checked by an empty one.
    ASSERT_EQ(observing->AddObserver(watcher.Get()), S_OK);
    view = std::make_unique<DocumentView>();
    view->setPattern(design.Get());
    view->setFrame(&frame);
  }
  void TearDown() override {
    // The view goes before the design is closed and destroyed, so it is not there to react to
    // either.
    view.reset();
    ComPtr<IObserving> observing;
    // Tested with an if rather than an assertion, so that the rest of the clean-up runs when the
    // interface is not to be had.
    if (SUCCEEDED(queryInterface(design.Get(), &observing)) && observing) observing->RemoveObserver(watcher.Get());
    design->CloseFile(0);
    design->Destroy();
    settings->SetAppendFunctionName(appendBefore);
    settings->SetCloseSrcFileAuto(closeBefore);
    settings->SetOpenDestFilesAuto(openBefore);
    DllReleaseModuleMgr();
    DllReleaseLexivar();
  }
  // Writes a design whose text carries the version marker, then closes it so that the file is free
  // to be opened, renamed or replaced.
  static void saveVersion(const QString& path, unsigned int version) {
    ComPtr<IPattern> d = test::buildDesign(path, {.version = version});
    EXPECT_EQ(d->SaveFile(QString()), S_OK) << test::errorText(d.Get()).toStdString();
    EXPECT_EQ(d->CloseFile(0), S_OK);
    d->Destroy();
  }
  // The design text of the design file at path, opened on its own (the view's design is
  // closed first: an open design holds its file).
  QString textOfFile(const QString& path) {
    // Checks on the open design must come before the first call of this helper, since the design
    // stays closed afterwards.
    design->CloseFile(0);
    ComPtr<IPattern> d;
    EXPECT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(d->SetName(path), S_OK);
    // A file that will not open gives a text that matches no version marker, so the comparison
    // fails with a readable value.
    if (d->OpenFile(PatternAccess_Read) != S_OK) return QStringLiteral("<not a design>");
    const QString text = test::designText(d.Get());
    d->CloseFile(0);
    d->Destroy();
    return text;
  }
  // The command's end as the view's queue hands it on; the handled mark is read back.
  char endCommand(_ThreadTerminatedRecord record) {
    // The record goes in by address as raw bytes. The view writes its mark into this local copy,
    // not into the caller's record.
    view->OnObserverEvent(0, ObserverEvent_ThreadTerminated, reinterpret_cast<unsigned char*>(&record),
                          int(sizeof record));
    // Lets work the view has posted run before the caller looks at the outcome.
    QCoreApplication::processEvents();
    // In these tests 1 comes back when the view itself took in the result, and 0 when it stayed on
    // its source after an error or a question.
    return record.chZero;
  }
  // The record points at destination and jobName and copies neither, so both must live until
  // endCommand returns. A case that needs a failure or a preview sets that field on the returned
  // record.
  _ThreadTerminatedRecord resultRecord(const QString* destination,
                                       int mode = PluginModificationMode_OnlySeperationsMod) {
    _ThreadTerminatedRecord r;
    r.uiCmdID = 77;
    r.boResultInNewDesign = 1;
    r.pbstrModuleName = &jobName;
    r.pbstrDstPath = destination;
    r.eModificationMode = mode;
    return r;
  }
  // QDir sorts by name unless told otherwise, so the lists have a fixed order: shirt.ziz comes
  // before shirt[348].ziz because a dot sorts before a bracket. Folders are left out.
  QStringList files() const { return QDir(dir.path()).entryList({QStringLiteral("*.ziz")}, QDir::Files); }

  // Declared first and therefore destroyed last: the folder is removed after the design and view
  // members are gone.
  QTemporaryDir dir;
  ComPtr<test::RecordingTextManager> texts{new test::RecordingTextManager};
  ComPtr<IGeneralSettings> settings;
  char appendBefore = 0, closeBefore = 0, openBefore = 0;
  ComPtr<CommandModules> modules = makeComObject<CommandModules>();
  ComPtr<EventWatcher> watcher = makeComObject<EventWatcher>();
  // The view is given this object's address, so the frame must outlive it; TearDown destroys the
  // view while the frame still exists.
  IndicatorFrame frame;
  ComPtr<IPattern> design;
  std::unique_ptr<DocumentView> view;
  QString designPath, resultPath, backupPath;
  const QString jobName = QStringLiteral("Recolour");
};

TEST_F(ImageViewCommandEnd, TheResultTakesTheNameAndTheOldDesignIsKeptAsItsBackup) {
  ASSERT_EQ(design->SetOverwriteFlag(true, resultPath), S_OK);
  view->ReplaceDesignFile();
  // The same design object now shows version 2, so holders of the pointer need not fetch a new
  // one.
  EXPECT_EQ(test::designText(design.Get()), test::versionMarker(2));
  // The result file is gone from the list: it was moved to the design's name, not copied.
  EXPECT_EQ(files(), (QStringList{QStringLiteral("shirt.ziz"), QStringLiteral("shirt[348].ziz")}));
  // The out values start away from what is expected, so a call that leaves them untouched fails
  // the checks.
  char overwrite = 1, modified = 1;
  QString temporary = QStringLiteral("x");
  EXPECT_EQ(design->GetOverwriteFlag(&overwrite, &temporary), S_OK);
  EXPECT_EQ(overwrite, 0);
  EXPECT_TRUE(temporary.isEmpty());
  EXPECT_EQ(design->GetModifiedFlag(&modified), S_OK);
  EXPECT_EQ(modified, 0);
  // Observers hear of the change before the new data is announced, and the colours come last.
  EXPECT_EQ(watcher->events,
            (std::vector<_EObserverEvent>{ObserverEvent_PreChangePatternOfDocAndView, ObserverEvent_RawDataChanged,
                                          ObserverEvent_ColorInfoLoaded}));
  EXPECT_EQ(watcher->loadedData, 1);
  ASSERT_FALSE(frame.messages.empty());
  EXPECT_EQ(frame.messages.back(), (std::pair<unsigned int, std::uintptr_t>{0x4A8, 1}));
  // The disk is read last because textOfFile closes the design that the checks above look at.
  EXPECT_EQ(textOfFile(designPath), test::versionMarker(2));
  EXPECT_EQ(textOfFile(backupPath), test::versionMarker(1));
}

TEST_F(ImageViewCommandEnd, WithTheAppendSettingOnNoBackupIsKept) {
  ASSERT_EQ(settings->SetAppendFunctionName(1), S_OK);
  ASSERT_EQ(design->SetOverwriteFlag(true, resultPath), S_OK);
  view->ReplaceDesignFile();
  // Version 2 has the name and the folder holds one file, so version 1 is no longer kept anywhere.
  EXPECT_EQ(textOfFile(designPath), test::versionMarker(2));
  EXPECT_EQ(files(), QStringList{QStringLiteral("shirt.ziz")});
}

TEST_F(ImageViewCommandEnd, AClearOverwriteFlagOrAMissingResultIsRefusedWithTheDesignLeftOpen) {
  // The result file exists here, but the overwrite flag was never set, and that alone is enough
  // for the refusal.
  EXPECT_EQ(errorOf([&] { view->ReplaceDesignFile(); }), err::NoResultFile);
  // Now the flag is set and the named file is missing; the error number is the same.
  ASSERT_EQ(design->SetOverwriteFlag(true, dir.filePath(QStringLiteral("gone.ziz"))), S_OK);
  EXPECT_EQ(errorOf([&] { view->ReplaceDesignFile(); }), err::NoResultFile);
  EXPECT_EQ(test::designText(design.Get()), test::versionMarker(1));
  EXPECT_EQ(textOfFile(designPath), test::versionMarker(1));
  // Neither refusal got as far as the event sent before a change, so observers had nothing to
  // undo.
  EXPECT_TRUE(watcher->events.empty());
  EXPECT_EQ(files(), (QStringList{QStringLiteral("shirt.result.ziz"), QStringLiteral("shirt.ziz")}));
}

TEST_F(ImageViewCommandEnd, AResultThatCannotTakeTheNameLeavesTheOriginalOpen) {
  // A folder at the result's name cannot replace a file.
  QFile::remove(resultPath);
  // The path exists, so the call gets past the check for a missing result and fails at the
  // replacement itself, with a different number.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("shirt.result.ziz/inner")));
  ASSERT_EQ(design->SetOverwriteFlag(true, resultPath), S_OK);
  EXPECT_EQ(errorOf([&] { view->ReplaceDesignFile(); }), err::ReplaceFailed);
  // The design is open with its old content after the failure, and the file on disk is still
  // version 1.
  EXPECT_EQ(test::designText(design.Get()), test::versionMarker(1));
  EXPECT_EQ(textOfFile(designPath), test::versionMarker(1));
}

TEST_F(ImageViewCommandEnd, AFailedCommandIsToldByItsError) {
  struct Case {
    int error;
    std::vector<test::RecordingTextManager::Message> told;
  };
  // Error 2 is told to nobody. The next three become warnings with message numbers of their own,
  // such as 4160 told as message 7, and 4590 is shown as an error under its own number.
  const Case cases[] = {{2, {}},
                        {4160, {{QStringLiteral("warning"), 7, MB_OK}}},
                        {4820, {{QStringLiteral("warning"), 45, MB_OK}}},
                        {4281, {{QStringLiteral("warning"), 46, MB_OK}}},
                        {4590, {{QStringLiteral("error"), 4590, MB_OK}}}};
  for (const Case& c : cases) {
    texts->messages.clear();
    modules->commands->number = c.error;
    // The record names a valid result on purpose: with the error mark set, the view must not offer
    // or open it.
    _ThreadTerminatedRecord r = resultRecord(&resultPath);
    r.boError = 1;
    EXPECT_EQ(endCommand(r), 0);
    EXPECT_EQ(texts->messages, c.told) << c.error;
  }
  EXPECT_TRUE(view->opened.isEmpty());
}

TEST_F(ImageViewCommandEnd, AResultOverTheDesignsOwnFileReplacesItWithoutAsking) {
  ASSERT_EQ(design->SetOverwriteFlag(true, resultPath), S_OK);
  // The same file by another spelling of its path.
  const QString samePath = dir.path() + QStringLiteral("/./shirt.ziz");
  // Compared as plain text the two paths differ, so this passes only if they are compared as
  // files. Neither the close setting nor the open setting is on, yet no question is asked.
  EXPECT_EQ(endCommand(resultRecord(&samePath)), 1);
  EXPECT_TRUE(texts->messages.empty());
  EXPECT_EQ(test::designText(design.Get()), test::versionMarker(2));
  EXPECT_EQ(files(), (QStringList{QStringLiteral("shirt.ziz"), QStringLiteral("shirt[348].ziz")}));
}

TEST_F(ImageViewCommandEnd, WithCloseSourceOnTheViewTakesOverTheResult) {
  ASSERT_EQ(settings->SetCloseSrcFileAuto(1), S_OK);
  // Marked as modified beforehand, so that the 0 read below shows that taking over the result
  // cleared the mark.
  ASSERT_EQ(design->SetModifiedFlag(true), S_OK);
  EXPECT_EQ(endCommand(resultRecord(&resultPath)), 1);
  QString name;
  ASSERT_EQ(design->GetName(&name), S_OK);
  // The design object is kept and renamed to the result, and the document is told the new path
  // once; no second document is opened.
  EXPECT_EQ(name, resultPath);
  EXPECT_EQ(view->paths, QStringList{resultPath});
  EXPECT_TRUE(view->opened.isEmpty());
  EXPECT_EQ(test::designText(design.Get()), test::versionMarker(2));
  char modified = 1;
  ASSERT_EQ(design->GetModifiedFlag(&modified), S_OK);
  EXPECT_EQ(modified, 0);
  // A command that changed separations only is entered in the result's command list.
  ComPtr<IPatternCmds> cmds;
  ASSERT_EQ(queryInterface(design.Get(), &cmds), S_OK);
  unsigned int done = 0, id = 0;
  QString entry;
  ASSERT_EQ(cmds->GetNrOfDoneEntries(&done), S_OK);
  // Asserted, since the reads below rely on entry 0 being there.
  ASSERT_EQ(done, 1u);
  ASSERT_EQ(cmds->GetLastDoneCmdID(0, &id), S_OK);
  ASSERT_EQ(cmds->GetNameOfDoneEntry(0, &entry), S_OK);
  EXPECT_EQ(id, 77u);
  EXPECT_EQ(entry, jobName);
  EXPECT_EQ(watcher->events.back(), ObserverEvent_ColorInfoLoaded);
}

TEST_F(ImageViewCommandEnd, AnyOtherModificationAddsNoCommandListEntry) {
  ASSERT_EQ(settings->SetCloseSrcFileAuto(1), S_OK);
  EXPECT_EQ(endCommand(resultRecord(&resultPath, PluginModificationMode_PictureAndSeperationsMod)), 1);
  ComPtr<IPatternCmds> cmds;
  ASSERT_EQ(queryInterface(design.Get(), &cmds), S_OK);
  // Starts at 1, so a call that wrote nothing could not pass as an empty list.
  unsigned int done = 1;
  ASSERT_EQ(cmds->GetNrOfDoneEntries(&done), S_OK);
  EXPECT_EQ(done, 0u);
}

TEST_F(ImageViewCommandEnd, AResultThatIsNoDesignLeavesTheViewOnTheSource) {
  ASSERT_EQ(settings->SetCloseSrcFileAuto(1), S_OK);
  const QString text = dir.filePath(QStringLiteral("notes.ziz"));
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a design");
  // Closed before use so that the text has reached the disk when the view tries to open it.
  f.close();
  const QString empty;
  // A file that is no design and an empty path take the same way out: one error message, and the
  // source is open again under its own name with version 1.
  for (const QString* destination : {&text, &empty}) {
    texts->messages.clear();
    endCommand(resultRecord(destination));
    EXPECT_EQ(texts->numbers(QStringLiteral("error")).size(), 1u);
    QString name;
    ASSERT_EQ(design->GetName(&name), S_OK);
    EXPECT_EQ(name, designPath);
    EXPECT_EQ(test::designText(design.Get()), test::versionMarker(1));
  }
  // The document keeps its path, since it is told of a new one only after a result has been taken
  // over.
  EXPECT_TRUE(view->paths.isEmpty());
}

TEST_F(ImageViewCommandEnd, WithCloseSourceOffTheUserIsAskedToOpenTheResult) {
  // Paths compare with their case: another case is another file.
  const QString otherCase = dir.filePath(QStringLiteral("Shirt.ziz"));
  // Answers are used up in order: 7 for Shirt.ziz, which stays unopened, and yes for the result,
  // which is why opened holds one path after two questions.
  texts->answers = {7, kAnswerYesForTest};
  EXPECT_EQ(endCommand(resultRecord(&otherCase)), 0);
  EXPECT_EQ(endCommand(resultRecord(&resultPath)), 0);
  EXPECT_EQ(texts->messages,
            (std::vector<test::RecordingTextManager::Message>{{QStringLiteral("question"), 2, 4, jobName},
                                                              {QStringLiteral("question"), 2, 4, jobName}}));
  EXPECT_EQ(view->opened, QStringList{resultPath});
  // With results opened without asking; a preview's result never.
  ASSERT_EQ(settings->SetOpenDestFilesAuto(1), S_OK);
  texts->messages.clear();
  endCommand(resultRecord(&resultPath));
  _ThreadTerminatedRecord preview = resultRecord(&resultPath);
  // A preview asks nothing and opens nothing, even with the open setting on: the second path in
  // opened comes from the ordinary record just before it.
  preview.boPreview = 1;
  endCommand(preview);
  EXPECT_TRUE(texts->messages.empty());
  EXPECT_EQ(view->opened, (QStringList{resultPath, resultPath}));
  EXPECT_EQ(test::designText(design.Get()), test::versionMarker(1));
}

}  // namespace
}  // namespace image_view_command_end_test
}  // namespace veyra::views
