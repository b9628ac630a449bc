// The colour block browser: its colour-management objects and observers, the layout and
// painting of the blocks, and the gamut marks with their cache (each entry is tested once per
// printer profile; the cache is cleared when the printer or its profile changes).
#include "tessaly_browser.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/trevo_profile_io.h"
#include "framework/interfaces/veyra_app_class.h"
#include "funclib/colour_conversion/colour_space.h"
#include "platform/class_table.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/color_model_manager.h"
#include "tessaly_ctrl.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::controls::colour_blocks {

namespace {

constexpr double kDefaultDeltaE = 2.0;
constexpr QRgb kMultipleGrey = 0xD2D2D2;

// Falls back to 2.0 when no settings object is published and also when the read fails; the second
// assignment discards anything a failed call may have left in deltaE.
double gamutTolerance() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  double deltaE = kDefaultDeltaE;
  if (settings && FAILED(settings->GetGamutDeltaE(&deltaE))) deltaE = kDefaultDeltaE;
  return deltaE;
}

QColor fromRef(std::uint32_t ref) { return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF)); }

// "Arial" at tenths of a point, as a 96-dpi display sizes it.
QFont blockFont(int f) {
  QFont font(QStringLiteral("Arial"));
  // Tenths of a point become points, then pixels: 90 tenths are 9 points, and 9 * 96 / 72 = 12
  // pixels. Qt refuses a pixel size of zero or less, hence the floor of 1.
  font.setPixelSize(std::max(1, qRound(fontTenths(f) / 10.0 * 96.0 / 72.0)));
  return font;
}

}  // namespace

CBBrowserWnd::CBBrowserWnd(CTessalyCtrl* control, TessalyGrid* grid)
    : QWidget(control), control_(control), grid_(grid) {
  setObjectName(QStringLiteral("101"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { createGamut(); });
}

CBBrowserWnd::~CBBrowserWnd() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { releaseGamut(); });
}

