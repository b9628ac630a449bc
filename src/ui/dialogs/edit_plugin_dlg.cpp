#include "ui/dialogs/edit_plugin_dlg.h"

#include <QKeyEvent>

namespace veyra::dialogs {

CEditPlugInDlg::CEditPlugInDlg(int templateId, QWidget* parent) : QDialog(parent), templateId_(templateId) {
  setObjectName(QString::number(templateId));
}

CEditPlugInDlg::~CEditPlugInDlg() = default;

void CEditPlugInDlg::OnObjectReadyImpl(QTransform*, QPointF*, unsigned int) {}
void CEditPlugInDlg::OnObjectChangedImpl(QTransform*, QPointF*, unsigned int) {}
void CEditPlugInDlg::OnObjectModifiedImpl(QTransform*, QPointF*, unsigned int) {}

// Enter belongs to the field that has the focus; Escape is swallowed as well.
void CEditPlugInDlg::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return e->accept();
    default: QDialog::keyPressEvent(e);
  }
}

void forwardEditEvent(CEditPlugInDlg& dialog, _EventMSG& e) {
  switch (e.uiMessage) {
    case msg::LButtonDown: return dialog.OnLButtonDown(e);
    case msg::RButtonDown: return dialog.OnRButtonDown(e);
    case msg::LButtonUp: return dialog.OnLButtonUp(e);
    case msg::RButtonUp: return dialog.OnRButtonUp(e);
    case msg::LButtonDblClk: return dialog.OnLButtonDblClk(e);
    case msg::RButtonDblClk: return dialog.OnRButtonDblClk(e);
    case msg::MouseMove: return dialog.OnMouseMove(e);
    case msg::KeyDown: return dialog.OnKeyDown(e);
    case msg::KeyUp: return dialog.OnKeyUp(e);
    default: return dialog.OnOtherEvent(e);
  }
}

}  // namespace veyra::dialogs
