/*
 * Records a repeat drop and writes it into a design's raw data. UpdateParameter takes kind and
 * amount from the dialog and the size from the design, then saves the record; LoadParameter reads
 * it back, and Run applies it, scaled for a preview. The lock guards parameter_ between these
 * calls. After a change of the undo list the open dialog is refilled from the design.
 */
#include "drop_module.h"

#include <QMetaObject>

#include "drop_dlg.h"
#include "framework/interfaces/raw_data.h"
#include "framework/out_param.h"
#include "plugins/base/design_records_undo.h"
#include "ui/fields/drop_field.h"

namespace veyra::drop {
namespace {

// A null design gives a null result, so callers have a single test to make.
ComPtr<IRawData> rawDataOf(IPattern* design) {
  ComPtr<IRawData> raw;
  if (design) VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
  return raw;
}

}  // namespace

// The values carry no keys: LoadValues must read them in this order and with these types.
void CDropParameter::SaveValues() {
  CPlugInImpl& p = plugIn();
  p.Fire_SaveDouble(p.ownHandle(), drop);
  p.Fire_SaveLong(p.ownHandle(), kind);
  p.Fire_SaveDouble(p.ownHandle(), width);
  p.Fire_SaveDouble(p.ownHandle(), height);
}

void CDropParameter::LoadValues() {
  CPlugInImpl& p = plugIn();
  drop = p.Fire_LoadDouble(p.ownHandle());
  kind = static_cast<_EDropKind>(p.Fire_LoadLong(p.ownHandle()));
  width = p.Fire_LoadDouble(p.ownHandle());
  height = p.Fire_LoadDouble(p.ownHandle());
}

HRESULT CDropModule::LoadParameter() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  parameter_.LoadParameters();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CDropModule::UpdateParameter() {
  VEYRA_COM_TRY
  std::lock_guard g(objectLock());
  // Without a dialog the kind and drop already held are saved again; only the size is measured
  // anew.
  if (const CDropDlg* d = dropDialog()) {
    parameter_.drop = d->field()->GetDropmm();
    parameter_.kind = static_cast<_EDropKind>(d->field()->GetDropKind());
  }
  if (const ComPtr<IRawData> raw = rawDataOf(Fire_GetPattern(handleFor(0)).Get())) {
    VEYRA_CHECK(raw->GetWidthmm(&parameter_.width), raw.Get());
    VEYRA_CHECK(raw->GetHeightmm(&parameter_.height), raw.Get());
  }
  parameter_.SaveParameters();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CDropModule::GetPreviewMode(_EPreviewMode* u_peMode) { return putOrPointer(u_peMode, PreviewMode_Repeat); }

double CDropModule::dropFor(const CDropParameter& p, _EJobKind job, double widthMm, double heightMm) {
  if (job != JobKind_Preview) return p.drop;
  // A side drop of 10 mm recorded at height 20 becomes 10 * 10 / 20 = 5 mm on a preview 10 mm
  // high.
  const double recorded = p.kind == DropKind_Side ? p.height : p.width;
  const double now = p.kind == DropKind_Side ? heightMm : widthMm;
  // A record without the design's size cannot be scaled: the drop stays as recorded.
  return recorded > 0 ? p.drop * now / recorded : p.drop;
}

void CDropModule::Run(bool) {
  const ComPtr<IRawData> raw = rawDataOf(Fire_GetPattern(handleFor(0)).Get());
  if (!raw) return;
  double width = 0, height = 0;
  VEYRA_CHECK(raw->GetWidthmm(&width), raw.Get());
  VEYRA_CHECK(raw->GetHeightmm(&height), raw.Get());
  CDropParameter p{*this};
  {
    // The record is copied under the lock, so the raw data is written from one consistent set
    // without holding it.
    std::lock_guard g(objectLock());
    p.drop = parameter_.drop, p.kind = parameter_.kind, p.width = parameter_.width, p.height = parameter_.height;
  }
  VEYRA_CHECK(raw->SetDropKind(p.kind), raw.Get());
  VEYRA_CHECK(raw->SetDropmm(dropFor(p, jobKind(), width, height)), raw.Get());
}

void CDropModule::PrepareUndoExtras(bool undo) { copyCommentsAndRawData(*this, handleFor(0), undo, true); }

// Differs from PrepareUndoExtras only in the last argument, so both cover the same objects.
void CDropModule::restoreTagObjects(bool undo) { copyCommentsAndRawData(*this, handleFor(0), undo, false); }

void CDropModule::OnInformedAction(unsigned long, _EObserverEvent event, const unsigned char*, int) {
  // The event may come on a worker; the dialog is refilled on its own thread.
  if (event != ObserverEvent_UndoRedoListChanged) return;
  // The dialog is also the call's context object: Qt discards a queued refill if the dialog is
  // destroyed first.
  if (CDropDlg* d = dropDialog())
    QMetaObject::invokeMethod(
        d, [d] { d->Refill(); }, Qt::QueuedConnection);
}

// The design the command was opened on, kept since its first InitCommand: a refill queued
// before the command ended asks no host that has forgotten it.
ComPtr<IPattern> CDropModule::design() { return sourceDesign(); }

QWidget* CDropModule::CreateDialog() {
  auto* d = new CDropDlg(this);
  d->OnInitDialog();
  d->Refill();
  return d;
}

// The cast relies on CreateDialog making nothing but a CDropDlg; the result is null while no
// dialog is open.
CDropDlg* CDropModule::dropDialog() const { return static_cast<CDropDlg*>(ownDialog()); }

}  // namespace veyra::drop
