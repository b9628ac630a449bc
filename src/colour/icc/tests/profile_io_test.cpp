// Saving, loading and recognising own printer profiles.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "../profile_tags_p.h"
#include "colour/icc/error_numbers.h"
#include "colour/icc/profile_io.h"
#include "icc_fixtures.h"
#include "platform/com_object.h"
#include "platform/log_hook.h"
#include "platform/memory.h"

namespace veyra::icc {
namespace profile_io_test {
namespace {

using test::FakeICC;

// An unreadable file gives an empty array, the same as an empty file.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Returns void because ASSERT_TRUE needs it; a failure leaves only this function. The QFile closes
// at the end of the scope, so the bytes are on disk before the profile code opens the path.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Gives the tag's bytes undecoded, so tests can check the exact layout or compare two saves byte
// for byte. A file that does not open as a profile gives nullopt.
std::optional<QByteArray> rawTag(const QString& path, cmsTagSignature sig) {
  const QByteArray bytes = readAll(path);
  ProfilePtr p(cmsOpenProfileFromMem(bytes.constData(), static_cast<cmsUInt32Number>(bytes.size())));
  return p ? readRawTag(p.get(), sig) : std::nullopt;
}

int ioLastError(CTREVOProfileIO& io) {
  int number = 0;
  io.GetError(&number);
  return number;
}

// Counts start at -1, so a count of 0 after a failed load shows that LoadProfile set it.
struct Loaded {
  HRESULT hr = E_FAIL;
  int count = -1, gamutCount = -1, levelCount = -1;
  std::vector<double> values, gamut;
  std::vector<unsigned int> levels;
  QString description, printer, media;
};

// The gamut outputs are optional: null pointers are passed unless the outline is asked for. The
// arrays come back as COM task memory owned by the caller, so they are copied into vectors and
// freed here; CoTaskMemFree accepts null, which covers failed loads.
Loaded load(CTREVOProfileIO& io, const QString& path, bool withGamut = false) {
  Loaded r;
  double *values = nullptr, *gamut = nullptr;
  unsigned int* levels = nullptr;
  r.hr = io.LoadProfile(path, &r.count, &values, withGamut ? &r.gamutCount : nullptr, withGamut ? &gamut : nullptr,
                        withGamut ? &r.levelCount : nullptr, withGamut ? &levels : nullptr, &r.description, &r.printer,
                        &r.media);
  if (values) r.values.assign(values, values + r.count);
  if (gamut) r.gamut.assign(gamut, gamut + r.gamutCount);
  if (levels) r.levels.assign(levels, levels + r.levelCount);
  CoTaskMemFree(values);
  CoTaskMemFree(gamut);
  CoTaskMemFree(levels);
  return r;
}

class ProfileIO : public ::testing::Test {
 protected:
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // The texts mix characters that Windows-1252 has (ü, €, ²) with one it lacks (Ω), so both the
  // Unicode and the 8-bit form of the description tags are exercised.
  HRESULT save(const QString& file, IICC* icc, const std::vector<double>& values = samples()) {
    return io->SaveProfile(file, values.data(), QStringLiteral("Dekor Drücker €"), QStringLiteral("Ωmega 3000"),
                           QStringLiteral("Papier mat 120 g/m²"), icc);
  }
  static const std::vector<double>& samples() {
    static const auto s = test::profileSamples();
    return s;
  }
  QTemporaryDir dir;
  ComPtr<CTREVOProfileIO> io = makeComObject<CTREVOProfileIO>();
  ComPtr<FakeICC> chroma40 = makeComObject<FakeICC>(test::chromaAtLeast40);
};

TEST_F(ProfileIO, SavedProfileLoadsBackItsSamplesAndTexts) {
  const QString file = path("printer.icc");
  ASSERT_EQ(save(file, chroma40.Get()), S_OK);
  // The gamut table asks the transform manager once for each node of a 50 x 50 x 50 Lab grid,
  // 125000 calls in one save.
  EXPECT_EQ(chroma40->calls, 50 * 50 * 50);
  EXPECT_EQ(chroma40->lastDeltaE, 2.0);  // no settings store published
  char yes = 0;
  EXPECT_EQ(io->IsTREVOProfile(file, &yes), S_OK);
  EXPECT_TRUE(yes);

  const Loaded r = load(*io, file);
  ASSERT_EQ(r.hr, S_OK);
  ASSERT_EQ(r.count, kValueCount);
  for (int i = 0; i < kValueCount; ++i) {
    const int k = i % kValuesPerSample;
    // Tolerance is one step of the 16-bit Lab encoding: L 100 is stored as 65280, so a step is
    // about 0.0015, and a step of a or b is 1/256, about 0.0039. Device values must come back
    // exactly.
    const double step = k < 3 ? 0 : k == 3 ? 100.0 / 65280 : 1.0 / 256;
    // The deepest colours lie beyond -128, the end of the lut's range.
    const double expected = k >= 4 ? std::max(samples()[i], -128.0) : samples()[i];
    EXPECT_NEAR(r.values[i], expected, step) << "value " << i;
  }
  EXPECT_EQ(r.description, QStringLiteral("Dekor Drücker €"));
  EXPECT_EQ(r.printer, QStringLiteral("Ωmega 3000"));  // beyond the 8-bit code page
  EXPECT_EQ(r.media, QStringLiteral("Papier mat 120 g/m²"));

  // Other readers see the ASCII part: Windows-1252, unknown characters as '?'.
  const auto desc = rawTag(file, cmsSigDeviceModelDescTag);
  ASSERT_TRUE(desc);
  // The text starts after 12 bytes: type signature, reserved bytes and character count. The 11
  // bytes are ten characters and the closing zero.
  EXPECT_EQ(desc->mid(12, 11), QByteArray("?mega 3000\0", 11));
  const auto descr = rawTag(file, cmsSigProfileDescriptionTag);
  // The literal is split because "c" is a hexadecimal digit and would otherwise be read as part of
  // the escape for ü.
  EXPECT_TRUE(
      descr->contains(QByteArray("Dr\xfc"
                                 "cker \x80")));
  // 8 bytes of type header, 24 characters and the closing zero make 33; the length is passed
  // because the data contains zeros.
  EXPECT_EQ(rawTag(file, cmsSigCopyrightTag), QByteArray("text\0\0\0\0Copyright 2004 TREVO ZUL\0", 33));
}

// The tables are relative to the paper, the white and black point tags are the paper's and
// the full ink's, and a load gives the samples back as measured. Profiles written with the
// former fixed white point hold the samples as they are and load them so.
TEST_F(ProfileIO, TablesAreRelativeToThePaperOfTheWhitePoint) {
  const auto measured = test::onPaper(samples(), {93, 1.5, -5});
  const QString file = path("tinted.icc");
  ASSERT_EQ(save(file, chroma40.Get(), measured), S_OK);
  const QByteArray bytes = readAll(file);
  ProfilePtr p(cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size())));
  // Turns the measured Lab into XYZ with the default D50 white, which null selects, and compares
  // it with the tag. A missing tag ends only this lambda, not the test.
  const auto expectXyzOf = [](const void* tag, const double* lab) {
    ASSERT_TRUE(tag);
    const auto* xyz = static_cast<const cmsCIEXYZ*>(tag);
    cmsCIEXYZ want;
    const cmsCIELab l{lab[0], lab[1], lab[2]};
    cmsLab2XYZ(nullptr, &want, &l);
    EXPECT_NEAR(xyz->X, want.X, 1e-4);
    EXPECT_NEAR(xyz->Y, want.Y, 1e-4);
    EXPECT_NEAR(xyz->Z, want.Z, 1e-4);
  };
  // Sample (10, 10, 10) is the bare paper and sample 0 is full ink; Lab starts three values into
  // each sample.
  expectXyzOf(cmsReadTag(p.get(), cmsSigMediaWhitePointTag), &measured[sampleNumber(10, 10, 10) * 6 + 3]);
  expectXyzOf(cmsReadTag(p.get(), cmsSigMediaBlackPointTag), &measured[3]);
  // Relative colorimetric: the paper is the connection space's white.
  auto* a2b = static_cast<cmsPipeline*>(cmsReadTag(p.get(), cmsSigAToB1Tag));
  ASSERT_TRUE(a2b);
  const cmsUInt16Number paper[3] = {0xFFFF, 0xFFFF, 0xFFFF};
  cmsUInt16Number out[3];
  cmsPipelineEval16(paper, out, a2b);
  // In this 16-bit Lab encoding 0xFF00 is L 100 and 0x8000 is zero for a and b, so the paper must
  // come out as (100, 0, 0) despite its tint.
  EXPECT_NEAR(out[0], 0xFF00, 2);
  EXPECT_NEAR(out[1], 0x8000, 2);
  EXPECT_NEAR(out[2], 0x8000, 2);

