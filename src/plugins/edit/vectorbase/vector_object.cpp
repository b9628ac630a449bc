// The vector object's identity: interfaces, the plug-in end, the module description and the
// tag record.
#include "vector_object.h"

#include "framework/out_param.h"
#include "platform/log_hook.h"
#include "plugins/base/module_resources.h"
#include "plugins/edit/vectorbase/error_numbers.h"
#include "plugins/edit/vectorbase/task_memory_p.h"
#include "plugins/edit/vectorbase/vector_record.h"
#include "tagfile/bin_archiver.h"

namespace veyra::vector {

// Gives the shared vector object its identity, answers the module manager's questions about it,
// and writes and reads its tag record. Numbers, text ids and versions come from the
// VectorClassInfo, which is held by reference and so must outlive the object. A record is the
// common part followed by the class's own fields; the size, save and load methods have to agree on
// that order, because loading finds the end of the record from the stored length. The lock is
// recursive, so the class hooks called under it may take it again.
CVectorObject::CVectorObject(const VectorClassInfo& info)
    : ComObject(kVectorObjectMainId, info.tagSubId, info.tagVersion), info_(info), thread_(QThread::currentThread()) {
  // The records carry a 64-bit length.
  UpdateMainID(1);
  GetObserver();
  holdSelf();
}

CVectorObject::~CVectorObject() {
  // The object's own observers learn of its end; the observer part then removes them all.
  InformObservers(ObserverEvent_Destroy, nullptr, 0);
}

// The C++ class implements the handler sink for every vector class, so one whose info does not
// want it has to be refused here, before the base finds the interface.
HRESULT CVectorObject::QueryInterface(REFIID riid, void** ppv) {
  if (riid == iid_of<IObjectHandlerSink>() && !info_.objectHandlerSink) {
    if (ppv) *ppv = nullptr;
    return E_NOINTERFACE;
  }
  return ComObject::QueryInterface(riid, ppv);
}

HRESULT CVectorObject::FinalDestroy() {
  // The five self-references go once; a second call has nothing to give back.
  if (finalDestroyed_.exchange(true)) return S_FALSE;
  return CTagObjectFrame::FinalDestroy();
}

HRESULT CVectorObject::GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppFinalDestroy);
  *u_ppFinalDestroy = static_cast<IFinalDestroy*>(this);
  // The pointer handed out carries its own reference, which the caller has to release.
  AddRef();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::InitCommand(_CmdHandle* u_pCmdHandle, _EJobKind u_eJobKind) {
  std::lock_guard g(lock_);
  // A null handle keeps the earlier command, while the job kind is replaced in either case.
  if (u_pCmdHandle) cmdHandle_ = *u_pCmdHandle;
  jobKind_ = u_eJobKind;
  return S_OK;
}

HRESULT CVectorObject::SetParentHwnd(QWidget* u_pParent) {
  std::lock_guard g(lock_);
  parent_ = u_pParent;
  return S_OK;
}

HRESULT CVectorObject::GetModuleSetupDlg(QString* u_pbstrTabName, unsigned int* u_puiResourceID,
                                         void** u_phResourceInstance) {
  // All three pointers are checked before the first write, so a refused call leaves the caller's
  // values alone.
  if (!u_pbstrTabName || !u_puiResourceID || !u_phResourceInstance) return E_POINTER;
  *u_pbstrTabName = QString();
  *u_puiResourceID = 0;
  *u_phResourceInstance = nullptr;
  return S_OK;
}

HRESULT CVectorObject::GetModuleNr(int* u_pinModuleNr) { return putOrPointer(u_pinModuleNr, info_.moduleNr); }

HRESULT CVectorObject::GetModuleContextMenu(QMenu** u_ppMenu) {
  // A null pointer is accepted here; having no context menu is a normal answer, not an error.
  if (u_ppMenu) *u_ppMenu = nullptr;
  return S_OK;
}

void CVectorObject::loadDescription() {
  // A null image means not loaded yet, so a failed load is tried again on the next call. The
  // caller holds the lock.
  if (!toolbar_.isNull()) return;
  toolbar_ = plugin::loadModuleBitmap(info_.moduleNr, info_.bitmapId);
  if (toolbar_.isNull()) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Error: Can't load toolbar bitmap: %1 (module %2).")
                                   .arg(info_.bitmapId, 0, 16)
                                   .arg(info_.moduleNr));
    VEYRA_THROW(err::BitmapMissing);
  }
}

