// The colouring object: the colour block list and its room, the image size by mode, one
// render per re-render flag (buffers come with their lowest row first and are turned
// upright), and the three stored settings.
#include "print_varitint_obj.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/printing_out_of_process.h"
#include "framework/interfaces/raw_data.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "funclib/colour_conversion/colour_space.h"
#include "funclib/design_utils/model_positions.h"
#include "object_image.h"
#include "platform/class_table.h"
#include "plugins/print/colourblocks/colour_block_draw.h"
#include "plugins/print/print_engine/ulvaran_texts.h"
#include "render_progress.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/bin_archiver.h"
#include "ui/widgets/color_dc.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::print::colouring_preview {

namespace {

// Stands in when the registry hands back no settings interface.
constexpr double kDefaultDeltaE = 2.0;
constexpr int kTextBlotch = 87;  // the text manager's name of the blotch

// Truncated toward zero into the int range; not a number is 0.
int toInt(double v) {
  // A NaN passes through clamp unchanged, because comparisons with it are false, and converting it
  // to int is undefined behaviour. It is therefore caught first.
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX)));
}

// A zero divisor gives 0 instead of infinity. A design without a resolution then ends as an image
// of width or height 0, which Draw and Print skip.
double ratioOf(double a, double b) { return b != 0 ? a / b : 0; }

double gamutDeltaE() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  double deltaE = kDefaultDeltaE;
  if (settings) VEYRA_CHECK(settings->GetGamutDeltaE(&deltaE), settings.Get());
  return deltaE;
}

// Render buffers hold their lowest row first; the image shows its top row first, opaque.
void turnUpright(QImage& image) {
  const int h = image.height(), w = image.width();
  // The loop runs until top equals bottom so that the middle row of an odd height is made opaque
  // as well. With h = 3 the pairs are 0/2 and 1/1, and the second pair swaps the row with itself.
  for (int top = 0, bottom = h - 1; top <= bottom; ++top, --bottom) {
    auto* a = reinterpret_cast<std::uint32_t*>(image.scanLine(top));
    auto* b = reinterpret_cast<std::uint32_t*>(image.scanLine(bottom));
    for (int x = 0; x < w; ++x) {
      const std::uint32_t t = a[x] | 0xFF000000u;
      a[x] = b[x] | 0xFF000000u;
      b[x] = t;
    }
  }
}

}  // namespace

// Pixel size, size in millimetres and job rectangle, as one reading of the design. The job values
// are multiplied by the design resolution (pixels per millimetre) to give design pixels.
struct CPrintVaritintObj::DesignSize {
  unsigned int widthPx = 0, heightPx = 0;
  double widthMm = 0, heightMm = 0;
  double jobX = 0, jobY = 0, jobWidth = 0, jobHeight = 0;
};

// A design in one of the two simulation modes starts at actual size, and other designs keep the
// default Fit mode.
CPrintVaritintObj::CPrintVaritintObj(int index, IPattern* design, QWidget* owner)
    : CPrintObject(index, PrintObjectKind_Varitint, design), owner_(owner) {
  VEYRA_REQUIRE_IN(design);
  SetSubID(kSubIDVaritint);
  SetVersion(kPrintObjectVersion);
  // The base constructor cannot reach this class's override, so the call is made here to read the
  // colorway and the source size.
  SetPattern(design);
  _EDisplayMode mode = DisplayMode_Normal;
  VEYRA_CHECK(design->GetDisplayMode(&mode), design);
  if (mode == DisplayMode_NormalSimulation || mode == DisplayMode_OverlaySimulation) {
    settings_.imageMode = VaritintImage_ActualSize;
    simulation_ = true;
  }
}

