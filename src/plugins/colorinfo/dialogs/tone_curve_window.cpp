/*
 * Lets the user bend a screen's tone curve and set a value for its empty pixels, and hands both to
 * the page. Each edit ends in RecordTable, which packs graph, slider and preview flags into one
 * source for the page; OnApply commits a source built the same way. Graph 0 holds the curve, graph
 * 1 the histogram. SetScreen must follow a change of screen, as it resets the curve, marks the
 * histogram unread and sets what is enabled. The preview sits in the view's render pipeline, so
 * hiding, cancelling and destroying the window end it.
 */
#include "plugins/colorinfo/dialogs/tone_curve_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "design_reads_p.h"
#include "dialog_texts_p.h"
#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/glidery_ctrl.h"
#include "framework/interfaces/graph_area.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/veyra_view.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/model_queries.h"
#include "platform/memory.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "plugins/colorinfo/dialogs/tool_windows.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/dialogs/help_context.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::colorinfo {

namespace tone_window {

constexpr int kPreviewText = 271;
// A COLORREF holds red in its low byte: 0xFF0000 is pure blue, 0x9600 a green of 150.
constexpr COLORREF kCurveColour = 0xFF0000, kHistogramColour = 0x9600;

QLabel* colouredLabel(const QString& text, int id, COLORREF colour, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::number(id));
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)));
  label->setPalette(p);
  return label;
}

template <class Interface>
Interface* made(const CLSID& clsid, QWidget* parent, int id) {
  Interface* control = nullptr;
  VEYRA_CHECK(controls::createControl(clsid, parent, iid_of<Interface>(), reinterpret_cast<void**>(&control)), nullptr);
  VEYRA_REQUIRE_IN(control);
  // The interface and QWidget are separate bases of the control, so it takes a dynamic_cast to get
  // from one to the other.
  dynamic_cast<QWidget*>(control)->setObjectName(QString::number(id));
  return control;
}

ComPtr<IGraphArea> areaOf(IGraphArray* graph) {
  ComPtr<IGraphArea> area;
  VEYRA_CHECK(queryInterface(graph, area.ReleaseAndGetAddressOf()), graph);
  return area;
}

}  // namespace tone_window

// Finds the screen's image model, then folds that model's histogram. A screen without a model
// (position below 0) gives an all-zero histogram, not an error.
tone_curve::Histogram ReadScreenHistogram(IPattern* design, unsigned short package, unsigned short screen) {
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(screens.Get());
  short model = -1;
  VEYRA_CHECK(screens->GetImageModelPosition(screen, package, &model), screens.Get());
  if (model < 0) return {};
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(design->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(container.Get());
  std::uint64_t* counts = nullptr;
  unsigned int n = 0;
  VEYRA_CHECK(container->GetHistogram(static_cast<unsigned short>(model), &counts, &n), container.Get());
  // The counts arrive in a task-memory block that is freed on leaving, after FoldHistogram has
  // copied what it needs.
  const std::unique_ptr<std::uint64_t, void (*)(void*)> held(counts, CoTaskMemFree);
  return tone_curve::FoldHistogram(counts, n);
}

void ShowHistogramOnGraph(IGraphArray* graph, const tone_curve::Histogram& histogram) {
  const ComPtr<IGraphArea> area = tone_window::areaOf(graph);
  std::vector<unsigned short> points = tone_curve::HistogramPoints(histogram);
  // Graph 1 is kept only while the control shows more than one graph.
  VEYRA_CHECK(area->put_MultiGraph(1), area.Get());
  // 255 is the top of the scale on which HistogramPoints places a share of 100 percent.
  VEYRA_CHECK(graph->SetGraphArray(short(points.size()), 255, points.data(), 1), static_cast<IUnknown*>(graph));
  short lines = 0;
  VEYRA_CHECK(area->get_VerticalNrOfLines(&lines), area.Get());
  const QStringList texts = tone_curve::AxisTexts(lines);
  const std::vector<QString> array(texts.begin(), texts.end());
  VEYRA_CHECK(graph->SetAxesDescription(short(array.size()), array.data(), 1), static_cast<IUnknown*>(graph));
}

CModifyDlg::CModifyDlg(CColorInfoModifier& command, CPackageDialog& page)
    : CVeyraCenteredPlugInDlg(&command, static_cast<IVeyraCommand*>(&command), kTemplate,
                              PlugInDlgFlag_Apply | PlugInDlgFlag_Resizable, &page),
      command_(command),
      page_(&page) {
  setWindowTitle(tr("Tone curve"));
  // SetScreen below touches the graph, the slider and the buttons, so build() has to run first.
  build();
  OnInitDialog();
  if (auto* ok = findChild<QPushButton*>(QString::number(dialogs::ctl::Apply))) ok->setText(tr("OK"));
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { SetScreen(page.GetCurrentScreen()); });
}

