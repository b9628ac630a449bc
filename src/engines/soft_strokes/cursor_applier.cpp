// The cursor applier's kinds. The scaled kinds sample the process's paint cursor (a brush
// of the zone mover's maximum size) at the dab's scaled size; the fixed-size kind stamps a
// brush of its own whole. 32-bit pixels combine B, G and R each with the 8-bit brush
// value and keep alpha.
#include "cursor_applier_p.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engines/lineops/frame/creation_record.h"
#include "error_numbers.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/brushlet_mgr.h"
#include "framework/interfaces/cursor_creator.h"
#include "pinned_area.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"

namespace veyra::soft_strokes {

namespace {

// For 32-bit pixels op.blend is a packed colour, and each channel gets its own byte of it while
// sharing the brush value s. With blend 0x00FF8000 the channels at bits 0, 8 and 16 blend towards
// 0x00, 0x80 and 0xFF. The copy of op keeps the packed colour intact for the next channel.
template <class T>
T combinePixel(const DabOp& op, int s, T d) {
  if constexpr (sizeof(T) == 4) {
    std::uint32_t out = d & 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
      DabOp channel = op;
      channel.blend = (static_cast<std::uint32_t>(op.blend) >> (8 * c)) & 0xFF;
      const int v = channel(s, static_cast<int>((d >> (8 * c)) & 0xFF));
      out |= (static_cast<std::uint32_t>(v) & 0xFF) << (8 * c);
    }
    return static_cast<T>(out);
  } else {
    return static_cast<T>(op(s, d));
  }
}

// T: the pixel; the brush is 8-bit except for 16-bit pixels.
template <class T>
class Applier : public lineops::EngineImpl<ICursorApplier, IZoneMoverCB> {
  using Brush = std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>;

 public:
  Applier(const lineops::EngineOwner& owner, int kind) : EngineImpl(owner) {
    op_.kind = kind;
    op_.shift = sizeof(T) == 2 ? 8 : 0;
    op_.blend = static_cast<int>(static_cast<T>(255));
    // The result is not tested here, so manager_ may stay null; fetchBrush checks it when a brush
    // is first needed.
    DllGetBrushletMgr(manager_.ReleaseAndGetAddressOf());
  }

