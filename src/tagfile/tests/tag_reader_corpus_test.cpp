// The fuzz target's reader over its seed corpus and deterministic mutations of it, so
// that every build exercises it without clang.
#include <QDir>

#include "tagfile/fuzz/tag_reader_driver.h"
#include "tagfile/xml_registry_archiver.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/tag_test_support.h"
#include "testsupport/temp_env.h"

namespace tag_reader_corpus_test {

namespace {

// A fixed start value gives the same sequence on every run, so a failing mutation can be repeated.
// The state must not be 0, since shifts and XORs would keep it there.
struct XorShift {
  std::uint64_t s = 0x9E3779B97F4A7C15ull;
  std::uint64_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  // The result lies in 0 to n - 1. For n = 0 it returns 0 to avoid a division by zero, so a caller
  // that uses it as an index has to check for empty data.
  std::size_t below(std::size_t n) { return n ? static_cast<std::size_t>(next() % n) : 0; }
};

void mutate(QByteArray& b, XorShift& r) {
  static const std::uint64_t kValues[] = {
      0, 1, 0x7F, 0x80, 0xFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF, 0x8000000000000000ull, 0xFFFFFFFFFFFFFFF2ull, ~0ull};
  switch (r.below(5)) {
    case 0:
      if (!b.isEmpty()) b[static_cast<qsizetype>(r.below(b.size()))] ^= static_cast<char>(1 << r.below(8));
      break;
    case 1: {  // a boundary value over 2, 4 or 8 bytes, often where a length sits
      const std::uint64_t v = kValues[r.below(std::size(kValues))];
      // The width is 2, 4 or 8 bytes.
      const std::size_t width = std::size_t(1) << (1 + r.below(3));
      // A length field sits 6 bytes into a record, so the first is at 118; the steps of 14 reach
      // 132 and 146, which fit records without payload. The offset may lie past the end of a short
      // input, hence the bound in the loop below, which writes the low byte first.
      const std::size_t at = r.below(2) ? 112 + 6 + 14 * r.below(3) : r.below(b.size());
      for (std::size_t i = 0; i < width && at + i < static_cast<std::size_t>(b.size()); ++i)
        b[static_cast<qsizetype>(at + i)] = static_cast<char>(v >> (8 * i));
      break;
    }
    // The + 1 lets the new size be anything from 0 to the current one, so later mutations may meet
    // an empty array.
    case 2: b.truncate(static_cast<qsizetype>(r.below(b.size() + 1))); break;
    case 3: {
      const auto at = static_cast<qsizetype>(r.below(b.size()));
      b.insert(at, b.mid(at, static_cast<qsizetype>(r.below(32))));
      break;
    }
    default: b.append(static_cast<char>(r.next())); break;
  }
}

}  // namespace

// The reader's outcome is not checked: the test passes when each call returns. The seeds run
// unchanged first, so a failure there does not depend on a mutation.
TEST(TagReaderCorpus, SeedsAndMutationsFailCleanly) {
  QList<QByteArray> seeds;
  for (const QFileInfo& f : QDir(QStringLiteral(TAGFILE_CORPUS_DIR)).entryInfoList(QDir::Files))
    seeds << tagtest::readAll(f.absoluteFilePath());
  ASSERT_GE(seeds.size(), 4);
  for (const QByteArray& s : seeds)
    veyra::tagfile::ReadTagRecords(reinterpret_cast<const std::uint8_t*>(s.constData()),
                                   static_cast<std::size_t>(s.size()));
  XorShift r;
  for (int i = 0; i < 3000; ++i) {
    // This works on a copy, so the seeds stay intact; the one to four mutations below build on
    // each other.
    QByteArray b = seeds[static_cast<qsizetype>(r.below(seeds.size()))];
    for (std::size_t m = 1 + r.below(4); m > 0; --m) mutate(b, r);
    veyra::tagfile::ReadTagRecords(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                   static_cast<std::size_t>(b.size()));
  }
}

TEST(XmlRegistryCorpus, SeedsAndMutationsFailCleanly) {
  const QList<QByteArray> seeds = veyra::test::corpusSeeds(QStringLiteral(XML_REGISTRY_CORPUS_DIR));
  ASSERT_GE(seeds.size(), 3);
  veyra::test::replayCorpus(seeds, 1000, [](const QByteArray& b) {
    veyra::tagfile::ReadXmlRegistry(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                    static_cast<std::size_t>(b.size()));
  });
}

// Nesting as deep as a document of a few megabytes allows: reading a value walks it without
// running out of stack.
TEST(XmlRegistryCorpus, ADeeplyNestedValueIsReadWhole) {
  const int depth = 200000;
  QByteArray doc = "<Device><Name>";
  for (int i = 0; i < depth; ++i) doc += "<a>";
  doc += "deep";
  for (int i = 0; i < depth; ++i) doc += "</a>";
  doc += "tail</Name></Device>";
  const QString path = veyra::test::freshDir(QStringLiteral("xmldeep")) + QStringLiteral("/deep.xml");
  tagtest::writeAll(path, doc);
  CXMLRegistryArchiver x;
  // The document has about 1.4 million characters, nearly all of them tags, so the depth comes
  // from the nesting and not from the text.
  x.OpenDOMDocument(path, QStringLiteral("/Device"));
  QString name;
  x.LoadValueString(QStringLiteral("Name"), name);
  // The value joins the text inside the nested elements with the text that follows them.
  EXPECT_EQ(name, QStringLiteral("deeptail"));
}

}  // namespace tag_reader_corpus_test
