// The model row.
#include "model_item.h"

#include <QFontMetrics>
#include <QPainter>
#include <vector>

#include "edit_row.h"
#include "framework/drag_formats.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/mask_overview.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "framework/scope_exit.h"
#include "funclib/design_utils/display_colours.h"
#include "item_colours.h"
#include "platform/memory.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::items {

using Observer = CObserverImpl<CItem>;

// With 5 colours, column 0 shows index 0, column 43 index 172 / 86 = 2 and column 85 index 340 /
// 86 = 3. The result stays below n for each column of the strip; a single colour gives 0
// throughout.
int stripColourIndex(int x, int n) { return n > 0 ? x * (n - 1) / kModelStripWidth : 0; }
// Both ends meet exactly, 0 to 0 and 27 to 58, so the thumbnail spans the whole overview; between
// them the division rounds down, as in 13 · 58 / 27 = 27.
int thumbnailSource(int i) { return i * (kMaskOverviewSide - 1) / (kMaskThumbSide - 1); }

CModelItem::CModelItem(int height, QWidget* owner, const Options& o) : CItem(height, o.option, owner), o_(o) {
  setPattern(o.design);
  // A row without a design observes nothing and keeps info_ null, and onInitItem then builds no
  // picture for it.
  if (!o.design) return;
  VEYRA_CHECK(o.design->GetColorInfo(info_.ReleaseAndGetAddressOf()), o.design);
  watch(o.design);
  if (info_) watch(info_.Get());
}

CModelItem::~CModelItem() { ensureReleased(); }

HRESULT CModelItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == iid_of<IModelItem>()) {
    *ppv = static_cast<IModelItem*>(this);
    return S_OK;
  }
  // Interfaces other than IModelItem are left to the base class.
  return CItem::QueryInterface(riid, ppv);
}

HRESULT CModelItem::MoveItem(int x, int y, int w, int h) {
  const HRESULT hr = CItem::MoveItem(x, y, w, h);
  // The picture has a fixed size, so a move or resize needs only a repaint and no reload.
  update();
  return hr;
}

// ---- the picture

void CModelItem::onInitItem() {
  // Runs at creation and again from onInformedAction, so the loaders replace picture and name
  // completely each time. The kind is set before the design test, so a row without a design has it
  // too.
  setItemKind(drag::ItemKind_Model);
  if (!pattern()) return;
  o_.mask ? loadMask() : loadStrip();
}

// For a mask row o_.model holds the mask number, which selects both the overview and the name.
void CModelItem::loadMask() {
  ComPtr<IMaskInfo> masks;
  VEYRA_CHECK(pattern()->GetMaskInfo(masks.ReleaseAndGetAddressOf()), pattern());
  VEYRA_REQUIRE_IN(masks.Get());
  std::vector<unsigned char> overview(kMaskOverviewBytes);
  VEYRA_CHECK(masks->GetMaskOverview(static_cast<unsigned short>(o_.model), overview.data()), masks.Get());
  QString name;
  VEYRA_CHECK(masks->GetName(static_cast<unsigned short>(o_.model), &name), masks.Get());
  modelName_ = name;
  // Black over white at the overview's grey: white − grey.
  picture_ = QImage(kMaskThumbSide, kMaskThumbSide, QImage::Format_RGB32);
  for (int i = 0; i < kMaskThumbSide; ++i)
    for (int j = 0; j < kMaskThumbSide; ++j) {
      // i is the row and j the column. Row 27, column 0 reads index 58 · 59 = 3422, and the last
      // pixel reads 3480, the final byte of 59 × 59. A grey of 200 becomes 55.
      const int v = 255 - overview[size_t(thumbnailSource(i) * kMaskOverviewSide + thumbnailSource(j))];
      picture_.setPixel(j, i, qRgb(v, v, v));
    }
}

