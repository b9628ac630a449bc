// The print job's archive: every field round-trips, and counts that the bytes cannot hold are
// refused with error 6 before anything is allocated for them.
#include <gtest/gtest.h>

#include "framework/veyra_exception.h"
#include "plugins/print/print_engine/error_numbers.h"
#include "plugins/print/print_job/print_job_archive.h"
#include "tagfile/bin_archiver.h"

namespace veyra::test {
namespace print_job_archive_test {
namespace {

using print::PrintJobValues;

PrintJobValues someJob() {
  PrintJobValues v;
  v.title = QStringLiteral("Madras – Ψ");  // outside Windows-1252
  v.comment = QStringLiteral("proof");
  v.logoPath = QStringLiteral("/logos/a b.bmp");
  v.poWidth = 1234.5;
  v.poHeight = 987.25;
  v.scale = 37.5;
  v.startX = 10;
  v.startY = 20;
  v.headerMm = 14.525;
  v.fontFactor = 1.5;
  v.colourBlock = v.meshlow = v.monitorGamut = v.header = true;
  v.logoOrientation = 1;
  v.printerIndex = 3;
  v.pages = {1, 2, 7};
  v.colorways = {2, 0};
  for (int i = 0; i < 9; ++i) v.cells[std::size_t(i)] = _ECustomHeaderTexts(9 - i);
  v.fonts[1].height = -13;
  SetFontRecordFace(v.fonts[2], QStringLiteral("DejaVu Sans"));
  v.colours = {0x0000FF, 0x00FF00, 0x123456};
  return v;
}

class Archive : public ::testing::Test {
 protected:
  void SetUp() override { archive.Open(QStringLiteral("Sorletts"), FileService_Memory, CFile::modeCreate); }
  CBinFileArchiver archive;
};

TEST_F(Archive, EveryFieldComesBack) {
  const PrintJobValues v = someJob();
  print::WriteSorletts(archive, v);
  EXPECT_EQ(print::ReadSorletts(archive), v);
  PrintJobValues empty;
  empty.colorways.clear();
  archive.SetLength(0);
  archive.Seek(0, 0);
  print::WriteSorletts(archive, empty);
  EXPECT_EQ(print::ReadSorletts(archive), empty) << "no pages, no colorways";
}

TEST_F(Archive, CountsPastTheBytesAreError6) {
  // The pages' count is the first 32 bits after the strings, doubles, flags and numbers.
  PrintJobValues v;
  print::WriteSorletts(archive, v);
  const std::uint64_t pagesAt = 5 * 4 + 5 * 8 + 6 * 4 + 8 + 4 + 4 + 8;
  for (const std::int32_t count : {-1, 1000000, 0x7FFFFFFF}) {
    archive.Seek(std::int64_t(pagesAt), 0);
    archive.SaveValue(count);
    try {
      print::ReadSorletts(archive);
      ADD_FAILURE() << count;
    } catch (const CVeyraException& e) {
      EXPECT_EQ(e.errNumber(), print::err::WrongSize) << count;
    }
  }
}

}  // namespace
}  // namespace print_job_archive_test
}  // namespace veyra::test
