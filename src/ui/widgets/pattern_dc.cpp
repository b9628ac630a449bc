// The page design of a file printer. Every drawing operation renders into a small RGB888
// image with the memory context's font and colours, then copies the image's pixels into
// the page design's lines, cut at the page's edges.
#include "pattern_dc.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFontMetrics>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "framework/catching.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/raw_data.h"
#include "framework/tail_number.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/class_table.h"
#include "services/service_registry/registered_project.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/error_numbers.h"

namespace {

constexpr int kMaxNameTries = 100000;
// The page design's line cache at most: a page that fits is drawn without its lines going
// through the temporary file, a larger one keeps a band of this size.
constexpr std::uint64_t kPageCacheBytes = 64ull << 20;

QString tempDir() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  if (!s) VEYRA_THROW_TEXT(CVeyraException::NullPointer, QStringLiteral("No settings store is published."));
  QString dir;
  VEYRA_CHECK(s->GetTempDir(&dir), s.Get());
  if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

// Only the last part of a name that may carry folders (either slash); "." and ".." are
// no file names.
QString fileNamePart(const QString& name) {
  const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
  QString part = name.mid(cut + 1);
  if (part == QLatin1String(".") || part == QLatin1String("..")) part.clear();
  return part;
}

// Creates the file only when no file of that name exists: the name is this job's from now.
bool claim(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno == EEXIST) return false;
  VEYRA_THROW_TEXT(veyra::widgets::err::FileNotOpened,
                   QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

unsigned char labByte(float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f)); }

}  // namespace

int TextLeftEdge(unsigned int align, int x, int width) {
  if (align == TA_LEFT) return x;
  if (align == TA_RIGHT) return x - width;
  if (align == TA_CENTER) return x - width / 2;
  return 0;
}

CPatternDC::CPatternDC() : memoryImage_(1, 1, QImage::Format_RGB888) {
  memoryImage_.fill(Qt::white);
  memory_.begin(&memoryImage_);
  memory_.setPen(Qt::black);
  memory_.setBackground(Qt::white);
}

CPatternDC::~CPatternDC() {
  // A destructor reports nothing (the failure is logged); the page is gone either way.
  veyra::bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The drawing of a design could not be cleared"),
                    [&] { Clear(); });
  memory_.end();
}

void CPatternDC::Init(unsigned int width, unsigned int height, double dropRatio, _EDropKind dropKind, double resX,
                      double resY, const QString& paperName, BYTE lab, const QString& profile) {
  QString name = fileNamePart(paperName);
  if (name.isEmpty()) name = QStringLiteral("page");
  basePath_ = tempDir() + name;
  pagePath_ = basePath_;
  width_ = width;
  height_ = height;
  resX_ = resX;
  resY_ = resY;
  if (dropKind == DropKind_Side)
    drop_ = resX != 0 ? width * dropRatio / resX : 0;
  else if (dropKind == DropKind_Head)
    drop_ = resY != 0 ? height * dropRatio / resY : 0;
  else
    drop_ = dropRatio;
  dropKind_ = dropKind;
  lab_ = lab != 0;
  profilePath_ = profile;
}

void CPatternDC::NewFile(int page, const QString& suffix) {
  Clear();
  // The extension goes, a point in the temporary folder's name stays.
  const qsizetype slash = basePath_.lastIndexOf(QLatin1Char('/'));
  const qsizetype point = basePath_.lastIndexOf(QLatin1Char('.'));
  QString name = point > slash ? basePath_.left(point) : basePath_;
  name += fileNamePart(suffix);
  if (page != 0) name += QStringLiteral("_%1").arg(page);
  name += QStringLiteral("tmp");
  int tries = 0;
  while (!claim(name + QStringLiteral(".ziz"))) {
    if (++tries == kMaxNameTries) VEYRA_THROW_TEXT(veyra::widgets::err::FileNotOpened, name);
    name = IncrementTailNumber(name);
  }
  pagePath_ = name + QStringLiteral(".ziz");
  saved_ = false;
  try {
    createPageDesign();
  } catch (...) {
    Clear();
    throw;
  }
}

