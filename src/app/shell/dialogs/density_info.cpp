#include "app/shell/dialogs/density_info.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "app/shell/frame/frame_dialogs.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/render_preprocessors.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/screen_info.h"
#include "framework/qv_error.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "funclib/numbrel/repeat.h"
#include "platform/memory.h"

namespace veyra::app::shelldialogs {
namespace {

constexpr unsigned short kNoModel = 0xFFFF, kBlotch = 0xFFFE;
constexpr int kTextBlotch = 87;
constexpr char kSource[] = "DensityInfoDlg";

// A raster graph: 16-bit dot sizes indexed by a screen value. A graph of two entries is a
// two-level screen; a shorter graph than the value is read at its last entry, an empty one
// leaves the value as it is.
struct Graph {
  std::vector<unsigned short> values;
  unsigned int operator()(unsigned int v) const {
    if (values.empty()) return v;
    if (values.size() == 2) return values[v != 0 ? 1 : 0];
    return values[std::min<std::size_t>(v, values.size() - 1)];
  }
};

Graph takeGraph(int size, unsigned short* table) {
  Graph g;
  if (table && size > 0) g.values.assign(table, table + size);
  CoTaskMemFree(table);
  return g;
}

struct Rgb {
  unsigned int r = 0, g = 0, b = 0;
};

Rgb weighted(unsigned int colour, unsigned int a) {
  return {(colour >> 16 & 0xFF) * a / 255, (colour >> 8 & 0xFF) * a / 255, (colour & 0xFF) * a / 255};
}

// A 12-bit screen's value on the 8-bit scale its preprocessor and raster graph index, as the
// renderer narrows it.
unsigned char narrowed(unsigned int v) { return static_cast<unsigned char>(std::min(v >> 4, 255u)); }

int percentOf(unsigned int c) { return int(c * 100.0 / 255 + 0.5); }

class Reader {
 public:
  explicit Reader(const DensityQuery& q) : q_(q) {}

  DensityReading read() {
    IPattern* d = q_.design;
    VEYRA_CHECK(d->GetCurrentPackage(&package_), d);
    VEYRA_CHECK(d->GetImageModelContainer(package_, container_.ReleaseAndGetAddressOf()), d);
    VEYRA_CHECK(d->GetScreenInfo(screens_.ReleaseAndGetAddressOf()), d);
    VEYRA_CHECK(d->GetDisplayMode(&reading_.mode), d);
    dotSize_ = reading_.mode == DisplayMode_Dotsize;
    const std::vector<_structEyeDropper> entries = eyeDropper();
    readQuickMask();
    readOutputScreen();
    readAlphaMask();
    // The cursor's mask is lent while its buffer is held, also when a read fails.
    const ScopeExit giveBack([this] {
      if (cursorBuffer_) q_.cursor->ReleaseRawBuffer();
    });
    if (q_.cursor)
      prepareCursor();
    else
      wrapPosition();
    for (const _structEyeDropper& e : entries)
      if (listed(e)) reading_.rows.push_back(row(e));
    return std::move(reading_);
  }

  // The entries that give rows: shown, of the current package, with a model of their own
  // (the blotch entry too, outside the dot-size display), screens and pictures.
  bool listed(const _structEyeDropper& e) const {
    if (!e.boState || e.usPackageNr != package_ || e.usModelPos == kNoModel) return false;
    if (e.eModelType == ModelType_Picture) return true;
    return e.eModelType == ModelType_Screen && e.usControlNr != 0 && !(dotSize_ && e.usModelPos == kBlotch);
  }

 private:
  std::vector<_structEyeDropper> eyeDropper() {
    IPattern* d = q_.design;
    VEYRA_CHECK(d->SetEyeDropperPosition(q_.x, q_.y, 0), d);
    int count = 0;
    _structEyeDropper* array = nullptr;
    VEYRA_CHECK(d->GetEyeDropperStructure(&count, &array), d);
    std::vector<_structEyeDropper> entries;
    if (array && count > 0) entries.assign(array, array + count);
    CoTaskMemFree(array);
    return entries;
  }

