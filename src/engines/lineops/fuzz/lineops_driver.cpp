/*
 * Turns one block of fuzz bytes into a source and a destination line and runs the line engines
 * over them, ignoring nearly all results. RunLineOperators decodes a nine-byte header into an
 * Input, and each helper below derives its own arguments from the same four parameter bytes. Lines
 * are rebuilt from the raw bytes for each helper, so damage done by one group of engines does not
 * carry over to the next. The pixel maps run last, through a callback that can reread the same
 * bytes in another pixel width.
 */
#include "lineops_driver.h"

#include "line_maps_driver.h"

#include <cstring>
#include <vector>

#include "framework/interfaces/flat_reducer.h"
#include "framework/interfaces/histogram_analyzer.h"
#include "framework/interfaces/line_builder.h"
#include "framework/interfaces/line_copier.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/line_scaler.h"
#include "framework/interfaces/line_setter.h"
#include "framework/interfaces/line_shader.h"
#include "framework/interfaces/line_stepper.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"

namespace veyra::lineops {
namespace {

// The lengths are claims in pixels, independent of how many raw elements follow; that mismatch is
// what makes a line damaged.
struct Input {
  int bytes = 1;
  bool srcCompressed = true, dstCompressed = true;
  std::uint32_t srcLength = 0, dstLength = 0;
  std::uint8_t p[4] = {};
  std::vector<std::uint8_t> src, dst;  // raw elements, little-endian
};

// The creation record holds one or two 32-bit values. With the default of 4 bytes only a is passed
// and b is ignored; engines that need both are made with 8.
template <ComInterface I>
ComPtr<I> make(REFCLSID clsid, std::int32_t a, std::int32_t b = 0, unsigned bytes = 4) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(clsid);
  std::int32_t rec[2] = {a, b};
  if (!c || FAILED(c->Create(reinterpret_cast<unsigned char*>(rec), bytes))) return {};
  return c.As<I>();
}

ComPtr<ILineData> lineFrom(const Input& in, const std::vector<std::uint8_t>& raw, std::uint32_t length,
                           bool compressed) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_LineData);
  _LineDataCreateInfo info{in.bytes, 1};
  if (!c || FAILED(c->Create(reinterpret_cast<unsigned char*>(&info), sizeof info))) return {};
  ComPtr<ILineData> line = c.As<ILineData>();
  // Rounds down, so five raw bytes at two bytes per pixel give two elements and the last byte is
  // dropped.
  const unsigned used = static_cast<unsigned>(raw.size() / in.bytes);
  line->InitLine(0, 0);
  // At least one element is asked for, so that an empty input still requests a buffer.
  line->Expand(used ? used : 1, 0, 1);
  void* b = nullptr;
  line->GetLine(&b);
  if (used) std::memcpy(b, raw.data(), std::size_t{used} * in.bytes);
  // The used count, the length and the form are set without regard to the elements just copied, so
  // they may contradict one another.
  line->SetUsedSize(used);
  line->SetUncompressedSize(length);
  line->SetCompressed(compressed);
  return line;
}

// Compressed types are odd and expanded ones follow them: 1 and 2 for one byte, 3 and 4 for two, 5
// and 6 for four.
int typeOf(const Input& in, bool compressed) {
  return (in.bytes == 1 ? 1 : in.bytes == 2 ? 3 : 5) + (compressed ? 0 : 1);
}

// A damaged line fails every further step alike, and each failure costs an error record:
// a walk stops at its first failure.
template <class Step>
void steps(std::uint32_t n, Step&& step) {
  // The step runs inside the condition, so the body stays empty and n of 0 takes no step.
  for (std::uint32_t i = 0; i < n && SUCCEEDED(step()); ++i) {
  }
}

void readAll(const Input& in, ILineData* src) {
  for (bool compressed : {true, false}) {
    ComPtr<ILineStepper> s = make<ILineStepper>(CLSID_LineStepper, typeOf(in, compressed));
    if (!s) continue;
    unsigned v = 0, r = 0;
    // The whole line and a step past its end.
    if (SUCCEEDED(s->SetLine(src, in.p[0]))) steps(in.srcLength + 2, [&] { return s->GetPixelInc(&v); });
    if (SUCCEEDED(s->SetLine(src, 0))) steps(50, [&] { return s->GetPixelIncEx(&r, in.p[1], &v); });
    // Walks back from wherever the forward walk stopped, without setting the line again.
    steps(20, [&] { return s->GetPixelDec(&v); });
    // Positions reach 1785 and may lie beyond a short line; the next call asks for the position
    // just past the last pixel.
    s->GetPixel(in.p[2] * 7u, &v);
    s->GetPixel(in.srcLength, &v);
  }
}

