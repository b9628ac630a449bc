// The plate relief on real areas: the exponential shoulder of 8-bit and 12-bit elements, the
// round stamp, and the tiles and parameters that would read outside the buffers.
#include <gtest/gtest.h>

#include <vector>

#include "framework/interfaces/area.h"
#include "framework/interfaces/flexo2_applier.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"

namespace flexo_relief_test {

namespace {

// Creates the applier object, runs Create with one strategy and pixel type, then asks the same
// object for its screening interface. The creation code goes out through `created` if the caller
// wants it, because an empty result alone doesn't tell a failed Create from one that succeeded
// without a strategy.
ComPtr<IFlexo2Applier> relief(int strategy, int pixelType, HRESULT* created = nullptr) {
  ComPtr<IVeyraCreate> object = createInstance<IVeyraCreate>(CLSID_Flexo2Applier);
  EXPECT_TRUE(object);
  _Flexo2ApplierCreateInfo info{strategy, pixelType};
  const HRESULT hr = object->Create(reinterpret_cast<unsigned char*>(&info), sizeof info);
  if (created) *created = hr;
  ComPtr<IFlexo2Applier> r;
  // The result is left unchecked: r stays empty when the object has no strategy to answer with,
  // and callers test the pointer itself.
  object->QueryInterface(iid_of<IFlexo2Applier>(), reinterpret_cast<void**>(r.ReleaseAndGetAddressOf()));
  return r;
}

// An area of w lines of h pixels of `bytes` bytes each, with its pixels as a vector.
template <class T>
struct Tile {
  ComPtr<IArea> area;
  unsigned int w, h;
  Tile(unsigned int width, unsigned int height) : w(width), h(height) {
    ComPtr<IVeyraCreate> make = createInstance<IVeyraCreate>(CLSID_Area);
    _AreaCreateInfo info{w, h, sizeof(T)};
    EXPECT_EQ(make->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), S_OK);
    make.As(area.ReleaseAndGetAddressOf());
    set(std::vector<T>(std::size_t{w} * h, 0));
  }
  // Copies straight into the area's raw buffer, between the get and the release of its pointer.
  // Nothing checks the length, so the vector must hold no more than w * h pixels.
  void set(const std::vector<T>& pixels) {
    void* p = nullptr;
    area->GetRawBufferPointer(&p);
    std::copy(pixels.begin(), pixels.end(), static_cast<T*>(p));
    area->ReleaseRawBuffer();
  }
  // The pixels are copied out before the buffer is released, so the returned vector stays valid
  // whatever later happens to the area.
  std::vector<T> get() const {
    void* p = nullptr;
    area->GetRawBufferPointer(&p);
    std::vector<T> out(static_cast<T*>(p), static_cast<T*>(p) + std::size_t{w} * h);
    area->ReleaseRawBuffer();
    return out;
  }
};

// A square element of `top` in the middle of an n x n tile.
template <class T>
std::vector<T> element(unsigned int n, unsigned int side, T top) {
  std::vector<T> p(std::size_t{n} * n, 0);
  // Centres the square: n = 21 and side = 3 give a = 9, so lines and pixels 9 to 11 are set round
  // the centre 10. side must not exceed n, since the unsigned difference would wrap.
  const unsigned int a = (n - side) / 2;
  for (unsigned int x = a; x < a + side; ++x)
    for (unsigned int y = a; y < a + side; ++y) p[x * n + y] = top;
  return p;
}

TEST(FlexoRelief, CreateChoosesAStrategyOrNoneOrRefusesThePixelType) {
  HRESULT hr = E_FAIL;
  // Strategy 0 with this pixel type and strategy 7 with an 8-bit type both create successfully,
  // yet yield no applier. Both the code and the empty pointer are therefore checked.
  EXPECT_FALSE(relief(0, PixmapType_TrCExpanded, &hr));
  EXPECT_EQ(hr, S_OK);
  EXPECT_FALSE(relief(7, PixmapType_L08Expanded, &hr));
  EXPECT_EQ(hr, S_OK);
  ComPtr<IVeyraCreate> object = createInstance<IVeyraCreate>(CLSID_Flexo2Applier);
  // Pixel type 9 is a real failure, unlike the two cases above: Create returns E_FAIL and the
  // object keeps error 4330, which is read back through its IQVError interface.
  _Flexo2ApplierCreateInfo info{0, 9};
  EXPECT_EQ(object->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), E_FAIL);
  ComPtr<IQVError> errors;
  object.As(errors.ReleaseAndGetAddressOf());
  int n = 0;
  errors->GetError(&n);
  EXPECT_EQ(n, 4330);
  EXPECT_EQ(object->Create(reinterpret_cast<unsigned char*>(&info), 4), E_INVALIDARG) << "half a record";
  // The exponential strategy answers E_NOTIMPL for raw buffers even with null arguments, so only
  // the round strategy is driven through FrameUpBuffer in the tests below.
  EXPECT_EQ(relief(0, PixmapType_L08Expanded)->FrameUpBuffer(nullptr, nullptr, 0, 0, nullptr), E_NOTIMPL);
}

