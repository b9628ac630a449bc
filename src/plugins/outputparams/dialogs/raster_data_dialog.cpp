/*
 * Shows and edits the raster values of one screen for one device type, with its tone curve in a
 * graph. SetPattern followed by SetScreenNr reads the stored values into the controls, while
 * SetFromStruct and SetFromCalibration fill the same controls from a record. Edits stay in the
 * controls and a few members, from which the getters read them; no raster value is written to the
 * design here. The chosen mode yields flags_, which UpdateControls turns into editable and visible
 * fields, so UpdateModeFlags has to run first. User changes are passed through changed() to the
 * owner and then to the component's observers.
 */
#include "plugins/outputparams/dialogs/raster_data_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>
#include <memory>

#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/graph_area.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/observer_events.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/outputparams/dialogs/output_detail_device.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/dialogs/user_messages.h"
#include "ui/fields/raster_entries.h"
#include "ui/widgets/color_static_st.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::outputparams {
namespace {

// A block the task allocator handed over, freed with it.
struct TaskFree {
  void operator()(unsigned short* p) const { CoTaskMemFree(p); }
};
using TaskArray = std::unique_ptr<unsigned short, TaskFree>;

constexpr const char* kSource = "RasterDataDialogEngraver";
// A COLORREF holds its bytes as blue, green, red from the top, so 0xFF0000 is blue and not red.
constexpr COLORREF kBlue = 0xFF0000;
constexpr int kCalibrationNotFound = 29;
// Equals the lower bound given to both resolution fields; loadScreen takes a stored value below it
// as not set, so the two must change together.
constexpr double kResolutionMin = 5;
constexpr int kRasterListTip = 441;
constexpr unsigned long kDotFileFlags = 0x22404;

// A field that delivers no value reads as 0, because the result of GetValue is not checked.
double fieldValue(controls::unitproxy::CFloatField* f) {
  double v = 0;
  f->GetValue(&v);
  return v;
}

void setRange(controls::unitproxy::CFloatField* f, double min, double max) {
  f->SetMin(min);
  f->SetMax(max);
}

// Dereferences the design, so callers test pattern_ before they come here.
ComPtr<IScreenInfo> screenInfoOf(IPattern* design) {
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), design);
  return info;
}

// A text of the text manager, or the fallback where none is installed.
QString textOr(int number, const char* fallback) {
  const QString t = dialogs::textOf(number);
  return t.isEmpty() ? QString::fromUtf8(fallback) : t;
}

}  // namespace

CRasterDataDialogEngraver::CRasterDataDialogEngraver(IObserving* ownerObservable, _EBrevannicUIMode mode,
                                                     IOutputDetailOwner* owner, QWidget* parent)
    : CResizingDialog(kTemplate, parent), observable_(ownerObservable), mode_(mode), owner_(owner) {
  // Drops the window flag a dialog has by default, so that the page sits inside its parent.
  setWindowFlags(Qt::Widget);
  setSizingEnabled(false);
  setObjectName(QString::number(kTemplate));
  // The order matters: build creates the controls, setUpControls gives them ranges and defaults,
  // and the handlers are connected last, so that the defaults do not reach the owner or the
  // observers as user changes.
  build();
  VEYRA_HANDLER_TRY
  setUpControls();
  VEYRA_HANDLER_CATCH
  connectControls();
}

CRasterDataDialogEngraver::~CRasterDataDialogEngraver() { ReleasePattern(); }

// Null for an unknown id and also for a known control that is not a number field, such as
// ModeList.
controls::unitproxy::CFloatField* CRasterDataDialogEngraver::field(Id id) const {
  return dynamic_cast<controls::unitproxy::CFloatField*>(control(id));
}

IGraphArray* CRasterDataDialogEngraver::graphArray() const { return graph_; }

