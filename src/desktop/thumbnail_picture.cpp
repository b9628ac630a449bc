/*
 * Cuts the design's rectangle out of a square of stored pixels and shrinks it to a thumbnail.
 * thumbnailOf takes the rectangle from pictureSize, copies its rows top line first, and passes the
 * copy with the size from fittedSize to areaAverage. The averaging runs in two passes, across and
 * then down, and both draw their weights from spansOf. The functions share no state, so each can
 * be called alone.
 */
#include "desktop/thumbnail_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop/error_numbers.h"
#include "framework/veyra_exception.h"

namespace veyra::desktop {

namespace {

// Per output index, the source indices it covers and their shares.
struct Span {
  int first = 0;
  std::vector<double> weights;
};

// Each output index covers step = from / to source indices, and dividing the shares by step makes
// a span's weights add up to 1. With from 3 and to 2, step is 1.5: the first span has weights 2/3
// and 1/3 on sources 0 and 1, the second 1/3 and 2/3 on sources 1 and 2.
std::vector<Span> spansOf(int from, int to) {
  std::vector<Span> spans(static_cast<std::size_t>(to));
  const double step = double(from) / to;
  for (int i = 0; i < to; ++i) {
    const double a = i * step, b = (i + 1) * step;
    Span& s = spans[static_cast<std::size_t>(i)];
    s.first = static_cast<int>(std::floor(a));
    // The test against from keeps k inside the source when rounding puts b slightly past the end.
    for (int k = s.first; k < from && k < b; ++k) {
      const double share = std::min<double>(b, k + 1) - std::max<double>(a, k);
      s.weights.push_back(std::max(0.0, share) / step);
    }
  }
  return spans;
}

}  // namespace

// The longer side takes the whole edge and the other follows the aspect: 100 x 50 mm with edge 256
// gives 256 x 128.
QSize pictureSize(unsigned int edge, const DesignSize& size) {
  const double w = size.widthMm, h = size.heightMm;
  if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) VEYRA_THROW(err::OverviewNotValid);
  // Clamped to 1..edge, so that a very thin design still has one row or column.
  const auto side = [edge](double num, double den) {
    return std::min(edge, std::max(1u, static_cast<unsigned int>(std::trunc(edge * num / den))));
  };
  if (w > h) return QSize(int(edge), int(side(h, w)));
  return QSize(int(side(w, h)), int(edge));
}

QSize fittedSize(QSize picture, int size) {
  const int w = picture.width(), h = picture.height();
  if (size <= 0 || (w <= size && h <= size)) return picture;
  const auto scaled = [size](int side, int longest) {
    return std::max(1, static_cast<int>(std::lround(double(side) * size / longest)));
  };
  if (w >= h) return QSize(size, scaled(h, w));
  return QSize(scaled(w, h), size);
}

// The horizontal pass leaves sh rows of tw doubles per channel, and the vertical pass mixes those
// rows. Rounding happens once, at the end, so the first pass loses no precision.
QImage areaAverage(const QImage& source, QSize target) {
  const QImage src = source.convertToFormat(QImage::Format_RGB32);
  if (target == src.size()) return src;
  const int sw = src.width(), sh = src.height(), tw = target.width(), th = target.height();
  const std::vector<Span> xs = spansOf(sw, tw), ys = spansOf(sh, th);
  // Rows first, into three channels of the target's width.
  std::vector<double> rows(std::size_t(sh) * tw * 3);
  for (int y = 0; y < sh; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    for (int x = 0; x < tw; ++x) {
      double r = 0, g = 0, b = 0;
      const Span& s = xs[std::size_t(x)];
      for (std::size_t k = 0; k < s.weights.size(); ++k) {
        const QRgb p = line[s.first + int(k)];
        r += s.weights[k] * qRed(p);
        g += s.weights[k] * qGreen(p);
        b += s.weights[k] * qBlue(p);
      }
      double* out = &rows[(std::size_t(y) * tw + x) * 3];
      out[0] = r, out[1] = g, out[2] = b;
    }
  }
  QImage result(target, QImage::Format_RGB32);
  const auto level = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
  for (int y = 0; y < th; ++y) {
    auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
    const Span& s = ys[std::size_t(y)];
    for (int x = 0; x < tw; ++x) {
      double c[3] = {0, 0, 0};
      for (std::size_t k = 0; k < s.weights.size(); ++k) {
        const double* in = &rows[(std::size_t(s.first + int(k)) * tw + x) * 3];
        for (int i = 0; i < 3; ++i) c[i] += s.weights[k] * in[i];
      }
      line[x] = qRgb(level(c[0]), level(c[1]), level(c[2]));
    }
  }
  return result;
}

QImage thumbnailOf(const StoredPicture& picture, const DesignSize& size, int requested) {
  const QSize cut = pictureSize(picture.edge, size);
  QImage part(cut, QImage::Format_RGB32);
  // The square holds the design's lines from its bottom line up, as the design numbers them;
  // a PNG's first row is the top.
  for (int y = 0; y < cut.height(); ++y) {
    // Rows are picture.edge pixels apart, not cut.width(). With a cut 128 high, output row 0 reads
    // stored row 127.
    const std::uint32_t* from = &picture.pixels[std::size_t(cut.height() - 1 - y) * picture.edge];
    auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
    // Format_RGB32 expects 0xFF in the top byte.
    for (int x = 0; x < cut.width(); ++x) line[x] = 0xFF000000u | from[x];
  }
  return areaAverage(part, fittedSize(cut, requested));
}

}  // namespace veyra::desktop
