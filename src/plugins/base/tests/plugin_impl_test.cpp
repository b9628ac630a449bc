// The plug-in base against a recording host: its handle, the fire proxies, design events,
// the screens it may change, its run and its dialog's OK, its description and its end.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <chrono>
#include <future>
#include <new>
#include <thread>

#include "framework/interfaces/image_model_container.h"
#include "plugin_fakes.h"
#include "plugins/base/error_numbers.h"
#include "plugins/base/plugin_services.h"
#include "testsupport/image_model_container_stub.h"
#include "testsupport/observer_service_env.h"
#include "testsupport/recording_text_manager.h"

namespace veyra::plugintest {
namespace {

// Registered during static initialisation, hence before the tests run. GoogleTest owns the
// environment and deletes it.
const auto* const g_observer = ::testing::AddGlobalTestEnvironment(new veyra::test::ObserverServiceEnvironment);

// Zero stands both for an object without IQVError and for one whose error number is zero, so tests
// compare it with nonzero numbers. Callers cast to IVeyraCommand first to name one path to
// IUnknown.
int lastError(IUnknown* object) {
  ComPtr<IQVError> e;
  if (FAILED(queryInterface(object, e.ReleaseAndGetAddressOf()))) return 0;
  int n = 0;
  e->GetError(&n);
  return n;
}

class PlugInBase : public ::testing::Test {
 protected:
  void SetUp() override {
    command = makeComObject<TestCommand>();
    connect(*command, *host);
    // Fetched while the command is still at hand, because TearDown needs it after dropping the
    // command's pointer.
    ASSERT_EQ(command->GetFinalDestroy(end.ReleaseAndGetAddressOf()), S_OK);
  }
  void TearDown() override {
    // The order matters: first the test's own reference, then FinalDestroy for the command's
    // references to itself, then the reference behind `end`. Only after all three can the count of
    // living commands be zero, which also reveals a reference leaked by a test.
    command = nullptr;
    if (end) {
      EXPECT_EQ(end->FinalDestroy(), S_OK);
    }
    end = nullptr;
    EXPECT_EQ(TestCommand::alive, 0);
  }
  void init(int fileId = 0) {
    // 12 becomes the command's own id; the lock tests use the same number for a lock that the
    // command holds itself.
    _CmdHandle h{12, fileId};
    ASSERT_EQ(command->InitCommand(&h, JobKind_UI), S_OK);
  }
  void previewOn() { command->SetPreviewOn(true); }
  // Sends the event under observer id 1, which is not the design's, so an end sent this way counts
  // as that of another source.
  HRESULT inform(_EObserverEvent event, const void* data, int size) {
    return command->InformedAction(1, event, static_cast<unsigned char*>(const_cast<void*>(data)), size);
  }

