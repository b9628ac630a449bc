/*
 * Draws the print preview: the pages of a print-out as sheets of paper with the design, the colour
 * blocks and the headers, scaled and scrolled. Setters store their values, mostly recompute the
 * layout through RecalcLayout(), and call schedule(), which marks the picture as stale and starts
 * a timer. The next paint, or a call of Picture(), then runs compose(), which draws into an image
 * that paintEvent() copies to the window. Create() must come first, and pages appear only after a
 * print-out size has been set. The control observes its design and drops it when the design is
 * destroyed.
 */
#include "preview_ctrl.h"

#include <QDate>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "framework/catching.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/raw_data.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/design_utils/model_positions.h"
#include "funclib/pixel_maths/pixel_grid.h"
#include "funclib/pixel_maths/position.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/print/colourblocks/colour_block_draw.h"
#include "plugins/print/print_engine/header_row.h"
#include "plugins/print/print_engine/print_surface.h"
#include "plugins/print/print_engine/ulvaran_texts.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/color_dc.h"

namespace veyra::print {

namespace {

constexpr int kPreviewLogoLimitMB = 256;

ComPtr<IGeneralSettings> settingsStore() {
  ComPtr<IGeneralSettings> s;
  DllGetVeyraRegistry(s.ReleaseAndGetAddressOf(), false);
  return s;
}

// The header settings are another interface of the general settings store. The result is null when
// the store or that interface cannot be had, so callers test it before use.
ComPtr<IPrintHeaderSettings> headerSettings() {
  ComPtr<IGeneralSettings> s = settingsStore();
  ComPtr<IPrintHeaderSettings> h;
  if (s) (void)queryInterface(s.Get(), h.ReleaseAndGetAddressOf());
  return h;
}

// The lowest byte is red: 0x336699 gives red 0x99 (153), green 0x66 (102) and blue 0x33 (51).
QColor colourOf(std::uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

}  // namespace

CPreviewCtrl::CPreviewCtrl(QWidget* parent)
    : QWidget(parent),
      hbar_(new QScrollBar(Qt::Horizontal, this)),
      vbar_(new QScrollBar(Qt::Vertical, this)),
      timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("100"));
  // Qt no longer clears the background with this attribute, so paintEvent() has to cover the whole
  // widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  timer_->setSingleShot(true);
  // A single shot with no delay fires once control is back in the event loop, so several setters
  // called in a row cost one repaint.
  timer_->setInterval(0);
  connect(timer_, &QTimer::timeout, this, [this] { update(); });
  connect(hbar_, &QScrollBar::valueChanged, this, [this](int v) {
    // The offsets are the negated bar values, hence zero or below: a bar at 30 moves the pages 30
    // pixels to the left.
    qx_ = -v;
    schedule();
  });
  connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) {
    qy_ = -v;
    schedule();
  });
  // Dragging a thumb draws frames and paper only, until it is let go.
  for (QScrollBar* bar : {hbar_, vbar_}) {
    connect(bar, &QScrollBar::sliderPressed, this, [this] { dragging_ = true; });
    connect(bar, &QScrollBar::sliderReleased, this, [this] {
      dragging_ = false;
      schedule();
    });
  }
}

// ReleasePattern() still calls schedule() here. That works because the timer is a child object,
// deleted only later by the QWidget base.
CPreviewCtrl::~CPreviewCtrl() { ReleasePattern(); }

void CPreviewCtrl::Create(IVeyraView* view, IPattern* pattern, IPrinter* printer) {
  view_ = view;
  pattern_ = pattern;
  printer_ = printer;
  if (ComPtr<IPrintHeaderSettings> s = headerSettings()) {
    char on = 0, names = 0, openArea = 0, monitor = 0, gamut = 0;
    int large = 0;
    VEYRA_CHECK(s->GetColorInfo(&on), s.Get());
    VEYRA_CHECK(s->GetColorName(&names), s.Get());
    VEYRA_CHECK(s->GetMeshlow(&openArea), s.Get());
    VEYRA_CHECK(s->GetMonitor(&monitor), s.Get());
    VEYRA_CHECK(s->GetPrinter(&gamut), s.Get());
    VEYRA_CHECK(s->GetFontSize(&large), s.Get());
    // The list follows the order of the option fields, not that of the reads above: the open-area
    // flag is read third but stored fifth.
    options_ = {on != 0, names != 0, monitor != 0, gamut != 0, openArea != 0, large != 0 ? 1 : 0};
    char show = 0;
    VEYRA_CHECK(s->GetShowHeader(&show), s.Get());
    showHeader_ = show != 0;
  }
  if (pattern_) {
    // Registered with the same 1 that ReleasePattern() passes when it removes the observer.
    AddObserverTo(pattern_.Get(), 1);
    ComPtr<IRawData> raw;
    VEYRA_CHECK(pattern_->GetRawData(raw.ReleaseAndGetAddressOf()), pattern_.Get());
    VEYRA_REQUIRE_IN(raw.Get());
    VEYRA_CHECK(raw->GetResX(&dx_), raw.Get());
    VEYRA_CHECK(raw->GetResY(&dy_), raw.Get());
    VEYRA_CHECK(raw->GetWidthPixel(&W_), raw.Get());
    VEYRA_CHECK(raw->GetHeightPixel(&H_), raw.Get());
    VEYRA_CHECK(raw->GetDropPixel(1, &drop_), raw.Get());
  }
  buildGamut();
  // Needs the options read above, because the open-area flag decides how the blocks are collected.
  // No layout is computed yet; that waits for SetPrintOut() to give a size.
  BuildColorBlockList();
  schedule();
}

