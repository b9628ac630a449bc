/*
 * Loads seeds from a folder and feeds them to a callback, first unchanged and then as damaged
 * copies. All random choices come from one XorShift started in replayCorpus, so equal seeds, order
 * and count give equal inputs.
 */
#include "testsupport/fuzz_replay.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <iterator>

namespace veyra::test {
namespace {

struct XorShift {
  // The start must not be zero: shifts and XORs of zero give zero forever.
  std::uint64_t s = 0x2545F4914F6CDD1Dull;
  std::uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  // An empty range gives 0 instead of dividing by zero, so callers indexing with it must check for
  // emptiness.
  qsizetype below(qsizetype n) { return n > 0 ? static_cast<qsizetype>(next() % std::uint64_t(n)) : 0; }
};

void mutate(QByteArray& b, XorShift& r) {
  static const std::uint64_t kValues[] = {0, 1, 0x7F, 0x80, 0xFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF, ~0ull};
  switch (r.below(5)) {
    case 0:
      if (!b.isEmpty()) b[r.below(b.size())] ^= static_cast<char>(1 << r.below(8));
      break;
    case 1: {
      const std::uint64_t v = kValues[r.below(std::size(kValues))];
      const qsizetype at = r.below(b.size()), width = qsizetype(1) << r.below(4);
      // Writes the low byte first and stops at the buffer's end: 0xFFFF at width 4 gives FF FF 00
      // 00, or just FF on the last byte.
      for (qsizetype i = 0; i < width && at + i < b.size(); ++i) b[at + i] = static_cast<char>(v >> (8 * i));
      break;
    }
    case 2: b.truncate(r.below(b.size() + 1)); break;
    case 3: {
      const qsizetype at = r.below(b.size());
      b.insert(at, b.mid(at, r.below(32)));
      break;
    }
    default: b.append(static_cast<char>(r.next())); break;
  }
}

}  // namespace

QList<QByteArray> corpusSeeds(const QString& folder) {
  QList<QByteArray> seeds;
  for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
    QFile file(f.absoluteFilePath());
    if (file.open(QIODevice::ReadOnly)) seeds << file.readAll();
  }
  return seeds;
}

void replayCorpus(const QList<QByteArray>& seeds, int mutations, const std::function<void(const QByteArray&)>& run) {
  for (const QByteArray& s : seeds) run(s);
  if (seeds.isEmpty()) return;
  XorShift r;
  for (int i = 0; i < mutations; ++i) {
    QByteArray b = seeds[r.below(seeds.size())];
    // One to four changes pile up on the same copy; the seed stays intact.
    for (qsizetype m = 1 + r.below(4); m > 0; --m) mutate(b, r);
    run(b);
  }
}

}  // namespace veyra::test
