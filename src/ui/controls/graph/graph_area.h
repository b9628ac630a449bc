/*
 * Holds a curve of whole numbers, shows it as a graph and lets the user reshape it with mouse
 * strokes, typed values, buttons or spline points. Edits from mouse, fields and buttons end in
 * curve_; in spline mode the points in spline_ are the source and recalcFromSpline turns them into
 * curve values. layout_ carries the pixel geometry that painting, hit tests and field placement
 * share, so it has to be computed before any of them. A change reaches the host through
 * fireValueChanged, during a drag if p_.sendAlways is set, otherwise when the button is released.
 */
#pragma once
// The graph editor control: a widget that is its own component (IGraphArea, IGraphArray,
// IQVError), owned by its Qt parent. Hosts create it by class id and hear its two events,
// whose handlers run in connection order:
//
//   ComPtr<IGraphArray> g;  // from createControl(CLSID_GraphArea, dialog, ...)
//   static_cast<CGraphArea*>(g.Get())->graphValueChanged().connect([this] { readCurve(); });
#include <QDataStream>
#include <QPointer>
#include <QWidget>
#include <array>

#include "curve_model.h"
#include "framework/qv_error.h"
#include "graph_state.h"
#include "platform/com_object.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_event.h"
#include "ui/controls/frame/leave_tracking.h"

namespace veyra::widgets {
class CVeyraEdit;
class CVeyraButton;
}  // namespace veyra::widgets

namespace veyra::controls::graph {

// The buttons' control ids.
enum GraphButton : int {
  // The ids have to stay consecutive, and in the order of the kButtons table: a button's slot in
  // buttons_ is its id minus MirrorButton, so SplineButton gives 124 - 120 = slot 4.
  MirrorButton = 120,
  FlipButton = 121,
  SmoothButton = 122,
  PresetButton = 123,
  SplineButton = 124
};

class CGraphArea : public QWidget, public ComEmbedded<CGraphArea, IGraphArea, IGraphArray, CQVErrorImpl> {
 public:
  explicit CGraphArea(QWidget* parent = nullptr);
  ~CGraphArea() override;

  // IGraphArray
  HRESULT SetGraphScaling(double fx, double fy, short graph) override;
  HRESULT SetGraphArray(short size, short maximum, unsigned short* values, short graph) override;
  HRESULT GetGraphArray(short* size, short* maximum, unsigned short** values, short graph) override;
  HRESULT SetGraphUnitY(const QString& text, const QString& unit, short graph) override;
  HRESULT GetGraphUnitY(QString* text, QString* unit, short graph) override;
  HRESULT SetGraphUnitX(const QString& text, const QString& unit) override;
  HRESULT GetGraphUnitX(QString* text, QString* unit) override;
  HRESULT SetText(const QString& text) override;
  HRESULT GetText(QString* text) override;
  HRESULT SetAllGraphArrays(short amount, short size, short* maxima, unsigned short** arrays) override;
  HRESULT SetMeasureLines(short count, unsigned short* positions, unsigned int graphSize) override;
  HRESULT SetAxesDescription(short count, const QString* texts, unsigned short graph) override;
  HRESULT SetAllSplinePoints(unsigned int n, unsigned short* pairs, char update) override;
  HRESULT GetAllSplinePoints(unsigned int* n, unsigned short** pairs) override;
  HRESULT SetCurveChange() override;
  HRESULT ShowPercent(long x, long y) override;
  HRESULT ShowPercentX(long x) override;
  HRESULT HideEditFields(long hide) override;

