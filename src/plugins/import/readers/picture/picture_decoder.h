#pragma once
// The any-picture decoder: one decoder per raster format, chosen by the file's content. A
// decoder reads the header, then delivers the picture once, in one of the pixel layouts
// below and already in the picture's own orientation, so that a reader
// never needs to know the file format. Failures of a decoder are error 4136 with its message.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace veyra::import {

// What one pixel of a decoded row holds.
enum class PixelLayout {
  Ink,       // 1 byte: ink amount, 0 paper, 255 full ink
  InkAlpha,  // 2 bytes: ink amount, opacity
  BGRA,      // 4 bytes: blue, green, red, opacity (255 without alpha)
  CMYK,      // 4 bytes: cyan, magenta, yellow, black
  Lab,       // 3 bytes: L x 2.55, a + 128, b + 128 (D50, as Little CMS codes 8-bit Lab)
};

inline constexpr unsigned layoutBytes(PixelLayout l) {
  switch (l) {
    case PixelLayout::Ink: return 1;
    case PixelLayout::InkAlpha: return 2;
    case PixelLayout::Lab: return 3;
    default: return 4;
  }
}

// How the source describes its colours; the reader's colour mode follows from it. Defined
// (a palette or grey of 2 to 8 bits) and High (16 bits a pixel) are pictures like RGB, only
// reported apart.
enum class PictureColour { BiLevel, Grey, Palette, RGB, CMYK, Lab, Defined, High };

struct PictureHeader {
  std::uint32_t width = 0, height = 0;  // after orientation
  PictureColour colour = PictureColour::RGB;
  PixelLayout layout = PixelLayout::BGRA;
  bool hasAlpha = false;
  // Pixels per millimetre; 0 where the file holds none (or none that means a length).
  double resX = 0.0, resY = 0.0;
  QByteArray iccProfile;  // embedded profile, empty without one
  int dropKind = 0;       // 0 none, 1 side (a fraction of the height), 2 head (of the width)
  double dropMM = 0.0;
};

// Receives the decoded picture as rectangles of packed pixels (rows x columns x layout
// bytes, row by row), which together cover the picture once.
class PixelSink {
 public:
  virtual ~PixelSink() = default;
  virtual void rect(std::uint32_t row, std::uint32_t column, std::uint32_t rows, std::uint32_t columns,
                    std::span<const std::uint8_t> pixels) = 0;
  // How many whole columns the sink takes best at once (a decoder that delivers columns).
  virtual std::uint32_t columnsPerRect() const = 0;
  // A buffer of the sink's own for the pixels of the next rect, at least `bytes` long: a
  // decoder that fills it and hands it to rect saves the sink its copy. Empty when the sink
  // keeps no pixels of its own; valid until that rect.
  virtual std::span<std::uint8_t> rectBuffer(std::uint64_t bytes) {
    (void)bytes;
    return {};
  }
};

class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  virtual const PictureHeader& header() const = 0;
  // Delivers every pixel once; called once per decoder.
  virtual void decode(PixelSink& sink) = 0;
  // After decode: the file held damaged data that the decoder read past (the picture is
  // whole, parts of it may be wrong).
  virtual bool damaged() const { return false; }
};

// One format the any-picture decoder knows: whether the first bytes are its kind, and how
// a decoder for such a file is made (the header is read there).
struct PictureFormat {
  bool (*recognises)(std::span<const std::uint8_t> head, const QString& path);
  std::unique_ptr<PictureDecoder> (*open)(const QString& path);
};

// The formats in the order they are asked.
std::span<const PictureFormat> pictureFormats();
// The decoder for the file, by content; "Unknown file type." (4136) when none knows it.
std::unique_ptr<PictureDecoder> openPicture(const QString& path);
// The error of a decoder: 4136 with the decoder's message.
[[noreturn]] void throwPictureError(const QString& message, const char* file, int line);
// 5162 unless both sides are 1 ... 1,000,000 pixels, as a design can be.
void checkPictureSize(std::uint64_t width, std::uint64_t height, const char* file, int line);
// Whether a picture declared larger than its data can be taken at its word: a stream that
// can skip pixels or end early (a run-length bitmap's deltas and end, a GIF's screen around
// its image) must give at least a hundredth of a picture of more than 100 million pixels, so
// that a file of bytes never becomes a design of gigabytes nobody's data fills.
bool givesTooLittle(std::uint64_t declaredPixels, std::uint64_t givenPixels);
inline constexpr std::uint64_t kLargePicture = 100'000'000, kLeastShareOfLarge = 100;
// The ink (255) or paper (0) of the two colours (0x00RRGGBB) of a bi-level picture, one rule
// for every format: a transparent colour is paper and the opaque other one ink, whatever its
// brightness (a white drawing on a clear ground); else the darker one is ink, index 1 on a tie.
std::array<std::uint8_t, 2> biLevelInk(std::uint32_t colour0, std::uint32_t colour1, bool clear0, bool clear1);
// A resolution in pixels per millimetre within 0.1 ... 1000 (a file's 0 or NaN as 0.1).
double clampResolution(double resolution);

}  // namespace veyra::import