  HRESULT SetBlendColor(unsigned int u_uiBlendColor) override {
    // The colour is cut to the pixel's width. A 32-bit colour with its top bit set becomes a
    // negative int, which is why combinePixel casts it back to unsigned before shifting.
    if (usesBlend()) op_.blend = static_cast<int>(static_cast<T>(u_uiBlendColor));
    return S_OK;
  }
  HRESULT SetIntensity(unsigned int u_uiIntensity) override {
    // DabOp reads intensity for these three kinds alone; for the others the call succeeds and
    // changes nothing. The clamp to 255 keeps intensity + 1 within 256, the divisor of the >> 8.
    if (usesBlend() || op_.kind == CursorApplierKind_PressureMax)
      op_.intensity = static_cast<int>(std::min(u_uiIntensity, 255u));
    return S_OK;
  }
  HRESULT SetSprayDotParameter(unsigned int, unsigned int, unsigned int, unsigned int, _EAirBrushMode,
                               _ESprayPatternMode) override {
    return S_OK;
  }
  HRESULT SetFixSizeCursor(unsigned int u_uiWidth, unsigned int u_uiHeight, unsigned int u_uiCenterSize,
                           unsigned int u_uiInnerDensity, unsigned int u_uiOuterDensity, _ESoftType u_eSoftType,
                           _EBodyType u_eBodyType) override {
    // Only the fixed-size kind is given its cursor here; the other kinds make their brushes
    // themselves.
    if (op_.kind != CursorApplierKind_FixSizeMax) return E_NOTIMPL;
    VEYRA_COM_TRY
    if (brush_ && u_eBodyType == fixBody_) return S_OK;
    auto creator = createInstance<ICursorCreator>(CLSID_CursorCreator);
    ComPtr<IArea> area;
    VEYRA_CHECK(creator->CreateCursorArea(u_uiWidth, u_uiHeight, u_uiCenterSize, u_uiInnerDensity, u_uiOuterDensity,
                                          u_eSoftType, u_eBodyType, static_cast<int>(sizeof(Brush)),
                                          area.ReleaseAndGetAddressOf()),
                creator.Get());
    // fixBody_ changes only once takeBrush has succeeded, so after a failure it still describes
    // the brush that is kept.
    takeBrush(std::move(area));
    fixBody_ = u_eBodyType;
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  // Maps each pixel of the scaled dab back to one brush pixel (nearest sample, no filtering) and
  // combines it into the zone, skipping what falls outside. Brush and zone both store whole
  // columns one after another. The method returns nothing, so failures leave it as exceptions
  // rather than as an HRESULT.
  void ApplyCursorToZoneBuffer(void* u_ppvBuffer, int inOffsetXInZoneBuffer, int inOffsetYInZoneBuffer,
                               unsigned int u_uiZoneBufferWidthFP, unsigned int u_uiZoneBufferHeightFP,
                               unsigned int u_uiScaledCursorWidth, unsigned int u_uiScaledCursorHeight,
                               unsigned int u_uiMaxCursorWidth, unsigned int u_uiMaxCursorHeight,
                               unsigned short u_usPressure, char) override {
    VEYRA_REQUIRE_IN(u_ppvBuffer);
    const bool fixed = op_.kind == CursorApplierKind_FixSizeMax;
    if (!fixed && !brush_) fetchBrush();
    if (!brush_) return;  // the fixed-size kind before its brush is set
    // The brush must be the call's maximum size, or sampling would index past its end.
    if (brushW_ != u_uiMaxCursorWidth || brushH_ != u_uiMaxCursorHeight) VEYRA_THROW(err::NotAvailable);
    const unsigned int w = fixed ? brushW_ : u_uiScaledCursorWidth;
    const unsigned int h = fixed ? brushH_ : u_uiScaledCursorHeight;
    // Zero sizes must leave before the divisions below and before brushH_ - 1 and brushW_ - 1,
    // which would wrap around.
    if (w == 0 || h == 0 || brushW_ == 0 || brushH_ == 0) return;
    DabOp op = op_;
    // Pressure goes into a copy, so one dab's pressure does not stay behind in op_.
    op.pressure = std::min<int>(u_usPressure, 1023);
    const PinnedArea pinned(brush_.Get());
    const auto* brush = static_cast<const Brush*>(pinned.data());
    auto* zone = static_cast<T*>(u_ppvBuffer);
    rows_.resize(h);
    const std::uint64_t rowStep = static_cast<std::uint64_t>(brushH_);
    // Half a sampling step, which moves each sample towards the middle of the brush rows it stands
    // for. A brush 100 high drawn 25 high has a step of 4 and hy = 2, so rows_ becomes 2, 6, 10 up
    // to 98. At full size or larger hy is 0.
    const unsigned int hy = static_cast<unsigned int>(std::trunc(1.0 / (static_cast<double>(h) / brushH_))) >> 1;
    for (unsigned int j = 0; j < h; ++j)
      rows_[j] = static_cast<unsigned int>(std::min<std::uint64_t>(j * rowStep / h + hy, brushH_ - 1));
    const double e = static_cast<double>(w) / brushW_;
    const unsigned int hx = static_cast<unsigned int>(std::trunc(1.0 / e)) >> 1;
    for (unsigned int i = 0; i < w; ++i) {
      // The sum is made in 64 bits so that a large offset cannot overflow. With an offset of -3
      // the first three columns are skipped and the fourth lands in zone column 0.
      const std::int64_t zx = static_cast<std::int64_t>(inOffsetXInZoneBuffer) + i;
      if (zx < 0 || zx >= u_uiZoneBufferWidthFP) continue;
      // Columns follow the same scheme as rows_ but through double division: a brush 6 wide drawn
      // 3 wide has e = 0.5 and hx = 1 and samples columns 1, 3 and 5. The minimum keeps the added
      // half step inside the brush.
      const auto col = std::min<std::uint64_t>(static_cast<std::uint64_t>(std::trunc(i / e)) + hx, brushW_ - 1);
      const Brush* src = brush + col * brushH_;
      T* dst = zone + static_cast<std::uint64_t>(zx) * u_uiZoneBufferHeightFP;
      for (unsigned int j = 0; j < h; ++j) {
        const std::int64_t zy = static_cast<std::int64_t>(inOffsetYInZoneBuffer) + j;
        if (zy < 0 || zy >= u_uiZoneBufferHeightFP) continue;
        dst[zy] = combinePixel<T>(op, src[rows_[j]], dst[zy]);
      }
    }
  }

 private:
  bool usesBlend() const { return op_.kind == CursorApplierKind_Blend || op_.kind == CursorApplierKind_PressureBlend; }

  void fetchBrush() {
    // A process without the program's start-up publishes no manager.
    if (!manager_) VEYRA_THROW(CVeyraException::NullPointer);
    ComPtr<IArea> area;
    // 8-bit and 32-bit pixels both take the 8-bit cursor; 16-bit pixels take the 12-bit one,
    // matching Brush.
    const auto type = sizeof(T) == 2 ? PixmapType_L12Expanded : PixmapType_L08Expanded;
    VEYRA_CHECK(manager_->GetCursorArea(type, area.ReleaseAndGetAddressOf()), manager_.Get());
    takeBrush(std::move(area));
  }

  void takeBrush(ComPtr<IArea> area) {
    unsigned int w = 0, h = 0;
    _EPixmapType type = PixmapType_None;
    VEYRA_CHECK(area->GetWidthPixel(&w), area.Get());
    VEYRA_CHECK(area->GetHeightPixel(&h), area.Get());
    VEYRA_CHECK(area->GetPixmapType(&type), area.Get());
    // ApplyCursorToZoneBuffer reads the area's memory as Brush values, so another pixel size would
    // be misread. The members are assigned after all checks, and a rejected area leaves the
    // previous brush in place.
    if (::bytesPerPixelOf(type) != static_cast<int>(sizeof(Brush))) VEYRA_THROW(err::NotAvailable);
    brush_ = std::move(area);
    brushW_ = w;
    brushH_ = h;
  }

  DabOp op_;
  ComPtr<IBrushletMgr> manager_;
  ComPtr<IArea> brush_;
  unsigned int brushW_ = 0, brushH_ = 0;
  _EBodyType fixBody_ = BodyType_Box;
  // Source row for each dab row, rebuilt by every dab; a member so that its storage is reused.
  std::vector<unsigned int> rows_;
};

}  // namespace

// Reads the pixel type from the record's first integer and the kind from its second, and rejects
// unknown values before any engine is built.
std::unique_ptr<lineops::EngineImplBase> CCursorApplier::makeImpl(const unsigned char* record, unsigned int bytes) {
  const auto type = static_cast<_EPixmapType>(lineops::recordInt(record, bytes, 0));
  const int kind = lineops::recordInt(record, bytes, 1);
  switch (kind) {
    case CursorApplierKind_Min:
    case CursorApplierKind_Max:
    case CursorApplierKind_Blend:
    case CursorApplierKind_PressureBlend:
    case CursorApplierKind_PressureMax:
    case CursorApplierKind_Spray:
    case CursorApplierKind_FixSizeMax: break;
    default: VEYRA_THROW(err::NotAvailable);
  }
  if (type < PixmapType_L08Compressed || type > PixmapType_TrCExpanded) VEYRA_THROW(err::NotAvailable);
  // Spray has an engine of its own, so Applier is not built with that kind.
  if (kind == CursorApplierKind_Spray) return makeSprayApplier(owner(), ::bytesPerPixelOf(type));
  switch (::bytesPerPixelOf(type)) {
    case 1: return std::make_unique<Applier<std::uint8_t>>(owner(), kind);
    case 2: return std::make_unique<Applier<std::uint16_t>>(owner(), kind);
    default: return std::make_unique<Applier<std::uint32_t>>(owner(), kind);
  }
}

}  // namespace veyra::soft_strokes

using veyra::soft_strokes::CCursorApplier;
VEYRA_REGISTER_CLASS(CCursorApplier, "{8A344668-2FCD-4F47-A6EC-468C2857ED5D}", "Zonecraft.CursorApplier.1",
                     "Zonecraft.CursorApplier", "")