  ComPtr<FakeHost> host = makeComObject<FakeHost>();
  ComPtr<TestCommand> command;
  ComPtr<IFinalDestroy> end;
};

// The five self-references keep a released command alive until FinalDestroy, once only.
TEST(PlugInFinalDestroy, ReleasedCommandLivesUntilFinalDestroyWhichRunsOnce) {
  ComPtr<TestCommand> command = makeComObject<TestCommand>();
  ComPtr<IFinalDestroy> end;
  ASSERT_EQ(command->GetFinalDestroy(end.ReleaseAndGetAddressOf()), S_OK);
  command = nullptr;
  EXPECT_EQ(TestCommand::alive, 1);
  EXPECT_EQ(end->FinalDestroy(), S_OK);
  EXPECT_EQ(TestCommand::alive, 1);  // the part's own reference holds it
  EXPECT_EQ(end->FinalDestroy(), S_FALSE);
  EXPECT_EQ(TestCommand::alive, 1);
  end = nullptr;
  EXPECT_EQ(TestCommand::alive, 0);
}

TEST_F(PlugInBase, FirstInitCommandForcesFileIdZeroLaterOnesKeepIt) {
  init(5);
  EXPECT_EQ(command->ownHandle().FileID, 0);
  // InitCommand fetches the design from the host, and does so as its last call there.
  EXPECT_EQ(host->calls().back().what, std::string_view("GetPattern"));
  _CmdHandle h{13, 5};
  ASSERT_EQ(command->InitCommand(&h, JobKind_DoCmd), S_OK);
  EXPECT_EQ(command->ownHandle().FileID, 5);
  EXPECT_EQ(command->ownHandle().uiCmdID, 13u);
  // A missing handle is reported as error 7 on the command instead of being dereferenced.
  EXPECT_EQ(command->InitCommand(nullptr, JobKind_DoCmd), E_FAIL);
  EXPECT_EQ(lastError(static_cast<IVeyraCommand*>(command.Get())), 7);
}

TEST(PlugInProxies, FiringWithoutSinkIsErrorSevenAndChangesNothing) {
  ComPtr<TestCommand> command = makeComObject<TestCommand>();
  ComPtr<IFinalDestroy> end;
  command->GetFinalDestroy(end.ReleaseAndGetAddressOf());
  try {
    command->Fire_OnOk(nullptr, CmdMode_Background);
    ADD_FAILURE() << "fired without a sink";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), 7);
  }
  // InitCommand needs the host for the design, so it fails here, and the handle it was given must
  // not stick: the own id is still kNoCmdID below.
  _CmdHandle h{12, 3};
  EXPECT_EQ(command->InitCommand(&h, JobKind_UI), E_FAIL);
  EXPECT_EQ(lastError(static_cast<IVeyraCommand*>(command.Get())), 7);
  // A dummy that is never dereferenced here; only the failure and its error number are examined.
  IPattern* design = reinterpret_cast<IPattern*>(0x1);
  EXPECT_EQ(command->GetPattern(&design), E_FAIL);
  EXPECT_EQ(lastError(static_cast<IVeyraCommand*>(command.Get())), 7);
  EXPECT_EQ(command->ownHandle().uiCmdID, kNoCmdID);
  // Without the fixture the test must end the command itself, or its references to itself would
  // keep it alive and upset the count in later tests.
  command = nullptr;
  end->FinalDestroy();
}

TEST_F(PlugInBase, ProxiesCallTheFirstSinkOnlyAndCarryItsRecord) {
  ComPtr<FakeHost> second = makeComObject<FakeHost>();
  connect(*command, *second);
  // The host now leaves the id alone, so the kNoCmdID expected next must come from the proxy.
  host->writeFiredId = false;
  EXPECT_EQ(command->Fire_OnOk(nullptr, CmdMode_Background), kNoCmdID);
  EXPECT_EQ(host->count("OnOk"), 1);
  EXPECT_EQ(second->count("OnOk"), 0);

  init();
  // The result is ignored on purpose of the last check: asking for the handle of file -1 must
  // leave the command's own file id at 0.
  command->handleFor(-1);
  host->failWith = E_FAIL;
  try {
    command->Fire_GetCalculatedPreviewRect();
    ADD_FAILURE() << "the host's failure was lost";
  } catch (const CVeyraException& e) {
    // The number recorded on the host travels on in the exception, in place of a general one.
    EXPECT_EQ(e.errNumber(), 4242);
  }
  EXPECT_EQ(command->ownHandle().FileID, 0);
}

// The host's end of an active command goes to its administration interface with the design.
TEST_F(PlugInBase, EndingTheActiveCommandAsksTheHostsAdministration) {
  init();
  ComPtr<IPattern> design;
  // Keeps the design referenced while the host's log holds its bare address for the comparison.
  ASSERT_EQ(command->GetPattern(design.ReleaseAndGetAddressOf()), S_OK);
  command->Fire_EndActivePlugIn(design.Get());
  EXPECT_EQ(host->endedFor, std::vector<IPattern*>{design.Get()});
}

