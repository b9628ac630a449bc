/*
 * Turns the design under the cursor into the text rows of the density window. readDensity makes a
 * Reader, which holds a CursorProbe for the raw values, fetches the display mode and any output
 * screen being edited, and then builds one row per listed entry. An entry first becomes a single
 * number, averaged under a cursor or read at a point, and is then formatted as a screen or a
 * picture. Screen numbers travel multiplied by 100, so that an average keeps two decimals; picture
 * colours travel packed as red, green and blue bytes.
 */
#include "app/shell/dialogs/density_info.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "app/shell/dialogs/cursor_probe.h"
#include "app/shell/frame/frame_dialogs.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/render_preprocessors.h"
#include "framework/interfaces/screen_info.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"
#include "platform/memory.h"

namespace veyra::app::shelldialogs {
namespace {

constexpr int kTextBlotch = 87;
constexpr char kSource[] = "DensityInfoDlg";

// A raster graph: 16-bit dot sizes indexed by a screen value. A graph of two entries is a
// two-level screen; a shorter graph than the value is read at its last entry, an empty one
// leaves the value as it is.
struct Graph {
  std::vector<unsigned short> values;
  unsigned int operator()(unsigned int v) const {
    if (values.empty()) return v;
    // On a two-level screen any value but 0 takes the second entry, so 1 and 255 read the same.
    if (values.size() == 2) return values[v != 0 ? 1 : 0];
    return values[std::min<std::size_t>(v, values.size() - 1)];
  }
};

// Takes over the table and frees it even when the size is 0, so the caller must not use it
// afterwards.
Graph takeGraph(int size, unsigned short* table) {
  Graph g;
  if (table && size > 0) g.values.assign(table, table + size);
  CoTaskMemFree(table);
  return g;
}

struct Rgb {
  unsigned int r = 0, g = 0, b = 0;
};

// Scales each channel by alpha and cuts off the fraction: 200 at alpha 128 gives 25600 / 255 =
// 100.
Rgb weighted(unsigned int colour, unsigned int a) {
  return {(colour >> 16 & 0xFF) * a / 255, (colour >> 8 & 0xFF) * a / 255, (colour & 0xFF) * a / 255};
}

// Rounds to the nearest percent: 128 gives 50.2 and so 50.
int percentOf(unsigned int c) { return int(c * 100.0 / 255 + 0.5); }

// Serves for one reading, because read() moves the result out. It keeps a reference to the query,
// which must outlive it.
class Reader {
 public:
  explicit Reader(const DensityQuery& q) : q_(q), probe_(q.design, q.pipeline, q.x, q.y, q.cursor) {}

  DensityReading read() {
    VEYRA_CHECK(q_.design->GetDisplayMode(&reading_.mode), q_.design);
    dotSize_ = reading_.mode == DisplayMode_Dotsize;
    // Must follow the display mode, which sets dotSize_, and come before the rows, which use
    // output_.
    readOutputScreen();
    for (const _structEyeDropper& e : probe_.entries())
      if (listed(e)) reading_.rows.push_back(row(e));
    return std::move(reading_);
  }

  // The entries that give rows: shown, of the current package, with a model of their own
  // (the blotch entry too, outside the dot-size display), screens and pictures.
  bool listed(const _structEyeDropper& e) const {
    if (!e.boState || e.usPackageNr != probe_.package() || e.usModelPos == kNoModel) return false;
    if (e.eModelType == ModelType_Picture) return true;
    return e.eModelType == ModelType_Screen && e.usControlNr != 0 && !(dotSize_ && e.usModelPos == kBlotch);
  }

 private:
  void readOutputScreen() {
    if (!dotSize_) return;
    VEYRA_CHECK(q_.pipeline->GetBrevannicPreprocessor(output_.ReleaseAndGetAddressOf()), q_.pipeline);
    if (output_) VEYRA_CHECK(q_.pipeline->GetBrevannicScreen(&outputScreen_), q_.pipeline);
  }

  Graph graphOf(unsigned short screen) const {
    int size = 0;
    unsigned short* table = nullptr;
    IScreenInfo* screens = probe_.screens();
    // While the output preprocessor is working on this very screen, its current graph replaces the
    // one stored in the design.
    if (output_ && outputScreen_ == screen)
      VEYRA_CHECK(output_->GetOutputRasterGraph(&size, &table), output_.Get());
    else
      VEYRA_CHECK(screens->GetRasterGraph(screen, &size, &table), screens);
    return takeGraph(size, table);
  }

  // A screen's coverage × 100 over 255 (or dot size × 100), a picture's colour.
  unsigned int cursorValue(const _structEyeDropper& e) {
    const bool screen = e.eModelType == ModelType_Screen;
    const unsigned char* block = probe_.block(e);
    const unsigned char* alpha = probe_.alphaBlock();
    const unsigned char* mask = probe_.mask();
    const Graph graph = dotSize_ && screen ? graphOf(e.usControlNr) : Graph{};
    std::uint64_t n = 0, sum = 0, r = 0, g = 0, b = 0;
    for (std::size_t k = 0; k < probe_.pixels(); ++k) {
      const unsigned int a = alpha ? alpha[k] : 255;
      // Pixels outside the mask or fully transparent are left out of the count, so they do not
      // pull the average down.
      if (mask[k] == 0 || a == 0) continue;
      ++n;
      if (screen) {
        unsigned int v = block[k] * a / 255;
        // The graph is applied to each pixel before averaging. It need not be linear, so applying
        // it to the average could give another result.
        if (dotSize_) v = graph(v);
        sum += v;
      } else {
        const unsigned char* p = &block[k * 4];
        r += p[2] * a / 255;
        g += p[1] * a / 255;
        b += p[0] * a / 255;
      }
    }
    if (n == 0) return 0;
    // Values 255 and 100 at full alpha give 100 * 355 / 2 = 17750, shown as 69.6 % and 177.
    if (screen) return static_cast<unsigned int>(100 * sum / n);
    return unsigned(r / n & 0xFF) << 16 | unsigned(g / n & 0xFF) << 8 | unsigned(b / n & 0xFF);
  }