  // The limit of 0.01 is wider than one storage step because the values are also scaled by the
  // paper's white on the way in and out.
  const auto expectValues = [&](const QString& profile, const std::vector<double>& want) {
    const Loaded r = load(*io, profile);
    ASSERT_EQ(r.count, kValueCount);
    double worst = 0;
    for (int n = 0; n < kSampleCount; ++n)
      for (int k = 3; k < 6; ++k) worst = std::max(worst, std::abs(r.values[n * 6 + k] - want[n * 6 + k]));
    EXPECT_LT(worst, 0.01) << profile.toStdString();
  };
  expectValues(file, measured);

  // Only the white point tag is replaced; the tables stay those of the tinted paper.
  const cmsCIEXYZ fixedWhite{0.83, 0.95, 1.05};
  ASSERT_TRUE(cmsWriteTag(p.get(), cmsSigMediaWhitePointTag, &fixedWhite));
  cmsUInt32Number size = 0;
  // The first call has no buffer and only asks for the size, the second fills it.
  ASSERT_TRUE(cmsSaveProfileToMem(p.get(), nullptr, &size));
  QByteArray former(qsizetype(size), '\0');
  ASSERT_TRUE(cmsSaveProfileToMem(p.get(), former.data(), &size));
  const QString old = path("former.icc");
  writeAll(old, former);
  // The tables made for the tinted paper are relative to it and so equal the samples before the
  // tint. Read with the fixed white they come back without any paper scaling, limited to -128
  // where the table ends.
  auto stored = samples();
  for (int n = 0; n < kSampleCount; ++n)
    for (int k = 4; k < 6; ++k) stored[n * 6 + k] = std::max(stored[n * 6 + k], -128.0);
  expectValues(old, stored);
}

// The fake manager calls a colour out of gamut by its chroma alone, so the outline should be the
// same circle at each lightness.
TEST_F(ProfileIO, GamutOutlineOfARoundGamutHasRadius40) {
  const QString file = path("round.icc");
  ASSERT_EQ(save(file, chroma40.Get()), S_OK);
  const Loaded r = load(*io, file, true);
  ASSERT_EQ(r.hr, S_OK);
  ASSERT_EQ(r.levelCount, 50);
  ASSERT_EQ(r.gamutCount % 3, 0);
  EXPECT_EQ(r.gamutCount, 50 * 180 * 3);  // every level, every 2 degrees
  // The table's nodes are 255 / 49, about 5.2 units, apart in a and b, so the outline cannot be
  // trusted closer than that.
  const double gridStep = 255.0 / 49;
  for (int level = 0; level < r.levelCount; ++level) {
    // Each entry of levels is the index in gamut where that level's points begin, counted in
    // doubles and not in points. The last level has no successor and ends at gamutCount.
    const unsigned begin = r.levels[level], end = level + 1 < r.levelCount ? r.levels[level + 1] : r.gamutCount;
    for (unsigned p = begin; p < end; p += 3) {
      // Levels are spread evenly from 0 to 100: level 7 lies at about 14.29, level 49 at 100.
      EXPECT_DOUBLE_EQ(r.gamut[p], level * 100.0 / 49);
      EXPECT_NEAR(std::hypot(r.gamut[p + 1], r.gamut[p + 2]), 40, gridStep) << "level " << level << " point " << p;
    }
  }
}

TEST_F(ProfileIO, GamutTableInGamutEverywhereEndsItsWalksAtTheLabRange) {
  const QString file = path("everything.icc");
  auto never = makeComObject<FakeICC>([](const double*) { return false; });
  ASSERT_EQ(save(file, never.Get()), S_OK);
  const Loaded r = load(*io, file, true);
  ASSERT_EQ(r.hr, S_OK);
  ASSERT_EQ(r.gamutCount, 50 * 180 * 3);
  for (int p = 0; p < r.gamutCount; p += 3) {
    // The range is a square in a and b, so the larger of the two is tested. A radius would not do:
    // towards a corner the walk may go on to about 181.
    EXPECT_LE(std::max(std::abs(r.gamut[p + 1]), std::abs(r.gamut[p + 2])), 128.0);
    EXPECT_GE(std::max(std::abs(r.gamut[p + 1]), std::abs(r.gamut[p + 2])), 126.0);
  }
  // Nothing in gamut: no centre, no points.
  auto always = makeComObject<FakeICC>([](const double*) { return true; });
  // Saving over the same file with another manager must replace the gamut table. The levels are
  // still listed, all of them without points.
  ASSERT_EQ(save(file, always.Get()), S_OK);
  const Loaded none = load(*io, file, true);
  EXPECT_EQ(none.gamutCount, 0);
  EXPECT_EQ(none.levelCount, 50);
}

TEST_F(ProfileIO, CopyrightTextDecidesWhichProfilesAreOwn) {
  const QString own = path("own.icc"), old = path("old.icc"), other = path("other.icc");
  ASSERT_EQ(save(own, chroma40.Get()), S_OK);
  QByteArray bytes = readAll(own);
  const qsizetype at = bytes.indexOf("Copyright 2004 TREVO ZUL");
  ASSERT_GT(at, 0);
  writeAll(old, QByteArray(bytes).replace(at + 13, 1, "2"));
  writeAll(other, QByteArray(bytes).replace(at + 21, 3, "ZUM"));
  const struct {
    QString file;
    bool own, own2002;
    int count;
  } cases[] = {
      {own, true, false, kValueCount},
      {old, true, true, kValueCount},
      {other, false, false, 0},
      {QString::fromLatin1(test::kAdobeRgb), false, false, 0},
  };
  // The flags start at 9 so that an answer left unwritten fails both comparisons. A foreign
  // profile is not an error: the calls return S_OK, with a no and zero values. A profile of 2002
  // counts as own too.
  for (const auto& c : cases) {
    char yes = 9, yes2002 = 9;
    EXPECT_EQ(io->IsTREVOProfile(c.file, &yes), S_OK) << qPrintable(c.file);
    EXPECT_EQ(io->IsTREVO2002Profile(c.file, &yes2002), S_OK);
    EXPECT_EQ(yes, c.own) << qPrintable(c.file);
    EXPECT_EQ(yes2002, c.own2002) << qPrintable(c.file);
    const Loaded r = load(*io, c.file);
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.count, c.count) << qPrintable(c.file);
  }
}