void CPatternDC::createPageDesign() {
  HRESULT hr = S_OK;
  page_ = createInstance<IPattern>(CLSID_PatternInAnySTA, &hr);
  if (FAILED(hr) || !page_) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  VEYRA_CHECK(page_->SetName(pagePath_), page_.Get());
  // A page its line cache holds stays there until the save writes each line once. A larger
  // one is written directly into its page file, each line once (a line drawn again goes over
  // its first copy), and the save completes the file where it stands: through the temporary
  // file it was written twice and copied once more by the save.
  VEYRA_CHECK(page_->SetWriteDirectlyIntoFile(pageCacheLines() < height_ ? 1 : 0), page_.Get());
  takeProjectIdentification();
  // Lines run down the page: the design is as wide as the page is high.
  VEYRA_CHECK(page_->NewFile(height_, width_, drop_, dropKind_, resY_, resX_, lab_ ? 255u : 0xFFFFFFu,
                             HalftoneMode_None, CompressMode_Expanded, 0),
              page_.Get());
  VEYRA_CHECK(page_->GetImageModelContainerHeader(header_.ReleaseAndGetAddressOf()), page_.Get());
  IImageModelContainerHeader* header = header_.Get();
  VEYRA_REQUIRE_IN(header);
  VEYRA_CHECK(header->DisplayProgress(0), header);
  // Callers draw in any order (a test chart fills the page column by column): with the
  // design's small default cache every column would read and write each page row again.
  // Frozen: the memory budget would shrink it again before the save, writing every line
  // through the temporary file first.
  const unsigned int lines = pageCacheLines();
  if (lines > header->GetMemCacheSize()) header->ReallocAllModels(lines);
  VEYRA_CHECK(header->FreezeMemCacheSize(1), header);
  VEYRA_CHECK(page_->SetPrintTiffFlag(1), page_.Get());
  if (!profilePath_.isEmpty()) embedProfile();
  VEYRA_CHECK(page_->GetImageModelContainer(0, container_.ReleaseAndGetAddressOf()), page_.Get());
  VEYRA_REQUIRE_IN(container_.Get());
  VEYRA_CHECK(container_->GetImageModel(model_.ReleaseAndGetAddressOf(), 0), container_.Get());
  VEYRA_REQUIRE_IN(model_.Get());
  VEYRA_CHECK(header->StartProcessingAllPackages(), header);
  VEYRA_CHECK(container_->StartProcessingPackage(), container_.Get());
}

// The page belongs to the project the time registration names; where none is published (the
// program publishes none) or it names none, the page keeps its empty identification.
void CPatternDC::takeProjectIdentification() {
  const auto project = veyra::registeredProject(veyra::RegisteredProject::Current);
  if (!project) return;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(page_->GetRawData(raw.ReleaseAndGetAddressOf()), page_.Get());
  VEYRA_REQUIRE_IN(raw.Get());
  VEYRA_CHECK(raw->SetProjectIdentification(*project), raw.Get());
}

unsigned int CPatternDC::pageCacheLines() const {
  const std::uint64_t lineBytes = std::max<std::uint64_t>(1, std::uint64_t{width_} * 4);
  return unsigned(std::clamp<std::uint64_t>(kPageCacheBytes / lineBytes, 1, std::max(1u, height_)));
}

void CPatternDC::embedProfile() {
  QFile file(profilePath_);
  if (!file.open(QIODevice::ReadOnly))
    VEYRA_THROW_TEXT(veyra::widgets::err::FileNotOpened,
                     QStringLiteral("%1: %2").arg(profilePath_, file.errorString()));
  // An ICC profile's size is a 32-bit field.
  if (quint64(file.size()) > 0xFFFFFFFFu) VEYRA_THROW_TEXT(veyra::widgets::err::FileNotOpened, profilePath_);
  QByteArray bytes = file.readAll();
  if (bytes.size() != file.size()) VEYRA_THROW_TEXT(veyra::widgets::err::FileNotOpened, profilePath_);
  ComPtr<IZizEmbeddedProfile> profile;
  VEYRA_CHECK(page_->GetProfile(profile.ReleaseAndGetAddressOf()), page_.Get());
  VEYRA_REQUIRE_IN(profile.Get());
  VEYRA_CHECK(profile->SetProfileBuffer(reinterpret_cast<unsigned char*>(bytes.data()), unsigned(bytes.size())),
              profile.Get());
}

