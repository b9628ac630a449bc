/*
 * Lets the user pick a calibration in a tree, edit it on five tabbed pages and store it again. A
 * selection loads the record into loaded_ and the pages; a save gathers the pages into a new
 * record, stores it and reads it back into loaded_. That copy tells later steps which calibration
 * the pages show and whether the database has changed since. pagesGreyed_ marks pages that show no
 * calibration. Handlers that reach the database run inside handlerGuard or shown, the latter
 * giving the caller a fixed answer on failure.
 */
#include "prodcalib_dialog.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <functional>

#include "description_dlg.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/simulator_access.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/time_registration.h"
#include "framework/interfaces/veyra_command.h"
#include "framework/veyra_exception.h"
#include "pages/cmyk_page.h"
#include "pages/flexo_page.h"
#include "pages/measure_page.h"
#include "pages/output_page.h"
#include "pages/raster_page.h"
#include "prodcalib_module.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/help_context.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/x_tab_ctrl.h"
#include "user_texts.h"

namespace veyra::prodcalib {
namespace {

// The position of a text is the status value: gatherPages casts the list index to the enum and
// ShowRecordInPages casts it back. UpdateStatusChoices also works with these positions, so the
// order must not change alone.
constexpr int kStatusTexts[] = {467, 468, 469, 492};
// Sizes both arrays in build. Their order fixes the tab indexes: the measurement handler addresses
// tab 1, and the CMYK page must sit at kCMYKTabMode.
constexpr int kPageCaptions = 5;

bool exists(ICalibrator* c, const QString& customer, const QString& name) {
  char yes = 0;
  VEYRA_CHECK(c->CalibrationExists(customer, name, &yes), c);
  return yes != 0;
}

// A stored calibration is the command's work for the published time registration: started and
// stopped at once. A registration that does not count modules (E_NOTIMPL) is passed by; a
// refusal fails the save, the calibration stored.
void reportSaveToTimeRegistration() {
  ComPtr<ITimeRegistration> registration;
  DllGetTimeReg(registration.ReleaseAndGetAddressOf());
  if (!registration) return;
  HRESULT hr = registration->StartModule(kProdCalibModuleNr);
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, registration.Get());
  hr = registration->StopModule(kProdCalibModuleNr);
  if (hr != E_NOTIMPL) VEYRA_CHECK(hr, registration.Get());
}

}  // namespace

// Builds the widgets and their connections; the tree, the status list and the pages are filled
// later, in OnInitDialog.
CProdCalibDialog::CProdCalibDialog(IPlugInForDlg* plugIn, IVeyraCommand* command, QWidget* parent)
    : CVeyraCenteredPlugInDlg(plugIn, command, kDialogTemplate, PlugInDlgFlag_Resizable, parent) {
  setWindowTitle(tr("Production calibration"));
  build();
}

CProdCalibDialog::~CProdCalibDialog() = default;

QString CProdCalibDialog::GetDialogProfileEntry() const {
  // A fixed text without tr(), unlike the window title, so the key stays the same in every
  // interface language.
  return QStringLiteral("WindowPlacement\\Production calibration");
}

