// The frame's and the view's small tool windows, offscreen: the selection options against a
// frame with a design window, the grid options against a real base view, the intermediate
// colour windows' counts, and what closes them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <cmath>

#include "app/shell/dialogs/frame_tool_windows.h"
#include "app/shell/dialogs/grid_option_dialog.h"
#include "app/shell/dialogs/intermediate_colors_dialog.h"
#include "app/shell/dialogs/selection_option_dialog.h"
#include "app/shell/frame/main_frame.h"
#include "app/shell/startup/veyra_application.h"
#include "app/views/base_view.h"
#include "app/views/error_numbers.h"
#include "framework/error_display_hook.h"
#include "framework/veyra_exception.h"
#include "testsupport/observer_service_env.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/fields/dimension_field.h"
#include "ui/fields/intermediate_color.h"
#include "ui/fields/pic_button.h"
#include "ui/widgets/count_spin.h"
#include "ui/widgets/veyra_edit.h"

using namespace veyra;
using namespace veyra::app::shelldialogs;
using Dlg = CSelectionOptionDlg;

namespace {

// Runs during static initialisation, before main, so the environment is registered before any test
// starts. GoogleTest takes ownership of the pointer, which is why nothing here deletes it.
const auto* const g_observer = ::testing::AddGlobalTestEnvironment(new veyra::test::ObserverServiceEnvironment);

// A design view that writes down what the tool windows told it.
class HookView : public views::BaseView {
 public:
  // Addresses are kept only to be compared. The value behind each one is copied into amountsRead
  // at the moment of the call, because the same member can hold another amount later.
  std::vector<const int*> growAddresses;
  std::vector<int> amountsRead;
  int modeChanges = 0;
  int redraws = 0;
  HRESULT UpdateView() override {
    ++redraws;
    return S_OK;
  }
  void OnSelectionModeChanged() override { ++modeChanges; }
  void OnGrowShrink(int* amount) override {
    growAddresses.push_back(amount);
    amountsRead.push_back(*amount);
  }
  using BaseView::m_boMagicSelection;
  using BaseView::m_boUseQuickMask;
};

// sendEvent delivers synchronously, so the widget's key handler has finished when this returns and
// callers can check results on the next line. No key release follows the press.
void key(QWidget* w, int k) {
  QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

class SelectionOptions : public ::testing::Test {
 protected:
  // The order matters: geometry, resolution and the quick mask flag are set and the subwindow is
  // active before the options window is shown, because the window is expected to open with that
  // view's states. The subwindow takes ownership of the view, so the fixture never deletes it.
  void SetUp() override {
    view = new HookView;
    view->setDesignGeometry(400, 300, 0, DropKind_None, 4.0, 4.0);
    view->m_boUseQuickMask = 1;
    frame.mdiArea()->addSubWindow(view)->show();
    frame.mdiArea()->setActiveSubWindow(frame.mdiArea()->subWindowList().front());
    tools.ShowSelectionOptionDialog();
    dlg = tools.selectionOptions();
  }
  // Members are destroyed in reverse order, so tools goes while frame is still alive. Clearing the
  // frame's pointer first keeps it from referring to the tools' window during that time.
  void TearDown() override { frame.setSelectionOptions(nullptr); }
  // Walks the button ids from ModeNew to ModeIntersect, which relies on their being consecutive.
  // It returns every pressed button rather than the first, so two modes shown at once would make a
  // comparison fail.
  std::vector<int> checkedModes() const {
    std::vector<int> down;
    for (int b = Dlg::ModeNew; b <= Dlg::ModeIntersect; ++b)
      if (dlg->button(Dlg::Button(b))->GetCheck()) down.push_back(b);
    return down;
  }

  shell::CMainFrame frame;
  // Must stay declared after frame: it is built with the frame's address and has to be destroyed
  // before it.
  FrameToolWindows tools{&frame, nullptr};
  HookView* view = nullptr;
  Dlg* dlg = nullptr;
};

// Made with the frame, hidden: the views read the options before the window ever showed.
TEST(SelectionOptionsAtStart, TheWindowIsMadeHiddenWithTheFrame) {
  shell::CMainFrame frame;
  FrameToolWindows tools{&frame, nullptr};
  ASSERT_NE(tools.selectionOptions(), nullptr);
  EXPECT_FALSE(tools.selectionOptions()->isVisible());
  EXPECT_EQ(frame.selectionOptions(), tools.selectionOptions());
  frame.setSelectionOptions(nullptr);
}

TEST_F(SelectionOptions, TheFrameOpensItOnceWithTheViewsStates) {
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(frame.selectionOptions(), dlg);
  // A second request has to reuse the window made by the first, so the pointer is compared, not
  // just the visibility.
  tools.ShowSelectionOptionDialog();
  EXPECT_EQ(tools.selectionOptions(), dlg);
  EXPECT_TRUE(dlg->amountField()->editor()->isEnabled()) << "enabled with the view's quick mask";
  EXPECT_DOUBLE_EQ(dlg->amountField()->res(), 4.0);
  frame.EnableSelectionOptionsForTool(true);
  EXPECT_TRUE(dlg->toolCheck()->isEnabled());
  shell::CommandState state;
  EXPECT_TRUE(tools.updateCommand(FrameToolWindows::kSelectionOptions, state));
  EXPECT_TRUE(state.enabled);
  frame.mdiArea()->closeAllSubWindows();
  QApplication::processEvents();
  // The state object still says enabled from the call above, so this call must write false itself
  // for the next check to hold.
  tools.updateCommand(FrameToolWindows::kSelectionOptions, state);
  EXPECT_FALSE(state.enabled) << "no design window open";
  EXPECT_FALSE(dlg->isVisible()) << "the window went with its design";
}

TEST_F(SelectionOptions, ModeButtonsShowOneModeAndTellTheViewAfterTheClick) {
  struct Case {
    int mode;
    std::vector<int> down;
  };
  // Modes 0 to 3 each have a button. A value outside that range, such as 4 or -1, is accepted and
  // leaves no button pressed.
  for (const Case& c : {Case{0, {0}}, Case{3, {3}}, Case{4, {}}, Case{-1, {}}}) {
    dlg->ShowMode(c.mode);
    EXPECT_EQ(checkedModes(), c.down) << c.mode;
  }
  dlg->button(Dlg::ModeSubtract)->click();
  // The dialog's own mode changes within the click, while the view's notification waits in the
  // event queue. Code that runs between the two sees the new mode before the view has heard of it.
  EXPECT_EQ(dlg->mode(), 2);
  EXPECT_EQ(checkedModes(), std::vector<int>{2});
  EXPECT_EQ(view->modeChanges, 0) << "the view hears of it once the click is over";
  QApplication::processEvents();
  EXPECT_EQ(view->modeChanges, 1);
  dlg->SetMode(1);  // held keys: shown, not chosen
  EXPECT_EQ(checkedModes(), std::vector<int>{1});
  EXPECT_EQ(dlg->mode(), 2);
}

TEST_F(SelectionOptions, GrowAndShrinkHandTheViewTheSameAmountMember) {
  // The first Grow is handled alone, so the view reads 7. The next two clicks are both queued
  // before events run: Grow leaves 7 in the member, Shrink then overwrites it with -7, and both
  // calls read -7 through the same address. A handler therefore sees the latest amount, not the
  // one of its own click.
  dlg->amountField()->SetFp(7);
  dlg->button(Dlg::Grow)->click();
  QApplication::processEvents();
  dlg->button(Dlg::Grow)->click();
  dlg->button(Dlg::Shrink)->click();
  QApplication::processEvents();
  EXPECT_EQ(view->amountsRead, (std::vector<int>{7, -7, -7})) << "read when handled";
  for (const int* at : view->growAddresses) EXPECT_EQ(at, dlg->amountAddress());
}

TEST_F(SelectionOptions, ValueAmountAndResolution) {
  // This dialog is constructed but not initialised, so the getters must answer with defaults, 1
  // for the amount and 0 for the value, without relying on its controls.
  Dlg fresh(&frame);
  EXPECT_EQ(fresh.GetAmount(), 1) << "before the window exists";
  EXPECT_EQ(fresh.GetValue(), 0);
  EXPECT_EQ(dlg->GetValue(), 0);
  dlg->valueField()->SetFp(50);
  EXPECT_EQ(dlg->GetValue(), 0) << "while the value option is off";
  dlg->valueCheck()->click();
  EXPECT_TRUE(dlg->valueField()->editor()->isEnabled());
  EXPECT_EQ(dlg->GetValue(), 50);

  dlg->amountField()->SetFp(20);
  const double shown = dlg->amountField()->editor()->value();
  // NaN compares unequal even to itself, so a plain comparison with the old resolution would take
  // it for a change. Both an unchanged resolution and NaN must leave the shown length alone.
  for (double same : {4.0, std::nan("")}) {
    dlg->SetResolution(same);
    EXPECT_DOUBLE_EQ(dlg->amountField()->editor()->value(), shown);
  }
  // The pixel count is what is kept: 20 stays 20 when the resolution goes from 4 to 8, and only
  // the length in the editor is recalculated.
  dlg->SetResolution(8.0);
  EXPECT_EQ(dlg->GetAmount(), 20);
  EXPECT_EQ(dlg->GetValue(), 50);
  EXPECT_NE(dlg->amountField()->editor()->value(), shown) << "the shown length follows the resolution";
}

TEST_F(SelectionOptions, EnableLockAndToolSetTheControls) {
  // Modes and grow/shrink, the view commands, the distance, the slider, value check, value
  // field, tool check.
  struct States {
    bool modes, commands, amount, slider, valueCheck, valueField, toolCheck;
  };
  // Samples the live controls anew on each call. Where two controls share a flag, true means that
  // both are enabled.
  auto states = [&] {
    return States{dlg->button(Dlg::ModeNew)->isEnabled() && dlg->button(Dlg::Shrink)->isEnabled(),
                  dlg->button(Dlg::Deselect)->isEnabled() && dlg->button(Dlg::Invert)->isEnabled(),
                  dlg->amountField()->editor()->isEnabled(),
                  dlg->slider()->props().enabled && dlg->sliderLabel()->isEnabled(),
                  dlg->valueCheck()->isEnabled(),
                  dlg->valueField()->editor()->isEnabled(),
                  dlg->toolCheck()->isEnabled()};
  };
  // The value field depends on its check box, so the option is switched on first; otherwise the
  // field would stay greyed through all the steps.
  dlg->valueCheck()->click();  // the value option on
  struct Step {
    const char* what;
    std::function<void()> run;
    States expected;
  };
  // The steps run on one dialog and build on each other, so their order is part of the test.
  // Enabling and locking are separate states: unlocking a disabled window gives back the view
  // commands but not the modes. Disabling greys the slider and leaves the commands, locking does
  // the reverse. A tool swaps the value controls for the tool check and touches nothing else.
  const Step steps[] = {
      {"disable", [&] { dlg->Enable(false); }, {false, true, false, false, true, true, false}},
      {"lock while disabled", [&] { dlg->LockEdit(true); }, {false, false, false, false, true, true, false}},
      {"unlock while disabled", [&] { dlg->LockEdit(false); }, {false, true, false, false, true, true, false}},
      {"enable", [&] { dlg->Enable(true); }, {true, true, true, true, true, true, false}},
      {"lock", [&] { dlg->LockEdit(true); }, {false, false, false, true, true, true, false}},
      {"unlock", [&] { dlg->LockEdit(false); }, {true, true, true, true, true, true, false}},
      {"tool", [&] { dlg->EnableForTool(true); }, {true, true, true, true, false, false, true}},
      {"no tool", [&] { dlg->EnableForTool(false); }, {true, true, true, true, true, true, false}},
  };
  for (const Step& s : steps) {
    s.run();
    const States got = states(), e = s.expected;
    // States has no comparison of its own, so the members are compared as tuples of references.
    // std::tie needs lvalues, hence the named copies.
    EXPECT_EQ(std::tie(got.modes, got.commands, got.amount, got.slider, got.valueCheck, got.valueField, got.toolCheck),
              std::tie(e.modes, e.commands, e.amount, e.slider, e.valueCheck, e.valueField, e.toolCheck))
        << s.what;
  }
  dlg->valueCheck()->click();  // off: the field is greyed whatever the tool
  dlg->EnableForTool(false);
  EXPECT_FALSE(dlg->valueField()->editor()->isEnabled());
}

// The grid's window over a real base view of a 1000 x 500 design.
class GridOptions : public ::testing::Test {
 protected:
  // The controls must exist before they are given numbers, and the resolution comes before the
  // maxima because the distances are shown as lengths. This SetMaxima is the first one, so it also
  // works out the starting distances.
  void SetUp() override {
    view.setDesignGeometry(1000, 500, 0, DropKind_None, 10.0, 10.0);
    dlg.OnInitDialog();
    dlg.SetResolution(10.0, 10.0);
    dlg.SetMaxima(1000, 500);
  }
  // Cell counts across and down, then the distances in pixels, not in the length unit that the
  // editors show.
  std::vector<int> shown() const {
    return {dlg.countX()->GetValue(), dlg.countY()->GetValue(), dlg.distanceX()->GetFp(), dlg.distanceY()->GetFp()};
  }
  // Declared before dlg, which is built with its address and so must be destroyed first.
  HookView view;
  CGridOptionDialog dlg{&view};
};

TEST_F(GridOptions, TheFirstMaximaSetTheDistancesLaterOnesOnlyTheBounds) {
  // The distances are the maxima divided by the ten cells: 1000 / 10 = 100 and 500 / 10 = 50.
  EXPECT_EQ(shown(), (std::vector<int>{10, 10, 100, 50}));
  dlg.SetMaxima(300, 200);
  EXPECT_EQ(shown(), (std::vector<int>{10, 10, 100, 50}));
  // The bound is now 300 pixels against a distance still at 100, hence the factor of 3. Comparing
  // the two editor values avoids depending on the length unit.
  EXPECT_DOUBLE_EQ(dlg.distanceX()->editor()->maximum(), dlg.distanceX()->editor()->value() * 3);

  CGridOptionDialog narrow(nullptr);
  narrow.OnInitDialog();
  narrow.countX()->SetValue(2);
  narrow.countY()->SetValue(2);
  // 3 pixels over 2 cells is 1.5, which is cut to a whole pixel.
  narrow.SetMaxima(3, 3);
  EXPECT_EQ(narrow.distanceX()->GetFp(), 1);
}

TEST_F(GridOptions, ValuesComeBackAsTheViewCorrectsThem) {
  dlg.fitBox()->click();
  EXPECT_EQ(view.GetGridLinesX().size(), 10u);
  // Four cells over 1000 pixels give a distance of 250. The vertical numbers must not move with a
  // horizontal edit.
  dlg.countX()->setText(QStringLiteral("4"));
  key(dlg.countX(), Qt::Key_Return);
  EXPECT_EQ(shown(), (std::vector<int>{4, 10, 250, 50}));
  EXPECT_EQ(view.GetGridLinesX().size(), 4u);
  EXPECT_EQ(view.GetGridLinesX().at(1) - view.GetGridLinesX().at(0), 250);

  // Removes the lines behind the dialog's back, so that only a fresh request to the view can bring
  // the four back.
  view.ClearGridLinesX(false);
  key(dlg.countX(), Qt::Key_Return);  // nothing changed: the view is asked all the same
  EXPECT_EQ(view.GetGridLinesX().size(), 4u);

  // At resolution 10 the typed 30.0 means 300 pixels. 1000 / 300 holds 3 whole cells, and 1000 / 3
  // then gives 333, so the field ends with a different number from the one typed.
  dlg.distanceX()->editor()->setValue(30.0);  // 300 pixels typed: fitted, 3 cells of 333
  EXPECT_EQ(shown(), (std::vector<int>{3, 10, 333, 50}));
  EXPECT_EQ(view.GetGridLinesX().size(), 3u);
  // Four matches one redraw each for the fit click, the two Returns and the typed distance.
  EXPECT_EQ(view.redraws, 4);
}

// The handler does not catch: the refusal reaches the catch where the event is delivered,
// which shows it once.
TEST_F(GridOptions, TheViewsRefusalInTheDistanceHandlerIsShownOnceAndTheFieldsStay) {
  view.setDesignGeometry(100, 50, 0, DropKind_None, 10.0, 10.0);  // the window still counts 1000 x 500
  dlg.fitBox()->click();
  // Static because the hook below is a lambda without captures, and such a lambda can still reach
  // a static local.
  static std::vector<int> told;
  const ErrorRecordDisplay previous =
      setErrorRecordDisplay([](const _QVComError& r) { told.push_back(r.inErrNumber); });
  const QKeyEvent typed(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier);
  // The lambda does the delivering, and the key event only tells deliverCaught which event is in
  // progress. The exception from the handler ends there, so the previous hook is put back
  // afterwards.
  app::deliverCaught(&typed, [&] {
    dlg.distanceX()->editor()->setValue(20.0);  // 200 pixels, wider than the design
    return true;
  });
  setErrorRecordDisplay(previous);
  EXPECT_EQ(told, std::vector<int>{views::err::GridDoesNotFit});
  // The fit click had already brought the distances to the smaller design, 50 / 10 = 5 down. The
  // refused 200 stays in its field and is not rolled back.
  EXPECT_EQ(shown(), (std::vector<int>{10, 10, 200, 5}));
}

TEST(ToolWindows, EnterAndEscapeKeepThemOpenCancelHides) {
  CGridOptionDialog grid(nullptr);
  grid.OnInitDialog();
  CIntermediateColorsDialog colours(nullptr);
  colours.OnInitDialog();
  for (QDialog* d : {static_cast<QDialog*>(&grid), static_cast<QDialog*>(&colours)}) {
    d->show();
    // A plain QDialog closes on Escape, and Return presses its default button, so both keys have
    // to be caught for the window to stay open.
    for (int k : {Qt::Key_Escape, Qt::Key_Return}) key(d, k);
    // A key that the focused child ignores travels up to its parent, so Return is also tried from
    // there.
    key(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible()) << d->windowTitle().toStdString();
    d->reject();
    EXPECT_FALSE(d->isVisible());
  }
}

TEST(IntermediateColors, TheFirstOpeningShowsTheControlsOwnNumbers) {
  CIntermediateColorsDialog grid(nullptr);
  grid.OnInitDialog();
  EXPECT_EQ(grid.columnsSpin()->edit()->text(), QStringLiteral("10"));
  // On opening, the edits and the control need not agree: the edit says 10 while the control keeps
  // its own starting counts until a count is applied.
  EXPECT_EQ(grid.control()->GetColumns(), fields::CIntermediateColor::kStartColumns);
  EXPECT_EQ(grid.control()->GetRows(), fields::CIntermediateColor::kStartRows);
  CIntermediateColorbookColorsDialog book(nullptr);
  book.OnInitDialog();
  EXPECT_EQ(book.control()->GetColumns(), 10);
  book.columnsSpin()->upButton()->click();
  book.columnsSpin()->edit()->setText(QStringLiteral("4"));
  key(book.columnsSpin()->edit(), Qt::Key_Return);
  EXPECT_EQ(book.control()->GetColumns(), 4);
  EXPECT_EQ(book.control()->GetRows(), 1) << "always one row";
  EXPECT_FALSE(book.booksNote()->text().isEmpty());
}

TEST(IntermediateColors, LinkedCountsFollowEachOtherOnEveryPath) {
  enum Path { Spin, Enter, FocusLost };
  struct Case {
    bool linked;
    Path path;
    int controlRows;
    QString rowsText;
  };
  // Unlinked, the rows keep their two separate starting numbers, 5 in the control and 10 in the
  // edit. Linked, both become the new column count.
  const Case cases[] = {{true, Spin, 7, "7"},   {true, Enter, 7, "7"},   {true, FocusLost, 7, "7"},
                        {false, Spin, 5, "10"}, {false, Enter, 5, "10"}, {false, FocusLost, 5, "10"}};
  for (const Case& c : cases) {
    CIntermediateColorsDialog d(nullptr);
    d.OnInitDialog();
    d.linkBox()->setChecked(c.linked);
    // setChecked does not emit clicked, so the handler is called by hand.
    d.OnLinkClicked();
    CountSpin* columns = d.columnsSpin();
    // The spin path starts at 6 because the up button adds the one that makes 7, giving all three
    // paths the same result.
    columns->edit()->setText(c.path == Spin ? QStringLiteral("6") : QStringLiteral("7"));
    if (c.path == Spin)
      columns->upButton()->click();
    else if (c.path == Enter)
      key(columns->edit(), Qt::Key_Return);
    else
      d.OnKillFocusColumns();
    EXPECT_EQ(d.control()->GetColumns(), 7) << c.linked << c.path;
    EXPECT_EQ(d.control()->GetRows(), c.controlRows) << c.linked << c.path;
    EXPECT_EQ(d.rowsSpin()->edit()->text(), c.rowsText) << c.linked << c.path;
  }
}

TEST(IntermediateColors, CheckingTheBoxAloneEqualisesNothing) {
  CIntermediateColorsDialog d(nullptr);
  d.OnInitDialog();
  d.linkBox()->click();  // off
  d.columnsSpin()->edit()->setText(QStringLiteral("7"));
  d.OnKillFocusColumns();
  d.linkBox()->click();  // on again
  EXPECT_EQ(d.rows(), 10);
  EXPECT_EQ(d.control()->GetRows(), 5);
  // The first edit after linking again is what equalises: the rows step from 10 to 9 and the
  // columns follow, replacing their 7.
  d.rowsSpin()->downButton()->click();
  EXPECT_EQ(d.columns(), 9);
  EXPECT_EQ(d.control()->GetColumns(), 9);
  EXPECT_EQ(d.columnsSpin()->edit()->text(), QStringLiteral("9"));
}

TEST(IntermediateColors, SpinsStopAtTheirBounds) {
  struct Case {
    bool book;
    int start, delta, expected;
  };
  // The range is 3 to 20 for the plain window and 3 to 10 for the colour book one. Going from 19
  // to 20 shows that the bound itself can be reached.
  for (const Case c : {Case{false, 20, +1, 20}, Case{false, 3, -1, 3}, Case{false, 19, +1, 20}, Case{true, 10, +1, 10},
                       Case{true, 3, -1, 3}}) {
    CIntermediateColorsDialog grid(nullptr);
    CIntermediateColorbookColorsDialog book(nullptr);
    grid.OnInitDialog();
    book.OnInitDialog();
    CountSpin* spin = c.book ? book.columnsSpin() : grid.columnsSpin();
    spin->edit()->setText(QString::number(c.start));
    (c.delta > 0 ? spin->upButton() : spin->downButton())->click();
    EXPECT_EQ(c.book ? book.control()->GetColumns() : grid.control()->GetColumns(), c.expected) << c.start;
    EXPECT_EQ(spin->edit()->text(), QString::number(c.expected));
  }
}

TEST(ToolWindowCommands, TheColourWindowsAreMadeOnceAndOtherIdsGoOn) {
  // Stands behind the tool windows in the command chain and claims id 1 alone. Id 2 is claimed by
  // neither, so the chain as a whole must refuse it.
  struct Next : shell::CommandTarget {
    std::vector<int> run;
    bool handlesCommand(int id) const override { return id == 1; }
    void onCommand(int id) override { run.push_back(id); }
  } next;
  shell::CMainFrame frame;
  FrameToolWindows tools(&frame, &next);
  for (int id : {FrameToolWindows::kIntermediateColors, FrameToolWindows::kColorbookIntermediateColors, 1}) {
    EXPECT_TRUE(tools.handlesCommand(id));
    tools.onCommand(id);
  }
  EXPECT_FALSE(tools.handlesCommand(2));
  // The two colour window ids must not appear here: a command that is handled is not passed on as
  // well.
  EXPECT_EQ(next.run, std::vector<int>{1});
  auto* colours = tools.intermediateColors();
  ASSERT_TRUE(colours && tools.colorbookIntermediateColors());
  EXPECT_TRUE(colours->isVisible());
  // Rejecting only hides the window, so the command that follows has to show the same object
  // again.
  colours->reject();
  tools.onCommand(FrameToolWindows::kIntermediateColors);
  EXPECT_EQ(tools.intermediateColors(), colours);
  EXPECT_TRUE(colours->isVisible());
}

TEST(FormatString, FillsFromValuesAndStopsAt1024Characters) {
  EXPECT_EQ(FormatString(QStringLiteral("%d x %s"), {3, QStringLiteral("a")}), QStringLiteral("3 x a"));
  // The 3000 characters are cut to 1023, so a caller cannot count on a full 1024.
  EXPECT_EQ(FormatString(QStringLiteral("%s"), {QString(3000, u'x')}).size(), 1023);
}

}  // namespace
