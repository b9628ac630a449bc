#pragma once
// The fixture of the readers' colour tests: the source pictures (and rgb.tif, their RGB TIFF)
// made once for a suite by real tools in a folder of its own, skipped where a tool or one of the
// colord and ghostscript profiles is missing; a test reads its files from there and compares the
// imported picture with a reference the tools decoded.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "picture_fixtures.h"
#include "reader_harness.h"
#include "testsupport/temp_env.h"

namespace veyra::import::test {

inline const QString kColord = QStringLiteral("/usr/share/color/icc/colord/");

// Suite names the suite (each has a folder of its own) and gives its SetUpTestSuite, which calls
// makeSuiteSources, and its SetUp, which calls this one's first.
template <class Suite>
class ColourSuite : public ::testing::Test {
 protected:
  // The sources of width x height in a fresh folder `name` when the tools and profiles are there.
  static void makeSuiteSources(const char* name, const QStringList& tools, int width, int height) {
    if (!missingTools(tools).isEmpty()) return;
    if (!QFile::exists(QString::fromLatin1(kGhostscriptCmyk)) ||
        !QFile::exists(kColord + QLatin1String("AdobeRGB1998.icc")))
      return;
    dir_ = veyra::test::freshDir(QString::fromLatin1(name));
    QString out;
    made_ = makeSources(dir_, width, height, &out) &&
            runIn(dir_, QStringLiteral("pamtotiff -truecolor src.ppm > rgb.tif"), &out);
    if (!made_) ADD_FAILURE() << out.toStdString();
  }
  // Skips (with `missing` as the reason) when the sources were not made; else the settings of
  // the suite's folder are published.
  void setUpOrSkip(const char* missing) {
    if (!made_) GTEST_SKIP() << missing;
    publishSettings(dir_);
  }
  static QString path(const QString& name) { return dir_ + u'/' + name; }
  static void run(const QString& commands) {
    QString out;
    ASSERT_TRUE(runIn(dir_, commands, &out)) << commands.toStdString() << "\n" << out.toStdString();
  }
  // The largest difference of a colour byte between the design's picture and the reference;
  // where tells the pixel of the first largest one.
  static int largestDifference(ReaderRun& r, const Pnm& ref, std::string* where = nullptr) {
    int worst = 0;
    for (unsigned int l = 0; l < r.width; ++l) {
      const auto line = r.line(l, -1, 4);
      for (unsigned int i = 0; i < r.height; ++i)
        for (int c = 0; c < 3; ++c) {
          const int got = int(line[i] >> (16 - 8 * c) & 0xFF);
          const int want = int(ref.byte(int(l), int(r.height - 1 - i), c));
          if (std::abs(got - want) > worst && where)
            *where = QStringLiteral("line %1 pixel %2: %3, reference %4 %5 %6")
                         .arg(l)
                         .arg(i)
                         .arg(line[i], 6, 16, QChar(u'0'))
                         .arg(ref.byte(int(l), int(r.height - 1 - i), 0))
                         .arg(ref.byte(int(l), int(r.height - 1 - i), 1))
                         .arg(ref.byte(int(l), int(r.height - 1 - i), 2))
                         .toStdString();
          worst = std::max(worst, std::abs(got - want));
        }
    }
    return worst;
  }

  static inline QString dir_;
  static inline bool made_ = false;
};

}  // namespace veyra::import::test
