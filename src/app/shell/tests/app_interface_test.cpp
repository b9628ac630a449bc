// The application interface over real designs: documents and hidden designs with their use
// counts, the documented refusals, names compared as files, and the idle jobs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "app/shell/documents/destroy_pattern.h"
#include "app/shell/documents/veyra_doc.h"
#include "app/shell/startup/app_interface.h"
#include "framework/interfaces/cam_device.h"
#include "framework/interfaces/observer.h"
#include "framework/interfaces/pattern.h"
#include "framework/observer_impl.h"
#include "framework/veyra_exception.h"
#include "platform/com_object.h"
#include "services/service_registry/process_values.h"
#include "testsupport/error_record.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace app_interface_test {

using namespace veyra::app;
using veyra::test::errorOf;

namespace {

// Gives each test a fresh folder with two saved and closed designs, and an interface whose
// document list holds at most the one design in `document`.
class AppInterface : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    dir = veyra::test::freshDir(QStringLiteral("app itf"));
    for (const char* name : {"a.ziz", "b.ziz"}) {
      ComPtr<IPattern> d = veyra::test::buildDesign(dir + u'/' + QLatin1String(name), {.minimal = true});
      // The empty name saves to the path the design was built with. It is closed straight after,
      // so a test that opens the file starts with no design open on it.
      ASSERT_EQ(d->SaveFile(QString()), S_OK);
      CloseAndDestroyPattern(d);
    }
    // The hooks read `document` when they are called, so a test that sets it later has one
    // document from then on. The index is ignored, since there is at most one.
    itf.setDocuments({[this] { return document ? 1 : 0; }, [this](int) { return document.Get(); }, {}, {}, {}});
  }
  void TearDown() override {
    // Runs while `document` is still set, so the document hooks still answer as they did during
    // the test.
    itf.clearAtShutdown();
    if (document) CloseAndDestroyPattern(document);
  }
  QString at(const char* name) const { return dir + u'/' + QLatin1String(name); }
  // The returned pointer holds a reference of its own, apart from the use count the interface
  // keeps for a hidden design; ReleaseHiddenPattern lowers that count. `opened` is true only when
  // this call opened the file, not when a document or hidden design was found.
  ComPtr<IPattern> openShared(const QString& path, bool* opened = nullptr) {
    ComPtr<IPattern> p;
    const bool o = itf.OpenPatternShared(path, PatternAccess_Read, kOpenHiddenWhole, p.ReleaseAndGetAddressOf());
    if (opened) *opened = o;
    return p;
  }
  QString dir;
  CVeyraAppInterface itf{QStringLiteral("/opt/veyra/bin"), true};
  ComPtr<IPattern> document;
};

TEST_F(AppInterface, ASharedOpenHandsOutTheDocumentElseTheHiddenDesignWithOneUseMore) {
  document = veyra::test::buildDesign(at("a.ziz"), {.minimal = true});
  bool opened = true;
  // The file is already open as the document, so that very design comes back and the hidden list
  // stays empty.
  EXPECT_EQ(openShared(at("a.ziz"), &opened).Get(), document.Get());
  EXPECT_FALSE(opened);
  EXPECT_EQ(itf.hiddenPatterns().count(), 0);

  const ComPtr<IPattern> first = openShared(at("b.ziz"), &opened);
  EXPECT_TRUE(opened);
  // The path is spelled differently but names the same file, so the hidden design is found again
  // and its use count goes from 1 to 2.
  const ComPtr<IPattern> second = openShared(dir + QStringLiteral("/./b.ziz"), &opened);
  EXPECT_FALSE(opened);
  EXPECT_EQ(second.Get(), first.Get());
  EXPECT_EQ(itf.hiddenPatterns().useCount(first.Get()), 2);
  // One document and one hidden design make 2; the second use of b.ziz adds nothing here.
  EXPECT_EQ(itf.GetPatternCount(), 2);
  // Takes the count from 2 to 1 and answers false, as the design stays. The next call takes it to
  // 0, answers true and drops it from the list.
  EXPECT_FALSE(itf.ReleaseHiddenPattern(first.Get()));
  EXPECT_TRUE(itf.ReleaseHiddenPattern(first.Get()));
  EXPECT_EQ(itf.GetPatternCount(), 1);
}

