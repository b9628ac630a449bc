/*
 * Edits the simulation values of one screen and lets the view preview them before they are
 * applied. A change leads to ScheduleSimulationUpdate, whose timer gathers quick edits into one
 * event to the design's observers; the pipeline can then read the current values through the
 * CSimulationPreview lent to it. Apply collects the values of both pages and sends them through
 * the callback, while Close puts the design's values back and only hides the window. Editing stays
 * off until a visible window gets a screen above 0, and a locked design keeps the buttons
 * disabled.
 */
#include "plugins/outputparams/simulation/simulation_parameter_dialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/observer.h"
#include "framework/observer_events.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "ui/controls/unitproxy/unit_proxy.h"
#include "ui/dialogs/help_context.h"
#include "ui/dialogs/user_messages.h"

namespace veyra::outputparams {
namespace {

constexpr const char* kSource = "SimulationParameterDialog";
constexpr int kHelpContext = 1198;

// The values being edited, for the view's preview: the pages' values, or the defaults once
// the window or its pages are gone.
class CSimulationPreview : public ComObject<CSimulationPreview, IRasterSimulationPreprocessor, CQVErrorImpl> {
 public:
  explicit CSimulationPreview(CSimulationParameterDialog* dialog) : dialog_(dialog) {}
  // Null out-pointers are skipped, so a caller may ask for just one value. Without the window the
  // answers are an empty name, resolution 0 and factor 1.
  HRESULT GetPrinterDriverName(QString* name, double* resolution, int* spotSizeFactor) override {
    VEYRA_COM_TRY
    if (name) *name = dialog_ ? dialog_->printerName() : QString();
    if (resolution) *resolution = dialog_ ? dialog_->selectedResolution() : 0.0;
    if (spotSizeFactor) *spotSizeFactor = dialog_ ? dialog_->spotSizeFactor() : 1;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT GetRasterSimulationParameter(char* status, double* angle, double* size, _ERasterMode* mode, double* level,
                                       int* low, int* high) override {
    VEYRA_COM_TRY
    RasterSimulationValues v;
    // Gives the defaults a definite mode for the case that the page is gone; otherwise GetValues
    // replaces the whole set.
    v.mode = RasterMode_CrossLine;
    if (dialog_ && dialog_->rasterPage()) v = dialog_->rasterPage()->GetValues();
    if (status) *status = v.structure;
    if (angle) *angle = v.angle;
    if (size) *size = v.size;
    if (mode) *mode = v.mode;
    if (level) *level = v.level;
    if (low) *low = v.randomLow;
    if (high) *high = v.randomHigh;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT GetSimRasterGraph(int* size, unsigned short** graph) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(size);
    VEYRA_REQUIRE_OUT(graph);
    *size = 0;
    *graph = nullptr;
    // Without the page the call still succeeds, with size 0 and a null graph as set above.
    if (!dialog_ || !dialog_->rasterPage()) return S_OK;
    std::vector<unsigned short> values, spline;
    dialog_->rasterPage()->GetCurrentGraph(values, spline);
    // The caller owns the block and has to free it with CoTaskMemFree. The size is in bytes: 10
    // values of two bytes need 20. The out values are filled in only after the copy, so running
    // out of memory leaves them at 0 and null.
    auto* block = static_cast<unsigned short*>(CoTaskMemAlloc(values.size() * sizeof(unsigned short)));
    if (!block) return E_OUTOFMEMORY;
    std::copy(values.begin(), values.end(), block);
    *size = int(values.size());
    *graph = block;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT GetContourSimulationParameter(char* status, double* widening) override {
    VEYRA_COM_TRY
    char on = 0;
    double width = 0;
    if (dialog_ && dialog_->contourPage()) dialog_->contourPage()->GetValues(&on, &width);
    if (status) *status = on;
    if (widening) *widening = width;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

 private:
  // Qt empties this pointer when the window is destroyed. The pipeline may hold its reference to
  // the preview longer than that, so each getter tests the pointer before using it.
  QPointer<CSimulationParameterDialog> dialog_;
};

// Compares exactly, without a tolerance for the floating-point fields, so even a tiny difference
// counts as a change; ReloadStoredValues then merely asks for one more rendering. The graph mode
// is not compared.
bool sameValues(const SimulationProcessValues& a, const SimulationProcessValues& b) {
  const _SimpleSimulationParameterStruct &x = a.values, &y = b.values;
  // std::tie holds references, so the graph and the spline points are compared in place without
  // being copied.
  const auto fields = [](const SimulationProcessValues& v, const _SimpleSimulationParameterStruct& s) {
    return std::tie(v.printer, v.resolution, v.spotSizeFactor, s.graph, s.splinePoints, s.eSimRasterMode,
                    s.dbSimRasterLevel, s.dbSimRasterLines, s.dbSimRasterAngle, s.boSimStructure, s.boSimContour,
                    s.inSimRandomLow, s.inSimRandomHigh, s.dbSimContourValue);
  };
  return fields(a, x) == fields(b, y);
}

// A pipeline that previews nothing answers E_NOTIMPL: the window works without a preview.
void previewCall(HRESULT hr, IRenderPipeline* pipeline) {
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, pipeline);
}

// The status pictures: a green tick when the values match the loaded process, a red cross
// otherwise.
QPixmap statusPicture(bool match) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(match ? QColor(0, 150, 0) : QColor(200, 0, 0), 2.5));
  if (match) {
    g.drawLine(QPointF(3, 8.5), QPointF(6.5, 12));
    g.drawLine(QPointF(6.5, 12), QPointF(13, 4));
  } else {
    g.drawLine(QPointF(4, 4), QPointF(12, 12));
    g.drawLine(QPointF(12, 4), QPointF(4, 12));
  }
  return p;
}

QPixmap differencePicture() {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(230, 170, 0));
  g.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15, 15), QPointF(1, 15)}));
  g.setPen(QPen(Qt::black, 2));
  g.drawLine(QPointF(8, 6), QPointF(8, 10.5));
  g.drawPoint(QPointF(8, 13));
  return p;
}

// Gives a widget its number as object name, the key by which control() finds it again: named(w,
// 342) is what control(342) returns. Handing the pointer back lets the call wrap the creation of
// the widget.
template <class W>
W* named(W* w, int id) {
  w->setObjectName(QString::number(id));
  return w;
}

}  // namespace

CSimulationParameterDialog::CSimulationParameterDialog(QWidget* parent)
    : CVeyraCenteredResizingDialog(kTemplate, parent) {
  setObjectName(QString::number(kTemplate));
  setWindowFlags(Qt::Tool);
  timer_ = new QTimer(this);
  timer_->setObjectName(QString::number(kUpdateTimer));
  timer_->setSingleShot(true);
  timer_->setInterval(kUpdateDelayMs);
  connect(timer_, &QTimer::timeout, this, [this] { handlerGuard(kSource, __LINE__, [&] { updateTimerFired(); }); });
  // The order matters: connectControls needs the widgets made by build, and the preview object
  // must exist before a pipeline can be given to the window.
  build();
  preview_ = makeComObject<CSimulationPreview>(this);
  connectControls();
  // initialised_ is set near the end of initialise. If an earlier step fails it stays false, and
  // SetPattern and ReloadStoredValues stop at their check of it.
  VEYRA_HANDLER_TRY
  initialise();
  VEYRA_HANDLER_CATCH
}

CSimulationParameterDialog::~CSimulationParameterDialog() {
  // Qt deletes the child widgets only after this body, so ReleaseAll can still use the timer and
  // the raster page. The wrapper is there because an exception must not leave a destructor.
  bestEffort(kSource, __LINE__, QStringLiteral("leaving the pipeline"), [this] { ReleaseAll(); });
}