// What the base answers of its setup page and its source and destination handling.
TEST_F(PlugInBase, HasNoSetupPageMasksNoSourceTilesAndCopiesNoVectorObjects) {
  // The outputs start with values other than the expected ones, so the checks prove that the call
  // has written them.
  QString tab = QStringLiteral("x");
  unsigned int resource = 5;
  void* instance = &resource;
  ASSERT_EQ(command->GetModuleSetupDlg(&tab, &resource, &instance), S_OK);
  EXPECT_TRUE(tab.isNull());
  EXPECT_EQ(resource, 0u);
  EXPECT_EQ(instance, nullptr);
  EXPECT_EQ(command->GetModuleSetupDlg(nullptr, &resource, &instance), E_FAIL);
  char masking = 1, copied = 1;
  ASSERT_EQ(command->UsingSrcTilePreMasking(&masking), S_OK);
  ASSERT_EQ(command->VectorObjsCopiedToDst(&copied), S_OK);
  EXPECT_EQ(masking, 0);
  EXPECT_EQ(copied, 0);
}

// Short or missing payloads of events 20, 38 and 39 are ignored, never read past.
TEST_F(PlugInBase, ShortOrNullEventPayloadsAreIgnored) {
  init();
  previewOn();
  // The first byte is the 3 that triggers a refresh in a complete four-byte list event. If the
  // base read the payload in spite of its size, the preview could refresh and the count below
  // would show it.
  const unsigned char three[3] = {3, 0, 0};
  for (const _EObserverEvent e :
       {ObserverEvent_UndoRedoListChanged, ObserverEvent_PatternLockChanged, ObserverEvent_ThreadTerminated}) {
    EXPECT_EQ(inform(e, nullptr, 8), S_OK);
    EXPECT_EQ(inform(e, three, 3), S_OK);
  }
  // One byte short of the eight of a lock event. Read anyway, it would look like a lock held by
  // another command and would suppress the refresh that is expected afterwards.
  const unsigned char lockShort[7] = {1, 0, 0, 0, 99, 0, 0};
  EXPECT_EQ(inform(ObserverEvent_PatternLockChanged, lockShort, 7), S_OK);
  EXPECT_EQ(host->count("OnParameterChanged"), 0);
  // The short lock event did not suppress the preview.
  EXPECT_EQ(inform(ObserverEvent_SelectModel, nullptr, 0), S_OK);
  EXPECT_EQ(host->count("OnParameterChanged"), 1);
}

TEST_F(PlugInBase, PreviewRefreshFollowsListChangesAndOtherCommandsLocks) {
  init();
  // A list event refreshes the preview when its value is 3 and does not when it is 5.
  const int three = 3, five = 5;
  EXPECT_EQ(inform(ObserverEvent_UndoRedoListChanged, &three, 4), S_OK);
  EXPECT_EQ(host->count("OnParameterChanged"), 0);  // preview off
  previewOn();
  EXPECT_EQ(inform(ObserverEvent_UndoRedoListChanged, &five, 4), S_OK);
  EXPECT_EQ(inform(ObserverEvent_BeforeDocChanged, nullptr, 0), S_OK);
  EXPECT_EQ(host->count("OnParameterChanged"), 0);
  EXPECT_EQ(inform(ObserverEvent_UndoRedoListChanged, &three, 4), S_OK);
  EXPECT_EQ(host->count("OnParameterChanged"), 1);

  // Mirrors the event's eight bytes: the flag at offset 0, three bytes of padding, and the locking
  // command's id at offset 4.
  struct Lock {
    char locked;
    char reserved[3];
    unsigned int cmdId;
  };
  const Lock own{1, {}, 12}, other{1, {}, 40}, unlocked{0, {}, kNoCmdID};
  EXPECT_EQ(inform(ObserverEvent_PatternLockChanged, &own, 8), S_OK);
  EXPECT_EQ(command->RefreshPreview(), S_OK);
  EXPECT_EQ(host->count("OnParameterChanged"), 2);  // its own lock does not suppress
  EXPECT_EQ(inform(ObserverEvent_PatternLockChanged, &other, 8), S_OK);
  // RefreshPreview still succeeds while another command holds the lock; it merely does not fire,
  // and the same goes for the document change that follows.
  EXPECT_EQ(command->RefreshPreview(), S_OK);
  EXPECT_EQ(inform(ObserverEvent_DocChanged, nullptr, 0), S_OK);
  EXPECT_EQ(host->count("OnParameterChanged"), 2);
  // The release of the lock refreshes by itself, which takes the count from 2 to 3 without a
  // further request.
  EXPECT_EQ(inform(ObserverEvent_PatternLockChanged, &unlocked, 8), S_OK);
  EXPECT_EQ(host->count("OnParameterChanged"), 3);
}

