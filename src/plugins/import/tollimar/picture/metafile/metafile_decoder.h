#pragma once
// The metafile member of the any-picture decoder, known by the suffix ".wmf" or ".emf": a
// Windows metafile with a placeable header, played on a painter band of rows by band of
// rows at the import resolution, on white. Records it does not play are logged.
#include <QString>
#include <memory>

#include "plugins/import/tollimar/picture/own/file_bytes.h"
#include "plugins/import/tollimar/picture/picture_decoder.h"
#include "wmf_header.h"

namespace veyra::import {

class WmfPlayer;

class MetafileDecoder : public PictureDecoder {
 public:
  // `pixelsPerMM` 0: the import resolution of the settings.
  explicit MetafileDecoder(const QString& path, double pixelsPerMM = 0.0);
  const PictureHeader& header() const override { return header_; }
  void decode(PixelSink& sink) override;

  static bool recognises(std::span<const std::uint8_t> head, const QString& path);
  static std::unique_ptr<PictureDecoder> open(const QString& path);

 private:
  void playRecords(WmfPlayer& player);

  FileBytes in_;
  WmfHeader wmf_;
  PictureHeader header_;
};

}  // namespace veyra::import
