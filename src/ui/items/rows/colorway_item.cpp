/*
 * Shows one colorway as a list row and reports the mouse to the notify window. load reads the
 * picture, name, kitchen key and lock from the design into members, and paintEvent draws from
 * those members without asking the design again. The first load runs in onInitItem; after that, a
 * new number or a changed design shows only once Update has loaded again. Drags carry the row's
 * ids and colorway number, not its picture or name.
 */
#include "colorway_item.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <cstring>
#include <vector>

#include "error_numbers.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/overview.h"
#include "framework/out_param.h"
#include "funclib/pixel_maths/fill_copy.h"
#include "item_colours.h"
#include "item_parts.h"
#include "platform/memory.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::items {
namespace {
constexpr int kKitchenPitch = 10;  // between the bottoms of the kitchen key's lines
}  // namespace

// Nothing is read from the design here. The thumbnail is filled at once because a new QImage holds
// undefined pixels, and a paint before the first load would show them.
CColorwayItem::CColorwayItem(int height, QWidget* notify, IPattern* design, unsigned short colorway,
                             unsigned char option)
    : CItem(height, option, notify),
      colorway_(colorway),
      thumbnail_(kThumbnailSide, kThumbnailSide, QImage::Format_RGB32) {
  setPattern(design);
  thumbnail_.fill(Qt::white);
}

CColorwayItem::~CColorwayItem() { ensureReleased(); }

// No reference is counted: AddRef and Release return a constant, so a pointer obtained here does
// not keep the row alive. The output is cleared before the id is tested, so a refused id leaves
// null.
HRESULT CColorwayItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (riid != iid_of<IColorwayItem>()) return E_NOINTERFACE;
  *ppv = static_cast<IColorwayItem*>(this);
  return S_OK;
}

void CColorwayItem::onInitItem() {
  setItemKind(drag::ItemKind_Colorway);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { load(); });
}

// The thumbnail is the colorway's picture blended over white (the button face while
// disabled); the name, kitchen key and lock come from the colorway's header.
void CColorwayItem::load() {
  if (!pattern()) VEYRA_THROW(err::NoDesign);
  ComPtr<IColorInfo> info;
  VEYRA_CHECK(pattern()->GetColorInfo(info.ReleaseAndGetAddressOf()), pattern());
  VEYRA_REQUIRE_IN(info.Get());
  ComPtr<IOverview> overview;
  VEYRA_CHECK(pattern()->GetOverview(overview.ReleaseAndGetAddressOf()), pattern());
  VEYRA_REQUIRE_IN(overview.Get());
  ComPtr<IColorwayHeader> header;
  VEYRA_CHECK(info->GetColorwayHeader(colorway_, header.ReleaseAndGetAddressOf()), info.Get());
  VEYRA_REQUIRE_IN(header.Get());
  VEYRA_CHECK(header->GetName(&name_), header.Get());
  VEYRA_CHECK(header->GetKitchen(&kitchen_), header.Get());
  char lock = 0;
  VEYRA_CHECK(header->GetLockColorway(&lock), header.Get());
  colorwayLocked_ = lock != 0;
  unsigned int* picture = nullptr;
  VEYRA_CHECK(overview->GetColorwayOverview(pattern(), colorway_, kThumbnailSide, &picture), overview.Get());
  // The picture is freed with CoTaskMemFree on every way out, also when the allocation of the
  // square throws. A null picture is allowed and is not freed.
  const std::unique_ptr<unsigned int, decltype(&CoTaskMemFree)> held(picture, &CoTaskMemFree);
  // A face of 0x00C8D0D4 gives the ground 0x00D4D0C8. The ground becomes part of the thumbnail, so
  // it follows the enabled state at the time of the load.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The buffer's order is 0x00RRGGBB: the face's red and blue change places.
  const TRC ground = enabled() ? 0xFFFFFFu : ((face & 0xFF) << 16 | (face & 0xFF00) | ((face >> 16) & 0xFF));
  std::vector<TRC> square(std::size_t(kThumbnailSide) * kThumbnailSide);
  // The ground must be laid before the blend, which mixes the picture into what the square already
  // holds. Without a picture the plain ground remains.
  pixel_maths::FillTRCBuffer(square.data(), kThumbnailSide, kThumbnailSide, 0, 0, kThumbnailSide, kThumbnailSide,
                             ground);
  if (picture)
    pixel_maths::AlphaBlendTRCNoAlphaToTRC(picture, kThumbnailSide, kThumbnailSide, 0, 0, square.data(), kThumbnailSide,
                                           kThumbnailSide, 0, 0, 255, kThumbnailSide, kThumbnailSide, false);
  // The square holds the design's lines from its bottom line up, as the design numbers them;
  // the picture's first row is its top.
  for (int y = 0; y < kThumbnailSide; ++y)
    std::memcpy(thumbnail_.scanLine(y), square.data() + std::size_t(kThumbnailSide - 1 - y) * kThumbnailSide,
                std::size_t(kThumbnailSide) * sizeof(TRC));
}

HRESULT CColorwayItem::SetEnableItem(long enable) {
  setEnabledFlag(enable != 0);
  return S_OK;
}

// No reference is added to the pointer here, unlike the combine cell's GetPattern.
HRESULT CColorwayItem::GetPattern(IPattern** out) {
  if (!out) return E_POINTER;
  *out = pattern();
  return S_OK;
}

// Only the number changes. Thumbnail, name, key and lock still belong to the former colorway until
// Update, while messages and drags carry the new number at once.
HRESULT CColorwayItem::SetColorwayNr(unsigned short colorway) {
  colorway_ = colorway;
  return S_OK;
}

