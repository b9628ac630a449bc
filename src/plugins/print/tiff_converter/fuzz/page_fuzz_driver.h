#pragma once
// The converter's reading of a page design and its TIFF writing on any bytes, for the fuzz
// target and its replay test: converted or refused, never a crash or a half TIFF.
#include <cstddef>
#include <cstdint>

namespace veyra::print {

// The first byte chooses Lab or RGB, strips or tiles and the compression; the rest is the page
// file. True when a TIFF was written.
bool ConvertPageBytes(const std::uint8_t* data, std::size_t size);

}  // namespace veyra::print
