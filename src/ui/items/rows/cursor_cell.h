#pragma once
// The cursor cell of the two-dimensional list (CCursor2DItem): a paint cursor's picture with
// its caption below, known by an index and a category, dragged between cells as
// "CF_VEYRA2DLISTITEM_CURSOR". The cell draws its own selection frame.
#include <QImage>
#include <vector>

#include "cell_item.h"
#include "framework/interfaces/cell_items.h"

namespace veyra::items {

// The largest picture side a cell takes.
inline constexpr unsigned int kCursorPictureSide = 4096;

class CCursor2DItem : public C2DItem, public ICursor2DItem {
 public:
  CCursor2DItem(unsigned short index, unsigned int category);

  HRESULT QueryInterface(REFIID riid, void** ppv) override { return C2DItem::QueryInterface(riid, ppv); }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }

  HRESULT DrawItem(QPainter* dc, short w, short h) override;
  HRESULT OnDrop(const QMimeData* data, const QObject* source, char* valid) override;
  HRESULT OnAcceptDrop(const QString& format, IPattern* design, char* answer) override;
  HRESULT KillItem() override;
  HRESULT ReleaseAllInterfaces() override;
  HRESULT InitDragDropData(QMimeData** data) override;
  HRESULT IsSelectedAndDrawStdSelection(char* out) override;

  // ICursor2DItem
  HRESULT SetIndex(unsigned short index) override;
  HRESULT GetIndex(unsigned short* index) override;
  HRESULT SetCategory(unsigned int category) override;
  HRESULT GetCategory(unsigned int* category) override;
  HRESULT SetBitmapFromBuffer(const int* buffer, unsigned int width, unsigned int height,
                              const QString& caption) override;

  const QImage& picture() const { return picture_; }

 protected:
  void* ownInterface(REFIID riid) override;

 private:
  static constexpr int kMargin = 7;

  unsigned short index_;
  unsigned int category_;
  std::vector<int> pixels_;
  unsigned int pictureW_ = 0, pictureH_ = 0;
  QString caption_;
  QImage picture_;  // made from the pixels at the first draw after they changed
};

}  // namespace veyra::items
