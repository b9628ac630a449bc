/*
 * Opens a PDF with poppler, stacks its pages in one design and runs them through two output
 * devices, PageCollector for painted paths and PictureDevice for pictures. layOut sets boxes_, by
 * which the other steps go page by page. countPictures has to run before paint and drawPictures,
 * since its flags in withPictures_ decide which pages are surveyed and drawn; pages that a later
 * layOut adds have no flag until pictures are counted again.
 */
#include "pdf_page.h"

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <goo/GooString.h>
#include <splash/SplashBitmap.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>

#include "framework/veyra_exception.h"
#include "pdf_collector.h"
#include "pdf_pictures.h"
#include "plugins/import/readers/error_numbers.h"

namespace veyra::import::pdf {
namespace {

// poppler's own messages of the document being opened, for the refusal's text. Its error
// callback is process-wide, so the text goes to the thread that reads.
thread_local QString* t_popplerMessages = nullptr;
// poppler draws no picture whose dictionary it refuses (a size of 0, a colour space it cannot
// make, such as an /Indexed one whose lookup holds fewer colours than it declares) and tells
// only this message: the pictures' count takes it as a damaged picture.
thread_local std::uint64_t* t_damagedPictures = nullptr;

void collectPopplerMessage(ErrorCategory, Goffset, const char* msg) {
  // This count goes on after the text has reached its limit. The limit is tested before appending,
  // so the text can end somewhat beyond 2000 characters.
  if (t_damagedPictures && msg && std::strcmp(msg, "Bad image parameters") == 0) ++*t_damagedPictures;
  if (t_popplerMessages && t_popplerMessages->size() < 2000) {
    if (!t_popplerMessages->isEmpty()) t_popplerMessages->append(QStringLiteral("; "));
    t_popplerMessages->append(QString::fromUtf8(msg));
  }
}

void setUpPoppler() {
  static std::once_flag once;
  // Both settings hold for the whole process, so they are made once even when several threads open
  // files; a GlobalParams that exists already is kept.
  std::call_once(once, [] {
    if (!globalParams) globalParams = std::make_unique<GlobalParams>();
    setErrorCallback(&collectPopplerMessage);
  });
}

QString causeOf(int code) {
  switch (code) {
    case errOpenFile: return QStringLiteral("it cannot be opened");
    case errEncrypted: return QStringLiteral("it is encrypted");
    case errBadCatalog:
    case errDamaged: return QStringLiteral("it is damaged");
    default: return QStringLiteral("it is not a PDF file poppler reads (error %1)").arg(code);
  }
}

// The collector's one-bit page bitmap stays below this many pixels: a huge page is read at a
// lower device resolution, which only its glyph outlines' precision feels.
constexpr double kMostDevicePixels = 64e6;

double dpiFor(double widthPt, double heightPt) {
  // The square root spreads the cut over both sides: 16000 by 16000 points would be 256 million
  // pixels at 72 dpi, four times the limit, so the page gets 36 dpi.
  return 72.0 * std::min(1.0, std::sqrt(kMostDevicePixels / (widthPt * heightPt)));
}

}  // namespace

_SimpleGraphicStateStruct* PdfPen::get() {
  // Length and pointer are set anew on each call, because a copied pen or a changed dash vector
  // leaves the stored pointer on other storage. The result is good only while this pen lives and
  // its dashes stay unchanged.
  state.m_inDashPatternLen = static_cast<int>(dashes.size());
  state.m_prlDashPattern = dashes.empty() ? nullptr : dashes.data();
  return &state;
}

struct PdfDocument::Poppler {
  std::unique_ptr<PDFDoc> doc;
};

PdfDocument::PdfDocument(const QString& path) : doc_(std::make_unique<Poppler>()), path_(path) {
  setUpPoppler();
  QString messages;
  t_popplerMessages = &messages;
  const QByteArray name = QFile::encodeName(path);
  doc_->doc = std::make_unique<PDFDoc>(std::make_unique<GooString>(name.constData(), name.size()));
  // Cleared before the local text it points to goes away; refuse reads the text directly.
  t_popplerMessages = nullptr;
  auto refuse = [&](const QString& cause) {
    const QString detail = messages.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(messages);
    VEYRA_THROW_TEXT(err::PictureDecoder, QStringLiteral("%1: %2%3.").arg(path, cause, detail));
  };
  if (!doc_->doc->isOk()) refuse(causeOf(doc_->doc->getErrorCode()));
  // An encrypted file that opens without a password and allows printing is accepted.
  if (doc_->doc->isEncrypted() && !doc_->doc->okToPrint()) refuse(QStringLiteral("it is encrypted"));
  pages_ = doc_->doc->getNumPages();
  if (pages_ < 1) refuse(QStringLiteral("it has no page"));
  // With a height of 0 only the first page is laid out, since the limit is tested from the second
  // page on.
  layOut(0);
}

PdfDocument::~PdfDocument() = default;

int PdfDocument::layOut(double mostHeightPt) {
  std::vector<Box> boxes;
  double width = 0, height = 0;
  for (int page = 1; page <= pages_; ++page) {
    const double w = doc_->doc->getPageMediaWidth(page), h = doc_->doc->getPageMediaHeight(page);
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
      if (page == 1)
        VEYRA_THROW_TEXT(err::PictureDecoder, QStringLiteral("%1: its first page has no size.").arg(path_));
      break;  // the pages before it are sound
    }
    // A quarter turn either way shows the page with width and height swapped.
    const bool turned = doc_->doc->getPageRotate(page) % 180 != 0;
    const Box box{turned ? h : w, turned ? w : h, 0.0};
    if (page > 1 && height + box.heightPt > mostHeightPt) break;
    boxes.push_back(box);
    width = std::max(width, box.widthPt);
    height += box.heightPt;
  }
  // Bases are measured from the design's bottom, so they need the full height first: pages of 800
  // and 600 points give 1400, the first page's base is 600 and the second's 0.
  double top = height;
  for (Box& b : boxes) {
    top -= b.heightPt;
    b.basePt = top;
  }
  // The members change only here, so a throw above leaves the former layout in place.
  boxes_ = std::move(boxes);
  widthPt_ = width;
  heightPt_ = height;
  return pagesLaidOut();
}

