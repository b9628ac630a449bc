#pragma once
// What the readers need of a TIFF's header: size, samples, resolution in pixels per
// millimetre, photometric interpretation, palette, orientation, the embedded ICC profile
// (tag 34675) and the repeat drop of the system's private tag 33333. Every count and value
// is checked; a tag that does not hold what it should is left out and logged.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

typedef struct tiff TIFF;

namespace veyra::import {

struct TiffInfo {
  std::uint32_t width = 0, height = 0;  // as stored
  int bitsPerSample = 1, samplesPerPixel = 1, sampleFormat = 1;
  int photometric = -1;  // -1 without the tag
  int planar = 1;        // 1 contiguous, 2 separate
  int compression = 1;
  int orientation = 1;
  int extraSamples = 0;  // count
  int alphaKind = 0;     // of the first extra sample: 0 none, 1 associated, 2 unassociated
  bool tiled = false;
  // Pixels per millimetre; 0 when missing, not a length or not a finite positive number.
  double resX = 0.0, resY = 0.0;
  bool unknownUnit = false;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB, 2^bits entries (at most 256)
  QByteArray iccProfile;
  int dropKind = 0;  // 0 none, 1 side, 2 head
  double dropMM = 0.0;
};

// Makes the first directory that is not a reduced preview (nor a transparency mask) the
// current one and returns its number; a file of several such pages is logged with the count
// it leaves.
unsigned chooseFirstPage(TIFF* tif, const QString& fileName);
TiffInfo readTiffInfo(TIFF* tif);
// The drop of tag 33333's bytes: kind at offset 12, fraction at offset 4 (little-endian);
// anything short, unknown or not finite is no drop.
void readRepeatDrop(const std::uint8_t* data, std::uint32_t count, TiffInfo& info);

}  // namespace veyra::import