void CProdCalibDialog::build() {
  auto* top = new QVBoxLayout(body());
  top->setContentsMargins(0, 0, 0, 0);
  auto* split = new QSplitter(body());
  tree_ = new CCalibrationTreeCtrl(this, split);
  tabs_ = new widgets::CXTabCtrl(split);
  tabs_->setObjectName(QStringLiteral("237"));
  split->addWidget(tree_);
  split->addWidget(tabs_);
  split->setStretchFactor(1, 1);
  top->addWidget(split, 1);
  // The flexo page must exist before the output page, which takes it as an argument. The handlers
  // further down use several pages at once and are therefore set after all five are created.
  raster_ = new CPCPRasterDlg(tabs_);
  measure_ = new CPCPMeasureDlg(this, tabs_);
  flexo_ = new CPCPFlexoDlg(tabs_);
  output_ = new CPCPOutputDlg(flexo_, tabs_);
  cmyk_ = new CPCPCMYKDlg(tabs_);
  const QString captions[kPageCaptions] = {tr("Raster"), tr("Measurement"), tr("Flexo"), tr("Output"), tr("CMYK")};
  QWidget* pages[kPageCaptions] = {raster_, measure_, flexo_, output_, cmyk_};
  for (int i = 0; i < kPageCaptions; ++i) tabs_->AddTab(pages[i], captions[i]);
  auto* row = new QHBoxLayout;
  statusLabel_ = new QLabel(tr("Pre-processing:"), body());
  statusLabel_->setObjectName(QStringLiteral("337"));
  status_ = new widgets::CExtendedComboBox(body());
  status_->setObjectName(QStringLiteral("336"));
  approved_ = new QCheckBox(tr("Approved"), body());
  approved_->setObjectName(QStringLiteral("232"));
  save_ = new QPushButton(tr("Save"), body());
  save_->setObjectName(QStringLiteral("201"));
  row->addWidget(statusLabel_);
  row->addWidget(status_, 1);
  row->addWidget(approved_);
  row->addStretch();
  row->addWidget(save_);
  top->addLayout(row);
  // The description window works on description_ through the pointer. Its save callback uses the
  // names in customer_ and calibration_, not the tree's selection, and counts an answer of 0 or
  // more as success.
  descriptionDlg_ = new CCalibDescriptionDlg(
      &description_,
      [this] {
        return OnSave({customer_, calibration_, {}}, false) >= 0;
      },
      this);

  raster_->setMeasurementHandler([this](bool measured) {
    EnableMeasurementGraph(measured);
    // On the CMYK tab SetTabMode has disabled the tabs before it; without this test a run of the
    // raster rule would enable the measurement tab again.
    if (tabs_->GetCurSel() != kCMYKTabMode) tabs_->EnableTab(1, measured);
  });
  output_->setStatusHandler([this] { UpdateStatusChoices(); });
  output_->setLoadEndHandler([this] { SetPagesModified(false); });
  // The flexo depth becomes the upper limit of the output page's depth field: a depth of 0.7
  // allows 0 to 0.7.
  flexo_->setDepthHandler([this](double depth) { setRange(output_->machineField(use::Depth), 0, depth); });
  connect(save_, &QPushButton::clicked, this, [this] { SaveButton(); });
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    // Qt reports -1 when no tab is current; tabMode_ then keeps the last real tab.
    if (index >= 0) tabMode_ = index;
  });
}

void CProdCalibDialog::OnInitDialog() {
  CVeyraCenteredPlugInDlg::OnInitDialog();
  VEYRA_HANDLER_TRY
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  // Without published settings approval stays editable.
  char editable = 1;
  if (settings) VEYRA_CHECK(settings->GetPPEditable(&editable), settings.Get());
  approvalEditable_ = editable != 0;
  approved_->setEnabled(approvalEditable_);
  measure_->OnInitDialog();
  // The entries must be in the list before anything selects or disables one by index, as the load
  // and UpdateStatusChoices below do.
  for (const int t : kStatusTexts) status_->AddEntry(dialogs::textOf(t));
  status_->SetCurSel(0);
  SetTabMode(0);
  FillCalibrationTree();
  const ComPtr<ICalibrator> c = publishedCalibrator();
  const QString customer = QLatin1String(kTemplateCustomer), name = QLatin1String(kTemplateCalibration);
  // The window opens on the template calibration if the database holds it; otherwise loaded_ stays
  // empty and the pages keep their initial values.
  if (exists(c.Get(), customer, name)) {
    LoadCalibrationIntoPages(customer, name);
    tree_->SelectByNames(customer, name);
  }
  UpdateStatusChoices();
  VEYRA_HANDLER_CATCH
}

