#pragma once
// The tone-curve window of a package page (template 11132): a curve (graph 0 of the graph
// editor, blue) maps each level of the current screen to a new one, over the screen's
// histogram on a logarithmic scale (graph 1, green); a slider gives the value empty pixels
// take (0 to 100 percent). Auto range clips the histogram's ends into a ramp, equalise spreads
// its levels evenly. The window records nothing itself: each change asks the page to record
// the value table (job 32) and, while the preview box is on, to show it in the view; OK lets
// the command run it and starts again from the neutral curve. Entry k of the curve is level k.
#include <QPointer>
#include <vector>

#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "plugins/colorinfo/dialogs/tone_curve_tables.h"
#include "ui/dialogs/plugin_dlg.h"

class QCheckBox;
class QLabel;
class QPushButton;
struct IGraphArray;
struct IGlideryCtrl;
struct IPattern;

namespace veyra::controls::graph {
class CGraphArea;
}

namespace veyra::colorinfo {

class CColorInfoModifier;

// The histogram of a screen's model in a package as 256 levels (none for a virtual screen).
tone_curve::Histogram ReadScreenHistogram(IPattern* design, unsigned short package, unsigned short screen);
// The histogram as graph 1 of a graph editor on the logarithmic scale, with its axis texts.
void ShowHistogramOnGraph(IGraphArray* graph, const tone_curve::Histogram& histogram);

class CModifyDlg : public dialogs::CVeyraCenteredPlugInDlg {
 public:
  static constexpr int kTemplate = 11132, kHelpContext = 1188;
  static constexpr int kGraph = 11106, kSlider = 214, kHistogramBox = 235, kAutoRangeButton = 291,
                       kEqualizeButton = 293, kCurveLabel = 6068, kCurveText = 236, kHistogramLabel = 237,
                       kPreviewBox = 2005;

  CModifyDlg(CColorInfoModifier& command, CPackageDialog& page);
  ~CModifyDlg() override;

  // What the page tells it: the current screen, whether the curve may be edited, whether the
  // curve was changed since the last table the view showed.
  void SetScreen(short screen);
  void EnableGraph(bool enable);
  void SetCurveChanged(bool changed) { curveChanged_ = changed; }
  bool IsCurveChanged() const { return curveChanged_; }
  // The values the pick found under the cursor, drawn as lines across the curve at their
  // levels; none clears them.
  void SetMeasureLines(const unsigned short* values, short count);
  // The value table's source as the page records it: the slider, the curve's levels 1 to 255
  // (level 0, the empty pixels, takes the slider's value) and the preview's state.
  CPackageDialog::ValueTableSource ValueTable();
  // Records the table through the page, and shows it while the preview is on.
  void RecordTable(bool updateView);

  void ShowHistogram();
  void AutoRange();
  void Equalize();
  void OnApply() override;
  void OnCancel() override;

  short screen() const { return screen_; }
  // The page's current kind when the screen was set.
  int kind() const { return kind_; }
  bool previewActive() const { return previewActive_; }
  const tone_curve::Histogram& histogram() const { return histogram_; }
  controls::graph::CGraphArea* graph() const;
  IGraphArray* graphArray() const { return graph_; }
  IGlideryCtrl* slider() const { return slider_; }
  QCheckBox* histogramBox() const { return histogramBox_; }
  QCheckBox* previewBox() const { return preview_; }
  QPushButton* autoRangeButton() const { return autoRange_; }
  QPushButton* equalizeButton() const { return equalize_; }
  QLabel* histogramLabel() const { return histogramLabel_; }
  std::vector<unsigned short> curve() const;

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void build();
  void ResetCurve(bool updateView);
  void setCurve(const std::vector<unsigned short>& values);
  void curveEdited();
  void OnPreview();
  void EndPreview();
  void readHistogram();
  bool curveEditable() const;
  bool screenHasWideValues() const;

  CColorInfoModifier& command_;
  QPointer<CPackageDialog> page_;
  IGraphArray* graph_ = nullptr;  // owned by their Qt parent
  IGlideryCtrl* slider_ = nullptr;
  QCheckBox* histogramBox_ = nullptr;
  QCheckBox* preview_ = nullptr;
  QPushButton* autoRange_ = nullptr;
  QPushButton* equalize_ = nullptr;
  QLabel* histogramLabel_ = nullptr;
  tone_curve::Histogram histogram_{};
  bool histogramRead_ = false;
  short screen_ = -1;
  int kind_ = -1;
  bool previewActive_ = false, previewOn_ = false, previewChanged_ = false, curveChanged_ = false;
};

}  // namespace veyra::colorinfo
