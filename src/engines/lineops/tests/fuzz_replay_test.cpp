// The line operators' fuzz driver over its seeds and a few thousand deterministic
// mutations of them: damaged segment streams must end in results, never in a crash.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include "engines/lineops/fuzz/lineops_driver.h"

namespace {

struct XorShift {
  std::uint64_t s = 0x2545F4914F6CDD1Dull;
  std::uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  std::size_t below(std::size_t n) { return n ? static_cast<std::size_t>(next() % n) : 0; }
};

void mutate(QByteArray& b, XorShift& r) {
  // Boundary values of headers: counts of 0 and 1, the literal flag, the largest count.
  static const std::uint8_t kValues[] = {0, 1, 2, 0x7F, 0x80, 0x81, 0xFF};
  switch (r.below(5)) {
    case 0:
      if (!b.isEmpty()) b[static_cast<qsizetype>(r.below(b.size()))] ^= static_cast<char>(1 << r.below(8));
      break;
    case 1:
      if (!b.isEmpty())
        b[static_cast<qsizetype>(r.below(b.size()))] = static_cast<char>(kValues[r.below(std::size(kValues))]);
      break;
    case 2: b.truncate(static_cast<qsizetype>(r.below(b.size() + 1))); break;
    case 3: {
      const auto at = static_cast<qsizetype>(r.below(b.size()));
      b.insert(at, b.mid(at, static_cast<qsizetype>(r.below(16))));
      break;
    }
    default: b.append(static_cast<char>(r.next())); break;
  }
}

void run(const QByteArray& b) {
  veyra::lineops::RunLineOperators(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                   static_cast<std::size_t>(b.size()));
}

}  // namespace

TEST(LineOperatorsFuzzReplay, SeedsAndMutationsEndInResults) {
  QList<QByteArray> seeds;
  for (const QFileInfo& f : QDir(QStringLiteral(LINEOPS_CORPUS_DIR)).entryInfoList(QDir::Files)) {
    QFile file(f.absoluteFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    seeds << file.readAll();
  }
  ASSERT_GE(seeds.size(), 5);
  for (const QByteArray& s : seeds) run(s);
  XorShift r;
  for (int i = 0; i < 3000; ++i) {
    QByteArray b = seeds[static_cast<qsizetype>(r.below(seeds.size()))];
    for (std::size_t m = 1 + r.below(4); m > 0; --m) mutate(b, r);
    run(b);
  }
}