void CProdCalibDialog::FillCalibrationTree() {
  const ComPtr<ICalibrator> c = publishedCalibrator();
  tree_->Fill(c.Get());
  if (tree_->topLevelItemCount() > 0) {
    QTreeWidgetItem* first = tree_->topLevelItem(0);
    customer_ = first->text(0);
    if (first->childCount() > 0) calibration_ = first->child(0)->text(0);
  }
  // A calibration the tree no longer selects (gone, or a customer selected instead) leaves
  // the pages: a later Save or "Save the changes?" would store it under another name.
  if (loaded_ && !pagesShow(tree_->GetSelectionNames())) showNoCalibration();
  // The CMYK page has trees of its own, which are refilled together with the main one.
  cmyk_->RefillCMYKTrees();
}

// Tells whether the pages may be stored under key. Greyed pages never match; pages without a
// loaded record match any name; otherwise customer and name must both be equal. With "A"/"x"
// loaded, a key of "A"/"y" gives false.
bool CProdCalibDialog::pagesShow(const CStringTriple& key) const {
  if (pagesGreyed_) return false;
  return !loaded_ || (loaded_->customer == key.customer && loaded_->name == key.calibration);
}

// Puts the pages in the state without a calibration. Clearing the flags keeps a later selection or
// close from offering to save values that belong to no record; enablePages lifts the greying.
void CProdCalibDialog::showNoCalibration() {
  loaded_.reset();
  SetPagesModified(false);
  pagesGreyed_ = true;
  tabs_->setEnabled(false);
  approved_->setEnabled(false);
}

void CProdCalibDialog::enablePages() {
  pagesGreyed_ = false;
  tabs_->setEnabled(true);
  approved_->setEnabled(approvalEditable_);
}

// Brings the tree back to the record in loaded_ after a selection that did not go through. If
// there is none, or the tree no longer has it, the selection is emptied and the pages are greyed.
void CProdCalibDialog::selectShown() {
  if (loaded_ && tree_->SelectCalibration(loaded_->customer, loaded_->name)) {
    customer_ = loaded_->customer;
    calibration_ = loaded_->name;
    return;
  }
  tree_->SelectCalibration({}, {});
  showNoCalibration();
}

void CProdCalibDialog::SetTabMode(int mode) {
  // CMYK and the other tabs exclude each other: in CMYK mode its tab alone is enabled, in other
  // modes the tabs before it are.
  for (int i = 0; i < kCMYKTabMode; ++i) tabs_->EnableTab(i, mode != kCMYKTabMode);
  tabs_->EnableTab(kCMYKTabMode, mode == kCMYKTabMode);
  tabs_->SelectTab(mode);
  // Set here as well as in the currentChanged handler, because Qt sends no signal when the tab was
  // already current.
  tabMode_ = mode;
  status_->setEnabled(mode != kCMYKTabMode);
  statusLabel_->setEnabled(mode != kCMYKTabMode);
}

// Asks the same four pages that SetPagesModified sets. The two lists must stay alike, or a flag
// could remain set after a save and bring the question up again.
bool CProdCalibDialog::AnyPageModified() const {
  return measure_->IsModified() || raster_->IsModified() || cmyk_->IsModified() || output_->IsModified();
}

void CProdCalibDialog::SetPagesModified(bool on) {
  // The casts give the list elements one common type, without which the braced list cannot be
  // deduced in the loop.
  for (CCalibrationPage* page : {static_cast<CCalibrationPage*>(measure_), static_cast<CCalibrationPage*>(raster_),
                                 static_cast<CCalibrationPage*>(cmyk_), static_cast<CCalibrationPage*>(output_)})
    page->SetModified(on);
}

void CProdCalibDialog::EnableMeasurementGraph(bool on) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { measure_->EnableGraph(on); });
}

void CProdCalibDialog::enableCalibrationTree(bool on) { tree_->setEnabled(on); }

