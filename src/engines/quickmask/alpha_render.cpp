// The alpha renders: the inside filled with the internal colour, then, with a soft distance,
// a soft brush of the chosen profile stamped at every outline position (this object is the
// tracer's callback) into a column-major buffer or the mask model's lines. A render into a
// model works in one whole-repeat buffer when the memory manager says it fits, else on the
// model's columns; both give the same bytes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "framework/interfaces/cursor_creator.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/mem_mgr.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/repeater.h"
#include "geometry/areas/large_allocator.h"
#include "mask_creator_p.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"

namespace veyra::quickmask {

namespace {

// The block came from the large allocator and must go back to it; the default delete would hand it
// to a different heap.
struct FreeBlock {
  void operator()(unsigned char* p) const noexcept { areas::largeAllocator().Free(p); }
};
using Block = std::unique_ptr<unsigned char, FreeBlock>;

// The whole-repeat buffer when the memory manager has room for it (an allocation is granted
// on overcommit and killed on touch, so it is asked first); null for the model path.
Block repeatBuffer(std::uint64_t bytes) {
  // Without a memory manager, or when its query fails, the size check is skipped and the
  // allocation itself decides. The megabytes are widened before the shift, since 4096 MB is
  // already 2^32 bytes. With 1024 MB available, 1,200,000,000 bytes are too many and give null.
  ComPtr<IMemMgr> memory;
  DllGetMemMgr(memory.ReleaseAndGetAddressOf());
  unsigned long availableMB = 0;
  if (memory && SUCCEEDED(memory->GetAvailableMemory(&availableMB)) && bytes > std::uint64_t{availableMB} << 20)
    return nullptr;
  try {
    return Block(static_cast<unsigned char*>(areas::largeAllocator().Allocate(static_cast<std::size_t>(bytes))));
  } catch (...) {
    // Out of memory in either form takes the model path; any other failure is the caller's.
    if (caughtHresult() == E_OUTOFMEMORY) return nullptr;
    throw;
  }
}

// The remainder that is never negative, for a positive n. With n = 10, -1 gives 10 - 0 - 1 = 9,
// -10 gives 10 - 9 - 1 = 0 and -11 gives 9 again; the plain % would give a negative column.
std::int64_t posMod(std::int64_t v, std::int64_t n) { return v >= 0 ? v % n : n - ((-1 - v) % n) - 1; }

}  // namespace

void CMaskCreator::buildBrush(unsigned int soft, _ESoftType softType, _EBodyType body, unsigned int internal,
                              unsigned int externalColor) {
  // The two directions need different brushes. Both uses a width of soft, half of it on either
  // side of the outline, with half the internal colour in the centre falling to the external
  // colour at the rim. In uses 2 * soft + 1, so that soft pixels lie on the inner side, and runs
  // from the external colour in the centre to the internal one at the rim. A soft distance of 10
  // gives 10 and 21 pixels.
  const bool both = brush_.direction == PolygonMaskDirection_Both;
  const unsigned int n = both ? soft : 2 * soft + 1;
  auto creator = createInstance<ICursorCreator>(CLSID_CursorCreator);
  VEYRA_REQUIRE_IN(creator.Get());
  ComPtr<IQueryLine> lines;
  VEYRA_CHECK(creator->CreateCursorLines(n, n, 0, both ? internal / 2 : externalColor, both ? externalColor : internal,
                                         softType, body, 1, lines.ReleaseAndGetAddressOf()),
              creator.Get());
  VEYRA_REQUIRE_IN(lines.Get());
  // The size is set only once the lines exist, because NewPosition takes a size of 0 as having no
  // brush.
  brush_.size = n;
  brush_.pixels.assign(std::size_t{n} * n, 0);
  for (unsigned int i = 0; i < n; ++i) {
    ComPtr<ILineData> line;
    VEYRA_CHECK(lines->QueryLine(line.ReleaseAndGetAddressOf(), static_cast<int>(i)), lines.Get());
    VEYRA_REQUIRE_IN(line.Get());
    // Query line i fills the n bytes from i * n, so the brush is stored column by column like the
    // target and stampColumn can walk both in step.
    VEYRA_CHECK(line->GetUncompressedPart(0, brush_.pixels.data() + std::size_t{i} * n, 0, n), line.Get());
  }
}

// Both pulls each pixel toward half the internal colour, from below by the brush's maximum
// and from above by its complement, so the edge reaches that half at the outline; In
// takes the minimum, feathering the inside toward the external colour.
void CMaskCreator::stampColumn(unsigned char* column, unsigned int height, unsigned int brushColumn, int y) const {
  const unsigned int n = brush_.size;
  const int half = static_cast<int>(brush_.internalColor / 2);
  const unsigned char* b = brush_.pixels.data() + std::size_t{brushColumn} * n;
  for (unsigned int j = 0; j < n; ++j) {
    // Rows outside the height are dropped, while NewPosition wraps columns in the buffer. A brush
    // pixel of 0 means no paint; In would otherwise take it as the minimum and write 0.
    const std::int64_t r = std::int64_t{y} + j;
    if (b[j] == 0 || r < 0 || r >= height) continue;
    // With an internal colour of 255, half is 127: a brush value of 100 lifts an outside 0 to 100
    // and lowers an inside 255 to 155. As long as brush values don't exceed half, neither side
    // crosses it, so overlapping stamps give the same result in any order.
    unsigned char& f = column[r];
    if (brush_.direction == PolygonMaskDirection_In)
      f = std::min(f, b[j]);
    else if (f < half)
      f = std::max(f, b[j]);
    else
      f = std::min<int>(f, std::clamp(static_cast<int>(brush_.internalColor) - b[j], 0, 255));
  }
}

// Called by the tracer while alphaRender runs, and dependent on the brush_ and target_ set there.
// Without either it does nothing.
void CMaskCreator::NewPosition(int u_inX, int u_inY, unsigned short, unsigned short, char, int) {
  const unsigned int n = brush_.size;
  if (n == 0 || target_.width == 0 || target_.height == 0) return;
  // The traced polygon was moved to the origin, so the render position is added back, and half the
  // brush is taken off to centre it. A brush of 21 at x = 100 covers columns 90 to 110.
  const std::int64_t x0 = std::int64_t{u_inX} + brush_.dx - n / 2;
  const int y0 = static_cast<int>(std::int64_t{u_inY} + brush_.dy - n / 2);
  for (unsigned int i = 0; i < n; ++i) {
    if (target_.buffer) {
      // Paint that leaves one side of the repeat comes in on the other: at a width of 1000, column
      // -5 becomes 995. Each column holds height bytes, so it starts at c * height.
      const std::int64_t c = posMod(x0 + i, target_.width);
      stampColumn(target_.buffer + std::uint64_t(c) * target_.height, target_.height, i, y0);
      continue;
    }
    // The model gets the column number unwrapped, unlike the buffer.
    const int c = static_cast<int>(x0 + i);
    ILineData* line = nullptr;
    VEYRA_CHECK(target_.model->ReadLines(c, 1, &line), target_.model);
    void* pixels = nullptr;
    unsigned int length = 0;
    // The line is uncompressed first, because the stamp changes its pixels in place.
    const HRESULT hr = FAILED(line->Uncompress()) ? E_FAIL : line->GetLine(&pixels);
    if (SUCCEEDED(hr)) line->GetUncompressedSize(&length);
    if (FAILED(hr) || !pixels) {
      // A line that was read must be either written or discarded. The check below leaves the
      // method, so the discard has to come before it.
      target_.model->DiscardLines(c, 1);
      VEYRA_CHECK(E_FAIL, line);
    }
    // The shorter of line length and target height bounds the stamp, which keeps it inside the
    // line's own pixels.
    stampColumn(static_cast<unsigned char*>(pixels), std::min(length, target_.height), i, y0);
    VEYRA_CHECK(target_.model->WriteLines(c, 1), target_.model);
  }
}

void CMaskCreator::alphaRender(ICoordPolygon* polygon, const AlphaTarget& target, IPattern* pattern,
                               unsigned int modelIndex, unsigned int soft, _ESoftType softType, _EBodyType body,
                               _EPolygonMaskDirection direction, unsigned int internal, char external,
                               unsigned int externalColor, int x, int y) {
  // The polygon is moved below, so a copy is used and the caller's stays where it was. From then
  // on x and y alone place the shape, for the fill and the brush alike.
  auto copy = createInstance<ICoordPolygon>(CLSID_CoordPolygon);
  VEYRA_REQUIRE_IN(copy.Get());
  VEYRA_CHECK(polygon->CopyTo(copy.Get()), polygon);
  VEYRA_CHECK(copy->MoveToOrigin(), copy.Get());
  int points = 0;
  VEYRA_CHECK(copy->GetNrOfPoints(&points), copy.Get());
  if (points == 0) return;
  // A buffer takes precedence: renderIntoModel passes the model as well and relies on a null
  // buffer to select it. The fill has to precede the tracing, as the stamps compare with the
  // pixels it leaves.
  if (target.buffer)
    VEYRA_CHECK(filler()->DoForBuffer(copy.Get(), 0, x, y, target.buffer, target.width, target.height, 1, internal, 0,
                                      externalColor, nullptr),
                filler_.Get());
  else
    VEYRA_CHECK(
        filler()->Do(0, modelIndex, copy.Get(), x, y, pattern, internal, external, externalColor, 0, 1, nullptr),
        filler_.Get());
  // No outward edge is defined: Out draws none.
  if (soft == 0 || direction == PolygonMaskDirection_Out) return;
  // Starting from an empty brush keeps an earlier render's pixels from surviving if building the
  // new one fails.
  brush_ = AlphaBrush{};
  brush_.direction = direction;
  brush_.internalColor = internal;
  brush_.dx = x;
  brush_.dy = y;
  buildBrush(soft, softType, body, internal, externalColor);
  target_ = target;
  // Clears the target on every way out, including an exception, since the buffer belongs to the
  // caller and may be freed right after the render.
  struct Forget {
    AlphaTarget& t;
    ~Forget() { t = AlphaTarget{}; }
  } forget{target_};
  VEYRA_CHECK(tracer()->Do(copy.Get(), PolygonType_Closed, 0, nullptr, 0, nullptr, nullptr, 0,
                           static_cast<ILineTracerCB*>(this)),
              tracer_.Get());
}

HRESULT CMaskCreator::RenderPolygonForAlphaMaskIntoBuffer(int u_inX, int u_inY, ICoordPolygon* u_pIPolygon,
                                                          unsigned int u_uiSoftDistance, _ESoftType u_eSoftType,
                                                          _EBodyType u_eCursorType, _EPolygonMaskDirection u_eDirection,
                                                          unsigned int u_uiInternalColor, char,
                                                          unsigned int u_uiExternalColor, unsigned char* u_pBuffer,
                                                          unsigned int u_uiBufferWidth, unsigned int u_uiBufferHeight) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pIPolygon);
  VEYRA_REQUIRE_IN(u_pBuffer);
  // The brush, the target, the filler and the tracer are members shared by all renders of this
  // object, so only one render may run at a time.
  std::lock_guard g(lock_);
  // The buffer must hold width * height bytes, column by column. No model is given, and the
  // unnamed external flag has no effect on this path.
  const AlphaTarget target{u_pBuffer, nullptr, u_uiBufferWidth, u_uiBufferHeight};
  alphaRender(u_pIPolygon, target, nullptr, 0, u_uiSoftDistance, u_eSoftType, u_eCursorType, u_eDirection,
              u_uiInternalColor, 0, u_uiExternalColor, u_inX, u_inY);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMaskCreator::RenderPolygonForAlphaMaskIntoModel(IPattern* u_pIPattern, unsigned short u_usMaskNr, int u_inX,
                                                         int u_inY, ICoordPolygon* u_pIPolygon,
                                                         unsigned int u_uiSoftDistance, _ESoftType u_eSoftType,
                                                         _EBodyType u_eCursorType, _EPolygonMaskDirection u_eDirection,
                                                         unsigned int u_uiInternalColor, char u_boExternalColor,
                                                         unsigned int u_uiExternalColor) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pIPattern);
  VEYRA_REQUIRE_IN(u_pIPolygon);
  std::lock_guard g(lock_);
  renderIntoModel(u_pIPattern, u_usMaskNr, u_pIPolygon, u_uiSoftDistance, u_eSoftType, u_eCursorType, u_eDirection,
                  u_uiInternalColor, u_boExternalColor, u_uiExternalColor, u_inX, u_inY);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