TEST_F(PlugInBase, ScreensOutsideThePackagesTableAreNotSelected) {
  init();
  // Package 0 goes by the number of screens, so 3 is the last one selected and 4 is out. Package 1
  // goes by its inverse table, where screen 3 is refused although the design has four screens,
  // because the table has only three entries.
  struct Case {
    unsigned short package, screen;
    bool selected;
  };
  // Four screens; the inverse table of package 1 is {9, 1, 2}.
  for (const Case& c : {Case{0, 3, true}, Case{0, 4, false}, Case{1, 0, false}, Case{1, 1, true}, Case{1, 2, true},
                        Case{1, 3, false}, Case{1, 4, false}})
    EXPECT_EQ(command->IsScreenSelectedForModification(c.package, c.screen), c.selected)
        << c.package << "/" << c.screen;
  // With an empty table no screen of package 1 qualifies, not even one that was selected a moment
  // ago.
  host->design->info->colorway->inverse = {};
  EXPECT_FALSE(command->IsScreenSelectedForModification(1, 1));
}

TEST_F(PlugInBase, RunFailuresAreRecordedAndReleaseTheRunResources) {
  init();
  struct Case {
    std::function<void(bool)> run;
    HRESULT hr;
    int error;
  };
  // Exceptions do not leave DoCmd. Each becomes E_FAIL with a number: 1 for exhausted memory, 3
  // for another standard exception, and the thrown number itself for the program's own kind.
  const Case cases[] = {
      {[](bool) {}, S_OK, 0},
      {[](bool) { throw std::bad_alloc(); }, E_FAIL, 1},
      {[](bool) { throw std::runtime_error("broken"); }, E_FAIL, 3},
      {[](bool) { VEYRA_THROW(4711); }, E_FAIL, 4711},
  };
  int released = 0;
  for (const Case& c : cases) {
    command->run = c.run;
    QString name;
    EXPECT_EQ(command->DoCmd(1, &name), c.hr);
    // Rises by exactly one per run, whether it succeeded or threw, so a release that is skipped or
    // done twice shows up at once.
    EXPECT_EQ(command->released, ++released);
    if (c.error) {
      EXPECT_EQ(lastError(static_cast<IVeyraCommand*>(command.Get())), c.error);
    }
  }
}

// Three models, so 2 is the highest index; the test on the dialog's OK selects exactly that one.
class FakeModels final : public ComObject<FakeModels, veyra::test::ImageModelContainerStub> {
 public:
  HRESULT GetNrOfModels(unsigned short* n) override {
    *n = 3;
    return S_OK;
  }
};

class DesignWithModels final : public ComObject<DesignWithModels, veyra::test::PatternStub> {
 public:
  HRESULT GetImageModelContainer(unsigned short, IImageModelContainer** c) override {
    *c = new FakeModels;
    (*c)->AddRef();
    return S_OK;
  }
  HRESULT GetCurrentPackage(unsigned short* p) override {
    *p = 0;
    return S_OK;
  }
  HRESULT GetName(QString* n) override {
    *n = QStringLiteral("/designs/b.ziz");
    return S_OK;
  }
};

