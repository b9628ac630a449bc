#pragma once
// The open-area display component (class MeshlowDisplay): owns the open-area window of one
// image view, observes the view's design and its colour information, and keeps the window's
// list in step with the screens and colorways. Events that come from a command's worker are
// copied and handled on the window's thread, in order.
#include <QPointer>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/meshlow_display.h"
#include "framework/interfaces/pattern.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

class QWidget;

namespace veyra::open_area {

class CMeshlowDlg;

class CMeshlowDisplay
    : public ComObject<CMeshlowDisplay, IMeshlowDisplay, CQVErrorImpl, CObserverImpl<CMeshlowDisplay>> {
 public:
  CMeshlowDisplay();
  ~CMeshlowDisplay() override;

  HRESULT ShowDialog() override;
  HRESULT SetPattern(IPattern* design) override;
  HRESULT ReleaseAllComPointers() override;
  HRESULT RemoveObservers() override;

  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  CMeshlowDlg* window() const { return dialog_.data(); }
  bool observesDesign() const { return observingDesign_; }
  bool observesColorInfo() const { return observingInfo_; }
  // The window's parent; null takes the application's main window. For tests.
  static void setParentForTests(QWidget* parent);

 private:
  void handle(unsigned long source, _EObserverEvent event, const unsigned char* data, int size);
  void removeObservers();
  void packageOrColorwayChanged();

  ComPtr<IPattern> design_;
  ComPtr<IColorInfo> info_;
  bool observingDesign_ = false, observingInfo_ = false;
  // The main window may end the window before the component: it is watched, not owned alone.
  QPointer<CMeshlowDlg> dialog_;
};

}  // namespace veyra::open_area
