// The harmonics of a periodic texture in the picture of its displayed magnitude: each
// 4-connected stain of interior pixels at or above the threshold is one harmonic, placed
// at its centroid with the largest distance of its pixels from there as its radius; and
// the mask that marks the stains around given harmonics. Also the diagnostic dump.
#include <QFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engines/screening/error_numbers.h"
#include "fft_transform_p.h"
#include "framework/interfaces/general_settings.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::screening::texture {

namespace {

struct Point {
  unsigned int x, y;  // line, pixel
};

// The 4-connected pixels around the seed that accept(x, y) lets in, each marked in seen.
std::vector<Point> stainAt(Point seed, unsigned int w, unsigned int h, std::vector<std::uint8_t>& seen,
                           const auto& accept) {
  // An explicit stack replaces recursion, so a large stain can't exhaust the call stack. Pixels
  // are marked when pushed, not when popped, so one reached from two neighbours enters the stain
  // once. The seed itself is not tested; callers run accept on it first.
  std::vector<Point> stain, todo{seed};
  seen[std::size_t{seed.x} * h + seed.y] = 1;
  while (!todo.empty()) {
    const Point p = todo.back();
    todo.pop_back();
    stain.push_back(p);
    const Point next[4] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}};
    for (const Point& n : next) {
      if (n.x >= w || n.y >= h) continue;  // also the wrap below 0
      std::uint8_t& s = seen[std::size_t{n.x} * h + n.y];
      if (s || !accept(n.x, n.y)) continue;
      s = 1;
      todo.push_back(n);
    }
  }
  return stain;
}

// The pair's millimetre fields carry normalised coordinates from -1 to 1 here, not lengths.
// MakeMaskWithHarmonics reads them back through GetMM.
ComPtr<ICoordPair> normalisedPair(double x, double y) {
  HRESULT hr = S_OK;
  ComPtr<ICoordPair> pair = createInstance<ICoordPair>(CLSID_CoordPair, &hr);
  if (!pair) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  VEYRA_CHECK(pair->SetRoundMode(RoundMode_None), pair.Get());
  VEYRA_CHECK(pair->SetRes(1.0, 1.0), pair.Get());
  VEYRA_CHECK(pair->SetMM(x, y), pair.Get());
  return pair;
}

// The cast cuts towards zero, so the half is added away from it: 2.5 gives 3 and -2.5 gives -3.
// Adding 0.5 to negatives too would turn -0.6 into 0, a valid index, instead of -1, which the
// mask's range check rejects.
long roundHalfAway(double v) { return static_cast<long>(v < 0 ? v - 0.5 : v + 0.5); }

// An empty path means no dump is wanted; missing settings and a failed read count as that too.
QString dumpPath() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  QString path;
  if (s && FAILED(s->GetTextureDumpFile(&path))) path.clear();
  return path;
}

}  // namespace

