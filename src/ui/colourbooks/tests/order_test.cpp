// The browser's orders and searches: comparisons A, B and C on 200 seeded colours against the
// buckets worked from their rule, the numbered fields of PANTONE books, the nearest neighbour
// against a brute force, finding with and without Shift and wrapping; and in the window on the
// real database: the sort commands, find and find again, the neighbour commands and the view
// options.
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <random>

#include "funclib/colour_conversion/colour_space.h"
#include "platform/log_hook.h"
#include "swatchery_fixture.h"
#include "testsupport/recording_text_manager.h"
#include "ui/colourbooks/browser_order.h"
#include "ui/colourbooks/find_dialog.h"
#include "ui/controls/colour_blocks/tessaly_ctrl.h"

namespace veyra::swatchery::test {
namespace {

// _structColor carries XYZ, so the Lab values are converted on the way in and come back only
// within float rounding.
_structColor labColour(const QString& set, const QString& name, float L, float a, float b) {
  const float lab[3] = {L, a, b};
  float xyz[3];
  LabToXYZ(lab, xyz);
  _structColor c;
  c.bstrColorSetName = set;
  c.bstrColorName = name;
  c.dblX = xyz[0], c.dblY = xyz[1], c.dblZ = xyz[2];
  return c;
}

// Index 0 is lightness, 1 chroma and 2 hue. The key arrays in the tests rely on this order.
std::array<float, 3> lchOf(const _structColor& c) {
  const float xyz[3] = {float(c.dblX), float(c.dblY), float(c.dblZ)};
  std::array<float, 3> lch{};
  XYZToLch(xyz, lch.data());
  return lch;
}

// The rule's buckets worked in the test: L10 = trunc(trunc(x + 0.5) / 10) * 10, B64 alike.
int l10(double x) { return int(std::trunc(std::trunc(x + 0.5) / 10)) * 10; }
// Truncation goes towards zero, so bucket 0 is about twice as wide as the others, from just above
// -64.5 to just below 63.5. For example 63.5 becomes 64 and lands in 64, while -63.7 becomes
// -63.2, then -63, and lands in 0.
int b64(double x) { return int(std::trunc(std::trunc(x + 0.5) / 64)) * 64; }

// The fixed seed makes a run repeatable, but the distributions and the order in which the
// arguments are drawn are left to the compiler and its library. A test may therefore rely on the
// rules these colours obey, never on particular values.
QList<_structColor> seeded(int n, const QString& set) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> L(5, 98), ab(-90, 90);
  QList<_structColor> out;
  for (int i = 0; i < n; ++i) out << labColour(set, QStringLiteral("S%1").arg(i), L(rng), ab(rng), ab(rng));
  return out;
}

TEST(BrowserOrder, ComparisonsSortByTheirBuckets) {
  prepareProcess();
  for (int order : {2, 3, 4}) {
    SCOPED_TRACE(order);
    QList<_structColor> colours = seeded(200, QStringLiteral("Seeds"));
    sortColours(colours, order);
    // The loop below would also accept a sort that loses entries, so the number is checked first.
    ASSERT_EQ(colours.size(), 200);
    for (qsizetype i = 1; i < colours.size(); ++i) {
      const auto p = lchOf(colours[i - 1]), c = lchOf(colours[i]);
      std::array<int, 3> a, b;
      // Order 2 compares lightness, hue, chroma; order 3 chroma, hue, lightness; order 4 hue,
      // chroma, lightness. std::array compares from the left, so a later key matters only where
      // the earlier ones are equal.
      if (order == 2) a = {l10(p[0]), b64(p[2]), b64(p[1])}, b = {l10(c[0]), b64(c[2]), b64(c[1])};
      if (order == 3) a = {b64(p[1]), b64(p[2]), l10(p[0])}, b = {b64(c[1]), b64(c[2]), l10(c[0])};
      if (order == 4) a = {b64(p[2]), b64(p[1]), l10(p[0])}, b = {b64(c[2]), b64(c[1]), l10(c[0])};
      // Equal keys may stand next to each other; how entries within the same buckets are arranged
      // is not fixed here.
      EXPECT_GE(a, b) << "descending keys at " << i;
    }
  }
  // 94.6 and 90.0 share bucket 90; -63.7 and 63.2 share hue bucket 0.
  EXPECT_EQ(lightnessBucket(94.6), 90);
  // Traced: 94.6 gives 95.1, then 95, 9 and 90; 90.0 gives 90.5, then 90, 9 and 90.
  EXPECT_EQ(lightnessBucket(90.0), 90);
  EXPECT_EQ(hueBucket(-63.7), 0);
  EXPECT_EQ(hueBucket(63.2), 0);
  // The first bucket below zero starts here: -64.6 + 0.5 is -64.1, cut to -64, which is one whole
  // step of 64.
  EXPECT_EQ(hueBucket(-64.6), -64);
}

TEST(BrowserOrder, NumberedBooksSortByTheirFields) {
  prepareProcess();
  // The name of the set decides whether the number fields are used, and the case of its letters
  // does not matter.
  EXPECT_TRUE(numberedName(QStringLiteral("Pantone TCX")));
  EXPECT_FALSE(numberedName(QStringLiteral("Pastel")));
  struct Field {
    const char* name;
    int n0, n1, n2;
  };
  // The rows fit fields read at characters 0, 3 and 5. In "-3+4 -1" that gives -3, 4 and -1, so a
  // sign counts. A field beyond the end of the name, or one starting with a letter, reads as 0.
  for (const Field& f : {Field{"11-0601 TCX", 11, 6, 1}, Field{"19-4052", 19, 40, 52}, Field{"1", 1, 0, 0},
                         Field{"x5-12ab", 0, 12, 0}, Field{"-3+4 -1", -3, 4, -1}}) {
    EXPECT_EQ(numberField(f.name, 0), f.n0) << f.name;
    EXPECT_EQ(numberField(f.name, 1), f.n1) << f.name;
    EXPECT_EQ(numberField(f.name, 2), f.n2) << f.name;
  }
  std::mt19937 rng(7);
  // Ten values for N0 and ten for N1 make 100 pairs for 200 colours, so some pairs must repeat and
  // the third field has to decide between them.
  std::uniform_int_distribution<int> d(10, 19), e(0, 9), f(0, 99);
  QList<_structColor> colours;
  for (int i = 0; i < 200; ++i)
    colours << labColour("PANTONE TPX", QString::asprintf("%02d-%02d%02d TPX", d(rng), e(rng), f(rng)), 50, 0, 0);
  // The 200 colours share one Lab value, so nothing but the name can put them in order.
  for (int order : {2, 3, 4}) {
    SCOPED_TRACE(order);
    QList<_structColor> sorted = colours;
    sortColours(sorted, order);
    for (qsizetype i = 1; i < sorted.size(); ++i) {
      // Negating N0 turns its ascending order into a descending key, so that one comparison serves
      // all three orders. In order 2, 11-0601 gives {-11, 6, 1} and stands before 12-0900 with
      // {-12, 9, 0}; N1 and N2 run downwards.
      auto keys = [order](const QString& n) {
        const int n0 = numberField(n, 0), n1 = numberField(n, 1), n2 = numberField(n, 2);
        if (order == 2) return std::array<int, 3>{-n0, n1, n2};
        if (order == 3) return std::array<int, 3>{n2, n1, -n0};
        return std::array<int, 3>{n1, n2, -n0};
      };
      EXPECT_GE(keys(sorted[i - 1].bstrColorName), keys(sorted[i].bstrColorName)) << i;
    }
  }
}

// Squared Lab distance, strictly larger or smaller channel, ties the earlier, nothing at
// 100000 or more: a brute force over every start, channel and direction.
TEST(BrowserOrder, NearestNeighbourEqualsABruteForce) {
  prepareProcess();
  const QList<_structColor> colours = seeded(80, QStringLiteral("Seeds"));
  std::vector<std::array<float, 3>> labs;
  for (const _structColor& c : colours) {
    const float xyz[3] = {float(c.dblX), float(c.dblY), float(c.dblZ)};
    std::array<float, 3> lab{};
    XYZToLab(xyz, lab.data());
    labs.push_back(lab);
  }
  // Index 80 repeats entry 3. Where both qualify, the earlier index 3 has to win, and neither is a
  // neighbour of the other because their channels are equal.
  labs.push_back(labs[3]);         // a tie with entry 3
  // This entry brings the limit into play: from a colour at a = b = -80 the squared distance is at
  // least 2 x 230 x 230 = 105800 and it is out of reach, while from one near a = b = 0 it is about
  // 45000 and it can be chosen.
  labs.push_back({50, 150, 150});  // far from everything
  for (long s = 0; s < long(labs.size()); ++s)
    for (int channel = 0; channel < 3; ++channel)
      for (int direction = 0; direction < 2; ++direction) {
        float lch0[3];
        LabToLch(labs[std::size_t(s)].data(), lch0);
        // With no candidate the answer is the start itself, not -1.
        long want = s;
        double best = 100000;
        for (long e = 0; e < long(labs.size()); ++e) {
          float lch[3];
          LabToLch(labs[std::size_t(e)].data(), lch);
          // The channel is compared in LCh while the distance below is taken in Lab. Direction 0
          // wants a larger value and 1 a smaller one; being strict, the test also leaves out the
          // start.
          if (!(direction == 0 ? lch[channel] > lch0[channel] : lch[channel] < lch0[channel])) continue;
          double dd = 0;
          for (int k = 0; k < 3; ++k) dd += double(labs[e][k] - labs[s][k]) * (labs[e][k] - labs[s][k]);
          // The strict comparison keeps the first of equal distances, and together with the
          // starting value of best it shuts out anything at 100000 or more.
          if (dd < best) best = dd, want = e;
        }
        EXPECT_EQ(nearestNeighbour(labs, s, channel, direction), want) << s << " " << channel << " " << direction;
      }
  // Numbered: a smaller N0 than 1 must be above 0, so there is none.
  const std::vector<QString> names = {"01-0101", "00-0101", "03-0101", "02-0101", "02-0102"};
  // Direction runs the other way round than in nearestNeighbour: 0 looks for a smaller number and
  // 1 for a larger one. Entry 1 has N0 = 0 and does not count, so the start is returned.
  EXPECT_EQ(numberedNeighbour(names, 0, 0, 0), 0);
  // Entries 2 and 3 qualify with N0 3 and 2, and the nearer 2 wins. Entry 4 also has N0 = 2 but
  // differs in N2.
  EXPECT_EQ(numberedNeighbour(names, 0, 0, 1), 3) << "the nearest larger N0 with equal N1 and N2";
  EXPECT_EQ(numberedNeighbour(names, 3, 0, 0), 0);
}

TEST(BrowserOrder, FindWrapsAndRunsBackwardsWithShift) {
  const std::vector<QString> names = {"Red", "Dark Red", "Blue", "Light red", "Green"};
  // selected is the entry the search starts from, -1 when there is none; want is the index found,
  // or -1.
  struct Row {
    long selected;
    const char* text;
    bool exact, backward;
    long want;
  };
  // The search starts beside the selected entry and visits that entry last: from 3, "red" passes
  // Green and wraps to 0, and an exact "Red" from 0 comes round to 0 again. Exact means the whole
  // name with its case. Backwards without a selection starts at the end, and an empty text finds
  // nothing.
  const Row rows[] = {
      {-1, "red", false, false, 0}, {0, "red", false, false, 1},  {1, "red", false, false, 3},
      {3, "red", false, false, 0},  {-1, "red", true, false, -1}, {-1, "Red", true, false, 0},
      {0, "Red", true, false, 0},   {-1, "red", false, true, 3},  {0, "red", false, true, 3},
      {-1, "een", false, true, 4},  {2, "", false, false, -1},    {2, "violet", false, false, -1},
  };
  for (const Row& r : rows)
    EXPECT_EQ(findColour(names, r.selected, r.text, r.exact, r.backward), r.want)
        << r.selected << " " << r.text << " " << r.exact << r.backward;
}

class OrderWindowTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one must check for itself
    // before it touches the database.
    if (IsSkipped()) return;
    makeManager();
    ASSERT_EQ(set->AddColorBook(QStringLiteral("Reds"), 0), S_OK);
    // The order of insertion is the book's sequence, and the indexes in the tests refer to it. The
    // five lightnesses fall into five different buckets, so order 2 has no ties here.
    const struct {
      const char* name;
      float L, a, b;
    } colours[] = {{"Pink", 80, 30, 5},
                   {"Dark Red", 30, 50, 30},
                   {"Blue", 40, 10, -60},
                   {"Red", 50, 70, 50},
                   {"Light red", 70, 40, 20}};
    for (const auto& c : colours) {
      const _structColor s = labColour("Reds", c.name, c.L, c.a, c.b);
      long id = 0;
      ASSERT_EQ(set->AddColor("Reds", ColorSetType_Book, c.name, s.dblX, s.dblY, s.dblZ, 0, 0, &id), S_OK);
    }
    ASSERT_EQ(manager->OpenColorSet(ColorSetType_Book, QStringLiteral("Reds")), S_OK);
    ComPtr<IColorView> v;
    manager->IsColorSetOpen(ColorSetType_Book, QStringLiteral("Reds"), v.ReleaseAndGetAddressOf());
    // v ends with SetUp, while w is a plain pointer that stays usable only as long as the manager
    // keeps the view open.
    w = windowOf(v.Get());
    ASSERT_TRUE(w);
  }
  QStringList names() const {
    QStringList out;
    for (const _structColor& c : w->colours()) out << c.bstrColorName;
    return out;
  }
  long selected() const {
    long s = -1;
    w->gridControl()->get_Sel(&s);
    return s;
  }
  CColorViewDialog* w = nullptr;
};