void changeAll(const Input& in) {
  // The engine's form comes from a parameter bit, not from the lines, so an engine may be handed
  // lines of the other form.
  const int type = typeOf(in, (in.p[3] & 1) != 0);
  auto fresh = [&] { return lineFrom(in, in.src, in.srcLength, in.srcCompressed); };
  auto dest = [&] { return lineFrom(in, in.dst, in.dstLength, in.dstCompressed); };
  // a covers -128 to 127 and b -640 to 635, so b + 40 and b + 30 below can also be negative.
  const int a = static_cast<std::int8_t>(in.p[0]), b = static_cast<std::int8_t>(in.p[1]) * 5;
  if (auto s = make<ILineSetter>(CLSID_LineSetter, type)) s->Do(fresh().Get(), a, b, 0x01020304u, in.p[2] & 1);
  if (auto s = make<ILineShifter>(CLSID_LineShifter, type))
    s->Do(fresh().Get(), static_cast<_EShiftMode>(in.p[2] % 3), in.p[2] & 4);
  if (auto s = make<ILineCopier>(CLSID_LineCopier, type))
    s->Do(fresh().Get(), a, dest().Get(), b, b + 40, OptimizeMode_Joinings);
  if (auto s = make<ILineFlipper>(CLSID_LineFlipper, type))
    s->Do(fresh().Get(), dest().Get(), a, b + 30, OptimizeMode_None);
}

void buildAll(const Input& in) {
  const int type = typeOf(in, in.srcCompressed);
  auto builder = make<ILineBuilder>(CLSID_LineBuilder, type, 0, 8);
  auto scale = make<IBuilderCBScale>(CLSID_BuilderCB, type, 0, 8);
  auto rotate = make<IBuilderCBRotate>(CLSID_BuilderCB, type, 2, 8);
  if (!builder || !scale || !rotate) return;
  std::vector<unsigned> table(64);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = (in.p[i % 4] * 3u + static_cast<unsigned>(i)) % 300u;
  // Set after the loop, which would overwrite it; it is far above the other entries, which stay
  // below 300.
  table[5] = 0xFFFFFFFFu;
  auto src = lineFrom(in, in.src, in.srcLength, in.srcCompressed);
  auto dst = lineFrom(in, in.dst, in.dstLength, in.dstCompressed);
  if (SUCCEEDED(scale->SetLine(src.Get(), table.data(), static_cast<unsigned>(table.size())))) {
    // Asks for 40 to 79 pixels from a table of 64, so p[0] % 40 above 24 runs past its end.
    builder->BuildLine(dst.Get(), 40 + in.p[0] % 40, scale.Get());
    scale->ReleaseLine();
  }
  // The destination is also one of the lines being rotated, so the builder writes a line that its
  // callback has been given to read.
  ILineData* lines[2] = {src.Get(), dst.Get()};
  if (SUCCEEDED(rotate->SetLines(lines, 2, 0))) builder->BuildLine(dst.Get(), 3, rotate.Get());
  rotate->ReleaseLines();
}

void scaleAll(const Input& in) {
  // Zero and a negative factor are included to reach the scaler's handling of unusable scales.
  const double factors[] = {0.3, 1.0, 2.0, 3.7, 0.0, -1.0};
  const double f = factors[in.p[2] % 6];
  const int s = static_cast<std::int8_t>(in.p[0]) * 9, d = static_cast<std::int8_t>(in.p[1]);
  const unsigned N = in.p[3] * 3u;
  for (bool compressed : {true, false}) {
    auto sc = make<ILineScaler>(CLSID_LineScaler, 0, typeOf(in, compressed), 8);
    if (!sc) continue;
    auto src = lineFrom(in, in.src, in.srcLength, in.srcCompressed);
    auto dst = lineFrom(in, in.dst, in.dstLength, in.dstCompressed);
    // The four calls share one destination, so each starts from whatever the previous one left in
    // it.
    sc->DoScale(src.Get(), s, d, dst.Get(), d, N, f, in.p[0] & 1, 1);
    sc->DoScaleSubPixels(src.Get(), s + 0.5, d, dst.Get(), 0, N, f, 0, 0);
    sc->DoScaleWithoutRepeating(src.Get(), s, dst.Get(), 3, N, f, 1, 0);
    sc->DoScaleForSecPkg(src.Get(), d, in.p[1] * 4u, s, d, dst.Get(), 1, N, f, 0, 1);
  }
}