  unsigned int pointValue(const _structEyeDropper& e) const {
    const unsigned int a = probe_.alphaAtPosition();
    if (e.eModelType == ModelType_Picture) {
      const Rgb c = weighted(e.uiColor, a);
      return c.r << 16 | c.g << 8 | c.b;
    }
    unsigned int value = probe_.screenAtPosition(e) * a / 255;
    if (dotSize_) value = graphOf(e.usControlNr)(value);
    // The factor matches cursorValue, so screenRow can divide by the same scale for both.
    return value * 100;
  }

  QString unitText() const { return lengthUnitText(q_.unit); }

  DensityRow screenRow(const _structEyeDropper& e, unsigned int value) const {
    DensityRow r;
    IScreenInfo* screens = probe_.screens();
    if (e.usModelPos == kBlotch)
      r.name = shell::textOf(kTextBlotch);
    else
      VEYRA_CHECK(screens->GetName(e.usControlNr, &r.name), screens);
    if (!dotSize_) {
      // The factor 100 already in value makes this a percentage: 12800 / 255 is 50.2 %, and the
      // line below shows 128.
      r.coverage = QString::asprintf("%3.1f %%", value / 255.0);
      r.value = QString::asprintf("%3d", int(value * 0.01));
      return r;
    }
    // Dot sizes run to 4095 for full coverage, so 2048 shows as 50.0 %.
    const auto g = static_cast<unsigned short>(value * 0.01);
    r.coverage = QString::asprintf("%3.1f %%", g * 100.0 / 4095);
    double raster = 0;
    // The raster being edited in the output parameters, where that window shows this screen.
    if (output_ && outputScreen_ == e.usControlNr)
      VEYRA_CHECK(output_->GetOutputRasterSize(&raster), output_.Get());
    else
      VEYRA_CHECK(screens->GetRasterSize(e.usControlNr, &raster), screens);
    // Without a raster size there is no dot to measure.
    if (!(raster > 0)) {
      r.value = QStringLiteral("---------");
      return r;
    }
    // Takes the dot as a circle covering g / 4095 of a raster cell, with a diameter in
    // millimetres. A full dot at raster 60 gives 20 * 0.5642 / 60 = 0.188 mm, or 0.0074 inch.
    const double d = 20 * std::sqrt(g / 4095.0 / std::numbers::pi) / raster;
    // The byte array must stay alive while asprintf reads its constData(), and %s expects UTF-8.
    const QByteArray unit = unitText().toUtf8();
    r.value = q_.unit == LengthUnit_inch ? QString::asprintf("%3.4f %s", d / 25.4, unit.constData())
                                         : QString::asprintf("%3.3f %s", d, unit.constData());
    return r;
  }

  DensityRow pictureRow(unsigned int colour) const {
    DensityRow r;
    IImageModelContainer* container = probe_.container();
    VEYRA_CHECK(container->GetPictureName(&r.name), container);
    const unsigned int red = colour >> 16 & 0xFF, green = colour >> 8 & 0xFF, blue = colour & 0xFF;
    r.coverage = QString::asprintf(" R: %d G: %d B: %d", percentOf(red), percentOf(green), percentOf(blue));
    r.value = QString::asprintf(" R: %u G: %u B: %u", red, green, blue);
    return r;
  }

  DensityRow row(const _structEyeDropper& e) {
    const bool underCursor = probe_.underCursor() && e.usModelPos != kBlotch;
    const unsigned int value = underCursor ? cursorValue(e) : pointValue(e);
    return e.eModelType == ModelType_Picture ? pictureRow(value) : screenRow(e, value);
  }

  const DensityQuery& q_;
  CursorProbe probe_;
  DensityReading reading_;
  bool dotSize_ = false;
  unsigned short outputScreen_ = kNoModel;
  ComPtr<IBrevannicPreprocessor> output_;
};

}  // namespace

DensityReading readDensity(const DensityQuery& q) {
  try {
    // Checked inside the try block, so a null argument leaves as the same exception type as a
    // failure while reading. Unwinding also destroys the probe, which gives back the cursor's
    // mask.
    VEYRA_REQUIRE_IN(q.design);
    VEYRA_REQUIRE_IN(q.pipeline);
    return Reader(q).read();
  } catch (...) {
    rethrowAsVeyraException(kSource, __LINE__);
  }
}

// Any unit but the inch gets the text for 52, in step with screenRow, which converts for inches
// alone.
QString lengthUnitText(_ELengthUnit unit) { return shell::textOf(unit == LengthUnit_inch ? 53 : 52); }

int spreadColumn(int width, int columns, int i) {
  if (columns <= 0) return 0;
  // Taking differences of rounded-down edges makes the columns add up to the full width: 100 over
  // 3 columns gives 33, 33 and 34. The products are 64-bit so that they cannot overflow.
  return int((std::int64_t(i + 1) * width) / columns - (std::int64_t(i) * width) / columns);
}

}  // namespace veyra::app::shelldialogs