void CMaskCreator::renderIntoModel(IPattern* pattern, unsigned short maskNr, ICoordPolygon* polygon, unsigned int soft,
                                   _ESoftType softType, _EBodyType body, _EPolygonMaskDirection direction,
                                   unsigned int internal, char external, unsigned int externalColor, int x, int y) {
  ComPtr<IMaskInfo> masks;
  VEYRA_CHECK(pattern->GetMaskInfo(masks.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(masks.Get());
  // Starts negative, so a mask for which no position is delivered ends in the error below instead
  // of using model 0.
  short position = -1;
  VEYRA_CHECK(masks->GetImageModelPosition(maskNr, &position), masks.Get());
  if (position < 0) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("The mask has no model."));
  ComPtr<IRawData> raw;
  VEYRA_CHECK(pattern->GetRawData(raw.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(raw.Get());
  unsigned int w = 0, h = 0;
  double resX = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&w), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&h), raw.Get());
  VEYRA_CHECK(raw->GetResX(&resX), raw.Get());
  // Turns the distance from pixels into a length: 20 pixels at a resolution of 10 are stored as
  // 2.0. A resolution of 0 skips this. It is stored before rendering, so it remains even if the
  // render fails.
  if (resX > 0) VEYRA_CHECK(masks->SetSoftDistance(maskNr, soft / resX), masks.Get());
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(pattern->GetImageModelContainer(0, container.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(container.Get());
  ComPtr<IImageModel> model;
  VEYRA_CHECK(container->GetImageModel(model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(position)),
              container.Get());
  VEYRA_REQUIRE_IN(model.Get());
  ComPtr<IRepeater> repeater;
  VEYRA_CHECK(pattern->GetRepeater(repeater.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(repeater.Get());
  const auto index = static_cast<unsigned int>(position);
  // An empty repeat asks for no buffer. The product is formed in 64 bits, because 70000 * 70000
  // already exceeds 32.
  const Block buffer = w && h ? repeatBuffer(std::uint64_t{w} * h) : nullptr;
  if (buffer) {
    // Outside the polygon the buffer holds what the model path leaves there.
    if (external)
      std::memset(buffer.get(), static_cast<int>(externalColor & 0xFF), std::size_t{w} * h);
    else
      VEYRA_CHECK(repeater->CopyBlockToBuffer(0, index, 0, 0, buffer.get(), int(w), int(h), 0, 0, int(w), int(h), 1.0,
                                              1.0, BufferMode_VertLines_OrgLB),
                  repeater.Get());
  }
  // With a buffer, the model's pixels stay untouched until the copy below, so a failed render
  // leaves them as they were. On the model path, columns stamped before a failure have already
  // been written.
  alphaRender(polygon, AlphaTarget{buffer.get(), model.Get(), w, h}, pattern, index, soft, softType, body, direction,
              internal, external, externalColor, x, y);
  if (buffer)
    VEYRA_CHECK(repeater->CopyBlockFromBuffer(buffer.get(), int(w), int(h), 0, 0, 0, index, 0, 0, int(w), int(h),
                                              BufferMode_VertLines_OrgLB, 0),
                repeater.Get());
  // The overview is built from the model as it is now.
  ComPtr<IMaskInfoHeader> header;
  VEYRA_CHECK(pattern->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), pattern);
  VEYRA_REQUIRE_IN(header.Get());
  VEYRA_CHECK(header->UpdateMaskOverview(maskNr), header.Get());
}

}  // namespace veyra::quickmask
