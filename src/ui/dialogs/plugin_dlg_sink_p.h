#pragma once
// The plug-in dialog's observer sink: an object of its own that the observer service may
// hold past the dialog's end. Events of any thread only set what needs no widget or queue
// a call to the dialog's thread; a sink whose dialog is gone does nothing.
#include <mutex>

#include "framework/interfaces/observer.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::dialogs {

class CVeyraPlugInDlg;

class PlugInDlgSink : public ComObject<PlugInDlgSink, IObserverSink, CQVErrorImpl> {
 public:
  explicit PlugInDlgSink(CVeyraPlugInDlg* dialog) : dialog_(dialog) {}
  // After this no event reaches the dialog.
  void detach();

  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;
  HRESULT GetObserverID(unsigned long* u_pulObserverID) override;

 private:
  std::mutex lock_;
  CVeyraPlugInDlg* dialog_;
};

}  // namespace veyra::dialogs