void PdfDocument::alignTop(double designHeightPt) {
  // heightPt_ stays the pages' own height, so a second call without a new layOut would raise the
  // pages again. A design no higher than the pages leaves them where they are.
  const double raise = designHeightPt - heightPt_;
  if (!(raise > 0) || !std::isfinite(raise)) return;
  for (Box& b : boxes_) b.basePt += raise;
}

PdfSkipped PdfDocument::paint(const std::function<void(PdfPaintedPath&)>& sink, std::uint64_t mostPaths) {
  PageCollector out(sink, mostPaths);
  out.startDoc(doc_->doc.get());
  QString messages;
  t_popplerMessages = &messages;
  // Captures nothing, because poppler takes a plain function pointer and passes it the last
  // argument of displayPage, here the collector.
  const auto stop = [](void* collector) -> bool { return static_cast<PageCollector*>(collector)->stopped(); };
  for (int page = 1; page <= pagesLaidOut() && !out.stopped(); ++page) {
    const Box& box = boxes_[static_cast<std::size_t>(page - 1)];
    const double dpi = dpiFor(box.widthPt, box.heightPt);
    // The second argument is the points in one device pixel: 1 at 72 dpi, 2 at 36.
    out.placePage(box.basePt, 72.0 / dpi);
    // The covers must be known before the page's paths come out, since a path is painted before
    // the picture that hides it.
    if (static_cast<std::size_t>(page) <= withPictures_.size() && withPictures_[static_cast<std::size_t>(page - 1)])
      survey(out, static_cast<std::size_t>(page - 1));
    doc_->doc->displayPage(&out, page, dpi, dpi, 0, true, false, false, stop, &out);
  }
  t_popplerMessages = nullptr;
  // Rethrown once poppler has returned; tints_ then still holds the curves of the paint before.
  if (out.failure) std::rethrow_exception(out.failure);
  tints_ = std::move(out.tints);
  return out.skipped;
}

// The survey's own counts are no part of what the pages hold.
void PdfDocument::survey(PageCollector& out, std::size_t page) {
  const Box& box = boxes_[page];
  const double dpi = dpiFor(box.widthPt, box.heightPt);
  out.placePage(box.basePt, 72.0 / dpi);
  const PdfSkipped before = out.skipped;
  out.beginSurvey();
  const auto stop = [](void* collector) -> bool { return static_cast<PageCollector*>(collector)->stopped(); };
  doc_->doc->displayPage(&out, static_cast<int>(page + 1), dpi, dpi, 0, true, false, false, stop, &out);
  out.endSurvey();
  out.skipped = before;
}