// A null design goes to the base class only: colorway, source size and binding keep their values.
// Any other design drops the renderer binding, takes over the design's current colorway and makes
// the next Draw render again.
void CPrintVaritintObj::SetPattern(IPattern* design) {
  CPrintObject::SetPattern(design);
  if (!design) return;
  bound_ = false;
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(design->GetColorInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  VEYRA_CHECK(info->GetCurrentColorway(&colorway_), info.Get());
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design->GetRawData(raw.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(raw.Get());
  unsigned int w = 0, h = 0;
  VEYRA_CHECK(raw->GetWidthPixel(&w), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&h), raw.Get());
  settings_.sourceWidth = toInt(w);
  settings_.sourceHeight = toInt(h);
  SetReRender(true);
}

bool CPrintVaritintObj::TakeBlocksOffMessage() {
  const bool m = message_;
  message_ = false;
  return m;
}

// Blocks are 25 mm squares, filled column by column from the top. At 300 dpi a block is 295 dots,
// so h = 1000 holds 3 rows: 2 blocks need 295 x 590, and 7 blocks need 3 columns, 885 x 885. The
// width is tested for one column only, so callers must compare the result with the room they have.
QSize CPrintVaritintObj::BlockArea(int n, double resX, double resY, int w, int h) {
  const int bw = toInt(25.0 * resX / 25.4), bh = toInt(25.0 * resY / 25.4);
  // Under about 1 dpi a block has no size: no blocks, rather than a division by zero.
  if (bw <= 0 || bh <= 0 || n < 0) return {0, 0};
  const int rows = h / bh;
  // No entries give a block's width with height 0. QSize counts that as empty, and Draw and Print
  // treat it as not fitting.
  if (rows >= n) return {bw, n * bh};
  if (h >= bh && w >= bw) {
    // Rounded up for a partly filled last column. Since h >= bh, rows is at least 1 and can
    // divide.
    const int columns = n / rows + (n % rows ? 1 : 0);
    // Multiplied as double, so that a very large count is clamped by toInt and does not overflow
    // an int.
    return {toInt(double(columns) * bw), rows * bh};
  }
  return {0, 0};
}

// The open areas only for blocks that are shown: a screen's open area not yet stored costs a
// scan of the whole design, and a screen without ink stores 0, which reads as never scanned,
// so every page render of every object would scan the design again for nothing.
std::vector<ColourEntry> CPrintVaritintObj::collectBlocks() const {
  return CollectColourBlocks(Pattern(), colorway_, settings_.showBlocks != 0, ManagerText(kTextBlotch)).entries;
}

// Must run before imageSize and renderZoom, which take the design's resolution from these members.
// Draw and Print read it afresh at their start, so a changed design is followed.
void CPrintVaritintObj::readResolution() {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(Pattern()->GetRawData(raw.ReleaseAndGetAddressOf()), Pattern());
  VEYRA_REQUIRE_IN(raw.Get());
  VEYRA_CHECK(raw->GetResX(&designResX_), raw.Get());
  VEYRA_CHECK(raw->GetResY(&designResY_), raw.Get());
}

CPrintVaritintObj::DesignSize CPrintVaritintObj::readDesign() const {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(Pattern()->GetRawData(raw.ReleaseAndGetAddressOf()), Pattern());
  VEYRA_REQUIRE_IN(raw.Get());
  DesignSize d;
  VEYRA_CHECK(raw->GetWidthPixel(&d.widthPx), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&d.heightPx), raw.Get());
  VEYRA_CHECK(raw->GetWidthmm(&d.widthMm), raw.Get());
  VEYRA_CHECK(raw->GetHeightmm(&d.heightMm), raw.Get());
  VEYRA_CHECK(raw->GetJobSize(&d.jobX, &d.jobY, &d.jobWidth, &d.jobHeight), raw.Get());
  return d;
}

