// The plug-in base's reactions to design events, its preview and its dialog's calls.
#include <QMetaObject>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <optional>

#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/text_manager.h"
#include "plugins/base/observer_release.h"
#include "plugins/base/plugin_impl.h"
#include "plugins/base/plugin_services.h"

namespace veyra {
namespace {

// Information messages of an OK with nothing selected to change.
constexpr int kInfoNothingSelected = 13;
constexpr int kInfoNoScreenSelected = 42;
constexpr int kInfoNoPictureSelected = 43;

// The 32-bit value at offset in the event data; nothing when the data is too short.
std::optional<std::uint32_t> valueAt(const unsigned char* data, int size, int offset) {
  // All four bytes must lie inside the data: with offset 4, a size of 7 gives nothing and 8 gives
  // bytes 4 to 7. The copy avoids a misaligned read, since the event data is a plain byte buffer.
  if (!data || size < offset + 4) return std::nullopt;
  std::uint32_t v = 0;
  std::memcpy(&v, data + offset, sizeof v);
  return v;
}

}  // namespace

bool CPlugInImpl::wantsPreviewRefresh() { return !previewSuppressed_ && previewOn_; }

// The qualified call reaches the proxy's own version; an unqualified one would come back to this
// override and recurse without end. Both flags are atomic, so the test needs no object lock.
void CPlugInImpl::Fire_OnParameterChanged() {
  if (wantsPreviewRefresh()) CProxyICommandMgr<CPlugInImpl>::Fire_OnParameterChanged();
}

HRESULT CPlugInImpl::InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                                    int u_inDataSize) {
  // The guard spans both halves, the locked one and the calls after it. An event that does not get
  // past it is answered S_OK without any reaction.
  const InformedActionGuard guard(*this);
  if (!guard.entered()) return S_OK;
  bool refresh = false, enableDialog = false;
  const HRESULT hr = informedActionLocked(u_ulInfoSource, u_eReason, u_pvData, u_inDataSize, &refresh, &enableDialog);
  if (FAILED(hr)) return hr;
  // Outside the lock: the command manager may call back into the object from its worker.
  VEYRA_COM_TRY
  if (enableDialog) enableDialogLater();
  if (refresh) Fire_OnParameterChanged();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::informedActionLocked(unsigned long source, _EObserverEvent event, const unsigned char* data,
                                          int size, bool* refresh, bool* enableDialog) {
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  OnInformedAction(source, event, data, size);
  switch (event) {
    case ObserverEvent_Destroy:
      if (observingSource_ && source_ && ReleasesSourceOnDestroy()) {
        bool same = false;
        if (!ReleaseIfSameObserver(*this, source, source_, false, &same)) return E_FAIL;
        // With the flag cleared, a later stopObservingSource does not try to remove the observer a
        // second time.
        if (same) observingSource_ = false;
      }
      break;
    case ObserverEvent_UndoRedoListChanged:
      if (const auto change = valueAt(data, size, 0)) *refresh = *change == 3 || *change == 4;
      break;
    case ObserverEvent_PatternLockChanged:
      // The command id sits at offset 4, so a value here means at least 8 bytes and makes data[0]
      // readable too. A lock by this object's current or previous command does not count: with ids
      // 12 and 11, a lock by 15 suppresses the preview, one by 11 does not.
      if (const auto cmdId = valueAt(data, size, 4)) {
        if (data[0] != 0) {
          if (*cmdId != handle_.uiCmdID && *cmdId != previousHandle_.uiCmdID) previewSuppressed_ = true;
        } else if (previewSuppressed_) {
          // An unlock is not matched against a command id, so it also lifts the suppression set by
          // OnDlgOk. If nothing was suppressed, no refresh is asked for.
          previewSuppressed_ = false;
          *refresh = true;
        }
      }
      break;
    // Five bytes are needed to read data[4]. The wish is just noted here; the dialog is enabled
    // after the lock is released.
    case ObserverEvent_ThreadTerminated: *enableDialog = data && size >= 5 && data[4] != 0 && dialog_; break;
    case ObserverEvent_SelectModel:
    case ObserverEvent_CurrentPackageChanged:
    case ObserverEvent_DocChanged:
    case ObserverEvent_OverlayStructChanged:
    case ObserverEvent_AnnotationStatusChanged:
    case ObserverEvent_MultipleSelectModel:
    case ObserverEvent_VectorMultiplyDisplayModeChanged: *refresh = true; break;
    default: break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The event may come on a worker; the dialog is a widget of the user-interface thread.
void CPlugInImpl::enableDialogLater() {
  // InformedAction has let go of the lock since the dialog was noted, so dialog_ is tested again:
  // ReleasePattern may have cleared it. The queued call runs later, in the dialog's own thread.
  std::lock_guard g(lock_);
  if (dialog_) QMetaObject::invokeMethod(dialog_.data(), "setEnabled", Qt::QueuedConnection, Q_ARG(bool, true));
}

HRESULT CPlugInImpl::TerminatePreview() {
  if (!previewOn_) return S_OK;
  return InformObservers(ObserverEvent_HidePreview, nullptr, 0);
}

HRESULT CPlugInImpl::SwitchPreview(char u_boOn) {
  VEYRA_COM_TRY
  SetPreviewOn(u_boOn != 0);
  // Fired after the flag is set, so a listener that asks IsPreviewOn gets the new state.
  Fire_PreviewStatusChanged(u_boOn);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::RefreshPreview() {
  VEYRA_COM_TRY
  Fire_OnParameterChanged();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::SetSliderPos(unsigned short u_usPosition) {
  {
    std::lock_guard g(lock_);
    sliderPos_ = u_usPosition;
  }
  return RefreshPreview();
}

unsigned short CPlugInImpl::GetSliderPos() {
  std::lock_guard g(lock_);
  return sliderPos_;
}

char CPlugInImpl::IsPreviewOn() { return previewOn_ ? 1 : 0; }

HRESULT CPlugInImpl::OnDlgOk() {
  VEYRA_COM_TRY
  int info = 0;
  {
    std::lock_guard g(lock_);
    unsigned int selected = 0;
    if (!SupportsNoSourceFile()) {
      const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
      VEYRA_REQUIRE_IN(design.Get());
      for (const unsigned short package : packagesToProcess(design.Get(), true)) {
        ComPtr<IImageModelContainer> models;
        VEYRA_CHECK(design->GetImageModelContainer(package, models.ReleaseAndGetAddressOf()), design.Get());
        unsigned short count = 0;
        if (models) VEYRA_CHECK(models->GetNrOfModels(&count), models.Get());
        for (unsigned short model = 0; model < count; ++model) selected += IsModelSelected(package, model) ? 1 : 0;
      }
    }
    if (selected == 0 && !IsResultingInNewDesign()) {
      _EColorInfoMode mode = ColorInfoMode_Plugin;
      VEYRA_CHECK(GetColorInfoMode(&mode), static_cast<IVeyraCommand*>(this));
      // The picture bit is tested first: a mode with both bits set gives message 43, one with
      // neither gives 13.
      info = (mode & ColorInfoMode_PluginNoPicture)   ? kInfoNoPictureSelected
             : (mode & ColorInfoMode_PluginNoScreens) ? kInfoNoScreenSelected
                                                      : kInfoNothingSelected;
    } else {
      // Stops refreshes from the moment OK is accepted, until an unlock event or ReleasePattern
      // clears the flag.
      previewSuppressed_ = true;
    }
  }
  if (info != 0) {
    // Without a text manager the OK ends silently, still with S_OK and without firing OnOk.
    if (const ComPtr<ITextManager> texts = plugin::textManager()) VEYRA_CHECK(texts->SetInfoDialog(info), texts.Get());
    return S_OK;
  }
  Fire_OnOk(nullptr, CmdMode_Background);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::GetDstPath(int u_inFileID, QString* u_pbstrPath) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pbstrPath);
  std::lock_guard g(lock_);
  *u_pbstrPath = BuildDstPath(u_inFileID);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::SetDstPath(int, const QString& u_bstrPath) {
  std::lock_guard g(lock_);
  explicitDstPath_ = u_bstrPath;
  return S_OK;
}

HRESULT CPlugInImpl::SetDstPatternMode(int, _ECreateDstPatternMode u_eMode) {
  std::lock_guard g(lock_);
  dstMode_ = u_eMode;
  return S_OK;
}

HRESULT CPlugInImpl::IsDesignLocked(char* u_pboLocked) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboLocked);
  std::lock_guard g(lock_);
  *u_pboLocked = 0;
  if (SupportsNoSourceFile()) return S_OK;
  const ComPtr<IPattern> design = Fire_GetPattern(handleFor(0));
  // A command that needs a source design treats a missing one as an error, not as unlocked.
  VEYRA_REQUIRE_IN(design.Get());
  ComPtr<IPatternCmds> cmds;
  VEYRA_CHECK(design.As(&cmds), design.Get());
  VEYRA_CHECK(cmds->IsLockedByCmd(u_pboLocked), cmds.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::GetPattern(IPattern** u_ppPattern) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppPattern);
  // The design is fetched from the host, not taken from source_. Detach passes its reference on to
  // the caller, who must release it.
  std::lock_guard g(lock_);
  *u_ppPattern = Fire_GetPattern(handleFor(0)).Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra
