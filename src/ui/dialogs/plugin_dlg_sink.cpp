/*
 * Passes observer events on to the dialog while dialog_ is set. Lock and preview events are queued
 * to the dialog's thread, a destruction is handled at once on the caller's. detach() takes the
 * same lock, so it waits for an event under way.
 */
#include <QMetaObject>

#include "framework/out_param.h"
#include "ui/dialogs/plugin_dlg.h"
#include "ui/dialogs/plugin_dlg_sink_p.h"

namespace veyra::dialogs {

void PlugInDlgSink::detach() {
  std::lock_guard g(lock_);
  dialog_ = nullptr;
}

HRESULT PlugInDlgSink::InformedAction(unsigned long source, _EObserverEvent event, unsigned char*, int) {
  VEYRA_COM_TRY
  // Held while a call is queued, so the dialog cannot end in between.
  std::lock_guard g(lock_);
  CVeyraPlugInDlg* dialog = dialog_;
  if (!dialog) return S_OK;
  switch (event) {
    // Runs with lock_ held, which is not recursive: forgetSource must not lead back into detach().
    case ObserverEvent_Destroy: dialog->forgetSource(source); break;
    case ObserverEvent_PatternLockChanged:
      QMetaObject::invokeMethod(
          dialog, [dialog] { dialog->lockChanged(); }, Qt::QueuedConnection);
      break;
    case ObserverEvent_HidePreview:
      QMetaObject::invokeMethod(
          dialog, [dialog] { dialog->hidePreview(); }, Qt::QueuedConnection);
      break;
    default: break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT PlugInDlgSink::GetObserverID(unsigned long* id) {
  VEYRA_COM_TRY
  put(id, reinterpret_cast<unsigned long>(static_cast<IObserverSink*>(this)));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::dialogs
