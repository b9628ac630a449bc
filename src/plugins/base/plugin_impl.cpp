// The plug-in base: identity, references, final destroy, description and the command handle.
#include "plugin_impl.h"

#include <QWidget>

#include "framework/interfaces/progress.h"
#include "framework/out_param.h"
#include "platform/log_hook.h"
#include "plugins/base/error_numbers.h"
#include "plugins/base/module_resources.h"
#include "plugins/base/plugin_services.h"

namespace veyra {

CPlugInImpl::CPlugInImpl(ModuleDescRecord desc) : finalDestroy_(static_cast<IVeyraCommand*>(this), *this), desc_(desc) {
  // The references are taken in the body, when refs_ and finalDestroy_ are both built. From here
  // on, a client's matching AddRef and Release cannot bring the count to zero.
  finalDestroy_.takeSelfReferences();
}

CPlugInImpl::~CPlugInImpl() {
  if (const ComPtr<IObserver> observer = fetchObserver()) observer->RemoveAllObservers(observerId());
}

ComPtr<IObserver> CPlugInImpl::GetObserverRef() { return fetchObserver(); }

HRESULT CPlugInImpl::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // IUnknown is answered through IVeyraCommand like the command interfaces, so a client that
  // compares IUnknown pointers gets one and the same for the object; the several interface bases
  // would otherwise give different addresses.
  if (riid == iid_of<IUnknown>() || riid == iid_of<IPlugIn>() || riid == iid_of<IPlugInModule>() ||
      riid == iid_of<IVeyraCommand>())
    *ppv = static_cast<IVeyraCommand*>(this);
  else if (riid == iid_of<IObserverSink>())
    *ppv = static_cast<IObserverSink*>(this);
  else if (riid == iid_of<IObserving>())
    *ppv = static_cast<IObserving*>(this);
  else if (riid == iid_of<IQVError>())
    *ppv = static_cast<IQVError*>(this);
  else if (riid == iid_of<IConnectionPointContainer>())
    *ppv = static_cast<IConnectionPointContainer*>(this);
  else if (riid == iid_of<IFinalDestroy>())
    *ppv = static_cast<IFinalDestroy*>(&finalDestroy_);
  else if (!QueryCommandInterface(riid, ppv)) {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // One AddRef serves every branch, which is why QueryCommandInterface must write its pointer
  // without adding a reference; a second one would never be given back.
  AddRef();
  return S_OK;
}

ULONG CPlugInImpl::AddRef() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

ULONG CPlugInImpl::Release() {
  // The acq_rel order makes what other threads wrote before their Release visible to the thread
  // that deletes the object. The result is kept in a local because refs_ is gone after the delete.
  const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) {
    // References taken and given back during the final release must not end it twice.
    refs_.store(ULONG{1} << 30, std::memory_order_relaxed);
    // FinalRelease is virtual and must run before the delete; from this class's destructor a call
    // would no longer reach a derived override.
    try {
      FinalRelease();
    } catch (...) {
      // The object goes in any case; its end is not to be undone by a failing hook.
      VEYRA_LOG(LogLevel::Warning,
                QStringLiteral("Warning: The final release of plug-in %1 failed.").arg(desc_.menuName));
    }
    delete this;
  }
  return left;
}

// GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
HRESULT CPlugInImpl::GetFinalDestroyUnMshld(int*) { return E_NOTIMPL; }

HRESULT CPlugInImpl::GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppFinalDestroy);
  finalDestroy_.AddRef();
  *u_ppFinalDestroy = &finalDestroy_;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::GetModuleNr(int* u_pinModuleNr) {
  if (!u_pinModuleNr) return E_POINTER;
  VEYRA_COM_TRY
  std::lock_guard g(lock_);
  *u_pinModuleNr = GetModuleNumber();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::GetModuleDesc(QImage* u_pIcon, QString* u_pbstrMenuName, QString* u_pbstrToolbarName,
                                   QString* u_pbstrToolTip, QString* u_pbstrStatusText, int* u_pinSequenceNr) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pIcon);
  VEYRA_REQUIRE_OUT(u_pbstrMenuName);
  VEYRA_REQUIRE_OUT(u_pbstrToolbarName);
  VEYRA_REQUIRE_OUT(u_pbstrToolTip);
  VEYRA_REQUIRE_OUT(u_pbstrStatusText);
  VEYRA_REQUIRE_OUT(u_pinSequenceNr);
  std::lock_guard g(lock_);
  const ModuleDescRecord desc = GetModuleDescRecord();
  const int moduleNr = GetModuleNumber();
  // The bitmap is loaded at the first call and kept until NotifyDestroy; a failed load stays null
  // and is tried again next time.
  if (toolbar_.isNull()) toolbar_ = plugin::loadModuleBitmap(moduleNr, desc.bitmap);
  *u_pIcon = toolbar_;
  if (toolbar_.isNull()) {
    VEYRA_LOG(
        LogLevel::Error,
        QStringLiteral("Error: Can't load toolbar bitmap: %1 (module %2).").arg(desc.bitmap, 0, 16).arg(moduleNr));
    VEYRA_THROW(CVeyraException::NullPointer);
  }
  // The order must match kWhat, since loadModuleTexts answers an index into both: 2 logs
  // desc.toolTip as the tool tip, and a negative answer means that no text is missing.
  const plugin::ModuleText texts[] = {{desc.menuName, u_pbstrMenuName},
                                      {desc.toolbarName, u_pbstrToolbarName},
                                      {desc.toolTip, u_pbstrToolTip},
                                      {desc.statusText, u_pbstrStatusText}};
  static constexpr const char* kWhat[] = {"menu name", "toolbar name", "tool tip", "status line text"};
  if (const int missing = plugin::loadModuleTexts(moduleNr, texts, false); missing >= 0) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Can't load %1: %2 (module %3).")
                                   .arg(QString::fromLatin1(kWhat[missing]))
                                   .arg(texts[missing].id, 0, 16)
                                   .arg(moduleNr));
    VEYRA_THROW(plugin::err::TextMissing);
  }
  *u_pinSequenceNr = GetSequenceNumber();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::GetModuleContextMenu(QMenu** u_ppMenu) {
  if (u_ppMenu) *u_ppMenu = nullptr;
  return S_OK;
}