// Scans the interior line by line and grows a stain from the first unseen pixel that passes, so
// the results come in scan order. On success the caller owns both arrays, to be freed with
// CoTaskMemFree, and one reference on each pair in the table.
HRESULT FftVariant::SeekHarmonics(IArea* u_pArea, unsigned short usThreshold, ICoordPair*** u_pppHarmonicsTable,
                                  double** u_pdbStainRadius, int* u_uiNrOfHarmonics) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pArea);
  VEYRA_REQUIRE_OUT(u_pppHarmonicsTable);
  VEYRA_REQUIRE_OUT(u_pdbStainRadius);
  VEYRA_REQUIRE_OUT(u_uiNrOfHarmonics);
  *u_pppHarmonicsTable = nullptr;
  *u_pdbStainRadius = nullptr;
  *u_uiNrOfHarmonics = 0;
  if (!px_->searchesHarmonics()) VEYRA_THROW(err::TextureVariantRefused);
  const AreaShape a = shapeOf(u_pArea);
  if (bytesPerPixelOf(a.type) != px_->bytesPerPixel()) return E_FAIL;
  const std::vector<void*> lines = linesOf<void>(u_pArea, a.width);
  const unsigned int floor = std::max<unsigned int>(usThreshold, 1);  // a pixel of 0 is no harmonic
  // The border is refused for stain members as well as for seeds, so a stain reaching the edge is
  // cut off there.
  auto accept = [&](unsigned int x, unsigned int y) {
    return x >= 1 && y >= 1 && x + 1 < a.width && y + 1 < a.height && px_->pictureValue(lines[x], y) >= floor;
  };
  // Shared by the whole scan, so the later pixels of a stain don't start a second harmonic.
  std::vector<std::uint8_t> seen(std::size_t{a.width} * a.height, 0);
  std::vector<ComPtr<ICoordPair>> pairs;
  std::vector<double> radii;
  const double meanSide = (static_cast<double>(a.width) + a.height) / 2.0;
  // Written as x + 1 < width because width - 1 would wrap for an empty area.
  for (unsigned int x = 1; x + 1 < a.width; ++x) {
    for (unsigned int y = 1; y + 1 < a.height; ++y) {
      if (seen[std::size_t{x} * a.height + y] || !accept(x, y)) continue;
      const std::vector<Point> stain = stainAt({x, y}, a.width, a.height, seen, accept);
      double cx = 0.0, cy = 0.0;
      for (const Point& p : stain) cx += p.x, cy += p.y;
      cx /= static_cast<double>(stain.size());
      cy /= static_cast<double>(stain.size());
      double radius = 0.0;
      for (const Point& p : stain) radius = std::max(radius, std::hypot(p.x - cx, p.y - cy));
      // Maps the centroid so that the middle of the area is 0: with 512 lines, 256 gives 0 and 384
      // gives 0.5. The radius is a fraction of the mean side, so 2 pixels in 512 by 512 give about
      // 0.0039.
      pairs.push_back(normalisedPair(2.0 * cx / a.width - 1.0, 2.0 * cy / a.height - 1.0));
      radii.push_back(radius / meanSide);
    }
  }
  // Finding nothing is a success, with null arrays and a count of 0.
  if (pairs.empty()) return S_OK;
  auto* table = static_cast<ICoordPair**>(CoTaskMemAlloc(sizeof(ICoordPair*) * pairs.size()));
  auto* radius = static_cast<double*>(CoTaskMemAlloc(sizeof(double) * radii.size()));
  // Either allocation may have failed, and CoTaskMemFree accepts null. The pairs still belong to
  // their smart pointers, which release them as the exception leaves.
  if (!table || !radius) {
    CoTaskMemFree(table);
    CoTaskMemFree(radius);
    throw std::bad_alloc();
  }
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    // Ownership moves only after both allocations have succeeded, and nothing in this loop throws,
    // so the caller never gets a half-filled table.
    table[i] = pairs[i].Detach();
    radius[i] = radii[i];
  }
  *u_pppHarmonicsTable = table;
  *u_pdbStainRadius = radius;
  *u_uiNrOfHarmonics = static_cast<int>(pairs.size());
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

