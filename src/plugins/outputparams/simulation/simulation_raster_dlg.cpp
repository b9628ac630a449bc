/*
 * Shows the raster simulation values in controls, reads them back and keeps the tone graph in step
 * with mode, level and screen. Values come in through SetValues and LoadGraph and leave through
 * GetValues and GetCurrentGraph; the stored graph is read from the design's screen information.
 * User actions run through small handlers that end in changed(), which marks the page modified and
 * calls the owner. The flag twoLevel_ remembers the kind of mode last handled and decides when the
 * graph is reloaded and whether angle and graph may be edited. The design has to be set before the
 * screen number, since the level's maximum depends on both.
 */
#include "plugins/outputparams/simulation/simulation_raster_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <memory>

#include "framework/handler_catch.h"
#include "framework/interfaces/graph_area.h"
#include "framework/interfaces/screen_info.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/outputparams/dialogs/raster_rules.h"
#include "plugins/outputparams/simulation/simulation_rules.h"
#include "ui/controls/angle_pulldown/angle_pulldown_ctrl.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/fields/raster_entries.h"
#include "ui/widgets/color_static_st.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::outputparams {
namespace {

constexpr const char* kRasterSource = "SimulationRasterDlg";
// A COLORREF holds blue in its high byte and red in its low one, so this is pure blue.
constexpr COLORREF kBlue = 0xFF0000;
constexpr int kUserDefinedItem = 7;

// The field's GetValue is not const, hence the cast, which lets const readers such as GetValues
// use it. The result is 0 if the field writes nothing.
double fieldValue(const controls::unitproxy::CFloatField* f) {
  double v = 0;
  const_cast<controls::unitproxy::CFloatField*>(f)->GetValue(&v);
  return v;
}

// The structure's picture: dots of a proof whose sizes wander, light at the top and dark at
// the bottom, as the two random values push them.
QPixmap structurePicture() {
  QPixmap p(72, 72);
  p.fill(Qt::white);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(Qt::black);
  // A fixed seed makes the picture the same each time; the unsigned multiplication below may wrap
  // without harm.
  unsigned seed = 12345;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      seed = seed * 1103515245u + 12345u;
      // Fifteen bits scaled to 0..1 and shifted give a jitter from -0.5 to 0.5.
      const double jitter = double((seed >> 16) & 0x7fff) / 32767.0 - 0.5;
      // The top row's radius is 1.0 ± 0.8, raised to at least 0.5; the bottom row's is 4.15 ± 0.8,
      // cut at 4.5. As 4.5 is half the 9 pixel spacing, neighbouring dots can touch but not
      // overlap.
      const double r = std::clamp(1.0 + y * 0.45 + jitter * 1.6, 0.5, 4.5);
      g.drawEllipse(QPointF(4.5 + x * 9, 4.5 + y * 9), r, r);
    }
  return p;
}

}  // namespace

// The owner is kept as a plain pointer and is not deleted here. It may be null, but otherwise has
// to stay alive as long as the page can report changes.
CSimulationRasterDlg::CSimulationRasterDlg(ISimulationPageOwner* owner, QWidget* parent)
    : CResizingDialog(kTemplate, parent), owner_(owner) {
  setWindowFlags(Qt::Widget);
  setSizingEnabled(false);
  setObjectName(QString::number(kTemplate));
  build();
  // Initial values are set before the handlers are connected, so filling the controls neither
  // marks the page modified nor calls the owner.
  VEYRA_HANDLER_TRY
  setUp();
  VEYRA_HANDLER_CATCH
  connectControls();
}

CSimulationRasterDlg::~CSimulationRasterDlg() { ReleasePattern(); }