// Runs from the destructor and when the design announces its end, so it must cope with a second
// call: the null tests and Reset() make that harmless. The observer is removed while pattern_ is
// still held, and a failure there does not stop the rest. The picture composed afterwards is plain
// grey, as compose() draws no pages without a design.
void CPreviewCtrl::ReleasePattern() {
  if (pattern_)
    bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The print preview stops observing its design."),
               [&] { RemoveObserverFrom(pattern_.Get(), 1); });
  pattern_.Reset();
  renderer_.Reset();
  view_.Reset();
  if (gamut_) (void)gamut_->ReleaseAllInterfaces();
  gamut_.Reset();
  blockList_ = {};
  schedule();
}

// The gamut of the block marks: from the monitor profile to the printer's. A printer without a
// profile (the Lab file printer) has no printer gamut; its blocks carry no printer mark.
void CPreviewCtrl::buildGamut() {
  if (gamut_) (void)gamut_->ReleaseAllInterfaces();
  gamut_.Reset();
  printerGamut_ = monitorGamut_ = false;
  if (!printer_) return;
  ComPtr<IGeneralSettings> s = settingsStore();
  if (s && FAILED(s->GetGamutDeltaE(&gamutTolerance_))) gamutTolerance_ = 2.0;
  // Written as a negated comparison so that NaN is replaced too, along with zero and negative
  // tolerances.
  if (!(gamutTolerance_ > 0)) gamutTolerance_ = 2.0;
  ComPtr<IICC> icc = createInstance<IICC>(GUID::parse(kICCClassId));
  if (!icc) return;
  QString monitor, printerProfile;
  if (s) (void)s->GetDefaultMonitorProfileString(&monitor);
  char lab = 0;
  (void)printer_->IsLab(&lab);
  if (FAILED(printer_->GetICMPath(&printerProfile))) printerProfile.clear();
  const bool ok =
      bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The preview has no gamut for its colour blocks."), [&] {
        VEYRA_CHECK(icc->SetDataForCurrentPrinter(printer_.Get()), icc.Get());
        if (!monitor.isEmpty()) VEYRA_CHECK(icc->LCMSSetSrcProfileFromFile(monitor), icc.Get());
        if (!lab && !printerProfile.isEmpty()) VEYRA_CHECK(icc->LCMSSetDstProfileFromFile(printerProfile), icc.Get());
      });
  char available = 0;
  // The printer flag needs a printer that is not Lab, a profile path and a successful setup. In
  // the other cases it stays false, and drawBlocks() then does not ask gamut_ for that mark.
  if (ok && !lab && !printerProfile.isEmpty() && SUCCEEDED(icc->IsPrinterGamutAvailable(&available)))
    printerGamut_ = available != 0;
  available = 0;
  if (ok && SUCCEEDED(icc->IsMonitorGamutAvailable(&available))) monitorGamut_ = available != 0;
  gamut_ = icc;
}

// The renderer is dropped and made anew at the next composition, and scrolling starts at the
// top-left because the new paper may give a different arrangement of pages.
void CPreviewCtrl::ChangePrinter(IPrinter* printer, bool repaint) {
  printer_ = printer;
  renderer_.Reset();
  qx_ = qy_ = 0;
  buildGamut();
  RecalcLayout();
  if (repaint) schedule();
}

void CPreviewCtrl::SetZoom(double percent) {
  // Kept as a factor: 50 percent becomes 0.5.
  zoom_ = percent * 0.01;
  RecalcLayout();
  ResetScroll();
}

