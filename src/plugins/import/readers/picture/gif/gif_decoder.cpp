#include "gif_decoder.h"

#include <gif_lib.h>

#include <QFile>
#include <algorithm>
#include <cstring>

#include "framework/veyra_exception.h"
#include "platform/log_hook.h"
#include "plugins/import/readers/picture/band_spool.h"

namespace veyra::import {
namespace {

constexpr std::size_t kBatchBytes = std::size_t(4) << 20;
constexpr int kGraphicsControl = 0xF9;

// The bounds of every frame's part of the screen, and how many frames there are; the scan
// skips each frame's code stream undecoded and stops once the bounds hold half the screen, or
// after as many frames as a long animation has (giflib keeps every descriptor it reads).
constexpr unsigned kMostFramesScanned = 65536;
struct FramesBox {
  std::uint32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  unsigned frames = 0;
  std::uint64_t pixels() const { return std::uint64_t(right - left) * (bottom - top); }
  void add(std::uint32_t l, std::uint32_t t, std::uint32_t r, std::uint32_t b) {
    if (l >= r || t >= b) return;
    if (right == left) {
      left = l, top = t, right = r, bottom = b;
      return;
    }
    left = std::min(left, l), top = std::min(top, t), right = std::max(right, r), bottom = std::max(bottom, b);
  }
};

FramesBox framesBox(const QString& path, std::uint32_t screenW, std::uint32_t screenH) {
  FramesBox box;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
  if (!gif) return box;
  const std::uint64_t half = std::uint64_t(screenW) * screenH / 2;
  for (GifRecordType type = UNDEFINED_RECORD_TYPE; box.pixels() < half && box.frames < kMostFramesScanned;) {
    if (DGifGetRecordType(gif, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE) break;
    int code = 0;
    GifByteType* block = nullptr;
    if (type == EXTENSION_RECORD_TYPE) {
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) break;
      while (block && DGifGetExtensionNext(gif, &block) != GIF_ERROR) {
      }
      if (block) break;
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR) break;
    const GifImageDesc& d = gif->Image;
    ++box.frames;
    if (d.Left >= 0 && d.Top >= 0 && d.Width > 0 && d.Height > 0 && std::uint32_t(d.Left) < screenW &&
        std::uint32_t(d.Top) < screenH)
      box.add(std::uint32_t(d.Left), std::uint32_t(d.Top), std::min(screenW, std::uint32_t(d.Left + d.Width)),
              std::min(screenH, std::uint32_t(d.Top + d.Height)));
    if (DGifGetCode(gif, &code, &block) == GIF_ERROR) break;
    while (block && DGifGetCodeNext(gif, &block) != GIF_ERROR) {
    }
    if (block) break;
  }
  DGifCloseFile(gif, nullptr);
  return box;
}

}  // namespace

bool GifDecoder::recognises(std::span<const std::uint8_t> head, const QString&) {
  return head.size() >= 4 && std::memcmp(head.data(), "GIF8", 4) == 0;
}

std::unique_ptr<PictureDecoder> GifDecoder::open(const QString& path) { return std::make_unique<GifDecoder>(path); }

GifDecoder::GifDecoder(const QString& path) : path_(path) {
  int error = 0;
  gif_ = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
  if (!gif_)
    throwPictureError(QStringLiteral("The GIF cannot be read. %1").arg(QString::fromLatin1(GifErrorString(error))),
                      __FILE__, __LINE__);
  try {
    findFirstImage();
    makeColours();
  } catch (...) {
    DGifCloseFile(gif_, nullptr);  // a constructor that throws runs no destructor
    gif_ = nullptr;
    throw;
  }
}

GifDecoder::~GifDecoder() {
  if (gif_) DGifCloseFile(gif_, nullptr);
}

void GifDecoder::fail(const QString& what, int line) const {
  const char* text = GifErrorString(gif_->Error);
  throwPictureError(text ? QStringLiteral("%1 %2").arg(what, QString::fromLatin1(text)) : what, __FILE__, line);
}

// Extensions before the first image are read for its control block (transparency) only.
void GifDecoder::findFirstImage() {
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif_, &type) == GIF_ERROR) fail(QStringLiteral("The GIF cannot be read."), __LINE__);
    if (type == TERMINATE_RECORD_TYPE)
      throwPictureError(QStringLiteral("The GIF holds no picture."), __FILE__, __LINE__);
    if (type == IMAGE_DESC_RECORD_TYPE) break;
    if (type != EXTENSION_RECORD_TYPE) fail(QStringLiteral("The GIF holds an unknown record."), __LINE__);
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) fail(QStringLiteral("The GIF cannot be read."), __LINE__);
    if (code == kGraphicsControl && block) {
      GraphicsControlBlock control;
      if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent_ = control.TransparentColor;
    }
    while (block)
      if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) fail(QStringLiteral("The GIF cannot be read."), __LINE__);
  }
  if (DGifGetImageDesc(gif_) == GIF_ERROR) fail(QStringLiteral("The GIF's image cannot be read."), __LINE__);
  const GifImageDesc& d = gif_->Image;
  if (d.Left < 0 || d.Top < 0 || d.Width < 0 || d.Height < 0)
    throwPictureError(QStringLiteral("The GIF's image lies outside its screen."), __FILE__, __LINE__);
  left_ = std::uint32_t(d.Left), top_ = std::uint32_t(d.Top);
  frameW_ = std::uint32_t(d.Width), frameH_ = std::uint32_t(d.Height);
  interlaced_ = d.Interlace;
  placeInScreen(std::uint32_t(std::max(gif_->SWidth, 0)), std::uint32_t(std::max(gif_->SHeight, 0)));
}