QWidget* CRasterDataDialogEngraver::control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void CRasterDataDialogEngraver::build() {
  auto* page = new QGridLayout(this);
  // Registers a control under its id, as object name and in controls_; show, control and field can
  // reach it only through that entry.
  const auto add = [this](QWidget* w, int id) {
    w->setObjectName(QString::number(id));
    controls_[id] = w;
    return w;
  };
  const auto number = [this, &add](int id) {
    auto* f = new controls::unitproxy::CFloatField(this);
    f->SetLabelLength(0);
    f->setFixedHeight(24);
    f->setMinimumWidth(100);
    f->setMaximumWidth(120);
    add(f, id);
    return f;
  };
  // A label with id 0 is not registered, so show cannot hide it; that is used for names whose
  // fields stay visible in all modes, such as the resolutions.
  const auto label = [this, &add](const QString& text, int id) {
    auto* l = new QLabel(text, this);
    if (id > 0) add(l, id);
    return l;
  };
  const auto heading = [this, &add](const QString& text, int id) {
    auto* l = new widgets::CColorStaticST(this);
    l->setText(text);
    l->SetTextColor(kBlue);
    add(l, id);
    return l;
  };
  modeList_ = new widgets::CExtendedComboBox(this);
  corrList_ = new widgets::CExtendedComboBox(this);
  add(modeList_, ModeList);
  add(corrList_, CorrectionList);
  size_ = number(Size), angle_ = number(Angle), level_ = number(Level);
  resX_ = number(ResX), resY_ = number(ResY), form_ = number(FormFactor);
  minDot_ = number(MinDot), maxDot_ = number(MaxDot);
  dotEdit_ = new widgets::CVeyraEdit(this);
  add(dotEdit_, DotFile);
  dotButton_ = new QPushButton(QStringLiteral("..."), this);
  dotButton_->setMaximumWidth(32);
  add(dotButton_, DotButton);
  listButton_ = new QPushButton(tr("Raster list..."), this);
  add(listButton_, RasterList);

  // Two columns of values beside the graph, so that the page is no taller than the others.
  auto* values = new QGridLayout;
  values->addWidget(heading(tr("Raster"), 219), 0, 0, 1, 5);
  const auto put = [values](QWidget* name, QWidget* field, int row, int column) {
    values->addWidget(name, row, column);
    values->addWidget(field, row, column + 1);
  };
  put(label(tr("Mode:"), 0), modeList_, 1, 0);
  put(label(tr("Correction:"), CorrectionLabel), corrList_, 2, 0);
  put(label(tr("Size (lines/cm):"), SizeLabel), size_, 3, 0);
  put(label(tr("Angle (°):"), AngleLabel), angle_, 4, 0);
  put(label(tr("Level (%):"), LevelLabel), level_, 5, 0);
  put(label(tr("Form factor (%):"), FormLabel), form_, 6, 0);
  auto* dot = new QHBoxLayout;
  dot->addWidget(dotEdit_, 1);
  dot->addWidget(dotButton_);
  values->addWidget(label(tr("Dot file:"), DotLabel), 7, 0);
  values->addLayout(dot, 7, 1, 1, 4);
  put(label(tr("Resolution X:"), 0), resX_, 1, 3);
  put(label(tr("Resolution Y:"), 0), resY_, 2, 3);
  put(label(tr("Smallest dot (%):"), 0), minDot_, 3, 3);
  put(label(tr("Largest dot (%):"), 0), maxDot_, 4, 3);
  values->addWidget(listButton_, 6, 3, 1, 2);
  // Column 2 is the empty gap between the two pairs of name and field, columns 0 and 1 and columns
  // 3 and 4.
  values->setColumnMinimumWidth(2, 12);
  values->setRowStretch(8, 1);
  page->addLayout(values, 0, 0);

  auto* graphSide = new QGridLayout;
  graphSide->addWidget(heading(tr("Raster graph"), 220), 0, 0);
  IGraphArray* array = nullptr;
  // The page cannot work without its graph, so a failure here is an error. The cast below needs
  // the class id to be served by CGraphArea.
  VEYRA_CHECK(controls::createControl(CLSID_GraphArea, this, iid_of<IGraphArray>(), reinterpret_cast<void**>(&array)),
              nullptr);
  graph_ = static_cast<controls::graph::CGraphArea*>(array);
  add(graph_, Graph);
  graph_->setMinimumSize(300, 220);
  graphSide->addWidget(graph_, 1, 0);
  graphSide->setRowStretch(1, 1);
  page->addLayout(graphSide, 0, 1);
  page->setColumnStretch(1, 1);
}

void CRasterDataDialogEngraver::setUpControls() {
  VEYRA_CHECK(graph_->put_GraphColor(kBlue, 0), graphArray());
  VEYRA_CHECK(graph_->SetShowMinMax(0, 0, 0, 0), graphArray());
  VEYRA_CHECK(graph_->put_GraphType(GraphType_Output), graphArray());
  resX_->UseForRes(1);
  resY_->UseForRes(1);
  for (auto* f : {size_, angle_, resX_, resY_}) f->SetFractalDigits(3);
  form_->SetFractalDigits(1);
  setRange(form_, 50, 150);
  form_->SetValue(100);
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  // Starts as editable, so a program without settings leaves the page open for editing.
  char editable = 1;
  if (settings) VEYRA_CHECK(settings->GetPPEditable(&editable), settings.Get());
  editable_ = editable != 0;
  for (const QString& text : fields::rasterModeTexts()) modeList_->AddEntry(text);
  modeList_->SetCurSel(fields::indexOfRasterMode(RasterMode_ChessBoard));
  FillRasterCorrCombo();
  setRange(angle_, 0, 90);
  setRange(size_, 0.001, 100);
  setRange(resX_, 5, 1000);
  setRange(resY_, 5, 1000);
  setRange(minDot_, 0, 100);
  setRange(maxDot_, 0, 100);
  // No screen is set yet, so shades() answers 256 and the range is provisional; loadScreen sets it
  // again for the real screen.
  setLevelRange();
  // The dot file belongs to the user-defined mode alone; UpdateControls brings these controls back
  // when that mode is chosen.
  show(DotLabel, false);
  show(DotFile, false);
  dotButton_->hide();
  listButton_->setToolTip(textOr(kRasterListTip, "Raster list"));
}

