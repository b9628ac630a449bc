#pragma once
// What every cell and header entry of the two-dimensional list shares. They are plain objects
// without a window: the list draws them by calling DrawItem with a painter at the cell's
// origin. They are not counted (AddRef and Release do nothing); the owner ends one with
// ReleaseAllInterfaces and KillItem. Besides the main interface each answers IQVError,
// IObserving and IObserverSink, and IDragObjects for the objects its drag record names.
//
//   class CFooCell : public C2DItem {
//     HRESULT DrawItem(QPainter* p, short w, short h) override;  // every cell draws itself
//   };
#include <QMimeData>
#include <QPoint>
#include <QRect>

#include "framework/drag_formats.h"
#include "framework/interfaces/scroll_items.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/sys_colors.h"

namespace veyra::items {

class C2DItem : public I2DItem, public drag::IDragObjects, public CQVErrorImpl, public CObserverImpl<C2DItem> {
 public:
  C2DItem(bool dropable, bool dragable);
  ~C2DItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }

  // I2DItem
  HRESULT DrawItem(QPainter*, short, short) override { return S_OK; }
  HRESULT Select() override;
  HRESULT Unselect() override;
  HRESULT IsSelected(char* out) override;
  HRESULT IsDropable(char* out) override;
  HRESULT EnableDrop(char on) override;
  HRESULT IsDragable(char* out) override;
  HRESULT EnableDrag(char on) override;
  HRESULT OnDrop(const QMimeData* data, const QObject* source, char* valid) override;
  HRESULT OnAcceptDrop(const QString& format, IPattern* design, char* answer) override;
  HRESULT UpdateUI() override { return S_OK; }
  HRESULT KillItem() override;
  HRESULT ReleaseAllInterfaces() override { return S_OK; }
  HRESULT InitDragDropData(QMimeData** data) override;
  HRESULT ReleaseDragDropData() override;
  HRESULT DeletePressed() override { return S_OK; }
  HRESULT IsSelectedAndDrawStdSelection(char* out) override;
  HRESULT CtrlSelect(char select, const QPoint& at) override;
  HRESULT SelectFromLButtonDown(const QPoint& at) override;

  // IDragObjects: none in the base.
  HRESULT GetDragObject(unsigned long id, REFIID riid, void** ppv) override;

  HRESULT InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) override;
  // The cell's reaction to an event of what it observes; none in the base.
  virtual void OnInformedAction(unsigned long, _EObserverEvent, unsigned char*, int) {}

  int cellWidth() const { return width_; }
  int cellHeight() const { return height_; }

 protected:
  // The cell's own interface for riid, or null (asked after the base's).
  virtual void* ownInterface(REFIID) { return nullptr; }
  // A new drag data object holding record under format (the list's drag owns it once handed
  // out; the cell only remembers it until ReleaseDragDropData).
  template <class Record>
  HRESULT handOut(QMimeData** data, const char* format, const Record& record) {
    if (!data) return E_POINTER;
    auto* d = new QMimeData;
    drag::writeDragRecord(d, format, record);
    dragData_ = d;
    *data = d;
    return S_OK;
  }
  const QMimeData* dragData() const { return dragData_; }

  bool selected_ = false;
  bool dropable_ = false;
  bool dragable_ = false;
  int width_ = 80, height_ = 20;

 private:
  const QMimeData* dragData_ = nullptr;
};

// Ends a header entry of ours (C2DListHeaderItem) in the same way as a cell.
class C2DListHeaderItem : public I2DListHeaderItem,
                          public drag::IDragObjects,
                          public CQVErrorImpl,
                          public CObserverImpl<C2DListHeaderItem> {
 public:
  C2DListHeaderItem(unsigned char first, unsigned char second) : options_{first, second} {}
  ~C2DListHeaderItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }

  // A face of RGB (220, 220, 220) in a 3-D frame, white and grey.
  HRESULT DrawItem(int number, QPainter* dc, const QRect& r) override;
  HRESULT InitDragDropData(QMimeData** data) override;
  HRESULT ReleaseDragDropData() override { return S_OK; }
  HRESULT ReleaseAllInterfaces() override { return S_OK; }
  HRESULT UpdateUI() override { return S_OK; }
  HRESULT KillItem() override;

  HRESULT GetDragObject(unsigned long id, REFIID riid, void** ppv) override;
  // Header entries react to nothing but UpdateUI.
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }

 protected:
  virtual void* ownInterface(REFIID) { return nullptr; }

  unsigned char options_[2];  // kept, not used
  int width_ = 80, height_ = 20;
};

// The 3-D rectangle of a cell: light along the top and left, shadow along the bottom and right.
void draw3dRect(QPainter& p, int x, int y, int w, int h, COLORREF light, COLORREF shadow);

}  // namespace veyra::items
