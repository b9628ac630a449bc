// Writing and reading a design file of tag records against plain write/read of the same
// bytes, in the same run. Counters: tag_MBps, plain_MBps, ratio (tag time / plain time)
// with its target, and the write and read parts of the ratio.
//
// The default size is 64 MiB; VEYRA_TAGFILE_BENCH_MIB=1024 runs the 1 GiB case.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench_timing.h"
#include "tagfile/header_archiver.h"
#include "tagfile/tag_file_object.h"

namespace {

constexpr std::size_t kPayload = 64 * 1024;

// Unset, non-numeric, zero and negative settings all fall back to 64. The shift turns MiB into
// bytes, so 64 gives 67108864.
std::size_t totalBytes() {
  const char* mib = std::getenv("VEYRA_TAGFILE_BENCH_MIB");
  const long n = mib ? std::atol(mib) : 64;
  return static_cast<std::size_t>(n > 0 ? n : 64) << 20;
}

// Holds a reference to the caller's buffer, which must outlive the block; saving and loading use
// that same memory without an extra copy here.
class Block : public CTagFileObject {
 public:
  explicit Block(std::vector<char>& data) : CTagFileObject(16984, 0, 102), data_(data) {}
  void SaveAsTagObj(CBinFileArchiver* a) override { a->SaveBuffer(data_.data(), static_cast<UINT>(data_.size())); }
  // Reads as many bytes as GetLength reports, so the buffer must be at least that long.
  void LoadAsTagObj(CBinFileArchiver* a) override { a->LoadBuffer(data_.data(), static_cast<UINT>(GetLength())); }
  std::uint64_t GetSavedBytes() override {
    SetLength(data_.size());
    return GetLength();
  }

 private:
  std::vector<char>& data_;
};

using veyra::bench::seconds;

// Time spent writing, of the tag records and of the plain bytes.
double g_tagWrite = 0, g_plainWrite = 0;

// Returns the seconds for writing and reading together, and adds the writing part to g_tagWrite.
double tagged(const QString& path, std::size_t records, std::vector<char>& buf) {
  const auto start = std::chrono::steady_clock::now();
  {
    // The inner scope destroys the archiver before the write time is taken, so the work of its
    // destructor counts as writing.
    CHeaderBinFileArchiver w;
    w.Open(path, FileService_File64, CFile::modeCreate | CFile::modeWrite);
    Block b(buf);
    for (std::size_t i = 0; i < records; ++i) b.SaveTagObj(&w, VersionToSave_Current);
  }
  g_tagWrite += seconds(start);
  CHeaderBinFileArchiver r;
  r.Open(path, FileService_File64, CFile::modeRead);
  r.Seek(r.GetOffsetToFirstTag(), 0);
  Block b(buf);
  for (std::size_t i = 0; i < records; ++i) b.LoadTagObj(&r);
  return seconds(start);
}

// Writes 112 bytes once, then 14 bytes and the payload per record, each with its own system call.
// With 1024 records that is 2049 writes and 67123312 bytes.
double plain(const QString& path, std::size_t records, std::vector<char>& buf) {
  const QByteArray name = QFile::encodeName(path);
  const auto start = std::chrono::steady_clock::now();
  char head[112] = {};
  int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  bool ok = ::write(fd, head, sizeof head) == sizeof head;
  for (std::size_t i = 0; i < records; ++i) {
    // Unlike a short-circuiting &&, &= still makes the call after an earlier failure, so the
    // sequence of calls stays the same.
    ok &= ::write(fd, head, 14) == 14;
    ok &= ::write(fd, buf.data(), buf.size()) == static_cast<ssize_t>(buf.size());
  }
  ::close(fd);
  g_plainWrite += seconds(start);
  fd = ::open(name.constData(), O_RDONLY);
  ok &= ::read(fd, head, sizeof head) == sizeof head;
  for (std::size_t i = 0; i < records; ++i) {
    ok &= ::read(fd, head, 14) == 14;
    ok &= ::read(fd, buf.data(), buf.size()) == static_cast<ssize_t>(buf.size());
  }
  ::close(fd);
  // A short read or write would make the baseline time meaningless, so the run ends here.
  if (!ok) std::abort();
  return seconds(start);
}

void BM_TagRecordsVsPlainIO(benchmark::State& state) {
  const std::size_t records = totalBytes() / kPayload;
  std::vector<char> buf(kPayload, 'x');
  const QString path = QDir::tempPath() + "/veyra_tagfile_bench_" + QString::number(::getpid()) + ".ziz";
  double tagTime = 0, plainTime = 0;
  g_tagWrite = g_plainWrite = 0;  // each repetition's own parts
  for (auto _ : state) {
    // Both use the same path: the tagged run replaces the file that the plain run has just left.
    const double p = plain(path, records, buf);
    const double t = tagged(path, records, buf);
    plainTime += p;
    tagTime += t;
    state.SetIterationTime(t);
  }
  QFile::remove(path);
  // Counts the payload once per iteration although the times cover a write and a read;
  // SetBytesProcessed below counts it twice.
  const double mb = static_cast<double>(records * kPayload) / 1e6 * static_cast<double>(state.iterations());
  state.counters["tag_MBps"] = mb / tagTime;
  state.counters["plain_MBps"] = mb / plainTime;
  state.counters["ratio"] = tagTime / plainTime;
  state.counters["target"] = 1.2;
  state.counters["write_ratio"] = g_tagWrite / g_plainWrite;
  // The totals hold both directions, so subtracting the write part leaves the read time.
  state.counters["read_ratio"] = (tagTime - g_tagWrite) / (plainTime - g_plainWrite);
  state.SetBytesProcessed(static_cast<std::int64_t>(records * kPayload) * state.iterations() * 2);
}

}  // namespace

BENCHMARK(BM_TagRecordsVsPlainIO)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
