// The enhanced-metafile player on metafiles put together record by record: the size comes from
// the header's frame at the resolution; mappings, world transforms, clips, paths, fill modes
// and bitmaps put their pixels where the records mean them; records whose counts do not fit
// are left out and mark the picture damaged; a cut or sizeless file is refused.
#include <gtest/gtest.h>

#include <functional>

#include "emf_bytes.h"
#include "metafile_test.h"
#include "plugins/import/readers/error_numbers.h"

namespace veyra::import::test {
namespace {

enum : std::uint32_t {
  kPolygon = 3,
  kPolyPolygon16 = 91,
  kSetWindowExt = 9,
  kSetViewportExt = 11,
  kEof = 14,
  kSetMapMode = 17,
  kSetPolyFillMode = 19,
  kMoveTo = 27,
  kIntersectClipRect = 30,
  kSaveDC = 33,
  kRestoreDC = 34,
  kSetWorldTransform = 35,
  kModifyWorldTransform = 36,
  kSelectObject = 37,
  kCreateBrush = 39,
  kEllipse = 42,
  kRectangle = 43,
  kLineTo = 54,
  kBeginPath = 59,
  kEndPath = 60,
  kCloseFigure = 61,
  kFillPath = 62,
  kStretchDibits = 81,
  kTextOut = 84,
  kPie = 47,
  kSetArcDirection = 57,
  kPolygon16 = 86,
  kPolylineTo16 = 89,
};
constexpr std::uint32_t kNullPen = 0x80000008, kBlackBrush = 0x80000004;
constexpr std::uint32_t kRedRef = 0x0000FF, kGreenRef = 0x00FF00, kBlueRef = 0xFF0000;
constexpr std::uint32_t kWhitePx = 0xFFFFFFFF, kRedPx = 0xFFFF0000, kGreenPx = 0xFF00FF00, kBluePx = 0xFF0000FF,
                        kBlackPx = 0xFF000000;

using EmfBytesTest = MetafileTest;

EmfBytes& emfBrush(EmfBytes& e, std::uint32_t slot, std::uint32_t colour) {
  return e.record(kCreateBrush, {slot, 0, colour, 0}).record(kSelectObject, {slot});
}

// 100 x 50 mm on a device of one pixel a millimetre; logical units are a tenth of a pixel.
TEST_F(EmfBytesTest, MappingWorldTransformAndClipPutShapesInTheirPlaces) {
  EmfBytes e(100, 50, 1);
  e.record(kSetMapMode, {8}).record(kSetWindowExt, {1000, 500}).record(kSetViewportExt, {100, 50});
  e.record(kSelectObject, {kNullPen});
  emfBrush(e, 1, kRedRef).record(kRectangle, {0, 0, 500, 250});
  e.record(kSetWorldTransform, {EmfBytes::f(1), 0, 0, EmfBytes::f(1), EmfBytes::f(600), EmfBytes::f(300)});
  emfBrush(e, 2, kBlueRef)
      .record(kPolygon16, {0, 0, 0, 0, 4, EmfBytes::word16(0, 0), EmfBytes::word16(300, 0), EmfBytes::word16(300, 150),
                           EmfBytes::word16(0, 150)});
  e.record(kModifyWorldTransform, {0, 0, 0, 0, 0, 0, 1});
  e.record(kIntersectClipRect, {0, 300, 250, 500});
  emfBrush(e, 3, kGreenRef).record(kEllipse, {0, 250, 500, 500});
  e.record(kTextOut, {0, 0, 0, 0, 0, 0, 0}).record(kEof, {0, 0, 0});
  bool damaged = true;
  const DecodedPicture p = decode(e.bytes(), 2.0, &damaged);
  ASSERT_EQ(p.header.width, 200u);
  ASSERT_EQ(p.header.height, 100u);
  EXPECT_EQ(p.header.colour, PictureColour::RGB);
  EXPECT_EQ(p.covered, p.pixels.size());
  EXPECT_FALSE(damaged);  // a text is left out, not damage
  struct {
    std::uint32_t x, y, colour;
  } const at[] = {
      {50, 25, kRedPx},   {98, 48, kRedPx},    {110, 25, kWhitePx},  // the rectangle, to half way
      {150, 75, kBluePx}, {118, 75, kWhitePx},                       // moved by the world transform
      {24, 80, kGreenPx}, {70, 80, kWhitePx},  {40, 56, kWhitePx},   // the ellipse inside the clip only
  };
  for (const auto& a : at) EXPECT_EQ(argbAt(p, a.x, a.y), a.colour) << a.x << ", " << a.y;
}

TEST_F(EmfBytesTest, FillModesPathsAndRestoredStatesFillWhatTheyEnclose) {
  for (const std::uint32_t mode : {1u, 2u}) {
    SCOPED_TRACE(mode);
    EmfBytes e(80, 40, 1);
    e.record(kSelectObject, {kNullPen}).record(kSelectObject, {kBlackBrush}).record(kSetPolyFillMode, {mode});
    // A clip that would hide everything, undone by restoring the state saved before it.
    e.record(kSaveDC, {}).record(kIntersectClipRect, {0, 0, 1, 1}).record(kRestoreDC, {std::uint32_t(-1)});
    e.record(kPolyPolygon16, {0, 0, 0, 0, 2, 8, 4, 4, EmfBytes::word16(0, 0), EmfBytes::word16(40, 0),
                              EmfBytes::word16(40, 40), EmfBytes::word16(0, 40), EmfBytes::word16(10, 10),
                              EmfBytes::word16(30, 10), EmfBytes::word16(30, 30), EmfBytes::word16(10, 30)});
    e.record(kBeginPath, {}).record(kMoveTo, {40, 0}).record(kLineTo, {80, 0}).record(kLineTo, {40, 40});
    e.record(kCloseFigure, {}).record(kEndPath, {}).record(kFillPath, {0, 0, 0, 0});
    const DecodedPicture p = decode(e.bytes(), 1.0);
    EXPECT_EQ(argbAt(p, 5, 20), kBlackPx);                          // the ring
    EXPECT_EQ(argbAt(p, 20, 20), mode == 1 ? kWhitePx : kBlackPx);  // the hole alternates, winding fills
    EXPECT_EQ(argbAt(p, 45, 5), kBlackPx);                          // inside the path's triangle
    EXPECT_EQ(argbAt(p, 75, 35), kWhitePx);                         // outside it
  }
}

// A pie from the radius towards the right to the one upwards: a quarter counter-clockwise,
// the other three quarters clockwise.
TEST_F(EmfBytesTest, PiesSweepInTheirArcDirection) {
  for (const std::uint32_t direction : {1u, 2u}) {
    SCOPED_TRACE(direction);
    EmfBytes e(40, 40, 1);
    e.record(kSelectObject, {kNullPen}).record(kSelectObject, {kBlackBrush}).record(kSetArcDirection, {direction});
    e.record(kPie, {0, 0, 40, 40, 40, 20, 20, 0});
    const DecodedPicture p = decode(e.bytes(), 1.0);
    const std::uint32_t quarter = direction == 1 ? kBlackPx : kWhitePx, rest = direction == 1 ? kWhitePx : kBlackPx;
    EXPECT_EQ(argbAt(p, 30, 10), quarter);
    EXPECT_EQ(argbAt(p, 10, 10), rest);
    EXPECT_EQ(argbAt(p, 10, 30), rest);
    EXPECT_EQ(argbAt(p, 30, 30), rest);
  }
}

// A 4 x 2 bitmap of 24 bits; `topDown` stores its top row first.
QByteArray dibRecord(bool topDown, std::int32_t srcX, std::int32_t srcY, std::int32_t srcW, std::int32_t srcH,
                     std::int32_t w, std::int32_t h, std::uint32_t (*colour)(int, int)) {
  QByteArray d;
  const auto put = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) d.append(char(v >> (8 * i) & 0xFF));
  };
  for (int i = 0; i < 4; ++i) put(0);  // bounds
  for (const std::int32_t v : {0, 0, srcX, srcY, srcW, srcH}) put(std::uint32_t(v));
  put(80), put(40), put(120), put(24), put(0), put(0x00CC0020), put(std::uint32_t(w)), put(std::uint32_t(h));
  put(40), put(4), put(std::uint32_t(topDown ? -2 : 2));
  d.append(char(1)).append(char(0)).append(char(24)).append(char(0));
  for (int i = 0; i < 6; ++i) put(0);
  for (int stored = 0; stored < 2; ++stored)
    for (int x = 0; x < 4; ++x) {
      const std::uint32_t c = colour(x, topDown ? stored : 1 - stored);  // 0x00RRGGBB
      d.append(char(c & 0xFF)).append(char(c >> 8 & 0xFF)).append(char(c >> 16 & 0xFF));
    }
  return d;
}

