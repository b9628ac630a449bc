/*
 * Builds the measurement page, moves its curve to and from the calibration record, and steps the
 * user through a measuring run. The graph control holds the curve, so curve() and splinePoints()
 * read it back from there, and applyLimits works on that copy. A run is steered by target_, which
 * goes from Paper to Solid and on to the patch indices from 0; setTarget records the step and
 * updateTargetControls shows it. startRun opens the run, paperTaken and solidTaken carry it to the
 * first patch, and stopRun ends it from the button or after the last patch. OnInitDialog gives
 * limits, colours and curve their starting values, which the constructor leaves unset.
 */
#include "measure_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "../user_texts.h"
#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/edit_rows.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/graph_area.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/single_color.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/memory.h"
#include "plugins/base/module_resources.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/widgets/color_static_st.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::prodcalib {
namespace {

constexpr int kModule = 4130;
// A COLORREF keeps blue in the high byte, so 0x0000FF is red and not blue.
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000;
// Nearly black and nearly white, so that the solid is darker than the paper before either has been
// measured.
constexpr COLORREF kSolidStart = 0x050000, kPaperStart = 0xFAFFFF;

// Falls back to the built-in English text when the module has no such string.
QString moduleText(int id, const char* fallback) {
  return plugin::loadModuleString(kModule, id, 0).value_or(QString::fromUtf8(fallback));
}

QString joined(int a, int b, int c) {
  return dialogs::textOf(a) + QLatin1Char(' ') + dialogs::textOf(b) + QLatin1Char(' ') + dialogs::textOf(c);
}

// A control made by class id, as its class (I is the interface asked for, a base of T).
template <class T, class I>
T* made(const CLSID& clsid, QWidget* parent, const char* name) {
  void* p = nullptr;
  const HRESULT hr = controls::createControl(clsid, parent, iid_of<I>(), &p);
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  auto* w = static_cast<T*>(static_cast<I*>(p));
  w->setObjectName(QLatin1String(name));
  return w;
}

}  // namespace

std::vector<unsigned short> identityCurve() { return tone::identityCurve(); }
std::vector<unsigned short> defaultTestForm() { return points::toPairs(points::defaultTestForm()); }

// The host may be null; each use tests for it, so the page also works alone.
CPCPMeasureDlg::CPCPMeasureDlg(MeasureHost* host, QWidget* parent) : CCalibrationPage(parent), host_(host) {
  setObjectName(QString::number(kTemplate));
  build();
}

CPCPMeasureDlg::~CPCPMeasureDlg() {
  // An exception must not leave a destructor, so a failure to sign off is caught here. Signing off
  // is needed because a later event would otherwise reach a destroyed page.
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Error: the measurement page let go of its observers"),
             [this] {
               leaveInstrument();
               observeDesign(false);
             });
}

void CPCPMeasureDlg::build() {
  auto* grid = new QGridLayout(this);
  graph_ = made<controls::graph::CGraphArea, IGraphArray>(CLSID_GraphArea, this, "209");
  graph_->setMinimumSize(240, 240);
  grid->addWidget(graph_, 0, 0);
  grid->addWidget(buildSide(), 0, 1);
  grid->setColumnStretch(0, 1);
  // The handlers go through guarded, since exceptions must not travel out through a signal.
  graph_->graphValueChanged().connect([this] { guarded(__LINE__, [this] { graphValueChanged(); }); });
}

