// The graph editor's properties (IGraphArea).
#include <algorithm>

#include "framework/out_param.h"
#include "graph_area.h"
#include "ui/widgets/veyra_button.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::graph {

namespace {
// A getter's answer: the value out, E_FAIL with error 7 recorded for a null out-parameter.
template <class T, class V>
HRESULT answer(CQVErrorImpl& errors, T* out, V value, int line) {
  // The conversion to the out-parameter's type happens inside the guard, and line is the getter's
  // own, so a recorded error points at the property and not at this helper.
  return comGuard(errors, VEYRA_SOURCE_FILE, line, [&] { put(out, T(value)); });
}
}  // namespace

// Widths above 4 are stored as 4: 9 becomes 4 and 3 stays 3.
HRESULT CGraphArea::put_GraphPenSize(short v) { return storeAndRedraw(p_.penSize, std::min<int>(v, 4), __LINE__); }
HRESULT CGraphArea::put_MinMaxPenSize(short v) {
  return storeAndRedraw(p_.minMaxPenSize, std::min<int>(v, 4), __LINE__);
}
// Keeps the 24 colour bits and drops the top byte, so 0xFF0000FF is stored as 0x0000FF.
HRESULT CGraphArea::put_MinMaxColor(COLORREF v) { return storeAndRedraw(p_.minMaxColour, v & 0xFFFFFFu, __LINE__); }

HRESULT CGraphArea::get_MaxX(short* v) { return answer(*this, v, short(p_.maxX), __LINE__); }

// A value beyond the graph is kept as it is: the line is clamped when drawn, the curves stay.
HRESULT CGraphArea::put_MaxX(short v) { return storeAndRedraw(p_.maxX, int(v), __LINE__); }
HRESULT CGraphArea::get_MaxY(short* v) { return answer(*this, v, short(p_.maxY), __LINE__); }
HRESULT CGraphArea::put_MaxY(short v) { return storeAndRedraw(p_.maxY, int(v), __LINE__); }
HRESULT CGraphArea::get_MinX(short* v) { return answer(*this, v, short(p_.minX), __LINE__); }
// A negative minimum is stored as 0, so -5 reads back as 0. put_MinY does the same.
HRESULT CGraphArea::put_MinX(short v) { return storeAndRedraw(p_.minX, std::max<int>(v, 0), __LINE__); }
HRESULT CGraphArea::get_MinY(short* v) { return answer(*this, v, short(p_.minY), __LINE__); }
HRESULT CGraphArea::put_MinY(short v) { return storeAndRedraw(p_.minY, std::max<int>(v, 0), __LINE__); }

// Index 0 is the main graph, whose colour also serves the axes, labels and preset name. An index
// outside the graphs is ignored with S_OK.
HRESULT CGraphArea::put_GraphColor(COLORREF colour, short graph) {
  if (graph < 0 || graph >= kGraphs) return S_OK;
  return storeAndRedraw(graphs_[std::size_t(graph)].colour, colour & 0xFFFFFFu, __LINE__);
}

// Gives the stored count. The painter uses at least two lines, so a stored 1 is reported as 1 but
// drawn as 2.
HRESULT CGraphArea::get_HorizontalNrOfLines(short* v) { return answer(*this, v, short(hLines_), __LINE__); }
HRESULT
CGraphArea::get_VerticalNrOfLines(short* v) {
  // Up to ten values the count equals the number of values, and beyond that it is 11: 8 values
  // give 8, 256 give 11.
  return answer(*this, v, short(curve_.size() <= 10 ? curve_.size() : 11), __LINE__);
}