class InfoRecorder final : public veyra::test::RecordingTextManager {
 public:
  std::vector<int> infos;
  // Notes the number in place of showing a dialog, which would wait for a user.
  HRESULT SetInfoDialog(int n) override {
    infos.push_back(n);
    return S_OK;
  }
};

TEST(PlugInOk, NothingSelectedInformsSelectedRunsAndSuppressesThePreview) {
  ComPtr<InfoRecorder> texts = makeComObject<InfoRecorder>();
  // The text manager is set for the whole module, not for one command. It has to be taken back at
  // the end, after the command is gone, or later tests would use this one.
  DllSetLexivar(texts.Get());
  ComPtr<FakeHost> host = makeComObject<FakeHost>();
  // Serves the host access with a design that has models, while FakeHost takes the command
  // manager's point. The two points are independent, so one command can have a different sink on
  // each.
  class Host2 final : public ComObject<Host2, IHostAccess> {
   public:
    HRESULT GetPattern(_CmdHandle*, IPattern** p) override {
      *p = new DesignWithModels;
      (*p)->AddRef();
      return S_OK;
    }
  };
  ComPtr<Host2> access = makeComObject<Host2>();
  {
    ComPtr<TestCommand> command = makeComObject<TestCommand>();
    DWORD cookie = 0;
    command->connectionPoint<IHostAccess>().Advise(static_cast<IHostAccess*>(access.Get()), &cookie);
    command->connectionPoint<ICommandMgr>().Advise(static_cast<ICommandMgr*>(host.Get()), &cookie);
    ComPtr<IFinalDestroy> end;
    command->GetFinalDestroy(end.ReleaseAndGetAddressOf());
    _CmdHandle h{12, 0};
    ASSERT_EQ(command->InitCommand(&h, JobKind_UI), S_OK);
    // No model is selected, so OK succeeds but only informs. The text depends on the colour mode:
    // 13 for the plain plug-in mode, 42 when the no-screens flag joins it, 43 for no screens
    // together with no picture.
    EXPECT_EQ(command->OnDlgOk(), S_OK);
    command->colorInfoMode = static_cast<_EColorInfoMode>(ColorInfoMode_Plugin | ColorInfoMode_PluginNoScreens);
    EXPECT_EQ(command->OnDlgOk(), S_OK);
    command->colorInfoMode =
        static_cast<_EColorInfoMode>(ColorInfoMode_PluginNoScreens | ColorInfoMode_PluginNoPicture);
    EXPECT_EQ(command->OnDlgOk(), S_OK);
    EXPECT_EQ(texts->infos, (std::vector<int>{13, 42, 43}));
    EXPECT_EQ(host->count("OnOk"), 0);

    command->selected = {{0, 2}};
    command->SetPreviewOn(true);
    EXPECT_EQ(command->OnDlgOk(), S_OK);
    EXPECT_EQ(host->count("OnOk"), 1);
    // Preview is on, yet nothing is fired: an accepted OK suppresses it, and the call still
    // answers S_OK.
    EXPECT_EQ(command->RefreshPreview(), S_OK);
    EXPECT_EQ(host->count("OnParameterChanged"), 0);
    command = nullptr;
    end->FinalDestroy();
  }
  DllReleaseLexivar();
}

