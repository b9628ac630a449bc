#pragma once
// The Windows and OS/2 bitmap member of the any-picture decoder: 1, 4, 8, 16, 24 and 32 bits
// per pixel, bit fields, RLE4 and RLE8, bottom-up and top-down rows. One-bit bitmaps are
// ink where the palette colour is the darker one.
#include <QString>
#include <memory>
#include <vector>

#include "bmp_info.h"
#include "plugins/import/readers/picture/own/file_bytes.h"
#include "plugins/import/readers/picture/picture_decoder.h"

namespace veyra::import {

class RowWriter;

class BmpDecoder : public PictureDecoder {
 public:
  explicit BmpDecoder(const QString& path);
  const PictureHeader& header() const override { return header_; }
  void decode(PixelSink& sink) override;

  static bool recognises(std::span<const std::uint8_t> head, const QString& path);
  static std::unique_ptr<PictureDecoder> open(const QString& path);

 private:
  void plainRows(RowWriter& out);
  void rleRows(RowWriter& out);
  struct RleWalk {
    std::uint32_t rows = 0;   // ended
    std::uint64_t drawn = 0;  // pixels given by runs and literals
    bool open = false;        // the data drew into a row after the last that ended
    std::uint32_t reached() const { return rows + (open ? 1 : 0); }
  };
  template <class Visitor>
  RleWalk walkRle(Visitor& to);
  // Refuses a large picture whose run-length data leaves nearly all of it to no data.
  void checkRleGivesPicture();
  void convert(const std::uint8_t* stored, std::uint8_t* row) const;
  void indexed(const std::uint8_t* indices, std::uint8_t* row) const;
  unsigned checked(unsigned index) const;

  FileBytes in_;
  BmpInfo info_;
  PictureHeader header_;
  std::vector<std::uint8_t> ink_;
};

}  // namespace veyra::import
