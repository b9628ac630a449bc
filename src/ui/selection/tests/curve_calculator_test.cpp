// The curve calculator: the six operations against their formulas, the faults of a curve of
// one value, a maximum of 0, a value beyond the maximum and an empty B, and the dialog's
// opening result and recomputations.
#include <gtest/gtest.h>

#include <QComboBox>

#include "framework/interfaces/frame_tool_windows.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "testsupport/qstring_print.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/selection/curve_calculator.h"

namespace veyra::selection {
namespace curve_calculator_test {
namespace {

using Curve = std::vector<unsigned short>;

// A straight line from 0 to top in whole numbers, rounded down: ramp(17, 255) has 15 at index 1,
// from 255 / 16. It needs n of at least 2, as n - 1 is the divisor.
Curve ramp(int n, int top) {
  Curve c(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) c[std::size_t(i)] = static_cast<unsigned short>(i * top / (n - 1));
  return c;
}

// The formulas, written out.
int oracle(int op, const Curve& a, int maxA, const Curve& b, int maxB, int i) {
  const int nA = int(a.size()), nB = int(b.size());
  // Maps a position in A to one in B, rounded down, with the ends meeting: for 100 and 17 values,
  // 50 gives 800 / 99 = 8 and 99 gives 16.
  const int k = i * (nB - 1) / (nA - 1);
  const double ah = double(a[std::size_t(i)]) / maxA, bh = double(b[std::size_t(k)]) / maxB;
  double f = 0;
  switch (op) {
    case 0: f = ah + bh; break;
    case 1: f = ah - bh; break;
    case 2: f = ah * bh; break;
    case 3:
      // A divisor of zero leaves A's value as it is, without scaling or rounding.
      if (bh == 0) return a[std::size_t(i)];
      f = ah / bh;
      break;
    // A's value, not its position, picks the place in B: 15000 of 30000 with 17 values gives index
    // 8.
    case 4: f = double(b[std::size_t(int(double(a[std::size_t(i)]) * (nB - 1) / maxA))]) / maxB; break;
    case 5: f = std::abs(ah - bh); break;
  }
  // Clamped before scaling, so a sum of two full values stays at A's maximum; adding 0.5 rounds to
  // the nearest whole number.
  return int(maxA * std::clamp(f, 0.0, 1.0) + 0.5);
}

TEST(CurveCalculator, EachOperationFollowsItsFormulaAcrossSizesAndMaxima) {
  Curve withZeros = ramp(64, 1000);
  // Every fifth value is zero, so the quotient meets its zero divisor among ordinary ones.
  for (std::size_t i = 0; i < withZeros.size(); i += 5) withZeros[i] = 0;
  struct Pair {
    Curve a;
    int maxA;
    Curve b;
    int maxB;
  };
  // Equal sizes and maxima first, then a shorter B with zeros, then a B whose maximum of 300 lies
  // above its largest value, 255.
  const Pair pairs[] = {{ramp(256, 255), 255, ramp(256, 255), 255},
                        {ramp(256, 4095), 4095, withZeros, 1000},
                        {ramp(100, 30000), 30000, ramp(17, 255), 300}};
  for (const Pair& p : pairs)
    for (int op = 0; op < 6; ++op) {
      const Curve out = combineCurves(op, p.a, p.maxA, p.b, p.maxB);
      ASSERT_EQ(out.size(), p.a.size());
      for (int i = 0; i < int(out.size()); ++i)
        ASSERT_EQ(out[std::size_t(i)], oracle(op, p.a, p.maxA, p.b, p.maxB, i)) << "op " << op << " at " << i;
    }
}

TEST(CurveCalculator, DegenerateCurvesNeitherDivideByZeroNorReadPastB) {
  const Curve a = ramp(256, 255), b = ramp(256, 255);
  EXPECT_EQ(combineCurves(CurveSum, {7}, 255, b, 255), Curve{7});  // one value: no resampling step
  EXPECT_EQ(combineCurves(CurveSum, a, 255, {}, 255), a);          // no B
  EXPECT_EQ(combineCurves(CurveBAppliedToA, a, 0, b, 255), Curve(256, 0));
  Curve beyond = a;
  beyond[10] = 400;  // above A's maximum: B's last value
  // Unlimited, 400 * 255 / 255 would be index 400 in a curve of 256 values.
  EXPECT_EQ(combineCurves(CurveBAppliedToA, beyond, 255, b, 255)[10], 255);
  EXPECT_EQ(combineCurves(CurveQuotient, a, 255, Curve(256, 0), 255), a);
}

TEST(CurveCalculator, TheDialogOpensWithBAppliedToATheIdentityAndRecomputesOnlyOnChange) {
  CCurveCalculator dialog(nullptr, GraphType_Output);
  auto* result = dialog.graph('R');
  ASSERT_TRUE(result);
  EXPECT_EQ(dialog.operations()->currentIndex(), 4);
  EXPECT_EQ(dialog.operations()->count(), 6);
  short n = 0, m = 0;
  unsigned short* raw = nullptr;
  ASSERT_EQ(result->GetGraphArray(&n, &m, &raw, 0), S_OK);
  const Curve out(raw, raw + n);
  // The array handed out belongs to the caller, so it is freed here once copied.
  CoTaskMemFree(raw);
  EXPECT_EQ(m, 256);
  // The index into B is rounded down: where values equal their positions, 2 * 255 / 256 = 1.99
  // gives 1, and so 1 already gives 0. A last value of 256 reaches index 255 exactly, hence the
  // jump from 253 to 256 at the end.
  EXPECT_EQ(Curve(out.begin(), out.begin() + 5), (Curve{0, 0, 1, 2, 3}));
  EXPECT_EQ(Curve(out.end() - 3, out.end()), (Curve{252, 253, 256}));
  long enabled = 1;
  result->get_EnableControl(&enabled);
  EXPECT_EQ(enabled, 0);
  // Counted from here, since opening the dialog has already computed a result.
  const int before = dialog.recomputations();
  dialog.operations()->setCurrentIndex(4);
  EXPECT_EQ(dialog.recomputations(), before);
  dialog.operations()->setCurrentIndex(0);
  EXPECT_EQ(dialog.recomputations(), before + 1);
  std::vector<unsigned short> flat(256, 0);
  // Filling the graph and then sending its event must add one recomputation in total, not two.
  dialog.graph('B')->SetGraphArray(256, 256, flat.data(), 0);
  controls::ControlMessageEvent::send(dialog.graph('B'), 5000);  // B's value-changed event
  EXPECT_EQ(dialog.recomputations(), before + 2);
}

// Asks the class directly for an interface other than its main one; no dialog is opened.
TEST(CurveCalculator, TheSelectionComponentAnswersTheCalculator) {
  ComPtr<ICurveCalculatorDlg> calculator;
  EXPECT_EQ(CoCreateInstance(CLSID_SelectionDlg, nullptr, CLSCTX_INPROC_SERVER, iid_of<ICurveCalculatorDlg>(),
                             reinterpret_cast<void**>(calculator.ReleaseAndGetAddressOf())),
            S_OK);
  EXPECT_TRUE(calculator);
}

}  // namespace
}  // namespace curve_calculator_test
}  // namespace veyra::selection
