// The colour search on the real database: no book chosen (16), no hit (18), the asterisks of
// the pattern, ΔE against a brute-force oracle in a 5 x 5 result window, the new-window
// button, the book list following the database's events, and the ColorSearch object.
#include <QComboBox>
#include <QListWidget>
#include <cmath>
#include <set>

#include "funclib/colour_conversion/colour_space.h"
#include "prompts_fixture.h"
#include "ui/colourbooks/color_search.h"
#include "ui/colourbooks/color_search_dialog.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::swatchery::test {
namespace {

// Drives the colour search dialog the way a user would and compares its result window with what
// the database holds. The manager opens the dialog, a test selects books and sets pattern and
// difference, and search() either fills a result view or leaves a numbered message with the
// recording text manager. The view is kept from one search to the next until a new window is asked
// for or the window is closed. Settings and recorded messages also carry over, so the steps of the
// long test depend on their order.
class SearchTest : public PromptedTest {
 protected:
  // The manager owns the way to the dialog, so WantColorSearch has to come first. The cast is
  // unchecked and passes null through, which is why the tests assert on the result.
  CColorSearchDialog* dialog() {
    EXPECT_EQ(manager->WantColorSearch(), S_OK);
    return static_cast<CColorSearchDialog*>(mgr()->searchDialog());
  }
  // Clearing first makes the selection exactly the given books. Matching goes by the displayed
  // text, which can differ from the stored set name, and a name not in the list is passed over
  // silently.
  void chooseBooks(CColorSearchDialog* d, const QStringList& books) {
    d->bookList()->clearSelection();
    for (int i = 0; i < d->bookList()->count(); ++i)
      if (books.contains(d->bookList()->item(i)->text())) d->bookList()->item(i)->setSelected(true);
  }
  // Reads the colours the view holds, not just the blocks visible in its grid; a name found in two
  // books appears twice.
  QStringList hitsOf(IColorView* v) {
    QStringList out;
    for (const _structColor& c : windowOf(v)->colours()) out << c.bstrColorName;
    return out;
  }
};

TEST_F(SearchTest, NamesDifferencesAndTheResultWindow) {
  book(QStringLiteral("A"), 40);
  book(QStringLiteral("B"), 30);
  book(QStringLiteral("C"), 5);
  CColorSearchDialog* d = dialog();
  ASSERT_TRUE(d && d->isVisible());
  EXPECT_EQ(d->bookList()->count(), 3);
  EXPECT_EQ(d->patternEdit()->text(), QStringLiteral("*"));
  EXPECT_FALSE(d->limitField()->edit()->isEnabled()) << "disabled for entry 0";
  d->differenceBox()->setCurrentIndex(2);
  EXPECT_TRUE(d->limitField()->edit()->isEnabled());
  // Back to entry 0, so that the next searches go by name alone.
  d->differenceBox()->setCurrentIndex(0);
  d->search();
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{16});
  EXPECT_EQ(d->resultView(), nullptr);
  // Names only: "*" matches everything of the two books chosen.
  chooseBooks(d, {QStringLiteral("A"), QStringLiteral("B")});
  d->search();
  ASSERT_TRUE(d->resultView());
  // 40 from A and 30 from B; the 5 of C stay out because that book is not selected.
  EXPECT_EQ(hitsOf(d->resultView()).size(), 70);
  CColorViewDialog* shown = windowOf(d->resultView());
  shown->updateCommands();
  for (const int id : {32768, 32782, 32784, 32783, 32774})
    EXPECT_FALSE(shown->commandAction(id)->isEnabled()) << id << ": a list of hits has no book";
  short rows = 0, columns = 0;
  windowOf(d->resultView())->gridControl()->GetRows(&rows);
  windowOf(d->resultView())->gridControl()->GetColumns(&columns);
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(columns, 5);
  // ΔE 5 around a reference colour (C21's): the oracle's hits, in the same window.
  const double ref[3] = {30, 32, 35};
  // The books A and B and the pattern "*" are still set, so the difference is the only new
  // condition.
  d->setReference(ref[0], ref[1], ref[2]);
  d->differenceBox()->setCurrentIndex(1);
  d->limitField()->SetValue(5);
  IColorView* first = d->resultView();
  d->search();
  EXPECT_EQ(d->resultView(), first) << "reused";
  const float r[3] = {float(ref[0]), float(ref[1]), float(ref[2])};
  float rl[3];
  XYZToLab(r, rl);
  // A multiset, because both books may use the same colour name and a plain set would hide a
  // missing or doubled hit.
  std::multiset<QString> expected;
  for (const QString& b : {QStringLiteral("A"), QStringLiteral("B")})
    for (const QString& n : namesOf(b)) {
      int count = 0;
      QList<_structColor> one;
      // The name stands where namesOf passes "%", so this loads that one colour, and its first row
      // is used.
      set->LoadColors(b, ColorSetType_Book, n, &count, &one, ColorSetSortOrder_Sequence);
      const float xyz[3] = {float(one[0].dblX), float(one[0].dblY), float(one[0].dblZ)};
      float lab[3];
      XYZToLab(xyz, lab);
      const double dE = std::hypot(double(lab[0]) - rl[0], double(lab[1]) - rl[1], double(lab[2]) - rl[2]);
      // The limit is exclusive: Lab differences of 3, 4, 0 give exactly 5 and are no hit.
      if (dE < 5) expected.insert(n);
    }
  // Without this, an empty result would agree with an empty expectation and prove nothing.
  ASSERT_FALSE(expected.empty()) << "the seeded colours come near the reference";
  const QStringList hits = hitsOf(d->resultView());
  EXPECT_EQ(std::multiset<QString>(hits.begin(), hits.end()), expected);
  // A pattern without hits: information 18, the window unchanged.
  d->patternEdit()->setText(QStringLiteral("Z*Q*"));
  d->search();
  // The list of messages accumulates, so this also shows that the two successful searches in
  // between reported nothing.
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), (std::vector<int>{16, 18}));
  EXPECT_EQ(hitsOf(d->resultView()).size(), qsizetype(expected.size()));
  // Button 243: the next search opens a second window and the first stays.
  d->newResultWindow();
  // Asking for a new window also drops the book selection, so the books must be chosen again.
  EXPECT_EQ(d->bookList()->selectedItems().size(), 0);
  chooseBooks(d, {QStringLiteral("C")});
  // Otherwise the limit of 5 would still filter the colours of C.
  d->differenceBox()->setCurrentIndex(0);
  d->patternEdit()->setText(QStringLiteral("C*"));
  d->search();
  ASSERT_TRUE(d->resultView());
  EXPECT_NE(d->resultView(), first);
  EXPECT_EQ(hitsOf(d->resultView()).size(), 5);
  EXPECT_TRUE(windowOf(first)->isVisible());
  // Closing the result window: the next search opens a new one.
  windowOf(d->resultView())->closeWindow();
  settle();
  EXPECT_EQ(d->resultView(), nullptr);
  // first is a bare pointer, so this reference keeps the view alive while its window closes; it is
  // let go before the events are settled.
  ComPtr<IColorView> firstView(first);
  windowOf(first)->closeWindow();
  firstView = nullptr;
  settle();
}

