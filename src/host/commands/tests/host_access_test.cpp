// Host access beyond the command's own design: additional designs from the application's
// hidden designs for the dialog and the running job, their colour information, the
// application's designs and the file selection, each through a test application and a test
// dialog registered under the classes the product looks up.
#include <map>
#include <memory>

#include "command_fixture.h"
#include "document/pattern/pattern_apartment.h"
#include "framework/interfaces/host_access.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/veyra_app_itf.h"
#include "host/commands/error_numbers.h"
#include "platform/com_object.h"
#include "testsupport/selection_dlg_stub.h"

namespace veyra::commands::test {
namespace {

// The application's open documents and hidden designs with their use counts.
class TestApp : public ComObject<TestApp, IVeyraAppItf> {
 public:
  // An entry with uses 0 is listed but held by nobody, which is how SetUp starts. Handing the
  // design out raises the count, and only ReleaseHiddenPattern lowers it or removes the entry.
  struct Hidden {
    QString path;
    ComPtr<IPattern> design;
    int uses = 0;
  };
  // Open documents carry no use count. They take the first indexes in
  // GetPatternOfOpenDocOrHiddenPattern, ahead of the hidden designs.
  std::vector<std::pair<QString, ComPtr<IPattern>>> documents;
  std::vector<Hidden> hidden;
  // The access and load mode of each OpenOrGetAdditionalPattern call, in call order, including
  // calls that find no design.
  std::vector<std::pair<_EPatternAccess, _ELoadModelMode>> opens;

  // The result separates 0, still listed without a use, from -1, which tests read as removed after
  // the last release. A null pointer also gives -1, since no entry holds a null design.
  int usesOf(IPattern* p) const {
    for (const Hidden& h : hidden)
      if (h.design.Get() == p) return h.uses;
    return -1;  // not hidden (any more)
  }

  HRESULT GetNrOfOpenPatternDocsOrHiddenPattern(unsigned int* n) override {
    *n = static_cast<unsigned int>(documents.size() + hidden.size());
    return S_OK;
  }
  // With one document and two hidden designs, index 0 is the document, 1 and 2 are hidden[0] and
  // hidden[1], and 3 yields a null design with S_OK. The subtraction cannot wrap because it is
  // reached only when i is at least documents.size(). Detach passes one reference to the caller.
  HRESULT GetPatternOfOpenDocOrHiddenPattern(unsigned int i, IPattern** out) override {
    *out = nullptr;
    if (i < documents.size()) {
      *out = ComPtr<IPattern>(documents[i].second).Detach();
    } else if (i - documents.size() < hidden.size()) {
      Hidden& h = hidden[i - documents.size()];
      // Looking up a hidden design by index counts as a use, so the caller owes a
      // ReleaseHiddenPattern. A document owes none.
      ++h.uses;
      *out = ComPtr<IPattern>(h.design).Detach();
    }
    return S_OK;
  }
  HRESULT OpenOrGetPatternFromDocOrList(const QString& path, _EPatternAccess access, _ELoadModelMode mode,
                                        IPattern** out) override {
    // A name that matches no document is reported as S_OK with a null design, so the pointer has
    // to be tested as well as the result before falling through to the hidden list.
    if (HRESULT hr = GetPatternOfOpenDocs(path, out); FAILED(hr) || *out) return hr;
    return OpenOrGetAdditionalPattern(path, access, mode, out);
  }
  HRESULT OpenOrGetAdditionalPattern(const QString& path, _EPatternAccess access, _ELoadModelMode mode,
                                     IPattern** out) override {
    *out = nullptr;
    // Recorded before the search, so a request that ends in E_FAIL is listed too.
    opens.emplace_back(access, mode);
    for (Hidden& h : hidden)
      if (h.path == path) {
        ++h.uses;
        *out = ComPtr<IPattern>(h.design).Detach();
        return S_OK;
      }
    return E_FAIL;  // this application opens no further files
  }
  // Gives back one use. A design that is not in the list, such as an open document, is no error:
  // the result is S_OK with removed left at 0.
  HRESULT ReleaseHiddenPattern(IPattern* p, char* removed) override {
    *removed = 0;
    for (auto it = hidden.begin(); it != hidden.end(); ++it) {
      if (it->design.Get() != p) continue;
      // A count of 2 drops to 1 and the entry stays; a count of 1 drops to 0 and the entry goes.
      // Erasing releases only the list's own reference and does not close or destroy the design,
      // which is left to whoever sees removed set to 1. The loop must return here because erase
      // invalidates the iterator.
      if (--it->uses < 1) {
        hidden.erase(it);
        *removed = 1;
      }
      return S_OK;
    }
    return S_OK;
  }
  HRESULT GetPatternOfOpenDocs(const QString& path, IPattern** out) override {
    *out = nullptr;
    for (auto& [name, design] : documents)
      if (name == path) *out = ComPtr<IPattern>(design).Detach();
    return S_OK;
  }
};

// Both pointers must be set to give "records"; a single one still reads as "none".
QString recordsOf(const void* import, const void* exportParam) {
  return import && exportParam ? QStringLiteral("records") : QStringLiteral("none");
}

// A file selection that answers what the test set and keeps what it was given.
class TestSelectionDlg : public ComObject<TestSelectionDlg, veyra::test::SelectionDlgStub> {
 public:
  // The value 1 stands for a confirmed selection. With another value the two single-file methods
  // leave the caller's name as it was.
  long result = 1;
  QString answer = QStringLiteral("/designs/chosen.ziz");
  QStringList seen;

