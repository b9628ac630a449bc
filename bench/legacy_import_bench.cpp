// The background import (`veyra -c`) of a SIZE x SIZE Ravelin grey document and grey archive
// against the same job done plainly in the same run: the document's lines read with the
// reader's own line decoder, the archive's with a brute-force run decoder of this file, into
// an array that is written to a file (the import saves its design), plus
// the program's start and end, measured as the import of a 16 x 16 document. Prints each
// import's time, the baseline's, and the ratio against its target (2).
//
//   legacy_import_bench [--size=N] [--runs=N] [--benchmark_format=json]
// The default size is 16000 (a 256 MB document). With --benchmark_format=json (as bench/run
// asks) the figures go out as benchmark records, each with its ratio and target;
// --benchmark_repetitions=N is taken as --runs=N.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "child_job.h"
#include "plugins/import/readers/line_decoders.h"
#include "tagfile/bin_archiver.h"
#include "testsupport/ravelin_bytes.h"

namespace {

using namespace veyra::import::test;

using veyra::bench::seconds;

// The program's wall time in dir; a failure is told and the run goes on.
double spawn(const QStringList& command, const QString& dir) { return veyra::bench::runChild(command, dir).seconds; }

// The stored value at line x, pixel y: runs of 97 pixels, so that archives compress.
std::uint8_t valueAt(std::uint32_t x, std::uint32_t y) { return std::uint8_t((x / 13 + y / 97) % 240); }

void writeDocument(const QString& path, std::uint32_t side) {
  DocSpec d;
  d.width = d.height = side;
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(ravelinDocument(d));
  std::vector<char> line(side);
  for (std::uint32_t x = 0; x < side; ++x) {
    for (std::uint32_t y = 0; y < side; ++y) line[y] = char(valueAt(x, y));
    f.write(line.data(), qint64(side));
  }
}

void writeArchive(const QString& path, std::uint32_t side) {
  ArchiveSpec a;
  a.width = a.height = side;
  std::vector<std::uint8_t> values(side);
  for (std::uint32_t x = 0; x < side; ++x) {
    for (std::uint32_t y = 0; y < side; ++y) values[y] = valueAt(x, side - 1 - y);
    a.lines.push_back(encodeRuns(values));
  }
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(ravelinArchive(a));
}

// The decoded lines as the design keeps them: written out whole.
class LineSink {
 public:
  explicit LineSink(const QString& path) : f_(path) { f_.open(QIODevice::WriteOnly | QIODevice::Truncate); }
  ~LineSink() {
    f_.close();
    f_.remove();
  }
  LineSink(const LineSink&) = delete;
  LineSink& operator=(const LineSink&) = delete;
  void put(const std::vector<std::uint8_t>& line) {
    f_.write(reinterpret_cast<const char*>(line.data()), qint64(line.size()));
  }

 private:
  QFile f_;
};

// Every line of the document through the reader's decoder and grey table into an array.
void decodeDocument(const QString& path, std::uint32_t side, LineSink& sink) {
  CBinFileArchiver file;
  file.Open(path, FileService_File64, CFile::modeRead | CFile::shareDenyWrite);
  std::vector<std::uint16_t> table(256);
  for (unsigned v = 0; v < 256; ++v) table[v] = std::uint16_t(255 - v);
  std::vector<std::uint8_t> line(side);
  const std::uint64_t first = std::uint64_t(file.GetLength()) - std::uint64_t(side) * side;
  for (std::uint32_t x = 0; x < side; ++x) {
    file.Seek(std::int64_t(first + std::uint64_t(x) * side), 0);
    veyra::import::ReadIndexedLine(file, side, line, table, 0);
    sink.put(line);
  }
}

// Every line of the archive through a plain run decoder and the grey table, mirrored.
void decodeArchive(const QString& path, std::uint32_t side, LineSink& sink) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  const QByteArray all = f.readAll();
  const auto u32 = [&](qsizetype at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(std::uint8_t(all[at + i])) << (8 * i);
    return v;
  };
  const qsizetype table = u32(45836 + 12);
  std::vector<std::uint8_t> line(side), out(side);
  for (std::uint32_t x = 0; x < side; ++x) {
    const qsizetype at = u32(table + 4 * x);
    const qsizetype end = x + 1 < side ? u32(table + 4 * (x + 1)) : u32(table) + u32(45836 + 4);
    std::size_t n = 0;
    for (qsizetype i = at; i < end && n < side;) {
      const std::uint8_t b = std::uint8_t(all[i]);
      std::size_t count = 1;
      std::uint8_t v = b;
      if (b == 0xFA)
        count = side, v = std::uint8_t(all[i + 1]), i += 2;
      else if (b == 0xFD)
        count = std::uint8_t(all[i + 2]) | std::uint8_t(all[i + 3]) << 8, v = std::uint8_t(all[i + 1]), i += 4;
      else if (b == 0xFE)
        count = std::uint8_t(all[i + 2]), v = std::uint8_t(all[i + 1]), i += 3;
      else
        ++i;
      for (std::size_t k = 0; k < count && n < side; ++k) line[n++] = v;
    }
    for (std::uint32_t y = 0; y < side; ++y)
      out[y] = line[side - 1 - y] == 0 || line[side - 1 - y] >= 240 ? 0 : 255 - (line[side - 1 - y] - 1) * 255 / 238;
    sink.put(out);
  }
}

