// The repeater's shared part: design and package access, line tools, delivery into
// buffers.
#include "repeater_engine_p.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engines/lineops/frame/engine_create.h"
#include "engines/repeater/buffer_ring_p.h"
#include "framework/error_numbers.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/qv_error.h"
#include "framework/veyra_exception.h"

namespace veyra::repeater {

namespace fw = veyra::framework::err;

Repeat readRepeat(IRawData* raw) {
  Repeat r;
  double dropMm = 0;
  int dropPixel = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&r.W), raw);
  VEYRA_CHECK(raw->GetHeightPixel(&r.H), raw);
  VEYRA_CHECK(raw->GetDropmm(&dropMm), raw);
  VEYRA_CHECK(raw->GetDropPixel(1, &dropPixel), raw);
  VEYRA_CHECK(raw->GetResY(&r.resY), raw);
  r.D = dropMm * r.resY;
  r.dropPixel1 = dropPixel;
  return r;
}

namespace {

int pairIndex(_EPixmapType t) { return bytesPerPixelOf(t) == 1 ? 1 : bytesPerPixelOf(t) == 2 ? 2 : 0; }

}  // namespace

RepeaterEngine::RepeaterEngine() {
  constexpr int types[6] = {6, 2, 4, 5, 1, 3};
  for (int i = 0; i < 6; ++i)
    scalers_[i] = lineops::createEngine<ILineScaler>(CLSID_LineScaler, {LineScalerMode_Scale, types[i]});
  constexpr int bytes[3] = {4, 1, 2};
  for (int i = 0; i < 3; ++i) {
    ComPtr<IQueryLine> set = lineops::createLineSet(bytes[i], 2);
    VEYRA_CHECK(set.As(pair0_[i].ReleaseAndGetAddressOf()), set.Get());
    VEYRA_CHECK(set->QueryLine(pair1_[i].ReleaseAndGetAddressOf(), 1), set.Get());
  }
  copier_ = lineops::createEngine<ILineCopier>(CLSID_LineCopier, {PixmapType_TrCExpanded});
}

RepeaterEngine::~RepeaterEngine() = default;

void RepeaterEngine::attach(IPattern* design, IRawData* raw) {
  design_ = design;
  repeat_ = readRepeat(raw);
  rereadBackground();
}

void RepeaterEngine::detach() {
  releaseCache();
  design_.Reset();
}

void RepeaterEngine::releaseCache() {
  cached_.Reset();
  cachedPackage_ = -1;
}

void RepeaterEngine::rereadRepeat() {
  ComPtr<IRawData> raw;
  IPattern* d = requireDesign();
  VEYRA_CHECK(d->GetRawData(raw.ReleaseAndGetAddressOf()), d);
  if (!raw) VEYRA_THROW(fw::NullPointer);
  repeat_ = readRepeat(raw.Get());
}

void RepeaterEngine::clearBackground() {
  bkgPackage_ = -1;
  bkg_ = Repeat{};
}

void RepeaterEngine::rereadBackground() {
  clearBackground();
  IPattern* d = requireDesign();
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), d);
  if (!header) return;  // a design without packages yet has no background structure
  short package = -1;
  VEYRA_CHECK(header->GetPackageNrForBkgStructure(&package), header.Get());
  if (package == -1) return;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(header->GetBkgStructRawData(raw.ReleaseAndGetAddressOf()), header.Get());
  if (!raw) VEYRA_THROW(fw::NullPointer);
  bkg_ = readRepeat(raw.Get());
  bkgPackage_ = package;
}

IPattern* RepeaterEngine::requireDesign() {
  if (!design_) VEYRA_THROW(fw::NullPointer);
  return design_.Get();
}

IImageModelContainer* RepeaterEngine::container(unsigned short package) {
  IPattern* d = requireDesign();
  if (cached_ && static_cast<unsigned short>(cachedPackage_) == package) return cached_.Get();
  releaseCache();
  ComPtr<IImageModelContainer> c;
  VEYRA_CHECK(d->GetImageModelContainer(package, c.ReleaseAndGetAddressOf()), d);
  if (!c) VEYRA_THROW(fw::NullPointer);
  cached_ = c;
  cachedPackage_ = static_cast<short>(package);
  return cached_.Get();
}

