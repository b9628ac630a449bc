#pragma once
// The PNG member of the any-picture decoder, on libpng 1.6: palettes and transparency
// expanded, 16-bit samples scaled, pHYs and iCCP taken; 1-bit pictures become ink where their
// colour is the darker one. Interlaced files are read pass by pass through scratch spools, so
// no picture is ever held whole.
#include <QString>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "plugins/import/readers/picture/picture_decoder.h"
#include "png_guard.h"

namespace veyra::import {

class PngDecoder : public PictureDecoder {
 public:
  // Reads the header; a file libpng cannot read is 4136, too large a picture 5162.
  explicit PngDecoder(const QString& path);
  ~PngDecoder() override;
  PngDecoder(const PngDecoder&) = delete;
  PngDecoder& operator=(const PngDecoder&) = delete;

  const PictureHeader& header() const override { return header_; }
  void decode(PixelSink& sink) override;

  static bool recognises(std::span<const std::uint8_t> head, const QString& path);
  static std::unique_ptr<PictureDecoder> open(const QString& path);

 private:
  void release() noexcept;
  void limitChunks();
  [[noreturn]] void fail(const QString& what, int line) const;
  void readHeader();
  void chooseBiLevelInk();
  void setPictureTransforms();
  // `count` rows into rows of the picture's width (libpng writes whole rows, of a pass too);
  // `columns`: the pixels libpng gives a row (a pass's fewer).
  void readRows(std::uint8_t* pixels, std::uint32_t count, std::uint32_t columns = UINT32_MAX);
  void readIndices();
  void lookUp(const std::uint8_t* indices, std::uint8_t* pixels, std::uint32_t count) const;
  void toInk(std::uint8_t* pixels, std::size_t count) const;
  void sequential(PixelSink& sink);
  void interlaced(PixelSink& sink);

  std::FILE* file_ = nullptr;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  PngErrors errors_{};
  PictureHeader header_;
  bool interlaced_ = false;
  int paletteColours_ = 0;                    // of a palette shorter than its bits can index, else 0
  std::array<std::uint32_t, 256> colours_{};  // such a palette's pixels (BGRA in memory order)
  std::vector<std::uint8_t> indices_;         // its rows as stored
  std::array<std::uint8_t, 2> ink_{};         // bi-level: the ink of index (or grey) 0 and 1
  std::vector<png_bytep> rowPointers_;
};

}  // namespace veyra::import
