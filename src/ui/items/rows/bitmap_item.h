#pragma once
// The row of one numbered bitmap of a design (kind 9): the bitmap element with the bitmap's
// name, a tip, and the element's clicks told to the notify window. A drag begun on the element
// drags the row ("CF_VEYRABITMAPITEM"); a bitmap row of another list dropped on it goes to the
// notify window. QueryInterface answers IBitmapItem and the element's IBitmapCtl and
// ICustomBitmapCtl.
#include "framework/interfaces/rollshelf_items.h"
#include "item.h"

namespace veyra::controls::pixtonne {
class CBitmapCtl;
}

namespace veyra::items {

// The row's messages to its notify window (ControlMessageEvent numbers).
namespace bitmap_msg {
inline constexpr int DoubleClick = 1556;   // bitmap, 0
inline constexpr int RightClick = 1562;    // bitmap (the element) or item id (the row), 0
inline constexpr int FocusChanged = 1564;  // select flag, bitmap
}  // namespace bitmap_msg

class CBitmapItem : public CItem, public IBitmapItem {
 public:
  CBitmapItem(int height, QWidget* notify, IPattern* design, int bitmap, unsigned char option);
  ~CBitmapItem() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT MoveItem(int x, int y, int w, int h) override;

  HRESULT GetPattern(IPattern** out) override;
  HRESULT SetBitmapNr(unsigned short nr) override;
  HRESULT GetBitmapNr(unsigned short* out) override;
  HRESULT SetBitmapName(const QString& name) override;
  HRESULT SetFocus(long focus) override;
  HRESULT SetToolTipText(const QString& text) override;
  HRESULT SetName(const QString& name) override;
  HRESULT GetName(QString* out) override;

  controls::pixtonne::CBitmapCtl* element() const { return element_; }
  bool laidOut() const { return laidOut_; }

 protected:
  void onInitItem() override;
  void onSetDataObject(QMimeData* data) override;
  void onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) override;
  void onLockItem() override;
  void onReleaseAllComPointer() override;

  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void makeElement();
  void connectElement();
  void layOut();
  bool tells(bool busy) const { return !locked() && !(busy && addDisplayMode()); }

  unsigned short bitmap_;
  QString name_;
  controls::pixtonne::CBitmapCtl* element_ = nullptr;
  QRect elementRect_;
  bool laidOut_ = false;
};

}  // namespace veyra::items
