// The structure transformer against pyramid_oracle.py, the same formulas written with
// numpy integers: equal to the value. Also the calling order and the refusals.
#include <QTemporaryDir>
#include <random>

#include "engines/screening/texture/tests/texture_fixture.h"
#include "framework/interfaces/structure_transformer.h"
#include "framework/qv_error.h"

namespace structure_transformer_test {

using namespace veyra::texture::test;

namespace {

// Runs the transformer on square tiles of random integers and compares the result with a Python
// script, value for value. An object goes through Create with a pixel type, PreTransform for one
// tile side, any number of DoTransform calls for that side, and PostTransform, after which it must
// be prepared again. DoTransform works in place on a padded buffer of which it gets only the
// pointer and the inner side, so the helpers here have to allocate the full padded size. The
// returned pointer is null when creation is refused.
ComPtr<IStructureTransformer> makeStructure(std::int32_t type, HRESULT* created = nullptr) {
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_StructureTransformer);
  const HRESULT hr = c->Create(reinterpret_cast<unsigned char*>(&type), sizeof type);
  if (created) *created = hr;
  return c.As<IStructureTransformer>();
}

// The padded side of a tile: the side plus twice 2^levels.
int paddedSide(int side) {
  // Each level halves the side, rounding up, until it is 2 or less. Side 9 goes 9, 5, 3, 2: three
  // levels, so 9 + 2 * 8 = 25. Sides 1 and 2 have no level and still get one element on each edge.
  int levels = 0;
  for (int x = side; x > 2; x = (x - 1) / 2 + 1) ++levels;
  return side + 2 * (1 << levels);
}

// Sets bits above the variant's depth on purpose: an 8-bit value 0x5A is stored as 0x125A. The
// generator's sequence is fixed by the C++ standard, so a seed gives the same tile everywhere.
std::vector<int> randomTile(int side, unsigned seed, int bits = 8) {
  std::mt19937 g(seed);
  const int s0 = paddedSide(side);
  std::vector<int> t(static_cast<std::size_t>(s0) * s0);
  // Values wider than the variant reads: only the low bits count.
  for (int& v : t) v = static_cast<int>(g() & ((1u << bits) - 1)) | (bits == 8 ? 0x1200 : 0x30000);
  return t;
}

struct Case {
  const char* name;
  std::int32_t type;
  int side;
  double a;
  int mode, filter, edge1, edge2;
  // One character per band. No length goes to the transformer, so each string here has at least
  // one flag more than the side has levels: side 40 has five levels and six flags.
  const char* flags;
  // How many joining buffers the case passes, 0 to 2; an edge of -1 goes with a buffer that is not
  // passed.
  int joins;
};

}  // namespace

TEST(StructureTransformer, EveryModeEqualsTheIntegerPyramidOfItsFormulas) {
  if (!haveNumpy()) GTEST_SKIP() << "python3 with numpy is not installed (scripts/bootstrap)";
  const Case cases[] = {
      {"attenuate two bands", PixmapType_L08Expanded, 32, 0.4, 0, 128, -1, -1, "0110000", 0},
      {"remove bands entirely", PixmapType_L08Expanded, 24, 0.375, 0, 255, -1, -1, "111111", 0},
      {"no band flagged", PixmapType_L08Expanded, 16, 0.4, 0, 200, -1, -1, "00000", 0},
      {"sixteen-bit tile", PixmapType_L12Expanded, 20, 0.3, 0, 100, -1, -1, "10101", 0},
      {"join along the top", PixmapType_L08Expanded, 32, 0.4, 1, 0, 0, -1, "111111", 1},
      {"join right and bottom", PixmapType_L08Expanded, 40, 0.4, 1, 0, 3, 1, "110111", 2},
      {"join along the left, few flags", PixmapType_L08Expanded, 12, 0.375, 1, 0, 2, -1, "0100", 1},
      {"a side of two", PixmapType_L08Expanded, 2, 0.4, 0, 255, -1, -1, "1", 0},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<IStructureTransformer> t = makeStructure(c.type);
    ASSERT_EQ(t->PreTransform(c.side), S_OK);
    std::vector<int> tile = randomTile(c.side, c.side, c.type == PixmapType_L08Expanded ? 8 : 16);
    std::vector<int> join1 = randomTile(c.side, c.side + 1), join2 = randomTile(c.side, c.side + 2);
    QStringList files{dir.filePath(QStringLiteral("tile")), dir.filePath(QStringLiteral("j1")),
                      dir.filePath(QStringLiteral("j2"))};
    // Written before DoTransform, which overwrites the tile. All three files are made each time,
    // but the script is given only the tile and as many joining files as the case uses.
    writeRaw(files[0], tile);
    writeRaw(files[1], join1);
    writeRaw(files[2], join2);
    const QString out = dir.filePath(QStringLiteral("out"));
    bool ok = false;
    const QByteArray err =
        veyra::test::runPython(veyra::test::pythonWithNumpy(), QStringLiteral(TEXTURE_TEST_DIR "/pyramid_oracle.py"),
                               QStringList{QString::number(c.side), QString::number(c.a, 'g', 17),
                                           QString::number(c.mode), QString::number(c.filter), QString::number(c.edge1),
                                           QString::number(c.edge2), QString::fromLatin1(c.flags),
                                           QString::number(c.type == PixmapType_L08Expanded ? 0xFF : 0xFFFF), out} +
                                   files.mid(0, 1 + c.joins),
                               {}, &ok);
    ASSERT_TRUE(ok) << err.toStdString();
    std::vector<char> flags(c.flags, c.flags + std::strlen(c.flags));
    // Turns the characters into 0 and 1; left as it is, '0' would be a nonzero byte and count as
    // flagged.
    for (char& f : flags) f = f == '1';
    ASSERT_EQ(t->DoTransform(tile.data(), c.joins ? join1.data() : nullptr, c.side, c.a, 0, flags.data(), c.filter,
                             c.mode, 0, c.edge1, 0, 0, c.joins > 1 ? join2.data() : nullptr, c.edge2),
              S_OK);
    // Compares the whole padded buffer, border included.
    EXPECT_EQ(tile, readRaw<int>(out));
  }
}

