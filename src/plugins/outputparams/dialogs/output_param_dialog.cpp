/*
 * Lets a user edit the output and raster parameters of one screen of a design, as a window or, in
 * CAM mode, as an embedded panel. SelectScreen reads the screen's stored settings into the device
 * list, the pre-processing list, the calibration tree and the three pages; showType does so again
 * for another device type. Pre-processing choice, engraving mode and device capabilities together
 * decide which page tabs are enabled. Apply gathers the pages' values into two structs, checks
 * them and passes them to callback_. Observer events arrive through a queued sink, and a render
 * pipeline borrows the edited raster while the window is shown.
 */
#include "plugins/outputparams/dialogs/output_param_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/observer_events.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "platform/com_object.h"
#include "platform/memory.h"
#include "plugins/outputparams/dialogs/flexo_detail_dialog.h"
#include "plugins/outputparams/dialogs/output_detail_device.h"
#include "plugins/outputparams/dialogs/output_detail_dialog.h"
#include "plugins/outputparams/dialogs/raster_data_dialog.h"
#include "services/observer/error_numbers.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/controls/screen_combo/thistlow_ctrl.h"
#include "ui/dialogs/user_messages.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/two_level_tree.h"

namespace veyra::outputparams {
namespace {

constexpr int kPreProcessingTexts[] = {467, 468, 469, 492};
constexpr int kPreProcessingWarning = 63, kInvalidWarning = 86, kWarningTip = 466;
// Differences the warning icon still counts among the screen's own findings.
constexpr std::uint64_t kDensities = (1ull << 15) | (1ull << 16);

// The raster being edited, for the view's preview; nothing once the page is gone.
class CRasterPreview : public ComObject<CRasterPreview, IBrevannicPreprocessor, CQVErrorImpl> {
 public:
  explicit CRasterPreview(CRasterDataDialogEngraver* page) : page_(page) {}
  // Both outputs are cleared first, so an early return leaves a count of 0 and a null pointer. On
  // success the caller receives a block from CoTaskMemAlloc and has to free it with CoTaskMemFree.
  // The count is in values, not bytes: a graph of 256 values reports 256 for a block of 512 bytes.
  HRESULT GetOutputRasterGraph(int* size, unsigned short** values) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(size);
    VEYRA_REQUIRE_OUT(values);
    *size = 0;
    *values = nullptr;
    // A page that is gone counts as an empty graph, not as a failure, so a pipeline still holding
    // this object gets S_OK.
    if (!page_) return S_OK;
    // GetCurrentGraph fills both vectors; the spline points are not passed on.
    std::vector<unsigned short> graph, spline;
    page_->GetCurrentGraph(graph, spline);
    auto* block = static_cast<unsigned short*>(CoTaskMemAlloc(graph.size() * sizeof(unsigned short)));
    if (!block) return E_OUTOFMEMORY;
    std::copy(graph.begin(), graph.end(), block);
    *size = int(graph.size());
    *values = block;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }
  HRESULT GetOutputRasterSize(double* size) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(size);
    *size = page_ ? page_->GetRasterSize() : 0.0;
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

 private:
  // The pipeline may hold a reference to this object for longer than the page lives; the QPointer
  // turns null when the page is destroyed.
  QPointer<CRasterDataDialogEngraver> page_;
};

// The window's observer: events reach the window on its own thread, after the call that told
// them, and nothing once the window is gone.
class CWindowSink : public ComObject<CWindowSink, IObserverSink, CQVErrorImpl> {
 public:
  explicit CWindowSink(COutputParamDialog* window) : window_(window) {}
  // The event is posted, so the notifier does not wait for the window's work. The lambda takes its
  // own QPointer copy and tests it again, because the window may be destroyed between posting and
  // delivery. The data pointer and its length are not forwarded: they belong to the notifying call
  // and need not outlive it.
  HRESULT InformedAction(unsigned long, _EObserverEvent event, unsigned char*, int) override {
    QPointer<COutputParamDialog> window = window_;
    if (window)
      QMetaObject::invokeMethod(
          window.data(),
          [window, event] {
            if (window) handlerGuard("OutputParamDialog", __LINE__, [&] { window->observerEvent(event); });
          },
          Qt::QueuedConnection);
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_OUT(id);
    *id = static_cast<unsigned long>(reinterpret_cast<quintptr>(this));
    return S_OK;
    VEYRA_COM_CATCH(*this)
  }

 private:
  QPointer<COutputParamDialog> window_;
};

// A pipeline that previews nothing answers E_NOTIMPL: the window works without a preview.
void previewCall(HRESULT hr, IRenderPipeline* pipeline) {
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, pipeline);
}

// Without a design the result is an empty pointer, which SelectScreen and showType test before
// they use it.
ComPtr<IScreenInfo> screensOf(IPattern* design) {
  ComPtr<IScreenInfo> info;
  if (design) VEYRA_CHECK(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), design);
  return info;
}

}  // namespace

