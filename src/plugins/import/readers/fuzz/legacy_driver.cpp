/*
 * Turns a fuzzer's bytes into a file on disk, runs an import filter over it and returns how many
 * lines were imported. For the suffix-driven entries the first byte picks the file's suffix and
 * the rest is its content; ImportFuzzFile takes name and bytes as they are. It reads the header,
 * builds a small design of the size found there and asks for the lines, giving 0 if a step before
 * the lines fails. The runs share one folder, emptied at the start of each, so two must not
 * overlap in a process.
 */
#include "legacy_driver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "plugins/import/readers/selector.h"
#include "testsupport/test_design.h"

namespace veyra::import {
namespace {

// The order decides what a stored input means: the first byte modulo the count picks the entry, so
// with eight of them byte 10 picks index 2, .c08. Inserting or moving an entry sends existing
// seeds to other suffixes.
constexpr const char* kSuffixes[] = {".grt", ".sep", ".c08", ".c15", ".c24", ".x24", ".arv", ".pub"};
constexpr const char* kTessarowSuffixes[] = {".t32", ".g08", ".d08", ".d16"};
constexpr std::uint64_t kMostPixels = 1 << 18;  // a design the run can afford
constexpr unsigned kMostLines = 64;

ComPtr<ILineData> lineOf(int bytes, unsigned int height) {
  ComPtr<IVeyraCreate> c;
  if (FAILED(createInstance<IVeyraCreate>(CLSID_LineData, c.ReleaseAndGetAddressOf()))) return nullptr;
  std::int32_t record[2] = {bytes, 1};
  c->Create(reinterpret_cast<unsigned char*>(record), sizeof record);
  ComPtr<ILineData> l = c.As<ILineData>();
  if (l) l->InitLine(height, 0);
  return l;
}

unsigned importLines(IImportFilter* reader, unsigned int width, unsigned int height, int bytes) {
  char defect = 0;
  unsigned done = 0;
  for (unsigned int i = 0; i < std::min(width, kMostLines); ++i) {
    const ComPtr<ILineData> line = lineOf(bytes, height);
    if (!line) break;
    // The last line first, as archives allow.
    if (SUCCEEDED(reader->ImportLine(width - 1 - i, line.Get(), 0, 0, 1, &defect))) ++done;
  }
  return done;
}

QString fuzzFolder() {
  // Removed when the process ends (a replay test's too).
  static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/veyra-legacy-fuzz-XXXXXX"));
  static const QString dir = folder.path();
  for (const QString& f : QDir(dir).entryList(QDir::Files)) QFile::remove(dir + QLatin1Char('/') + f);
  return dir;
}

}  // namespace

std::span<const char* const> legacySuffixes() { return kSuffixes; }
std::span<const char* const> tessarowSuffixes() { return kTessarowSuffixes; }

namespace {

unsigned importBySuffix(std::span<const char* const> suffixes, const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const QString path = QStringLiteral("f") + QLatin1String(suffixes[data[0] % suffixes.size()]);
  return ImportFuzzFile(makeComObject<CImportFilter>(), path, data + 1, size - 1);
}

}  // namespace

unsigned ImportLegacyFile(const std::uint8_t* data, std::size_t size) { return importBySuffix(kSuffixes, data, size); }

unsigned ImportTessarowFile(const std::uint8_t* data, std::size_t size) {
  return importBySuffix(kTessarowSuffixes, data, size);
}

unsigned ImportFuzzFile(ComPtr<IVeyraCreate> filter, const QString& name, const std::uint8_t* data, std::size_t size) {
  veyra::test::prepareDesignProcess();
  const QString dir = fuzzFolder();
  const QString path = dir + QLatin1Char('/') + name;
  {
    // The block closes the file, so its bytes are written out before the reader opens it by name.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return 0;
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  _structImportParameters record;
  record.bstrFileName = path;
  if (FAILED(filter->Create(reinterpret_cast<unsigned char*>(&record), sizeof record))) return 0;
  ComPtr<IImportFilter> reader = filter.As<IImportFilter>();
  unsigned int width = 0, height = 0;
  _EColorMode mode = ColorMode_None;
  _EHalftoneMode halftone{};
  _ECompressMode compress{};
  char isVirtual = 0;
  if (!reader || FAILED(reader->ReadImportHeader()) || FAILED(reader->GetWidthPixel(&width)) ||
      FAILED(reader->GetHeightPixel(&height)) || FAILED(reader->GetColorMode(&mode)) ||
      FAILED(reader->GetCreationModeForFirstModel(&halftone, &compress, &isVirtual)))
    return 0;
  // Widened before multiplying: 65536 * 65536 in 32 bits would wrap to 0 and pass. The limit of
  // 262144 pixels admits a design of 512 * 512.
  if (std::uint64_t(width) * height > kMostPixels) return 0;
  ComPtr<IPattern> design;
  try {
    design =
        veyra::test::buildDesign(dir + QStringLiteral("/d.vey"), {.width = width, .height = height, .minimal = true});
  } catch (const veyra::test::DesignError&) {
    return 0;
  }
  unsigned done = 0;
  if (SUCCEEDED(filter.As<IImportFilterVeyra>()->SetPattern(design.Get())) && SUCCEEDED(reader->PreImportLines()))
    done = importLines(reader.Get(), width, height, halftone == HalftoneMode_None ? 4 : 1);
  reader = nullptr;  // the reader's design goes with it, before the design itself
  // Both pointers refer to the same filter, so it lives until this second one is cleared as well.
  filter = nullptr;
  design->Destroy();
  return done;
}

}  // namespace veyra::import
