#pragma once
// Error numbers of the design documents.
namespace veyra::app::err {
inline constexpr int NoImportFilter = 4169;           // no import filter reads the file's kind
inline constexpr int CompressedDesignDamaged = 5010;  // a ".lyc" archive that holds no whole design
inline constexpr int FileNameHoldsSeparator = 5020;   // a chosen file's name holds "|"
inline constexpr int CombinedImportMissing = 5021;    // image files cannot be combined yet
}  // namespace veyra::app::err
