// The add dialog of the colour-information window through the real host on a real design: the
// names it refuses, the requests it hands the window as jobs the host runs, undo, its page sets,
// and the buttons under the tabs.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "color_info_window_fixture.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/design_utils/model_queries.h"
#include "platform/memory.h"
#include "plugins/colorinfo/dialogs/add_dialog.h"
#include "plugins/colorinfo/dialogs/add_screen_colour.h"
#include "plugins/colorinfo/dialogs/add_screen_page.h"
#include "plugins/colorinfo/dialogs/design_reads_p.h"
#include "plugins/colorinfo/dialogs/dialog_texts_p.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/dialogs/drag_drop_tab_ctrl.h"
#include "ui/widgets/veyra_edit.h"
#include "ui/widgets/x_tab_ctrl.h"

namespace veyra::colorinfo::test {
namespace {

namespace words = veyra::colorinfo::texts;

// Adds to the window fixture the steps these tests share. The usual pattern is to take doneCount()
// before an action and compare it afterwards: an unchanged count means nothing was recorded, one
// more means a single command ran.
class AddDialog : public ColorInfoWindow {
 protected:
  // Goes through the window's own add handler and returns the dialog the window holds. It may be
  // null, so callers assert on it before use.
  CAddDialog* openAdd(CColorInfoDialog* d) {
    d->OnAddButton();
    drain();
    return d->addDialog();
  }
  std::vector<int> errors() const { return texts->texts->numbers(QStringLiteral("error")); }
  // The number of commands on the done list, or 0 if the manager does not fill it in. Tests hand
  // the earlier value to waitForRun() as the mark to wait from.
  unsigned int doneCount() {
    unsigned int n = 0;
    cmds->GetNrOfDoneEntries(&n);
    return n;
  }
  // Read afresh from the design on each call, so a test sees the colorway as it is after a run and
  // not a pointer kept from before.
  ComPtr<IColorwayHeader> currentColorway() { return reads::currentColorwayOf(reads::colorInfoOf(design.Get()).Get()); }
  // The ASSERT macros return from this function only, which is why it must be void. A failed undo
  // is reported here, but the calling test goes on.
  void undoLast() {
    unsigned int id = 0;
    ASSERT_EQ(cmds->GetLastDoneCmdID(0, &id), S_OK);
    ASSERT_EQ(cmdMgr->UndoCmds(1, &id, view.Get(), design.Get(), 0), S_OK);
    drain();
  }
  // Types a name into the edit and leaves it, as a user does.
  static void typeAndLeave(widgets::CVeyraEdit* edit, const QString& text) {
    edit->setText(text);
    // sendEvent() delivers the event at once, so the edit has handled leaving when this returns,
    // and the event can live on the stack. No real focus change is needed.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &out);
  }
};

// Each name refused in the main package gives its error and records nothing; a name that
// differs only in case is a screen.
TEST_F(AddDialog, ScreenNamesOfTheMainPackage) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  CAddDialog* add = openAdd(d);
  ASSERT_TRUE(add);
  EXPECT_TRUE(add->isVisible());
  EXPECT_TRUE(add->engravingMode());
  QString existing;
  // Finds the first screen name that has a letter, since only such a name can be changed in case
  // further down. Upper and lower forms are equal for "" and "12", so the loop goes on; "Red"
  // gives "RED" and "red", and it stops.
  for (unsigned short i = 0; i < d->GetScreenCount(0) && existing.toUpper() == existing.toLower(); ++i)
    existing = d->GetScreenName(i);
  ASSERT_NE(existing.toUpper(), existing.toLower()) << "a screen named with letters";
  struct Case {
    QString name;
    int error;
  };
  // Two texts from the string table are refused with the same number as an empty name, while an
  // exact duplicate has a number of its own.
  std::vector<Case> cases = {
      {QString(), 4287}, {words::single(157), 4287}, {words::single(158), 4287}, {existing, 4288}};
  // Each character stands between two letters, as in "A*B", so only that character can be the
  // cause of the refusal.
  for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
    cases.push_back({QStringLiteral("A") + c + QStringLiteral("B"), 4287});
  const unsigned int before = doneCount();
  for (const Case& c : cases) {
    // Emptied for each case, so that the comparison below proves exactly one error came from this
    // name and none is left over from the last.
    texts->texts->messages.clear();
    widgets::CVeyraEdit* edit = add->screenPage()->nameEdit();
    edit->setText(c.name);
    EXPECT_FALSE(add->AddFromCurrentPage()) << c.name.toStdString();
    EXPECT_EQ(errors(), std::vector<int>{c.error}) << c.name.toStdString();
    EXPECT_EQ(edit->text(), c.name) << "the typed name stays";
    EXPECT_EQ(edit->selectedText(), c.name) << "selected, to be mended";
  }
  // Refused names must not leave a job waiting either, so pending work is let through before the
  // count is read.
  drain();
  EXPECT_EQ(doneCount(), before);