TEST_F(ProfileIO, MissingNullAndDamagedInputsAreRefused) {
  const QString good = path("good.icc");
  ASSERT_EQ(save(good, chroma40.Get()), S_OK);
  const QByteArray bytes = readAll(good);
  const qsizetype lutAt = bytes.indexOf("mft2");
  ASSERT_GT(lutAt, 0);
  // Offsets count from the first lut tag's signature: byte 3 is the last character of "mft2", byte
  // 8 the number of inputs, byte 9 the outputs and byte 10 the grid points. One changed byte keeps
  // the rest of the file intact, so the refusal must come from checking that value.
  auto patched = [&](const char* name, qsizetype offset, char value) {
    QByteArray b = bytes;
    b[lutAt + offset] = value;
    writeAll(path(name), b);
    return path(name);
  };
  const struct {
    const char* name;
    QString file;
  } damaged[] = {
      {"missing file", path("missing.icc")},
      {"not a profile",
       [&] {
         writeAll(path("text.icc"), "hello");
         return path("text.icc");
       }()},
      {"cut short",
       [&] {
         writeAll(path("short.icc"), bytes.left(bytes.size() / 2));
         return path("short.icc");
       }()},
      {"12 grid points", patched("p12.icc", 10, 12)},
      {"9 grid points", patched("p9.icc", 10, 9)},
      {"4 outputs", patched("o4.icc", 9, 4)},
      {"2 inputs", patched("i2.icc", 8, 2)},
      {"8-bit lut", patched("mft1.icc", 3, '1')},
  };
  // The same io object serves all cases, and after each failure it must report the error, a count
  // of 0 and no array.
  for (const auto& d : damaged) {
    const Loaded r = load(*io, d.file);
    EXPECT_EQ(r.hr, E_FAIL) << d.name;
    EXPECT_EQ(ioLastError(*io), err::ProfileNotReadable) << d.name;
    EXPECT_EQ(r.count, 0) << d.name;
    EXPECT_TRUE(r.values.empty()) << d.name;
  }
  char yes = 1;
  EXPECT_EQ(io->IsTREVOProfile(path("missing.icc"), &yes), E_FAIL);
  EXPECT_EQ(ioLastError(*io), err::ProfileNotReadable);
  // An empty path is answered with a plain no, while a path to a missing file is an error.
  EXPECT_EQ(io->IsTREVOProfile(QString(), &yes), S_OK);
  EXPECT_FALSE(yes);
  EXPECT_EQ(io->IsTREVOProfile(good, nullptr), E_POINTER);
  EXPECT_EQ(io->SaveProfile(good, nullptr, {}, {}, {}, nullptr), E_POINTER);
}

