// The step-and-repeat copies against an oracle written from the grid's rule, point by point:
// each corner of an object goes through its own matrix, the handler's transformation undone,
// the grid step and the transformation again. Reuse keeps the same objects, a class change
// replaces one, Escape ends a pass between columns, and grids beyond 10000 cells or a
// transformation that cannot be undone leave the copies as they were.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "framework/veyra_exception.h"
#include "platform/com_object.h"
#include "plugins/edit/vector_tools/transformer/repeat_grid.h"
#include "plugins/edit/vector_tools/transformer/transformer_errors.h"
#include "tool_design.h"

namespace veyra::vector_tools {
namespace {

// Rebuilds the grid of copies for a small selection and works out separately where every corner of
// every copy must lie. The fixture opens a design with two boxes and a line, and a test selects
// some of them, calls RebuildRepeatCopies and hands the same grid to expectGrid. That walks the
// copies by column, row and object, and expectCopy compares their corners by means of through and
// back. RepeatHandler notes the copies on show, so the tests can also compare them with those the
// selection set holds.
class RepeatHandler : public WorkCopyHandler {
 public:
  HRESULT AddVectorObject(IVectorObj*, char) override { return S_OK; }
  HRESULT RemoveVectorObject(IVectorObj*, char) override { return S_OK; }
  HRESULT RemoveAllVectorObjects() override { return S_OK; }
  HRESULT AddRepeatVectorObject(IVectorObj* c) override { return shown.insert(c), S_OK; }
  HRESULT RemoveRepeatVectorObject(IVectorObj* c) override { return shown.erase(c), S_OK; }
  // Plain pointers without a reference of their own. They serve for comparison only.
  std::set<IVectorObj*> shown;
};

// The selection set needs an observer to register with the objects. These tests do not look at
// events, so this one answers S_OK and takes its own address as its number.
class Sink : public ComObject<Sink, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
};

using Point = std::pair<double, double>;
using M = std::array<double, 6>;

// The matrix holds the x axis in the first two values, the y axis in the next two and the move in
// the last two.
Point through(const M& m, Point p) {
  return {m[0] * p.first + m[2] * p.second + m[4], m[1] * p.first + m[3] * p.second + m[5]};
}
// Undoes through: it takes the move away first and then applies the inverse of the 2 by 2 part.
// With {2, 0, 0, 4, 1, 1} the point (5, 9) becomes (4, 8), the determinant is 8 and the result is
// (2, 2). The determinant must not be 0.
Point back(const M& m, Point p) {
  const double det = m[0] * m[3] - m[1] * m[2], x = p.first - m[4], y = p.second - m[5];
  return {(x * m[3] - y * m[2]) / det, (y * m[0] - x * m[1]) / det};
}

class RepeatGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d.open(QStringLiteral("repeat_grid"));
    d.appendBox(1, 1, 2, 1);
    d.appendBox(5, 2, 1, 3);
    d.appendBox(0, 0, 4, 0);  // a line
  }
  void TearDown() override {
    // The set goes before the design closes, because ending it drops the selection and works on
    // the design's objects.
    set.reset();
    d.close();
  }
  void select(std::vector<unsigned int> idx) {
    // With true the call adds to the selection, but it takes out an object that is already
    // selected. The indexes must therefore be new to the selection.
    for (unsigned int i : idx) set->SelectObject(d.at(i).Get(), i, true);
  }
  // Gives the outline before the object's matrix is applied, so expectCopy applies the matrices
  // itself.
  std::vector<Point> corners(IVectorObj* o) {
    double *x = nullptr, *y = nullptr;
    unsigned int n = 0;
    EXPECT_EQ(o->GetVectorPolygon(&x, &y, &n), S_OK);
    std::vector<Point> out;
    for (unsigned int i = 0; i < n; ++i) out.push_back({x[i], y[i]});
    CoTaskMemFree(x), CoTaskMemFree(y);
    return out;
  }
  M matrixOf(IVectorObj* o) {
    M m{};
    o->GetTransformationMatrixArray(m.data());
    return m;
  }
  // The copy of working copy l at (j, k) against the rule.
  void expectCopy(IVectorObj* copy, std::size_t l, const RepeatGrid& g, std::uint32_t j, std::uint32_t k, const M& h) {
    IVectorObj* w = set->WorkCopies()[l].Get();
    const M mw = matrixOf(w), mc = matrixOf(copy);
    const std::vector<Point> own = corners(w);
    // A copy differs from its working copy in the matrix alone. That lets the same corner p serve
    // for both below.
    ASSERT_EQ(corners(copy), own) << "the copy carries the object's outline";
    for (const Point& p : own) {
      // Taken back into the frame before the handler's transformation, where the steps run along
      // the unturned axes. Adding them after it would space the copies wrongly as soon as the
      // handler turns or scales.
      Point q = back(h, through(mw, p));
      // A column moves by distX and also by shiftY, a row by distY and also by shiftX. With distX
      // 5, distY 4, shiftX 1 and shiftY 0, the copy at column 2, row 1 moves by 1 + 10 = 11 in x
      // and by 4 in y.
      q = {q.first + k * g.shiftX + j * g.distX, q.second + k * g.distY + j * g.shiftY};
      q = through(h, q);
      const Point got = through(mc, p);
      EXPECT_NEAR(got.first, q.first, 1e-6) << "l " << l << " j " << j << " k " << k;
      EXPECT_NEAR(got.second, q.second, 1e-6) << "l " << l << " j " << j << " k " << k;
    }
  }
  void expectGrid(const RepeatGrid& g, const M& h) {
    const auto& copies = set->RepeatCopies();
    // The first cell is the objects themselves and needs no copies. Two objects in 3 columns of 2
    // rows give 2 * (6 - 1) = 10.
    ASSERT_EQ(copies.size(), set->Count() * (g.columns * g.rows - 1));
    std::size_t i = 0;
    for (std::uint32_t j = 0; j < g.columns; ++j)
      for (std::uint32_t k = 0; k < g.rows; ++k) {
        if (j == 0 && k == 0) continue;
        // The index runs on through column, then row, then object. The tests that compare copies
        // by position rely on this order.
        for (std::size_t l = 0; l < set->Count(); ++l) expectCopy(copies[i++].Get(), l, g, j, k, h);
      }
    std::set<IVectorObj*> all;
    for (const auto& c : copies) all.insert(c.Get());
    EXPECT_EQ(handler.shown, all) << "the handler shows exactly the copies";
  }
  std::vector<IVectorObj*> copyPointers() {
    std::vector<IVectorObj*> out;
    for (const auto& c : set->RepeatCopies()) out.push_back(c.Get());
    return out;
  }

  test::ToolDesign d;
  RepeatHandler handler;
  ComPtr<Sink> sink = ComPtr<Sink>(new Sink);
  // Declared last, so it is destroyed before the handler and the sink it was given.
  std::unique_ptr<CSelectionSet> set = std::make_unique<CSelectionSet>(sink.Get(), &handler);
};

