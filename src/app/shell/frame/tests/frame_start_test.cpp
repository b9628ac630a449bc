// The one road of every command: the module manager's checks, cut made from copy's class,
// the end of the design's active command, the view's preparation, the preview modes, the
// edit commands on a locked design, the messages of a failed start, the repeat check and
// the frame messages that start commands.
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>

#include "app/shell/frame/commands/missing_module.h"
#include "app/shell/frame/error_numbers.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/frame_messages.h"
#include "frame_fixture.h"
#include "plugins/frame_test_commands.h"
#include "testsupport/plugins/host_commands.h"

namespace veyra::shell::test {
namespace {

using FrameStart = FrameFixture;

// The missing design is found before the command manager is asked, so nothing is recorded in
// starts. Greying the entry would not be enough, as StartCommand can be called by number without
// any entry.
TEST_F(FrameStart, CommandThatNeedsADesignFailsWith5000WithoutAView) {
  EXPECT_EQ(frame->StartCommand(kFrameTestSharpenNr), -1);
  ASSERT_EQ(shown->errors.size(), 1u);
  EXPECT_EQ(shown->errors[0].inErrNumber, 5000);
  EXPECT_TRUE(cmdMgr->starts.empty());
  EXPECT_TRUE(frameEnabled());
}

TEST_F(FrameStart, CommandWithoutDesignStartsWithoutAView) {
  EXPECT_EQ(frame->StartCommand(module::JobSize), -1);  // a dialog start gives no command id
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
  ASSERT_EQ(cmdMgr->starts.size(), 1u);
  EXPECT_EQ(cmdMgr->starts[0].moduleNr, module::JobSize);
  // withView tells whether the start was handed a view. Job size gets along without one, so the
  // absence of a design is no error for it, in contrast to the 5000 above.
  EXPECT_FALSE(cmdMgr->starts[0].withView);
}

TEST_F(FrameStart, CutIsCreatedFromCopysClassAndStartedAsCut) {
  TestDesignView* view = openView();
  // The kind travels as a pointer to this int, so the variable has to stay alive through the call.
  int kind = copykind::Cut;
  frame->StartCommand(module::Cut, startmode::Remote, &kind, nullptr, CmdMode_Background_NoAbort, view);
  ASSERT_EQ(cmdMgr->starts.size(), 1u);
  // A recorded start carries two numbers: moduleNr is the command that was asked for,
  // plugInModuleNr the module whose class made the plug-in. They differ for cut, which has no
  // class of its own here, and a lookup by moduleNr alone would find nothing to create.
  EXPECT_EQ(cmdMgr->starts[0].moduleNr, module::Cut);
  EXPECT_EQ(cmdMgr->starts[0].plugInModuleNr, module::Copy);
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

TEST_F(FrameStart, StartEndsTheDesignsActivePlugInFirstButColourInformationIsNotMadeTwice) {
  TestDesignView* view = openView();
  frame->StartCommand(kFrameTestSharpenNr);
  EXPECT_EQ(cmdMgr->GetModuleNrOfView(view->itf.Get()), kFrameTestSharpenNr);
  frame->StartCommand(module::EditHost);
  // The first "end" comes although the new view has started nothing yet: the frame asks for the
  // end before the start without looking whether something runs. The second one ends sharpen
  // (4150) before vector editing (4116) takes its place.
  EXPECT_EQ(cmdMgr->calls, (std::vector<std::string>{"end", "start 4150", "end", "start 4116"}));
  EXPECT_EQ(cmdMgr->GetModuleNrOfView(view->itf.Get()), module::EditHost);

  // Only the call log is emptied. starts keeps its two earlier entries, so the two colour
  // information starts below are found at 2 and 3.
  cmdMgr->calls.clear();
  frame->StartCommand(module::ColorInfo);
  frame->StartCommand(module::ColorInfo, startmode::ShowColorInfo);
  // With the usual rule this list would be end, start, end, start. Colour information runs beside
  // the active command and must leave it alone.
  EXPECT_EQ(cmdMgr->calls, (std::vector<std::string>{"start 4113", "start 4113"}));  // nothing ended
  ASSERT_EQ(cmdMgr->starts.size(), 4u);
  EXPECT_EQ(cmdMgr->starts[2].plugInModuleNr, module::ColorInfo);
  EXPECT_EQ(cmdMgr->starts[3].plugInModuleNr, 0);  // the kept one is shown again, none is made
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

TEST_F(FrameStart, ViewThatRefusesToPrepareEndsTheStartSilentlyWithoutDisabling) {
  TestDesignView* view = openView();
  // The view is asked to prepare after the checks and before anything is changed. Its refusal
  // therefore leaves nothing to undo: no start, no message, no disabled widget, no cleared preview
  // mode.
  view->prepareAnswer = false;
  int disabledChanges = 0;
  // Counts changes of the enabled state instead of reading it afterwards, because a frame that was
  // disabled and enabled again would look the same at the end. The filter returns false so that
  // the watched widgets still get their events.
  struct Watch : QObject {
    int* n;
    explicit Watch(int* n) : n(n) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::EnabledChange) ++*n;
      return false;
    }
  } watch(&disabledChanges);
  frame->menuBar()->installEventFilter(&watch);
  frame->mdiArea()->installEventFilter(&watch);
  EXPECT_EQ(frame->StartCommand(kFrameTestSharpenNr), -1);
  // The view was asked exactly once and was given the number of the module that wanted to start.
  EXPECT_EQ(view->prepared, std::vector<int>{kFrameTestSharpenNr});
  EXPECT_TRUE(cmdMgr->starts.empty());
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
  EXPECT_EQ(disabledChanges, 0);
  EXPECT_EQ(view->itf->previewModesCleared, 0);
}

TEST_F(FrameStart, PreviewModesStayOnlyForColourInformationAndVectorEditing) {
  // cleared is how often the view's preview modes are expected to be cleared by one start. Job
  // size clears them too, although it is a command that can start without a design.
  const struct {
    int module;
    int cleared;
  } cases[] = {{kFrameTestSharpenNr, 1}, {module::ColorInfo, 0}, {module::EditHost, 0}, {module::JobSize, 1}};
  for (const auto& c : cases) {
    // A new view for each case begins with its counter at 0 and becomes the active one, so the
    // cases do not add up.
    TestDesignView* view = openView();
    frame->StartCommand(c.module);
    EXPECT_EQ(view->itf->previewModesCleared, c.cleared) << c.module;
  }
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

TEST_F(FrameStart, EditCommandsDoNothingOnALockedDesign) {
  TestDesignView* view = openView();
  lock(view->pattern(), true);
  frame->updateCommandStates();
  // The commands are given by number and not through their entries, since a greyed QAction would
  // swallow the trigger by itself and prove nothing about onCommand. The refusal is silent here,
  // whereas StartCommand on a locked design warns with 55.
  for (int id : {cmd::EditCopy, cmd::EditCut, cmd::EditPaste, cmd::CopyPaste2, cmd::CopyPaste3}) frame->onCommand(id);
  EXPECT_TRUE(cmdMgr->starts.empty());
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
  lock(view->pattern(), false);
}

TEST_F(FrameStart, EditCommandsStartCopyAndPasteRemotely) {
  openView();
  frame->onCommand(cmd::EditCopy);
  frame->onCommand(cmd::CopyPaste2);
  // Two commands make three starts: EditCopy gives one copy, CopyPaste2 gives a copy followed by a
  // paste. Both halves of the pair carry the kind CopyPaste2, and the copy has to come first
  // because the paste uses what it left.
  ASSERT_EQ(cmdMgr->starts.size(), 3u);
  const auto& s = cmdMgr->starts;
  EXPECT_EQ(std::tuple(s[0].moduleNr, s[0].startMode, s[0].parameter), std::tuple(module::Copy, 6, copykind::Copy));
  EXPECT_EQ(std::tuple(s[1].moduleNr, s[1].parameter), std::tuple(module::Copy, copykind::CopyPaste2));
  EXPECT_EQ(std::tuple(s[2].moduleNr, s[2].parameter), std::tuple(module::Paste, copykind::CopyPaste2));
  // the test cut gives -1: the design's active plug-in is ended
  cmdMgr->calls.clear();
  frame->onCommand(cmd::EditCut);
  // The first "end" is the one that goes before a start. The last one is the answer to the -1 of
  // the start, so that no half-started command stays active on the design.
  EXPECT_EQ(cmdMgr->calls, (std::vector<std::string>{"end", "start 4127", "end"}));
}

TEST_F(FrameStart, FailedStartsAreToldAsTheirKindAndLeaveTheFrameEnabled) {
  TestDesignView* view = openView();
  lock(view->pattern(), true);
  // The lock is met inside StartCommand and told as a warning, not as an error. It is taken away
  // again at once, otherwise the following starts would fail for the lock and not for their own
  // reasons.
  EXPECT_EQ(frame->StartCommand(kFrameTestSharpenNr), -1);
  lock(view->pattern(), false);
  EXPECT_EQ(shown->warnings, std::vector<int>{55});
  // Asked after every kind of failure, because a start that returned early without enabling the
  // frame again would leave the user with dead menus.
  EXPECT_TRUE(frameEnabled());

  EXPECT_EQ(frame->StartCommand(kFrameTestNoMemoryNr), -1);
  // The lists of shown messages grow through the whole test, so 55 from the locked design is still
  // in front of the new 20.
  EXPECT_EQ(shown->warnings, (std::vector<int>{55, 20}));
  EXPECT_TRUE(frameEnabled());

  EXPECT_EQ(frame->StartCommand(kFrameTestFragileNr), -1);  // its factory throws
  ASSERT_EQ(shown->errors.size(), 1u);
  // The exception of the factory does not leave StartCommand: it is turned into error 3 and the
  // usual -1.
  EXPECT_EQ(shown->errors[0].inErrNumber, 3);
  EXPECT_TRUE(frameEnabled());

  EXPECT_EQ(frame->StartCommand(4999), -1);  // no such module
  ASSERT_EQ(shown->errors.size(), 2u);
  EXPECT_EQ(shown->errors[1].inErrNumber, veyra::shell::err::CommandNotInstalled);
  // 4999 has no known name, so the text falls back to the bare number. A module the frame knows by
  // name is told with its name and its plug-in, as the print-job test shows.
  EXPECT_EQ(shown->errors[1].bstrLangIndependant, QStringLiteral("module 4999 is not installed"));
  EXPECT_TRUE(frameEnabled());
}

// The print dialog's Start hands its job to the print-job module by number; without it the
// user is told that module is missing (it was error 5, an index out of range).
TEST_F(FrameStart, AStartOfAModuleThatIsNotInstalledNamesTheModule) {
  openView();
  int kind = 0;
  EXPECT_EQ(frame->StartCommand(module::PrintJob, startmode::Remote, &kind, nullptr, CmdMode_Background), -1);
  ASSERT_EQ(shown->errors.size(), 1u) << shown->describe();
  // The error number is the same as for an unknown module; the text alone tells the user which one
  // to install.
  EXPECT_EQ(shown->errors[0].inErrNumber, veyra::shell::err::CommandNotInstalled);
  EXPECT_EQ(shown->errors[0].bstrLangIndependant,
            QStringLiteral("the print-job module 4141 (plug-in sorlett) is not installed"));
  EXPECT_TRUE(cmdMgr->starts.empty());
}

TEST_F(FrameStart, FrameIsDisabledOnlyWhileTheCommandManagerRuns) {
  openView();
  // Begins as true so that the test also fails if the callback is never run.
  bool enabledInside = true;
  // insideStart is called by the test command manager in the middle of a start, the one moment at
  // which the frame has to be disabled.
  cmdMgr->insideStart = [&] { enabledInside = frameEnabled(); };
  frame->StartCommand(kFrameTestSharpenNr);
  EXPECT_FALSE(enabledInside);
  EXPECT_TRUE(frameEnabled());
  EXPECT_TRUE(frame->statusBar()->isEnabled());
}

TEST_F(FrameStart, SameEntryWithinASecondOfItsStartStartsOnce) {
  openView();
  QAction* sharpen = frame->commands().action(kFrameTestSharpenNr);
  QAction* other = frame->commands().action(module::EditHost);
  // 5'999'900 plus 200 gives 6'000'100. Cut to whole seconds the clicks would fall into 5999 and
  // 6000 and look like different seconds, so the repeat check has to measure the time passed since
  // the start.
  now = 5'999'900;  // the wall clock's second boundary lies between the two clicks
  sharpen->trigger();
  now += 200;
  sharpen->trigger();
  EXPECT_EQ(cmdMgr->starts.size(), 1u);
  other->trigger();  // another entry starts at once
  EXPECT_EQ(cmdMgr->starts.size(), 2u);
  // The clock is now at 6'001'100: exactly 1000 after the start of other and 1200 after that of
  // sharpen. Both start again, so a full second is already enough.
  now += 1000;
  other->trigger();
  sharpen->trigger();
  EXPECT_EQ(cmdMgr->starts.size(), 4u);
}

TEST_F(FrameStart, PostedStartArrivingDuringAStartRunsAfterItNeverInside) {
  openView();
  std::size_t startsInside = 0;
  cmdMgr->insideStart = [&] {
    // The event is made with new because postEvent takes it over and deletes it after delivery.
    QCoreApplication::postEvent(frame.get(), new FrameMessageEvent(msg::StartCommand, module::EditHost, 0));
    // Running the event loop here delivers the message while the first start is still on the
    // stack, as a plug-in with an event loop of its own would do. The frame has to hold the
    // message back.
    drain();
    startsInside = cmdMgr->starts.size();
  };
  frame->StartCommand(kFrameTestSharpenNr);
  // Just the sharpen start itself is recorded at this point. A 2 would mean that the posted start
  // had run nested in it.
  EXPECT_EQ(startsInside, 1u);
  // The message was kept and not lost: it is carried out once the first start has returned.
  drain();
  ASSERT_EQ(cmdMgr->starts.size(), 2u);
  EXPECT_EQ(cmdMgr->starts[1].moduleNr, module::EditHost);
}

TEST_F(FrameStart, ViewClosedBeforeItsColourInformationMessageIsSkipped) {
  TestDesignView* view = openView();
  // The message holds a bare pointer to the view and does nothing to keep the view alive.
  QCoreApplication::postEvent(frame.get(), new FrameMessageEvent(msg::ShowColorInfoForView, 0, 0, view));
  // Deleting the sub-window deletes the view in it before the message is delivered. The frame must
  // therefore find the pointer among its open windows before it uses it.
  delete frame->mdiArea()->subWindowList().front();
  drain();
  EXPECT_TRUE(cmdMgr->starts.empty());
  EXPECT_EQ(shown->count(), 0u) << shown->describe();

  // The same message with a living view shows that the silence above came from the closed view and
  // not from a message that does nothing.
  TestDesignView* open = openView();
  QCoreApplication::postEvent(frame.get(), new FrameMessageEvent(msg::ShowColorInfoForView, 0, 0, open));
  drain();
  ASSERT_EQ(cmdMgr->starts.size(), 1u);
  EXPECT_TRUE(open->colorInfoShown);
  EXPECT_EQ(open->itf->dockingShown, 1);
}

TEST_F(FrameStart, PrintPreviewSwitchesTheColourInformationWindow) {
  TestDesignView* view = openView();
  // Both flags are set because the preview switch starts from a window that is enabled and open;
  // off has to bring back just that state.
  view->colorInfoEnabled = view->colorInfoShown = true;
  // sendEvent delivers at once and does not take the event over, so it may live on the stack here.
  FrameMessageEvent on(msg::PrintPreviewColorInfoOn);
  QCoreApplication::sendEvent(frame.get(), &on);
  EXPECT_FALSE(view->colorInfoShown);
  EXPECT_TRUE(view->printPreviewColorInfoShown);
  FrameMessageEvent off(msg::PrintPreviewColorInfoOff);
  QCoreApplication::sendEvent(frame.get(), &off);
  EXPECT_TRUE(view->colorInfoShown);
  EXPECT_FALSE(view->printPreviewColorInfoShown);
  std::vector<int> modes;
  for (const auto& s : cmdMgr->starts) modes.push_back(s.startMode);
  // The two switches make four starts in all, and their order matters: the list holds the start
  // modes just as they reached the command manager.
  EXPECT_EQ(modes, (std::vector<int>{2, 4, 5, 1}));
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

TEST_F(FrameStart, EditEntriesFollowTheViewTheModulesAndTheCopyBuffer) {
  QAction* copy = frame->commands().action(cmd::EditCopy);
  QAction* paste = frame->commands().action(cmd::EditPaste);
  QAction* copyPaste = frame->commands().action(cmd::CopyPaste2);
  frame->updateCommandStates();
  EXPECT_FALSE(copy->isEnabled());  // no child frame
  EXPECT_FALSE(paste->isEnabled());
  TestDesignView* view = openView();
  frame->updateCommandStates();
  EXPECT_TRUE(copy->isEnabled());
  EXPECT_TRUE(paste->isEnabled());
  EXPECT_TRUE(copyPaste->isEnabled());
  // Copying and pasting are judged apart. A view that cannot copy still takes a paste, but
  // CopyPaste2 begins with a copy and is greyed together with it.
  view->canCopy = false;
  frame->updateCommandStates();
  EXPECT_FALSE(copy->isEnabled());
  EXPECT_TRUE(paste->isEnabled());
  EXPECT_FALSE(copyPaste->isEnabled());
  EXPECT_FALSE(frame->commands().action(cmd::FileOpen)->isEnabled());  // no stop handles it
}

TEST_F(FrameStart, FixedEntriesStartTheirModulesAndTellTheView) {
  TestDesignView* view = openView();
  const struct {
    int command, module;
  } cases[] = {{cmd::JobSize, module::JobSize},
               {cmd::ColorInfo, module::ColorInfo},
               {cmd::VectorEditing, module::EditHost},
               {cmd::FileProperty, module::FileProperty}};
  for (const auto& c : cases) {
    // Emptied in each round so that index 0 is the start of this command.
    cmdMgr->starts.clear();
    frame->onCommand(c.command);
    // onCommand is reached here without the entry, so the missing module has to be caught at this
    // level too. The error it leaves is looked at after the loop.
    if (c.module == module::FileProperty) {  // not installed here: told, nothing started
      EXPECT_TRUE(cmdMgr->starts.empty());
      continue;
    }
    ASSERT_EQ(cmdMgr->starts.size(), 1u) << c.command;
    EXPECT_EQ(cmdMgr->starts[0].moduleNr, c.module);
    // The fixed entries start in mode 0, unlike the edit commands, which start in mode 6.
    EXPECT_EQ(cmdMgr->starts[0].startMode, 0);
  }
  EXPECT_TRUE(view->colorInfoEnabled);
  EXPECT_TRUE(view->colorInfoShown);
  // One refresh over all four commands: vector editing asks for it and the others do not.
  EXPECT_EQ(view->vectorInfoRefreshed, 1);
  ASSERT_EQ(shown->errors.size(), 1u);
  EXPECT_EQ(shown->errors[0].inErrNumber, veyra::shell::err::CommandNotInstalled);
  // This entry has a wording of its own for the missing module, with the title of the command in
  // place of the plug-in's name.
  EXPECT_EQ(shown->errors[0].bstrLangIndependant, QStringLiteral("File properties (module 4114)"));
}

// Job size, colour information and vector editing are installed here; file properties and
// production calibration are not.
TEST_F(FrameStart, FixedEntriesAreGreyedWithoutTheirModuleOrTheirDesign) {
  const int entries[] = {cmd::JobSize, cmd::ColorInfo, cmd::FileProperty, cmd::ProductionCalibration};
  // Updates the states before it reads them and gives the answers in the order of entries.
  const auto enabled = [&] {
    frame->updateCommandStates();
    std::vector<bool> on;
    for (int id : entries) on.push_back(frame->commands().action(id)->isEnabled());
    return on;
  };
  // cmd::JobSize and module::JobSize are separate entries. The fixed one checked here wants a
  // design window, while the plug-in entry of the same module is enabled without one.
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
  TestDesignView* view = openView();
  view->designReady = true;
  EXPECT_EQ(enabled(), (std::vector<bool>{true, true, false, false}));
  view->designReady = false;
  // A design that is not ready greys colour information but not job size, which asks for no more
  // than the open window.
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

// A greyed entry whose module is missing says which one in its tip and its status text; an
// entry greyed for want of a design says nothing of modules, and its own texts come back.
TEST_F(FrameStart, AnEntryGreyedForItsMissingModuleNamesItInItsTipAndStatusText) {
  TestDesignView* view = openView();
  view->designReady = true;
  frame->updateCommandStates();
  const struct {
    int command;
    const char* module;
  } missing[] = {{cmd::FileProperty, "the file-properties module 4114 (plug-in quillon)"},
                 {cmd::ProductionCalibration, "the production-calibration module 4130 (plug-in tessaran)"}};
  for (const auto& m : missing) {
    QAction* entry = frame->commands().action(m.command);
    const QString reason = QStringLiteral("Not available: %1 is not installed.").arg(QLatin1String(m.module));
    EXPECT_FALSE(entry->isEnabled()) << m.command;
    // The tip gets the reason as a line of its own, the status text gets it on the same line
    // because a status bar has just one.
    EXPECT_TRUE(entry->toolTip().endsWith(u'\n' + reason)) << entry->toolTip().toStdString();
    // The entry's own status text and the reason are two sentences.
    const QString status = entry->statusTip();
    EXPECT_TRUE(status.endsWith(reason)) << status.toStdString();
    // With the reason cut off, what is left must be empty or end with a full stop and a space. An
    // entry text "X" would thus become "X. Not available: ...".
    const QString own = status.chopped(reason.size());
    EXPECT_TRUE(own.isEmpty() || own.endsWith(QStringLiteral(". "))) << status.toStdString();
  }
  // Hovered in its open menu, a greyed entry shows its status text as an enabled one does;
  // the text goes when the pointer leaves the entry.
  QAction* fileProperty = frame->commands().action(cmd::FileProperty);
  // The menu is looked up by the entry it holds, so the test does not depend on the menu's title
  // or place.
  QMenu* functions = nullptr;
  for (QAction* title : frame->menuBar()->actions())
    if (title->menu() && title->menu()->actions().contains(fileProperty)) functions = title->menu();
  ASSERT_NE(functions, nullptr);
  // The menu has to be open, as its entries have no usable geometry before it is laid out.
  functions->popup(QPoint(0, 0));
  drain();
  const auto moveTo = [&](QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, functions->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(functions, &move);
    drain();
  };
  moveTo(functions->actionGeometry(fileProperty).center());
  EXPECT_EQ(frame->statusBar()->currentMessage(), fileProperty->statusTip());
  // A point outside the menu, which stands for the pointer leaving the entry.
  moveTo(QPoint(-5, -5));
  EXPECT_EQ(frame->statusBar()->currentMessage(), QString());
  functions->hide();
  QAction* colorInfo = frame->commands().action(cmd::ColorInfo);
  // Taken while the entry is enabled, to be compared with the texts it has when greyed for want of
  // a ready design.
  const QString tip = colorInfo->toolTip(), status = colorInfo->statusTip();
  EXPECT_TRUE(colorInfo->isEnabled());
  view->designReady = false;
  frame->updateCommandStates();
  EXPECT_FALSE(colorInfo->isEnabled());
  EXPECT_EQ(colorInfo->toolTip(), tip);
  EXPECT_EQ(colorInfo->statusTip(), status);
  EXPECT_FALSE(tip.contains(QStringLiteral("Not available")));
}

// The copy and paste modules of picture selections are not part of this system, the other
// modules the frame starts are plug-ins of its own.
TEST(MissingModule, TheReasonSaysWhetherTheModuleIsNotInstalledOrNotPartOfThisSystem) {
  // No frame and no module manager are needed for these functions: the sentence is chosen from the
  // module number, and copy and paste share one.
  const QString notHere = QStringLiteral(
      "Not available: copying and pasting picture selections (modules 4125 and 4126) is not part of this system.");
  EXPECT_EQ(missingModuleReason(module::Copy), notHere);
  EXPECT_EQ(missingModuleReason(module::Paste), notHere);
  EXPECT_EQ(missingModuleReason(module::PrintJob),
            QStringLiteral("Not available: the print-job module 4141 (plug-in sorlett) is not installed."));
  // The three calls cover the joint between the texts: a missing full stop is added, an existing
  // one is not doubled, and an empty text puts no stop or space before the reason.
  EXPECT_EQ(withReason(QStringLiteral("Opens a design"), QStringLiteral("Why.")),
            QStringLiteral("Opens a design. Why."));
  EXPECT_EQ(withReason(QStringLiteral("Opens a design."), QStringLiteral("Why.")),
            QStringLiteral("Opens a design. Why."));
  EXPECT_EQ(withReason(QString(), QStringLiteral("Why.")), QStringLiteral("Why."));
}

TEST_F(FrameStart, PlugInEntriesFollowTheDesignItsLockAndTheModulesNeeds) {
  QAction* sharpen = frame->commands().action(kFrameTestSharpenNr);
  QAction* jobSize = frame->commands().action(module::JobSize);
  frame->updateCommandStates();
  // The entry follows the same conditions as the start itself, which answers with 5000 without a
  // design and with warning 55 on a locked one.
  EXPECT_FALSE(sharpen->isEnabled());  // needs a design
  EXPECT_TRUE(jobSize->isEnabled());
  TestDesignView* view = openView();
  frame->updateCommandStates();
  EXPECT_TRUE(sharpen->isEnabled());
  lock(view->pattern(), true);
  frame->updateCommandStates();
  EXPECT_FALSE(sharpen->isEnabled());
  lock(view->pattern(), false);
  // Unlocking enables the entry again without opening the design anew, so the lock is read afresh
  // at each update.
  frame->updateCommandStates();
  EXPECT_TRUE(sharpen->isEnabled());
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

}  // namespace
}  // namespace veyra::shell::test