QWidget* CSimulationRasterDlg::control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void CSimulationRasterDlg::build() {
  auto* page = new QGridLayout(this);
  // Registers a control under its number, both as object name and in the map that control()
  // searches, and returns it with its own type so that it can be assigned directly.
  const auto add = [this](auto* w, int id) {
    w->setObjectName(QString::number(id));
    controls_[id] = w;
    return w;
  };
  const auto number = [this, &add](int id) {
    auto* f = add(new controls::unitproxy::CFloatField(this), id);
    f->SetLabelLength(0);
    f->setFixedHeight(24);
    f->setMinimumWidth(90);
    f->setMaximumWidth(120);
    return f;
  };
  const auto heading = [this, &add](const QString& text, int id) {
    auto* l = add(new widgets::CColorStaticST(this), id);
    l->setText(text);
    l->SetTextColor(kBlue);
    return l;
  };
  modes_ = add(new widgets::CExtendedComboBox(this), ModeList);
  level_ = number(Level);
  size_ = number(Size);
  angle_ = add(new controls::angle_pulldown::CAnglePulldownCtrl(this), Angle);
  angle_->setFixedHeight(24);
  angle_->setMinimumWidth(90);
  angle_->setMaximumWidth(120);
  structure_ = add(new QCheckBox(tr("Simulate the raster structure"), this), Structure);
  low_ = add(new controls::slider::CGlideryCtrl(this), RandomLow);
  high_ = add(new controls::slider::CGlideryCtrl(this), RandomHigh);
  for (auto* s : {low_, high_}) s->setMinimumSize(150, 36);
  pictureLabel_ = add(new QLabel(this), Picture);

  auto* values = new QGridLayout;
  values->addWidget(heading(tr("Raster"), RasterHeading), 0, 0, 1, 2);
  const auto row = [&](const QString& text, int label, QWidget* w, int r) {
    values->addWidget(add(new QLabel(text, this), label), r, 0);
    values->addWidget(w, r, 1);
  };
  row(tr("Mode:"), 319, modes_, 1);
  row(tr("Level (%):"), 320, level_, 2);
  row(tr("Size (lines/cm):"), 321, size_, 3);
  row(tr("Angle (°):"), 322, angle_, 4);
  values->addWidget(structure_, 5, 0, 1, 2);
  auto* structure = new QGridLayout;
  structure->addWidget(new QLabel(tr("Light:"), this), 0, 0);
  structure->addWidget(low_, 0, 1);
  structure->addWidget(new QLabel(tr("Dark:"), this), 1, 0);
  structure->addWidget(high_, 1, 1);
  // The empty column leaves room for the lines that paintEvent draws from the sliders to the
  // picture.
  structure->setColumnMinimumWidth(2, 16);
  structure->addWidget(pictureLabel_, 0, 3, 2, 1);
  values->addLayout(structure, 6, 0, 1, 2);
  values->setRowStretch(7, 1);
  page->addLayout(values, 0, 0);

  auto* graphSide = new QGridLayout;
  graphSide->addWidget(heading(tr("Tone graph"), GraphHeading), 0, 0);
  IGraphArray* array = nullptr;
  // The control arrives as an interface pointer; the downcast below relies on this class id being
  // registered for CGraphArea.
  VEYRA_CHECK(controls::createControl(CLSID_GraphArea, this, iid_of<IGraphArray>(), reinterpret_cast<void**>(&array)),
              nullptr);
  graph_ = add(static_cast<controls::graph::CGraphArea*>(array), Graph);
  graph_->setMinimumSize(240, 200);
  graphSide->addWidget(graph_, 1, 0);
  graphSide->setRowStretch(1, 1);
  page->addLayout(graphSide, 0, 1);
  page->setColumnStretch(1, 1);
}

void CSimulationRasterDlg::setUp() {
  picture_ = structurePicture();
  pictureLabel_->setPixmap(picture_);
  structure_->setChecked(true);
  VEYRA_CHECK(angle_->SetRange(0, 90), static_cast<IAnglePulldownCtrl*>(angle_));
  level_->SetMin(0);
  // A provisional maximum for 256 shades, replaced in SetScreenNr once a design and a screen are
  // known.
  level_->SetMax(rasterLevelMaximum(256));
  level_->edit()->setReadOnly(true);
  // The lower limit keeps the raster size above zero.
  size_->SetMin(0.001);
  size_->SetMax(100);
  for (auto* s : {low_, high_}) {
    VEYRA_CHECK(s->put_MinRange(0), static_cast<IGlideryCtrl*>(s));
    VEYRA_CHECK(s->put_MaxRange(255), static_cast<IGlideryCtrl*>(s));
    VEYRA_CHECK(s->put_Value(127), static_cast<IGlideryCtrl*>(s));
  }
  const QStringList modes = fields::rasterModeTexts();
  // The user-defined entry keeps its place in the list so that the indexes of the others still
  // match their modes, but it is added with a different flag.
  for (int m = 0; m < int(modes.size()); ++m) modes_->AddEntry(modes[m], m != kUserDefinedItem);
  modes_->SetCurSel(0);
  VEYRA_CHECK(graph_->put_GraphPenSize(2), static_cast<IGraphArray*>(graph_));
  VEYRA_CHECK(graph_->put_MinMaxPenSize(2), static_cast<IGraphArray*>(graph_));
  VEYRA_CHECK(graph_->put_MinY(0), static_cast<IGraphArray*>(graph_));
  VEYRA_CHECK(graph_->put_MaxY(4095), static_cast<IGraphArray*>(graph_));
  VEYRA_CHECK(graph_->put_MinX(0), static_cast<IGraphArray*>(graph_));
  VEYRA_CHECK(graph_->put_MaxX(255), static_cast<IGraphArray*>(graph_));
  VEYRA_CHECK(graph_->put_GraphType(GraphType_Output), static_cast<IGraphArray*>(graph_));
  VEYRA_CHECK(graph_->put_GraphColor(kBlue, 0), static_cast<IGraphArray*>(graph_));
  // A flat graph of 255 values fits the 0 to 255 axis without an entry for shade 0, which
  // GetCurrentGraph puts back as the leading 0.
  std::vector<unsigned short> zeros(255, 0);
  VEYRA_CHECK(graph_->SetGraphArray(255, 4095, zeros.data(), 0), static_cast<IGraphArray*>(graph_));
  twoLevel_ = true;
  modified_ = false;
}