void CPreviewCtrl::SetPrintOut(double xMm, double yMm, double wMm, double hMm) {
  pwMm_ = wMm;
  phMm_ = hMm;
  // The start is kept in design pixels, with the design's resolution counted per millimetre: 12.5
  // mm at 10 pixels per millimetre starts at pixel 125.
  px0_ = Trunc32(xMm * dx_);
  py0_ = Trunc32(yMm * dy_);
  RecalcLayout();
  if (isVisible()) schedule();
}

// Only stores the size. It takes effect at the next RecalcLayout(), so call it before a setter
// that recomputes the layout.
void CPreviewCtrl::SetPrintOutPixels(double w, double h) {
  poW_ = w;
  poH_ = h;
}

// Sets the start directly in design pixels; a later SetPrintOut() replaces it with its own
// position.
void CPreviewCtrl::SetPrintOutStart(int x, int y) {
  px0_ = x;
  py0_ = y;
  RecalcLayout();
  schedule();
}

void CPreviewCtrl::SetPrintOutScale(double k) {
  k_ = k;
  RecalcLayout();
  schedule();
}

void CPreviewCtrl::SetHeader(const PreviewHeader& header) {
  header_ = header;
  // The file is read again only when the path changes, so redrawing with other fonts or texts does
  // not decode the logo each time. A picture that cannot be read gives a null pixmap, and
  // drawHeader() then leaves the logo out.
  if (header_.logoPath != logoLoaded_) {
    logoLoaded_ = header_.logoPath;
    QImageReader reader(header_.logoPath);
    // This is a static setting of QImageReader, so the limit also holds for other readers in the
    // program. A larger image is refused and comes back null.
    reader.setAllocationLimit(kPreviewLogoLimitMB);
    logo_ = header_.logoPath.isEmpty() ? QPixmap() : QPixmap::fromImage(reader.read());
  }
  RecalcLayout();
  schedule();
}

void CPreviewCtrl::ShowHeader(bool on) {
  showHeader_ = on;
  schedule();
}

void CPreviewCtrl::SetColorBlockOptions(const BlockOptions& options) {
  // Compared before options_ is overwritten. Only the open-area choice changes the list itself;
  // the other options affect its drawing and layout.
  const bool openAreaChanged = options.openArea != options_.openArea;
  options_ = options;
  if (ComPtr<IPrintHeaderSettings> s = headerSettings()) {
    VEYRA_CHECK(s->SetColorInfo(options.blocks ? 1 : 0), s.Get());
    VEYRA_CHECK(s->SetColorName(options.names ? 1 : 0), s.Get());
    VEYRA_CHECK(s->SetMonitor(options.monitor ? 1 : 0), s.Get());
    VEYRA_CHECK(s->SetPrinter(options.printer ? 1 : 0), s.Get());
    VEYRA_CHECK(s->SetMeshlow(options.openArea ? 1 : 0), s.Get());
    VEYRA_CHECK(s->SetFontSize(options.largeText ? 1 : 0), s.Get());
  }
  // The list has to be rebuilt before RecalcLayout(), which takes the number of blocks from it.
  if (openAreaChanged) BuildColorBlockList();
  RecalcLayout();
  // RecalcLayout() can return without computing, for instance without a printer, and would then
  // leave the old block pages in place.
  if (!options_.blocks) layout_.blockPages = 0;
  schedule();
}

void CPreviewCtrl::SetHeaderTitle(const QString& title) {
  title_ = title;
  schedule();
}

void CPreviewCtrl::SetHeaderComment(const QString& comment) {
  comment_ = comment;
  schedule();
}

void CPreviewCtrl::SetCalibrationName(const QString& name) {
  calibration_ = name;
  schedule();
}

int CPreviewCtrl::GetColorBlockColumnCount() const { return options_.blocks ? layout_.blockPages : 0; }

int CPreviewCtrl::BuildColorBlockList() {
  // Emptied first, so a failure further down leaves no blocks of an earlier state. The layout is
  // not updated here; callers that change the list afterwards run RecalcLayout().
  blockList_ = {};
  if (!pattern_) return 0;
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(pattern_->GetColorInfo(info.ReleaseAndGetAddressOf()), pattern_.Get());
  unsigned short colorway = 0;
  if (info) VEYRA_CHECK(info->GetCurrentColorway(&colorway), info.Get());
  blockList_ = CollectColourBlocks(pattern_.Get(), colorway, options_.openArea, ManagerText(87));
  return int(blockList_.entries.size());
}