// The logical screen is the picture and the image is clipped to it: its place may lie
// anywhere in 16 bits, and a screen grown to hold it made a 4 x 4 image at 60000, 60000 a
// design of 3.6 GB. A file without a screen shows its image at its own size. An image wholly
// outside its screen shows nothing of itself and is refused with its place.
void GifDecoder::placeInScreen(std::uint32_t screenW, std::uint32_t screenH) {
  if (screenW == 0 || screenH == 0) {
    screenW = frameW_, screenH = frameH_;
    left_ = top_ = 0;
  }
  checkPictureSize(screenW, screenH, __FILE__, __LINE__);
  if (frameW_ > 0 && frameH_ > 0 && (left_ >= screenW || top_ >= screenH))
    throwPictureError(QStringLiteral("The GIF's image of %1 x %2 pixels at %3, %4 lies outside its screen of %5 x %6.")
                          .arg(frameW_)
                          .arg(frameH_)
                          .arg(left_)
                          .arg(top_)
                          .arg(screenW)
                          .arg(screenH),
                      __FILE__, __LINE__);
  shownW_ = std::min(frameW_, screenW - std::min(left_, screenW));
  shownH_ = std::min(frameH_, screenH - std::min(top_, screenH));
  header_.width = screenW;
  header_.height = screenH;
  if (std::uint64_t(screenW) * screenH > kLargePicture) takeFramesAlone();
}

// A large screen of which the frames cover less than half adds nothing but background (a
// one-colour frame of a few kilobytes draws any share of it): the picture is the bounds of
// the frames, at their own size. A screen the frames fill, and every smaller one, stays.
void GifDecoder::takeFramesAlone() {
  FramesBox box = framesBox(path_, header_.width, header_.height);
  if (box.frames == 0) box.add(left_, top_, left_ + shownW_, top_ + shownH_);  // the file cannot be scanned again
  if (box.pixels() * 2 >= std::uint64_t(header_.width) * header_.height) return;
  if (box.pixels() == 0)
    throwPictureError(QStringLiteral("The GIF declares a screen of %1 x %2 pixels, but its image gives none of them.")
                          .arg(header_.width)
                          .arg(header_.height),
                      __FILE__, __LINE__);
  VEYRA_LOG(LogLevel::Warning,
            QStringLiteral("Warning: GIF: The screen of %1 x %2 pixels is far larger than its %3 of %4 x %5 "
                           "pixels: %6 read at %7 own size.")
                .arg(header_.width)
                .arg(header_.height)
                .arg(box.frames > 1 ? QStringLiteral("images") : QStringLiteral("image"))
                .arg(box.right - box.left)
                .arg(box.bottom - box.top)
                .arg(box.frames > 1 ? QStringLiteral("they are") : QStringLiteral("the image is"))
                .arg(box.frames > 1 ? QStringLiteral("their") : QStringLiteral("its")));
  header_.width = box.right - box.left;
  header_.height = box.bottom - box.top;
  if (shownW_ > 0 && shownH_ > 0) {
    left_ -= box.left, top_ -= box.top;
  } else {
    left_ = top_ = 0;
  }
}