QWidget* CPCPMeasureDlg::buildSide() {
  auto* side = new QWidget(this);
  auto* form = new QGridLayout(side);
  form->setContentsMargins(0, 0, 0, 0);
  const auto numeric = [this](const char* name, int min, int max) {
    auto* e = new widgets::CVeyraEdit(this);
    e->setObjectName(QLatin1String(name));
    e->SetEditMode(EditMode_Numeric);
    e->SetMinRange(min);
    e->SetMaxRange(max);
    e->setMaximumWidth(60);
    e->setEnterHandler([this](const QString&) { guarded(__LINE__, [this] { patchCountChanged(); }); });
    return e;
  };
  minDevField_ = numeric("210", 0, 100);
  maxDevField_ = numeric("211", 0, 100);
  minDenField_ = numeric("213", 0, 100);
  maxDenField_ = numeric("212", 0, 100);
  // The densities are results: applyLimits works them out from the curve and the device limits.
  minDenField_->setReadOnly(true);
  maxDenField_->setReadOnly(true);
  count_ = numeric("225", 1, 100);
  for (widgets::CVeyraEdit* e : {minDevField_, maxDevField_}) {
    const int id = e == minDevField_ ? 210 : 211;
    // textEdited reports typing and not text set by code, so filling the fields in
    // LoadMeasureCurve does not set off limitChanged.
    connect(e, &QLineEdit::textEdited, this, [this, id] { guarded(__LINE__, [this, id] { limitChanged(id); }); });
    // The limits take effect while typing, but the page counts as modified only when the field is
    // left.
    e->setFocusLostHandler([this] { SetModified(true); });
  }
  count_->setFocusLostHandler([this] {
    guarded(__LINE__, [this] {
      // Leaving the field without a new number must not rebuild anything, hence the comparison
      // with the last count.
      if (count_->GetValue() != lastCount_) patchCountChanged();
    });
  });
  legendDevice_ = new widgets::CColorStaticST(side);
  legendDevice_->setObjectName(QStringLiteral("247"));
  legendDensity_ = new widgets::CColorStaticST(side);
  legendDensity_->setObjectName(QStringLiteral("260"));
  prompt_ = new widgets::CColorStaticST(side);
  prompt_->setObjectName(QStringLiteral("203"));
  prompt_->SetTextColor(kRed);
  paper_ = made<controls::huemark::CSingleColorCtrl, ISingleColor>(CLSID_SingleColor, side, "223");
  solid_ = made<controls::huemark::CSingleColorCtrl, ISingleColor>(CLSID_SingleColor, side, "224");
  for (QWidget* f : {static_cast<QWidget*>(paper_), static_cast<QWidget*>(solid_)}) f->setMinimumSize(90, 24);
  paper_->colorChanged().connect([this](unsigned long) { guarded(__LINE__, [this] { paperTaken(); }); });
  solid_->colorChanged().connect([this](unsigned long) { guarded(__LINE__, [this] { solidTaken(); }); });
  start_ = new QPushButton(side);
  start_->setObjectName(QStringLiteral("201"));
  back_ = new QPushButton(tr("Back"), side);
  back_->setObjectName(QStringLiteral("202"));
  pick_ = new QToolButton(side);
  pick_->setObjectName(QStringLiteral("222"));
  pick_->setCheckable(true);
  pick_->setIcon(QIcon(QStringLiteral(":/huemark/pipette_off.xpm")));
  equal_ = new QCheckBox(tr("Equal steps"), side);
  equal_->setObjectName(QStringLiteral("323"));
  connect(start_, &QPushButton::clicked, this, [this] { guarded(__LINE__, [this] { StartStopMeasuring(); }); });
  connect(back_, &QPushButton::clicked, this, [this] { guarded(__LINE__, [this] { stepBack(); }); });
  // clicked and not toggled: the many setChecked calls in this class would otherwise run
  // pickToggled again.
  connect(pick_, &QToolButton::clicked, this,
          [this](bool checked) { guarded(__LINE__, [this, checked] { pickToggled(checked); }); });
  {
    // Made without the helper above because the list is used through two interfaces and a window,
    // not as a class of its own.
    void* p = nullptr;
    const HRESULT hr = controls::createControl(CLSID_HarrowgateCtrl, side, iid_of<ICustomHarrowgateCtrl>(), &p);
    if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    list_ = static_cast<ICustomHarrowgateCtrl*>(p);
    // The same control seen through its property interface; enabling and scrolling go through this
    // pointer, the window through the first.
    VEYRA_CHECK(list_->QueryInterface(iid_of<IHarrowgateCtrl>(), reinterpret_cast<void**>(&listProps_)), list_);
    VEYRA_CHECK(list_->GetHWND(&listWindow_), list_);
    listWindow_->setObjectName(QStringLiteral("226"));
    listWindow_->setMinimumSize(330, 160);
  }
  const auto label = [side](const QString& text) { return new QLabel(text, side); };
  // Each line of the form raises the row with its last widget, so a new line has to do the same.
  int row = 0;
  form->addWidget(label(tr("Device values (%)")), row, 0);
  form->addWidget(minDevField_, row, 1);
  form->addWidget(maxDevField_, row++, 2);
  form->addWidget(label(tr("Densities (%)")), row, 0);
  form->addWidget(minDenField_, row, 1);
  form->addWidget(maxDenField_, row++, 2);
  form->addWidget(label(tr("Paper white")), row, 0);
  form->addWidget(paper_, row++, 1, 1, 2);
  form->addWidget(label(tr("Full-tone solid")), row, 0);
  form->addWidget(solid_, row++, 1, 1, 2);
  form->addWidget(label(tr("Patches")), row, 0);
  form->addWidget(count_, row, 1);
  form->addWidget(equal_, row++, 2);
  form->addWidget(start_, row, 0);
  form->addWidget(back_, row, 1);
  form->addWidget(pick_, row++, 2);
  form->addWidget(prompt_, row++, 0, 1, 3);
  form->addWidget(legendDevice_, row++, 0, 1, 3);
  form->addWidget(legendDensity_, row++, 0, 1, 3);
  form->addWidget(listWindow_, row, 0, 1, 3);
  // The list is in the last row and takes the spare height.
  form->setRowStretch(row, 1);
  return side;
}

