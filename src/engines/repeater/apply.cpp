// The apply: the order of its steps from the model to the column loop. The mode's kernels,
// protection and the loop live beside it (apply_modes.cpp, apply_protection.cpp,
// apply_columns.cpp).
#include "engines/repeater/apply_p.h"

#include "engines/repeater/error_numbers.h"
#include "engines/repeater/repeater_p.h"
#include "framework/error_numbers.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/design_utils/model_queries_design.h"

namespace veyra::repeater {

namespace {

bool knownMode(int m) { return m >= BufferApplyMode_Blend && m <= BufferApplyMode_None; }
bool knownIteration(int i) { return i >= BufferApplyIteration_First && i <= BufferApplyIteration_PreUndo; }

ApplyModel modelOf(IImageModelContainer* container, int index) {
  if (index < 0 || index > 0xFFFF) VEYRA_THROW(err::NotAvailable);
  ApplyModel m;
  m.index = index;
  VEYRA_CHECK(container->GetImageModel(m.model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(index)),
              container);
  VEYRA_REQUIRE_IN(m.model.Get());
  VEYRA_CHECK(m.model->GetBytesPerPixel(&m.bytes), m.model.Get());
  VEYRA_CHECK(m.model->GetPixmapType(&m.type), m.model.Get());
  VEYRA_CHECK(m.model->GetModelType(&m.kind), m.model.Get());
  return m;
}

void askShades(IPattern* design, unsigned short package, ApplyModel& m) {
  if (m.kind != ModelType_Screen) return;
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(design->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(header.Get());
  short screen = -1;
  VEYRA_CHECK(header->GetScreenNrFromPosition(static_cast<unsigned short>(m.index), package, &screen), header.Get());
  if (screen < 0) return;
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  unsigned short shades = 0;
  VEYRA_CHECK(info->GetNrOfShades(static_cast<unsigned short>(screen), &shades), info.Get());
  m.shades = shades;
}

// A screen target changes the mode: value 0 paints flat; two shades know no blends or filters.
void adjustForScreen(ApplyWork& a, _BufferApplyPara& p) {
  if (a.target.kind != ModelType_Screen) return;
  if (p.value == 0) a.mode = BufferApplyMode_BlendDensityFlat;
  a.twoShade = a.target.shades == 2;
  if (!a.twoShade || a.mode == BufferApplyMode_Blend) return;
  switch (a.mode) {
    case BufferApplyMode_BlendDensity:
    case BufferApplyMode_BlendDensityFlat:
    case BufferApplyMode_Darker:
    case BufferApplyMode_Lighter:
      a.mode = BufferApplyMode_BlendDensityFlat;
      p.alpha = 255;
      return;
    case BufferApplyMode_Smudge:
    case BufferApplyMode_Sharpen:
    case BufferApplyMode_Sponge: a.mode = BufferApplyMode_None; return;
    default: return;
  }
}

// The second model of TransferTone and ChangeColor; it is never the target, whose line the
// column already holds.
void takeSecondModel(IPattern* design, IImageModelContainer* container, const ApplyCall& c, ApplyWork& a) {
  const _BufferApplyPara& p = *c.para;
  if (a.mode == BufferApplyMode_TransferTone) {
    a.source = modelOf(container, p.param2);
    askShades(design, c.package, a.source);
  } else if (a.mode == BufferApplyMode_ChangeColor) {
    a.source = modelOf(container, p.param1);
    if (a.source.bytes != 4) VEYRA_THROW(err::NotAvailable);
  }
  if (a.source.model && a.source.index == a.target.index) VEYRA_THROW(err::NotAvailable);
}

// The quick mask of the package (package 0's for the others), off when there is
// none or when it is the painted model.
void takeQuickMask(IPattern* design, IImageModelContainer* container, const ApplyCall& c, ApplyWork& a) {
  if (!c.para->useQuickMask) return;
  ComPtr<IImageModelContainer> owner(container);
  if (c.package != 0) {
    VEYRA_CHECK(design->GetImageModelContainer(0, owner.ReleaseAndGetAddressOf()), design);
    VEYRA_REQUIRE_IN(owner.Get());
  }
  ComPtr<IImageModel> model;
  short index = -1;
  VEYRA_CHECK(owner->GetQuickMask(model.ReleaseAndGetAddressOf(), &index), owner.Get());
  if (index < 0 || !model) return;
  if (c.package == 0 && index == a.target.index) return;
  a.quick.model = model;
  a.quick.index = index;
  VEYRA_CHECK(model->GetBytesPerPixel(&a.quick.bytes), model.Get());
  if (a.quick.bytes != 1) VEYRA_THROW(err::NotAvailable);
  // Its line is read while the target's (and the others') are held: never one of them.
  const bool samePackage = c.package == 0;
  if (samePackage && (index == a.source.index || index == a.protection.states.index)) VEYRA_THROW(err::NotAvailable);
  a.quickOn = true;
}

// Clone's alpha mask: the package's, read at the clone source; none when the container has
// none. The target's own column x is taken from the open line, never borrowed twice.
void takeAlphaMask(IImageModelContainer* container, ApplyWork& a) {
  ComPtr<IImageModel> model;
  short index = -1;
  VEYRA_CHECK(container->GetAlphaMask(model.ReleaseAndGetAddressOf(), &index), container);
  if (index < 0 || !model) return;
  int bytes = 0;
  VEYRA_CHECK(model->GetBytesPerPixel(&bytes), model.Get());
  if (bytes != 1) VEYRA_THROW(err::NotAvailable);
  // Read while the target's, the states' and the quick mask's lines are held.
  if (index == a.protection.states.index) VEYRA_THROW(err::NotAvailable);
  a.alphaMask.model = model;
  a.alphaMask.index = index;
  a.alphaMask.bytes = bytes;
}

}  // namespace

void checkApplyCall(const ApplyCall& c) {
  if (!knownMode(c.mode) || !knownIteration(c.iteration)) VEYRA_THROW(err::ValueOutsideKind);
  if (c.bufWidth <= 0 || c.bufHeight <= 0 || c.width <= 0 || c.height <= 0) VEYRA_THROW(err::ValueOutsideKind);
  if (c.bufX < 0 || c.bufX + c.width > c.bufWidth) VEYRA_THROW(err::ValueOutsideKind);
  if (c.bufY < 0 || c.bufY >= c.bufHeight) VEYRA_THROW(err::ValueOutsideKind);
  VEYRA_REQUIRE_IN(c.para);
}

HRESULT applyBlock(RepeaterEngine& e, const ApplyCall& c, ToolScratch& scratch, unsigned char* texture) {
  Block b;
  b.package = c.package;
  b.model = c.model;
  b.fileX = c.fileX;
  b.fileY = c.fileY;
  b.width = c.width;
  b.height = c.height;
  ApplyWork a;
  a.block = e.enter(b);
  if (a.block.m.isVirtual) return S_OK;
  IPattern* design = a.block.s.design.Get();
  // Held for the call: the container the block fetched stays alive whatever the cache does.
  const ComPtr<IImageModelContainer> container(a.block.container);
  a.target = modelOf(container.Get(), static_cast<int>(c.model));
  if (bytesPerPixelOf(a.target.type) == 0) return S_OK;  // no pixels this repeater knows
  if (bytesPerPixelOf(a.target.type) != a.target.bytes) VEYRA_THROW(err::PixelTypeRefused);
  if (!c.buffer && c.iteration != BufferApplyIteration_PreUndo && c.mode != BufferApplyMode_Finger)
    VEYRA_THROW(CVeyraException::NullPointer);
  _BufferApplyPara& p = *c.para;
  a.mode = c.mode;
  askShades(design, c.package, a.target);
  adjustForScreen(a, p);
  takeSecondModel(design, container.Get(), c, a);
  prepareProtection(design, container.Get(), c, a);
  // Painting from a line array is not offered: the call prepares and then paints nothing.
  if (c.fromLines) return E_NOTIMPL;
  if (c.iteration == BufferApplyIteration_PreUndo) {
    saveForTool(e, c, a, scratch);
    return S_OK;
  }
  // Tone transfer is offered for 8-bit and colour pixels only: a 12-bit side is refused
  // before any pixel changes.
  if (a.mode == BufferApplyMode_TransferTone && (a.target.bytes == 2 || a.source.bytes == 2)) return E_NOTIMPL;
  const bool towardBackground = a.mode == BufferApplyMode_Rubber || a.mode == BufferApplyMode_RubberInverted;
  if (towardBackground && a.target.bytes == 4) a.background = GetTrcBackgroundColor(design);
  takeQuickMask(design, container.Get(), c, a);
  a.texture = texture;
  if (isToolMode(a.mode)) {
    if (!prepareTool(e, c, a, scratch)) return S_OK;
    if (a.mode == BufferApplyMode_Finger) {
      paintFinger(e, c, a, scratch);
      return S_OK;
    }
    if (a.mode == BufferApplyMode_Clone && !a.quickOn) takeAlphaMask(container.Get(), a);
  }
  const bool erases = c.iteration == BufferApplyIteration_Last || c.iteration == BufferApplyIteration_Single;
  a.keep = !(a.mode == BufferApplyMode_TransferTone && p.param1 == 1 && erases);
  if (!modePaints(a)) return S_OK;
  paintColumns(c, a);
  return S_OK;
}

namespace {

ApplyCall callOf(void* buffer, int bufWidth, int bufHeight, int bufX, int bufY, unsigned short package,
                 unsigned int model, int fileX, int fileY, int width, int height, _EBufferApplyMode mode, void* para,
                 _EBufferApplyIteration iteration) {
  ApplyCall c;
  c.buffer = buffer;
  c.bufWidth = bufWidth;
  c.bufHeight = bufHeight;
  c.bufX = bufX;
  c.bufY = bufY;
  c.package = package;
  c.model = model;
  c.fileX = fileX;
  c.fileY = fileY;
  c.width = width;
  c.height = height;
  c.mode = mode;
  c.para = static_cast<_BufferApplyPara*>(para);
  c.iteration = iteration;
  return c;
}

}  // namespace

HRESULT CRepeater::ApplyBlockFromBuffer(void* u_pvBufArray, int u_inBufWidth, int u_inBufHeight, int u_inBufStartX,
                                        int u_inBufStartY, unsigned short u_usPackageNr, unsigned int u_uiModelIndex,
                                        int u_inFileStartX, int u_inFileStartY, int u_inWidth, int u_inHeight,
                                        _EBufferMode, _EBufferApplyMode u_eMode, void* u_pApplyPara,
                                        _EBufferApplyIteration u_eIteration) {
  return apply(__LINE__, callOf(u_pvBufArray, u_inBufWidth, u_inBufHeight, u_inBufStartX, u_inBufStartY, u_usPackageNr,
                                u_uiModelIndex, u_inFileStartX, u_inFileStartY, u_inWidth, u_inHeight, u_eMode,
                                u_pApplyPara, u_eIteration));
}

// Lines as the brush: the preparation runs (and its errors come back), the painting is not built.
HRESULT CRepeater::ApplyBlockFromLines(ILineData** u_ppLineArray, int u_inBufWidth, int u_inBufHeight,
                                       int u_inBufStartX, int u_inBufStartY, unsigned short u_usPackageNr,
                                       unsigned int u_uiModelIndex, int u_inFileStartX, int u_inFileStartY,
                                       int u_inWidth, int u_inHeight, _EBufferMode, _EBufferApplyMode u_eMode,
                                       void* u_pApplyPara, _EBufferApplyIteration u_eIteration) {
  ApplyCall c =
      callOf(u_ppLineArray, u_inBufWidth, u_inBufHeight, u_inBufStartX, u_inBufStartY, u_usPackageNr, u_uiModelIndex,
             u_inFileStartX, u_inFileStartY, u_inWidth, u_inHeight, u_eMode, u_pApplyPara, u_eIteration);
  c.fromLines = true;
  return apply(__LINE__, c);
}

}  // namespace veyra::repeater