  // Return in the name edit: the same refusal, and the dialog stays with the name.
  texts->texts->messages.clear();
  // This time the refusal comes through the key event and not through a direct call of
  // AddFromCurrentPage(), so the edit's own handling of Return is covered too.
  widgets::CVeyraEdit* edit = add->screenPage()->nameEdit();
  edit->setText(QStringLiteral("A*"));
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(errors(), std::vector<int>{4287});
  EXPECT_TRUE(add->isVisible()) << "Return on a refused name leaves the dialog open";
  EXPECT_EQ(edit->text(), QStringLiteral("A*"));
  EXPECT_EQ(edit->selectedText(), QStringLiteral("A*"));

  texts->texts->messages.clear();
  // Picks whichever form differs from the stored name: "Red" becomes "RED", and "RED" becomes
  // "red". The letter found above guarantees a difference.
  add->screenPage()->nameEdit()->setText(existing.toUpper() == existing ? existing.toLower() : existing.toUpper());
  EXPECT_TRUE(add->AddFromCurrentPage()) << existing.toStdString() << " " << ::testing::PrintToString(errors());
  EXPECT_EQ(colorInfo->recorder().jobCode(), 1);
  // The job code can be read as soon as the page is accepted, but the command is counted only once
  // the host has run the job, so the wait must come before the count.
  waitForRun(before);
  EXPECT_EQ(doneCount(), before + 1);
}

// OK hands a screen to the window: the host's run gives the design the screen with the page's
// name, shades, colour and virtual flag, the dialog hides, and undo gives back the design.
TEST_F(AddDialog, AScreenIsAJobTheHostRunsAndUndoTakesBack) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  CAddDialog* add = openAdd(d);
  ASSERT_TRUE(add);
  // Taken before anything is handed over; the comparison after undo is made against this state.
  const DesignSnapshot earlier = records();
  CAddScreenPage* page = add->screenPage();
  ASSERT_TRUE(page->colourField());
  // Three different values, so that mixed-up components would show in the read-back.
  ASSERT_EQ(page->colourField()->SetColorXYZ(20.0, 25.0, 60.0), S_OK);
  page->nameEdit()->setText(QStringLiteral("Blue"));
  // Entry 1 of the list is the one that gives the 256 shades read below.
  page->halftoneList()->setCurrentIndex(1);
  page->virtualBox()->setChecked(true);
  const unsigned short screens = d->GetScreenCount(0);
  const unsigned int before = doneCount();
  // The buttons are found by their number as object name. The hiding is checked before the wait,
  // so it must come from the click itself and not from the finished run.
  add->findChild<QPushButton*>(QStringLiteral("6064"))->click();
  EXPECT_FALSE(add->isVisible()) << "OK hides the dialog";
  waitForRun(before);
  ASSERT_EQ(d->GetScreenCount(0), screens + 1);
  // A new screen goes to the end, so its index is the old count: with 4 screens, 0 to 3, the new
  // one is 4.
  const unsigned short s = screens;
  EXPECT_EQ(d->GetScreenName(s), QStringLiteral("Blue"));
  ComPtr<IScreenInfo> info;
  ASSERT_EQ(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), S_OK);
  unsigned short shades = 0;
  info->GetNrOfShades(s, &shades);
  EXPECT_EQ(shades, 256);
  ComPtr<IColorwayColor> colours;
  ASSERT_EQ(currentColorway().As(&colours), S_OK);
  float x = 0, y = 0, z = 0;
  ASSERT_EQ(colours->GetXYZColor(s, &x, &y, &z), S_OK);
  // The colour was set as doubles and comes back as floats, hence a tolerance instead of equality.
  EXPECT_NEAR(x, 20.0f, 1e-3);
  EXPECT_NEAR(y, 25.0f, 1e-3);
  EXPECT_NEAR(z, 60.0f, 1e-3);
  EXPECT_TRUE(IsScreenVirtual(design.Get(), 0, s));
  _ColorKey key;
  ASSERT_EQ(colours->GetColorKey(s, &key), S_OK);
  EXPECT_TRUE(key.bstrName.isEmpty()) << "a colour of no book has no key";

  // One undo has to be enough, because the screen, its colour, its shades and its virtual flag all
  // came from one job. An empty list means the records show no difference.
  undoLast();
  EXPECT_EQ(veyra::test::snapshotDifferences(earlier, records()), QStringList());
}