CModifyDlg::~CModifyDlg() {
  // The view keeps no preview of a window that is gone; a command gone with its host has no
  // view to ask.
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The tone curve's preview could not be ended."),
             [&] { EndPreview(); });
}

// Creates the controls, sets them up and connects them last, so the starting values put into the
// slider do not reach curveEdited before a screen is set.
void CModifyDlg::build() {
  auto* grid = new QGridLayout(body());
  graph_ = tone_window::made<IGraphArray>(CLSID_GraphArea, body(), kGraph);
  slider_ = tone_window::made<IGlideryCtrl>(CLSID_GlideryCtrl, body(), kSlider);
  graph()->setMinimumSize(360, 300);
  auto* sliderWidget = static_cast<controls::slider::CGlideryCtrl*>(slider_);
  sliderWidget->setMinimumSize(44, 200);
  histogramBox_ = new QCheckBox(tr("Histogram"), body());
  histogramBox_->setObjectName(QString::number(kHistogramBox));
  autoRange_ = new QPushButton(tr("Auto range"), body());
  autoRange_->setObjectName(QString::number(kAutoRangeButton));
  equalize_ = new QPushButton(tr("Equalize"), body());
  equalize_->setObjectName(QString::number(kEqualizeButton));
  preview_ = new QCheckBox(texts::single(tone_window::kPreviewText), body());
  preview_->setObjectName(QString::number(kPreviewBox));
  auto* curveLabel = tone_window::colouredLabel(tr("Tone curve"), kCurveLabel, tone_window::kCurveColour, body());
  auto* emptyLabel = tone_window::colouredLabel(tr("Empty pixels (%)"), kCurveText, tone_window::kCurveColour, body());
  histogramLabel_ = tone_window::colouredLabel(tr("Histogram (share of the pixels, %)"), kHistogramLabel,
                                               tone_window::kHistogramColour, body());
  histogramLabel_->hide();
  grid->addWidget(curveLabel, 0, 0);
  grid->addWidget(histogramLabel_, 0, 1, Qt::AlignRight);
  grid->addWidget(emptyLabel, 0, 2);
  grid->addWidget(graph(), 1, 0, 1, 2);
  grid->addWidget(sliderWidget, 1, 2, Qt::AlignHCenter);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(histogramBox_);
  buttons->addStretch();
  buttons->addWidget(autoRange_);
  buttons->addWidget(equalize_);
  grid->addLayout(buttons, 2, 0, 1, 3);
  grid->addWidget(preview_, 3, 0, 1, 3);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(0, 1);

  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const ComPtr<IGraphArea> area = tone_window::areaOf(graph_);
    VEYRA_CHECK(area->put_GraphType(GraphType_ToneCorrection), area.Get());
    VEYRA_CHECK(area->put_GraphColor(tone_window::kCurveColour, 0), area.Get());
    VEYRA_CHECK(area->put_GraphColor(tone_window::kHistogramColour, 1), area.Get());
    VEYRA_CHECK(slider_->put_VSlider(true), static_cast<IUnknown*>(slider_));
    VEYRA_CHECK(slider_->put_SliderStyle(SliderStyle_3D), static_cast<IUnknown*>(slider_));
    VEYRA_CHECK(slider_->put_MinRange(0), static_cast<IUnknown*>(slider_));
    VEYRA_CHECK(slider_->put_MaxRange(100), static_cast<IUnknown*>(slider_));
    VEYRA_CHECK(slider_->put_Value(0), static_cast<IUnknown*>(slider_));
    VEYRA_CHECK(slider_->put_TypeOfValueText(SliderShowValueStyle_OverSlider), static_cast<IUnknown*>(slider_));
  });
  graph()->graphValueChanged().connect([this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { curveEdited(); }); });
  sliderWidget->valueChanged().connect(
      [this](int) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { curveEdited(); }); });
  connect(histogramBox_, &QCheckBox::toggled, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { ShowHistogram(); }); });
  connect(autoRange_, &QPushButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { AutoRange(); }); });
  connect(equalize_, &QPushButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { Equalize(); }); });
  connect(preview_, &QCheckBox::toggled, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnPreview(); }); });
}