HRESULT CVectorObject::GetModuleDesc(QImage* u_pIcon, QString* u_pbstrMenuName, QString* u_pbstrToolbarName,
                                     QString* u_pbstrToolTip, QString* u_pbstrStatusText, int* u_pinSequenceNr) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pIcon);
  VEYRA_REQUIRE_OUT(u_pbstrMenuName);
  VEYRA_REQUIRE_OUT(u_pbstrToolbarName);
  VEYRA_REQUIRE_OUT(u_pbstrToolTip);
  VEYRA_REQUIRE_OUT(u_pbstrStatusText);
  VEYRA_REQUIRE_OUT(u_pinSequenceNr);
  std::lock_guard g(lock_);
  loadDescription();
  *u_pIcon = toolbar_;
  const plugin::ModuleText texts[] = {
      {info_.menuNameId, u_pbstrMenuName}, {info_.toolTipId, u_pbstrToolTip}, {info_.statusTextId, u_pbstrStatusText}};
  // Only a negative result passes; 0 or more counts as a missing text.
  if (plugin::loadModuleTexts(info_.moduleNr, texts, true) >= 0) VEYRA_THROW(err::TextMissing);
  // The classes have no toolbar name, so whatever the caller's string held is emptied.
  u_pbstrToolbarName->clear();
  *u_pinSequenceNr = info_.sequenceNr;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorObject::GetCommandNameAndID(QString* u_pbstrName, unsigned int* u_puiID) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pbstrName);
  VEYRA_REQUIRE_OUT(u_puiID);
  std::lock_guard g(lock_);
  // With the menu text "&Box" and the algorithm name "Filled" the result is "Box (Filled)". A menu
  // id of 0 gives an empty menu name and no error; a missing text is an error only for another id.
  const std::optional<QString> menu = plugin::loadModuleText(info_.moduleNr, info_.menuNameId);
  if (info_.menuNameId != 0 && !menu) VEYRA_THROW(err::TextMissing);
  // No algorithm named (the host names none): the menu name alone, not "Box ()".
  const QString tool = menu.value_or(QString()).remove(u'&');
  *u_pbstrName = algorithmName_.isEmpty() ? tool : QStringLiteral("%1 (%2)").arg(tool, algorithmName_);
  *u_puiID = cmdHandle_.uiCmdID;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

std::uint64_t CVectorObject::GetSavedBytes() {
  std::lock_guard g(lock_);
  // This sum must equal what SaveAsTagObj writes, so a class that overrides SaveClassFields has to
  // override ClassFieldBytes with it.
  const std::uint64_t bytes = commonRecordBytes(data_) + ClassFieldBytes();
  SetLength(bytes);
  return bytes;
}

void CVectorObject::SaveAsTagObj(CBinFileArchiver* a) {
  std::lock_guard g(lock_);
  saveCommonRecord(a, info_.clsid, data_);
  SaveClassFields(a);
}

void CVectorObject::LoadAsTagObj(CBinFileArchiver* a) {
  std::lock_guard g(lock_);
  // Taken before anything is read, as reading moves the position: at position 1000 with a length
  // of 300 the record ends at 1300.
  const std::uint64_t recordEnd = a->GetPosition() + GetLength();
  loadCommonRecord(a, recordEnd, data_);
  LoadClassFields(a, recordEnd);
}

void CVectorObject::SaveClassFields(CBinFileArchiver* a) {
  if (!classTail_.isEmpty()) a->SaveBuffer(classTail_.constData(), static_cast<UINT>(classTail_.size()));
}

void CVectorObject::LoadClassFields(CBinFileArchiver* a, std::uint64_t recordEnd) {
  // The stored version stays with bytes kept as they are: they are written back as read.
  classTail_ = loadClassTail(a, recordEnd);
  if (classTail_.isEmpty()) SetVersion(info_.tagVersion);
}

std::uint64_t CVectorObject::GetSavedBytes_3_00() { return kRecord300Bytes; }

// Only the common data is written in this format; the bytes kept in classTail_ stay out of it,
// which is why its size is a constant.
void CVectorObject::SaveAsTagObj_3_00(CBinFileArchiver* a) {
  std::lock_guard g(lock_);
  saveRecord300(a, info_.clsid, data_);
}

std::vector<unsigned int> CVectorObject::EventMask() {
  return {msg::LButtonDown, msg::LButtonUp,     msg::MouseMove, msg::LButtonDblClk,
          msg::RButtonDown, msg::RButtonDblClk, msg::KeyDown,   msg::KeyUp};
}

HRESULT CVectorObject::GetEventMask(unsigned int** u_ppuiMessages, unsigned int* u_puiCount) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppuiMessages);
  VEYRA_REQUIRE_OUT(u_puiCount);
  // The count is taken from the returned list, so a class may override EventMask with more or
  // fewer messages.
  const std::vector<unsigned int> mask = EventMask();
  *u_ppuiMessages = taskCopy<unsigned int>(mask);
  *u_puiCount = static_cast<unsigned int>(mask.size());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::vector