void CSimulationParameterDialog::build() {
  auto* layout = new QGridLayout(this);
  auto* top = new QGridLayout;
  buildPrinterRows(top);
  layout->addLayout(top, 0, 0);
  auto* names = new QGridLayout;
  buildNames(names);
  layout->addLayout(names, 1, 0);

  tabs_ = named(new QTabWidget(this), Tabs);
  raster_ = new CSimulationRasterDlg(this, tabs_);
  contour_ = new CSimulationContourDlg(this, tabs_);
  tabs_->addTab(raster_, tr("Raster simulation"));
  tabs_->addTab(contour_, tr("Contour simulation"));
  layout->addWidget(tabs_, 2, 0);

  // The stored processes: the library's tree where it is built, an empty greyed one until then.
#ifdef VEYRA_SIMULATION_PROCESSES
  library_ = makeSimulationProcessLibrary(*this, this);
#endif
  // tree_ is set on both branches, so later code can use it without a test. library_ may stay null
  // and is tested before each use.
  if (library_) {
    tree_ = library_->tree();
  } else {
    auto* placeholder = named(new QTreeWidget(this), Tree);
    placeholder->setHeaderHidden(true);
    placeholder->setEnabled(false);
    tree_ = placeholder;
  }
  tree_->setMinimumWidth(180);
  auto* library = new QVBoxLayout;
  library->addWidget(new QLabel(tr("Simulation processes:"), this));
  library->addWidget(tree_, 1);
  if (QWidget* b = library_ ? library_->buttons() : nullptr) library->addWidget(b);
  // The process column spans the three rows of printer, names and tabs; the buttons below span
  // both columns.
  layout->addLayout(library, 0, 1, 3, 1);
  layout->setColumnStretch(0, 3);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(2, 1);

  auto* buttons = new QHBoxLayout;
  apply_ = named(new QPushButton(tr("Apply"), this), Apply);
  applyAll_ = named(new QPushButton(tr("Apply to all"), this), ApplyAll);
  save_ = named(new QPushButton(tr("Save"), this), Save);
  close_ = named(new QPushButton(tr("Close"), this), Close);
  // In a QDialog push buttons are auto-default, and Enter would click one of them while the user
  // is typing a value.
  for (QPushButton* b : {apply_, applyAll_, save_, close_}) b->setAutoDefault(false);
  buttons->addWidget(save_);
  buttons->addStretch(1);
  for (QPushButton* b : {apply_, applyAll_, close_}) buttons->addWidget(b);
  layout->addLayout(buttons, 3, 0, 1, 2);
}

void CSimulationParameterDialog::buildPrinterRows(QGridLayout* top) {
  printers_ = named(new QComboBox(this), Printer);
  resolutions_ = named(new QComboBox(this), Resolution);
  spots_ = named(new QComboBox(this), SpotSize);
  unit_ = named(new QLabel(this), Unit);
  // The label acts as a button: eventFilter turns a left click on it into unitClicked.
  unit_->setCursor(Qt::PointingHandCursor);
  highResolution_ = named(new QLabel(this), HighResolution);
  highResolution_->setStyleSheet(QStringLiteral("color: #b00000"));
  printers_->setMinimumWidth(220);
  top->addWidget(named(new QLabel(tr("Printer:"), this), 342), 0, 0);
  top->addWidget(printers_, 0, 1, 1, 3);
  top->addWidget(named(new QLabel(tr("Resolution:"), this), 316), 1, 0);
  top->addWidget(resolutions_, 1, 1);
  top->addWidget(named(new QLabel(tr("dpi"), this), 317), 1, 2);
  top->addWidget(highResolution_, 1, 3);
  top->addWidget(named(new QLabel(tr("Spot size:"), this), 326), 2, 0);
  top->addWidget(spots_, 2, 1);
  top->addWidget(unit_, 2, 2);
  top->setColumnStretch(3, 1);
}

void CSimulationParameterDialog::buildNames(QGridLayout* names) {
  status_ = named(new QLabel(this), Status);
  status_->setFixedSize(16, 16);
  differences_ = named(new QLabel(this), Differences);
  differences_->setFixedSize(16, 16);
  differences_->setPixmap(differencePicture());
  differences_->setCursor(Qt::PointingHandCursor);
  customerName_ = named(new QLabel(QStringLiteral("----------"), this), Customer);
  simulationName_ = named(new QLabel(QStringLiteral("----------"), this), Simulation);
  names->addWidget(status_, 0, 0, 2, 1);
  names->addWidget(new QLabel(tr("Customer:"), this), 0, 1);
  names->addWidget(customerName_, 0, 2);
  names->addWidget(new QLabel(tr("Simulation:"), this), 1, 1);
  names->addWidget(simulationName_, 1, 2);
  names->addWidget(differences_, 0, 3, 2, 1);
  names->setColumnStretch(2, 1);
}