// The page cell's paper; for a file printer without a paper size the print-out itself, widened
// for the blocks and raised by the header, kept in the printer as its file size.
bool CPreviewCtrl::pageCell(PreviewLayoutInput* in) {
  unsigned int rx = 0, ry = 0;
  VEYRA_CHECK(printer_->GetResolutionDPI(&rx, &ry), printer_.Get());
  in->rx = rx;
  in->ry = ry;
  char file = 0, paper = 1;
  VEYRA_CHECK(printer_->IsFilePrinter(&file), printer_.Get());
  // Asked of file printers only; for a real printer the flag keeps its 1.
  if (file) VEYRA_CHECK(printer_->IsUsedPaperSize(&paper), printer_.Get());
  // A file printer's resolution is the engine's, which need not be whole dots per inch.
  if (file) VEYRA_CHECK(printer_->GetResolutionDbDPI(&in->rx, &in->ry), printer_.Get());
  bool fit = true;
  if (!file) {
    unsigned int nr = 0;
    VEYRA_CHECK(printer_->GetCurrentPaperNr(&nr), printer_.Get());
    QPoint size;
    // The one failure reported by returning false; RecalcLayout() then keeps the previous layout.
    // The other checks throw.
    if (FAILED(printer_->GetPaperSize(nr, &size))) return false;
    // Paper sizes come in tenths of a millimetre: 2100 becomes 210.0 mm.
    in->paperWmm = size.x() / 10.0;
    in->paperHmm = size.y() / 10.0;
  } else if (paper) {
    VEYRA_CHECK(printer_->GetFileSize(&in->paperWmm, &in->paperHmm), printer_.Get());
  } else {
    double w = pwMm_, h = phMm_;
    if (options_.blocks && !blockList_.entries.empty()) {
      const double b = kBlockSizeMm * (options_.largeText ? 1.5 : 1.0);
      // The blocks stand in one column beside the print-out. The height must hold all of them,
      // while the width grows by one block. With a print-out 100 mm high and blocks of 15 mm, 8
      // blocks raise it to 120 mm and 5 blocks leave it at 100 mm.
      h = std::max(h, blockList_.entries.size() * b);
      w += b;
    }
    const double header = showHeader_ ? header_.heightMm : 0;
    VEYRA_CHECK(printer_->SetFileSize(w, header + h), printer_.Get());
    // Scaled by the ratio of the whole-number resolutions: 200 mm at 600 by 300 dpi becomes 100
    // mm, and equal resolutions leave it unchanged. The lower bound of 1 prevents a division by
    // zero.
    in->paperWmm = w * double(ry) / std::max(1u, rx);
    in->paperHmm = header + h;
    fit = false;
  }
  emit fitToPageShown(fit);
  // Asked last, so that the printer already holds the file size set above.
  VEYRA_CHECK(printer_->GetPrintableAreaInfo(&in->ox, &in->oy, &in->pw, &in->ph), printer_.Get());
  return true;
}

// Gathers the state into one input and lets the layout compute pages, cells and block places from
// it. It draws nothing: the caller schedules the repaint.
void CPreviewCtrl::RecalcLayout() {
  if (!printer_ || !pattern_) return;
  if (pwMm_ <= 0 && phMm_ <= 0) return;
  PreviewLayoutInput in;
  in.zoom = zoom_;
  in.scale = k_;
  in.dx = dx_;
  in.dy = dy_;
  in.W = W_;
  in.H = H_;
  in.printWmm = pwMm_;
  in.printHmm = phMm_;
  in.poW = poW_;
  in.poH = poH_;
  in.headerMm = showHeader_ ? header_.heightMm : 0;
  in.blocks = options_.blocks;
  in.blockCount = int(blockList_.entries.size());
  in.blockFactor = options_.largeText ? 1.5 : 1.0;
  if (!pageCell(&in)) return;
  // input_ changes only together with the layout. drawBlocks() and drawHeader() take resolutions
  // from it, and these must belong to the pages being drawn.
  if (layout_.Compute(in)) input_ = in;
  emit printerSettingsTouched();
}

void CPreviewCtrl::ResetScroll() {
  qx_ = qy_ = 0;
  schedule();
}

// pending_ lets Picture() compose at once without waiting for the timer, which only triggers the
// repaint.
void CPreviewCtrl::schedule() {
  pending_ = true;
  timer_->start();
}

QRect CPreviewCtrl::viewport() const {
  const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Leaves room for a scroll bar and for the frame of two pixels on each side: a width of 500 with
  // a bar of 17 gives 479. A window smaller than that gives 0, not a negative size.
  return QRect(0, 0, std::max(0, width() - sb - 4), std::max(0, height() - sb - 4));
}

