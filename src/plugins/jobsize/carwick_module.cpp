/*
 * Puts a job size rectangle and its mode into the raw data of the design the command was opened
 * on. UpdateParameter copies the dialog's values into the parameter, and Run writes that copy to
 * the raw data without asking the dialog. Undo and redo bring back a stored copy of the raw data
 * instead of running the command again. Events of the design arrive in OnInformedAction, which
 * queues the matching refresh to the dialog.
 */
#include "carwick_module.h"

#include <QMetaObject>

#include "framework/interfaces/observer.h"
#include "framework/out_param.h"
#include "jobsize_dlg.h"

namespace veyra::jobsize {

// The values are saved without names, so their order is the format: LoadValues has to read them
// back in the same sequence.
void CJobSizeParameter::SaveValues() {
  CPlugInImpl& p = plugIn();
  p.Fire_SaveLong(p.ownHandle(), values.mode);
  for (const double v : {values.x, values.y, values.width, values.height}) p.Fire_SaveDouble(p.ownHandle(), v);
}

void CJobSizeParameter::LoadValues() {
  CPlugInImpl& p = plugIn();
  values.mode = static_cast<_EJobSizeMode>(p.Fire_LoadLong(p.ownHandle()));
  for (double* v : {&values.x, &values.y, &values.width, &values.height}) *v = p.Fire_LoadDouble(p.ownHandle());
}

HRESULT CCarwickModule::LoadParameter() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  parameter_.LoadParameters();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCarwickModule::UpdateParameter() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  // Without a dialog the parameter keeps the values it holds, and those are saved.
  if (const CJobSizeDlg* d = jobSizeDialog()) parameter_.values = d->values();
  parameter_.SaveParameters();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCarwickModule::GetUpdateRect(ICoordPair*, ICoordPair*, _EUpdateMode* u_peMode) {
  return putOrPointer(u_peMode, UpdateMode_None);
}

HRESULT CCarwickModule::GetPreviewMode(_EPreviewMode* u_peMode) { return putOrPointer(u_peMode, PreviewMode_None); }

// The design the command was opened on, kept since its first InitCommand: a reload queued
// before the command ended asks no host that has forgotten it.
ComPtr<IPattern> CCarwickModule::design() { return sourceDesign(); }

ComPtr<IRawData> CCarwickModule::rawData() {
  const ComPtr<IPattern> d = design();
  VEYRA_REQUIRE_IN(d.Get());
  ComPtr<IRawData> raw;
  VEYRA_CHECK(d->GetRawData(raw.ReleaseAndGetAddressOf()), d.Get());
  VEYRA_REQUIRE_IN(raw.Get());
  return raw;
}

void CCarwickModule::Run(bool) {
  JobSize s;
  {
    // UpdateParameter writes these values under the same lock, so the copy is one consistent set;
    // the calls into the raw data then run with the lock released.
    std::lock_guard g(objectLock());
    s = parameter_.values;
  }
  const ComPtr<IRawData> raw = rawData();
  VEYRA_CHECK(raw->SetJobSizeMode(s.mode), raw.Get());
  VEYRA_CHECK(raw->SetJobSize(s.x, s.y, s.width, s.height), raw.Get());
}

void CCarwickModule::PrepareUndoExtras(bool undo) {
  // The number keeps two copies apart, 1 for undo and 0 for redo; restore has to pass the same one
  // to get its copy back.
  Fire_CopyTagObjToStorage(handleFor(0), undo ? 1 : 0, rawData().Get());
}

// The loaded record tells no one of its mode: the design's observers hear it here.
void CCarwickModule::restore(bool undo) {
  const ComPtr<IRawData> raw = rawData();
  Fire_CopyTagObjFromStorage(handleFor(0), undo ? 1 : 0, raw.Get());
  // Queued with the dialog as context, so Qt drops the call if the dialog is destroyed before it
  // runs.
  if (CJobSizeDlg* d = jobSizeDialog(); d && undo)
    QMetaObject::invokeMethod(
        d, [d] { d->Load(); }, Qt::QueuedConnection);
  _EJobSizeMode mode = JobSizeMode_None;
  VEYRA_CHECK(raw->GetJobSizeMode(&mode), raw.Get());
  const ComPtr<IPattern> d = design();
  ComPtr<IObserving> observing;
  VEYRA_CHECK(queryInterface(d.Get(), observing.ReleaseAndGetAddressOf()), d.Get());
  // The event carries the mode as the bytes of an int, so its size does not depend on the type
  // beneath the enum.
  int stored = mode;
  VEYRA_CHECK(observing->InformObservers(ObserverEvent_JobSizeModeChanged, reinterpret_cast<unsigned char*>(&stored),
                                         sizeof stored),
              observing.Get());
}

void CCarwickModule::OnInformedAction(unsigned long source, _EObserverEvent event, const unsigned char*, int) {
  if (event != ObserverEvent_JobSizeModeChanged && event != ObserverEvent_JobSizeChanged &&
      event != ObserverEvent_BrevannicChanged)
    return;
  CJobSizeDlg* d = jobSizeDialog();
  const ComPtr<IPattern> own = sourceDesign();
  // An event from another design must not refresh this dialog.
  if (!d || !own || !CObserverImpl<CPlugInImpl>::IsSameObserver(source, own.Get())) return;
  // The event may come on a worker; the dialog follows on its own thread.
  if (event == ObserverEvent_BrevannicChanged)
    QMetaObject::invokeMethod(
        d, [d] { d->OutputDataChanged(); }, Qt::QueuedConnection);
  else
    QMetaObject::invokeMethod(
        d, [d] { d->Reload(); }, Qt::QueuedConnection);
}

QWidget* CCarwickModule::CreateDialog() {
  auto* d = new CJobSizeDlg(this);
  d->OnInitDialog();
  d->Open();
  return d;
}

// The cast holds because CreateDialog makes no other type; null stays null.
CJobSizeDlg* CCarwickModule::jobSizeDialog() const { return static_cast<CJobSizeDlg*>(ownDialog()); }

}  // namespace veyra::jobsize
