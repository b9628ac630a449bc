// The positioning control's interface: the area, the objects and their options.
#include "position_ctrl.h"

#include <QScrollBar>
#include <cmath>
#include <type_traits>

#include "framework/interfaces/pattern.h"
#include "framework/out_param.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::positioning {

// Implements the component calls through which a host sets up the area, edits the objects by index
// and reads them back. The calls work on shared state: the area geometry in g_, the object list
// and plain option flags. Positions are in millimetres with Y growing upwards, and objectRect
// turns them into window pixels through g_. An object's thumbnail is a stored picture, so a call
// that changes what it shows rebuilds it besides asking for a paint. Calls on a single object
// check the index with valid and answer S_OK without effect when it is out of range.
VEYRA_REGISTER_CONTROL(CZizPositionCtrl, CLSID_ZizPositionCtrl, "Placetta.ZizPositionCtrl.1",
                       "Placetta.ZizPositionCtrl")

namespace {

// NaN and the infinities fail as well as zero and negative values, so what passes can be used as a
// divisor.
bool positive(double v) { return std::isfinite(v) && v > 0; }

// type_identity_t keeps v out of the deduction, so T comes from the pointer alone and the value
// converts to it.
template <class T>
HRESULT out(T* p, std::type_identity_t<T> v) {
  return putOrPointer(p, v);
}

}  // namespace

// Static, so a runner set here answers the menus of all instances; while it is empty, runMenu
// shows the real menu.
std::function<int(QMenu&, QPoint)> CZizPositionCtrl::menuRunnerForTests;

CZizPositionCtrl::CZizPositionCtrl(QWidget* parent) : QWidget(parent) {
  // Qt does not clear the background before a paint with this attribute, so the paint has to cover
  // the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  // Without tracking, Qt sends moves only while a button is held, and the cursor shape and the
  // tool tip could not follow a free mouse.
  setMouseTracking(true);
  setAcceptDrops(true);
  vbar_ = new QScrollBar(Qt::Vertical, this);
  vbar_->setObjectName(QStringLiteral("100"));
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  hbar_->setObjectName(QStringLiteral("101"));
  for (QScrollBar* bar : {hbar_, vbar_}) {
    bar->setSingleStep(0);  // the actions are the control's own
    bar->setPageStep(0);
  }
  // actionTriggered reports the action even when the bar's value stays the same, as it does with
  // steps of 0; valueChanged would stay silent.
  QObject::connect(hbar_, &QScrollBar::actionTriggered, this, [this](int a) { scrollHorizontally(a); });
  QObject::connect(vbar_, &QScrollBar::actionTriggered, this, [this](int a) { scrollVertically(a); });
  resize(parent ? parent->size() : QSize(600, 300));
  layoutBars();
  updateBars();
}

CZizPositionCtrl::~CZizPositionCtrl() {
  // The last first, without telling anybody.
  while (!objects_.empty()) objects_.pop_back();
}

std::intptr_t CZizPositionCtrl::notify(int number, std::uintptr_t w, std::intptr_t l) {
  return ControlMessageEvent::send(parentWidget(), number, w, l);
}

// update only queues a paint, and Qt merges several requests into one, so repaints_ counts
// requests and not finished paints.
void CZizPositionCtrl::repaintNow() {
  update();
  ++repaints_;
}

// In row mode an object fills the height between the margins and only its X is free. With a height
// of 640, a top margin of 10 and a bottom margin of 20 it runs from Y 20 to 630.
void CZizPositionCtrl::applyRowRule(CPlacedDesign& o) const {
  o.setYEnd(g_.height - g_.top);
  o.setYStart(g_.bottom);
}

// The index is not checked here, so callers test it with valid first. The zoom is noted beside the
// picture it was built for.
void CZizPositionCtrl::rebuildThumbnail(int i) {
  CPlacedDesign& o = *objects_[std::size_t(i)];
  o.buildThumbnail(scale());
  o.thumbnailZoom = g_.zoom;
}

// Y grows upwards but rows grow downwards, so yEnd gives the top row. QRect includes both corner
// points, hence the last -1, -1: columns 100 and 150 give pixels 100 to 149, a width of 50. An
// unknown index gives an empty rectangle, which contains no point.
QRect CZizPositionCtrl::objectRect(int i) const {
  if (!valid(i)) return {};
  const CPlacedDesign& o = *objects_[std::size_t(i)];
  return QRect(QPoint(g_.column(o.xStart()), g_.row(o.yEnd())), QPoint(g_.column(o.xEnd()), g_.row(o.yStart())))
      .adjusted(0, 0, -1, -1);
}

