#pragma once
// A device-independent bitmap of a metafile record (its info header with colours, and its
// pixels) as an image, read by Qt's bitmap reader behind a file header made for it.
#include <QImage>
#include <cstdint>
#include <span>

namespace veyra::import {

// A null image when the bitmap cannot be read (or is larger than Qt reads at once).
QImage dibImage(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits);

}  // namespace veyra::import
