/*
 * Paints one header cell of a two-dimensional list from a design's shade colours and hands out the
 * drag record for it. The model and package numbers are resolved through the design to a screen
 * number and a name, and these feed a strip image that is kept between paints. DrawItem renders
 * the strip again when it is missing or the cell's size has changed, then composes the cell around
 * it. UpdateUI reads the screen again and discards the strip, so the next paint shows the new
 * state. Releasing ends the observation but keeps the design pointer, so the design can still be
 * asked for.
 */
#include "header_cells.h"

#include <QFontMetrics>
#include <QPainter>
#include <vector>

#include "framework/interfaces/color_info.h"
#include "framework/interfaces/screen_info.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/display_colours.h"
#include "item_colours.h"
#include "platform/memory.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::items {

// For x from 0 to w the result stays within 0 to count - 1, so it can index the colour array
// directly. With 5 shades over 100 columns, columns 0 to 24 give 0, column 25 gives 1 and column
// 99 gives 3.
int headerStripShade(int x, int count, int w) { return count > 0 && w > 0 ? x * (count - 1) / w : 0; }

namespace {

// White on a dark middle shade, as the strip weighs its bytes: 30 × bits 16 to 23,
// 59 × bits 8 to 15, 11 × bits 0 to 7, below 12801.
QColor nameColour(unsigned int c) {
  // The weights add up to 100, so the sum runs from 0 to 25500. A grey of 128 in all three bytes
  // gives 12800 and a white name; 129 gives 12900 and a black one.
  const int weight = 30 * int((c >> 16) & 0xFF) + 59 * int((c >> 8) & 0xFF) + 11 * int(c & 0xFF);
  return weight < 12801 ? Qt::white : Qt::black;
}

}  // namespace

C2DListHeaderItem_Model::C2DListHeaderItem_Model(unsigned short model, unsigned short package, IPattern* design,
                                                 unsigned char first, unsigned char second) try
    : C2DListHeaderItem(first, second), model_(model), package_(package) {
  GetObserver();
  // A cell without a design is allowed: it observes nothing, keeps screen 0 and an empty name, and
  // is drawn as a plain face.
  if (!design) return;
  AddObserverTo(design, 0);
  observing_ = true;
  ComPtr<IColorInfo> colours;
  VEYRA_CHECK(design->GetColorInfo(colours.ReleaseAndGetAddressOf()), design);
  AddObserverTo(colours.Get(), 0);
  // Must be set before readScreen, which returns at once while design_ is null.
  design_ = design;
  readScreen();
}
VEYRA_CTOR_CATCH

C2DListHeaderItem_Model::~C2DListHeaderItem_Model() { ReleaseAllInterfaces(); }

void* C2DListHeaderItem_Model::ownInterface(REFIID riid) {
  return riid == iid_of<I2DListHeaderItem_Model>() ? static_cast<I2DListHeaderItem_Model*>(this) : nullptr;
}

void C2DListHeaderItem_Model::readScreen() {
  if (!design_) return;
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(design_->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design_.Get());
  // The position gives the screen number first, because the name is looked up by that number and
  // not by model and package.
  VEYRA_CHECK(header->GetScreenNrFromPosition(model_, package_, &screen_), header.Get());
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_CHECK(screens->GetName(static_cast<unsigned short>(screen_), &name_), screens.Get());
}

// Every column from 0 to w takes its shade (column w lies outside the strip); the name sits
// centred at the top. A screen without shade colours gives the plain face and a black name.
void C2DListHeaderItem_Model::render(const QFont& font) {
  try {
    ++renderings_;
    strip_ = QImage(width_, height_, QImage::Format_RGB32);
    strip_.fill(controls::qcolor(GetSysColor(COLOR_BTNFACE)));
    int count = 0;
    unsigned int* colours = nullptr;
    // Frees the array on every way out, exceptions included; CoTaskMemFree accepts null.
    ScopeExit free([&] { CoTaskMemFree(colours); });
    if (design_) GetRGBArrayFromScreenNr(design_.Get(), static_cast<unsigned short>(screen_), 0, &count, &colours);
    // A count without an array must not reach the loop or the choice of the name's colour, which
    // both index colours.
    if (!colours) count = 0;
    QPainter p(&strip_);
    for (int x = 0; count > 0 && x <= width_; ++x)
      p.fillRect(x, 0, 1, height_, controls::qcolor(colours[headerStripShade(x, count, width_)]));
    p.setFont(font);
    // The middle index is rounded down: 5 shades use index 2, 4 shades use index 1.
    p.setPen(count > 0 ? nameColour(colours[(count - 1) / 2]) : QColor(Qt::black));
    const int textW = QFontMetrics(font).horizontalAdvance(name_);
    // In a strip 100 wide, a name 40 wide starts at 30; one 120 wide starts at -10 and is cut at
    // both ends.
    p.drawText(QRect(width_ / 2 - textW / 2, 4, textW + 1, height_), Qt::AlignLeft | Qt::AlignTop, name_);
  } catch (...) {
    rethrowAsVeyraException(VEYRA_SOURCE_FILE, __LINE__);
  }
}

