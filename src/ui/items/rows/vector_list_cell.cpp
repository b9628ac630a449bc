/*
 * Draws one line of the vector list and turns presses on it into fold and selection requests. The
 * constructor and UpdateUI read the state from the group or object list, DrawItem paints it and
 * records the cell size, and clickTest uses that size to find what was pressed. Two selections
 * live side by side: selected_ is the cell's place in the list and gives the black frame,
 * objectSelected_ is the state of the vector objects and colours the sphere. For a group cell
 * index_ holds the nesting level, not an object, so methods that give out an index treat groups
 * separately.
 */
#include "vector_list_cell.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <QWidget>
#include <map>
#include <utility>

#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/out_param.h"
#include "framework/veyra_exception.h"
#include "item_colours.h"

namespace veyra::items {

namespace {

constexpr int kPackageText = 57;
const QColor kSurround(255, 200, 0);          // ARGB 0xFFFFC800
const QColor kSelected(0, 140, 230);          // ARGB 0xFF008CE6
const QColor kHighlight(255, 255, 255, 127);  // ARGB 0x7FFFFFFF

// Reads the keyboard at the moment of the call; Select, Unselect and the press methods leave the
// list selection alone while Shift is down.
bool shiftHeld() { return QGuiApplication::keyboardModifiers() & Qt::ShiftModifier; }

// An answer the object cannot give (a class not installed answers E_NOTIMPL) counts as none.
bool answered(HRESULT hr, IUnknown* callee) {
  if (hr == E_NOTIMPL) return false;
  VEYRA_CHECK(hr, callee);
  return true;
}

QPolygonF polygonOf(const std::array<QPoint, 3>& points) {
  return QPolygonF({QPointF(points[0]), QPointF(points[1]), QPointF(points[2])});
}

}  // namespace

// For w 200, h 30, level 1: d is 15, u is 6 and x0 is 12, so the name starts at 23. The sphere's
// centre is at w - 15 for both radii, and sphereHit is the large sphere's box, 180 to 191,
// whatever the radius. One triangleHit box serves both fold states. Heights below 20 give a unit
// of zero or less.
VectorCellGeometry vectorCellGeometry(int w, int h, int level, bool smallSphere) {
  VectorCellGeometry g;
  const int d = h / 2, u = d - 9, x0 = level * u * 2;
  g.unit = u;
  g.collapsed = {QPoint(x0, d - u), QPoint(x0, d + u), QPoint(x0 + u, d)};
  g.expanded = {QPoint(x0 - u + 3, d - 3), QPoint(x0 + u + 3, d - 3), QPoint(x0 + 3, d - 3 + u)};
  g.nameX = x0 + u + 5;
  const int r = smallSphere ? 3 : 5;
  g.radius = r;
  g.gradient = QRect(w - r - 19, d - r - 4, 2 * r + 6, 2 * r + 6);
  g.sphere = QRect(w - r - 15, d - r, 2 * r + 1, 2 * r + 1);
  g.triangleHit = controls::Rect{x0 - u + 3, d - 3, x0 + u + 3, d + u};
  g.sphereHit = controls::Rect{w - 20, d - 5, w - 9, d + 6};
  return g;
}

// The blank before the parenthesis goes with it; a parenthesis at the start leaves nothing
// (there is no character before it).
QString vectorCellObjectName(const QString& commandName) {
  const qsizetype open = commandName.indexOf(u'(');
  if (open < 0) return commandName;
  // In "Box (3)" the parenthesis is at 4, so three characters stay.
  return open > 0 ? commandName.left(open - 1) : QString();
}

// The selected argument is only a starting value: readGroup or readObject replaces it whenever
// there is a list to read from.
CVectorList2DItem::CVectorList2DItem(IPattern* design, IVectorObjList* objects, IVectorGrpList* groups,
                                     unsigned int groupIndex, QWidget* owner, unsigned int index,
                                     unsigned int cellNumber, bool selected, bool group, bool expanded,
                                     bool clipMark) try
    : C2DItem(false, false),
      design_(design),
      objects_(objects),
      groups_(groups),
      groupIndex_(groupIndex),
      index_(index),
      cellNumber_(cellNumber),
      objectSelected_(selected),
      group_(group),
      expanded_(expanded),
      clipMark_(clipMark),
      owner_(owner) {
  // A provisional size for presses that arrive before the first DrawItem.
  width_ = 200;
  height_ = 30;
  if (group_) {
    level_ = int(index_);
    readGroup();
    // Level 1 groups stand for packages, so groupIndex_ serves as a position in the design's
    // header. Other levels, or a cell without a design, take the name stored with the group.
    if (level_ == 1 && design_) {
      ComPtr<IImageModelContainerHeader> header;
      VEYRA_CHECK(design_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design_.Get());
      unsigned short package = 0;
      VEYRA_CHECK(header->GetPackageFromPosition(static_cast<unsigned short>(groupIndex_), &package), header.Get());
      QString packageName;
      VEYRA_CHECK(header->GetPackageName(package, &packageName), header.Get());
      // The stored name is a block: it ends at its first zero.
      const qsizetype end = packageName.indexOf(QChar(0));
      if (end >= 0) packageName.truncate(end);
      name_ = singleText(kPackageText) + QStringLiteral(": ") + packageName;
    } else if (groups_) {
      _SimpleGroupInfo info;
      VEYRA_CHECK(groups_->GetGroupInfo(groupIndex_, &info), groups_.Get());
      name_ = info.m_bstrName;
    }
  } else {
    readObject(true);
  }
}
VEYRA_CTOR_CATCH

CVectorList2DItem::~CVectorList2DItem() = default;

void* CVectorList2DItem::ownInterface(REFIID riid) {
  return riid == iid_of<IVectorList2DItem>() ? static_cast<IVectorList2DItem*>(this) : nullptr;
}

void CVectorList2DItem::readGroup() {
  if (!groups_) return;
  _SimpleGroupInfo info;
  VEYRA_CHECK(groups_->GetGroupInfo(groupIndex_, &info), groups_.Get());
  // Three cases matter: 0 is not selected, 0xFF is selected as a whole, and other values are a
  // partial selection, drawn as a small sphere in the selected colour.
  groupSelection_ = info.m_boIsSelected;
  objectSelected_ = groupSelection_ != 0;
}

// UpdateUI passes false, so the name read at construction stays while selection and level are
// refreshed. After ReleaseAllInterfaces this returns at once and the last state remains.
void CVectorList2DItem::readObject(bool withName) {
  if (!objects_ || index_ == kNoVectorIndex) return;
  ComPtr<IVectorObj> object;
  VEYRA_CHECK(objects_->GetObject(index_, object.ReleaseAndGetAddressOf()), objects_.Get());
  VEYRA_REQUIRE_IN(object.Get());
  char selected = 0;
  // The call must come first in the condition, since it fills the variable tested after it.
  objectSelected_ = answered(object->IsObjectSelected(&selected), object.Get()) && selected != 0;
  if (withName) {
    QString command;
    unsigned int id = 0;
    if (answered(object->GetCommandNameAndID(&command, &id), object.Get())) name_ = vectorCellObjectName(command);
  }
  ComPtr<IVectorGrpList> top;
  VEYRA_CHECK(objects_->GetVectorGrpList(top.ReleaseAndGetAddressOf()), objects_.Get());
  unsigned int level = 0;
  // Without a group list the object sits at level 0.
  if (top) VEYRA_CHECK(top->GetGroupLevelOfObject(index_, &level), top.Get());
  level_ = int(level);
}

// ---- drawing

namespace {

// The triangle and the sphere are the same in every cell of a size: drawn once each, then
// copied (a list pages through thousands of cells).
const QImage& trianglePicture(const VectorCellGeometry& g, bool expanded, QPoint origin) {
  // Level and cell position are not part of the key because the origin moves with the triangle. At
  // unit 6 the collapsed left edge falls at x 7 of a 20 pixel picture at every level. Map entries
  // do not move on insertion, so returned references stay valid.
  static std::map<std::pair<int, bool>, QImage> made;
  QImage& img = made[{g.unit, expanded}];
  if (img.isNull()) {
    const int side = 2 * g.unit + 8;
    img = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(-origin);
    const QPolygonF t = polygonOf(expanded ? g.expanded : g.collapsed);
    const QPointF centre = (t[0] + t[1] + t[2]) / 3.0;
    QRadialGradient fill(centre, std::max(1.0, double(g.unit) * 1.2));
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, kSurround);
    p.setBrush(fill);
    p.setPen(controls::qcolor(GetSysColor(COLOR_BTNSHADOW)));
    p.drawPolygon(t);
  }
  return img;
}

const QImage& spherePicture(const VectorCellGeometry& g, bool selected) {
  static std::map<std::pair<int, bool>, QImage> made;
  // Radius and colour are enough as a key: the sphere starts 4 pixels inside the gradient box at
  // either radius, whatever the cell's width.
  QImage& img = made[{g.radius, selected}];
  if (img.isNull()) {
    const int side = g.gradient.width() + 2;
    img = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(-g.gradient.topLeft());
    const QRectF over(g.gradient);
    QRadialGradient fill(over.center(), over.width() / 2);
    fill.setColorAt(0, kHighlight);
    fill.setColorAt(1, selected ? kSelected : kSurround);
    p.setBrush(fill);
    p.setPen(controls::qcolor(GetSysColor(COLOR_BTNSHADOW)));
    p.drawEllipse(QRectF(g.sphere));
  }
  return img;
}

}  // namespace

