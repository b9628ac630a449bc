// The browser's single colours on the real database: the selection (picker, event 108, the
// panel's buttons), the edit panel's append, insert and apply with their name rules and
// properties, deletes with their questions, copies to the clipboard and into another book,
// dropped colours and their names, the trash's questions and the context menu's rules.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <thread>

#include "funclib/colour_conversion/colour_space.h"
#include "prompts_fixture.h"
#include "settings/managers/color_model_manager.h"
#include "testsupport/color_picker_fake.h"
#include "ui/colourbooks/browser_order.h"
#include "ui/colourbooks/color_clipboard.h"
#include "ui/colourbooks/edit_panel.h"
#include "ui/colourbooks/swatchery_texts.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::swatchery::test {
namespace {

// Observer that keeps the names of clicked colours in order of arrival, so a test can check both
// which colours were announced and how often.
class Listener : public ComObject<Listener, CQVErrorImpl, CObserverImpl<Listener>> {
 public:
  QStringList clicked;
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char* data, int) override {
    // The payload arrives as raw bytes and is read as a _structColor only for this event. Other
    // events, and a click without data, are answered with S_OK and leave the list alone.
    if (e == ObserverEvent_ColorBookColorClicked && data)
      clicked << reinterpret_cast<const _structColor*>(data)->bstrColorName;
    return S_OK;
  }
};

// Adds to the prompt fixture what the editing tests share: books with chosen colour names, a
// selection made as by mouse, and a published clipboard.
class EditingTest : public PromptedTest {
 protected:
  // The picker and the clipboard are handed over through free functions, not held by the fixture
  // alone, so they are released here, before the base takes down the rest. The calls are also made
  // when a test published neither.
  void TearDown() override {
    DllReleaseColorPicker();
    DllReleaseColorClipboard();
    clipboard = nullptr;
    PromptedTest::TearDown();
  }
  // Creates a book and fills it in the given order, each colour with the same XYZ of 20, 21, 22
  // and properties 0, so only the names differ. A failed ASSERT leaves this helper but not the
  // calling test.
  void named(const QString& setName, const QStringList& colourNames) {
    ASSERT_EQ(set->AddColorBook(setName, 0), S_OK);
    for (const QString& n : colourNames) {
      long id = 0;
      ASSERT_EQ(set->AddColor(setName, ColorSetType_Book, n, 20, 21, 22, 0, 0, &id), S_OK);
    }
  }
  // Selects exactly the given blocks and then reports one press to the window. The indices must be
  // those of existing blocks, as they go into the list unchecked.
  void select(CColorViewDialog* w, std::initializer_list<long> blocks) {
    auto* grid = w->grid();
    // Clears what an earlier call selected; without it the old blocks would stay in the new
    // selection.
    w->gridControl()->put_Sel(-1);
    for (const long b : blocks) {
      // put_Sel selects one block; the others join as a Ctrl click would.
      auto& list = const_cast<controls::colour_blocks::TessalyGrid&>(grid->grid()).list;
      list[std::size_t(b)].selected = 1;
    }
    // Setting the flags only changes the grid's data. This call is what makes the window react,
    // once for the whole selection, however many blocks it has.
    grid->blockPressed();
  }
  void publishClipboard() {
    ASSERT_EQ(createInstance<IColorClipboard>(GUID::parse("{BCCE90F4-321C-4763-8EBE-BA3C11802CB2}"),
                                              clipboard.ReleaseAndGetAddressOf()),
              S_OK);
    DllSetColorClipboard(clipboard.Get());
    // As the program does right after publishing it: the card and the hidden window.
    ASSERT_EQ(clipboard->SetPrinterMgr(nullptr), S_OK);
  }
  // Empty until publishClipboard has run. The copy test uses it to add colours directly and to
  // reach the clipboard's own window.
  ComPtr<IColorClipboard> clipboard;
};

