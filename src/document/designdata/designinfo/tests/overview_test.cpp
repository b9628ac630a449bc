// The thumbnail of a design: its size and background, the conversions of the older
// generation's thumbnails, the scaled copy, and its tag in both forms and byte orders.
#include <gtest/gtest.h>

#include <cstring>

#include "design_info_fixture.h"
#include "document/designdata/designinfo/overview.h"
#include "framework/interfaces/overview.h"
#include "platform/class_table.h"
#include "platform/memory.h"

using namespace designdata_test;
using veyra::designdata::COverview;

namespace {

// Uses EXPECT and not ASSERT because a fatal assertion can only be used in a function returning
// void. A failed creation is therefore reported here, and the caller still gets the null pointer.
ComPtr<IOverview> make() {
  ComPtr<IOverview> o = createInstance<IOverview>(CLSID_Overview);
  EXPECT_TRUE(o);
  return o;
}

// GetOverviewTRC gives the caller a buffer of its own, which is freed here after copying; n counts
// pixels, not bytes.
std::vector<std::uint32_t> pixels(IOverview* o) {
  unsigned int n = 0;
  unsigned int* p = nullptr;
  EXPECT_EQ(o->GetOverviewTRC(&n, &p), S_OK);
  std::vector<std::uint32_t> v(p, p + n);
  CoTaskMemFree(p);
  return v;
}

// A 150 thumbnail whose pixel (x, y) is 0xAAyyxx07 (byte 0 = 7, byte 1 = x, byte 2 = y).
ComPtr<IOverview> gradient() {
  // The size has to be 150 first, since SetTessarowG08Overview refuses another one, as the test
  // with size 3 shows. Coordinates up to 149 fit into one byte each, so every pixel tells where it
  // came from.
  ComPtr<IOverview> o = make();
  o->SetSizeAndClear(150);
  std::vector<std::uint32_t> src(150 * 150);
  for (std::uint32_t y = 0; y < 150; ++y)
    for (std::uint32_t x = 0; x < 150; ++x) src[y * 150 + x] = 0xAA000007u | (x << 8) | (y << 16);
  EXPECT_EQ(o->SetTessarowG08Overview(reinterpret_cast<unsigned char*>(src.data())), S_OK);
  return o;
}

// Takes the pixels as they lie in memory. The tests use the same bytes for both byte orders, so a
// tag's pixels are not swapped while its numbers are.
QByteArray raw(const std::vector<std::uint32_t>& px) {
  return QByteArray(reinterpret_cast<const char*>(px.data()), int(4 * px.size()));
}

const std::vector<std::uint32_t> kTwo{0x11223344u, 0x00FF0000u, 0x000000FFu, 0xFFFFFFFFu};
// Bytes 0 and 2 of each pixel change places and the other two stay: 0x11223344 becomes 0x11443322.
const std::vector<std::uint32_t> kTwoExchanged{0x11443322u, 0x000000FFu, 0x00FF0000u, 0xFFFFFFFFu};

}  // namespace

TEST(Overview, TheWideTagHoldsSizePixelsAndTheValidFlag) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    Bytes body(intel);
    body.u32(2).raw(raw(kTwo)).v(char(1));
    // The body is 4 bytes of size, 4 pixels of 4 bytes and 1 flag byte, 21 in all.
    const QByteArray tag = Bytes(intel).head(17784, 0, 101, 21).raw(body.data()).data();
    ComPtr<IOverview> o = make();
    ASSERT_EQ(loadTag(o.Get(), tag, intel), 0);
    EXPECT_EQ(pixels(o.Get()), kTwo);
    char valid = 0;
    o->IsValid(&valid);
    EXPECT_EQ(valid, 1);
    EXPECT_EQ(savedTag(o.Get(), intel), tag);
    EXPECT_EQ(savedTag(o.Get(), intel, VersionToSave_3_00), tag);

    // Version 100 has no flag.
    Bytes old(intel);
    // Without the flag byte the body is 20 bytes. The object was valid after the load above, so
    // the 0 shows that an old tag clears the flag instead of leaving it.
    old.u32(2).raw(raw(kTwo));
    ASSERT_EQ(loadTag(o.Get(), Bytes(intel).head(17784, 0, 100, 20).raw(old.data()).data(), intel), 0);
    o->IsValid(&valid);
    EXPECT_EQ(valid, 0);
  }
}

TEST(Overview, TheNarrowFormStoresRedAndBlueExchangedAndReadsBackAsItWas) {
  for (bool intel : {true, false}) {
    SCOPED_TRACE(intel);
    Bytes body(intel);
    // After the pixels comes a second block with its own count, 22500 = 150 * 150 bytes. It has
    // this length even though the thumbnail itself is 2 x 2.
    body.u32(2).raw(raw(kTwoExchanged)).u32(22500).zeros(22500);
    const QByteArray older = Bytes(intel).head(1400, 0, 100, body.size()).raw(body.data()).data();
    ComPtr<IOverview> o = make();
    ASSERT_EQ(loadTag(o.Get(), older, intel), 0);
    EXPECT_EQ(pixels(o.Get()), kTwo);
    // The last argument 0 asks for the narrow form. Its header takes 10 bytes, which the
    // comparison of the bodies skips.
    const QByteArray again = savedTag(o.Get(), intel, VersionToSave_Current, 0);
    EXPECT_EQ(again.mid(10), body.data());
    ComPtr<IOverview> back = make();
    ASSERT_EQ(loadTag(back.Get(), again, intel), 0);
    EXPECT_EQ(pixels(back.Get()), kTwo);
  }
}

