// The side-drop repeater: tiles in columns, each repeat column shifted down by the drop.
// Columns are wrapped here; rows are wrapped by the line engines, which get the
// unwrapped start row and the column's drop.
#include <algorithm>

#include "engines/repeater/buffer_ring_p.h"
#include "engines/repeater/error_numbers.h"
#include "engines/repeater/model_column_p.h"
#include "engines/repeater/repeat_math.h"
#include "engines/repeater/repeater_engine_p.h"
#include "framework/error_numbers.h"

namespace veyra::repeater {

namespace {

namespace fw = veyra::framework::err;

bool isCompressedType(_EPixmapType t) {
  return t == PixmapType_L08Compressed || t == PixmapType_L12Compressed || t == PixmapType_TrCCompressed;
}

// The copier writes the form of the line it writes into, so a model keeps its own form.
void keepFormOf(ILineCopier* copier, ILineData* line) {
  char compressed = 0;
  VEYRA_CHECK(line->IsCompressed(&compressed), line);
  VEYRA_CHECK(copier->SetCompressed(compressed), copier);
}

ILineData* lineAt(ILineData** lines, std::int64_t c) {
  ILineData* l = lines[c];
  if (!l) VEYRA_THROW(fw::NullPointer);
  return l;
}

class SideDrop final : public RepeaterEngine {
 public:
  HRESULT readBlock(const Block& b) override {
    checkSizes(b);
    if (!b.buffer && !b.lines) VEYRA_THROW(fw::NullPointer);
    const bool background = bkgPackage_ != -1 && b.package == static_cast<unsigned short>(bkgPackage_);
    const Repeat r = background ? bkg_ : repeat_;
    const ModelInfo m = modelOf(b);
    if (b.width <= 0 || b.height <= 0 || b.bufWidth <= 0 || b.bufHeight <= 0) return S_OK;
    if (m.isVirtual) {
      fillVirtual(b, m);
      return S_OK;
    }
    const bool toLines = b.lines != nullptr;
    const bool compressed = toLines && isCompressedType(m.type);
    selectLineTools(m.type, compressed);
    if (!scaled_) VEYRA_THROW(err::PixelTypeRefused);
    const _EOptimizeMode opt = b.optimize ? OptimizeMode_Joinings : OptimizeMode_None;
    std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
    const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);

    if (b.zx == 1 && b.zy == 1 && toLines && b.package == 0) {
      ModelColumn column(m.model.Get(), false);
      for (std::int64_t k = 0; k < b.width; ++k) {
        const std::int64_t x = b.fileX + k;
        ILineData* line = column.read(x);
        const std::int64_t drop = DropOffsetForColumn(x, r.W, r.D);
        VEYRA_CHECK(copier_->Do(line, static_cast<int>(b.fileY - drop), lineAt(b.lines, bufX), static_cast<int>(bufY0),
                                static_cast<int>(b.height), opt),
                    copier_.Get());
        column.finish();
        bufX = (bufX + 1) % b.bufWidth;
      }
      return S_OK;
    }

    const bool secondary = b.package != 0 && !background;
    unsigned int Hs = 0, Xs = 0, Ys = 0;
    if (secondary) {
      IImageModelContainer* c = container(b.package);
      VEYRA_CHECK(c->GetShapeHeight(&Hs), c);
      VEYRA_CHECK(c->GetShapeOffsetX(&Xs), c);
      VEYRA_CHECK(c->GetShapeOffsetY(&Ys), c);
      VEYRA_CHECK(blank_->InitLine(repeat_.H, isCompressedType(m.type) ? 1 : 0), blank_.Get());
    }
    const std::int64_t H = repeat_.H;
    const ColumnMap map(b.fileX, r.W, b.zx);
    ModelColumn held(m.model.Get(), background || secondary);
    ILineData* source = nullptr;
    std::int64_t prevFx = -1, prevDrop = 0, yo = 0;
    for (std::int64_t k = 0; k < b.width; ++k) {
      const std::int64_t fx = map.fileColumn(k);
      const std::int64_t drop =
          static_cast<std::int64_t>(RoundHalfAway(static_cast<double>(map.repeatColumn(k)) * r.D));
      if (k == 0 || fx != prevFx || drop != prevDrop) {
        if (k == 0 || fx != prevFx) {
          if (secondary) {
            yo = Ys;
            int n = -1;
            VEYRA_CHECK(m.model->GetLineNrFromSecondaryPackage(static_cast<int>(fx), &n), m.model.Get());
            if (n == -1) {
              held.finish();
              VEYRA_CHECK(blank_->FillLine(0), blank_.Get());
              source = blank_.Get();
            } else {
              if (static_cast<std::int64_t>(Xs) + n >= static_cast<std::int64_t>(repeat_.W))
                yo = PosMod(static_cast<std::int64_t>(Ys) - repeat_.dropPixel1, H);
              if (yo + Hs >= H) yo -= H;
              source = held.read(n);
            }
          } else {
            source = held.read(fx);
          }
        }
        VEYRA_CHECK(scaled_->InitLine(static_cast<unsigned>(b.height), compressed ? 1 : 0), scaled_.Get());
        const int y = static_cast<int>(b.fileY), d = static_cast<int>(drop);
        const unsigned n = static_cast<unsigned>(b.height);
        if (secondary)
          VEYRA_CHECK(
              scaler_->DoScaleForSecPkg(source, static_cast<int>(yo), repeat_.H, y, d, scaled_.Get(), 0, n, b.zy, 0, 0),
              scaler_.Get());
        else
          VEYRA_CHECK(scaler_->DoScale(source, y, d, scaled_.Get(), 0, n, b.zy, 0, 0), scaler_.Get());
        prevFx = fx;
        prevDrop = drop;
      }
      if (toLines)
        VEYRA_CHECK(copier_->Do(scaled_.Get(), 0, lineAt(b.lines, bufX), static_cast<int>(bufY0),
                                static_cast<int>(b.height), opt),
                    copier_.Get());
      else
        deliverToBuffer(b, m, bufX, bufY0);
      bufX = (bufX + 1) % b.bufWidth;
    }
    held.finish();
    return S_OK;
  }