HRESULT CZizPositionCtrl::get_FetchMode(long* pVal) { return out(pVal, fetchMode_ ? 1L : 0L); }
HRESULT CZizPositionCtrl::put_FetchMode(long newVal) {
  fetchMode_ = newVal != 0;
  return S_OK;
}
HRESULT CZizPositionCtrl::get_Overlapping(long* pVal) { return out(pVal, 0L); }
HRESULT CZizPositionCtrl::put_Overlapping(long) { return S_OK; }
HRESULT CZizPositionCtrl::get_Zoom(double* pVal) { return out(pVal, g_.zoom); }
HRESULT CZizPositionCtrl::put_Zoom(double newVal) {
  VEYRA_COM_TRY
  changeZoom(newVal);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}
HRESULT CZizPositionCtrl::get_AlignInRow(long* pVal) { return out(pVal, alignInRow_ ? 1L : 0L); }
// Only the flag changes here. Objects already placed take the row's height when applyRowRule next
// runs for them, from SetArea or SetGeometry.
HRESULT CZizPositionCtrl::put_AlignInRow(long newVal) {
  alignInRow_ = newVal != 0;
  return S_OK;
}

HRESULT CZizPositionCtrl::SetArea(double dbWidth, double dbHeight, double dbResX, double dbResY) {
  // Every conversion divides by these.
  if (!positive(dbWidth) || !positive(dbHeight) || !positive(dbResX) || !positive(dbResY)) return E_INVALIDARG;
  // All four values are checked before the first is stored, so a refused call leaves the old
  // geometry whole.
  g_.width = dbWidth;
  g_.height = dbHeight;
  g_.resX = dbResX;
  g_.resY = dbResY;
  // The row's upper edge depends on the height: when it grows from 640 to 800 with a top margin of
  // 10, yEnd moves from 630 to 790.
  if (alignInRow_)
    for (auto& o : objects_) applyRowRule(*o);
  repaintNow();
  return S_OK;
}

HRESULT CZizPositionCtrl::SetRes(double dbResX, double dbResY) {
  if (!positive(dbResX) || !positive(dbResY)) return E_INVALIDARG;
  g_.resX = dbResX;
  g_.resY = dbResY;
  repaintNow();
  return S_OK;
}

HRESULT CZizPositionCtrl::SetPattern(int*) { return S_OK; }