// The default name of a new colour is the book's name, a dash and this number. The cases below fix
// which names count towards the largest number.
TEST(NextNumber, LargestAfterThePrefixPlusOne) {
  const auto colours = [](std::initializer_list<const char*> names) {
    QList<_structColor> out;
    for (const char* n : names) {
      _structColor c;
      c.bstrColorName = QString::fromLatin1(n);
      out << c;
    }
    return out;
  };
  const QString book = QStringLiteral("Book");
  // "Book-x" has no digits after the dash and adds nothing, so the largest is 7 and the result 8.
  // The gap between 1 and 7 is not filled.
  EXPECT_EQ(nextColourNumber(colours({"Book-1", "Book-7", "Book-x"}), book), 8);
  EXPECT_EQ(nextColourNumber(colours({"Other-3", "Book"}), book), 1) << "no name holds the prefix";
  // The result comes from "Book-3" alone: 3 + 1 = 4. Had the 12 counted, it would be 13.
  EXPECT_EQ(nextColourNumber(colours({"My Book-12", "Book-3"}), book), 4)
      << "read from the prefix's length on: \"My Book-12\" gives \"k-12\", 0";
  EXPECT_EQ(nextColourNumber(colours({"Book- 5a"}), book), 6) << "blanks skipped, digits up to the first other";
}