void CRasterDataDialogEngraver::connectControls() {
  // Wraps a body so that it fits signals with differing arguments, which are dropped, and runs it
  // under the handler guard.
  const auto guarded = [](auto body) { return [body](auto&&...) { handlerGuard(kSource, __LINE__, body); }; };
  connect(modeList_, &QComboBox::activated, this,
          [this](int i) { handlerGuard(kSource, __LINE__, [&] { modeChosen(i); }); });
  connect(corrList_, &QComboBox::activated, this,
          [this](int i) { handlerGuard(kSource, __LINE__, [&] { correctionChosen(i); }); });
  graph_->graphValueChanged().connect(guarded([this] { RefreshDisplay(); }));
  // The owner learns the new X resolution before the general change notice, so that what depends
  // on it can be adapted first.
  resX_->valueChanged().connect(guarded([this] {
    if (owner_) owner_->rasterResolutionChanged(fieldValue(resX_));
    changed();
  }));
  for (auto* f : {resY_, size_})
    f->valueChanged().connect(guarded([this] {
      if (pattern_) changed();
    }));
  // In two-level mode the curve is computed from the level, so the flags step, which rebuilds it,
  // has to come before the display is refreshed.
  level_->valueChanged().connect(guarded([this] {
    if (!pattern_) return;
    UpdateModeFlags();
    RefreshDisplay();
    changed();
  }));
  angle_->valueChanged().connect(guarded([this] { changed(); }));
  form_->valueChanged().connect(guarded([this] { changed(); }));
  dotEdit_->setFocusLostHandler(guarded([this] { dotFile_ = dotEdit_->text(); }));
  // The two dot fields bound each other so that the smallest cannot pass the largest: a smallest
  // dot of 5 makes 5 the lower bound of the largest.
  minDot_->valueChanged().connect(guarded([this] {
    smallest_ = float(fieldValue(minDot_));
    maxDot_->SetMin(smallest_);
    changed();
  }));
  maxDot_->valueChanged().connect(guarded([this] {
    if (!pattern_) return;
    largest_ = float(fieldValue(maxDot_));
    minDot_->SetMax(largest_);
    changed();
  }));
  connect(dotButton_, &QPushButton::clicked, this, guarded([this] { chooseDotFile(); }));
  connect(listButton_, &QPushButton::clicked, this, guarded([this] { showRasterList(); }));
}

// A finite device corrects nothing: only "uncorrected" can be chosen.
void CRasterDataDialogEngraver::FillRasterCorrCombo() {
  corrList_->clear();
  for (const QString& text : fields::rasterCorrTexts()) corrList_->AddEntry(text);
  const bool all = !owner_ || owner_->deviceOutputType() != TypeOfOutputDevice_NoneEndless;
  // Entries are addressed by position, so this depends on the order of rasterCorrTexts: 0 and 1
  // are the real corrections, 2 is the uncorrected entry. Without an owner all three stay
  // available.
  corrList_->SetAvailable(0, all);
  corrList_->SetAvailable(1, all);
  corrList_->SetAvailable(2, true);
}

// Refilling clears the list, so the selection is saved and put back by position; an empty
// selection stays empty. For use after the device's output type has changed.
void CRasterDataDialogEngraver::RefreshCorrectionList() {
  const int selected = corrList_->GetCurSel();
  FillRasterCorrCombo();
  if (selected >= 0) corrList_->SetCurSel(selected);
}

// A new design resets the screen to 0, which counts as none: nothing is loaded until SetScreenNr
// is called. Passing the same design again keeps the screen.
void CRasterDataDialogEngraver::SetPattern(IPattern* pattern) {
  if (pattern == pattern_.Get()) return;
  pattern_ = pattern;
  screen_ = 0;
}

void CRasterDataDialogEngraver::ReleasePattern() { pattern_ = nullptr; }

// Loads even when the screen and type are unchanged, so it also serves to discard edits and read
// the stored values again. Screen 0 and negative numbers are recorded but load nothing.
void CRasterDataDialogEngraver::SetScreenNr(short screen, _ETypeOfOutputDevice type) {
  type_ = type;
  screen_ = screen;
  if (screen_ > 0) LoadFromScreen(type);
}

// Without reload only the type is recorded. A second call with the same type then returns at once,
// so a later load has to come from SetScreenNr or LoadFromScreen.
void CRasterDataDialogEngraver::SetDeviceType(_ETypeOfOutputDevice type, bool reload, bool notify) {
  if (type == type_) return;
  type_ = type;
  if (!reload) return;
  LoadFromScreen(type);
  if (notify) changed();
}

// Without a design or a screen the answer is 256, which lets the level range be set before
// anything is loaded.
unsigned CRasterDataDialogEngraver::shades() const {
  if (!pattern_ || screen_ <= 0) return 256;
  unsigned short n = 0;
  const ComPtr<IScreenInfo> info = screenInfoOf(pattern_.Get());
  VEYRA_CHECK(info->GetNrOfShades(static_cast<unsigned short>(screen_), &n), info.Get());
  return n;
}

void CRasterDataDialogEngraver::setLevelRange() { setRange(level_, 0, rasterLevelMaximum(shades())); }

// The bounds left by the previous values are opened first. After dots of 5 and 40, a new smallest
// of 50 would lie above the old upper bound of 40.
void CRasterDataDialogEngraver::setDots(float smallest, float largest) {
  smallest_ = smallest, largest_ = largest;
  minDot_->SetMax(100);
  maxDot_->SetMin(0);
  minDot_->SetValue(smallest);
  maxDot_->SetValue(largest);
}

// The graph control's values; a stored graph without values gives none (not −1 of them).
void CRasterDataDialogEngraver::setGraph(const unsigned short* values, int count, const unsigned short* spline,
                                         unsigned points) {
  // A null pointer is allowed only with a count of 0 or less: a stored size of 0 arrives as −1 and
  // is raised to 0, giving an empty vector. An empty curve leaves the graph's present one in
  // place.
  std::vector<unsigned short> v(values, values + std::max(count, 0));
  if (!v.empty()) VEYRA_CHECK(graph_->SetGraphArray(short(v.size()), 4095, v.data(), 0), graphArray());
  // Spline points are pairs, so 3 points are 6 numbers. Without points the control is handed 0 and
  // null, which replaces the spline of the screen shown before.
  std::vector<unsigned short> s(spline, spline + 2 * size_t(spline ? points : 0));
  VEYRA_CHECK(graph_->SetAllSplinePoints(unsigned(s.size() / 2), s.empty() ? nullptr : s.data(), 0), graphArray());
}