// build() comes first because the later steps fill the widgets it makes. Device reading and
// calibration filling stand in separate guarded blocks, so a failure in the first does not keep
// the second from running. Observers are registered last, when the pages that events are passed to
// exist.
COutputParamDialog::COutputParamDialog(IObserving* pluginObserving, _EBrevannicUIMode mode, QWidget* parent)
    : CVeyraCenteredResizingDialog(mode == eCAMMode ? kCamTemplate : kTemplate, parent),
      mode_(mode),
      pluginObserving_(pluginObserving) {
  setObjectName(QString::number(templateId()));
  setWindowTitle(tr("Output parameters"));
  if (mode_ == eCAMMode) {
    setWindowFlags(Qt::Widget);
    setAutoFillBackground(false);
    setCentring(false);  // the front end places its panel
  }
  build();
  VEYRA_HANDLER_TRY
  readDevice();
  refreshDeviceList(true);
  // A device with one fixed type also fixes the type the pages show. TypeOfOutputDevice_Both names
  // no single type and is therefore not copied into tabType_.
  if (deviceType_ != TypeOfOutputDevice_Both) tabType_ = deviceType_;
  refreshPreProcessingChoices();
  VEYRA_HANDLER_CATCH
  VEYRA_HANDLER_TRY
  FillCalibrationTree();
  observe(true);
  VEYRA_HANDLER_CATCH
}

// Registered at the component (its pages' changes) and at the calibration database (its
// calibrations changed); a registration already made or already gone is no error.
void COutputParamDialog::observe(bool on) {
  // Registering creates a fresh sink; unregistering reuses the one in sink_, since an observer has
  // to be removed with the same pointer it was added with. Without a calibrator calibrations_
  // stays empty and the loop passes over it.
  if (on) {
    sink_ = makeComObject<CWindowSink>(this);
    ComPtr<ICalibrator> calibrator;
    DllGetCalibrator(calibrator.ReleaseAndGetAddressOf());
    calibrations_ = calibrator ? calibrator.As<IObserving>() : ComPtr<IObserving>();
  }
  for (IObserving* o : {pluginObserving_, calibrations_.Get()}) {
    if (!o || !sink_) continue;
    if (on)
      tolerating(observer::err::AlreadyRegistered, [&] { VEYRA_CHECK(o->AddObserver(sink_.Get()), o); });
    else
      (void)o->TryRemoveObserver(sink_.Get());
  }
  // Dropped after the loop, which still needs the pointer to remove the sink.
  if (!on) calibrations_ = nullptr;
}

// Runs from the event queue by way of CWindowSink. Calibration and material events are handled
// even while the window is hidden, so the tree and the material list are current when it is next
// shown; the raster and display events are ignored until it is visible.
void COutputParamDialog::observerEvent(_EObserverEvent event) {
  switch (event) {
    case ObserverEvent_CAMGUIBrevannicChanged:
    case ObserverEvent_CAMGUIRasterParameterChanged:
      // While loading_ is set, values are still being filled in, and a state check would compare a
      // half-filled page.
      if (isVisible() && mode_ == eColorinfoMode && !loading_) RefreshCalibrationState();
      break;
    case ObserverEvent_DisplayModeChanged:
      if (isVisible()) raster_->RefreshDisplay();
      break;
    case ObserverEvent_PCPChanged:
      FillCalibrationTree();
      RefreshCalibrationState();
      break;
    case ObserverEvent_MaterialListChanged:
      output_->RefreshMaterialList();
      RefreshCalibrationState();
      break;
    case ObserverEvent_MaterialCurveChanged:
      output_->MaterialChanged();
      RefreshCalibrationState();
      break;
    default: break;
  }
}

// The pages are child widgets, which Qt deletes after this body has run, so ReleaseAll can still
// call them.
COutputParamDialog::~COutputParamDialog() { ReleaseAll(); }

// The calibration's state icons, the differences button and the calibrations' tree.
void COutputParamDialog::buildCalibration() {
  stateIcon_ = new QLabel(this);
  stateIcon_->setObjectName(QStringLiteral("245"));
  stateIcon_->setFixedSize(16, 16);
  stateIcon_->setContextMenuPolicy(Qt::CustomContextMenu);
  // A QLabel has no clicked signal, so left clicks are picked up in eventFilter. Right clicks come
  // through the custom context menu policy and end in stateMenu.
  stateIcon_->installEventFilter(this);
  warningIcon_ = new QLabel(this);
  warningIcon_->setObjectName(QStringLiteral("246"));
  warningIcon_->setPixmap(style()->standardPixmap(QStyle::SP_MessageBoxWarning).scaled(16, 16));
  warningIcon_->setToolTip(dialogs::textOf(kWarningTip));
  warningIcon_->hide();
  details_ = new QPushButton(tr("Differences..."), this);
  details_->setObjectName(QStringLiteral("253"));
  details_->hide();
  tree_ = new widgets::C2DTreeCtrl(this);
  tree_->setObjectName(QStringLiteral("204"));
  tree_->setHeaderHidden(true);
  tree_->setIconSize(QSize(15, 15));
  syncTimer_ = new QTimer(this);
  // Wraps a body into a slot that takes whatever arguments the signal sends and ignores them. The
  // body runs inside handlerGuard because Qt does not support exceptions passing out of a slot.
  const auto guarded = [](auto body) {
    return [body](auto&&...) { handlerGuard("OutputParamDialog", __LINE__, body); };
  };
  connect(syncTimer_, &QTimer::timeout, this, guarded([this] { blink(); }));
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, guarded([this] { calibrationPicked(); }));
  connect(details_, &QPushButton::clicked, this, guarded([this] { ShowModifiedDetails(); }));
  connect(stateIcon_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // The signal gives the point in the icon's own coordinates, whereas a menu is placed on the
    // screen.
    handlerGuard("OutputParamDialog", __LINE__, [&] { stateMenu(stateIcon_->mapToGlobal(p)); });
  });
}

