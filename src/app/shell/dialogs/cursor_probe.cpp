/*
 * Reads what a design holds at one position, or under the mask of a shape cursor, for the
 * information windows. The constructor does the shared work: it moves the eye dropper, copies the
 * entries found there and looks up the quick mask and alpha mask. It then either sizes the block
 * buffers and takes the cursor's mask, or maps the single position into the repeat. Block reads go
 * through the repeater into buffers kept in State, point reads go to the models directly, and
 * screen values of both kinds pass through the pipeline's preprocessor.
 */
#include "app/shell/dialogs/cursor_probe.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/interfaces/area.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/quick_mask_mgr.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/repeater.h"
#include "framework/interfaces/screen_info.h"
#include "framework/qv_error.h"
#include "funclib/pixel_maths/repeat.h"
#include "platform/memory.h"

namespace veyra::app::shelldialogs {
namespace {

// A 12-bit screen's value on the 8-bit scale its preprocessor and raster graph index, as the
// renderer narrows it.
unsigned char narrowed(unsigned int v) { return static_cast<unsigned char>(std::min(v >> 4, 255u)); }

unsigned int valueAt(IImageModel* model, int x, int y) {
  unsigned int v = 0;
  VEYRA_CHECK(model->GetColorFromPosition(x, y, &v), model);
  return v;
}

}  // namespace

// Holds the design and the cursor as plain pointers without a reference, so both must outlive the
// probe; the destructor still calls the cursor.
struct CursorProbe::State {
  State(IPattern* d, IArea* c, int px, int py) : design(d), cursor(c), x(px), y(py) {}
  IPattern* design;
  IArea* cursor;
  int x, y;
  ComPtr<IImageModelContainer> container;
  ComPtr<IScreenInfo> screens;
  ComPtr<IImageModel> quickMask, alpha;
  unsigned short quickMaskNr = kNoModel;
  short alphaPos = -1;
  ComPtr<IRepeater> repeater;
  int rx = 0, ry = 0;  // the position inside the repeat
  std::vector<unsigned char> block, quickBlock, alphaBlock;
};

// The order matters. The package number selects the model container, the eye dropper must be
// placed before its entries are fetched, and both masks must be known before prepareCursor, which
// allocates their buffers only if they exist.
CursorProbe::CursorProbe(IPattern* design, IRenderPipeline* pipeline, int x, int y, IArea* cursor)
    : s_(std::make_unique<State>(design, cursor, x, y)), pipeline_(pipeline) {
  VEYRA_CHECK(design->GetCurrentPackage(&package_), design);
  VEYRA_CHECK(design->GetImageModelContainer(package_, s_->container.ReleaseAndGetAddressOf()), design);
  VEYRA_CHECK(design->GetScreenInfo(s_->screens.ReleaseAndGetAddressOf()), design);
  VEYRA_CHECK(design->SetEyeDropperPosition(x, y, 0), design);
  int count = 0;
  _structEyeDropper* array = nullptr;
  VEYRA_CHECK(design->GetEyeDropperStructure(&count, &array), design);
  // The entries are copied because the array is COM task memory, freed right after; CoTaskMemFree
  // accepts null.
  if (array && count > 0) entries_.assign(array, array + count);
  CoTaskMemFree(array);
  readQuickMask();
  readAlphaMask();
  if (cursor)
    prepareCursor();
  else
    wrapPosition();
}

CursorProbe::~CursorProbe() {
  // mask_ is set only after GetRawBufferPointer has succeeded, so each buffer taken is released
  // once and a probe without a cursor releases nothing.
  if (mask_) s_->cursor->ReleaseRawBuffer();
}

IImageModelContainer* CursorProbe::container() const { return s_->container.Get(); }
IScreenInfo* CursorProbe::screens() const { return s_->screens.Get(); }

void CursorProbe::readQuickMask() {
  ComPtr<IQuickMaskMgr> mgr;
  VEYRA_CHECK(s_->design->GetQuickMaskMgr(mgr.ReleaseAndGetAddressOf()), s_->design);
  char masked = 0;
  // A missing manager or a failed query counts as no quick mask and does not throw. quickMask then
  // stays null, which the readers take as unmasked.
  if (!mgr || FAILED(mgr->IsQuickMasked(&masked)) || !masked) return;
  VEYRA_CHECK(mgr->GetQuickMaskModel(s_->quickMask.ReleaseAndGetAddressOf()), mgr.Get());
  VEYRA_CHECK(mgr->GetQuickMaskModelNr(&s_->quickMaskNr), mgr.Get());
}

// Goes in two steps from the package to its mask number and from there to the position of the
// mask's model. A -1 at either step leaves alpha null, meaning there is no alpha mask.
void CursorProbe::readAlphaMask() {
  IPattern* d = s_->design;
  ComPtr<IMaskInfo> masks;
  ComPtr<IMaskInfoHeader> header;
  VEYRA_CHECK(d->GetMaskInfo(masks.ReleaseAndGetAddressOf()), d);
  VEYRA_CHECK(d->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), d);
  short mask = -1;
  if (header) VEYRA_CHECK(header->GetAlphaMaskNrForPackage(package_, &mask), header.Get());
  if (mask != -1 && masks)
    VEYRA_CHECK(masks->GetImageModelPosition(static_cast<unsigned short>(mask), &s_->alphaPos), masks.Get());
  if (s_->alphaPos >= 0)
    VEYRA_CHECK(
        s_->container->GetImageModel(s_->alpha.ReleaseAndGetAddressOf(), static_cast<unsigned short>(s_->alphaPos)),
        s_->container.Get());
}