QString CPatternDC::SaveFile() {
  if (page_) {
    // The lines still cached go into the file behind the others; the records follow them.
    VEYRA_CHECK(container_->EndProcessingPackage(), container_.Get());
    VEYRA_CHECK(header_->EndProcessingAllPackages(), header_.Get());
    VEYRA_CHECK(page_->SaveFile(pagePath_), page_.Get());
    saved_ = true;
    Clear();
  }
  return pagePath_;
}

void CPatternDC::Clear() {
  model_.Reset();
  container_.Reset();
  header_.Reset();
  if (!saved_) {
    // The claimed name goes with the page that was never saved.
    QFile::remove(pagePath_);
    saved_ = true;
  }
  if (!page_) return;
  ComPtr<IPattern> page = std::move(page_);
  VEYRA_CHECK(page->Destroy(), page.Get());
  ComPtr<IFinalDestroy> end;
  const HRESULT hr = page->GetFinalDestroy(end.ReleaseAndGetAddressOf());
  if (hr == E_NOTIMPL)
    VEYRA_CHECK(queryInterface(page.Get(), end.ReleaseAndGetAddressOf()), page.Get());
  else
    VEYRA_CHECK(hr, page.Get());
  page.Reset();
  if (end) VEYRA_CHECK(end->FinalDestroy(), end.Get());
}

QImage CPatternDC::newImage(int width, int height) const {
  QImage image(width, height, QImage::Format_RGB888);
  if (image.isNull()) VEYRA_THROW(CVeyraException::OutOfMemory);
  return image;
}

void CPatternDC::beginOn(QPainter& painter, QImage& image) const {
  if (!painter.begin(&image)) VEYRA_THROW(veyra::widgets::err::DrawingFailed);
  painter.setFont(memory_.font());
  painter.setPen(memory_.pen());
  painter.setBackground(memory_.background());
  painter.setBackgroundMode(memory_.backgroundMode());
}

void CPatternDC::TextOutW(int x, int y, const QString& text) {
  if (text.isEmpty()) return;
  const QFontMetrics metrics(memory_.font(), &memoryImage_);
  const int width = metrics.horizontalAdvance(text), height = metrics.height();
  if (width <= 0 || height <= 0) return;
  const int left = TextLeftEdge(align_, x, width);
  QImage image = newImage(width, height);
  // The text cell takes the background colour, as an opaque text background would.
  image.fill(memory_.background().color());
  {
    QPainter painter;
    beginOn(painter, image);
    painter.drawText(QPoint(0, metrics.ascent()), text);
  }
  toLabWhenLabPage(image);
  writeImage(image, left, y);
}

void CPatternDC::DrawTextW(const QString& text, const QRect* rect, unsigned int format) {
  VEYRA_REQUIRE_IN(rect);
  if (text.isEmpty() || rect->width() <= 0 || rect->height() <= 0) return;
  QImage image = newImage(rect->width(), rect->height());
  image.fill(Qt::white);
  {
    QPainter painter;
    beginOn(painter, image);
    painter.drawText(QRect(0, 0, rect->width(), rect->height()), int(format), text);
  }
  toLabWhenLabPage(image);
  writeImage(image, rect->left(), rect->top());
}

void CPatternDC::FillSolidRect(int x, int y, int width, int height, COLORREF colour) {
  if (width <= 0 || height <= 0) return;
  // Only the part on the page is rendered: a fill of any size costs one page at most.
  const std::int64_t x0 = std::max<std::int64_t>(x, 0), y0 = std::max<std::int64_t>(y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(x) + width, width_);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(y) + height, height_);
  if (x1 <= x0 || y1 <= y0) return;
  QImage row = newImage(int(x1 - x0), 1);
  row.fill(QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)));
  VEYRA_REQUIRE_IN(model_.Get());
  for (std::int64_t r = y0; r < y1; ++r) writeRow(int(r), row.constScanLine(0), int(x0), int(x1));
}