void CSimulationRasterDlg::connectControls() {
  // Qt emits activated and clicked only for the user's actions, not for a selection or check mark
  // set by code. That is why SetValues has to call modeChosen itself.
  connect(modes_, &QComboBox::activated, this,
          [this](int) { handlerGuard(kRasterSource, __LINE__, [&] { modeChosen(); }); });
  connect(structure_, &QCheckBox::clicked, this,
          [this](bool) { handlerGuard(kRasterSource, __LINE__, [&] { structureClicked(); }); });
  angle_->angleChanged().connect([this](double a) { angleChanged(a); });
  level_->valueChanged().connect([this] { levelChanged(); });
  size_->valueChanged().connect([this] { valueChanged(); });
  graph_->graphValueChanged().connect([this] { valueChanged(); });
  for (auto* s : {low_, high_}) s->valueChanged().connect([this](int) { valueChanged(); });
}

void CSimulationRasterDlg::SetPattern(IPattern* design) { design_ = design; }

void CSimulationRasterDlg::ReleasePattern() { design_ = nullptr; }

// Gives 0 without a design or a valid screen; screen numbers start at 1.
unsigned CSimulationRasterDlg::shadesOfScreen() const {
  if (!design_ || screen_ <= 0) return 0;
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(design_->GetScreenInfo(info.ReleaseAndGetAddressOf()), design_.Get());
  unsigned short n = 0;
  VEYRA_CHECK(info->GetNrOfShades(static_cast<unsigned short>(screen_), &n), info.Get());
  return n;
}

void CSimulationRasterDlg::SetScreenNr(short screen) {
  screen_ = screen;
  if (screen_ <= 0) {
    EnableAll(false);
    return;
  }
  EnableAll(true);
  // Without a design the level keeps its previous maximum, as there is no shade count to derive it
  // from.
  if (owner_ && owner_->HasDesign() && design_) level_->SetMax(rasterLevelMaximum(shadesOfScreen()));
}

// Takes the two-level state from the list, whereas enableForStructure uses twoLevel_. Angle and
// graph stay disabled in two-level mode even on a valid screen, and the structure box depends on
// the screen alone.
void CSimulationRasterDlg::EnableAll(bool valid) {
  const bool c = structure_->isChecked();
  const bool twoLevel = modes_->GetCurSel() == 0;
  modes_->setEnabled(valid && c);
  level_->setEnabled(valid && c);
  size_->setEnabled(valid && c);
  angle_->setEnabled(valid && c && !twoLevel);
  graph_->setEnabled(valid && c && !twoLevel);
  structure_->setEnabled(valid);
  for (QWidget* w : {static_cast<QWidget*>(low_), static_cast<QWidget*>(high_), static_cast<QWidget*>(pictureLabel_)})
    w->setEnabled(valid && c);
}

// What the structure switches: the raster's values and the random range go with it.
void CSimulationRasterDlg::enableForStructure(bool c) {
  // The structure box itself is left alone, otherwise the user could not switch the structure on
  // again.
  modes_->setEnabled(c);
  level_->setEnabled(c);
  size_->setEnabled(c);
  angle_->setEnabled(c && !twoLevel_);
  graph_->setEnabled(c && !twoLevel_);
  for (QWidget* w : {static_cast<QWidget*>(low_), static_cast<QWidget*>(high_), static_cast<QWidget*>(pictureLabel_)})
    w->setEnabled(c);
}