  void readQuickMask() {
    ComPtr<IQuickMaskMgr> mgr;
    VEYRA_CHECK(q_.design->GetQuickMaskMgr(mgr.ReleaseAndGetAddressOf()), q_.design);
    char masked = 0;
    if (!mgr || FAILED(mgr->IsQuickMasked(&masked)) || !masked) return;
    VEYRA_CHECK(mgr->GetQuickMaskModel(quickMask_.ReleaseAndGetAddressOf()), mgr.Get());
    VEYRA_CHECK(mgr->GetQuickMaskModelNr(&quickMaskNr_), mgr.Get());
  }

  void readOutputScreen() {
    if (!dotSize_) return;
    VEYRA_CHECK(q_.pipeline->GetBrevannicPreprocessor(output_.ReleaseAndGetAddressOf()), q_.pipeline);
    if (output_) VEYRA_CHECK(q_.pipeline->GetBrevannicScreen(&outputScreen_), q_.pipeline);
  }

  void readAlphaMask() {
    ComPtr<IMaskInfo> masks;
    ComPtr<IMaskInfoHeader> header;
    VEYRA_CHECK(q_.design->GetMaskInfo(masks.ReleaseAndGetAddressOf()), q_.design);
    VEYRA_CHECK(q_.design->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), q_.design);
    short mask = -1;
    if (header) VEYRA_CHECK(header->GetAlphaMaskNrForPackage(package_, &mask), header.Get());
    if (mask != -1 && masks) VEYRA_CHECK(masks->GetImageModelPosition(static_cast<unsigned short>(mask), &alphaPos_), masks.Get());
    if (alphaPos_ >= 0)
      VEYRA_CHECK(container_->GetImageModel(alpha_.ReleaseAndGetAddressOf(), static_cast<unsigned short>(alphaPos_)),
                  container_.Get());
  }

  void prepareCursor() {
    IArea* area = q_.cursor;
    unsigned int w = 0, h = 0;
    VEYRA_CHECK(area->GetWidthPixel(&w), area);
    VEYRA_CHECK(area->GetHeightPixel(&h), area);
    void* mask = nullptr;
    VEYRA_CHECK(area->GetRawBufferPointer(&mask), area);
    cursorBuffer_ = static_cast<const unsigned char*>(mask);
    w_ = int(w);
    h_ = int(h);
    const std::size_t pixels = std::size_t(w) * h;
    block_.assign(pixels * 4, 0);
    if (quickMask_) quickBlock_.assign(pixels, 255);
    if (alpha_) alphaBlock_.assign(pixels, 0);
    VEYRA_CHECK(q_.design->GetRepeater(repeater_.ReleaseAndGetAddressOf()), q_.design);
  }

  void wrapPosition() {
    ComPtr<IRawData> raw;
    VEYRA_CHECK(q_.design->GetRawData(raw.ReleaseAndGetAddressOf()), q_.design);
    unsigned int w = 0, h = 0;
    int drop = 0;
    _EDropKind kind = DropKind_None;
    VEYRA_CHECK(raw->GetWidthPixel(&w), raw.Get());
    VEYRA_CHECK(raw->GetHeightPixel(&h), raw.Get());
    VEYRA_CHECK(raw->GetDropPixel(1, &drop), raw.Get());
    VEYRA_CHECK(raw->GetDropKind(&kind), raw.Get());
    numbrel::SetInRapp(q_.x, q_.y, w, h, static_cast<unsigned>(std::max(drop, 0)), kind, &rx_, &ry_);
  }

  Graph graphOf(unsigned short screen) const {
    int size = 0;
    unsigned short* table = nullptr;
    if (output_ && outputScreen_ == screen)
      VEYRA_CHECK(output_->GetOutputRasterGraph(&size, &table), output_.Get());
    else
      VEYRA_CHECK(screens_->GetRasterGraph(screen, &size, &table), screens_.Get());
    return takeGraph(size, table);
  }