// The line number is the caller's, so a reported failure points to the handler and not to this
// function.
void CPCPMeasureDlg::guarded(int line, const std::function<void()>& body) {
  handlerGuard(VEYRA_SOURCE_FILE, line, body);
}

// The ids are the fields' object names. The two densities run against the order of the names: 212
// is the maximum and 213 the minimum. Other ids give null, which fieldValue does not test for, so
// pass it only these four.
widgets::CVeyraEdit* CPCPMeasureDlg::limitField(int id) const {
  switch (id) {
    case 210: return minDevField_;
    case 211: return maxDevField_;
    case 213: return minDenField_;
    case 212: return maxDenField_;
    default: return nullptr;
  }
}

void CPCPMeasureDlg::OnInitDialog() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  double tolerance = 0;
  // Without settings the tolerance stays 0 and toleranceOf decides what to make of that.
  if (settings) VEYRA_CHECK(settings->GetPPMeasureTolerance(&tolerance), settings.Get());
  tolerance_ = tone::toleranceOf(tolerance);
  count_->SetValue(10);
  // Both counts start equal, so leaving the count field untouched is no change.
  patches_ = lastCount_ = 10;
  maxDev_ = maxDen_ = 100;
  minDev_ = minDen_ = 0;
  minDevField_->SetValue(0);
  maxDevField_->SetValue(100);
  minDenField_->SetValue(0);
  maxDenField_->SetValue(100);
  VEYRA_CHECK(graph_->put_MinMaxPenSize(2), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->put_MaxY(short(kCurveMaximum)), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->put_MinY(0), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->put_MaxX(255), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->put_MinX(0), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->put_GraphType(GraphType_Output), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->put_GraphColor(kBlue, 0), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->LockSplineVertEdit(1), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->HideEditFields(1), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->ShowPercentX(1), static_cast<IGraphArea*>(graph_));
  legendDevice_->setText(joined(471, 267, 455));
  legendDensity_->setText(joined(470, 148, 455));
  legendDevice_->SetTextColor(kBlue);
  legendDensity_->SetTextColor(kBlue);
  itemTexts_ = {dialogs::textOf(148), dialogs::textOf(267), dialogs::textOf(455)};
  const ComPtr<IPattern> design = host_ ? host_->measureDesign() : ComPtr<IPattern>();
  for (controls::huemark::CSingleColorCtrl* f : {paper_, solid_}) {
    if (design) VEYRA_CHECK(f->SetPattern(design.Get()), static_cast<ISingleColor*>(f));
    // paperTaken and solidTaken carry the run on from the colour event. It has to come even when
    // the new colour equals the one shown, or the run would stand still.
    VEYRA_CHECK(f->put_SendAlwaysColorChangedEvent(1), static_cast<ISingleColor*>(f));
  }
  // A colour event raised here does no harm to the run: with measuring_ false the handlers just
  // note the lightness.
  VEYRA_CHECK(solid_->put_color(kSolidStart), static_cast<ISingleColor*>(solid_));
  VEYRA_CHECK(paper_->put_color(kPaperStart), static_cast<ISingleColor*>(paper_));
  double a = 0, b = 0;
  // Reads the lightness directly, so the tones have both ends to refer to without a colour event.
  // The a and b parts are not needed.
  VEYRA_CHECK(paper_->GetColorLab(&paperL_, &a, &b), static_cast<ISingleColor*>(paper_));
  VEYRA_CHECK(solid_->GetColorLab(&solidL_, &a, &b), static_cast<ISingleColor*>(solid_));
  picking_ = false;
  pick_->setChecked(false);
  start_->setText(dialogs::textOf(149));
  back_->setEnabled(false);
  VEYRA_CHECK(listProps_->put_EnableAutoScroll(1), listProps_);
  updateTargetControls();
  // The curve is set after the axis limits above have been given their full range.
  VEYRA_CHECK(graph_->SetGraphArray(kCurveLength, short(kCurveMaximum), identityCurve().data(), 0),
              static_cast<IGraphArea*>(graph_));
}