TEST(StructureTransformer, WithNoBandFlaggedTheTileComesBackAsItsLowBits) {
  // Sides 1 and 2 have no levels, 9 is rounded up at each halving and 32 halves evenly.
  for (int side : {1, 2, 9, 32}) {
    ComPtr<IStructureTransformer> t = makeStructure(PixmapType_L08Expanded);
    ASSERT_EQ(t->PreTransform(side), S_OK);
    std::vector<int> tile = randomTile(side, 4);
    const std::vector<int> before = tile;
    char flags[8] = {};
    ASSERT_EQ(t->DoTransform(tile.data(), nullptr, side, 0.4, 0, flags, 0, 0, 0, -1, 0, 0, nullptr, -1), S_OK);
    for (std::size_t i = 0; i < tile.size(); ++i) ASSERT_EQ(tile[i], before[i] & 0xFF) << side << " " << i;
    // Another mode runs no pass: the tile stays as it is.
    tile = before;
    // Mode 2 must not even strip the high bits, which tells it apart from a pass with no band
    // flagged.
    ASSERT_EQ(t->DoTransform(tile.data(), nullptr, side, 0.4, 0, flags, 0, 2, 0, -1, 0, 0, nullptr, -1), S_OK);
    EXPECT_EQ(tile, before);
  }
}

TEST(StructureTransformer, OutOfOrderCallsAndBadRecordsFail) {
  HRESULT created = S_OK;
  for (std::int32_t refused : {1, 3, 6, 0}) {
    makeStructure(refused, &created);
    EXPECT_EQ(created, E_FAIL) << refused;
  }
  ComPtr<IVeyraCreate> c = createInstance<IVeyraCreate>(CLSID_StructureTransformer);
  std::int32_t three = 3;
  ASSERT_EQ(c->Create(reinterpret_cast<unsigned char*>(&three), 4), E_FAIL);
  ComPtr<IQVError> e = c.As<IQVError>();
  int number = 0;
  e->GetError(&number);
  EXPECT_EQ(number, 4331);
  EXPECT_FALSE(c.As<IStructureTransformer>());
  // Type 3 alone gives E_FAIL, so E_INVALIDARG here shows that the length is checked before the
  // type.
  EXPECT_EQ(c->Create(reinterpret_cast<unsigned char*>(&three), 2), E_INVALIDARG);

  ComPtr<IStructureTransformer> t = makeStructure(PixmapType_L08Expanded);
  std::vector<int> tile = randomTile(8, 1), join = randomTile(8, 2);
  char flags[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(t->DoTransform(tile.data(), nullptr, 8, 0.4, 0, flags, 0, 0, 0, -1, 0, 0, nullptr, -1), E_FAIL)
      << "before PreTransform";
  ASSERT_EQ(t->PreTransform(8), S_OK);
  // The buffer was made for side 8, 16 by 16, while side 9 needs 25 by 25, so the refusal has to
  // come before any element is touched.
  EXPECT_EQ(t->DoTransform(tile.data(), nullptr, 9, 0.4, 0, flags, 0, 0, 0, -1, 0, 0, nullptr, -1), E_FAIL)
      << "another tile side than prepared";
  EXPECT_EQ(t->DoTransform(tile.data(), nullptr, 8, 0.4, 0, flags, 0, 1, 0, 0, 0, 0, nullptr, -1), E_FAIL)
      << "joining without a joining buffer";
  // The same call with a buffer succeeds without another PreTransform: the refusals above leave
  // the preparation in place.
  EXPECT_EQ(t->DoTransform(tile.data(), join.data(), 8, 0.4, 0, flags, 0, 1, 0, 0, 0, 0, nullptr, -1), S_OK);
  ASSERT_EQ(t->PostTransform(), S_OK);
  EXPECT_EQ(t->DoTransform(tile.data(), nullptr, 8, 0.4, 0, flags, 0, 0, 0, -1, 0, 0, nullptr, -1), E_FAIL)
      << "after PostTransform";
  EXPECT_EQ(t->PreTransform(0), E_INVALIDARG);
}

}  // namespace structure_transformer_test