void CSimulationParameterDialog::connectControls() {
  // Wraps a body without parameters in a slot that takes and drops whatever the signal sends, such
  // as the index or the checked state. Exceptions are dealt with in handlerGuard and do not run
  // into Qt's signal code.
  const auto guarded = [](auto body) { return [body](auto&&...) { handlerGuard(kSource, __LINE__, body); }; };
  // Written out because printerChosen needs the index. QComboBox emits activated for a choice by
  // the user but not when code sets the index, so filling the lists does not start these handlers.
  connect(printers_, &QComboBox::activated, this,
          [this](int i) { handlerGuard(kSource, __LINE__, [&] { printerChosen(i); }); });
  connect(resolutions_, &QComboBox::activated, this, guarded([this] { resolutionChosen(); }));
  connect(spots_, &QComboBox::activated, this, guarded([this] { spotSizeChosen(); }));
  connect(apply_, &QPushButton::clicked, this, guarded([this] { ApplyToScreen(false); }));
  connect(applyAll_, &QPushButton::clicked, this, guarded([this] { ApplyToScreen(true); }));
  connect(save_, &QPushButton::clicked, this, guarded([this] { SaveLoadedProcess(); }));
  connect(close_, &QPushButton::clicked, this, guarded([this] { CloseWindow(); }));
  // A QLabel has no clicked signal, so the clicks are picked up in eventFilter.
  for (QLabel* l : {unit_, status_, differences_}) l->installEventFilter(this);
}

// Initialisation: the unit proxy, the status pictures, the pages, the printers, the stored
// processes, and the title.
void CSimulationParameterDialog::initialise() {
  setWindowIcon(QIcon(statusPicture(true)));
  unitProxy_ = new controls::unitproxy::CUnitProxy(this);
  unitProxy_->setObjectName(QString::number(UnitProxy));
  unitProxy_->unitChanged().connect([this] { ShowUnit(); });
  matchPicture_ = statusPicture(true);
  noMatchPicture_ = statusPicture(false);
  status_->setToolTip(tr("Calibration"));
  FillPrinters();
  // Must follow FillPrinters, which provides the entry read here. ApplyToScreen sends this name,
  // so it needs a value even if the user never chooses a printer.
  printerName_ = printers_->currentText();
  // A store that fails (a server gone) shows its error and leaves the tree empty; the window
  // still edits, previews and applies the screen's values.
  handlerGuard(kSource, __LINE__, [&] { RebuildProcessTree(); });
  SetStatus(false);
  ShowNames(QString(), QString(), true);
  differences_->hide();
  initialised_ = true;
  setTitle();
  ShowUnit();
  // Editing waits for SetScreenNr to bring a screen above 0 while the window is visible.
  EnableEditing(false);
}

// The search includes nested children, such as those of the pages, and gives null for an unknown
// number.
QWidget* CSimulationParameterDialog::control(int id) const { return findChild<QWidget*>(QString::number(id)); }

void CSimulationParameterDialog::setTitle() {
  QString title = tr("Simulation parameters");
  QString designTitle;
  // A design titled Box gives "Simulation parameters - [Box.ziz]"; without a design, or if the
  // title cannot be read, the plain title stays.
  if (design_ && SUCCEEDED(design_->GetTitle(&designTitle)))
    title += QStringLiteral(" - [") + designTitle + QStringLiteral(".ziz]");
  setWindowTitle(title);
}

void CSimulationParameterDialog::SetPattern(IPattern* design) {
  // What was remembered for the former design must not carry over to another one; setting the same
  // design again keeps it.
  if (design_.Get() != design) warnedPrinter_.clear();
  design_ = design;
  // The design itself is kept even before initialisation, but the title and the pages are left
  // alone.
  if (!initialised_) return;
  setTitle();
  raster_->SetPattern(design);
  contour_->SetPattern(design);
}

void CSimulationParameterDialog::SetScreenNr(short screen) {
  screen_ = screen;
  raster_->SetScreenNr(screen);
  contour_->SetScreenNr(screen);
  // The pipeline hears of the screen even while the window is hidden. The cast turns -1, no
  // screen, into 65535.
  if (pipeline_)
    previewCall(pipeline_->SetRasterSimulationScreen(static_cast<unsigned short>(screen)), pipeline_.Get());
  if (!initialised_ || !isVisible()) return;
  if (screen_ > 0) {
    EnableEditing(true);
    ReloadQuietly();
    // Lets a simulating view render the new screen's values. It does nothing while change handling
    // is off or the view shows no simulation.
    ScheduleSimulationUpdate();
  } else {
    EnableEditing(false);
  }
  // EnableEditing does not look at the lock, so the buttons are settled last. With screen 3 and a
  // locked design, Apply is enabled above and disabled again here.
  enableButtons();
}