int CProdCalibDialog::SaveSelectedCalibration() {
  return shown(
      VEYRA_SOURCE_FILE, __LINE__,
      [&] {
        if (tree_->GetSelectionKind() != CCalibrationTreeCtrl::Calibration) {
          dialogs::showWarning(msg::NoCalibrationToMeasure);
          return 0;
        }
        StoreCalibrationFromPages(tree_->GetSelectionNames(), false);
        return 1;
      },
      -1);
}

// Replaces loaded_ only once the record has been read: if loadCalibration throws, loaded_ and the
// pages still hold the earlier record, which selectShown then selects again. An empty name changes
// nothing.
void CProdCalibDialog::LoadCalibrationIntoPages(const QString& customer, const QString& name) {
  if (customer.isEmpty() || name.isEmpty()) return;
  loaded_ = loadCalibration(publishedCalibrator().Get(), customer, name);
  ShowRecordInPages(*loaded_);
}

// Guards against overwriting changes made elsewhere since the load. It matters only when key names
// the loaded record; other names pass. Yes stores the pages over the database state, No takes over
// that state, and Cancel keeps the pages with their changes but stores nothing.
bool CProdCalibDialog::mayOverwrite(ICalibrator* c, const CStringTriple& key) {
  if (!loaded_ || loaded_->customer != key.customer || loaded_->name != key.calibration) return true;
  const bool gone = !exists(c, key.customer, key.calibration);
  // The stored record is read again and compared as a whole with the copy from the load. If hres
  // was 100 then and is 120 now, the two differ and the question follows.
  if (!gone && loadCalibration(c, key.customer, key.calibration) == *loaded_) return true;
  const int answer =
      dialogs::askQuestion(gone ? msg::DeletedElsewhere : msg::ChangedElsewhere, key.calibration, MB_YESNOCANCEL);
  if (answer == IDNO && gone) {
    // The changes go with the record; the tree shows what is stored, the pages nothing.
    showNoCalibration();
    FillCalibrationTree();
  } else if (answer == IDNO) {
    // This renews loaded_ too, so the next save compares against the state just shown.
    LoadCalibrationIntoPages(key.customer, key.calibration);
    SetPagesModified(false);
  }
  return answer == IDYES;
}

void CProdCalibDialog::ShowRecordInPages(const CalibrationRecord& r) {
  enablePages();
  // UpdateStatusChoices may have disabled entries for the device shown before; they are all made
  // available so that the record's own status can be selected.
  status_->SetAllAvailable();
  status_->SetCurSel(int(r.status));
  raster_->LoadRasterValues(r);
  output_->LoadOutputValues(r);
  flexo_->LoadFlexoValues(r);
  measure_->LoadMeasureCurve(r);
  // For other records the CMYK page keeps its contents; its tab is disabled outside CMYK mode.
  if (r.isCMYK) cmyk_->LoadCMYKValues(r);
  description_ = r.description;
  descriptionDlg_->refresh();
  approved_->setChecked(r.approved != 0);
}

CalibrationRecord CProdCalibDialog::gatherPages(const CStringTriple& key) const {
  CalibrationRecord r;
  r.customer = key.customer;
  r.name = key.calibration;
  r.description = description_;
  output_->StoreOutputValues(r);
  raster_->StoreRasterValues(r);
  flexo_->StoreFlexoValues(r);
  measure_->GetMeasureCurve(r);
  // Where approval cannot be edited the record is stored as approved, whatever the check box
  // shows.
  r.approved = approvalEditable_ ? (approved_->isChecked() ? 1 : 0) : 1;
  // A list without a selection has index -1, which is stored as 0.
  r.status = _EProductionPreProcessing(std::max(0, status_->currentIndex()));
  return r;
}