void CursorProbe::prepareCursor() {
  IArea* area = s_->cursor;
  unsigned int w = 0, h = 0;
  VEYRA_CHECK(area->GetWidthPixel(&w), area);
  VEYRA_CHECK(area->GetHeightPixel(&h), area);
  w_ = int(w);
  h_ = int(h);
  // Four bytes per pixel suit a picture and leave room for the two bytes of a 12-bit screen. A 5
  // by 5 cursor has 25 pixels and gets 100 bytes.
  s_->block.assign(pixels() * 4, 0);
  if (s_->quickMask) s_->quickBlock.assign(pixels(), 255);
  if (s_->alpha) s_->alphaBlock.assign(pixels(), 0);
  VEYRA_CHECK(s_->design->GetRepeater(s_->repeater.ReleaseAndGetAddressOf()), s_->design);
  // Last: from here the destructor gives the mask back.
  void* mask = nullptr;
  VEYRA_CHECK(area->GetRawBufferPointer(&mask), area);
  mask_ = static_cast<const unsigned char*>(mask);
}

// Brings the position into the basic repeat, taking the drop into account, because the point
// readers index the models directly and do not go through the repeater.
void CursorProbe::wrapPosition() {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(s_->design->GetRawData(raw.ReleaseAndGetAddressOf()), s_->design);
  unsigned int w = 0, h = 0;
  int drop = 0;
  _EDropKind kind = DropKind_None;
  VEYRA_CHECK(raw->GetWidthPixel(&w), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&h), raw.Get());
  VEYRA_CHECK(raw->GetDropPixel(1, &drop), raw.Get());
  VEYRA_CHECK(raw->GetDropKind(&kind), raw.Get());
  pixel_maths::SetInRapp(s_->x, s_->y, w, h, static_cast<unsigned>(std::max(drop, 0)), kind, &s_->rx, &s_->ry);
}

bool CursorProbe::twelveBit(unsigned short model) const {
  ComPtr<IImageModel> m;
  VEYRA_CHECK(s_->container->GetImageModel(m.ReleaseAndGetAddressOf(), model), s_->container.Get());
  int bytes = 1;
  VEYRA_CHECK(m->GetBytesPerPixel(&bytes), m.Get());
  // Two bytes per pixel are what marks a screen as 12-bit.
  return bytes == 2;
}

// The block's top left lies (w−1) div 2 and (h−1) div 2 before the position: the centre of an
// even cursor is the left (lower) of its two middle pixels.
void CursorProbe::readInto(unsigned short package, unsigned short model, unsigned char* into) const {
  // With x = 10 and a cursor 4 wide the block starts at 10 - 3 / 2 = 9 and covers columns 9 to 12;
  // with a width of 5 it starts at 8 and ends at 12.
  IRepeater* r = s_->repeater.Get();
  VEYRA_CHECK(r->CopyBlockToBuffer(package, model, s_->x - (w_ - 1) / 2, s_->y - (h_ - 1) / 2, into, w_, h_, 0, 0, w_,
                                   h_, 1.0, 1.0, BufferMode_VertLines_OrgLB),
              r);
}

// Works in place on values. A null quick stands for no quick mask.
void CursorProbe::preprocess(unsigned char* values, unsigned char* quick, unsigned int count,
                             const _structEyeDropper& e) const {
  VEYRA_CHECK(pipeline_->ApplyPreprocessor(values, quick, count, static_cast<short>(e.usPackageNr), e.usControlNr, 1),
              pipeline_);
}

// Needs a probe made with a cursor, since only then are the repeater and buffers set up. The
// result points into one shared buffer that the next call overwrites, so finish with one entry
// before asking for another.
unsigned char* CursorProbe::block(const _structEyeDropper& e) {
  unsigned char* b = s_->block.data();
  readInto(e.usPackageNr, e.usModelPos, b);
  if (e.eModelType != ModelType_Screen) return b;
  const auto n = static_cast<unsigned int>(pixels());
  // Pixel k moves from byte 2k to byte k, never over one not yet read.
  if (twelveBit(e.usModelPos))
    for (std::size_t k = 0; k < n; ++k) {
      std::uint16_t v = 0;
      // Pixel 3 is read from bytes 6 and 7 and written to byte 3. A value of 4095 becomes 255 and
      // 2048 becomes 128.
      std::memcpy(&v, b + 2 * k, sizeof v);
      b[k] = narrowed(v);
    }
  unsigned char* quick = s_->quickMask ? s_->quickBlock.data() : nullptr;
  if (quick) readInto(0, s_->quickMaskNr, quick);
  preprocess(b, quick, n, e);
  return b;
}

// Uses a buffer of its own, so the result can be read side by side with that of block().
const unsigned char* CursorProbe::alphaBlock() {
  if (!s_->alpha) return nullptr;
  readInto(package_, static_cast<unsigned short>(s_->alphaPos), s_->alphaBlock.data());
  return s_->alphaBlock.data();
}

unsigned int CursorProbe::alphaAtPosition() const {
  return s_->alpha ? valueAt(s_->alpha.Get(), s_->rx, s_->ry) & 0xFF : 255;
}

unsigned char CursorProbe::screenAtPosition(const _structEyeDropper& e) const {
  unsigned char q =
      s_->quickMask ? static_cast<unsigned char>(valueAt(s_->quickMask.Get(), s_->rx, s_->ry) & 0xFF) : 255;
  // The entry already carries the colour at the position, so only the masks are looked up in their
  // models. The preprocessor works on local copies and leaves the entry unchanged.
  unsigned char v = twelveBit(e.usModelPos) ? narrowed(e.uiColor) : static_cast<unsigned char>(e.uiColor);
  preprocess(&v, &q, 1, e);
  return v;
}

}  // namespace veyra::app::shelldialogs