TEST(Overview, SizesReadFromAFileAreCheckedBeforeTheThumbnailIsSized) {
  struct Case {
    const char* what;
    std::uint32_t size;
    short version;
    // A size of 3 needs 9 pixels, 36 bytes, but the record carries 4 pixels. 4311 is
    // err::CountBeyondRecord; the newer version is refused with a number of its own.
    int error;
  } cases[] = {
      {"largest size", 0xFFFFFFFFu, 101, 4311}, {"one pixel too many", 3, 101, 4311}, {"newer version", 2, 1000, 4133}};
  for (const Case& k : cases) {
    Bytes body(true);
    body.u32(k.size).raw(raw(kTwo)).v(char(1));
    ComPtr<IOverview> o = make();
    // A size that differs from those in the cases shows that a refused load leaves the thumbnail
    // as it was.
    o->SetSizeAndClear(4);
    EXPECT_EQ(loadTag(o.Get(), Bytes(true).head(17784, 0, k.version, 21).raw(body.data()).data(), true), k.error)
        << k.what;
    unsigned int size = 0;
    o->GetSize(&size);
    EXPECT_EQ(size, 4u) << k.what;
  }
  Bytes older(true);
  // The size of 0 is acceptable here. The count of 100000 for the second block is not, because the
  // record ends right after it.
  older.u32(0).u32(100000);
  ComPtr<IOverview> o = make();
  EXPECT_EQ(loadTag(o.Get(), Bytes(true).head(1400, 0, 100, 8).raw(older.data()).data(), true), 4311);
}

TEST(Overview, ANewSizeIsClearedToTheButtonFaceAndNotValid) {
  ComPtr<IOverview> o = gradient();
  EXPECT_EQ(pixels(o.Get()).size(), 22500u);
  ASSERT_EQ(o->SetSizeAndClear(150), S_OK);
  EXPECT_EQ(pixels(o.Get()), std::vector<std::uint32_t>(22500, COverview::kButtonFace));
  ASSERT_EQ(o->SetSizeAndClear(3), S_OK);
  EXPECT_EQ(pixels(o.Get()), std::vector<std::uint32_t>(9, COverview::kButtonFace));
  // A single pixel is enough as a source because the call has to refuse size 3 before it reads any
  // pixels.
  std::uint32_t src = 0;
  EXPECT_EQ(o->SetTessarowG08Overview(reinterpret_cast<unsigned char*>(&src)), E_FAIL);
  EXPECT_EQ(lastError(o.Get()), 4611);
  EXPECT_EQ(o->SetSizeAndClear(0xFFFFFFFFu), E_FAIL);  // cannot be held: the old one stays
  EXPECT_EQ(lastError(o.Get()), 1);
  // Starts at 0 so that the 3 must come from the object.
  unsigned int size = 0;
  o->GetSize(&size);
  EXPECT_EQ(size, 3u);
}

TEST(Overview, TheOlderGenerationsPixelsGetRedAndBlueExchanged) {
  ComPtr<IOverview> o = gradient();
  ASSERT_EQ(o->SetTessarowOverview(), S_OK);
  const auto p = pixels(o.Get());
  // The source pixel is 0xAA000007: 7 moves from byte 0 to byte 2, and the top byte 0xAA is
  // replaced by 0.
  EXPECT_EQ(p[0], 0x00070000u);
  EXPECT_EQ(p[149 * 150 + 5], 0x00070595u);  // y = 149 into byte 0, x = 5 stays, 7 into byte 2
}

TEST(Overview, TheScaledCopyIsBottomUpNearestNeighbourRGB) {
  ComPtr<IOverview> o = gradient();
  unsigned int* out = nullptr;
  ASSERT_EQ(o->GetScaledRGBOverview(75, &out), S_OK);
  // Output row 0 is the last sampled row (148); each value is byte 0, 1, 2 as R, G, B.
  EXPECT_EQ(out[0], (7u << 16) | (0u << 8) | 148u);
  // From 150 to 75 every second pixel is taken, so output column 3 is source column 6.
  EXPECT_EQ(out[3], (7u << 16) | (6u << 8) | 148u);
  // The last output row is source row 0, and its last column is 74 * 2 = 148.
  EXPECT_EQ(out[74 * 75 + 74], (7u << 16) | (148u << 8) | 0u);
  CoTaskMemFree(out);
  EXPECT_EQ(o->GetScaledRGBOverview(0, &out), S_OK);
  EXPECT_EQ(out, nullptr);

  // This thumbnail was given no size or pixels, and its scaled copy is still filled with the
  // button face. Index 3 is the last pixel of the 2 x 2 copy.
  ComPtr<IOverview> empty = make();
  ASSERT_EQ(empty->GetScaledRGBOverview(2, &out), S_OK);
  EXPECT_EQ(out[3], 0x00F0F0F0u);
  CoTaskMemFree(out);
}
