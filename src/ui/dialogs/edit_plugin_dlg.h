#pragma once
// The base of the edit tools' parameter dialogs: the tool's plug-in hands the dialog the
// view's input and the input handlers' results while the user draws, through the operations
// below, which do nothing here. Enter and Escape neither close nor hide it; while its owner
// is in a modal state it is disabled.
//
//   class CLineToolDlg : public veyra::dialogs::CEditPlugInDlg {
//     void OnLButtonDown(_EventMSG& e) override { showStart(e.inXFP, e.inYFP); }
//   };
//   veyra::dialogs::forwardEditEvent(dialog, event);  // in the plug-in, for every view event
#include <QDialog>

#include "framework/interfaces/event_msg.h"

class QPointF;
class QTransform;
struct ICoordPolygon;

namespace veyra::dialogs {

class CEditPlugInDlg : public QDialog {
 public:
  CEditPlugInDlg(int templateId, QWidget* parent = nullptr);
  ~CEditPlugInDlg() override;

  int templateId() const { return templateId_; }
  virtual void BeginModalState() { setEnabled(false); }
  virtual void EndModalState() { setEnabled(true); }

  // The polygon and object input handlers' results.
  virtual void OnPolygonReadyImpl(ICoordPolygon* polygon) { (void)polygon; }
  virtual void OnPolygonAbortedImpl() {}
  virtual void OnPolygonChangedImpl(ICoordPolygon* polygon) { (void)polygon; }
  virtual void OnObjectReadyImpl(QTransform* transform, QPointF* points, unsigned int count);
  virtual void OnObjectAbortedImpl() {}
  virtual void OnObjectChangedImpl(QTransform* transform, QPointF* points, unsigned int count);
  virtual void OnObjectModifiedImpl(QTransform* transform, QPointF* points, unsigned int count);
  // The view's input events, by message number (forwardEditEvent).
  virtual void OnLButtonDown(_EventMSG& e) { (void)e; }
  virtual void OnRButtonDown(_EventMSG& e) { (void)e; }
  virtual void OnLButtonUp(_EventMSG& e) { (void)e; }
  virtual void OnRButtonUp(_EventMSG& e) { (void)e; }
  virtual void OnLButtonDblClk(_EventMSG& e) { (void)e; }
  virtual void OnRButtonDblClk(_EventMSG& e) { (void)e; }
  virtual void OnMouseMove(_EventMSG& e) { (void)e; }
  virtual void OnKeyDown(_EventMSG& e) { (void)e; }
  virtual void OnKeyUp(_EventMSG& e) { (void)e; }
  virtual void OnOtherEvent(_EventMSG& e) { (void)e; }
  // The plug-in's parameters changed; derived dialogs also call it with false at the end of
  // their own initialisation.
  virtual void UpdateParameterFromPlugin(bool fromPlugin) { (void)fromPlugin; }

  void accept() override {}
  void reject() override {}

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  int templateId_;
};

// Hands the event to the operation of its message number (OnOtherEvent for any other).
void forwardEditEvent(CEditPlugInDlg& dialog, _EventMSG& e);

}  // namespace veyra::dialogs