std::uint32_t dibColour(int x, int y) { return std::uint32_t(x * 60) << 16 | std::uint32_t(y * 200) << 8 | 50u; }

TEST_F(EmfBytesTest, StretchedBitmapsGiveTheirPixelsWhereverTheyAreStored) {
  // Source rows of a bottom-up bitmap count from its bottom row.
  struct {
    const char* name;
    bool topDown;
    std::int32_t srcX, srcY, srcW, srcH, w, h;
    int (*fromX)(int);
    int (*fromY)(int);
  } const cases[] = {
      {"bottom-up, whole", false, 0, 0, 4, 2, 40, 20, [](int x) { return x / 10; }, [](int y) { return y / 10; }},
      {"top-down, whole", true, 0, 0, 4, 2, 40, 20, [](int x) { return x / 10; }, [](int y) { return y / 10; }},
      {"bottom-up, the bottom row's middle", false, 1, 0, 2, 1, 40, 20, [](int x) { return 1 + x / 20; },
       [](int) { return 1; }},
      {"top-down, mirrored", true, 0, 0, 4, 2, -40, 20, [](int x) { return 3 - x / 10; }, [](int y) { return y / 10; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EmfBytes e(40, 20, 1);
    // A mirrored destination reaches back from its origin.
    QByteArray r = dibRecord(c.topDown, c.srcX, c.srcY, c.srcW, c.srcH, c.w, c.h, &dibColour);
    if (c.w < 0) r[16] = char(40);  // xDest
    e.raw(kStretchDibits, r);
    const DecodedPicture p = decode(e.bytes(), 1.0);
    int wrong = 0;
    for (std::uint32_t y = 0; y < 20; ++y)
      for (std::uint32_t x = 0; x < 40; ++x)
        wrong += argbAt(p, x, y) !=
                 (c.fromX(int(x)) < 0 ? kWhitePx : 0xFF000000u | dibColour(c.fromX(int(x)), c.fromY(int(y))));
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(EmfBytesTest, RecordsWhoseCountsDoNotFitAreLeftOutAsDamage) {
  // The bad record between a red brush and a rectangle that must still be drawn with it.
  const auto withRed = [](std::uint32_t type, std::initializer_list<std::uint32_t> bad) {
    EmfBytes e(20, 10, 1, 4);
    e.record(kSelectObject, {kNullPen});
    emfBrush(e, 1, kRedRef).record(type, bad).record(kRectangle, {0, 0, 10, 10});
    return e.bytes();
  };
  QByteArray dib = dibRecord(false, 0, 0, 4, 2, 10, 10, &dibColour);
  dib[16 + 6 * 4 + 8] = char(200);  // the pixels' offset beyond the record
  EmfBytes dibOutside(20, 10, 1, 4);
  dibOutside.record(kSelectObject, {kNullPen});
  emfBrush(dibOutside, 1, kRedRef).raw(kStretchDibits, dib).record(kRectangle, {0, 0, 10, 10});
  struct {
    const char* name;
    QByteArray bytes;
  } const cases[] = {
      {"a polygon of more points than it holds", withRed(kPolygon, {0, 0, 0, 0, 1000, 0, 0})},
      {"a brush beyond the object table", withRed(kCreateBrush, {9, 0, kBlueRef, 0})},
      {"a restore of a state never saved", withRed(kRestoreDC, {std::uint32_t(-3)})},
      {"a bitmap whose pixels lie outside its record", dibOutside.bytes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool damaged = false;
    const DecodedPicture p = decode(c.bytes, 1.0, &damaged);
    EXPECT_TRUE(damaged);
    EXPECT_EQ(argbAt(p, 5, 5), kRedPx);  // what follows is played
  }
}

// Edges reaching millions of pixels beside the picture: the painter walks the width of every
// edge on every row it fills, and a file of 861 bytes kept it busy for minutes. Such a shape,
// in a path or drawn at once, is left out as damage; what follows is played, and a shape a
// few times the picture's size (a background beyond the frame) is still drawn.
TEST_F(EmfBytesTest, AShapeFarBeyondThePictureIsLeftOutAsDamage) {
  std::vector<std::uint32_t> zigzag = {0, 0, 0, 0, 40};
  for (int i = 0; i < 40; ++i) zigzag.push_back(EmfBytes::word16(i % 2 ? 30000 : -30000, i % 3));
  QByteArray points;
  for (const std::uint32_t w : zigzag)
    for (int k = 0; k < 4; ++k) points.append(char(w >> (8 * k) & 0xFF));
  const auto framed = [](const std::function<void(EmfBytes&)>& shape) {
    EmfBytes e(20, 10, 1);
    e.record(kSelectObject, {kNullPen}).record(kSelectObject, {kBlackBrush});
    e.record(kSetWorldTransform, {EmfBytes::f(100), 0, 0, EmfBytes::f(100), 0, 0});
    shape(e);
    e.record(kModifyWorldTransform, {0, 0, 0, 0, 0, 0, 1});
    emfBrush(e, 1, kRedRef).record(kRectangle, {0, 0, 60, 30});
    return e.bytes();
  };
  struct {
    const char* name;
    QByteArray bytes;
  } const cases[] = {
      {"a filled path", framed([&](EmfBytes& e) {
         e.record(kBeginPath, {}).record(kMoveTo, {0, 0}).raw(kPolylineTo16, points);
         e.record(kEndPath, {}).record(kFillPath, {0, 0, 0, 0});
       })},
      {"a polygon", framed([&](EmfBytes& e) { e.raw(kPolygon16, points); })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool damaged = false;
    const DecodedPicture p = decode(c.bytes, 1.0, &damaged);
    EXPECT_TRUE(damaged);
    EXPECT_EQ(argbAt(p, 5, 5), kRedPx);
  }
}

TEST_F(EmfBytesTest, CutSizelessAndOversizedFilesAreRefused) {
  QByteArray cut = EmfBytes(20, 10, 1).record(kRectangle, {0, 0, 10, 10}).bytes();
  cut.chop(6);
  QByteArray shortRecord = EmfBytes(20, 10, 1).bytes() + QByteArray::fromHex("2b00000004000000");
  QByteArray noFrame = EmfBytes(20, 10, 1).bytes();
  noFrame[32] = noFrame[33] = 0;  // right = left
  QByteArray noDevice = EmfBytes(20, 10, 1).bytes();
  noDevice.replace(80, 4, QByteArray(4, '\0'));  // no millimetres across
  struct {
    const char* name;
    QByteArray bytes;
    int error;
  } const cases[] = {
      {"cut inside a record", cut, err::PictureDecoder},
      {"a record shorter than its header", shortRecord, err::PictureDecoder},
      {"an empty frame", noFrame, err::PictureDecoder},
      {"a reference device of no size", noDevice, err::PictureDecoder},
      {"a header record longer than the file", EmfBytes(20, 10, 1).bytes().left(60), err::PictureDecoder},
      {"larger than a design", EmfBytes(2000000, 10, 1).bytes(), err::PictureTooLarge},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.bytes, 1.0), c.error) << c.name;
}

}  // namespace
}  // namespace veyra::import::test
