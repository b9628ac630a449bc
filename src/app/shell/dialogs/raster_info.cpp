/*
 * Turns the pixels under a cursor into raster sizes and angles and formats them as table rows.
 * With a cursor, readRaster first takes the process-wide feature tables; Measure then gets the
 * list of eye-dropper entries, writes a fit into those it can measure and formats the listed ones.
 * A block passes through binarise, dotCentres and fitRaster, and the first two overwrite it in
 * place. A size above 0 is a measurement, 0 means too few dots and -1 means not measured; without
 * a cursor the entries keep the values they came with.
 */
#include "app/shell/dialogs/raster_info.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "app/shell/dialogs/cursor_probe.h"
#include "app/shell/dialogs/error_numbers.h"
#include "app/shell/frame/frame_dialogs.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/qv_error.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "funclib/pixel_maths/objects.h"
#include "funclib/pixel_maths/small_maths.h"
#include "platform/cancel_flag.h"

namespace veyra::app::shelldialogs {
namespace {

constexpr char kRasterSource[] = "RasterInfoDlg";
constexpr int kTextTooFewDots = 61509, kTextPerInch = 99, kTextPerCentimetre = 418;
// Labels start at 2 so that they differ from the 0 and 1 already in the block, and the limit of
// 250 fits the one byte each pixel has.
constexpr int kMinimumDots = 16, kFirstLabel = 2, kLabelLimit = 250;
constexpr double kWithin = 5.0;
const QString kNone = QStringLiteral("---------");

// One byte per pixel, 1 where a dot is printed: a screen's non-zero value, a picture's dark
// colour. Pixels outside the cursor's mask or the alpha mask are background.
void binarise(unsigned char* block, const unsigned char* mask, const unsigned char* alpha, std::size_t pixels,
              bool screen) {
  for (std::size_t k = 0; k < pixels; ++k) {
    const bool counts = mask[k] != 0 && (!alpha || alpha[k] != 0);
    unsigned char dot = 0;
    if (counts && screen) dot = block[k] != 0;
    if (counts && !screen) {
      // Pictures have four bytes per pixel and screens one. The weights add up to 100, so a grey
      // of 126 gives 126 and counts as a dot, while 127 gives 127 and is background.
      const unsigned char* p = block + 4 * k;
      dot = (11 * p[0] + 59 * p[1] + 30 * p[2]) / 100 < 127;
    }
    block[k] = dot;  // byte k never lies past the pixel's own bytes
  }
}

// The dot centres in millimetres from the block's bottom left. The block is stored column by
// column, so the labelling reads it as its transpose (h wide, w high), whatever its shape.
std::vector<QPointF> dotCentres(unsigned char* dots, int w, int h, double resX, double resY) {
  const int n = pixel_maths::ColorBinaryObjects(dots, h, w, 0, 0, h, w, 0, 1, kFirstLabel, true, kLabelLimit);
  if (n < kMinimumDots) return {};
  std::vector<pixel_maths::SFeature> features(static_cast<std::size_t>(n));
  unsigned char aborted = 0;
  const int result = pixel_maths::MultiObjectFeatureExtract(
      dots, h, w, 0, 0, h, w, nullptr, kFirstLabel, n, features.data(),
      pixel_maths::Feature_Area | pixel_maths::Feature_Centre, &aborted, &cancelFlag());
  if (aborted || result != 0 || cancelRequested())
    throw CVeyraException(err::MeasurementCancelled, kRasterSource, __LINE__);
  std::vector<QPointF> centres;
  centres.reserve(features.size());
  // The axes swap back here: with 10 pixels per millimetre in x and 20 in y, a feature at centreX
  // 40, centreY 30 lies at x 3 mm, y 2 mm.
  for (const pixel_maths::SFeature& f : features) centres.emplace_back(f.centreY / resX, f.centreX / resY);
  return centres;
}

double squared(QPointF d) { return d.x() * d.x() + d.y() * d.y(); }

// One reading from start to end. It keeps a reference to the query, which has to outlive it, and
// read moves the result out, so an object serves for one call.
class Measure {
 public:
  explicit Measure(const RasterQuery& q) : q_(q), probe_(q.design, q.pipeline, q.x, q.y, q.cursor) {}