void CVectorList2DItem::drawTriangle(QPainter& p, const VectorCellGeometry& g) const {
  if (g.unit <= 0) return;  // a cell below 20 pixels has no room for it
  const int x0 = level_ * g.unit * 2, d = height_ / 2;
  // Must equal the offset the picture was drawn with. It uses height_, so DrawItem has to store
  // the new size before calling this.
  const QPoint origin(x0 - g.unit - 1, d - g.unit - 4);
  p.drawImage(origin, trianglePicture(g, expanded_, origin));
}

void CVectorList2DItem::drawSphere(QPainter& p, const VectorCellGeometry& g) const {
  p.drawImage(g.gradient.topLeft(), spherePicture(g, objectSelected_));
}

HRESULT CVectorList2DItem::DrawItem(QPainter* dc, short w, short h) {
  VEYRA_COM_TRY
  if (!dc) return E_POINTER;
  if (w <= 0 || h <= 0) return S_OK;
  width_ = w;
  height_ = h;
  // A group's sphere follows the state last read from the group list. A change made by a click or
  // SetSelected is therefore dropped at the next drawing unless UpdateUI has read it back.
  if (group_) objectSelected_ = groupSelection_ != 0;
  const VectorCellGeometry g = vectorCellGeometry(w, h, level_, group_ && groupSelection_ != 0xFF);
  QPainter& p = *dc;
  p.save();
  p.fillRect(0, 0, w, h, controls::qcolor(GetSysColor(COLOR_BTNFACE)));
  const QFont font = firstFontOr(p.font());
  p.setFont(font);
  if (clipMark_) {
    static const QPixmap mark(QStringLiteral(":/rollshelf/17022.xpm"));
    // In a cell 200 wide the mark covers 160 to 175 and ends just before the large sphere's
    // gradient box at 176.
    p.drawPixmap(QRect(w - 40, (h - 15) / 2, 16, 15), mark);
  }
  if (group_) drawTriangle(p, g);
  const QFontMetrics m(font);
  p.setPen(controls::qcolor(GetSysColor(COLOR_BTNTEXT)));
  // drawText takes the baseline, hence the ascent. With h 30, font height 14 and ascent 11 it lies
  // at 19.
  p.drawText(QPoint(g.nameX, (h - m.height()) / 2 + m.ascent()), name_);
  // Drawn after the name, so a long name runs under the sphere.
  drawSphere(p, g);
  draw3dRect(p, 0, 0, w, h, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
  if (selected_) {
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // The 3 pixel pen is centred on this rectangle, so the frame fills the outermost three pixels
    // on each side.
    p.drawRect(1, 1, w - 3, h - 3);
  }
  p.restore();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- selection

void CVectorList2DItem::tellListSelection() {
  controls::ControlMessageEvent::send(owner_, vector_cell_msg::ListSelection, cellNumber_);
}

HRESULT CVectorList2DItem::Select() {
  VEYRA_COM_TRY
  return selectionStep(nullptr);
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorList2DItem::Unselect() {
  VEYRA_COM_TRY
  if (shiftHeld() || !selected_) return S_OK;
  selected_ = false;
  tellListSelection();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorList2DItem::CtrlSelect(char, const QPoint& at) {
  VEYRA_COM_TRY
  return selectionStep(&at);
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorList2DItem::SelectFromLButtonDown(const QPoint& at) {
  VEYRA_COM_TRY
  return selectionStep(&at);
  VEYRA_COM_CATCH(*this)
}

// With Shift down the list selection stays as it is, but the triangle and sphere still respond.
// The list message is sent before the press is tested. Select passes no point and so never folds
// or toggles anything.
HRESULT CVectorList2DItem::selectionStep(const QPoint* at) {
  if (!shiftHeld() && !selected_) {
    selected_ = true;
    tellListSelection();
  }
  if (at) clickTest(*at);
  return S_OK;
}

// The press point in the cell's coordinates, against the size of the last drawing.
void CVectorList2DItem::clickTest(QPoint at) {
  if (!controls::Rect{0, 0, width_, height_}.contains(at)) return;
  // The radius does not affect the hit boxes, so false serves every cell.
  const VectorCellGeometry g = vectorCellGeometry(width_, height_, level_, false);
  if (group_ && g.triangleHit.contains(at))
    VEYRA_CHECK(SetExpanded(expanded_ ? 0 : 1), static_cast<IVectorList2DItem*>(this));
  if (!g.sphereHit.contains(at)) return;
  objectSelected_ = !objectSelected_;
  unsigned int start = index_, end = index_;
  // Needed because a group's index_ is its level; the call replaces both ends with the group's
  // object range.
  if (group_) VEYRA_CHECK(GetStartEndForGroup(&start, &end), static_cast<IVectorList2DItem*>(this));
  // Posted, so the owner acts after this press handler has returned. Qt deletes the event. The
  // cell flips only its own flag here and leaves the objects to the receiver.
  if (owner_) QCoreApplication::postEvent(owner_, new VectorCellSelection(start, end, cellNumber_, objectSelected_));
}

// ---- drops and drags

HRESULT CVectorList2DItem::OnDrop(const QMimeData* data, const QObject* source, char* valid) {
  // Reports only whether a cell record could be read; nothing is changed by the drop.
  if (!valid) return E_POINTER;
  *valid = drag::readDragRecord<drag::VectorListCellRecord>(data, source, drag::kVectorListCell) ? 1 : 0;
  return S_OK;
}

HRESULT CVectorList2DItem::OnAcceptDrop(const QString& format, IPattern*, char* answer) {
  if (!answer) return E_POINTER;
  *answer = format == QLatin1String(drag::kVectorListCell) && dropable_ ? 1 : 0;
  return S_OK;
}

HRESULT CVectorList2DItem::InitDragDropData(QMimeData** data) {
  VEYRA_COM_TRY
  return handOut(data, drag::kVectorListCell, drag::VectorListCellRecord{});
  VEYRA_COM_CATCH(*this)
}

// Answers 0 because DrawItem paints the selection frame itself.
HRESULT CVectorList2DItem::IsSelectedAndDrawStdSelection(char* out) { return putOrPointer(out, 0); }

// ---- state

HRESULT CVectorList2DItem::UpdateUI() {
  VEYRA_COM_TRY
  if (group_)
    readGroup();
  else
    readObject(false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorList2DItem::KillItem() {
  // Drops the object list before the base class ends the item.
  ReleaseAllInterfaces();
  return C2DItem::KillItem();
}

HRESULT CVectorList2DItem::ReleaseAllInterfaces() {
  objects_.Reset();
  // Makes later readObject calls return early. The group list is kept, so a group cell can still
  // answer for its range and fold state.
  index_ = kNoVectorIndex;
  return S_OK;
}

HRESULT CVectorList2DItem::SetIndex(unsigned int index) {
  // Nothing is read here: UpdateUI then brings selection and level of the new object, while the
  // name stays.
  index_ = index;
  return S_OK;
}

HRESULT CVectorList2DItem::GetIndex(unsigned int* index) {
  if (!index) return E_POINTER;
  *index = group_ ? kNoVectorIndex : index_;
  return S_OK;
}

HRESULT CVectorList2DItem::SetSelected(char selected) {
  // Sets the sphere's state, not the list selection, and tells no one.
  objectSelected_ = selected != 0;
  return S_OK;
}

HRESULT CVectorList2DItem::GetSelected(char* selected) {
  if (!selected) return E_POINTER;
  *selected = objectSelected_ ? 1 : 0;
  return S_OK;
}

HRESULT CVectorList2DItem::SetExpanded(char expanded) {
  VEYRA_COM_TRY
  if (!group_) return S_OK;
  expanded_ = expanded != 0;
  if (groups_) VEYRA_CHECK(groups_->SetExpanded(groupIndex_, expanded), groups_.Get());
  // Posted after the group list has been written, so the owner finds the new fold state there.
  // Object cells return earlier and post nothing.
  controls::ControlMessageEvent::post(owner_, vector_cell_msg::Expanded);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CVectorList2DItem::GetExpanded(char* expanded) {
  if (!expanded) return E_POINTER;
  *expanded = group_ && expanded_ ? 1 : 0;
  return S_OK;
}

HRESULT CVectorList2DItem::GetStartEndForGroup(unsigned int* start, unsigned int* end) {
  VEYRA_COM_TRY
  if (!start || !end) return E_POINTER;
  *start = *end = kNoVectorIndex;
  // Both ends already hold kNoVectorIndex, so an object cell or a group without a list answers
  // S_OK with an empty range.
  if (!group_ || !groups_) return S_OK;
  _SimpleGroupInfo info;
  VEYRA_CHECK(groups_->GetGroupInfo(groupIndex_, &info), groups_.Get());
  *start = info.m_uiStartIdx;
  *end = info.m_uiEndIdx;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// An object cell gives its object index and a null list; a group cell gives its group index and
// the list. The list carries a reference that the caller must release.
HRESULT CVectorList2DItem::GetFocusInfo(IVectorGrpList** list, unsigned int* index) {
  if (!list || !index) return E_POINTER;
  *list = nullptr;
  *index = index_;
  if (!group_) return S_OK;
  *index = groupIndex_;
  if (groups_) {
    *list = groups_.Get();
    (*list)->AddRef();
  }
  return S_OK;
}

}  // namespace veyra::items
