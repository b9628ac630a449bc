// The area: creation, layout of lines and rows, copies and swaps between areas, scaling,
// and the destruction announcement.
#include <gtest/gtest.h>

#include <vector>

#include "framework/interfaces/area.h"
#include "framework/interfaces/veyra_create.h"
#include "framework/qv_error.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"

namespace area_test {

namespace {
// The creation data goes to Create as raw bytes with their size. When Create refuses, the returned
// pointer is empty, so the error number is read from the creating object before the area is asked
// for.
ComPtr<IArea> makeArea(unsigned w, unsigned h, unsigned bpp, HRESULT* hr = nullptr, int* err = nullptr) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_Area);
  EXPECT_TRUE(c);
  _AreaCreateInfo info{w, h, bpp};
  const HRESULT r = c->Create(reinterpret_cast<unsigned char*>(&info), sizeof info);
  if (hr) *hr = r;
  if (err) {
    ComPtr<IQVError> e = c.As<IQVError>();
    e->GetError(err);
  }
  return c.As<IArea>();
}
// Starts from -1 so that a number that was never written shows up in the comparison. The object
// must offer IQVError.
int lastError(IUnknown* o) {
  ComPtr<IQVError> e;
  queryInterface(o, e.ReleaseAndGetAddressOf());
  int n = -1;
  e->GetError(&n);
  return n;
}
}  // namespace

TEST(Area, CreateRefusesOtherPixelWidths) {
  HRESULT hr = S_OK;
  int err = 0;
  EXPECT_FALSE(makeArea(4, 3, 3, &hr, &err));
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_EQ(err, 4330);
}

TEST(Area, LinesAndRowsOfA16BitArea) {
  auto a = makeArea(2, 2, 2);
  ASSERT_TRUE(a);
  void* before = nullptr;
  a->GetRawBufferPointer(&before);
  ASSERT_EQ(a->Init(2, 2, 1), S_OK);  // same size: only refilled
  void* same = nullptr;
  a->GetRawBufferPointer(&same);
  EXPECT_EQ(before, same);
  // A new shape may bring a new buffer, so raw is fetched only after this call.
  ASSERT_EQ(a->Init(4, 3, 7), S_OK);
  std::uint16_t* raw = nullptr;
  a->GetRawBufferPointer(reinterpret_cast<void**>(&raw));
  for (int i = 0; i < 12; ++i) raw[i] = static_cast<std::uint16_t>(i);
  // Lines are columns of 3 pixels stored one after another: pixel (x, y) lies at x * 3 + y.
  void* line1 = nullptr;
  a->GetLine(1, &line1);
  EXPECT_EQ(line1, raw + 3);
  std::vector<std::uint16_t> row(4);
  // Row 2 gathers one pixel from each line: 0 * 3 + 2 = 2, then 5, 8 and 11.
  a->CopyHorizontalLine(2, row.data());
  EXPECT_EQ(row, (std::vector<std::uint16_t>{2, 5, 8, 11}));
  std::vector<std::uint16_t> paste{90, 91, 92, 93};
  a->PasteHorizontalLine(0, paste.data());
  EXPECT_EQ(raw[3], 91);
  EXPECT_EQ(raw[9], 93);
  _EPixmapType t = PixmapType_None;
  makeArea(1, 1, 4)->GetPixmapType(&t);
  EXPECT_EQ(t, PixmapType_TrCExpanded);
}

TEST(Area, CopyAndSwapNeedTheSameShape) {
  // 4 by 3 and 3 by 4 both make 12 pixels, so the refusals below hang on the shape and not on the
  // buffer size.
  auto a = makeArea(4, 3, 1), b = makeArea(3, 4, 1), c = makeArea(4, 3, 1);
  a->Init(4, 3, 5);
  c->Init(4, 3, 9);
  EXPECT_EQ(a->CopyAreaToArea(b.Get()), E_FAIL);
  EXPECT_EQ(lastError(a.Get()), 4330);
  EXPECT_EQ(a->Swap(b.Get()), E_FAIL);
  void *pa = nullptr, *pc = nullptr;
  a->GetRawBufferPointer(&pa);
  c->GetRawBufferPointer(&pc);
  ASSERT_EQ(a->Swap(c.Get()), S_OK);
  void* now = nullptr;
  a->GetRawBufferPointer(&now);
  // The swap trades the buffers themselves: a now answers the pointer that c had, with the 9s in
  // it.
  EXPECT_EQ(now, pc);
  EXPECT_EQ(static_cast<std::uint8_t*>(now)[0], 9);
  // Since the swap c holds the 5s, so a 9 in its last pixel, 4 * 3 - 1 = 11, can only come from
  // this copy.
  ASSERT_EQ(a->CopyAreaToArea(c.Get()), S_OK);
  c->GetRawBufferPointer(&now);
  EXPECT_EQ(static_cast<std::uint8_t*>(now)[11], 9);
}

TEST(Area, ScaleRepeatsPixelsInBothDirections) {
  auto a = makeArea(2, 2, 1);
  std::uint8_t* raw = nullptr;
  a->GetRawBufferPointer(reinterpret_cast<void**>(&raw));
  raw[0] = 1, raw[1] = 2, raw[2] = 3, raw[3] = 4;  // line 0: 1 2, line 1: 3 4
  std::vector<std::uint8_t> out(16, 0);
  EXPECT_EQ(a->ScaleToBuffer(out.data(), 4, 4, 0, 0, 4, 4, BufferMode_VertLines_OrgLB), E_NOTIMPL);
  ASSERT_EQ(a->ScaleToBuffer(out.data(), 4, 4, 0, 0, 4, 4, BufferMode_HorizLines_OrgLB), S_OK);
  // The output runs row by row: row 0 takes the first pixel of both lines, 1 and 3, doubles each
  // across and is then repeated; the second pixels give 2 2 4 4 likewise.
  EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 1, 3, 3, 1, 1, 3, 3, 2, 2, 4, 4, 2, 2, 4, 4}));
  // A scaled width beyond the area leaves the rest of the buffer alone.
  std::vector<std::uint8_t> wide(32, 0xEE);
  ASSERT_EQ(a->ScaleToBuffer(wide.data(), 8, 4, 0, 0, 8, 4, BufferMode_HorizLines_OrgLB), S_OK);
  EXPECT_EQ(std::vector<std::uint8_t>(wide.begin(), wide.begin() + 8),
            (std::vector<std::uint8_t>{1, 1, 3, 3, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST(Area, DestroyWarnsAboutOutstandingReferences) {
  QStringList lines;
  auto old =
      veyra::setPlatformLogHandler([&](veyra::LogLevel, const char*, int, const QString& text) { lines << text; });
  auto a = makeArea(2, 2, 4);
  ComPtr<IArea> other = a;
  // Both a and other hold the area here, which draws the warning; after the reset only a does, and
  // the second call must add no line.
  EXPECT_EQ(a->Destroy(), S_OK);
  other.Reset();
  EXPECT_EQ(a->Destroy(), S_OK);
  // Restored before the first ASSERT, which could leave the test early with a handler still
  // writing to the local list.
  veyra::setPlatformLogHandler(old);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0], "Warning: More than one outstanding reference during Area destruction !");
}

}  // namespace area_test