TEST_F(ProfileIO, SamplesOutOfRangeAreClampedAndLogged) {
  auto values = samples();
  // Three kinds of bad value: L too high is stored as 100, NaN as 0 and a too low as -128.
  values[sampleNumber(1, 0, 0) * 6 + 3] = 150;
  values[sampleNumber(2, 0, 0) * 6 + 3] = std::numeric_limits<double>::quiet_NaN();
  values[sampleNumber(3, 0, 0) * 6 + 4] = -500;
  const QString file = path("clamped.icc");
  QStringList lines;
  // The handler refers to the local list, so the previous one is put back right after the save.
  auto previous = setPlatformLogHandler([&](LogLevel, const char*, int, const QString& text) { lines << text; });
  ASSERT_EQ(save(file, chroma40.Get(), values), S_OK);
  setPlatformLogHandler(previous);
  // One save gives one warning, however many samples were clamped, and it names the first: sample
  // 1 is grid point (1, 0, 0).
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].startsWith("Warning: " + file)) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].contains("sample 1 L = 150 stored as 100")) << lines[0].toStdString();

  const Loaded r = load(*io, file);
  ASSERT_EQ(r.count, kValueCount);
  // Within the 16-bit steps and the paper's scaling (the samples' white is not quite D50).
  EXPECT_NEAR(r.values[sampleNumber(1, 0, 0) * 6 + 3], 100, 0.002);
  EXPECT_NEAR(r.values[sampleNumber(2, 0, 0) * 6 + 3], 0, 0.002);
  EXPECT_NEAR(r.values[sampleNumber(3, 0, 0) * 6 + 4], -128, 0.002);

  lines.clear();
  previous = setPlatformLogHandler([&](LogLevel, const char*, int, const QString& text) { lines << text; });
  // Stopping at -127 and not -128 leaves room for the paper's scaling, so nothing reaches the
  // limit and the log stays empty.
  auto inRange = samples();
  for (int n = 0; n < kSampleCount; ++n)
    for (int k = 4; k < 6; ++k) inRange[n * 6 + k] = std::max(inRange[n * 6 + k], -127.0);
  ASSERT_EQ(save(file, chroma40.Get(), inRange), S_OK);
  setPlatformLogHandler(previous);
  EXPECT_TRUE(lines.isEmpty()) << lines.join('\n').toStdString();
}

