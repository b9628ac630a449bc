#pragma once
// Error numbers of the colour-set database.
namespace veyra::colourbooks::err {
inline constexpr int ColourExists = 4841;
inline constexpr int SetExists = 4842;
inline constexpr int BookExists = 4843;
inline constexpr int CardExists = 4844;
inline constexpr int ReadOnly = 4845;
inline constexpr int NotFound = 4846;
// A colour-book file that cannot be opened, read, converted or is out of range.
inline constexpr int BadFile = 4136;
inline constexpr int CloseFailed = 4167;
// The export's file, as the file archivers report it.
inline constexpr int FileOpenFailed = 4160;
}  // namespace veyra::colourbooks::err