TEST_F(OrderWindowTest, SortCommandsReloadAndToggleBack) {
  const QStringList sequence = names();
  EXPECT_EQ(sequence, QStringList({"Pink", "Dark Red", "Blue", "Red", "Light red"}));
  w->runCommand(32788);
  EXPECT_EQ(w->sortOrder(), 2);
  // The buckets are 80, 70, 50, 40 and 30, so lightness alone settles the order.
  EXPECT_EQ(names(), QStringList({"Pink", "Light red", "Red", "Blue", "Dark Red"})) << "lightness buckets, descending";
  EXPECT_TRUE(w->commandAction(32788)->isChecked());
  w->runCommand(32788);
  EXPECT_EQ(w->sortOrder(), 0);
  EXPECT_EQ(names(), sequence) << "the active order again returns to the sequence";
  w->runCommand(32779);
  EXPECT_EQ(w->sortOrder(), 1);
  // For order 1 only the number of entries is checked, not their arrangement.
  EXPECT_EQ(w->colours().size(), 5);
}

TEST_F(OrderWindowTest, FindSelectsAndFindAgainGoesOn) {
  // The recorder has to be in place before the search that fails, or its message would not be
  // caught.
  veyra::test::PublishedRecorder recorder;
  EXPECT_EQ(w->findColor("red", false, false), 1) << "red finds Dark Red";
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(w->findColor("red", false, false), 3);
  // The selection is at 3 by now; going backwards skips Blue at 2 and stops at 1.
  EXPECT_EQ(w->findColor("red", false, true), 1) << "Shift runs backwards";
  EXPECT_EQ(w->findColor("red", true, false), -1);
  // Only the failing search reports anything, and it does so once.
  EXPECT_EQ(recorder.texts->numbers("info"), std::vector<int>{24});
  EXPECT_EQ(selected(), 1) << "nothing found keeps the selection";
  // The find dialog through Ctrl+F; its last text and option serve F3.
  QTimer::singleShot(0, [this] {
    CColorBookFindDialog* d = w->findDialog();
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->findNextButton()->isEnabled()) << "no text yet";
    d->textBox()->setEditText("RED");
    d->accept();
  });
  QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
  // The search went on from entry 1, and RED matched Red at 3 without regard to case.
  EXPECT_EQ(selected(), 3);
  EXPECT_EQ(w->findDialog()->history(), QStringList{"RED"});
  QTest::keyClick(w, Qt::Key_F3);
  // F3 needs no dialog: it goes on from 3 with the stored text and reaches Light red.
  EXPECT_EQ(selected(), 4);
  QTest::keyClick(w, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(selected(), 3);
  // A second search puts its text first; an equal text moves up, another case is another entry.
  QTimer::singleShot(0, [this] {
    CColorBookFindDialog* d = w->findDialog();
    EXPECT_EQ(d->textBox()->currentText(), "RED") << "the latest text, selected";
    d->textBox()->setEditText("Red");
    d->findNext();
    d->textBox()->setEditText("RED");
    d->findNext();
    d->textBox()->setEditText("violet");
    d->accept();  // nothing found: the dialog stays
    EXPECT_TRUE(d->isVisible());
    // A search without a result leaves the dialog open, so it has to be rejected here for the key
    // press below to return.
    d->reject();
  });
  QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
  // Traced from {RED}: Red gives {Red, RED}, then RED moves up to {RED, Red}, and violet goes in
  // front. A text that found nothing is remembered as well.
  EXPECT_EQ(w->findDialog()->history(), QStringList({"violet", "RED", "Red"}));
}