// The screen's stored values for the requested device type; its own type is restored after.
void CRasterDataDialogEngraver::LoadFromScreen(_ETypeOfOutputDevice type) {
  if (!pattern_ || screen_ <= 0) return;
  const ComPtr<IScreenInfo> info = screenInfoOf(pattern_.Get());
  const auto s = static_cast<unsigned short>(screen_);
  _ETypeOfOutputDevice stored = TypeOfOutputDevice_Both;
  VEYRA_CHECK(info->GetTypeOfDevice(s, &stored), info.Get());
  // The screen info answers for the type currently set on the screen, so that type is switched for
  // the reading.
  if (stored != type) VEYRA_CHECK(info->SetTypeOfDevice(s, type), info.Get());
  type_ = type;
  try {
    loadScreen(info.Get(), s);
  } catch (...) {
    // Restoring is a best effort here, so that a second failure does not take the place of the one
    // being rethrown. On the normal path below a failed restore is reported.
    bestEffort(kSource, __LINE__, QStringLiteral("restoring the screen's device type"),
               [&] { VEYRA_CHECK(info->SetTypeOfDevice(s, stored), info.Get()); });
    throw;
  }
  VEYRA_CHECK(info->SetTypeOfDevice(s, stored), info.Get());
  // Runs after the stored type is back. The flags come first since UpdateControls reads them, and
  // for a two-level screen this step also replaces the stored curve with the computed one.
  UpdateModeFlags();
  UpdateControls(!editable_);
  RefreshDisplay();
}

void CRasterDataDialogEngraver::loadScreen(IScreenInfo* info, unsigned short s) {
  _ERasterMode mode = RasterMode_ChessBoard;
  VEYRA_CHECK(info->GetRasterMode(s, &mode), info);
  modeList_->SetCurSel(fields::indexOfRasterMode(mode));
  // Remembered as the state to return to if a choice is cancelled, and to tell a real change from
  // picking the same entry again; modeChosen uses it for both.
  lastMode_ = modeList_->GetCurSel();
  // Set ahead of UpdateModeFlags so that moving from a two-level screen to another one does not
  // look like the user leaving the mode, which would read the graph again and report a change to
  // the owner.
  flags_.twoLevel = mode == RasterMode_2Level;
  _ERasterCorr corr = RasterCorr_None;
  VEYRA_CHECK(info->GetRasterCorrection(s, &corr), info);
  corrList_->SetCurSel(fields::indexOfRasterCorr(corr));
  lastCorrection_ = corrList_->GetCurSel();
  double v = 0;
  VEYRA_CHECK(info->GetRasterSize(s, &v), info);
  setRange(size_, 0.001, 100);
  size_->SetValue(v);
  float form = 100;
  VEYRA_CHECK(info->GetExtendedRasterParameter(s, &form, &dotFile_), info);
  form_->SetValue(form);
  dotEdit_->setText(dotFile_);
  VEYRA_CHECK(info->GetRasterAngle(s, &v), info);
  angle_->SetValue(v);
  VEYRA_CHECK(info->GetRasterLevel(s, &v), info);
  // The upper bound depends on the number of shades of this screen, so it has to be in place
  // before the value is set.
  setLevelRange();
  level_->SetValue(v);
  // A screen never given an output resolution answers one below the range (0, or 1 without a
  // set): it shows the design's, so that Apply does not store the range's 5 pixels a mm.
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
  VEYRA_CHECK(info->GetOutputHRes(s, &v), info);
  if (v < kResolutionMin) VEYRA_CHECK(raw->GetResX(&v), raw.Get());
  setRange(resX_, 5, 1000);
  resX_->SetValue(v);
  VEYRA_CHECK(info->GetOutputVRes(s, &v), info);
  if (v < kResolutionMin) VEYRA_CHECK(raw->GetResY(&v), raw.Get());
  setRange(resY_, 5, 1000);
  resY_->SetValue(v);
  float smallest = 0, largest = 0;
  VEYRA_CHECK(info->GetDotSize(s, &smallest, &largest), info);
  setDots(smallest, largest);
  minDot_->edit()->setReadOnly(mode_ == eCAMMode);
  maxDot_->edit()->setReadOnly(mode_ == eCAMMode);

  unsigned short points = 0;
  unsigned short* spline = nullptr;
  const HRESULT splineHr = info->GetSplinePointsForRaster(s, &points, &spline);
  // Ownership is taken before the result is checked, so a block handed over by a failing call is
  // freed too. The graph below is treated the same way.
  const TaskArray ownSpline(spline);
  VEYRA_CHECK(splineHr, info);
  int size = 0;
  unsigned short* graph = nullptr;
  const HRESULT graphHr = info->GetRasterGraph(s, &size, &graph);
  const TaskArray ownGraph(graph);
  VEYRA_CHECK(graphHr, info);
  // The stored graph leads with one entry before the curve.
  setGraph(graph && size > 1 ? graph + 1 : nullptr, graph ? size - 1 : 0, spline, points);
  // Needs the curve and the dot values already set, as the window is computed from both.
  SetGraphLimits(smallest_, largest_);
  applyCalibrationWindow(info, s);
}