const QImage& CPreviewCtrl::Picture() {
  // Composes on the spot when the picture is stale. Unlike in paintEvent(), an exception from
  // composing reaches the caller.
  if (pending_) compose();
  return picture_;
}

void CPreviewCtrl::compose() {
  // Cleared before the work: updateScrollBars() may set it again for another round, which clearing
  // it at the end would lose. A composition that throws is also not repeated at each paint.
  pending_ = false;
  // The picture of the last composition is painted over when its size stays: a new one of
  // a large window costs more in fresh memory than the pages' rendering.
  const QSize size = viewport().size().expandedTo(QSize(1, 1));
  if (picture_.size() != size || picture_.format() != QImage::Format_RGB32)
    picture_ = QImage(size, QImage::Format_RGB32);
  picture_.fill(QColor(0x80, 0x80, 0x80));
  if (layout_.Cw > 0 && layout_.Ch > 0 && pattern_ && printer_) {
    QPainter p(&picture_);
    drawPages(p);
    if (options_.blocks && !dragging_) drawBlocks(p);
    if (showHeader_) drawHeaders(p);
  }
  updateScrollBars();
}

void CPreviewCtrl::drawPages(QPainter& p) {
  const CPreviewLayout& l = layout_;
  // Block pages are extra columns to the right of the design's pages, so an index from l.columns
  // upwards means a page of blocks.
  const int cellColumns = l.columns + (options_.blocks ? l.blockPages : 0);
  const QRect window(QPoint(0, 0), picture_.size());
  for (int j = 0; j < l.rows; ++j) {
    for (int i = 0; i < cellColumns; ++i) {
      const QPoint c = l.Cell(i, j, qx_, qy_);
      const QRect paper(c, QSize(l.Cw, l.Ch));
      // The three extra pixels are the shadow, which can still be visible when the paper itself
      // has just left the window.
      if (!paper.adjusted(0, 0, 3, 3).intersects(window)) continue;
      // The shadow's two visible strips, a frame round the paper (a file printer's paper is the
      // print-out itself: without it the page had no edge), and the paper where no content is
      // drawn over it.
      p.fillRect(QRect(paper.right() + 1, paper.top() + 3, 3, paper.height()), Qt::black);
      p.fillRect(QRect(paper.left() + 3, paper.bottom() + 1, paper.width(), 3), Qt::black);
      p.setPen(Qt::black);
      p.setBrush(Qt::NoBrush);
      p.drawRect(paper.adjusted(-1, -1, 0, 0));
      if (i >= l.columns || dragging_) {
        p.fillRect(paper, Qt::white);
        continue;
      }
      const QRect content = l.Content(i, j, qx_, qy_);
      // Only the margins are filled, since renderContent() covers the content area itself;
      // painting white beneath it would be wasted.
      for (const QRect& margin : QRegion(paper).subtracted(QRegion(content))) p.fillRect(margin, Qt::white);
      const QRect clip = content.intersected(window);
      if (!clip.isEmpty()) renderContent(p, content, clip);
    }
  }
}