  HRESULT ShowFileSB(long open, long overview, long* r, QString* name, _structImportParameters* import,
                     _structExportParameters* exportParam) override {
    // The incoming name is recorded before it may be overwritten by the answer, so seen shows what
    // the caller proposed.
    seen << QStringLiteral("file %1 %2 %3 %4").arg(open).arg(overview).arg(*name).arg(recordsOf(import, exportParam));
    *r = result;
    if (result == 1) *name = answer;
    return S_OK;
  }
  // Returns two paths joined by "|" and a count of 2, whatever result says.
  HRESULT ShowMultiFileSB(long open, long overview, long* r, QString* names, unsigned int* count,
                          _structImportParameters* import, _structExportParameters* exportParam) override {
    seen << QStringLiteral("files %1 %2 %3").arg(open).arg(overview).arg(recordsOf(import, exportParam));
    *r = result;
    *names = answer + QStringLiteral("|/designs/second.ziz");
    *count = 2;
    return S_OK;
  }
  HRESULT ShowFileSBEx(long open, long overview, const QString& dir, const QString& ext, const QString& filter,
                       const QString& title, unsigned long flags, long* r, QString* name,
                       _structImportParameters* import, _structExportParameters* exportParam) override {
    // The flags are written in base 16, so 0x22404 appears as 22404. The call with four strings
    // fills %3 to %6 at once.
    seen << QStringLiteral("fileEx %1 %2 %3 %4 %5 %6 %7 %8 %9")
                .arg(open)
                .arg(overview)
                .arg(dir, ext, filter, title)
                .arg(flags, 0, 16)
                .arg(*name)
                .arg(recordsOf(import, exportParam));
    *r = result;
    if (result == 1) *name = answer;
    return S_OK;
  }
  HRESULT ShowSimpleFileSB(long, QString*, QString*, QString*, QString*, unsigned long, QWidget*, long*) override {
    return E_NOTIMPL;
  }
};

// These pointers own nothing; the fixture's ComPtr members keep the objects alive. The class
// table's factories capture nothing and read the pointers at the time of each call, so SetUp must
// set them and TearDown clears them.
TestApp* g_app = nullptr;
TestSelectionDlg* g_dialog = nullptr;

// Serves as the factory body for both test classes. The output is cleared first, so a missing
// object yields a null pointer with CLASS_E_CLASSNOTAVAILABLE. Otherwise QueryInterface adds the
// reference that the caller must release.
template <class T>
HRESULT answerWith(T* object, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  return object ? object->QueryInterface(riid, ppv) : CLASS_E_CLASSNOTAVAILABLE;
}

class HostAccessTest : public CommandFixture {
 protected:
  // The base SetUp has to come first, because the steps below use its command manager and design.
  // The host access object is then bound to that manager, so handles from pixelCmd are known to
  // it.
  void SetUp() override {
    CommandFixture::SetUp();
    ASSERT_EQ(createInstance<IHostAccess>(host::CLSID_HostAccess, host.ReleaseAndGetAddressOf()), S_OK);
    ComPtr<ICmdMgrClientInit> init;
    ASSERT_EQ(host.As(&init), S_OK);
    ASSERT_EQ(init->Init(cmdMgr.Get()), S_OK);
    const QString dir = veyra::test::freshDir(QStringLiteral("hostaccess"));
    pathA = dir + QStringLiteral("/A.ziz");
    pathB = dir + QStringLiteral("/B.ziz");
    a = veyra::test::buildDesign(pathA, {.width = 8, .height = 8, .minimal = true});
    b = veyra::test::buildDesign(pathB, {.width = 8, .height = 8, .minimal = true});
    QString name;
    design->GetName(&name);
    app->documents = {{name, design}};
    // Both designs start without a use, so each count a test reads comes from calls made in that
    // test. The list and the members a and b hold separate references.
    app->hidden = {{pathA, a, 0}, {pathB, b, 0}};
    g_app = app.Get();
    ClassTable::instance().registerClass({CLSID_VeyraAppItf,
                                          QStringLiteral("CmdTest.App.1"),
                                          {},
                                          {},
                                          [](REFIID riid, void** ppv) { return answerWith(g_app, riid, ppv); },
                                          {}});
    g_dialog = dialog.Get();
    ClassTable::instance().registerClass({CLSID_SelectionDlg,
                                          QStringLiteral("CmdTest.SelectionDlg.1"),
                                          {},
                                          {},
                                          [](REFIID riid, void** ppv) { return answerWith(g_dialog, riid, ppv); },
                                          {}});
  }