void CSimulationParameterDialog::SetRenderPipeline(IRenderPipeline* pipeline) {
  // lendPreview works on pipeline_, so the old pipeline has to give the preview back before it is
  // replaced. Setting the same pipeline again just lends it once more.
  if (pipeline_ && pipeline_.Get() != pipeline) lendPreview(false);
  pipeline_ = pipeline;
  if (pipeline_) lendPreview(true);
}

void CSimulationParameterDialog::lendPreview(bool lend) {
  if (!pipeline_) return;
  previewCall(pipeline_->SetRasterSimulationPreprocessor(lend ? preview_.Get() : nullptr), pipeline_.Get());
  // Sent along with the preview, so a pipeline that arrives after the screen was chosen starts on
  // the right one.
  if (lend) previewCall(pipeline_->SetRasterSimulationScreen(static_cast<unsigned short>(screen_)), pipeline_.Get());
}

// Unlocked again, the buttons come back for any screen (a run of the colour information locks
// the design while it lasts).
void CSimulationParameterDialog::SetLockState(bool locked) {
  locked_ = locked;
  const bool editable = !locked && screen_ >= 0;
  apply_->setEnabled(editable);
  applyAll_->setEnabled(editable);
  save_->setEnabled(editable && library_);
  close_->setEnabled(!locked);
}

// The design's lock has the last word over the buttons.
void CSimulationParameterDialog::enableButtons() {
  const bool editable = !locked_ && screen_ >= 0;
  // With a screen above 0 and no lock, the first three buttons stay as EnableEditing left them.
  // Otherwise they follow editable: unlocked, screen 0 enables Apply and -1 disables it.
  if (locked_ || screen_ <= 0) {
    apply_->setEnabled(editable);
    applyAll_->setEnabled(editable);
    save_->setEnabled(editable && library_);
  }
  close_->setEnabled(!locked_);
}

void CSimulationParameterDialog::EnableEditing(bool on) {
  for (QWidget* w :
       std::initializer_list<QWidget*>{printers_, tabs_, resolutions_, spots_, highResolution_, applyAll_, apply_})
    w->setEnabled(on);
  save_->setEnabled(on && library_);
  tree_->setEnabled(on && library_);
}

void CSimulationParameterDialog::RebuildProcessTree() {
  if (library_) library_->RebuildProcessTree();
}

// The screen's values as the design now holds them replace what the window showed, applied
// or not; where they differ the views render them at once where they simulate. A screen the
// design no longer has is left to the host, which selects another.
void CSimulationParameterDialog::ReloadStoredValues() {
  // A hidden window needs no reload, because the next show sets its screen again and that loads
  // the values.
  if (!initialised_ || !isVisible() || !design_ || screen_ <= 0) return;
  ComPtr<IColorInfo> colours;
  VEYRA_CHECK(design_->GetColorInfo(colours.ReleaseAndGetAddressOf()), design_.Get());
  unsigned short screens = 0;
  if (colours) VEYRA_CHECK(colours->GetNumberOfScreens(0, &screens), colours.Get());
  // Screens count from 0: with 4 screens, 3 goes on and 4 returns. Without colour information the
  // count stays 0 and each screen returns here.
  if (screen_ >= screens) return;
  // The shown values are taken before the reload overwrites them, for the comparison below. The
  // pending update is cancelled, as it belonged to values that are being replaced.
  const SimulationProcessValues shown = CurrentValues();
  timer_->stop();
  updatePending_ = false;
  ReloadQuietly();
  if (!sameValues(shown, CurrentValues()) && simulationDisplayed()) informSimulationChanged();
}

// Runs twice when the owner destroys the window, first by its explicit call and then from the
// destructor. The second run finds pipeline_ empty, so lendPreview returns at once.
void CSimulationParameterDialog::ReleaseAll() {
  timer_->stop();
  updatePending_ = false;
  raster_->ReleasePattern();
  // Has to come before pipeline_ is cleared, or the pipeline would keep the preview object.
  lendPreview(false);
  pipeline_ = nullptr;
  design_ = nullptr;
  callback_ = nullptr;
}

void CSimulationParameterDialog::showEvent(QShowEvent* e) {
  CVeyraCenteredResizingDialog::showEvent(e);
  // After CloseWindow has dropped the pipeline this does nothing, and the preview is lent once the
  // owner sets the pipeline again.
  handlerGuard(kSource, __LINE__, [&] { lendPreview(true); });
}