// A screen whose production calibration the database does not hold shows the whole graph.
void CRasterDataDialogEngraver::applyCalibrationWindow(IScreenInfo* info, unsigned short s) {
  QString customer, name;
  VEYRA_CHECK(info->GetProductionName(s, &customer, &name), info);
  ComPtr<ICalibrator> calibrator;
  DllGetCalibrator(calibrator.ReleaseAndGetAddressOf());
  // The calibration is read in full just to learn whether it exists; its values are dropped.
  // Without a calibrator it counts as not found.
  const bool found = calibrator && tolerating(kCalibrationNotFound, [&] {
                       float angle = 0, size = 0, level = 0, form = 0;
                       _ERasterMode mode{};
                       _ERasterCorr corr{};
                       QString dotFile, preset;
                       unsigned char bytes[4] = {};
                       unsigned short *curve = nullptr, *spline = nullptr;
                       unsigned int count = 0, maximum = 0, splines = 0;
                       const HRESULT hr = calibrator->GetRasterPropertiesOfCalibration(
                           customer, name, &angle, &size, &mode, &corr, &level, &form, &dotFile, &bytes[0], &bytes[1],
                           &bytes[2], &bytes[3], &curve, &count, &maximum, &splines, &spline, &preset);
                       // Frees both arrays when the lambda ends, whether the call succeeded or the
                       // check throws.
                       const TaskArray ownCurve(curve), ownSpline(spline);
                       VEYRA_CHECK(hr, calibrator.Get());
                     });
  if (found) {
    SetGraphLimits(smallest_, largest_);
    return;
  }
  VEYRA_CHECK(graph_->put_MinX(0), graphArray());
  // With 256 shades the graph runs from 0 to 255 across and, below, from 0 to 4095 upwards, the
  // same maximum that setGraph passes with the curve.
  VEYRA_CHECK(graph_->put_MaxX(short(std::max(0u, shades() - 1))), graphArray());
  VEYRA_CHECK(graph_->put_MinY(0), graphArray());
  VEYRA_CHECK(graph_->put_MaxY(4095), graphArray());
  VEYRA_CHECK(graph_->SetShowMinMax(0, 0, 0, 0), graphArray());
}

// Reads the curve back from the graph control instead of taking it as an argument, so it works for
// stored, computed and calibrated curves alike, but has to follow the step that sets the curve. If
// no window can be shown, the limit marks are switched off.
void CRasterDataDialogEngraver::SetGraphLimits(float smallest, float largest) {
  short n = 0;
  unsigned short* values = nullptr;
  const HRESULT hr = graph_->GetGraphArray(&n, nullptr, &values, 0);
  const TaskArray own(values);
  VEYRA_CHECK(hr, graphArray());
  const GraphWindow w = graphWindow(values, values ? n : 0, smallest, largest);
  VEYRA_CHECK(graph_->put_MaxX(short(w.maxX)), graphArray());
  VEYRA_CHECK(graph_->put_MinX(short(w.minX)), graphArray());
  VEYRA_CHECK(graph_->put_MinY(short(w.minY)), graphArray());
  VEYRA_CHECK(graph_->put_MaxY(short(w.maxY)), graphArray());
  const long on = w.shown ? 1 : 0;
  VEYRA_CHECK(graph_->SetShowMinMax(on, on, on, on), graphArray());
}

_ERasterMode CRasterDataDialogEngraver::mode() const { return fields::rasterModeOfIndex(modeList_->GetCurSel()); }

_ERasterCorr CRasterDataDialogEngraver::correction() const {  // Nothing selected is uncorrected.
  return fields::rasterCorrOfIndex(corrList_->GetCurSel(), RasterCorr_Uncorrected);
}

// An id that belongs to no number field gives 0, the same as a field holding 0.
double CRasterDataDialogEngraver::value(Id id) const {
  auto* f = field(id);
  return f ? fieldValue(f) : 0.0;
}

void CRasterDataDialogEngraver::UpdateModeFlags() {
  // Read before flags_ is overwritten: the stored curve is fetched only on the step out of
  // two-level mode, whereas the computed one is rebuilt on each call while the mode lasts.
  const bool wasTwoLevel = flags_.twoLevel;
  flags_ = rasterModeFlags(mode());
  if (flags_.twoLevel)
    SwitchTwoLevelGraph(true);
  else if (wasTwoLevel)
    SwitchTwoLevelGraph(false);
}

void CRasterDataDialogEngraver::SwitchTwoLevelGraph(bool on) {
  if (!pattern_) return;
  const unsigned n = shades();
  if (on) {
    // The computed curve goes into the graph control alone. The screen keeps its stored graph,
    // which is what the other branch reads back when the mode is left.
    std::vector<unsigned short> curve = twoLevelCurve(fieldValue(level_), n);
    if (!curve.empty()) VEYRA_CHECK(graph_->SetGraphArray(short(curve.size()), 4095, curve.data(), 0), graphArray());
    SetGraphLimits(smallest_, largest_);
    return;
  }
  if (screen_ <= 0) return;
  const ComPtr<IScreenInfo> info = screenInfoOf(pattern_.Get());
  const auto s = static_cast<unsigned short>(screen_);
  int size = 0;
  unsigned short* graph = nullptr;
  const HRESULT graphHr = info->GetRasterGraph(s, &size, &graph);
  const TaskArray ownGraph(graph);
  VEYRA_CHECK(graphHr, info.Get());
  unsigned short points = 0;
  unsigned short* spline = nullptr;
  const HRESULT splineHr = info->GetSplinePointsForRaster(s, &points, &spline);
  const TaskArray ownSpline(spline);
  VEYRA_CHECK(splineHr, info.Get());
  SetGraphLimits(smallest_, largest_);
  if (owner_) owner_->rasterDataChanged();
  setGraph(graph && size > 1 ? graph + 1 : nullptr, graph ? size - 1 : 0, spline, points);
}