// Turns each harmonic back into its nearest pixel and marks the stain grown from there. The mask
// has the source's shape and pixel size, and the caller owns the returned reference.
HRESULT FftVariant::MakeMaskWithHarmonics(IArea* u_pArea, ICoordPair** u_pHarmonicsTable, int u_uiNrOfHarmonics,
                                          unsigned short u_usShadeThresholdMin, unsigned short u_usShadeThresholdMax,
                                          IArea** u_pMaskArea) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pArea);
  VEYRA_REQUIRE_OUT(u_pMaskArea);
  *u_pMaskArea = nullptr;
  if (u_uiNrOfHarmonics > 0) VEYRA_REQUIRE_IN(u_pHarmonicsTable);
  if (!px_->searchesHarmonics()) VEYRA_THROW(err::TextureVariantRefused);
  const AreaShape a = shapeOf(u_pArea);
  const int bpp = bytesPerPixelOf(a.type);
  if (bpp != px_->bytesPerPixel()) return E_FAIL;
  ComPtr<IArea> mask = makeArea(a.width, a.height, static_cast<unsigned int>(bpp));
  VEYRA_CHECK(mask->Init(a.width, a.height, 0), mask.Get());
  const std::vector<void*> lines = linesOf<void>(u_pArea, a.width);
  const std::vector<void*> marks = linesOf<void>(mask.Get(), a.width);
  // Both thresholds are inclusive, and border pixels may belong to a stain here, unlike in
  // SeekHarmonics.
  auto accept = [&](unsigned int x, unsigned int y) {
    const unsigned int v = px_->pictureValue(lines[x], y);
    return v >= u_usShadeThresholdMin && v <= u_usShadeThresholdMax;
  };
  for (int h = 0; h < u_uiNrOfHarmonics; ++h) {
    ICoordPair* pair = u_pHarmonicsTable[h];
    VEYRA_REQUIRE_IN(pair);
    double mx = 0.0, my = 0.0;
    VEYRA_CHECK(pair->GetMM(&mx, &my), pair);
    // Inverse of the mapping in SeekHarmonics: 0.5 with 512 lines gives 1.5 * 512 / 2 = 384.
    const long x = roundHalfAway((mx + 1.0) * a.width / 2.0), y = roundHalfAway((my + 1.0) * a.height / 2.0);
    if (x == a.width / 2 && y == a.height / 2) continue;  // the zero frequency stays
    // Has to come before the cast to unsigned, where a negative index would wrap. A coordinate of
    // exactly 1 maps to the width itself and is skipped here.
    if (x < 0 || y < 0 || x >= static_cast<long>(a.width) || y >= static_cast<long>(a.height)) continue;
    const Point seed{static_cast<unsigned int>(x), static_cast<unsigned int>(y)};
    // A harmonic whose rounded pixel lies outside the thresholds marks nothing.
    if (!accept(seed.x, seed.y)) continue;
    // Starts afresh for each harmonic. Two harmonics in one stain mark the same pixels again,
    // which the OR below leaves unchanged.
    std::vector<std::uint8_t> seen(std::size_t{a.width} * a.height, 0);
    for (const Point& p : stainAt(seed, a.width, a.height, seen, accept)) {
      auto* line = static_cast<std::uint8_t*>(marks[p.x]);
      line[std::size_t{p.y} * static_cast<std::size_t>(bpp)] |= 1;  // the low byte on little-endian
    }
  }
  *u_pMaskArea = mask.Detach();
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

// Writes the chosen lines as comma-separated text, one column for each line of the area. Without a
// configured path it succeeds and writes nothing.
HRESULT FftVariant::SaveL08ShadeMapToDisk(IArea* u_pSrcArea, int inStartFromLine, int inNrOfLine) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pSrcArea);
  const QString path = dumpPath();
  if (path.isEmpty()) return S_OK;
  const AreaShape a = shapeOf(u_pSrcArea);
  // The sum is taken in 64 bits, so a large start plus a large count can't overflow int and slip
  // past the limit.
  if (inStartFromLine < 0 || inNrOfLine < 0 ||
      static_cast<std::int64_t>(inStartFromLine) + inNrOfLine > static_cast<std::int64_t>(a.width))
    VEYRA_THROW(err::LinesOutOfRange);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Can't Open (or Create) File: %1").arg(path));
    return E_FAIL;
  }
  const std::vector<std::uint8_t*> lines = linesOf<std::uint8_t>(u_pSrcArea, a.width);
  QByteArray text;
  // Rows run from the last pixel down to pixel 0, so the pixel index rises up the text.
  for (unsigned int j = 0; j < a.height; ++j) {
    for (int l = inStartFromLine; l < inStartFromLine + inNrOfLine; ++l)
      text += QByteArray::number(lines[static_cast<std::size_t>(l)][a.height - 1 - j]) + ',';
    text += "\r\n";
  }
  if (file.write(text) != text.size()) {
    VEYRA_LOG(LogLevel::Error, QStringLiteral("Can't Open (or Create) File: %1").arg(path));
    return E_FAIL;
  }
  VEYRA_COM_CATCH(errors_)
  return S_OK;
}

}  // namespace veyra::screening::texture