// The visible part of one page's content: the design position of its lower-left view pixel,
// snapped to the zoom's grid, rendered bottom row first and drawn upright.
void CPreviewCtrl::renderContent(QPainter& p, const QRect& content, const QRect& clip) {
  const CPreviewLayout& l = layout_;
  // The renderer is made on first use and kept for the following pages and pictures, until a
  // changed design or printer resets it.
  if (!renderer_) {
    HRESULT hr = S_OK;
    renderer_ = createInstance<IBlockRenderer>(CLSID_BlockRenderer, &hr);
    if (FAILED(hr) || !renderer_) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    ComPtr<IColorInfo> info;
    VEYRA_CHECK(pattern_->GetColorInfo(info.ReleaseAndGetAddressOf()), pattern_.Get());
    unsigned short colorway = 0;
    if (info) VEYRA_CHECK(info->GetCurrentColorway(&colorway), info.Get());
    _ModelPosition* models = nullptr;
    const unsigned short count = GetArrayForCurrentViewWithoutMask(pattern_.Get(), &models);
    const HRESULT set = renderer_->SetPattern(pattern_.Get(), short(colorway), count, models);
    // Freed before the result is checked, so the array does not leak when the check throws.
    delete[] models;
    VEYRA_CHECK(set, renderer_.Get());
  }
  VEYRA_CHECK(renderer_->SetMaxZoom(unsigned(std::max(32, Trunc32(std::max(l.ex, l.ey) + 1)))), renderer_.Get());
  // Where the clipped part lies in the zoomed print-out, measured from its top-left.
  const QPoint origin = l.Content(0, 0, qx_, qy_).topLeft();
  const int cellW = l.Cw + kPageGap, cellH = l.Ch + kPageGap;
  // The page's column and row are found back from its distance to the first page. The offset below
  // counts printable widths without margins and gaps: with cells of 310 pixels and pwz 280, a page
  // 620 to the right is column 2, and a clip starting 15 pixels inside it has offX 2 * 280 + 15 =
  // 575.
  const int i = cellW > 0 ? (content.x() - origin.x()) / cellW : 0;
  const int j = cellH > 0 ? (content.y() - origin.y()) / cellH : 0;
  const int offX = i * l.pwz + (clip.x() - content.x());
  const int offY = j * l.phz + (clip.y() - content.y());
  const int w = clip.width(), h = clip.height();
  const int vx = Trunc32(l.ex * px0_ + offX);
  // Heights in the design count upwards from the bottom, so the clip's lower edge is wanted. With
  // py0_ 0, Phz 900, offY 100 and h 200 that edge lies 600 above the bottom.
  const int vy = Trunc32(l.ey * py0_ + l.Phz - offY - h);
  int fx = 0, fy = 0;
  pixel_maths::VPToFP(vx, vy, &fx, &fy, W_, H_, unsigned(std::max(0, drop_)), DropKind_Side, l.ex, l.ey, false);
  const int gx = Trunc32(l.ex) + 1, gy = Trunc32(l.ey) + 1;
  // Rendering begins on a grid position, which may lie a few pixels before the clip. If 10 snaps
  // to 8, dX is 2: the buffer is made 2 columns wider and these are skipped when drawing. The
  // clamp keeps the surplus within one enlarged design pixel.
  const int dX = std::clamp(vx - pixel_maths::SnapToPixelGrid(vx, l.Wd, l.ex), 0, gx - 1);
  const int dY = std::clamp(vy - pixel_maths::SnapToPixelGrid(vy, l.Hd, l.ey), 0, gy - 1);
  const unsigned int bw = unsigned(w + dX), bh = unsigned(h + dY);
  // Widened before multiplying, so the product is not formed in 32 bits. The QImage below only
  // refers to this memory, so the buffer has to outlive it.
  std::vector<unsigned int> buffer(std::size_t(bw) * bh);
  VEYRA_CHECK(renderer_->RenderBlockToBuffer(fx, fy, buffer.data(), RenderBufferType_RGB, bw, bh, bw, bh, l.ex, l.ey,
                                             RenderUse_Printing),
              renderer_.Get());
  // The buffer's first dY rows lie below the clipped part, its first dX columns left of it.
  const QImage block(reinterpret_cast<const uchar*>(buffer.data()), int(bw), int(bh), int(bw) * 4,
                     QImage::Format_RGB32);
  // Upright without a copy: the painter turns the rows over.
  p.save();
  // With the origin at the clip's lower edge and y reversed, buffer row dY lands at the bottom and
  // later rows rise above it.
  p.translate(clip.x(), clip.y() + h);
  p.scale(1, -1);
  p.drawImage(QRect(0, 0, w, h), block, QRect(dX, dY, w, h));
  p.restore();
}

void CPreviewCtrl::drawBlocks(QPainter& p) {
  if (blockList_.entries.empty() || layout_.Blocks().empty()) return;
  ColourBlockLook look;
  look.factor = options_.largeText ? 1.5 : 1.0;
  look.labels = options_.names;
  // A mark needs both the user's option and a gamut that was found by buildGamut().
  look.markMonitor = options_.monitor && monitorGamut_;
  look.markPrinter = options_.printer && printerGamut_;
  look.resX = input_.rx;
  look.resY = input_.ry;
  look.zoom = zoom_;
  CVeyraColorDC dc(printer_.Get(), &p, VeyraColorDCMode_Default);
  for (const PreviewBlock& b : layout_.Blocks()) {
    // The layout may stem from an earlier, longer list when RecalcLayout() returned early; such
    // places are skipped.
    if (b.colour < 0 || b.colour >= int(blockList_.entries.size())) continue;
    const ColourEntry& e = blockList_.entries[std::size_t(b.colour)];
    float lab[3];
    float xyz[3] = {e.xyz[0], e.xyz[1], e.xyz[2]};
    XYZToLab(xyz, lab);
    double values[3] = {lab[0], lab[1], lab[2]};
    char out = 0;
    // The test of the flag comes first and keeps gamut_, which may be null, from being used. A
    // query that fails counts as inside the gamut, so no mark appears.
    look.outOfPrinter =
        look.markPrinter && SUCCEEDED(gamut_->IsOutOfPrinterGamut(values, gamutTolerance_, &out)) ? out != 0 : 0;
    out = 0;
    look.outOfMonitor =
        look.markMonitor && SUCCEEDED(gamut_->IsOutOfMonitorGamut(values, gamutTolerance_, &out)) ? out != 0 : 0;
    // Block places are stored unscrolled, so the offsets are added here and scrolling needs no new
    // layout.
    DrawColourBlock(dc, b.at.x() + qx_, b.at.y() + qy_, e.xyz, {e.book, e.name, e.screen, e.openArea}, look);
  }
}

