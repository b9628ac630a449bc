// The engraving curve file against the tools that look at it (wc, od, awk) and read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "framework/veyra_exception.h"
#include "plugins/flexocalib/error_numbers.h"
#include "plugins/flexocalib/flexo_curve.h"
#include "plugins/flexocalib/gpm_file.h"
#include "testsupport/temp_env.h"

namespace veyra::flexocalib {
namespace {

// Gives the command's standard output without leading and trailing white space. Neither the exit
// status nor a time-out is looked at, so a tool that cannot run shows up as text that differs from
// the expected text.
QString run(const QString& command) {
  QProcess p;
  p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
  p.waitForFinished(30000);
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// A failed ASSERT leaves only this helper, not the calling test. The file closes when f goes out
// of scope, so all bytes are written before a tool or the reader opens the path.
void writeText(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Zero means that f threw nothing. The text is replaced only when a CVeyraException was caught, so
// a string used for several calls otherwise keeps its earlier content; other exception types pass
// on to the test framework.
int thrown(const std::function<void()>& f, QString* text = nullptr) {
  try {
    f();
  } catch (const CVeyraException& e) {
    if (text) *text = e.text();
    return e.errNumber();
  }
  return 0;
}

class GpmFile : public ::testing::Test {
 protected:
  QString dir = veyra::test::freshDir(QStringLiteral("gpm"));
  QString path(const QString& name) const { return dir + QLatin1Char('/') + name; }
};

TEST_F(GpmFile, TheExportPicksAndCapsAsTheMachineExpectsAndReadsBack) {
  // One value must fill all 4096 lines, two values reach the second only on the last line, 3000
  // repeats some values, and 4096 maps each value to its own line.
  for (const int n : {1, 2, 3000, 4096}) {
    std::vector<unsigned short> values(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) values[size_t(i)] = static_cast<unsigned short>((i * 37 + 11) % 30003);
    // With n = 1 this is the only value, so every line has to read 30000. With n = 2 the first
    // 4095 lines hold 11 and the last one 30000.
    values.back() = 30001;  // above the machine's top
    // Exactly the top value, which must come through unchanged.
    if (n > 2) values[1] = 30000;
    const QString file = path(QStringLiteral("curve%1.gpm").arg(n)), source = path(QStringLiteral("source%1").arg(n));
    writeGpmFile(file, values.data(), n);
    QByteArray list;
    for (const unsigned short v : values) list += QByteArray::number(v) + '\n';
    writeText(source, list);
    EXPECT_EQ(run(QStringLiteral("wc -l < '%1'").arg(file)), QStringLiteral("4096")) << n;
    // The five characters compared are od's printed escapes with the single blank that tr leaves
    // between them, not the raw control bytes.
    EXPECT_EQ(run(QStringLiteral("head -n 1 '%1' | od -An -c | tr -s ' '").arg(file)).right(5),
              QStringLiteral("\\r \\n"))
        << n;
    // Line i holds value i·(n − 1)/4095 of the source, at most 30000.
    const QString oracle = QStringLiteral(
        "awk -v n=%1 'NR==FNR {v[FNR-1]=$1; next} {k=int((FNR-1)*(n-1)/4095); e=v[k]; if (e>30000) e=30000; "
        "sub(/\\r$/, \"\"); if ($0 != e \"\") bad++} END {print bad+0}' '%2' '%3'");
    // In awk, the empty string after e forces a comparison as text, so an extra blank or a leading
    // zero counts as a bad line too. For n = 3000, line index 2 takes value int(2 · 2999 / 4095) =
    // 1.
    EXPECT_EQ(run(oracle.arg(n).arg(source, file)), QStringLiteral("0")) << n;
    const std::vector<int> back = readGpmFile(file);
    ASSERT_EQ(back.size(), 4096u);
    for (int i = 0; i < 4096; ++i)
      ASSERT_EQ(back[size_t(i)], std::min<int>(values[size_t(i * (n - 1) / 4095)], 30000)) << n << " line " << i;
  }
}

TEST_F(GpmFile, ReadingTakesEachLinesLeadingIntegerWithLfOrCrLfAndShortFilesReadZeros) {
  const QString file = path(QStringLiteral("short.gpm"));
  // The lines cover trailing words, an empty line, no leading number, a plus sign, a very long
  // line and a last line without an end. They read as 12, 34, 0, 0, 56, 8 and 99.
  writeText(file, "12\r\n 34 deep\n\nx9\r\n+56\n" + QByteArray(100000, '7').prepend("8 ") + "\n99");
  const std::vector<int> v = readGpmFile(file);
  ASSERT_EQ(v.size(), 4096u);
  EXPECT_EQ((std::vector<int>(v.begin(), v.begin() + 8)), (std::vector<int>{12, 34, 0, 0, 56, 8, 99, 0}));
  // From index 6 on there are 4090 values: the 99 and 4089 zeros for the lines the file lacks.
  EXPECT_EQ(std::count(v.begin() + 6, v.end(), 0), 4096 - 7);
}

TEST_F(GpmFile, ABrokenFileIsRefusedWithItsNameAndCause) {
  QString text;
  const QString high = path(QStringLiteral("high.gpm"));
  // The value is one above the top, and the message counts lines from one.
  writeText(high, "0\r\n1\r\n30001\r\n");
  EXPECT_EQ(thrown([&] { readGpmFile(high); }, &text), err::GpmValueOutOfRange);
  EXPECT_TRUE(text.contains(high) && text.contains(QStringLiteral("line 3"))) << text.toStdString();
  const QString negative = path(QStringLiteral("negative.gpm"));
  writeText(negative, "-1\r\n");
  EXPECT_EQ(thrown([&] { readGpmFile(negative); }), err::GpmValueOutOfRange);
  // A path that exists but is no readable file.
  EXPECT_EQ(thrown([&] { readGpmFile(dir); }, &text), err::FileOpenFailed);
  EXPECT_TRUE(text.contains(dir)) << text.toStdString();
  // A write into a folder that does not exist keeps nothing and names the file.
  const QString nowhere = path(QStringLiteral("missing/curve.gpm"));
  const unsigned short one = 5;
  EXPECT_EQ(thrown([&] { writeGpmFile(nowhere, &one, 1); }, &text), err::FileWriteFailed);
  EXPECT_TRUE(text.contains(nowhere));
}

TEST_F(GpmFile, AFailedWriteKeepsThePreviousFile) {
  const QString file = path(QStringLiteral("kept.gpm"));
  const unsigned short first = 100;
  writeGpmFile(file, &first, 1);
  const QByteArray before = [&] {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  // Any nonzero error number will do here; what matters is that the file still holds the same
  // bytes afterwards.
  EXPECT_NE(thrown([&] { writeGpmFile(file, nullptr, 0); }), 0);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
}

}  // namespace
}  // namespace veyra::flexocalib