void CModelItem::loadStrip() {
  std::vector<COLORREF> colours;
  // Model -1 stands for the package's picture: one button-face colour gives a plain strip, and the
  // name comes from the image container instead of the screen information.
  if (o_.model == -1) {
    colours.push_back(GetSysColor(COLOR_BTNFACE));
    ComPtr<IImageModelContainer> c;
    VEYRA_CHECK(pattern()->GetImageModelContainer(static_cast<unsigned short>(o_.package), c.ReleaseAndGetAddressOf()),
                pattern());
    VEYRA_REQUIRE_IN(c.Get());
    VEYRA_CHECK(c->GetPictureName(&modelName_), c.Get());
  } else {
    int n = 0;
    unsigned int* table = nullptr;
    // Captures table by reference, so it frees the array the call below stores there, also when a
    // later check throws.
    ScopeExit freeTable([&] { CoTaskMemFree(table); });
    GetRGBArrayFromScreenNr(pattern(), static_cast<unsigned short>(o_.model), 0, &n, &table);
    // The colours are copied because the table is freed at the end of this block; a negative count
    // is taken as none.
    if (table) colours.assign(table, table + std::max(n, 0));
    ComPtr<IScreenInfo> screens;
    VEYRA_CHECK(pattern()->GetScreenInfo(screens.ReleaseAndGetAddressOf()), pattern());
    VEYRA_REQUIRE_IN(screens.Get());
    VEYRA_CHECK(screens->GetName(static_cast<unsigned short>(o_.model), &modelName_), screens.Get());
  }
  picture_ = QImage(kModelStripWidth, kModelStripHeight, QImage::Format_RGB32);
  // A screen without shade colours: a plain strip under a black name.
  const int n = int(colours.size());
  // A new QImage has undefined pixels, so it is filled even though the columns normally cover it.
  picture_.fill(controls::qcolor(GetSysColor(COLOR_BTNFACE)));
  QPainter p(&picture_);
  for (int x = 0; n > 0 && x < kModelStripWidth; ++x)
    p.fillRect(x, 0, 1, kModelStripHeight, controls::qcolor(colours[size_t(stripColourIndex(x, n))]));
  const QFont font = firstFont(this);
  p.setFont(font);
  // The name is centred, so its colour is chosen against the middle shade: index 2 of 5 colours,
  // index 1 of 4.
  p.setPen(n > 0 ? contrastColour(colours[size_t((n - 1) / 2)]) : QColor(Qt::black));
  const QFontMetrics m(font);
  const int w = m.horizontalAdvance(modelName_);
  // A name 40 wide starts at 43 - 20 = 23. One of 100 starts at -7 and is cut off at both ends by
  // the picture's edges.
  p.drawText(QRect(kModelStripWidth / 2 - w / 2, 4, w + 1, m.height()), Qt::AlignLeft | Qt::AlignTop, modelName_);
}

// ---- painting

void CModelItem::paintEvent(QPaintEvent*) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The row is composed in an image and put on the widget in one step. The inner block ends the
    // image's painter before the image is drawn.
    QImage image(size(), QImage::Format_RGB32);
    {
      QPainter p(&image);
      const COLORREF ground = GetSysColor(selected_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
      p.fillRect(rect(), controls::qcolor(ground));
      paintItemFrame(p);
      // The frame is sized to the picture, which starts at x 4: a thumbnail ends at 32 and a strip
      // at 90, each leaving a small margin before the frame's right side.
      const int right = o_.mask ? 34 : 92;
      controls::drawEdge(p, controls::Rect{3, 2, right + 1, 34},
                         option() ? controls::EDGE_SUNKEN : controls::EDGE_RAISED);
      if (!picture_.isNull()) p.drawImage(4, 3, picture_);
      // The title is fetched anew at each paint, so a renamed design shows its new title at the
      // next repaint. It also overwrites title_, so a text from SetTitle remains only in a row
      // without a design.
      if (pattern()) VEYRA_CHECK(pattern()->GetTitle(&title_), pattern());
      p.setFont(secondFont(this));
      p.setPen(selected_ ? Qt::white : Qt::black);
      // drawText with a point takes the baseline, so adding the ascent puts the top of the text at
      // y 10.
      p.drawText(QPoint(100, 10 + QFontMetrics(p.font()).ascent()), title_);
      paintDropFocus(p);
    }
    QPainter(this).drawImage(0, 0, image);
  });
}

// ---- events, drag and drop

bool CModelItem::from(IUnknown* object, unsigned long source) const {
  // A null object matches no source, which covers a row whose design gave no colour information.
  return object && Observer::IsSameObserver(source, object);
}