TEST_F(RepeatGridTest, CopiesFollowTheRuleInColumnRowObjectOrderUnderRandomTransformations) {
  // The seed is fixed, so a failing trial can be repeated.
  std::mt19937 random(128);
  std::uniform_real_distribution<double> u(-1, 1);
  // Selected once for all trials, so the later ones start from the copies of the trial before and
  // must set their matrices anew.
  select({0, 1});
  for (int trial = 0; trial < 5; ++trial) {
    SCOPED_TRACE(trial);
    // The objects' own matrices and the handler's: a turn, a scale that differs per axis, a move.
    for (const auto& w : set->WorkCopies()) {
      const double a = u(random) * 3;
      ASSERT_EQ(
          w->SetTransformationMatrix(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), u(random) * 5, u(random) * 5),
          S_OK);
    }
    // sx stays between 0.5 and 2.5 and sy between 0.25 and 0.75. The determinant is sx * sy, at
    // least 0.125, so back can always undo the matrix.
    const double a = u(random) * 3, sx = 1.5 + u(random), sy = 0.5 + u(random) * 0.25;
    const M h{sx * std::cos(a), sx * std::sin(a), -sy * std::sin(a), sy * std::cos(a), u(random) * 9, u(random) * 9};
    // The handler hands floats.
    const float hf[6] = {float(h[0]), float(h[1]), float(h[2]), float(h[3]), float(h[4]), float(h[5])};
    // The expected positions use the floats widened again, not h. Near 9 neighbouring floats are
    // about 1e-6 apart, so rounding alone could use up the tolerance of expectCopy.
    const M hAsGiven{hf[0], hf[1], hf[2], hf[3], hf[4], hf[5]};
    const RepeatGrid g{3, 2, 4 + u(random), 3 + u(random), u(random), u(random)};
    RebuildRepeatCopies(*set, handler, hf, g, {});
    EXPECT_EQ(set->RepeatCopies().size(), 10u);
    expectGrid(g, hAsGiven);
  }
}