TEST_F(OrderWindowTest, NeighbourCommandsAndViewOptions) {
  w->runCommand(32795);
  EXPECT_EQ(selected(), 0) << "nothing selected: the first entry";
  w->runCommand(32796);  // L smaller than Pink's 80: Light red (70) is nearest
  EXPECT_EQ(selected(), 4);
  w->runCommand(32802);  // 32802 as 32795: L larger than 70, nearest is Pink
  EXPECT_EQ(selected(), 0);
  w->runCommand(32795);  // nothing lighter than Pink
  EXPECT_EQ(selected(), 0);
  EXPECT_TRUE(w->option(32777));
  w->runCommand(32786);
  EXPECT_TRUE(w->option(32786));
  EXPECT_FALSE(w->option(32777)) << "Lab values switch the names off";
  EXPECT_TRUE(w->commandAction(32786)->isChecked());
  w->runCommand(32808);
  EXPECT_TRUE(w->option(32808));
  w->runCommand(32809);
  // The refused option is looked at after the commands have been brought up to date.
  w->updateCommands();
  EXPECT_FALSE(w->option(32809)) << "no printer gamut: its mark goes off";
  w->runCommand(32773);
  EXPECT_FALSE(w->option(32773));
}

// F1 in the find dialog asks for its help topic (the other windows of the books do the same
// with theirs).
TEST(BookWindowsHelp, F1InTheFindDialogAsksForTopic1774) {
  // The dialog takes its search as a function, so it can be tested without a browser window; this
  // one never finds anything.
  CColorBookFindDialog d([](const QString&, bool) { return -1L; }, nullptr);
  QStringList logged;
  const PlatformLogHandler previous =
      setPlatformLogHandler([&](LogLevel, const char*, int, const QString& text) { logged << text; });
  // sendEvent delivers the key before it returns, so the message is logged while the handler is
  // still in place.
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(&d, &f1);
  // The handler refers to the local list, so the previous one must be back before the test
  // returns.
  setPlatformLogHandler(previous);
  EXPECT_TRUE(logged.contains(QStringLiteral("Info: No help is installed for help context 1774.")))
      << logged.join(u'\n').toStdString();
}

}  // namespace
}  // namespace veyra::swatchery::test
