// The LCMS and ICM families of the colour transform manager: rows against Little CMS's
// own tools, build records, argument checks, packed Lab and the profile queries.
#include <gtest/gtest.h>

#include <lcms2.h>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>

#include "funclib/colour_conversion/packed_pixels.h"
#include "icc_manager_fixture.h"
#include "services/service_registry/process_values.h"

namespace veyra::icc {
namespace colour_transform_manager_test {
namespace {

using namespace test;

// Little CMS pixel format codes: colour space from bit 16, channel count from bit 3, bytes per
// sample in the lowest bits. So 0x40019 is 4 << 16 | 3 << 3 | 1, three 8-bit RGB samples. The two
// codes ending in 4499 add one extra byte and reversed channel order.
constexpr int kRGB8 = 0x40019, kBGRA8 = 0x44499, kCMYK8 = 0x60021, kPackedLab = 0xA4499;
constexpr int kPixels = 4096;

// Each channel moves at its own pace, so the row mixes many combinations. Green climbs one step
// every 16 pixels and covers 0 to 255 exactly once over 4096 pixels, so a change of kPixels
// changes its range. Pixel 100 is 188, 6, 235.
std::vector<unsigned char> rgbRow() {
  std::vector<unsigned char> row(3 * kPixels);
  for (int i = 0; i < kPixels; ++i) {
    row[3 * i] = static_cast<unsigned char>(i * 7);
    row[3 * i + 1] = static_cast<unsigned char>(i / 16);
    row[3 * i + 2] = static_cast<unsigned char>(255 - (i * 13) % 256);
  }
  return row;
}

// The same pixels through a bare Little CMS transform.
std::vector<unsigned char> bare(const QString& in, const QString& out, cmsUInt32Number inFmt, cmsUInt32Number outFmt,
                                int intent, const void* src, int count, std::size_t outBytes) {
  cmsHPROFILE a = cmsOpenProfileFromFile(QFile::encodeName(in).constData(), "r");
  cmsHPROFILE b = cmsOpenProfileFromFile(QFile::encodeName(out).constData(), "r");
  cmsHTRANSFORM t = cmsCreateTransform(a, inFmt, b, outFmt, cmsUInt32Number(intent), 0);
  // outBytes is the size of one output pixel and must match outFmt: cmsDoTransform gets only a
  // pixel count and cannot tell where dst ends.
  std::vector<unsigned char> dst(outBytes * std::size_t(count));
  cmsDoTransform(t, src, dst.data(), cmsUInt32Number(count));
  cmsDeleteTransform(t);
  cmsCloseProfile(a);
  cmsCloseProfile(b);
  return dst;
}

// A size mismatch is recorded as a failure but does not stop the comparison, which then covers the
// shorter length. Bytes widen to int before the subtraction, so 3 against 250 gives 247 and does
// not wrap.
int maxDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  EXPECT_EQ(a.size(), b.size());
  int worst = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

bool run(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  // A tool that cannot start, runs past 60 seconds, crashes or exits with a nonzero code counts as
  // failed.
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The row travels as PPM to TIFF, through tificc, and back to PPM, since tificc works on TIFF
// files only. The manager converts the same bytes directly and the two results are compared.
TEST(LittleCmsRows, AgreeWithTificcOnNetpbmTiffRowsWithinOneUnit) {
  for (const char* tool : {"tificc", "pnmtotiff", "tifftopnm"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
      GTEST_SKIP() << tool << " is not installed (liblcms2-utils, netpbm)";
  const QString dir = veyra::test::freshDir(QStringLiteral("tificc"));
  const std::vector<unsigned char> row = rgbRow();
  {
    // The inner block destroys the QFile at its end, which flushes and closes in.ppm before
    // pnmtotiff opens it.
    QFile ppm(dir + "/in.ppm");
    ASSERT_TRUE(ppm.open(QIODevice::WriteOnly));
    ppm.write(QByteArray("P6\n") + QByteArray::number(kPixels) + " 1\n255\n");
    ppm.write(reinterpret_cast<const char*>(row.data()), qint64(row.size()));
  }
  QProcess toTiff;
  // The netpbm converters write their result to standard output, so files are attached to the
  // process in place of shell redirection.
  toTiff.setStandardInputFile(dir + "/in.ppm");
  toTiff.setStandardOutputFile(dir + "/in.tif");
  toTiff.start(QStringLiteral("pnmtotiff"), {});
  ASSERT_TRUE(toTiff.waitForFinished(60000));
  for (const QString& dst : {kAdobe, kSRGB}) {
    // -t0 is the perceptual intent, the same as the 0 passed to LCMSDoTransform below; the two
    // must change together.
    ASSERT_TRUE(run(QStringLiteral("tificc"), {"-i" + kSRGB, "-o" + dst, "-t0", dir + "/in.tif", dir + "/out.tif"}));
    QProcess back;
    back.setStandardOutputFile(dir + "/out.ppm");
    back.start(QStringLiteral("tifftopnm"), {dir + "/out.tif"});
    ASSERT_TRUE(back.waitForFinished(60000));
    QFile out(dir + "/out.ppm");
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QByteArray all = out.readAll();
    // Taking the last 3 * 4096 = 12288 bytes drops the PPM header without parsing it, whatever its
    // length.
    const QByteArray pixels = all.right(3 * kPixels);
    const std::vector<unsigned char> theirs(pixels.begin(), pixels.end());

    ComPtr<IICC> icc = newICC();
    ASSERT_EQ(icc->LCMSSetSrcProfileFromFile(kSRGB), S_OK);
    ASSERT_EQ(icc->LCMSSetDstProfileFromFile(dst), S_OK);
    std::vector<unsigned char> ours(row.size());
    // The interface takes a non-const source pointer, so it gets a copy and row stays intact for
    // the next destination profile.
    std::vector<unsigned char> src = row;
    ASSERT_EQ(icc->LCMSDoTransform(0, kRGB8, src.data(), kRGB8, ours.data(), kPixels, 0), S_OK);
    EXPECT_LE(maxDifference(ours, theirs), 1) << qPrintable(dst);
  }
}

// A picture converted in parts between two RGB profiles: the first parts by Little CMS, the
// rest by the link measured once a million pixels went through; every part within one unit
// of Little CMS's own transform, every opacity byte as it was.
TEST(LittleCmsRows, PicturesBetweenRgbProfilesAgreeWithLittleCmsWithinOneUnit) {
  // Each part holds 262144 pixels. Four parts make 1048576, so the million is passed within part
  // 3, and parts 4 and 5 lie wholly beyond it. Fewer or smaller parts could leave the measured
  // link untested.
  constexpr int kPart = 1 << 18, kParts = 6;
  std::vector<unsigned char> src(4 * std::size_t(kPart));
  for (int i = 0; i < kPart; ++i) {
    // The first two bytes run through all 65536 pairs four times, and the third differs between
    // those four passes through i >> 16, so no colour repeats within a part.
    src[4 * std::size_t(i)] = static_cast<unsigned char>(i);
    src[4 * std::size_t(i) + 1] = static_cast<unsigned char>(i >> 8);
    src[4 * std::size_t(i) + 2] = static_cast<unsigned char>((i >> 16) ^ (i * 7));
    src[4 * std::size_t(i) + 3] = static_cast<unsigned char>(i * 13);
  }
  for (const QString& from : {kAdobe, kSRGB}) {
    const std::vector<unsigned char> theirs = bare(from, kSRGB, TYPE_BGRA_8, TYPE_BGRA_8, 0, src.data(), kPart, 4);
    // One object takes all six parts with its profiles unchanged, so that pixels from earlier
    // parts add up towards the switch.
    ComPtr<IICC> icc = newICC();
    ASSERT_EQ(icc->LCMSSetSrcProfileFromFile(from), S_OK);
    ASSERT_EQ(icc->LCMSSetDstProfileFromFile(kSRGB), S_OK);
    for (int part = 0; part < kParts; ++part) {
      // Source and destination are the same buffer here, so the conversion is also tested in
      // place. Each part needs a new copy because the previous call overwrote its input.
      std::vector<unsigned char> ours = src;
      ASSERT_EQ(icc->LCMSDoTransform(0, kBGRA8, ours.data(), kBGRA8, ours.data(), kPart, cmsFLAGS_NOCACHE), S_OK);
      int worst = 0;
      for (std::size_t i = 0; i < ours.size(); ++i) {
        // Opacity is checked against the source and not against theirs: the bare transform runs
        // with flags 0, without cmsFLAGS_COPY_ALPHA, so Little CMS does not carry the fourth byte
        // over.
        if (i % 4 == 3) {
          ASSERT_EQ(ours[i], src[i]) << "opacity of pixel " << i / 4;
          continue;
        }
        worst = std::max(worst, std::abs(ours[i] - theirs[i]));
      }
      EXPECT_LE(worst, 1) << qPrintable(from) << ", part " << part;
    }
  }
}

// transicc reads colours as text and prints ink percentages, which are scaled to bytes for
// comparison with the manager's CMYK output.
TEST(LittleCmsRows, AgreeWithTransiccOnCmykWithinOneUnit) {
  if (QStandardPaths::findExecutable(QStringLiteral("transicc")).isEmpty())
    GTEST_SKIP() << "transicc is not installed (liblcms2-utils)";
  ComPtr<IICC> icc = newICC();
  ASSERT_EQ(icc->LCMSSetSrcProfileFromFile(kSRGB), S_OK);
  ASSERT_EQ(icc->LCMSSetDstProfileFromFile(kCMYK), S_OK);
  const unsigned char rgb[][3] = {{10, 200, 30}, {255, 255, 255}, {0, 0, 0}, {128, 64, 200}, {250, 180, 20}};
  QByteArray input;
  for (const auto& c : rgb)
    input += QByteArray::number(c[0]) + ' ' + QByteArray::number(c[1]) + ' ' + QByteArray::number(c[2]) + '\n';
  QProcess p;
  p.start(QStringLiteral("transicc"), {"-i" + kSRGB, "-o" + kCMYK, "-t0"});
  p.write(input);
  // Closing the channel signals end of input; without it transicc would keep waiting for another
  // colour until the timeout.
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(60000));
  std::vector<double> theirs;
  for (QByteArray line : p.readAllStandardOutput().split('\n')) {
    // Only result lines start with "C="; other output is skipped. Each field then loses its two
    // leading characters, so "M=40.00" becomes 40.
    if (!line.startsWith("C=")) continue;
    for (const QByteArray& f : line.simplified().split(' ')) theirs.push_back(f.mid(2).toDouble());
  }
  // Five colours of four inks give 20 values. The last loop takes its length from theirs and
  // indexes cmyk with it, so a larger count would read past the array.
  ASSERT_EQ(theirs.size(), std::size(rgb) * 4);
  unsigned char src[std::size(rgb) * 3], cmyk[std::size(rgb) * 4];
  std::memcpy(src, rgb, sizeof src);
  ASSERT_EQ(icc->LCMSDoTransform(0, kRGB8, src, kCMYK8, cmyk, int(std::size(rgb)), 0), S_OK);
  // A factor of 2.55 turns percent into bytes: 40 % becomes 102 and 100 % becomes 255.
  for (std::size_t i = 0; i < theirs.size(); ++i) EXPECT_NEAR(cmyk[i], theirs[i] * 2.55, 1.0) << "channel " << i;
}

// Formats kept for the callers but not Little CMS 2's: 16-bit Lab means the version 2
// encoding, packed Lab carries a and b offset by 127.
TEST(LittleCmsRows, ReadLabInTheSystemsEncodings) {
  ComPtr<IICC> icc = newICC();
  ASSERT_EQ(icc->LCMSSetVirtualSrcProfile(VirtualProfile_Lab_D50), S_OK);
  ASSERT_EQ(icc->LCMSSetDstProfileFromFile(kSRGB), S_OK);
  unsigned char grey[4] = {127, 127, 128, 0};  // b, a, L: a neutral grey
  unsigned char rgb[3] = {};
  ASSERT_EQ(icc->LCMSDoTransform(1, kPackedLab, grey, kRGB8, rgb, 1, 0), S_OK);
  // Equal channels prove the offset of 127: were zero at 128, these bytes would mean a and b of -1
  // and give a slight tint. The grey's lightness is not checked.
  EXPECT_EQ(rgb[0], rgb[1]);
  EXPECT_EQ(rgb[1], rgb[2]);

  // Read as version 4, where L 100 is 0xFFFF and zero is 0x8080, the same words would mean about L
  // 99.6 with a and b near -0.5.
  unsigned short lab[3] = {0xFF00, 0x8000, 0x8000};  // version 2: L 100, a 0, b 0
  // 0xA001A is Lab with three 16-bit channels. Little CMS 2 itself takes this code as version 4
  // Lab, so the version 2 reading has to come from the manager.
  ASSERT_EQ(icc->LCMSDoTransform(1, 0xA001A, lab, kRGB8, rgb, 1, 0), S_OK);
  EXPECT_GE(rgb[0], 254);
  EXPECT_EQ(rgb[0], rgb[2]);

  // And packed Lab out: sRGB white back to L 255, a and b 127; the fourth byte untouched.
  ASSERT_EQ(icc->LCMSSetSrcProfileFromFile(kSRGB), S_OK);
  ASSERT_EQ(icc->LCMSSetVirtualDstProfile(VirtualProfile_Lab_D50), S_OK);
  // The starting values differ from every expected result, so a call that wrote nothing would
  // fail, and 77 shows whether the fourth byte was touched.
  unsigned char white[3] = {255, 255, 255}, packed[4] = {9, 9, 9, 77};
  ASSERT_EQ(icc->LCMSDoTransform(1, kRGB8, white, kPackedLab, packed, 1, 0), S_OK);
  EXPECT_EQ(packed[0], 127);
  EXPECT_EQ(packed[1], 127);
  EXPECT_EQ(packed[2], 255);
  EXPECT_EQ(packed[3], 77);
}

// Packed Lab is the system's D65/10 Lab wherever it is converted: the same bytes give the
// display library's colour (within one level), both into and out of packed Lab.
TEST_F(DisplayLibrary, PackedLabMeansWhatTheDisplayLibraryReads) {
  // Steps of 17 give 16 levels per channel including both 0 and 255, so 4096 colours. In
  // little-endian memory each value lies as B, G, R, opacity, which is the kBGRA8 layout.
  std::vector<unsigned> rgb;
  for (unsigned r = 0; r < 256; r += 17)
    for (unsigned g = 0; g < 256; g += 17)
      for (unsigned b = 0; b < 256; b += 17) rgb.push_back(b | g << 8 | r << 16 | 0xFFu << 24);
  const int n = int(rgb.size());
  // Compares the three low bytes only; the fourth is left out, so the two libraries may differ
  // there.
  const auto worstByte = [](const std::vector<unsigned>& x, const std::vector<unsigned>& y) {
    int worst = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
      for (int k = 0; k < 3; ++k)
        worst = std::max(worst, std::abs(int(x[i] >> 8 * k & 0xFF) - int(y[i] >> 8 * k & 0xFF)));
    return worst;
  };
  std::vector<unsigned> display(rgb.size()), ours(rgb.size());
  BGRATobaLX(rgb.data(), reinterpret_cast<unsigned char*>(display.data()), n);
  ComPtr<IICC> toLab = newICC();
  ASSERT_EQ(toLab->LCMSSetSrcProfileFromFile(kSRGB), S_OK);
  ASSERT_EQ(toLab->LCMSSetVirtualDstProfile(VirtualProfile_Lab_D50), S_OK);
  ASSERT_EQ(toLab->LCMSDoTransform(1, kBGRA8, rgb.data(), kPackedLab, ours.data(), n, 0), S_OK);
  EXPECT_LE(worstByte(ours, display), 1) << "into packed Lab";

  // The display library's own Lab bytes feed both reverse conversions, so a difference from the
  // first half cannot add to the second. The copy is needed because display becomes the output
  // buffer.
  const std::vector<unsigned> lab = display;
  baLXToBGRA(reinterpret_cast<const unsigned char*>(lab.data()), display.data(), n);
  ComPtr<IICC> fromLab = newICC();
  ASSERT_EQ(fromLab->LCMSSetVirtualSrcProfile(VirtualProfile_Lab_D50), S_OK);
  ASSERT_EQ(fromLab->LCMSSetDstProfileFromFile(kSRGB), S_OK);
  ASSERT_EQ(fromLab->LCMSDoTransform(1, kPackedLab, const_cast<unsigned*>(lab.data()), kBGRA8, ours.data(), n, 0),
            S_OK);
  EXPECT_LE(worstByte(ours, display), 1) << "out of packed Lab";
}

// One object is asked for intents that resolve to 1, 1, 3 and 3. A transform kept from the earlier
// calls would show up as a difference from the bare one once the intent becomes 3.
TEST(BuildRecord, RebuildsWhenTheResolvedIntentChanges) {
  ComPtr<IICC> icc = newICC();
  ASSERT_EQ(icc->LCMSSetSrcProfileFromFile(kSRGB), S_OK);
  ASSERT_EQ(icc->LCMSSetDstProfileFromFile(kCMYK), S_OK);
  std::vector<unsigned char> row = rgbRow(), out(4 * kPixels);
  // The display intent is a setting outside the object under test, so it is put back after the
  // loop for other tests.
  const int saved = DllGetRenderingIntent();
  for (int intent : {1, 3}) {
    ASSERT_EQ(icc->LCMSDoTransform(intent, kRGB8, row.data(), kCMYK8, out.data(), kPixels, 0), S_OK);
    EXPECT_EQ(maxDifference(out, bare(kSRGB, kCMYK, TYPE_RGB_8, TYPE_CMYK_8, intent, row.data(), kPixels, 4)), 0)
        << "intent " << intent;
    DllSetRenderingIntent(intent);  // -1 follows the display intent
    ASSERT_EQ(icc->LCMSDoTransform(-1, kRGB8, row.data(), kCMYK8, out.data(), kPixels, 0), S_OK);
    EXPECT_EQ(maxDifference(out, bare(kSRGB, kCMYK, TYPE_RGB_8, TYPE_CMYK_8, intent, row.data(), kPixels, 4)), 0)
        << "display intent " << intent;
  }
  DllSetRenderingIntent(saved);
  EXPECT_NE(maxDifference(bare(kSRGB, kCMYK, TYPE_RGB_8, TYPE_CMYK_8, 3, row.data(), kPixels, 4),
                          bare(kSRGB, kCMYK, TYPE_RGB_8, TYPE_CMYK_8, 1, row.data(), kPixels, 4)),
            0)
      << "the profile must tell the intents apart for this test to mean anything";
}

// Buffers sized exactly: a stale transform of the other kind would write past them.
TEST(BuildRecord, NormalAndProofingTransformsKeepTheirOwnRecords) {
  for (bool icm : {false, true}) {
    ComPtr<IICC> icc = newICC();
    if (icm) {
      icc->ICMSetSrcProfileFromFile(kSRGB);
      icc->ICMSetDstProfileFromFile(kAdobe);
      icc->ICMSetProofingProfileFromFile(kSRGB);
    } else {
      icc->LCMSSetSrcProfileFromFile(kSRGB);
      icc->LCMSSetDstProfileFromFile(kAdobe);
      icc->LCMSSetProofingProfileFromFile(kCMYK);
    }
    // The normal output takes four bytes a pixel and the proof three: 256 bytes against 192 for 64
    // pixels. A normal transform run in place of the proof would therefore overrun by 64 bytes.
    const int normalOut = icm ? 8 : kBGRA8, proofOut = icm ? 2 : kRGB8;
    const int in = icm ? 2 : kRGB8;
    QString why;
    // Repeating the pair also tests a normal transform that follows a proof, which a single round
    // would not reach.
    for (int round = 0; round < 3; ++round) {
      auto src = std::make_unique<unsigned char[]>(3 * 64);
      for (int i = 0; i < 3 * 64; ++i) src[i] = static_cast<unsigned char>(i * 5);
      auto normal = std::make_unique<unsigned char[]>(4 * 64);
      auto proof = std::make_unique<unsigned char[]>(3 * 64);
      const auto convert = icm ? &IICC::ICMDoTransform : &IICC::LCMSDoTransform;
      const auto proofing = icm ? &IICC::ICMDoProofingTransform : &IICC::LCMSDoProofingTransform;
      ASSERT_EQ((icc.Get()->*convert)(1, in, src.get(), normalOut, normal.get(), 64, 0), S_OK);
      // The << chain is evaluated left to right, so lastError fills why before qPrintable reads
      // it.
      ASSERT_EQ((icc.Get()->*proofing)(1, 1, in, src.get(), proofOut, proof.get(), 64, 0), S_OK)
          << icm << " " << lastError(icc.Get(), &why) << qPrintable(why);
    }
  }
}

// A proof shows the destination as the proofing device would print it: with flags 0 as
// with the gamut check, it must be Little CMS's soft proof, not the plain transform.
TEST(Proofing, FlagsZeroStillProofsThroughTheProofingProfile) {
  const std::vector<unsigned char> row = rgbRow();
  const auto plain = bare(kSRGB, kSRGB, TYPE_RGB_8, TYPE_RGB_8, 1, row.data(), kPixels, 3);
  cmsHPROFILE srgb = cmsOpenProfileFromFile(QFile::encodeName(kSRGB).constData(), "r");
  cmsHPROFILE cmyk = cmsOpenProfileFromFile(QFile::encodeName(kCMYK).constData(), "r");
  for (cmsUInt32Number flags : {0u, cmsUInt32Number(cmsFLAGS_GAMUTCHECK)}) {
    std::vector<unsigned char> expected(3 * kPixels), ours(3 * kPixels);
    cmsUInt16Number red[cmsMAXCHANNELS] = {0xFFFF, 0, 0};
    // The alarm colour is global Little CMS state with 16 bits per channel. With the gamut check
    // on, colours the proofing device cannot print come out in it, so the exact comparison covers
    // those pixels too.
    cmsSetAlarmCodes(red);
    // Little CMS ignores the proofing profile unless soft proofing or the gamut check is
    // requested. The flag is added here so that the reference proofs even for flags 0, while the
    // manager gets the bare flags.
    cmsHTRANSFORM t =
        cmsCreateProofingTransform(srgb, TYPE_RGB_8, srgb, TYPE_RGB_8, cmyk, 1, 1, flags | cmsFLAGS_SOFTPROOFING);
    ASSERT_NE(t, nullptr);
    cmsDoTransform(t, row.data(), expected.data(), kPixels);
    cmsDeleteTransform(t);
    ComPtr<IICC> icc = newICC();
    ASSERT_EQ(icc->LCMSSetSrcProfileFromFile(kSRGB), S_OK);
    ASSERT_EQ(icc->LCMSSetDstProfileFromFile(kSRGB), S_OK);
    ASSERT_EQ(icc->LCMSSetProofingProfileFromFile(kCMYK), S_OK);
    ASSERT_EQ(icc->LCMSDoProofingTransform(1, 1, kRGB8, const_cast<unsigned char*>(row.data()), kRGB8, ours.data(),
                                           kPixels, int(flags)),
              S_OK);
    EXPECT_EQ(maxDifference(ours, expected), 0) << "flags " << flags;
    // Guards the comparison above: the proof has to be clearly different from the plain transform,
    // or a manager that skipped proofing could pass.
    EXPECT_GT(maxDifference(ours, plain), 10) << "flags " << flags;
  }
  cmsCloseProfile(cmyk);
  cmsCloseProfile(srgb);
}

// Bad arguments are refused with their own codes before any conversion, while a missing profile is
// reported as E_FAIL with a recorded error.
TEST(Arguments, BadBuffersCountsAndSizesAreRefused) {
  ComPtr<IICC> icc = newICC();
  icc->LCMSSetSrcProfileFromFile(kSRGB);
  icc->LCMSSetDstProfileFromFile(kAdobe);
  unsigned char px[8] = {};
  using Call = HRESULT (IICC::*)(int, int, void*, int, void*, int, int);
  for (Call call : {&IICC::LCMSDoTransform, &IICC::ICMDoTransform, &IICC::TREVODoTransform}) {
    EXPECT_EQ((icc.Get()->*call)(0, kRGB8, nullptr, kRGB8, px, 1, 0), E_POINTER);
    EXPECT_EQ((icc.Get()->*call)(0, kRGB8, px, kRGB8, nullptr, 1, 0), E_POINTER);
    // A count of 0 is an error here, not an empty conversion that succeeds.
    EXPECT_EQ((icc.Get()->*call)(0, kRGB8, px, kRGB8, px, 0, 0), E_INVALIDARG);
    EXPECT_EQ((icc.Get()->*call)(0, kRGB8, px, kRGB8, px, -1, 0), E_INVALIDARG);
  }
  // No proofing profile has been set, so E_INVALIDARG rather than E_FAIL shows that the count is
  // checked first.
  EXPECT_EQ(icc->LCMSDoProofingTransform(0, 0, kRGB8, px, kRGB8, px, -5, 0), E_INVALIDARG);
  EXPECT_EQ(icc->ICMDoProofingTransform(0, 0, 2, nullptr, 2, px, 1, 0), E_POINTER);
  EXPECT_EQ(icc->LCMSSetSrcProfileFromMem(px, -1), E_INVALIDARG);
  EXPECT_EQ(icc->LCMSSetDstProfileFromMem(px, -1), E_INVALIDARG);
  EXPECT_EQ(icc->LCMSSetProofingProfileFromMem(px, -1), E_INVALIDARG);
  EXPECT_EQ(icc->ICMSetDstProfileFromMem(px, -1), E_INVALIDARG);
  // A null pointer or size 0 leaves no profile.
  EXPECT_EQ(icc->LCMSSetSrcProfileFromMem(nullptr, 10), S_OK);
  // The destination is still set and the source was valid earlier, so this failure proves that the
  // null pointer dropped the old source profile.
  EXPECT_EQ(icc->LCMSDoTransform(0, kRGB8, px, kRGB8, px, 1, 0), E_FAIL);
  EXPECT_EQ(lastError(icc.Get()), 4600);
}

// The LCMS setter reports a bad file at once; the ICM setter answers S_OK and the failure appears
// only when a transform is requested.
TEST(Profiles, FailuresRecordLittleCmsReasonAndIcmSettersStaySilent) {
  const QString dir = veyra::test::freshDir(QStringLiteral("bad"));
  QFile junk(dir + "/junk.icc");
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a profile at all, just some text long enough to be read");
  junk.close();
  ComPtr<IICC> icc = newICC();
  EXPECT_EQ(icc->LCMSSetSrcProfileFromFile(junk.fileName()), E_FAIL);
  QString text;
  EXPECT_EQ(lastError(icc.Get(), &text), 4600);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Sub-Error #"))) << qPrintable(text);
  // Starting from a non-null string shows that the query itself clears the name; it answers S_OK
  // even with no profile loaded.
  QString name = QStringLiteral("x");
  ASSERT_EQ(icc->GetSrcProfileName(&name), S_OK);
  EXPECT_TRUE(name.isNull());

  EXPECT_EQ(icc->ICMSetSrcProfileFromFile(junk.fileName()), S_OK);
  EXPECT_EQ(icc->ICMSetDstProfileFromFile(kSRGB), S_OK);
  unsigned char px[4] = {};
  EXPECT_EQ(icc->ICMDoTransform(0, 2, px, 2, px, 1, 0), E_FAIL);
  EXPECT_EQ(lastError(icc.Get()), 4600);
  // The ICM family takes only its bitmap formats.
  icc->ICMSetSrcProfileFromFile(kSRGB);
  // Only the source was replaced since the failing call, so success here pins that failure on the
  // junk profile.
  EXPECT_EQ(icc->ICMDoTransform(0, 2, px, 2, px, 1, 0), S_OK);
  EXPECT_EQ(icc->ICMDoTransform(0, kRGB8, px, 2, px, 1, 0), E_FAIL);
  EXPECT_EQ(lastError(icc.Get()), 4600);
}

// The queries describe the source profile: class 0 and a null name before one is set, then the
// values of whichever source was set last.
TEST(Profiles, VirtualProfilesAndQueries) {
  ComPtr<IICC> icc = newICC();
  int cls = -1, space = -1;
  ASSERT_EQ(icc->GetDeviceClass(&cls), S_OK);
  EXPECT_EQ(cls, 0);
  // D65 Lab is refused as a source but accepted as a destination, and the refused call leaves no
  // source name behind.
  EXPECT_EQ(icc->LCMSSetVirtualSrcProfile(VirtualProfile_Lab_D65), E_NOTIMPL);
  QString name = QStringLiteral("x");
  icc->GetSrcProfileName(&name);
  EXPECT_TRUE(name.isNull());
  EXPECT_EQ(icc->LCMSSetVirtualDstProfile(VirtualProfile_Lab_D65), S_OK);

  ASSERT_EQ(icc->LCMSSetSrcProfileFromFile(kSRGB), S_OK);
  icc->GetDeviceClass(&cls);
  icc->GetColorSpace(&space);
  // Class and colour space come back as the ICC four-character signatures in integer form, so they
  // compare directly with the Little CMS constants.
  EXPECT_EQ(cls, int(cmsSigDisplayClass));
  EXPECT_EQ(space, int(cmsSigRgbData));
  icc->GetSrcProfileName(&name);
  EXPECT_FALSE(name.isEmpty());
  ASSERT_EQ(icc->LCMSSetVirtualSrcProfile(VirtualProfile_XYZ_D50), S_OK);
  icc->GetColorSpace(&space);
  EXPECT_EQ(space, int(cmsSigXYZData));

  char yes = 0;
  ASSERT_EQ(icc->IsMonitorGamutAvailable(&yes), S_OK);
  EXPECT_EQ(yes, 1);
  ComPtr<IUnknown> other;
  const GUID oxbrin = GUID::parse("{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(icc->QueryInterface(oxbrin, reinterpret_cast<void**>(other.ReleaseAndGetAddressOf())), E_NOINTERFACE);
}

}  // namespace
}  // namespace colour_transform_manager_test
}  // namespace veyra::icc
