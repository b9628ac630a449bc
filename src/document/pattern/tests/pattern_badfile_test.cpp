// Cut and damaged design files fail to open with a clear error, or open whole where the
// damage is harmless; no open leaves files behind or takes away a file it does not own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <random>

#include "document/pattern/fuzz/pattern_open_driver.h"
#include "framework/interfaces/comments.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace pattern_badfile_test {

namespace {

using veyra::test::DesignRecord;
using veyra::test::DesignSnapshot;

// Files beside the design that belong to someone else.
const QStringList kBystanders = {QStringLiteral("E.ziz"), QStringLiteral("D.ziz.bak"), QStringLiteral("D.tmp"),
                                 QStringLiteral("E.ziz.tag")};

// What one open() call saw. The error, text and filesClosed are filled in for a refused file, the
// pixels and pixelsRead for an opened one; the other fields keep their defaults.
struct Outcome {
  bool opened = false;
  int error = 0;
  QString text;
  bool filesClosed = true;
  bool pixelsRead = true;
  DesignSnapshot pixels;
  // Parts of the design still held elsewhere when it was destroyed.
  QStringList leftHeld;
};

// Saves one intact design for each test and keeps its bytes, record places and pixels. The tests
// pass changed bytes to open(), which writes them over the same path and checks the directory
// after every try.
class DesignBadFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Catches the log lines about references still outstanding. They are the only sign open() has
    // of parts that outlived their design.
    previousLog = veyra::setPlatformLogHandler([this](veyra::LogLevel, const char*, int, const QString& text) {
      if (text.contains(QStringLiteral("outstanding reference"))) held << text;
    });
    dir = veyra::test::freshDir(QStringLiteral("badfile"));
    path = dir + QStringLiteral("/D.ziz");
    ComPtr<IPattern> d = veyra::test::buildDesign(path, {12, 8, true, 1});
    ASSERT_EQ(d->SaveFile(QString()), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    pixels = veyra::test::snapshotPixels(d.Get());
    // The design is closed and destroyed before its file is read back, so good holds what was left
    // on disk after the close.
    d->CloseFile(0);
    d->Destroy();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    good = f.readAll();
    records = veyra::test::designRecords(path);
    ASSERT_GT(records.size(), 8u);
    // Written after the design is saved, with names close to its own, so that a clean-up which
    // takes in too much shows as a missing file.
    for (const QString& name : kBystanders) {
      QFile b(dir + QLatin1Char('/') + name);
      ASSERT_TRUE(b.open(QIODevice::WriteOnly));
      b.write("not the design's");
    }
  }

  // The installed handler captures this fixture and must not outlive it.
  void TearDown() override { veyra::setPlatformLogHandler(previousLog); }

  Outcome open(const QByteArray& content) {
    held.clear();
    {
      // The inner scope closes the file, so the bytes are on disk before the design opens it.
      QFile f(path);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(content);
    }
    Outcome o;
    ComPtr<IPattern> d;
    EXPECT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
    d->SetName(path);
    o.opened = d->OpenFile(PatternAccess_ReadWrite) == S_OK;
    if (o.opened) {
      // A damaged file may open and still fail when its pixels are read. That is noted in the
      // outcome and does not end the test, and the design is closed as usual.
      try {
        o.pixels = veyra::test::snapshotPixels(d.Get());
      } catch (const veyra::test::DesignError&) {
        o.pixelsRead = false;
      }
      d->CloseFile(0);
    } else {
      o.error = veyra::test::errorNumber(d.Get());
      o.text = veyra::test::errorText(d.Get());
      // Starts as open, so a call that does not write the answer counts as files left open.
      char open = 1;
      d->IsArchiverOpen(&open);
      o.filesClosed = open == 0;
    }
    d->Destroy();
    // The last reference goes before held is copied, because the lines about outstanding
    // references are logged while the design is taken down.
    d = nullptr;
    o.leftHeld = held;
    // Holds for opened and refused files alike: the design and the bystanders are there, and
    // nothing else.
    EXPECT_EQ(files(), expectedFiles());
    return o;
  }

  QStringList files() const { return QDir(dir).entryList(QDir::Files, QDir::Name); }
  QStringList expectedFiles() const {
    QStringList all = kBystanders;
    all << QStringLiteral("D.ziz");
    // The lists are compared entry by entry, so the expected names are sorted as the directory
    // listing is.
    all.sort();
    return all;
  }

  QString dir, path;
  QByteArray good;
  std::vector<DesignRecord> records;
  DesignSnapshot pixels;
  QStringList held;
  veyra::PlatformLogHandler previousLog;
};