void CSimulationParameterDialog::hideEvent(QHideEvent* e) {
  // While the window is hidden the view must not draw from values the user cannot see.
  handlerGuard(kSource, __LINE__, [&] { lendPreview(false); });
  CVeyraCenteredResizingDialog::hideEvent(e);
}

void CSimulationParameterDialog::closeEvent(QCloseEvent* e) {
  // The event is refused so that Qt does not close the window by itself. CloseWindow hides it
  // after the stored values are back, and the object remains for the next show.
  e->ignore();
  handlerGuard(kSource, __LINE__, [&] { CloseWindow(); });
}

// Enter and Escape do nothing; F1 opens the window's help.
void CSimulationParameterDialog::keyPressEvent(QKeyEvent* e) {
  if (dialogs::handleHelpKey(e, kHelpContext)) return;
  // QDialog would take Escape as a reject and hide the window without CloseWindow, leaving
  // unapplied values in it.
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return e->accept();
  CVeyraCenteredResizingDialog::keyPressEvent(e);
}

bool CSimulationParameterDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    // The comma expression runs the handler and then returns true, so the label does not get the
    // event as well.
    if (watched == differences_) return handlerGuard(kSource, __LINE__, [&] { differencesClicked(); }), true;
    if (watched == unit_) return handlerGuard(kSource, __LINE__, [&] { unitClicked(); }), true;
    if (watched == status_) return handlerGuard(kSource, __LINE__, [&] { statusClicked(); }), true;
  }
  return CVeyraCenteredResizingDialog::eventFilter(watched, e);
}

_SimpleSimulationParameterStruct CSimulationParameterDialog::CollectParameters() const {
  // Throwing keeps ApplyToScreen from sending a half-filled set.
  if (!raster_ || !contour_) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("no simulation pages"));
  _SimpleSimulationParameterStruct s;
  // One call fills the graph and its spline points, so the two belong to the same state of the
  // page.
  raster_->GetCurrentGraph(s.graph, s.splinePoints);
  const RasterSimulationValues v = raster_->GetValues();
  s.eSimRasterGraphMode = RasterGraphMode_Normal;
  s.eSimRasterMode = v.mode;
  s.dbSimRasterLevel = v.level;
  s.dbSimRasterLines = v.size;
  s.dbSimRasterAngle = v.angle;
  s.boSimStructure = v.structure;
  s.inSimRandomLow = v.randomLow;
  s.inSimRandomHigh = v.randomHigh;
  contour_->GetValues(&s.boSimContour, &s.dbSimContourValue);
  return s;
}

void CSimulationParameterDialog::ApplyToScreen(bool wholePackage) {
  // The screen is required for the whole package too, although only its package number is sent
  // there.
  if (!callback_ || screen_ < 0) return;
  // Collected before anything is sent, so a failure here leaves the design untouched. The callback
  // gets the address of this local, which is valid only until the method returns.
  const _SimpleSimulationParameterStruct s = CollectParameters();
  if (wholePackage) {
    if (!design_) return;
    unsigned short package = 0;
    VEYRA_CHECK(design_->GetCurrentPackage(&package), design_.Get());
    VEYRA_CHECK(callback_->SetSimulationParameterOfAllScreensInPackage(package, customer_, simulation_, printerName_,
                                                                       selectedResolution(), spotSizeFactor(), &s),
                callback_.Get());
  } else {
    VEYRA_CHECK(callback_->SetSimulationParameter(static_cast<unsigned short>(screen_), customer_, simulation_,
                                                  printerName_, selectedResolution(), spotSizeFactor(), &s),
                callback_.Get());
  }
  // Reached only if the values were accepted, since a failed check above leaves the method first.
  VEYRA_CHECK(callback_->FireOnOK(), callback_.Get());
}

void CSimulationParameterDialog::SaveLoadedProcess() {
  // A process is named by customer and simulation together, so both must be known before it can be
  // saved.
  if (library_ && !customer_.isEmpty() && !simulation_.isEmpty()) library_->SaveProcess(customer_, simulation_);
}

// Close: the unapplied values give way to the stored ones, so the next show starts from the
// design; the view shows the stored simulation again.
void CSimulationParameterDialog::CloseWindow() {
  timer_->stop();
  updatePending_ = false;
  if (design_) {
    // The preview goes back before the observers are told below. Otherwise the view would redraw
    // from this window instead of from the design's stored values.
    lendPreview(false);
    pipeline_ = nullptr;
    if (screen_ >= 0) {
      // With change handling off, ScheduleSimulationUpdate returns at once, so the reload is not
      // mistaken for an edit.
      changeHandling_ = false;
      ReloadFromDesign();
    }
    if (simulationDisplayed()) informSimulationChanged();
  }
  RebuildProcessTree();
  hide();
  // Leaves the hidden window editable; the screen passed on the next show settles the state again.
  EnableEditing(true);
}