  void TearDown() override {
    // The base class is torn down while both test classes are still registered and their pointers
    // set, so anything it ends can still reach the application.
    CommandFixture::TearDown();
    ClassTable::instance().unregisterClass(CLSID_VeyraAppItf);
    ClassTable::instance().unregisterClass(CLSID_SelectionDlg);
    g_app = nullptr;
    g_dialog = nullptr;
    // Designs the command system ended after their last use are gone from the list.
    for (ComPtr<IPattern>* p : {std::addressof(a), std::addressof(b)})
      if (app->usesOf(p->Get()) >= 0) (*p)->Destroy();
    app->documents.clear();
    app->hidden.clear();
  }

  // Handles pair the command's id with a file id. Additional designs use ids from 1 up, while 0
  // addresses all files when colour information is closed.
  _CmdHandle dialogHandle(short fileId) { return {pixelCmd->handle().uiCmdID, fileId}; }
  // Having no design under the handle is not a failure: the call still returns S_OK and the result
  // is null. Tests use this to check that a design is gone.
  ComPtr<IPattern> patternOf(_CmdHandle h) {
    ComPtr<IPattern> p;
    EXPECT_EQ(host->GetPattern(&h, p.ReleaseAndGetAddressOf()), S_OK);
    return p;
  }
  ComPtr<IPattern> openAdditional(_CmdHandle h, const QString& path) {
    ComPtr<IPattern> p;
    EXPECT_EQ(host->OpenAdditionalSrcPattern(&h, path, p.ReleaseAndGetAddressOf()), S_OK)
        << veyra::test::errorText(host.Get()).toStdString();
    return p;
  }
  // Starting from 0 makes a failed query read as not kept, besides failing the expectation.
  bool kept(IPattern* p) {
    char on = 0;
    EXPECT_EQ(cmdMgr->IsColorInfoKept(p, &on), S_OK);
    return on != 0;
  }
  // Takes only failing results: it expects E_FAIL and then reads the number from the error
  // information of host. It has to be called before another call on host can replace that
  // information.
  int failureOf(HRESULT hr) {
    EXPECT_EQ(hr, E_FAIL);
    return veyra::test::errorNumber(host.Get());
  }
  // Runs a do job that waits for its end; the job's handle goes to the body while it runs.
  void whileJobRuns(const std::function<void(unsigned int)>& body) {
    // This mode keeps the job alive until StopRunning, so the body can make its calls without
    // racing against the job's normal end.
    pixelCmd->setMode(PixelCommandMode_WaitForAbort);
    unsigned int job = kNoCmdID;
    ASSERT_EQ(pixelCmd->pressOk(CmdMode_Background, &job), S_OK);
    // A failed assertion here leaves only this helper: the body is skipped and the calling test
    // goes on.
    ASSERT_TRUE(waitUntilRunning(job));
    body(job);
    // The stop must come before the wait, since the job would otherwise not end. Once the wait
    // returns, the caller can check what the job gave back.
    ASSERT_EQ(progress->StopRunning(job), S_OK);
    ASSERT_TRUE(waitForEnd(job));
  }

