#pragma once
// The GIF member of the any-picture decoder, on giflib: the first image of the file, read line
// by line (never every frame at once), clipped to the logical screen, with the transparency of
// its control block. Two-colour files become ink and paper as `biLevelInk` tells.
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "plugins/import/readers/picture/picture_decoder.h"

struct GifFileType;

namespace veyra::import {

class ColumnBandSpool;

class GifDecoder : public PictureDecoder {
 public:
  // Reads up to the first image's descriptor; 4136 when giflib cannot, 5162 when too large.
  explicit GifDecoder(const QString& path);
  ~GifDecoder() override;
  GifDecoder(const GifDecoder&) = delete;
  GifDecoder& operator=(const GifDecoder&) = delete;

  const PictureHeader& header() const override { return header_; }
  void decode(PixelSink& sink) override;

  static bool recognises(std::span<const std::uint8_t> head, const QString& path);
  static std::unique_ptr<PictureDecoder> open(const QString& path);

 private:
  [[noreturn]] void fail(const QString& what, int line) const;
  void findFirstImage();
  void placeInScreen(std::uint32_t screenW, std::uint32_t screenH);
  void takeFramesAlone();
  void makeColours();
  void readFrameRow(std::uint32_t row, std::uint8_t* indices);
  void checkIndices(const std::uint8_t* indices) const;
  // The frame's rows in their order from an interlaced file, kept in a scratch spool.
  void spoolInterlaced();

  QString path_;
  GifFileType* gif_ = nullptr;
  PictureHeader header_;
  int transparent_ = -1;
  unsigned colourCount_ = 0;
  std::uint32_t left_ = 0, top_ = 0, frameW_ = 0, frameH_ = 0;
  std::uint32_t shownW_ = 0, shownH_ = 0;  // of the image, inside the screen
  bool interlaced_ = false;
  std::uint32_t nextRow_ = 0;              // of a frame read as stored
  std::array<std::uint32_t, 256> bgra_{};  // per index: the pixel (BGRA), or the ink in byte 0
  std::uint32_t background_ = 0;
  std::unique_ptr<ColumnBandSpool> frameRows_;
};

}  // namespace veyra::import
