#pragma once
// The curve calculator: curve A and curve B drawn in two graph editors, combined by one of six
// operations into a third graph that only shows the result (it writes nothing back).
#include <QDialog>
#include <vector>

#include "framework/interfaces/graph_area.h"

class QComboBox;

namespace veyra::controls::graph {
class CGraphArea;
}

namespace veyra::selection {

enum CurveOperation : int {
  CurveSum = 0,
  CurveDifference = 1,
  CurveProduct = 2,
  CurveQuotient = 3,
  CurveBAppliedToA = 4,
  CurveAbsoluteDifference = 5,
};

// The result of the operation on A (maxA) and B (maxB), with A's size and maximum; B is
// resampled onto A's points. A of one value or an empty B gives A unchanged; a maximum of 0
// reads its values as 0; A's values beyond its maximum take B's last value.
std::vector<unsigned short> combineCurves(int operation, const std::vector<unsigned short>& a, int maxA,
                                          const std::vector<unsigned short>& b, int maxB);

class CCurveCalculator : public QDialog {
 public:
  CCurveCalculator(QWidget* parent, _EGraphType type);
  ~CCurveCalculator() override;

  // For tests.
  QComboBox* operations() const { return operations_; }
  controls::graph::CGraphArea* graph(char which) const;
  int recomputations() const { return recomputations_; }

 private:
  controls::graph::CGraphArea* makeGraph(int id, _EGraphType type);
  void operationChosen(int index);
  void recompute();

  QComboBox* operations_;
  controls::graph::CGraphArea *a_ = nullptr, *b_ = nullptr, *result_ = nullptr;
  int operation_ = CurveBAppliedToA;
  int recomputations_ = 0;
};

}  // namespace veyra::selection
