// The three pixel types of the texture transform: 8-bit grey, 12-bit grey in 16-bit
// pixels, and true colour read as its grey level and recoloured to the result's.
#include <algorithm>
#include <cstdint>

#include "fft_transform_p.h"

namespace veyra::screening::texture {

namespace {

// T is the stored pixel and Max the brightest value written. Reading does not clamp, so a 16-bit
// pixel above 4095 enters the transform as it is, while writing limits the result to Max.
template <class T, int Max>
class GreyPixels final : public PixelFormat {
 public:
  explicit GreyPixels(_EPixmapType type) : type_(type) {}
  _EPixmapType type() const override { return type_; }
  int bytesPerPixel() const override { return sizeof(T); }
  int magnitudeMax() const override { return Max; }
  void read(const void* line, float* out, unsigned int n) const override {
    const T* p = static_cast<const T*>(line);
    for (unsigned int i = 0; i < n; ++i) out[i] = static_cast<float>(p[i]);
  }
  void writeReal(void* line, const float* values, unsigned int n) const override {
    T* p = static_cast<T*>(line);
    for (unsigned int i = 0; i < n; ++i) p[i] = static_cast<T>(clampTruncated(values[i], Max));
  }
  void writeMagnitude(void* line, unsigned int index, int v) const override {
    // v has to lie within 0 to Max already, since the cast would cut off higher bits;
    // FftVariant::magnitude keeps to that range.
    static_cast<T*>(line)[index] = static_cast<T>(v);
  }
  bool searchesHarmonics() const override { return true; }
  unsigned int pictureValue(const void* line, unsigned int index) const override {
    return static_cast<const T*>(line)[index];
  }

 private:
  _EPixmapType type_;
};

// 0xAARRGGBB; the grey level weighs the channels 30, 59, 11.
unsigned int greyOf(std::uint32_t c) {
  // The weights add up to 100, so white stays 255. The division truncates: channels 128, 64, 32
  // give 7968 / 100 = 79.
  return (30 * ((c >> 16) & 0xFF) + 59 * ((c >> 8) & 0xFF) + 11 * (c & 0xFF)) / 100;
}

// Scales the channels by g / y to reach the new grey level and keeps the top byte. Channels 128,
// 64, 32 (grey 79) with g 158 become 256, cut to 255, then 128 and 64. A pixel whose grey level is
// 0 has no ratio to scale by and becomes plain grey g.
std::uint32_t recoloured(std::uint32_t c, unsigned int g) {
  const unsigned int y = greyOf(c);
  auto channel = [&](int shift) -> std::uint32_t {
    const unsigned int v = y != 0 ? std::min(255u, ((c >> shift) & 0xFF) * g / y) : std::min(255u, g);
    return static_cast<std::uint32_t>(v) << shift;
  };
  return (c & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

class ColourPixels final : public PixelFormat {
 public:
  _EPixmapType type() const override { return PixmapType_TrCExpanded; }
  int bytesPerPixel() const override { return 4; }
  int magnitudeMax() const override { return 255; }
  void read(const void* line, float* out, unsigned int n) const override {
    const auto* p = static_cast<const std::uint32_t*>(line);
    for (unsigned int i = 0; i < n; ++i) out[i] = static_cast<float>(greyOf(p[i]));
  }
  // The new colour is derived from the pixel already in the line, so the destination must hold the
  // picture beforehand.
  void writeReal(void* line, const float* values, unsigned int n) const override {
    auto* p = static_cast<std::uint32_t*>(line);
    for (unsigned int i = 0; i < n; ++i)
      p[i] = recoloured(p[i], static_cast<unsigned int>(clampTruncated(values[i], 255)));
  }
  void writeMagnitude(void* line, unsigned int index, int v) const override {
    // The magnitude is shown inverted, 0 as white and 255 as black. The product copies one byte
    // into three channels: v 55 gives 200, hence 0xC8C8C8.
    static_cast<std::uint32_t*>(line)[index] = static_cast<std::uint32_t>(255 - v) * 0x010101u;
  }
  bool searchesHarmonics() const override { return false; }
  unsigned int pictureValue(const void*, unsigned int) const override { return 0; }
};

}  // namespace

int clampTruncated(float x, int max) {
  if (!(x >= 0.0f)) return 0;  // also NaN
  // The limit has to come before the cast, because converting a float beyond the range of int is
  // undefined. Within range the fraction is dropped: 254.9 gives 254.
  if (x > static_cast<float>(max)) return max;
  return static_cast<int>(x);
}

// Returns null for any other pixel type, so the caller has to test the result.
std::unique_ptr<PixelFormat> makePixelFormat(_EPixmapType type) {
  switch (type) {
    case PixmapType_L08Expanded: return std::make_unique<GreyPixels<std::uint8_t, 255>>(type);
    case PixmapType_L12Expanded: return std::make_unique<GreyPixels<std::uint16_t, 4095>>(type);
    case PixmapType_TrCExpanded: return std::make_unique<ColourPixels>();
    default: return nullptr;
  }
}

}  // namespace veyra::screening::texture
