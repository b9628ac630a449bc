// The production calibration of the output parameter window: the tree of customers and their
// calibrations, loading one into the pages, the check of the shown values against it, the
// state icon (blinking in CAM mode while they differ), detaching and the list of differences.
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include "document/designdata/screens/production_calibration.h"
#include "framework/catching.h"
#include "framework/format_values.h"
#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/screen_info.h"
#include "framework/observer_events.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "plugins/outputparams/dialogs/check_dialogs.h"
#include "plugins/outputparams/dialogs/flexo_detail_dialog.h"
#include "plugins/outputparams/dialogs/output_detail_dialog.h"
#include "plugins/outputparams/dialogs/output_param_dialog.h"
#include "plugins/outputparams/dialogs/raster_data_dialog.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/user_messages.h"
#include "ui/selection/calibration_dialogs.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/two_level_tree.h"

namespace veyra::outputparams {
namespace {

// The error number that the calibration reads below let pass: tolerating() then yields false and
// the calibration counts as missing.
constexpr int kCalibrationNotFound = 29;
constexpr int kWrongDevice = 57, kMissingTitle = 65, kMissingText = 151;
constexpr int kMatchesTip = 171, kDiffersTip = 172, kCheckedText = 386, kUncheckedText = 387;
// Interval between two colour changes, so a full blink from red to pale and back takes 800 ms.
constexpr int kBlinkMs = 400;
// Bits of the differences the window does not count.
constexpr std::uint64_t kIgnored = (1ull << 2) | (1ull << 18) | (1ull << 28);

// Keeps a message usable when the text resource has no entry under the number: the translated
// fallback takes its place.
QString textOr(int number, const QString& fallback) {
  const QString t = dialogs::textOf(number);
  return t.isEmpty() ? fallback : t;
}

}  // namespace

QString missingCalibrationText(QString text, const QString& name) {
  if (text.indexOf(u'%', 1) > 0) text.remove(std::max<qsizetype>(0, text.lastIndexOf(u'%') - 1), 4);
  return formatValues(text, {name}).left(1024);
}

// Draws the state as a coloured dot: green for Matches, red for Differs, grey otherwise. The blink
// phase changes the picture only for Differs, where true gives the pale red.
QPixmap COutputParamDialog::statePicture(CalibrationState state, bool blink) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor colour = state == CalibrationState::Matches   ? QColor(40, 160, 60)
                        : state == CalibrationState::Differs ? (blink ? QColor(250, 200, 200) : QColor(210, 40, 40))
                                                             : QColor(150, 150, 150);
  painter.setBrush(colour);
  painter.setPen(colour.darker(130));
  // The circle spans 1.5 to 14.5, so with its one pixel wide outline it covers 1 to 15 and stays
  // inside the 16 pixel picture.
  painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  return p;
}

// Rebuilds the tree from scratch and selects the current names again, since clear() drops the
// selection. Without a calibrator the tree stays empty. The signal blocker and suppressTree_
// together keep the rebuild from being taken for a pick by the user, and the scope exit lowers the
// flag even if filling throws.
void COutputParamDialog::FillCalibrationTree() {
  const QSignalBlocker quiet(tree_);
  suppressTree_ = true;
  const ScopeExit unsuppress([this] { suppressTree_ = false; });
  tree_->clear();
  ComPtr<ICalibrator> calibrator;
  DllGetCalibrator(calibrator.ReleaseAndGetAddressOf());
  if (calibrator) selection::fillCalibrationTree(*tree_);
  if (!customer.isEmpty()) tree_->SelectChildItemData(customer, calibration);
}

// Takes over the tree's selection as the window's names. The names are stored before the
// completeness test, so a selection that lacks one of them changes the members but loads nothing
// and leaves the state icon as it was.
void COutputParamDialog::calibrationPicked() {
  if (suppressTree_) return;
  QString c, n;
  tree_->GetSelectedItemData(c, n);
  customer = c, calibration = n;
  if (customer.isEmpty() || calibration.isEmpty()) return;
  LoadCalibration(customer, calibration);
  RefreshCalibrationState();
  // LoadCalibration may have refused the calibration and emptied the names, so the tree is brought
  // back in line with what is now set.
  selectCalibrationInTree();
}

