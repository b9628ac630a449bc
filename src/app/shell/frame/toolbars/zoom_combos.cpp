// The zoom box (107) and the zoom-mode box (108) of the active design view: the frame shows
// the view's zoom in every copy of them and hands the user's choice to the view.
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

#include "app/shell/frame/design_view.h"
#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_view.h"
#include "platform/com_ptr.h"
#include "services/service_registry/service_registry.h"
#include "zoom_text.h"

namespace veyra::shell {
namespace {

constexpr const char* kFixedZoomTexts[] = {"400%", "200%", "100%", "75%", "50%", "25%"};

void refill(QComboBox* box, const QStringList& texts) {
  const QSignalBlocker quiet(box);
  box->clear();
  box->addItems(texts);
}

// A text that matches no entry, such as "33%" with the fixed list, goes into the edit field
// instead. The box's signals are blocked, so showing a zoom is not reported as a choice.
void showText(QComboBox* box, const QString& text) {
  const QSignalBlocker quiet(box);
  const int at = box->findText(text);
  if (at >= 0)
    box->setCurrentIndex(at);
  else
    box->setEditText(text);
}

void tellInfo(int number) {
  ComPtr<ITextManager> t;
  DllGetLexivar(t.ReleaseAndGetAddressOf(), false);
  if (t) t->SetInfoDialog(number);
}

}  // namespace

// The boxes are looked up by object name, the command id as text, on each call. A copy placed on
// or taken off a bar therefore needs no registration; without one the list is empty.
QList<QComboBox*> CMainFrame::comboButtons(int id) const {
  QList<QComboBox*> list;
  for (QToolBar* bar : findChildren<QToolBar*>())
    for (QComboBox* box : bar->findChildren<QComboBox*>(QString::number(id))) list << box;
  return list;
}

void CMainFrame::watchZoomBox(QComboBox* zoom) {
  connect(zoom, &QComboBox::activated, this, [this] { OnZoomComboSelEndOk(); });
  if (QLineEdit* edit = zoom->lineEdit())
    connect(edit, &QLineEdit::editingFinished, this, [this] { OnZoomComboSelEndOk(); });
}

void CMainFrame::watchZoomModeBox(QComboBox* mode) {
  connect(mode, &QComboBox::activated, this, [this, mode] { OnZoomModeSelEndOk(mode); });
}

void CMainFrame::UpdateZoomCombo(CVeyraView* view, double zoom, bool useList, const QString& zoomList) {
  // Only the active view may change the boxes. Its values are stored before the boxes are looked
  // for, so they are kept even while no bar has a zoom box.
  if (!view || view != GetActiveVeyraView()) return;
  zoomShown_ = zoom;
  zoomUseList_ = useList;
  zoomList_ = zoomList;
  const QList<QComboBox*> boxes = comboButtons(cmd::ZoomCombo);
  if (boxes.isEmpty()) return;
  QStringList fixed;
  for (const char* t : kFixedZoomTexts) fixed << QString::fromLatin1(t);
  const QStringList wanted = useList ? zoomList.split(u'#', Qt::SkipEmptyParts) : fixed;
  for (QComboBox* box : boxes) {
    QStringList present;
    for (int i = 0; i < box->count(); ++i) present << box->itemText(i);
    // Each box is compared by itself, so a newly placed empty copy is filled although zoomFilled_
    // is already set. A view list "50%#100%#" gives two wanted entries, as empty parts are
    // skipped.
    if (!zoomFilled_ || present != wanted) refill(box, wanted);
    showText(box, zoomText(zoom, useList));
  }
  zoomViewList_ = useList;
  zoomFilled_ = true;
}

void CMainFrame::SelectZoomComboItem(int index) {
  for (QComboBox* box : comboButtons(cmd::ZoomModeCombo)) {
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(index);
  }
}

void CMainFrame::EnableZoomCombos(bool enable) {
  for (QComboBox* box : comboButtons(cmd::ZoomCombo)) box->setEnabled(enable);
}

int CMainFrame::GetZoomModeSelection() const {
  const QList<QComboBox*> boxes = comboButtons(cmd::ZoomModeCombo);
  // No box, or a box with nothing selected (index -1), counts as mode 0.
  return boxes.isEmpty() ? 0 : qMax(boxes.first()->currentIndex(), 0);
}

void CMainFrame::OnZoomComboSelEndOk() {
  CVeyraView* view = GetActiveVeyraView();
  // editingFinished also fires when the edit loses the focus, which can happen while a choice is
  // still being handled; zoomBusy_ turns such a nested call away.
  if (zoomBusy_ || !view) return;
  VEYRA_HANDLER_TRY
  const QList<QComboBox*> boxes = comboButtons(cmd::ZoomCombo);
  if (boxes.isEmpty()) return;
  zoomBusy_ = true;
  // With zoomShown_ 0.333 and the fixed list the box shows "33%". Finishing the edit unchanged
  // gives the same text, so the view keeps 0.333 instead of being set to 0.33.
  const ZoomInput in = readZoomInput(boxes.first()->currentText(), zoomUseList_);
  if (in.info) {
    tellInfo(in.info);
    // Refused text is replaced in the boxes by the zoom stored last.
    UpdateZoomCombo(view, zoomShown_, zoomUseList_, zoomList_);
  } else if (in.shown != zoomText(zoomShown_, zoomUseList_)) {
    // Return in the box both activates it and finishes its edit; by the second the box shows
    // the zoom the view took, which read again would move a quantised zoom once more.
    for (QComboBox* box : boxes) showText(box, in.shown);
    if (IVeyraView* v = view->veyraView()) v->SetZoom(in.zoom, Zooming_Center);
  }
  zoomBusy_ = false;
  VEYRA_HANDLER_CATCH
  zoomBusy_ = false;
}

void CMainFrame::OnZoomModeSelEndOk(QComboBox* source) {
  VEYRA_HANDLER_TRY
  const int index = source ? qMax(source->currentIndex(), 0) : 0;
  // Done before the view is looked up, so the zoom boxes follow the mode even without an active
  // view.
  EnableZoomCombos(index != ZoomMode_RealSize);
  CVeyraView* view = GetActiveVeyraView();
  if (IVeyraView* v = view ? view->veyraView() : nullptr) v->SetZoomMode(static_cast<_EZoomMode>(index));
  VEYRA_HANDLER_CATCH
}

}  // namespace veyra::shell
