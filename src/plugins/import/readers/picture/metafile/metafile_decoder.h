#pragma once
// The metafile member of the any-picture decoder, known by the suffix ".wmf" or ".emf": a
// Windows metafile with a placeable header, or an enhanced metafile (known by its header),
// played on a painter band of rows by band of rows at the import resolution, on white.
// Records it does not play are logged.
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "emf_header.h"
#include "plugins/import/readers/picture/own/file_bytes.h"
#include "plugins/import/readers/picture/picture_decoder.h"
#include "wmf_header.h"

class QPainter;
class QTransform;

namespace veyra::import {

class MetafileDecoder : public PictureDecoder {
 public:
  // `pixelsPerMM` 0: the import resolution of the settings.
  explicit MetafileDecoder(const QString& path, double pixelsPerMM = 0.0);
  const PictureHeader& header() const override { return header_; }
  void decode(PixelSink& sink) override;
  bool damaged() const override { return damaged_; }

  static bool recognises(std::span<const std::uint8_t> head, const QString& path);
  static std::unique_ptr<PictureDecoder> open(const QString& path);

 private:
  // What playing the records once found: the records not played, by type, and damage.
  struct Played {
    std::map<std::uint32_t, unsigned> unplayed;
    bool damaged = false;
  };
  Played playWmf(QPainter& painter, const QTransform& pictureToBand);
  Played playEmf(QPainter& painter, const QTransform& pictureToBand);

  FileBytes in_;
  std::optional<EmfHeader> emf_;
  WmfHeader wmf_;
  PictureHeader header_;
  bool damaged_ = false;
};

}  // namespace veyra::import