// Follows one selection to its three receivers: the picker, the observers of the manager and the
// edit panel. It also shows how a selection of several blocks is treated with and without the
// panel.
TEST_F(EditingTest, SelectionTellsThePickerTheObserversAndThePanel) {
  named(QStringLiteral("B"), {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
  auto picker = makeComObject<veyra::test::FakeColorPicker>();
  DllSetColorPicker(picker.Get());
  auto listener = makeComObject<Listener>();
  listener->AddObserverTo(manager.Get(), 0);
  CColorViewDialog* w = open(QStringLiteral("B"));
  ASSERT_TRUE(w);
  select(w, {1});
  EXPECT_EQ(w->currentIndex(), 1);
  // Comparing the whole list proves that one press makes one call to the picker, and that clearing
  // the selection beforehand makes none.
  EXPECT_EQ(picker->calls, QStringList{QStringLiteral("SetColorXYZAndPickTarget")});
  EXPECT_EQ(picker->name, QStringLiteral("Two"));
  EXPECT_EQ(picker->setName, QStringLiteral("B"));
  EXPECT_EQ(listener->clicked, QStringList{QStringLiteral("Two")});
  // Two blocks without a panel: the first the grid reports (from its current block on) is
  // taken as one.
  select(w, {0, 2});
  // Blocks 0 and 2 are selected, so a search from the start of the list would have given 0.
  EXPECT_EQ(w->currentIndex(), 2);
  EXPECT_EQ(listener->clicked.size(), 2);
  // With the panel (a double click opens it): two blocks only switch its buttons off.
  select(w, {2});
  w->grid()->blockDoubleClicked(2);
  // Lets pending events run, so that the panel is there when it is fetched.
  settle();
  CColorBookEditDialog* panel = w->editPanel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->nameEdit()->text(), QStringLiteral("Three"));
  // Buttons are found by their id: 226 appends, 228 inserts before the current colour and 229
  // applies the fields to it.
  EXPECT_TRUE(panel->button(229)->isEnabled());
  select(w, {0, 1});
  // The window keeps colour 2 as its current one although blocks 0 and 1 are selected now, and the
  // count staying at 3 shows that nobody was told of the pair.
  EXPECT_EQ(w->currentIndex(), 2);
  EXPECT_FALSE(panel->button(228)->isEnabled());
  EXPECT_FALSE(panel->button(229)->isEnabled());
  EXPECT_EQ(listener->clicked.size(), 3);
  listener->RemoveObserverFrom(manager.Get(), 1);
}

// Runs through one book step by step, and each step builds on the list left by the one before. The
// texts' record also grows through the whole test, which is why a later check expects 32 twice.
TEST_F(EditingTest, PanelAppendsInsertsAndApplies) {
  named(QStringLiteral("Book"), {QStringLiteral("Book-1"), QStringLiteral("Book-7"), QStringLiteral("Book-x")});
  CColorViewDialog* w = open(QStringLiteral("Book"));
  ASSERT_TRUE(w);
  w->gridControl()->put_Sel(-1);
  // The grid's selection and the window's current index are separate, so both are cleared to reach
  // the state without a current entry.
  w->setCurrentIndex(-1);
  // Command 32774 opens the edit panel.
  w->runCommand(32774);
  CColorBookEditDialog* p = w->editPanel();
  ASSERT_TRUE(p && p->isVisible());
  EXPECT_EQ(p->bookEdit()->text(), QStringLiteral("Book"));
  // The largest number in the book is 7, from "Book-7", so the panel offers 8.
  EXPECT_EQ(p->nameEdit()->text(), QStringLiteral("Book-8"));
  EXPECT_FALSE(p->button(228)->isEnabled()) << "no current entry";
  p->button(226)->click();
  EXPECT_EQ(namesOf(QStringLiteral("Book")).last(), QStringLiteral("Book-8"));
  EXPECT_EQ(w->entries().size(), 4u);
  // The window must hold the id the database gave the new row, not a placeholder. The row was
  // added last, so its id is the largest.
  EXPECT_EQ(w->colours().last().lngID, q(QStringLiteral("SELECT MAX(color_id) FROM colors")).toLong());
  EXPECT_EQ(p->nameEdit()->text(), QStringLiteral("Book-9")) << "the next default name";
  // A taken name: warning 32, nothing appended.
  p->nameEdit()->setText(QStringLiteral("Book-1"));
  p->button(226)->click();
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")), std::vector<int>{32});
  EXPECT_EQ(w->entries().size(), 4u);
  // Refused names: text 217 for the colour's, 216 for an empty book field.
  p->nameEdit()->setText(QStringLiteral("it's"));
  p->button(226)->click();
  EXPECT_EQ(texts->messages.back().kind, QStringLiteral("custom"));
  EXPECT_TRUE(texts->messages.back().text.startsWith(QStringLiteral("[217]")));
  p->nameEdit()->setText(QStringLiteral("Fine"));
  p->bookEdit()->clear();
  p->button(226)->click();
  EXPECT_TRUE(texts->messages.back().text.startsWith(QStringLiteral("[216]")));
  EXPECT_EQ(w->entries().size(), 4u);
  // Insert before entry 1, then Apply over it.
  select(w, {1});
  ASSERT_TRUE(p->button(228)->isEnabled());
  EXPECT_EQ(p->nameEdit()->text(), QStringLiteral("Book-7"));
  p->nameEdit()->setText(QStringLiteral("Inserted"));
  p->button(228)->click();
  // The new colour takes index 1 and "Book-7" moves to 2, in the stored order as well as in the
  // window.
  EXPECT_EQ(namesOf(QStringLiteral("Book")),
            (QStringList{QStringLiteral("Book-1"), QStringLiteral("Inserted"), QStringLiteral("Book-7"),
                         QStringLiteral("Book-x"), QStringLiteral("Book-8")}));
  EXPECT_EQ(drag::readText(w->entries()[1].colourName), QStringLiteral("Inserted"));
  // The index stays at 1 and so now means the inserted colour. The Apply that follows therefore
  // renames "Inserted" and leaves "Book-7" alone.
  EXPECT_EQ(w->currentIndex(), 1);
  p->nameEdit()->setText(QStringLiteral("Renamed"));
  p->propertiesList()->setCurrentIndex(10);
  p->button(229)->click();
  EXPECT_EQ(namesOf(QStringLiteral("Book"))[1], QStringLiteral("Renamed"));
  EXPECT_EQ(w->colours()[1].lngProperties, 100) << "the last item stands for 100";
  // The old name is gone from the table, so Apply changed the row and did not add a second one
  // beside it.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM colors WHERE color_name = 'Inserted'")), QStringLiteral("0"));
  // Insert with a taken name: warning 32, the list unchanged.
  p->nameEdit()->setText(QStringLiteral("Book-x"));
  p->button(228)->click();
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")), (std::vector<int>{32, 32}));
  EXPECT_EQ(w->entries().size(), 5u);
}

// Question 90 comes up when the stored colour no longer matches what the window loaded. Cancel, No
// and Yes are tried in turn, and one Apply in between must ask nothing.
TEST_F(EditingTest, ApplyingOverAColourAnotherWorkstationChangedSinceAsksReloadOrOverwrite) {
  named(QStringLiteral("Book"), {QStringLiteral("Book-1"), QStringLiteral("Book-7")});
  CColorViewDialog* w = open(QStringLiteral("Book"));
  ASSERT_TRUE(w);
  w->runCommand(32774);
  CColorBookEditDialog* p = w->editPanel();
  ASSERT_TRUE(p && p->isVisible());
  // Another workstation: a store and a connection of its own (its own thread here).
  const auto elsewhere = [&](double x) {
    std::thread([&] {
      const ComPtr<IColorSet> other = createInstance<IColorSet>(CLSID_ColorSet);
      EXPECT_EQ(other->UpdateColor(QStringLiteral("Book"), ColorSetType_Book, QStringLiteral("Book-7"),
                                   QStringLiteral("Book-7"), x, 21, 22, 0, 0),
                S_OK);
    }).join();
  };
  // Reads the value from the table itself, because the window's own copy may be out of date, which
  // is the point of the test.
  const auto storedX = [&] {
    return q(QStringLiteral("SELECT color_x FROM colors WHERE color_name = 'Book-7'")).trimmed().toDouble();
  };
  // The order matters: the window must have loaded and selected the colour before it changes
  // elsewhere, or there would be no difference to ask about.
  select(w, {1});
  elsewhere(30);
  p->propertiesList()->setCurrentIndex(10);
  // The answers are used up in order: Cancel for the first click, No for the second. That the
  // second click asks again shows that Cancel leaves the window with its old copy.
  texts->answers = {IDCANCEL, IDNO};
  p->button(229)->click();
  p->button(229)->click();
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), (std::vector<int>{90, 90}));
  EXPECT_EQ(storedX(), 30.0) << "the other workstation's change was overwritten";
  EXPECT_EQ(q(QStringLiteral("SELECT color_properties FROM colors WHERE color_name = 'Book-7'")).trimmed(),
            QStringLiteral("0"));
  ASSERT_EQ(w->colours().size(), 2);
  // The window started with 20 and now shows the 30 written elsewhere, so No threw away the edit
  // and loaded the book again.
  EXPECT_EQ(w->colours()[1].dblX, 30.0) << "No shows the stored book";

  // The book was reloaded, so the colour is selected afresh and the properties are chosen once
  // more before applying.
  select(w, {1});
  p->propertiesList()->setCurrentIndex(10);
  p->button(229)->click();
  EXPECT_EQ(texts->numbers(QStringLiteral("question")).size(), 2u) << "nothing changed elsewhere since";
  EXPECT_EQ(w->colours()[1].lngProperties, 100);
  elsewhere(40);
  p->propertiesList()->setCurrentIndex(0);
  texts->answers = {IDYES};
  p->button(229)->click();
  EXPECT_EQ(texts->numbers(QStringLiteral("question")).size(), 3u);
  // The question carries the name of the colour in dispute.
  EXPECT_EQ(texts->messages.back().text, QStringLiteral("Book-7"));
  EXPECT_EQ(storedX(), w->colours()[1].dblX) << "Yes stores the window's colour";
}