// Walks blocks_ down a column and then on to the next column to the right. rowsPerColumn must come
// from the same height as in BlockArea, or the columns would not match the room reserved for them.
bool CPrintVaritintObj::drawBlocks(CVeyraColorDC* dc, int x0, int y, double zoom, int rowsPerColumn) {
  const CPageRect& r = GetPageRect();
  // The step is truncated after the zoom is applied: at 300 dpi and zoom 0.1 a block advances 29
  // pixels, not 29.5.
  const int bwz = toInt(25.0 * r.ResX * zoom / 25.4), bhz = toInt(zoom * 25.0 * r.ResY / 25.4);
  IICC* icc = Transform();
  char printerGamut = 0;
  VEYRA_CHECK(icc->IsPrinterGamutAvailable(&printerGamut), icc);
  const double deltaE = gamutDeltaE();
  int bx = x0, by = y, inColumn = 0;
  for (const ColourEntry& e : blocks_) {
    float labF[3];
    XYZToLab(e.xyz, labF);
    // XYZToLab fills floats while the gamut tests take doubles, hence the copy.
    double lab[3] = {labF[0], labF[1], labF[2]};
    char outOfMonitor = 0, outOfPrinter = 0;
    VEYRA_CHECK(icc->IsOutOfMonitorGamut(lab, deltaE, &outOfMonitor), icc);
    if (printerGamut) VEYRA_CHECK(icc->IsOutOfPrinterGamut(lab, deltaE, &outOfPrinter), icc);
    ColourBlockLook look;
    look.labels = true;
    look.markMonitor = look.markPrinter = true;
    look.outOfMonitor = outOfMonitor != 0;
    // Without a printer gamut nothing is known to be outside it.
    look.outOfPrinter = printerGamut && outOfPrinter;
    look.resX = r.ResX;
    look.resY = r.ResY;
    look.zoom = zoom;
    DrawColourBlock(*dc, bx, by, e.xyz, {e.book, e.name, e.screen, e.openArea}, look);
    // With 3 rows per column, blocks 0 to 2 go into the first column and block 3 starts the second
    // one at the top again.
    if (++inColumn >= rowsPerColumn) {
      inColumn = 0;
      bx += bwz;
      by = y;
    } else {
      by += bhz;
    }
  }
  return true;
}

// Gives the image size in device pixels for the width aw left beside the blocks and the height cy.
// Fit and JobSize also overwrite the source rectangle in settings_, which renderZoom reads for
// JobSize, so this must run before rendering.
QSize CPrintVaritintObj::imageSize(const DesignSize& d, int aw, int /*cx*/, int cy, double zoom) {
  const CPageRect& r = GetPageRect();
  // Device dots per design pixel at zoom 1. The design resolution is per millimetre and the page's
  // per inch: 10 pixels per mm are 254 per inch, so a 508 dpi page gives 2.
  const double sx = ratioOf(r.ResX, designResX_ * 25.4), sy = ratioOf(r.ResY, designResY_ * 25.4);
  int w = 0, h = 0;
  double aspect = 0;
  VaritintSettings& s = settings_;
  switch (s.imageMode) {
    case VaritintImage_Fit:
      w = aw;
      // The height follows the millimetre proportions, not the pixel counts, because the two
      // resolutions may differ. With aw = 400, a design of 200 x 100 mm gets a height of 200.
      h = toInt(aw * ratioOf(d.heightMm, d.widthMm));
      s.sourceX = s.sourceY = 0;
      s.sourceWidth = toInt(d.widthPx);
      s.sourceHeight = toInt(d.heightPx);
      aspect = ratioOf(ratioOf(d.widthPx, designResX_), ratioOf(d.heightPx, designResY_));
      break;
    case VaritintImage_ActualSize:
      // With repeats the image takes the whole room whatever the design's size. Without them it
      // ends at the design's edge or at the room's, whichever comes first; it is cut, not scaled
      // down.
      if (s.fillWithRepeats) {
        w = aw;
        h = cy;
      } else {
        h = toInt(std::min(d.heightPx * sy * zoom, double(cy)));
        w = toInt(std::min(d.widthPx * sx * zoom, double(aw)));
      }
      break;
    case VaritintImage_Percentage: {
      // A percentage of 50 gives f = 0.5. A source width of 1000 pixels at sx = 2 and zoom 0.1
      // then makes 100 device pixels, again cut at the room.
      const double f = s.percentage / 100;
      h = toInt(std::min(s.sourceHeight * f * sy * zoom, double(cy)));
      w = toInt(std::min(s.sourceWidth * f * sx * zoom, double(aw)));
      break;
    }
    case VaritintImage_JobSize:
      w = aw;
      h = toInt(aw * ratioOf(d.jobHeight, d.jobWidth));
      // From millimetres to design pixels: a job starting at 10 mm in a design of 10 pixels per mm
      // starts at pixel 100.
      s.sourceX = toInt(d.jobX * designResX_);
      s.sourceY = toInt(d.jobY * designResY_);
      s.sourceWidth = toInt(d.jobWidth * designResX_);
      s.sourceHeight = toInt(d.jobHeight * designResY_);
      aspect = ratioOf(d.jobWidth, d.jobHeight);
      break;
    // An unknown mode, which LoadAsTagObj would store as read, leaves the size at 0 x 0, so no
    // image is drawn.
    default: break;
  }
  const bool capped = s.imageMode == VaritintImage_Fit || s.imageMode == VaritintImage_JobSize;
  // These two modes start from the full width, so a tall design can exceed the room and is then
  // sized from its height. A design of 100 x 200 mm with aw = 400 and cy = 200 first gets h = 800,
  // then h = 200 and w = 100. The lower bound of 1 keeps a very narrow design from vanishing.
  if (capped && h > cy) {
    h = cy;
    w = std::max(1, toInt(cy * aspect));
  }
  return {w, h};
}

