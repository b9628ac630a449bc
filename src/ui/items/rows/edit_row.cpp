// The rows that take typed values: their edits, the focus chain and the background.
#include "edit_row.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include "framework/handler_catch.h"
#include "ui/controls/frame/control_message.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::items {

using widgets::CVeyraEdit;

CEditRow::CEditRow(int height, QWidget* owner) : CItem(height, 0, owner) {}

// The row is the edit's Qt parent and so deletes it; edits_ holds plain pointers in the order of
// the focus chain.
CVeyraEdit* CEditRow::addEdit(int id, const QRect& rect) {
  auto* e = new CVeyraEdit(this);
  e->setObjectName(QString::number(id));
  e->setGeometry(rect);
  e->SetEditMode(EditMode_Numeric);
  if (owner()) e->setFont(owner()->font());
  // The handlers keep this position, so edits must not be reordered or removed later. Enter and
  // loss of focus both confirm, so one value may be confirmed twice.
  const int index = int(edits_.size());
  e->setEnterHandler([this, index](const QString&) { confirmed(index); });
  e->setFocusLostHandler([this, index] { confirmed(index); });
  e->installEventFilter(this);
  e->show();
  edits_.push_back(e);
  return e;
}

int CEditRow::focusedEdit() const {
  for (size_t i = 0; i < edits_.size(); ++i)
    if (edits_[i]->hasFocus()) return int(i);
  return -1;
}

// A null target is accepted, because the row may have no neighbour. Selecting the whole text lets
// the next typing replace it.
void CEditRow::focusWithText(QWidget* w) {
  if (!w) return;
  w->setFocus(Qt::TabFocusReason);
  if (auto* line = qobject_cast<QLineEdit*>(w)) line->selectAll();
}

void CEditRow::focusNext() {
  // With three edits the focus goes from 0 to 1 to 2 and then to next_. It also goes to next_ when
  // no edit has the focus.
  const int k = focusedEdit();
  if (k >= 0 && k + 1 < int(edits_.size()))
    focusWithText(edits_[size_t(k + 1)]);
  else
    focusWithText(next_.data());
}

void CEditRow::focusPrev() {
  const int k = focusedEdit();
  // The first edit, or a row's only one, leads out to prev_.
  if (k == 0 || edits_.size() == 1)
    focusWithText(prev_.data());
  else if (!edits_.empty())
    focusWithText(edits_.front());
}

HRESULT CEditRow::PreTranslateMessageItem(QEvent* e, long* handled) {
  if (handled) *handled = 0;
  if (!e || e->type() != QEvent::KeyPress || killed()) return S_OK;
  const auto* k = static_cast<const QKeyEvent*>(e);
  // Only Tab with the focus in one of the row's edits is taken over; with Ctrl or Alt it passes
  // on.
  if (focusedEdit() < 0 || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return S_OK;
  // Shift+Tab can arrive as Backtab or as Tab with the Shift modifier, so both are tested.
  const bool back = k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier));
  if (!back && k->key() != Qt::Key_Tab) return S_OK;
  VEYRA_COM_TRY
  // The value is confirmed before the focus leaves (the edit's own leaving confirms it too).
  back ? focusPrev() : focusNext();
  // The key counts as handled even if there was no neighbour to receive the focus.
  if (handled) *handled = 1;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

bool CEditRow::eventFilter(QObject* watched, QEvent* e) {
  // Entering an edit by keyboard tells the list the same as a click on the row.
  if (e->type() == QEvent::FocusIn && !killed()) sendToList(item_msg::ItemClicked, itemId(), 0);
  if (e->type() == QEvent::KeyPress) {
    // The edits' keys reach the row before the edit moves the focus along the dialog.
    long handled = 0;
    // Returning true keeps the key from the edit; other keys go on through the base class.
    if (SUCCEEDED(PreTranslateMessageItem(e, &handled)) && handled) return true;
  }
  return CItem::eventFilter(watched, e);
}

HRESULT CEditRow::GetEnableItem(long* out) {
  if (!out) return E_POINTER;
  *out = rowEnabled_ ? 1 : 0;
  return S_OK;
}

HRESULT CEditRow::SetEnableItem(long enable) {
  rowEnabled_ = enable != 0;
  // At once, not at the next paint: a row out of sight is never painted, and the focus chain
  // would stop at its disabled edits.
  for (widgets::CVeyraEdit* e : edits_) e->setEnabled(rowEnabled_);
  update();
  return S_OK;
}

void CEditRow::paintRowBackground(QPainter& p, const std::vector<std::pair<int, QString>>& texts) const {
  paintItemBackground(p);
  p.setPen(QColor(Qt::white));
  p.drawLine(0, 0, width() - 1, 0);
  p.drawLine(0, 0, 0, height() - 1);
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawLine(0, height() - 1, width() - 1, height() - 1);
  p.drawLine(width() - 1, 0, width() - 1, height() - 1);
  const QFont font = owner() ? owner()->font() : this->font();
  p.setFont(font);
  p.setPen(Qt::black);
  const QFontMetrics m(font);
  // One fixed sample sets the height, so all texts share a line whatever their letters. drawText
  // takes the baseline, hence the ascent: height 24, sample height 10 and ascent 11 give 7 + 11 =
  // 18.
  const int y = height() / 2 - m.boundingRect(QStringLiteral("DUMMY")).height() / 2;
  for (const auto& [x, text] : texts) p.drawText(x, y + m.ascent(), text);
}

void CEditRow::mousePressEvent(QMouseEvent* e) {
  CItem::mousePressEvent(e);
  // A click on the row beside its edits puts the focus in the first one, after the base class has
  // handled the press.
  if (!edits_.empty()) edits_.front()->setFocus(Qt::MouseFocusReason);
}

void CEditRow::postOwner(int number, int value) {
  // A killed row reports nothing more to its owner.
  if (killed()) return;
  controls::ControlMessageEvent::post(owner(), number, itemId(), value);
}

}  // namespace veyra::items
