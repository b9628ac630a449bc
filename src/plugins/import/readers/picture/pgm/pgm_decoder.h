#pragma once
// The PGM member of the any-picture decoder: grey pictures in bytes (P5, one or two bytes a
// sample) or in text (P2), of any maximum value up to 65535, as ink amounts.
#include <QString>
#include <memory>

#include "plugins/import/readers/picture/own/file_bytes.h"
#include "plugins/import/readers/picture/picture_decoder.h"

namespace veyra::import {

class PgmDecoder : public PictureDecoder {
 public:
  explicit PgmDecoder(const QString& path);
  const PictureHeader& header() const override { return header_; }
  void decode(PixelSink& sink) override;

  static bool recognises(std::span<const std::uint8_t> head, const QString& path);
  static std::unique_ptr<PictureDecoder> open(const QString& path);

 private:
  std::uint32_t number();
  std::uint32_t sample();
  std::uint8_t nextByteOfWord();

  FileBytes in_;
  PictureHeader header_;
  bool text_ = false;
  std::uint32_t maxval_ = 0;
};

}  // namespace veyra::import