// ---- load and save

void CPCPMeasureDlg::LoadMeasureCurve(const CalibrationRecord& r) {
  std::vector<unsigned short> curve = r.curve;
  // A record without a curve means no correction, which the identity curve stands for.
  if (curve.empty()) curve = identityCurve();
  VEYRA_CHECK(graph_->SetGraphArray(short(curve.size()), short(kCurveMaximum), curve.data(), 0),
              static_cast<IGraphArea*>(graph_));
  std::vector<unsigned short> pairs = r.splines;
  // Two numbers make one point: 22 entries are 11 points.
  const unsigned n = unsigned(pairs.size() / 2);
  if (n != 0) VEYRA_CHECK(graph_->SetAllSplinePoints(n, pairs.data(), 0), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->EnableInputForXaxis(0), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->LockFirstLastSplinePoint(1), static_cast<IGraphArea*>(graph_));
  // Each field's range ends at the other's value, so the minimum cannot be put above the maximum.
  maxDevField_->SetMinRange(r.minDev);
  maxDevField_->SetValue(r.maxDev);
  minDevField_->SetMaxRange(r.maxDev);
  minDevField_->SetValue(r.minDev);
  maxDev_ = r.maxDev;
  minDev_ = r.minDev;
  // One patch fewer than points: 11 points give 10 patches. A record without points gets the
  // default of 10.
  patches_ = lastCount_ = n == 0 ? 10 : int(n) - 1;
  count_->SetValue(patches_);
  // Needs the new curve in the graph and the new device limits in the members, so it comes after
  // both.
  applyLimits();
  rebuildPatchList();
  // Comes last, as the steps before it merely show what is stored.
  SetModified(false);
}

void CPCPMeasureDlg::GetMeasureCurve(CalibrationRecord& r) const {
  r.curve = curve();
  r.curveMax = kCurveMaximum;
  r.splines = points::toPairs(splinePoints());
  // Clamped first, because converting a float that does not fit an unsigned char is undefined. The
  // fraction is cut off: 99.6 is stored as 99.
  r.minDev = static_cast<unsigned char>(std::clamp(minDev_, 0.0f, 100.0f));
  r.maxDev = static_cast<unsigned char>(std::clamp(maxDev_, 0.0f, 100.0f));
  r.minDen = static_cast<unsigned char>(std::clamp(minDen_, 0.0f, 100.0f));
  r.maxDen = static_cast<unsigned char>(std::clamp(maxDen_, 0.0f, 100.0f));
}

std::vector<unsigned short> CPCPMeasureDlg::curve() const {
  short size = 0, maximum = 0;
  unsigned short* values = nullptr;
  VEYRA_CHECK(graph_->GetGraphArray(&size, &maximum, &values, 0), static_cast<IGraphArea*>(graph_));
  // A negative size counts as empty, since a range that ends before it begins must not be copied.
  std::vector<unsigned short> c(values, values + std::max<short>(size, 0));
  // The graph allocates the array and the caller has to free it. Freeing a null pointer does
  // nothing.
  CoTaskMemFree(values);
  return c;
}

points::Points CPCPMeasureDlg::splinePoints() const {
  unsigned n = 0;
  unsigned short* pairs = nullptr;
  VEYRA_CHECK(graph_->GetAllSplinePoints(&n, &pairs), static_cast<IGraphArea*>(graph_));
  // Each point is a pair, so 11 points are copied as 22 numbers.
  std::vector<unsigned short> v(pairs, pairs + 2 * size_t(n));
  CoTaskMemFree(pairs);
  return points::fromPairs(v);
}

