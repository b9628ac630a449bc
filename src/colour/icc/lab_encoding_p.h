#pragma once
// The one Lab encoding of every lut in the own profiles: the ICC version 2 16-bit form
// (L 0..100 as 0..0xFF00, a and b -128..127.996 as 0..0xFFFF) that other CMMs read.
#include <QString>

#include <cstdint>

namespace veyra::icc {

// Clamps to the encoding's range; a value that is not finite counts as 0.
void encodeLab(const double* lab, std::uint16_t* words);
void decodeLab(const std::uint16_t* words, double* lab);

// Packed Lab bytes (L, a, b; relative to the D65/10 white) as the profiles' D50 Lab: through
// the display conversions' own 16-bit D50 XYZ, so that every path reads the same bytes as
// the same colour.
void packedLabToPcs(unsigned char L, unsigned char a, unsigned char b, double* lab);

// The input word of grid point index of a lut with points grid points per input.
std::uint16_t gridWord(int index, int points);

// Sample values outside the range the own profiles store (L 0..100, a and b -128..127),
// clamped where they are stored and reported in one log line per save.
class LabClamps {
 public:
  // Clamps lab in place; a value that is not finite becomes 0.
  void clamp(double* lab, int sample);
  int count() const { return count_; }
  // One warning naming the profile, the count and the first clamped value.
  void log(const QString& fileName) const;

 private:
  int count_ = 0;
  QString first_;
};

}  // namespace veyra::icc