controls::graph::CGraphArea* CModifyDlg::graph() const { return static_cast<controls::graph::CGraphArea*>(graph_); }

// GetGraphArray hands back a task-memory block that is freed here, so the values are copied out
// first. A null block gives an empty vector, whatever the size says.
std::vector<unsigned short> CModifyDlg::curve() const {
  short size = 0, maximum = 0;
  unsigned short* values = nullptr;
  VEYRA_CHECK(graph_->GetGraphArray(&size, &maximum, &values, 0), static_cast<IUnknown*>(graph_));
  std::vector<unsigned short> out(values, values + (values ? size : 0));
  CoTaskMemFree(values);
  return out;
}

// The source points at previewActive_ itself, so what is written through it is what EndPreview
// tests later; it must not be used beyond the window's life.
CPackageDialog::ValueTableSource CModifyDlg::ValueTable() {
  CPackageDialog::ValueTableSource source;
  int opacity = 0;
  VEYRA_CHECK(slider_->get_Value(&opacity), static_cast<IUnknown*>(slider_));
  source.opacity = opacity;
  const std::vector<unsigned short> levels = curve();
  // Entry 0 stands for the empty pixels, which have the slider's value instead, so 256 levels give
  // a table of 255 whose index 0 is level 1.
  if (levels.size() > 1) source.curve.assign(levels.begin() + 1, levels.end());
  source.previewChanged = previewChanged_;
  source.previewChecked = preview_->isChecked();
  source.curveChanged = curveChanged_;
  source.previewOn = previewOn_;
  source.previewActive = &previewActive_;
  return source;
}

// Goes by the page's current screen, not by screen_, and does nothing without page, screen or
// design. The source is a local, so its address is good only during the call.
void CModifyDlg::RecordTable(bool updateView) {
  if (!page_ || page_->GetCurrentScreen() < 0 || !page_->design()) return;
  const CPackageDialog::ValueTableSource source = ValueTable();
  page_->RecordValueTableJob(&source, updateView);
}

void CModifyDlg::setCurve(const std::vector<unsigned short>& values) {
  std::vector<unsigned short> v = values;
  VEYRA_CHECK(graph_->SetGraphArray(short(v.size()), 255, v.data(), 0), static_cast<IUnknown*>(graph_));
}

// Puts back the neutral state, entry k holding k and the slider at 0, and records it. SetScreen
// passes false because its own RecordTable(true) follows.
void CModifyDlg::ResetCurve(bool updateView) {
  setCurve(tone_curve::NeutralCurve());
  VEYRA_CHECK(slider_->put_Value(0), static_cast<IUnknown*>(slider_));
  RecordTable(updateView);
}

// Graph and slider both end here, so moving the slider alone also marks the curve as changed.
void CModifyDlg::curveEdited() {
  curveChanged_ = true;
  RecordTable(true);
}

// True only for a screen that is not virtual and has at least three shades: 2 shades answer false,
// 3 answer true. A negative screen_ is ruled out before the casts to unsigned short, which would
// turn -1 into 65535.
bool CModifyDlg::curveEditable() const {
  const IPattern* design = page_ ? page_->design() : nullptr;
  if (!design || screen_ < 0) return false;
  const int kind = page_->GetCurrentKind();
  if ((kind != 0 && kind != 1) || page_->IsBackgroundCurrent() || page_->IsBlotchCurrent()) return false;
  if (IsScreenVirtual(page_->design(), page_->packageNr(), static_cast<unsigned short>(screen_))) return false;
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(page_->design()->GetScreenInfo(screens.ReleaseAndGetAddressOf()), page_->design());
  VEYRA_REQUIRE_IN(screens.Get());
  unsigned short shades = 0;
  VEYRA_CHECK(screens->GetNrOfShades(static_cast<unsigned short>(screen_), &shades), screens.Get());
  return shades > 2;
}

