#pragma once
// Reads a byte block as a picture file through the any-picture decoder into a column-band
// spool: a damaged file is an error, never a crash, a hang or a read beyond its bytes.
#include <cstddef>
#include <cstdint>

#include <memory>

class QString;

namespace veyra::import {
class PictureDecoder;
void DecodePicture(const std::uint8_t* data, std::size_t size);
// The same through one decoder, whatever the content test of its format says.
using PictureOpener = std::unique_ptr<PictureDecoder> (*)(const QString& path);
void DecodePictureWith(PictureOpener open, const std::uint8_t* data, std::size_t size);
}  // namespace veyra::import