// Device pixels per design pixel, and the first design pixel to show. Fit and JobSize work back
// from the size already truncated to whole pixels, so the whole source fills the image: 400 pixels
// for a 1000 pixel design give 0.4. The other two modes keep the page's scale, and there the size
// only limits how much is seen.
CPrintVaritintObj::RenderZoom CPrintVaritintObj::renderZoom(const DesignSize& d, const QSize& size, double zoom) const {
  const CPageRect& r = GetPageRect();
  const double sx = ratioOf(r.ResX, designResX_ * 25.4), sy = ratioOf(r.ResY, designResY_ * 25.4);
  const VaritintSettings& s = settings_;
  const int w = size.width(), h = size.height();
  RenderZoom z;
  z.fx = s.sourceX, z.fy = s.sourceY;
  switch (s.imageMode) {
    case VaritintImage_Fit: z.zx = ratioOf(w, d.widthPx), z.zy = ratioOf(h, d.heightPx), z.fx = z.fy = 0; break;
    case VaritintImage_ActualSize: z.zx = sx * zoom, z.zy = sy * zoom; break;
    case VaritintImage_Percentage: {
      const double f = s.percentage / 100;
      z.zx = f * sx * zoom, z.zy = f * sy * zoom;
      break;
    }
    default: z.zx = ratioOf(w, d.jobWidth * designResX_), z.zy = ratioOf(h, d.jobHeight * designResY_); break;
  }
  return z;
}

// Shared by the screen and print paths. The renderer is created once and kept; a print whose
// rounded zoom differs from the screen's makes the next screen render bind again.
void CPrintVaritintObj::prepareRenderer(const RenderZoom& z) {
  if (!renderer_) {
    HRESULT hr = S_OK;
    renderer_ = createInstance<IBlockRenderer>(CLSID_BlockRenderer, &hr);
    if (FAILED(hr) || !renderer_) MakeException(FAILED(hr) ? hr : E_FAIL, nullptr, VEYRA_SOURCE_FILE, __LINE__);
    bound_ = false;
  }
  _ModelPosition* models = nullptr;
  // The helper hands over a new array that must be freed here, also when a later call throws. The
  // pointer is captured by reference because it is filled only after this line.
  const ScopeExit freeModels([&models] { delete[] models; });
  const unsigned short count = GetArrayForCurrentViewWithoutMask(Pattern(), &models);
  // One comparable number per model: package 2 and position 5 give 131077. A change in the order
  // of the models also counts as a change of view.
  std::vector<std::uint32_t> view(count);
  for (unsigned short i = 0; i < count; ++i)
    view[i] = std::uint32_t(models[i].usPackageNr) << 16 | models[i].usModelPosition;
  // Rounded to the nearest whole number, so small zoom changes cause no new binding: 1.6 and 2.4
  // both give 2, and 0.4 gives 0.
  const unsigned maxZoom = unsigned(std::max(0, toInt(std::max(z.zx, z.zy) + 0.5)));
  // Binding reads the design's lines: it is done again only when the design, its view, the
  // colorway or the zoom changed since.
  if (bound_ && view == boundView_ && colorway_ == boundColorway_ && maxZoom == boundMaxZoom_) return;
  // Cleared before the first call and set again after the last one. A failure in between leaves
  // the renderer marked unbound, and the next render repeats the whole setup.
  bound_ = false;
  VEYRA_CHECK(renderer_->SetPattern(Pattern(), -1, count, models), renderer_.Get());
  VEYRA_CHECK(renderer_->SetMaxZoom(maxZoom), renderer_.Get());
  ComPtr<IRenderPipeline> pipeline;
  VEYRA_CHECK(renderer_->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()), renderer_.Get());
  VEYRA_REQUIRE_IN(pipeline.Get());
  VEYRA_CHECK(pipeline->UpdateOverlayStruct(static_cast<short>(colorway_), 0, nullptr), pipeline.Get());
  boundView_ = std::move(view);
  boundColorway_ = colorway_;
  boundMaxZoom_ = maxZoom;
  bound_ = true;
}

