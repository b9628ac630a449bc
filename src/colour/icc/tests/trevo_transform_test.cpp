// The own printer family: the table path and its cache file, the XYZ path, and the
// formats it refuses.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>
#include <cstring>
#include <fstream>

#include "../cache_file_p.h"
#include "../transform_cache_p.h"
#include "colour/icc/printer_model.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/colour_conversion/packed_pixels.h"
#include "icc_manager_fixture.h"

namespace veyra::icc {
namespace trevo_transform_test {
namespace {

using namespace test;

// In these tests kBGR pixels take three bytes, kXBGR, kBGRA and kTrevoPackedLab pixels four bytes,
// and kXYZ16 pixels three 16-bit words.
constexpr int kBGR = 2, kXBGR = 8, kBGRA = 0x40099, kTrevoPackedLab = 0xA4499, kXYZ16 = 0x9001A;
// The path length sits at byte 250 and takes 4 bytes, an empty path adds none, the two profile
// times take 16 and the two flags 2: 250 + 4 + 16 + 2 = 272.
constexpr std::int64_t kTables = 272;  // where the RGB table starts for an empty source path

// Gives a test its own folder with a saved own profile, an instance that has this profile as
// destination and no source, and a PrinterModel that answers without any table. Tests compare what
// the instance writes, through memory or the cache file, with what the model says directly.
class TrevoTransform : public DisplayLibrary {
 protected:
  void SetUp() override {
    // The folder is named after the running test, so a cache file left by one test is not picked
    // up by another.
    dir_ = veyra::test::freshDir(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    profile_ = saveOwnProfile(dir_);
    icc_ = newICC();
    ASSERT_EQ(icc_->TREVOSetDstProfileFromFile(profile_), S_OK);
    std::vector<double> samples = profileSamples();
    model_ = PrinterModel::Build(samples.data(), int(samples.size()));
  }
  // The cache takes the profile's path with the last four characters replaced, so this holds only
  // while saveOwnProfile by default saves under the name press with a four-character ending.
  QString cache() const { return dir_ + "/press.ccc"; }

  // The table entry the model gives for packed Lab b, a, L.
  std::array<unsigned char, 3> expected(unsigned char b, unsigned char a, unsigned char L) const {
    const unsigned char baL[3] = {b, a, L};
    std::array<unsigned char, 3> out{};
    model_->ConvertPackedLabPixel(baL, out.data());
    return out;
  }
  // Packs blue into the lowest byte, so 30, 140, 220 becomes 0x00DC8C1E, then takes the same route
  // through packed Lab as expected(). The fourth byte of baL is room for the conversion's output
  // and is not used.
  std::array<unsigned char, 3> expectedRGB(unsigned char b, unsigned char g, unsigned char r) const {
    const unsigned bgra = b | (unsigned(g) << 8) | (unsigned(r) << 16);
    unsigned char baL[4];
    BGRATobaL(&bgra, baL, 1);
    return expected(baL[0], baL[1], baL[2]);
  }
  // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value. After a
  // failed call the test goes on with whatever is in out, which starts as zeros.
  std::array<unsigned char, 3> convertLab(IICC* icc, unsigned char b, unsigned char a, unsigned char L) {
    unsigned char in[4] = {b, a, L, 0}, out[3] = {};
    EXPECT_EQ(icc->TREVODoTransform(0, kTrevoPackedLab, in, kBGR, out, 1, 0), S_OK);
    return {out[0], out[1], out[2]};
  }

  QString dir_, profile_;
  ComPtr<IICC> icc_;
  std::unique_ptr<PrinterModel> model_;
};

// A file that cannot be opened or is too short gives fewer bytes than asked for, so a comparison
// with the expected bytes fails instead of reading garbage.
QByteArray fileBytes(const QString& path, qint64 offset, qint64 n) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || !f.seek(offset)) return {};
  return f.read(n);
}
// ReadWrite keeps the rest of the file, where WriteOnly alone would truncate it. Writing also
// moves the file's time forward, so a patched cache is still no older than its profile. A failed
// ASSERT leaves only this helper, not the calling test.
void patch(const QString& path, qint64 offset, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.seek(offset));
  f.write(bytes);
}
// An entry is four bytes, indexed by its three input bytes with b0 highest: 10, 20, 30 gives
// 655360 + 5120 + 30 = 660510, which is 2642040 bytes into its table. Mode 2 is the Lab table,
// which lies behind the RGB one; any other mode means RGB. Each UTF-16 unit of the source path
// pushes both tables back by two bytes.
std::int64_t entryOffset(int mode, unsigned char b0, unsigned char b1, unsigned char b2, int pathUnits = 0) {
  const std::int64_t index = (std::int64_t(b0) << 16) | (b1 << 8) | b2;
  return kTables + 2 * pathUnits + (mode == 2 ? std::int64_t(kTableBytes) : 0) + 4 * index;
}

TEST_F(TrevoTransform, TablePathWritesBgrForEveryOutputFormatAndLeavesTheFourthByte) {
  // The source's fourth byte is 9 and the destination is filled with 0xEE, so a fourth byte that
  // was copied or cleared would show. Two pixels are needed to catch a wrong step between pixels.
  const unsigned char rgb[2][4] = {{30, 140, 220, 9}, {250, 250, 250, 9}};
  for (int out : {kBGR, kXBGR, kBGRA}) {
    for (int in : {kBGR, kXBGR, kBGRA}) {
      const std::size_t inStep = in == kBGR ? 3 : 4, outStep = out == kBGR ? 3 : 4;
      std::vector<unsigned char> src, dst(2 * outStep, 0xEE);
      // For kBGR only the first three bytes of each pixel are taken, so the 9 never enters the
      // source.
      for (const auto& p : rgb) src.insert(src.end(), p, p + inStep);
      ASSERT_EQ(icc_->TREVODoTransform(0, in, src.data(), out, dst.data(), 2, 0), S_OK);
      for (int i = 0; i < 2; ++i) {
        const auto want = expectedRGB(rgb[i][0], rgb[i][1], rgb[i][2]);
        EXPECT_EQ(0, std::memcmp(&dst[i * outStep], want.data(), 3)) << in << " to " << out;
        if (outStep == 4) {
          EXPECT_EQ(dst[i * outStep + 3], 0xEE);
        }
      }
    }
  }
  EXPECT_EQ(convertLab(icc_.Get(), 100, 140, 128), expected(100, 140, 128));
}

TEST_F(TrevoTransform, XyzPathRoundsAndLeavesTheSourceAsItWas) {
  // 32768 stands for 100, so a Y of 10000 is 10000 * 100 / 32768 = 30.52 and the second pixel's Y
  // is exactly 100.
  const unsigned short xyz[2][3] = {{9000, 10000, 4000}, {30000, 32768, 28000}};
  unsigned short src[6];
  std::memcpy(src, xyz, sizeof src);
  unsigned char out[8];
  std::memset(out, 0xEE, sizeof out);
  ASSERT_EQ(icc_->TREVODoTransform(0, kXYZ16, src, kXBGR, out, 2, 0), S_OK);
  EXPECT_EQ(0, std::memcmp(src, xyz, sizeof src));
  for (int i = 0; i < 2; ++i) {
    const float in[3] = {xyz[i][0] * 100.0f / 32768, xyz[i][1] * 100.0f / 32768, xyz[i][2] * 100.0f / 32768};
    float lab[3];
    XYZToLab(in, lab);
    // The expected colour goes through the same 8-bit Lab encoding that indexes the table, so the
    // XYZ path must land on the very entry the packed Lab path would use.
    const colour_conversion::Lab8 e = colour_conversion::encodeLab8(lab[0], lab[1], lab[2]);
    const auto want = expected(e.b, e.a, e.L);
    EXPECT_EQ(0, std::memcmp(out + 4 * i, want.data(), 3)) << i;
    EXPECT_EQ(out[4 * i + 3], 0xEE);
  }
}

// The same packed Lab bytes through the same own profile land on the same colour on the
// table path and on the Little CMS path (both D65/10): compared as the colours the printer
// gives for the two device answers.
TEST_F(TrevoTransform, PackedLabMeansTheSameColourAsOnTheLittleCmsPath) {
  ComPtr<IICC> lcms = newICC();
  ASSERT_EQ(lcms->LCMSSetVirtualSrcProfile(VirtualProfile_Lab_D50), S_OK);
  ASSERT_EQ(lcms->LCMSSetDstProfileFromFile(profile_), S_OK);
  std::vector<unsigned char> packed;
  // Six L values, five a and five b give 150 pixels, spread around the middle of the a and b range
  // and away from the ends of L.
  for (int L = 90; L <= 200; L += 22)
    for (int a = 97; a <= 157; a += 15)
      for (int b = 97; b <= 157; b += 15)
        packed.insert(packed.end(), {std::uint8_t(b), std::uint8_t(a), std::uint8_t(L), 0});
  const int n = int(packed.size() / 4);
  std::vector<unsigned char> table(3 * std::size_t(n)), little(3 * std::size_t(n));
  ASSERT_EQ(icc_->TREVODoTransform(0, kTrevoPackedLab, packed.data(), kBGR, table.data(), n, 0), S_OK);
  constexpr int kRGB8 = 0x40019;
  ASSERT_EQ(lcms->LCMSDoTransform(1, kTrevoPackedLab, packed.data(), kRGB8, little.data(), n, 0), S_OK);
  double sum = 0, most = 0;
  for (int i = 0; i < n; ++i) {
    // The table path writes channel 3, 2, 1; Little CMS channel 1, 2, 3.
    const float fromTable[3] = {float(table[3 * i + 2]), float(table[3 * i + 1]), float(table[3 * i])};
    const float fromLittle[3] = {float(little[3 * i]), float(little[3 * i + 1]), float(little[3 * i + 2])};
    // Different device values can print nearly the same colour, so the two answers are not
    // compared directly but sent back through the model to Lab.
    const auto x = model_->DeviceToLab(fromTable), y = model_->DeviceToLab(fromLittle);
    // The distance is Euclidean over the three Lab values: differences of 0.6, 0.8 and 0 give 1.0.
    const double d = std::hypot(x[0] - y[0], x[1] - y[1], x[2] - y[2]);
    sum += d;
    most = std::max(most, d);
  }
  // The mean catches a small shift shared by all colours, which would pass the limit of 4 for a
  // single colour.
  EXPECT_LT(sum / n, 0.8);
  EXPECT_LT(most, 4.0);
}

TEST_F(TrevoTransform, RefusedFormatsAndMissingProfileFailBeforeConverting) {
  unsigned char src[8] = {1, 2, 3, 4, 5, 6, 7, 8}, dst[8] = {};
  // The first two pairs use formats that are accepted as input but not as output. The last two put
  // 0x40019 once on the input side and once on the output side, each time beside a format that is
  // accepted there.
  const struct {
    int in, out;
  } refused[] = {{kBGR, kTrevoPackedLab}, {kBGR, kXYZ16}, {0x40019, kBGR}, {kXYZ16, 0x40019}};
  for (const auto& r : refused) {
    EXPECT_EQ(icc_->TREVODoTransform(0, r.in, src, r.out, dst, 1, 0), E_FAIL);
    EXPECT_EQ(lastError(icc_.Get()), 4600);
    EXPECT_EQ(dst[0], 0);
  }
  // Without a destination profile the call fails with the same error number as a refused format.
  ComPtr<IICC> bare = newICC();
  EXPECT_EQ(bare->TREVODoTransform(0, kBGR, src, kBGR, dst, 1, 0), E_FAIL);
  EXPECT_EQ(lastError(bare.Get()), 4600);
  // A profile that is not an own one: S_OK, no own printer.
  EXPECT_EQ(bare->TREVOSetDstProfileFromFile(kSRGB), S_OK);
  // The setter has reported S_OK for a foreign profile, so the caller learns that there is no own
  // printer only from the failing conversion.
  EXPECT_EQ(bare->TREVODoTransform(0, kBGR, src, kBGR, dst, 1, 0), E_FAIL);
}

TEST_F(TrevoTransform, FlushWritesTheCacheLayoutAndAFreshInstanceReadsIt) {
  const QString src = dir_ + "/src.icc";
  ASSERT_TRUE(QFile::copy(kSRGB, src));
  ComPtr<IICC> icc = newICC();
  icc->TREVOSetSrcProfileFromFile(src);
  icc->TREVOSetDstProfileFromFile(profile_);
  // A single Lab conversion makes the Lab table dirty and leaves RGB untouched, which fixes the
  // flags and the zero table checked below.
  const auto value = convertLab(icc.Get(), 10, 20, 30);
  ASSERT_EQ(icc->TREVOFlushCache(), S_OK);
  ASSERT_TRUE(QFileInfo::exists(cache()));

  // The header, built here by hand, compared byte for byte with cmp.
  QByteArray header;
  header += QByteArray(kCacheLine1, sizeof kCacheLine1);
  header += QByteArray(kCacheLine2, sizeof kCacheLine2);
  header += QByteArray(kCacheLine3, sizeof kCacheLine3);
  // The length counts UTF-16 units, not bytes; the path then takes twice as many bytes.
  const std::int32_t n = std::int32_t(src.size());
  header += QByteArray(reinterpret_cast<const char*>(&n), 4);
  for (QChar c : src) header += QByteArray(reinterpret_cast<const char*>(&c), 2);
  // The source's time comes before the destination's, in the order the writer uses.
  for (const QString& p : {src, profile_}) {
    const std::uint64_t ft = profileTime(p)->fileTime;
    header += QByteArray(reinterpret_cast<const char*>(&ft), 8);
  }
  // The explicit length is needed because the text begins with a zero byte. Complete means that
  // the table is stored in the file, not that all its entries are computed.
  header += QByteArray("\0\1", 2);  // RGB incomplete, Lab complete
  QFile expected(dir_ + "/expected.bin");
  ASSERT_TRUE(expected.open(QIODevice::WriteOnly));
  expected.write(header);
  expected.close();
  // Without the cmp tool this comparison is skipped and the checks on size and entries remain.
  if (!QStandardPaths::findExecutable(QStringLiteral("cmp")).isEmpty()) {
    QProcess cmp;
    cmp.start(QStringLiteral("cmp"), {"-n", QString::number(header.size()), expected.fileName(), cache()});
    ASSERT_TRUE(cmp.waitForFinished());
    EXPECT_EQ(cmp.exitCode(), 0) << cmp.readAllStandardOutput().constData();
  }
  // Both tables count in full: the RGB table was never computed but is written as zeros to keep
  // the Lab table at its fixed place.
  EXPECT_EQ(QFileInfo(cache()).size(), header.size() + 2 * std::int64_t(kTableBytes));
  const std::int64_t at = entryOffset(2, 10, 20, 30, int(src.size()));
  // The fourth byte of an entry is 1 once its colour is computed, which tells a computed black
  // from an empty entry.
  EXPECT_EQ(fileBytes(cache(), at, 4), QByteArray(reinterpret_cast<const char*>(value.data()), 3) + '\1');
  EXPECT_EQ(fileBytes(cache(), entryOffset(0, 10, 20, 30, int(src.size())), 4), QByteArray(4, '\0'));

  // A fresh instance takes the stored entry as it is (a changed entry shows it was read).
  patch(cache(), at, QByteArray("\x07\x08\x09\x01", 4));
  // A new instance is needed because the first one still holds its table in memory and does not
  // read the file again for the same profiles.
  ComPtr<IICC> again = newICC();
  again->TREVOSetSrcProfileFromFile(src);
  again->TREVOSetDstProfileFromFile(profile_);
  EXPECT_EQ(convertLab(again.Get(), 10, 20, 30), (std::array<unsigned char, 3>{7, 8, 9}));
  // Clean: a flush leaves the file alone.
  const QDateTime before = QFileInfo(cache()).lastModified();
  // An entry taken from the file does not make the table dirty, so there is nothing to write.
  ASSERT_EQ(again->TREVOFlushCache(), S_OK);
  EXPECT_EQ(QFileInfo(cache()).lastModified(), before);
}

// A cache that does not fit is ignored: the entry is computed again.
TEST_F(TrevoTransform, CacheFilesThatDoNotFitAreIgnored) {
  const auto truth = convertLab(icc_.Get(), 10, 20, 30);
  ASSERT_EQ(icc_->TREVOFlushCache(), S_OK);
  const QString good = dir_ + "/good.ccc";
  ASSERT_TRUE(QFile::copy(cache(), good));
  const std::int64_t at = entryOffset(2, 10, 20, 30);
  // The stored entry is made different from the computed one, so the answer shows whether the file
  // was used: 7, 8, 9 if it was, truth if not.
  patch(good, at, QByteArray("\x07\x08\x09\x01", 4));

  // Each case damages a fresh copy of the good file. Byte 51 lies in the version text, 250 starts
  // the path length and 271 is the Lab flag. The cut to 200 bytes ends before the path length, and
  // the table cut leaves the RGB table whole with 100 bytes of the Lab table.
  const struct {
    const char* what;
    std::function<void(const QString&)> damage;
    bool used;
    QString src;
  } cases[] = {
      {"untouched", [](const QString&) {}, true, {}},
      {"other source path", [](const QString&) {}, false, kSRGB},
      {"version 2.00", [](const QString& f) { patch(f, 51, "2.00"); }, false, {}},
      {"damaged first line", [](const QString& f) { patch(f, 3, "X"); }, false, {}},
      {"huge path length", [](const QString& f) { patch(f, 250, QByteArray("\xff\xff\xff\x7f", 4)); }, false, {}},
      {"negative path length", [](const QString& f) { patch(f, 250, QByteArray("\xff\xff\xff\xff", 4)); }, false, {}},
      {"short", [](const QString& f) { QFile::resize(f, 200); }, false, {}},
      {"table cut short",
       [](const QString& f) { QFile::resize(f, kTables + std::int64_t(kTableBytes) + 100); },
       false,
       {}},
      {"flag not 0 or 1", [](const QString& f) { patch(f, 271, "\x05"); }, false, {}},
      {"older than the profile",
       [this](const QString& f) {
         // UTIME_OMIT leaves the access time alone; only the modification time is set.
         struct timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
         struct stat st {};
         ::stat(QFile::encodeName(profile_).constData(), &st);
         // The cache is made just older than the profile: 10 s and 500 ns becomes 10 s and 499 ns.
         // With no nanoseconds to take from, 10 s becomes 9 s.
         times[1] = st.st_mtim;
         times[1].tv_nsec = times[1].tv_nsec > 0 ? times[1].tv_nsec - 1 : 0;
         if (st.st_mtim.tv_nsec == 0) times[1].tv_sec -= 1;
         ::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), times, 0);
       },
       false,
       {}},
  };
  for (const auto& c : cases) {
    // QFile::copy does not overwrite, so the previous case's file has to go first.
    QFile::remove(cache());
    ASSERT_TRUE(QFile::copy(good, cache()));
    c.damage(cache());
    ComPtr<IICC> icc = newICC();
    icc->TREVOSetSrcProfileFromFile(c.src);
    icc->TREVOSetDstProfileFromFile(profile_);
    const std::array<unsigned char, 3> stored{7, 8, 9};
    EXPECT_EQ(convertLab(icc.Get(), 10, 20, 30), c.used ? stored : truth) << c.what;
  }
}