void CSimulationRasterDlg::SetValues(const RasterSimulationValues& v) {
  const int item = fields::indexOfRasterMode(v.mode);
  // A mode whose entry cannot be chosen is shown as chess board instead.
  modes_->SetCurSel(modes_->IsAvailable(item) ? item : int(RasterMode_ChessBoard));
  level_->SetValue(v.level);
  size_->SetValue(v.size);
  VEYRA_CHECK(angle_->SetAngle(v.angle), static_cast<IAnglePulldownCtrl*>(angle_));
  // Remembered so that a later angleChanged with this same angle is not taken for an edit.
  angleKept_ = v.angle;
  structure_->setChecked(v.structure != 0);
  VEYRA_CHECK(low_->put_Value(v.randomLow), static_cast<IGlideryCtrl*>(low_));
  VEYRA_CHECK(high_->put_Value(v.randomHigh), static_cast<IGlideryCtrl*>(high_));
  // Brings the read-only states and the graph in line with the mode. It also ends in changed(), so
  // the owner is called while values are still being loaded.
  modeChosen();
  twoLevel_ = fields::rasterModeOfIndex(int(v.mode)) == RasterMode_2Level;
  enableForStructure(v.structure != 0);
  // Has to come last, because modeChosen has just marked the page modified.
  modified_ = false;
}

RasterSimulationValues CSimulationRasterDlg::GetValues() const {
  RasterSimulationValues v;
  v.mode = fields::rasterModeOfIndex(modes_->GetCurSel());
  // As the screen will hold it: the view shows now what a save, an undo and a redo give back.
  v.level = float(simulationLevelAsStored(fieldValue(level_), shadesOfScreen()));
  v.size = float(fieldValue(size_));
  double angle = 0;
  VEYRA_CHECK(angle_->GetAngle(&angle), static_cast<IAnglePulldownCtrl*>(angle_));
  v.angle = float(angle);
  v.structure = structure_->isChecked() ? 1 : 0;
  VEYRA_CHECK(low_->get_Value(&v.randomLow), static_cast<IGlideryCtrl*>(low_));
  VEYRA_CHECK(high_->get_Value(&v.randomHigh), static_cast<IGlideryCtrl*>(high_));
  return v;
}

void CSimulationRasterDlg::GetCurrentGraph(std::vector<unsigned short>& graph,
                                           std::vector<unsigned short>& spline) const {
  short n = 0;
  unsigned short* values = nullptr;
  const HRESULT hr = graph_->GetGraphArray(&n, nullptr, &values, 0);
  // The block gets its owner before the result is checked, so it is freed even if the check leaves
  // the function.
  const TaskArray own(values);
  VEYRA_CHECK(hr, static_cast<IGraphArray*>(graph_));
  // The control has no entry for shade 0, so values 10, 20, 30 become 0, 10, 20, 30.
  graph.assign(1, 0);
  if (values) graph.insert(graph.end(), values, values + std::max<short>(n, 0));
  unsigned int points = 0;
  unsigned short* pairs = nullptr;
  const HRESULT splineHr = graph_->GetAllSplinePoints(&points, &pairs);
  const TaskArray ownPairs(pairs);
  VEYRA_CHECK(splineHr, static_cast<IGraphArray*>(graph_));
  // Each point takes two values, so 3 points copy 6; a null block gives an empty list whatever the
  // count says.
  spline.assign(pairs, pairs + (pairs ? 2 * size_t(points) : 0));
}

void CSimulationRasterDlg::LoadGraph(const unsigned short* values, int size, short maximum,
                                     const unsigned short* spline, unsigned short splinePoints) {
  // With a screen selected, its shade count sets the length of the graph, and the size passed in
  // describes only the source values.
  const int n = screen_ > 0 ? int(shadesOfScreen()) : size;
  // Updated before the values are computed, since the two-level graph depends on this flag and on
  // the level field.
  twoLevel_ = modes_->GetCurSel() == 0;
  std::vector<unsigned short> shown = simulationGraphValues(values, size, n, twoLevel_, fieldValue(level_));
  if (!shown.empty())
    VEYRA_CHECK(graph_->SetGraphArray(short(shown.size()), maximum, shown.data(), 0),
                static_cast<IGraphArray*>(graph_));
  // An empty list is still passed on, with a count of 0 and a null pointer, so that the previous
  // graph's points do not remain.
  std::vector<unsigned short> points(spline, spline + (spline ? 2 * size_t(splinePoints) : 0));
  VEYRA_CHECK(graph_->SetAllSplinePoints(unsigned(points.size() / 2), points.empty() ? nullptr : points.data(), 0),
              static_cast<IGraphArray*>(graph_));
  graph_->setEnabled(structure_->isChecked() && !twoLevel_);
}

