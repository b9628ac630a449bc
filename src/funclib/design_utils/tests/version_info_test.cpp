/*
 * Writes small patch lists into a test program folder and compares the patch number, unstable
 * flag, build text and beta flag read back from them. The number and the unstable flag are worked
 * out anew by each call. Build and beta sit in process-wide variables that outlast a list, so the
 * order of rows and calls within a test matters.
 */
#include "funclib/design_utils/version_info.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "framework/veyra_exception.h"
#include "services/service_registry/process_values.h"
#include "testsupport/program_folder_fixture.h"
#include "testsupport/temp_env.h"

namespace {

using PatchList = veyra::test::ProgramFolderTest;

TEST_F(PatchList, TheLastLineGivesThePatchNumberAndTheMarkersGiveBuildAndBeta) {
  struct Case {
    QByteArray list;
    int patch;
    int unstable;
    int beta;
  };
  // The third row gets its beta 1 from the second row's list, and the fourth clears it, so rows
  // can't be reordered freely. The row with the zero byte passes its length, 24, because a
  // QByteArray made from a plain literal would end at that byte.
  const Case cases[] = {
      {"3.60/2 #x#\n3.60/5 #BETA BUILD(77)#\n3.60/4 #x#\n", 4, 1, 0},  // 4 installed over 5
      {"3.60/2 #x#\n3.60/3 #BETA#\n", 3, 0, 1},
      {"3.60/9\n#3.60/9#\n", 0, 0, 1},  // no marker / marker at the start: ignored, beta kept
      {"3.61/1 #x#\n", 1, 1, 0},
      {"4.60/1 #x#\n", 1, 1, 0},
      {"3.60/-2 #x#\n", -2, 1, 0},
      {"3.60/7 #x#\r\n", 7, 0, 0},                                // the carriage return stays in the line
      {QByteArray("3.60/8 #x#\n\0\n3.60/1 #x#\n", 24), 8, 0, 0},  // text ends at a zero byte
      {"3.60/6#BETA\n", 6, 0, 0},                                 // one "#": no marker, so no beta
      {"3.60/99999999999999 #x#\n", 2147483647, 0, 0},
      {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.toStdString());
    writePatchList(c.list);
    // Starts at 7, which the function never writes, so an output left untouched fails the check
    // below.
    unsigned char unstable = 7;
    EXPECT_EQ(GetVeyraPatchNr(&unstable), c.patch);
    EXPECT_EQ(unstable, c.unstable);
    EXPECT_EQ(GetVeyraBetaFlag(), c.beta);
  }
}

TEST_F(PatchList, TheBuildTextKeepsTheLastValueAMarkerGave) {
  writePatchList("3.60/5 #BETA BUILD(1187)#\n");
  EXPECT_EQ(GetVeyraPatchNr(nullptr), 5);
  EXPECT_EQ(GetVeyraBuild(), QStringLiteral("1187"));
  writePatchList("3.60/6 #BUILD(12#\n3.60/7 #x) BUILD(#\n");  // no closing bracket after "BUILD("
  EXPECT_EQ(GetVeyraPatchNr(nullptr), 7);
  EXPECT_EQ(GetVeyraBuild(), QStringLiteral("1187"));
  writePatchList("3.60/8 #BUILD(2.1 beta)#\n");
  EXPECT_EQ(GetVeyraBuild(), QStringLiteral("1187"));  // read only while it is empty
  // This call rereads the list and stores its build text, which the next line then gets.
  EXPECT_EQ(GetVeyraPatchNr(nullptr), 8);
  EXPECT_EQ(GetVeyraBuild(), QStringLiteral("2.1 beta"));
}

TEST_F(PatchList, WithoutAListThePatchIsZeroAndOnlyAPatchInProgressIsUnstable) {
  unsigned char unstable = 7;
  EXPECT_EQ(GetVeyraPatchNr(&unstable), 0);
  EXPECT_EQ(unstable, 0);
  write(QStringLiteral("WeftoraneDefault.ini"), "[Patch Settings]\nPatch in Progress=1\n");
  EXPECT_EQ(GetVeyraPatchNr(&unstable), 0);
  EXPECT_EQ(unstable, 1);
  // Another size, so the settings reader sees the change within the same clock tick.
  write(QStringLiteral("WeftoraneDefault.ini"), "[Patch Settings]\nPatch in Progress=00\n");
  EXPECT_EQ(GetVeyraPatchNr(&unstable), 0);
  EXPECT_EQ(unstable, 0);
}

TEST_F(PatchList, AHugeListIsReadOnlyAsFarAsTheCap) {
  QByteArray list = "3.60/5 #x#\n";
  // The filler is 3 << 20 = 3145728 bytes against a cap of 1048576, so the line for patch 1 lies
  // beyond the part read; reading it would give 1.
  list += QByteArray(3 << 20, 'x');
  list += "\n3.60/1 #x#\n";
  writePatchList(list);
  EXPECT_EQ(GetVeyraPatchNr(nullptr), 5);
}

TEST_F(PatchList, AListThatCannotBeReadThrowsTheFileError) {
  // A directory of this name passes the existence check but can't be opened as a file.
  ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("Patch.txt")));
  EXPECT_THROW(GetVeyraPatchNr(nullptr), CVeyraException);
}

}  // namespace
