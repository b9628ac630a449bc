/*
 * Keeps a picture as a copy of raw pixel values and draws it with its caption below.
 * SetBitmapFromBuffer checks and copies the pixels and sets the cell's size; the first DrawItem
 * after that turns them into an image, which later draws reuse. Drags carry the index and category
 * alone, and a drop on the cell is only recognised, changing nothing in it.
 */
#include "cursor_cell.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdint>

#include "framework/out_param.h"
#include "framework/veyra_exception.h"
#include "item_colours.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::items {

CCursor2DItem::CCursor2DItem(unsigned short index, unsigned int category)
    : C2DItem(false, false), index_(index), category_(category) {}

void* CCursor2DItem::ownInterface(REFIID riid) {
  return riid == iid_of<ICursor2DItem>() ? static_cast<ICursor2DItem*>(this) : nullptr;
}

HRESULT CCursor2DItem::DrawItem(QPainter* dc, short w, short h) {
  VEYRA_COM_TRY
  if (!dc) return E_POINTER;
  if (w <= 0 || h <= 0) return S_OK;
  // A null image means the pixels have not been converted yet. They are COLORREFs, row after row:
  // in a picture 32 wide, the pixel at x 5, y 2 is number 2 * 32 + 5 = 69. Without pixels only the
  // caption and frame are drawn.
  if (picture_.isNull() && !pixels_.empty()) {
    picture_ = QImage(int(pictureW_), int(pictureH_), QImage::Format_RGB32);
    for (unsigned int y = 0; y < pictureH_; ++y)
      for (unsigned int x = 0; x < pictureW_; ++x)
        picture_.setPixel(int(x), int(y), qcolorOf(COLORREF(pixels_[std::size_t(y) * pictureW_ + x])).rgb());
  }
  QImage cell(w, h, QImage::Format_RGB32);
  cell.fill(controls::qcolor(GetSysColor(COLOR_BTNFACE)));
  {
    QPainter p(&cell);
    if (!picture_.isNull()) p.drawImage(3, 3, picture_);
    const QFont font = firstFontOr(dc->font());
    p.setFont(font);
    const QFontMetrics m(font);
    // The caption is centred on the picture plus 3 pixels each side: width 32 and a caption of 20
    // give 19 - 10 = 9. The unsigned sizes become int before the subtraction, so a wide caption
    // gives a negative x and does not wrap.
    const int x = int((pictureW_ + 6) / 2) - m.horizontalAdvance(caption_) / 2;
    const int y = int(pictureH_) + kMargin - m.height() + 7;
    p.setPen(Qt::black);
    p.drawText(QRect(x, y, m.horizontalAdvance(caption_) + 1, m.height()), Qt::AlignLeft | Qt::AlignTop, caption_);
    draw3dRect(p, 0, 0, w, h, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    if (selected_) {
      // The pen is 3 wide and runs along the middle of the outer three pixels, so it hides the
      // frame beneath but ends just before the picture, which starts at 3.
      p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      p.setBrush(Qt::NoBrush);
      p.drawRect(1, 1, w - 3, h - 3);
    }
  }
  dc->drawImage(0, 0, cell);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCursor2DItem::OnAcceptDrop(const QString& format, IPattern*, char* answer) {
  if (!answer) return E_POINTER;
  *answer = format == QLatin1String(drag::kCursorCell) && dropable_ ? 1 : 0;
  return S_OK;
}

// The list rearranges its cells; the cell itself keeps what it shows.
HRESULT CCursor2DItem::OnDrop(const QMimeData* data, const QObject* source, char* valid) {
  if (!valid) return E_POINTER;
  *valid = drag::readDragRecord<drag::CursorCellRecord>(data, source, drag::kCursorCell) ? 1 : 0;
  return S_OK;
}

HRESULT CCursor2DItem::KillItem() {
  ReleaseAllInterfaces();
  return C2DItem::KillItem();
}

HRESULT CCursor2DItem::ReleaseAllInterfaces() {
  picture_ = QImage();
  pixels_.clear();
  // clear alone keeps the vector's memory; this asks for it to be given back. The caption and the
  // cell's size are kept.
  pixels_.shrink_to_fit();
  pictureW_ = pictureH_ = 0;
  return S_OK;
}

HRESULT CCursor2DItem::InitDragDropData(QMimeData** data) {
  VEYRA_COM_TRY
  drag::CursorCellRecord r;
  r.index = index_;
  r.category = category_;
  return handOut(data, drag::kCursorCell, r);
  VEYRA_COM_CATCH(*this)
}

HRESULT CCursor2DItem::IsSelectedAndDrawStdSelection(char* out) { return putOrPointer(out, 0); }

HRESULT CCursor2DItem::SetIndex(unsigned short index) {
  index_ = index;
  return S_OK;
}

HRESULT CCursor2DItem::GetIndex(unsigned short* index) { return putOrPointer(index, index_); }

HRESULT CCursor2DItem::SetCategory(unsigned int category) {
  category_ = category;
  return S_OK;
}

HRESULT CCursor2DItem::GetCategory(unsigned int* category) { return putOrPointer(category, category_); }

// The size is checked before anything is copied: a picture's pixel count in 32 bits wraps,
// and a buffer that is not there cannot be read.
HRESULT CCursor2DItem::SetBitmapFromBuffer(const int* buffer, unsigned int width, unsigned int height,
                                           const QString& caption) {
  VEYRA_COM_TRY
  if (width > kCursorPictureSide || height > kCursorPictureSide) return E_INVALIDARG;
  // After the size check the count is at most 4096 * 4096 = 16777216. A null buffer passes only
  // when the count is 0.
  const std::uint64_t count = std::uint64_t(width) * height;
  if (!buffer && count > 0) return E_POINTER;
  caption_ = caption;
  pixels_.assign(buffer, buffer + count);
  // If either side is 0, both stored sides become 0, so they always agree with the pixels held.
  pictureW_ = count ? width : 0;
  pictureH_ = count ? height : 0;
  // The cell's size uses the sides as given: 32 by 32 makes a cell of 38 by 45, and 0 by 10 one of
  // 6 by 23.
  width_ = int(width) + 6;
  height_ = kMargin + int(height) + 6;
  // Dropping the image makes the next DrawItem convert the new pixels; otherwise it would go on
  // showing the old picture.
  picture_ = QImage();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::items