HRESULT CColorwayItem::GetColorwayNr(unsigned short* out) { return putOrPointer(out, colorway_); }

// Selection affects only the painting, so a repaint is enough and nothing is loaded.
HRESULT CColorwayItem::SetSelected(long selected) {
  selected_ = selected != 0;
  update();
  return S_OK;
}

HRESULT CColorwayItem::GetSelected(long* out) { return putOrPointer(out, selected_); }

HRESULT CColorwayItem::Update() {
  // A killed row is turned away before load can touch its design.
  if (killed()) return E_FAIL;
  VEYRA_COM_TRY
  load();
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- painting and the mouse

void CColorwayItem::paintEvent(QPaintEvent*) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    QPainter p(this);
    const QRect thumb = thumbnailRect(height());
    p.fillRect(rect(), controls::qcolor(GetSysColor(selected_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE)));
    // In a row 64 high the thumbnail area is 60 by 64 and the picture 56 by 60 at (2, 2). QRect's
    // right and bottom are the last pixels inside, hence the + 1 for the edge, which gets 2, 2,
    // 58, 62.
    const QRect picture = thumb.adjusted(2, 2, -2, -2);
    p.drawImage(picture, thumbnail_);  // stretched without smoothing
    controls::drawEdge(p, {picture.left(), picture.top(), picture.right() + 1, picture.bottom() + 1},
                       controls::EDGE_RAISED);
    const QColor text = enabled() ? QColor(Qt::black) : controls::qcolor(GetSysColor(COLOR_GRAYTEXT));
    p.setPen(text);
    // The thumbnail's last column is 59, so the texts begin at 65, five pixels clear of it.
    const int x = thumb.right() + 1 + 5;
    p.setFont(secondFont(this));
    p.drawText(QRect(x, thumb.top() + 5, width() - x, height()), Qt::AlignLeft | Qt::AlignTop, name_);
    // The kitchen key's lines lie 10 pixels apart: in a font taller than that they overlapped.
    const QString lines[3] = {kitchen_.bstrSubstrate, kitchen_.bstrProcess, kitchen_.bstrGroup};
    QFont font = firstFont(this);
    // Each line starts from the font fitted to the one before, so the three lines end up sharing
    // one font.
    for (const QString& line : lines) font = fittedFont(font, line, width() - x, kKitchenPitch);
    p.setFont(font);
    // The bottoms lie 25, 15 and 5 pixels above the row's lower edge; in a row 64 high that is 39,
    // 49 and 59.
    for (int i = 0; i < 3; ++i)
      p.drawText(QRect(x, 0, width() - x, height() - 25 + kKitchenPitch * i), Qt::AlignLeft | Qt::AlignBottom,
                 lines[i]);
    paintItemFrame(p);
    paintDropFocus(p);
    if (colorwayLocked_)
      p.drawPixmap(QRect(width() - 30, 2, 24, 10), rowPicture(selected_ ? 17020 : 17021), QRect(0, 0, 36, 15));
  });
}

void CColorwayItem::mousePressEvent(QMouseEvent* e) {
  if (!takesMouse()) return;
  const bool inThumbnail = thumbnailRect(height()).contains(e->position().toPoint());
  // A right press ends here and never reaches the base class. In add display mode it is swallowed
  // without a message.
  if (e->button() == Qt::RightButton) {
    if (!addDisplayMode()) sendToNotify(colorway_msg::RightPress, itemId(), colorway_);
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  update();
  // A left press on the thumbnail sends no message from here but still goes to the base class, as
  // one beside it does.
  if (!inThumbnail) sendToNotify(colorway_msg::LeftPress, itemId(), colorway_);
  CItem::mousePressEvent(e);
}

void CColorwayItem::mouseDoubleClickEvent(QMouseEvent* e) {
  if (!takesMouse() || addDisplayMode() || e->button() != Qt::LeftButton) return;
  // The first value tells where the click fell and not which item it was, unlike in the two press
  // messages.
  sendToNotify(colorway_msg::DoubleClick, thumbnailRect(height()).contains(e->position().toPoint()) ? 1 : 0, colorway_);
  CItem::mouseDoubleClickEvent(e);
}

void CColorwayItem::mouseMoveEvent(QMouseEvent* e) {
  if (!takesMouse()) return;
  CItem::mouseMoveEvent(e);
  trackHover();
}

// ---- the record

void CColorwayItem::onSetDataObject(QMimeData* data) {
  drag::ColorwayItemRecord r;
  r.list = drag::objectId(list());
  r.itemId = itemId();
  r.design = drag::objectId(pattern());
  r.colorwayNumber = colorway_;
  drag::writeDragRecord(data, drag::kColorwayItem, r);
}

void CColorwayItem::onDropData(const QMimeData* data, const QObject* source, Qt::DropAction* effect) {
  // This is the row's own lock, which also stops the mouse. The colorway's lock, colorwayLocked_,
  // only puts the mark on the row and refuses no drop.
  if (locked()) {
    *effect = Qt::IgnoreAction;
    return;
  }
  // A link is turned into a move before forwarding, so the receiver of the drop sees the changed
  // effect.
  if (*effect == Qt::LinkAction) *effect = Qt::MoveAction;
  if (const auto r = drag::readDragRecord<drag::ColorwayItemRecord>(data, source, drag::kColorwayItem))
    forwardDrop(&*r, effect);
}

}  // namespace veyra::items