HRESULT CZizPositionCtrl::SetScreenNr(int u_iuObjNr, int u_uiScreenNr) {
  VEYRA_COM_TRY
  if (!valid(u_iuObjNr)) return S_OK;
  CPlacedDesign& o = *objects_[std::size_t(u_iuObjNr)];
  const auto screen = static_cast<unsigned short>(u_uiScreenNr);
  // This must be worked out before the new number is stored. An object without a design has
  // nothing to draw anew and just keeps the number.
  const bool rebuild = o.design() && o.screen != screen;
  o.screen = screen;
  if (rebuild) rebuildThumbnail(u_iuObjNr);
  repaintNow();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizPositionCtrl::SetGeometry(int u_iuObjNr, double u_dbStartX, double u_dbStartY, double u_dbWidth,
                                      double u_dbHeight, double u_dbOffsetX, double u_dbOffsetY) {
  VEYRA_COM_TRY
  if (!valid(u_iuObjNr)) return S_OK;
  CPlacedDesign& o = *objects_[std::size_t(u_iuObjNr)];
  // The object keeps edges and not sizes, so a start of 20 with a width of 30 matches one from 20
  // to 50. The comparison is exact, and a match saves the repaint.
  if (o.xStart() == u_dbStartX && o.xEnd() == u_dbStartX + u_dbWidth && o.offsetX == u_dbOffsetX &&
      o.offsetY == u_dbOffsetY && o.yStart() == u_dbStartY && o.yEnd() == u_dbStartY + u_dbHeight)
    return S_OK;
  o.setXStart(u_dbStartX);
  o.setXEnd(u_dbStartX + u_dbWidth);
  o.offsetX = u_dbOffsetX;
  o.offsetY = u_dbOffsetY;
  // In row mode the Y and height passed in are ignored, as the margins decide both edges.
  if (alignInRow_) {
    applyRowRule(o);
  } else {
    o.setYStart(u_dbStartY);
    o.setYEnd(u_dbStartY + u_dbHeight);
  }
  repaintNow();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizPositionCtrl::SetRepeat(int u_iuObjNr, double u_dbWidth, double u_dbHeight, double u_dbDrop) {
  // The thumbnail's zoom divides by the repeat.
  if (!positive(u_dbWidth) || !positive(u_dbHeight) || !std::isfinite(u_dbDrop)) return E_INVALIDARG;
  // The values are tested before the index, so a bad repeat is refused even for an unknown object.
  // The drop may be zero or negative.
  if (!valid(u_iuObjNr)) return S_OK;
  CPlacedDesign& o = *objects_[std::size_t(u_iuObjNr)];
  o.repeatWidth = u_dbWidth;
  o.repeatHeight = u_dbHeight;
  o.repeatDrop = u_dbDrop;
  repaintNow();
  return S_OK;
}

HRESULT CZizPositionCtrl::GetGeometry(int u_uiObjNr, double* u_pdbStartX, double* u_pdbStartY, double* u_pdbWidth,
                                      double* u_pdbHeight, double* u_pdbOffsetX, double* u_pdbOffsetY) {
  if (!u_pdbStartX || !u_pdbStartY || !u_pdbWidth || !u_pdbHeight || !u_pdbOffsetX || !u_pdbOffsetY) return E_POINTER;
  // An unknown object leaves the six outputs as the caller set them, although the answer is S_OK.
  if (!valid(u_uiObjNr)) return S_OK;
  const CPlacedDesign& o = *objects_[std::size_t(u_uiObjNr)];
  *u_pdbStartX = o.xStart();
  *u_pdbStartY = o.yStart();
  *u_pdbWidth = o.xEnd() - o.xStart();
  *u_pdbHeight = o.yEnd() - o.yStart();
  *u_pdbOffsetX = o.offsetX;
  *u_pdbOffsetY = o.offsetY;
  return S_OK;
}

HRESULT CZizPositionCtrl::GetNrOfObjects(int* pNr) { return out(pNr, int(objects_.size())); }
HRESULT CZizPositionCtrl::get_CurSel(short* pVal) { return out(pVal, short(curSel_)); }

// The selection is stored before the parent hears of it, so get_CurSel already answers the new
// value during the message. The closing repaint draws at once on a visible widget instead of
// queuing; leftButtonDown relies on that, as it tests the mouse against trackerRect_, which dates
// from the last paint.
HRESULT CZizPositionCtrl::put_CurSel(short newVal) {
  curSel_ = newVal;
  repaintNow();
  // The cast through intptr_t keeps the sign, so -1 for no selection reaches the parent as -1 and
  // not as 65535.
  notify(LPN_SELCHANGED, std::uintptr_t(std::intptr_t(newVal)));
  repaint();
  return S_OK;
}

HRESULT CZizPositionCtrl::DeleteObject(short u_shIndex) {
  if (!valid(u_shIndex) || objects_[std::size_t(u_shIndex)]->locked) return S_OK;
  // The object leaves the list before the message but lives until after it. The parent therefore
  // sees the shortened list, while the index sent is the place the object had.
  std::unique_ptr<CPlacedDesign> gone = std::move(objects_[std::size_t(u_shIndex)]);
  objects_.erase(objects_.begin() + u_shIndex);
  notify(LPN_OBJECTREMOVED, std::uintptr_t(u_shIndex));
  gone.reset();
  // The selection is dropped even if it was another object, since the indices behind the removed
  // one have moved down by one.
  curSel_ = -1;
  repaintNow();
  return S_OK;
}

HRESULT CZizPositionCtrl::GetDetail(short u_shObject, IUnknown** u_ppPattern, short* u_shScreen) {
  if (!u_ppPattern || !u_shScreen) return E_POINTER;
  if (!valid(u_shObject)) return S_OK;
  const CPlacedDesign& o = *objects_[std::size_t(u_shObject)];
  *u_ppPattern = o.design();
  // By the COM rule the caller owns the reference it receives and must release it. An object
  // without a design gives null and S_OK.
  if (*u_ppPattern) (*u_ppPattern)->AddRef();
  *u_shScreen = short(o.screen);
  return S_OK;
}

HRESULT CZizPositionCtrl::get_ResX(double* pVal) { return out(pVal, g_.resX); }
// The new value shows at the next paint; SetRes sets both resolutions and asks for a paint itself.
HRESULT CZizPositionCtrl::put_ResX(double newVal) {
  if (!positive(newVal)) return E_INVALIDARG;
  g_.resX = newVal;
  return S_OK;
}
HRESULT CZizPositionCtrl::get_ResY(double* pVal) { return out(pVal, g_.resY); }
HRESULT CZizPositionCtrl::put_ResY(double newVal) {
  if (!positive(newVal)) return E_INVALIDARG;
  g_.resY = newVal;
  return S_OK;
}

HRESULT CZizPositionCtrl::EnableWindow(long u_boEnable) {
  // This is the control's own flag and not the widget's enabled state, so mouse events still
  // arrive: a left click still selects, but starts no drag.
  enabled_ = u_boEnable != 0;
  vbar_->setEnabled(enabled_);
  hbar_->setEnabled(enabled_);
  repaintNow();
  return S_OK;
}

// Builds the picture again from the current design and scale; it becomes visible with the next
// paint, which is not requested here.
HRESULT CZizPositionCtrl::Update(int u_inObjNr) {
  VEYRA_COM_TRY
  if (valid(u_inObjNr)) rebuildThumbnail(u_inObjNr);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A locked object cannot be picked with the left button, dragged or removed by DeleteObject, and
// commitGeometry keeps dragged objects to the right of it.
HRESULT CZizPositionCtrl::LockObject(int u_inObjNr) {
  if (valid(u_inObjNr)) objects_[std::size_t(u_inObjNr)]->locked = true;
  return S_OK;
}
HRESULT CZizPositionCtrl::UnlockObject(int u_inObjNr) {
  if (valid(u_inObjNr)) objects_[std::size_t(u_inObjNr)]->locked = false;
  return S_OK;
}
HRESULT CZizPositionCtrl::UnlockAllObjects() {
  for (auto& o : objects_) o->locked = false;
  repaintNow();
  return S_OK;
}

// The four margins are only stored. They limit the next drag in commitGeometry, and in row mode
// the top and bottom ones reach the objects through applyRowRule.
HRESULT CZizPositionCtrl::SetLeftOffset(double u_dbMM) {
  g_.left = u_dbMM;
  return S_OK;
}
HRESULT CZizPositionCtrl::SetRightOffset(double u_dbMM) {
  g_.right = u_dbMM;
  return S_OK;
}
HRESULT CZizPositionCtrl::SetTopOffset(double u_dbMM) {
  g_.top = u_dbMM;
  return S_OK;
}
HRESULT CZizPositionCtrl::SetBottomOffset(double u_dbMM) {
  g_.bottom = u_dbMM;
  return S_OK;
}
HRESULT CZizPositionCtrl::GetLeftOffset(double* u_pdbMM) { return out(u_pdbMM, g_.left); }
HRESULT CZizPositionCtrl::GetRightOffset(double* u_pdbMM) { return out(u_pdbMM, g_.right); }
HRESULT CZizPositionCtrl::GetTopOffset(double* u_pdbMM) { return out(u_pdbMM, g_.top); }
HRESULT CZizPositionCtrl::GetBottomOffset(double* u_pdbMM) { return out(u_pdbMM, g_.bottom); }

HRESULT CZizPositionCtrl::MarkObjectConflicting(short u_usNr, long boVal) {
  VEYRA_COM_TRY
  if (!valid(u_usNr)) return S_OK;
  CPlacedDesign& o = *objects_[std::size_t(u_usNr)];
  const bool mark = boVal != 0;
  // An unchanged mark ends here, which saves building the thumbnail again.
  if (o.conflict == mark) return S_OK;
  o.conflict = mark;
  rebuildThumbnail(u_usNr);
  repaintNow();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizPositionCtrl::SetProgressLinePos(double u_dbPosMM) {
  progress_ = u_dbPosMM;
  repaintNow();
  return S_OK;
}
HRESULT CZizPositionCtrl::GetProgressLinePos(double* u_pdbPosMM) { return out(u_pdbPosMM, progress_); }

HRESULT CZizPositionCtrl::SetText(const QString& u_bstrText) {
  text_ = u_bstrText;
  repaintNow();
  return S_OK;
}

HRESULT CZizPositionCtrl::OpenFolderDlg() {
  VEYRA_COM_TRY
  addFromDialog();
  setFocus();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CZizPositionCtrl::SetEngravingMode(int u_inObjNr, _EEngravingMode u_eMode) {
  if (valid(u_inObjNr)) objects_[std::size_t(u_inObjNr)]->engraving = u_eMode;
  return S_OK;
}

HRESULT CZizPositionCtrl::SetWarningRect(double u_dbStartX, double u_dbStartY, double u_dbWidth, double u_dbHeight) {
  warnLeft_ = u_dbStartX;
  // The rectangle is kept as edges with the top as the larger Y: a start of 100 and a height of 50
  // give a bottom of 100 and a top of 150.
  warnTop_ = u_dbStartY + u_dbHeight;
  warnRight_ = u_dbStartX + u_dbWidth;
  warnBottom_ = u_dbStartY;
  warning_ = true;
  repaintNow();
  return S_OK;
}

HRESULT CZizPositionCtrl::ResetWarningRect() {
  warning_ = false;
  warnLeft_ = warnTop_ = warnRight_ = warnBottom_ = 0;
  repaintNow();
  return S_OK;
}

HRESULT CZizPositionCtrl::AddingFilesAllowed(long u_bAllowed) {
  addingAllowed_ = u_bAllowed != 0;
  return S_OK;
}

HRESULT CZizPositionCtrl::DeleteAllSelections() { return S_OK; }

HRESULT CZizPositionCtrl::SetProductionPreProcessing(int u_inObjNr, _EProductionPreProcessing u_eValue) {
  if (valid(u_inObjNr)) objects_[std::size_t(u_inObjNr)]->preprocessing = u_eValue;
  return S_OK;
}

HRESULT CZizPositionCtrl::SetProgressHeadWidth(double u_dbWidthMM) {
  headWidth_ = u_dbWidthMM;
  return S_OK;
}

HRESULT CZizPositionCtrl::AddValidAreaToCanvas(double u_dbStartX, double u_dbStartY, double u_dbWidth,
                                               double u_dbHeight, long* u_pboSuccess) {
  if (!u_pboSuccess) return E_POINTER;
  const MmRect c{u_dbStartX, u_dbStartY, u_dbWidth, u_dbHeight};
  *u_pboSuccess = validAreaFits(g_, validAreas_, c) ? 1 : 0;
  // A refused area is reported as 0 in u_pboSuccess, not by the HRESULT. An accepted one goes to
  // the end, so its index is the former count: the third area gets 2.
  if (*u_pboSuccess) validAreas_.push_back(c);
  repaintNow();
  return S_OK;
}

HRESULT CZizPositionCtrl::RemoveValidAreaFromCanvas(int u_uiIndex) {
  // The areas behind the removed one move down by one, so a caller removing several by index
  // should start with the highest.
  if (u_uiIndex >= 0 && u_uiIndex < int(validAreas_.size())) validAreas_.erase(validAreas_.begin() + u_uiIndex);
  repaintNow();
  return S_OK;
}

HRESULT CZizPositionCtrl::RemoveAllValidAreasFromCanvas() {
  validAreas_.clear();
  repaintNow();
  return S_OK;
}

HRESULT CZizPositionCtrl::ModifyValidAreaOfCanvas(int u_uiIndex, double u_dbStartX, double u_dbStartY, double u_dbWidth,
                                                  double u_dbHeight, long* u_pboSuccess) {
  if (!u_pboSuccess) return E_POINTER;
  const MmRect c{u_dbStartX, u_dbStartY, u_dbWidth, u_dbHeight};
  // An unknown index never reaches the fit test; it reports 0 and leaves the list unchanged.
  const bool known = u_uiIndex >= 0 && u_uiIndex < int(validAreas_.size());
  *u_pboSuccess = known && validAreaFits(g_, validAreas_, c, u_uiIndex) ? 1 : 0;
  if (*u_pboSuccess) validAreas_[std::size_t(u_uiIndex)] = c;
  repaintNow();
  return S_OK;
}

HRESULT CZizPositionCtrl::SetUseAlignment(long u_boUseAlignment, long u_boUseRightAlignment) {
  const bool mark = u_boUseAlignment != 0, right = u_boUseRightAlignment != 0;
  // Both flags are already reduced to bool, so 1 and -1 count as the same setting and cause no
  // repaint.
  if (mark == alignmentMark_ && right == rightAlignment_) return S_OK;
  alignmentMark_ = mark;
  rightAlignment_ = right;
  repaintNow();
  return S_OK;
}

}  // namespace veyra::controls::positioning
