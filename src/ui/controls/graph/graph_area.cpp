// The graph editor's curve interface, construction, events and saved set-up; the properties
// are in graph_props.cpp, painting in graph_paint.cpp, the operations in graph_edit.cpp,
// fields and buttons in graph_fields.cpp and the mouse in graph_mouse.cpp.
#include "graph_area.h"

#include <algorithm>
#include <cstring>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/output_param_reg.h"
#include "framework/out_param.h"
#include "platform/memory.h"
#include "services/service_registry/log_entry.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/frame/property_stream.h"
#include "ui/widgets/veyra_button.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::controls::graph {

VEYRA_REGISTER_CONTROL(CGraphArea, CLSID_GraphArea, "Graph.GraphArea.1", "Graph.GraphArea")

namespace {

// A COLORREF keeps red in its low byte, so 0xFF0000, the main graph's colour, is blue and 0x0000FA
// is red.
constexpr std::array<COLORREF, kGraphs> kColours{0xFF0000, 0xC864C8, 0x00FA00, 0x0000FA};

// The spline settings of the published settings store; 30 and 1 without one, or when the
// store fails them (logged: the control stays usable).
void readSplineSettings(SplineState& s) {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  if (!settings) return;
  ComPtr<IEndlessOutputParamReg> endless;
  // Both numbers are read into locals and stored together at the end, so a failure of the second
  // call cannot leave one new setting beside one default.
  unsigned maxPoints = 0, autoSet = 0;
  if (FAILED(settings->QueryInterface(iid_of<IEndlessOutputParamReg>(),
                                      reinterpret_cast<void**>(endless.ReleaseAndGetAddressOf()))) ||
      FAILED(endless->GetMaxSplinePoints(&maxPoints)) || FAILED(endless->GetAutoSetPoints(&autoSet))) {
    DllLogMsg(kGraphLogLevel, "GraphArea", __LINE__, "Error: the spline settings could not be read; 30 and 1 are used");
    return;
  }
  s.maxPoints = maxPoints;
  s.autoSet = autoSet;
}

}  // namespace

CGraphArea::CGraphArea(QWidget* parent) : QWidget(parent) {
  // Qt no longer clears the background with this attribute, so painting has to cover the whole
  // widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt sends move events only while a button is held.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  for (int g = 0; g < kGraphs; ++g) {
    graphs_[std::size_t(g)].colour = kColours[std::size_t(g)];
    // Graph 0 is left out because its values live in curve_; GetGraphArray and SetGraphArray make
    // the same distinction.
    if (g > 0) graphs_[std::size_t(g)].values.assign(11, 5);
  }
  // SetGraphArray accepts a further graph only when the one before it is shown, so graph 1 depends
  // on this.
  graphs_[0].shown = true;
  readSplineSettings(spline_);
}

CGraphArea::~CGraphArea() = default;

HRESULT CGraphArea::redraw(int line) {
  // update() only queues a paint event. The result handed to the host comes from checkPending,
  // which receives the calling setter's line.
  update();
  return drawing_.checkPending(*this, VEYRA_SOURCE_FILE, line);
}

void CGraphArea::fireValueChanged() { valueChanged_.fire(); }

bool CGraphArea::event(QEvent* e) {
  // numberOf is asked about every event, and the cast below is valid only after the number has
  // matched. Other events go on to QWidget.
  if (ControlMessageEvent::numberOf(e) == kValueChangedRequest) {
    static_cast<ControlMessageEvent*>(e)->result = 0;
    fireValueChanged();
    return true;
  }
  return QWidget::event(e);
}

void CGraphArea::setPresetName(const QString& name) {
  presetName_ = name;
  update();
}

// A size of 1 lays out as 2, so the labels and fields never divide by zero.
void CGraphArea::recountLines() {
  const int n = curve_.size(), m = curve_.maximum();
  vLines_ = n <= 10 ? std::max(n, 2) : 11;
  // Up to a maximum of 10 there is one line for each whole value including 0, so 5 gives 6 lines;
  // larger maxima share 11. Both counts depend on curve_, so this has to run after the curve's
  // size or maximum changes.
  hLines_ = m <= 10 ? m + 1 : 11;
}

// The described margins fit labels of a narrow font; a wider one widens them so that no label is
// cut at the left edge.
int CGraphArea::leftMargin() const {
  const int m = curve_.maximum();
  // Larger maxima have wider labels: 999 gets 30, 4095 gets 36 and 30000 gets 42. Percent units
  // stay at 30 whatever the maximum.
  const int described = m < 1000 || p_.unitsInPercent ? 30 : m < 10000 ? 36 : 42;
  return std::max(described, labelWidth_ + 12);
}