StoredSimulationGraph readStoredSimulationGraph(IScreenInfo* info, unsigned short screen) {
  StoredSimulationGraph g;
  unsigned short* values = nullptr;
  const HRESULT graphHr = info->GetSimRasterGraph(screen, &g.size, &values);
  // Each block is handed to its owner before its result is checked, so a failed check cannot leak
  // it.
  g.values.reset(values);
  VEYRA_CHECK(graphHr, info);
  unsigned short* spline = nullptr;
  const HRESULT splineHr = info->GetSimSplinePointsForRaster(screen, &g.points, &spline);
  g.spline.reset(spline);
  VEYRA_CHECK(splineHr, info);
  // A count without a block is reset to 0, so callers may trust the counts without testing the
  // pointers.
  if (!g.values) g.size = 0;
  if (!g.spline) g.points = 0;
  return g;
}

// Replaces the shown graph with the stored one, so edits to the graph that are not yet applied are
// lost. Without a design or screen the shown graph stays. LoadGraph also updates twoLevel_ on the
// way.
void CSimulationRasterDlg::ReloadGraphFromScreen() {
  if (!design_ || screen_ <= 0) return;
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(design_->GetScreenInfo(info.ReleaseAndGetAddressOf()), design_.Get());
  const StoredSimulationGraph g = readStoredSimulationGraph(info.Get(), static_cast<unsigned short>(screen_));
  LoadGraph(g.values.get(), g.size, 4095, g.spline.get(), g.points);
}

// Level can be typed only in two-level mode, size only in the others. The graph is reloaded on
// every choice of two-level and on leaving it, but a change between two other modes keeps the
// graph as edited. For example, two-level to chess board reloads, and chess board to a further
// mode does not.
void CSimulationRasterDlg::modeChosen() {
  const bool twoLevel = fields::rasterModeOfIndex(modes_->GetCurSel()) == RasterMode_2Level;
  level_->edit()->setReadOnly(!twoLevel);
  size_->edit()->setReadOnly(twoLevel);
  angle_->setEnabled(!twoLevel && structure_->isChecked());
  if (!twoLevel) {
    // Tests the previous mode's flag, so it has to run before the flag is overwritten.
    if (twoLevel_) ReloadGraphFromScreen();
    twoLevel_ = false;
  } else {
    ReloadGraphFromScreen();
    twoLevel_ = true;
  }
  graph_->setEnabled(!twoLevel && structure_->isChecked());
  changed();
}

void CSimulationRasterDlg::structureClicked() {
  enableForStructure(structure_->isChecked());
  changed();
}

void CSimulationRasterDlg::angleChanged(double angle) {
  // The control may report an angle already held, for instance one set by SetValues; only a
  // different one counts as a change.
  if (angle == angleKept_) return;
  angleKept_ = angle;
  changed();
}

void CSimulationRasterDlg::levelChanged() {
  // The graph values are computed with the level, so a new level needs them rebuilt from the
  // stored graph.
  ReloadGraphFromScreen();
  changed();
}

void CSimulationRasterDlg::valueChanged() { changed(); }

void CSimulationRasterDlg::changed() {
  // Set before the call, so an owner that asks for the modified state while checking already sees
  // the change.
  modified_ = true;
  if (owner_) owner_->CheckAgainstProcess();
}

// Two lines lead from the random values' sliders to the light and dark ends of the picture.
void CSimulationRasterDlg::paintEvent(QPaintEvent* e) {
  CResizingDialog::paintEvent(e);
  // Without both ends on view there is nothing to connect.
  if (!low_->isVisible() || !pictureLabel_->isVisible()) return;
  QPainter p(this);
  p.setPen(QPen(Qt::black, 1));
  // Slider and picture positions are mapped to the page's own coordinates, in which the painter
  // draws.
  const QRect lo(low_->mapTo(this, QPoint(0, 0)), low_->size());
  const QRect hi(high_->mapTo(this, QPoint(0, 0)), high_->size());
  const QRect pic(pictureLabel_->mapTo(this, QPoint(0, 0)), pictureLabel_->size());
  // The lines start 10 pixels inside the slider's right edge: a slider 150 wide at x = 100 has its
  // right edge at 249 and its line at 239. Each runs vertically to the height of the picture's top
  // or bottom, then across to its left side.
  const int loX = lo.right() - 10, hiX = hi.right() - 10;
  p.drawLine(loX, lo.top() + 4, loX, pic.top() + 4);
  p.drawLine(loX, pic.top() + 4, pic.left(), pic.top() + 4);
  p.drawLine(hiX, hi.bottom() - 4, hiX, pic.bottom() - 4);
  p.drawLine(hiX, pic.bottom() - 4, pic.left(), pic.bottom() - 4);
}

}  // namespace veyra::outputparams
