#pragma once
// The JPEG member of the any-picture decoder, on libjpeg-turbo: YCbCr, RGB and grey files as
// blue-green-red rows, CMYK and YCCK files as inks (Adobe's files store them inverted), the
// JFIF density, the ICC profile of the APP2 markers, and the picture turned as the Exif
// marker's orientation shows it.
#include <QByteArray>
#include <QString>
#include <cstdio>
#include <memory>

#include "jpeg_guard.h"
#include "plugins/import/readers/picture/picture_decoder.h"

namespace veyra::import {

class JpegDecoder : public PictureDecoder {
 public:
  // Reads the header; a file libjpeg cannot read is 4136, too large a picture 5162.
  explicit JpegDecoder(const QString& path);
  // A JPEG held in memory (the compressed data inside another format's file).
  explicit JpegDecoder(QByteArray data);
  ~JpegDecoder() override;
  JpegDecoder(const JpegDecoder&) = delete;
  JpegDecoder& operator=(const JpegDecoder&) = delete;

  const PictureHeader& header() const override { return header_; }
  void decode(PixelSink& sink) override;
  bool damaged() const override { return errors_.corrupt > 0; }

  static bool recognises(std::span<const std::uint8_t> head, const QString& path);
  static std::unique_ptr<PictureDecoder> open(const QString& path);

 private:
  void start();
  void release() noexcept;
  [[noreturn]] void fail(const QString& what, int line) const;
  void readHeader();

  std::FILE* file_ = nullptr;
  QByteArray data_;  // the memory source's bytes
  jpeg_decompress_struct cinfo_{};
  JpegErrors errors_{};
  bool created_ = false;
  bool invertedInks_ = false;
  int orientation_ = 1;  // of the Exif marker, 1..8
  PictureHeader header_;
};

}  // namespace veyra::import