  // IGraphArea
  HRESULT put_GraphPenSize(short v) override;
  HRESULT put_MinMaxPenSize(short v) override;
  HRESULT put_MinMaxColor(COLORREF v) override;
  HRESULT get_MaxX(short* v) override;
  HRESULT put_MaxX(short v) override;
  HRESULT get_MaxY(short* v) override;
  HRESULT put_MaxY(short v) override;
  HRESULT get_MinX(short* v) override;
  HRESULT put_MinX(short v) override;
  HRESULT get_MinY(short* v) override;
  HRESULT put_MinY(short v) override;
  HRESULT put_GraphColor(COLORREF colour, short graph) override;
  HRESULT get_HorizontalNrOfLines(short* v) override;
  HRESULT get_VerticalNrOfLines(short* v) override;
  HRESULT get_GraphValue(short index, short graph, short* value) override;
  HRESULT put_GraphValue(short index, short graph, short value) override;
  HRESULT InterpolateGraph(short unused, unsigned short left, unsigned short right) override;
  HRESULT get_MultiGraph(long* v) override;
  HRESULT put_MultiGraph(long v) override;
  HRESULT get_Advanced(long* v) override;
  HRESULT put_Advanced(long v) override;
  HRESULT put_HideGraph(short graph) override;
  HRESULT put_ShowGraph(short graph) override;
  HRESULT get_SendAlwaysValueChangedEvent(long* v) override;
  HRESULT put_SendAlwaysValueChangedEvent(long v) override;
  HRESULT SetShowMinMax(long minX, long maxX, long minY, long maxY) override;
  HRESULT GetShowMinMax(long* minX, long* maxX, long* minY, long* maxY) override;
  HRESULT get_EnableControl(long* v) override;
  HRESULT put_EnableControl(long v) override;
  HRESULT get_ShowUnitsInPercent(long* v) override;
  HRESULT put_ShowUnitsInPercent(long v) override;
  HRESULT get_EnableInvertButton(long* v) override;
  HRESULT put_EnableInvertButton(long v) override;
  HRESULT get_ShowInvertButton(long* v) override;
  HRESULT put_ShowInvertButton(long v) override;
  HRESULT get_MoveRound(long* v) override;
  HRESULT put_MoveRound(long v) override;
  HRESULT get_EnableSmoothButton(long* v) override;
  HRESULT put_EnableSmoothButton(long v) override;
  HRESULT get_ShowSmoothButton(long* v) override;
  HRESULT put_ShowSmoothButton(long v) override;
  HRESULT get_ShowPresetButton(long* v) override;
  HRESULT put_ShowPresetButton(long v) override;
  HRESULT get_EnablePresetButton(long* v) override;
  HRESULT put_EnablePresetButton(long v) override;
  HRESULT get_GraphType(_EGraphType* v) override;
  HRESULT put_GraphType(_EGraphType v) override;
  HRESULT GetRasterGraphMode(_ERasterGraphMode* mode) override;
  HRESULT LockSplineHorzEdit(long lock) override;
  HRESULT LockFirstLastSplinePoint(long lock) override;
  HRESULT EnableSplinePointDelete(long enable) override;
  HRESULT EnableSplinePointAdd(long enable) override;
  HRESULT SetRasterGraphMode(_ERasterGraphMode mode) override;
  HRESULT EnableInputForXaxis(long writable) override;
  HRESULT LockSplineVertEdit(long lock) override;
  HRESULT EnableSplineButton(long enable) override;
  HRESULT get_ShowInvertHorizontalButton(long* v) override;
  HRESULT put_ShowInvertHorizontalButton(long v) override;
  HRESULT GetSplineButtonState(long* state) override;
  HRESULT RecalcSplinePoints(long value) override;
  HRESULT get_EnableInvertHorizontalButton(long* v) override;
  HRESULT put_EnableInvertHorizontalButton(long v) override;

  // The saved set-up: the extent, then the sixteen persistent properties.
  HRESULT saveProperties(QDataStream& out);
  HRESULT loadProperties(QDataStream& in);

  ControlEvent<>& graphValueChanged() { return valueChanged_; }
  // Fired by toggleSplineMode after the mode flag has changed but before the spline points are
  // rebuilt, so a handler that reads the curve at that moment still gets the values from before
  // the switch.
  ControlEvent<>& rasterGraphModeChanged() { return modeChanged_; }

  // The whole picture of a paint, into any painter of the widget's size.
  void drawAll(QPainter& painter, QSize bounds);

  // For tests and the preset dialog.
  const CurveModel& curve() const { return curve_; }
  // As old as the last layout computation. Code that turns pixels into indexes right after a
  // change of size or set-up has to call computeCurrentLayout first.
  const GraphLayout& lastLayout() const { return layout_; }
  // The measure lines' positions and the size of the graph they are given in.
  const std::vector<int>& measureLines() const { return measureLines_; }
  unsigned measureSize() const { return measureSize_; }
  const SplineState& spline() const { return spline_; }
  const GraphProps& props() const { return p_; }
  const QString& presetName() const { return presetName_; }
  void setPresetName(const QString& name);
  bool edited() const { return edited_; }
  int textHeight() const { return textHeight_; }
  // i has to lie in 0 to kFields - 1, as the array is indexed without a check. The result is null
  // while the editor has no fields, which are created for the advanced look.
  widgets::CVeyraEdit* field(int i) const;
  // Null when no button was to be shown at the time the children were created.
  widgets::CVeyraButton* button(GraphButton id) const;
  // The index field i stands for.
  int fieldIndex(int i) const;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  friend class GraphPainter;
  HRESULT redraw(int line);
  // A put that stores and redraws; the stored value again does nothing.
  template <class F, class V>
  HRESULT storeAndRedraw(F& field, V value, int line) {
    // The comparison is made after the conversion to F, so a value that converts to the stored one
    // counts as unchanged and causes no repaint.
    VEYRA_COM_TRY
    if (field == F(value)) return S_OK;
    field = F(value);
    return redraw(line);
    VEYRA_COM_CATCH(*this)
  }
  // The enable flag of a button (the buttons follow), and its shown flag, kept only while the
  // button is enabled.
  HRESULT enableButton(long& flag, long value, int line);
  HRESULT showButton(long& shown, long enabled, long value, int line);
  void checkGraph(int graph) const;
  void fireValueChanged();
  void recountLines();
  int leftMargin() const;
  bool percentMode() const;
  bool anyButtonShown() const;
  void computeCurrentLayout();

