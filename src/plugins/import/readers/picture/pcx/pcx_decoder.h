#pragma once
// The PCX member of the any-picture decoder: run-length encoded scan lines of one to four
// planes of 1, 2, 4 or 8 bits; 16 colours from the header, 256 from the palette that follows
// the marker 0x0C at the end of the file, three or four planes of 8 bits as RGB.
#include <QString>
#include <memory>
#include <vector>

#include "plugins/import/readers/picture/own/file_bytes.h"
#include "plugins/import/readers/picture/picture_decoder.h"

namespace veyra::import {

class PcxDecoder : public PictureDecoder {
 public:
  explicit PcxDecoder(const QString& path);
  const PictureHeader& header() const override { return header_; }
  void decode(PixelSink& sink) override;

  static bool recognises(std::span<const std::uint8_t> head, const QString& path);
  static std::unique_ptr<PictureDecoder> open(const QString& path);

 private:
  void readPalette(const std::uint8_t* header);
  void readScanLine(std::uint8_t* out);
  void convert(const std::uint8_t* line, std::uint8_t* row) const;

  FileBytes in_;
  PictureHeader header_;
  unsigned planes_ = 0, bits_ = 0, lineBytes_ = 0;
  std::vector<std::uint32_t> palette_;  // BGRA, 256 entries
  std::vector<std::uint8_t> ink_;       // bi-level pictures: ink of each index
  unsigned runLeft_ = 0;
  std::uint8_t runValue_ = 0;
};

}  // namespace veyra::import