void CPCPMeasureDlg::EnableGraph(bool on) {
  VEYRA_CHECK(graph_->put_EnableControl(on ? 1 : 0), static_cast<IGraphArea*>(graph_));
}

// ---- curve and limits

void CPCPMeasureDlg::showCurve() { VEYRA_CHECK(graph_->EnableInputForXaxis(0), static_cast<IGraphArea*>(graph_)); }

float CPCPMeasureDlg::fieldValue(int id) const { return float(limitField(id)->GetValue()); }

// Typing 20 as the minimum also raises the lowest allowed maximum to 20. Any id but 210 is treated
// as the maximum.
void CPCPMeasureDlg::limitChanged(int id) {
  if (id == 210) {
    minDev_ = fieldValue(210);
    maxDevField_->SetMinRange(int(minDev_));
  } else {
    maxDev_ = fieldValue(211);
    minDevField_->SetMaxRange(int(maxDev_));
  }
  applyLimits();
}

void CPCPMeasureDlg::applyLimits() {
  const std::vector<unsigned short> c = curve();
  // The limits are looked up on the curve as the graph holds it now. Callers must put a new curve
  // into the graph first, or the densities would belong to the old one.
  const tone::Limits l = tone::limitsOn(c.data(), int(c.size()), minDev_, maxDev_);
  VEYRA_CHECK(graph_->put_MaxY(short(l.maxY)), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->put_MinY(short(l.minY)), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->put_MaxX(short(l.maxX)), static_cast<IGraphArea*>(graph_));
  VEYRA_CHECK(graph_->put_MinX(short(l.minX)), static_cast<IGraphArea*>(graph_));
  maxDen_ = l.maxDensity;
  minDen_ = l.minDensity;
  // The four limit lines are shown or hidden together.
  const long show = l.show ? 1 : 0;
  VEYRA_CHECK(graph_->SetShowMinMax(show, show, show, show), static_cast<IGraphArea*>(graph_));
  // The fields show whole numbers while the members keep the fraction: 37.6 is displayed as 37.
  maxDenField_->SetValue(int(maxDen_));
  minDenField_->SetValue(int(minDen_));
}

// ---- the run

void CPCPMeasureDlg::StartStopMeasuring() {
  VEYRA_CHECK(graph_->EnableInputForXaxis(0), static_cast<IGraphArea*>(graph_));
  // One button serves both ways, and its text is changed by startRun and stopRun.
  if (measuring_)
    stopRun();
  else
    startRun();
}

void CPCPMeasureDlg::startRun() {
  // When the host answers 0 the run does not begin, and nothing on the page has been changed yet.
  if (host_ && host_->SaveSelectedCalibration() == 0) return;
  // The user must not move to another calibration while colours are booked to this one; stopRun
  // gives the tree back.
  if (host_) host_->enableCalibrationTree(false);
  // A run starts from the uncorrected curve, and storeMeasuredColor replaces it patch by patch.
  VEYRA_CHECK(graph_->SetGraphArray(kCurveLength, short(kCurveMaximum), identityCurve().data(), 0),
              static_cast<IGraphArea*>(graph_));
  observeInstrument(true);
  count_->setEnabled(false);
  back_->setEnabled(true);
  setTarget(Paper);
  updateTargetControls();
  measuring_ = true;
  start_->setText(dialogs::textOf(150));
  // Tones of an earlier run must not mix with the new ones, as the curve is built from the whole
  // table.
  table_.fill(0);
  enablePatchEdits(false);
}

void CPCPMeasureDlg::stopRun() {
  observeInstrument(false);
  // The target is still needed here to take the mark off, so it is set to Nothing only further
  // down.
  if (target_ >= 0) {
    markPatch(target_, false, true);
    // The eyedropper is switched off before picking_ is cleared, because the flag tells whether it
    // was on.
    if (picking_) switchEyeDropper(false);
  }
  picking_ = false;
  observeDesign(false);
  count_->setEnabled(true);
  back_->setEnabled(false);
  if (host_) host_->enableCalibrationTree(true);
  setTarget(Nothing);
  updateTargetControls();
  measuring_ = false;
  start_->setText(dialogs::textOf(149));
  pick_->setIcon(QIcon(QStringLiteral(":/huemark/pipette_off.xpm")));
  pick_->setChecked(false);
  // First the patches give the spline points, then the points fill the patches again. The other
  // way round the old points would overwrite what was measured.
  deriveSplinePointsFromPatches();
  updatePatchesFromSplinePoints(false);
  enablePatchEdits(true);
  // The host is told last, when the page has left the run and its curve and points are final.
  if (host_) host_->EndOfMeasuringRun();
}

