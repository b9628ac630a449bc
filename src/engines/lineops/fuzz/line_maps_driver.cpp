/*
 * Runs pixel maps over lines decoded from fuzz input and drops the results they return.
 * RunLineMaps turns two parameter bytes into a start and a count, then passes them through the
 * table mappers, the dither and the line applier in turn. Lines are made anew for each call that
 * takes them, so what one engine writes does not reach the next. An engine that cannot be created
 * is skipped.
 */
#include "line_maps_driver.h"

#include "engines/lineops/testing/line_applier_methods.h"

#include <algorithm>
#include <vector>

#include "framework/interfaces/channel_splitter.h"
#include "framework/interfaces/dither_applier.h"
#include "framework/interfaces/line_applier.h"
#include "framework/interfaces/lut_applier.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::lineops {
namespace {

// Create reads the type from a record of just these four bytes; a class that is missing or refuses
// the type gives null, which callers must test.
template <ComInterface I>
ComPtr<I> mapEngine(REFCLSID clsid, std::int32_t type) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(clsid);
  if (!c || FAILED(c->Create(reinterpret_cast<unsigned char*>(&type), sizeof type))) return {};
  return c.As<I>();
}

// A colour line whose pixels all index a table of 4096 entries (the mappers' callers hand
// tables that cover their sources); null when the line is refused.
ComPtr<ILineData> indexLineOf(const MakeFuzzLine& makeLine) {
  ComPtr<ILineData> line = makeLine(true, 4);
  unsigned used = 0, length = 0;
  void* b = nullptr;
  // Expanding comes first because the mask below must act on pixels, and the elements of a
  // compressed buffer do not match pixels one for one. Fewer used elements than pixels would send
  // the loop past the data.
  if (!line || FAILED(line->Uncompress()) || FAILED(line->GetLine(&b)) || FAILED(line->GetUsedSize(&used)) ||
      FAILED(line->GetUncompressedSize(&length)) || used < length)
    return {};
  auto* px = static_cast<std::uint32_t*>(b);
  // Keeps the low 12 bits, so 0x12345 becomes 0x345, which is 837 and inside the table.
  for (unsigned i = 0; i < length; ++i) px[i] &= 0xFFF;
  return line;
}

void mapAll(const MakeFuzzLine& makeLine, const std::uint8_t p[4], int start, int pixels) {
  std::vector<std::uint16_t> table(4096);
  for (unsigned i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint16_t>((i * 7 + p[3]) & 0xFFF);
  for (int type = 1; type <= 4; ++type) {
    const int bytes = type <= 2 ? 1 : 2;
    // The temporary lines live until the whole call expression ends, so the raw pointers from Get
    // stay valid throughout Do.
    if (auto s = mapEngine<IChannelSplitter>(CLSID_ChannelSplitter, type))
      s->Do(makeLine(true, 4).Get(), start, makeLine(false, bytes).Get(), start / 2, pixels,
            static_cast<_EChannelSplitMode>(p[3] % 9), p[3] & 16, p[3] & 32, p[0] * 3 - 200, p[1] * 3 - 200,
            static_cast<_EOptimizeMode>(p[2] % 4), p[3] & 64);
    char damaged = 0;
    if (auto l = mapEngine<ILutApplierLUT>(CLSID_LutApplierLUT, type)) {
      l->Do(makeLine(true, bytes).Get(), start, pixels, table.data(), static_cast<_EOptimizeMode>(p[2] % 4), &damaged);
      void* graph = nullptr;
      // The last bound can be -1, when p[1] is 0.
      l->PrepareGraph(table.data(), p[0], p[1] - 1, &graph);
      // The graph is the caller's to free; if none was handed back the pointer is still null,
      // which CoTaskMemFree ignores.
      CoTaskMemFree(graph);
    }
    if (auto t = mapEngine<ILutApplierTrcToLUT>(CLSID_LutApplierTrcToLUT, type))
      t->Do(indexLineOf(makeLine).Get(), start, makeLine(false, bytes).Get(), 0, pixels, table.data(),
            OptimizeMode_None);
  }
}

void ditherAll(const MakeFuzzLine& makeLine, int bytes, const std::uint8_t p[4], int pixels) {
  // As many colours as the largest count handed over (19): black, white and the data's own.
  constexpr unsigned kMostColours = 20;
  std::uint32_t palette[kMostColours] = {0, 0x00FFFFFF};
  for (unsigned i = 2; i < kMostColours; ++i) palette[i] = (0x80402010u * p[0] + 0x00132537u * i) & 0x00FFFFFFu;
  for (int type : {bytes == 1 ? 2 : bytes == 2 ? 4 : 6}) {
    auto d = mapEngine<IDitherApplier>(CLSID_DitherApplier, type);
    if (!d) continue;
    // Half of the inputs skip Init; the others announce one pixel fewer, the same number or one
    // more than Do is given, but not below 0.
    if (p[3] & 1) d->Init(static_cast<unsigned>(std::max(0, pixels + p[1] % 3 - 1)));
    // One engine takes both lines, so the second meets any state the first left behind. A negative
    // count turns into a huge unsigned one: -20 arrives as 4294967276.
    for (int line = 0; line < 2; ++line)
      d->Do(makeLine(true, bytes).Get(), makeLine(false, bytes).Get(), p[2] % kMostColours,
            bytes == 4 ? palette : nullptr, static_cast<unsigned>(pixels), p[0] % 8);
  }
}

void applyAll(const MakeFuzzLine& makeLine, int bytes, const std::uint8_t p[4], int start, int pixels) {
  _BufferApplyPara para;
  para.alpha = p[1];
  // Repeats one byte in all four positions, so 0x20 gives 0x20202020 whatever the pixel width.
  para.value = 0x01010101u * p[2];
  para.param2 = p[3] & 1;
  const int type = (bytes == 1 ? 1 : bytes == 2 ? 3 : 5) + (p[3] & 2 ? 1 : 0);
  auto a = mapEngine<ILineApplier>(CLSID_LineApplier, type);
  if (!a) return;
  for (int m = 0; m < 8; ++m) {
    // Mask methods read an 8-bit source; one in four gets the line's own width instead.
    const int srcBytes = m == 0 || m == 5 || (p[3] & 4) ? bytes : 1;
    test::lineops::callMethod(a.Get(), m, makeLine(true, srcBytes).Get(), start, makeLine(false, bytes).Get(), -start,
                              pixels, &para);
  }
}

}  // namespace

void RunLineMaps(const MakeFuzzLine& makeLine, int bytesPerPixel, const std::uint8_t p[4]) {
  // Starts run from -128 to 127 and counts from -20 to 745; p[1] up to 6 makes the count negative.
  const int start = static_cast<std::int8_t>(p[0]), pixels = p[1] * 3 - 20;
  mapAll(makeLine, p, start, pixels);
  ditherAll(makeLine, bytesPerPixel, p, pixels);
  applyAll(makeLine, bytesPerPixel, p, start, pixels);
}

}  // namespace veyra::lineops