TEST_F(RepeatGridTest, FewerRowsDropFromTheEndAndAClassChangeReplacesThatCopy) {
  select({0, 1});
  const float h[6] = {1, 0, 0, 1, 0, 0};
  RebuildRepeatCopies(*set, handler, h, {3, 2, 5, 5, 0, 0}, {});
  const std::vector<IVectorObj*> first = copyPointers();
  RebuildRepeatCopies(*set, handler, h, {2, 2, 5, 5, 0, 0}, {});
  // Dropping the third column takes four copies off the end. The first six keep their place
  // because the column is the outermost step of the order.
  EXPECT_EQ(copyPointers(), std::vector<IVectorObj*>(first.begin(), first.begin() + 6)) << "the same objects";
  EXPECT_EQ(handler.shown.size(), 6u);
  // Object 1 (a box) leaves, the line joins: every second copy changes class.
  set->SelectObject(d.at(1).Get(), 1, true);
  set->SelectObject(d.at(2).Get(), 2, true);
  RebuildRepeatCopies(*set, handler, h, {2, 2, 5, 5, 0, 0}, {});
  const std::vector<IVectorObj*> now = copyPointers();
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (i % 2 == 0)
      EXPECT_EQ(now[i], first[i]) << "a box stays a box: " << i;
    else
      EXPECT_NE(now[i], first[i]) << "a box became a line: " << i;
  }
  expectGrid({2, 2, 5, 5, 0, 0}, {1, 0, 0, 1, 0, 0});
}

TEST_F(RepeatGridTest, EscapeEndsAPassBetweenColumnsAndTheNextPassGoesOnFromThere) {
  select({0, 1});
  const float h[6] = {1, 0, 0, 1, 0, 0};
  const RepeatGrid g{3, 2, 5, 4, 0, 0};
  int asked = 0;
  // The answer is false the first time and true the second, so exactly one column is made. Its
  // first row is the objects themselves, which leaves one row of two copies.
  RebuildRepeatCopies(*set, handler, h, g, [&] { return ++asked > 1; });
  EXPECT_EQ(set->RepeatCopies().size(), 2u) << "the first column: one row below the objects";
  const std::vector<IVectorObj*> made = copyPointers();
  // An empty function in place of the question means that nothing can stop the pass.
  RebuildRepeatCopies(*set, handler, h, g, {});
  EXPECT_EQ(set->RepeatCopies().size(), 10u);
  const std::vector<IVectorObj*> all = copyPointers();
  EXPECT_EQ(std::vector<IVectorObj*>(all.begin(), all.begin() + 2), made) << "kept and reused";
  expectGrid(g, {1, 0, 0, 1, 0, 0});
}

TEST_F(RepeatGridTest, GridOffOrEmptyRemovesEveryCopyAndRefusedGridsChangeNothing) {
  select({0});
  const float h[6] = {1, 0, 0, 1, 0, 0};
  RebuildRepeatCopies(*set, handler, h, {4, 3, 1, 1, 0, 0}, {});
  const std::vector<IVectorObj*> before = copyPointers();
  ASSERT_EQ(before.size(), 11u);
  try {
    // 101 * 100 = 10100 cells, just above the limit of 10000.
    RebuildRepeatCopies(*set, handler, h, {101, 100, 1, 1, 0, 0}, {});
    ADD_FAILURE() << "10100 cells";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.hresult(), E_INVALIDARG);
  }
  // The x axis is (0, 0), so the determinant is 0 and there is no inverse.
  const float singular[6] = {0, 0, 0, 1, 0, 0};
  try {
    RebuildRepeatCopies(*set, handler, singular, {4, 3, 1, 1, 0, 0}, {});
    ADD_FAILURE() << "a scale of 0";
  } catch (const CVeyraException& e) {
    EXPECT_EQ(e.errNumber(), err::SingularTransformation);
  }
  EXPECT_EQ(copyPointers(), before);
  // A single cell is the object itself, so no copy is needed and all eleven go, from the set and
  // from the handler.
  RebuildRepeatCopies(*set, handler, h, {1, 1, 1, 1, 0, 0}, {});
  EXPECT_TRUE(set->RepeatCopies().empty());
  EXPECT_TRUE(handler.shown.empty());
  // The count is only computed here, so the limit of 10000 cells does not apply: 3 * 99999999 =
  // 299999997.
  EXPECT_EQ(RepeatCopiesNeeded(3, {10000, 10000}), 3u * (100000000u - 1)) << "64 bits";
}

}  // namespace
}  // namespace veyra::vector_tools