TEST_F(DesignBadFile, ACutFileFailsWithAnErrorOrOpensWithAllItsPixels) {
  // A cut is the number of bytes kept: 0 leaves an empty file, 1 a single byte.
  std::vector<qsizetype> cuts = {0, 1, 56, 111};
  for (const DesignRecord& r : records) {
    cuts.push_back(static_cast<qsizetype>(r.offset));      // at the boundary before the record
    // A head has at least 10 bytes, so 7 bytes into the record is still inside it.
    cuts.push_back(static_cast<qsizetype>(r.offset) + 7);  // inside its head
    // Halfway through the record: for one from 100 to 200 the file keeps 150 bytes.
    cuts.push_back(static_cast<qsizetype>((r.offset + r.end) / 2));
  }
  cuts.push_back(good.size() - 1);
  int opened = 0;
  for (const qsizetype cut : cuts) {
    SCOPED_TRACE(cut);
    const Outcome o = open(good.left(cut));
    if (o.opened) {
      ++opened;
      // Opening is not enough for a cut file; its pixels must match those of the intact design.
      EXPECT_EQ(veyra::test::snapshotDifferences(pixels, o.pixels), QStringList());
    } else {
      EXPECT_NE(o.error, 0);
      EXPECT_TRUE(o.filesClosed);
    }
  }
  // Only cuts that leave out trailing parts the design can do without may open.
  EXPECT_LT(opened, static_cast<int>(cuts.size()) / 3);
  // The same steps with the uncut bytes must open, which ties the refusals above to the cuts.
  const Outcome whole = open(good);
  EXPECT_TRUE(whole.opened) << "error " << whole.error;
}

// A cut file's refusal names where its record chain breaks: the record whose body the cut
// leaves short, with its offset, what it claims and the file's size, or a head cut short.
TEST_F(DesignBadFile, ACutFileIsRefusedNamingTheRecordThatBreaksTheChain) {
  const DesignRecord& r = records[records.size() / 2];
  // Lies between the end of a 14-byte head and the end of the record. For a record from 100 to 214
  // the cut is at 164: the head is whole and claims 100 bytes, but the file holds 164.
  const qsizetype body = static_cast<qsizetype>((r.offset + 14 + r.end) / 2);
  // The first two rows share one cut and check two parts of the same message. The expected ID is
  // masked to its low 14 bits, and bit 0x4000 decides whether 14 or 10 head bytes are taken off
  // the claimed length.
  const struct {
    qsizetype cut;
    QString words;
  } cases[] = {
      {body, QStringLiteral("D.ziz: the record %1/%2 at offset %3 claims %4 bytes from")
                 .arg(r.mainID & 0x3FFF)
                 .arg(r.subID)
                 .arg(r.offset)
                 .arg(r.end - r.offset - ((r.mainID & 0x4000) ? 14 : 10))},
      {body, QStringLiteral(", but the file holds %1 bytes").arg(body)},
      {static_cast<qsizetype>(r.offset) + 7,
       QStringLiteral("ends inside the head of the record at offset %1").arg(r.offset)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cut);
    const Outcome o = open(good.left(c.cut));
    ASSERT_FALSE(o.opened);
    EXPECT_EQ(o.error, 4135);
    EXPECT_TRUE(o.text.contains(c.words)) << o.text.toStdString();
  }
}

// Byte changes biased towards what a reader trusts: record heads, counts and lengths.
QByteArray mutate(const QByteArray& good, const std::vector<DesignRecord>& records, std::mt19937& random) {
  // Bytes are changed in place and the size stays the same, so the record offsets still point into
  // the copy.
  QByteArray bad = good;
  // Gives 0 to n - 1, so n must be at least 1.
  const auto pick = [&](qsizetype n) { return std::uniform_int_distribution<qsizetype>(0, n - 1)(random); };
  const int changes = 1 + static_cast<int>(pick(3));
  for (int c = 0; c < changes; ++c) {
    qsizetype at = pick(bad.size());
    // Half of the changes are moved to the first 48 bytes of some record, where its head and the
    // start of its body lie. A record of 30 bytes limits the span to 30, which keeps the change
    // inside it.
    if (pick(2) == 0) {
      const DesignRecord& r = records[static_cast<std::size_t>(pick(static_cast<qsizetype>(records.size())))];
      const qsizetype span = std::min<qsizetype>(static_cast<qsizetype>(r.end - r.offset), 48);
      at = static_cast<qsizetype>(r.offset) + pick(span);
    }
    static const unsigned char kValues[] = {0x00, 0xFF, 0x7F, 0x80, 0x01, 0xFE};
    // One of four changes, equally likely: a flipped bit, one byte from the table, a run of up to
    // four equal bytes, or a random byte. Apart from the flipped bit, a change may write the value
    // that was already there.
    switch (pick(4)) {
      case 0: bad[at] = static_cast<char>(bad[at] ^ (1 << pick(8))); break;
      case 1: bad[at] = static_cast<char>(kValues[pick(6)]); break;
      case 2: {
        const char v = static_cast<char>(kValues[pick(6)]);
        // The run stops at the end of the file: at 98 of 100 bytes only two are written.
        for (qsizetype i = at; i < std::min(at + 4, bad.size()); ++i) bad[i] = v;
        break;
      }
      default: bad[at] = static_cast<char>(pick(256)); break;
    }
  }
  return bad;
}

