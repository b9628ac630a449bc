// The dither applier: Floyd-Steinberg diffusion in single precision over a serpentine walk.
// Do checks what its callers are trusted with (Init made rows for at least the count, the
// source holds the count, the destination what is written, a palette of at least one
// colour) and fails with error 3 before it touches a row or a line. One grey level gives 0
// without dividing; the colour dither spreads every pixel's error, as the grey one does.
#include "dither_applier_p.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engines/lineops/error_numbers.h"
#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/line_access.h"
#include "platform/class_table.h"

namespace veyra::lineops::stepper {
namespace {

using lineops::EngineImpl;
using lineops::EngineOwner;

// An error row of zeros taken from the system's zero pages: a row for a wide Init costs
// memory only where lines touch it.
struct FreeRow {
  void operator()(float* p) const { std::free(p); }
};
using Row = std::unique_ptr<float[], FreeRow>;

Row zeroRow(std::size_t n) {
  auto* p = static_cast<float*>(std::calloc(n ? n : 1, sizeof(float)));
  if (!p) VEYRA_THROW(CVeyraException::OutOfMemory);
  return Row(p);
}

template <class T>
class Dither final : public EngineImpl<IDitherApplier> {
  static constexpr bool kColour = sizeof(T) == 4;
  static constexpr int kChannels = kColour ? 3 : 1;
  using Error = std::array<float, kChannels>;

 public:
  using EngineImpl::EngineImpl;

