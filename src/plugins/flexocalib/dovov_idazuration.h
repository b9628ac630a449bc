#pragma once
// The flexo calibration component ("Plintor.DovovIdazuration.1"): it owns the flexo calibration
// window, made on the first ShowWindow with the main window as its parent and kept, shown or
// hidden, until the component goes (the main frame's end). The frame offers it the keys of
// its loop; only a Tab that the window's rule took is answered as taken.
#include <QPointer>

#include "framework/interfaces/frame_tool_windows.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::flexocalib {

class CPlintorDialog;

class CDovovIdazuration
    : public ComObject<CDovovIdazuration, IDovovIdazuration, CQVErrorImpl, CObserverImpl<CDovovIdazuration>> {
 public:
  CDovovIdazuration();
  // Destroys the window without asking about unsaved changes.
  ~CDovovIdazuration() override;

  HRESULT ShowWindow(int u_inShow) override;
  long PreTranslateMessage(QEvent* u_pMsg) override;
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

  CPlintorDialog* window() const;

 private:
  QPointer<CPlintorDialog> window_;
};

}  // namespace veyra::flexocalib