// Frames of the source and destination lines as a block of three, then of five lines
// (these may differ in length and form: the scaler refuses such blocks).
void frameAll(const Input& in) {
  // Five rows of five, 0 in the centre and rising to 3 at the corners.
  const int table[25] = {3, 2, 2, 2, 3, 2, 1, 1, 1, 2, 2, 1, 0, 1, 2, 2, 1, 1, 1, 2, 3, 2, 2, 2, 3};
  auto sc = make<ILineScaler>(CLSID_LineScaler, 0, typeOf(in, false), 8);
  if (!sc) return;
  auto src = lineFrom(in, in.src, in.srcLength, in.srcCompressed);
  auto dst = lineFrom(in, in.dst, in.dstLength, in.dstCompressed);
  auto out = lineFrom(in, in.dst, in.dstLength, false);
  // The first three entries are the same line and so agree in length and form; the fourth is the
  // destination line, which only the block of five includes.
  ILineData* block[5] = {src.Get(), src.Get(), src.Get(), dst.Get(), src.Get()};
  const double f = in.p[2] & 1 ? 1.6 : 0.5;
  const int s = static_cast<std::int8_t>(in.p[0]), d = static_cast<std::int8_t>(in.p[1]);
  const unsigned N = in.p[3];
  // The interface takes a plain int pointer, hence the cast; the table is const, so a write
  // through it would be undefined.
  sc->DoFrameAndScale(block, 3, s, d, -d, in.p[2] % 4, out.Get(), 0, N, f, const_cast<int*>(table), 2, in.p[2] & 2);
  sc->DoFrameAndScale(block, 5, s, 0, d, 0x7FFFFFFF, out.Get(), d, N, f, const_cast<int*>(table), 2, 0);
}

// Histograms and filled regions of the density source line in both forms; a 12-bit value
// above 4095 has no bin.
void countAll(const Input& in) {
  // Colours index their counters by 24 bits, which cannot pass them.
  if (in.bytes == 4) return;
  // One bin for each 8-bit or 12-bit value; the counts are not cleared between the two forms.
  std::vector<std::uint64_t> bins(in.bytes == 1 ? 256 : 4096);
  for (bool compressed : {true, false}) {
    auto a = make<IHistogramAnalyzer>(CLSID_HistogramAnalyzer, typeOf(in, compressed));
    if (!a) continue;
    auto line = lineFrom(in, in.src, in.srcLength, in.srcCompressed);
    unsigned lo = 0, hi = 0;
    a->Do(line.Get(), bins.data());
    a->ScanForFilledRegion(line.Get(), &lo, &hi);
  }
}

// Separations of the source line (colours when 32-bit) into a density line; one reducer
// for the process, so its cache is cleared once, not once per input. It is never released:
// its cache would go back to an allocator that the process's exit may have ended first.
void separateAll(const Input& in) {
  // Detach gives up ownership, leaving a bare pointer that lasts for the process. If the first
  // creation fails, the pointer stays null and later inputs return at once.
  static IFlatReducer* const reducer = make<IFlatReducer>(CLSID_FlatReducer, PixmapType_L08Expanded).Detach();
  if (!reducer) return;
  Input density = in;
  // Only the width changes, so the destination bytes are read one per element, whatever the width
  // of the source.
  density.bytes = 1;
  auto src = lineFrom(in, in.src, in.srcLength, in.srcCompressed);
  auto dst = lineFrom(density, in.dst, in.dstLength, in.dstCompressed);
  unsigned colours[3] = {0x102030u, in.p[0] * 0x010101u, 0xFFFFFFu};
  // Runs from -20 to 2275, negative while p[1] is at most 2.
  const int pixels = static_cast<int>(in.p[1]) * 9 - 20;
  reducer->Do(src.Get(), 0, dst.Get(), 0, pixels, colours, 1 + in.p[2] % 3, 60, in.p[3] % 4, OptimizeMode_Joinings);
}

// The source and destination lines laid over a new line at offsets round its ends, then one
// combined into the other.
void shadeAll(const Input& in) {
  for (bool compressed : {true, false}) {
    auto shader = make<ILineShader>(CLSID_LineShader, typeOf(in, compressed));
    if (!shader) continue;
    auto src = lineFrom(in, in.src, in.srcLength, in.srcCompressed);
    auto dst = lineFrom(in, in.dst, in.dstLength, in.dstCompressed);
    ILineData* sources[3] = {src.Get(), dst.Get(), src.Get()};
    // The first offset spans -1664 to 1651, the second is never positive and the third never
    // negative, so lines can start before or after the new line's first pixel.
    int offsets[3] = {static_cast<std::int8_t>(in.p[0]) * 13, -static_cast<int>(in.p[1]), static_cast<int>(in.p[2])};
    _EOperation ops[3] = {static_cast<_EOperation>(in.p[3] % 7), static_cast<_EOperation>(in.p[2] % 6), Operation_Mult};
    ILineData* out = nullptr;
    shader->Do(sources, 1 + in.p[3] % 3, offsets, in.p[0] * 5u, &out, ops, in.p[1] % 2 ? 255 : 0, 0);
    // The new line comes back with a reference that belongs to this caller, even if Do reported a
    // failure after setting it.
    if (out) out->Release();
    shader->DoSingle(src.Get(), dst.Get(), offsets[0], ops[1], 255, 0);
  }
}