// Releasing the left button on the state icon loads the current customer and calibration pair
// again and then rechecks the state. The event is consumed with true; everything else goes on to
// the base class.
bool COutputParamDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == stateIcon_ && e->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    handlerGuard("OutputParamDialog", __LINE__, [this] {
      LoadCalibration(customer, calibration);
      RefreshCalibrationState();
    });
    return true;
  }
  return CVeyraCenteredResizingDialog::eventFilter(watched, e);
}

bool COutputParamDialog::syncTimerRunning() const { return syncTimer_->isActive(); }

void COutputParamDialog::rasterDataChanged() {
  if (!loading_) RefreshCalibrationState();
}

// The lists and tabs_ are made before the pages, which receive this window as they are
// constructed: a call from there to engravingModeSelected would already reach preProcessing_ and
// tabs_.
void COutputParamDialog::build() {
  const auto list = [this](int id) {
    auto* c = new widgets::CExtendedComboBox(this);
    c->setObjectName(QString::number(id));
    return c;
  };
  device_ = list(13003);
  preProcessing_ = list(13004);
  buildScreenList();
  buildCalibration();
  // Entry positions double as _EProductionPreProcessing values, as the casts in SelectScreen and
  // productionPreProcessing show: 0 none, 1 rasterize, 2 dot generation, 3 both. Reordering the
  // texts would change what is stored.
  for (const int t : kPreProcessingTexts) preProcessing_->AddEntry(dialogs::textOf(t));
  preProcessing_->SetCurSel(0);
  const char* const preProcessingFallback[] = {"None", "Rasterize", "Dot generation", "Rasterize and dot generation"};
  // A text that comes back empty gets its built-in wording, so the entry stays readable. The
  // fallback array has to keep the same order and length as the list.
  for (int i = 0; i < 4; ++i)
    if (preProcessing_->itemText(i).isEmpty()) preProcessing_->setItemText(i, tr(preProcessingFallback[i]));

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("13000"));
  output_ = new COutputDetailDialog(pluginObserving_, mode_, this, tabs_);
  flexo_ = new CFlexoDetailDialog(pluginObserving_, mode_, this, tabs_);
  raster_ = new CRasterDataDialogEngraver(pluginObserving_, mode_, this, tabs_);
  preview_ = makeComObject<CRasterPreview>(raster_);
  // RasterTab, FlexoTab and OutputTab are used as tab indices, so the order of these addTab calls
  // has to agree with them.
  tabs_->addTab(raster_, tr("Raster data"));
  tabs_->addTab(flexo_, tr("Flexo details"));
  tabs_->addTab(output_, tr("Output details"));
  // The list starts at entry 0, no pre-processing, which needs neither the raster nor the flexo
  // page.
  tabs_->setTabEnabled(RasterTab, false);
  tabs_->setTabEnabled(FlexoTab, false);
  tabs_->setCurrentIndex(OutputTab);

  apply_ = new QPushButton(tr("Apply"), this);
  apply_->setObjectName(QStringLiteral("13020"));
  applyAll_ = new QPushButton(tr("Apply to all"), this);
  applyAll_->setObjectName(QStringLiteral("13022"));
  close_ = new QPushButton(tr("Close"), this);
  close_->setObjectName(QStringLiteral("271"));
  if (mode_ == eCAMMode)
    layOutForFrontEnd();
  else
    layOutAsWindow();

  const auto guarded = [](auto body) {
    return [body](auto&&...) { handlerGuard("OutputParamDialog", __LINE__, body); };
  };
  connect(apply_, &QPushButton::clicked, this, guarded([this] { Apply(false); }));
  connect(applyAll_, &QPushButton::clicked, this, guarded([this] { Apply(true); }));
  connect(close_, &QPushButton::clicked, this, guarded([this] { closeWindow(); }));
  // Qt emits activated when the user picks an entry, not when code changes the index. The many
  // SetCurSel calls in this class therefore do not run these handlers.
  connect(device_, &QComboBox::activated, this,
          [this](int i) { handlerGuard("OutputParamDialog", __LINE__, [&] { DeviceTypeChosen(i); }); });
  connect(preProcessing_, &QComboBox::activated, this,
          [this](int i) { handlerGuard("OutputParamDialog", __LINE__, [&] { PreProcessingChosen(i); }); });
}

// The device's output type, its on-the-fly capabilities and analog support.
void COutputParamDialog::readDevice() {
  const ComPtr<ICAMDeviceForCAD> device = deviceInUse(mode_);
  const _SystemInfo info = systemInfoOf(device.Get());
  deviceType_ = device ? info.eTypeOfOutput : TypeOfOutputDevice_Both;
  onFly_ = info.boSupportsOnFlyRastering != 0;
  onFlyAM_ = info.boSupportsOnFlyRasteringForAM != 0;
  onFlyDots_ = info.boSupportsOnFlyDotGenerating != 0;
  const LaserState laser = laserOf(device.Get());
  supportsAM_ = info.boSupportsAM != 0 && laser.analog;
}