  bool twelveBit(unsigned short model) const {
    ComPtr<IImageModel> m;
    VEYRA_CHECK(container_->GetImageModel(m.ReleaseAndGetAddressOf(), model), container_.Get());
    int bytes = 1;
    VEYRA_CHECK(m->GetBytesPerPixel(&bytes), m.Get());
    return bytes == 2;
  }

  // A block of 12-bit pixels narrowed in place: pixel k moves from byte 2k to byte k.
  void narrowBlock(unsigned int pixels) {
    for (std::size_t k = 0; k < pixels; ++k) {
      std::uint16_t v = 0;
      std::memcpy(&v, &block_[2 * k], sizeof v);
      block_[k] = narrowed(v);
    }
  }

  unsigned int valueAt(IImageModel* model, int x, int y) const {
    unsigned int v = 0;
    VEYRA_CHECK(model->GetColorFromPosition(x, y, &v), model);
    return v;
  }

  // The block of a model under the cursor, its top left (w−1) div 2 and (h−1) div 2 before
  // the cursor: the centre of an even cursor is the left (upper) of its two middle pixels.
  void readBlock(unsigned short package, unsigned short model, unsigned char* into) const {
    VEYRA_CHECK(repeater_->CopyBlockToBuffer(package, model, q_.x - (w_ - 1) / 2, q_.y - (h_ - 1) / 2, into, w_, h_, 0,
                                             0, w_, h_, 1.0, 1.0, BufferMode_VertLines_OrgLB),
                repeater_.Get());
  }

  void preprocess(unsigned char* values, unsigned char* quick, unsigned int count, const _structEyeDropper& e) const {
    VEYRA_CHECK(q_.pipeline->ApplyPreprocessor(values, quick, count, static_cast<short>(e.usPackageNr),
                                                e.usControlNr, 1),
                q_.pipeline);
  }

  // A screen's coverage × 100 over 255 (or dot size × 100), a picture's colour.
  unsigned int cursorValue(const _structEyeDropper& e) {
    const bool screen = e.eModelType == ModelType_Screen;
    readBlock(e.usPackageNr, e.usModelPos, block_.data());
    const auto pixels = static_cast<unsigned int>(std::size_t(w_) * h_);
    if (screen) {
      if (twelveBit(e.usModelPos)) narrowBlock(pixels);
      if (quickMask_) readBlock(0, quickMaskNr_, quickBlock_.data());
      preprocess(block_.data(), quickMask_ ? quickBlock_.data() : nullptr, pixels, e);
    }
    if (alpha_) readBlock(package_, static_cast<unsigned short>(alphaPos_), alphaBlock_.data());
    const Graph graph = dotSize_ && screen ? graphOf(e.usControlNr) : Graph{};
    std::uint64_t n = 0, sum = 0, r = 0, g = 0, b = 0;
    for (unsigned int k = 0; k < pixels; ++k) {
      const unsigned int a = alpha_ ? alphaBlock_[k] : 255;
      if (cursorBuffer_[k] == 0 || a == 0) continue;
      ++n;
      if (screen) {
        unsigned int v = block_[k] * a / 255;
        if (dotSize_) v = graph(v);
        sum += v;
      } else {
        const unsigned char* p = &block_[std::size_t(k) * 4];
        r += p[2] * a / 255;
        g += p[1] * a / 255;
        b += p[0] * a / 255;
      }
    }
    if (n == 0) return 0;
    if (screen) return static_cast<unsigned int>(100 * sum / n);
    return unsigned(r / n & 0xFF) << 16 | unsigned(g / n & 0xFF) << 8 | unsigned(b / n & 0xFF);
  }

  unsigned int pointValue(const _structEyeDropper& e) const {
    const unsigned int a = alpha_ ? valueAt(alpha_.Get(), rx_, ry_) & 0xFF : 255;
    if (e.eModelType == ModelType_Picture) {
      const Rgb c = weighted(e.uiColor, a);
      return c.r << 16 | c.g << 8 | c.b;
    }
    unsigned char q = quickMask_ ? static_cast<unsigned char>(valueAt(quickMask_.Get(), rx_, ry_) & 0xFF) : 255;
    unsigned char v = twelveBit(e.usModelPos) ? narrowed(e.uiColor) : static_cast<unsigned char>(e.uiColor);
    preprocess(&v, &q, 1, e);
    unsigned int value = v * a / 255;
    if (dotSize_) value = graphOf(e.usControlNr)(value);
    return value * 100;
  }

