#pragma once
// The column-band spool: a decoded picture kept once in an unlinked scratch file, laid out
// as bands of whole columns (each band its rows one after the other), so that a reader
// asking for design lines (columns) reads one band at a time and a second pass over the
// lines never decodes the file again. With one band of all columns it holds plain rows. A
// picture no larger than the memory allowed stays in memory as that one band: the band the
// reader would load anyway, without the scratch file's write and read-back.
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "band_memory.h"
#include "chunk_workers.h"
#include "picture_decoder.h"

namespace veyra::import {

class ColumnBandSpool : public PixelSink {
 public:
  // bandColumns >= 1; a picture of at most memoryBytes is held in memory, a larger one goes
  // to a scratch file made in the folder (the system's temporary folder when empty) and gone
  // from it at once.
  ColumnBandSpool(std::uint32_t width, std::uint32_t height, unsigned pixelBytes, std::uint32_t bandColumns,
                  std::uint64_t memoryBytes = 0, const QString& folder = {});
  ~ColumnBandSpool() override;
  ColumnBandSpool(const ColumnBandSpool&) = delete;
  ColumnBandSpool& operator=(const ColumnBandSpool&) = delete;

  // The band of all columns that fits the byte budget (at least one column).
  static std::uint32_t columnsFor(std::uint64_t budgetBytes, std::uint32_t width, std::uint32_t height,
                                  unsigned pixelBytes);

  void rect(std::uint32_t row, std::uint32_t column, std::uint32_t rows, std::uint32_t columns,
            std::span<const std::uint8_t> pixels) override;
  // A band in a file takes whole band widths (one write each); one in memory takes any
  // rectangle alike, so a turning decoder gathers narrow blocks instead of the whole picture.
  std::uint32_t columnsPerRect() const override;

  std::uint32_t bandColumns() const { return bandColumns_; }
  std::uint32_t bandOf(std::uint32_t column) const { return column / bandColumns_; }
  std::uint32_t bandFirst(std::uint32_t band) const { return band * bandColumns_; }
  std::uint32_t columnsOf(std::uint32_t band) const;
  // The band's pixels, row by row (columnsOf(band) pixels each); valid until the next read.
  std::span<const std::uint8_t> readBand(std::uint32_t band);
  // Column `column` as a design line: its pixels bottom row first, contiguous; valid until
  // the next read. Columns are turned a block at a time, so neighbours come from memory.
  std::span<const std::uint8_t> designColumn(std::uint32_t column);
  // Byte `sample` of every pixel of column `column` as a design line of one byte a pixel
  // (an ink of CMYK, an opacity), turned like designColumn; valid until the next read.
  std::span<const std::uint8_t> designColumnSample(std::uint32_t column, unsigned sample);
  // Turns each block of columns on this many helper threads besides the caller (0: alone).
  void turnOnHelpers(unsigned helpers);
  // One whole row of a spool of one band; row() is valid until the next read.
  void readRow(std::uint32_t row, std::span<std::uint8_t> out);
  std::span<const std::uint8_t> row(std::uint32_t row);
  // The rows from the top that must be written before row(row) of a spool in a file may be
  // read: the end of the window of rows it maps.
  std::uint32_t rowWindowEnd(std::uint32_t row) const;
  bool inMemory() const { return fd_ < 0; }
  // Bytes written so far (the whole picture once the decoder has finished).
  std::uint64_t written() const { return written_; }
  std::uint64_t totalBytes() const { return std::uint64_t(width_) * height_ * bpp_; }

 private:
  std::uint64_t bandOffset(std::uint32_t band) const;
  std::uint32_t rowsPerWindow() const;
  void writeAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size);
  void readAt(std::uint64_t offset, std::uint8_t* data, std::size_t size);
  void writeRowsAt(std::uint64_t offset, const std::uint8_t* src, std::size_t srcStride, std::size_t part,
                   std::uint32_t rows);
  std::span<const std::uint8_t> mapBand(std::uint64_t offset, std::size_t size);
  void unmapBand();
  void turnBlock(std::uint8_t* out, const std::uint8_t* at, std::size_t stride, unsigned sample, std::uint32_t count,
                 bool wait);
  void turnNextBlock(const std::uint8_t* band, std::uint32_t per);
  void awaitNext();

  std::uint32_t width_, height_;
  unsigned bpp_;
  std::uint32_t bandColumns_;
  int fd_ = -1;
  std::uint64_t written_ = 0;
  BandMemory band_;
  std::uint32_t rowsFirst_ = 0, rowsMapped_ = 0;  // row(): the rows of the mapping
  std::int64_t loaded_ = -1;
  // A band of a scratch file is read where the page cache holds it: mapped, not copied.
  void* mapping_ = nullptr;
  std::size_t mappingLength_ = 0;
  std::span<const std::uint8_t> mappedBand_;
  // designColumn: blockCount_ columns from blockFirst_, turned, in turned_[current_]; the
  // helpers turn the nextCount_ columns from nextFirst_ into the other while it is read.
  BandMemory turned_[2];
  unsigned current_ = 0;
  std::uint32_t blockFirst_ = 0, blockCount_ = 0;
  unsigned blockSample_ = 0;  // the byte turned (of both blocks); kWholePixel for whole pixels
  std::uint32_t nextFirst_ = 0, nextCount_ = 0;
  bool nextTurning_ = false;
  std::unique_ptr<ChunkWorkers> turnHelpers_;
};

}  // namespace veyra::import
