#pragma once
// Error numbers of the design documents.
namespace veyra::app::err {
inline constexpr int NoImportFilter = 4169;           // no import filter reads the file's kind
inline constexpr int CompressedDesignDamaged = 5010;  // a ".lyc" archive that holds no whole design
}  // namespace veyra::app::err