// Moves the tree's selection to the current names, or clears it without a customer. suppressTree_
// makes calibrationPicked ignore the change, which would otherwise load the calibration again.
void COutputParamDialog::selectCalibrationInTree() {
  const QSignalBlocker quiet(tree_);
  suppressTree_ = true;
  if (customer.isEmpty())
    tree_->clearSelection();
  else
    tree_->SelectChildItemData(customer, calibration);
  suppressTree_ = false;
}

// Stores the names first, so they hold even when there is no screen, a name is empty or no
// calibration source is published and nothing is loaded. Otherwise it reads both records, hands
// them to takeCalibration and reports one change to the observers, also after a missing or refused
// calibration. An exception skips that report, but the scope exit still ends the loading state.
void COutputParamDialog::LoadCalibration(const QString& c, const QString& n) {
  customer = c, calibration = n;
  if (screen_ <= 0 || customer.isEmpty() || calibration.isEmpty()) return;
  const std::shared_ptr<designdata::CalibrationSource> source = designdata::publishedCalibrations();
  if (!source) return;
  loading_ = true;
  const auto done = [this] {
    loading_ = false;
    if (pluginObserving_)
      VEYRA_CHECK(pluginObserving_->InformObservers(ObserverEvent_CAMGUIBrevannicChanged, nullptr, 0),
                  pluginObserving_);
  };
  {
    // A failure anywhere below leaves the window no more loading.
    const ScopeExit notLoading([this] { loading_ = false; });
    designdata::CalibrationRaster raster;
    designdata::CalibrationOutput output;
    // Both records are read before a page is touched, so a calibration with either one missing
    // leaves the pages unchanged.
    const bool found = tolerating(kCalibrationNotFound, [&] {
      raster = source->raster(customer, calibration);
      output = source->output(customer, calibration);
    });
    if (!found) {
      // Loading must end before the message below opens, because a modal dialog runs its own event
      // loop while this function waits.
      loading_ = false;
      RefreshCalibrationState();
      // RefreshCalibrationState returns early without a design and then keeps the old result,
      // hence the explicit reset.
      noDifferences_ = false;
      dialogs::askCustom(textOr(kMissingTitle, tr("Production calibration")),
                         missingCalibrationText(
                             textOr(kMissingText, tr("The production calibration %s does not exist.")), calibration),
                         0x40 /* information */);
      done();
      return;
    }
    takeCalibration(raster, output);
  }
  done();
}

// Rejects a calibration made for another device type: warns, drops the names, and brings the icon
// and the tree in line with having none.
void COutputParamDialog::refuseCalibration() {
  dialogs::showWarning(kWrongDevice);
  customer.clear(), calibration.clear();
  loading_ = false;
  RefreshCalibrationState();
  selectCalibrationInTree();
}