// Clearing the list loses its selection, so comboType_ is worked out again and selected. A fixed
// device type wins; otherwise the first fill takes Endless and later ones the type the pages show.
// The type's number is the list position: 0 is Finite, 1 is Endless.
void COutputParamDialog::refreshDeviceList(bool initial) {
  readDevice();
  device_->clear();
  device_->AddEntry(tr("Finite"));
  device_->AddEntry(tr("Endless"));
  device_->setEnabled(deviceType_ == TypeOfOutputDevice_Both);
  if (deviceType_ != TypeOfOutputDevice_Both)
    comboType_ = deviceType_;
  else
    comboType_ = initial ? TypeOfOutputDevice_Endless : tabType_;
  device_->SetCurSel(int(comboType_));
  // On the first fill the constructor makes this call itself, after it has settled tabType_.
  if (!initial) refreshPreProcessingChoices();
}

// Turns a stored choice the device cannot do on the fly into none, and shows a warning as it does
// so. Rasterizing needs either rastering flag, but the combined choice needs the AM one: with
// onFly_ and onFlyDots_ set and onFlyAM_ clear, Rasterize passes and Rasterize_DotGenerate comes
// back as ProductionPreProcessing_None.
_EProductionPreProcessing COutputParamDialog::allowedPreProcessing(_EProductionPreProcessing p) {
  const bool refused = (p == ProductionPreProcessing_Rasterize && !onFly_ && !onFlyAM_) ||
                       (p == ProductionPreProcessing_DotGenerate && !onFlyDots_) ||
                       (p == ProductionPreProcessing_Rasterize_DotGenerate && !(onFlyAM_ && onFlyDots_));
  if (!refused) return p;
  dialogs::showWarning(kPreProcessingWarning);
  return ProductionPreProcessing_None;
}

// Has to run whenever the engraving mode, the device capabilities or the selection change, because
// it also ends by updating the page tabs.
void COutputParamDialog::refreshPreProcessingChoices() {
  const bool rastering = onFly_ || onFlyAM_;
  preProcessing_->SetAvailable(1, rastering);
  if (engraving_ == EngravingMode_Analog) {
    preProcessing_->SetAvailable(2, onFlyDots_);
    preProcessing_->SetAvailable(3, rastering && onFlyDots_);
  } else {
    preProcessing_->SetAvailable(2, false);
    preProcessing_->SetAvailable(3, false);
    const int selected = preProcessing_->GetCurSel();
    // Dot generation is offered in analog mode alone. Leaving that mode keeps the rastering half
    // of a combined choice, so 3 becomes 1, while 2 has nothing left and becomes 0. The pages then
    // refresh what depends on the resolution.
    if (selected == 3 || selected == 2) {
      preProcessing_->SetCurSel(selected == 3 ? 1 : 0);
      pagesRefreshResolution();
    }
  }
  enablePageTabs();
}

// The raster data tab for a rastering pre-processing, the flexo tab for dot generation; in
// CAM mode each also as the connected device does it on the fly.
void COutputParamDialog::enablePageTabs() {
  const int p = preProcessing_->GetCurSel();
  const bool rastered = p == 1 || p == 3, dots = p == 2 || p == 3;
  bool raster = rastered, flexo = dots;
  // In CAM mode the choice alone is not enough. With choice 3, analog engraving, supportsAM_ and
  // onFlyDots_ set but onFlyAM_ clear, the raster tab is disabled and the flexo tab enabled.
  // Without supportsAM_ the flexo tab stays disabled whatever is chosen.
  if (mode_ == eCAMMode) {
    if (supportsAM_) {
      raster = rastered && (engraving_ == EngravingMode_Analog ? onFlyAM_ : onFly_);
      flexo = dots && onFlyDots_;
    } else {
      raster = rastered && onFly_;
      flexo = false;
    }
  }
  tabs_->setTabEnabled(RasterTab, raster);
  tabs_->setTabEnabled(FlexoTab, flexo);
  const int current = tabs_->currentIndex();
  // The user must not be left on a disabled page; the output tab is the one this method does not
  // disable.
  if ((current == RasterTab && !raster) || (current == FlexoTab && !flexo)) tabs_->setCurrentIndex(OutputTab);
}

void COutputParamDialog::pagesRefreshResolution() {
  output_->ResolutionChanged();
  if (flexo_) flexo_->RefreshPlateauMinimum();
}

// A null design empties the window: the pages are told as well, and the tabs, the pre-processing
// list and the state icon are hidden. The choice is reset first so that nothing carries over from
// the previous design.
void COutputParamDialog::SetPattern(IPattern* design) {
  preProcessing_->SetCurSel(0);
  design_ = design;
  fillScreenList();
  output_->SetPattern(design);
  flexo_->SetPattern(design);
  raster_->SetPattern(design);
  const bool shown = design_ != nullptr;
  // The timer drives blink(), which would otherwise go on working for a hidden icon. Showing a
  // design does not bring the button and the warning back here; showWarningIcon decides on them
  // once a screen is selected.
  if (!shown) {
    if (syncTimer_->isActive()) syncTimer_->stop();
    details_->hide();
    warningIcon_->hide();
  }
  tabs_->setVisible(shown);
  preProcessing_->setVisible(shown);
  stateIcon_->setVisible(shown);
}

// The screen's own findings that the last check did not find again.
void COutputParamDialog::showWarningIcon() {
  // Density bits are taken out of differences_ before it masks the flags, so they stay in the
  // result even when the last check found them too. With bits 3 and 15 set in both values, bit 3
  // is cancelled, bit 15 remains and the icon is shown.
  const std::uint64_t remaining = screenFlags_ & ~(differences_ & ~kDensities);
  warningIcon_->setVisible(remaining != 0);
  if (remaining && noDifferences_) {
    details_->show();
    details_->setEnabled(enabled_);
  }
}

