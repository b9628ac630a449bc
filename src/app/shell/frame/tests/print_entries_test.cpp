// The print entries over a recording print dialog: when they are greyed, how the one dialog
// follows the active design window, File > Print in a design window, the dialog's own close
// and message 2224 for a window.
#include <QMdiSubWindow>

#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/frame_messages.h"
#include "app/shell/frame/print/print_entries.h"
#include "app/shell/frame/thread_messages.h"
#include "frame_fixture.h"
#include "framework/interfaces/print_preparation.h"
#include "framework/scope_exit.h"
#include "testsupport/fake_printer_mgr.h"
#include "testsupport/plugins/plugin_kit.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::shell::test {
namespace {

using Show = PrintDialog::Show;

class RecordingPrintDialog : public PrintDialog {
 public:
  explicit RecordingPrintDialog(Setup s) : setup(std::move(s)) { ++alive; }
  ~RecordingPrintDialog() override { --alive; }
  void create() override { window = true; }
  bool hasWindow() const override { return window; }
  void destroyWindow() override { window = false; }
  void setPolygonHandler(IPolygonHandler*) override { ++handed; }
  void show(Show how) override { shows.push_back(how); }
  bool checkViewForOwn(IVeyraView* view) override { return view == setup.view; }
  bool start() override {
    ++printed;
    return prints;
  }
  void close() override {
    ++closes;
    if (closeTells) setup.closed();
  }
  void newPatternOpened(IPattern*) override {}

  static inline int alive = 0;
  static inline int printed = 0;
  static inline bool closeTells = false;
  static inline bool prints =
      true;  // whether start prints or would show the dialog  // the window's close tells as the user's does
  Setup setup;
  bool window = false;
  int handed = 0;
  int closes = 0;
  std::vector<Show> shows;
};

class Printing : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    makeFrameWithPrinters([this] { return printers.Get(); });
    if (HasFatalFailure()) return;
    RecordingPrintDialog::printed = 0;
    RecordingPrintDialog::closeTells = false;
    registerRecorder();
  }
  void registerRecorder() {
    registerPrintDialogClass([this](const PrintDialog::Setup& setup) {
      auto dialog = std::make_unique<RecordingPrintDialog>(setup);
      made.push_back(dialog.get());
      return dialog;
    });
  }
  void TearDown() override {
    registerPrintDialogClass({});
    FrameFixture::TearDown();
    EXPECT_EQ(RecordingPrintDialog::alive, 0);
  }
  bool enabled(int id) {
    frame->updateCommandStates();
    return frame->commands().action(id)->isEnabled();
  }
  RecordingPrintDialog* dialog() { return static_cast<RecordingPrintDialog*>(frame->printEntries().dialog()); }
  void activate(TestDesignView* view) {
    for (QMdiSubWindow* child : frame->mdiArea()->subWindowList())
      if (child->widget() == view) frame->mdiArea()->setActiveSubWindow(child);
    frame->updateCommandStates();
  }

  ComPtr<veyra::test::FakePrinterMgr> printers = makeComObject<veyra::test::FakePrinterMgr>();
  std::vector<RecordingPrintDialog*> made;
};

// Nothing can print without a printer, a design window or the print library.
TEST_F(Printing, TheEntriesAreGreyedWithoutPrintersDesignWindowsOrThePrintDialog) {
  const struct {
    bool printer, window, library;
  } cases[] = {{false, true, true}, {true, false, true}, {true, true, false}, {true, true, true}};
  for (const auto& c : cases) {
    printers = makeComObject<veyra::test::FakePrinterMgr>();
    if (c.printer) printers->addPrinter(QString());
    if (!c.window) frame->mdiArea()->closeAllSubWindows();
    if (c.window && frame->mdiArea()->subWindowList().isEmpty()) openView();
    if (c.library)
      registerRecorder();
    else
      registerPrintDialogClass({});
    const bool on = c.printer && c.window && c.library;
    for (int id : {cmd::PrintStandard, cmd::PrintDirect, cmd::FilePrint})
      EXPECT_EQ(enabled(id), on) << id << " " << c.printer << c.window << c.library;
    EXPECT_FALSE(enabled(cmd::PrintPreview)) << "the colouring control is not installed";
    EXPECT_TRUE(enabled(cmd::PrinterCalibration)) << "a calibration needs neither printers nor designs";
  }
}