// The same conflict with the row gone instead of changed, which asks question 91. Here Yes has to
// create the colour again and No has to drop it from the window.
TEST_F(EditingTest, ApplyingOverAColourAnotherWorkstationDeletedAsksWhetherToStoreItAgain) {
  named(QStringLiteral("Book"), {QStringLiteral("Book-1"), QStringLiteral("Book-7")});
  CColorViewDialog* w = open(QStringLiteral("Book"));
  ASSERT_TRUE(w);
  w->runCommand(32774);
  CColorBookEditDialog* p = w->editPanel();
  ASSERT_TRUE(p && p->isVisible());
  const auto deleteElsewhere = [&] {
    std::thread([&] {
      const ComPtr<IColorSet> other = createInstance<IColorSet>(CLSID_ColorSet);
      EXPECT_EQ(other->DeleteColors(QStringLiteral("Book"), ColorSetType_Book, QStringLiteral("Book-7")), S_OK);
    }).join();
  };
  // Gives an empty string when the row does not exist and its properties when it does, so one
  // query tells both whether the colour is stored and with what.
  const auto storedProperties = [&] {
    return q(QStringLiteral("SELECT color_properties FROM colors WHERE color_name = 'Book-7'")).trimmed();
  };
  select(w, {1});
  deleteElsewhere();
  p->propertiesList()->setCurrentIndex(10);
  texts->answers = {IDCANCEL, IDYES};
  p->button(229)->click();
  EXPECT_EQ(storedProperties(), QString()) << "Cancel stores nothing";
  p->button(229)->click();
  EXPECT_EQ(storedProperties(), QStringLiteral("100")) << "Yes stores it again";
  ASSERT_EQ(w->colours().size(), 2);
  EXPECT_EQ(w->colours()[1].lngProperties, 100);

  // The stored colour under its new id: a second apply asks nothing.
  p->propertiesList()->setCurrentIndex(0);
  p->button(229)->click();
  EXPECT_EQ(storedProperties(), QStringLiteral("0"));
  // Deletes the colour stored again above, so its new row can go missing in the same way as the
  // first.
  deleteElsewhere();
  p->propertiesList()->setCurrentIndex(10);
  texts->answers = {IDNO};
  p->button(229)->click();
  EXPECT_EQ(storedProperties(), QString());
  EXPECT_EQ(w->colours().size(), 1) << "No shows the stored book";
  // Three questions for four clicks: Cancel, Yes and No. The Apply straight after Yes asked
  // nothing, because the window then knew the new row.
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), (std::vector<int>{91, 91, 91}));
  EXPECT_EQ(texts->messages.back().text, QStringLiteral("Book-7"));
}

