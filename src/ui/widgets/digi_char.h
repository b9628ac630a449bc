#pragma once
// One cell of the segment readout: a seven-segment cell (digits, blank, minus), a
// fourteen-segment cell (letters and the signs * + /, and digits on request) or the narrow
// cell of the point and the colon, with the mask of its lit segments (bit i = segment i).
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/widgets/digi_segment.h"

namespace veyra::widgets {

// Readout style bits.
inline constexpr unsigned DS_SMOOTH = 1;   // outlines with curved runs
inline constexpr unsigned DS_STYLE14 = 2;  // digits, blank and minus in fourteen-segment cells
inline constexpr unsigned DS_SZ_PROP = 4;  // keep the aspect and centre; else stretch to the area

class CDigiChar {
 public:
  enum Kind { kSeven, kFourteen, kColonDot };
  static constexpr int kHeight = 83;

  explicit CDigiChar(Kind kind = kSeven);
  virtual ~CDigiChar();

  // The cell of a character, or none for a character the readout does not show.
  static std::optional<CDigiChar> Define(char16_t c, unsigned style);

  virtual void SetMask(std::uint16_t mask, unsigned style);

  Kind GetKind() const { return kind_; }
  int GetWidth() const { return width_; }
  std::uint16_t GetMask() const { return mask_; }
  int GetSegmentCount() const { return int(segments_.size()); }
  const std::vector<CDigiSegment>& GetSegments() const { return segments_; }

 private:
  Kind kind_;
  int width_;
  std::uint16_t mask_ = 0;
  std::vector<CDigiSegment> segments_;
};

}  // namespace veyra::widgets