// Observers told of the end call back into the command from another thread.
TEST_F(PlugInBase, DestroyInformsOutsideTheObjectLock) {
  class CallingBack final : public ComObject<CallingBack, IObserverSink> {
   public:
    // A bare pointer, because a counted one would form a cycle with the command that holds this
    // observer, or at least keep the command alive past TearDown.
    TestCommand* command = nullptr;
    HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char*, int) override {
      if (e != ObserverEvent_Destroy) return S_OK;
      // Calls in from a second thread and waits for it. If Destroy informed while holding the lock
      // that this call needs, neither could go on. A call on the same thread would prove less,
      // since a recursive lock would let it through.
      std::thread([this] {
        int nr = 0;
        command->GetModuleNr(&nr);
      }).join();
      return S_OK;
    }
    HRESULT GetObserverID(unsigned long* id) override {
      *id = reinterpret_cast<unsigned long>(this);
      return S_OK;
    }
  };
  ComPtr<CallingBack> sink = makeComObject<CallingBack>();
  sink->command = command.Get();
  ASSERT_EQ(command->AddObserver(sink.Get()), S_OK);
  // Shared with the thread, which is detached and may outlive this function when the wait below
  // runs out.
  auto done = std::make_shared<std::promise<HRESULT>>();
  std::future<HRESULT> result = done->get_future();
  // The thread lets go of the command before it reports, so the fixture's end count holds.
  std::thread([c = command, done]() mutable {
    const HRESULT hr = c->Destroy();
    c = nullptr;
    done->set_value(hr);
  }).detach();
  // The time limit turns a deadlock into a failed test instead of a test run that hangs.
  ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "Destroy deadlocked";
  EXPECT_EQ(result.get(), S_OK);
}

// The host's answer to a preview refresh calls back into the command from its worker.
TEST_F(PlugInBase, InformedActionRefreshesOutsideTheObjectLock) {
  init();
  previewOn();
  // Captures the bare pointer so that the host's callback holds no reference to the command. The
  // thread inside it calls InitCommand, which could not finish if the refresh were fired under the
  // object lock.
  host->onParameterChanged = [c = command.Get()] {
    std::thread([c] {
      _CmdHandle h{14, 0};
      c->InitCommand(&h, JobKind_Preview);
    }).join();
  };
  auto done = std::make_shared<std::promise<HRESULT>>();
  std::future<HRESULT> result = done->get_future();
  std::thread([c = command, done]() mutable {
    const HRESULT hr = c->InformedAction(1, ObserverEvent_SelectModel, nullptr, 0);
    c = nullptr;
    done->set_value(hr);
  }).detach();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "InformedAction deadlocked";
  EXPECT_EQ(result.get(), S_OK);
  // The callback refers to the command by a bare pointer, so it is removed before TearDown ends
  // the command.
  host->onParameterChanged = nullptr;
}

TEST_F(PlugInBase, DestinationNeverNamesTheOpenSource) {
  init();
  // An explicitly set destination is accepted even when it names the source; the refusal comes
  // when the design is to be created, before the host is asked.
  ASSERT_EQ(command->SetDstPath(-1, QStringLiteral("/designs/b.ziz")), S_OK);
  try {
    command->CreateDstPattern(host->design.Get(), nullptr, CreateDstPatternMode_WithEmptyModels, -1, 0);
    ADD_FAILURE() << "the source would be written over";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), plugin::err::DstIsSource);
  }
  EXPECT_EQ(host->count("CreateDstPattern"), 0);
}

// With appending off the destination path is the source's own: nothing is created there.
TEST_F(PlugInBase, DestinationPathFollowsTheSettings) {
  init();
  const ComPtr<IGeneralSettings> settings = plugin::settingsStore();
  // The store is shared and outlives this test, so the setting is switched back on at the end.
  ASSERT_EQ(settings->SetAppendFunctionName(1), S_OK);
  // The command's name and the file number without its sign go in front of the extension: file -3
  // of b.ziz gives b_Test command3.ziz. The host still receives -3 in the handle. `made` stays
  // empty, as the fake host creates no design.
  ComPtr<IPattern> made = command->CreateDstPattern(host->design.Get(), nullptr, CreateDstPatternMode_Empty, -3, 0);
  EXPECT_EQ(host->dstPaths, std::vector<QString>{QStringLiteral("/designs/b_Test command3.ziz")});
  EXPECT_EQ(host->calls().back().handle.FileID, -3);
  ASSERT_EQ(settings->SetAppendFunctionName(0), S_OK);
  QString path;
  EXPECT_EQ(command->GetDstPath(-1, &path), S_OK);
  EXPECT_EQ(path, QStringLiteral("/designs/b.ziz"));
  try {
    command->CreateDstPattern(host->design.Get(), nullptr, CreateDstPatternMode_Empty, -1, 0);
    ADD_FAILURE() << "the source would be written over";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), plugin::err::DstIsSource);
  }
  // Still the one path from the first call, so the refused destination never reached the host.
  EXPECT_EQ(host->dstPaths.size(), 1u);
  ASSERT_EQ(settings->SetAppendFunctionName(1), S_OK);
}

