#pragma once
// The base of the windows that list what lies under the cursor (density and raster
// information): the two position texts, a sign beside them, a list of three columns spread
// evenly over its width, the length unit every unit proxy shows, F1 help. Modeless tool
// windows of the main frame, shown without taking the focus.
#include <QString>
#include <array>
#include <vector>

#include "app/shell/dialogs/window_units.h"
#include "framework/interfaces/area.h"
#include "platform/com_ptr.h"
#include "ui/dialogs/resizing_dialog.h"

class QLabel;
class QTreeWidget;

namespace veyra::app::shelldialogs {

class CInfoListDialog : public dialogs::CVeyraCenteredResizingDialog {
 public:
  CInfoListDialog(int templateId, int helpContext, QWidget* parent);

  void SetPositionX(const QString& text, int x);
  void SetPositionY(const QString& text, int y);
  // One row holding the text (the cursor left the view).
  void ShowNoData(const QString& text);

  QTreeWidget* list() const { return list_; }
  QLabel* markerLabel() const { return marker_; }
  QString positionText(bool y) const;

 protected:
  using Row = std::array<QString, 3>;
  // Only a change of the row count empties the list; otherwise the rows are written in place.
  void fill(const std::vector<Row>& rows);
  void spreadColumns();
  void showMarker(bool on);
  // Called when a position changes, before the next update.
  virtual void positionChanged() {}

  bool event(QEvent* e) override;
  // The columns follow the list's own width, which the layout sets after the window's.
  bool eventFilter(QObject* watched, QEvent* e) override;

  QTreeWidget* list_;
  QLabel *x_, *y_, *marker_;
  WindowUnits units_;
  int posX_ = 0, posY_ = 0;
  _ELengthUnit unit_ = LengthUnit_mm;
  int layoutUnit_ = -1;  // the unit of the headers shown; none yet

 private:
  int help_;
};

// Whether the user paints with a shape cursor, and its mask (null with another cursor or
// when the paint-cursor manager has none).
bool shapePaintCursor();
ComPtr<IArea> shapeCursorArea();

// The window of type T of that main window (found by its object name), made on first use
// when `make` is set; null otherwise.
template <class T>
T* infoWindowOf(QWidget* mainWindow, const char* objectName, bool make) {
  if (!mainWindow) return nullptr;
  auto* dialog = mainWindow->findChild<T*>(QLatin1String(objectName), Qt::FindDirectChildrenOnly);
  if (!dialog && make) dialog = new T(mainWindow);
  return dialog;
}

}  // namespace veyra::app::shelldialogs
