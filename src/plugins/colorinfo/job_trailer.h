#pragma once
// The dialog state that follows every recorded job in the job archive, and what the job
// recorder asks of its command to write it.
#include <array>

namespace veyra::colorinfo {

inline constexpr int kTrailerPackages = 10;  // package dialogs the trailer has room for

struct TrailerPoint {
  int x = 0, y = 0;
};

struct JobTrailer {
  // Block 1: the (value, package number) pair of each package dialog.
  std::array<int, kTrailerPackages> packageValues{};
  std::array<unsigned short, kTrailerPackages> packageNumbers{};
  // Block 2: the points A, B, C and D of each package dialog.
  std::array<std::array<TrailerPoint, kTrailerPackages>, 4> points{};
  // Block 3: one byte table of each package dialog; blocks 4 and 5: the main dialog's two.
  std::array<std::array<unsigned char, 64>, kTrailerPackages> packageTables{};
  std::array<unsigned char, 64> mainTable1{}, mainTable2{};
};

// The command side of the recorder: its dialogs' current state and its designs.
class ColorInfoJobSource {
 public:
  // Collects the package dialogs' pairs first, then the rest of the dialog state.
  virtual JobTrailer CollectJobTrailer() = 0;
  // The pixel width (raw data width) of the command's design with this file id.
  virtual unsigned int GetDesignPixelWidth(int fileId) = 0;

 protected:
  ~ColorInfoJobSource() = default;
};

}  // namespace veyra::colorinfo