void CRasterDataDialogEngraver::show(int id, bool on) {
  if (QWidget* w = control(id)) {
    // isVisibleTo asks whether the control would be visible if the page were, so the test also
    // works while another tab hides the page; isVisible would then be false for all controls.
    if (on && !w->isVisibleTo(this)) {
      w->setAttribute(Qt::WA_ShowWithoutActivating, true);
      w->show();
    } else if (!on) {
      w->hide();
    }
  }
}

void CRasterDataDialogEngraver::UpdateControls(bool lock) {
  // An approved screen is locked whatever the caller asks, so passing false does not open it for
  // editing.
  const bool locked = lock || (owner_ && owner_->screenApproved());
  // The owner's enable state (a greyed tab disables the page widget on its own).
  const bool e = enabled_;
  const auto readOnly = [](controls::unitproxy::CFloatField* f, bool on) { f->edit()->setReadOnly(on); };
  if (locked) {
    listButton_->setEnabled(false);
    corrList_->setEnabled(false);
    modeList_->setEnabled(false);
    // Number fields become read-only and are not disabled.
    for (auto* f : {angle_, size_, level_, form_, resX_, resY_, minDot_, maxDot_}) readOnly(f, true);
    VEYRA_CHECK(graph_->put_EnableControl(0), graphArray());
    dotEdit_->setReadOnly(true);
  } else {
    listButton_->setEnabled(e);
    corrList_->setEnabled(flags_.correction && e);
    readOnly(angle_, !(flags_.angle && e));
    readOnly(size_, !(flags_.size && e));
    readOnly(level_, !(flags_.level && e));
    VEYRA_CHECK(graph_->put_EnableControl(flags_.graph && e ? 1 : 0), graphArray());
    for (auto* f : {form_, resX_, resY_}) readOnly(f, !e);
    dotEdit_->setReadOnly(!e);
    modeList_->setEnabled(e);
    // In a CAM front end the dot limits stay read-only even when the rest of the page can be
    // edited.
    for (auto* f : {minDot_, maxDot_}) readOnly(f, !(e && mode_ != eCAMMode));
  }
  const _ERasterMode m = mode();
  const auto hide = [this](std::initializer_list<int> ids) {
    for (int id : ids) show(id, false);
  };
  const auto showAll = [this](std::initializer_list<int> ids) {
    for (int id : ids) show(id, true);
  };
  // Only ever shows: a cleared flag leaves the control as it was, so hiding has to be done by the
  // hide lists.
  const auto showIf = [this](int id, bool flag) {
    if (flag) show(id, true);
  };
  // Each case must undo what another mode may have left. Going from user-defined to equal circle,
  // for example, hides the dot file controls and brings back form factor, angle and size.
  switch (m) {
    case RasterMode_2Level:
      hide({FormFactor, Angle, Size, DotFile, CorrectionList, DotButton, AngleLabel, SizeLabel, DotLabel,
            CorrectionLabel, FormLabel});
      showIf(Level, flags_.level);
      showAll({LevelLabel});
      break;
    case RasterMode_Random:
      hide({FormFactor, Angle, Size, DotFile, CorrectionList, DotButton, Level, AngleLabel, SizeLabel, DotLabel,
            CorrectionLabel, LevelLabel, FormLabel});
      break;
    case RasterMode_UserDefined:
      hide({FormFactor, Angle, Size, Level, AngleLabel, SizeLabel, LevelLabel, FormLabel});
      showAll({DotButton, DotFile, CorrectionList, DotLabel, CorrectionLabel});
      break;
    case RasterMode_EqualCircle:
      hide({DotButton, DotFile, Level, LevelLabel, DotLabel});
      showIf(FormFactor, flags_.formFactor);
      showAll({FormLabel});
      showIf(Angle, flags_.angle);
      showIf(Size, flags_.size);
      showAll({CorrectionList, AngleLabel, SizeLabel, CorrectionLabel});
      break;
    default:
      hide({FormFactor, FormLabel, DotButton, DotFile, Level, LevelLabel, DotLabel});
      showIf(Angle, flags_.angle);
      showIf(Size, flags_.size);
      showAll({CorrectionList, AngleLabel, SizeLabel, CorrectionLabel});
      break;
  }
}

void CRasterDataDialogEngraver::Enable(bool enable) {
  // Kept because later calls of UpdateControls, such as the one after a mode choice, must still
  // respect the owner's state.
  enabled_ = enable;
  UpdateControls(!enable || !editable_);
}

void CRasterDataDialogEngraver::RefreshDisplay() {
  if (!pattern_) return;
  _EDisplayMode display{};
  VEYRA_CHECK(pattern_->GetDisplayMode(&display), pattern_.Get());
  // Only the dot size display is told to redraw. The event goes to the design's own observers, not
  // to the component's, which changed() informs.
  if (display != DisplayMode_Dotsize) return;
  const ComPtr<IObserving> observers = pattern_.As<IObserving>();
  if (observers) VEYRA_CHECK(observers->InformObservers(ObserverEvent_UpdateForBrevannic, nullptr, 0), observers.Get());
}

