// The replay's reading of a recorded job: the dialog state after the job comes back in
// blocks 1 to 3 only, and a job whose fields run past the record is refused before any of
// it is used.
#include <gtest/gtest.h>

#include "fake_color_info_command.h"
#include "job_bytes.h"
#include "plugins/colorinfo/error_numbers.h"
#include "plugins/colorinfo/job_reader_p.h"
#include "plugins/colorinfo/job_replay_p.h"
#include "tagfile/bin_archiver.h"

namespace veyra::colorinfo::test {
namespace {

TEST(ReplayRead, TheDialogStateOfBlocksOneToThreeComesBackAndTheMainDialogsTablesStay) {
  CommandHolder holder;
  JobTrailer& recorded = holder.cmd->trailer;
  recorded.packageValues[9] = -7;
  recorded.packageNumbers[3] = 4;
  recorded.points[3][9] = {11, -12};
  recorded.packageTables[9][63] = 0xAB;
  recorded.mainTable1[0] = 1;
  holder.cmd->recorder.RecordJob26(1, QStringLiteral("Mask"));

  CBinFileArchiver& a = holder.cmd->recorder.archive();
  a.Seek(0, 0);
  JobReader reader(a);
  const ReplayJob job = ReadReplayJob(reader);
  EXPECT_EQ(job.code, 26);
  EXPECT_TRUE(job.apply);
  JobTrailer state;
  state.mainTable2[5] = 9;
  RestoreTrailer(job, state);
  EXPECT_EQ(state.packageValues, recorded.packageValues);
  EXPECT_EQ(state.packageNumbers, recorded.packageNumbers);
  EXPECT_EQ(state.points[3][9].y, -12);
  EXPECT_EQ(state.packageTables, recorded.packageTables);
  EXPECT_EQ(state.mainTable1[0], 0);  // not read back
  EXPECT_EQ(state.mainTable2[5], 9);
}

// A record that ends inside its fields, or inside the third block of the dialog state (the
// last one the replay reads), is error 6.
TEST(ReplayRead, ARecordShortOfItsFieldsOrOfItsTrailerIsRefused) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  Bytes rename;
  rename.i32(27).u16(1).text(QStringLiteral("Dawn"));
  Bytes list;
  list.i32(4).u16(0).i32(2).i32(1).i32(2);
  const QByteArray trailer = trailerBytes(JobTrailer{});
  for (const Case& c : {Case{"rename", rename.bytes() + trailer}, Case{"screen list", list.bytes() + trailer}}) {
    for (const qsizetype cut : {qsizetype(2 * (4 + 64) + 1), trailer.size() + 1}) {  // block 3 short, fields short
      CommandHolder holder;
      CBinFileArchiver& a = holder.cmd->recorder.archive();
      const QByteArray bytes = c.bytes.left(c.bytes.size() - cut);
      a.Seek(0, 0);
      a.SaveBuffer(bytes.constData(), static_cast<UINT>(bytes.size()));
      a.SetLength(static_cast<std::uint64_t>(bytes.size()));
      a.Seek(0, 0);
      JobReader reader(a);
      try {
        ReadReplayJob(reader);
        ADD_FAILURE() << c.name << " cut by " << cut << " was read";
      } catch (const CVeyraException& e) {
        EXPECT_EQ(e.errNumber(), err::BadJobArgument) << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace veyra::colorinfo::test
