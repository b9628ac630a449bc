/*
 * Carries the options of an import from the start record to a file filter and drives that filter
 * through a run. StartCmd parks the options in pending_, UpdateParameter makes them current in
 * settings_ and saves them, and LoadParameter fills settings_ from the storage. OnPreModifyPattern
 * builds the filter from settings_, OnPreModifyModel chooses the screen, FilterLine passes that
 * screen on with each line, and AfterRun completes the import. These steps share filter_, screen_
 * and lineDefect_, so the prepare step must have succeeded before a line is asked for.
 */
#include "import_module.h"

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/time_registration.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/out_param.h"
#include "platform/class_table.h"
#include "plugins/base/plugin_services.h"
#include "services/service_registry/service_registry.h"

namespace veyra::import {

HRESULT CImportModule::finalConstruct() {
  ComPtr<ITimeRegistration> registration;
  if (FAILED(createInstance<ITimeRegistration>(CLSID_TimeRegistration, registration.ReleaseAndGetAddressOf())) ||
      !registration)
    return S_OK;  // none installed
  // A registration that does not implement the call counts as success; other failures go back to
  // the creator.
  const HRESULT hr = registration->NameModuleWork(QStringLiteral("Import"), kImportModuleNr);
  return hr == E_NOTIMPL ? S_OK : hr;
}

HRESULT CImportModule::IsPackageAllowed(unsigned short, _EPatternAllowed* allowed) {
  return putOrPointer(allowed, PatternAllowed_True);
}

HRESULT CImportModule::IsThisPatternAllowed(IPattern*, _EPatternAllowed* allowed) {
  return putOrPointer(allowed, PatternAllowed_True);
}

HRESULT CImportModule::DoUI(_EUIJob job) {
  VEYRA_COM_TRY
  DoUIBase(job);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CImportModule::GetUpdateRect(ICoordPair* c1, ICoordPair* c2, _EUpdateMode* mode) {
  VEYRA_COM_TRY
  GetUpdateRectBase(c1, c2, mode);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CImportModule::GetColorInfoMode(_EColorInfoMode* u_peMode) {
  return putOrPointer(u_peMode, ColorInfoMode_Plugin);
}

// The record's flags and names wait for the job's UpdateParameter; its file name, screen
// count and preview flag are not kept (the design names the file).
int CImportModule::StartCmd(IObserverSink* u_pSink, _ECmdMode u_eCmdMode, void* u_pvParameter) {
  try {
    std::lock_guard g(objectLock());
    if (u_pvParameter) {
      // The cast takes the caller's word for the type: a non-null pointer must point to a
      // _structImportParameters.
      const auto& record = *static_cast<const _structImportParameters*>(u_pvParameter);
      pending_.combine = record.boCombine != 0;
      pending_.rotate = record.boRotate != 0;
      pending_.invert = record.boInvert != 0;
      pending_.customer = record.bstrCustomerName;
      pending_.calibration = record.bstrCalibrationName;
    } else {
      // Without a record the three flags are cleared, but the customer and calibration names of
      // the previous start stay.
      pending_.combine = pending_.rotate = pending_.invert = false;
    }
    const unsigned int id = Fire_OnOk(u_pSink, u_eCmdMode);
    return id == kNoCmdID ? -1 : static_cast<int>(id);
  } catch (...) {
    recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
    return -1;
  }
}

// The copy has to come before the save, because parameter_ holds a reference to settings_ and
// would otherwise store the previous job's values.
HRESULT CImportModule::UpdateParameter() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  settings_ = pending_;
  parameter_.SaveParameters();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Fills settings_ through the reference in parameter_; pending_ is left as it was.
HRESULT CImportModule::LoadParameter() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  parameter_.LoadParameters();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Uses the current settings and the name's last four characters in lower case: "Lines.TST" is
// looked up as ".tst", "photo.tiff" as "tiff". Each failing step throws, so a returned filter has
// been created with the record and offers IImportFilter.
ComPtr<IImportFilter> CImportModule::createFilter(const QString& importName) {
  _structImportParameters record;
  record.bstrFileName = importName;
  record.boCombine = settings_.combine ? 1 : 0;
  record.boRotate = settings_.rotate ? 1 : 0;
  record.boInvert = settings_.invert ? 1 : 0;
  record.bstrCustomerName = settings_.customer;
  record.bstrCalibrationName = settings_.calibration;
  // A suffix longer than three letters is looked up by its last four characters (pict).
  const QString key = importName.right(4).toLower();
  ComPtr<IModuleMgr> modules;
  DllGetModuleMgr(modules.ReleaseAndGetAddressOf());
  if (!modules) VEYRA_THROW(CVeyraException::NullPointer);
  CLSID clsid{};
  VEYRA_CHECK(modules->GetImportFilterCLSID(key, &clsid), modules.Get());
  ComPtr<IVeyraCreate> create;
  VEYRA_CHECK(createInstance<IVeyraCreate>(clsid, create.ReleaseAndGetAddressOf()), nullptr);
  // The record goes over as raw memory but contains strings, so the receiver must treat it as the
  // same structure. It is a local variable, and the pointer ends with this function.
  VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&record), sizeof record), create.Get());
  ComPtr<IImportFilter> filter;
  VEYRA_CHECK(create.As<IImportFilter>(filter.ReleaseAndGetAddressOf()), create.Get());
  return filter;
}