// The Lab-to-device tables print the paper white without ink and L 0 with all of it.
TEST_F(ProfileIO, PaperWhiteAndBlackAreGridNodesOfTheLabToDeviceTable) {
  const QString file = path("ends.icc");
  ASSERT_EQ(save(file, chroma40.Get()), S_OK);
  const QByteArray bytes = readAll(file);
  ProfilePtr p(cmsOpenProfileFromMem(bytes.constData(), static_cast<cmsUInt32Number>(bytes.size())));
  auto* b2a = static_cast<cmsPipeline*>(cmsReadTag(p.get(), cmsSigBToA1Tag));
  ASSERT_TRUE(b2a);
  // The connection space's ends, (100, 0, 0) and (0, 0, 0), in 16-bit Lab encoding.
  cmsUInt16Number white[3] = {0xFF00, 0x8000, 0x8000}, black[3] = {0, 0x8000, 0x8000}, out[3];
  cmsPipelineEval16(white, out, b2a);
  // 0xFFF0 is 15 steps below the maximum, about 0.06 of one device level out of 255; the limit for
  // black is about the same.
  for (auto v : out) EXPECT_GE(v, 0xFFF0);
  cmsPipelineEval16(black, out, b2a);
  for (auto v : out) EXPECT_LE(v, 0x10);
}