bool CGraphArea::percentMode() const { return p_.unitsInPercent || p_.percentY; }

// Stores the factors without asking for a repaint, unlike the setters that end in redraw.
HRESULT CGraphArea::SetGraphScaling(double fx, double fy, short graph) {
  if (graph < 0 || graph >= kGraphs) return E_INVALIDARG;
  graphs_[std::size_t(graph)].factorX = fx;
  graphs_[std::size_t(graph)].factorY = fy;
  return S_OK;
}

// Graph 0 replaces the edited curve and resets everything derived from it; a higher number only
// fills an overlay. The values are copied, so the caller keeps its array.
HRESULT CGraphArea::SetGraphArray(short size, short maximum, unsigned short* values, short graph) {
  VEYRA_COM_TRY
  if (size < 1 || maximum < 1 || !values || graph < 0 || graph >= kGraphs) return E_INVALIDARG;
  if (spline_.mode) {
    spline_.buttonChecked = false;
  } else {
    // The fields take any value: the commit drops one beyond the maximum and shows the
    // stored one again.
    restoreFieldInput();
  }
  std::vector<int> v(values, values + size);
  if (graph > 0) {
    GraphInfo& g = graphs_[std::size_t(graph)];
    // An overlay must match the main curve's size and follow a shown graph, so graph 2 is taken
    // only after graph 1. Otherwise the call changes no graph and still reports S_OK.
    if (size != curve_.size() || !graphs_[std::size_t(graph - 1)].shown || !p_.multiGraph) return S_OK;
    g.shown = true;
    g.maximum = maximum;
    g.values = std::move(v);
    spline_.mode = false;
  } else {
    // assign raises no change flag, so a curve set by the host does not mark itself as a user's
    // edit. Values above the maximum are kept as given.
    curve_.assign(size, maximum, std::move(v));
    spline_.mode = false;
    spline_.mirrored = spline_.flipped = false;
    // The old spline points do not describe the new curve, so they go together with the selection
    // and drag indices, where -1 means none.
    spline_.points.clear();
    spline_.selected = spline_.dragOut = -1;
    edited_ = curve_.departsFromIdentity();
    // Needs the new size and maximum, so it comes after assign.
    recountLines();
    showFields();
  }
  if (p_.advanced) updateFieldValues();
  if (graph == 0) presetName_.clear();
  updateButtons();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

// Each output may be null: without size only the maximum is given, and without values only the two
// numbers, which lets a caller ask for the size first. The array comes from CoTaskMemAlloc, and
// the caller releases it with CoTaskMemFree.
HRESULT CGraphArea::GetGraphArray(short* size, short* maximum, unsigned short** values, short graph) {
  VEYRA_COM_TRY
  if (graph < 0 || graph >= kGraphs) return E_INVALIDARG;
  const bool main = graph == 0;
  const GraphInfo& g = graphs_[std::size_t(graph)];
  if (maximum) *maximum = short(main ? curve_.maximum() : g.maximum);
  if (!size) return S_OK;
  const int n = curve_.size();
  *size = short(n);
  if (!values) return S_OK;
  *values = nullptr;
  if (n == 0) return S_OK;
  auto* out = static_cast<unsigned short*>(CoTaskMemAlloc(SIZE_T(n) * sizeof(unsigned short)));
  if (!out) return E_OUTOFMEMORY;
  for (int i = 0; i < n; ++i) {
    const std::vector<int>& src = main ? curve_.values() : g.values;
    // The length is the main curve's for every graph, so a shorter overlay is filled up with
    // zeros: an overlay still holding its 11 initial values beside a curve of 256 yields 11 fives
    // and 245 zeros.
    out[i] = std::size_t(i) < src.size() ? static_cast<unsigned short>(src[std::size_t(i)]) : 0;
  }
  *values = out;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::SetGraphUnitY(const QString& text, const QString& unit, short graph) {
  VEYRA_COM_TRY
  if (graph < 0 || graph >= kGraphs) return E_INVALIDARG;
  GraphInfo& g = graphs_[std::size_t(graph)];
  // QString's == treats null and empty as equal, so isNull is compared too; going from one to the
  // other is stored as a change.
  if (text == g.yText && unit == g.yUnit && text.isNull() == g.yText.isNull() && unit.isNull() == g.yUnit.isNull())
    return S_OK;
  g.yText = text;
  g.yUnit = unit;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::GetGraphUnitY(QString* text, QString* unit, short graph) {
  VEYRA_COM_TRY
  if (graph < 0 || graph >= kGraphs) return E_INVALIDARG;
  put(text, graphs_[std::size_t(graph)].yText);
  put(unit, graphs_[std::size_t(graph)].yUnit);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::SetGraphUnitX(const QString& text, const QString& unit) {
  VEYRA_COM_TRY
  if (text == xText_ && unit == xUnit_ && text.isNull() == xText_.isNull() && unit.isNull() == xUnit_.isNull())
    return S_OK;
  xText_ = text;
  xUnit_ = unit;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::GetGraphUnitX(QString* text, QString* unit) {
  VEYRA_COM_TRY
  put(text, xText_);
  put(unit, xUnit_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Compares with == alone, so replacing an empty text by a null one, or the reverse, changes
// nothing.
HRESULT CGraphArea::SetText(const QString& text) {
  VEYRA_COM_TRY
  if (text == text_) return S_OK;
  text_ = text;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::GetText(QString* text) { return putOut(*this, text, text_); }

// Replaces several graphs in one call, with all arguments checked before the first is touched.
// Unlike SetGraphArray, it leaves the spline state, the edited mark and the preset name as they
// are.
HRESULT CGraphArea::SetAllGraphArrays(short amount, short size, short* maxima, unsigned short** arrays) {
  VEYRA_COM_TRY
  if (amount < 1 || size < 1 || !maxima || !arrays || maxima[0] < 1) return E_INVALIDARG;
  for (int g = 0; g < std::min<int>(amount, kGraphs); ++g)
    if (!arrays[g] || maxima[g] < 0) return E_INVALIDARG;
  const bool resized = size != curve_.size();
  if (amount == 1) {
    // A lone main curve may not change size while graph 1 has a maximum in multi-graph mode, since
    // that overlay would keep the old size.
    if (resized && p_.multiGraph && graphs_[1].maximum != 0) return S_OK;
  } else {
    int present = 0;
    // Counts the graphs in use by their non-zero maximum. With the main graph and graph 1 in use,
    // a new size is accepted only when exactly two arrays come; a call that keeps the size may
    // bring two or three.
    for (int g = 0; g < 3; ++g) present += (g == 0 ? curve_.maximum() : graphs_[std::size_t(g)].maximum) != 0;
    if (amount > 3 || !p_.multiGraph || (resized && amount != present)) return S_OK;
  }
  for (int g = 0; g < amount; ++g) {
    std::vector<int> v(arrays[g], arrays[g] + size);
    if (g == 0) {
      curve_.assign(size, maxima[0], std::move(v));
      recountLines();
      showFields();
    } else {
      graphs_[std::size_t(g)].maximum = maxima[g];
      graphs_[std::size_t(g)].values = std::move(v);
      graphs_[std::size_t(g)].shown = true;
    }
  }
  if (p_.advanced) updateFieldValues();
  // Only raised here: a later call with fewer graphs does not lower it.
  if (amount >= shownCounter_) shownCounter_ = amount;
  updateButtons();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::SetMeasureLines(short count, unsigned short* positions, unsigned int graphSize) {
  VEYRA_COM_TRY
  if (count < 0 || (count > 0 && !positions)) return E_INVALIDARG;
  // A count of 0 is valid even with a null pointer and clears the lines.
  measureLines_.assign(positions, positions + count);
  measureSize_ = graphSize;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

// Calls that do not fit the present set-up, such as more texts than horizontal lines, are ignored
// with S_OK. Only a null array with a positive count is an error.
HRESULT CGraphArea::SetAxesDescription(short count, const QString* texts, unsigned short graph) {
  VEYRA_COM_TRY
  if (count < 0 || count > hLines_ || graph >= kGraphs || !p_.multiGraph || !p_.advanced) return S_OK;
  if (graph > 0 && !graphs_[graph - 1u].shown) return S_OK;
  if (count > 0 && !texts) return E_INVALIDARG;
  GraphInfo& g = graphs_[graph];
  g.hasDescriptions = true;
  // Entries from count onwards keep their earlier texts.
  for (int j = 0; j < count; ++j) g.descriptions[std::size_t(j)] = texts[j];
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::SetAllSplinePoints(unsigned int n, unsigned short* pairs, char update) {
  VEYRA_COM_TRY
  if (n > 0 && !pairs) return E_INVALIDARG;
  std::vector<QPointF> points;
  points.reserve(n);
  // The array alternates x and y, so n points take 2 * n numbers.
  for (unsigned j = 0; j < n; ++j) points.emplace_back(pairs[2 * j], pairs[2 * j + 1]);
  setSplinePoints(std::move(points), update != 0);
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::GetAllSplinePoints(unsigned int* n, unsigned short** pairs) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(n);
  VEYRA_REQUIRE_OUT(pairs);
  *n = unsigned(spline_.points.size());
  *pairs = nullptr;
  if (spline_.points.empty()) return S_OK;
  auto* out = static_cast<unsigned short*>(CoTaskMemAlloc(SIZE_T(*n) * 2 * sizeof(unsigned short)));
  if (!out) return E_OUTOFMEMORY;
  for (std::size_t j = 0; j < spline_.points.size(); ++j) {
    // Coordinates lose their fraction, so 12.7 is returned as 12. The step through int keeps a
    // negative coordinate defined, which a direct conversion from double to unsigned short would
    // not.
    out[2 * j] = static_cast<unsigned short>(int(spline_.points[j].x()));
    out[2 * j + 1] = static_cast<unsigned short>(int(spline_.points[j].y()));
  }
  *pairs = out;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Marks the curve as edited whatever its values; the next SetGraphArray for graph 0 works the mark
// out afresh.
HRESULT CGraphArea::SetCurveChange() {
  edited_ = true;
  return S_OK;
}

HRESULT CGraphArea::ShowPercent(long x, long y) {
  p_.percentX = x != 0;
  p_.percentY = y != 0;
  update();
  return S_OK;
}

HRESULT CGraphArea::ShowPercentX(long x) {
  p_.percentX = x != 0;
  update();
  return S_OK;
}

HRESULT CGraphArea::HideEditFields(long hide) {
  p_.fieldsHidden = hide != 0;
  // Entries of fields_ can be empty, hence the test before each use.
  for (auto& f : fields_)
    if (f) f->setVisible(!hide);
  update();
  return S_OK;
}

// The extent, then MaxX, MaxY, MinX, MinY, MultiGraph, Advanced, SendAlwaysValueChangedEvent,
// ShowUnitsInPercent, EnableInvertButton, ShowInvertButton, MoveRound, EnableSmoothButton,
// ShowSmoothButton, ShowPresetButton, EnablePresetButton, ShowInvertHorizontalButton.
HRESULT CGraphArea::saveProperties(QDataStream& out) {
  VEYRA_COM_TRY
  PropertyWriter w(out, size());
  // loadProperties reads by position, so a property added, removed or moved here needs the same
  // change there. Flags are written as int, matching the long values read back.
  w << p_.maxX << p_.maxY << p_.minX << p_.minY << int(p_.multiGraph) << int(p_.advanced) << int(p_.sendAlways)
    << int(p_.unitsInPercent) << int(p_.enableInvert) << int(p_.showInvert) << int(p_.moveRound) << int(p_.enableSmooth)
    << int(p_.showSmooth) << int(p_.showPreset) << int(p_.enablePreset) << int(p_.showFlip);
  if (!w.ok()) VEYRA_THROW(CVeyraException::Unexpected);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CGraphArea::loadProperties(QDataStream& in) {
  VEYRA_COM_TRY
  PropertyReader r(in);
  // The extent was written first and is applied before the puts run.
  resize(r.extent());
  // Each read moves the reader on, so every put stands in its own statement to keep the order of
  // reads fixed.
  const auto s = [&r] { return short(r.next()); };
  const auto l = [&r] { return long(r.next()); };
  // Each load runs the puts, with their side effects, in the saved order.
  put_MaxX(s());
  put_MaxY(s());
  put_MinX(s());
  put_MinY(s());
  put_MultiGraph(l());
  put_Advanced(l());
  put_SendAlwaysValueChangedEvent(l());
  put_ShowUnitsInPercent(l());
  put_EnableInvertButton(l());
  put_ShowInvertButton(l());
  put_MoveRound(l());
  put_EnableSmoothButton(l());
  put_ShowSmoothButton(l());
  put_ShowPresetButton(l());
  put_EnablePresetButton(l());
  put_ShowInvertHorizontalButton(l());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::controls::graph
