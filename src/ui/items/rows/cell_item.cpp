/*
 * Base behaviour for the cells and header entries of a two-dimensional list: a cell keeps its
 * selected, dropable and dragable flags, and both kinds answer interface queries and delete
 * themselves on request. A query clears the result, tries the shared interfaces and then asks the
 * virtual ownInterface, so a derived class adds interfaces there without repeating the shared
 * part. Selection by click or by Ctrl goes through the virtual Select and Unselect. Pointers
 * handed out are not counted, so none may be used after KillItem.
 */
#include "cell_item.h"

#include <QPainter>

#include "framework/out_param.h"
#include "framework/veyra_exception.h"
#include "ui/controls/frame/control_drawing.h"

namespace veyra::items {

namespace {

// The interfaces every cell and entry answers; Main is the one the list holds.
template <class Main, class Object>
bool commonInterface(Object* self, REFIID riid, void** ppv) {
  // IUnknown is answered through Main, which gives one object the same identity pointer at each
  // query. The casts matter because each base sits at its own address in the object. The caller
  // must have set *ppv to null, since the final test reads it even when no branch matched.
  if (riid == iid_of<IUnknown>() || riid == iid_of<Main>())
    *ppv = static_cast<Main*>(self);
  else if (riid == iid_of<IQVError>())
    *ppv = static_cast<IQVError*>(self);
  else if (riid == iid_of<IObserving>())
    *ppv = static_cast<IObserving*>(self);
  else if (riid == iid_of<IObserverSink>())
    *ppv = static_cast<IObserverSink*>(self);
  else if (riid == iid_of<drag::IDragObjects>())
    *ppv = static_cast<drag::IDragObjects*>(self);
  return *ppv != nullptr;
}

}  // namespace

void draw3dRect(QPainter& p, int x, int y, int w, int h, COLORREF light, COLORREF shadow) {
  // An empty or negative size draws nothing; otherwise the w - 1 and h - 1 below could become
  // negative.
  if (w <= 0 || h <= 0) return;
  // The light edges stop one pixel short, so the top right and bottom left corners belong to the
  // shadow. With w = 10 and h = 5 the top line is 9 pixels long and the left one 4, while the
  // right line has all 5 and the bottom one all 10.
  p.fillRect(x, y, w - 1, 1, controls::qcolor(light));
  p.fillRect(x, y, 1, h - 1, controls::qcolor(light));
  p.fillRect(x + w - 1, y, 1, h, controls::qcolor(shadow));
  p.fillRect(x, y + h - 1, w, 1, controls::qcolor(shadow));
}

// ---- cells

C2DItem::C2DItem(bool dropable, bool dragable) : dropable_(dropable), dragable_(dragable) { GetObserver(); }

C2DItem::~C2DItem() = default;

HRESULT C2DItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (commonInterface<I2DItem>(this, riid, ppv)) return S_OK;
  *ppv = ownInterface(riid);
  return *ppv ? S_OK : E_NOINTERFACE;
}

HRESULT C2DItem::Select() {
  selected_ = true;
  return S_OK;
}

HRESULT C2DItem::Unselect() {
  selected_ = false;
  return S_OK;
}

HRESULT C2DItem::IsSelected(char* out) {
  if (!out) return E_POINTER;
  *out = selected_ ? 1 : 0;
  return S_OK;
}

HRESULT C2DItem::IsDropable(char* out) {
  if (!out) return E_POINTER;
  *out = dropable_ ? 1 : 0;
  return S_OK;
}

HRESULT C2DItem::EnableDrop(char on) {
  dropable_ = on != 0;
  return S_OK;
}

HRESULT C2DItem::IsDragable(char* out) {
  if (!out) return E_POINTER;
  *out = dragable_ ? 1 : 0;
  return S_OK;
}

HRESULT C2DItem::EnableDrag(char on) {
  dragable_ = on != 0;
  return S_OK;
}

// The base reports each drop as valid without looking at the data, while OnAcceptDrop below
// answers 0; a cell that takes drops overrides both.
HRESULT C2DItem::OnDrop(const QMimeData*, const QObject*, char* valid) { return putOrPointer(valid, 1); }

HRESULT C2DItem::OnAcceptDrop(const QString&, IPattern*, char* answer) { return putOrPointer(answer, 0); }

HRESULT C2DItem::KillItem() {
  // The cell must have been created with new, and after the delete no member may be touched.
  VEYRA_COM_TRY
  delete this;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT C2DItem::InitDragDropData(QMimeData** data) {
  if (data) *data = nullptr;
  return S_OK;
}

HRESULT C2DItem::ReleaseDragDropData() {
  // Forgets the pointer without deleting the object, which belongs to the drag once handOut has
  // passed it on.
  dragData_ = nullptr;
  return S_OK;
}

HRESULT C2DItem::IsSelectedAndDrawStdSelection(char* out) { return IsSelected(out); }

// Through the table, so that a cell's own Select and Unselect apply.
HRESULT C2DItem::CtrlSelect(char select, const QPoint&) { return select ? Select() : Unselect(); }

HRESULT C2DItem::SelectFromLButtonDown(const QPoint&) { return Select(); }

HRESULT C2DItem::GetDragObject(unsigned long, REFIID, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  return E_INVALIDARG;
}

// One event at a time: one that arrives while another is handled is dropped.
HRESULT C2DItem::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  InformedActionGuard guard(*this);
  // A dropped event still reports S_OK, so the sender cannot tell it from a handled one.
  if (!guard.entered()) return S_OK;
  VEYRA_COM_TRY
  OnInformedAction(source, event, data, size);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- header entries

C2DListHeaderItem::~C2DListHeaderItem() = default;

HRESULT C2DListHeaderItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (commonInterface<I2DListHeaderItem>(this, riid, ppv)) return S_OK;
  *ppv = ownInterface(riid);
  return *ppv ? S_OK : E_NOINTERFACE;
}

HRESULT C2DListHeaderItem::DrawItem(int, QPainter* dc, const QRect& r) {
  if (!dc) return E_POINTER;
  dc->fillRect(r, QColor(220, 220, 220));
  draw3dRect(*dc, r.x(), r.y(), r.width(), r.height(), 0xFFFFFF, 0x808080);
  return S_OK;
}

HRESULT C2DListHeaderItem::InitDragDropData(QMimeData** data) {
  if (data) *data = nullptr;
  return S_OK;
}

HRESULT C2DListHeaderItem::KillItem() {
  // ReleaseAllInterfaces is virtual and runs before the delete, while the derived entry is still
  // whole.
  VEYRA_COM_TRY
  ReleaseAllInterfaces();
  delete this;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT C2DListHeaderItem::GetDragObject(unsigned long, REFIID, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  return E_INVALIDARG;
}

}  // namespace veyra::items