ModelInfo RepeaterEngine::modelOf(const Block& b) {
  IImageModelContainer* c = container(b.package);
  ModelInfo m;
  VEYRA_CHECK(c->GetImageModel(m.model.ReleaseAndGetAddressOf(), static_cast<unsigned short>(b.model)), c);
  if (!m.model) VEYRA_THROW(fw::NullPointer);
  char isVirtual = 0;
  VEYRA_CHECK(m.model->GetBytesPerPixel(&m.bytesPerPixel), m.model.Get());
  VEYRA_CHECK(m.model->GetPixmapType(&m.type), m.model.Get());
  VEYRA_CHECK(m.model->GetVirtualProperty(&isVirtual), m.model.Get());
  m.isVirtual = isVirtual != 0;
  return m;
}

void RepeaterEngine::selectLineTools(_EPixmapType type, bool compressed) {
  VEYRA_CHECK(copier_->SetCompressed(compressed ? 1 : 0), copier_.Get());
  if (bytesPerPixelOf(type) == 0) return;
  const int pair = pairIndex(type);
  // Scaler order 6, 2, 4, 5, 1, 3: expanded types first, compressed three on.
  const int widthSlot = pair == 0 ? 0 : pair == 1 ? 1 : 2;
  scaler_ = scalers_[static_cast<std::size_t>(widthSlot + (compressed ? 3 : 0))];
  blank_ = pair0_[static_cast<std::size_t>(pair)];
  scaled_ = pair1_[static_cast<std::size_t>(pair)];
}

void RepeaterEngine::setLineRange(ILineData* line, std::int64_t start, std::int64_t height, unsigned int colour,
                                  bool optimize, _EPixmapType type) {
  try {
    _EPixmapType current = PixmapType_None;
    if (setter_ && (FAILED(setter_->GetPixmapType(&current)) || current != type)) setter_.Reset();
    if (!setter_) setter_ = lineops::createEngine<ILineSetter>(CLSID_LineSetter, {type});
    VEYRA_CHECK(
        setter_->Do(line, static_cast<int>(start), static_cast<int>(start + height - 1), colour, optimize ? 1 : 0),
        setter_.Get());
  } catch (...) {
    veyra::rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__, fw::Unexpected);
  }
}

void RepeaterEngine::deliverToBuffer(const Block& b, const ModelInfo& m, std::int64_t c, std::int64_t bufY0) {
  VEYRA_CHECK(scaled_->Uncompress(), scaled_.Get());
  void* pixels = nullptr;
  VEYRA_CHECK(scaled_->GetLine(&pixels), scaled_.Get());
  const BufferShape shape{b.buffer, b.bufWidth, b.bufHeight, b.mode, m.bytesPerPixel};
  forEachRingRun(b.height, b.bufHeight, bufY0, [&](std::int64_t p, std::int64_t y, std::int64_t n) {
    copyPixelsToBuffer(pixels, p, shape, c, y, n);
  });
}

void RepeaterEngine::fillVirtual(const Block& b, const ModelInfo& m) {
  if (!b.buffer || m.bytesPerPixel != 1) return;
  auto* buf = static_cast<unsigned char*>(b.buffer);
  const std::int64_t c0 = std::max<std::int64_t>(b.bufX, 0), c1 = std::min(b.bufX + b.width, b.bufWidth);
  const std::int64_t r0 = std::max<std::int64_t>(b.bufY, 0), r1 = std::min(b.bufY + b.height, b.bufHeight);
  if (c0 >= c1) return;
  for (std::int64_t r = r0; r < r1; ++r) std::memset(buf + r * b.bufWidth + c0, 0, static_cast<std::size_t>(c1 - c0));
}

void RepeaterEngine::checkSizes(const Block& b) {
  if (!(b.zx > 0) || !(b.zy > 0) || !std::isfinite(b.zx) || !std::isfinite(b.zy)) VEYRA_THROW(fw::Unexpected);
}

}  // namespace veyra::repeater
