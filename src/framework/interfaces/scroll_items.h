#pragma once
// The rows and cells the lists of the dialogs show, and the record by which a list and its
// rows tell their host window what was dragged in or dropped.
//
// A row (IScrollContainerItem) is a widget of its own that the host makes and hands to a
// list control (HarrowgateCtrl); the list parents it on its canvas, places and numbers it. A
// cell item (I2DItem) has no widget: the two-dimensional list (Veyra2DListCtrl) draws it into
// one of its pooled cells. Rows talk back to their list by ControlMessageEvents
// (controls/frame/control_message.h) sent to the item widget's third ancestor (item, canvas,
// viewport, list).
#include <QtCore/qnamespace.h>
#include <QString>

#include "platform/guid.h"
#include "platform/unknown.h"

class QEvent;
class QMimeData;
class QObject;
class QPainter;
class QPoint;
class QRect;
class QWidget;
struct IPattern;
struct ICustomHarrowgateCtrl;
struct IScrollContainerItem;

// Key state bits of a click or a drag (the mouse key flags of the messages).
inline constexpr int MK_LBUTTON = 0x0001;
inline constexpr int MK_RBUTTON = 0x0002;
inline constexpr int MK_SHIFT = 0x0004;
inline constexpr int MK_CONTROL = 0x0008;
inline constexpr int MK_MBUTTON = 0x0010;

// The kind a list's own area gives in a drop record; rows give their item kind (0 to 16).
inline constexpr int kListDropKind = 17;

// What a list or a row sends its host window with the drag-enter (1329) and drop (1658)
// messages. Valid only while the message is handled.
struct _ListDropNotify {
  int kind = kListDropKind;
  ICustomHarrowgateCtrl* list = nullptr;
  // From the list's area: the count (the place after the last row); from a row: its number.
  unsigned int itemId = 0;
  // From a row: the row the drop is about, or null with the upper-half flag, as the row says.
  IScrollContainerItem* item = nullptr;
  long upperHalf = 0;
  // Drag enter: the key state (MK_ bits). Drop: zero.
  int keyState = 0;
  // Drop: the action (Ignore, Copy or Move) the host may change; null on drag enter.
  Qt::DropAction* action = nullptr;
};

struct IScrollContainerItem : IUnknown {
  VEYRA_INTERFACE(IScrollContainerItem, IUnknown, "{5D9500DA-681F-4F33-BB3E-047ABECDB677}")
  // The row height in pixels; the list refuses a row of 0 or less.
  virtual HRESULT GetHeight(int* u_pnHeight) = 0;
  virtual HRESULT MoveItem(int x, int y, int w, int h) = 0;
  virtual HRESULT InvalidateItem() = 0;
  // The list's canvas becomes the row widget's parent.
  virtual HRESULT SetItemParent(QWidget* u_pParent) = 0;
  // The list's count and drag source cell: the row keeps the addresses, reads the count and
  // writes its number into the cell when the left button goes down on it.
  virtual HRESULT GetNrOfItems(int** u_ppnItems) = 0;
  virtual HRESULT SetNrOfItems(int* u_pnItems) = 0;
  virtual HRESULT SetSrcID(int* u_pnSrcID) = 0;
  virtual HRESULT GetSrcID(int** u_ppnSrcID) = 0;
  // 1-based.
  virtual HRESULT SetItemID(unsigned int u_uiID) = 0;
  virtual HRESULT GetItemID(unsigned int* u_puiID) = 0;
  // Ends the row; the list uses it no more.
  virtual HRESULT KillItem() = 0;
  virtual HRESULT GetHWND(QWidget** u_ppWnd) = 0;
  // The widget that takes the row's drops (the list sets it to accept drops when asked to
  // register the row).
  virtual HRESULT GetDropTarget(QWidget** u_ppTarget) = 0;
  virtual HRESULT SetCustomInterface(ICustomHarrowgateCtrl* u_pList) = 0;
  // No reference added.
  virtual HRESULT GetCustomInterface(ICustomHarrowgateCtrl** u_ppList) = 0;
  virtual HRESULT SetDragable(long u_bDragable) = 0;
  virtual HRESULT GetDragable(long* u_pbDragable) = 0;
  virtual HRESULT SetDropable(long u_bDropable, long u_bOnlyCopy) = 0;
  virtual HRESULT GetDropable(long* u_pbDropable) = 0;
  // show 1: the insertion mark along the upper (upper 1) or lower edge; show 0: none.
  virtual HRESULT SetDropFocus(long u_bShow, long u_bUpper) = 0;
  virtual HRESULT ReleaseAllComPointer() = 0;
  virtual HRESULT GetEnableItem(long* u_pbEnable) = 0;
  virtual HRESULT SetEnableItem(long u_bEnable) = 0;
  virtual HRESULT GetMarkForDeleteItem(long* u_pbMarked) = 0;
  virtual HRESULT SetMarkForDeleteItem(long u_bMarked) = 0;
  virtual HRESULT LockItem(long u_bLock) = 0;
  virtual HRESULT GetAddDisplayMode(long* u_pbMode) = 0;
  virtual HRESULT SetAddDisplayMode(long u_bMode) = 0;
  virtual HRESULT GetHWNDPointer(QWidget** u_ppWnd) = 0;
  // The design the row shows, with a reference; E_POINTER for a null out pointer.
  virtual HRESULT GetPattern(IPattern** u_ppPattern) = 0;
  // A key event the list was offered (KeyPress or ShortcutOverride); *handled nonzero ends
  // the offering.
  virtual HRESULT PreTranslateMessageItem(QEvent* u_pEvent, long* u_pbHandled) = 0;
};

