// What the application and the views ask of the command manager about the commands of a
// view or a design: finding and activating them, their previews and dialog places, the
// kept colour information and the vector-editing host.
#include <atomic>

#include "command_fixture.h"
#include "framework/interfaces/edit_basic_module.h"
#include "framework/interfaces/raw_data.h"
#include "host/commands/error_numbers.h"
#include "platform/com_object.h"
#include "testsupport/plugins/host_commands.h"

namespace veyra::commands::test {
namespace {

// Both class ids are parsed while compiling, so no test depends on the order in which globals are
// set up.
constexpr CLSID kColorInfo = GUID::parse(CMDTEST_COLOR_INFO_CLSID);
constexpr CLSID kEditHost = GUID::parse(CMDTEST_EDIT_HOST_CLSID);

// A design name as the application passes it to FindRunningCmd.
QString escaped(QString name) {
  // The name is taken by value because replace() changes the string in place. No inserted text
  // holds a colon, backslash or slash, so a later replacement cannot touch an earlier one and the
  // order is free. "/C:\designs\A.ziz" becomes "{3}C{1}{2}designs{2}A.ziz".
  return name.replace(':', QLatin1String("{1}")).replace('\\', QLatin1String("{2}")).replace('/', QLatin1String("{3}"));
}

// Adds a second view, further designs and plug-ins of other classes to the fixture's one design,
// view and pixel command. Most checks come in pairs: the call answers for the view or design that
// has the command, and gives nothing for the one that has not.
class CommandView : public CommandFixture {
 protected:
  // The order matters: commands on the further designs end first, then those without a design,
  // then the fixture is taken down, and the designs are destroyed last, when no command works on
  // them any more. The vector holds its references until then.
  void TearDown() override {
    // A design on which no command was started is in the list too, so ending the commands of such
    // a design has to answer S_OK as well.
    for (ComPtr<IPattern>& p : others) EXPECT_EQ(cmdMgr->EndCmdOfPattern(p.Get()), S_OK);
    EXPECT_EQ(cmdMgr->EndCmdOfPattern(nullptr), S_OK);
    CommandFixture::TearDown();
    for (ComPtr<IPattern>& p : others) p->Destroy();
  }