PdfPictureCount PdfDocument::countPictures(double pixelsPerPoint) {
  PictureDevice out(false);
  out.startDoc(doc_->doc.get());
  const double dpi = 72.0 * pixelsPerPoint;
  withPictures_.assign(boxes_.size(), false);
  t_damagedPictures = &out.count.damaged;
  // Declared after out and so destroyed before it: the pointer into out.count is cleared first,
  // also when an exception ends the count.
  struct Reset {
    ~Reset() { t_damagedPictures = nullptr; }
  } reset;
  for (int page = 1; page <= pagesLaidOut(); ++page) {
    const std::uint64_t before = out.count.placed;
    // One device pixel: the pictures' sizes are the page's at this resolution, nothing drawn.
    doc_->doc->displayPageSlice(&out, page, dpi, dpi, 0, true, false, false, 0, 0, 1, 1);
    // The count runs on over all pages, so a page holds pictures if it grew while that page was
    // read.
    withPictures_[static_cast<std::size_t>(page - 1)] = out.count.placed > before;
  }
  return out.count;
}

void PdfDocument::drawPictures(double pixelsPerPoint, std::uint32_t width, std::uint32_t height,
                               std::uint64_t bandBytes, const RowSink& sink) {
  if (width == 0 || height == 0) return;
  const std::uint64_t rowBytes = std::uint64_t{width} * 4;
  // At least one row, even if bandBytes is less than a row takes, and at most the whole height:
  // 1000 pixels take 4000 bytes a row, so 1000000 bytes give 250 rows.
  const auto bandRows = static_cast<std::uint32_t>(std::clamp<std::uint64_t>(bandBytes / rowBytes, 1, height));
  std::vector<std::uint8_t> band(std::size_t(rowBytes * bandRows));
  PictureDevice out(true);
  out.startDoc(doc_->doc.get());
  // What the pictures of the page being drawn cover: a page spans the bands in a row, so one
  // page's covers are held at a time.
  const std::function<void(PdfPaintedPath&)> none = [](PdfPaintedPath&) {};
  PageCollector surveyor(none, 0);
  surveyor.startDoc(doc_->doc.get());
  // No page has this index, so the first page drawn is always surveyed.
  std::size_t surveyed = boxes_.size();
  PageCovers covers;
  const double dpi = 72.0 * pixelsPerPoint, designPt = height / pixelsPerPoint;
  for (std::uint32_t first = 0; first < height; first += bandRows) {
    const std::uint32_t rows = std::min(bandRows, height - first);
    // The buffer is reused, so this also wipes the rows of the band before.
    for (std::size_t i = 0; i < std::size_t(rowBytes * rows); i += 4) std::memcpy(&band[i], "\xff\xff\xff\0", 4);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      if (i >= withPictures_.size() || !withPictures_[i]) continue;
      const Box& box = boxes_[i];
      // The page's rows in the design, from the design's top.
      const auto top = static_cast<std::int64_t>(std::lround((designPt - box.basePt - box.heightPt) * pixelsPerPoint));
      const auto pageRows = static_cast<std::int64_t>(std::ceil(box.heightPt * pixelsPerPoint));
      // The rows that band and page share, the end excluded: a band of rows 100 to 199 and a page
      // from row 150 to 399 give from 150 and to 200.
      const std::int64_t from = std::max<std::int64_t>(first, top),
                         to = std::min<std::int64_t>(std::int64_t{first} + rows, top + pageRows);
      const auto columns = static_cast<int>(std::min<double>(width, std::ceil(box.widthPt * pixelsPerPoint)));
      if (from >= to || columns < 1) continue;
      if (surveyed != i) {
        survey(surveyor, i);
        if (surveyor.failure) std::rethrow_exception(surveyor.failure);
        covers = surveyor.pageCovers();
        surveyed = i;
      }
      out.setCovers(&covers);
      doc_->doc->displayPageSlice(&out, static_cast<int>(i + 1), dpi, dpi, 0, true, false, false, 0,
                                  static_cast<int>(from - top), columns, static_cast<int>(to - from));
      const SplashBitmap* drawn = out.getBitmap();
      // The copy below reads columns by to - from pixels, so a missing or smaller bitmap is passed
      // over.
      if (!drawn || drawn->getWidth() < columns || drawn->getHeight() < to - from) continue;
      for (std::int64_t y = from; y < to; ++y) {
        // Source rows step by the bitmap's own row size, which may include padding; band rows are
        // exactly rowBytes apart.
        const std::uint8_t* src = drawn->getDataPtr() + (y - from) * drawn->getRowSize();
        std::uint8_t* dst = &band[std::size_t((y - first) * rowBytes)];
        std::memcpy(dst, src, std::size_t(columns) * 4);
        for (int x = 0; x < columns; ++x) dst[4 * x + 3] = 0;
      }
    }
    // The span points into the reused band, so a sink that needs the pixels after it returns must
    // copy them.
    sink(first, rows, std::span<const std::uint8_t>(band.data(), std::size_t(rowBytes * rows)));
  }
}

}  // namespace veyra::import::pdf