// The page's own texts; the others are made once per picture.
QString CPreviewCtrl::cellText(int kind, int page) const {
  // Reads "2/6" for the second of six pages. Other kinds come from texts_, and a number outside it
  // gives an empty text.
  if (kind == 1) return QStringLiteral("%1/%2").arg(page).arg(layout_.TotalPages());
  return kind >= 0 && kind < int(texts_.size()) ? texts_[std::size_t(kind)] : QString();
}

void CPreviewCtrl::headerTexts() {
  const QString colorwayName = blockList_.colorwayName;
  QString path, title;
  if (pattern_) {
    (void)pattern_->GetName(&path);
    (void)pattern_->GetTitle(&title);
  }
  // The index is the cell kind, so entries must not move. Index 1 stays empty because cellText()
  // makes the page number itself. The two-argument arg() fills both markers in one pass, so a "%2"
  // inside a file name is left alone.
  texts_ = {QString(),
            QString(),
            QStringLiteral("%1 - [%2]").arg(path, colorwayName),
            QStringLiteral("%1 - [%2]").arg(title, colorwayName),
            QStringLiteral("%1 %2").arg(EngineText(kTextSequence), blockList_.screenNames),
            title_,
            comment_,
            QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat),
            QStringLiteral("%1 %2 %3 %4").arg(EngineText(kTextUser), user_, EngineText(kTextComputer), computer_),
            QString()};
}

void CPreviewCtrl::drawHeaders(QPainter& p) {
  headerTexts();
  const int cellColumns = layout_.columns + (options_.blocks ? layout_.blockPages : 0);
  int page = 1;
  // Numbers run along each row and include block pages and pages out of view: with two design
  // columns and one block column, the second row starts at page 4.
  for (int j = 0; j < layout_.rows; ++j)
    for (int i = 0; i < cellColumns; ++i) drawHeader(p, layout_.Cell(i, j, qx_, qy_), page++);
}

void CPreviewCtrl::drawHeader(QPainter& p, const QPoint& cell, int page) {
  const CPreviewLayout& l = layout_;
  const QRect paper(cell, QSize(l.Cw, l.Ch));
  if (!paper.intersects(QRect(QPoint(0, 0), picture_.size()))) return;
  const int left0 = cell.x() + l.cellsX, top = cell.y() + l.cellsY;
  int left = left0, right = left0 + l.pwz;
  if (header_.logo && !logo_.isNull() && l.hdr > 0) {
    // The logo follows the zoom but never exceeds the header's height, and its width keeps the
    // proportions: 200 by 100 at zoom 0.5 is 100 by 50, but in a header 30 high it is 60 by 30.
    const int h = std::min(l.hdr, Trunc32(logo_.height() * zoom_));
    const int w = logo_.height() > 0 ? Trunc32(double(h) * logo_.width() / logo_.height()) : 0;
    if (h > 0 && w > 0) {
      const QRect box(header_.logoOrientation == 1 ? right - w : left, top, w, h);
      p.drawPixmap(box, logo_);
      // The outer text columns give up the logo's width on its side, so the text does not run over
      // it.
      if (header_.logoOrientation == 1)
        right -= w;
      else
        left += w;
    }
  }
  p.save();
  p.setClipRect(paper);
  int y = top;
  for (int r = 0; r < 3; ++r) {
    const FontRecord& record = header_.fonts[std::size_t(r)];
    int pixels = Trunc32(((record.height * 72) / kScreenDpi) * input_.ry / 72 * zoom_);
    // Font heights are negative here. At a small zoom the value can truncate to 0, which is held
    // at -1 so that a font of one pixel remains.
    if (pixels >= -1) pixels = -1;
    const QFont font = FontOfRecord(record, pixels);
    p.setFont(font);
    p.setPen(colourOf(header_.colours[std::size_t(r)]));
    const QFontMetrics m(font);
    const int lineH = m.height();
    std::array<QString, 3> row;
    // The cells are stored column by column: row 1, column 2 is cell 1 + 3 * 2 = 7.
    for (int c = 0; c < 3; ++c) row[std::size_t(c)] = cellText(header_.cells[std::size_t(r + 3 * c)], page);
    // The middle column is centred on the printable width, logo or not, as on paper.
    row = FitHeaderRow(row, QFontMetricsF(font), left, left0 + l.pwz / 2, right);
    static constexpr Qt::Alignment kAlign[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int c = 0; c < 3; ++c) {
      const QString& text = row[std::size_t(c)];
      if (text.isEmpty()) continue;
      const QRect box =
          c == 1 ? QRect(left0, y, std::max(1, l.pwz), lineH) : QRect(left, y, std::max(1, right - left), lineH);
      p.drawText(box, int(kAlign[c] | Qt::AlignTop), text);
    }
    y += m.boundingRect(QStringLiteral("DUMMY")).height();
  }
  p.restore();
}

