#pragma once
// The PDF reader's pages from bytes: the fuzz target's and the replay test's driver.
#include <cstddef>
#include <cstdint>

namespace veyra::import::pdf {

// Reads the bytes as a PDF file, lays its pages out and hands every painted path to a sink
// that checks its records; a refused file is no failure, a broken promise aborts.
void ReadPdfPages(const std::uint8_t* data, std::size_t size);

}  // namespace veyra::import::pdf