void CRasterDataDialogEngraver::SetFromStruct(const _SimpleRasterParameterStruct& r) {
  modeList_->SetCurSel(fields::indexOfRasterMode(r.eRasterMode));
  lastMode_ = modeList_->GetCurSel();
  // Set early for the same reason as in loadScreen: UpdateModeFlags must not take the new record
  // for a step out of two-level mode.
  flags_.twoLevel = r.eRasterMode == RasterMode_2Level;
  corrList_->SetCurSel(fields::indexOfRasterCorr(r.eRasterCorrection));
  lastCorrection_ = corrList_->GetCurSel();
  setRange(size_, 0.001, 100);
  size_->SetValue(r.dbRasterSize);
  angle_->SetValue(r.dbRasterAngle);
  if (pattern_) setLevelRange();
  level_->SetValue(r.dbRasterLevel);
  setRange(resX_, 5, 1000);
  setRange(resY_, 5, 1000);
  resX_->SetValue(r.dbHRes);
  resY_->SetValue(r.dbVRes);
  form_->SetValue(r.dbFormFactor);
  dotFile_ = r.bstrDotFilename;
  dotEdit_->setText(dotFile_);
  setDots(r.flMinDot, r.flMaxDot);
  long splineOn = 0;
  VEYRA_CHECK(graph_->GetSplineButtonState(&splineOn), graphArray());
  std::vector<unsigned short> points = r.splinePoints;
  // With the spline button on and at least one pair, the spline alone is set and the record's
  // graph is not used; otherwise the graph is set together with whatever points there are.
  if (splineOn && points.size() >= 2) {
    VEYRA_CHECK(graph_->SetAllSplinePoints(unsigned(points.size() / 2), points.data(), 0), graphArray());
  } else {
    // The record's graph has the same leading entry as a stored one: 257 entries give 256 values,
    // and 0 or 1 entries give none.
    const int n = r.graph.size() > 1 ? int(r.graph.size()) - 1 : 0;
    setGraph(n > 0 ? r.graph.data() + 1 : nullptr, n, points.empty() ? nullptr : points.data(),
             unsigned(points.size() / 2));
    VEYRA_CHECK(graph_->SetCurveChange(), graphArray());
  }
  SetGraphLimits(smallest_, largest_);
  UpdateModeFlags();
  UpdateControls(!editable_);
  RefreshDisplay();
}

// Does nothing without a design and a screen. The values are taken by copy because makeTwoLevel
// may rewrite the curve before it goes into the graph.
void CRasterDataDialogEngraver::SetFromCalibration(CalibrationRasterValues c) {
  if (!pattern_ || screen_ <= 0) return;
  const unsigned n = shades();
  size_->SetValue(c.size);
  angle_->SetValue(c.angle);
  level_->SetValue(c.level);
  modeList_->SetCurSel(fields::indexOfRasterMode(c.mode));
  lastMode_ = modeList_->GetCurSel();
  flags_.twoLevel = c.mode == RasterMode_2Level;
  if (flags_.twoLevel) makeTwoLevel(c.curve, c.level);
  corrList_->SetCurSel(fields::indexOfRasterCorr(c.correction));
  lastCorrection_ = corrList_->GetCurSel();
  dotFile_ = c.dotFile;
  dotEdit_->setText(dotFile_);
  form_->SetValue(c.formFactor);
  setDots(float(c.minDot), float(c.maxDot));
  if (!c.curve.empty()) {
    // With two shades the graph gets a single value, the last of the curve; otherwise the curve is
    // passed whole. An empty curve is excluded above, since back() needs an element.
    if (n == 2)
      VEYRA_CHECK(graph_->SetGraphArray(1, 4095, &c.curve.back(), 0), graphArray());
    else
      VEYRA_CHECK(graph_->SetGraphArray(short(c.curve.size()), 4095, c.curve.data(), 0), graphArray());
  }
  SetGraphLimits(smallest_, largest_);
  resX_->SetValue(c.resX);
  resY_->SetValue(c.resY);
  RefreshDisplay();
}

void CRasterDataDialogEngraver::GetCurrentGraph(std::vector<unsigned short>& graph,
                                                std::vector<unsigned short>& spline) const {
  short n = 0;
  unsigned short* values = nullptr;
  const HRESULT hr = graph_->GetGraphArray(&n, nullptr, &values, 0);
  const TaskArray own(values);
  VEYRA_CHECK(hr, graphArray());
  // Puts back the leading entry that loadScreen and SetFromStruct skip, so that 256 values in the
  // graph become 257 and the result can be fed to SetFromStruct again.
  graph.assign(1, 0);
  if (values) graph.insert(graph.end(), values, values + std::max<short>(n, 0));
  unsigned int points = 0;
  unsigned short* pairs = nullptr;
  const HRESULT splineHr = graph_->GetAllSplinePoints(&points, &pairs);
  const TaskArray ownPairs(pairs);
  VEYRA_CHECK(splineHr, graphArray());
  // Each point gives two numbers; a null block gives an empty spline.
  spline.assign(pairs, pairs + (pairs ? 2 * size_t(points) : 0));
}

double CRasterDataDialogEngraver::GetRasterSize() const { return fieldValue(size_); }

void CRasterDataDialogEngraver::GetDotSizes(float* smallest, float* largest) const {
  *smallest = smallest_;
  *largest = largest_;
}