void CPrintVaritintObj::render(const DesignSize& d, const QSize& size, double zoom, CRenderProgress* progress) {
  // An image of the same size is drawn over again; none is kept while a render fails.
  QImage image = image_.size() == size ? std::move(image_) : QImage();
  // With the member empty, a Draw after a failed render finds no image and tries again instead of
  // showing an old one.
  image_ = QImage();
  if (image.isNull()) image = NewObjectImage(size);
  const widgets::WaitCursor wait;
  const RenderZoom z = renderZoom(d, size, zoom);
  prepareRenderer(z);
  const int w = size.width(), h = size.height();
  const double zx = z.zx, zy = z.zy;
  const int fx = z.fx, fy = z.fy;
  VEYRA_CHECK(renderer_->RenderBlockToBuffer(fx, fy, image.bits(), RenderBufferType_RGB, unsigned(w), unsigned(h),
                                             unsigned(w), unsigned(h), zx, zy, RenderUse_Printing),
              renderer_.Get());
  turnUpright(image);
  image_ = std::move(image);
  if (progress) progress->Step(100);
  // Comes last, so that a render that throws keeps its flag and stays due.
  SetReRender(false);
}

// Decides first whether the blocks fit, draws them, and gives the image the width that remains. x,
// y, cx and cy are zoomed pixels, while the block room is reckoned in unzoomed printer dots.
void CPrintVaritintObj::Draw(CVeyraColorDC* dc, int x, int y, int cx, int cy, double zoom, CRenderProgress* progress) {
  VEYRA_REQUIRE_IN(dc);
  ++nesting_;
  // Restores the count on the early return and on exceptions too; otherwise later draws would be
  // taken for nested ones.
  const ScopeExit leave([this] { --nesting_; });
  CPrintObject::Draw(dc, x, y, cx, cy, zoom, progress);
  blocks_ = collectBlocks();
  setBlocksOffNotice(false);

  readResolution();
  const DesignSize d = readDesign();

  const CPageRect& r = GetPageRect();
  const int W = r.GetWidthPx(), H = r.GetHeightPx();
  QSize area = BlockArea(int(blocks_.size()), r.ResX, r.ResY, W, H);
  int oneSide = area.width();
  if (settings_.bothSides) area.setWidth(toInt(2.0 * area.width()));
  // Brings the room back to printer dots for the comparison with BlockArea: 300 pixels at zoom 0.1
  // are 3000 dots.
  const int rw = toInt(cx / zoom), rh = toInt(cy / zoom);
  const int bh = toInt(25.0 * r.ResY / 25.4);
  const int passes = settings_.bothSides ? 2 : 1;
  // The first pass serves the right edge and the second one the left. The test uses the width of
  // both sides together, so either both are drawn or neither is.
  for (int pass = 0; pass < passes; ++pass) {
    const bool fits = area.width() <= rw && area.height() <= rh && !area.isEmpty();
    if (fits && settings_.showBlocks) {
      const int x0 = pass == 0 ? x + cx - toInt(oneSide * zoom) : x;
      drawBlocks(dc, x0, y, zoom, bh > 0 ? std::max(1, H / bh) : 1);
      continue;
    }
    if (settings_.showBlocks) {
      // A Draw running inside another one ends here, before the image, and leaves it to the outer
      // call to switch the blocks off.
      if (nesting_ > 1) return;
      message_ = true;
    }
    // Also reached when the blocks were already hidden. Then only the notice is set again, while
    // message_ is raised just by the draw that does the switching. The zero area gives the image
    // the full width.
    area = QSize(0, 0);
    oneSide = 0;
    settings_.showBlocks = 0;
    setBlocksOffNotice(true);
  }

  // The room of both sides is taken off before zooming: 3000 dots less 590 at zoom 0.1 leave 241
  // pixels.
  const int aw = toInt((rw - area.width()) * zoom);
  const QSize size = imageSize(d, aw, cx, cy, zoom);
  const bool drawn = size.width() > 0 && size.height() > 0;
  if (drawn) {
    const QRect place(QPoint(x + (settings_.bothSides ? toInt(oneSide * zoom) : 0), y), size);
    if (!FitsImageBudget(size)) {
      // The cross is drawn before the throw, so the page marks the place of the image that is too
      // large.
      DrawDottedCross(dc->GetDC(), place);
      VEYRA_THROW(CVeyraException::OutOfMemory);
    }
    // Without the flag the cached image is used even if the size has changed; drawImage then
    // scales it into the rectangle.
    if (GetReRender() || image_.isNull()) render(d, size, zoom, progress);
    dc->GetDC()->drawImage(place, image_);
  }
  const bool ratioMode = settings_.imageMode == VaritintImage_Fit || settings_.imageMode == VaritintImage_JobSize;
  // 0 means that there is no fixed ratio: blocks are shown, the mode does not keep proportions, or
  // nothing was drawn. The test of drawn also keeps the division from a zero height.
  aspect_ = !settings_.showBlocks && ratioMode && drawn ? double(size.width()) / size.height() : 0.0;
}

