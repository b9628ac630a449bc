// Conversions through the own printer model: the table path for RGB and packed Lab input,
// where every 24-bit value is computed once and then read back from the printer transform
// table, and the XYZ path, which converts each pixel through the model.
#include <cstdint>
#include <cstring>
#include <vector>

#include "colour/icc/error_numbers.h"
#include "colour_transform_manager_p.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/colour_conversion/packed_pixels.h"

namespace veyra::icc {
namespace {

constexpr int kBGR = 2, kXBGR = 8, kBGRA = 0x40099, kTrevoPackedLab = 0xA4499, kXYZ16 = 0x9001A;

// Bytes a pixel of an output format takes; the three device bytes are B, G, R and a fourth
// byte is left as it is.
std::size_t outputStep(int format) {
  if (format == kBGR) return 3;
  if (format == kXBGR || format == kBGRA) return 4;
  VEYRA_THROW(err::ConversionFailed);
}

}  // namespace

void CICC::trevoTransform(int inFormat, void* src, int outFormat, void* dst, int count) {
  const std::size_t outStep = outputStep(outFormat);
  const bool table = inFormat == kBGR || inFormat == kXBGR || inFormat == kBGRA || inFormat == kTrevoPackedLab;
  if (!table && inFormat != kXYZ16) VEYRA_THROW(err::ConversionFailed);
  if (!model_) VEYRA_THROW_TEXT(err::ConversionFailed, QStringLiteral("No own printer profile is loaded"));
  const std::shared_ptr<const PrinterModel> model = model_;
  auto* out = static_cast<unsigned char*>(dst);
  const auto n = std::size_t(count);

  if (!table) {
    // The source stays as it is: the Lab bytes go to scratch space.
    const auto* xyz = static_cast<const unsigned char*>(src);
    for (std::size_t i = 0; i < n; ++i, out += outStep) {
      std::uint16_t w[3];
      std::memcpy(w, xyz + 6 * i, sizeof w);
      const float in[3] = {float(w[0] * (100.0 / 32768)), float(w[1] * (100.0 / 32768)), float(w[2] * (100.0 / 32768))};
      float lab[3];
      XYZToLab(in, lab);
      const colour_conversion::Lab8 e = colour_conversion::encodeLab8(lab[0], lab[1], lab[2]);
      const unsigned char baL[3] = {e.b, e.a, e.L};
      model->ConvertPackedLabPixel(baL, out);
    }
    return;
  }

  const TableMode mode = inFormat == kTrevoPackedLab ? TableMode::Lab : TableMode::RGB;
  cache_.select({mode, ownSrc_, ownDst_});
  const std::size_t inStep = inFormat == kBGR ? 3 : 4;
  const auto* s = static_cast<const unsigned char*>(src);
  for (std::size_t i = 0; i < n; ++i, s += inStep, out += outStep) {
    unsigned char* e = cache_.entry((std::uint32_t(s[0]) << 16) | (std::uint32_t(s[1]) << 8) | s[2]);
    if (e[3] == 0) {
      unsigned char baL[4] = {s[0], s[1], s[2], 0};
      if (mode == TableMode::RGB) {
        const unsigned bgra = s[0] | (unsigned(s[1]) << 8) | (unsigned(s[2]) << 16) | 0xFF000000u;
        BGRATobaL(&bgra, baL, 1);
      }
      model->ConvertPackedLabPixel(baL, e);
      e[3] = 1;
      cache_.markDirty();
    }
    std::memcpy(out, e, 3);
  }
}

}  // namespace veyra::icc