// Copies the calibration into the window's controls and pages. Both device checks come before the
// first page is written. After that the order matters: device type, material, position, head
// values, flexo values, and Refresh at the end.
void COutputParamDialog::takeCalibration(const designdata::CalibrationRaster& raster,
                                         const designdata::CalibrationOutput& output) {
  const auto type = output.device == 0 ? TypeOfOutputDevice_NoneEndless : TypeOfOutputDevice_Endless;
  // In CAM mode the caller may have asked for one device type, and only Both accepts either.
  // Device 0 is the finite type and any other number the endless one.
  if (mode_ == eCAMMode && requested_ != TypeOfOutputDevice_Both && type != requested_) return refuseCalibration();
  tabType_ = type;
  refreshDeviceList(false);
  if (deviceType_ != TypeOfOutputDevice_Both && deviceType_ != type) return refuseCalibration();
  comboType_ = type;
  device_->SetCurSel(int(type));
  preProcessing_->SetCurSel(int(output.preProcessing));
  approved_ = output.approved;
  CalibrationRasterValues r;
  r.size = float(raster.size), r.angle = float(raster.angle), r.level = float(raster.level);
  r.mode = raster.mode, r.correction = raster.correction, r.dotFile = raster.dotFile;
  r.formFactor = raster.formFactor;
  // Clamping comes before the narrowing, as converting a double outside the byte's range is
  // undefined: 300 becomes 255 and -4 becomes 0.
  r.minDot = static_cast<unsigned char>(std::clamp(raster.minDeviation, 0.0, 255.0));
  r.maxDot = static_cast<unsigned char>(std::clamp(raster.maxDeviation, 0.0, 255.0));
  r.resX = output.hres, r.resY = output.vres;
  r.curve = raster.curve;
  raster_->SetFromCalibration(r);
  // Provisional, as nothing has been compared yet; calibrationPicked runs the real check right
  // after loading.
  noDifferences_ = true;
  // Raised before the output and flexo pages are filled and lowered after the last Refresh; the
  // single report for the whole load comes from LoadCalibration.
  output_->notificationsSuppressed = flexo_->notificationsSuppressed = true;
  // The reload has to precede the calibration's values, otherwise the screen's stored values would
  // replace them.
  output_->SetDeviceType(type, true, false);
  flexo_->SetDeviceType(type, true, false);
  raster_->SetDeviceType(type, false, false);
  MaterialSettings m;
  m.engravingMode = output.engravingMode, m.printMedium = output.printMedium, m.screenType = output.screenType;
  m.mesh = output.mesh, m.material = output.printMaterial, m.thickness = float(output.thickness);
  // Material goes in ahead of the head values because power and depth are coupled through it; the
  // calibration's own power and depth then have the last word.
  output_->ApplyMaterialSettings(m);
  engraving_ = output.engravingMode;
  refreshPreProcessingChoices();
  // Without this flag the calibration does not fix position and size, and the page keeps its own.
  // lockByApproval uses the same flag to lock that group.
  if (output.useOutputParameter)
    output_->ApplyPositionAndSize(float(output.begin), float(output.beginY), float(output.width), float(output.height));
  HeadSettings head;
  head.circumference = float(output.circumference), head.outputMode = output.outputMode;
  head.speed = float(output.speed), head.focus = float(output.focus), head.power = float(output.power);
  head.engravingDepth = float(output.depth), head.pulseLength = float(output.pulseLength);
  // Says which head values hold, in the bits of HeadSettings: 0x0A, for example, is bit 1 and bit
  // 3, so only speed and power count.
  head.validFlags = output.detailsFlags;
  output_->ApplyHeadSettings(head);
  flexo_->SetValues(
      {output.flexo[0], output.flexo[1], output.flexo[2], output.flexo[3], output.flexo[4], output.flexo[5]});
  output_->Refresh();
  output_->notificationsSuppressed = flexo_->notificationsSuppressed = false;
}

// The shown values against the named calibration: the differences the database finds.
void COutputParamDialog::CheckCalibration() {
  // Without a design the results of the previous check stay in force.
  if (!design_) return;
  // Kept for ShowModifiedDetails, which names the calibration that was checked even if the current
  // names have changed since.
  lastCustomer_ = customer, lastCalibration_ = calibration;
  ComPtr<ICalibrator> calibrator;
  DllGetCalibrator(calibrator.ReleaseAndGetAddressOf());
  const std::shared_ptr<designdata::CalibrationSource> source = designdata::publishedCalibrations();
  std::uint64_t flags = 0;
  // A missing calibrator, a missing source and a calibration that cannot be found all take the
  // same path below.
  const bool found = calibrator && source && tolerating(kCalibrationNotFound, [&] {
                       const designdata::CalibrationRaster raster = source->raster(customer, calibration);
                       const designdata::CalibrationOutput output = source->output(customer, calibration);
                       flags = validityOf(calibrator.Get(), raster, output);
                     });
  if (!found) {
    noNames_ = customer.isEmpty() && calibration.isEmpty();
    checkDone_ = noDifferences_ = false;
    // Not a real difference bit: a non-zero value lets ShowModifiedDetails open, and checkDone_
    // being false selects the text for an unchecked calibration.
    differences_ = 1;
    return;
  }
  // Ignored bits alone still count as a match: 0x4 (bit 2) becomes 0, while 0x5 leaves 1 and
  // differs.
  differences_ = flags & ~kIgnored;
  noDifferences_ = differences_ == 0;
  checkDone_ = true;
  noNames_ = false;
}

