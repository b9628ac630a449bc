// The 8-ink printer's measurement file: a 48-byte little-endian header, then fixed-size
// records from the header's offset. Counts and sizes are checked against the file's length
// before anything is allocated.
#include <QtEndian>

#include <algorithm>
#include <numeric>

#include "colour/icc/error_numbers.h"
#include "framework/veyra_exception.h"
#include "measurement_set_p.h"
#include "tagfile/bin_archiver.h"

namespace veyra::icc {
namespace {

// Carried as the source name by the errors raised here; loadMeasurementFile compares it to tell
// its own errors from those of the archiver.
constexpr char kLoaderSource[] = "OxbrinPrinterCalibration";
constexpr std::uint64_t kHeaderBytes = 48;
constexpr std::uint64_t kRecordBytesRead = 14;  // L, a, b and the eight inks

[[noreturn]] void measurementsUnreadable(const QString& fileName, const QString& cause, int line) {
  throw CVeyraException(err::ProfileNotReadable, kLoaderSource, line, fileName + QStringLiteral(": ") + cause);
}

struct MeasurementHeader {
  std::uint16_t firstRecord = 0;
  std::int16_t version = 0;
  std::uint16_t recordBytes = 0;  // the 16-bit sum of the three size parts
  std::uint16_t count = 0;
};

template <class T>
T leField(const unsigned char* bytes, int offset) {
  return qFromLittleEndian<T>(bytes + offset);
}

MeasurementHeader parseMeasurementHeader(const unsigned char* raw) {
  MeasurementHeader h;
  h.firstRecord = leField<std::uint16_t>(raw, 2);
  h.version = leField<std::int16_t>(raw, 10);
  // The parts add up as int and the cast keeps the low 16 bits: 65530 + 20 + 10 becomes 24, which
  // is the size that the later checks and reads use.
  h.recordBytes = static_cast<std::uint16_t>(leField<std::uint16_t>(raw, 12) + leField<std::uint16_t>(raw, 16) +
                                             leField<std::uint16_t>(raw, 18));
  h.count = leField<std::uint16_t>(raw, 20);
  return h;
}

// Must pass before readMeasurementRecords runs, which sizes its vector and its skips from these
// fields without checking them again.
void checkMeasurementHeader(const QString& fileName, const MeasurementHeader& h, std::uint64_t length) {
  if (h.version != 1)
    measurementsUnreadable(fileName, QStringLiteral("format version %1, not 1").arg(h.version), __LINE__);
  // Also keeps the unsigned subtraction of kRecordBytesRead in readMeasurementRecords from
  // wrapping round.
  if (h.recordBytes < kRecordBytesRead)
    measurementsUnreadable(
        fileName, QStringLiteral("records of %1 bytes, fewer than %2").arg(h.recordBytes).arg(kRecordBytesRead),
        __LINE__);
  // Worked out in 64 bits, since count times size can exceed an int. 100 records of 14 bytes from
  // offset 48 end at 1448, and a file of exactly that length passes. A count of 0 passes too, if
  // the offset lies within the file, and gives an empty set.
  const std::uint64_t end = std::uint64_t(h.firstRecord) + std::uint64_t(h.count) * h.recordBytes;
  if (end > length)
    measurementsUnreadable(fileName,
                           QStringLiteral("%1 records of %2 bytes from offset %3 run past its end (%4 bytes)")
                               .arg(h.count)
                               .arg(h.recordBytes)
                               .arg(h.firstRecord)
                               .arg(length),
                           __LINE__);
}

std::vector<MeasurementRecord> readMeasurementRecords(CBinFileArchiver& file, const MeasurementHeader& h) {
  std::vector<MeasurementRecord> records(h.count);
  file.Seek(h.firstRecord, 0);
  for (MeasurementRecord& r : records) {
    for (std::int16_t& v : r.lab) file.LoadValue(v);
    if (file.LoadBuffer(reinterpret_cast<char*>(r.inks.data()), kInkCount) != kInkCount)
      VEYRA_THROW_TEXT(tagfile::err::ReadFailed, file.GetFileName());
    // The seek is relative to the current position: a 20-byte record has 14 bytes read and 6
    // skipped, so the next one starts at its own L.
    if (h.recordBytes > kRecordBytesRead) file.Seek(std::int64_t(h.recordBytes - kRecordBytesRead), 1);
  }
  return records;
}

}  // namespace

// Takes the file's own ink values, not those multiplied by 100. Black 1 with C at 0 qualifies;
// black 2 does so only if some colour ink is 255. The scan for a full ink starts at C, so black at
// 255 does not count as one.
bool onGamutSurface(const std::array<unsigned char, kInkCount>& inks) {
  const bool noBlack = inks[InkK] == 0 || inks[InkK] == 1;
  const bool oneEmpty = inks[InkC] == 0 || inks[InkS] == 0 || inks[InkU] == 0;
  return (noBlack && oneEmpty) ||
         std::any_of(inks.begin() + InkC, inks.end(), [](unsigned char v) { return v == 255; });
}

MeasurementSet buildMeasurementSet(const QString& fileName, const std::vector<MeasurementRecord>& records) {
  MeasurementSet set;
  set.fileName = fileName;
  set.samples.reserve(records.size());
  set.table.reserve(records.size());
  for (std::size_t n = 0; n < records.size(); ++n) {
    const MeasurementRecord& r = records[n];
    LabSample sample;
    SearchPatch patch;
    for (int k = 0; k < 3; ++k) sample.lab[k] = r.lab[k] * 0.01f, patch.lab[k] = r.lab[k];
    for (int k = 0; k < kInkCount; ++k) {
      // The largest product, 255 * 100 = 25500, fits the 16 bits. The sample keeps just its low
      // byte: 25500 gives 156, and an ink of 3 gives 300 and then 44.
      patch.inks[k] = static_cast<std::uint16_t>(r.inks[k] * 100);
      sample.inks[k] = static_cast<unsigned char>(patch.inks[k] & 0xFF);
    }
    set.samples.push_back(sample);
    set.table.push_back(patch);
    // hull holds indices into table, in ascending file order; samples and table share the same
    // indexing.
    if (onGamutSurface(r.inks)) set.hull.push_back(int(n));
  }
  set.fileOrder.resize(records.size());
  std::iota(set.fileOrder.begin(), set.fileOrder.end(), 0);
  set.byLab = set.fileOrder;
  // The arrays compare L first, then a, then b. The stable sort leaves patches of equal Lab in
  // file order, so the result is the same on each load.
  std::stable_sort(set.byLab.begin(), set.byLab.end(),
                   [&](int x, int y) { return set.table[x].lab < set.table[y].lab; });
  set.fileOrderCopy = set.fileOrder;
  return set;
}

MeasurementSet loadMeasurementFile(const QString& fileName) {
  CBinFileArchiver file;
  try {
    file.Open(fileName, FileService_File64, CFile::modeRead | CFile::shareDenyWrite);
  } catch (const CVeyraException& e) {
    throw CVeyraException(err::FileNotOpened, kLoaderSource, __LINE__, fileName + QStringLiteral(": ") + e.text())
        .setFileExceptionCause(e.fileExceptionCause());
  }
  std::vector<MeasurementRecord> records;
  try {
    const std::uint64_t length = file.GetLength();
    unsigned char raw[kHeaderBytes];
    // The length is tested first, so a file shorter than the header is refused without a read.
    if (length < kHeaderBytes || file.LoadBuffer(reinterpret_cast<char*>(raw), kHeaderBytes) != kHeaderBytes)
      measurementsUnreadable(fileName, QStringLiteral("%1 bytes, shorter than the header").arg(length), __LINE__);
    const MeasurementHeader header = parseMeasurementHeader(raw);
    checkMeasurementHeader(fileName, header, length);
    records = readMeasurementRecords(file, header);
  } catch (const CVeyraException& e) {
    // An error raised by the checks above already names the file and the cause, so it passes on
    // unchanged. Others, such as a failed record read, are turned into ProfileNotReadable with
    // their text as the cause.
    if (e.errNumber() == err::ProfileNotReadable && QLatin1String(e.sourceFile()) == QLatin1String(kLoaderSource))
      throw;
    measurementsUnreadable(fileName, e.text(), __LINE__);
  }
  file.Close();
  return buildMeasurementSet(fileName, records);
}

}  // namespace veyra::icc
