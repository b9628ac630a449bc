#pragma once
// Error numbers of the paint cursors (brushlet).
namespace veyra::paintcursors::err {
inline constexpr int IndexOutOfRange = 5;       // a category index not below the number of categories
inline constexpr int ValueNotKnown = 6;         // a pixel size, or a target too small for the cursor
inline constexpr int PixelTypeNotValid = 4330;  // a cursor area asked for in an unknown pixel type
inline constexpr int DamagedFile = 4136;        // a count or length of the cursor file that cannot be
}  // namespace veyra::paintcursors::err