  RasterReading read() {
    std::vector<_structEyeDropper> entries = probe_.entries();
    if (probe_.underCursor()) measureAll(entries);
    for (const _structEyeDropper& e : entries)
      if (listed(e)) reading_.rows.push_back(row(e));
    return std::move(reading_);
  }

 private:
  bool listed(const _structEyeDropper& e) const {
    if (!e.boState || e.usPackageNr != probe_.package()) return false;
    if (e.eModelType == ModelType_Picture) return true;
    return e.eModelType == ModelType_Screen && e.usModelPos != kNoModel && e.usModelPos != kBlotch;
  }

  void measureAll(std::vector<_structEyeDropper>& entries) {
    ComPtr<IRawData> raw;
    VEYRA_CHECK(q_.design->GetRawData(raw.ReleaseAndGetAddressOf()), q_.design);
    VEYRA_CHECK(raw->GetResX(&reading_.resX), raw.Get());
    VEYRA_CHECK(raw->GetResY(&reading_.resY), raw.Get());
    reading_.cursorWidth = probe_.width();
    reading_.cursorHeight = probe_.height();
    // A cancel request left over from earlier would otherwise end this measurement at once.
    clearCancel();
    for (_structEyeDropper& e : entries) {
      e.dbRasterSize = -1.0;
      e.dbRasterAngle = 0.0;
      if (e.usModelPos == kNoModel || e.usModelPos == kBlotch || !e.boState) continue;
      if (e.eModelType != ModelType_Screen && e.eModelType != ModelType_Picture) continue;
      const RasterFit fit = measure(e);
      e.dbRasterSize = fit.size;
      e.dbRasterAngle = fit.angle;
    }
  }

  RasterFit measure(const _structEyeDropper& e) {
    unsigned char* dots = probe_.block(e);
    binarise(dots, probe_.mask(), probe_.alphaBlock(), probe_.pixels(), e.eModelType == ModelType_Screen);
    return measureDots(dots, probe_.width(), probe_.height(), reading_.resX, reading_.resY);
  }

  RasterRow row(const _structEyeDropper& e) {
    RasterRow r;
    if (e.eModelType == ModelType_Screen) {
      VEYRA_CHECK(probe_.screens()->GetName(e.usControlNr, &r.name), probe_.screens());
    } else if (e.usModelPos != kBlotch) {
      VEYRA_CHECK(probe_.container()->GetPictureName(&r.name), probe_.container());
    }
    // Each row overwrites this, so the last one decides whether the overlay has anything to draw.
    reading_.valid = e.dbRasterSize > 0;
    if (reading_.valid) {
      // Only the text follows the unit: 40 rows per centimetre print as 101.60 per inch, while
      // reading_ keeps 40 for the overlay.
      const double size = q_.unit == LengthUnit_inch ? e.dbRasterSize * 2.54 : e.dbRasterSize;
      r.size = QString::asprintf("%3.2f ", size);
      r.angle = QString::asprintf("%3.2f ", pixel_maths::GetUserAngleFromSystemAngle(e.dbRasterAngle, q_.angleMode));
      reading_.size = e.dbRasterSize;
      reading_.angle = e.dbRasterAngle;
    } else {
      r.size = e.dbRasterSize == 0 ? shell::textOf(kTextTooFewDots) : kNone;
      r.angle = kNone;
    }
    return r;
  }

