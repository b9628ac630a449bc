// The simulation window's values: the printer, resolution and spot size lists, the check
// against the stored process, and loading the screen's or a process's values.
#include <QComboBox>
#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/simulator_access.h"
#include "framework/interfaces/text_manager.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "platform/memory.h"
#include "plugins/outputparams/simulation/simulation_parameter_dialog.h"
#include "plugins/outputparams/simulation/simulation_printers.h"
#include "plugins/outputparams/simulation/simulation_rules.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/unitproxy/unit_proxy.h"
#include "ui/dialogs/user_messages.h"

namespace veyra::outputparams {
namespace {

constexpr int kMillimetreText = 52, kInchText = 53, kMatchText = 351, kNoMatchText = 352;
constexpr int kPrinterMissingWarning = 43;
constexpr double kHighResolution = 360;
const QString kNoName = QStringLiteral("----------");

// Warning 43 with the printer it is about, as the display mode tells it.
void warnPrinterMissing(const QString& whose, const QString& printer, double resolution) {
  const QString text = QStringLiteral(
                           "%1 simulation printer \"%2\" at %3 dpi is not installed here, or it does not print at "
                           "that resolution: the window shows the first installed printer. (Warning %4)")
                           .arg(whose, printer.trimmed())
                           .arg(resolution)
                           .arg(kPrinterMissingWarning);
  dialogs::askCustom(dialogs::textOf(64), text, MB_ICONWARNING, IDOK);
}

QStringList entriesOf(const QComboBox* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
  return out;
}

}  // namespace

// The result of the call is not checked: a null pointer stands for no store, and the callers here
// then treat the process as not existing.
ComPtr<ISimulatorAccess> CSimulationParameterDialog::store() const {
  ComPtr<ISimulatorAccess> s;
  DllGetSimulatorAccess(s.ReleaseAndGetAddressOf());
  return s;
}

// Without a unit proxy the mode is 0, which ShowUnit labels as millimetres.
short CSimulationParameterDialog::unitMode() const {
  short mode = 0;
  if (unitProxy_) VEYRA_CHECK(unitProxy_->GetUnitMode(&mode), static_cast<IUnitProxy*>(unitProxy_));
  return mode;
}

// The entries of the resolution list and resolutionValues_ run in parallel, so the list index
// picks the number. No selection gives 0.
double CSimulationParameterDialog::selectedResolution() const {
  const int i = resolutions_->currentIndex();
  return i >= 0 && size_t(i) < resolutionValues_.size() ? double(resolutionValues_[size_t(i)]) : 0.0;
}

// The factor counts from 1 and the list from 0: the first entry is factor 1. Loading takes the
// same step back, factor 3 becoming index 2.
int CSimulationParameterDialog::spotSizeFactor() const { return spots_->currentIndex() + 1; }

void CSimulationParameterDialog::FillPrinters() {
  IPrinterMgr* printers = simulationPrinterManager();
  const QStringList names = printerNames(printers);
  printers_->clear();
  printers_->addItems(names);
  printerCount_ = unsigned(names.size());
  int last = -1;
  if (printers) VEYRA_CHECK(printers->GetLastUsedPrinter(&last), printers);
  // Without a last used printer the first one is taken. With no printers at all, -1 goes on to
  // SelectPrinter, which shows an empty resolution.
  if (last < 0 && printerCount_ > 0) last = 0;
  SelectPrinter(last, true);
}

void CSimulationParameterDialog::SelectPrinter(int index, bool selectLast) {
  // The cast turns -1 into a huge number, so one comparison catches negative and too large
  // indexes. The single blank entry with value 0 keeps the list and resolutionValues_ equally
  // long.
  if (unsigned(index) >= printerCount_) {
    resolutionValues_ = {0};
    resolutions_->clear();
    resolutions_->addItem(QString());
    resolutions_->setCurrentIndex(0);
    FillSpotSizes(0);
    return;
  }
  printers_->setCurrentIndex(index);
  printerName_ = printers_->itemText(index);
  ComPtr<IPrinter> printer;
  if (IPrinterMgr* printers = simulationPrinterManager())
    VEYRA_CHECK(printers->GetPrinterObj(unsigned(index), printer.ReleaseAndGetAddressOf()), printers);
  resolutionValues_ = simulationResolutions(printer.Get(), printerName_);
  resolutions_->clear();
  for (const unsigned short r : resolutionValues_) resolutions_->addItem(QString::asprintf("%d", int(r)));
  // With selectLast the highest index is chosen and checked at once. Otherwise the caller picks
  // the resolution and runs resolutionChosen itself, as both loading methods do after
  // selectStoredPrinter.
  if (selectLast) {
    resolutions_->setCurrentIndex(resolutions_->count() - 1);
    resolutionChosen();
  }
}

void CSimulationParameterDialog::FillSpotSizes(double resolution) {
  // The position has to be read before clear() loses it. It is then fitted to the new list:
  // position 4 in a list of three becomes 2, and no selection becomes 0.
  const int kept = spots_->currentIndex();
  spots_->clear();
  spots_->addItems(spotSizeTexts(resolution, unitMode()));
  if (spots_->count() > 0) spots_->setCurrentIndex(std::clamp(kept, 0, spots_->count() - 1));
}

void CSimulationParameterDialog::ShowUnit() {
  const short mode = unitMode();
  unit_->setText(mode == 0 ? dialogs::textOf(kMillimetreText) : mode == 1 ? dialogs::textOf(kInchText) : QString());
  // The spot size texts depend on the unit, so they are rebuilt with the label.
  if (resolutions_->currentIndex() >= 0) FillSpotSizes(selectedResolution());
}

void CSimulationParameterDialog::printerChosen(int index) {
  SelectPrinter(index, true);
  // SelectPrinter marks and checks too, through resolutionChosen, but returns before that when the
  // index is out of range.
  modified_ = true;
  CheckAgainstProcess();
}

void CSimulationParameterDialog::resolutionChosen() {
  const double r = selectedResolution();
  FillSpotSizes(r);
  // The limit itself gives no hint: 360 stays silent, 361 shows it.
  highResolution_->setText(r > kHighResolution ? tr("Simulations above 360 dpi take long to show.") : QString());
  modified_ = true;
  CheckAgainstProcess();
}

void CSimulationParameterDialog::spotSizeChosen() {
  FillSpotSizes(selectedResolution());
  modified_ = true;
  CheckAgainstProcess();
}

// Compares what the window shows with the stored process of the loaded names, then updates the
// differences button, the status picture and the simulation. Changes on this window and on the
// contour page end up here, and nothing happens until both the raster and the contour page exist.
void CSimulationParameterDialog::CheckAgainstProcess() {
  if (!raster_ || !contour_) return;
  const SimulationProcessValues v = CurrentValues();
  const _SimpleSimulationParameterStruct& s = v.values;
  flags_ = 0;
  exists_ = false;
  const ComPtr<ISimulatorAccess> simulations = store();
  char exists = 0;
  if (simulations) VEYRA_CHECK(simulations->SimulationExists(customer_, simulation_, &exists), simulations.Get());
  exists_ = exists != 0;
  if (exists_) {
    // Converting a double outside the range of unsigned char is undefined, so the level is clamped
    // first: 300 becomes 255 and -3 becomes 0.
    const auto level = static_cast<unsigned char>(std::clamp(s.dbSimRasterLevel, 0.0, 255.0));
    VEYRA_CHECK(
        simulations->GetValidityFlags(customer_, simulation_, QString(), printerName_, QString(),
                                      float(s.dbSimRasterAngle), float(s.dbSimRasterLines), s.eSimRasterMode, level,
                                      float(selectedResolution()), spotSizeFactor(), approved_, s.boSimStructure,
                                      s.inSimRandomLow, s.inSimRandomHigh, s.boSimContour, float(s.dbSimContourValue),
                                      s.graph.empty() ? nullptr : s.graph.data(), unsigned(s.graph.size()), &flags_),
        simulations.Get());
  } else {
    // A process that is not stored counts as different, which shows the differences button and
    // rules out a match.
    flags_ = 1;
    // The first call clears the tree selection but also blanks the two labels; the second writes
    // the names back without touching the tree. In the other order the labels would end up as
    // dashes.
    ShowNames(QString(), QString(), true);
    ShowNames(customer_, simulation_, false);
  }
  differences_->setVisible(flags_ != 0);
  // Zero flags are not enough for a match: both names must be set and the process must be in the
  // store.
  SetStatus(!customer_.isEmpty() && !simulation_.isEmpty() && exists_ && flags_ == 0);
  ScheduleSimulationUpdate();
}

void CSimulationParameterDialog::CheckAgainstProcessQuietly() {
  // The earlier state is put back rather than plain true, so a call made while handling is already
  // off leaves it off.
  const bool was = changeHandling_;
  changeHandling_ = false;
  CheckAgainstProcess();
  changeHandling_ = was;
}

void CSimulationParameterDialog::SetStatus(bool match) {
  match_ = match;
  status_->setPixmap(match ? matchPicture_ : noMatchPicture_);
  status_->setToolTip(dialogs::textOf(match ? kMatchText : kNoMatchText));
}

void CSimulationParameterDialog::ShowNames(const QString& customer, const QString& simulation, bool treeSelection) {
  customerName_->setText(customer.isEmpty() ? kNoName : customer);
  simulationName_->setText(simulation.isEmpty() ? kNoName : simulation);
  // With treeSelection false just the labels change. Otherwise the tree follows, and names that
  // are empty or not found there clear its selection.
  if (!treeSelection || !library_) return;
  if (customer.isEmpty() || simulation.isEmpty() || !library_->SelectProcess(customer, simulation))
    library_->ClearSelection();
}

// Exact names first: a stored "HP" is not "HP-old", nor 72 dpi 720. Where the stored entry is
// not here (or only its beginning is), the first printer and the last resolution stand in,
// and the warning says so.
bool CSimulationParameterDialog::selectStoredPrinter(const QString& printer, double resolution) {
  // Tells whether the stored printer or resolution had to be replaced. An empty printer name
  // reports no mismatch, even though the first printer is shown for it.
  bool mismatch = false;
  const EntryMatch p = matchEntry(entriesOf(printers_), printer);
  int index = p.index;
  if (index < 0) index = 0;
  if (!p.exact && !printer.isEmpty()) mismatch = true;
  // This refills the resolution list for the chosen printer, so it has to come before the stored
  // resolution is looked up in that list.
  SelectPrinter(index, false);
  if (unsigned(index) < printerCount_) printerName_ = printers_->itemText(index);
  // Written in the same whole-number form as the list entries, since the match is made on text:
  // 720.0 is looked up as "720".
  const EntryMatch r = matchEntry(entriesOf(resolutions_), QString::asprintf("%d", int(resolution)));
  resolutions_->setCurrentIndex(r.index >= 0 ? r.index : resolutions_->count() - 1);
  if (!r.exact && !printer.isEmpty()) mismatch = true;
  return mismatch;
}

void CSimulationParameterDialog::ReloadQuietly() {
  changeHandling_ = false;
  // Handling comes back on however ReloadFromDesign ends, also when it leaves by an exception.
  const ScopeExit handleChanges([this]() noexcept { changeHandling_ = true; });
  ReloadFromDesign();
}

void CSimulationParameterDialog::ReloadFromDesign() {
  // Without a design or a positive screen number the window keeps what it shows.
  if (!design_ || screen_ <= 0) return;
  const auto s = static_cast<unsigned short>(screen_);
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(design_->GetScreenInfo(info.ReleaseAndGetAddressOf()), design_.Get());
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(design_->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design_.Get());
  const StoredSimulationGraph graph = readStoredSimulationGraph(info.Get(), s);
  QString printer;
  double resolution = 0;
  int factor = 1;
  VEYRA_CHECK(header->GetPrinterDriverName(&printer, &resolution, &factor), header.Get());
  VEYRA_CHECK(info->GetSimulationName(s, &customer_, &simulation_), info.Get());
  RasterSimulationValues v;
  double angle = 0, lines = 0, level = 0;
  VEYRA_CHECK(
      info->GetRasterSimulationParameter(s, &v.structure, &angle, &lines, &v.mode, &level, &v.randomLow, &v.randomHigh),
      info.Get());
  v.angle = float(angle), v.size = float(lines), v.level = float(level);
  char contour = 0;
  double widening = 0;
  VEYRA_CHECK(info->GetContourSimulationParameter(s, &contour, &widening), info.Get());

  const ComPtr<ISimulatorAccess> simulations = store();
  char exists = 0;
  if (simulations) VEYRA_CHECK(simulations->SimulationExists(customer_, simulation_, &exists), simulations.Get());
  // The tree follows only if the process is stored; a design may carry names that the store does
  // not have.
  ShowNames(customer_, simulation_, exists != 0);
  raster_->SetValues(v);
  raster_->LoadGraph(graph.values.get(), graph.size, 4095, graph.spline.get(), graph.points);
  contour_->SetValues(contour, widening);
  // Printer and resolution together form the key, as in "HP@720". Reloading the same design does
  // not repeat the warning, while a match clears the key, so a later mismatch warns again.
  const QString stored = printer + u'@' + QString::number(resolution);
  if (selectStoredPrinter(printer, resolution)) {
    if (stored != warnedPrinter_) warnPrinterMissing(QStringLiteral("The design's"), printer, resolution);
    warnedPrinter_ = stored;
  } else {
    warnedPrinter_.clear();
  }
  spots_->setCurrentIndex(factor < 1 ? 0 : factor - 1);
  // Run after the spot size is set, since it rebuilds that list and keeps the position. It also
  // marks the window as modified, which is why ClearModified comes last.
  resolutionChosen();
  ClearModified();
}

// Fills the window from a stored process with change handling off, so that setting the controls
// one by one does not count as the user's change.
void CSimulationParameterDialog::ShowProcessValues(const QString& customer, const QString& simulation,
                                                   const SimulationProcessValues& stored) {
  changeHandling_ = false;
  approved_ = stored.approved;
  SetLoadedNames(customer, simulation);
  const _SimpleSimulationParameterStruct& s = stored.values;
  RasterSimulationValues v;
  v.mode = s.eSimRasterMode;
  v.level = float(s.dbSimRasterLevel), v.size = float(s.dbSimRasterLines), v.angle = float(s.dbSimRasterAngle);
  v.structure = s.boSimStructure, v.randomLow = s.inSimRandomLow, v.randomHigh = s.inSimRandomHigh;
  raster_->SetValues(v);
  raster_->LoadGraph(s.graph.empty() ? nullptr : s.graph.data(), int(s.graph.size()), 4095, nullptr, 0);
  contour_->SetValues(s.boSimContour, s.dbSimContourValue);
  const bool mismatch =
      selectStoredPrinter(stored.printer.isEmpty() ? QStringLiteral(" ") : stored.printer, stored.resolution);
  if (mismatch) {
    warnPrinterMissing(QStringLiteral("The simulation process's"), stored.printer, stored.resolution);
    SetStatus(false);
    // With another printer shown, the window no longer stands for this process. The names are
    // dropped, so the check in resolutionChosen cannot report a match.
    SetLoadedNames(QString(), QString());
  } else {
    SetStatus(true);
  }
  // Uses the members and not the parameters: after a mismatch they are empty, which shows dashes
  // and clears the tree selection.
  ShowNames(customer_, simulation_, true);
  differences_->hide();
  flags_ = 0;
  spots_->setCurrentIndex(stored.spotSizeFactor < 1 ? 0 : stored.spotSizeFactor - 1);
  resolutionChosen();
  ClearModified();
  changeHandling_ = true;
  // Scheduled again with change handling back on, because the check inside resolutionChosen ran
  // while it was off.
  ScheduleSimulationUpdate();
}

SimulationProcessValues CSimulationParameterDialog::CurrentValues() const {
  SimulationProcessValues v;
  v.printer = printers_->currentText();
  v.resolution = selectedResolution();
  v.spotSizeFactor = spotSizeFactor();
  // Approval is not read from a control but carried over from the process that ShowProcessValues
  // loaded last.
  v.approved = approved_;
  v.values = CollectParameters();
  return v;
}

// The window and its two pages each keep a flag of their own, so ClearModified has to reset all
// three.
bool CSimulationParameterDialog::IsModified() const { return modified_ || raster_->modified() || contour_->modified(); }

void CSimulationParameterDialog::ClearModified() {
  modified_ = false;
  raster_->setModified(false);
  contour_->setModified(false);
}

// Changes the names that the check uses, not the labels; ShowNames has to follow for the user to
// see them.
void CSimulationParameterDialog::SetLoadedNames(const QString& customer, const QString& simulation) {
  customer_ = customer;
  simulation_ = simulation;
}

}  // namespace veyra::outputparams