// A cell of the two-dimensional list, in the order of its operations. Cells are not counted:
// AddRef and Release do nothing, and the owner ends a cell with ReleaseAllInterfaces and
// KillItem.
struct I2DItem : IUnknown {
  VEYRA_INTERFACE(I2DItem, IUnknown, "{82B68B92-ACDC-49E2-9DB6-F5EE41230EB6}")
  // Draws the item at (0, 0) of painter.
  virtual HRESULT DrawItem(QPainter* u_pDC, short u_shWidth, short u_shHeight) = 0;
  virtual HRESULT Select() = 0;
  virtual HRESULT Unselect() = 0;
  virtual HRESULT IsSelected(char* u_pcSelected) = 0;
  virtual HRESULT IsDropable(char* u_pcDropable) = 0;
  virtual HRESULT EnableDrop(char u_cEnable) = 0;
  virtual HRESULT IsDragable(char* u_pcDragable) = 0;
  virtual HRESULT EnableDrag(char u_cEnable) = 0;
  // The data of a drop on the item from the drag's source, through which the ids of its
  // record are resolved (drag::dragObject).
  virtual HRESULT OnDrop(const QMimeData* u_pData, const QObject* u_pSource, char* u_pcValid) = 0;
  // A drag of the clipboard format (its name, "CF_VEYRA…") with the design it names (null
  // when it names none) is over the item: 0 refuse, a value with bit 4 (16) move, another copy.
  virtual HRESULT OnAcceptDrop(const QString& u_format, IPattern* u_pDesign, char* u_pcAnswer) = 0;
  // Reads the item's state again (the design changed).
  virtual HRESULT UpdateUI() = 0;
  virtual HRESULT KillItem() = 0;
  virtual HRESULT ReleaseAllInterfaces() = 0;
  // The data of a drag of the item (the drag's to delete once it ended).
  virtual HRESULT InitDragDropData(QMimeData** u_ppData) = 0;
  virtual HRESULT ReleaseDragDropData() = 0;
  virtual HRESULT DeletePressed() = 0;
  virtual HRESULT IsSelectedAndDrawStdSelection(char* u_pcDraw) = 0;
  // A click with Ctrl on a selected item, and a plain click; u_at is the press point in the
  // cell's coordinates.
  virtual HRESULT CtrlSelect(char u_cSelect, const QPoint& u_at) = 0;
  virtual HRESULT SelectFromLButtonDown(const QPoint& u_at) = 0;
};

// A header entry of the two-dimensional list; not counted, ended as the cells are.
struct I2DListHeaderItem : IUnknown {
  VEYRA_INTERFACE(I2DListHeaderItem, IUnknown, "{C4E4B564-DE68-4951-AA9F-91EC294ACCF0}")
  // Draws entry number u_nNumber (from 0) into the rectangle.
  virtual HRESULT DrawItem(int u_nNumber, QPainter* u_pDC, const QRect& u_rect) = 0;
  virtual HRESULT InitDragDropData(QMimeData** u_ppData) = 0;
  virtual HRESULT ReleaseDragDropData() = 0;
  virtual HRESULT ReleaseAllInterfaces() = 0;
  virtual HRESULT UpdateUI() = 0;
  virtual HRESULT KillItem() = 0;
};