// The plain job: decoding into arrays, the lines written out.
double plainJob(const QString& path, std::uint32_t side) {
  const auto t0 = veyra::bench::Clock::now();
  {
    LineSink sink(path + QStringLiteral(".out"));
    if (path.endsWith(QLatin1String(".grt")))
      decodeDocument(path, side, sink);
    else
      decodeArchive(path, side, sink);
  }
  return seconds(t0);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::uint32_t side = 16000;
  int runs = 3;
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--size=", 0) == 0) side = std::uint32_t(std::stoul(a.substr(7)));
    if (a.rfind("--runs=", 0) == 0) runs = std::max(1, std::stoi(a.substr(7)));
    if (a.rfind("--benchmark_repetitions=", 0) == 0) runs = std::max(1, std::stoi(a.substr(24)));
    if (a == "--benchmark_format=json") json = true;
  }
  // The table goes to stderr when stdout carries the records.
  FILE* text = json ? stderr : stdout;
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/legacy_import_bench-XXXXXX"));
  const QString dir = work.path();
  veyra::bench::usePrivateFolders(dir, VEYRA_PLUGIN_FOLDER);
  writeDocument(dir + QStringLiteral("/doc.grt"), side);
  writeArchive(dir + QStringLiteral("/old.arv"), side);
  writeDocument(dir + QStringLiteral("/warm.grt"), 16);
  const QStringList warm{QStringLiteral(VEYRA_PROGRAM), QStringLiteral("--quiet"), QStringLiteral("-c"),
                         QStringLiteral("warm.grt")};
  const auto startAndEnd = [&] {
    QFile::remove(dir + QStringLiteral("/warm_grt.ziz"));
    return spawn(warm, dir);
  };
  startAndEnd();  // a first start converts the new user's database
  std::fprintf(text, "%-10s %10s %10s %10s %7s %7s   (%u x %u)\n", "import", "veyra s", "plain s", "start s", "ratio",
               "target", side, side);
  constexpr double kTarget = 2.0;
  QStringList records;
  for (const char* name : {"doc.grt", "old.arv"}) {
    const QString file = QLatin1String(name);
    const QString design = QString(file).replace(u'.', u'_') + QStringLiteral(".ziz");
    std::vector<double> job, base, start;
    for (int r = 0; r < runs; ++r) {
      for (const char* suffix : {"", ".tmp", ".tag"}) QFile::remove(dir + u'/' + design + QLatin1String(suffix));
      job.push_back(spawn({QStringLiteral(VEYRA_PROGRAM), QStringLiteral("--quiet"), QStringLiteral("-c"), file}, dir));
      base.push_back(plainJob(dir + u'/' + file, side));
      start.push_back(startAndEnd());
      records << QStringLiteral(
                     "{\"name\": \"LegacyImport/%1\", \"run_type\": \"iteration\", \"ratio\": %2, "
                     "\"target\": %3}")
                     .arg(QLatin1String(name))
                     .arg(job.back() / (base.back() + start.back()))
                     .arg(kTarget);
    }
    const double j = median(job), b = median(base), s = median(start);
    std::fprintf(text, "%-10s %10.2f %10.2f %10.2f %7.2f %7.1f\n", name, j, b, s, j / (b + s), kTarget);
  }
  if (json) std::printf("{\"benchmarks\": [%s]}\n", qPrintable(records.join(QStringLiteral(", "))));
  return 0;
}