// Collects the values from the pages and has the calibrator compare them with the named
// calibration. Deviations, densities, curve, useOutputParameter and detailsFlags are passed from
// the calibration itself, so edits in the pages do not reach the comparison through them.
std::uint64_t COutputParamDialog::validityOf(ICalibrator* calibrator, const designdata::CalibrationRaster& raster,
                                             const designdata::CalibrationOutput& c) const {
  _SimpleBrevannicStruct o;
  _SimpleRasterParameterStruct r;
  CollectOutput(o);
  CollectRaster(r);
  const _EProductionPreProcessing p = productionPreProcessing();
  // The raster page's resolution counts only if the pre-processing rasterizes and one of the
  // on-the-fly switches is set; otherwise the output page supplies it.
  const bool rastered =
      (p == ProductionPreProcessing_Rasterize || p == ProductionPreProcessing_Rasterize_DotGenerate) &&
      (onFly_ || onFlyAM_);
  const double resForSize = rastered ? raster_->value(CRasterDataDialogEngraver::ResX) : output_->outputResolution();
  const auto byte = [](double v) { return static_cast<unsigned char>(std::clamp(v, 0.0, 255.0)); };
  std::vector<unsigned short> curve(raster.curve.begin(), raster.curve.end());
  const QString material = o.bstrPrintMaterial.isEmpty() ? QStringLiteral(" ") : o.bstrPrintMaterial;
  unsigned long long flags = 0;
  VEYRA_CHECK(
      calibrator->GetValidityFlags(
          customer, calibration, QString(), r.eScreenType, comboType_, deviceName, r.usMesh, float(r.dbRasterAngle),
          float(r.dbRasterSize), r.eRasterMode, r.eRasterCorrection, float(r.dbRasterLevel), float(r.dbFormFactor),
          r.bstrDotFilename, float(r.dbHRes), float(r.dbVRes), approved_ ? 1 : 0, byte(raster.minDeviation),
          byte(raster.maxDeviation), byte(raster.minDensity), byte(raster.maxDensity),
          curve.empty() ? nullptr : curve.data(), unsigned(curve.size()), c.useOutputParameter ? 1 : 0,
          float(o.dbWidth), float(o.dbHeight), float(o.dbStartX), float(o.dbStartY), float(o.dbCircumference),
          o.eOutputMode, float(o.dbSpeed), float(o.dbFocus), float(o.dbPower), float(o.dbEngravingDepth),
          float(o.dbPulselength), float(o.dbFlexoDepth), float(o.dbFlexoFirstStep), float(o.dbFlexoPlateau),
          float(o.dbFlexoAngle), float(o.dbFlexoDistortionX), float(o.dbFlexoDistortionY), c.detailsFlags, material,
          float(o.dbThickness), o.eEngravingMode, o.ePrintMediumMode, &flags, p, resForSize, 0, 0),
      calibrator);
  return flags;
}

// Runs the check and derives icon, tooltip, details button and locks from it. Without a design or
// a screen everything stays as it is.
void COutputParamDialog::RefreshCalibrationState() {
  if (!design_ || screen_ <= 0) return;
  CheckCalibration();
  // Blinking starts afresh from the new result, and a pause noted by EnableSyncTimer is forgotten,
  // so a later resume cannot restart blinking for an outdated state.
  if (syncTimer_->isActive()) syncTimer_->stop();
  timerPending_ = false;
  const bool names = !customer.isEmpty() && !calibration.isEmpty();
  if (noDifferences_) {
    state_ = CalibrationState::Matches;
    // On a match the button remains only for the screen's own flags, which ShowModifiedDetails
    // lists as well.
    details_->setVisible(screenFlags_ != 0);
  } else if (names) {
    state_ = CalibrationState::Differs;
    details_->setVisible(true);
    if (mode_ == eCAMMode && !syncTimer_->isActive()) syncTimer_->start(kBlinkMs);
  } else {
    state_ = CalibrationState::None;
    details_->setVisible(screenFlags_ != 0);
  }
  stateIcon_->setPixmap(statePicture(state_, false));
  stateIcon_->setToolTip(state_ == CalibrationState::Matches ? textOr(kMatchesTip, tr("The calibration matches"))
                                                             : textOr(kDiffersTip, tr("The calibration differs")));
  details_->setEnabled(enabled_);
  // The device type can be chosen only if the window is enabled, the values are not approved and
  // the device supports both types.
  device_->setEnabled(enabled_ && !approved_ && deviceType_ == TypeOfOutputDevice_Both);
  lockByApproval();
}

