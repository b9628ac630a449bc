#pragma once
// The TGA member of the any-picture decoder: colour-mapped, true-colour and grey pictures
// (types 1 to 3), also run-length encoded (9 to 11), in any of the four origins. TGA has no
// signature: a file is taken for one when every header field is one a TGA can hold.
#include <QString>
#include <memory>
#include <vector>

#include "plugins/import/readers/picture/own/file_bytes.h"
#include "plugins/import/readers/picture/picture_decoder.h"

namespace veyra::import {

class TgaDecoder : public PictureDecoder {
 public:
  explicit TgaDecoder(const QString& path);
  const PictureHeader& header() const override { return header_; }
  void decode(PixelSink& sink) override;

  static bool recognises(std::span<const std::uint8_t> head, const QString& path);
  static std::unique_ptr<PictureDecoder> open(const QString& path);

 private:
  void readColourMap(unsigned first, unsigned length, unsigned bits);
  std::uint32_t colourOf(const std::uint8_t* stored) const;
  void convert(const std::uint8_t* stored, std::uint8_t* row) const;

  FileBytes in_;
  PictureHeader header_;
  unsigned type_ = 0, depth_ = 0, pixelBytes_ = 0;
  int orientation_ = 4;
  bool rle_ = false;
  std::vector<std::uint32_t> map_;      // BGRA, indexed by the stored index
  unsigned mapFirst_ = 0, mapEnd_ = 0;  // the indices the map gives colours
  std::uint64_t dataOffset_ = 0;
};

}  // namespace veyra::import