// Changes the state only; updateTargetControls passes it to the controls. From one patch to the
// next the three flags stay the same, so setPatchColor can do without the second call.
void CPCPMeasureDlg::setTarget(int target) {
  target_ = target;
  paperOn_ = target == Paper;
  solidOn_ = target == Solid;
  listOn_ = target >= 0;
  // No colour can be picked for the solid, so the pick button goes back to its off state, also
  // when stepping back from the first patch.
  if (target == Solid) {
    pick_->setIcon(QIcon(QStringLiteral(":/huemark/pipette_off.xpm")));
    pick_->setChecked(false);
  }
}

void CPCPMeasureDlg::updateTargetControls() {
  VEYRA_CHECK(paper_->put_EnableControl(paperOn_ ? 1 : 0, 1), static_cast<ISingleColor*>(paper_));
  VEYRA_CHECK(solid_->put_EnableControl(solidOn_ ? 1 : 0, 1), static_cast<ISingleColor*>(solid_));
  VEYRA_CHECK(listProps_->SetEnableControl(listOn_ ? 1 : 0), listProps_);
  // With the target Nothing no text is chosen and the prompt is emptied.
  QString text;
  if (target_ == Paper) text = moduleText(105, "Measure the paper white.");
  if (target_ == Solid) text = moduleText(106, "Measure the full-tone solid.");
  if (target_ >= 0) text = moduleText(107, "Measure the marked patch.");
  prompt_->setText(text);
}

QString CPCPMeasureDlg::prompt() const { return prompt_->text(); }

void CPCPMeasureDlg::paperTaken() {
  double a = 0, b = 0;
  // The lightness is noted outside a run too, since patches can be given colours then as well.
  VEYRA_CHECK(paper_->GetColorLab(&paperL_, &a, &b), static_cast<ISingleColor*>(paper_));
  if (!measuring_) return;
  setTarget(Solid);
  updateTargetControls();
}

void CPCPMeasureDlg::solidTaken() {
  double a = 0, b = 0;
  VEYRA_CHECK(solid_->GetColorLab(&solidL_, &a, &b), static_cast<ISingleColor*>(solid_));
  if (!measuring_) return;
  // The target stays on the solid, so the next measurement of it tries again. Equal lightness
  // passes.
  if (solidL_ > paperL_) {
    dialogs::showWarning(msg::SolidLighterThanPaper);
    return;
  }
  const int n = patchCount();
  // One percentage for each patch, shown as a preview before its colour is measured.
  const std::vector<int> at = tone::previewPercents(n);
  for (int i = 0; i < n; ++i) setPatchPreview(patch(i), float(at[size_t(i)]));
  // The mark decides where the next colour is booked, so the first patch needs it before measuring
  // can go on.
  if (n > 0) markPatch(0, true, true);
  setTarget(0);
  updateTargetControls();
  pick_->setIcon(QIcon(QStringLiteral(":/huemark/pipette.xpm")));
}

void CPCPMeasureDlg::stepBack() {
  if (target_ >= 0) {
    markPatch(target_, false, false);
    // Back from patch 3 the mark moves to patch 2. Before patch 0 there is none to mark, and
    // picking ends because the solid takes no picked colour.
    if (target_ > 0) {
      markPatch(target_ - 1, true, true);
    } else if (host_ && host_->measureDesign()) {
      picking_ = false;
      switchEyeDropper(false);
    }
  }
  // Plain arithmetic on the target: patch 5 becomes 4, and the step before Paper stays at Paper.
  // The named targets therefore have to keep their order just below 0.
  setTarget(target_ - 1 > Nothing ? target_ - 1 : Paper);
  updateTargetControls();
}

// Needed besides the destructor, which takes off the page's own registrations and not those of the
// two colour fields.
void CPCPMeasureDlg::DetachColorFields() {
  for (controls::huemark::CSingleColorCtrl* f : {paper_, solid_})
    VEYRA_CHECK(f->Detach(), static_cast<ISingleColor*>(f));
}

}  // namespace veyra::prodcalib
