// The colour block view's list, its methods and events, the record preparation and the tool
// tip text. The children are told of changes by direct calls, browser first.
#include "tessaly_ctrl.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QToolTip>

#include "framework/format_values.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/text_manager.h"
#include "framework/out_param.h"
#include "funclib/colour_conversion/colour_space.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/color_model_manager.h"
#include "tessaly_browser.h"
#include "tessaly_page_bar.h"
#include "ui/controls/frame/control_registry.h"

namespace veyra::controls::colour_blocks {

VEYRA_REGISTER_CONTROL(CTessalyCtrl, CLSID_Tessaly, "TESSALY.TessalyCtrl.1", "TESSALY.TessalyCtrl")

namespace {

// The text manager's single text n; fallback where none is published.
QString singleText(int n, const char* fallback) {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  QString s;
  if (!texts || FAILED(texts->GetString(n, &s))) return QString::fromLatin1(fallback);
  return s;
}

unsigned channel(float v) { return std::isfinite(v) ? static_cast<unsigned>(static_cast<int>(v)) & 0xFFu : 0u; }

// The property names of the tool tip's third line.
constexpr int kPropertyTitle = 310;
constexpr int kFirstPropertyText = 299;
constexpr int kOpaqueText = 309;
constexpr int kNoBookText = 237;

}  // namespace

// The text number chosen in the switch selects the published format and its fallback alike. The
// fallbacks take three doubles each, RGB without decimals. A colour model outside the three gives
// an empty string.
QString colourValuesText(const ColorEntry& e) {
  const float xyz[3] = {e.x, e.y, e.z};
  float v[3] = {};
  int text = 220;
  switch (GColorModelManager::Instance()->GetColorModel()) {
    case ColorModel_LAB: XYZToLab(xyz, v); break;
    case ColorModel_RGB:
      XYZToRGB(xyz, v);
      text = 221;
      break;
    case ColorModel_LCH:
      XYZToLch(xyz, v);
      text = 222;
      break;
    default: return {};
  }
  const char* fallback = text == 220   ? "L: %.2f  a: %.2f  b: %.2f"
                         : text == 221 ? "R: %.0f  G: %.0f  B: %.0f"
                                       : "L: %.2f  C: %.2f  h: %.2f";
  return formatValues(singleText(text, fallback), {double(v[0]), double(v[1]), double(v[2])});
}

CTessalyCtrl::CTessalyCtrl(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  // Both children must exist before resize(), because resizeEvent uses them without a check.
  browser_ = new CBBrowserWnd(this, &grid_);
  bar_ = new CBPageBarWnd(this, &grid_);
  resize(parent ? parent->size() : QSize(404, 324));
  bar_->update();
}

CTessalyCtrl::~CTessalyCtrl() {
  // The children go first: the browser leaves its observers while the control still lives.
  delete browser_;
  // Nulled at once: methods such as repaintChildren and firstColumnChanged test the pointer, so a
  // call made while the bar is being deleted does not reach the dead browser.
  browser_ = nullptr;
  delete bar_;
  bar_ = nullptr;
}

void CTessalyCtrl::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const QSize s = e->size();
  browser_->setGeometry(0, 0, s.width(), std::max(0, s.height() - kBarHeight));
  bar_->setGeometry(0, s.height() - kBarHeight, s.width(), kBarHeight);
}

void CTessalyCtrl::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) return helpWanted();
  QWidget::keyPressEvent(e);
}

// ---- record preparation