TEST_F(TrevoTransform, EveryChangeWritesTheDirtyTableToItsOwnFile) {
  // RGB, then Lab: the RGB table is written with its flag, the Lab flag clear.
  unsigned char px[3] = {1, 2, 3}, out[3];
  ASSERT_EQ(icc_->TREVODoTransform(0, kBGR, px, kBGR, out, 1, 0), S_OK);
  // Changing from RGB to Lab writes the dirty RGB table. The Lab entry itself is still only in
  // memory, hence the flags 1 and 0.
  const auto lab = convertLab(icc_.Get(), 10, 20, 30);
  EXPECT_EQ(fileBytes(cache(), 270, 2), QByteArray("\1\0", 2));
  EXPECT_EQ(fileBytes(cache(), entryOffset(1, 1, 2, 3), 4), QByteArray(reinterpret_cast<const char*>(out), 3) + '\1');
  // Back to RGB: the Lab table joins the file and the RGB table is kept.
  ASSERT_EQ(icc_->TREVODoTransform(0, kBGR, px, kBGR, out, 1, 0), S_OK);
  // Going back to RGB writes the Lab table, and the RGB table is copied over from the previous
  // file.
  EXPECT_EQ(fileBytes(cache(), 270, 2), QByteArray("\1\1", 2));
  EXPECT_EQ(fileBytes(cache(), entryOffset(2, 10, 20, 30), 3),
            QByteArray(reinterpret_cast<const char*>(lab.data()), 3));

  // Another source: the dirty table goes to the old identity's file first.
  convertLab(icc_.Get(), 40, 50, 60);
  const QString src = dir_ + "/src.icc";
  ASSERT_TRUE(QFile::copy(kSRGB, src));
  icc_->TREVOSetSrcProfileFromFile(src);
  // This conversion runs under the new source, so its entry must not appear in the file written
  // for the empty source.
  convertLab(icc_.Get(), 40, 50, 61);
  // The file holds the empty-source tables with the new entry.
  EXPECT_EQ(fileBytes(cache(), 250, 4), QByteArray(4, '\0'));
  EXPECT_EQ(fileBytes(cache(), entryOffset(2, 40, 50, 60) + 3, 1), QByteArray("\1"));
  // A zero mark shows that 40, 50, 61 was not mixed into the old source's table.
  EXPECT_EQ(fileBytes(cache(), entryOffset(2, 40, 50, 61) + 3, 1), QByteArray("\0", 1));

  // Another destination: the new source's dirty table goes to the first profile's file.
  const QString second = saveOwnProfile(dir_, QStringLiteral("other.icc"));
  icc_->TREVOSetDstProfileFromFile(second);
  convertLab(icc_.Get(), 40, 50, 62);
  const std::int32_t n = std::int32_t(src.size());
  // One file serves a destination profile, whatever the source. The file for the empty source is
  // now replaced by the one for src, and the path length shows it.
  EXPECT_EQ(fileBytes(cache(), 250, 4), QByteArray(reinterpret_cast<const char*>(&n), 4));
  EXPECT_EQ(fileBytes(cache(), entryOffset(2, 40, 50, 61, n) + 3, 1), QByteArray("\1"));
  // 40, 50, 60 was computed under the empty source, so it must be gone from the table that was
  // cleared for src.
  EXPECT_EQ(fileBytes(cache(), entryOffset(2, 40, 50, 60, n) + 3, 1), QByteArray("\0", 1))
      << "a table starts at zero without a file of its own";
  EXPECT_FALSE(QFileInfo::exists(dir_ + "/other.ccc")) << "nothing was flushed for it yet";
  ASSERT_EQ(icc_->TREVOFlushCache(), S_OK);
  EXPECT_TRUE(QFileInfo::exists(dir_ + "/other.ccc"));
}