TEST(FlexoRelief, TheExponentialShoulderFallsOffFromEveryElement) {
  for (int type : {PixmapType_L08Expanded, PixmapType_L12Expanded}) {
    const bool wide = type == PixmapType_L12Expanded;
    const unsigned int n = 21;
    // A generic lambda, so that the type of `top` picks the pixel type of the tiles: unsigned char
    // for the 8-bit run, unsigned short for the 12-bit one. The casts at the calls below decide
    // this.
    auto run = [&](auto top) {
      using T = decltype(top);
      Tile<T> src(n, n), dst(n, n);
      src.set(element<T>(n, 3, top));
      EXPECT_EQ(relief(0, type)->FrameUp(src.area.Get(), dst.area.Get(), 4, 0, 0.9, 0, 0, 0), S_OK);
      const std::vector<T> out = dst.get();
      // Along the middle line, from the element's edge outwards.
      std::vector<int> shoulder;
      // The element covers pixels 9 to 11, so y = 12 is the first pixel outside it and y = 17 the
      // sixth. With a size of 4 the last of them must already be on the floor.
      for (unsigned int y = 12; y < 18; ++y) shoulder.push_back(out[10 * n + y]);
      EXPECT_EQ(out[10 * n + 10], top) << "the element keeps its top";
      // The bound is integer arithmetic at 0.8 of the top, 204 for 255 and 3276 for 4095, which
      // leaves room below the 0.9 passed to FrameUp.
      EXPECT_GT(shoulder[0], top * 8 / 10) << "the first step near 0.9 of the top, 12-bit " << wide;
      for (std::size_t i = 1; i < shoulder.size(); ++i) EXPECT_LE(shoulder[i], shoulder[i - 1]) << i;
      EXPECT_EQ(shoulder.back(), 0) << "the floor beyond the slope";
    };
    if (wide)
      run(static_cast<unsigned short>(4095));
    else
      run(static_cast<unsigned char>(255));
  }
}

TEST(FlexoRelief, AnExponentialReliefWithoutElementsOrDistortionCopiesTheSource) {
  // dst starts at zero, so equality with the grey source shows that all 81 pixels were written,
  // not merely left alone.
  Tile<unsigned char> src(9, 9), dst(9, 9);
  std::vector<unsigned char> grey(81, 100);
  src.set(grey);
  EXPECT_EQ(relief(0, PixmapType_L08Expanded)->FrameUp(src.area.Get(), dst.area.Get(), 3, 2, 0.8, 0, 0, 0), S_OK);
  EXPECT_EQ(dst.get(), grey);
}

TEST(FlexoRelief, RefusesTilesAndStampsThatWouldReadOutsideTheBuffers) {
  Tile<unsigned char> small(2, 5), small2(2, 5), src(9, 9), dst(9, 9);
  EXPECT_EQ(relief(0, PixmapType_L08Expanded)->FrameUp(small.area.Get(), small2.area.Get(), 2, 0, 1, 0, 0, 0),
            E_INVALIDARG);
  ComPtr<IFlexo2Applier> round = relief(1, PixmapType_L08Expanded);
  EXPECT_EQ(round->FrameUp(src.area.Get(), dst.area.Get(), 0, 0, 1, 0, 0, 0), E_INVALIDARG) << "no radius";
  std::vector<unsigned char> a(81, 0), b(81, 0);
  // With R = 2 the stamp needs 2 * 2 + 1 = 5 pixels of overlap and the record gives 4. The same
  // record passes once both overlaps are 5, which pins the refusal on the overlap alone.
  _FlexoBufferApplierPara p{4, 4, 0, 2, 0, 1, 0, 0, 0};  // overlaps under 2R + 1 = 5
  EXPECT_EQ(round->FrameUpBuffer(a.data(), b.data(), 9, 9, &p), E_INVALIDARG);
  p.u_shOverlapX = p.u_shOverlapY = 5;
  EXPECT_EQ(round->FrameUpBuffer(a.data(), b.data(), 9, 9, &p), S_OK);
}

TEST(FlexoRelief, TheRoundStampCoversAnIsolatedPixelAndNewParametersBuildANewStamp) {
  const unsigned int n = 31;
  // Each call makes fresh tiles but works on the caller's applier, so anything the applier keeps
  // from an earlier call would show in the result.
  auto stamped = [&](IFlexo2Applier* r, int size, int plateau) {
    Tile<unsigned char> src(n, n), dst(n, n);
    src.set(element<unsigned char>(n, 1, 200));
    EXPECT_EQ(r->FrameUp(src.area.Get(), dst.area.Get(), size, plateau, 1, 0, 0, 0), S_OK);
    return dst.get();
  };
  ComPtr<IFlexo2Applier> r = relief(1, PixmapType_L08Expanded);
  const std::vector<unsigned char> first = stamped(r.Get(), 3, 1);
  // Top inside the plateau radius, falling to 0 beyond plateau + size + 1, the same each way.
  EXPECT_EQ(first[15 * n + 16], 255);
  EXPECT_EQ(first[16 * n + 15], 255);
  // The set pixel is at 15, the plateau radius is 1 and the size 3. Distance 3 lies on the slope,
  // which ends at 1 + 3 + 1 = 5; distance 6, checked below, is past it.
  EXPECT_GT(first[15 * n + 18], 0);
  EXPECT_EQ(first[15 * n + 18], first[18 * n + 15]);
  EXPECT_EQ(first[15 * n + 21], 0);
  // r has already stamped with size 3. If it kept that stamp, its result would differ from that of
  // the new object, which has seen size 5 only.
  EXPECT_EQ(stamped(r.Get(), 5, 1), stamped(relief(1, PixmapType_L08Expanded).Get(), 5, 1))
      << "the second call's parameters, as a new object gives them";
  // A pixel whose neighbours are all set stamps nothing.
  Tile<unsigned char> src(n, n), dst(n, n);
  // The 3 x 3 element covers lines and pixels 14 to 16, so pixel (15, 15) has all its neighbours
  // set and must keep its own 100.
  src.set(element<unsigned char>(n, 3, 100));
  ASSERT_EQ(r->FrameUp(src.area.Get(), dst.area.Get(), 3, 1, 1, 0, 0, 0), S_OK);
  EXPECT_EQ(dst.get()[15 * n + 15], 100);
}

}  // namespace

}  // namespace flexo_relief_test