TEST_F(SearchTest, TheBookListFollowsTheDatabase) {
  book(QStringLiteral("A"), 1);
  CColorSearchDialog* d = dialog();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->bookList()->count(), 1);
  ASSERT_EQ(manager->CreateNewColorSet(ColorSetType_Book, QStringLiteral("PANTONE TP")), S_OK);
  // Fatal, because the next line reads the second item. The list has followed without a search or
  // reopening the dialog.
  ASSERT_EQ(d->bookList()->count(), 2) << "event 115";
  // The list shows a display name here, not the name the set was created with.
  EXPECT_EQ(d->bookList()->item(1)->text(), QStringLiteral("PANTONE TEXTILE Color System(R) - paper"));
  ASSERT_EQ(manager->DeleteColorSet(ColorSetType_Book, QStringLiteral("A")), S_OK);
  EXPECT_EQ(d->bookList()->count(), 1) << "event 116";
}

TEST_F(SearchTest, ColorSearchObjectListsTheFirstBook) {
  book(QStringLiteral("First"), 3);
  book(QStringLiteral("Second"), 2);
  ComPtr<IColorSearch> s;
  ASSERT_EQ(createInstance<IColorSearch>(CLSID_ColorSearch, s.ReleaseAndGetAddressOf()), S_OK);
  int n = 0;
  QList<_structColorSet> books;
  EXPECT_EQ(s->GetAvailableColorBooks(&n, &books), S_OK);
  EXPECT_EQ(n, 2);
  QList<_structColor> colours;
  EXPECT_EQ(s->GetSearchColors(&n, &colours), S_OK);
  // n is overwritten by each call. The books differ in size, so 3 can only be the colours of the
  // first one.
  EXPECT_EQ(n, 3);
  EXPECT_EQ(s->ShowWindow(1), S_OK);
}

}  // namespace
}  // namespace veyra::swatchery::test