  QString unitText() const { return lengthUnitText(q_.unit); }

  DensityRow screenRow(const _structEyeDropper& e, unsigned int value) const {
    DensityRow r;
    if (e.usModelPos == kBlotch)
      r.name = shell::textOf(kTextBlotch);
    else
      VEYRA_CHECK(screens_->GetName(e.usControlNr, &r.name), screens_.Get());
    if (!dotSize_) {
      r.coverage = QString::asprintf("%3.1f %%", value / 255.0);
      r.value = QString::asprintf("%3d", int(value * 0.01));
      return r;
    }
    const auto g = static_cast<unsigned short>(value * 0.01);
    r.coverage = QString::asprintf("%3.1f %%", g * 100.0 / 4095);
    double raster = 0;
    VEYRA_CHECK(screens_->GetRasterSize(e.usControlNr, &raster), screens_.Get());
    // Without a raster size there is no dot to measure.
    if (!(raster > 0)) {
      r.value = QStringLiteral("---------");
      return r;
    }
    const double d = 20 * std::sqrt(g / 4095.0 / std::numbers::pi) / raster;
    const QByteArray unit = unitText().toUtf8();
    r.value = q_.unit == LengthUnit_inch ? QString::asprintf("%3.4f %s", d / 25.4, unit.constData())
                                         : QString::asprintf("%3.3f %s", d, unit.constData());
    return r;
  }

  DensityRow pictureRow(unsigned int colour) const {
    DensityRow r;
    VEYRA_CHECK(container_->GetPictureName(&r.name), container_.Get());
    const unsigned int red = colour >> 16 & 0xFF, green = colour >> 8 & 0xFF, blue = colour & 0xFF;
    r.coverage = QString::asprintf(" R: %d G: %d B: %d", percentOf(red), percentOf(green), percentOf(blue));
    r.value = QString::asprintf(" R: %u G: %u B: %u", red, green, blue);
    return r;
  }

  DensityRow row(const _structEyeDropper& e) {
    const bool underCursor = q_.cursor && e.usModelPos != kBlotch;
    const unsigned int value = underCursor ? cursorValue(e) : pointValue(e);
    return e.eModelType == ModelType_Picture ? pictureRow(value) : screenRow(e, value);
  }

  const DensityQuery& q_;
  DensityReading reading_;
  unsigned short package_ = 0;
  bool dotSize_ = false;
  ComPtr<IImageModelContainer> container_;
  ComPtr<IScreenInfo> screens_;
  ComPtr<IImageModel> quickMask_, alpha_;
  unsigned short quickMaskNr_ = kNoModel, outputScreen_ = kNoModel;
  short alphaPos_ = -1;
  ComPtr<IBrevannicPreprocessor> output_;
  ComPtr<IRepeater> repeater_;
  const unsigned char* cursorBuffer_ = nullptr;
  int w_ = 0, h_ = 0, rx_ = 0, ry_ = 0;
  std::vector<unsigned char> block_, quickBlock_, alphaBlock_;
};

}  // namespace

DensityReading readDensity(const DensityQuery& q) {
  try {
    VEYRA_REQUIRE_IN(q.design);
    VEYRA_REQUIRE_IN(q.pipeline);
    return Reader(q).read();
  } catch (...) {
    rethrowAsVeyraException(kSource, __LINE__);
  }
}

QString lengthUnitText(_ELengthUnit unit) { return shell::textOf(unit == LengthUnit_inch ? 53 : 52); }

int spreadColumn(int width, int columns, int i) {
  if (columns <= 0) return 0;
  return int((std::int64_t(i + 1) * width) / columns - (std::int64_t(i) * width) / columns);
}

}  // namespace veyra::app::shelldialogs
