// The plain commands' layer on the plug-in base.
#include "command_impl.h"

#include <QThread>
#include <QWidget>

#include "framework/interfaces/image_model_container.h"
#include "framework/out_param.h"
#include "platform/log_hook.h"
#include "plugins/base/module_resources.h"
#include "plugins/base/plugin_services.h"

namespace veyra {

HRESULT CCommandPlugInImpl::IsThreadsafe(char* u_pboThreadsafe) { return putOrPointer(u_pboThreadsafe, 0); }

HRESULT CCommandPlugInImpl::DoUI(_EUIJob u_eUIJob) {
  VEYRA_COM_TRY
  if (u_eUIJob == UIJob_Create && !ownDialog_) {
    ownDialog_ = CreateDialog();
    setDialog(ownDialog_);
    if (ownDialog_) ownDialog_->show();
  } else if (u_eUIJob == UIJob_Show || u_eUIJob == UIJob_Hide) {
    if (ownDialog_) ownDialog_->setVisible(u_eUIJob == UIJob_Show);
  }
  // A second create meets the design already observed (4350): recorded, and the one dialog
  // and observer stay as they are.
  try {
    DoUIBase(u_eUIJob);
  } catch (...) {
    recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

char CCommandPlugInImpl::IsVisible() { return ownDialog_ && ownDialog_->isVisible() ? 1 : 0; }

int CCommandPlugInImpl::StartCmd(IObserverSink* u_pSink, _ECmdMode u_eCmdMode, void*) {
  try {
    return static_cast<int>(Fire_OnOk(u_pSink, u_eCmdMode));
  } catch (...) {
    return static_cast<int>(recordCaughtException(*this, VEYRA_SOURCE_FILE, __LINE__));
  }
}

HRESULT CCommandPlugInImpl::IsPackageAllowed(unsigned short, _EPatternAllowed* u_peAllowed) {
  return putOrPointer(u_peAllowed, PatternAllowed_True);
}

HRESULT CCommandPlugInImpl::IsThisPatternAllowed(IPattern*, _EPatternAllowed* u_peAllowed) {
  return putOrPointer(u_peAllowed, PatternAllowed_True);
}

HRESULT CCommandPlugInImpl::GetUpdateRect(ICoordPair* u_pCorner1, ICoordPair* u_pCorner2, _EUpdateMode* u_peMode) {
  VEYRA_COM_TRY
  GetUpdateRectBase(u_pCorner1, u_pCorner2, u_peMode);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCommandPlugInImpl::IsUsingQuickMask(char* u_pboUsing) { return putOrPointer(u_pboUsing, 0); }

HRESULT CCommandPlugInImpl::OnDlgCancel() {
  VEYRA_COM_TRY {
    std::lock_guard g(objectLock());
    ReleasePattern();
  }
  Fire_OnCancel();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

unsigned short CCommandPlugInImpl::GetLastPackage() {
  const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
  VEYRA_REQUIRE_IN(design.Get());
  unsigned short packages = 0;
  VEYRA_CHECK(design->GetNrOfPackages(&packages), design.Get());
  return packages == 0 ? 0 : static_cast<unsigned short>(packages - 1);
}

QString CCommandPlugInImpl::GetJobName() {
  QString name = plugin::loadModuleText(GetModuleNumber(), GetModuleDescRecord().menuName).value_or(QString());
  return name.remove(u'&');
}

bool CCommandPlugInImpl::IsModelSelected(unsigned short package, unsigned short model) {
  const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
  VEYRA_REQUIRE_IN(design.Get());
  char isVirtual = 0;
  VEYRA_CHECK(design->IsVirtualModel(package, model, &isVirtual), design.Get());
  if (isVirtual && !ProcessesVirtualModels()) return false;
  ComPtr<IImageModelContainer> models;
  VEYRA_CHECK(design->GetImageModelContainer(package, models.ReleaseAndGetAddressOf()), design.Get());
  char temporary = 0;
  if (models) VEYRA_CHECK(models->IsTemporaryModel(model, &temporary), models.Get());
  if (temporary) return false;
  if (IsResultingInNewDesign()) {
    char deleted = 0;
    VEYRA_CHECK(design->IsModelDeleted(package, model, &deleted), design.Get());
    return !deleted;
  }
  _ESelectStatus status = SelectStatus_Off;
  VEYRA_CHECK(design->IsModelSelected(package, model, &status), design.Get());
  return status == SelectStatus_On;
}

void CCommandPlugInImpl::FinalRelease() {
  // The dialog is a widget of the user-interface thread; from any other it goes there.
  if (QWidget* d = ownDialog_.data()) {
    if (d->thread() == QThread::currentThread())
      delete d;
    else
      d->deleteLater();
  }
  FinalReleaseBase();
}

}  // namespace veyra
