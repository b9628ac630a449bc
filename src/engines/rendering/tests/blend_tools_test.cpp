// The blend stage against real tools, within one level: netpbm's pamcomp for a screen over
// white, pbmmake's checkerboard for a hidden ground, tificc and transicc for a CMYK group
// with ghostscript's CMYK profile, transicc for pictures in Lab.
#include <QTemporaryDir>
#include <cmath>
#include <sstream>

#include "blend_fixture.h"
#include "testsupport/shell_pipeline.h"

namespace veyra::test::blend {
namespace {

QByteArray run(const QString& pipeline) { return runPipeline(pipeline); }

// The numbers of a plain netpbm image after its header (magic, width, height, maxval).
std::vector<int> plainSamples(const QByteArray& plain, int expected) {
  std::istringstream in(plain.toStdString());
  std::string magic;
  int w = 0, h = 0, maxval = 0;
  in >> magic >> w >> h;
  // A plain bitmap (P1) has no maxval in its header, so reading one there would swallow its first
  // samples.
  if (magic != "P1") in >> maxval;
  std::vector<int> v;
  if (magic == "P1") {
    // Plain PBM digits may stand without spaces between them. Reading ints would turn "0110" into
    // the one number 110, while reading chars skips whitespace and takes one digit at a time.
    char c;
    while (in >> c) v.push_back(c - '0');
  } else {
    for (int x; in >> x;) v.push_back(x);
  }
  // This is an EXPECT because ASSERT cannot be used in a function that returns a value. A short
  // vector therefore still reaches the caller, whose loops have to bound their index by its size.
  EXPECT_EQ(static_cast<int>(v.size()), expected) << magic;
  return v;
}

// The shift picks the byte: channel(0x3C9AE1, 16) is 0x3C, shift 8 gives 0x9A and shift 0 gives
// 0xE1. Packed Lab has the same layout, with L in the place of red.
int channel(std::uint32_t v, int shift) { return int((v >> shift) & 0xFF); }

// Lab D50 as transicc prints it, as packed Lab.
std::uint32_t packedFromLabD50(double L, double a, double b) {
  cmsCIELab lab{L, a, b};
  cmsCIEXYZ xyz;
  // With no white point given, Little CMS takes D50, which matches the Lab that transicc prints.
  cmsLab2XYZ(nullptr, &xyz, &lab);
  const auto word = [](double v) {
    // XYZ goes into 16 bits with 1.0 as 32768, rounded to nearest: the D50 white's X of 0.9642
    // becomes 31595. The clamp matters at the ends, since 2.0 would be 65536, one more than an
    // unsigned short holds.
    return static_cast<unsigned short>(std::clamp(std::trunc(v * 32768 + 0.5), 0.0, 65535.0));
  };
  const unsigned short words[3] = {word(xyz.X), word(xyz.Y), word(xyz.Z)};
  const veyra::colour_conversion::Lab8 p = veyra::colour_conversion::xyz50ToPackedLab(words);
  return std::uint32_t(p.L) << 16 | std::uint32_t(p.a) << 8 | p.b;
}

class BlendTools : public BlendTest {
 protected:
  void SetUp() override {
    BlendTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // Leaving the function closes the file, so its bytes are flushed before a tool opens it. The
  // ASSERT ends just this function on a failed open; the calling test goes on.
  void writeFile(const char* name, const QByteArray& bytes) const {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Every rendered pixel within `levels` per channel of the tool's.
  void expectWithin(const SceneSetup& setup, const std::vector<std::uint32_t>& want, int levels = 1) {
    const auto* got = static_cast<const std::uint32_t*>(store->result());
    // The count stops both loops after five wrong pixels, so a wholly wrong picture doesn't flood
    // the log.
    int wrong = 0;
    for (int y = 0; y < setup.h && wrong < 5; ++y)
      for (int x = 0; x < setup.w && wrong < 5; ++x) {
        // The rendered buffer has rows of tileWidth pixels, the tool's picture rows of w pixels
        // without padding, so the two need separate row offsets.
        const std::uint32_t g = got[std::size_t(y) * setup.tileWidth + x], t = want[std::size_t(y) * setup.w + x];
        // The three shifts cover the low 24 bits; whatever the stage leaves in the top byte is not
        // compared.
        for (int sh : {0, 8, 16})
          if (std::abs(channel(g, sh) - channel(t, sh)) > levels) {
            ++wrong;
            ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << g << " tool " << t;
            // One failing channel is enough: the break keeps a pixel from counting more than once
            // towards the five.
            break;
          }
      }
  }
  // A plain scene: the ground and what the test adds, nothing else.
  static SceneSetup plainSpec() {
    SceneSetup s;
    s.pictures = 0, s.masks = 0, s.alphaMasks = 0, s.flats = false, s.screens = 0, s.maxGroup = 1;
    return s;
  }
  void setGround(unsigned int rgb) {
    // Record 0 is the ground. The design is bound again after the edit so that the stage works
    // from the new colour, which also makes this the last step after other edits to the records.
    design->records[0].colour = design->addColour(rgb);
    ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  }
  // The tools get this value as their -t argument, so that both sides of a comparison convert with
  // the same rendering intent.
  int intent() const { return DllGetRenderingIntent(); }

  QTemporaryDir dir;
};

TEST_F(BlendTools, OneScreenOverWhiteIsPamcompOfItsColour) {
  // Full opacity leaves the density as the one factor in the mix; 200 adds a second multiplication
  // and with it a second rounding, hence the wider tolerance below.
  for (unsigned short opacity : {255, 200}) {
    SceneSetup setup = plainSpec();
    setup.screens = 1;
    setup.seed = 1200 + opacity;
    build(setup);
    // The ground is record 0, so the single screen of this scene is record 1, and its density
    // plane is entry 1 of the store's table.
    auto& screen = design->records[1];
    screen.e.usModelOpacity = opacity;
    screen.e.eHalftoneMode = HalftoneMode_256;
    screen.e.shAlphaMask = -1;
    // The same colour is handed to ppmmake below as rgb:3c/9a/e1; the two have to be changed
    // together.
    design->colours[static_cast<std::size_t>(screen.colour)] = makeComObject<BlendColour>(0x3C9AE1u, 0, 0, 0);
    setGround(0xFFFFFF);
    // The density plane as a PGM of the rendered rectangle.
    QByteArray pgm = QByteArray("P5\n") + QByteArray::number(setup.w) + " " + QByteArray::number(setup.h) + "\n255\n";
    const auto* d = static_cast<const char*>(store->table()[1]);
    // A raw PGM has no row padding, so w bytes are taken from each row of tileWidth bytes.
    // Appending the plane in one piece would skew the picture wherever the two widths differ.
    for (int y = 0; y < setup.h; ++y) pgm.append(d + std::size_t(y) * setup.tileWidth, setup.w);
    writeFile("density.pgm", pgm);
    const QString size = QStringLiteral("%1 %2").arg(setup.w).arg(setup.h);
    // The -linear option makes pamcomp mix the sample values as they are, without gamma, as the
    // expected blend does. An opacity of 200 is passed as 200 / 255 = 0.784314.
    const QByteArray out =
        run(QStringLiteral("cd %1 && ppmmake rgb:3c/9a/e1 %2 > o.ppm && ppmmake rgb:ff/ff/ff %2 > u.ppm"
                           " && pamcomp -linear -alpha=density.pgm -opacity=%3 o.ppm u.ppm | pnmtoplainpnm")
                .arg(dir.path(), size)
                .arg(opacity / 255.0, 0, 'f', 6));
    const std::vector<int> rgb = plainSamples(out, 3 * setup.w * setup.h);
    std::vector<std::uint32_t> want(std::size_t(setup.w) * setup.h);
    // The second condition keeps a failed or cut-off tool run from being read past its end; the
    // pixels it misses stay 0 in the expected picture.
    for (std::size_t p = 0; p < want.size() && 3 * p + 2 < rgb.size(); ++p)
      want[p] = std::uint32_t(rgb[3 * p]) << 16 | std::uint32_t(rgb[3 * p + 1]) << 8 | std::uint32_t(rgb[3 * p + 2]);
    ASSERT_EQ(render(setup), S_OK);
    SCOPED_TRACE(testing::Message() << "opacity " << opacity);
    // Below full opacity coverage and blend each truncate once (pamcomp rounds once).
    expectWithin(setup, want, opacity == 255 ? 1 : 2);
  }
}

TEST_F(BlendTools, AHiddenGroundIsPbmmakesCheckerboardAtTheTilesViewPhase) {
  // The view starts are zero, negative and larger than the 20-pixel period of the pattern, so that
  // wrapping is tested in both directions.
  for (auto [vx, vy] : {std::pair{0, 0}, std::pair{-13, 7}, std::pair{27, -45}}) {
    SceneSetup setup = plainSpec();
    setup.groundShown = false;
    setup.viewX = vx, setup.viewY = vy;
    build(setup);
    setGround(0x102030);
    // The sample value of the pattern's top left square is asked of the tool instead of assumed;
    // squares with this value are expected to show the ground.
    const int even = plainSamples(run("pbmmake -gray 2 2 | pnmtoplainpnm"), 4)[0];
    // Enlarging the 2 x 2 pattern by 10 gives squares of 10 pixels and a period of 20. The tiling
    // is 40 pixels larger than the view each way, so a cut that starts at most 19 pixels in still
    // fits.
    const QByteArray out = run(QStringLiteral("pbmmake -gray 2 2 | pamenlarge 10 | pnmtile %1 %2 | pamcut -left %3 "
                                              "-top %4 -width %5 -height %6 | pnmtoplainpnm")
                                   .arg(setup.w + 40)
                                   .arg(setup.h + 40)
                                   .arg(((vx % 20) + 20) % 20)
                                   .arg(((vy % 20) + 20) % 20)
                                   .arg(setup.w)
                                   .arg(setup.h));
    const std::vector<int> bits = plainSamples(out, setup.w * setup.h);
    std::vector<std::uint32_t> want(bits.size());
    // Squares that match the first one show the ground's 0x102030, the others the grey 0xC8C8C8.
    for (std::size_t p = 0; p < bits.size(); ++p) want[p] = bits[p] == even ? 0x102030u : 0xC8C8C8u;
    ASSERT_EQ(render(setup), S_OK);
    SCOPED_TRACE(testing::Message() << "view " << vx << "," << vy);
    expectWithin(setup, want);
  }
}

// One CMYK group (opacity 255, no alpha mask) over the ground: tificc of its four planes
// as a CMYK TIFF to sRGB, and transicc to Lab in the Lab space.
TEST_F(BlendTools, ACmykGroupIsTificcAndTransiccOfItsPlanes) {
  for (bool lab : {false, true}) {
    SceneSetup setup = plainSpec();
    setup.cmykGroups = 1;
    setup.lab = lab;
    // Both passes use the same seed and differ in the colour space they ask for.
    setup.seed = 1300;
    build(setup);
    QByteArray raw;
    std::string percents;
    for (int y = 0; y < setup.h; ++y)
      for (int x = 0; x < setup.w; ++x)
        for (int c = 0; c < 4; ++c) {
          // The four planes are entries 1 to 4 of the table, one byte per pixel. The inner loop
          // over c interleaves them, as raw2tiff's "-i pixel" expects.
          const auto v = static_cast<const std::uint8_t*>(store->table()[1 + c])[std::size_t(y) * setup.tileWidth + x];
          raw.append(static_cast<char>(v));
          // transicc reads CMYK in percent, one colour to a line: a plane value of 51 is written
          // as 20.000000 and 255 as 100.000000.
          percents += std::to_string(v * 100.0 / 255.0) + (c == 3 ? "\n" : " ");
        }
    writeFile("planes.raw", raw);
    writeFile("percents.txt", QByteArray::fromStdString(percents));
    std::vector<std::uint32_t> want(std::size_t(setup.w) * setup.h);
    if (!lab) {
      const QByteArray out =
          run(QStringLiteral("cd %1 && raw2tiff -w %2 -l %3 -b 4 -d byte -p cmyk -i pixel planes.raw "
                             "c.tif && tificc -i %4 -o %5 -t %6 c.tif o.tif && tifftopnm o.tif "
                             "2>/dev/null | pnmtoplainpnm")
                  .arg(dir.path())
                  .arg(setup.w)
                  .arg(setup.h)
                  .arg(QString::fromLatin1(kCmykProfile), QString::fromLatin1(kMonitorProfile))
                  .arg(intent()));
      const std::vector<int> rgb = plainSamples(out, 3 * setup.w * setup.h);
      for (std::size_t p = 0; p < want.size() && 3 * p + 2 < rgb.size(); ++p)
        want[p] = std::uint32_t(rgb[3 * p]) << 16 | std::uint32_t(rgb[3 * p + 1]) << 8 | std::uint32_t(rgb[3 * p + 2]);
    } else {
      const QByteArray out = run(QStringLiteral("cd %1 && transicc -i %2 -o '*Lab' -t %3 -n < percents.txt 2>/dev/null")
                                     .arg(dir.path(), QString::fromLatin1(kCmykProfile))
                                     .arg(intent()));
      std::istringstream in(out.toStdString());
      // The lines come back in the order the pixels were written, row by row. If the output ends
      // early, the remaining pixels are taken as Lab 0, 0, 0.
      for (auto& v : want) {
        double L = 0, a = 0, b = 0;
        in >> L >> a >> b;
        v = packedFromLabD50(L, a, b);
      }
    }
    ASSERT_EQ(render(setup), S_OK) << stageError(stage.Get());
    SCOPED_TRACE(lab ? "Lab" : "RGB");
    // Little CMS precalculates an 8-bit CMYK transform; transicc interpolates in floating
    // point, which in Lab lands up to two levels away.
    expectWithin(setup, want, lab ? 2 : 1);
  }
}

// A picture at opacity 255 in the Lab space: its pixels as transicc makes them of the
// monitor profile.
TEST_F(BlendTools, PicturesInLabAreTransiccFromTheMonitorProfile) {
  SceneSetup setup = plainSpec();
  setup.pictures = 1;
  setup.lab = true;
  setup.seed = 1400;
  build(setup);
  design->records[1].e.usModelOpacity = 255;
  design->records[1].e.shAlphaMask = -1;
  // The picture's opacity and mask were changed after build(), so the design is bound once more
  // before its pixels are rendered.
  ASSERT_EQ(stage->SetPattern(design.Get(), -1, 0, nullptr), S_OK);
  std::string rgb;
  for (int y = 0; y < setup.h; ++y)
    for (int x = 0; x < setup.w; ++x) {
      // A picture's entry holds packed 32-bit pixels, unlike the byte planes of a screen or a CMYK
      // group, so the row offset counts pixels here.
      const std::uint32_t v =
          static_cast<const std::uint32_t*>(store->table()[1])[std::size_t(y) * setup.tileWidth + x];
      // For an RGB profile transicc takes levels from 0 to 255, so the channels are written
      // without scaling.
      rgb += std::to_string(channel(v, 16)) + " " + std::to_string(channel(v, 8)) + " " +
             std::to_string(channel(v, 0)) + "\n";
    }
  writeFile("rgb.txt", QByteArray::fromStdString(rgb));
  const QByteArray out = run(QStringLiteral("cd %1 && transicc -i %2 -o '*Lab' -t %3 -n < rgb.txt 2>/dev/null")
                                 .arg(dir.path(), QString::fromLatin1(kMonitorProfile))
                                 .arg(intent()));
  std::istringstream in(out.toStdString());
  std::vector<std::uint32_t> want(std::size_t(setup.w) * setup.h);
  for (auto& v : want) {
    double L = 0, a = 0, b = 0;
    in >> L >> a >> b;
    v = packedFromLabD50(L, a, b);
  }
  ASSERT_EQ(render(setup), S_OK);
  expectWithin(setup, want);
}

}  // namespace
}  // namespace veyra::test::blend