void CModifyDlg::SetScreen(short screen) {
  // Set first, since curveEditable() and readHistogram() go by screen_ and not by the argument.
  screen_ = screen;
  kind_ = page_ ? page_->GetCurrentKind() : -1;
  histogramRead_ = false;
  ResetCurve(false);
  const bool editable = curveEditable();
  EnableGraph(editable);
  for (QWidget* w :
       {static_cast<QWidget*>(static_cast<controls::slider::CGlideryCtrl*>(slider_)), static_cast<QWidget*>(autoRange_),
        static_cast<QWidget*>(equalize_), static_cast<QWidget*>(histogramBox_)})
    w->setEnabled(editable);
  EnableApply(editable, true);
  const bool other = !page_ || page_->IsBlotchCurrent() || page_->IsPictureCurrent();
  // The histogram is redrawn even when the curve is not editable, for instance with 2 shades,
  // because the disabled box may still be checked.
  if (histogramBox_->isChecked() && !other && !page_->IsBackgroundCurrent()) ShowHistogram();
  if (other) EndPreview();
  RecordTable(true);
}

void CModifyDlg::EnableGraph(bool enable) {
  VEYRA_CHECK(tone_window::areaOf(graph_)->put_EnableControl(enable), static_cast<IUnknown*>(graph_));
  graph()->setEnabled(enable);
}

// The lines stand on the curve's entries, one a level: a 12-bit value on the level of its
// top 8 bits.
void CModifyDlg::SetMeasureLines(const unsigned short* values, short count) {
  const int n = values && count > 0 ? count : 0;
  const bool wide = n > 0 && screenHasWideValues();
  std::vector<unsigned short> levels(std::size_t(n), 0);
  // For wide values 2048 >> 4 is level 128 and 4095 >> 4 level 255. Otherwise a value above 255 is
  // held at 255, the last entry of the curve.
  for (int i = 0; i < n; ++i)
    levels[std::size_t(i)] = wide ? static_cast<unsigned short>(values[i] >> 4)
                                  : std::min<unsigned short>(values[i], tone_curve::kLevels - 1);
  VEYRA_CHECK(graph_->SetMeasureLines(short(n), levels.empty() ? nullptr : levels.data(), tone_curve::kLevels),
              static_cast<IUnknown*>(graph_));
}

// Answers false without page, design or screen; SetMeasureLines then clamps the values instead of
// shifting them.
bool CModifyDlg::screenHasWideValues() const {
  IPattern* design = page_ ? page_->design() : nullptr;
  if (!design || screen_ < 0) return false;
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(screens.Get());
  short model = -1;
  VEYRA_CHECK(screens->GetImageModelPosition(static_cast<unsigned short>(screen_), page_->packageNr(), &model),
              screens.Get());
  return reads::hasWideValues(design, page_->packageNr(), model);
}

void CModifyDlg::readHistogram() {
  histogram_ = {};
  // Set before the reading, so a missing design, or a reading ended by an exception, leaves an
  // all-zero histogram that counts as read until SetScreen clears the flag or ShowHistogram reads
  // again.
  histogramRead_ = true;
  IPattern* design = page_ ? page_->design() : nullptr;
  if (design && screen_ >= 0)
    histogram_ = ReadScreenHistogram(design, page_->packageNr(), static_cast<unsigned short>(screen_));
}

// Runs on each toggle of the box and from SetScreen. With the box checked it reads the histogram
// anew, whatever histogramRead_ says; with a blotch current it leaves the graph untouched.
void CModifyDlg::ShowHistogram() {
  if (!page_ || page_->IsBlotchCurrent()) return;
  const ComPtr<IGraphArea> area = tone_window::areaOf(graph_);
  if (!histogramBox_->isChecked()) {
    VEYRA_CHECK(area->put_MultiGraph(0), area.Get());
    histogramLabel_->hide();
    return;
  }
  const widgets::WaitCursor wait;
  readHistogram();
  ShowHistogramOnGraph(graph_, histogram_);
  histogramLabel_->show();
}