void CImportModule::OnPreModifyPattern() {
  const ComPtr<IPattern> design = sourceDesign();
  VEYRA_REQUIRE_IN(design.Get());
  QString importName;
  VEYRA_CHECK(design->GetImportName(&importName), design.Get());
  filter_ = nullptr;  // an earlier run's filter goes without CleanUp
  const ComPtr<IImportFilter> filter = createFilter(importName);
  VEYRA_CHECK(filter->ReadImportHeader(), filter.Get());
  const ComPtr<IImportFilterVeyra> target = filter.As<IImportFilterVeyra>();
  VEYRA_REQUIRE_IN(target.Get());
  VEYRA_CHECK(target->SetPattern(design.Get()), target.Get());
  // Stored only after the header was read and the design accepted. If an earlier step throws,
  // filter_ stays null; if PreImportLines throws, FinalRelease still finds the filter and cleans
  // it up.
  filter_ = filter;
  // Cleared for each run, since FilterLine only ever sets it.
  lineDefect_ = false;
  VEYRA_CHECK(filter_->PreImportLines(), filter_.Get());
}

// Translates the model's position in the design into the screen number the filter expects, and
// keeps it for the FilterLine calls that follow.
void CImportModule::OnPreModifyModel(unsigned short, unsigned short model, unsigned int) {
  const ComPtr<IPattern> design = sourceDesign();
  ComPtr<IScreenInfoHeader> screens;
  VEYRA_CHECK(design->GetScreenInfoHeader(screens.ReleaseAndGetAddressOf()), design.Get());
  short screen = -1;
  VEYRA_CHECK(screens->GetScreenNrFromPosition(model, 0, &screen), screens.Get());
  screen_ = screen;
}

// Runs on the filter thread without the object lock: the filter and the screen stay as the
// prepare and screen steps left them while the thread runs.
void CImportModule::FilterLine(int line, ILineData* data, unsigned int subThread, unsigned int turn) {
  char defect = 0;
  VEYRA_CHECK(filter_->ImportLine(static_cast<unsigned int>(line), data, subThread, turn, screen_, &defect),
              filter_.Get());
  if (defect) lineDefect_ = true;
}

void CImportModule::AfterRun() {
  std::lock_guard g(objectLock());
  VEYRA_REQUIRE_IN(filter_.Get());
  // Comes before the design is marked: if the filter cannot finish, the exception leaves the
  // design without the mark.
  VEYRA_CHECK(filter_->PostImportLines(), filter_.Get());
  const ComPtr<IPattern> design = sourceDesign();
  VEYRA_CHECK(design->SetValidImported(), design.Get());
  // The flag gathers the defects of all lines, so a run gives at most one warning.
  if (lineDefect_)
    if (const ComPtr<ITextManager> texts = plugin::textManager())
      VEYRA_CHECK(texts->SetWarningDialog(kCompressWarning), texts.Get());
}

// Lets go of the design only. The filter stays, because FinalRelease still has to call its
// CleanUp.
void CImportModule::ReleaseRunResources() {
  std::lock_guard g(objectLock());
  ReleasePattern();
}

void CImportModule::FinalRelease() {
  {
    // The inner block ends the lock before the base class's FinalRelease is called.
    std::lock_guard g(objectLock());
    if (filter_) filter_->CleanUp();
    filter_ = nullptr;
  }
  CPlugInFilterImpl::FinalRelease();
}

}  // namespace veyra::import
