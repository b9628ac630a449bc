#pragma once
// A tab bar whose tabs carry a page, a small picture that switches something of the tab on and
// off, and two flags: whether the tab may be dragged and whether its picture switches. It moves
// no tab by itself: a drag along the bar asks its owner for the move, and the owner moves the
// tab (ChangeTabSequence) once the move is done. A drag out of the bar is a QDrag of the tab's
// position ("application/x-veyra-packagetab", 2 bytes) between dragStarted and dragEnded.
//
//   auto* tabs = new veyra::dialogs::CDragDropTabCtrl(this);
//   tabs->SetImages(pictures);
//   tabs->AddTab(page, name, 0, true, true);
//   tabs->onMoved = [](int from, int to) { recordMove(from, to); };
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QTabBar>
#include <functional>
#include <vector>

class QMimeData;

namespace veyra::dialogs {

inline constexpr char kPackageTabMime[] = "application/x-veyra-packagetab";

class CDragDropTabCtrl : public QTabBar {
 public:
  explicit CDragDropTabCtrl(QWidget* parent = nullptr);

  // The pictures of the tabs (12 pixels); a tab shows picture `image` of this list.
  void SetImages(const QList<QPixmap>& images);
  // The new tab's position. draggable: the tab may be dragged along and out of the bar;
  // toggles: a click on its picture asks for a switch.
  int AddTab(QWidget* page, const QString& title, int image, bool draggable, bool toggles);
  void DeleteTab(int position);
  void SetTabName(int position, const QString& title);
  void SetTabImage(int position, int image);
  int TabImage(int position) const;
  // Moves the tab at from to position to; positions outside the bar are ignored.
  void ChangeTabSequence(int from, int to);
  QWidget* page(int position) const;
  int positionOf(const QWidget* page) const;
  // The selected tab stays selected, also when it is disabled.
  void EnableTab(int position, bool enable);
  void EnableAllTabs(bool enable);

  // The position a press at p (in the bar) would drag the tab to.
  int dropPosition(QPoint p) const;
  // The tab position in a package tab drag's data, or -1.
  static int draggedPosition(const QMimeData* data);

  // 0x680: a tab dragged from one position to another (nothing moved yet).
  std::function<void(int from, int to)> onMoved;
  // 0x681 and 0x683: a tab dragged out of the bar, and the drag's end with its action.
  std::function<void(int position)> onDragStarted;
  std::function<void(int position, Qt::DropAction action)> onDragEnded;
  // 0x684: the tab's picture clicked; 1 asks to switch on, 2 off.
  std::function<void(int position, int onOff)> onToggle;
  // 0x685: properties of the tab asked for (double click).
  std::function<void(int position)> onProperties;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  struct TabData {
    QWidget* page = nullptr;
    int image = 0;
    bool draggable = true;
    bool toggles = true;
  };
  bool onPicture(int position, QPoint p) const;
  void dragOut(int position);

  QIcon iconOf(int image) const;

  std::vector<TabData> tabs_;  // by position
  QList<QPixmap> images_;
  int pressed_ = -1;
  QPoint pressPoint_;
  bool dragging_ = false;
};

}  // namespace veyra::dialogs