// Stores the pages under key. The read-only test, the match of pages and key, and the check for
// changes made elsewhere all come before the first write, so a refusal (-1) leaves the stored
// record as it is. Success gives 0; errors from the calibrator leave through VEYRA_CHECK to the
// caller's guard.
int CProdCalibDialog::StoreCalibrationFromPages(const CStringTriple& key, bool newlyCreated) {
  customer_ = key.customer;
  calibration_ = key.calibration;
  const ComPtr<ICalibrator> c = publishedCalibrator();
  long readOnly = 0;
  VEYRA_CHECK(c->GetCalibrationReadOnlyStatus(key.customer, key.calibration, &readOnly), c.Get());
  if (readOnly > 0) {
    dialogs::showInfo(msg::SaveReadOnly);
    return -1;
  }
  // The pages hold another calibration than the one named (a load that failed, a refill):
  // stored under this name they would overwrite it with another's values.
  if (!newlyCreated && key.marker.isEmpty() && !importRunning_ && !pagesShow(key)) {
    dialogs::showInfo(msg::NothingSelected);
    return -1;
  }
  if (!newlyCreated && !mayOverwrite(c.Get(), key)) return -1;
  // A name not yet in the database starts from the default test form, except for the marker "C"
  // and for imports. This has to come before gatherPages, which reads the measurement page.
  if (!exists(c.Get(), key.customer, key.calibration) && key.marker != QLatin1String("C") && !importRunning_)
    measure_->ResetToDefaultTestForm();
  // Cleared only now because both tests above need it; it covers a single save.
  importRunning_ = false;
  if (newlyCreated) raster_->SetFormFactor(100);
  saveCalibration(c.Get(), gatherPages(key));
  // The record goes first, since storeCMYK asks for its id.
  if (tabMode_ == kCMYKTabMode)
    storeCMYK(key);
  else
    cmyk_->RefillCMYKTrees();
  // Reading the record back, rather than keeping the gathered one, gives mayOverwrite a copy in
  // the form in which the database returns it; a value changed by storing would otherwise look
  // like a change made elsewhere.
  loaded_ = loadCalibration(c.Get(), key.customer, key.calibration);
  // Comes before the time registration, whose refusal raises an error: the calibration is stored
  // by then, and its changes should not be offered for saving again.
  SetPagesModified(false);
  reportSaveToTimeRegistration();
  return 0;
}

// Stores the ink selection on each call, but sends the profile's bytes only when its path or file
// time differs from what is stored.
void CProdCalibDialog::storeCMYK(const CStringTriple& key) {
  const ComPtr<ICalibrator> c = publishedCalibrator();
  int id = -1;
  VEYRA_CHECK(c->GetCalibrationId(key.customer, key.calibration, &id), c.Get());
  const QString path = cmyk_->profilePath();
  const ProfileFileTime time = fileTimeOf(path);
  bool store = true;
  if (id != -1 && !path.isEmpty()) {
    QString storedName;
    long low = 0, high = 0;
    unsigned int size = 0;
    // Passes a length of 0 and no buffer, since just the stored path and file time are needed for
    // the comparison.
    VEYRA_CHECK(c->GetCMYKProfileData(key.customer, key.calibration, &storedName, &low, &high, 0, nullptr, &size),
                c.Get());
    // The same path with a different file time counts as a changed profile and is stored again.
    store = !(storedName == path && low == time.low && high == time.high);
  }
  QString inks[2 * kInks];
  cmyk_->GetCMYKSelection(inks);
  VEYRA_CHECK(c->SaveCMYKCalibration(key.customer, key.calibration, 0,
                                     description_.isEmpty() ? QStringLiteral(" ") : description_, 1, inks[0], inks[1],
                                     inks[2], inks[3], inks[4], inks[5], inks[6], inks[7]),
              c.Get());
  // An empty path leaves store true, so the call at the end then sends zero bytes and zero times.
  if (!store) return;
  QByteArray bytes;
  long low = 0, high = 0;
  if (!path.isEmpty()) {
    QFile profile(path);
    // A profile that cannot be read is not stored; the bundle is.
    if (!profile.open(QIODevice::ReadOnly)) return;
    bytes = profile.readAll();
    low = time.low, high = time.high;
  }
  // Taken before the closing zero byte is added: a profile of 500 bytes is sent with length 500
  // from a buffer of 501. The extra byte also gives an empty profile a buffer.
  const unsigned int length = unsigned(bytes.size());
  bytes.append('\0');
  VEYRA_CHECK(c->AppendCMYKProfileBLOB(key.customer, key.calibration, cmyk_->profileName(), path, bytes.data(), length,
                                       low, high),
              c.Get());
}