void CTessalyCtrl::prepareRecord(ColorEntry& e, bool firstOfList) {
  const float xyz[3] = {e.x, e.y, e.z};
  float rgb[3] = {};
  XYZToRGB(xyz, rgb);
  // Red goes into the low byte: 255, 128, 0 gives 0x0080FF, the order in which the browser's
  // fromRef reads it.
  e.displayColour = channel(rgb[0]) | channel(rgb[1]) << 8 | channel(rgb[2]) << 16;
  // Names the caller filled to the end of their blocks are cut with the terminator inside.
  drag::writeText(e.colourName, drag::readText(e.colourName));
  drag::writeText(e.bookName, drag::readText(e.bookName));
  const QString name = drag::readText(e.colourName), book = drag::readText(e.bookName);
  // A colour counts as named when it has both a name and a book. With one of them missing, the
  // label shows the Lab values and both names are emptied.
  if (!name.isEmpty() && !book.isEmpty()) {
    drag::writeText(e.label, name);
  } else {
    float lab[3] = {};
    XYZToLab(xyz, lab);
    drag::writeText(e.label, formatValues(singleText(220, "L: %.2f  a: %.2f  b: %.2f"),
                                          {double(lab[0]), double(lab[1]), double(lab[2])}));
    drag::writeText(e.colourName, QString());
    drag::writeText(e.bookName, QString());
  }
  // Gives a new list a current entry, from which Shift clicks and get_Sel start.
  if (firstOfList) e.current = 1;
}

QString CTessalyCtrl::toolTipFor(const ColorEntry& e) {
  const QString base = colorBookBaseName(drag::readText(e.bookName));
  const QString line1 = base.isEmpty()
                            ? singleText(kNoBookText, "Own colour")
                            : base + QLatin1Char(':') + normalizeColorBookPrefix(drag::readText(e.colourName));
  QString type;
  // Properties 0 to 9 map to texts 299 to 308, so 3 gives text 302; 100 is opaque. Any other value
  // leaves just the title on the third line.
  if (e.properties >= 0 && e.properties <= 9)
    type = singleText(kFirstPropertyText + e.properties, "");
  else if (e.properties == 100)
    type = singleText(kOpaqueText, "Opaque");
  const QString line3 = singleText(kPropertyTitle, "Property:") + QLatin1Char(' ') + type;
  return line1 + QLatin1Char('\n') + colourValuesText(e) + QLatin1Char('\n') + line3;
}

// ---- notifications of the children

void CTessalyCtrl::added() {
  if (browser_) browser_->update();
  if (bar_) bar_->coloursChanged();
}

void CTessalyCtrl::changed() { added(); }

void CTessalyCtrl::repaintChildren() {
  if (browser_) browser_->update();
  if (bar_) bar_->update();
}

void CTessalyCtrl::totalColumnsChanged() {
  if (bar_) bar_->totalColumnsChanged();
}

void CTessalyCtrl::firstColumnChanged(int first) {
  if (browser_) browser_->scrollToColumn(first);
}

void CTessalyCtrl::blockDoubleClicked(long i) {
  // Queued, so the client's handler runs after the mouse event has been finished; with this as
  // context, Qt drops the call if the control is destroyed first.
  QMetaObject::invokeMethod(
      this, [this, i] { lBtnDblClk_.fire(i); }, Qt::QueuedConnection);
}

// ---- tool tip

void CTessalyCtrl::clearToolTip() {
  // QToolTip is shared by the whole application, so it is hidden only if this control has a tip
  // recorded.
  if (toolTipIndex_ != -1) QToolTip::hideText();
  toolTipIndex_ = -1;
}

void CTessalyCtrl::toolTipAt(int row, int column, QPoint global) {
  const long i = long(grid_.rows) * column + row;
  if (row < 0 || column < 0 || !inList(i)) return clearToolTip();
  if (!toolTips_) return;
  // The text is built when the mouse reaches another block and kept while it stays there, not
  // formatted at each move.
  if (i != toolTipIndex_) {
    toolTipText_ = toolTipFor(grid_.list[std::size_t(i)]);
    toolTipIndex_ = i;
  }
  QToolTip::showText(global, toolTipText_, browser_);
}

// ---- ITessalyCtrl