// Loads a screen into the window; screen 0 stands for none and leaves the controls disabled. The
// requested type and the pipeline's screen are updated before the early returns, so the preview
// follows even when nothing is reloaded. The same number with a different count of shades is
// loaded again, and force skips the comparison altogether.
void COutputParamDialog::SelectScreen(short screen, _ETypeOfOutputDevice requested, bool force) {
  requested_ = requested;
  if (pipeline_) previewCall(pipeline_->SetBrevannicScreen(static_cast<unsigned short>(screen)), pipeline_.Get());
  const ComPtr<IScreenInfo> info = screensOf(design_.Get());
  unsigned short shades = 0;
  if (info && screen > 0) VEYRA_CHECK(info->GetNrOfShades(static_cast<unsigned short>(screen), &shades), info.Get());
  if (screen == screen_ && shades == shades_ && !force) return;
  // Filling the controls can lead back here. A nested call is dropped, not postponed.
  if (busy_) return;
  busy_ = true;
  try {
    screen_ = screen;
    shades_ = shades;
    const unsigned short s = static_cast<unsigned short>(std::max<short>(screen, 0));
    _ETypeOfOutputDevice type = TypeOfOutputDevice_Both;
    if (info && screen > 0) VEYRA_CHECK(info->GetTypeOfDevice(s, &type), info.Get());
    // The type is written before the getters below run, because they answer for the type the
    // screen currently has. Unlike in showType, it is not put back.
    if (mode_ == eCAMMode && info && screen > 0 && requested != TypeOfOutputDevice_Both && requested != type) {
      VEYRA_CHECK(info->SetTypeOfDevice(s, requested), info.Get());
      type = requested;
    }
    refreshDeviceList(false);
    // A fixed device type overrides both the stored and the requested one. If the type is still
    // TypeOfOutputDevice_Both, Endless is taken, since the pages show one definite type.
    if (deviceType_ != TypeOfOutputDevice_Both) type = deviceType_;
    if (type == TypeOfOutputDevice_Both) type = TypeOfOutputDevice_Endless;
    tabType_ = comboType_ = type;
    device_->SetCurSel(int(type));
    customer.clear(), calibration.clear();
    if (info && screen > 0) {
      _EProductionPreProcessing p = ProductionPreProcessing_None;
      VEYRA_CHECK(info->GetProductionPreProcessing(s, &p), info.Get());
      char approved = 0;
      // The screen keeps whether recalibration is allowed: 0 when the values are approved.
      VEYRA_CHECK(info->GetPPApproved(s, &approved), info.Get());
      // The meaning is reversed on reading: a stored 0 sets approved_ to true. CollectRaster
      // reverses it again when it writes.
      approved_ = approved == 0;
      preProcessing_->SetCurSel(int(allowedPreProcessing(p)));
      VEYRA_CHECK(info->GetProductionName(s, &customer, &calibration), info.Get());
      VEYRA_CHECK(info->CheckCalibration(s, &screenFlags_), info.Get());
    }
    // Filling the output and flexo pages would otherwise send out a change for values that were
    // merely loaded.
    output_->notificationsSuppressed = flexo_->notificationsSuppressed = true;
    output_->SetDeviceType(type, false, false);
    output_->SetScreenNr(screen, type);
    flexo_->SetDeviceType(type, false, false);
    flexo_->SetScreenNr(screen, type);
    raster_->RefreshCorrectionList();
    // Taken from the output page's combo 243, so that page has to be given its screen before this
    // line.
    raster_->SetScreenTypeText(output_->combo(243)->currentText());
    raster_->SetDeviceType(type, false, false);
    raster_->SetScreenNr(screen, type);
    output_->notificationsSuppressed = flexo_->notificationsSuppressed = false;
    refreshPreProcessingChoices();
    EnableAll(screen > 0);
    // The list and the tree are matched to the loaded values before the state is refreshed.
    // showWarningIcon follows last because it weighs screenFlags_ against the differences of the
    // latest check.
    showScreenInList();
    selectCalibrationInTree();
    RefreshCalibrationState();
    showWarningIcon();
  } catch (...) {
    // Without this reset each later SelectScreen would return at the busy_ test, and the two pages
    // would stay silent.
    busy_ = false;
    output_->notificationsSuppressed = flexo_->notificationsSuppressed = false;
    rethrowAsVeyraException("OutputParamDialog", __LINE__);
  }
  busy_ = false;
}