int CProdCalibDialog::shown(const char* file, int line, const std::function<int()>& body, int onFailure) {
  // Holds the failure answer until body has finished; when body throws, the assignment in the
  // guard does not happen and the caller gets onFailure.
  int answer = onFailure;
  handlerGuard(file, line, [&] { answer = body(); });
  return answer;
}

int CProdCalibDialog::OnSelect(const CStringTriple& key, bool pending) {
  return shown(
      VEYRA_SOURCE_FILE, __LINE__,
      [&] {
        if (tree_->GetSelectionKind() != CCalibrationTreeCtrl::Calibration) return 0;
        // A load that fails, or a refused store of the changes, leaves the selection on what
        // the pages show (or empties and greys them): the tree never names another record.
        bool loaded = false;
        // Runs on every way out of the lambda, early returns and exceptions included, so each
        // return below that leaves loaded false puts the selection back.
        const auto keepShown = qScopeGuard([&] {
          if (!loaded) selectShown();
        });
        if (AnyPageModified() && dialogs::askYes(msg::SaveChanges)) {
          // The tree already stands on the new calibration, so the changes are stored under the
          // one selected before it.
          const CStringTriple previous = tree_->previousCalibration();
          if (previous.customer.isEmpty() || previous.calibration.isEmpty()) return -1;
          if (tabMode_ == kCMYKTabMode && !cmyk_->CheckCMYKBundle()) return -1;
          if (StoreCalibrationFromPages(previous, false) < 0) return -1;
        }
        customer_ = key.customer;
        calibration_ = key.calibration;
        const ComPtr<ICalibrator> c = publishedCalibrator();
        // A pending entry is neither looked up nor loaded; the pages keep the values they have.
        if (!pending) {
          if (!exists(c.Get(), key.customer, key.calibration)) {
            // Another workstation removed it: the tree shows what the database holds, its
            // customer selected, and the pages hold no calibration.
            FillCalibrationTree();
            // Nothing was loaded, but the selection left by the refill has to stand; with false,
            // selectShown would move it.
            loaded = true;
            return -1;
          }
          LoadCalibrationIntoPages(key.customer, key.calibration);
          char isCMYK = 0;
          VEYRA_CHECK(c->GetCalibrationIsCMYK(key.customer, key.calibration, &isCMYK), c.Get());
          // A CMYK calibration opens the CMYK tab, and leaving one goes to tab 0. Between two
          // others the tab stays: a user on tab 3 remains there.
          SetTabMode(isCMYK ? kCMYKTabMode : tabMode_ == kCMYKTabMode ? 0 : tabMode_);
        }
        // SetTabMode has just enabled the measurement tab along with the others, so the rule must
        // follow it to switch that tab off for a 2-level raster. The rule marks the page as
        // modified, which the next line takes back.
        raster_->ApplyRasterModeRule();
        raster_->SetModified(false);
        loaded = true;
        return 0;
      },
      -1);
}

int CProdCalibDialog::OnRemove(const CStringTriple& key) {
  return shown(
      VEYRA_SOURCE_FILE, __LINE__,
      [&] {
        int answer = -1;
        switch (tree_->GetSelectionKind()) {
          case CCalibrationTreeCtrl::Calibration: answer = removeCalibration(key); break;
          case CCalibrationTreeCtrl::CustomerWithCalibrations:
          case CCalibrationTreeCtrl::CustomerAlone: answer = removeCustomer(key); break;
          default: dialogs::showInfo(msg::NothingSelected); return -1;
        }
        if (answer < 0) return answer;
        cmyk_->RefillCMYKTrees();
        // What the pages still show belongs to a removed record, so its changes are not offered
        // for saving.
        SetPagesModified(false);
        return 0;
      },
      -1);
}