  HRESULT Init(unsigned int u_uiSrcPxlPerLine) override {
    VEYRA_COM_TRY
    initialised_ = false;
    for (int c = 0; c < kChannels; ++c) {
      current_[c] = zeroRow(u_uiSrcPxlPerLine);
      next_[c] = zeroRow(u_uiSrcPxlPerLine);
    }
    width_ = u_uiSrcPxlPerLine;
    initialised_ = true;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT Do(ILineData* u_pISrcLineData, ILineData* u_pIDstLineData, unsigned int u_uiNr, unsigned int* u_ptrcColors,
             unsigned int u_uiSrcPixelPerLine, unsigned int u_uiOLY) override {
    VEYRA_COM_TRY
    if (!u_pISrcLineData || !u_pIDstLineData) VEYRA_THROW(lineops::err::NullLineTarget);
    lineops::requireWidth(u_pISrcLineData, sizeof(T));
    lineops::requireWidth(u_pIDstLineData, sizeof(T));
    const std::uint32_t S = lineops::requireSoundToRead(u_pISrcLineData).length;
    const std::uint32_t D = lineops::requireSoundToRead(u_pIDstLineData).length;
    const std::int64_t count = u_uiSrcPixelPerLine, margin = u_uiOLY;
    const std::int64_t written = count - 2 * margin;
    if (!initialised_ || count > width_ || count > S || written > std::int64_t{D} ||
        (kColour && (!u_ptrcColors || u_uiNr == 0)))
      VEYRA_THROW(CVeyraException::Unexpected);
    VEYRA_CHECK(u_pISrcLineData->Uncompress(), u_pISrcLineData);
    VEYRA_CHECK(u_pIDstLineData->Uncompress(), u_pIDstLineData);
    const T* src = static_cast<const T*>(lineops::readStateOf(u_pISrcLineData).buffer);
    T* dst = static_cast<T*>(lineops::stateOf(u_pIDstLineData).buffer);
    palette_ = u_ptrcColors;
    colours_ = u_uiNr;
    scale_ = static_cast<float>(u_uiNr - 1u) * (1.0f / kFull);
    for (std::int64_t k = 0; k < count; ++k) {
      const std::int64_t p = direction_ > 0 ? k : count - 1 - k;
      Error e{};
      const T out = quantised(src[p], p, e);
      if (p >= margin && p < count - margin) dst[p - margin] = out;
      spread(e, p, count);
    }
    direction_ = -direction_;
    for (int c = 0; c < kChannels; ++c) {
      std::fill_n(current_[c].get(), count, 0.0f);
      std::swap(current_[c], next_[c]);
    }
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  static constexpr float kFull = sizeof(T) == 1 ? 255.0f : 4095.0f;

  T quantised(T v, std::int64_t p, Error& e) const {
    if constexpr (kColour) {
      return nearestColour(v, p, e);
    } else {
      const float t = static_cast<float>(v) + current_[0][p];
      int out = 0;
      if (scale_ != 0.0f) {
        const float q = std::clamp(std::floor(t * scale_ + 0.5f) / scale_, 0.0f, kFull);
        out = static_cast<int>(q + 0.5f);
      }
      e[0] = t - static_cast<float>(out);
      return static_cast<T>(out);
    }
  }

  // The first palette colour nearest to the pixel with its carried error; one equal to the
  // whole pixel is taken at once.
  T nearestColour(std::uint32_t v, std::int64_t p, Error& e) const {
    const float have[3] = {static_cast<float>((v >> 16) & 0xFF) + current_[0][p],
                           static_cast<float>((v >> 8) & 0xFF) + current_[1][p],
                           static_cast<float>(v & 0xFF) + current_[2][p]};
    std::uint32_t chosen = palette_[0];
    float best = 16777216.0f;
    for (unsigned i = 0; i < colours_; ++i) {
      const std::uint32_t c = palette_[i];
      if (c == v) {
        chosen = c;
        break;
      }
      const float dr = have[0] - static_cast<float>((c >> 16) & 0xFF);
      const float dg = have[1] - static_cast<float>((c >> 8) & 0xFF);
      const float db = have[2] - static_cast<float>(c & 0xFF);
      const float d = std::sqrt(dr * dr + dg * dg + db * db);
      if (d < best) {
        best = d;
        chosen = c;
      }
    }
    for (int c = 0; c < 3; ++c) {
      const int shift = 16 - 8 * c;
      e[c] = static_cast<float>(static_cast<int>((v >> shift) & 0xFF) - static_cast<int>((chosen >> shift) & 0xFF)) +
             current_[c][p];
    }
    return chosen;
  }

  void spread(const Error& e, std::int64_t p, std::int64_t count) {
    const std::int64_t ahead = p + direction_, behind = p - direction_;
    for (int c = 0; c < kChannels; ++c) {
      next_[c][p] += e[c] * 0.3125f;
      if (ahead >= 0 && ahead < count) {
        current_[c][ahead] += e[c] * 0.4375f;
        next_[c][ahead] += e[c] * 0.0625f;
      }
      if (behind >= 0 && behind < count) next_[c][behind] += e[c] * 0.1875f;
    }
  }

  std::array<Row, kChannels> current_, next_;
  std::int64_t width_ = 0;
  bool initialised_ = false;
  int direction_ = 1;
  // Of the running call.
  const std::uint32_t* palette_ = nullptr;
  unsigned colours_ = 0;
  float scale_ = 0;
};

}  // namespace

std::unique_ptr<lineops::EngineImplBase> CDitherApplier::makeImpl(const unsigned char* record, unsigned int bytes) {
  const auto type = static_cast<_EPixmapType>(lineops::recordInt(record, bytes, 0));
  if (type < PixmapType_L08Compressed || type > PixmapType_TrCExpanded) VEYRA_THROW(lineops::err::PixelTypeNotValid);
  switch (::bytesPerPixelOf(type)) {
    case 1: return std::make_unique<Dither<std::uint8_t>>(owner());
    case 2: return std::make_unique<Dither<std::uint16_t>>(owner());
    default: return std::make_unique<Dither<std::uint32_t>>(owner());
  }
}

}  // namespace veyra::lineops::stepper

using veyra::lineops::stepper::CDitherApplier;
VEYRA_REGISTER_CLASS(CDitherApplier, "{67ED12C0-AF9A-4663-8894-B971A2CE1248}", "Rowsmith.DitherApplier.1",
                     "Rowsmith.DitherApplier", "")