// The blotch box takes the colorway's blotch colour with two levels; OK sets the blotch (job 2)
// and never adds a screen.
TEST_F(AddDialog, TheBlotchTakesTheColorwaysBlotchColourAndBecomesIt) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  CAddDialog* add = openAdd(d);
  ASSERT_TRUE(add);
  CAddScreenPage* page = add->screenPage();
  ASSERT_TRUE(page->blotchBox()->isEnabled()) << "package 0 without a blotch allows one";
  ComPtr<IColorwayColor> colours;
  ASSERT_EQ(currentColorway().As(&colours), S_OK);
  ComPtr<IBaseColor> blotch;
  // The blotch colour is stored just behind the screens' colours: with 4 screens, 0 to 3, it is
  // colour 4.
  ASSERT_EQ(colours->GetColor(d->GetScreenCount(0), blotch.ReleaseAndGetAddressOf()), S_OK);
  float bx = 0, by = 0, bz = 0;
  blotch->GetXYZ(&bx, &by, &bz);
  // Two clicks tick and untick the box, to show that the page gives back the name edit and the
  // list entry. The third click below leaves it ticked for the rest of the test.
  page->blotchBox()->click();
  page->blotchBox()->click();
  EXPECT_TRUE(page->nameEdit()->isEnabled()) << "unticked";
  EXPECT_EQ(page->halftoneList()->currentIndex(), 1);
  page->blotchBox()->click();
  // While the box is ticked the page fills in a fixed name and locks the edit and the virtual box,
  // so nothing typed by the user can end up in the blotch.
  EXPECT_EQ(page->nameEdit()->text(), words::module(188));
  EXPECT_FALSE(page->nameEdit()->isEnabled());
  EXPECT_EQ(page->halftoneMode(), HalftoneMode_2);
  EXPECT_FALSE(page->virtualBox()->isEnabled());
  // Starts at zero and is filled by the page; it must match the colour read from the colorway
  // before the first click.
  float xyz[3] = {};
  page->colour(xyz);
  EXPECT_NEAR(xyz[0], bx, 1e-3);
  EXPECT_NEAR(xyz[1], by, 1e-3);
  EXPECT_NEAR(xyz[2], bz, 1e-3);

  const unsigned short screens = d->GetScreenCount(0);
  const unsigned int before = doneCount();
  EXPECT_TRUE(add->AddFromCurrentPage());
  EXPECT_EQ(colorInfo->recorder().jobCode(), 2);
  waitForRun(before);
  char on = 0;
  currentColorway()->GetBlotch(&on);
  EXPECT_TRUE(on);
  // The blotch is a flag of the colorway and not a further screen, so the count stays.
  EXPECT_EQ(d->GetScreenCount(0), screens);

  EXPECT_FALSE(page->blotchBox()->isEnabled()) << "a colorway with a blotch allows no other";
  // Disabling a box stops the user but not setChecked(), which still reaches it. The page must
  // therefore answer false by its own rule and not by the tick alone.
  page->blotchBox()->setChecked(true);
  EXPECT_FALSE(page->blotchState());
}

// A name the main package has disables OK and Apply when the name edit is left; a new one
// enables them again.
TEST_F(AddDialog, AnExistingNameDisablesOkAndApply) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  CAddDialog* add = openAdd(d);
  ASSERT_TRUE(add);
  auto* ok = add->findChild<QPushButton*>(QStringLiteral("6064"));
  auto* apply = add->findChild<QPushButton*>(QStringLiteral("6065"));
  // The name is left as well as typed, because the check hangs on leaving the edit. Screen 1 is
  // read from the main package's names.
  typeAndLeave(add->screenPage()->nameEdit(), d->GetScreenName(1));
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_FALSE(apply->isEnabled());
  typeAndLeave(add->screenPage()->nameEdit(), QStringLiteral("Fresh"));
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_TRUE(apply->isEnabled());
}