// The same walk as in drawBlocks, but in printer dots without a zoom, so the step is exactly the
// block size BlockArea counted with.
void CPrintVaritintObj::printBlocks(IPrintingOutOfProcess* surface, int x0, int y, int rowsPerColumn) {
  const CPageRect& r = GetPageRect();
  const int bw = toInt(25.0 * r.ResX / 25.4), bh = toInt(25.0 * r.ResY / 25.4);
  int bx = x0, by = y, inColumn = 0;
  for (const ColourEntry& e : blocks_) {
    VEYRA_CHECK(
        surface->DrawColorBlock(bx, by, e.xyz, e.book, e.name, e.screen, e.openArea, 1.0, 1, 1, 1, r.ResX, r.ResY, 1.0),
        surface);
    if (++inColumn >= rowsPerColumn) {
      inColumn = 0;
      bx += bw;
      by = y;
    } else {
      by += bh;
    }
  }
}

// Works in strips so that memory depends on the width only: 5000 dots need a buffer of 2,000,000
// bytes at any height. Returns false when the user stopped.
bool CPrintVaritintObj::printImage(IPrintingOutOfProcess* surface, const DesignSize& d, const QSize& size,
                                   const QPoint& at, bool lab, CRenderProgress* progress) {
  constexpr int kStripRows = 100;
  const int w = size.width(), h = size.height();
  // Only one strip has to fit the budget, so a page image may be far larger than a screen image.
  if (!FitsImageBudget(QSize(w, kStripRows))) VEYRA_THROW(CVeyraException::OutOfMemory);
  const RenderZoom z = renderZoom(d, size, 1.0);
  prepareRenderer(z);
  const _ERenderBufferType type = lab ? RenderBufferType_LAB : RenderBufferType_RGB;
  std::vector<std::uint32_t> strip(std::size_t(w) * kStripRows);
  for (int y = 0; y < h; y += kStripRows) {
    // Strips are placed from the bottom upwards. For h = 250 they start 150, 50 and 0 rows below
    // the image's top, and the last one has 50 rows.
    const int rows = std::min(kStripRows, h - y);
    // Strip y starts at image row y from the bottom, as the design's rows run.
    VEYRA_CHECK(
        renderer_->RenderBlockToBuffer(z.fx, z.fy + toInt(y / z.zy), strip.data(), type, unsigned(w), unsigned(rows),
                                       unsigned(w), unsigned(rows), z.zx, z.zy, RenderUse_Printing),
        renderer_.Get());
    // Turns the strip upright before it is drawn. Unlike in turnUpright, no opacity is added, so a
    // middle row needs no visit.
    for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(strip.begin() + std::ptrdiff_t(top) * w, strip.begin() + std::ptrdiff_t(top + 1) * w,
                       strip.begin() + std::ptrdiff_t(bottom) * w);
    VEYRA_CHECK(
        surface->DibDraw(reinterpret_cast<const int*>(strip.data()), w, rows, at.x(), at.y() + h - y - rows, type),
        surface);
    // For h = 250 the steps are 40, 80 and 100 percent. A true result is taken as the wish to
    // stop, asked once per strip.
    if (progress && progress->Step(std::min(100, toInt(100.0 * (y + rows) / h)))) {
      VEYRA_CHECK(surface->AbortPrinting(), surface);
      return false;
    }
  }
  return true;
}

