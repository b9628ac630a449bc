// The area filler: one instance per source pixel width (8-bit and 12-bit index tables, colour
// distance), a model fill into an 8-bit model and, on the colour instance, the magic selection
// of the rendered design into a mask file.
#include <cstring>
#include <new>
#include <type_traits>

#include "engines/lineops/frame/creation_record.h"
#include "engines/lineops/frame/engine_frame.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/memory_settings.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/out_param.h"
#include "planes_p.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"

namespace veyra::filler {

namespace {

// Byte budget for the source window of a rendered fill. Divided by the repeat's height it gives a
// number of columns, so tall designs get narrower windows.
constexpr std::int64_t kWindowBytes = 10485760;

// The width of a view tile from the memory settings; without one, a wide screen's.
std::int64_t viewTileWidth() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  ComPtr<IMemorySettings> memory;
  int w = -1, h = -1;
  // The result of the call is not looked at: w stays -1 when there are no settings or nothing is
  // written, and the default below applies. The height is asked for only because the call returns
  // both.
  if (settings && SUCCEEDED(settings.As(memory.ReleaseAndGetAddressOf())) && memory) memory->GetViewTileSize(&w, &h);
  return w > 0 ? w : 3840;
}

// The flood counts in 64 bits, while the pair takes int, hence the casts.
void setPair(ICoordPair* pair, double resX, double resY, std::int64_t x, std::int64_t y) {
  VEYRA_CHECK(pair->SetResX(resX), pair);
  VEYRA_CHECK(pair->SetResY(resY), pair);
  VEYRA_CHECK(pair->SetXFP(static_cast<int>(x)), pair);
  VEYRA_CHECK(pair->SetYFP(static_cast<int>(y)), pair);
}

int bytesOf(IImageModel* model) {
  int bytes = 0;
  VEYRA_CHECK(model->GetBytesPerPixel(&bytes), model);
  return bytes;
}

}  // namespace

// T is the source pixel: std::uint8_t and std::uint16_t hold colour indexes, std::uint32_t a
// colour. An Init call must come first, since it sets the pattern, repeat and bounds that both
// fills read; GetResult then tells how the last flood ended, separately from the HRESULT of the
// fill.
template <class T>
class Filler final : public lineops::EngineImpl<IFillerOperations> {
 public:
  using EngineImpl::EngineImpl;

  HRESULT InitFillInDefinedPatternZone(IPattern* u_pPattern, ICoordPair* u_pLowerLeft,
                                       ICoordPair* u_pUpperRight) override {
    InitFillInFullPattern(u_pPattern, 1);
    // The zone has to be set after the initialisation, which resets the bounds to unlimited.
    return SetFillSize(u_pLowerLeft, u_pUpperRight);
  }