// Shows the settings the screen keeps for another device type. The screen's getters answer for its
// current type, so the type is switched for the duration of the reading and switched back near the
// end. With no screen selected just tabType_ changes.
void COutputParamDialog::showType(_ETypeOfOutputDevice type) {
  const ComPtr<IScreenInfo> info = screensOf(design_.Get());
  tabType_ = type;
  if (!info || screen_ <= 0) return;
  const unsigned short s = static_cast<unsigned short>(screen_);
  _ETypeOfOutputDevice stored = TypeOfOutputDevice_Both;
  VEYRA_CHECK(info->GetTypeOfDevice(s, &stored), info.Get());
  if (stored != type) VEYRA_CHECK(info->SetTypeOfDevice(s, type), info.Get());
  _EProductionPreProcessing p = ProductionPreProcessing_None;
  VEYRA_CHECK(info->GetProductionPreProcessing(s, &p), info.Get());
  preProcessing_->SetCurSel(int(allowedPreProcessing(p)));
  output_->SetDeviceType(type, true, false);
  flexo_->SetDeviceType(type, true, false);
  raster_->SetDeviceType(type, true, false);
  customer.clear(), calibration.clear();
  VEYRA_CHECK(info->GetProductionName(s, &customer, &calibration), info.Get());
  selectCalibrationInTree();
  RefreshCalibrationState();
  showWarningIcon();
  // The list only chooses which stored set is shown; Apply stores the choice.
  if (stored != type) VEYRA_CHECK(info->SetTypeOfDevice(s, stored), info.Get());
  refreshPreProcessingChoices();
}

// comboType_ is what the list says and tabType_ is what the pages show. Picking the type already
// shown changes nothing and skips the reload.
void COutputParamDialog::DeviceTypeChosen(int index) {
  comboType_ = index == 0 ? TypeOfOutputDevice_NoneEndless : TypeOfOutputDevice_Endless;
  if (comboType_ == tabType_) return;
  showType(comboType_);
}

// Choosing a rastering pre-processing opens its raster data tab, where its values are set.
void COutputParamDialog::PreProcessingChosen(int) {
  refreshPreProcessingChoices();
  pagesRefreshResolution();
  // Read after the refresh, which may have changed the selection, for example from 3 to 1; that is
  // why the signal's index is not used.
  const int p = preProcessing_->GetCurSel();
  if ((p == 1 || p == 3) && tabs_->isTabEnabled(RasterTab)) tabs_->setCurrentIndex(RasterTab);
  // This window's own sink is registered at the same component, so the event also comes back to
  // observerEvent through the queue.
  if (pluginObserving_)
    VEYRA_CHECK(pluginObserving_->InformObservers(ObserverEvent_CAMGUIBrevannicChanged, nullptr, 0), pluginObserving_);
}

void COutputParamDialog::EnableAll(bool enable) {
  enabled_ = enable;
  tree_->setEnabled(enable);
  stateIcon_->setEnabled(enable);
  output_->EnableGroups(enable, enable, enable, enable ? enable::All : 0u);
  flexo_->Enable(enable);
  raster_->Enable(enable);
  // The type list stays disabled for a device with one fixed type, even when everything else is
  // enabled.
  device_->setEnabled(enable && deviceType_ == TypeOfOutputDevice_Both);
  preProcessing_->setEnabled(enable);
  if (screens_) screens_->SetEnableControl(enable ? 1 : 0);
  EnableButtons(enable);
}

void COutputParamDialog::EnableButtons(bool enable) {
  apply_->setEnabled(enable);
  applyAll_->setEnabled(enable);
}

void COutputParamDialog::SetRasterDetails(const _SimpleRasterParameterStruct& raster) {
  approved_ = raster.boApproved == 0;  // the screen's form: recalibration allowed
  raster_->SetFromStruct(raster);
  output_->SetRasterFromStruct(raster);
}

// The capabilities are read first, because the choices and tabs are derived from the flags
// readDevice sets.
void COutputParamDialog::UpdateAvailableModes() {
  readDevice();
  raster_->RefreshCorrectionList();
  refreshPreProcessingChoices();
}

// Both values are also kept for CollectOutput: the length becomes the drum length, and the
// circumference is used for finite output in CAM mode.
void COutputParamDialog::SetCircumferenceAndLength(double circumference, double length) {
  circumference_ = circumference;
  length_ = length;
  output_->SetCircumferenceAndScreenLength(circumference, length);
}

// The output detail page's values, the flexo page's and the pre-processing chosen.
void COutputParamDialog::CollectOutput(_SimpleBrevannicStruct& out) const {
  out = _SimpleBrevannicStruct{};
  output_->collect(out);
  out.dbDrumLength = length_;
  // Anything other than TypeOfOutputDevice_NoneEndless is treated as endless.
  const bool endless = tabType_ != TypeOfOutputDevice_NoneEndless;
  if (endless) {
    // Endless output covers the whole circumference from zero: with a circumference of 640 the
    // height becomes 640 and the start 0, whatever the page held.
    out.dbStartY = 0;
    out.dbHeight = out.dbCircumference;
  } else {
    out.uiRepCircum = 0;
    out.dbPulselength = 0;
    if (mode_ == eCAMMode) out.dbCircumference = circumference_;
  }
  // The thickness survives in one case, finite output with a sleeve on a plate, and is zeroed in
  // the others.
  if (!(!endless && out.ePrintMediumMode == PrintMedium_SleeveOnPlate)) out.dbThickness = 0;
  const FlexoValues v = flexo_->values();
  out.dbFlexoDepth = v.depth, out.dbFlexoFirstStep = v.firstStep, out.dbFlexoPlateau = v.plateau;
  out.dbFlexoAngle = v.angle, out.dbFlexoDistortionX = v.distortionX, out.dbFlexoDistortionY = v.distortionY;
  out.eProductionPreProcessing = productionPreProcessing();
}

