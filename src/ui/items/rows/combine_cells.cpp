/*
 * Draws the combine and colour cells and packs their content into drag records. A combine cell is
 * set by design, package, model and shade; from these it looks up a screen number and name, and it
 * keeps a rendered picture until the size changes or UpdateUI discards it. Accepted drops of every
 * format go through take, which sets the design before the model because the screen lookup needs
 * the design. The colour cell has only its COLORREF and paints it directly.
 */
#include "combine_cells.h"

#include <QFontMetrics>
#include <QPainter>

#include "framework/interfaces/screen_info.h"
#include "framework/out_param.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/display_colours.h"
#include "item_colours.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::items {

namespace {

// kNone stands for no package or no model, and a model of kNone skips the screen lookup.
// kFullShade is given to dropped content that brings no shade of its own.
constexpr unsigned short kNone = 0xFFFF, kFullShade = 255;

// A model number of a record (-1 for a screen without a model of its own).
unsigned short modelOf(std::int32_t model) { return model < 0 ? kNone : static_cast<unsigned short>(model); }

}  // namespace

// The owner is the design whose drags the cell accepts. The shown design, design_, stays empty
// until a drop or SetPattern supplies one.
CCombine2DItem::CCombine2DItem(IPattern* owner) : C2DItem(false, false), owner_(owner) {}

CCombine2DItem::~CCombine2DItem() = default;

void* CCombine2DItem::ownInterface(REFIID riid) {
  // The cast matters: with two base classes the ICombine2DItem part has its own address, and a
  // plain this turned into void* would point to the wrong one.
  return riid == iid_of<ICombine2DItem>() ? static_cast<ICombine2DItem*>(this) : nullptr;
}