// The special preview needs the dialog's colouring mode and the colouring control's class in
// the controls' table (a stand-in class under its name here).
TEST_F(Printing, ThePreviewEntryNeedsTheColouringModeAndTheColouringControl) {
  printers->addPrinter(QString());
  openView();
  controls::registerControl({GUID::parse("{5D0B7C11-2E4A-4C9B-9F1E-3A7C2B8D6E01}"),
                             QStringLiteral("QUALMONT.QualmontCtrl.1"), QStringLiteral("QUALMONT.QualmontCtrl"),
                             [](QWidget*, REFIID, void** ppv) -> HRESULT {
                               if (ppv) *ppv = nullptr;
                               return E_NOINTERFACE;
                             }});
  EXPECT_FALSE(enabled(cmd::PrintPreview)) << "the dialog has no colouring mode";
  registerPrintDialogClass(
      [this](const PrintDialog::Setup& setup) {
        auto dialog = std::make_unique<RecordingPrintDialog>(setup);
        made.push_back(dialog.get());
        return dialog;
      },
      true);
  EXPECT_TRUE(enabled(cmd::PrintPreview));
}

// One dialog, opened over the first design: it hides while the second design window is active
// and shows again over the first; 32841 then shows it maximised in the mode it was made with.
TEST_F(Printing, TheDialogFollowsTheActivationOfItsDesignWindow) {
  printers->addPrinter(QString());
  TestDesignView* first = openView();
  TestDesignView* second = openView();
  activate(first);
  ASSERT_TRUE(enabled(cmd::PrintDirect));
  frame->commands().action(cmd::PrintDirect)->trigger();
  ASSERT_EQ(made.size(), 1u);
  RecordingPrintDialog* d = dialog();
  EXPECT_EQ(d->setup.view, first->veyraView());
  EXPECT_EQ(d->setup.pattern, first->pattern());
  EXPECT_EQ(d->setup.printers, printers.Get());
  EXPECT_FALSE(d->setup.standardMode);
  EXPECT_TRUE(d->window);
  EXPECT_EQ(d->handed, 1);
  EXPECT_EQ(d->shows.back(), Show::Restored);
  EXPECT_TRUE(frame->printDialogOpen());
  EXPECT_FALSE(enabled(cmd::PrintStandard));
  EXPECT_FALSE(enabled(cmd::PrintDirect));

  activate(second);
  EXPECT_EQ(d->shows.back(), Show::Hide);
  EXPECT_FALSE(frame->printDialogOpen());
  activate(first);
  EXPECT_EQ(d->shows.back(), Show::Show);
  EXPECT_TRUE(frame->printDialogOpen());

  frame->printEntries().onCommand(cmd::PrintStandard);
  EXPECT_EQ(made.size(), 1u);
  EXPECT_EQ(d->shows.back(), Show::Maximized);
  EXPECT_FALSE(d->setup.standardMode);
  EXPECT_EQ(d->handed, 2);

  d->setup.closed();  // the user closed it
  drain();
  EXPECT_EQ(frame->printEntries().dialog(), nullptr);
  EXPECT_EQ(RecordingPrintDialog::alive, 0);
  EXPECT_FALSE(frame->printDialogOpen());
  // The tool bar's entries come back with the close itself, before any other update.
  for (int id : {cmd::PrintStandard, cmd::PrintDirect}) EXPECT_TRUE(frame->commands().action(id)->isEnabled()) << id;
  EXPECT_TRUE(enabled(cmd::PrintStandard));
}

TEST_F(Printing, TheStandardEntriesSetTheirModesAndNothingOpensWithoutADesignWindow) {
  printers->addPrinter(QString());
  frame->printEntries().onCommand(cmd::PrintPreview);
  frame->printEntries().onCommand(cmd::FilePrint);
  EXPECT_TRUE(made.empty());
  EXPECT_FALSE(frame->printDialogOpen());
  openView();
  frame->printEntries().onCommand(cmd::PrintPreview);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(made[0]->setup.standardMode);
  EXPECT_TRUE(made[0]->setup.specialPreview);
  EXPECT_EQ(made[0]->shows, std::vector<Show>{Show::Maximized});
  frame->printEntries().OnPrintDialogClosed();
  frame->commands().action(cmd::PrintStandard)->trigger();
  ASSERT_EQ(made.size(), 2u);
  EXPECT_TRUE(made[1]->setup.standardMode);
  EXPECT_FALSE(made[1]->setup.specialPreview);
}