void CRasterDataDialogEngraver::modeChosen(int index) {
  modeList_->SetCurSel(index);
  UpdateModeFlags();
  UpdateControls(false);
  // The user-defined mode needs a dot file, so one is asked for if the name is empty or blank.
  if (index == int(RasterMode_UserDefined) && dotFile_.trimmed().isEmpty() && !dotFileFromFileDialog()) {
    // No file was chosen: the previous mode returns, and flags and controls are computed again
    // because they already follow the refused one. lastMode_ is unchanged and no change is
    // reported.
    modeList_->SetCurSel(lastMode_);
    dotFile_ = dotEdit_->text();
    UpdateModeFlags();
    UpdateControls(false);
    modeList_->setFocus();
    return;
  }
  RefreshDisplay();
  // Compared before lastMode_ is updated, so picking the entry that is already shown reports
  // nothing.
  if (modeList_->GetCurSel() != lastMode_) changed();
  lastMode_ = modeList_->GetCurSel();
  modeList_->setFocus();
}

void CRasterDataDialogEngraver::correctionChosen(int index) {
  corrList_->SetCurSel(index);
  // The old value is needed for the comparison, so it is replaced only afterwards.
  if (index != lastCorrection_) changed();
  lastCorrection_ = index;
  corrList_->setFocus();
}

// The user-defined raster's dot file, chosen among the designs.
bool CRasterDataDialogEngraver::dotFileFromFileDialog() {
  const auto dialog = createInstance<ISelectionDlg>(CLSID_SelectionDlg);
  if (!dialog) return false;
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  QString folder;
  if (settings) VEYRA_CHECK(settings->GetPatternDir(&folder), settings.Get());
  long chosen = 0;
  QString file;
  _structImportParameters import{};
  _structExportParameters exportParameters{};
  VEYRA_CHECK(dialog->ShowFileSBEx(1, 1, folder, QStringLiteral("ziz"), tr("Designs\n*.ziz\n"), tr("Dot file"),
                                   kDotFileFlags, &chosen, &file, &import, &exportParameters),
              dialog.Get());
  if (chosen != 1 || file.isEmpty()) return false;
  dotFile_ = file;
  dotEdit_->setText(file);
  return true;
}

void CRasterDataDialogEngraver::chooseDotFile() {
  if (!enabled_) return;
  const auto dialog = createInstance<ISelectionDlg>(CLSID_SelectionDlg);
  if (!dialog) return;
  VEYRA_CHECK(dialog->SetRequirements(0, 2, 0x400000), dialog.Get());
  long chosen = 0;
  QString file;
  _structImportParameters import{};
  _structExportParameters exportParameters{};
  VEYRA_CHECK(dialog->ShowFileSB(1, 1, &chosen, &file, &import, &exportParameters), dialog.Get());
  if (chosen != 1 || file.isEmpty()) return;
  dotFile_ = file;
  dotEdit_->setText(file);
  // Reported from here, as the mode stays the same and modeChosen is not involved.
  changed();
}

// The device's raster list: the raster chosen fills the page at once.
void CRasterDataDialogEngraver::showRasterList() {
  const ComPtr<ICAMDeviceForCAD> device = deviceInUse(mode_);
  if (!device) return;
  const _SystemInfo info = systemInfoOf(device.Get());
  // A device of the fake type is looked up in the raster list by its firmware text, other devices
  // by their type text.
  const QString machine = info.eType == DeviceType_Fake ? info.bstrFirmware : info.bstrType;
  const auto list = createInstance<IRasterListDlg>(CLSID_SelectionDlg);
  if (!list) return;
  double angle = 0, lines = 0, resX = 0, resY = 0;
  int mode = 0, corr = 0;
  long selected = 0;
  VEYRA_CHECK(
      list->ShowRasterListDialog(machine, screenTypeText_, &angle, &lines, &resX, &resY, &mode, &corr, &selected),
      list.Get());
  if (!selected) return;
  // Silences InformOwner while the fields are filled one after another; the component's observers
  // would otherwise hear of a page that is half old and half new. The owner can still be told in
  // between.
  detached_ = true;
  modeList_->SetCurSel(fields::indexOfRasterMode(_ERasterMode(mode)));
  corrList_->SetCurSel(fields::indexOfRasterCorr(_ERasterCorr(corr)));
  // The dialog returns no level, so a fixed 50 replaces the previous screen value.
  level_->SetValue(50);
  size_->SetValue(lines);
  resX_->SetValue(resX);
  resY_->SetValue(resY);
  angle_->SetValue(angle);
  lastMode_ = modeList_->GetCurSel();
  lastCorrection_ = corrList_->GetCurSel();
  // Must be cleared before the closing changed(), or the observers would not hear of the new
  // raster at all.
  detached_ = false;
  UpdateModeFlags();
  UpdateControls(false);
  RefreshDisplay();
  if (owner_) owner_->rasterResolutionChanged(fieldValue(resX_));
  changed();
}

// The owner comes first, so its own state is up to date when observers react to the event.
void CRasterDataDialogEngraver::changed() {
  if (owner_) owner_->rasterDataChanged();
  InformOwner();
}

void CRasterDataDialogEngraver::InformOwner() {
  // Silent without a component to inform, and while showRasterList is filling the page.
  if (observable_ && !detached_)
    VEYRA_CHECK(observable_->InformObservers(ObserverEvent_CAMGUIRasterParameterChanged, nullptr, 0), observable_);
}

}  // namespace veyra::outputparams