// The raster data page's values with the screen type and mesh of the output detail page.
void COutputParamDialog::CollectRaster(_SimpleRasterParameterStruct& out) const {
  out = _SimpleRasterParameterStruct{};
  out.eRasterGraphMode = RasterGraphMode_Normal;
  out.dbFormFactor = 100.0;
  out.flMinDot = out.flMaxDot = 100.0f;
  if (screen_ > 0) {
    raster_->GetCurrentGraph(out.graph, out.splinePoints);
    out.eRasterMode = raster_->mode();
    // A two-level graph of one value holds the graph's top.
    if (out.graph.size() == 2 && out.eRasterMode == RasterMode_2Level) {
      // The null array and the count of 0 ask for the maximum without copying any values. With a
      // maximum of 4095, a graph of {0, 1800} goes out as {0, 4095}.
      short maximum = 4095;
      IGraphArray* graph = raster_->graph();
      VEYRA_CHECK(graph->GetGraphArray(nullptr, &maximum, nullptr, 0), graph);
      out.graph[1] = static_cast<unsigned short>(maximum);
    }
    out.eRasterCorrection = raster_->correction();
    out.dbRasterSize = raster_->value(CRasterDataDialogEngraver::Size);
    out.dbRasterAngle = raster_->value(CRasterDataDialogEngraver::Angle);
    out.dbRasterLevel = raster_->value(CRasterDataDialogEngraver::Level);
    out.dbFormFactor = raster_->value(CRasterDataDialogEngraver::FormFactor);
    if (!raster_->dotFile().isEmpty()) out.bstrDotFilename = raster_->dotFile();
    raster_->GetDotSizes(&out.flMinDot, &out.flMaxDot);
  }
  // Outside the block above because these two have a fallback of their own when no screen is
  // selected.
  out.dbHRes = rasterResolutionX();
  out.dbVRes = rasterResolutionY();
  out.boApproved = approved_ ? 0 : 1;  // in the screen's form: recalibration allowed
  // Selections 1 and 2 have their own types; any other position, including no selection, counts as
  // flat.
  const auto* type = output_->combo(243);
  out.eScreenType = type->GetCurSel() == 1   ? ScreenType_Lack
                    : type->GetCurSel() == 2 ? ScreenType_Galvano
                                             : ScreenType_Flat;
  // Text that is not a number reads as 0, and the clamp keeps the cast from wrapping: 70000
  // becomes 65535 instead of 4464.
  out.usMesh = static_cast<unsigned short>(std::clamp(output_->combo(221)->currentText().toInt(), 0, 65535));
}

// Endless output needs at least one repeat and a positive circumference. Sizes and resolutions
// must be above zero, and writing the test as !(v > 0) refuses NaN as well. The second group may
// be zero but not negative.
bool COutputParamDialog::valid(const _SimpleBrevannicStruct& o, const _SimpleRasterParameterStruct& r) const {
  if (tabType_ == TypeOfOutputDevice_Endless && (o.uiRepCircum == 0 || !(o.dbCircumference > 0))) return false;
  for (const double v : {o.dbRepeatWidth, o.dbRepeatHeight, o.dbWidth, o.dbHeight, r.dbHRes, r.dbVRes})
    if (!(v > 0)) return false;
  for (const double v : {o.dbDrop, o.dbBeginAt, o.dbFocus, o.dbSpeed, o.dbPower})
    if (v < 0) return false;
  return true;
}

void COutputParamDialog::Apply(bool wholePackage) {
  if (!design_ || screen_ < 0) return;
  const ComPtr<IScreenInfo> info = screensOf(design_.Get());
  unsigned short package = 0;
  VEYRA_CHECK(design_->GetCurrentPackage(&package), design_.Get());
  short position = -1;
  VEYRA_CHECK(info->GetImageModelPosition(static_cast<unsigned short>(screen_), package, &position), info.Get());
  // A screen without a position in the current package has nothing to apply to, so the call ends
  // without a message.
  if (position == -1) return;
  _SimpleBrevannicStruct out;
  _SimpleRasterParameterStruct raster;
  CollectOutput(out);
  CollectRaster(raster);
  if (!valid(out, raster)) {
    dialogs::showWarning(kInvalidWarning);
    return;
  }
  if (!callback_) return;
  // An empty customer name means that no production calibration is chosen, and the flag says so to
  // the callback.
  const char useProdCalib = customer.isEmpty() ? 0 : 1;
  // Both branches send the same two structs; the package form gives them to the screens of the
  // current package. The type sent is the one picked in the list, comboType_.
  if (wholePackage)
    VEYRA_CHECK(callback_->SetBrevannicOfAllScreensInPackage(package, useProdCalib, customer, calibration, comboType_,
                                                             &out, &raster),
                callback_.Get());
  else
    VEYRA_CHECK(callback_->SetBrevannic(static_cast<unsigned short>(screen_), useProdCalib, customer, calibration,
                                        comboType_, &out, &raster),
                callback_.Get());
  // Reached once the values have been accepted, since a failed check above leaves the method.
  VEYRA_CHECK(callback_->FireOnOK(), callback_.Get());
}

// The preview is withdrawn from the old pipeline while pipeline_ still points to it. A hidden
// window lends nothing to the new one; showEvent does that later.
void COutputParamDialog::SetRenderPipeline(IRenderPipeline* pipeline) {
  if (pipeline == pipeline_.Get()) return;
  lendPreprocessor(false);
  pipeline_ = pipeline;
  if (isVisible()) lendPreprocessor(true);
}

IBrevannicPreprocessor* COutputParamDialog::preprocessor() const { return preview_.Get(); }