// In a secondary package the page lists the main package's screens but the first, checks no
// name itself, and a pick keeps its colour and tells whether it is virtual.
TEST_F(AddDialog, ASecondaryPackagePicksAMainScreen) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  // The package is switched before the dialog opens, and the window's own index is asserted so
  // that the test stops if the window has not followed the design.
  ASSERT_EQ(design->SetCurrentPackage(1, 1), S_OK);
  drain();
  ASSERT_EQ(d->GetCurrentPackageIndex(), 1);
  CAddDialog* add = openAdd(d);
  ASSERT_TRUE(add);
  CAddScreenPage* page = add->screenPage();
  EXPECT_FALSE(page->blotchBox()->isEnabled()) << "the blotch belongs to the main package";
  const std::vector<unsigned short> sequence = reads::screenSequence(reads::colorInfoOf(design.Get()).Get(), 0);
  QStringList expected;
  // Starts at 1 to leave out the first screen, so list entry i belongs to sequence[i + 1]. Entry
  // 0, picked below, is therefore sequence[1].
  for (std::size_t i = 1; i < sequence.size(); ++i) expected << d->GetScreenName(sequence[i]);
  QStringList listed;
  for (int i = 0; i < page->existingList()->count(); ++i) listed << page->existingList()->itemText(i);
  EXPECT_EQ(listed, expected);
  ASSERT_GE(page->existingList()->count(), 1);

  page->existingList()->setCurrentIndex(0);
  // Qt sends activated() only for a choice made by the user, so after setCurrentIndex() it has to
  // be emitted by hand.
  emit page->existingList()->activated(0);
  EXPECT_FALSE(page->halftoneList()->isEnabled());
  EXPECT_EQ(page->virtualFlag(), IsScreenVirtual(design.Get(), 0, sequence[1]));
  // An entry the sequence does not cover is no virtual screen and reads nothing.
  page->existingList()->addItem(QStringLiteral("Stale"));
  // The added entry lies one past the sequence: with 5 screens the list has entries 0 to 3, this
  // one is 4, and it would need sequence[5], which does not exist.
  page->existingList()->setCurrentIndex(page->existingList()->count() - 1);
  emit page->existingList()->activated(page->existingList()->count() - 1);
  EXPECT_FALSE(page->virtualFlag());

  texts->texts->messages.clear();
  // The slash would give 4287 in the main package. Here the page passes the name on without an
  // error.
  page->existingList()->setEditText(QStringLiteral("A/B"));
  const unsigned int before = doneCount();
  EXPECT_TRUE(add->AddFromCurrentPage());
  EXPECT_EQ(errors(), std::vector<int>{}) << "the window checks names of a secondary package";
  EXPECT_EQ(colorInfo->recorder().jobCode(), 1);
  waitForRun(before);
}

// Colorway names: empty, duplicate and slash refused; Return ends the dialog after 4294, OK
// leaves it open; Apply adds the colorway and the page proposes the next name.
TEST_F(AddDialog, ColorwayNamesAndApply) {
  CColorInfoDialog* d = show(true);
  ASSERT_TRUE(d);
  // The button toggles the view, so it is clicked only when the flag is set; the test then starts
  // in the colorway view whatever state the window opened in.
  if (d->maskListFlag()) d->findChild<QAbstractButton*>(QStringLiteral("11116"))->click();
  ASSERT_FALSE(d->maskListFlag());
  CAddDialog* add = openAdd(d);
  ASSERT_TRUE(add);
  ASSERT_EQ(add->tabs()->count(), 2);
  add->tabs()->SelectTab(1);
  ASSERT_EQ(add->currentPage(), CAddDialog::ColorwayPage);
  widgets::CVeyraEdit* edit = add->colorwayPage()->nameEdit();
  const QString proposed = edit->text();
  EXPECT_FALSE(proposed.isEmpty());
  for (const auto& [name, error] : std::vector<std::pair<QString, int>>{
           {QString(), 4293}, {d->GetColorwayName(0), 4294}, {QStringLiteral("C/W"), 4293}}) {
    texts->texts->messages.clear();
    edit->setText(name);
    add->findChild<QPushButton*>(QStringLiteral("6064"))->click();
    EXPECT_EQ(errors(), std::vector<int>{error}) << name.toStdString();
    EXPECT_TRUE(add->isVisible()) << "OK stays open on a refused name";
  }
  edit->setText(d->GetColorwayName(0));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_FALSE(add->isVisible()) << "Return ends the dialog whatever the check said";

  add = openAdd(d);
  ASSERT_EQ(add->currentPage(), CAddDialog::ColorwayPage) << "the dialog opens on its own page";
  // The edit fetched before the dialog closed is used again, which relies on the window keeping
  // one dialog and its pages.
  edit->setText(QStringLiteral("CW2"));
  const unsigned int before = doneCount();
  add->findChild<QPushButton*>(QStringLiteral("6065"))->click();
  EXPECT_EQ(colorInfo->recorder().jobCode(), 10);
  EXPECT_TRUE(add->isVisible());
  waitForRun(before);
  auto* combo = d->findChild<QComboBox*>(QStringLiteral("258"));
  // findText() gives -1 when no entry matches, so this says the window's list has taken up the new
  // colorway.
  EXPECT_NE(combo->findText(QStringLiteral("CW2")), -1);
  EXPECT_NE(edit->text(), QStringLiteral("CW2")) << "a new name is proposed";
  EXPECT_FALSE(edit->text().isEmpty());
}