  HRESULT writeBlock(const Block& b) override {
    if (!b.buffer && !b.lines) VEYRA_THROW(fw::NullPointer);
    const ModelInfo m = modelOf(b);
    if (m.isVirtual || b.width <= 0 || b.height <= 0 || b.bufWidth <= 0 || b.bufHeight <= 0) return S_OK;
    selectLineTools(m.type, false);
    if (!scaled_) VEYRA_THROW(err::PixelTypeRefused);
    std::int64_t bufX = PosMod(b.bufX, b.bufWidth);
    const std::int64_t bufY0 = PosMod(b.bufY, b.bufHeight);
    // A buffer column holds at most bufHeight rows: only those are written back.
    const std::int64_t height = b.lines ? b.height : std::min(b.height, b.bufHeight);
    const BufferShape shape{b.buffer, b.bufWidth, b.bufHeight, b.mode, m.bytesPerPixel};
    ModelColumn column(m.model.Get(), false);
    for (std::int64_t k = 0; k < b.width; ++k) {
      const std::int64_t x = b.fileX + k;
      const int start = static_cast<int>(b.fileY - DropOffsetForColumn(x, repeat_.W, repeat_.D));
      ILineData* source = nullptr;
      int sourceStart = 0;
      _EOptimizeMode opt = OptimizeMode_None;
      if (b.lines) {
        source = lineAt(b.lines, bufX);
        sourceStart = static_cast<int>(bufY0);
        opt = b.optimize ? OptimizeMode_Complete : OptimizeMode_None;
      } else {
        VEYRA_CHECK(scaled_->InitLine(static_cast<unsigned>(height), 0), scaled_.Get());
        void* pixels = nullptr;
        VEYRA_CHECK(scaled_->GetLine(&pixels), scaled_.Get());
        forEachRingRun(height, b.bufHeight, bufY0, [&](std::int64_t p, std::int64_t y, std::int64_t n) {
          copyBufferToPixels(shape, bufX, y, pixels, p, n);
        });
        source = scaled_.Get();
      }
      ILineData* line = column.read(x);
      keepFormOf(copier_.Get(), line);
      VEYRA_CHECK(copier_->Do(source, sourceStart, line, start, static_cast<int>(height), opt), copier_.Get());
      column.write();
      bufX = (bufX + 1) % b.bufWidth;
    }
    return S_OK;
  }

  HRESULT fillBlock(const Block& b, unsigned int colour) override {
    const ModelInfo m = modelOf(b);
    if (b.height <= 0) return S_OK;
    ModelColumn column(m.model.Get(), false);
    for (std::int64_t k = 0; k < b.width; ++k) {
      const std::int64_t x = b.fileX + k;
      ILineData* line = column.read(x);
      setLineRange(line, b.fileY - DropOffsetForColumn(x, repeat_.W, repeat_.D), b.height, colour, b.optimize, m.type);
      column.write();
    }
    return S_OK;
  }
};

}  // namespace

std::unique_ptr<RepeaterEngine> makeSideDrop() { return std::make_unique<SideDrop>(); }

}  // namespace veyra::repeater