int CPatternDC::DibDraw(const QImage& image, const QPoint& point) {
  if (image.format() == QImage::Format_RGB888)
    writeImage(image, point.x(), point.y());
  else
    writeImage(image.convertToFormat(QImage::Format_RGB888), point.x(), point.y());
  return 1;
}

void CPatternDC::toLabWhenLabPage(QImage& image) const {
  if (!lab_) return;
  for (int r = 0; r < image.height(); ++r) TranformBufferFromRGBToLab(image.scanLine(r), image.width());
}

void CPatternDC::writeImage(const QImage& image, int x, int y) {
  const std::int64_t x0 = std::max<std::int64_t>(x, 0), y0 = std::max<std::int64_t>(y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(x) + image.width(), width_);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t(y) + image.height(), height_);
  if (x1 <= x0 || y1 <= y0) return;
  VEYRA_REQUIRE_IN(model_.Get());
  for (std::int64_t r = y0; r < y1; ++r)
    writeRow(int(r), image.constScanLine(int(r - y)) + 3 * (x0 - x), int(x0), int(x1));
}

void CPatternDC::WriteLineOrderRow(std::int64_t y, std::int64_t x, const unsigned char* pixels, int width) {
  if (y < 0 || y >= std::int64_t{height_} || width <= 0) return;
  const std::int64_t x0 = std::max<std::int64_t>(x, 0);
  const std::int64_t x1 = std::min<std::int64_t>(x + width, width_);
  if (x1 <= x0) return;
  VEYRA_REQUIRE_IN(model_.Get());
  writeRow(int(y), pixels + 3 * (x0 - x), int(x0), int(x1), true);
}

// Columns x0 .. x1 - 1 of page row `row` from 3-byte pixels from column x0 on: red, green,
// blue (an image's order), or the line's own order.
void CPatternDC::writeRow(int row, const unsigned char* px3, int x0, int x1, bool lineOrder) {
  ILineData* line = nullptr;
  VEYRA_CHECK(model_->ReadLines(row, 1, &line), model_.Get());
  try {
    VEYRA_REQUIRE_IN(line);
    VEYRA_CHECK(line->Uncompress(), line);
    void* buffer = nullptr;
    VEYRA_CHECK(line->GetLine(&buffer), line);
    VEYRA_REQUIRE_IN(buffer);
    auto* px = static_cast<unsigned char*>(buffer) + 4 * std::size_t(x0);
    if (lineOrder) {
      for (int c = x0; c < x1; ++c, px += 4, px3 += 3) px[0] = px3[0], px[1] = px3[1], px[2] = px3[2];
    } else {
      for (int c = x0; c < x1; ++c, px += 4, px3 += 3) px[0] = px3[2], px[1] = px3[1], px[2] = px3[0];
    }
  } catch (...) {
    if (line) line->Release();
    (void)model_->DiscardLines(row, 1);
    throw;
  }
  line->Release();
  VEYRA_CHECK(model_->WriteLines(row, 1), model_.Get());
}

void CPatternDC::TranformBufferFromRGBToLab(unsigned char* pixels, int count) {
  for (int i = 0; i < count; ++i, pixels += 3) {
    const unsigned char r = pixels[0], g = pixels[1], b = pixels[2];
    if (r == 0 && g == 0 && b == 0) continue;
    if (r == 255 && g == 255 && b == 255) {
      pixels[0] = 255;
      pixels[1] = 0;
      pixels[2] = 0;
      continue;
    }
    const float rgb[3] = {float(r), float(g), float(b)};
    float lab[3];
    RGBToLab(rgb, lab);
    pixels[0] = labByte(lab[0] * 2.55f + 0.5f);
    pixels[1] = static_cast<unsigned char>(labByte(lab[1] + 127.5f) - 127);
    pixels[2] = static_cast<unsigned char>(labByte(lab[2] + 127.5f) - 127);
  }
}