// While the window is shown the view previews the screen with the raster being edited.
void COutputParamDialog::lendPreprocessor(bool lend) {
  if (!pipeline_) return;
  if (lend) {
    previewCall(pipeline_->SetBrevannicScreen(static_cast<unsigned short>(screen_)), pipeline_.Get());
    previewCall(pipeline_->SetBrevannicPreprocessor(preview_.Get()), pipeline_.Get());
  } else {
    previewCall(pipeline_->SetBrevannicPreprocessor(nullptr), pipeline_.Get());
  }
}

void COutputParamDialog::showEvent(QShowEvent* e) {
  CVeyraCenteredResizingDialog::showEvent(e);
  handlerGuard("OutputParamDialog", __LINE__, [this] { lendPreprocessor(true); });
}

// The preview is taken back before the base class handles the hiding, the reverse of the order in
// showEvent.
void COutputParamDialog::hideEvent(QHideEvent* e) {
  handlerGuard("OutputParamDialog", __LINE__, [this] { lendPreprocessor(false); });
  CVeyraCenteredResizingDialog::hideEvent(e);
}

void COutputParamDialog::DisplayModeChanged() {
  if (isVisible()) raster_->RefreshDisplay();
}

// Hiding a visible window runs hideEvent at once, so the preview has been withdrawn by the time
// screen 0 is selected. The design's observers are then told just when the dot size display is on.
void COutputParamDialog::closeWindow() {
  if (screens_) screens_->RevokeDragDrop();
  hide();
  SelectScreen(0, requested_, false);
  if (design_) {
    _EDisplayMode display{};
    VEYRA_CHECK(design_->GetDisplayMode(&display), design_.Get());
    const ComPtr<IObserving> observers = design_.As<IObserving>();
    if (display == DisplayMode_Dotsize && observers)
      VEYRA_CHECK(observers->InformObservers(ObserverEvent_UpdateForBrevannic, nullptr, 0), observers.Get());
  }
}

// Reached when the window is closed as a window rather than by its button. Qt hides it afterwards
// if the event is accepted, so there is no hide() here.
void COutputParamDialog::closeEvent(QCloseEvent* e) {
  handlerGuard("OutputParamDialog", __LINE__, [this] { SelectScreen(0, requested_, false); });
  CVeyraCenteredResizingDialog::closeEvent(e);
}

// Order matters: observers go first so that no new events are queued, and the preview is taken
// back while pipeline_ is still set, as lendPreprocessor does nothing without it. Running that
// step as best effort lets the pointers be cleared even if the pipeline refuses.
void COutputParamDialog::ReleaseAll() {
  observe(false);
  releaseScreenList();
  if (output_) output_->ReleasePattern();
  if (flexo_) flexo_->ReleasePattern();
  if (raster_) raster_->ReleasePattern();
  bestEffort("OutputParamDialog", __LINE__, QStringLiteral("taking the preview back"),
             [this] { lendPreprocessor(false); });
  pipeline_ = nullptr;
  design_ = nullptr;
  callback_ = nullptr;
  pluginObserving_ = nullptr;
}

void COutputParamDialog::engravingModeSelected(_EEngravingMode mode) {
  engraving_ = mode;
  if (preProcessing_) refreshPreProcessingChoices();
}

// With a device that does both types, the window changes over to finite output and reloads. With a
// fixed endless device the wanted type equals the one shown, so the list is merely set back to it.
void COutputParamDialog::sleeveOnPlateForEndless() {
  if (tabType_ == TypeOfOutputDevice_NoneEndless) return;
  const _ETypeOfOutputDevice wanted =
      deviceType_ == TypeOfOutputDevice_Both ? TypeOfOutputDevice_NoneEndless : tabType_;
  comboType_ = wanted;
  device_->SetCurSel(int(wanted));
  if (wanted != tabType_) showType(wanted);
}

void COutputParamDialog::reliefDepthChanged(double depth) { output_->SetEngravingDepthLimit(depth); }

void COutputParamDialog::rasterResolutionChanged(double resX) {
  if (!design_) return;
  output_->OutputResolutionChanged(resX);
  flexo_->RefreshPlateauMinimum();
}

// With no selection the index is -1, which is raised to 0 and so means no pre-processing.
_EProductionPreProcessing COutputParamDialog::productionPreProcessing() const {
  return preProcessing_ ? static_cast<_EProductionPreProcessing>(std::max(0, preProcessing_->GetCurSel()))
                        : ProductionPreProcessing_None;
}

// The raster data page's resolutions; the design's own before a screen is shown.
double COutputParamDialog::rasterResolutionX() const {
  if (raster_ && screen_ > 0) return raster_->value(CRasterDataDialogEngraver::ResX);
  double r = 0;
  ComPtr<IRawData> raw;
  if (design_ && SUCCEEDED(design_->GetRawData(raw.ReleaseAndGetAddressOf())) && raw) raw->GetResX(&r);
  return r;
}

double COutputParamDialog::rasterResolutionY() const {
  if (raster_ && screen_ > 0) return raster_->value(CRasterDataDialogEngraver::ResY);
  double r = 0;
  ComPtr<IRawData> raw;
  if (design_ && SUCCEEDED(design_->GetRawData(raw.ReleaseAndGetAddressOf())) && raw) raw->GetResY(&r);
  return r;
}

}  // namespace veyra::outputparams