// Renders anew at zoom 1 and leaves image_ alone. Blocks that do not fit are left out of this
// print only: unlike in Draw, showBlocks stays set and no message is raised.
bool CPrintVaritintObj::Print(IPrintingOutOfProcess* surface, const QRect& dots, bool lab, CRenderProgress* progress) {
  VEYRA_REQUIRE_IN(surface);
  blocks_ = collectBlocks();
  readResolution();
  const DesignSize d = readDesign();
  const CPageRect& r = GetPageRect();
  const int W = r.GetWidthPx(), H = r.GetHeightPx(), cx = dots.width(), cy = dots.height();
  QSize area = BlockArea(int(blocks_.size()), r.ResX, r.ResY, W, H);
  int oneSide = area.width();
  if (settings_.bothSides) area.setWidth(toInt(2.0 * area.width()));
  const bool blocks = settings_.showBlocks && !area.isEmpty() && area.width() <= cx && area.height() <= cy;
  if (blocks) {
    const int bh = toInt(25.0 * r.ResY / 25.4);
    const int rowsPerColumn = bh > 0 ? std::max(1, H / bh) : 1;
    printBlocks(surface, dots.left() + cx - oneSide, dots.top(), rowsPerColumn);
    if (settings_.bothSides) printBlocks(surface, dots.left(), dots.top(), rowsPerColumn);
  } else {
    area = QSize(0, 0);
    oneSide = 0;
  }
  const QSize size = imageSize(d, cx - area.width(), cx, cy, 1.0);
  // With no image to print the object still reports itself finished, and a stop asked for at this
  // moment still ends the print.
  if (size.width() <= 0 || size.height() <= 0) return !(progress && progress->Step(100));
  const QPoint at(dots.left() + (settings_.bothSides ? oneSide : 0), dots.top());
  return printImage(surface, d, size, at, lab, progress);
}

// One byte and two 32-bit numbers follow the base part, the 9 bytes in kBytes. LoadAsTagObj reads
// them in the same order, so the three must change together. Block visibility, source rectangle
// and percentage are not written.
void CPrintVaritintObj::SaveAsTagObj(CBinFileArchiver* a) {
  CPrintObject::SaveAsTagObj(a);
  a->SaveValue(settings_.bothSides);
  a->SaveValue(static_cast<std::int32_t>(settings_.fillWithRepeats));
  a->SaveValue(static_cast<std::int32_t>(settings_.imageMode));
}

void CPrintVaritintObj::LoadAsTagObj(CBinFileArchiver* a) {
  CPrintObject::LoadAsTagObj(a);
  unsigned char both = 0;  // any byte: not every value is a bool
  std::int32_t fill = 0, mode = 0;
  a->LoadValue(both);
  a->LoadValue(fill);
  a->LoadValue(mode);
  settings_.bothSides = both != 0;
  settings_.fillWithRepeats = fill;
  settings_.imageMode = mode;
}

// Also records the length in the object, so calling it is more than a query.
std::uint64_t CPrintVaritintObj::GetSavedBytes() {
  SetLength(kBytes);
  return kBytes;
}

}  // namespace veyra::print::colouring_preview
