// The lines of the standard raster reader: the picture decoded once into the spool, then
// each design line taken from it and converted for its screen.
#include <algorithm>
#include <cstring>

#include "error_numbers.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/pattern.h"
#include "line_decoders.h"
#include "monitor_colour_sink.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "standard_reader.h"

namespace veyra::import {
namespace {

constexpr std::uint64_t kBandBytes = 214748364;  // at most, per band held decoded
constexpr std::uint64_t kMB = 1 << 20;
constexpr unsigned kMostHelpers = 7;

// A band of at most a quarter of what the memory manager says is free.
std::uint64_t bandBudget() {
  ComPtr<IMemMgr> memory;
  DllGetMemMgr(memory.ReleaseAndGetAddressOf());
  unsigned long freeMB = 0;
  if (!memory || FAILED(memory->GetAvailableMemory(&freeMB)) || freeMB == 0) return kBandBytes;
  return std::clamp<std::uint64_t>(std::uint64_t(freeMB) * kMB / 4, 16 * kMB, kBandBytes);
}

}  // namespace

void CImportFilterStandard::decodeIntoSpool() {
  const unsigned bpp = layoutBytes(header_.layout);
  const std::uint64_t budget = bandBudget();
  // Rotated, a design line is a row of the picture: one band of all columns. A picture within
  // one band's budget stays in memory as that band.
  const std::uint32_t columns =
      rotate_ ? header_.width : ColumnBandSpool::columnsFor(budget, header_.width, header_.height, bpp);
  spool_ = std::make_unique<ColumnBandSpool>(header_.width, header_.height, bpp, columns, budget);
  spoolInMonitorColours_ = transform_ && header_.layout == PixelLayout::BGRA;
  if (rotate_ && !spool_->inMemory()) return decodeRowsBehind();
  decodeInto(*spool_);
  finishDecoding();
  // Design lines are columns of the picture: every processor turns them.
  if (!rotate_) spool_->turnOnHelpers(ChunkWorkers::helpersForThisMachine(kMostHelpers));
}

void CImportFilterStandard::decodeInto(PixelSink& sink) {
  if (spoolInMonitorColours_)
    decodeInMonitorColours(sink);
  else
    decoder_->decode(sink);
  damaged_ = decoder_->damaged();
}

// The file is not read again.
void CImportFilterStandard::finishDecoding() {
  if (rowsBehind_) rowsBehind_->stop();
  decoder_.reset();
  file_.Close();
}

// Rotated design lines are the picture's rows in order: they are taken from the scratch file
// as soon as the decoder, on a thread of its own, has put their rows there, instead of after
// the whole picture (the design's writes then run beside the decode's).
void CImportFilterStandard::decodeRowsBehind() {
  rowsBehind_ = std::make_unique<RowsBehind>(*spool_, header_.width, header_.height);
  rowsBehind_->start([this](PixelSink& sink) { decodeInto(sink); });
}

// The colour transform of true-colour pictures runs while the file is decoded, on a thread
// per processor (at most eight), each with a transform of its own, a block behind the decoder.
void CImportFilterStandard::decodeInMonitorColours(PixelSink& target) {
  const unsigned helpers = ChunkWorkers::helpersForThisMachine(kMostHelpers);
  std::vector<ComPtr<IICC>> transforms{transform_};
  while (transforms.size() <= helpers) transforms.push_back(sameTransform());
  ChunkWorkers workers(helpers);
  MonitorColourSink sink(target, workers, std::move(transforms));
  decoder_->decode(sink);
  sink.finish();
}

// Pixel i of design line L: picture row height-1-i of column L, or (rotated) row L, column i.
const std::uint8_t* CImportFilterStandard::pixelsOf(unsigned int line) {
  if (!spool_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The picture was not decoded."));
  if (line >= width_)
    VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The line lies outside the design."));
  if (rowsBehind_) rowsBehind_->waitFor(spool_->rowWindowEnd(line));
  return (rotate_ ? spool_->row(line) : spool_->designColumn(line)).data();
}

// Byte `sample` of every pixel of design line L, one byte a pixel: an ink, a density or an
// opacity, turned from the spool without the pixel's other bytes.
const std::uint8_t* CImportFilterStandard::sampleOf(unsigned int line, unsigned sample) {
  if (layoutBytes(header_.layout) == 1 && sample == 0) return pixelsOf(line);
  if (!rotate_) {
    if (!spool_) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The picture was not decoded."));
    if (line >= width_)
      VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("The line lies outside the design."));
    return spool_->designColumnSample(line, sample).data();
  }
  const std::size_t step = layoutBytes(header_.layout);
  const std::uint8_t* px = pixelsOf(line);
  samples_.resize(height_);
  for (std::uint32_t i = 0; i < height_; ++i) samples_[i] = px[i * step + sample];
  return samples_.data();
}

namespace {

// The ink's colour in the design's CMYK profile, which is recorded before the ink screens.
ComPtr<IBaseColor> inkColour(IPatternProxy& p, _ECMYKProperty ink) {
  IPattern* design = nullptr;  // the proxy's, lent without a reference
  VEYRA_CHECK(p.GetData(&design), &p);
  VEYRA_REQUIRE_IN(design);
  ComPtr<IZizEmbeddedProfile> profile;
  VEYRA_CHECK(design->GetProfile(profile.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(profile.Get());
  float x = 0, y = 0, z = 0;
  IZizEmbeddedProfile* f = profile.Get();
  switch (ink) {
    case CMYKProperty_Cyan: VEYRA_CHECK(f->GetCyan(&x, &y, &z), f); break;
    case CMYKProperty_Magenta: VEYRA_CHECK(f->GetMagenta(&x, &y, &z), f); break;
    case CMYKProperty_Yellow: VEYRA_CHECK(f->GetYellow(&x, &y, &z), f); break;
    default: VEYRA_CHECK(f->GetBlack(&x, &y, &z), f); break;
  }
  ComPtr<IBaseColor> colour;
  VEYRA_CHECK(createInstance<IBaseColor>(CLSID_BaseColor, colour.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_CHECK(colour->SetXYZ(x, y, z), colour.Get());
  return colour;
}

}  // namespace

// The four inks follow the screens the design held: screen s0+1 cyan (made by the design
// when it is new), then magenta, yellow and black. A screen added with its ink gets the ink's
// colour in every colorway from the design; the screen that was there gets it here, or its
// colorway entry would keep the colour it had while the render shows the ink.
void CImportFilterStandard::addCmykScreens() {
  IPatternProxy& p = proxy();
  unsigned short n = 0, colorways = 0;
  VEYRA_CHECK(p.GetNrOfScreens(&n), &p);
  VEYRA_CHECK(p.GetNrOfColorways(&colorways), &p);
  const _ECMYKProperty inks[] = {CMYKProperty_Cyan, CMYKProperty_Magenta, CMYKProperty_Yellow, CMYKProperty_Black};
  for (unsigned int k = 0; k < 4; ++k) {
    const unsigned int screen = existingScreens_ + 1 + k;
    if (screen >= 0xFFFF) VEYRA_THROW_TEXT(CVeyraException::Unexpected, QStringLiteral("Too many screens."));
    if (screen < n) {
      const auto s = static_cast<unsigned short>(screen);
      const ComPtr<IBaseColor> colour = inkColour(p, inks[k]);
      for (unsigned short c = 0; c < colorways; ++c) VEYRA_CHECK(p.SetColor(s, colour.Get(), c), &p);
      VEYRA_CHECK(p.SetCMYKProperty(s, inks[k]), &p);
      continue;
    }
    ComPtr<IBaseColor> black;
    VEYRA_CHECK(createInstance<IBaseColor>(CLSID_BaseColor, black.ReleaseAndGetAddressOf()), nullptr);
    FillScreenColor(1, black.Get(), 0);
    VEYRA_CHECK(p.AddScreen(black.Get(), HalftoneMode_256, CompressMode_Default, inks[k]), &p);
  }
}

// The alpha mask is one of the models the import fills: its lines come here like the others
// (screen -1, one byte per pixel), and the alpha goes straight into them. Reading the mask
// through the proxy while the command holds its line would wait for ever.
void CImportFilterStandard::OnImportLine(unsigned int line, ILineData* data, unsigned int, unsigned int, short screen,
                                         char* compressError) {
  *compressError = damaged_ ? 1 : 0;
  short bytes = 0;
  VEYRA_CHECK(data->GetBytesPerPixel(&bytes), data);
  if (alphaWanted_ && screen < 0 && bytes == 1) {
    const unsigned at = header_.layout == PixelLayout::InkAlpha ? 1 : 3;
    std::memcpy(expandedLine(data, height_, 1), sampleOf(line, at), height_);
    return;
  }
  const int ink = colourMode_ == ColorMode_CMYKColor ? int(screen) - int(existingScreens_) : 0;
  if (densityMode() || (ink >= 1 && ink <= 4)) {
    std::uint8_t* out = expandedLine(data, height_, 1);
    const std::uint8_t* v = sampleOf(line, densityMode() ? 0 : unsigned(ink - 1));
    if (invert_)
      for (std::uint32_t i = 0; i < height_; ++i) out[i] = std::uint8_t(255 - v[i]);
    else
      std::memcpy(out, v, height_);
    return;
  }
  toPicture(pixelsOf(line), height_, reinterpret_cast<std::uint32_t*>(expandedLine(data, height_, 4)));
}

}  // namespace veyra::import