TEST_F(AppInterface, GetPatternAtTheDocumentCountIsTheFirstHiddenDesignAndRaisesItsUseCount) {
  document = veyra::test::buildDesign(at("a.ziz"), {.minimal = true});
  const ComPtr<IPattern> hidden = openShared(at("b.ziz"));
  EXPECT_EQ(itf.GetPattern(0), document.Get());
  // Indexes run through the documents first and the hidden designs after them: with one document,
  // 0 is the document, 1 the first hidden design, and 2 is past the end and gives null.
  EXPECT_EQ(itf.GetPattern(1), hidden.Get());
  // One use comes from openShared, the other from GetPattern(1) above.
  EXPECT_EQ(itf.hiddenPatterns().useCount(hidden.Get()), 2);
  EXPECT_EQ(itf.GetPattern(2), nullptr);
}

TEST_F(AppInterface, OpeningAHiddenDesignRefusesWhatItCannotOpenAndLeavesNothingOpen) {
  // The bytes are those of a good design, so the refusal goes by the file's name and not its
  // content.
  QFile::copy(at("a.ziz"), at("picture.tif"));
  IPattern* out = nullptr;
  struct Case {
    QString path;
    _EPatternAccess access;
    int mode;
    int error;
  };
  // The first three rows each spoil one thing: the file name, the access or the mode. An error of
  // -1 stands for a row where any nonzero number will do.
  const Case cases[] = {
      {at("picture.tif"), PatternAccess_Read, kOpenHiddenWhole, 4169},
      {at("a.ziz"), PatternAccess_Create, kOpenHiddenWhole, 6},
      {at("a.ziz"), PatternAccess_Read, 2, 8},
      {at("missing.ziz"), PatternAccess_Read, kOpenHiddenWhole, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const int error = errorOf([&] { itf.OpenHiddenPattern(c.path, c.access, c.mode, &out); });
    if (c.error > 0)
      EXPECT_EQ(error, c.error);
    else
      EXPECT_NE(error, 0);
    // Checked after each row, so an entry left behind is reported with the path that caused it.
    EXPECT_EQ(itf.hiddenPatterns().count(), 0);
  }
}

TEST_F(AppInterface, AnInterruptedRunsCompanionsAreLeftToTheDesign) {
  // An empty file is enough, as only its presence beside the design after the open is checked.
  QFile tmp(at("a.ziz.tmp"));
  ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
  tmp.close();
  const ComPtr<IPattern> hidden = openShared(at("a.ziz"));
  (void)hidden;
  EXPECT_TRUE(QFile::exists(at("a.ziz.tmp")));
}

TEST_F(AppInterface, NamesAreComparedAsFiles) {
  // Goes up out of the folder and back into it, so the two strings differ while the file is the
  // same.
  EXPECT_TRUE(
      sameDesignFile(at("a.ziz"), dir + QStringLiteral("/../") + QDir(dir).dirName() + QStringLiteral("/a.ziz")));
  // Upper and lower case count as different names.
  EXPECT_FALSE(sameDesignFile(at("a.ziz"), at("A.ZIZ")));
  // Two empty names match each other, but an empty name matches no real file.
  EXPECT_TRUE(sameDesignFile(QString(), QString()));
  EXPECT_FALSE(sameDesignFile(QString(), at("a.ziz")));
}

TEST_F(AppInterface, DetachHandsTheListsReferenceOverAndADesignEndedElsewhereLeavesTheList) {
  const ComPtr<IPattern> a = openShared(at("a.ziz"));
  ComPtr<IPattern> detached;
  // The list gives up its entry, yet the design lives on through `detached` and `a`.
  ASSERT_TRUE(itf.DetachHiddenPattern(at("a.ziz"), detached.ReleaseAndGetAddressOf()));
  EXPECT_EQ(detached.Get(), a.Get());
  EXPECT_EQ(itf.hiddenPatterns().count(), 0);

  ComPtr<IPattern> b = openShared(at("b.ziz"));
  ComPtr<IPattern> held;
  ASSERT_TRUE(itf.GetHiddenPattern(at("b.ziz"), held.ReleaseAndGetAddressOf()));
  // The looked-up reference goes first, so the test closes the design with no pointer to it but
  // `b`.
  held = nullptr;
  CloseAndDestroyPattern(b);  // its Destroy event reaches the application
  EXPECT_EQ(itf.hiddenPatterns().count(), 0);
  // The design has left the list that TearDown clears, so the test has to close it itself.
  detached->CloseFile(0);
}

QString nameOf(IPattern* p) {
  QString name;
  p->GetName(&name);
  return name;
}

TEST_F(AppInterface, RenamingADocumentsDesignReopensItFromTheNewFileElseFromItsOldOneWithItsChanges) {
  document = veyra::test::buildDesign(at("a.ziz"), {});
  ASSERT_EQ(document->SaveFile(QString()), S_OK);
  QString shown;
  // Replaces the fixture's hooks for this test. The last one notes the path reported for the
  // document, so `shown` tells whether the displayed name followed the rename.
  itf.setDocuments({[] { return 1; },
                    [this](int) { return document.Get(); },
                    {},
                    {},
                    [&](int, const QString& path, bool) { shown = path; }});

  ComPtr<IPattern> other = veyra::test::buildDesign(at("b.ziz"), {.minimal = true});
  itf.RenameDocumentPattern(other.Get(), at("c.ziz"));  // not a document's design: nothing happens
  EXPECT_EQ(nameOf(other.Get()), at("b.ziz"));
  CloseAndDestroyPattern(other);

  const veyra::test::DesignSnapshot saved = veyra::test::snapshotPixels(document.Get());
  // The rename opens the design from the new name, so a file must already be there.
  ASSERT_TRUE(QFile::copy(at("a.ziz"), at("c.ziz")));
  itf.RenameDocumentPattern(document.Get(), at("c.ziz"));
  EXPECT_EQ(nameOf(document.Get()), at("c.ziz"));
  EXPECT_EQ(shown, at("c.ziz"));
  EXPECT_TRUE(veyra::test::snapshotDifferences(saved, veyra::test::snapshotPixels(document.Get())).isEmpty());

  // From here the design in memory differs from c.ziz, which makes a plain reload from disk
  // distinguishable from one that keeps the changes.
  veyra::test::restampDesign(document.Get(), 2);  // unsaved changes
  const veyra::test::DesignSnapshot changed = veyra::test::snapshotPixels(document.Get());
  // The folder `missing` does not exist, so opening the new file fails. The error must reach the
  // caller, with the design back under c.ziz and the shown name untouched.
  EXPECT_NE(errorOf([&] { itf.RenameDocumentPattern(document.Get(), at("missing/d.ziz")); }), 0);
  EXPECT_EQ(nameOf(document.Get()), at("c.ziz"));
  EXPECT_EQ(shown, at("c.ziz"));
  EXPECT_TRUE(veyra::test::snapshotDifferences(changed, veyra::test::snapshotPixels(document.Get())).isEmpty());
  // The marker for 2 is the unsaved stamp, which c.ziz did not hold when it was copied.
  EXPECT_EQ(veyra::test::designText(document.Get()), veyra::test::versionMarker(2));
}

TEST_F(AppInterface, TheSimpleOperations) {
  itf.SetSharedFlag(true);
  EXPECT_TRUE(itf.GetSharedFlag());
  EXPECT_EQ(*itf.GetInstallDir(), QStringLiteral("/opt/veyra/bin"));
  EXPECT_TRUE(itf.IsBackgroundJobMode());
  // The fixture supplies only documents, so there are no tablet functions, the command is answered
  // with -1 and no print dialog is open.
  EXPECT_EQ(itf.GetTabletFunctions(), nullptr);
  EXPECT_EQ(itf.StartCommand(4167, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_FALSE(itf.IsPrintDialogOpen());
}

// An idle job that answers from its script, one answer a call; it may remove a job.
class ScriptedJob : public ComObject<ScriptedJob, IIdleObject> {
 public:
  // Any removal happens inside the call, while the list is still busy with this job. Answering
  // true asks for another call, false ends the job. `itf` must be set whenever `removeDuringCall`
  // is.
  bool Execute(int) override {
    ++calls;
    if (removeDuringCall) itf->RemoveIdleJob(removeDuringCall);
    return answer;
  }
  int calls = 0;
  bool answer = true;
  CVeyraAppItf* itf = nullptr;
  IIdleObject* removeDuringCall = nullptr;
};

TEST_F(AppInterface, IdleJobsAreCalledInTurnAndOneThatAnswersZeroIsCalledOnceAndRemoved) {
  const auto first = makeComObject<ScriptedJob>(), second = makeComObject<ScriptedJob>(),
             third = makeComObject<ScriptedJob>();
  first->answer = false;
  for (auto* j : {first.Get(), second.Get(), third.Get()}) EXPECT_TRUE(itf.AddIdleJob(j));
  // A job already in the list is refused, so it cannot get two turns a round.
  EXPECT_FALSE(itf.AddIdleJob(second.Get()));
  // The seven calls go first, second, third, second, third, second, third: the first job leaves
  // after its one call, and the others get three each.
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(itf.idleJobs().runNext());
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(second->calls, 3);
  EXPECT_EQ(third->calls, 3);
  EXPECT_TRUE(itf.RemoveIdleJob(second.Get()));
  EXPECT_FALSE(itf.RemoveIdleJob(second.Get()));
  EXPECT_EQ(itf.idleJobs().count(), 1);
}

TEST_F(AppInterface, AnIdleJobThatRemovesItselfDuringItsCallReleasesOnlyItself) {
  const auto quitting = makeComObject<ScriptedJob>(), staying = makeComObject<ScriptedJob>();
  quitting->itf = &itf;
  quitting->removeDuringCall = quitting.Get();
  // The job is now due for removal twice, by its own request and by its answer. The second removal
  // must not take the neighbour that moved up into its place.
  quitting->answer = false;
  ASSERT_TRUE(itf.AddIdleJob(quitting.Get()));
  ASSERT_TRUE(itf.AddIdleJob(staying.Get()));
  EXPECT_TRUE(itf.idleJobs().runNext());
  EXPECT_EQ(itf.idleJobs().count(), 1);
  // The remaining job gets the next turn, so the removal did not upset the order either.
  EXPECT_TRUE(itf.idleJobs().runNext());
  EXPECT_EQ(staying->calls, 1);
}

TEST_F(AppInterface, IdleJobsRunFromTheEventLoopWhileOneAsksAgain) {
  const auto job = makeComObject<ScriptedJob>();
  ASSERT_TRUE(itf.AddIdleJob(job.Get()));
  // The limit of 50 rounds makes a job that is not called fail the test instead of hanging it.
  for (int i = 0; i < 50 && job->calls < 3; ++i) QCoreApplication::processEvents();
  EXPECT_GE(job->calls, 3);
  // The next call returns false, which takes the job off the list and ends the second loop.
  job->answer = false;
  for (int i = 0; i < 50 && itf.idleJobs().count() > 0; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(itf.idleJobs().count(), 0);
}

// A design the application holds without a window is taken over by the document that opens
// its file: read-only, it is opened again for writing; held for writing, it is adopted as it
// is. Either way it leaves the hidden list, and its observers hear it has a window again.
class ReopenSink : public ComObject<ReopenSink, CQVErrorImpl, CObserverImpl<ReopenSink>> {
 public:
  ReopenSink() : ComObject(true) {}
  QString reopened;
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int size) override {
    // The size counts bytes and a QChar takes two, so a path of 5 characters arrives as 10 bytes.
    // QString copies the characters, so the text outlasts the event's buffer.
    if (e == ObserverEvent_HiddenPatternReopened && data)
      reopened = QString(reinterpret_cast<const QChar*>(data), size / 2);
    return S_OK;
  }
};

TEST_F(AppInterface, ADocumentOpeningAHiddenDesignsFileTakesTheDesignOver) {
  struct Case {
    _EPatternAccess held;
  };
  DllSetVeyraAppItf(&itf);  // as the program publishes it
  for (const Case c : {Case{PatternAccess_Read}, Case{PatternAccess_ReadWrite}}) {
    ComPtr<IPattern> hidden;
    itf.OpenHiddenPattern(at("a.ziz"), c.held, kOpenHiddenWhole, hidden.ReleaseAndGetAddressOf());
    ASSERT_TRUE(hidden) << c.held;
    auto sink = makeComObject<ReopenSink>();
    ComPtr<IObserving> observing;
    ASSERT_EQ(queryInterface(hidden.Get(), observing.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(observing->AddObserver(sink.Get()), S_OK);
    {
      // The inner scope ends the document before the next round opens a.ziz as a hidden design
      // again.
      CVeyraDoc doc{DocumentHooks{}};
      ASSERT_TRUE(doc.OnOpenDocument(at("a.ziz"))) << c.held;
      // The document has taken the same object, not a second design on the same file.
      EXPECT_EQ(doc.pattern(), hidden.Get());
      ComPtr<IPattern> still;
      EXPECT_FALSE(itf.GetHiddenPattern(at("a.ziz"), still.ReleaseAndGetAddressOf()));
      _EPatternAccess access{};
      ASSERT_EQ(hidden->GetPatternAccess(&access), S_OK);
      // Holds for both rounds: the read-only design has changed its access, the other has kept it.
      EXPECT_EQ(access, PatternAccess_ReadWrite);
      EXPECT_EQ(sink->reopened, at("a.ziz"));
      EXPECT_EQ(doc.GetPathName(), at("a.ziz"));
      observing->RemoveObserver(sink.Get());
    }
  }
  // The published pointer must not outlive `itf`, which goes with this test's fixture.
  DllSetVeyraAppItf(nullptr);
}

// Op 25: one call-back for the application's run, not counted, that tells start-up's splash
// of a device's firmware download while start-up points it there.
TEST_F(AppInterface, TheFirmwareCallBackTellsTheDownloadWhileStartUpListens) {
  IVeyraFirmwareCB* firmware = itf.GetFirmwareCallback();
  ASSERT_TRUE(firmware);
  EXPECT_EQ(itf.GetFirmwareCallback(), firmware);
  // AddRef and Release both answer a fixed 2, so holding or releasing the pointer does not affect
  // its lifetime, and the QueryInterface below needs no matching Release.
  EXPECT_EQ(firmware->AddRef(), 2u);
  EXPECT_EQ(firmware->Release(), 2u);
  void* same = nullptr;
  EXPECT_EQ(firmware->QueryInterface(iid_of<IVeyraFirmwareCB>(), &same), S_OK);
  EXPECT_EQ(same, firmware);
  EXPECT_EQ(firmware->QueryInterface(iid_of<IPattern>(), &same), E_NOINTERFACE);
  EXPECT_EQ(firmware->UpdateDownloadProgress(10), S_OK);  // nobody listens: nothing
  QStringList shown;
  itf.setFirmwareText([&](const QString& t) { shown << t; });
  firmware->UpdateDownloadProgress(40);
  firmware->UpdateDownloadProgress(100);
  // Takes the listener away before `shown`, which it captures by reference, goes out of scope; the
  // 50 that follows reaches nobody.
  itf.setFirmwareText({});
  firmware->UpdateDownloadProgress(50);
  // Of the updates 10, 40, 100 and 50 only the middle two were heard, and 100 switches to the next
  // start-up text instead of showing a percentage.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Downloading Firmware 40%"), QStringLiteral("Loading Plugins...")}));
}

}  // namespace

}  // namespace app_interface_test