// The image's own colours, else the file's.
void GifDecoder::makeColours() {
  const ColorMapObject* map = gif_->Image.ColorMap ? gif_->Image.ColorMap : gif_->SColorMap;
  if (!map || !map->Colors || map->ColorCount <= 0)
    throwPictureError(QStringLiteral("The GIF has no colour table."), __FILE__, __LINE__);
  const int count = std::min(map->ColorCount, 256);
  colourCount_ = unsigned(count);
  const bool twoColours = map->BitsPerPixel == 1 || count <= 2;
  header_.colour = twoColours ? PictureColour::BiLevel : PictureColour::Defined;
  header_.layout = twoColours ? PixelLayout::Ink : PixelLayout::BGRA;
  header_.hasAlpha = !twoColours && transparent_ >= 0;
  const auto colour = [&](int i) { return i < count ? map->Colors[i] : GifColorType{0, 0, 0}; };
  for (int i = 0; i < 256; ++i) {
    const GifColorType c = colour(i);
    bgra_[std::size_t(i)] = 0xFF000000u | std::uint32_t(c.Red) << 16 | std::uint32_t(c.Green) << 8 | c.Blue;
    if (i == transparent_) bgra_[std::size_t(i)] &= 0x00FFFFFFu;
  }
  if (twoColours) {
    const auto rgb = [&](int i) { return bgra_[std::size_t(i)] & 0x00FFFFFFu; };
    const std::array<std::uint8_t, 2> ink = biLevelInk(rgb(0), rgb(1), transparent_ == 0, transparent_ == 1);
    for (int i = 0; i < 256; ++i) bgra_[std::size_t(i)] = i < 2 ? ink[std::size_t(i)] : 0;
  }
  // Around the image: transparent when the image has transparency, else the background.
  const int bg = gif_->SColorMap ? gif_->SBackGroundColor : 0;
  background_ =
      transparent_ >= 0 ? (twoColours ? 0 : bgra_[std::size_t(transparent_ & 0xFF)]) : bgra_[std::size_t(bg & 0xFF)];
}

void GifDecoder::readFrameRow(std::uint32_t row, std::uint8_t* indices) {
  if (frameRows_) return frameRows_->readRow(row, std::span(indices, shownW_));
  if (row != nextRow_++) fail(QStringLiteral("The GIF's rows are asked out of order."), __LINE__);
  if (DGifGetLine(gif_, indices, int(frameW_)) == GIF_ERROR)
    fail(QStringLiteral("Row %1 of the GIF cannot be read.").arg(row), __LINE__);
  checkIndices(indices);
}

// An index past the colour table names no colour (giflib hands on what the code stream
// says): the file is damaged, as the other readers of palettes say. The transparent index
// needs none.
void GifDecoder::checkIndices(const std::uint8_t* indices) const {
  if (colourCount_ >= 256) return;
  for (std::uint32_t x = 0; x < frameW_; ++x)
    if (indices[x] >= colourCount_ && indices[x] != transparent_)
      throwPictureError(
          QStringLiteral("A pixel of the GIF has the colour index %1, but its colour table holds %2 colours.")
              .arg(indices[x])
              .arg(colourCount_),
          __FILE__, __LINE__);
}

// Only the rows and columns the screen shows are kept; the rest are decoded and dropped.
void GifDecoder::spoolInterlaced() {
  frameRows_ = std::make_unique<ColumnBandSpool>(shownW_, shownH_, 1, shownW_);
  std::vector<std::uint8_t> indices(frameW_);
  const std::uint32_t starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (std::uint32_t y = starts[pass]; y < frameH_; y += steps[pass]) {
      if (DGifGetLine(gif_, indices.data(), int(frameW_)) == GIF_ERROR)
        fail(QStringLiteral("Row %1 of the GIF cannot be read.").arg(y), __LINE__);
      checkIndices(indices.data());
      if (y < shownH_) frameRows_->rect(y, 0, 1, shownW_, std::span(indices.data(), shownW_));
    }
}

void GifDecoder::decode(PixelSink& sink) {
  const bool frame = shownW_ > 0 && shownH_ > 0;
  if (frame && interlaced_) spoolInterlaced();
  const unsigned bpp = layoutBytes(header_.layout);
  const std::size_t rowBytes = std::size_t(header_.width) * bpp;
  const std::uint32_t batch = std::uint32_t(std::clamp<std::size_t>(kBatchBytes / rowBytes, 1, header_.height));
  std::vector<std::uint8_t> pixels(rowBytes * batch), indices(frameW_);
  const auto put = [&](std::uint8_t* at, std::uint32_t v) {
    if (bpp == 1)
      *at = std::uint8_t(v);
    else
      std::memcpy(at, &v, 4);  // blue, green, red, opacity in memory order
  };
  for (std::uint32_t first = 0; first < header_.height; first += batch) {
    const std::uint32_t count = std::min(batch, header_.height - first);
    for (std::uint32_t r = 0; r < count; ++r) {
      std::uint8_t* row = pixels.data() + r * rowBytes;
      for (std::uint32_t x = 0; x < header_.width; ++x) put(row + std::size_t(x) * bpp, background_);
      const std::uint32_t y = first + r;
      if (!frame || y < top_ || y >= top_ + shownH_) continue;
      readFrameRow(y - top_, indices.data());
      for (std::uint32_t x = 0; x < shownW_; ++x) put(row + std::size_t(left_ + x) * bpp, bgra_[indices[x]]);
    }
    sink.rect(first, 0, count, header_.width, std::span(pixels.data(), rowBytes * count));
  }
}

}  // namespace veyra::import