TEST_F(EditingTest, PanelPropertiesAndColourModel) {
  named(QStringLiteral("Book"), {QStringLiteral("A")});
  CColorViewDialog* w = open(QStringLiteral("Book"));
  ASSERT_TRUE(w);
  w->showEditPanel();
  CColorBookEditDialog* p = w->editPanel();
  ASSERT_TRUE(p);
  // The second properties item makes the colour white.
  p->propertiesChosen(1);
  // White in Lab is L 100 with a and b at 0. It goes through the same conversion the panel's XYZ
  // is compared with, so no fixed XYZ numbers are needed.
  const float white[3] = {100, 0, 0};
  float xyz[3];
  LabToXYZ(white, xyz);
  EXPECT_FLOAT_EQ(p->xyz()[0], xyz[0]);
  EXPECT_FLOAT_EQ(p->xyz()[1], xyz[1]);
  EXPECT_EQ(p->valueEdit(0)->text(), QStringLiteral("100.0"));
  EXPECT_EQ(p->caption(0)->text(), QStringLiteral("L:"));
  // Another colour in the field: the properties go back to the first item.
  p->propertiesList()->setCurrentIndex(1);
  p->colourField()->SetColorXYZ(30.0, 20.0, 10.0);
  // The test calls the handler itself after setting the field, standing in for the notice of a
  // change made by the user.
  p->colourChanged();
  EXPECT_EQ(p->propertiesList()->currentIndex(), 0);
  // Lab to RGB: relabelled, the same colour as R, G, B.
  // Without a settings store the manager changes in memory and tells nobody: the panel gets
  // the event as the store's change would send it.
  GColorModelManager::Instance()->SetColorModel(ColorModel_RGB);
  p->InformedAction(0, ObserverEvent_ColorModelChanged, nullptr, 0);
  EXPECT_EQ(p->caption(0)->text(), QStringLiteral("R:"));
  EXPECT_EQ(p->caption(2)->text(), QStringLiteral("B:"));
  float rgb[3];
  const std::array<float, 3> kept = p->xyz();
  XYZToRGB(kept.data(), rgb);
  // A value shown to one decimal can be off by up to 0.05 from rounding; the little above that
  // leaves room for float arithmetic.
  EXPECT_NEAR(p->valueEdit(0)->text().toDouble(), rgb[0], 0.051);
  // The manager is one shared instance, so the model is set back to Lab for whatever runs next,
  // besides checking the way back.
  GColorModelManager::Instance()->SetColorModel(ColorModel_LAB);
  p->InformedAction(0, ObserverEvent_ColorModelChanged, nullptr, 0);
  EXPECT_EQ(p->caption(1)->text(), QStringLiteral("a:"));
}

