#pragma once
// Reads a byte block as a picture file through the any-picture decoder into a column-band
// spool: a damaged file is an error, never a crash, a hang or a read beyond its bytes.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace veyra::import {
class PictureDecoder;
void DecodePicture(const std::uint8_t* data, std::size_t size);
// The same through one format's decoder, whatever the bytes' kind (a fuzz target per format).
using PictureOpener = std::unique_ptr<PictureDecoder> (*)(const QString& path);
void DecodePictureWith(PictureOpener open, const std::uint8_t* data, std::size_t size);
}  // namespace veyra::import