// A page whose colour field is gone answers 5058 and hands nothing over; the dialog stays.
TEST_F(AddDialog, APageWithoutItsColourFieldIs5058) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  CAddDialog* add = openAdd(d);
  ASSERT_TRUE(add);
  delete add->screenPage()->colourField();
  // A fresh name passes the name check, so the missing colour field is the only thing left to
  // refuse.
  add->screenPage()->nameEdit()->setText(QStringLiteral("Fresh"));
  const unsigned int before = doneCount();
  add->findChild<QPushButton*>(QStringLiteral("6064"))->click();
  EXPECT_EQ(errors(), std::vector<int>{5058});
  EXPECT_TRUE(add->isVisible());
  drain();
  EXPECT_EQ(doneCount(), before);
}

// The page sets follow the view; the engraving view while the colorway page is current leaves
// the screen page alone.
TEST_F(AddDialog, PageSetsFollowTheView) {
  CColorInfoDialog* d = show(true);
  ASSERT_TRUE(d);
  if (!d->maskListFlag()) d->findChild<QAbstractButton*>(QStringLiteral("11116"))->click();
  CAddDialog* add = openAdd(d);
  ASSERT_TRUE(add);
  ASSERT_EQ(add->tabs()->count(), 1);
  EXPECT_EQ(add->tabs()->widget(0), static_cast<QWidget*>(add->screenPage()));
  EXPECT_EQ(add->tabs()->tabText(0), words::single(54));
  // The dialog is still open while the view changes, so its tabs have to be exchanged under it.
  d->findChild<QAbstractButton*>(QStringLiteral("11116"))->click();
  ASSERT_FALSE(d->maskListFlag());
  ASSERT_EQ(add->tabs()->count(), 2);
  EXPECT_EQ(add->tabs()->widget(0), static_cast<QWidget*>(add->colourPage()));
  EXPECT_EQ(add->tabs()->tabText(1), words::single(56));
  add->tabs()->SelectTab(1);
  EXPECT_EQ(add->currentPage(), CAddDialog::ColorwayPage);
  // The current colorway page goes away with this click, so the dialog must move to the screen
  // page and not keep a page that is no longer in the tabs.
  d->findChild<QAbstractButton*>(QStringLiteral("11116"))->click();
  EXPECT_EQ(add->currentPage(), CAddDialog::ScreenPage);
  EXPECT_EQ(add->tabs()->count(), 1);
  EXPECT_EQ(add->tabs()->widget(0), static_cast<QWidget*>(add->screenPage()));
  EXPECT_EQ(openAdd(d), add) << "made once and kept";
}