TEST_F(TrevoTransform, CacheTroubleNeverFailsAConversion) {
  // A profile named like its cache gets none.
  const QString odd = dir_ + "/odd.ccc";
  ASSERT_TRUE(QFile::copy(profile_, odd));
  ComPtr<IICC> icc = newICC();
  icc->TREVOSetDstProfileFromFile(odd);
  convertLab(icc.Get(), 1, 2, 3);
  // Having no cache file counts as success, and the size check below shows that the profile was
  // not overwritten by a cache.
  EXPECT_EQ(icc->TREVOFlushCache(), S_OK);
  EXPECT_EQ(QFileInfo(odd).size(), QFileInfo(profile_).size());

  // The profile vanishes before the write: no file, a warning, the flush reports it.
  convertLab(icc_.Get(), 1, 2, 3);
  ASSERT_TRUE(QFile::remove(profile_));
  // The write needs the times of both profiles, so it fails once the profile is gone. The
  // conversion after it still works from what the instance has in memory.
  EXPECT_EQ(icc_->TREVOFlushCache(), E_FAIL);
  EXPECT_FALSE(QFileInfo::exists(cache()));
  EXPECT_EQ(convertLab(icc_.Get(), 1, 2, 4), expected(1, 2, 4));
}

TEST(CacheFileName, BesideTheProfileOrInTheUserCacheWhenTheFolderIsReadOnly) {
  EXPECT_EQ(cacheFileName(QStringLiteral("/tmp/press.icc")), QStringLiteral("/tmp/press.ccc"));
  EXPECT_TRUE(cacheFileName(QStringLiteral("/tmp/x.ccc")).isEmpty());
  EXPECT_TRUE(cacheFileName(QStringLiteral(".icc")).isEmpty());
  // The folder does not exist, which counts as not writable and leads to the user cache.
  const QString hashed = cacheFileName(QStringLiteral("/no/such/folder/press.icc"));
  EXPECT_TRUE(hashed.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Weftorane/"))
      << qPrintable(hashed);
  EXPECT_TRUE(hashed.endsWith(QStringLiteral(".ccc")));
  // The hash covers the whole path, so two profiles of one folder get different files.
  EXPECT_NE(hashed, cacheFileName(QStringLiteral("/no/such/folder/other.icc")));
}

}  // namespace
}  // namespace trevo_transform_test
}  // namespace veyra::icc
