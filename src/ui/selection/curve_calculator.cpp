// The curve calculator: the six operations and the dialog that shows their result.
#include "curve_calculator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "framework/interfaces/text_manager.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/graph/graph_area.h"

namespace veyra::selection {

namespace {

constexpr int kGraphA = 21153, kGraphB = 21152, kResult = 21155, kOperations = 21154;
// The order follows CurveOperation, because the combo box index is passed to combineCurves as the
// operation. A text moved within this list would label another calculation.
constexpr int kOperationTexts[] = {381, 382, 383, 384, 385, 398};
constexpr int kIdentityPoints = 256, kIdentityMaximum = 256;

// A single text of the text manager; empty without one.
QString single(int number) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  QString t;
  if (texts) texts->GetString(number, &t);
  return t;
}

struct Curve {
  std::vector<unsigned short> values;
  int maximum = 0;
};

// Copies the graph's curve into a vector, so the array handed out by GetGraphArray can be released
// here. A null array gives an empty curve that still carries the maximum.
Curve read(controls::graph::CGraphArea* g) {
  short n = 0, m = 0;
  unsigned short* raw = nullptr;
  if (FAILED(g->GetGraphArray(&n, &m, &raw, 0))) MakeException(E_FAIL, static_cast<IGraphArray*>(g));
  Curve c{std::vector<unsigned short>(raw, raw + (raw ? n : 0)), m};
  CoTaskMemFree(raw);
  return c;
}

}  // namespace

// Both curves are turned into fractions of their own maximum, combined, held to 0..1 and scaled
// back to A's maximum, so curves of different ranges can be mixed. An operation outside the enum
// returns A unchanged.
std::vector<unsigned short> combineCurves(int operation, const std::vector<unsigned short>& a, int maxA,
                                          const std::vector<unsigned short>& b, int maxB) {
  const long long nA = static_cast<long long>(a.size()), nB = static_cast<long long>(b.size());
  // With at least two points in A the divisor nA - 1 below cannot be zero.
  if (nA < 2 || nB < 1) return a;
  std::vector<unsigned short> out(a.size());
  for (long long i = 0; i < nA; ++i) {
    // Lays the ends of A on the ends of B and rounds down in between: with 256 points in A and 11
    // in B, point 128 reads 128 * 10 / 255 = 5 and point 255 reads 10.
    const std::size_t k = std::size_t(i * (nB - 1) / (nA - 1));
    const double ah = maxA > 0 ? double(a[std::size_t(i)]) / maxA : 0.0;
    const double bh = maxB > 0 ? double(b[k]) / maxB : 0.0;
    double f = 0;
    switch (operation) {
      case CurveSum: f = ah + bh; break;
      case CurveDifference: f = ah - bh; break;
      case CurveProduct: f = ah * bh; break;
      case CurveQuotient:
        // A zero in B has no quotient, so A's value is kept as it is, past the clamp below.
        if (bh == 0) {
          out[std::size_t(i)] = a[std::size_t(i)];
          continue;
        }
        f = ah / bh;
        break;
      case CurveBAppliedToA: {
        // Here A's value, not its position, picks the point of B: value 50 of maximum 100 with 11
        // points in B reads point 50 * 10 / 100 = 5.
        const long long j = maxA > 0 ? std::min<long long>(a[std::size_t(i)] * (nB - 1) / maxA, nB - 1) : 0;
        f = maxB > 0 ? double(b[std::size_t(j)]) / maxB : 0.0;
        break;
      }
      case CurveAbsoluteDifference: f = std::abs(ah - bh); break;
      default: return a;
    }
    if (std::isnan(f)) f = 0;
    f = std::clamp(f, 0.0, 1.0);
    // Adding 0.5 before the cast rounds to the nearest value: maximum 256 and fraction 0.3 give
    // 76.8, stored as 77.
    out[std::size_t(i)] = static_cast<unsigned short>(int(std::max(maxA, 0) * f + 0.5));
  }
  return out;
}

CCurveCalculator::CCurveCalculator(QWidget* parent, _EGraphType type)
    : QDialog(parent), operations_(new QComboBox(this)) {
  setWindowTitle(QStringLiteral("Curve calculator"));
  operations_->setObjectName(QString::number(kOperations));
  for (int t : kOperationTexts) operations_->addItem(single(t));
  operations_->setCurrentIndex(operation_);
  a_ = makeGraph(kGraphA, type);
  b_ = makeGraph(kGraphB, type);
  result_ = makeGraph(kResult, type);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("A"), this), 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("B"), this), 0, 1);
  layout->addWidget(a_, 1, 0);
  layout->addWidget(b_, 1, 1);
  layout->addWidget(operations_, 2, 0, 1, 2);
  layout->addWidget(result_, 3, 0, 1, 2);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  QObject::connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 4, 1, Qt::AlignRight);
  std::vector<unsigned short> identity(kIdentityPoints);
  // Points 0 to 254 get their own index and point 255 gets 256, so the straight line ends exactly
  // at the maximum.
  for (int i = 0; i < kIdentityPoints; ++i) identity[std::size_t(i)] = static_cast<unsigned short>(i * 256 / 255);
  for (controls::graph::CGraphArea* g : {a_, b_})
    if (g) g->SetGraphArray(kIdentityPoints, kIdentityMaximum, identity.data(), 0);
  if (result_) {
    result_->put_EnableControl(0);
    result_->put_EnablePresetButton(1);
  }
  QObject::connect(operations_, &QComboBox::currentIndexChanged, this,
                   [this](int index) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { operationChosen(index); }); });
  // Connected only after the start curves are set, so filling A and B does not recompute; the
  // single call below draws the first result. The result graph is not connected, so writing to it
  // starts no new round.
  for (controls::graph::CGraphArea* g : {a_, b_})
    if (g) g->graphValueChanged().connect([this] { recompute(); });
  recompute();
}

CCurveCalculator::~CCurveCalculator() = default;

controls::graph::CGraphArea* CCurveCalculator::graph(char which) const {
  return which == 'A' ? a_ : which == 'B' ? b_ : result_;
}

// A graph editor that is not installed is left out (its curve is neither read nor set).
controls::graph::CGraphArea* CCurveCalculator::makeGraph(int id, _EGraphType type) {
  IGraphArray* graph = nullptr;
  if (FAILED(controls::createControl(CLSID_GraphArea, this, iid_of<IGraphArray>(), reinterpret_cast<void**>(&graph))))
    return nullptr;
  auto* g = static_cast<controls::graph::CGraphArea*>(graph);
  g->setObjectName(QString::number(id));
  g->setMinimumSize(300, 220);
  g->put_Advanced(1);
  g->put_GraphType(type);
  return g;
}

void CCurveCalculator::operationChosen(int index) {
  if (index == operation_) return;
  operation_ = index;
  recompute();
}

void CCurveCalculator::recompute() {
  if (!a_ || !b_ || !result_) return;
  const Curve a = read(a_), b = read(b_);
  std::vector<unsigned short> out = combineCurves(operation_, a.values, a.maximum, b.values, b.maximum);
  // An empty A leaves the previous result standing and is not counted as a recomputation.
  if (out.empty()) return;
  // The casts lose nothing: the result has as many points as A, and both A's count and its maximum
  // came out of read as shorts.
  if (FAILED(result_->SetGraphArray(short(out.size()), short(a.maximum), out.data(), 0)))
    MakeException(E_FAIL, static_cast<IGraphArray*>(result_));
  ++recomputations_;
}

}  // namespace veyra::selection