void CPreviewCtrl::updateScrollBars() {
  const QSize extent = layout_.Extent();
  const QRect vp = viewport();
  // An offset past the extent starts again from the top-left.
  if (-qx_ > std::max(0, extent.width() - vp.width()) || -qy_ > std::max(0, extent.height() - vp.height())) {
    // The picture just composed used the old offsets, so another round is asked for. It ends
    // there, because an offset of zero is never past the extent.
    qx_ = qy_ = 0;
    pending_ = true;
    timer_->start();
  }
  // Without the blockers, setting range and value would emit valueChanged, which schedules a new
  // composition from within this one.
  const QSignalBlocker bh(hbar_), bv(vbar_);
  hbar_->setRange(0, std::max(0, extent.width() - vp.width()));
  hbar_->setPageStep(vp.width());
  hbar_->setSingleStep(10);
  hbar_->setValue(-qx_);
  vbar_->setRange(0, std::max(0, extent.height() - vp.height()));
  vbar_->setPageStep(vp.height());
  vbar_->setSingleStep(10);
  vbar_->setValue(-qy_);
}

void CPreviewCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A picture that cannot be composed is logged; the window shows what was composed.
  if (pending_)
    bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The print preview cannot compose its pages."),
               [&] { compose(); });
  // Fills the border and the corner between the bars, which the picture does not reach. The
  // picture sits at 2, 2, inside the frame that is drawn last.
  p.fillRect(rect(), palette().window());
  p.drawImage(QPoint(2, 2), picture_);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.rect = rect();
  frame.frameShape = QFrame::Panel;
  frame.state |= QStyle::State_Sunken;
  frame.lineWidth = 2;
  style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
}

void CPreviewCtrl::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  hbar_->setGeometry(2, height() - sb - 2, width() - sb - 4, sb);
  vbar_->setGeometry(width() - sb - 2, 2, sb, height() - sb - 4);
  // The layout does not depend on the window's size, so only the picture is made anew.
  schedule();
}

void CPreviewCtrl::wheelEvent(QWheelEvent* e) {
  QScrollBar* bar = (e->modifiers() & Qt::ShiftModifier) ? hbar_ : vbar_;
  // One wheel notch reports 120, which moves the bar by three single steps, 30 pixels. The bar
  // limits the value to its range and its signal updates the offset.
  bar->setValue(bar->value() - e->angleDelta().y() / 120 * bar->singleStep() * 3);
  e->accept();
}

HRESULT CPreviewCtrl::InformedAction(unsigned long, _EObserverEvent event, unsigned char*, int) {
  VEYRA_COM_TRY
  switch (event) {
    case ObserverEvent_Destroy: ReleasePattern(); break;
    case ObserverEvent_DocChanged:
    case ObserverEvent_OverlayStructChanged:
    case ObserverEvent_ToggleStatusForBkgStruct:
      // Dropped at once, so that no later composition draws with a renderer set up before the
      // change.
      renderer_.Reset();
      // 1685: the control repaints itself after the change.
      QMetaObject::invokeMethod(
          this,
          [this] {
            // Runs from the event loop, after the notification has returned. The design may be
            // released by then: the list then stays empty and RecalcLayout() returns at once. Qt
            // discards the call if the control is destroyed first.
            bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The preview keeps its colour blocks."),
                       [&] { BuildColorBlockList(); });
            RecalcLayout();
            schedule();
          },
          Qt::QueuedConnection);
      break;
    default: break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::print