// Graph 0 is read from curve_, the others from their own value lists. An unknown graph is answered
// with S_OK and no value is looked up.
HRESULT CGraphArea::get_GraphValue(short index, short graph, short* value) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(value);
  if (graph < 0 || graph >= kGraphs) return S_OK;
  // An index outside the curve is moved to the nearest end: with 256 values, 300 reads value 255
  // and -1 reads value 0.
  const int i = std::clamp<int>(index, 0, curve_.size() - 1);
  // Values are 16 bits wide but leave as signed shorts, so 40000 arrives as -25536; put_GraphValue
  // turns the same bits back into 40000.
  if (graph == 0) {
    *value = short(curve_.values()[std::size_t(i)]);
  } else if (graphs_[std::size_t(graph)].maximum != 0 && std::size_t(i) < graphs_[std::size_t(graph)].values.size()) {
    *value = short(graphs_[std::size_t(graph)].values[std::size_t(i)]);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The counterpart of get_GraphValue, with the same index clamping. An unknown graph, or one
// without a value at that place, is left alone with S_OK and without a redraw.
HRESULT CGraphArea::put_GraphValue(short index, short graph, short value) {
  VEYRA_COM_TRY
  if (graph < 0 || graph >= kGraphs) return S_OK;
  const int i = std::clamp<int>(index, 0, curve_.size() - 1);
  if (graph == 0) {
    std::vector<int> v = curve_.values();
    v[std::size_t(i)] = static_cast<unsigned short>(value);
    // A copy is changed and handed back whole, with size and maximum as they were, so that the
    // change passes through assign().
    curve_.assign(curve_.size(), curve_.maximum(), std::move(v));
  } else {
    GraphInfo& g = graphs_[std::size_t(graph)];
    if (g.maximum == 0 || std::size_t(i) >= g.values.size()) return S_OK;
    // Through unsigned short, -1 is stored as 0xFFFF, which otherGraph() treats as no data and
    // leaves as a gap.
    g.values[std::size_t(i)] = static_cast<unsigned short>(value);
  }
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

// The first argument is not used: the interpolation works on graph 0's curve whatever graph is
// named.
HRESULT CGraphArea::InterpolateGraph(short, unsigned short left, unsigned short right) {
  VEYRA_COM_TRY
  curve_.interpolate(left, right);
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::get_MultiGraph(long* v) { return answer(*this, v, p_.multiGraph, __LINE__); }
// Setting the current value again does nothing. A real change also renews shownCounter_, from
// which computeLayout() derives the right margin in multi-graph mode.
HRESULT CGraphArea::put_MultiGraph(long v) {
  VEYRA_COM_TRY
  if (v == p_.multiGraph) return S_OK;
  p_.multiGraph = v;
  if (v) {
    // Counted afresh from the flags of graphs 1 and up, since the counter is fixed at 1 when the
    // mode is switched off.
    shownCounter_ = 0;
    for (int g = 1; g < kGraphs; ++g) shownCounter_ += graphs_[std::size_t(g)].shown;
  } else {
    shownCounter_ = 1;
  }
  showFields();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::get_Advanced(long* v) { return answer(*this, v, p_.advanced, __LINE__); }
HRESULT CGraphArea::put_Advanced(long v) {
  VEYRA_COM_TRY
  if (v == p_.advanced) return S_OK;
  p_.advanced = v;
  // Done before the redraw, because fieldFrames() draws borders around visible fields.
  showFields();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

// Graph 0 cannot be hidden this way. A graph already hidden, or with maximum 0, is passed over, so
// a repeated call does not lower shownCounter_ twice.
HRESULT CGraphArea::put_HideGraph(short graph) {
  VEYRA_COM_TRY
  if (graph < 1 || graph >= kGraphs) return S_OK;
  GraphInfo& g = graphs_[std::size_t(graph)];
  if (!g.shown || g.maximum == 0) return S_OK;
  g.shown = false;
  --shownCounter_;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::put_ShowGraph(short graph) {
  VEYRA_COM_TRY
  if (graph < 0 || graph >= kGraphs) return S_OK;
  GraphInfo& g = graphs_[std::size_t(graph)];
  // Graph 0 keeps its maximum in curve_, the others in their GraphInfo. A maximum of 0 means there
  // is nothing to scale, and the graph stays as it was.
  const int maximum = graph == 0 ? curve_.maximum() : g.maximum;
  if (maximum == 0 || g.shown) return S_OK;
  g.shown = true;
  ++shownCounter_;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::get_SendAlwaysValueChangedEvent(long* v) { return answer(*this, v, p_.sendAlways, __LINE__); }
// The painting does not read this flag, so no redraw is needed.
HRESULT CGraphArea::put_SendAlwaysValueChangedEvent(long v) {
  p_.sendAlways = v;
  return S_OK;
}

HRESULT CGraphArea::SetShowMinMax(long minX, long maxX, long minY, long maxY) {
  VEYRA_COM_TRY
  const bool a = minX, b = maxX, c = minY, d = maxY;
  if (a == p_.showMinX && b == p_.showMaxX && c == p_.showMinY && d == p_.showMaxY) return S_OK;
  p_.showMinX = a;
  p_.showMaxX = b;
  p_.showMinY = c;
  p_.showMaxY = d;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::GetShowMinMax(long* minX, long* maxX, long* minY, long* maxY) {
  VEYRA_COM_TRY
  put(minX, long(p_.showMinX));
  put(maxX, long(p_.showMaxX));
  put(minY, long(p_.showMinY));
  put(maxY, long(p_.showMaxY));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::get_EnableControl(long* v) { return answer(*this, v, p_.enableControl, __LINE__); }
HRESULT CGraphArea::put_EnableControl(long v) {
  VEYRA_COM_TRY
  p_.enableControl = v;
  // Overwrites the separate button flags. A button disabled on its own comes back with the next
  // put_EnableControl(1), so individual settings have to be made after this call.
  p_.enableInvert = p_.enableFlip = p_.enableSmooth = p_.enablePreset = p_.enableSpline = v;
  updateButtons();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::get_ShowUnitsInPercent(long* v) { return answer(*this, v, p_.unitsInPercent, __LINE__); }
HRESULT CGraphArea::put_ShowUnitsInPercent(long v) {
  VEYRA_COM_TRY
  p_.unitsInPercent = v;
  // The unit affects the numbers in the fields as well as the axis labels, so both are renewed;
  // the fields are skipped while they are not valid.
  if (fieldsValid_) updateFieldValues();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

// Shared by the setters of the invert, smooth and flip buttons. flag refers to the member in p_,
// and line is the setter's, so that errors name the property.
HRESULT CGraphArea::enableButton(long& flag, long value, int line) {
  VEYRA_COM_TRY
  flag = value;
  updateButtons();
  return redraw(line);
  VEYRA_COM_CATCH(*this)
}

// A disabled button cannot be switched to shown: with enabled 0, a value of 1 is stored as 0.
// Enabling it later does not bring it back, so callers enable first and show afterwards.
HRESULT CGraphArea::showButton(long& shown, long enabled, long value, int line) {
  VEYRA_COM_TRY
  shown = enabled ? value : 0;
  updateButtons();
  return redraw(line);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::get_EnableInvertButton(long* v) { return answer(*this, v, p_.enableInvert, __LINE__); }
HRESULT CGraphArea::put_EnableInvertButton(long v) { return enableButton(p_.enableInvert, v, __LINE__); }
HRESULT CGraphArea::get_ShowInvertButton(long* v) { return answer(*this, v, p_.showInvert, __LINE__); }
HRESULT CGraphArea::put_ShowInvertButton(long v) { return showButton(p_.showInvert, p_.enableInvert, v, __LINE__); }
HRESULT CGraphArea::get_MoveRound(long* v) { return answer(*this, v, p_.moveRound, __LINE__); }
HRESULT CGraphArea::put_MoveRound(long v) {
  VEYRA_COM_TRY
  p_.moveRound = v;
  // mainCurve() draws a shifted curve either wrapped or with level ends depending on this flag, so
  // the picture may change at once.
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}
HRESULT CGraphArea::get_EnableSmoothButton(long* v) { return answer(*this, v, p_.enableSmooth, __LINE__); }
HRESULT CGraphArea::put_EnableSmoothButton(long v) { return enableButton(p_.enableSmooth, v, __LINE__); }
HRESULT CGraphArea::get_ShowSmoothButton(long* v) { return answer(*this, v, p_.showSmooth, __LINE__); }
HRESULT CGraphArea::put_ShowSmoothButton(long v) { return showButton(p_.showSmooth, p_.enableSmooth, v, __LINE__); }
HRESULT CGraphArea::get_ShowPresetButton(long* v) { return answer(*this, v, p_.showPreset, __LINE__); }
HRESULT CGraphArea::put_ShowPresetButton(long v) {
  p_.showPreset = v;
  return S_OK;
}
HRESULT CGraphArea::get_EnablePresetButton(long* v) { return answer(*this, v, p_.enablePreset, __LINE__); }
HRESULT CGraphArea::put_EnablePresetButton(long v) {
  VEYRA_COM_TRY
  p_.enablePreset = v;
  updateButtons();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}
HRESULT CGraphArea::get_GraphType(_EGraphType* v) { return answer(*this, v, p_.graphType, __LINE__); }
HRESULT CGraphArea::put_GraphType(_EGraphType v) {
  p_.graphType = v;
  return S_OK;
}

HRESULT CGraphArea::GetRasterGraphMode(_ERasterGraphMode* mode) {
  return answer(*this, mode, spline_.mode ? RasterGraphMode_Spline : RasterGraphMode_Normal, __LINE__);
}

// This and the next four setters just store a flag that the painting does not use, so they return
// without a redraw.
HRESULT CGraphArea::LockSplineHorzEdit(long lock) {
  p_.lockHorz = lock;
  return S_OK;
}
HRESULT CGraphArea::LockFirstLastSplinePoint(long lock) {
  p_.lockFirstLast = lock;
  return S_OK;
}
HRESULT CGraphArea::EnableSplinePointDelete(long enable) {
  p_.splineDelete = enable;
  return S_OK;
}
HRESULT CGraphArea::EnableSplinePointAdd(long enable) {
  p_.splineAdd = enable;
  return S_OK;
}
HRESULT CGraphArea::LockSplineVertEdit(long lock) {
  p_.lockVert = lock;
  return S_OK;
}

// The toggle's errors are shown, not returned.
HRESULT CGraphArea::SetRasterGraphMode(_ERasterGraphMode mode) {
  // The state is first set to the opposite of the wanted mode and then toggled, so the request
  // goes through the same path as toggleSplineMode(). For spline, mode is set to false and
  // buttonChecked to true before the toggle.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (mode == RasterGraphMode_Normal) {
      spline_.mode = true;
      spline_.buttonChecked = false;
    } else if (mode == RasterGraphMode_Spline) {
      spline_.mode = false;
      spline_.buttonChecked = true;
    }
    toggleSplineMode();
  });
  return S_OK;
}

HRESULT CGraphArea::EnableInputForXaxis(long writable) {
  p_.inputX = writable;
  // The sense is reversed here: a writable axis means fields that are not read-only.
  setFieldsReadOnly(!writable);
  return S_OK;
}

HRESULT CGraphArea::EnableSplineButton(long enable) {
  VEYRA_COM_TRY
  p_.enableSpline = enable;
  // Disabling the button also ends spline mode, while enabling it does not start the mode.
  // buttonChecked then follows, so the button and the mode agree.
  spline_.mode = spline_.mode && enable;
  spline_.buttonChecked = spline_.mode;
  updateButtons();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// What the interface calls horizontal inversion is held as flip in p_: showFlip and enableFlip.
HRESULT CGraphArea::get_ShowInvertHorizontalButton(long* v) { return answer(*this, v, p_.showFlip, __LINE__); }
HRESULT CGraphArea::put_ShowInvertHorizontalButton(long v) {
  return showButton(p_.showFlip, p_.enableFlip, v, __LINE__);
}
HRESULT CGraphArea::GetSplineButtonState(long* state) {
  return answer(*this, state, long(spline_.buttonChecked ? 1 : 0), __LINE__);
}

// Zero is a request to do nothing. Otherwise the points are resampled before the curve is
// recalculated, and the redraw then shows both.
HRESULT CGraphArea::RecalcSplinePoints(long value) {
  VEYRA_COM_TRY
  if (!value) return S_OK;
  resampleSplinePoints();
  recalcFromSpline();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::get_EnableInvertHorizontalButton(long* v) { return answer(*this, v, p_.enableFlip, __LINE__); }
// Changes the enabled flag alone; showFlip keeps its value, unlike in showButton(), where the
// enabled flag decides what is stored.
HRESULT CGraphArea::put_EnableInvertHorizontalButton(long v) { return enableButton(p_.enableFlip, v, __LINE__); }

}  // namespace veyra::controls::graph
