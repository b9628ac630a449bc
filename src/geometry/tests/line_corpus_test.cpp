// The fuzz drivers over their seed corpus and deterministic mutations of it, so that
// every build runs them without clang.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "geometry/fuzz/line_fuzz_driver.h"

namespace line_corpus_test {

namespace {

// A file that cannot be opened is skipped without a word, so the callers' check for at least 8
// seeds is what catches a missing or unreadable corpus.
QList<QByteArray> seeds() {
  QList<QByteArray> all;
  for (const QFileInfo& f : QDir(QStringLiteral(LINES_CORPUS_DIR)).entryInfoList(QDir::Files)) {
    QFile file(f.absoluteFilePath());
    if (file.open(QIODevice::ReadOnly)) all << file.readAll();
  }
  return all;
}

// The start value is fixed, so every run draws the same sequence and a failing round number can be
// reproduced. The state must not be 0, since shifts and XORs of 0 stay 0. A call of below with n
// of 0 or less returns 0 and leaves the state as it was.
struct XorShift {
  std::uint64_t s = 0x2545F4914F6CDD1Dull;
  std::uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  qsizetype below(qsizetype n) { return n > 0 ? static_cast<qsizetype>(next() % static_cast<std::uint64_t>(n)) : 0; }
};

// Bit flips, header-like values (counts of 0, the literal flag, the largest counts),
// truncation and growth: the damage a stored line meets.
void mutate(QByteArray& b, XorShift& r) {
  static const char kValues[] = {0, 1, 0x7F, char(0x80), char(0x81), char(0xFF)};
  switch (r.below(4)) {
    case 0:
      if (!b.isEmpty()) b[r.below(b.size())] = static_cast<char>(b[r.below(b.size())] ^ (1 << r.below(8)));
      break;
    case 1:
      if (!b.isEmpty()) b[r.below(b.size())] = kValues[r.below(sizeof kValues)];
      break;
    // At least 3 bytes stay: a size of 10 gives a length of 3 to 10, where 10 changes nothing.
    // With 2 bytes or fewer, below returns 0 and truncating to 3 leaves the array alone.
    case 2: b.truncate(3 + r.below(b.size() - 2)); break;
    default: b.append(static_cast<char>(r.next())); break;
  }
}

const std::uint8_t* bytes(const QByteArray& b) { return reinterpret_cast<const std::uint8_t*>(b.constData()); }

}  // namespace

TEST(LineCorpus, SeedsAndMutationsAreCheckedInsideTheirBuffers) {
  const QList<QByteArray> all = seeds();
  ASSERT_GE(all.size(), 8);
  for (const QByteArray& s : all) veyra::lines::fuzz::CheckLineRecord(bytes(s), static_cast<std::size_t>(s.size()));
  XorShift r;
  for (int i = 0; i < 3000; ++i) {
    QByteArray b = all[r.below(all.size())];
    // One to four mutations pile up on a copy, so the seed itself stays intact for later rounds.
    for (int m = 1 + static_cast<int>(r.below(4)); m > 0; --m) mutate(b, r);
    veyra::lines::fuzz::CheckLineRecord(bytes(b), static_cast<std::size_t>(b.size()));
  }
}

TEST(LineCorpus, OperationsOnCheckedLinesKeepTheirPixels) {
  const QList<QByteArray> all = seeds();
  ASSERT_GE(all.size(), 8);
  for (const QByteArray& s : all)
    EXPECT_TRUE(veyra::lines::fuzz::RunLineOperations(bytes(s), static_cast<std::size_t>(s.size())));
  XorShift r;
  for (int i = 0; i < 3000; ++i) {
    QByteArray b = all[r.below(all.size())];
    for (int m = 1 + static_cast<int>(r.below(4)); m > 0; --m) mutate(b, r);
    // Stops at the first failure and prints the mutated bytes in hex, enough to replay that input
    // alone.
    ASSERT_TRUE(veyra::lines::fuzz::RunLineOperations(bytes(b), static_cast<std::size_t>(b.size())))
        << "mutation " << i << ": " << b.toHex().constData();
  }
}

}  // namespace line_corpus_test