// The source and destination lines as a block of rows reduced by area, edges round both ends.
void reduceAll(const Input& in) {
  // With p[0] = 8 and p[1] = 48 the rows run from 0.5 to 2.0: half of row 0 and all of row 1, so
  // two rows are read.
  const double lower = (static_cast<std::int8_t>(in.p[0])) / 16.0, upper = lower + in.p[1] / 32.0;
  std::vector<double> left(8), right(8);
  for (int i = 0; i < 8; ++i) {
    // Each right edge is the next left edge. With p[2] = 0xFE and p[3] = 12 the pixels cover -2 to
    // -0.5, -0.5 to 1 and so on; p[3] = 0 leaves every pixel without area.
    left[i] = static_cast<std::int8_t>(in.p[2]) + i * (in.p[3] / 8.0);
    right[i] = left[i] + in.p[3] / 8.0;
  }
  for (int mode : {1, 2}) {
    auto sc = make<ILineScaler>(CLSID_LineScaler, mode, typeOf(in, in.srcCompressed), 8);
    if (!sc) continue;
    auto src = lineFrom(in, in.src, in.srcLength, in.srcCompressed);
    auto dst = lineFrom(in, in.dst, in.dstLength, in.dstCompressed);
    // The destination is also a row being read. The area scaler gathers all its pixels before
    // writing, so the reads see the old content.
    ILineData* rows[3] = {src.Get(), dst.Get(), src.Get()};
    // At most three, the size of rows; the scaler looks at every row it is told of, so a larger
    // count would read past the array.
    const unsigned lines = 1 + in.p[0] % 3, start = in.p[1] % 5;
    // An area scaler answers E_NOTIMPL to the other reduction's method, so each mode needs its own
    // call.
    if (mode == 1) {
      sc->DoScaleAntiAlias(rows, 3, start, dst.Get(), in.p[2] % 3, left.data(), right.data(), 8, lines, lower, upper,
                           0);
    } else {
      sc->DoScaleColor(rows, 3, start, dst.Get(), in.p[2] % 3, left.data(), right.data(), 8, lines, lower, upper, 0);
    }
  }
}

}  // namespace

void RunLineOperators(const std::uint8_t* data, std::size_t size) {
  // The header takes nine bytes; exactly nine leaves both lines without elements.
  if (size < 9) return;
  Input in;
  const int widths[4] = {1, 2, 4, 1};
  // The low two bits choose the width and the next two mark a line as expanded. A first byte of 5
  // gives two-byte pixels, an expanded source and a compressed destination.
  in.bytes = widths[data[0] & 3];
  in.srcCompressed = (data[0] & 4) == 0;
  in.dstCompressed = (data[0] & 8) == 0;
  // Lines of up to 65535 pixels, as wide as designs are.
  in.srcLength = std::uint32_t{data[1]} | std::uint32_t{data[2]} << 8;
  // Low byte first: 0x34 then 0x12 gives 0x1234, or 4660 pixels.
  in.dstLength = std::uint32_t{data[3]} | std::uint32_t{data[4]} << 8;
  std::memcpy(in.p, data + 5, 4);
  data += 9;
  size -= 9;
  // An odd remainder gives its extra byte to the destination, so seven bytes split into three and
  // four.
  const std::size_t half = size / 2;
  in.src.assign(data, data + half);
  in.dst.assign(data + half, data + size);
  auto src = lineFrom(in, in.src, in.srcLength, in.srcCompressed);
  if (!src) return;
  readAll(in, src.Get());
  changeAll(in);
  buildAll(in);
  scaleAll(in);
  frameAll(in);
  countAll(in);
  separateAll(in);
  shadeAll(in);
  reduceAll(in);
  RunLineMaps(
      [&](bool source, int bytes) {
        // Works on a copy, so in keeps its own width for later calls. The claimed length stays the
        // same while the element count follows the width: 100 bytes are 25 elements at four bytes
        // and 100 at one.
        Input as = in;
        as.bytes = bytes;
        return source ? lineFrom(as, in.src, in.srcLength, in.srcCompressed)
                      : lineFrom(as, in.dst, in.dstLength, in.dstCompressed);
      },
      in.bytes, in.p);
}

}  // namespace veyra::lineops