// File > Print in a design window prints with a dialog of its own that is gone afterwards;
// while the user's dialog is open it does nothing. The late close of that own dialog leaves a
// dialog the user opened since alone.
TEST_F(Printing, FilePrintInADesignWindowPrintsAtOnceWithoutADialog) {
  printers->addPrinter(QString());
  openView();
  RecordingPrintDialog::closeTells = true;
  frame->commands().action(cmd::FilePrint)->trigger();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(RecordingPrintDialog::printed, 1);
  EXPECT_EQ(frame->printEntries().dialog(), nullptr);
  EXPECT_EQ(RecordingPrintDialog::alive, 0);
  EXPECT_FALSE(frame->printDialogOpen());

  frame->commands().action(cmd::PrintDirect)->trigger();
  ASSERT_EQ(made.size(), 2u);
  drain();  // the first dialog's close arrives now
  EXPECT_EQ(frame->printEntries().dialog(), made[1]);
  EXPECT_TRUE(frame->printDialogOpen());
  frame->commands().action(cmd::FilePrint)->trigger();
  EXPECT_EQ(made.size(), 2u);
  EXPECT_EQ(RecordingPrintDialog::printed, 1);
}

// A dialog that would not print (its Start greyed, or its layout changed) is not closed
// unseen: File > Print shows it, restored, as the user's own.
TEST_F(Printing, FilePrintShowsTheDialogThatWouldNotPrint) {
  printers->addPrinter(QString());
  openView();
  RecordingPrintDialog::prints = false;
  const ScopeExit again([] { RecordingPrintDialog::prints = true; });
  frame->commands().action(cmd::FilePrint)->trigger();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(RecordingPrintDialog::printed, 1);
  EXPECT_EQ(frame->printEntries().dialog(), made[0]);
  EXPECT_EQ(made[0]->closes, 0);
  EXPECT_EQ(made[0]->shows, std::vector<Show>{Show::Restored});
  EXPECT_EQ(made[0]->handed, 1);
  EXPECT_TRUE(frame->printDialogOpen());
}

// The command running on the active design is asked to prepare the design before the dialog
// opens and before File > Print prints; a command without the interface is left alone.
class Preparing : public ComObject<Preparing, IPrintPreparation> {
 public:
  int prepared = 0;
  HRESULT PrepareForPrint() override {
    ++prepared;
    return S_OK;
  }
};
class RunningCommands : public ComObject<RunningCommands, IAdminCmdMgr> {
 public:
  IPattern* design = nullptr;
  ComPtr<IUnknown> running;
  HRESULT GetRunningCommand(IPattern* d, IUnknown** out) override {
    if (d == design && running) *out = ComPtr<IUnknown>(running).Detach();
    return S_OK;
  }
  HRESULT GetModuleIndexOfCmd(unsigned int, int*) override { return E_NOTIMPL; }
  // Null: a manager that keeps no colour information (E_NOTIMPL), as the one above.
  ComPtr<IVeyraCommand> kept;
  bool keeps = false;
  HRESULT GetKeptColorInfo(IPattern* d, IVeyraCommand** out) override {
    if (!keeps) return E_NOTIMPL;
    if (d == design && kept) *out = ComPtr<IVeyraCommand>(kept).Detach();
    return S_OK;
  }
};
class CommandsOnly : public ComObject<CommandsOnly, IModuleMgr> {
 public:
  ComPtr<IAdminCmdMgr> commands;
  HRESULT GetCommandMgr(IAdminCmdMgr** out) override {
    *out = ComPtr<IAdminCmdMgr>(commands).Detach();
    return S_OK;
  }
};

TEST_F(Printing, TheRunningCommandPreparesTheDesignBeforeTheDialogAndBeforePrinting) {
  printers->addPrinter(QString());
  TestDesignView* view = openView();
  auto preparing = makeComObject<Preparing>();
  auto commands = makeComObject<RunningCommands>();
  commands->design = view->pattern();
  commands->running = ComPtr<IUnknown>(static_cast<IPrintPreparation*>(preparing.Get()));
  auto published = makeComObject<CommandsOnly>();
  published->commands = ComPtr<IAdminCmdMgr>(commands.Get());
  DllSetModuleMgr(published.Get());
  frame->printEntries().onCommand(cmd::PrintDirect);
  EXPECT_EQ(preparing->prepared, 1);
  frame->printEntries().OnPrintDialogClosed();
  frame->printEntries().onCommand(cmd::FilePrint);
  EXPECT_EQ(preparing->prepared, 2);
  EXPECT_EQ(RecordingPrintDialog::printed, 1);
  // A running command without the interface, and none at all: the dialog opens all the same.
  commands->running = ComPtr<IUnknown>(static_cast<IAdminCmdMgr*>(makeComObject<RunningCommands>().Get()));
  frame->printEntries().onCommand(cmd::PrintDirect);
  frame->printEntries().OnPrintDialogClosed();
  commands->running = nullptr;
  frame->printEntries().onCommand(cmd::PrintDirect);
  EXPECT_EQ(made.size(), 4u);
  EXPECT_EQ(preparing->prepared, 2);
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
  DllSetModuleMgr(modules.Get());
}