  // Operations on graph 0 (graph_edit.cpp).
  void mirrorCurve();
  void flipCurve();
  void smoothCurve();
  void recalcFromSpline();
  bool addSplinePointAt(QPoint pt);
  bool deleteSelectedSplinePoint();
  void toggleSplineMode();
  void enterSpline();
  void resampleSplinePoints();
  void setSplinePoints(std::vector<QPointF> points, bool update);
  void copyCurve();
  void pasteCurve();
  QPointF pointPixel(const QPointF& point) const;
  int indexAtPixel(int px) const;
  int valueAtPixel(int py) const;

  // Fields and buttons (graph_fields.cpp).
  void createChildren();
  void layoutFields();
  void placeButtons();
  void showFields();
  void updateFieldValues();
  void commitField(int i);
  void setFieldsReadOnly(bool readOnly);
  void restoreFieldInput();
  void updateButtons();
  void buttonClicked(GraphButton id);
  void openPresets();
  double displayValue(int value) const;

  // The mouse (graph_mouse.cpp).
  void press(QMouseEvent* e);
  void pressSpline(QPoint pt);
  void move(QMouseEvent* e);
  void moveSplinePoint(QPoint pt);
  void freehand(QPoint pt);
  void shiftLine(QPoint pt);
  void ctrlDrag(QPoint pt);
  void release(QMouseEvent* e);
  void contextMenu(QPoint pt);
  int hitPoint(QPoint pt, bool honourLock) const;
  bool insideGraph(QPoint pt) const;
  QPoint graphPos(QPoint pt) const;

  CurveModel curve_{11, 10};
  std::array<GraphInfo, kGraphs> graphs_;
  // The enable flags in here are not purely the host's: updateButtons sets a button's flag to 0
  // when the button cannot be used.
  GraphProps p_;
  // The points are kept sorted by x, and selected and dragOut are indexes into them or -1.
  // Replacing or erasing points therefore has to reset both.
  SplineState spline_;
  GraphLayout layout_;
  DrawingState drawing_;
  LeaveTracking tracking_;
  QString xText_, xUnit_, text_, presetName_;
  // The value fields stand under the vertical lines, one per line up to kFields. Their spacing is
  // divided by vLines_ - 1, so two lines are the least that layoutFields can work with.
  int vLines_ = 11, hLines_ = 11, shownCounter_ = 1;
  std::vector<int> measureLines_;
  unsigned measureSize_ = 360;
  // True when the curve has been changed by hand since the spline points last described it. The
  // next switch into spline mode then keeps the x of the points but takes their heights from the
  // curve.
  bool edited_ = false;
  int textHeight_ = 20;
  int labelWidth_ = 0, fieldTextWidth_ = 0;  // the widest y label and field text in their fonts
  // Until this is set, showFields hides the fields and does nothing more.
  bool created_ = false;
  // Fields and buttons.
  std::array<QPointer<widgets::CVeyraEdit>, kFields> fields_;
  // The exact number last written to a field, before the field rounds it for display. commitField
  // compares against it to tell typing from a mere loss of focus.
  std::array<double, kFields> shown_{};
  // False until the fields have been filled once, which keeps commitField from writing the
  // contents of an unfilled field into the curve.
  bool fieldsValid_ = false;
  int fieldDecimals_ = 1;  // one decimal, or none where the widest value would not fit
  bool fieldsReadOnly_ = false;
  // The line count for which layoutFields last filled the fields. With another count a field
  // stands for another index, so its number has to be written again.
  int filledFor_ = 0;
  std::array<QPointer<widgets::CVeyraButton>, 5> buttons_;
  // Mouse.
  QPoint lastMouse_{-1, -1};
  // lastPoint_ and anchor_ are in graph coordinates, x from the left edge and y upwards from the
  // bottom; pressPos_ is in widget pixels.
  QPoint lastPoint_, anchor_, pressPos_;
  // ctrlMode_ means that a press would drag the whole curve, moving_ that such a drag is running.
  // reentry_ makes the next freehand move start a new stroke, and pressed_ is true between a left
  // press accepted by press() and its release.
  bool shiftState_ = false, ctrlMode_ = false, moving_ = false, reentry_ = false, pressed_ = false;
  // The shift of a running Ctrl drag in whole indexes and values. curve_ stays untouched until
  // release() applies the shift, and both are 0 outside a drag.
  int sx_ = 0, sy_ = 0;
  ControlEvent<> valueChanged_, modeChanged_;
};

}  // namespace veyra::controls::graph
