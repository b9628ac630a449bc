/*
 * Paints a combo box whose items show two flag pictures before their text, and turns left clicks
 * on the pictures into flips of the flags. The closed box and the list rows share paintItem.
 * Presses come through mousePressEvent for the closed box and through an event filter on the
 * list's viewport for the open list; both paths end in toggle. The flags live in the item data,
 * which painting reads afresh.
 */
#include "ui/widgets/multi_combo.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "framework/handler_catch.h"

namespace veyra::widgets {
namespace {

constexpr int kPicture = 16;
// The closed box's picture areas, in its own coordinates.
constexpr int kBoxFlag1Left = 3, kBoxFlag1Right = 18, kBoxFlag2Right = 34;

class MultiComboDelegate : public QAbstractItemDelegate {
 public:
  explicit MultiComboDelegate(CMultiCombo* combo) : QAbstractItemDelegate(combo), combo_(combo) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool focused = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    combo_->paintItem(p, option.rect, index.row(), focused);
  }
  // A row 20 high is not picture-high, so paintItem shifts its pictures 4 to the right and 1 down.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {100, 20}; }

 private:
  CMultiCombo* combo_;
};

}  // namespace

CMultiCombo::CMultiCombo(QWidget* parent) : QComboBox(parent) { setItemDelegate(new MultiComboDelegate(this)); }

void CMultiCombo::SetIcons(const QPixmap& flag1On, const QPixmap& flag2On, const QPixmap& flag1Off,
                           const QPixmap& flag2Off) {
  pictures_[0] = flag1On;
  pictures_[1] = flag2On;
  pictures_[2] = flag1Off;
  pictures_[3] = flag2Off;
  update();
}

// An item without data, or an index of -1, reads as 0: both flags off.
int CMultiCombo::flagsOf(int index) const { return itemData(index).toInt(); }

void CMultiCombo::paintItem(QPainter* p, const QRect& rect, int index, bool focused) const {
  if (index < 0 || index >= count()) return;
  const QRect textArea = rect.adjusted(kTextLeft, 0, 0, 0);
  p->fillRect(textArea, focused ? QColor(0x64, 0x64, 0x64) : QColor(Qt::white));
  p->setPen(focused ? Qt::white : Qt::black);
  p->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, itemText(index));
  // Rows of another height than the pictures' get them a little inset.
  const bool exact = rect.height() == kPicture;
  const int y = rect.top() + (exact ? 0 : 1);
  const int flags = flagsOf(index);
  // Flags 2, for example, pick slot 2 (flag 1 off) and slot 1 (flag 2 on).
  const QPixmap& first = pictures_[flags & 1 ? 0 : 2];
  const QPixmap& second = pictures_[flags & 2 ? 1 : 3];
  if (!first.isNull()) p->drawPixmap(rect.left() + (exact ? 0 : 4), y, first);
  if (!second.isNull()) p->drawPixmap(rect.left() + (exact ? 17 : 21), y, second);
}

void CMultiCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  // The current item sits where the box's clicks find its pictures.
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // A rect exactly kPicture high makes paintItem leave out the inset, so the pictures start at x 3
  // and 20, in line with the split after x 18 in mousePressEvent.
  const QRect item(kBoxFlag1Left, (height() - kPicture) / 2, field.right() - kBoxFlag1Left + 1, kPicture);
  paintItem(&painter, item, currentIndex(), hasFocus());
}

void CMultiCombo::mousePressEvent(QMouseEvent* e) {
  const int x = e->position().toPoint().x();
  if (e->button() != Qt::LeftButton || x < kBoxFlag1Left || x > kBoxFlag2Right) {
    QComboBox::mousePressEvent(e);
    return;
  }
  // A click on a picture toggles the flag and does not open the list.
  toggle(currentIndex(), x <= kBoxFlag1Right ? 1 : 2);
  e->accept();
}

void CMultiCombo::toggle(int index, int value) {
  if (index < 0) return;
  // Only the one bit flips: data 3 with value 2 becomes 1. The result is stored before the handler
  // runs, so flagsOf already gives the new flags there.
  const int data = flagsOf(index) ^ value;
  setItemData(index, data);
  update();
  if (onToggled_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onToggled_(index, data); });
}

void CMultiCombo::showPopup() {
  QComboBox::showPopup();
  // Drops what a toggle in an earlier opening left behind, which would swallow the first release.
  passRelease_ = true;
  // After the popup's own filter, so that this one sees the list's clicks first.
  QWidget* list = view()->viewport();
  // The QPointer turns null when the viewport is destroyed, so a new viewport gets the filter too.
  if (list != filteredList_) {
    list->installEventFilter(this);
    filteredList_ = list;
  }
}

bool CMultiCombo::listPress(QMouseEvent* e) {
  const QPoint pos = e->position().toPoint();
  const QModelIndex item = view()->indexAt(pos);
  const int x = pos.x() - view()->visualRect(item).left();
  if (e->button() != Qt::LeftButton || !item.isValid() || x >= kTextLeft) {
    passRelease_ = true;
    return false;
  }
  toggle(item.row(), x <= kPicture ? 1 : 2);
  view()->setCurrentIndex(item);
  passRelease_ = false;
  return true;
}

bool CMultiCombo::eventFilter(QObject* watched, QEvent* e) {
  if (watched != filteredList_) return QComboBox::eventFilter(watched, e);
  switch (e->type()) {
    // Qt reports the second of two quick presses as a double click, so both types have to toggle.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return listPress(static_cast<QMouseEvent*>(e));
    // The release that ends a toggle would choose the item and close the list.
    case QEvent::MouseButtonRelease: return !passRelease_;
    default: return false;
  }
}

}  // namespace veyra::widgets