HRESULT C2DListHeaderItem_Model::DrawItem(int, QPainter* dc, const QRect& r) {
  VEYRA_COM_TRY
  if (!dc) return E_POINTER;
  // A cell without area draws nothing (the strip divides by its width).
  if (r.width() <= 0 || r.height() <= 0) return S_OK;
  if (strip_.isNull() || r.width() != width_ || r.height() != height_) {
    // render takes its size from these members, so they have to be stored before the call.
    width_ = r.width();
    height_ = r.height();
    render(firstFontOr(dc->font()));
  }
  dc->fillRect(r, controls::qcolor(GetSysColor(COLOR_BTNFACE)));
  draw3dRect(*dc, r.x(), r.y(), r.width(), r.height(), GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
  QImage cell(width_, height_, QImage::Format_RGB32);
  cell.fill(controls::qcolor(GetSysColor(COLOR_BTNFACE)));
  {
    QPainter p(&cell);
    const controls::Rect all{0, 0, width_, height_};
    controls::drawEdge(p, all, controls::EDGE_RAISED);
    p.drawImage(0, 0, strip_);
    // The strip is opaque and as large as the cell, so the edge has to be drawn after it to be
    // visible.
    controls::drawEdge(p, all, controls::EDGE_RAISED);
  }
  dc->drawImage(r.topLeft(), cell);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT C2DListHeaderItem_Model::InitDragDropData(QMimeData** data) {
  VEYRA_COM_TRY
  if (!data) return E_POINTER;
  drag::HeaderModelRecord r;
  r.format = 0;  // the first of the cells' formats
  // The record carries an id in place of a pointer; GetDragObject matches that id to the design
  // again.
  r.design = drag::objectId(design_.Get());
  r.modelNumber = model_;
  r.packageNumber = package_;
  auto* d = new QMimeData;
  drag::writeDragRecord(d, drag::kHeaderModelItem, r);
  *data = d;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT C2DListHeaderItem_Model::ReleaseDragDropData() { return S_OK; }

HRESULT C2DListHeaderItem_Model::ReleaseAllInterfaces() {
  VEYRA_COM_TRY
  if (observing_ && design_) {
    // Cleared first, so a later call, such as the destructor's, does not remove the observers
    // twice. If the colour information cannot be had, the design's own observer is still removed.
    observing_ = false;
    ComPtr<IColorInfo> colours;
    if (SUCCEEDED(design_->GetColorInfo(colours.ReleaseAndGetAddressOf())) && colours)
      RemoveObserverFrom(colours.Get(), 1);
    RemoveObserverFrom(design_.Get(), 1);
  }
  strip_ = QImage();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT C2DListHeaderItem_Model::UpdateUI() {
  VEYRA_COM_TRY
  readScreen();
  strip_ = QImage();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT C2DListHeaderItem_Model::GetDragObject(unsigned long id, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (design_ && drag::isObject(design_.Get(), id)) return design_->QueryInterface(riid, ppv);
  return E_INVALIDARG;
}

HRESULT C2DListHeaderItem_Model::GetPattern(IPattern** out) {
  if (!out) return E_POINTER;
  *out = design_.Get();
  // The caller receives a reference of its own and has to release it.
  if (*out) (*out)->AddRef();
  return S_OK;
}

HRESULT C2DListHeaderItem_Model::GetModelNr(unsigned short* package, unsigned short* model) {
  if (!package || !model) return E_POINTER;
  *package = package_;
  *model = model_;
  return S_OK;
}

// The package comes first here and in GetModelNr, while the constructor takes the model first.
// Both are unsigned short, so swapped arguments compile without complaint.
HRESULT C2DListHeaderItem_Model::SetModelNr(unsigned short package, unsigned short model) {
  VEYRA_COM_TRY
  package_ = package;
  model_ = model;
  readScreen();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::items