HRESULT CTessalyCtrl::get_Sel(long* u_ploSel) {
  if (!u_ploSel) return E_POINTER;
  *u_ploSel = -1;
  auto& list = grid_.list;
  if (list.empty()) return S_OK;
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].current) {
      start = i;
      break;
    }
  for (std::size_t n = 0; n < list.size(); ++n) {
    const std::size_t i = (start + n) % list.size();
    if (!list[i].selected) continue;
    for (auto& e : list) e.current = 0;
    list[i].current = 1;
    *u_ploSel = long(i);
    break;
  }
  return S_OK;
}

// An index outside the list just clears the selection. No event is fired here, unlike in
// JumpToSel.
HRESULT CTessalyCtrl::put_Sel(long u_loSel) {
  if (!browser_) return S_OK;
  browser_->clearSelection();
  browser_->select(u_loSel);
  return S_OK;
}

HRESULT CTessalyCtrl::AddColor(ColorEntry* u_pvColor) {
  if (!u_pvColor) return E_POINTER;
  prepareRecord(*u_pvColor, grid_.list.empty());
  grid_.list.push_back(*u_pvColor);
  added();
  return S_OK;
}

HRESULT CTessalyCtrl::SetRows(short u_shRows) {
  // Fewer than one row is ignored because the row count is a divisor in the browser's painting and
  // selection code.
  if (u_shRows < 1 || u_shRows == grid_.rows) return S_OK;
  grid_.rows = u_shRows;
  if (browser_) browser_->update();
  if (bar_) bar_->rowsChanged();
  return S_OK;
}

HRESULT CTessalyCtrl::SetColumns(short u_shColumns) {
  if (u_shColumns < 1 || u_shColumns == grid_.columns) return S_OK;
  grid_.columns = u_shColumns;
  if (browser_) browser_->update();
  if (bar_) bar_->columnsChanged();
  return S_OK;
}

HRESULT CTessalyCtrl::ShowColorSlider(long u_boShow) {
  bar_->showColorSlider(u_boShow != 0);
  return S_OK;
}

HRESULT CTessalyCtrl::RemoveColor(long u_loIdx) {
  if (!inList(u_loIdx)) return S_OK;
  grid_.list.erase(grid_.list.begin() + u_loIdx);
  // Entries behind the removed one move down by one, so a tip at or after that index no longer
  // belongs to its block; an earlier one remains valid.
  if (toolTipIndex_ >= u_loIdx) clearToolTip();
  repaintChildren();
  return S_OK;
}

HRESULT CTessalyCtrl::GoToPage(long u_loNr) {
  bar_->goToPage(u_loNr);
  return S_OK;
}

HRESULT CTessalyCtrl::ShowText(long u_boShow) {
  browser_->setNameMode(u_boShow != 0);
  return S_OK;
}

HRESULT CTessalyCtrl::AddColors(ColorEntry* u_ploColors, short u_shSize) {
  if (u_shSize > 0 && !u_ploColors) return E_POINTER;
  grid_.list.reserve(grid_.list.size() + std::size_t(std::max<short>(u_shSize, 0)));
  for (short i = 0; i < u_shSize; ++i) {
    // empty() is asked anew for each entry, so at most the first one is marked as current here.
    prepareRecord(u_ploColors[i], grid_.list.empty());
    grid_.list.push_back(u_ploColors[i]);
  }
  added();
  return S_OK;
}

HRESULT CTessalyCtrl::RemoveAllColors() {
  clearToolTip();
  grid_.list.clear();
  repaintChildren();
  update();
  return S_OK;
}

HRESULT CTessalyCtrl::GetRows(short* u_pshRows) { return putOrPointer(u_pshRows, grid_.rows); }

HRESULT CTessalyCtrl::GetColumns(short* u_pshColumns) { return putOrPointer(u_pshColumns, grid_.columns); }

HRESULT CTessalyCtrl::InsertColor(ColorEntry* u_ploColor, short u_shPos) {
  if (!u_ploColor) return E_POINTER;
  // A position equal to the size appends. Other positions outside the list change nothing, yet
  // return S_OK.
  if (u_shPos < 0 || std::size_t(u_shPos) > grid_.list.size()) return S_OK;
  prepareRecord(*u_ploColor, grid_.list.empty());
  grid_.list.insert(grid_.list.begin() + u_shPos, *u_ploColor);
  added();
  return S_OK;
}

