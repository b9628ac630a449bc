#pragma once
// Decoders of one design line (height values) at the file's current position, shared by the
// readers of the older formats. Every buffer and table comes with its length, which is
// checked before anything is read or written.
#include <cstddef>
#include <cstdint>
#include <span>

class CBinFileArchiver;
struct ILineData;

namespace veyra::import {

// The expanded buffer of a design line of height pixels of pixelBytes each (checked).
std::uint8_t* expandedLine(ILineData* line, std::uint32_t height, unsigned pixelBytes);

// Bytes; with a table each byte v becomes the low byte of entry v (an index beyond the table
// is error 4169); then, when maximum > 0, every value above it becomes the maximum.
void ReadIndexedLine(CBinFileArchiver& file, std::uint32_t height, std::span<std::uint8_t> line,
                     std::span<const std::uint16_t> table, int maximum);
// Bytes, limited to the maximum when it is above 0; with a palette the pixel is entry v,
// without one the byte goes to pixel bytes 0, 1 and 2 (byte 3 stays).
void ReadPaletteLine(CBinFileArchiver& file, std::uint32_t height, std::span<std::uint32_t> line,
                     std::span<const std::uint32_t> palette, int maximum);
// 16-bit 5-5-5 values to pixel bytes (value x 8 + 4), byte 3 = 0.
void ReadRGB15Line(CBinFileArchiver& file, std::uint32_t height, std::span<std::uint32_t> line);
// 32-bit values with red and blue exchanged; byte 3 stays.
void ReadRGB32Line(CBinFileArchiver& file, std::uint32_t height, std::span<std::uint32_t> line);
// 32-bit XYZ values (bytes 0..2 x 100/255) through the display transform; byte 3 stays.
void ReadXYZLine(CBinFileArchiver& file, std::uint32_t height, std::span<std::uint32_t> line);
// count bytes, run-length (bit 7 the value, bits 0..6 the run, cut at the line end; pixels
// after the last run stay) or packed (bit 7 - i mod 8 of byte i / 8; bits the count does not
// hold are 0). Count 0 is a line of zeros.
void ReadBiLevelLine(CBinFileArchiver& file, std::uint32_t height, std::span<std::uint8_t> line, std::uint16_t count,
                     bool runLength);

}  // namespace veyra::import