// Approved values: what the calibration fixes stays locked.
void COutputParamDialog::lockByApproval() {
  if (!enabled_ || !approved_) return;
  const std::shared_ptr<designdata::CalibrationSource> source = designdata::publishedCalibrations();
  designdata::CalibrationOutput c;
  if (!source || !tolerating(kCalibrationNotFound, [&] { c = source->output(customer, calibration); })) return;
  // Value 1 locks the raster page, 2 the flexo page and 3 both; with any other value both are
  // enabled.
  const int p = int(c.preProcessing);
  raster_->Enable(!(p == 1 || p == 3));
  flexo_->Enable(!(p == 2 || p == 3));
  // The groups' flags are the complement of what the calibration fixes: detailsFlags 0x0A gives
  // 0xF5, so speed and power are locked and the other head values stay open.
  output_->EnableGroups(true, true, !c.useOutputParameter, enable::All & ~c.detailsFlags);
}

// Pauses and resumes the blinking. A pause is noted only if the timer was running, so resuming
// does nothing when there was no blinking before. While paused, the icon shows steady red.
void COutputParamDialog::EnableSyncTimer(bool start) {
  if (!start && syncTimer_->isActive()) {
    syncTimer_->stop();
    timerPending_ = true;
    stateIcon_->setPixmap(statePicture(CalibrationState::Differs, false));
  } else if (start && timerPending_ && mode_ == eCAMMode) {
    syncTimer_->start(kBlinkMs);
    timerPending_ = false;
  }
}

void COutputParamDialog::blink() {
  blink_ = !blink_;
  stateIcon_->setPixmap(statePicture(CalibrationState::Differs, blink_));
}

// Drops the link to the calibration and its approval but leaves the values in the pages. The names
// are cleared before the observers are told, so one that reads them back finds none.
void COutputParamDialog::DetachCalibration() {
  if (customer.isEmpty() || calibration.isEmpty()) return;
  customer.clear(), calibration.clear();
  approved_ = false;
  if (pluginObserving_)
    VEYRA_CHECK(pluginObserving_->InformObservers(ObserverEvent_CAMGUIBrevannicChanged, nullptr, 0), pluginObserving_);
  RefreshCalibrationState();
  // Keeps the cleared selection from coming back as a pick.
  const QSignalBlocker quiet(tree_);
  tree_->clearSelection();
}

void COutputParamDialog::stateMenu(const QPoint& at) {
  QMenu menu(this);
  QAction* detach = menu.addAction(tr("Detach the calibration"));
  detach->setObjectName(QStringLiteral("32768"));
  detach->setEnabled(!customer.isEmpty() && !calibration.isEmpty());
  // exec() returns null when the menu is dismissed, which never equals the action, so nothing is
  // detached then.
  if (menu.exec(at) == detach) DetachCalibration();
}

// Opens the list of differences if the calibration check or the screen's flags have something to
// show.
void COutputParamDialog::ShowModifiedDetails() {
  if (!differences_ && !screenFlags_) return;
  QString first;
  if (differences_) {
    first = checkDone_ ? dialogs::textOf(kCheckedText) : dialogs::textOf(kUncheckedText);
    // The check could not be made although a name was set: line breaks and # are stripped from the
    // text and the names checked last are appended on their own line, as in "C1 - K7", followed by
    // a closing #.
    if (!checkDone_ && !noNames_) {
      first.remove(u'\n').remove(u'#');
      first += formatValues(QStringLiteral("\n%s - %s\n#"), {lastCustomer_, lastCalibration_});
    }
  }
  CCheckResultDialog dialog(first, differences_, dialogs::textOf(kCheckedText), screenFlags_, this);
  dialog.exec();
}

}  // namespace veyra::outputparams