HRESULT CTessalyCtrl::ChangeColor(ColorEntry* u_ploColorRef, short u_shPos) {
  if (!u_ploColorRef) return E_POINTER;
  if (!inList(u_shPos)) return S_OK;
  // Removed before the preparation, so that the replacement in a list of one entry finds it empty
  // and becomes current.
  grid_.list.erase(grid_.list.begin() + u_shPos);
  prepareRecord(*u_ploColorRef, grid_.list.empty());
  grid_.list.insert(grid_.list.begin() + u_shPos, *u_ploColorRef);
  if (toolTipIndex_ == u_shPos) clearToolTip();
  changed();
  return S_OK;
}

HRESULT CTessalyCtrl::EnableColorToolTips(long u_boEnable) {
  clearToolTip();
  toolTips_ = u_boEnable != 0;
  return S_OK;
}

HRESULT CTessalyCtrl::SetDropFeature(long u_boOn) {
  browser_->setDropFeature(u_boOn != 0);
  return S_OK;
}

HRESULT CTessalyCtrl::GetFirstBlockNr(short* u_pshNr) {
  if (!u_pshNr) return E_POINTER;
  *u_pshNr = browser_->firstVisibleBlock();
  return S_OK;
}

HRESULT CTessalyCtrl::ShowLAB(long u_boShowLAB) {
  browser_->setValueMode(u_boShowLAB != 0);
  return S_OK;
}

HRESULT CTessalyCtrl::JumpToSel(long u_loSel) {
  if (grid_.list.empty()) return S_OK;
  browser_->clearSelection();
  browser_->select(u_loSel);
  bar_->scrollToBlock(u_loSel);
  // Fired after the select and scroll calls, so a listener that asks for the selection finds the
  // new one. An empty list returns earlier and fires nothing.
  changeSel_.fire(u_loSel);
  return S_OK;
}

HRESULT CTessalyCtrl::SelectAll() {
  browser_->selectAll();
  return S_OK;
}

HRESULT CTessalyCtrl::GetNrOfSel(long* u_ploCount) {
  if (!u_ploCount) return E_POINTER;
  *u_ploCount =
      long(std::count_if(grid_.list.begin(), grid_.list.end(), [](const ColorEntry& e) { return e.selected; }));
  return S_OK;
}

// An index outside the list answers 0 with S_OK; inList is tested first and so protects the
// access.
HRESULT CTessalyCtrl::IsBlockSelected(long u_loIndex, char* u_pboSelected) {
  if (!u_pboSelected) return E_POINTER;
  *u_pboSelected = inList(u_loIndex) && grid_.list[std::size_t(u_loIndex)].selected ? 1 : 0;
  return S_OK;
}

// Sets a flag and, if it changed, asks for a paint; blocks are tested when they are painted.
HRESULT CTessalyCtrl::ShowMonitorable(long u_boShow) {
  browser_->setMonitorMarks(u_boShow != 0);
  return S_OK;
}

HRESULT CTessalyCtrl::ShowPrintable(long u_boShow) {
  browser_->setPrinterMarks(u_boShow != 0);
  return S_OK;
}

HRESULT CTessalyCtrl::IsMonitorGamutAvailable(long* u_pboAvailable) {
  if (!u_pboAvailable) return E_POINTER;
  *u_pboAvailable = browser_->monitorGamutAvailable() ? 1 : 0;
  return S_OK;
}

// Answers from the flag kept by the browser since its last profile reload, without a new query.
HRESULT CTessalyCtrl::IsPrinterGamutAvailable(long* u_pboAvailable) {
  if (!u_pboAvailable) return E_POINTER;
  *u_pboAvailable = browser_->printerGamutAvailable() ? 1 : 0;
  return S_OK;
}

}  // namespace veyra::controls::colour_blocks