// The colour information kept for the design hides its windows before the dialog opens,
// whatever command runs on the design beside it (vector editing, a dialog command): one that
// prepares itself, one without the interface, none; and the colour information itself running.
class PreparingCommand : public hosttest::TestCommand<PreparingCommand, IPrintPreparation> {
 public:
  static constexpr hosttest::ModuleDesc kDesc{7001, "Kept", "", "", "", 0};
  int prepared = 0;
  HRESULT PrepareForPrint() override {
    ++prepared;
    return S_OK;
  }
};

TEST_F(Printing, TheKeptColourInformationIsPreparedWhateverCommandRunsOnTheDesign) {
  printers->addPrinter(QString());
  TestDesignView* view = openView();
  auto colourInfo = makeComObject<PreparingCommand>();
  auto other = makeComObject<Preparing>();
  enum class Running { None, WithoutPreparation, Preparing, TheColourInformation };
  const struct {
    const char* name;
    Running running;
    int otherPrepared;
  } cases[] = {
      {"no command", Running::None, 0},
      {"vector editing (no preparation)", Running::WithoutPreparation, 0},
      {"a command that prepares itself", Running::Preparing, 1},
      {"the colour information itself", Running::TheColourInformation, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    colourInfo->prepared = 0;
    other->prepared = 0;
    auto commands = makeComObject<RunningCommands>();
    commands->design = view->pattern();
    commands->keeps = true;
    commands->kept = ComPtr<IVeyraCommand>(colourInfo.Get());
    if (c.running == Running::WithoutPreparation)
      commands->running = ComPtr<IUnknown>(static_cast<IAdminCmdMgr*>(makeComObject<RunningCommands>().Get()));
    else if (c.running == Running::Preparing)
      commands->running = ComPtr<IUnknown>(static_cast<IPrintPreparation*>(other.Get()));
    else if (c.running == Running::TheColourInformation)
      commands->running = ComPtr<IUnknown>(static_cast<IVeyraCommand*>(colourInfo.Get()));
    auto published = makeComObject<CommandsOnly>();
    published->commands = ComPtr<IAdminCmdMgr>(commands.Get());
    DllSetModuleMgr(published.Get());
    frame->printEntries().onCommand(cmd::PrintStandard);
    frame->printEntries().OnPrintDialogClosed();
    frame->printEntries().onCommand(cmd::FilePrint);
    EXPECT_EQ(colourInfo->prepared, 2);
    EXPECT_EQ(other->prepared, 2 * c.otherPrepared);
    DllSetModuleMgr(modules.Get());
  }
  EXPECT_EQ(shown->count(), 0u) << shown->describe();
}

// The dialog's close with no dialog held only clears the open flag.
TEST_F(Printing, TheDialogsCloseWithoutADialogOnlyClearsTheFlag) {
  frame->printEntries().OnPrintDialogClosed();
  EXPECT_FALSE(frame->printDialogOpen());
  EXPECT_EQ(frame->printEntries().dialog(), nullptr);
}

// A window that records the frame messages it is sent.
class MessageWindow : public QObject {
 public:
  std::vector<std::pair<long long, long long>> received;
  bool event(QEvent* e) override {
    if (e->type() != frameEventType(msg::ForwardToWindow)) return QObject::event(e);
    const auto* m = static_cast<FrameMessageEvent*>(e);
    received.emplace_back(m->wParam, m->lParam);
    return true;
  }
};

TEST(ForwardToWindow, TheMessageReachesALivingWindowWithWParamZeroLater) {
  MessageWindow window;
  forwardToWindow(&window, 77);
  forwardToWindow(nullptr, 5);
  auto* gone = new MessageWindow;
  forwardToWindow(gone, 9);
  delete gone;
  EXPECT_TRUE(window.received.empty());  // not before the event loop runs
  QCoreApplication::processEvents();
  EXPECT_EQ(window.received, (std::vector<std::pair<long long, long long>>{{0, 77}}));
}

}  // namespace
}  // namespace veyra::shell::test