// Digits typed into a value field, as a user edits it (click, End, BackSpace, digits), are the
// appended colour's in every colour model; the other two values stay as shown.
TEST_F(EditingTest, TypedValuesAreTheAppendedColoursInEveryColourModel) {
  named(QStringLiteral("Book"), {QStringLiteral("A")});
  CColorViewDialog* w = open(QStringLiteral("Book"));
  ASSERT_TRUE(w);
  w->gridControl()->put_Sel(-1);
  w->setCurrentIndex(-1);
  w->runCommand(32774);
  CColorBookEditDialog* p = w->editPanel();
  ASSERT_TRUE(p && p->isVisible());
  // Pairs a colour model with the conversion from XYZ into it, so the stored colour can be read
  // back in the units that were typed.
  struct Case {
    _EColorModel model;
    void (*convert)(const float*, float*);
  };
  const Case cases[] = {{ColorModel_LAB, &XYZToLab},
                        {ColorModel_RGB, static_cast<void (*)(const float*, float*)>(&XYZToRGB)},
                        {ColorModel_LCH, &XYZToLch}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.model));
    GColorModelManager::Instance()->SetColorModel(c.model);
    p->InformedAction(0, ObserverEvent_ColorModelChanged, nullptr, 0);
    p->colourField()->SetColorXYZ(30.0, 20.0, 10.0);
    p->colourChanged();
    // Read before typing starts, because these shown values are what the stored colour must still
    // have afterwards.
    const double second = p->valueEdit(1)->text().toDouble(), third = p->valueEdit(2)->text().toDouble();
    widgets::CVeyraEdit* first = p->valueEdit(0);
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::keyClick(first, Qt::Key_End);
    // With the cursor at the end, five presses clear a value as long as "100.0", so the typed 30
    // stands alone in the field.
    for (int i = 0; i < 5; ++i) QTest::keyClick(first, Qt::Key_Backspace);
    QTest::keyClicks(first, QStringLiteral("30"));
    // Each round needs a name of its own, "Typed 1" to "Typed 3", since a taken name would be
    // refused and nothing appended.
    p->nameEdit()->setText(QStringLiteral("Typed %1").arg(++n));
    QTest::mouseClick(p->button(226), Qt::LeftButton);
    // Stops here if the append did not happen; otherwise the last colour would be one from an
    // earlier round and the checks below would judge the wrong values.
    ASSERT_EQ(w->colours().last().bstrColorName, QStringLiteral("Typed %1").arg(n));
    const _structColor& stored = w->colours().last();
    const float xyz[3] = {float(stored.dblX), float(stored.dblY), float(stored.dblZ)};
    float values[3];
    c.convert(xyz, values);
    EXPECT_NEAR(values[0], 30.0, 0.1) << "the typed value was not taken";
    // The tolerance covers the rounding of the shown value and the way through XYZ and back.
    EXPECT_NEAR(values[1], second, 0.1);
    EXPECT_NEAR(values[2], third, 0.1);
  }
  GColorModelManager::Instance()->SetColorModel(ColorModel_LAB);
}