// The buttons under the tabs by the kind of the current page's item, view and mode; the tab
// picture of 0x6CF.
TEST_F(AddDialog, TheButtonsFollowTheCurrentItemsKind) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->maskListFlag());
  QWidget* b56 = d->findChild<QWidget*>(QStringLiteral("6056"));
  QWidget* b58 = d->findChild<QWidget*>(QStringLiteral("6058"));
  QWidget* b61 = d->findChild<QWidget*>(QStringLiteral("6061"));
  struct Case {
    int kind, p56, p58, p61;
  };
  // Kind 4096 and kind 1 differ in all three pictures; the other two kinds mix them. Kind 256, for
  // example, has 6056 and 6061 as for 4096, but 6058 as for 1.
  for (const Case& c : std::vector<Case>{
           {16, 11125, 11126, 205}, {4096, 11125, 11126, 11124}, {256, 11125, 204, 11124}, {1, 203, 204, 205}}) {
    // Called directly, so each kind can be tried without the design having to hold such an item.
    d->OnPageSelectionKind(c.kind, d->GetCurrentPackageIndex());
    EXPECT_EQ(d->pictureOf(b56), c.p56) << c.kind;
    EXPECT_EQ(d->pictureOf(b58), c.p58) << c.kind;
    EXPECT_EQ(d->pictureOf(b61), c.p61) << c.kind;
  }
  // Puts 11126 on button 6058 first. Kind 1 would change it to 204, so the picture staying the
  // same below shows that the later calls were ignored.
  d->OnPageSelectionKind(4096, d->GetCurrentPackageIndex());
  d->OnPageSelectionKind(65536, d->GetCurrentPackageIndex());
  EXPECT_EQ(d->pictureOf(b58), 11126) << "another kind changes nothing";
  d->OnPageSelectionKind(1, 1);
  EXPECT_EQ(d->pictureOf(b58), 11126) << "another package's kind changes nothing";

  d->OnPageToggled(1, true);
  // The tab is looked up through its package dialog, as a tab's position need not be the package's
  // number.
  EXPECT_EQ(d->tabs()->TabImage(d->tabs()->positionOf(d->packageDialog(1))), 1);
  d->OnPageToggled(1, false);
  EXPECT_EQ(d->tabs()->TabImage(d->tabs()->positionOf(d->packageDialog(1))), 2);
  d->OnPageToggled(7, true);  // no tab: nothing
}

// In this view button 6056 has two pictures: 221 for kind 1, and 220 for the kinds 16, 256 and
// 4096.
TEST_F(AddDialog, TheColorwayViewHasButton6056Alone) {
  CColorInfoDialog* d = show(true);
  ASSERT_TRUE(d);
  if (d->maskListFlag()) d->findChild<QAbstractButton*>(QStringLiteral("11116"))->click();
  QWidget* b56 = d->findChild<QWidget*>(QStringLiteral("6056"));
  d->OnPageSelectionKind(1, 0);
  EXPECT_EQ(d->pictureOf(b56), 221);
  for (int kind : {16, 256, 4096}) {
    // Goes back to kind 1 and so to picture 221 in each round; otherwise a 220 left from the round
    // before would pass the check.
    d->OnPageSelectionKind(1, 0);
    d->OnPageSelectionKind(kind, 0);
    EXPECT_EQ(d->pictureOf(b56), 220) << kind;
  }
}

TEST(AddDialogRules, ForbiddenCharactersAndPatternsAndProperties) {
  for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
    EXPECT_TRUE(ContainsForbiddenCharacter(QStringLiteral("a") + c)) << QString(c).toStdString();
  EXPECT_FALSE(ContainsForbiddenCharacter(QStringLiteral("Blue 2-a.b")));
  EXPECT_EQ(searchPattern(QStringLiteral("Re*")), QStringLiteral("Re%"));
  // An underscore and a backslash get a backslash in front, so they stand for themselves in the
  // pattern; the percent sign is left as it is and still matches a run.
  EXPECT_EQ(searchPattern(QStringLiteral("a_b\\c%")), QStringLiteral("a\\_b\\\\c%")) << "only * and % match runs";
  // Numbers 0 and 9 both give 299 plus the number. 100 is a case apart, and 10, just past the run,
  // gives 0 for no text.
  EXPECT_EQ(propertyTextNumber(0), 299);
  EXPECT_EQ(propertyTextNumber(9), 308);
  EXPECT_EQ(propertyTextNumber(100), 309);
  EXPECT_EQ(propertyTextNumber(10), 0);
  QString book, colour;
  // The split is at the first colon, so a colour name may hold colons itself. A text without one
  // is refused.
  EXPECT_TRUE(splitClipboardName(QStringLiteral("Fab:A:1"), &book, &colour));
  EXPECT_EQ(book, QStringLiteral("Fab"));
  EXPECT_EQ(colour, QStringLiteral("A:1"));
  EXPECT_FALSE(splitClipboardName(QStringLiteral("Plain"), &book, &colour));
}

}  // namespace
}  // namespace veyra::colorinfo::test