TEST_F(PlugInBase, DescriptionFromTheModulesResources) {
  QImage icon;
  QString menu, toolbar, tip, status;
  int sequence = -1;
  ASSERT_EQ(command->GetModuleDesc(&icon, &menu, &toolbar, &tip, &status, &sequence), S_OK);
  EXPECT_EQ(icon.size(), QSize(16, 16));
  EXPECT_TRUE(icon.hasAlphaChannel());
  EXPECT_EQ(menu, QStringLiteral("&Test command"));
  EXPECT_EQ(status, QStringLiteral("Changes two models"));
  EXPECT_EQ(sequence, 0);
  QImage again;
  ASSERT_EQ(command->GetModuleDesc(&again, &menu, &toolbar, &tip, &status, &sequence), S_OK);
  // Equal cache keys mean that both images share the same data.
  EXPECT_EQ(again.cacheKey(), icon.cacheKey());  // loaded once

  // Module 4991 has its bitmap but lacks the menu name.
  command->moduleNr = 4991;
  QImage other;
  // Marks the outputs, to show that a failure over one missing text leaves these texts as they
  // were.
  toolbar = tip = status = QStringLiteral("untouched");
  EXPECT_EQ(command->GetModuleDesc(&other, &menu, &toolbar, &tip, &status, &sequence), E_FAIL);
  EXPECT_EQ(lastError(static_cast<IVeyraCommand*>(command.Get())), plugin::err::TextMissing);
  // The bitmap is kept per command, not per module number, so the changed number still yields the
  // first one.
  EXPECT_EQ(other.cacheKey(), icon.cacheKey());  // the kept bitmap
  EXPECT_EQ(toolbar, QStringLiteral("untouched"));
  EXPECT_EQ(status, QStringLiteral("untouched"));
}

TEST_F(PlugInBase, MissingToolbarBitmapIsErrorSeven) {
  // The number changes before the first request, so no kept bitmap can hide the missing one.
  command->moduleNr = 4992;
  QImage icon;
  QString menu, toolbar, tip, status;
  int sequence = -1;
  EXPECT_EQ(command->GetModuleDesc(&icon, &menu, &toolbar, &tip, &status, &sequence), E_FAIL);
  EXPECT_EQ(lastError(static_cast<IVeyraCommand*>(command.Get())), 7);
  EXPECT_TRUE(icon.isNull());
}

// The command observes its design from its dialog's creation until the design ends.
TEST_F(PlugInBase, TheSourcesEndStopsObservingAndReleasesIt) {
  init();
  previewOn();
  command->DoUIBase(UIJob_Create);
  try {
    // A second creation would register the same observer again; the error of the observer service
    // must come through with its own number.
    command->DoUIBase(UIJob_Create);
    ADD_FAILURE() << "observed twice";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), ObserverError_AlreadyRegistered);
  }
  // An own reference, because the command lets go of the design below and the test still sends
  // events through it.
  ComPtr<FakeDesign> design = host->design;
  EXPECT_EQ(design->InformObservers(ObserverEvent_SelectModel, nullptr, 0), S_OK);
  EXPECT_EQ(host->count("OnParameterChanged"), 1);
  EXPECT_EQ(inform(ObserverEvent_Destroy, nullptr, 0), S_OK);  // another source's end
  EXPECT_TRUE(command->sourceDesign());
  // Now the end comes from the observed design itself, so the command drops it and stops
  // listening. The event after this one no longer refreshes the preview, and the count stays at 1.
  EXPECT_EQ(design->InformObservers(ObserverEvent_Destroy, nullptr, 0), S_OK);
  EXPECT_FALSE(command->sourceDesign());
  EXPECT_EQ(design->InformObservers(ObserverEvent_SelectModel, nullptr, 0), S_OK);
  EXPECT_EQ(host->count("OnParameterChanged"), 1);
}