char CPlugInImpl::IsModuleContextMenuCmdEnabled(unsigned int, char* u_pboCheck) {
  if (u_pboCheck) *u_pboCheck = 0;
  return 0;
}

HRESULT CPlugInImpl::InitCommand(_CmdHandle* u_pCmdHandle, _EJobKind u_eJobKind) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pCmdHandle);
  std::lock_guard g(lock_);
  // A later call just moves the handle on and does not fetch the source again. The old handle is
  // remembered so that a lock event of the previous command is not taken for a foreign one.
  if (!notInitialised_) {
    previousHandle_ = handle_;
    handle_ = *u_pCmdHandle;
    jobKind_ = u_eJobKind;
    OnHandleChanged();
    return S_OK;
  }
  // The first call fetches before it keeps anything, so a failure leaves the object as it was.
  _CmdHandle first = *u_pCmdHandle;
  // The source design is file id 0, whatever id the host passed in.
  first.FileID = 0;
  ComPtr<IPattern> source = Fire_GetPattern(first);
  progress_ = plugin::progressManager();
  source_ = std::move(source);
  handle_ = first;
  jobKind_ = u_eJobKind;
  previousHandle_ = {kNoCmdID, 0};
  notInitialised_ = false;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::SetParentHwnd(QWidget* u_pParent) {
  std::lock_guard g(lock_);
  parent_ = u_pParent;
  return S_OK;
}

HRESULT CPlugInImpl::GetColorInfoMode(_EColorInfoMode* u_peMode) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_peMode);
  std::lock_guard g(lock_);
  *u_peMode = IsResultingInNewDesign() ? ColorInfoMode_PluginDst : ColorInfoMode_Plugin;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::SupportingNoSrcFile(char* u_pboSupporting) { return putOut(*this, u_pboSupporting, 0); }

bool CPlugInImpl::SupportsNoSourceFile() {
  char supports = 0;
  // Asks through the interface method, so a command that overrides SupportingNoSrcFile changes
  // this answer too; a failing answer raises an exception here.
  VEYRA_CHECK(SupportingNoSrcFile(&supports), static_cast<IVeyraCommand*>(this));
  return supports != 0;
}

HRESULT CPlugInImpl::IsUndoListSupported(char* u_pboSupported) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pboSupported);
  // The call below picks the hook without a parameter, not this method.
  std::lock_guard g(lock_);
  *u_pboSupported = IsUndoListSupported() ? 1 : 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CPlugInImpl::SetPreviewDisplayMode(unsigned int u_uiMode) {
  previewDisplayMode_ = u_uiMode;
  return S_OK;
}

HRESULT CPlugInImpl::IsPreviewed(char* u_pboPreviewed) {
  if (!u_pboPreviewed) return E_POINTER;
  *u_pboPreviewed = previewOn_ ? 1 : 0;
  return S_OK;
}

void CPlugInImpl::SetPreviewOn(bool on) {
  std::lock_guard g(lock_);
  previewOn_ = on;
}

HRESULT CPlugInImpl::CloseAdditionalPattern(char* u_pboClose) { return putOrPointer(u_pboClose, 1); }

HRESULT CPlugInImpl::UsingSrcTilePreMasking(char* u_pboUsing) { return putOut(*this, u_pboUsing, 0); }

HRESULT CPlugInImpl::VectorObjsCopiedToDst(char* u_pboCopied) { return putOut(*this, u_pboCopied, 0); }

HRESULT CPlugInImpl::GetModuleSetupDlg(QString* u_pbstrTabName, unsigned int* u_puiResourceID,
                                       void** u_phResourceInstance) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pbstrTabName);
  VEYRA_REQUIRE_OUT(u_puiResourceID);
  VEYRA_REQUIRE_OUT(u_phResourceInstance);
  *u_pbstrTabName = QString();
  *u_puiResourceID = 0;
  *u_phResourceInstance = nullptr;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

