#pragma once
// What the metafile players' tests share: a metafile's bytes written to a file and decoded
// whole at a resolution, the error a refused one raises, and a pixel as 0xAARRGGBB.
#include <gtest/gtest.h>

#include "decoded_picture.h"
#include "framework/veyra_exception.h"
#include "plugins/import/readers/picture/metafile/metafile_decoder.h"
#include "testsupport/temp_env.h"

namespace veyra::import::test {

class MetafileTest : public ::testing::Test {
 protected:
  void SetUp() override { path_ = veyra::test::freshDir(QStringLiteral("metafile bytes")) + QStringLiteral("/in.mf"); }
  DecodedPicture decode(const QByteArray& bytes, double res, bool* damaged = nullptr) {
    EXPECT_TRUE(writeFile(path_, bytes));
    MetafileDecoder d(path_, res);
    DecodedPicture p;
    p.header = d.header();
    p.pixels.assign(std::size_t(p.header.width) * p.header.height * 4, 0xA5);
    MemorySink sink(p);
    d.decode(sink);
    if (damaged) *damaged = d.damaged();
    return p;
  }
  int errorOf(const QByteArray& bytes, double res) {
    try {
      decode(bytes, res);
    } catch (const CVeyraException& e) {
      return e.errNumber();
    }
    return 0;
  }
  QString path_;
};

inline std::uint32_t argbAt(const DecodedPicture& p, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* b = p.at(x, y);
  return b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t(b[3]) << 24;
}

}  // namespace veyra::import::test