  ComPtr<IHostAccess> host;
  ComPtr<TestApp> app = makeComObject<TestApp>();
  ComPtr<TestSelectionDlg> dialog = makeComObject<TestSelectionDlg>();
  QString pathA, pathB;
  ComPtr<IPattern> a, b;
};

TEST_F(HostAccessTest, TheDialogsAdditionalDesignIsAHiddenDesignReleasedWhenReplacedOrClosed) {
  // The count runs 1 from this line, 2 after the dialog opens A, and 1 again when B takes over
  // file id 1.
  app->hidden[0].uses = 1;  // A is used elsewhere too
  EXPECT_EQ(openAdditional(dialogHandle(1), pathA).Get(), a.Get());
  EXPECT_EQ(app->opens,
            (std::vector<std::pair<_EPatternAccess, _ELoadModelMode>>{{PatternAccess_Read, LoadModelMode_Min}}));
  EXPECT_EQ(patternOf(dialogHandle(1)).Get(), a.Get());
  // Still 2 after the GetPattern call above: asking for the design of a handle adds no use.
  EXPECT_EQ(app->usesOf(a.Get()), 2);

  // The same file id again: A goes back first, but stays open for its other use.
  EXPECT_EQ(openAdditional(dialogHandle(1), pathB).Get(), b.Get());
  EXPECT_EQ(app->usesOf(a.Get()), 1);
  EXPECT_EQ(patternOf(dialogHandle(1)).Get(), b.Get());
  // The command is told the file id of each design taken away, here once for A's replacement.
  // Closing B later adds a second 1.
  EXPECT_EQ(pixelCmd->destroyedAdditional(), std::vector<int>{1});
  QString name;
  // A still answers, which shows that replacing it did not destroy a design with a use left.
  EXPECT_EQ(a->GetName(&name), S_OK);

  // Its last use: B leaves the application's list and is closed and ended.
  const long objects = veyra::pattern::ModuleLockCount();
  _CmdHandle h = dialogHandle(1);
  ASSERT_EQ(host->CloseAdditionalSrcPattern(&h), S_OK) << veyra::test::errorText(host.Get()).toStdString();
  EXPECT_EQ(app->usesOf(b.Get()), -1);
  // The test's own reference would keep the object alive, so it is dropped before the counts are
  // compared.
  b = nullptr;
  EXPECT_LT(veyra::pattern::ModuleLockCount(), objects);
  EXPECT_EQ(patternOf(dialogHandle(1)), nullptr);
  EXPECT_EQ(pixelCmd->destroyedAdditional(), (std::vector<int>{1, 1}));
}

TEST_F(HostAccessTest, TheJobHoldsItsOwnUseOfTheAdditionalDesignsUntilItEnds) {
  EXPECT_EQ(openAdditional(dialogHandle(1), pathA).Get(), a.Get());
  // Starting the job takes a second use of A under the same file id, so the count goes from 1 to 2
  // without an open call from the test.
  whileJobRuns([&](unsigned int job) {
    EXPECT_EQ(app->usesOf(a.Get()), 2);  // the dialog's and the job's
    EXPECT_EQ(patternOf({job, 1}).Get(), a.Get());
    // The job may open designs of its own through its handle. B then has a single use, belonging
    // to the job and not to the dialog.
    EXPECT_EQ(openAdditional({job, 2}, pathB).Get(), b.Get());
    EXPECT_EQ(patternOf({job, 2}).Get(), b.Get());
    _CmdHandle h{job, 2};
    // Colour information is tied to the open command, so a running job's handle is refused even
    // though its file id 2 has a design.
    EXPECT_EQ(failureOf(host->OpenAdditionalSrcColorInfo(&h, ColorInfoMode_Plugin)), err::CommandNotOpen);
  });
  EXPECT_EQ(app->usesOf(a.Get()), 1);
  EXPECT_EQ(app->usesOf(b.Get()), -1);  // the job's last use: closed and ended
  b = nullptr;
  // The dialog's use outlives the job, and its handle still leads to A.
  EXPECT_EQ(patternOf(dialogHandle(1)).Get(), a.Get());
}

TEST_F(HostAccessTest, AdditionalDesignsRefuseBadFileIdsUnknownCommandsAndAMissingApplication) {
  const unsigned int id = pixelCmd->handle().uiCmdID;
  ComPtr<IPattern> got;
  const struct {
    _CmdHandle handle;
    int open, close, openInfo, closeInfo;  // error numbers; 0 is success
  } cases[] = {
      {{id, 0}, err::UnknownName, err::UnknownName, err::UnknownName, 0},
      {{id, -1}, err::UnknownName, err::UnknownName, err::UnknownName, err::UnknownName},
      {{12345, 1}, err::CommandNotOpen, err::CommandNotOpen, err::CommandNotOpen, err::CommandNotOpen},
  };
  // Success is sorted out first because failureOf would itself fail the test on S_OK.
  const auto numberOf = [&](HRESULT hr) { return hr == S_OK ? 0 : failureOf(hr); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle.FileID);
    _CmdHandle h = c.handle;
    EXPECT_EQ(numberOf(host->OpenAdditionalSrcPattern(&h, pathA, got.ReleaseAndGetAddressOf())), c.open);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(numberOf(host->CloseAdditionalSrcPattern(&h)), c.close);
    EXPECT_EQ(numberOf(host->OpenAdditionalSrcColorInfo(&h, ColorInfoMode_Plugin)), c.openInfo);
    EXPECT_EQ(numberOf(host->CloseAdditionalSrcColorInfo(&h)), c.closeInfo);
  }
  // None of the refused opens got as far as taking a use of A.
  EXPECT_EQ(app->usesOf(a.Get()), 0);

  // From here the application cannot be created, so a valid handle and path still fail, now with
  // NullPointer.
  ClassTable::instance().unregisterClass(CLSID_VeyraAppItf);
  _CmdHandle h = dialogHandle(1);
  EXPECT_EQ(failureOf(host->OpenAdditionalSrcPattern(&h, pathA, got.ReleaseAndGetAddressOf())),
            CVeyraException::NullPointer);
  // The failed open leaves no design behind under the file id.
  EXPECT_EQ(patternOf(dialogHandle(1)), nullptr);
}

TEST_F(HostAccessTest, TheColourInformationOfEachAdditionalDesignIsKeptUntilItsFileIsClosed) {
  openAdditional(dialogHandle(1), pathA);
  openAdditional(dialogHandle(2), pathB);
  _CmdHandle first = dialogHandle(1), second = dialogHandle(2), all = dialogHandle(0);
  // The higher file id first: the first file's colour information must not drop it.
  ASSERT_EQ(host->OpenAdditionalSrcColorInfo(&second, ColorInfoMode_PluginNoPicture), S_OK)
      << veyra::test::errorText(host.Get()).toStdString();
  ASSERT_EQ(host->OpenAdditionalSrcColorInfo(&first, ColorInfoMode_PluginNoScreens), S_OK);
  EXPECT_TRUE(kept(a.Get()));
  EXPECT_TRUE(kept(b.Get()));
  // A starting value other than the expected one shows that the call wrote the mode, and that B
  // has the mode asked for under its own file id.
  _EColorInfoMode mode = ColorInfoMode_None;
  ASSERT_EQ(b->GetColorInfoMode(&mode), S_OK);
  EXPECT_EQ(mode, ColorInfoMode_PluginNoPicture);
  ComPtr<IVeyraCommand> handedOut;
  ASSERT_EQ(cmdMgr->GetKeptColorInfo(a.Get(), handedOut.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(handedOut, nullptr);  // an additional design's colour information belongs to its command
  // Keeping colour information for the additional designs does not mark the command's own design
  // as kept.
  EXPECT_FALSE(kept(design.Get()));

  // Opening it again replaces it; closing one file leaves the other's.
  ASSERT_EQ(host->OpenAdditionalSrcColorInfo(&first, ColorInfoMode_Plugin), S_OK);
  EXPECT_TRUE(kept(a.Get()));
  ASSERT_EQ(host->CloseAdditionalSrcColorInfo(&first), S_OK);
  EXPECT_FALSE(kept(a.Get()));
  EXPECT_TRUE(kept(b.Get()));
  ASSERT_EQ(host->OpenAdditionalSrcColorInfo(&first, ColorInfoMode_Plugin), S_OK);
  // File id 0 closes both at once: A's was just reopened and B's has been open since the start.
  ASSERT_EQ(host->CloseAdditionalSrcColorInfo(&all), S_OK);
  EXPECT_FALSE(kept(a.Get()));
  EXPECT_FALSE(kept(b.Get()));

  // Without an additional design there is nothing to show.
  _CmdHandle third = dialogHandle(3);
  // File id 3 has no design, yet the call succeeds and simply does nothing visible.
  ASSERT_EQ(host->OpenAdditionalSrcColorInfo(&third, ColorInfoMode_Plugin), S_OK);
  ASSERT_EQ(host->OpenAdditionalSrcColorInfo(&first, ColorInfoMode_Plugin), S_OK);
  ASSERT_EQ(cmdMgr->EndCmdOfPattern(design.Get()), S_OK);  // the command's end ends it too
  EXPECT_FALSE(kept(a.Get()));
}

TEST_F(HostAccessTest, TheApplicationsDesignsComeFromTheApplicationAndFailWithoutIt) {
  unsigned int n = 0;
  ASSERT_EQ(host->GetNrOfOpenPatternDocsOrHiddenPattern(&n), S_OK);
  // One document plus the two hidden designs.
  EXPECT_EQ(n, 3u);
  ComPtr<IPattern> got;
  ASSERT_EQ(host->GetPatternOfOpenDocOrHiddenPattern(0, got.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(got.Get(), design.Get());
  ASSERT_EQ(host->GetPatternOfOpenDocOrHiddenPattern(2, got.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(got.Get(), b.Get());
  // Index 2 skips the one document and reaches hidden[1], which is B, and the lookup counts as its
  // first use.
  EXPECT_EQ(app->usesOf(b.Get()), 1);
  ASSERT_EQ(host->GetPatternOfOpenDocOrHiddenPattern(3, got.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(got, nullptr);
  QString name;
  design->GetName(&name);
  ASSERT_EQ(host->GetPatternOfOpenDocs(name, got.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(got.Get(), design.Get());
  // The path matches no document, so the search falls through to the hidden list and gives A its
  // first use.
  ASSERT_EQ(
      host->OpenOrGetPatternFromDocOrList(pathA, PatternAccess_Read, LoadModelMode_Min, got.ReleaseAndGetAddressOf()),
      S_OK);
  EXPECT_EQ(got.Get(), a.Get());
  got = nullptr;
  char last = 0;
  // That single use is given back, so A leaves the list and last becomes 1. The member a still
  // holds the design.
  ASSERT_EQ(host->SearchAndReleasePattern(a.Get(), &last), S_OK);
  EXPECT_EQ(last, 1);
  ASSERT_EQ(host->SearchAndReleasePattern(design.Get(), &last), S_OK);  // a document, not hidden
  EXPECT_EQ(last, 0);
  // TearDown destroys only listed designs, so A must be listed again. Its count of 1 is also the
  // value checked after the failing calls.
  app->hidden.insert(app->hidden.begin(), {pathA, a, 1});  // back, for the end of the test

  ClassTable::instance().unregisterClass(CLSID_VeyraAppItf);
  const std::function<HRESULT()> calls[] = {
      [&] { return host->GetNrOfOpenPatternDocsOrHiddenPattern(&n); },
      [&] { return host->GetPatternOfOpenDocOrHiddenPattern(0, got.ReleaseAndGetAddressOf()); },
      [&] { return host->GetPatternOfOpenDocs(name, got.ReleaseAndGetAddressOf()); },
      [&] {
        return host->OpenOrGetPatternFromDocOrList(pathA, PatternAccess_Read, LoadModelMode_Min,
                                                   got.ReleaseAndGetAddressOf());
      },
      [&] { return host->SearchAndReleasePattern(a.Get(), &last); },
  };
  // The calls are wrapped so that each runs just before its error number is read; run earlier,
  // they would overwrite one another's error.
  for (const auto& call : calls) EXPECT_EQ(failureOf(call()), CVeyraException::NullPointer);
  // The release that failed without an application has not touched the count.
  EXPECT_EQ(app->usesOf(a.Get()), 1);
}

TEST_F(HostAccessTest, TheFileSelectionTellsWhetherTheUserConfirmedAndFailsWithoutADialog) {
  // The value 2 is neither of the expected answers, so the check proves that the call wrote ok.
  char ok = 2;
  QString name = QStringLiteral("start.ziz");
  // The 5 reaches the dialog as 1, as the recorded "file 1 0" shows: a non-zero open flag is
  // passed on as plain 1.
  ASSERT_EQ(host->ShowFileSB(5, 0, &ok, &name), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(name, dialog->answer);
  QString names;
  unsigned int count = 0;
  ASSERT_EQ(host->ShowMultiFileSB(0, 1, &ok, &names, &count), S_OK);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(count, 2u);
  _structImportParameters import;
  _structExportParameters exportParam;
  name = QStringLiteral("old.ziz");
  // With a result other than 1 the dialog leaves the name alone, so "old.ziz" must come back
  // unchanged and ok must be 0.
  dialog->result = 0;  // cancelled
  ASSERT_EQ(host->ShowFileSBEx(0, 0, QStringLiteral("/designs"), QStringLiteral("ziz"), QStringLiteral("*.ziz"),
                               QStringLiteral("Save as"), 0x22404, &ok, &name, &import, &exportParam),
            S_OK);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(name, QStringLiteral("old.ziz"));
  // The first two calls passed no import or export parameters, yet the dialog saw "records", so
  // the host supplies both structures itself.
  EXPECT_EQ(dialog->seen,
            (QStringList{QStringLiteral("file 1 0 start.ziz records"), QStringLiteral("files 0 1 records"),
                         QStringLiteral("fileEx 0 0 /designs ziz *.ziz Save as 22404 old.ziz records")}));

  ClassTable::instance().unregisterClass(CLSID_SelectionDlg);
  EXPECT_EQ(failureOf(host->ShowFileSB(1, 0, &ok, &name)), CVeyraException::NullPointer);
  EXPECT_EQ(ok, 0);
}

}  // namespace
}  // namespace veyra::commands::test