QWidget* CPlugInImpl::GetHwnd() {
  std::lock_guard g(lock_);
  return dialog_.data();
}

void CPlugInImpl::setDialog(QWidget* dialog) {
  std::lock_guard g(lock_);
  dialog_ = dialog;
}

QWidget* CPlugInImpl::dialog() const {
  std::lock_guard g(lock_);
  return dialog_.data();
}

ComPtr<IPattern> CPlugInImpl::sourceDesign() {
  std::lock_guard g(lock_);
  return source_;
}

_CmdHandle CPlugInImpl::handleFor(int fileId) {
  std::lock_guard g(lock_);
  // The id stays in the stored handle, so ownHandle shows it too: after handleFor(2) and then
  // handleFor(0) the stored FileID is 0.
  handle_.FileID = fileId;
  return handle_;
}

_EJobKind CPlugInImpl::jobKind() const {
  std::lock_guard g(lock_);
  return jobKind_;
}

_ECreateDstPatternMode CPlugInImpl::dstPatternMode() const {
  std::lock_guard g(lock_);
  return dstMode_;
}

void CPlugInImpl::DoUIBase(_EUIJob job) {
  if (job != UIJob_Create && job != UIJob_CreateAddColorInfo && job != UIJob_CreateCut) return;
  std::lock_guard g(lock_);
  if (!source_) return;
  AddObserverTo(source_.Get(), 0);
  // Set after the observer is in place, so an exception from AddObserverTo leaves the flag as it
  // was.
  observingSource_ = true;
}

void CPlugInImpl::GetUpdateRectBase(ICoordPair* corner1, ICoordPair* corner2, _EUpdateMode* mode) {
  VEYRA_REQUIRE_OUT(mode);
  *mode = UpdateMode_All;
  // The mode already holds a full update, and each early return below keeps it. So does a mask
  // manager that fails or reports UpdateMode_None; any other mode it reports replaces it.
  char usesQuickMask = 0;
  if (FAILED(IsUsingQuickMask(&usesQuickMask)) || !usesQuickMask) return;
  std::lock_guard g(lock_);
  // The manager is fetched when first needed and kept until ReleasePattern clears it. It is tested
  // again below because there may be no source to ask.
  if (!quickMask_ && source_) VEYRA_CHECK(source_->GetQuickMaskMgr(quickMask_.ReleaseAndGetAddressOf()), source_.Get());
  if (!quickMask_) return;
  _EUpdateMode masked = UpdateMode_None;
  if (SUCCEEDED(quickMask_->GetUpdateRect(corner1, corner2, &masked)) && masked != UpdateMode_None) *mode = masked;
}

QRect CPlugInImpl::GetPositionBase(QRect* client) {
  std::lock_guard g(lock_);
  if (client) *client = QRect();
  if (!dialog_) return QRect();
  // For a window, frameGeometry includes the title bar and borders while geometry does not. A
  // frame at (100, 100) and an inner area at (108, 131) of 400 x 300 give a client rectangle at
  // (8, 31) of 400 x 300.
  const QRect frame = dialog_->frameGeometry(), inner = dialog_->geometry();
  if (client) *client = QRect(inner.x() - frame.x(), inner.y() - frame.y(), inner.width(), inner.height());
  return frame;
}

HRESULT CPlugInImpl::GetPosition(QRect* u_prcWindow, QRect* u_prcClient) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_prcWindow);
  VEYRA_REQUIRE_OUT(u_prcClient);
  *u_prcWindow = GetPositionBase(u_prcClient);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ReleasePattern calls this under the object lock and while source_ is still set; with the pointer
// already gone the observer would not be removed, yet the flag would be cleared.
void CPlugInImpl::stopObservingSource() {
  if (observingSource_ && source_) RemoveObserverFrom(source_.Get(), 1);
  observingSource_ = false;
}

void CPlugInImpl::ReleasePattern() {
  std::lock_guard g(lock_);
  dialog_ = nullptr;
  previewSuppressed_ = false;
  stopObservingSource();
  source_ = nullptr;
  quickMask_ = nullptr;
}

// The default FinalRelease ends up here. The lock ends with the inner block, so the observers are
// informed without it.
void CPlugInImpl::NotifyDestroy() {
  {
    std::lock_guard g(lock_);
    dialog_ = nullptr;
    toolbar_ = QImage();
  }
  InformObservers(ObserverEvent_Destroy, nullptr, 0);
}

// Puts the lock around the command's hook alone, so that Destroy can go on to inform observers
// without holding it.
void CPlugInImpl::releaseRunResourcesLocked() {
  std::lock_guard g(lock_);
  ReleaseRunResources();
}

HRESULT CPlugInImpl::Destroy() {
  VEYRA_COM_TRY
  releaseRunResourcesLocked();
  // Outside the lock: an observer may call back into the object from another thread.
  const HRESULT informed = InformObservers(ObserverEvent_Destroy, nullptr, 0);
  const HRESULT removed = RemoveAllObservers();
  // The removal is made even when informing failed. Its own failure has precedence; if it
  // succeeds, the result of informing is returned.
  return FAILED(removed) ? removed : informed;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra
