#pragma once
// The options of a design view's help grid: how many cells the repeat is divided into
// across and down, the distance of the lines in each direction, and whether the grid is
// fitted to the repeat. It lives in a docking bar of the view's design window; the view
// computes the lines, the window edits the values and shows them as the view corrected them.
#include <QList>
#include <QVariant>

#include "app/shell/dialogs/tool_window.h"
#include "ui/dialogs/resizing_dialog.h"

class QCheckBox;

namespace veyra::fields {
class CDimensionField;
}
namespace veyra::widgets {
class CVeyraEdit;
}
namespace veyra::views {
class BaseView;
}
namespace veyra::controls::unitproxy {
class CUnitProxy;
}

#include "app/views/grid_lines.h"

namespace veyra::app::shelldialogs {

// A text of at most 1024 characters from a format with printf-style conversions, filled by
// formatValues (never a printf over a format from outside).
QString FormatString(const QString& format, const QList<QVariant>& values);

class CGridOptionDialog : public ToolWindow<dialogs::CVeyraCenteredDialog> {
 public:
  static constexpr int kTemplate = 252, kHelp = 1576, kMinCount = 2;
  static constexpr unsigned int kStartCount = views::kGridStartCells;

  // view: not owned; null leaves the handlers without effect.
  explicit CGridOptionDialog(views::BaseView* view, QWidget* parent = nullptr);

  void OnInitDialog();
  // Design size in pixels: the bounds of the counts and distances; the first call also sets
  // the distances from the counts.
  void SetMaxima(unsigned int width, unsigned int height);
  void SetResolution(double x, double y);

  // A distance changed: the view takes both distances and may correct all four values. A
  // refusal of the view is not caught here.
  void OnDistanceChanged();
  void OnFitClicked();
  // Enter in a count edit, changed or not.
  void OnCountEntered();

  widgets::CVeyraEdit* countX() const { return countX_; }
  widgets::CVeyraEdit* countY() const { return countY_; }
  fields::CDimensionField* distanceX() const { return distanceX_; }
  fields::CDimensionField* distanceY() const { return distanceY_; }
  QCheckBox* fitBox() const { return fitBox_; }

 private:
  void readControls() { fit_ = fitCheck() ? 1 : 0; }
  bool fitCheck() const;
  void askViewForDistances();
  void redrawView();
  void followUnit();

  widgets::CVeyraEdit* countY_ = nullptr;
  widgets::CVeyraEdit* countX_ = nullptr;
  fields::CDimensionField* distanceX_ = nullptr;
  fields::CDimensionField* distanceY_ = nullptr;
  QCheckBox* fitBox_ = nullptr;
  controls::unitproxy::CUnitProxy* units_ = nullptr;
  int fit_ = 0;
  views::BaseView* view_;
  unsigned int maxX_ = 0, maxY_ = 0;
  double resX_ = 1.0, resY_ = 1.0;
  bool initialised_ = false;
};

}  // namespace veyra::app::shelldialogs
