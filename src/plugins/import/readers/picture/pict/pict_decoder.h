#pragma once
// The PICT member of the any-picture decoder: version 2 pictures whose first pixel operation
// (Bits, PackBits or DirectBits, to a rectangle or a region, or a QuickTime JPEG) is the
// picture; every opcode before it that draws no pixels is skipped by its size.
#include <QString>
#include <memory>
#include <vector>

#include "plugins/import/readers/picture/own/file_bytes.h"
#include "plugins/import/readers/picture/picture_decoder.h"

namespace veyra::import {

class PictDecoder : public PictureDecoder {
 public:
  explicit PictDecoder(const QString& path);
  const PictureHeader& header() const override { return header_; }
  void decode(PixelSink& sink) override;
  bool damaged() const override { return jpeg_ && jpeg_->damaged(); }

  static bool recognises(std::span<const std::uint8_t> head, const QString& path);
  static std::unique_ptr<PictureDecoder> open(const QString& path);

 private:
  void findPixels();
  void readPixMap(std::uint16_t opcode);
  void readQuickTime();
  void readColourTable();
  void checkRows();
  void readRow(std::uint8_t* out);
  void convert(const std::uint8_t* stored, std::uint8_t* row) const;

  FileBytes in_;
  PictureHeader header_;
  bool direct_ = false;
  unsigned rowBytes_ = 0, packType_ = 0, pixelSize_ = 1, components_ = 1;
  std::size_t unpacked_ = 0;  // bytes of one unpacked row
  std::vector<std::uint32_t> colours_;
  unsigned tableSize_ = 2;    // entries of the colour table
  std::uint64_t pixels_ = 0;  // where the rows begin
  std::vector<std::uint8_t> packed_;
  std::unique_ptr<PictureDecoder> jpeg_;  // the picture of a QuickTime JPEG
};

}  // namespace veyra::import
