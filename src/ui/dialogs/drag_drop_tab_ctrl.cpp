#include "drag_drop_tab_ctrl.h"

#include <QApplication>
#include <QDrag>
#include <QIcon>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace veyra::dialogs {

CDragDropTabCtrl::CDragDropTabCtrl(QWidget* parent) : QTabBar(parent) {
  setMovable(false);
  setIconSize(QSize(12, 12));
  setExpanding(false);
  setUsesScrollButtons(true);
}

void CDragDropTabCtrl::SetImages(const QList<QPixmap>& images) {
  images_ = images;
  for (int i = 0; i < count(); ++i) setTabIcon(i, iconOf(tabs_[std::size_t(i)].image));
}

QIcon CDragDropTabCtrl::iconOf(int image) const {
  return image >= 0 && image < images_.size() ? QIcon(images_[image]) : QIcon();
}

int CDragDropTabCtrl::AddTab(QWidget* page, const QString& title, int image, bool draggable, bool toggles) {
  tabs_.push_back({page, image, draggable, toggles});
  const int position = addTab(iconOf(image), title);
  updateGeometry();  // a bar filled while hidden keeps no height in its layout otherwise
  return position;
}

void CDragDropTabCtrl::DeleteTab(int position) {
  if (position < 0 || position >= count()) return;
  tabs_.erase(tabs_.begin() + position);
  removeTab(position);
  updateGeometry();
}

void CDragDropTabCtrl::SetTabName(int position, const QString& title) {
  if (position >= 0 && position < count()) setTabText(position, title);
}

void CDragDropTabCtrl::SetTabImage(int position, int image) {
  if (position < 0 || position >= count()) return;
  tabs_[std::size_t(position)].image = image;
  setTabIcon(position, iconOf(image));
}

int CDragDropTabCtrl::TabImage(int position) const {
  return position >= 0 && position < count() ? tabs_[std::size_t(position)].image : -1;
}

void CDragDropTabCtrl::ChangeTabSequence(int from, int to) {
  if (from < 0 || to < 0 || from >= count() || to >= count() || from == to) return;
  const TabData moved = tabs_[std::size_t(from)];
  tabs_.erase(tabs_.begin() + from);
  tabs_.insert(tabs_.begin() + to, moved);
  moveTab(from, to);
}

QWidget* CDragDropTabCtrl::page(int position) const {
  return position >= 0 && position < count() ? tabs_[std::size_t(position)].page : nullptr;
}

int CDragDropTabCtrl::positionOf(const QWidget* page) const {
  for (std::size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].page == page) return int(i);
  return -1;
}

// A disabled tab stays selected: QTabBar would select another one, which is no user's choice.
void CDragDropTabCtrl::EnableTab(int position, bool enable) {
  if (position < 0 || position >= count()) return;
  const int selected = currentIndex();
  const QSignalBlocker quiet(this);
  setTabEnabled(position, enable);
  setCurrentIndex(selected);
}

void CDragDropTabCtrl::EnableAllTabs(bool enable) {
  for (int i = 0; i < count(); ++i) EnableTab(i, enable);
}

int CDragDropTabCtrl::dropPosition(QPoint p) const {
  const int at = tabAt(p);
  if (at >= 0) return at;
  return p.x() < 0 ? 0 : count() - 1;
}

int CDragDropTabCtrl::draggedPosition(const QMimeData* data) {
  if (!data || !data->hasFormat(QLatin1String(kPackageTabMime))) return -1;
  const QByteArray bytes = data->data(QLatin1String(kPackageTabMime));
  if (bytes.size() != 2) return -1;
  return int(static_cast<unsigned char>(bytes[0])) | int(static_cast<unsigned char>(bytes[1])) << 8;
}

// The picture sits at the tab's left, inside the tab's padding.
bool CDragDropTabCtrl::onPicture(int position, QPoint p) const {
  if (position < 0 || tabIcon(position).isNull()) return false;
  const QRect tab = tabRect(position);
  const QRect picture(tab.left(), tab.top(), iconSize().width() + 10, tab.height());
  return picture.contains(p);
}

void CDragDropTabCtrl::mousePressEvent(QMouseEvent* e) {
  dragging_ = false;
  pressed_ = -1;
  const int at = tabAt(e->position().toPoint());
  if (e->button() == Qt::LeftButton && at >= 0 && isTabEnabled(at)) {
    const TabData& d = tabs_[std::size_t(at)];
    if (d.toggles && onPicture(at, e->position().toPoint())) {
      const int onOff = d.image == 1 ? 2 : 1;
      if (onToggle) onToggle(at, onOff);
      return;
    }
    pressed_ = at;
    pressPoint_ = e->position().toPoint();
  }
  QTabBar::mousePressEvent(e);
}

void CDragDropTabCtrl::mouseMoveEvent(QMouseEvent* e) {
  if (pressed_ < 0 || !(e->buttons() & Qt::LeftButton) || !tabs_[std::size_t(pressed_)].draggable) {
    QTabBar::mouseMoveEvent(e);
    return;
  }
  const QPoint p = e->position().toPoint();
  if ((p - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) dragging_ = true;
  if (!dragging_) return;
  if (p.y() < -4 || p.y() > height() + 4) {
    const int position = pressed_;
    pressed_ = -1;
    dragging_ = false;
    dragOut(position);
  }
}

void CDragDropTabCtrl::mouseReleaseEvent(QMouseEvent* e) {
  const int from = pressed_;
  const bool dragged = dragging_;
  pressed_ = -1;
  dragging_ = false;
  if (from >= 0 && dragged && e->button() == Qt::LeftButton) {
    const int to = dropPosition(e->position().toPoint());
    if (to != from && to >= 0 && onMoved) onMoved(from, to);
    return;
  }
  QTabBar::mouseReleaseEvent(e);
}

void CDragDropTabCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  const int at = tabAt(e->position().toPoint());
  if (e->button() == Qt::LeftButton && at >= 0 && isTabEnabled(at) && onProperties) {
    onProperties(at);
    return;
  }
  QTabBar::mouseDoubleClickEvent(e);
}

void CDragDropTabCtrl::dragOut(int position) {
  if (onDragStarted) onDragStarted(position);
  auto* data = new QMimeData;
  QByteArray bytes(2, '\0');
  bytes[0] = char(position & 0xFF);
  bytes[1] = char((position >> 8) & 0xFF);
  data->setData(QLatin1String(kPackageTabMime), bytes);
  auto* drag = new QDrag(this);
  drag->setMimeData(data);
  if (!tabIcon(position).isNull()) drag->setPixmap(tabIcon(position).pixmap(iconSize()));
  const Qt::DropAction action = drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
  if (onDragEnded) onDragEnded(position, action);
}

}  // namespace veyra::dialogs
