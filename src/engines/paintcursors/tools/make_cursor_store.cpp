// Writes the predefined paint cursors a fresh installation ships, so that the first start has
// brushes to choose from. Run at build time: make_cursor_store <output file>. When the build
// sets SOURCE_DATE_EPOCH, the file's header carries that time and no computer name, so that two
// builds of one commit write the same bytes.
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "framework/interfaces/cursor_creator.h"
#include "framework/interfaces/pre_def_cursor.h"
#include "framework/interfaces/tag_object.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "tagfile/header_archiver.h"

namespace {

constexpr unsigned int kSide = 32;  // preview side in pixels

struct Brush {
  _EBodyType body;
  _ESoftType soft;
  unsigned int diameter, centreSize, centreTone, borderTone;
};

struct Category {
  const char* name;
  std::vector<Brush> brushes;
};

const std::vector<Category>& shippedCategories() {
  static const std::vector<Category> categories = {
      {"Round",
       {{BodyType_Ellipse, SoftType_Linear, 5, 5, 100, 100},
        {BodyType_Ellipse, SoftType_Linear, 10, 10, 100, 100},
        {BodyType_Ellipse, SoftType_Linear, 25, 25, 100, 100},
        {BodyType_Ellipse, SoftType_Linear, 50, 50, 100, 100},
        {BodyType_Ellipse, SoftType_Linear, 100, 100, 100, 100}}},
      {"Soft",
       {{BodyType_Ellipse, SoftType_Cosinus, 10, 0, 100, 0},
        {BodyType_Ellipse, SoftType_Cosinus, 25, 5, 100, 0},
        {BodyType_Ellipse, SoftType_Sphere, 50, 10, 100, 0},
        {BodyType_Ellipse, SoftType_SoftCurve, 100, 20, 100, 0}}},
      {"Square",
       {{BodyType_Box, SoftType_Linear, 5, 5, 100, 100},
        {BodyType_Box, SoftType_Linear, 25, 25, 100, 100},
        {BodyType_Box, SoftType_Linear, 50, 50, 100, 100}}},
  };
  return categories;
}

unsigned int density(unsigned int tonePercent) { return tonePercent * 255u / 100u; }

// A grey picture of the brush at preview size: paint is dark on white.
bool preview(ICursorCreator* creator, const Brush& b, std::vector<unsigned int>& out) {
  const unsigned int diameter = std::min(b.diameter, kSide);
  const unsigned int centre = b.centreSize * diameter / std::max(1u, b.diameter);
  ComPtr<IArea> area;
  if (FAILED(creator->CreateCursorArea(diameter, diameter, centre, density(b.centreTone), density(b.borderTone), b.soft,
                                       b.body, 1, area.ReleaseAndGetAddressOf())))
    return false;
  out.assign(std::size_t{kSide} * kSide, 0x00FFFFFFu);
  const unsigned int offset = (kSide - diameter) / 2;
  for (unsigned int x = 0; x < diameter; ++x) {
    void* column = nullptr;
    if (FAILED(area->GetLine(x, &column))) return false;
    const auto* pixels = static_cast<const std::uint8_t*>(column);
    for (unsigned int y = 0; y < diameter; ++y) {
      const unsigned int grey = 255u - pixels[y];
      out[std::size_t{y + offset} * kSide + x + offset] = grey | grey << 8 | grey << 16;
    }
  }
  return true;
}

bool fill(IPreDefCursor* store, ICursorCreator* creator) {
  unsigned int index = 0;
  for (const Category& c : shippedCategories()) {
    if (FAILED(store->AddCategory(QString::fromLatin1(c.name)))) return false;
    for (const Brush& b : c.brushes) {
      std::vector<unsigned int> picture;
      if (!preview(creator, b, picture) ||
          FAILED(store->InsertCursor(index, -1, b.body, b.soft, b.diameter, 100, 0.0, b.centreSize, b.centreTone,
                                     b.borderTone, 0, 0, 0, picture.data(), kSide)))
        return false;
    }
    ++index;
  }
  return true;
}

// The file archiver reports its failures by exception.
bool save(IPreDefCursor* store, const QString& path) {
  const ComPtr<ITagObject> tag = ComPtr<IPreDefCursor>(store).As<ITagObject>();
  if (!tag) return false;
  try {
    CHeaderBinFileArchiver file;
    file.Open(path, FileService_File64, CFile::modeCreate | CFile::modeReadWrite);
    const HRESULT hr = tag->SaveTagObj_COM(&file, VersionToSave_Current);
    file.Close();
    return SUCCEEDED(hr);
  } catch (...) {
    return false;
  }
}

// The header's save time (20 bytes at 28) and computer name (64 bytes at 48, spaces and a
// closing zero when there is none), written by the design-file header as any design's.
bool stampHeader(const QString& path, const char* epoch) {
  constexpr qint64 kTimeAt = 28, kTimeField = 20, kHostField = 64;
  static_assert(kTimeAt + kTimeField + kHostField == CHeaderBinFileArchiver::kHeaderSize);
  char fields[kTimeField + kHostField];
  std::memset(fields, 0, kTimeField);
  std::memset(fields + kTimeField, ' ', kHostField - 1);
  fields[sizeof fields - 1] = 0;
  const std::time_t when = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
  std::tm utc{};
  gmtime_r(&when, &utc);
  std::strftime(fields, kTimeField, "%Y-%m-%d %H:%M:%S", &utc);
  QFile file(path);
  return file.open(QIODevice::ReadWrite) && file.seek(kTimeAt) && file.write(fields, sizeof fields) == sizeof fields;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cursor_store <output file>\n");
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  const QString partial = path + QStringLiteral(".part");
  ComPtr<IPreDefCursor> store = createInstance<IPreDefCursor>(CLSID_PreDefCursor);
  ComPtr<ICursorCreator> creator = createInstance<ICursorCreator>(CLSID_CursorCreator);
  if (!store || !creator || !fill(store.Get(), creator.Get())) {
    std::fprintf(stderr, "make_cursor_store: the cursors could not be made\n");
    return 1;
  }
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (!save(store.Get(), partial) || (epoch && *epoch && !stampHeader(partial, epoch))) {
    QFile::remove(partial);
    std::fprintf(stderr, "make_cursor_store: %s could not be written\n", argv[1]);
    return 1;
  }
  QFile::remove(path);
  return QFile::rename(partial, path) ? 0 : 1;
}