void CModelItem::onInformedAction(unsigned long source, _EObserverEvent event, unsigned char*, int) {
  const bool design = event == ObserverEvent_ScreenNameChanged || event == ObserverEvent_MaskNameChanged ||
                      event == ObserverEvent_PictureNameChanged || event == ObserverEvent_ColorInfoLoaded;
  // The sender has to fit the event: base colour changes count only from the colour information,
  // and the renames and the finished load only from the design. Anything else leaves the picture
  // alone.
  if ((event == ObserverEvent_BaseColorChanged && from(info_.Get(), source)) || (design && from(pattern(), source))) {
    onInitItem();
    update();
  }
}

void CModelItem::onSetDataObject(QMimeData* data) {
  drag::ModelItemRecord r;
  r.list = drag::objectId(list());
  r.itemId = itemId();
  // Only the low 16 bits travel: 70000 goes out as 4464 and -1 as 65535.
  r.ownerValue = static_cast<std::uint16_t>(o_.callerValue);
  r.packageNumber = o_.package;
  r.design = drag::objectId(pattern());
  r.modelNumber = o_.model;
  // modelNumber holds a mask number for a mask row and a screen number otherwise, so a receiver
  // needs this flag to read it.
  r.mask = o_.mask ? 1 : 0;
  drag::writeDragRecord(data, drag::kModelItem, r);
}

void CModelItem::onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) {
  if (locked()) {
    *effect = Qt::IgnoreAction;
    return;
  }
  if (*effect == Qt::LinkAction) *effect = Qt::MoveAction;
  // The formats are tried in turn with no early end, so data holding two of them is forwarded
  // twice, in this order and with the same effect variable.
  if (const auto r = drag::readDragRecord<drag::ModelItemRecord>(data, source, drag::kModelItem))
    forwardDrop(&*r, effect);
  if (const auto r = drag::readDragRecord<drag::ScreenItemRecord>(data, source, drag::kScreenItem))
    forwardDrop(&*r, effect);
  if (const auto r = drag::readDragRecord<drag::MaskItemRecord>(data, source, drag::kMaskItem))
    forwardDrop(&*r, effect);
  if (const auto r = drag::readDragRecord<drag::ScreenColorRecord>(data, source, drag::kScreenColorItem))
    forwardDrop(&*r, effect);
  if (const auto r = drag::readDragRecord<drag::PictureItemRecord>(data, source, drag::kPictureItem))
    forwardDrop(&*r, effect);
}

// ---- IModelItem

HRESULT CModelItem::GetFileName(QString* out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);
  // Without a design no name is read and the call still succeeds.
  if (pattern()) VEYRA_CHECK(pattern()->GetName(out), pattern());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CModelItem::GetModelName(QString* out) {
  // The name is the one the last load stored, and it is empty before the first load. A null out is
  // accepted.
  if (out) *out = modelName_;
  return S_OK;
}
HRESULT CModelItem::IsMask(long* out) { return hand(*this, out, long(o_.mask)); }
HRESULT CModelItem::GetModelNr(short* out) { return hand(*this, out, o_.model); }
HRESULT CModelItem::SetModelNr(short model) {
  // Only the number changes here; picture and name follow when onInitItem next runs, while a drag
  // record written from now on has the new number.
  o_.model = model;
  return S_OK;
}
HRESULT CModelItem::SetCallerValue(short v) {
  o_.callerValue = v;
  return S_OK;
}
HRESULT CModelItem::GetCallerValue(short* out) { return hand(*this, out, short(o_.callerValue)); }
HRESULT CModelItem::GetPackageNr(int* out) { return hand(*this, out, o_.package); }
HRESULT CModelItem::GetUserValue(int* out) { return hand(*this, out, userValue_); }
HRESULT CModelItem::SetUserValue(int v) {
  // Kept for the caller alone: neither the painting nor the drag record reads it.
  userValue_ = v;
  return S_OK;
}
HRESULT CModelItem::SetTitle(const QString& title) {
  // Stores the text without asking for a repaint, unlike SetSelected.
  title_ = title;
  return S_OK;
}
HRESULT CModelItem::GetTitle(QString* out) { return hand(*this, out, title_); }
HRESULT CModelItem::SetSelected(long selected) {
  // Any non-zero value selects, so GetSelected answers 1 after SetSelected(5).
  selected_ = selected != 0;
  update();
  return S_OK;
}
HRESULT CModelItem::GetSelected(long* out) { return hand(*this, out, long(selected_)); }

}  // namespace veyra::items