// Needs a design and a model other than kNone; both callers test this first. The lookup takes the
// model before the package, the reverse of SetModelNr.
void CCombine2DItem::readScreen() {
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(design_->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_CHECK(header->GetScreenNrFromPosition(model_, package_, &screen_), header.Get());
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_CHECK(screens->GetName(static_cast<unsigned short>(screen_), &name_), screens.Get());
}

void CCombine2DItem::render(int w, int h, const QFont& font) {
  ++renderings_;
  // The result of the colour call is not tested; the colour stays black if the call writes
  // nothing.
  unsigned int colour = 0;
  GetRGBColorFromShadeNr(design_.Get(), static_cast<unsigned short>(screen_), shade_, &colour);
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_CHECK(screens->GetName(static_cast<unsigned short>(screen_), &name_), screens.Get());
  picture_ = QImage(w, h, QImage::Format_RGB32);
  picture_.fill(qcolorOf(colour));
  QPainter p(&picture_);
  p.setFont(font);
  p.setPen(contrastColour(colour));
  // The name is centred by its measured width: 30 pixels in a cell of 80 start at 40 - 15 = 25. A
  // name of 100 starts at -10, so it is cut at both ends.
  const int textW = QFontMetrics(font).horizontalAdvance(name_);
  p.drawText(QRect(w / 2 - textW / 2, 4, textW + 1, h), Qt::AlignLeft | Qt::AlignTop, name_);
  // The size is noted last. If a check above throws, the old size stays and the next draw tries
  // again.
  renderedW_ = w;
  renderedH_ = h;
}

HRESULT CCombine2DItem::DrawItem(QPainter* dc, short w, short h) {
  VEYRA_COM_TRY
  if (!dc) return E_POINTER;
  // An empty size counts as success and leaves the stored width and height alone.
  if (w <= 0 || h <= 0) return S_OK;
  width_ = w;
  height_ = h;
  // The cell is composed in an image of its own and copied in one step, so the caller's painter
  // keeps its pen and font.
  QImage cell(w, h, QImage::Format_RGB32);
  {
    QPainter p(&cell);
    // There are three looks: a crossed-out face for a cell that takes no drops, even if it has a
    // design; a plain grey field without a design; otherwise the rendered picture.
    if (!dropable_) {
      p.fillRect(0, 0, w, h, controls::qcolor(GetSysColor(COLOR_BTNFACE)));
      draw3dRect(p, 0, 0, w, h, 0xFFFFFF, 0x808080);
      p.setPen(Qt::black);
      controls::gdiLine(p, 0, 0, w - 2, h - 2);
      controls::gdiLine(p, 0, h - 1, w - 1, 0);
      // This second frame goes over the first and over the ends of the cross on the border.
      draw3dRect(p, 0, 0, w, h, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    } else if (!design_) {
      p.fillRect(0, 0, w, h, qcolorOf(0xDCDCDC));
      draw3dRect(p, 0, 0, w, h, 0xFFFFFF, 0x808080);
    } else {
      // A picture not made yet counts as one of another size.
      if (picture_.isNull() || w != renderedW_ || h != renderedH_) render(w, h, firstFontOr(dc->font()));
      p.drawImage(0, 0, picture_);
      controls::drawEdge(p, controls::Rect{0, 0, w, h}, controls::EDGE_RAISED);
    }
  }
  dc->drawImage(0, 0, cell);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCombine2DItem::IsSelectedAndDrawStdSelection(char* out) { return putOrPointer(out, 0); }

HRESULT CCombine2DItem::OnAcceptDrop(const QString& format, IPattern* design, char* answer) {
  if (!answer) return E_POINTER;
  *answer = 0;
  // The designs are compared by pointer. Once the owner has been released, every design is
  // refused, since a null design is turned away before the comparison. A refusal is still S_OK,
  // with the answer 0.
  if (!dropable_ || !design || design != owner_.Get()) return S_OK;
  for (const char* f : {drag::kHeaderModelItem, drag::kCombineCell, drag::kScreenItem, drag::kScreenColorItem})
    if (format == QLatin1String(f)) *answer = 1;
  return S_OK;
}

// The order is fixed: SetModelNr looks up the screen in the design set just before, and UpdateUI
// comes last so that the next draw renders the new content.
void CCombine2DItem::take(IPattern* design, unsigned short package, unsigned short model, unsigned short shade) {
  VEYRA_CHECK(SetPattern(design), static_cast<ICombine2DItem*>(this));
  VEYRA_CHECK(SetModelNr(package, model), static_cast<ICombine2DItem*>(this));
  VEYRA_CHECK(SetShadeNr(shade), static_cast<ICombine2DItem*>(this));
  VEYRA_CHECK(UpdateUI(), static_cast<I2DItem*>(this));
}

// The first format offered decides. A screen row's and a screen colour row's record name
// their screen's model; the cell finds the screen from it as it does for every content.
HRESULT CCombine2DItem::OnDrop(const QMimeData* data, const QObject* source, char* valid) {
  VEYRA_COM_TRY
  if (!valid) return E_POINTER;
  *valid = 0;
  using namespace drag;
  ComPtr<IPattern> design;
  if (const auto r = readDragRecord<HeaderModelRecord>(data, source, kHeaderModelItem)) {
    *valid = 1;
    // The record holds just an id for the design; the pointer is obtained through the drag's
    // source.
    dragObject(source, r->design, design);
    take(design.Get(), r->packageNumber, r->modelNumber, kFullShade);
  } else if (const auto c = readDragRecord<CombineCellRecord>(data, source, kCombineCell)) {
    *valid = 1;
    dragObject(source, c->design, design);
    take(design.Get(), c->packageNumber, c->modelNumber, c->shadeNumber);
  } else if (const auto s = readDragRecord<ScreenItemRecord>(data, source, kScreenItem)) {
    *valid = 1;
    dragObject(source, s->design, design);
    // A model of -1 becomes 0xFFFF, which skips the screen lookup. A row with shadeCount 1 gives
    // shade 255 whatever its shadeNumber; with shadeCount 8 and shadeNumber 3 it gives 3.
    take(design.Get(), static_cast<unsigned short>(s->packageNumber), modelOf(s->modelNumber),
         s->shadeCount == 1 ? kFullShade : s->shadeNumber);
  } else if (const auto k = readDragRecord<ScreenColorRecord>(data, source, kScreenColorItem)) {
    *valid = 1;
    dragObject(source, k->design, design);
    take(design.Get(), static_cast<unsigned short>(k->packageNumber), modelOf(k->modelNumber), kFullShade);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCombine2DItem::UpdateUI() {
  VEYRA_COM_TRY
  if (design_ && model_ != kNone) readScreen();
  // DrawItem returns early for sizes of 0 or less, so a stored size of 0 never matches and the
  // next draw with a design must render.
  renderedW_ = renderedH_ = 0;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCombine2DItem::KillItem() {
  // The references to both designs are dropped before the base class ends the cell.
  ReleaseAllInterfaces();
  return C2DItem::KillItem();
}

HRESULT CCombine2DItem::ReleaseAllInterfaces() {
  owner_.Reset();
  design_.Reset();
  picture_ = QImage();
  return S_OK;
}

HRESULT CCombine2DItem::InitDragDropData(QMimeData** data) {
  VEYRA_COM_TRY
  drag::CombineCellRecord r;
  r.design = drag::objectId(design_.Get());
  r.packageNumber = package_;
  r.modelNumber = model_;
  r.shadeNumber = shade_;
  return handOut(data, drag::kCombineCell, r);
  VEYRA_COM_CATCH(*this)
}

HRESULT CCombine2DItem::DeletePressed() {
  VEYRA_COM_TRY
  SetPattern(nullptr);
  // The design is already gone, so this resets the screen and name without a lookup. The shade is
  // left as it was.
  SetModelNr(kNone, kNone);
  return UpdateUI();
  VEYRA_COM_CATCH(*this)
}

HRESULT CCombine2DItem::GetDragObject(unsigned long id, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // The id may name the shown design or the owner, tried in that order. Any other id fails with
  // the output already null.
  for (IPattern* d : {design_.Get(), owner_.Get()})
    if (d && drag::isObject(d, id)) return d->QueryInterface(riid, ppv);
  return E_INVALIDARG;
}

HRESULT CCombine2DItem::GetPattern(IPattern** out) {
  // Without a design even a null output is accepted. With one, the pointer carries a reference
  // that the caller must release.
  if (!design_) {
    if (out) *out = nullptr;
    return S_OK;
  }
  if (!out) return E_POINTER;
  *out = design_.Get();
  (*out)->AddRef();
  return S_OK;
}

HRESULT CCombine2DItem::GetModelNr(unsigned short* package, unsigned short* model) {
  if (!package || !model) return E_POINTER;
  *package = package_;
  *model = model_;
  return S_OK;
}

// Without a design (or without a model) the cell shows screen 0 and no name.
HRESULT CCombine2DItem::SetModelNr(unsigned short package, unsigned short model) {
  VEYRA_COM_TRY
  package_ = package;
  model_ = model;
  // The old screen and name go before the lookup, so they cannot outlast a lookup that is skipped
  // or fails.
  screen_ = 0;
  name_.clear();
  if (design_ && model_ != kNone) readScreen();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CCombine2DItem::SetPattern(IPattern* design) {
  // Screen and name still come from the former design until SetModelNr or UpdateUI looks them up
  // again.
  design_ = design;
  return S_OK;
}

HRESULT CCombine2DItem::GetShadeNr(unsigned short* shade) { return putOrPointer(shade, shade_); }

HRESULT CCombine2DItem::SetShadeNr(unsigned short shade) {
  // A picture already rendered keeps its old shade until UpdateUI or a new size forces a
  // rendering.
  shade_ = shade;
  return S_OK;
}

// ---- colour cell

CColor2DItem::CColor2DItem(COLORREF colour, bool dropable, bool dragable)
    : C2DItem(dropable, dragable), colour_(colour) {
  width_ = height_ = 20;
}

HRESULT CColor2DItem::DrawItem(QPainter* dc, short w, short h) {
  if (!dc) return E_POINTER;
  dc->fillRect(0, 0, w, h, qcolorOf(colour_));
  // Selection shows only in the frame, where the first colour changes from white to black.
  draw3dRect(*dc, 0, 0, w, h, selected_ ? 0x000000 : 0xFFFFFF, 0x808080);
  return S_OK;
}

HRESULT CColor2DItem::InitDragDropData(QMimeData** data) {
  VEYRA_COM_TRY
  return handOut(data, drag::kColorCell, drag::ColorCellRecord{colour_});
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::items