// The host asks through the command interface; it answers what the base measures.
TEST_F(PlugInBase, PositionOfTheDialogWindow) {
  IVeyraCommand* asked = command.Get();
  // Filled with arbitrary values to show that, without a dialog, both rectangles are emptied and
  // not merely left alone.
  QRect client(1, 2, 3, 4), window(5, 6, 7, 8);
  EXPECT_EQ(command->GetPositionBase(&client), QRect());
  EXPECT_EQ(client, QRect());
  ASSERT_EQ(asked->GetPosition(&window, &client), S_OK);
  EXPECT_EQ(window, QRect());
  EXPECT_EQ(client, QRect());
  EXPECT_TRUE(FAILED(asked->GetPosition(nullptr, &client)));
  EXPECT_TRUE(FAILED(asked->GetPosition(&window, nullptr)));
  {
    QWidget dialog;
    dialog.setGeometry(40, 30, 200, 100);
    command->setDialog(&dialog);
    const QRect measured = command->GetPositionBase(&client);
    EXPECT_EQ(client.size(), QSize(200, 100));
    // The client rectangle is relative to the window's corner, so adding the two gives the place
    // on the screen, (40, 30), whatever frame the platform draws.
    EXPECT_EQ(measured.topLeft() + client.topLeft(), QPoint(40, 30));
    QRect answeredClient;
    ASSERT_EQ(asked->GetPosition(&window, &answeredClient), S_OK);
    EXPECT_EQ(window, measured);
    EXPECT_EQ(answeredClient, client);
    EXPECT_EQ(command->GetHwnd(), &dialog);
  }
  // The widget has been destroyed without setDialog(nullptr), so the command must notice its end
  // by itself.
  EXPECT_EQ(command->GetHwnd(), nullptr);  // a dialog that is gone is no dialog
}

// A job's end re-enables the dialog on the user-interface thread, also when told on a worker.
TEST_F(PlugInBase, EndOfAJobEnablesTheDialogLater) {
  QWidget dialog;
  dialog.setEnabled(false);
  command->setDialog(&dialog);
  _ThreadTerminatedRecord end;
  // The job ended with an error; the dialog has to become usable again in that case too.
  end.boError = 1;
  std::thread([&] { inform(ObserverEvent_ThreadTerminated, &end, int(sizeof end)); }).join();
  // Still disabled although the event has been handled: a worker must not touch widgets, so the
  // enabling waits in the queue until processEvents runs it on this thread.
  EXPECT_FALSE(dialog.isEnabled());
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialog.isEnabled());
  command->setDialog(nullptr);
}

TEST_F(PlugInBase, VectorObjectsAreLeftAloneUnlessTheCommandHandlesThem) {
  init();
  // The outputs again start at other values than expected. PreDoVectorObjects raises only the
  // ignore flag; the list of packages passes through unchanged.
  unsigned int after = 0;
  EXPECT_EQ(command->GetProcessedObjectsAfterPkg(&after), S_OK);
  EXPECT_EQ(after, 1u);
  char ignore = 0;
  unsigned short packages[2] = {0, 1};
  EXPECT_EQ(command->PreDoVectorObjects(&ignore, packages, 2), S_OK);
  EXPECT_EQ(ignore, 1);
  EXPECT_EQ(packages[1], 1);
  // A run that keeps its design marks it modified when it has vector objects.
  EXPECT_EQ(command->PostDoVectorObjects(), S_OK);
  EXPECT_TRUE(host->design->modified);
}

}  // namespace
}  // namespace veyra::plugintest
