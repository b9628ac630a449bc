#pragma once
// The status text of a greyed menu entry. Qt shows an entry's status text only while it is
// enabled, so the reason a greyed entry gives (its status text holds it) never reached the
// status bar: a menu watched by this filter sends it to the frame while the pointer rests on
// the entry, and an empty one when the pointer leaves it. The main frame's menus and the
// windows of the plug-ins (the colour information's row menus) use it alike.
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QWidget;

namespace veyra::widgets {

class GreyedEntryStatus : public QObject {
 public:
  // Watches menu (owned by it) for frame, which shows the status texts.
  static void watch(QMenu* menu, QWidget* frame);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  GreyedEntryStatus(QMenu* menu, QWidget* frame);
  void show(QAction* entry);

  QPointer<QWidget> frame_;
  QPointer<QAction> shown_;  // the greyed entry whose text shows
};

}  // namespace veyra::widgets