TEST_F(DesignBadFile, ThousandsOfDamagedFilesFailCleanlyOrOpenReadably) {
  // The fixed seed repeats the same damage from run to run with the same standard library, so a
  // mutation number in a failure can be reproduced.
  std::mt19937 random(7103);
  int opened = 0, refused = 0;
  for (int i = 0; i < 3000; ++i) {
    const QByteArray bad = mutate(good, records, random);
    const Outcome o = open(bad);
    if (o.opened) {
      ++opened;
    } else {
      ++refused;
      ASSERT_NE(o.error, 0) << "mutation " << i;
      ASSERT_TRUE(o.filesClosed) << "mutation " << i;
    }
    ASSERT_TRUE(o.leftHeld.isEmpty()) << "mutation " << i << (o.opened ? " (opened): " : " (refused): ")
                                      << o.leftHeld.join(QLatin1Char('\n')).toStdString();
    // The expectations inside open() do not end the loop when they fail. This names the mutation
    // that caused it and stops, so the remaining ones do not bury it.
    if (HasFailure()) {
      ADD_FAILURE() << "mutation " << i;
      break;
    }
  }
  // With no refusal at all, the damage would not have reached anything the reader checks.
  EXPECT_GT(refused, 0);
  std::printf("%d damaged files opened, %d refused\n", opened, refused);
}

// Companions found beside a design are never lost: a tag companion that is not a record
// chain is set aside whole and the design opens as saved; a design file that cannot be read
// fails the open and leaves the companions as they were.
TEST_F(DesignBadFile, CompanionsFoundBesideTheDesignAreKeptWhole) {
  // This test opens the design itself, because open() expects no files beside the design other
  // than the bystanders.
  const QByteArray recovery("lines of an interrupted run");
  const auto leave = [&] {
    for (const char* companion : {"D.ziz.tmp", "D.ziz.tag"}) {
      QFile f(dir + QLatin1Char('/') + QLatin1String(companion));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(recovery);
    }
  };
  // The suffix says where the companions should be now: with .aside1 they were moved, with an
  // empty one they kept their names.
  const auto expectWhole = [&](const char* suffix) {
    for (const char* companion : {"D.ziz.tmp", "D.ziz.tag"}) {
      QFile f(dir + QLatin1Char('/') + QLatin1String(companion) + QLatin1String(suffix));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << companion << suffix;
      EXPECT_EQ(f.readAll(), recovery) << companion << suffix;
    }
  };
  leave();
  {
    ComPtr<IPattern> d;
    ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
    d->SetName(path);
    EXPECT_EQ(d->OpenFile(PatternAccess_ReadWrite), S_OK) << veyra::test::errorText(d.Get()).toStdString();
    d->CloseFile(0);
    d->Destroy();
  }
  expectWhole(".aside1");

  // The companions were moved by the first open, so new ones are laid down for the second. The
  // set-aside pair from before is still in the directory.
  leave();
  QFile design(path);
  ASSERT_TRUE(design.open(QIODevice::ReadWrite));
  // Cuts the design itself this time, so the open has to fail before it touches the companions.
  ASSERT_TRUE(design.resize(design.size() / 2));
  design.close();
  ComPtr<IPattern> d;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, d.ReleaseAndGetAddressOf()), S_OK);
  d->SetName(path);
  EXPECT_EQ(d->OpenFile(PatternAccess_ReadWrite), E_FAIL);
  // The open failed, so there is no file to close, but the design object still has to be
  // destroyed.
  d->Destroy();
  expectWhole("");
}

TEST_F(DesignBadFile, TheFuzzSeedsOpenThroughTheFuzzDriver) {
  const QDir corpus(QStringLiteral(PATTERN_FUZZ_CORPUS_DIR));
  const QStringList seeds = corpus.entryList(QDir::Files);
  // An empty or wrong corpus directory would otherwise let the loop below pass without trying a
  // seed.
  ASSERT_FALSE(seeds.isEmpty());
  for (const QString& seed : seeds) {
    QFile f(corpus.filePath(seed));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(veyra::pattern::OpenDesignFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                    static_cast<std::size_t>(bytes.size())))
        << seed.toStdString();
  }
}

}  // namespace

}  // namespace pattern_badfile_test