// Covers the ways a colour can be deleted: the selection by command 32785, the trash, the Delete
// key and the whole book by command 32780.
TEST_F(EditingTest, DeletesAskFirst) {
  named(QStringLiteral("B"), {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4")});
  CColorViewDialog* w = open(QStringLiteral("B"));
  ASSERT_TRUE(w);
  select(w, {1, 2});
  texts->answers = {IDCANCEL};
  w->runCommand(32785);
  EXPECT_EQ(texts->numbers(QStringLiteral("confirmation")), std::vector<int>{1});
  EXPECT_EQ(count("colors"), QStringLiteral("4"));
  // The selection survives the cancelled question, so the same command now removes the same two
  // colours, A2 and A3.
  texts->answers = {IDOK};
  w->runCommand(32785);
  EXPECT_EQ(namesOf(QStringLiteral("B")), (QStringList{QStringLiteral("A1"), QStringLiteral("A4")}));
  EXPECT_EQ(w->entries().size(), 2u);
  EXPECT_EQ(w->currentIndex(), 1) << "the current index stays within the list";
  // The trash asks the window; a read-only book refuses it and the Delete key.
  int allowed = -1;
  EXPECT_EQ(w->OnQueryRemoveItem(&allowed), S_OK);
  EXPECT_EQ(allowed, 1);
  ASSERT_EQ(set->SetReadOnly(QStringLiteral("B"), ColorSetType_Book, 1), S_OK);
  // The book was locked in the store, past the window, so the window has to load it again before
  // it can act on the lock.
  w->reloadColors();
  w->OnQueryRemoveItem(&allowed);
  EXPECT_EQ(allowed, 0);
  select(w, {0});
  // Empties the record so the check below shows that the Delete key was refused without even a
  // question.
  texts->messages.clear();
  w->grid()->deleteKey(0, 0);
  EXPECT_TRUE(texts->messages.empty());
  EXPECT_EQ(count("colors"), QStringLiteral("2"));
  ASSERT_EQ(set->SetReadOnly(QStringLiteral("B"), ColorSetType_Book, 0), S_OK);
  w->reloadColors();
  // Delete all: No keeps them, Yes empties the book.
  texts->answers = {IDNO};
  w->runCommand(32780);
  EXPECT_EQ(texts->messages.back().buttons, 0x104u);
  EXPECT_EQ(count("colors"), QStringLiteral("2"));
  texts->answers = {IDYES};
  w->runCommand(32780);
  EXPECT_EQ(count("colors"), QStringLiteral("0"));
  EXPECT_TRUE(w->entries().empty());
  // An empty book has no current colour, so the index falls back to -1 and not to 0.
  EXPECT_EQ(w->currentIndex(), -1);
}

// A book and a card may share a name, so every write has to go by name and type together. Both are
// called K here, and only the card is opened.
TEST_F(EditingTest, ACardsWindowWritesToTheCardNotToABookOfItsName) {
  book(QStringLiteral("K"), 2);
  book(QStringLiteral("K"), 3, ColorSetType_Card);
  CColorViewDialog* w = open(QStringLiteral("K"), ColorSetType_Card);
  ASSERT_TRUE(w);
  w->applyRowsCols(4, 6);
  // Each line is type and rows. The card, type 1, took the 4 rows; the book, type 0, kept its 5.
  EXPECT_EQ(q(QStringLiteral("SELECT colorset_type, colorset_rows FROM colorsets ORDER BY colorset_type")),
            QStringLiteral("0|5\n1|4"));
  texts->answers = {IDYES};
  w->runCommand(32780);
  EXPECT_EQ(namesOf(QStringLiteral("K")).size(), 2) << "the book keeps its colours";
  EXPECT_TRUE(namesOf(QStringLiteral("K"), ColorSetType_Card).isEmpty());
}

TEST_F(EditingTest, CopiesToTheClipboardAndIntoAnotherBook) {
  publishClipboard();
  named(QStringLiteral("B"), {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")});
  named(QStringLiteral("T"), {QStringLiteral("A1"), QStringLiteral("A3")});
  named(QStringLiteral("Locked"), {});
  ASSERT_EQ(set->SetReadOnly(QStringLiteral("Locked"), ColorSetType_Book, 1), S_OK);
  CColorViewDialog* w = open(QStringLiteral("B"));
  CColorViewDialog* target = open(QStringLiteral("T"));
  ASSERT_TRUE(w && target);
  // Has the window's questions answered by the fixture, so that its choice of a target book is
  // taken from chosenBook.
  script(w);
  select(w, {0});
  w->runCommand(32776);
  // The clipboard is stored as a card, and a copied colour is named after its book and itself,
  // joined by a colon.
  EXPECT_EQ(namesOf(QStringLiteral("Clipboard"), ColorSetType_Card), QStringList{QStringLiteral("B:A1")});
  // All three into T, which holds two of the names: one added, warning 32 once; T's window
  // follows.
  chosenBook = QStringLiteral("T");
  // Command 32792 copies the whole book whatever is selected: only A1 is selected, yet A2 arrives
  // in T.
  w->runCommand(32792);
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")), std::vector<int>{32});
  EXPECT_EQ(namesOf(QStringLiteral("T")),
            (QStringList{QStringLiteral("A1"), QStringLiteral("A3"), QStringLiteral("A2")}));
  EXPECT_EQ(target->entries().size(), 3u);
  // The window's own book as the target: info 27 is all that follows.
  chosenBook = QStringLiteral("B");
  w->runCommand(32792);
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{27});
  chosenBook = QStringLiteral("Locked");
  w->runCommand(32791);
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")), (std::vector<int>{32, 31}));
  // From the clipboard: "B:A1" goes in as "A1"; a name with two colons is skipped with 26.
  auto* clip = static_cast<CColorClipboard*>(clipboard.Get());
  _structColor odd;
  odd.bstrColorSetName = QStringLiteral("Clipboard");
  odd.bstrColorName = QStringLiteral("x:y:z");
  // The odd name now lies beside "B:A1", so the copy below meets one name it can split and one it
  // can't, and must still carry over the first.
  ASSERT_EQ(clipboard->AddColor(&odd), S_OK);
  CColorViewDialog* c = clip->window();
  ASSERT_TRUE(c);
  script(c);
  ASSERT_EQ(set->AddColorBook(QStringLiteral("New"), 0), S_OK);
  chosenBook = QStringLiteral("New");
  c->runCommand(32792);
  EXPECT_EQ(namesOf(QStringLiteral("New")), QStringList{QStringLiteral("A1")});
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), (std::vector<int>{27, 26}));
}

// Drops the same entry again and again with a different name or book state. A drop stores a colour
// only once it has a name that is allowed and not yet taken.
TEST_F(EditingTest, DroppedColoursGetAName) {
  named(QStringLiteral("B"), {QStringLiteral("B-4")});
  CColorViewDialog* w = open(QStringLiteral("B"));
  ASSERT_TRUE(w);
  ColorEntry e;
  drag::writeText(e.bookName, QStringLiteral("Elsewhere"));
  drag::writeText(e.colourName, QStringLiteral("what?"));
  e.x = 30, e.y = 31, e.z = 32;
  // A name the rule refuses: asked first, prefilled with B-5; Cancel stores nothing.
  w->grid()->dropped(e);
  // The question mark makes the name unfit. The suggestion follows the panel's numbering: the
  // largest in the book is 4, so B-5. With no answer lined up in names, the question counts as
  // cancelled.
  EXPECT_EQ(prompted, QStringList{QStringLiteral("B-5")});
  EXPECT_EQ(labels, QStringList{resourceString(32887)});
  EXPECT_EQ(count("colors"), QStringLiteral("1"));
  names = {QStringLiteral("Dropped")};
  w->grid()->dropped(e);
  EXPECT_EQ(namesOf(QStringLiteral("B")), (QStringList{QStringLiteral("B-4"), QStringLiteral("Dropped")}));
  // A taken name: asked once more with text 32888.
  drag::writeText(e.colourName, QStringLiteral("Dropped"));
  names = {QStringLiteral("Dropped 2")};
  w->grid()->dropped(e);
  EXPECT_EQ(labels.last(), resourceString(32888));
  EXPECT_EQ(namesOf(QStringLiteral("B")).last(), QStringLiteral("Dropped 2"));
  EXPECT_EQ(w->entries().size(), 3u);
  // A read-only book: warning 31.
  ASSERT_EQ(set->SetReadOnly(QStringLiteral("B"), ColorSetType_Book, 1), S_OK);
  w->reloadColors();
  w->grid()->dropped(e);
  // The entry still carries the taken name "Dropped", yet 31 is the only warning recorded.
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")), std::vector<int>{31});
}

// Which menu entries are on depends on how many blocks are selected: none, one or two.
TEST_F(EditingTest, ContextMenuRules) {
  named(QStringLiteral("B"), {QStringLiteral("A1"), QStringLiteral("A2")});
  CColorViewDialog* w = open(QStringLiteral("B"));
  ASSERT_TRUE(w);
  // Lists the command ids of the entries that are both visible and enabled, in menu order. A
  // hidden entry counts as off, and the comparisons below fix the order too.
  const auto enabled = [w] {
    QList<int> on;
    for (QAction* a : w->contextMenu()->actions())
      if (!a->isSeparator() && a->isEnabled() && a->isVisible()) on << a->data().toInt();
    return on;
  };
  w->gridControl()->put_Sel(-1);
  w->prepareContextMenu();
  EXPECT_EQ(enabled(), QList<int>{}) << "nothing selected";
  select(w, {0});
  // Has to run again after each change of the selection, because the lambda only reads the state
  // the entries were last given.
  w->prepareContextMenu();
  EXPECT_EQ(enabled(), (QList<int>{32853, 32793, 32854, 32855, 32795, 32796, 32797, 32798, 32799, 32800}));
  select(w, {0, 1});
  w->prepareContextMenu();
  // Three of the ten entries stay on with two blocks; the other seven need a single colour.
  EXPECT_EQ(enabled(), (QList<int>{32853, 32793, 32854}));
}

}  // namespace
}  // namespace veyra::swatchery::test