// With null for the manager, a save over an existing profile takes the gamut table from the file.
// The later save with a manager that calls nothing out of gamut shows that the comparison would
// notice a new table.
TEST_F(ProfileIO, SavingWithoutTransformManagerKeepsTheGamutTable) {
  const QString file = path("keep.icc");
  ASSERT_EQ(save(file, chroma40.Get()), S_OK);
  const auto first = rawTag(file, cmsSigGamutTag);
  ASSERT_EQ(save(file, nullptr), S_OK);
  EXPECT_EQ(rawTag(file, cmsSigGamutTag), first);
  auto never = makeComObject<FakeICC>([](const double*) { return false; });
  ASSERT_EQ(save(file, never.Get()), S_OK);
  EXPECT_NE(rawTag(file, cmsSigGamutTag), first);

  // A new file without a transform manager: the samples' own model fills the table.
  const QString fresh = path("fresh.icc");
  ASSERT_EQ(save(fresh, nullptr), S_OK);
  const Loaded r = load(*io, fresh, true);
  ASSERT_EQ(r.hr, S_OK);
  EXPECT_GT(r.gamutCount, 0);
}

TEST_F(ProfileIO, FailedSaveLeavesThePreviousFileUntouched) {
  const QString file = path("kept.icc");
  ASSERT_EQ(save(file, chroma40.Get()), S_OK);
  const QByteArray before = readAll(file);
  auto failing = makeComObject<FakeICC>(test::chromaAtLeast40);
  // Makes the manager fail in the middle of filling the gamut table, when the save is well under
  // way.
  failing->failAt = 1000;
  EXPECT_EQ(save(file, failing.Get(), test::profileSamples(test::kAdobeRgb)), E_FAIL);
  EXPECT_EQ(readAll(file), before);

  const QString text = path("notes.icc");
  writeAll(text, "not a profile");
  // Without a manager the existing file has to be read for its gamut table; one that is not a
  // profile makes the save fail and is not overwritten.
  EXPECT_EQ(save(text, nullptr), E_FAIL);
  EXPECT_EQ(ioLastError(*io), err::ProfileNotReadable);
  EXPECT_EQ(readAll(text), QByteArray("not a profile"));

  // Missing folders are not created; the save reports the path as not writable.
  EXPECT_EQ(save(path("no/such/folder/p.icc"), chroma40.Get()), E_FAIL);
  EXPECT_EQ(ioLastError(*io), err::ProfileNotWritable);
}

}  // namespace
}  // namespace profile_io_test
}  // namespace veyra::icc