int CProdCalibDialog::removeCalibration(const CStringTriple& key) {
  const ComPtr<ICalibrator> c = publishedCalibrator();
  long readOnly = 0;
  VEYRA_CHECK(c->GetCalibrationReadOnlyStatus(key.customer, key.calibration, &readOnly), c.Get());
  if (readOnly == 1) {
    dialogs::showInfo(msg::RemoveReadOnly);
    return -1;
  }
  // Asked while the calibration still exists; the answer decides on the question below and, after
  // the removal, on taking it out of the bundle.
  long inBundle = 0;
  VEYRA_CHECK(c->IsCalibrationInCMYKBundle(key.customer, key.calibration, &inBundle), c.Get());
  if (inBundle && !dialogs::askYes(msg::RemoveFromBundle, key.calibration)) return -1;
  VEYRA_CHECK(c->RemoveCalibration(key.customer, key.calibration), c.Get());
  if (inBundle) VEYRA_CHECK(c->RemoveCalibrationFromCMYKBundle(key.customer, key.calibration), c.Get());
  return 0;
}

// Asks and checks everything before the one call that deletes. A single read-only calibration
// among five stops the removal with all five still stored.
int CProdCalibDialog::removeCustomer(const CStringTriple& key) {
  ComPtr<ISimulatorAccess> store;
  DllGetSimulatorAccess(store.ReleaseAndGetAddressOf());
  // Simulations are counted only if a simulator store is published; without one the question is
  // left out.
  if (store) {
    QStringList names;
    unsigned int count = 0;
    VEYRA_CHECK(store->GetAllSimulationsOfCustomer(key.customer, &names, &count), store.Get());
    if (count > 0 && !dialogs::askYes(msg::DeleteCustomerWithSimulations, key.customer)) return -1;
  }
  const ComPtr<ICalibrator> c = publishedCalibrator();
  QStringList names;
  unsigned int count = 0;
  VEYRA_CHECK(c->GetAllCalibrationsOfCustomer(key.customer, &names, &count), c.Get());
  for (const QString& name : names) {
    long readOnly = 0;
    VEYRA_CHECK(c->GetCalibrationReadOnlyStatus(key.customer, name, &readOnly), c.Get());
    if (readOnly != 0) {
      dialogs::showInfo(msg::RemoveReadOnly);
      return -1;
    }
  }
  // The delete has committed when it answers: no poll for the customer to go.
  VEYRA_CHECK(c->DeleteCustomer(key.customer), c.Get());
  FillCalibrationTree();
  return 0;
}

int CProdCalibDialog::OnGetId(const CStringTriple& key) {
  const ComPtr<ICalibrator> c = publishedCalibrator();
  // The value that stands for no id, which storeCMYK tests for as well.
  int id = -1;
  VEYRA_CHECK(c->GetCalibrationId(key.customer, key.calibration, &id), c.Get());
  return id;
}

int CProdCalibDialog::OnSave(const CStringTriple& key, bool newlyCreated) {
  return shown(
      VEYRA_SOURCE_FILE, __LINE__, [&] { return StoreCalibrationFromPages(key, newlyCreated); }, -1);
}

void CProdCalibDialog::OnDescription() {
  // The window shows a copy of the text, so it is refreshed from description_ first; raise brings
  // it forward when it is already open.
  descriptionDlg_->refresh();
  descriptionDlg_->show();
  descriptionDlg_->raise();
}

void CProdCalibDialog::OnRefreshCMYK() { cmyk_->RefillCMYKTrees(); }

void CProdCalibDialog::OnRefreshTree() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { FillCalibrationTree(); });
}

void CProdCalibDialog::OnSetMode(int mode) { SetTabMode(mode); }

