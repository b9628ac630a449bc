/*
 * Checks the conversion between Windows-1252 bytes and QString in both directions. Both functions
 * answer an optional, so input that cannot be converted is told apart from an empty result. The
 * tests cover the row 0x80 to 0x9F, a round trip of all 256 byte values, text that must be
 * refused, and eight threads converting at once.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/codepage.h"

using veyra::fromWindows1252;
using veyra::toWindows1252;

// The row that differs from Latin-1, as Windows maps it (the five gaps map to U+0081...).
TEST(Codepage, RowEightyToNinetyFiveBothWays) {
  // Indexed by byte minus 0x80: entry 0 is the euro sign for byte 0x80, entry 31 is U+0178 for
  // byte 0x9F.
  constexpr char16_t kRow[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  for (int i = 0; i < 32; ++i) {
    const QByteArray byte(1, static_cast<char>(0x80 + i));
    const QString text{QChar(kRow[i])};
    EXPECT_EQ(fromWindows1252(byte), text) << std::hex << 0x80 + i;
    EXPECT_EQ(toWindows1252(text), byte) << std::hex << 0x80 + i;
  }
}

TEST(Codepage, EveryByteStringRoundTrips) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
  all += all;  // gaps in the middle of a longer run
  const auto text = fromWindows1252(all);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), 512);
  EXPECT_EQ(text->at(0xE9), QChar(0xE9));
  EXPECT_EQ(toWindows1252(*text), all);
  // An optional without a value never equals a string, so this also proves that empty input counts
  // as a success.
  EXPECT_EQ(fromWindows1252({}), QString(""));
  EXPECT_EQ(toWindows1252(QString()), QByteArray());
}

// U+0080 is refused because byte 0x80 already stands for U+20AC; the lone surrogates are tried
// both before and after a plain character.
TEST(Codepage, TextOutsideTheCodePageFails) {
  for (const QString& text :
       {QString::fromUtf16(u"ok \u4e2d"), QString::fromUtf16(u"\u0100"), QString::fromUtf16(u"\u0080"),
        QString::fromUtf16(u"a\U0001F600"), QString(QChar(0xD800)) + "x", QString("x") + QChar(0xD800)})
    EXPECT_FALSE(toWindows1252(text)) << text.toStdString();
}

TEST(Codepage, ThreadsConvertAtTheSameTime) {
  const QString text = QString::fromUtf16(u"Gr\u00fc\u00dfe \u20ac \u0081 \u2122 ").repeated(200);
  const QByteArray bytes = *toWindows1252(text);
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i)
        if (toWindows1252(text) == bytes && fromWindows1252(bytes) == text) ++good;
    });
  for (auto& th : threads) th.join();
  // The threads just count matches; the one check runs after the joins and expects 1600.
  EXPECT_EQ(good, 8 * 200);
}