  HRESULT InitFillInFullPattern(IPattern* u_pPattern, char u_boEditFiller) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_pPattern);
    // The flood asks for a cancel before each neighbour column it searches, so an old request
    // would end the next fill as aborted.
    clearCancel();
    ComPtr<IRawData> raw;
    VEYRA_CHECK(u_pPattern->GetRawData(raw.ReleaseAndGetAddressOf()), u_pPattern);
    VEYRA_REQUIRE_IN(raw.Get());
    unsigned int w = 0, h = 0;
    int drop = 0;
    VEYRA_CHECK(raw->GetWidthPixel(&w), raw.Get());
    VEYRA_CHECK(raw->GetHeightPixel(&h), raw.Get());
    VEYRA_CHECK(raw->GetDropKind(&repeat_.kind), raw.Get());
    VEYRA_CHECK(raw->GetDropPixel(1, &drop), raw.Get());
    VEYRA_CHECK(raw->GetResX(&resX_), raw.Get());
    VEYRA_CHECK(raw->GetResY(&resY_), raw.Get());
    VEYRA_CHECK(u_pPattern->GetCurrentPackage(&packageNr_), u_pPattern);
    // With the edit flag and a current package other than 0, the fill works on that package's
    // shape, so the shape's width and height take the place of the design's.
    if (u_boEditFiller && packageNr_ != 0) {
      ComPtr<IImageModelContainer> shape;
      VEYRA_CHECK(u_pPattern->GetImageModelContainer(packageNr_, shape.ReleaseAndGetAddressOf()), u_pPattern);
      VEYRA_REQUIRE_IN(shape.Get());
      VEYRA_CHECK(shape->GetShapeWidth(&w), shape.Get());
      VEYRA_CHECK(shape->GetShapeHeight(&h), shape.Get());
      // With a drop of 0 the fold shifts nothing, whatever drop kind was read above.
      drop = 0;
    }
    repeat_.W = w;
    repeat_.H = h;
    repeat_.drop = drop;
    // Set only after the reads have succeeded, so a first initialisation that fails leaves no
    // pattern and the fills refuse to run.
    pattern_ = u_pPattern;
    // With the first member false the limits are not applied: the flood may run past the repeat's
    // borders and ends at its own marks, which fold back into the same repeat.
    bounds_ = Bounds{false, 0, std::int64_t{w} - 1, 0, std::int64_t{h} - 1};
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT SetFillSize(ICoordPair* u_LowerLeft, ICoordPair* u_UpperRight) override {
    VEYRA_COM_TRY
    VEYRA_REQUIRE_IN(u_LowerLeft);
    VEYRA_REQUIRE_IN(u_UpperRight);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    VEYRA_CHECK(u_LowerLeft->GetXFP(&x0), u_LowerLeft);
    VEYRA_CHECK(u_LowerLeft->GetYFP(&y0), u_LowerLeft);
    VEYRA_CHECK(u_UpperRight->GetXFP(&x1), u_UpperRight);
    VEYRA_CHECK(u_UpperRight->GetYFP(&y1), u_UpperRight);
    // Both corners belong to the zone. A pair in the wrong order holds no pixel, so the flood then
    // marks nothing and still reports success.
    bounds_ = Bounds{true, x0, x1, y0, y1};
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  // Read by the colour instance only; the index instances choose through a table. The value stays
  // in force through later initialisations.
  HRESULT SetTolerance(long u_loValue) override {
    tolerance_ = u_loValue;
    return S_OK;
  }

  HRESULT GetResult(_EFillResult* u_peFillResult) override { return putOrPointer(u_peFillResult, result_); }

  // Marks the area around the centre in the destination and returns the corners of what was
  // marked. The corners are design coordinates and are not folded, so they can lie outside the
  // first repeat. The area is decided by a rule made from the source pixel under the seed.
  HRESULT Fill(ICoordPair* u_Center, IImageModel* u_pSrcModel, IImageModel* u_pDstModel, unsigned short u_usModelNr,
               unsigned short u_usPackageNr, long u_boContour, ICoordPair* u_pBottomLeft,
               ICoordPair* u_pTopRight) override {
    VEYRA_COM_TRY
    for (IUnknown* p :
         {static_cast<IUnknown*>(u_Center), static_cast<IUnknown*>(u_pSrcModel), static_cast<IUnknown*>(u_pDstModel),
          static_cast<IUnknown*>(u_pBottomLeft), static_cast<IUnknown*>(u_pTopRight)})
      VEYRA_REQUIRE_IN(p);
    requireInitialised();
    if (bytesOf(u_pDstModel) != 1 || bytesOf(u_pSrcModel) != int(sizeof(T)))
      VEYRA_THROW_TEXT(err::NotAvailable,
                       QStringLiteral("The fill marks into an 8-bit model from its own pixel size."));
    // Set before the work starts, so that an exception further down leaves an error and not the
    // result of an earlier fill.
    result_ = FillResult_Error;
    Pixel seed = seedOf(u_Center);
    Pixel offset;
    if (u_usPackageNr != 0) offset = shapeOffset(u_usPackageNr);
    // A shape's pixels count from its own corner: with an offset of (100, 50) the seed (130, 75)
    // becomes (30, 25). The offset is added again to the corners at the end.
    seed.x -= offset.x;
    seed.y -= offset.y;
    const bool secondary = u_usPackageNr != 0;
    ModelColumns src(u_pSrcModel, secondary, repeat_.H, sizeof(T), false);
    ModelColumns dst(u_pDstModel, secondary, repeat_.H, 1, true);
    // The seed may lie in any repeat, so it is folded into the tile before it serves as column and
    // row.
    const Pixel t = repeat_.tile(seed);
    const T value = reinterpret_cast<const T*>(src.column(t.x))[t.y];
    MatchRule rule;
    prepare(rule, value, u_boContour != 0, u_usModelNr, u_usPackageNr);
    ModelPlane<T> plane(repeat_, src, dst, rule);
    // The flood first sets the extent to the seed, so the corners are defined even when nothing
    // gets marked.
    Extent extent;
    run(plane, seed, extent);
    // Also reached after the flood ran out of memory, since run() turns that into a result; the
    // marks made until then are kept.
    dst.flush();
    src.flush();
    setPair(u_pBottomLeft, resX_, resY_, extent.minX + offset.x, extent.minY + offset.y);
    setPair(u_pTopRight, resX_, resY_, extent.maxX + offset.x, extent.maxY + offset.y);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

  HRESULT FillWithRendererInMMF(ICoordPair* u_Center, IBlockRenderer* u_pSrcRenderer, IMemMappedFile* u_pDstMappedFile,
                                ICoordPair* u_pBottomLeft, ICoordPair* u_pTopRight) override {
    VEYRA_COM_TRY
    for (IUnknown* p : {static_cast<IUnknown*>(u_Center), static_cast<IUnknown*>(u_pSrcRenderer),
                        static_cast<IUnknown*>(u_pDstMappedFile), static_cast<IUnknown*>(u_pBottomLeft),
                        static_cast<IUnknown*>(u_pTopRight)})
      VEYRA_REQUIRE_IN(p);
    requireInitialised();
    const Pixel seed = seedOf(u_Center);
    // The corners start at the seed, so the early returns below leave them defined.
    setPair(u_pBottomLeft, resX_, resY_, seed.x, seed.y);
    setPair(u_pTopRight, resX_, resY_, seed.x, seed.y);
    // An index instance returns S_OK with this value as its result, so callers have to ask
    // GetResult as well.
    result_ = FillResult_Error;
    // Only colours are rendered: the index instances mark nothing.
    if constexpr (!std::is_same_v<T, std::uint32_t>) return S_OK;
    requireMaskSize(u_pDstMappedFile);
    MatchRule rule;
    // As many columns as the budget holds of rendered colours (the window keeps a byte of
    // each, the strips it is rendered in the colours).
    const std::int64_t renderWidth =
        std::min(std::max<std::int64_t>(kWindowBytes / (4 * repeat_.H), 3), viewTileWidth());
    // For a height of 4096 the budget gives 10485760 / 16384 = 640 columns to render at a time, if
    // the view tile is not narrower, and 2560 columns for the window. Neither budget share goes
    // below 3 columns.
    RenderedPlane plane(repeat_, u_pSrcRenderer, u_pDstMappedFile, rule, renderWidth,
                        std::max<std::int64_t>(kWindowBytes / repeat_.H, 3));
    const unsigned int colour = plane.colour(seed);
    if (colour == 0xFFFFFFFFu) {
      result_ = FillResult_Aborted;  // no colour at the seed
      return S_OK;
    }
    // The rule gets its colour only now because the seed's colour is read through the plane, which
    // already needs the rule. It must be set before the flood starts.
    rule.colour(colour, tolerance_);
    Extent extent;
    run(plane, seed, extent);
    setPair(u_pBottomLeft, resX_, resY_, extent.minX, extent.minY);
    setPair(u_pTopRight, resX_, resY_, extent.maxX, extent.maxY);
    return S_OK;
    VEYRA_COM_CATCH(errors())
  }

 private:
  void requireInitialised() const {
    // Width and height are divisors in the fold, and the height also divides the window budget, so
    // zero must not get past this check.
    if (!pattern_ || repeat_.W <= 0 || repeat_.H <= 0)
      VEYRA_THROW_TEXT(err::NoSource, QStringLiteral("The filler was not initialised with a design."));
  }
  static Pixel seedOf(ICoordPair* centre) {
    int x = 0, y = 0;
    VEYRA_CHECK(centre->GetXFP(&x), centre);
    VEYRA_CHECK(centre->GetYFP(&y), centre);
    return {x, y};
  }
  Pixel shapeOffset(unsigned short package) const {
    ComPtr<IImageModelContainer> shape;
    VEYRA_CHECK(pattern_->GetImageModelContainer(package, shape.ReleaseAndGetAddressOf()), pattern_.Get());
    VEYRA_REQUIRE_IN(shape.Get());
    unsigned int x = 0, y = 0;
    VEYRA_CHECK(shape->GetShapeOffsetX(&x), shape.Get());
    VEYRA_CHECK(shape->GetShapeOffsetY(&y), shape.Get());
    return {x, y};
  }
  // A mask file must hold the whole repeat: its last column is mapped once before the fill.
  void requireMaskSize(IMemMappedFile* mask) const {
    // The mask has one byte per pixel, column after column. With W = 100, H = 300 and pages of
    // 4096 bytes, the last column starts at 29700, the view at 28672, and its length is 1328,
    // which ends exactly at 30000 = W * H.
    const std::uint64_t last = std::uint64_t(repeat_.W - 1) * std::uint64_t(repeat_.H);
    static const auto granularity = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    // A view has to start on a page boundary, so the offset is rounded down and the length grows
    // by the difference.
    const std::uint64_t start = last / granularity * granularity;
    const bool mapped =
        mask->MapViewOfFile(FILE_MAP_WRITE, start, static_cast<unsigned long>(last - start + repeat_.H));
    // The view only tests the size and is given up at once, before the refusal is thrown.
    mask->UnmapViewOfFile();
    if (!mapped) VEYRA_THROW_TEXT(err::NotAvailable, QStringLiteral("The mask file is smaller than the repeat."));
  }

  // A flood that runs out of memory ends with the error result and what it marked.
  template <class Plane>
  void run(Plane& plane, Pixel seed, Extent& extent) {
    try {
      result_ = flood(plane, seed, bounds_, extent);
    } catch (...) {
      // Any other exception goes on to the calling method, whose catch turns it into its HRESULT.
      // The extent keeps what the flood had reached.
      if (caughtHresult() != E_OUTOFMEMORY) throw;
      result_ = FillResult_Error;
    }
  }

  // The index instances fill the zero area from a zero seed (or for the contour), else the
  // painted area of any index; a shown protection of the screen decides for its shades.
  void prepare(MatchRule& rule, T seed, bool contour, unsigned short model, unsigned short package) {
    if constexpr (std::is_same_v<T, std::uint32_t>) {
      rule.colour(seed, tolerance_);
    } else {
      const std::size_t n = sizeof(T) == 1 ? 256 : 4096;
      const bool zero = seed == 0 || contour;
      // A seed of index 7 without contour gives 0 for index 0 and 1 for the rest, so the fill
      // crosses into other painted indexes. A zero seed, or the contour, gives the reverse.
      std::vector<unsigned char> table(n, zero ? 0 : 1);
      table[0] = zero ? 1 : 0;
      // Has to follow the basic table, whose entries it overwrites, and precede the move into the
      // rule.
      applyProtection(table, model, package);
      rule.indexTable(std::move(table));
    }
  }
  // Without screen information, a screen at this position or a shown protection, the table stays
  // as it is. Once the screen is known, a failing call is an error and throws.
  void applyProtection(std::vector<unsigned char>& table, unsigned short model, unsigned short package) {
    ComPtr<IScreenInfoHeader> header;
    ComPtr<IScreenInfo> screens;
    if (FAILED(pattern_->GetScreenInfoHeader(header.ReleaseAndGetAddressOf())) || !header ||
        FAILED(pattern_->GetScreenInfo(screens.ReleaseAndGetAddressOf())) || !screens)
      return;
    short screen = -1;
    char shown = 0;
    if (FAILED(header->GetScreenNrFromPosition(model, package, &screen)) || screen < 0) return;
    VEYRA_CHECK(screens->GetShowProtect(static_cast<unsigned short>(screen), &shown), screens.Get());
    if (!shown) return;
    int size = 0;
    char* flags = nullptr;
    VEYRA_CHECK(screens->GetProtect(static_cast<unsigned short>(screen), 1, &size, &flags), screens.Get());
    // The flags replace the choice made from the seed, index 0 included: flags 0, 1, 0 turn the
    // first three entries into 1, 0, 1. Indexes beyond the flags keep their entry, and flags
    // beyond the table are ignored.
    for (int i = 0; i < size && std::size_t(i) < table.size(); ++i) table[std::size_t(i)] = flags[i] ? 0 : 1;
    // The array was allocated for the caller, who has to free it.
    CoTaskMemFree(flags);
  }

  ComPtr<IPattern> pattern_;
  // Size and drop of the design, or of the current shape when the edit filler was initialised on
  // one.
  Repeat repeat_;
  Bounds bounds_;
  // Resolution of the design, given to the corner pairs the fills return.
  double resX_ = 1.0, resY_ = 1.0;
  unsigned short packageNr_ = 0;
  long tolerance_ = 0;
  _EFillResult result_ = FillResult_Success;
};

class CFillerOperations : public lineops::EngineComponent<CFillerOperations> {
 public:
  static constexpr bool locked = false;
  // The first integer of the creation record picks the pixel type for the life of the instance: 1
  // and 2 give 8-bit indexes, 3 and 4 indexes held in 16 bits, 5 and 6 colours. Another value
  // creates nothing and throws.
  std::unique_ptr<lineops::EngineImplBase> makeImpl(const unsigned char* record, unsigned int bytes) {
    switch (lineops::recordInt(record, bytes, 0)) {
      case 1:
      case 2: return std::make_unique<Filler<std::uint8_t>>(owner());
      case 3:
      case 4: return std::make_unique<Filler<std::uint16_t>>(owner());
      case 5:
      case 6: return std::make_unique<Filler<std::uint32_t>>(owner());
      default: VEYRA_THROW(CVeyraException::Unexpected);
    }
  }
};

}  // namespace veyra::filler

using veyra::filler::CFillerOperations;
VEYRA_REGISTER_CLASS(CFillerOperations, "{9A4C2E72-3B58-4D0F-8E96-5F1B7D20C3A8}", "Filler.FillerOperations.1",
                     "Filler.FillerOperations", "")
