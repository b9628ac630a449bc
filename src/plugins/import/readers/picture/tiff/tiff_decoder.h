#pragma once
// The TIFF member of the any-picture decoder: strips are read in order (decoded ahead on
// threads of their own when there are several), each decoded once
// (separate planes strip by strip, each plane into its samples), tiles row of tiles by row
// of tiles; every read is checked, and a failing one is an error, never an old row.
#include <QString>
#include <memory>

#include "plugins/import/readers/picture/picture_decoder.h"
#include "tiff_file.h"
#include "tiff_info.h"
#include "tiff_samples.h"

namespace veyra::import {

class OrientingSink;
class StripReader;

class TiffDecoder : public PictureDecoder {
 public:
  // Reads and checks the header; a layout the reader cannot import is refused (5161).
  explicit TiffDecoder(const QString& path);
  const PictureHeader& header() const override { return header_; }
  const TiffInfo& info() const { return info_; }
  void decode(PixelSink& sink) override;

  static bool recognises(std::span<const std::uint8_t> head, const QString& path);
  static std::unique_ptr<PictureDecoder> open(const QString& path);

 private:
  void chooseLayout();
  void scanlines(OrientingSink& out);
  void separateStrips(OrientingSink& out);
  void tiles(OrientingSink& out);
  void deliver(OrientingSink& out, std::uint32_t first, std::uint32_t rows, const std::uint8_t* stored);
  // Where `rows` converted rows go: the sink's own buffer, or one of the decoder's.
  std::span<std::uint8_t> rowsBuffer(OrientingSink& out, std::uint32_t rows);
  std::unique_ptr<StripReader> stripsAhead(std::uint64_t lineSize);
  void stripsFrom(StripReader& reader, OrientingSink& out, std::uint64_t lineSize);

  QString path_;
  TiffFile file_;
  TiffInfo info_;
  SampleLayout samples_;
  PictureHeader header_;
  std::uint64_t rowBytes_ = 0;  // one stored row, all samples
  unsigned directory_ = 0;      // the page imported
  bool jpegRgb_ = false;        // YCbCr JPEG strips asked for as RGB
  std::vector<std::uint8_t> converted_;
};

}  // namespace veyra::import
