#include "pdf_window_stream.h"

#include <GfxState.h>

#include <QPointF>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace veyra::import::pdf {
namespace {

// The sample of a fraction's pixel: its index, held inside the picture.
int pixelAt(double fraction, int pixels) {
  return std::clamp(static_cast<int>(std::floor(fraction * pixels)), 0, std::max(pixels - 1, 0));
}

// Samples along one side: the picture's own pixels there, down to twice the device pixels
// they land on, or as many as the device pixels when the picture is coarser.
double samplesAlong(double pixels, double devicePixels) {
  return std::max(1.0, pixels >= devicePixels ? std::min(pixels, 2 * devicePixels) : devicePixels);
}

}  // namespace

// The device box (a little more, for the drawing's rounding) in the unit square, inside it.
std::optional<PictureWindow> windowOf(const double* ctm, int width, int height, const QRectF& deviceBox,
                                      double mostPixels) {
  if (width < 1 || height < 1 || deviceBox.isEmpty()) return std::nullopt;
  bool invertible = false;
  const QTransform toUnit = QTransform(ctm[0], ctm[1], ctm[2], ctm[3], ctm[4], ctm[5]).inverted(&invertible);
  if (!invertible) return std::nullopt;
  const QRectF unit = toUnit.mapRect(deviceBox.adjusted(-2, -2, 2, 2)).intersected(QRectF(0, 0, 1, 1));
  if (!(unit.width() > 0) || !(unit.height() > 0)) return std::nullopt;
  double columns = samplesAlong(unit.width() * width, std::hypot(ctm[0], ctm[1]) * unit.width());
  double rows = samplesAlong(unit.height() * height, std::hypot(ctm[2], ctm[3]) * unit.height());
  if (columns * rows > mostPixels) {
    const double scale = std::sqrt(mostPixels / (columns * rows));
    columns *= scale;
    rows *= scale;
  }
  return PictureWindow{unit.left(),
                       1 - unit.bottom(),
                       unit.right(),
                       1 - unit.top(),
                       std::max(1, static_cast<int>(std::ceil(columns))),
                       std::max(1, static_cast<int>(std::ceil(rows)))};
}

WindowStream::WindowStream(Stream* source, int width, int height, int components, int bits, const PictureWindow& window,
                           WindowSamples samples, GfxImageColorMap* map, const int* maskColors)
    : source_(source),
      width_(width),
      height_(height),
      components_(components),
      bits_(bits),
      window_(window),
      samples_(samples),
      map_(map) {
  if (maskColors) maskColors_.assign(maskColors, maskColors + 2 * components);
  columns_.resize(std::size_t(window.width));
  for (int i = 0; i < window.width; ++i)
    columns_[std::size_t(i)] = pixelAt(window.left + (i + 0.5) / window.width * (window.right - window.left), width);
  const std::size_t bytes = samples == WindowSamples::Rgb    ? 3 * columns_.size()
                            : samples == WindowSamples::Grey ? columns_.size()
                                                             : (columns_.size() + 7) / 8;
  row_.assign(bytes, 0);
}

WindowStream::~WindowStream() = default;

void WindowStream::reset() {
  image_ = std::make_unique<ImageStream>(source_, width_, components_, bits_);
  image_->reset();
  rowsOut_ = rowsIn_ = 0;
  exhausted_ = sampled_ = false;
  at_ = row_.size();
  position_ = 0;
}

void WindowStream::close() {
  if (image_) image_->close();
  image_.reset();
}

// The picture's rows up to the next sample's are read; once its data has ended, every row is
// what poppler makes of missing data (every bit set), sampled once.
bool WindowStream::nextRow() {
  // A picture without pixels gives no row to sample, not even a missing one.
  if (!image_ || rowsOut_ >= window_.height || width_ < 1 || height_ < 1 || components_ < 1) return false;
  const int want = pixelAt(window_.top + (rowsOut_ + 0.5) / window_.height * (window_.bottom - window_.top), height_);
  ++rowsOut_;
  at_ = 0;
  if (want < rowsIn_ && !sampled_) return true;  // the row already sampled, taken again
  if (!exhausted_) {
    for (; rowsIn_ < want && !exhausted_; ++rowsIn_) {
      image_->skipLine();
      exhausted_ = source_->lookChar() == EOF;
    }
    if (!exhausted_) {
      const unsigned char* line = image_->getLine();
      ++rowsIn_;
      exhausted_ = !line || source_->lookChar() == EOF;
      if (line) {
        sample(line);
        return true;
      }
    }
  }
  if (!sampled_) {
    const std::vector<unsigned char> missing(std::size_t(width_) * std::size_t(components_),
                                             static_cast<unsigned char>(bits_ >= 8 ? 255 : (1 << bits_) - 1));
    sample(missing.data());
    sampled_ = true;
  }
  return true;
}

void WindowStream::sample(const unsigned char* line) {
  std::fill(row_.begin(), row_.end(), 0);
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const unsigned char* pixel = line + std::size_t(columns_[i]) * std::size_t(components_);
    switch (samples_) {
      case WindowSamples::Rgb: {
        GfxRGB rgb;
        map_->getRGB(pixel, &rgb);
        row_[3 * i] = colToByte(rgb.r);
        row_[3 * i + 1] = colToByte(rgb.g);
        row_[3 * i + 2] = colToByte(rgb.b);
        break;
      }
      case WindowSamples::Grey: {
        GfxGray grey;
        map_->getGray(pixel, &grey);
        row_[i] = colToByte(grey);
        break;
      }
      case WindowSamples::Bits:
        if (pixel[0]) row_[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
        break;
      case WindowSamples::KeyedOut: {
        bool keyed = true;
        for (int c = 0; c < components_ && keyed; ++c)
          keyed = pixel[c] >= maskColors_[std::size_t(2 * c)] && pixel[c] <= maskColors_[std::size_t(2 * c + 1)];
        if (keyed) row_[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
        break;
      }
    }
  }
}

int WindowStream::getChar() {
  if (at_ >= row_.size() && !nextRow()) return EOF;
  ++position_;
  return row_[at_++];
}

int WindowStream::lookChar() {
  if (at_ >= row_.size() && !nextRow()) return EOF;
  return row_[at_];
}

}  // namespace veyra::import::pdf