void CSimulationParameterDialog::differencesClicked() {
  // flags_ holds the differences as bits, so 0 means there is nothing to list.
  if (!differences_->isVisible() || flags_ == 0) return;
  const QString lines = dialogs::textOf(exists_ ? 353 : 354);
  CValidityListDlg(lines, flags_, this).exec();
}

// In the metric mode the unit switches between its two lengths; in the inch mode between
// inches and the first length.
void CSimulationParameterDialog::unitClicked() {
  if (!unitProxy_) return;
  short mode = 0, unit = 0;
  VEYRA_CHECK(unitProxy_->GetUnitMode(&mode), static_cast<IUnitProxy*>(unitProxy_));
  VEYRA_CHECK(unitProxy_->GetLengthUnit(&unit), static_cast<IUnitProxy*>(unitProxy_));
  // In mode 0 unit 0 becomes 1 and any other becomes 0. In mode 1 unit 0 becomes 2 and any other
  // becomes 0. Other modes change nothing.
  if (mode == 0)
    VEYRA_CHECK(unitProxy_->SetLengthUnit(unit == 0 ? 1 : 0), static_cast<IUnitProxy*>(unitProxy_));
  else if (mode == 1)
    VEYRA_CHECK(unitProxy_->SetLengthUnit(unit != 0 ? 0 : 2), static_cast<IUnitProxy*>(unitProxy_));
}

// A click on the status picture loads the named process again; without both names, or without a
// library, it does nothing.
void CSimulationParameterDialog::statusClicked() {
  if (library_ && !customer_.isEmpty() && !simulation_.isEmpty()) library_->LoadProcess(customer_, simulation_);
}

bool CSimulationParameterDialog::simulationDisplayed() const {
  if (!design_) return false;
  _EDisplayMode mode{};
  VEYRA_CHECK(design_->GetDisplayMode(&mode), design_.Get());
  return mode == DisplayMode_NormalSimulation || mode == DisplayMode_OverlaySimulation;
}

void CSimulationParameterDialog::ScheduleSimulationUpdate() {
  if (!changeHandling_ || screen_ < 0) return;
  // Stands before the display check, so the names are shown anew for modified values even when the
  // view is not simulating.
  if (IsModified()) ShowNames(customer_, simulation_, true);
  if (!simulationDisplayed()) return;
  // Starting a running timer begins its delay anew. Two edits half a delay apart thus give one
  // event, a full delay after the second.
  timer_->start();
  updatePending_ = true;
}

void CSimulationParameterDialog::updateTimerFired() {
  // CloseWindow, ReleaseAll and ReloadStoredValues clear the flag when they stop the timer, so a
  // timeout arriving after them tells nobody.
  if (!updatePending_) return;
  updatePending_ = false;
  informSimulationChanged();
}

void CSimulationParameterDialog::informSimulationChanged() {
  if (!design_) return;
  // The news goes out through the design, so whoever observes it hears it. The owning component
  // observes the design too, but its InformedAction drops this event. A design that cannot be
  // observed is passed over.
  const ComPtr<IObserving> observing = design_.As<IObserving>();
  if (observing)
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_SimulationParameterChanged, nullptr, 0), observing.Get());
}

CValidityListDlg::CValidityListDlg(const QString& lines, std::uint64_t flags, QWidget* parent)
    : CVeyraCenteredDialog(kTemplate, parent) {
  setObjectName(QString::number(kTemplate));
  setWindowTitle(tr("Differences from the simulation process"));
  auto* layout = new QVBoxLayout(this);
  text_ = named(new QPlainTextEdit(this), kText);
  text_->setReadOnly(true);
  // The text is made once from the flags given here; the list is a snapshot and does not follow
  // later edits.
  text_->setPlainText(differenceLines(lines, flags));
  text_->setMinimumSize(360, 160);
  layout->addWidget(text_);
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  layout->addLayout(row);
}

QString CValidityListDlg::text() const { return text_->toPlainText(); }

}  // namespace veyra::outputparams
