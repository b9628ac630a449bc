#pragma once
// The screen combo (ThistlowCtrl): a widget that is its own component (IThistlowCtrl,
// ICustomThistlowCtrl, the trash's ITrashCB, IDragObjects, IQVError, IObserving and
// IObserverSink), owned by its Qt parent. Its entries live in the drop-down window
// (drop_down.h). Hosts hear it through its events:
//
//   auto* c = static_cast<CThistlowCtrl*>(combo.Get());
//   c->itemSelected().connect([](short screen) { ... });
//
// State, interfaces and the selection messages are in thistlow_ctrl.cpp, the face, mouse and
// menu in thistlow_face.cpp, the design's events in thistlow_observe.cpp, drag and drop in
// thistlow_drop.cpp.
#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>

#include "framework/drag_formats.h"
#include "framework/interfaces/thistlow_ctrl.h"
#include "framework/interfaces/trash_cb.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"
#include "ui/controls/frame/control_drawing.h"
#include "ui/controls/frame/control_event.h"

class QMenu;
class QMimeData;
struct IColorInfo;
struct IPattern;

namespace veyra::controls {
class ControlMessageEvent;
}

namespace veyra::controls::thistlow {

class CDropDown;

// The command of the context menu's one entry.
inline constexpr int kDeleteCommand = 32768;

// The text area and the button area of a client rectangle.
struct FaceGeometry {
  Rect text, button;
};
FaceGeometry faceGeometry(QSize client);
// Slice i of count across the text area: [left + round(i·w), left + round((i + 1)·w)).
std::pair<int, int> sliceSpan(const Rect& text, int count, int i);
// White below a brightness 30·R + 59·G + 11·B of 12801, else black (0x00BBGGRR).
COLORREF nameColour(COLORREF middle);
// The drop-down's height for n entries (at most 20 count): 25·n + 10, at least 37.
int dropDownHeight(int entries);
// Where the drop-down goes, in global coordinates: below the control, or above it when the
// screen's available bottom lacks room.
QRect dropDownPlace(const QRect& control, const QRect& available, int height);

class CThistlowCtrl : public QWidget,
                      public ComEmbedded<CThistlowCtrl, IThistlowCtrl, ITrashCB, ICustomThistlowCtrl,
                                         drag::IDragObjects, CQVErrorImpl, CObserverImpl<CThistlowCtrl>> {
 public:
  explicit CThistlowCtrl(QWidget* parent = nullptr);
  ~CThistlowCtrl() override;

  // IThistlowCtrl
  HRESULT GetCurSelControlNr(short* out) override;
  HRESULT SetCurSelControlNr(short n) override;
  HRESULT GetCurSelScreenNr(short* out) override;
  HRESULT GetNrOfScreens(unsigned short* out) override;
  HRESULT GetNrOfItems(unsigned short* out) override;
  HRESULT SetPackageNr(unsigned short package) override;
  HRESULT GetPackageNr(unsigned short* out) override;
  HRESULT AddScreen(unsigned short screen) override;
  HRESULT RemoveScreen(unsigned short screen) override;
  HRESULT AddPicture() override;
  HRESULT RemovePicture() override;
  HRESULT RemoveAll() override;
  HRESULT UpdateUI(short screen) override;
  HRESULT ReleaseAllInterfaces() override;
  HRESULT RevokeDragDrop() override;
  HRESULT SetAllModes(_EThistlowBoxSortMode sort, _EThistlowBoxCreateMode create, EThistlowBoxType type,
                      _EThistlowBoxPackageChangeMode packageChange) override;
  HRESULT GetAllModes(_EThistlowBoxSortMode* sort, _EThistlowBoxCreateMode* create, EThistlowBoxType* type,
                      _EThistlowBoxPackageChangeMode* packageChange) override;
  HRESULT SetSortMode(_EThistlowBoxSortMode mode) override;
  HRESULT GetSortMode(_EThistlowBoxSortMode* out) override;
  HRESULT SetCreateMode(_EThistlowBoxCreateMode mode) override;
  HRESULT GetCreateMode(_EThistlowBoxCreateMode* out) override;
  HRESULT SetType(EThistlowBoxType type) override;
  HRESULT GetType(EThistlowBoxType* out) override;
  HRESULT SetPackageChangeMode(_EThistlowBoxPackageChangeMode mode) override;
  HRESULT GetPackageChangeMode(_EThistlowBoxPackageChangeMode* out) override;
  HRESULT SetAllowBG(long allow) override;
  HRESULT GetAllowBG(long* out) override;
  HRESULT SetEnableControl(long enable) override;
  HRESULT GetEnableControl(long* out) override;
  HRESULT EnableContextMenu(long enable) override;
  HRESULT SetAllowVirtual(long allow) override;

  // ICustomThistlowCtrl
  HRESULT GetPattern(IUnknown** out) override;
  HRESULT SetPattern(IUnknown* design) override;

  // ITrashCB: the selected entry goes.
  HRESULT OnRemoveItem() override;
  HRESULT OnQueryRemoveItem(int* allowed) override;

  // IDragObjects: the design the face's drag names.
  HRESULT GetDragObject(unsigned long id, REFIID riid, void** ppv) override;

  // IObserverSink
  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;

  ControlEvent<short>& itemSelected() { return itemSelected_; }
  ControlEvent<short>& addItem() { return addItem_; }
  ControlEvent<short>& removeItem() { return removeItem_; }
  ControlEvent<int, int>& startDragging() { return startDragging_; }
  ControlEvent<int, int>& stopDragging() { return stopDragging_; }
  ControlEvent<>& killFocus() { return killFocus_; }

  // The drop target's steps, as the drag events run them with the drag's source widget.
  bool enterDrag(const QMimeData* data, const QObject* source);
  void dropFrom(const QMimeData* data, const QObject* source);
  // Runs the face's drag (tests put their own; the default is QDrag::exec).
  using DragRunner = std::function<void(CThistlowCtrl* source, QMimeData* data)>;
  static void setDragRunner(DragRunner runner);

  // For tests and the gallery.
  CDropDown* dropDown() const { return dropDown_; }
  QMenu* contextMenu() const { return menu_; }
  bool dropDownOpen() const { return open_; }
  bool buttonPressed() const { return pressed_; }
  bool dragArmed() const { return armed_; }
  const FaceGeometry& geometryOfFace() const { return face_; }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dragLeaveEvent(QDragLeaveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // Selection messages (thistlow_ctrl.cpp).
  void onMessage(ControlMessageEvent& m);
  void onRemoved(short n);
  void onSelected(short n);
  void onAdded(short n);
  void confirm(short n);

  // Face, mouse and menu (thistlow_face.cpp).
  void placeAreas();
  void paintFace(QPainter& p);
  void paintScreen(QPainter& p);
  void paintName(QPainter& p, const QString& name, COLORREF colour);
  void toggleDropDown();
  void showContextMenu(QPoint global);
  void deleteSelected();

  // The design's events (thistlow_observe.cpp).
  void observe(IUnknown* watched, bool& flag, bool on);
  void react(unsigned long source, _EObserverEvent event, const unsigned char* data, int size);
  void destroyed(unsigned long source);
  bool fromDesign(unsigned long source) const;
  bool fromInfo(unsigned long source) const;
  void refresh(short n);
  void packageChanged();
  void handleQueued();

  // Drag and drop (thistlow_drop.cpp).
  bool accepts(const QMimeData* data, const QObject* source) const;
  bool fromOwnList(std::uint64_t list) const;
  bool sameDesignAndPackage(std::uint64_t design, std::int32_t package) const;
  bool screenTakes(short screen, bool checkVirtual) const;
  void dragFromFace(bool held);
  QMimeData* faceData() const;

  // State.
  ComPtr<IPattern> design_;
  ComPtr<IColorInfo> info_;
  bool observingDesign_ = false, observingInfo_ = false;
  unsigned short package_ = 0;
  _EThistlowBoxSortMode sort_ = SortMode_None;
  _EThistlowBoxCreateMode create_ = eCreateMode_EmptyList;
  EThistlowBoxType type_ = eThistlowType_Screens;
  _EThistlowBoxPackageChangeMode packageChange_ = ePackageChangeMode_DoNothing;
  long allowBG_ = 1, allowVirtual_ = 1, enabled_ = 1;
  bool contextMenuEnabled_ = false;
  short selection_ = -2;
  CDropDown* dropDown_ = nullptr;
  bool open_ = false, pressed_ = false, armed_ = false, dropRefused_ = true, dropTarget_ = false;
  QPoint pressAt_;
  FaceGeometry face_;
  bool placed_ = false;
  QMenu* menu_ = nullptr;

  // An event that arrives while one is handled waits here, in order.
  struct Queued {
    unsigned long source;
    _EObserverEvent event;
    QByteArray data;
  };
  std::deque<Queued> queued_;
  bool handling_ = false;

  ControlEvent<short> itemSelected_, addItem_, removeItem_;
  ControlEvent<int, int> startDragging_, stopDragging_;
  ControlEvent<> killFocus_;
};

}  // namespace veyra::controls::thistlow