  // A plug-in of the class, connected; the module manager disconnects it when its command ends.
  ComPtr<IVeyraCommand> connected(REFCLSID clsid, int* connection) {
    // The helpers that return a value use EXPECT, since a failing ASSERT returns without a value
    // and compiles only in void functions. After a failure they go on and the caller gets whatever
    // was reached, possibly null.
    ComPtr<IVeyraCommand> cmd;
    EXPECT_EQ(createInstance<IVeyraCommand>(clsid, cmd.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(modules->ConnectPlugIn(cmd.Get(), connection), S_OK);
    return cmd;
  }
  // Stays -1 if the module number is not known, after the failed expectation has been recorded.
  int indexOf(int moduleNr) {
    int index = -1;
    EXPECT_EQ(modules->GetModuleIndex(moduleNr, &index), S_OK);
    return index;
  }
  // Starts a command of the module on the design in the view.
  ComPtr<IVeyraCommand> start(REFCLSID clsid, int moduleNr, IPattern* pattern, IVeyraView* inView, int mode = 0) {
    // Connecting comes first because StartCommand takes the connection number. The mode is the
    // start mode: 0 is an ordinary start with a dialog, while the colour information tests pass 1
    // to start it and have it kept.
    int connection = -1;
    ComPtr<IVeyraCommand> cmd = connected(clsid, &connection);
    int started = 0;
    EXPECT_EQ(cmdMgr->StartCommand(cmd.Get(), indexOf(moduleNr), connection, moduleNr, pattern, inView, mode, nullptr,
                                   nullptr, CmdMode_Background, &started),
              S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    return cmd;
  }
  // Each design is entered in the list that TearDown works through, so a test need not end its
  // commands or destroy it. A test that builds its design by hand has to put it into the list
  // itself.
  ComPtr<IPattern> otherDesign() {
    ComPtr<IPattern> p =
        veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("cmdview")) + QStringLiteral("/E.ziz"),
                                 {.width = 8, .height = 8, .minimal = true});
    others.push_back(p);
    return p;
  }
  // Runs the preview a call starts under the dialog's current id to its end.
  void runPreview(const std::function<HRESULT()>& call) {
    // The id must be read before the call. The job runs under the id the dialog has now and the
    // dialog goes on under a new one, so reading it afterwards would wait for the wrong job.
    const unsigned int id = pixelCmd->handle().uiCmdID;
    ASSERT_EQ(call(), S_OK) << veyra::test::errorText(cmdMgr.Get()).toStdString();
    ASSERT_TRUE(waitForEnd(id));
  }

  std::vector<ComPtr<IPattern>> others;
  // No command is started in this view unless a test does so; until then it stands for a view
  // without a command.
  ComPtr<veyra::test::TestView> otherView = makeComObject<veyra::test::TestView>();
};

// A view without a command gives module number 0 and no error. The three context calls carry
// different numbers, so the recorded list shows which one arrived: 6951 for the other view and
// 6952 for no view are answered with S_OK but do not reach the pixel command, leaving just 6950.
TEST_F(CommandView, ModuleNumberAndContextCommandsAnswerForTheViewsCommandOnly) {
  EXPECT_EQ(cmdMgr->GetModuleNrOfView(view.Get()), kHostTestPixelCommandNr);
  EXPECT_EQ(cmdMgr->GetModuleNrOfView(otherView.Get()), 0);

  EXPECT_EQ(cmdMgr->OnPlugInContextCmd(otherView.Get(), 6951), S_OK);
  EXPECT_EQ(cmdMgr->OnPlugInContextCmd(nullptr, 6952), S_OK);
  EXPECT_EQ(cmdMgr->OnPlugInContextCmd(view.Get(), 6950), S_OK);
  EXPECT_EQ(pixelCmd->contextCmds(), std::vector<unsigned int>{6950});
}

// Counts the ends of the designs it observes.
class DestroyCounter : public ComObject<DestroyCounter, IObserverSink> {
 public:
  // Atomic, so that the count stays right if a design reports its end from another thread than the
  // one that reads it.
  std::atomic<int> ends{0};
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char*, int) override {
    if (e == ObserverEvent_Destroy) ++ends;
    return S_OK;
  }
  // The object's own address serves as the id, which keeps two living counters apart.
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  // One counter may watch several designs; its count is then the sum of their ends. A failing
  // ASSERT here leaves this method but not the test that called it.
  void watch(IPattern* design) {
    ComPtr<IObserving> observing;
    ASSERT_EQ(queryInterface(design, observing.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(observing->AddObserver(this), S_OK);
  }
};

// The pixel command changes its own design, so its result is the preview copy its last
// preview job changed; the copy outlives the job that ended and goes with the next preview
// or the end of the preview.
TEST_F(CommandView, ThePreviewsResultIsItsCopyKeptUntilTheNextPreviewOrThePreviewsEnd) {
  // Having no result is not an error: the call still answers S_OK and the pointer stays null.
  const auto resultOf = [&](IVeyraView* v, int index) {
    ComPtr<IPattern> result;
    EXPECT_EQ(cmdMgr->GetResultPattern(v, index, result.ReleaseAndGetAddressOf()), S_OK);
    return result;
  };
  EXPECT_FALSE(resultOf(view.Get(), moduleIndex));  // nothing previewed yet

  pixelCmd->setPreviewMode(PreviewMode_AnyZoom);
  runPreview([&] { return pixelCmd->switchPreview(1); });
  const PixelPreview seen = pixelCmd->lastPreview();
  // This reference is held to the end of the test. The memory of the first copy therefore cannot
  // be reused for the second, and comparing the two addresses below really tells two objects
  // apart.
  const ComPtr<IPattern> first = resultOf(view.Get(), moduleIndex);
  ASSERT_TRUE(first);
  EXPECT_EQ(static_cast<void*>(first.Get()), seen.copy);
  EXPECT_NE(first.Get(), design.Get());
  // Module index -1 accepts the view's command whatever its module is. Any other index has to be
  // that of the command, so moduleIndex + 1 finds nothing, and neither does the right index in the
  // wrong view.
  const struct {
    IVeyraView* view;
    int moduleIndex;
    bool found;
  } cases[] = {{view.Get(), -1, true}, {view.Get(), moduleIndex + 1, false}, {otherView.Get(), moduleIndex, false}};
  for (const auto& c : cases)
    EXPECT_EQ(resultOf(c.view, c.moduleIndex).Get(), c.found ? first.Get() : nullptr) << c.moduleIndex;
  // Still a whole design after its job's end.
  ComPtr<IRawData> raw;
  ASSERT_EQ(first->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_TRUE(raw);
  unsigned int width = 0;
  ASSERT_EQ(raw->GetWidthPixel(&width), S_OK);
  EXPECT_EQ(width, seen.copyWidth);

  const ComPtr<DestroyCounter> counter = makeComObject<DestroyCounter>();
  // The observer has to be in place before the next preview starts, or the end of the first copy
  // would go uncounted. The count rises although the test still holds a reference, so it shows an
  // explicit end of the design and not its last release.
  counter->watch(first.Get());
  runPreview([&] { return pixelCmd->changeParameter(); });
  EXPECT_EQ(counter->ends, 1);  // the next preview ended the shown copy
  const ComPtr<IPattern> second = resultOf(view.Get(), moduleIndex);
  ASSERT_TRUE(second);
  EXPECT_NE(second.Get(), first.Get());
  // The same counter now watches the second copy too. It stands at 1 from the first copy, so the
  // end of this one brings it to 2.
  counter->watch(second.Get());

  ASSERT_EQ(pixelCmd->switchPreview(0), S_OK);
  // Switching the preview off gives no job to wait for, so pending work is drained before the
  // count is read.
  drain();
  EXPECT_EQ(counter->ends, 2);
  EXPECT_FALSE(resultOf(view.Get(), moduleIndex));
}

TEST_F(CommandView, ActivatingAViewHidesTheOtherViewsDialogsAndShowsItsOwn) {
  // The second command needs its own design as well as its own view: a start on the fixture's
  // design would end the pixel command that is open there.
  ComPtr<IPattern> second = otherDesign();
  ComPtr<IVeyraCommand> secondCmd = start(kPixelCommand, kHostTestPixelCommandNr, second.Get(), otherView.Get());
  ComPtr<ITestPixelCommand> secondPixel;
  ASSERT_EQ(secondCmd.As(&secondPixel), S_OK);

  // The last argument tells leaving (0) from activating (1).
  ASSERT_EQ(cmdMgr->ActivateView(otherView.Get(), 0), S_OK);  // leaving a view changes nothing
  EXPECT_EQ(pixelCmd->uiJobCount(UIJob_Hide), 0);
  EXPECT_EQ(secondPixel->uiJobCount(UIJob_Hide), 0);

  ASSERT_EQ(cmdMgr->ActivateView(otherView.Get(), 1), S_OK);
  EXPECT_EQ(pixelCmd->uiJobCount(UIJob_Hide), 1);
  EXPECT_EQ(secondPixel->uiJobCount(UIJob_Hide), 0);
  EXPECT_EQ(secondPixel->uiJobCount(UIJob_Show), 0);  // already shown

  // The counts add up over the test. Going back shows the first dialog once, after its one hiding,
  // and hides the second for the first time.
  ASSERT_EQ(cmdMgr->ActivateView(view.Get(), 1), S_OK);
  EXPECT_EQ(pixelCmd->uiJobCount(UIJob_Show), 1);
  EXPECT_EQ(secondPixel->uiJobCount(UIJob_Hide), 1);
}

TEST_F(CommandView, EndingTheCommandsOfAViewEndsThoseOnItsDesignOnly) {
  ComPtr<IPattern> second = otherDesign();
  start(kPixelCommand, kHostTestPixelCommandNr, second.Get(), otherView.Get());
  // The temporary view lives until the end of the full statement, so the pointer passed is valid
  // during the call.
  ASSERT_EQ(cmdMgr->EndCmdsOfView(makeComObject<veyra::test::TestView>().Get()), S_OK);  // no command: nothing
  EXPECT_EQ(cmdMgr->GetModuleNrOfView(view.Get()), kHostTestPixelCommandNr);

  // The view is told once that its command closed, and its module number falls back to 0. The
  // other view keeps its command and hears nothing.
  ASSERT_EQ(cmdMgr->EndCmdsOfView(view.Get()), S_OK);
  EXPECT_EQ(cmdMgr->GetModuleNrOfView(view.Get()), 0);
  EXPECT_EQ(view->closedCount(), 1);
  EXPECT_EQ(cmdMgr->GetModuleNrOfView(otherView.Get()), kHostTestPixelCommandNr);
  EXPECT_EQ(otherView->closedCount(), 0);
}

// A design whose name holds a drive colon and backslashes, and a command without design.
TEST_F(CommandView, FindRunningCmdComparesTheEscapedNameOfTheDesign) {
  const QString dir = veyra::test::freshDir(QStringLiteral("cmdfind"));
  const QString oddName = dir + QStringLiteral("/C:\\designs\\A.ziz");
  ComPtr<IPattern> named = veyra::test::buildDesign(oddName, {.width = 8, .height = 8, .minimal = true});
  // Entered by hand, so that TearDown ends the command on this design and destroys it.
  others = {named};
  int connection = -1;
  ComPtr<IVeyraCommand> onNamed = connected(kPixelCommand, &connection);
  ASSERT_EQ(cmdMgr->StartCommandForPattern(onNamed.Get(), moduleIndex, connection, kHostTestPixelCommandNr, named.Get(),
                                           0, CmdMode_Background),
            S_OK)
      << veyra::test::errorText(cmdMgr.Get()).toStdString();
  ComPtr<IVeyraCommand> onNone = connected(kPixelCommand, &connection);
  ASSERT_EQ(cmdMgr->StartCommandForPattern(onNone.Get(), moduleIndex, connection, kHostTestPixelCommandNr, nullptr, 0,
                                           CmdMode_Background),
            S_OK);
  QString path;
  ASSERT_EQ(design->GetName(&path), S_OK);

  // A name matches only in its escaped form: the same name unescaped finds nothing, for the odd
  // name and the plain path alike. A null name stands for the command started without a design.
  // The module number has to match too, which the last row shows with the right path and the next
  // number.
  const struct {
    int moduleNr;
    QString path;
    IVeyraCommand* expected;
  } cases[] = {
      {kHostTestPixelCommandNr, escaped(oddName), onNamed.Get()},
      {kHostTestPixelCommandNr, oddName, nullptr},
      {kHostTestPixelCommandNr, QString(), onNone.Get()},
      {kHostTestPixelCommandNr, QStringLiteral(""), nullptr},
      {kHostTestPixelCommandNr, escaped(path), command.Get()},
      {kHostTestPixelCommandNr, path, nullptr},
      {kHostTestPixelCommandNr + 1, escaped(path), nullptr},
  };
  for (const auto& c : cases) {
    ComPtr<IVeyraCommand> found;
    ASSERT_EQ(cmdMgr->FindRunningCmd(c.moduleNr, c.path, found.ReleaseAndGetAddressOf()), S_OK);
    // A search without a match answers S_OK with a null pointer, so the pointer has to be checked
    // and not just the result code.
    EXPECT_EQ(found.Get(), c.expected) << c.path.toStdString();
  }

  // A command started for a design alone has no view, and its dialog was made.
  ComPtr<ITestPixelCommand> pixel;
  ASSERT_EQ(onNamed.As(&pixel), S_OK);
  EXPECT_EQ(pixel->uiJobCount(UIJob_Create), 1);
  ComPtr<IVeyraView> of;
  // Success with a null view is the regular answer for such a command; the module index is still
  // known.
  ASSERT_EQ(cmdMgr->GetViewOfCmd(pixel->handle().uiCmdID, of.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(of, nullptr);
  int index = -1;
  ASSERT_EQ(cmdMgr->GetModuleIndexOfCmd(pixel->handle().uiCmdID, &index), S_OK);
  EXPECT_EQ(index, moduleIndex);

  // Ending the command without design leaves the others.
  ASSERT_EQ(cmdMgr->EndCmdOfPattern(nullptr), S_OK);
  // Searching with a null name now gives nothing, while the command on the oddly named design is
  // still found. A null design thus means the commands without a design, not those of every
  // design.
  ComPtr<IVeyraCommand> found;
  ASSERT_EQ(cmdMgr->FindRunningCmd(kHostTestPixelCommandNr, QString(), found.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(found, nullptr);
  ASSERT_EQ(cmdMgr->FindRunningCmd(kHostTestPixelCommandNr, escaped(oddName), found.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(found.Get(), onNamed.Get());
}

// The print preparation asks for the command running on a design: the design's own, the
// colour information kept for it when no other runs, none for a design without either.
TEST_F(CommandView, TheRunningCommandOfADesignIsItsOwn) {
  ComPtr<IPattern> second =
      veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("cmdrun")) + QStringLiteral("/B.ziz"),
                               {.width = 8, .height = 8, .minimal = true});
  ComPtr<IPattern> idle =
      veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("cmdidle")) + QStringLiteral("/C.ziz"),
                               {.width = 8, .height = 8, .minimal = true});
  others = {second, idle};
  int connection = -1;
  ComPtr<IVeyraCommand> onSecond = connected(kPixelCommand, &connection);
  ASSERT_EQ(cmdMgr->StartCommandForPattern(onSecond.Get(), moduleIndex, connection, kHostTestPixelCommandNr,
                                           second.Get(), 0, CmdMode_Background),
            S_OK);
  // The manager hands out an IUnknown, whose address may differ from that of the IVeyraCommand of
  // the same object. COM guarantees one fixed pointer only for a query for IUnknown, so both sides
  // are brought to that before they are compared. Null stays null.
  const auto identity = [](IUnknown* p) {
    ComPtr<IUnknown> u;
    if (p) p->QueryInterface(iid_of<IUnknown>(), reinterpret_cast<void**>(u.ReleaseAndGetAddressOf()));
    return u;
  };
  ComPtr<IUnknown> running;
  ASSERT_EQ(cmdMgr->GetRunningCommand(design.Get(), running.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(identity(running.Get()), identity(command.Get()));
  ASSERT_EQ(cmdMgr->GetRunningCommand(second.Get(), running.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(identity(running.Get()), identity(onSecond.Get()));
  // A design without a command gives S_OK and null, whereas a null design is refused with E_FAIL.
  ASSERT_EQ(cmdMgr->GetRunningCommand(idle.Get(), running.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(running, nullptr);
  EXPECT_EQ(cmdMgr->GetRunningCommand(nullptr, running.ReleaseAndGetAddressOf()), E_FAIL);

  // Started with mode 1, the colour information is kept for the idle design and becomes its
  // running command. The design that has a pixel command still answers with that one.
  const ComPtr<IVeyraCommand> info = start(kColorInfo, kCmdTestColorInfoNr, idle.Get(), otherView.Get(), 1);
  ASSERT_EQ(cmdMgr->GetRunningCommand(idle.Get(), running.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(identity(running.Get()), identity(info.Get()));
  ASSERT_EQ(cmdMgr->GetRunningCommand(second.Get(), running.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(identity(running.Get()), identity(onSecond.Get()));
  int connection2 = -1;
  // Start mode 2 ends the kept colour information. This instance only carries the request and gets
  // no command of its own, so no command's end disconnects it and the test has to do so.
  const ComPtr<IVeyraCommand> ender = connected(kColorInfo, &connection2);
  ASSERT_EQ(cmdMgr->StartCommand(ender.Get(), indexOf(kCmdTestColorInfoNr), connection2, kCmdTestColorInfoNr,
                                 idle.Get(), otherView.Get(), 2, nullptr, nullptr, CmdMode_Background, nullptr),
            S_OK);
  modules->DisconnectPlugIn(connection2);
}

TEST_F(CommandView, ARunningJobIsFoundByItsOwnInstanceAndOnlyAPreviewCountsAsRunningInTheView) {
  QString path;
  ASSERT_EQ(design->GetName(&path), S_OK);
  // In this mode a job runs until it is stopped, which leaves time to question the manager while
  // it is under way.
  pixelCmd->setMode(PixelCommandMode_WaitForAbort);
  const auto findOnDesign = [&] {
    ComPtr<IVeyraCommand> found;
    EXPECT_EQ(cmdMgr->FindRunningCmd(kHostTestPixelCommandNr, escaped(path), found.ReleaseAndGetAddressOf()), S_OK);
    return found;
  };
  // Covers both kinds of job. The flag is a char because it is also the expected answer of
  // IsJobRunningInView: 0 for the job of an OK, 1 for a preview. The ASSERTs inside leave the
  // lambda, not the test.
  const auto runUntilStopped = [&](unsigned int job, char previewInView) {
    // The job's own instance is made on its worker: the job is found once it has one.
    QElapsedTimer t;
    t.start();
    // Waits for the job to run and, unless it is a preview, for the search to give something other
    // than the dialog's instance. Events are processed meanwhile so that queued calls get through.
    // After 20 seconds the loop gives up and the checks below report the failure.
    while ((!cmdMgr->IsJobRunning(job) || (!previewInView && findOnDesign() == command)) && t.elapsed() < 20000)
      QCoreApplication::processEvents();
    ASSERT_TRUE(cmdMgr->IsJobRunning(job));
    EXPECT_EQ(cmdMgr->IsJobRunningInView(view.Get()), previewInView);
    EXPECT_EQ(cmdMgr->IsJobRunningInView(otherView.Get()), 0);
    if (!previewInView) {
      const ComPtr<IVeyraCommand> found = findOnDesign();
      EXPECT_NE(found, nullptr);
      // The job works on an instance of its own, and while it runs the search prefers that
      // instance to the open dialog's.
      EXPECT_NE(found.Get(), command.Get());
    }
    ASSERT_EQ(progress->StopRunning(job), S_OK);
    ASSERT_TRUE(waitForEnd(job));
    EXPECT_EQ(cmdMgr->IsJobRunningInView(view.Get()), 0);
  };

  unsigned int job = kNoCmdID;
  ASSERT_EQ(pixelCmd->pressOk(CmdMode_Background, &job), S_OK);
  runUntilStopped(job, 0);

  pixelCmd->setPreviewMode(PreviewMode_Repeat);
  // pressOk hands out the job's id but switchPreview does not, so the id the preview will take is
  // read from the dialog beforehand.
  const unsigned int preview = pixelCmd->handle().uiCmdID;
  ASSERT_EQ(pixelCmd->switchPreview(1), S_OK);
  runUntilStopped(preview, 1);

  EXPECT_EQ(findOnDesign().Get(), command.Get());  // only the dialog is left
}

TEST_F(CommandView, ThePreviewOfTheViewsCommandIsEndedPlacedAndShownInTheSelectedMode) {
  // The rectangle starts with real values so that the check can tell a cleared output from an
  // untouched one.
  QRect client(100, 50, 800, 600);
  EXPECT_EQ(cmdMgr->GetPlugInPosition(view.Get(), &client), QRect());  // not previewing
  EXPECT_EQ(client, QRect());

  pixelCmd->setPreviewMode(PreviewMode_Repeat);
  runPreview([&] { return pixelCmd->switchPreview(1); });
  // The call before left the client rectangle empty, so the values found in it now come from this
  // call.
  EXPECT_EQ(cmdMgr->GetPlugInPosition(view.Get(), &client), QRect(105, 57, 200, 100));
  EXPECT_EQ(client, QRect(4, 22, 192, 74));
  QRect elsewhere(1, 2, 3, 4);
  EXPECT_EQ(cmdMgr->GetPlugInPosition(otherView.Get(), &elsewhere), QRect());
  EXPECT_EQ(elsewhere, QRect());

  // Counted from here on: selecting mode 4 runs one preview by itself, giving before + 1. The
  // selection for the other view must add none, which the last check of the test confirms with the
  // same number.
  const int before = pixelCmd->lastPreview().count;
  runPreview([&] { return cmdMgr->SelectPreviewMode(view.Get(), 4); });
  EXPECT_EQ(pixelCmd->lastPreview().count, before + 1);
  EXPECT_EQ(pixelCmd->lastPreview().displayMode, 4u);
  EXPECT_EQ(cmdMgr->SelectPreviewMode(otherView.Get(), 5), S_OK);

  // Both the view and the module index have to fit before the preview is ended. Neither the next
  // index nor -5 is taken as a wildcard, and the right index in the other view does nothing; all
  // of them still answer S_OK.
  for (int index : {moduleIndex + 1, -5}) EXPECT_EQ(cmdMgr->TerminatePreview(view.Get(), index), S_OK);
  EXPECT_EQ(cmdMgr->TerminatePreview(otherView.Get(), moduleIndex), S_OK);
  EXPECT_EQ(pixelCmd->terminatedPreviews(), 0);
  EXPECT_EQ(cmdMgr->TerminatePreview(view.Get(), moduleIndex), S_OK);
  EXPECT_EQ(pixelCmd->terminatedPreviews(), 1);

  // A command that does not preview keeps its display mode and computes nothing.
  pixelCmd->setPreviewMode(PreviewMode_None);
  EXPECT_EQ(cmdMgr->SelectPreviewMode(view.Get(), 6), S_OK);
  // No job is expected, so there is no id to wait for. Draining gives a preview started by mistake
  // the chance to show up in the count.
  drain();
  EXPECT_EQ(pixelCmd->lastPreview().count, before + 1);
}

TEST_F(CommandView, TheKeptColourInformationOfADesignIsFoundAndTakesFurtherStartsItself) {
  ComPtr<IPattern> second = otherDesign();
  // Asks both queries and requires them to agree. The flag starts at 2, which reads as kept: if
  // the call left it alone for a design without colour information, the comparison with the null
  // command would fail.
  const auto kept = [&](IPattern* p) {
    char on = 2;
    EXPECT_EQ(cmdMgr->IsColorInfoKept(p, &on), S_OK);
    ComPtr<IVeyraCommand> cmd;
    EXPECT_EQ(cmdMgr->GetKeptColorInfo(p, cmd.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(on != 0, cmd != nullptr);
    return cmd;
  };
  EXPECT_EQ(kept(design.Get()), nullptr);

  // Unlike a pixel command started on the same design, this start does not end the command already
  // open there; both exist side by side.
  ComPtr<IVeyraCommand> info = start(kColorInfo, kCmdTestColorInfoNr, design.Get(), view.Get(), 1);
  ComPtr<ITestHostCommand> infoDialog;
  ASSERT_EQ(info.As(&infoDialog), S_OK);
  EXPECT_EQ(kept(design.Get()).Get(), info.Get());
  EXPECT_EQ(kept(second.Get()), nullptr);
  EXPECT_EQ(cmdMgr->GetModuleNrOfView(view.Get()), kHostTestPixelCommandNr);  // the dialog stays open

  // A second start for the design goes to the kept command: shown again, then ended.
  int connection = -1;
  ComPtr<IVeyraCommand> again = connected(kColorInfo, &connection);
  ASSERT_EQ(cmdMgr->StartCommand(again.Get(), indexOf(kCmdTestColorInfoNr), connection, kCmdTestColorInfoNr,
                                 design.Get(), view.Get(), 1, nullptr, nullptr, CmdMode_Background, nullptr),
            S_OK);
  EXPECT_EQ(infoDialog->uiJobCount(UIJob_Show), 1);
  EXPECT_EQ(kept(design.Get()).Get(), info.Get());
  // Start mode 2 is passed on to the kept command and ends it. The instance given here was not
  // taken over by either start, so it is disconnected by hand below.
  ASSERT_EQ(cmdMgr->StartCommand(again.Get(), indexOf(kCmdTestColorInfoNr), connection, kCmdTestColorInfoNr,
                                 design.Get(), view.Get(), 2, nullptr, nullptr, CmdMode_Background, nullptr),
            S_OK);
  EXPECT_EQ(kept(design.Get()), nullptr);
  modules->DisconnectPlugIn(connection);
}

// Every selection's job (a magic pick, a polygon's, a deselection, a grow) starts the colour
// information remotely (mode 6), which keeps its record without a window: the entry's or the
// button's start (0) then shows it and its docking window, after one job or several.
TEST_F(CommandView, TheEntrysStartShowsTheColourInformationThatASelectionsJobKept) {
  // Three jobs check that repeated remote starts add up to one kept command, which the later start
  // shows once.
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    int connection = -1;
    ComPtr<IVeyraCommand> info = connected(kColorInfo, &connection);
    // The first start brings the instance; the others pass null and rely on the command kept since
    // then.
    for (int j = 0; j < jobs; ++j)
      ASSERT_EQ(cmdMgr->StartCommand(j == 0 ? info.Get() : nullptr, indexOf(kCmdTestColorInfoNr), connection,
                                     kCmdTestColorInfoNr, design.Get(), view.Get(), 6, nullptr, nullptr,
                                     CmdMode_Background, nullptr),
                S_OK)
          << veyra::test::errorText(cmdMgr.Get()).toStdString();
    ComPtr<ITestHostCommand> dialog;
    ASSERT_EQ(info.As(&dialog), S_OK);
    EXPECT_EQ(dialog->uiJobCount(UIJob_Create) + dialog->uiJobCount(UIJob_Show), 0);
    // Taken before the start, because the list of the view grows over both passes of the loop. One
    // new entry is expected, with the value 1.
    const std::size_t dockings = view->dockings().size();
    ASSERT_EQ(cmdMgr->StartCommand(nullptr, indexOf(kCmdTestColorInfoNr), connection, kCmdTestColorInfoNr, design.Get(),
                                   view.Get(), 0, nullptr, nullptr, CmdMode_Foreground, nullptr),
              S_OK)
        << veyra::test::errorText(cmdMgr.Get()).toStdString();
    EXPECT_EQ(dialog->uiJobCount(UIJob_Show), 1);
    ASSERT_EQ(view->dockings().size(), dockings + 1);
    EXPECT_EQ(view->dockings().back(), 1);
    // Ends the kept command, so that the next pass begins without one. The instance was taken over
    // as a command here, hence no disconnecting by the test.
    ASSERT_EQ(cmdMgr->StartCommand(nullptr, indexOf(kCmdTestColorInfoNr), connection, kCmdTestColorInfoNr, design.Get(),
                                   view.Get(), 2, nullptr, nullptr, CmdMode_Background, nullptr),
              S_OK);
    // Preset to 1, so a 0 can only come from the call.
    char kept = 1;
    ASSERT_EQ(cmdMgr->IsColorInfoKept(design.Get(), &kept), S_OK);
    EXPECT_EQ(kept, 0);
  }
}

TEST_F(CommandView, TheVectorEditingHostOfADesignIsHandedOutForItsDesignOnly) {
  ComPtr<IEditBasicModule> host;
  // A design whose command is no editing host is an ordinary case with S_OK and null. A null
  // design is an error instead, with the NullPointer number on the manager.
  ASSERT_EQ(cmdMgr->GetEditBasicModule(design.Get(), host.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(host, nullptr);  // the pixel command is no editing host
  EXPECT_EQ(cmdMgr->GetEditBasicModule(nullptr, host.ReleaseAndGetAddressOf()), E_FAIL);
  EXPECT_EQ(veyra::test::errorNumber(static_cast<IUnknown*>(cmdMgr.Get())), CVeyraException::NullPointer);

  start(kEditHost, kCmdTestEditHostNr, design.Get(), view.Get());
  ASSERT_EQ(cmdMgr->GetEditBasicModule(design.Get(), host.ReleaseAndGetAddressOf()), S_OK)
      << veyra::test::errorText(cmdMgr.Get()).toStdString();
  ASSERT_NE(host, nullptr);
  // Asking the host for its tool proves that the pointer leads to the plug-in just started and is
  // not merely non-null.
  unsigned int tool = 0;
  ASSERT_EQ(host->GetActPluginID(&tool), S_OK);
  EXPECT_EQ(tool, kCmdTestEditHostTool);
  ComPtr<IPattern> second = otherDesign();
  // The pointer still holds the first design's host; ReleaseAndGetAddressOf lets go of it before
  // the call, so the null checked next is this call's own answer.
  ASSERT_EQ(cmdMgr->GetEditBasicModule(second.Get(), host.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(host, nullptr);
}

}  // namespace
}  // namespace veyra::commands::test
