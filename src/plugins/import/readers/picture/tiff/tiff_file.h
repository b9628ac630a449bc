#pragma once
// One open TIFF: libtiff with handlers of its own (its messages are kept and logged, never
// written to the standard error), a cap on single allocations, and the system's private
// tag 33333 known to it.
#include <QString>

typedef struct tiff TIFF;

namespace veyra::import {

inline constexpr unsigned kRepeatTag = 33333;  // "Weftorane_TIFF_Ex"

class TiffFile {
 public:
  // 4136 with libtiff's message when the file cannot be opened as a TIFF.
  explicit TiffFile(const QString& path);
  ~TiffFile();
  TiffFile(const TiffFile&) = delete;
  TiffFile& operator=(const TiffFile&) = delete;

  TIFF* get() const { return tif_; }
  // The newest error message of libtiff on this file, empty without one.
  const QString& lastError() const { return error_; }
  // 4136: what failed, with libtiff's message when it gave one.
  [[noreturn]] void fail(const QString& what, int line) const;

 private:
  TIFF* tif_ = nullptr;
  QString error_;
  friend struct TiffHandlers;
};

// Registers tag 33333 with libtiff once per process, after the extender installed before.
void installRepeatTag();

}  // namespace veyra::import