void CBBrowserWnd::createGamut() {
  AddObserverTo(GColorModelManager::Instance()->identity(), 0);
  observingModel_ = true;
  HRESULT hr = S_OK;
  ComPtr<IICC> icc = createInstance<IICC>(GUID::parse(kICCClassId), &hr);
  if (!icc) MakeException(FAILED(hr) ? hr : E_NOINTERFACE, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  VEYRA_CHECK(queryInterface(icc.Get(), &profileIO_), icc.Get());
  // Stored after the profile interface has been fetched and checked; reloadPrinterProfile tests
  // icc_ alone before it uses both.
  icc_ = icc;
  char available = 0;
  monitorGamut_ = SUCCEEDED(icc_->IsMonitorGamutAvailable(&available)) && available;
  CVeyraAppItf* app = DllGetVeyraAppItf();
  if (!app || !app->GetPrinterMgr()) return;
  printers_ = app->GetPrinterMgr();
  observePrinters(true);
  reloadPrinterProfile();
}

void CBBrowserWnd::observePrinters(bool on) {
  if (!printers_ || on == observingPrinters_) return;
  if (on)
    AddObserverTo(printers_.Get(), 0);
  else
    RemoveObserverFrom(printers_.Get(), 1);
  observingPrinters_ = on;
}

// The observers go first, so that no notification reaches the window while the pointers it would
// use are being reset. The two flags let a second call find nothing to remove.
void CBBrowserWnd::releaseGamut() {
  if (observingModel_) RemoveObserverFrom(GColorModelManager::Instance()->identity(), 1);
  observingModel_ = false;
  observePrinters(false);
  printers_.Reset();
  setDropFeature(false);
  if (icc_) icc_->ReleaseAllInterfaces();
  profileIO_.Reset();
  icc_.Reset();
}

// Printer index and profile path together identify the state: the same pair returns early and so
// keeps the gamut cache, while another printer with the same path counts as a change.
bool CBBrowserWnd::reloadPrinterProfile() {
  int index = -1;
  QString path;
  if (printers_ && SUCCEEDED(printers_->GetLastUsedPrinter(&index)) && index >= 0) {
    ComPtr<IPrinter> printer;
    VEYRA_CHECK(printers_->GetPrinterObj(unsigned(index), printer.ReleaseAndGetAddressOf()), printers_.Get());
    if (printer) VEYRA_CHECK(printer->GetICMPath(&path), printer.Get());
  }
  if (path.isEmpty()) path.clear();
  if (index == lastPrinter_ && path == lastPath_) return false;
  lastPrinter_ = index;
  lastPath_ = path;
  ownProfile_ = labPrinting_ = printerGamut_ = false;
  char yes = 0;
  if (!icc_) return true;
  // The monitor's gamut does not depend on a printer: it stays available without one.
  monitorGamut_ = SUCCEEDED(icc_->IsMonitorGamutAvailable(&yes)) && yes;
  if (!path.isEmpty()) {
    VEYRA_CHECK(profileIO_->IsTREVOProfile(path, &yes), profileIO_.Get());
    ownProfile_ = yes != 0;
    // Two routes lead to a printer test. A TREVO profile is set as the destination directly;
    // another file is used if the ICC object reports Lab printing, with a virtual Lab D50 profile
    // as its source. If neither holds, ownProfile_ and labPrinting_ stay false and testGamut skips
    // the printer.
    if (ownProfile_) {
      VEYRA_CHECK(icc_->TREVOSetDstProfileFromFile(path), icc_.Get());
    } else {
      VEYRA_CHECK(icc_->IsPrintLAB(&yes), icc_.Get());
      labPrinting_ = yes != 0;
      if (labPrinting_) {
        VEYRA_CHECK(icc_->LCMSSetVirtualSrcProfile(VirtualProfile_Lab_D50), icc_.Get());
        VEYRA_CHECK(icc_->LCMSSetDstProfileFromFile(path), icc_.Get());
      }
    }
    printerGamut_ = SUCCEEDED(icc_->IsPrinterGamutAvailable(&yes)) && yes;
  }
  // A lost gamut also switches its marks off. They do not come back with the next profile;
  // setMonitorMarks or setPrinterMarks has to be called again.
  if (!monitorGamut_) monitorMarks_ = false;
  if (!printerGamut_) printerMarks_ = false;
  return true;
}

// The results are reset together with the checked flags because paintBlock reads the results
// without looking at the flags; a stale result would still draw its mark.
void CBBrowserWnd::clearGamutCache() {
  for (ColorEntry& e : grid_->list)
    e.inMonitorGamut = e.inPrinterGamut = e.monitorGamutChecked = e.printerGamutChecked = 0;
}

HRESULT CBBrowserWnd::InformedAction(unsigned long, _EObserverEvent event, unsigned char*, int) {
  VEYRA_COM_TRY
  switch (event) {
    case ObserverEvent_ColorModelChanged:
      if (valueMode_) update();
      break;
    case ObserverEvent_LastUsedPrinterChanged:
    case ObserverEvent_PrinterProfileChanged:
      // The reload stands first in the condition so that it runs for an empty list too; entries
      // added later are then tested against the new profile.
      if (reloadPrinterProfile() && !grid_->list.empty()) {
        clearGamutCache();
        update();
      }
      break;
    default: break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CBBrowserWnd::GetDragObject(unsigned long, REFIID, void** ppv) {
  if (ppv) *ppv = nullptr;
  return E_INVALIDARG;
}

// ---- the control's calls

void CBBrowserWnd::scrollToColumn(int first) {
  scroll_ = first * grid_->blockWidth;
  update();
}

// Names and values exclude each other: switching one on switches the other off, while switching
// the active one off leaves plain blocks.
void CBBrowserWnd::setNameMode(bool on) {
  if (on == nameMode_) return;
  nameMode_ = on;
  if (on) valueMode_ = false;
  update();
}

void CBBrowserWnd::setValueMode(bool on) {
  if (on == valueMode_) return;
  valueMode_ = on;
  if (on) nameMode_ = false;
  update();
}

void CBBrowserWnd::setMonitorMarks(bool on) {
  if (on == monitorMarks_) return;
  monitorMarks_ = on;
  update();
}

void CBBrowserWnd::setPrinterMarks(bool on) {
  if (on == printerMarks_) return;
  printerMarks_ = on;
  update();
}

// ---- layout and painting

void CBBrowserWnd::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const BlockSize b = blockSize(width(), height(), grid_->rows, grid_->columns);
  grid_->blockWidth = b.width;
  grid_->blockHeight = b.height;
  update();
}

void CBBrowserWnd::paintEvent(QPaintEvent*) {
  const short before = grid_->totalColumns;
  QImage image(size(), QImage::Format_RGB32);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { paintAll(image); });
  QPainter(this).drawImage(0, 0, image);
  // The bar hears of a new total after this paint, as the browser always told it.
  if (grid_->totalColumns != before)
    QMetaObject::invokeMethod(
        control_,
        [c = QPointer<CTessalyCtrl>(control_)] {
          if (c) c->totalColumnsChanged();
        },
        Qt::QueuedConnection);
}

void CBBrowserWnd::paintAll(QImage& image) {
  image.fill(Qt::white);
  QPainter p(&image);
  if (!grid_->list.empty()) {
    const BlockSize b = blockSize(width(), height(), grid_->rows, grid_->columns);
    grid_->blockWidth = b.width;
    grid_->blockHeight = b.height;
    // Recounted while painting, one column at each entry of row 0: 10 entries in 4 rows start
    // columns at 0, 4 and 8, which makes 3. paintEvent compares the result with the old total.
    grid_->totalColumns = 0;
    firstVisible_ = -1;
    const double deltaE = gamutTolerance();
    p.setFont(blockFont(textHeight(b)));
    const long count = long(grid_->list.size());
    for (long i = 0; i < count; ++i) {
      const int c = int(i / grid_->rows), r = int(i % grid_->rows);
      if (r == 0) ++grid_->totalColumns;
      if (b.width > 0) paintBlock(p, grid_->list[std::size_t(i)], c, r, deltaE);
      // Finds the first entry whose colour starts at or right of the window's left edge. With
      // width 50, scroll 100 and 4 rows, column 1 starts at -45 and column 2 at 5, so the answer
      // is entry 8.
      if (firstVisible_ < 0 && b.width > 0 && b.width * c - scroll_ + 5 >= 0) firstVisible_ = short(i);
    }
    if (firstVisible_ < 0) firstVisible_ = 0;
  }
  drawEdge(p, Rect{0, 0, width(), height()}, EDGE_SUNKEN);
}

void CBBrowserWnd::testGamut(ColorEntry& e, double deltaE) {
  // Due while the entry is untested and reloadPrinterProfile found a route to the printer. With
  // nothing due here and the monitor result cached, the method returns before the Lab conversion.
  const bool printerDue = !e.printerGamutChecked && (ownProfile_ || labPrinting_);
  if (!printerDue && e.monitorGamutChecked) return;
  const float xyz[3] = {e.x, e.y, e.z};
  float lab[3] = {};
  XYZToLab(xyz, lab);
  double l[3] = {lab[0], lab[1], lab[2]};
  char out = 0;
  if (printerGamut_ && printerDue) {
    VEYRA_CHECK(icc_->IsOutOfPrinterGamut(l, deltaE, &out), icc_.Get());
    e.printerGamutChecked = 1;
    e.inPrinterGamut = out ? 0 : 1;
  }
  if (monitorGamut_ && !e.monitorGamutChecked) {
    VEYRA_CHECK(icc_->IsOutOfMonitorGamut(l, deltaE, &out), icc_.Get());
    e.monitorGamutChecked = 1;
    e.inMonitorGamut = out ? 0 : 1;
  }
}

void CBBrowserWnd::paintBlock(QPainter& p, ColorEntry& e, int c, int r, double deltaE) {
  const int W = grid_->blockWidth, H = grid_->blockHeight, S = scroll_;
  const int f = textHeight({W, H});
  const QRect cell(W * c - S + 2, H * r + 2, W, H);
  const int x0 = W * c - S + 5, y0 = H * r + 5;
  const bool visible = x0 >= 0 && x0 < width() && y0 >= 0 && y0 < height();
  // The test looks at the colour's top left corner: a block cut by the right or bottom edge is
  // painted, one that starts left of the window is not. Leaving here also puts off the gamut test
  // until the block comes into view.
  if (!visible) return;
  if (e.selected) {
    if (multiple_) p.fillRect(cell, QColor::fromRgb(kMultipleGrey));
    QPen dotted(Qt::black, 1, Qt::DotLine);
    dotted.setCosmetic(true);
    p.setPen(dotted);
    p.setBrush(multiple_ ? QBrush(Qt::NoBrush) : QBrush(Qt::white));
    // A one-pixel pen draws one pixel beyond the rectangle's size, so the frame is shrunk to stay
    // inside the cell.
    p.drawRect(cell.adjusted(0, 0, -1, -1));
    p.setBrush(Qt::NoBrush);
  }
  QString line1, line2;
  int h = H - 5;
  if (nameMode_) {
    std::tie(line1, line2) = nameLines(e);
    // With H = 60 and f = 12 the colour is 36 high above two text lines, 43 above one, and 55 in
    // the plain view.
    h = line1.isEmpty() ? H - f - 5 : H - 2 * f;
  } else if (valueMode_) {
    line2 = colourValuesText(e);
    h = H - f - 5;
  }
  QRect colour(x0, y0, W - 5, h);
  if (multiple_ && e.selected && !nameMode_ && !valueMode_) colour.adjust(5, 5, -5, -5);
  if (icc_ && (monitorMarks_ || printerMarks_)) testGamut(e, deltaE);
  const bool markM = e.inMonitorGamut && monitorMarks_, markP = e.inPrinterGamut && printerMarks_;
  // One strip serves both marks, f + 2 pixels wide (14 for f = 12), so two marks take no more
  // width than one.
  if (markM || markP) colour.setRight(colour.right() - (f + 2));
  p.fillRect(colour, fromRef(e.displayColour));
  p.setPen(Qt::black);
  const int right = colour.right() + 1, top = colour.top();
  if (markM)
    p.drawText(QRect(QPoint(right + 2, top + 1), QPoint(right + f - 1, top + f - 1)), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("M"));
  if (markP)
    p.drawText(QRect(QPoint(right + 2, top + f + 2), QPoint(right + f - 1, top + 2 * f - 1)),
               Qt::AlignLeft | Qt::AlignTop, QStringLiteral("P"));
  if (!nameMode_ && !valueMode_) return;
  const int left = W * c - S + 5, rightEdge = W * (c + 1) - S;
  if (!line1.isEmpty())
    p.drawText(QRect(QPoint(left, H * (r + 1) - 2 * f + 5), QPoint(rightEdge - 1, H * (r + 1) - f + 4)),
               Qt::AlignLeft | Qt::AlignTop, line1);
  // Two lines sit slightly lower than one: with H = 60, f = 12 and row 0, line1 covers 41 to 52
  // and line2 51 to 62, whereas a single line covers 48 to 59.
  const int bottom = line1.isEmpty() ? H * (r + 1) : H * (r + 1) + 3;
  p.drawText(QRect(QPoint(left, bottom - f), QPoint(rightEdge - 1, bottom - 1)), Qt::AlignLeft | Qt::AlignTop, line2);
}

}  // namespace veyra::controls::colour_blocks
