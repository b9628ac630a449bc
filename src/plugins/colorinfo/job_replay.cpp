/*
 * Turns a recorded job into a ReplayJob whose action can be run on a design later. ReadReplayJob
 * takes the code, notes the packages and screens some jobs touch, hands the arguments to the
 * reader for that code and then reads the trailer that follows them. Each reader must therefore
 * consume exactly its own fields, or the trailer is read from the wrong place. Range checks
 * against the design wait until the action runs.
 */
#include <algorithm>

#include "design_parts_p.h"
#include "dialog_state_p.h"
#include "error_numbers.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/tag_object.h"
#include "job_reader_p.h"
#include "job_replay_p.h"
#include "job_replay_parts_p.h"
#include "pixel_pass_p.h"
#include "platform/class_table.h"

namespace veyra::colorinfo {
namespace {

constexpr int kImportedColorway = 43;
constexpr unsigned int kRestoredBuffers = 3;  // the main dialog's two tables are not read back

// A shorter block leaves the rest of its table as the job found it zeroed; a longer one
// gives only what the table holds.
void readTrailer(JobReader& r, ReplayJob& job) {
  for (unsigned int i = 0; i < kRestoredBuffers; ++i) {
    std::vector<unsigned char> block = r.block();
    // The block has already been consumed at its recorded length, so the next one starts in the
    // right place even when this one is cut or filled up with zeros here.
    block.resize(dialogstate::BufferSize(i));
    dialogstate::Unpack(job.state, i, block.data(), block.size());
  }
}

// Job 43: a colorway of another open design comes in under a new name.
JobAction readImportedColorway(JobReader& r, ReplayJob& job) {
  const QString name = r.text();
  job.otherPath = r.text();
  const unsigned short colorway = r.u16();
  // The slot is empty at this point. The job and the action share it, so a design put into
  // job.other after reading is the one the action sees.
  job.other = std::make_shared<ComPtr<IPattern>>();
  return [other = job.other, path = job.otherPath, name, colorway](IPattern* d) {
    if (!*other)
      VEYRA_THROW_TEXT(err::DesignNotOpen,
                       QStringLiteral("The design %1 to import a colorway from is not open.").arg(path));
    const ComPtr<IColorInfo> info = parts::colorInfo(d);
    VEYRA_CHECK(info->ImportColorwayFromPattern(other->Get(), name, static_cast<short>(colorway)), info.Get());
  };
}

}  // namespace

namespace replay {

// The colour loads itself from its own tag record, which moves the reader on to the field after
// it.
ComPtr<IBaseColor> baseColor(JobReader& r) {
  ComPtr<IBaseColor> colour;
  VEYRA_CHECK(createInstance<IBaseColor>(CLSID_BaseColor, colour.ReleaseAndGetAddressOf()), nullptr);
  ComPtr<ITagObject> tag;
  VEYRA_CHECK(colour.As(&tag), colour.Get());
  r.tag(tag.Get());
  return colour;
}

[[noreturn]] void outOfRange(const char* what, unsigned int nr, unsigned int count) {
  VEYRA_THROW_TEXT(err::BadJobArgument,
                   QStringLiteral("The recorded colour information job names %1 %2; the design has %3.")
                       .arg(QLatin1String(what))
                       .arg(nr)
                       .arg(count));
}

}  // namespace replay

// False means a code from 1 to 58 that none of the readers takes.
bool IsReplayBuilt(int code) {
  if (code < 1 || code > 58) return true;  // an unknown job changes nothing
  return replay::screenJob(code) || replay::otherJob(code) || IsPixelJob(code) || code == kImportedColorway;
}

ReplayJob ReadReplayJob(JobReader& r) {
  ReplayJob job;
  job.code = r.i32();
  if (job.code >= 3 && job.code <= 5) {
    // These fields are only looked at in advance, to note the package and screens concerned.
    // Seeking back lets the job's own reader start at its first field again.
    const std::uint64_t fields = r.position();
    job.package = r.u16();
    if (job.code == 3) job.screens = {r.u16()};
    if (job.code == 4) job.screens = r.ints();
    if (job.code == 5) job.keptScreen = r.u16();
    r.seek(fields);
  }
  if (job.code == 14 || job.code == 15) {
    const std::uint64_t fields = r.position();
    job.package = r.u16();
    r.seek(fields);
  }
  if (IsPixelJob(job.code)) {
    job.pass = std::make_shared<PixelPass>();
    // Stored before the read because ReadPixelJob is given only the reader and the pass.
    job.pass->code = job.code;
    job.apply = ReadPixelJob(r, job.pass);
  } else if (replay::screenJob(job.code))
    job.apply = replay::screenJob(job.code)(r);
  else if (replay::otherJob(job.code))
    job.apply = replay::otherJob(job.code)(r);
  else if (job.code == kImportedColorway)
    job.apply = readImportedColorway(r, job);
  // The trailer directly follows the arguments. For a code that no branch takes, apply stays empty
  // and the trailer is read right after the code.
  readTrailer(r, job);
  return job;
}

void RestoreTrailer(const ReplayJob& job, JobTrailer& into) {
  into.packageValues = job.state.packageValues;
  into.packageNumbers = job.state.packageNumbers;
  into.points = job.state.points;
  into.packageTables = job.state.packageTables;
}

}  // namespace veyra::colorinfo
