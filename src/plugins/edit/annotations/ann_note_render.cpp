// The note drawn into a tile of the view: the popup's picture of the card, keyed on pure
// green, blended over the design (three quarters opaque when the note is transparent).
#include <QImage>
#include <algorithm>

#include "funclib/colour_conversion/packed_pixels.h"
#include "funclib/pixel_maths/pixel_blend.h"
#include "plugins/edit/annotations/ann_note.h"
#include "plugins/edit/annotations/annotation_view.h"

namespace veyra::annotations {

namespace {

// Draws the note into one view tile at a time. The note's file rectangle is turned into view
// pixels, limited in size and clipped to the tile, and the matching part of the card's picture is
// blended in. The picture is rendered for the whole card rather than the clipped part, so tiles
// that show the same note share the cached copy until the size or the colour space changes.
constexpr QRgb kKey = 0xFF00FF00;  // pure green
constexpr unsigned char kOpaque = 255, kTransparent = 191;

}  // namespace

// Cuts an overlong side around its middle; both ends are inclusive. With a limit of 100, the side
// 0..199 loses (199 - 99) / 2 = 50 pixels in front and becomes 50..149.
void CVeyraAnnNote::capSide(int* from, int* to) {
  if (*to - *from + 1 <= kMaxPicture) return;
  *from += (*to - *from - (kMaxPicture - 1)) / 2;
  *to = *from + kMaxPicture - 1;
}

void CVeyraAnnNote::RenderPicture(int width, int height, QImage* image) {
  popup_.RenderSymbol(width, height, image, kKey);
}

const QImage* CVeyraAnnNote::picture(int width, int height) {
  const _ERenderingColorSpace space = renderingColorSpace();
  if (!picture_.isNull() && pictureW_ == width && pictureH_ == height && pictureSpace_ == space) return &picture_;
  // Emptied first, so that a failure below leaves a null picture and the next call tries again
  // instead of matching the size just stored.
  picture_ = QImage();
  pictureW_ = width;
  pictureH_ = height;
  // A note without area has no picture: nothing is drawn, not the picture of another size.
  if (note_.width == 0 || note_.height == 0) return nullptr;
  QImage drawn;
  RenderPicture(width, height, &drawn);
  if (drawn.isNull() || drawn.width() != width || drawn.height() != height) return nullptr;
  // Tile rows count upward: the top-down picture is turned over.
  drawn = drawn.convertToFormat(QImage::Format_ARGB32).mirrored(false, true);
  auto* pixels = reinterpret_cast<TRC*>(drawn.bits());
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // The key is compared with alpha forced on, so the alpha the picture came with does not matter.
  // Key pixels end with alpha 0, the others with 255. This must precede the LAB conversion, after
  // which the green value would no longer match.
  for (std::size_t i = 0; i < count; ++i)
    pixels[i] = (pixels[i] | 0xFF000000u) == kKey ? 0x0000FF00u : pixels[i] | 0xFF000000u;
  if (space == RenderingColorSpace_LAB)
    Convert2DBufferFrom_BGRA_To_baLX(pixels, static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0,
                                     static_cast<unsigned>(width), static_cast<unsigned>(height));
  pictureSpace_ = space;
  picture_ = std::move(drawn);
  return &picture_;
}

void CVeyraAnnNote::RenderImpl(const AnnotationTile& t) {
  // The render mode can come from a loaded record, so a note stored with another mode draws
  // nothing.
  if (data().renderMode != ObjRenderMode_Annotation || t.w <= 0 || t.h <= 0 || !t.result) return;
  const _EDropKind dropKind = designGeometry().dropKind;
  const QPoint a = toView(t, dropKind, note_.left, note_.bottom), b = toView(t, dropKind, note_.right, note_.top);
  int x1 = std::min(a.x(), b.x()), x2 = std::max(a.x(), b.x()), y1 = std::min(a.y(), b.y()),
      y2 = std::max(a.y(), b.y());
  capSide(&x1, &x2);
  capSide(&y1, &y2);
  // Taken before the clipping: this is the size of the whole card and the key of the cached
  // picture.
  const int width = x2 - x1 + 1, height = y2 - y1 + 1;
  int srcX = 0, srcY = 0;
  // A card starting at 90 in a tile starting at 100 skips its first 10 columns (srcX = 10) and is
  // drawn from the tile's column 0.
  if (x1 < t.posx) srcX = t.posx - x1, x1 = t.posx;
  if (y1 < t.posy) srcY = t.posy - y1, y1 = t.posy;
  x2 = std::min(x2, t.posx + t.w - 1);
  y2 = std::min(y2, t.posy + t.h - 1);
  if (x2 - x1 + 1 <= 0 || y2 - y1 + 1 <= 0) return;
  const QImage* shown = picture(width, height);
  if (!shown) return;
  pixel_maths::AlphaBlendTRCToTRC(
      reinterpret_cast<const TRC*>(shown->constBits()), static_cast<unsigned>(width), static_cast<unsigned>(height),
      static_cast<unsigned>(srcX), static_cast<unsigned>(srcY), static_cast<TRC*>(t.result),
      static_cast<unsigned>(t.tileWidth), static_cast<unsigned>(t.tileHeight), static_cast<unsigned>(x1 - t.posx),
      static_cast<unsigned>(y1 - t.posy), note_.transparent ? kTransparent : kOpaque,
      static_cast<unsigned>(x2 - x1 + 1), static_cast<unsigned>(y2 - y1 + 1), true);
}

}  // namespace veyra::annotations