void CProdCalibDialog::OnNew() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] {
    const ComPtr<ICalibrator> c = publishedCalibrator();
    const QString customer = QLatin1String(kTemplateCustomer), name = QLatin1String(kTemplateCalibration);
    const bool found = exists(c.Get(), customer, name);
    // In CMYK mode a new calibration starts from a cleared page; the other pages and the template
    // are not touched.
    if (tabMode_ == kCMYKTabMode) {
      cmyk_->ClearCMYKPage();
      cmyk_->SetModified(true);
      description_ = QStringLiteral(" ");
      descriptionDlg_->refresh();
      return;
    }
    if (found) LoadCalibrationIntoPages(customer, name);
    // The load has already done this, but without a template the pages may still be greyed.
    enablePages();
    description_ = QStringLiteral(" ");
    descriptionDlg_->refresh();
    raster_->SetFormFactor(100);
    output_->PrepareNewCalibration();
    // Comes last because loading can clear the flags; the new values then count as unsaved before
    // the user edits anything.
    SetPagesModified(true);
  });
}

void CProdCalibDialog::SaveButton() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] {
    // An incomplete bundle stops the save before the selection is looked at or anything is stored.
    if (tabMode_ == kCMYKTabMode && !cmyk_->CheckCMYKBundle()) return;
    if (tree_->GetSelectionKind() != CCalibrationTreeCtrl::Calibration) return dialogs::showInfo(msg::NothingSelected);
    StoreCalibrationFromPages(tree_->GetSelectionNames(), false);
  });
}

void CProdCalibDialog::AskSaveCalibration() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] {
    if (!AnyPageModified() || !dialogs::askYes(msg::SaveChanges)) return;
    if (tree_->GetSelectionKind() == CCalibrationTreeCtrl::Calibration)
      StoreCalibrationFromPages(tree_->GetSelectionNames(), false);
  });
}

// The steps have separate guards, so an error in one does not keep the window from closing.
// Measuring stops first, the save question follows while the pages are intact, and the colour
// fields are detached before the base class closes the window.
void CProdCalibDialog::OnCancel() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] {
    // The same call starts and stops, so it must not be made when no measurement is running.
    if (measure_->IsMeasuring()) measure_->StartStopMeasuring();
  });
  AskSaveCalibration();
  // After a No the flags would still be set, and a later EndCalibrationDialog would ask again.
  SetPagesModified(false);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { measure_->DetachColorFields(); });
  CVeyraCenteredPlugInDlg::OnCancel();
}

void CProdCalibDialog::EndCalibrationDialog() {
  AskSaveCalibration();
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] { measure_->DetachColorFields(); });
}

// Matches the status list to the output device. Entry 1 needs rastering on the fly, entry 2 dot
// generating, entry 3 both; entry 0 is left alone. A device with rastering only, outside digital
// engraving, offers 0 and 1.
void CProdCalibDialog::UpdateStatusChoices() {
  const _SystemInfo info = systemInfoOf(output_->device().Get());
  const bool r = info.boSupportsOnFlyRastering || info.boSupportsOnFlyRasteringForAM;
  const bool d = info.boSupportsOnFlyDotGenerating != 0;
  if (output_->engravingMode() == EngravingMode_Digital) {
    // Digital engraving has no entries with dot generating, so a selected one is swapped before it
    // is disabled: 3 becomes 1 and 2 becomes 0.
    if (status_->currentIndex() == 3) status_->SetCurSel(1);
    if (status_->currentIndex() == 2) status_->SetCurSel(0);
    status_->SetAvailable(1, r);
    status_->SetAvailable(2, false);
    status_->SetAvailable(3, false);
  } else {
    status_->SetAvailable(1, r);
    status_->SetAvailable(2, d);
    status_->SetAvailable(3, r && d);
  }
}

bool CProdCalibDialog::event(QEvent* e) {
  constexpr int kHelpTopic = 1760;
  // A help key that was handled ends here and does not reach the base class.
  if (dialogs::handleHelpKey(e, kHelpTopic)) return true;
  return CVeyraCenteredPlugInDlg::event(e);
}

}  // namespace veyra::prodcalib