  const RasterQuery& q_;
  CursorProbe probe_;
  RasterReading reading_;
};

// The process-wide feature tables, held for one measurement.
struct FeatureTables {
  // False when the tables could not be taken; the destructor then must not release those that
  // another measurement holds.
  bool built;
  explicit FeatureTables(int cells) : built(pixel_maths::InitFeatureTables(cells, 1.0) == 0) {}
  ~FeatureTables() {
    if (built) pixel_maths::ReleaseFeatureTables();
  }
};

}  // namespace

RasterFit fitRaster(const std::vector<QPointF>& dots, QPointF centre, double diagonal) {
  if (dots.size() < std::size_t(kMinimumDots)) return {};
  const double far = diagonal * diagonal;
  std::size_t c = 0;
  double nearest = far;
  for (std::size_t i = 0; i < dots.size(); ++i)
    if (const double d = squared(dots[i] - centre); d < nearest) nearest = d, c = i;
  // Neighbours at the centre dot's own place (a ring round it) have no distance to measure.
  // Eight nearest neighbours, nearest first; a later dot at an equal distance stays behind.
  struct Slot {
    double distance;
    std::size_t dot;
  };
  std::array<Slot, 8> ring;
  ring.fill({far, 0});
  for (std::size_t i = 0; i < dots.size(); ++i) {
    if (i == c) continue;
    const double d = squared(dots[i] - dots[c]);
    if (d == 0) continue;
    for (std::size_t k = 0; k < ring.size(); ++k)
      if (d < ring[k].distance) {
        // Moves slots k to 6 one place back and drops the last. Without the break below, the same
        // dot would fill the following slots as well.
        std::move_backward(ring.begin() + k, ring.end() - 1, ring.end());
        ring[k] = {d, i};
        break;
      }
  }
  std::array<double, 8> f{}, a{};
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const QPointF d = dots[ring[k].dot] - dots[c];
    // A neighbour 0.25 mm away means 40 rows per centimetre.
    f[k] = 10.0 / std::sqrt(squared(d));
    // Adding 180 makes the angle positive, so that subtracting quarter turns is enough: a dot to
    // the upper right at 45° becomes 225, then 135, then 45.
    a[k] = std::atan2(d.y(), d.x()) * 180 / std::numbers::pi + 180;
    while (a[k] >= 90) a[k] -= 90;
  }
  // The nearest neighbour lies within reach of itself, so for finite values n is at least 1. In a
  // square raster of 40 the four diagonal neighbours give about 28.3 and angles 45° off, so both
  // means leave them out.
  const auto meanNear = [](const std::array<double, 8>& v) {
    double sum = 0;
    int n = 0;
    for (double x : v)
      if (std::abs(x - v[0]) <= kWithin) sum += x, ++n;
    return sum / n;
  };
  return {meanNear(f), meanNear(a)};
}

RasterFit measureDots(unsigned char* dots, int w, int h, double resX, double resY) {
  const std::vector<QPointF> centres = dotCentres(dots, w, h, resX, resY);
  if (centres.empty()) return {};
  return fitRaster(centres, QPointF(w * 0.5 / resX, h * 0.5 / resY), std::hypot(w / resX, h / resY));
}

QString rasterUnitText(_ELengthUnit unit) {
  return shell::textOf(unit == LengthUnit_inch ? kTextPerInch : kTextPerCentimetre);
}

RasterReading readRaster(const RasterQuery& q) {
  try {
    VEYRA_REQUIRE_IN(q.design);
    VEYRA_REQUIRE_IN(q.pipeline);
    // Declared outside the block below so that the tables stay held until Measure has finished.
    std::optional<FeatureTables> tables;
    if (q.cursor) {
      unsigned int w = 0, h = 0;
      VEYRA_CHECK(q.cursor->GetWidthPixel(&w), q.cursor);
      VEYRA_CHECK(q.cursor->GetHeightPixel(&h), q.cursor);
      // The product is taken in 64 bits, since 65536 by 65536 would wrap to 0 in 32, and is capped
      // at what an int holds.
      tables.emplace(int(std::min<std::uint64_t>(std::uint64_t(w) * h, INT32_MAX)));
      if (!tables->built) {
        RasterReading busy;
        busy.skipped = true;
        return busy;
      }
    }
    return Measure(q).read();
  } catch (...) {
    rethrowAsVeyraException(kRasterSource, __LINE__);
  }
}

}  // namespace veyra::app::shelldialogs