void CModifyDlg::AutoRange() {
  // Checking the box emits toggled, which runs ShowHistogram and its reading before setChecked
  // returns. The next line reads only if that did not happen, as when the box was already checked
  // but the histogram unread.
  if (!histogramBox_->isChecked()) histogramBox_->setChecked(true);
  if (!histogramRead_) readHistogram();
  const ClipPercentages clip = AskClipPercentages(this);
  // Cancelling leaves the curve as it was, though the histogram stays on show.
  if (!clip.accepted) return;
  const tone_curve::Range range = tone_curve::AutoRange(histogram_, clip.first, clip.second);
  short size = 0, maximum = 0;
  unsigned short* values = nullptr;
  VEYRA_CHECK(graph_->GetGraphArray(&size, &maximum, &values, 0), static_cast<IUnknown*>(graph_));
  CoTaskMemFree(values);
  // Two points, each a level and its value. With limits 10 and 200 and a maximum of 255 they are
  // (10, 0) and (200, 255), and the ramp climbs between them.
  unsigned short points[4] = {static_cast<unsigned short>(range.lower), 0, static_cast<unsigned short>(range.upper),
                              static_cast<unsigned short>(maximum)};
  VEYRA_CHECK(graph_->SetAllSplinePoints(2, points, 1), static_cast<IUnknown*>(graph_));
  curveChanged_ = true;
  RecordTable(true);
}

void CModifyDlg::Equalize() {
  if (!histogramBox_->isChecked()) histogramBox_->setChecked(true);
  if (!histogramRead_) readHistogram();
  setCurve(tone_curve::Equalize(histogram_));
  curveChanged_ = true;
  RecordTable(true);
}

void CModifyDlg::OnPreview() {
  const bool on = preview_->isChecked();
  // previewOn_ is the state last acted on, so previewChanged_ is raised only by a real change of
  // the box.
  if (on != previewOn_) previewChanged_ = true;
  previewOn_ = on;
  if (on)
    RecordTable(true);
  else
    EndPreview();
}

// Takes the preview out of the render pipeline. Without a host view it returns with previewActive_
// still true, so a later call tries again; without a pipeline the flag is cleared all the same.
// The view is updated last, after the preprocessor is gone.
void CModifyDlg::EndPreview() {
  if (!previewActive_) return;
  const ComPtr<IVeyraView> view = command_.HostView();
  if (!view) return;
  ComPtr<IRenderPipeline> pipeline;
  VEYRA_CHECK(view->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()), view.Get());
  if (pipeline) VEYRA_CHECK(pipeline->SetBlendPreprocessor(-1, -1, nullptr), pipeline.Get());
  previewActive_ = false;
  VEYRA_CHECK(view->UpdateView(), view.Get());
}

// Asks curveEditable() again, since the page's current item may have changed after the button was
// enabled. The source must be built before ResetCurve, which would leave only the neutral curve to
// commit.
void CModifyDlg::OnApply() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!page_ || !curveEditable()) return;
    const CPackageDialog::ValueTableSource source = ValueTable();
    page_->CommitValueTable(&source);
    ResetCurve(false);
  });
}

// hide() on a visible window runs hideEvent, which unchecks the preview box and raises
// previewChanged_, so the flags are cleared last. EndPreview follows ResetCurve because recording
// the neutral table passes out the address of previewActive_ once more.
void CModifyDlg::OnCancel() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    hide();
    ResetCurve(true);
    EndPreview();
    previewOn_ = previewChanged_ = false;
  });
}

void CModifyDlg::showEvent(QShowEvent* e) {
  CVeyraCenteredPlugInDlg::showEvent(e);
  setFocus();
}

// Hidden, the window shows no preview: the view does not keep one.
void CModifyDlg::hideEvent(QHideEvent* e) {
  CVeyraCenteredPlugInDlg::hideEvent(e);
  if (!preview_->isChecked()) return;
  {
    // Blocked, the box does not reach OnPreview; the flags are set by hand below and EndPreview is
    // called once.
    const QSignalBlocker quiet(preview_);
    preview_->setChecked(false);
  }
  previewOn_ = false;
  previewChanged_ = true;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { EndPreview(); });
}

bool CModifyDlg::event(QEvent* e) {
  if (dialogs::handleHelpKey(e, kHelpContext)) return true;
  return CVeyraCenteredPlugInDlg::event(e);
}

}  // namespace veyra::colorinfo
