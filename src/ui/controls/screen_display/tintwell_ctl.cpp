// The screen display's state, its two interfaces, its design and its observers.
#include "tintwell_ctl.h"

#include <algorithm>
#include <cstring>

#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/protect_mark_clipboard.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/single_color.h"
#include "framework/out_param.h"
#include "funclib/design_utils/model_queries.h"
#include "mark_color_wnd.h"
#include "platform/memory.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/frame/error_numbers.h"

namespace veyra::controls::tintwell {

// Makes the class known under its class ID, by which createControl finds it.
VEYRA_REGISTER_CONTROL(CTintwellCtl, CLSID_TintwellCtl, "Tintwell.TintwellCtl.1", "Tintwell.TintwellCtl")

namespace {

// A CoTaskMemAlloc copy of v; null for an empty one.
template <class T>
T* taskCopy(const std::vector<T>& v) {
  // The caller frees the copy with CoTaskMemFree, which accepts null. T must be a plain type,
  // since the bytes are copied as they are.
  if (v.empty()) return nullptr;
  auto* copy = static_cast<T*>(CoTaskMemAlloc(v.size() * sizeof(T)));
  if (!copy) VEYRA_THROW(CVeyraException::OutOfMemory);
  std::memcpy(copy, v.data(), v.size() * sizeof(T));
  return copy;
}

// True for an empty vector too, which is why the area setters ask only when there are shades.
bool everyEntrySet(const std::vector<char>& a) {
  return std::all_of(a.begin(), a.end(), [](char c) { return c != 0; });
}

}  // namespace

CTintwellCtl::CTintwellCtl(QWidget* parent)
    : QWidget(parent), ComEmbedded(true), windowColour_(GetSysColor(COLOR_WINDOW)) {
  // Qt no longer clears the background before a paint, so painting has to cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Brings move events without a pressed button, which the hover texts live on.
  setMouseTracking(true);
  // The letter keys reach the display only when it has the focus, and a click gives it.
  setFocusPolicy(Qt::ClickFocus);
}

// Covers a display that ends without RevokeDragDrop. After that call design_ is null and
// atClipboard_ false, so nothing is removed twice.
CTintwellCtl::~CTintwellCtl() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (design_) RemoveObserverFrom(design_.Get(), 1);
    if (atClipboard_) {
      ComPtr<IProtectMarkClipboard> clipboard;
      DllGetProtectMarkClipboard(clipboard.ReleaseAndGetAddressOf());
      if (clipboard) RemoveObserverFrom(clipboard.Get(), 1);
    }
  });
}

// update only queues a paint, so the result cannot concern the change just made: it tells of an
// earlier paint that failed. Setters therefore store their value first, and the value stays even
// if the call returns a failure.
HRESULT CTintwellCtl::redraw(int line) {
  update();
  return drawing_.checkPending(*this, VEYRA_SOURCE_FILE, line);
}

// The same check for code that reports by exception instead of a result.
void CTintwellCtl::recordPending(int line) {
  if (FAILED(drawing_.checkPending(*this, VEYRA_SOURCE_FILE, line)))
    throw CVeyraException(err::EarlierDrawingFailed, VEYRA_SOURCE_FILE, line);
}

// Black and white override the chosen colour without erasing it, so GetMarkColor can still return
// it.
COLORREF CTintwellCtl::markColour() const {
  return markState_ == MarkColor_Black ? 0u : markState_ == MarkColor_White ? 0x00FFFFFFu : markColour_;
}

// Reads the design, the package and the screen number, so it has to run after the new value of one
// of them is stored.
void CTintwellCtl::findVirtual() {
  virtual_ = false;
  if (!design_) return;
  try {
    virtual_ = IsScreenVirtual(design_.Get(), package_, static_cast<unsigned short>(screen_));
  } catch (...) {
    // Error 4280 and any other failure: a screen that is not virtual.
  }
}

void CTintwellCtl::decideCross() {
  // Cleared first, so a failing check below leaves it off.
  cross_ = false;
  if (!design_) return;
  _EDisplayMode mode = DisplayMode_Normal;
  VEYRA_CHECK(design_->GetDisplayMode(&mode), design_.Get());
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(design_->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design_.Get());
  unsigned short cmyks = 0;
  if (header) VEYRA_CHECK(header->GetNrOfCMYKs(&cmyks), header.Get());
  // Density and dot size modes always set it; the two normal modes do so only when the design
  // counts at least one CMYK. Without a header the count is 0.
  cross_ = mode == DisplayMode_Density || mode == DisplayMode_Dotsize ||
           (cmyks > 0 && (mode == DisplayMode_Normal || mode == DisplayMode_NormalSimulation));
}

// Runs again whenever the design or its packages change. Without a design or a header the package
// number stays 0, which drops the pictures.
void CTintwellCtl::loadStructure() {
  ComPtr<IImageModelContainerHeader> header;
  short package = 0;
  if (design_) {
    VEYRA_CHECK(design_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design_.Get());
    if (header) VEYRA_CHECK(header->GetPackageNrForBkgStructure(&package), header.Get());
  }
  if (package <= 0) {
    for (QPixmap& p : structure_) p = QPixmap();
    structureLoaded_ = false;
    return;
  }
  // Listed in the order in which structurePicture asks for the states: on, loaded, off.
  static const char* const names[] = {":/tintwell/structure_on.xpm", ":/tintwell/structure_loaded.xpm",
                                      ":/tintwell/structure_off.xpm"};
  for (int i = 0; i < 3; ++i)
    if (structure_[i].isNull()) structure_[i] = QPixmap(QString::fromLatin1(names[i]));
  structureLoaded_ = true;
}

// 0 stands for no picture. One is shown only for screen 0 with exactly one shade, and "toggled"
// wins over "loaded". A header that cannot be had also gives 0 instead of an error.
int CTintwellCtl::structurePicture() const {
  if (!structureLoaded_ || screen_ != 0 || n_ != 1 || !design_) return 0;
  ComPtr<IImageModelContainerHeader> header;
  if (FAILED(design_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf())) || !header) return 0;
  char toggled = 0, loaded = 0;
  header->GetBkgStructureToggleStatus(&toggled);
  header->GetBkgStructureLoadStatus(&loaded);
  return toggled ? 10047 : loaded ? 10048 : 10049;
}

// The flag keeps the display from registering twice. With no clipboard it stays false, so a later
// call tries again.
void CTintwellCtl::observeClipboard() {
  if (atClipboard_) return;
  ComPtr<IProtectMarkClipboard> clipboard;
  DllGetProtectMarkClipboard(clipboard.ReleaseAndGetAddressOf());
  if (!clipboard) return;
  AddObserverTo(clipboard.Get(), 0);
  atClipboard_ = true;
}

// ---- ITintwellCtl

HRESULT CTintwellCtl::get_Focus(long* out) {
  // While focus is disabled the out value stays as the caller set it, and the call still succeeds.
  VEYRA_COM_TRY
  if (enableFocus_) put(out, focus_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::put_Focus(long v) {
  VEYRA_COM_TRY
  if (!enableFocus_) return S_OK;
  focus_ = v;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::get_Text(QString* out) { return putOut(*this, out, text_); }

HRESULT CTintwellCtl::put_Text(const QString& v) {
  VEYRA_COM_TRY
  text_ = v;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::get_ScreenNr(short* out) { return putOut(*this, out, screen_); }

HRESULT CTintwellCtl::put_ScreenNr(short v) {
  VEYRA_COM_TRY
  screen_ = v;
  // Needs the new screen number, which is stored just above.
  findVirtual();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::get_Special(long* out) { return putOut(*this, out, special_); }

HRESULT CTintwellCtl::put_Special(long v) {
  VEYRA_COM_TRY
  if (v == special_) return S_OK;
  // The drop registration follows only while the first paint is pending.
  if (!created_ || firstPaintPending_) setAcceptDrops(v != 0);
  // Switching back to the normal layout does not undo this; the observing lasts until
  // RevokeDragDrop or the end of the display.
  if (v) observeClipboard();
  // Stored before the next two steps, because displayLayout is given this flag and the children
  // are then brought in line with the new state.
  special_ = v;
  layout_ = displayLayout(size(), special_ != 0);
  syncChildren();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::put_Redraw(long v) {
  redraw_ = v;
  return S_OK;
}

HRESULT CTintwellCtl::get_ScreenName(QString* out) { return putOut(*this, out, name_); }

HRESULT CTintwellCtl::put_ScreenName(const QString& v) {
  // An equal name returns early and leaves the number on: putting "Screen " on a new display
  // changes nothing, while "Red" also drops the number.
  VEYRA_COM_TRY
  if (v == name_) return S_OK;
  name_ = v;
  appendNumber_ = false;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::put_EnableControl(long v) {
  VEYRA_COM_TRY
  enable_ = v;
  // The child widgets have a state of their own, which a redraw of the display alone would not
  // change.
  syncChildren();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

// The stored focus is kept while focus is disabled, and get_Focus tells it again once it is
// enabled.
HRESULT CTintwellCtl::put_EnableFocus(long v) {
  enableFocus_ = v;
  return S_OK;
}
HRESULT CTintwellCtl::put_BGScreen(long v) {
  bgScreen_ = v;
  return S_OK;
}
HRESULT CTintwellCtl::get_BGScreen(long* out) { return putOut(*this, out, bgScreen_); }

HRESULT CTintwellCtl::get_EditFocus(long* out) {
  VEYRA_COM_TRY
  if (enableFocus_) put(out, editFocus_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::put_EditFocus(long v) {
  // Ignored while focus is disabled, and still answered with success, as in put_Focus.
  if (enableFocus_) editFocus_ = v;
  return S_OK;
}

HRESULT CTintwellCtl::put_Compress(long v) {
  // An unchanged value returns before redraw, so an earlier paint failure stays pending for the
  // next call that does redraw.
  VEYRA_COM_TRY
  if (v == compress_) return S_OK;
  compress_ = v;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::get_Compress(long* out) { return putOut(*this, out, compress_); }
HRESULT CTintwellCtl::get_NrOfShades(unsigned short* out) {
  return putOut(*this, out, static_cast<unsigned short>(n_));
}

// hover_ counts from 0. A negative one is read as shade 0, and without colours the answer is 0.
HRESULT CTintwellCtl::get_ShadeColor(unsigned long* out) {
  const std::size_t i = static_cast<std::size_t>(std::max<short>(hover_, 0));
  return putOut(*this, out, i < colours_.size() ? colours_[i] : 0u);
}

// Counted from 1, so hover_ 4 answers 5; a single shade always answers 1.
HRESULT CTintwellCtl::get_ShadeNr(unsigned short* out) { return putOut(*this, out, single() ? 1 : hover_ + 1); }

// cross_ belongs to plain mesh alone: it is cleared first and worked out again only when plain
// mesh is switched on.
HRESULT CTintwellCtl::put_PlainMesh(long v) {
  VEYRA_COM_TRY
  cross_ = false;
  plainMesh_ = v;
  if (v) decideCross();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::get_PlainMesh(long* out) { return putOut(*this, out, plainMesh_); }

HRESULT CTintwellCtl::LockControl(long v) {
  locked_ = v != 0;
  return S_OK;
}

// Cuts every tie to the outside: both observers, the design, the mark colour window and drops. The
// observer goes before the design pointer is reset, as it is removed through that pointer. A
// second call finds nothing left to remove.
HRESULT CTintwellCtl::RevokeDragDrop() {
  VEYRA_COM_TRY
  if (design_) RemoveObserverFrom(design_.Get(), 1);
  design_.Reset();
  if (atClipboard_) {
    ComPtr<IProtectMarkClipboard> clipboard;
    DllGetProtectMarkClipboard(clipboard.ReleaseAndGetAddressOf());
    if (clipboard) RemoveObserverFrom(clipboard.Get(), 0);
    atClipboard_ = false;
  }
  if (markWnd_) markWnd_->detach();
  setAcceptDrops(false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::put_EditShade(long v) {
  VEYRA_COM_TRY
  if (bgScreen_ || plainMesh_ || single()) return S_OK;
  // Clients count from 1, the field from 0, so 0 and 1 both mean the first shade.
  const long shade = std::max(0L, v - 1);
  // Compared as a long, before the cast below: a value too large for a short is refused here
  // instead of wrapping round. Equal to n_ is allowed and stands one place behind the last shade.
  if (shade > n_) return E_FAIL;
  if (shade == editShade_) return S_OK;
  editShade_ = static_cast<short>(shade);
  // In edit mode the text follows the edit shade, so both move together.
  if (editMode_) textPos_ = editShade_;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::get_EditShade(long* out) {
  if (bgScreen_ || plainMesh_) return E_FAIL;
  // 255 is the fixed answer for a single shade, whatever the field holds.
  return putOut(*this, out, single() ? 255L : editShade_ + 1L);
}

HRESULT CTintwellCtl::put_EditMode(long v) {
  VEYRA_COM_TRY
  editModeRequested_ = v;
  // Only switching on is declined; switching off goes through for every kind of screen.
  if (v && (bgScreen_ || plainMesh_ || single())) return S_OK;
  if (v == editMode_) return S_OK;
  editMode_ = v;
  // Entering edit mode puts the text at the edit shade, leaving it puts it back to the first.
  textPos_ = v ? editShade_ : 0;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::get_EditMode(long* out) {
  if (bgScreen_ || plainMesh_) return E_FAIL;
  return putOut(*this, out, editMode_);
}

HRESULT CTintwellCtl::put_AddDisplayMode(long v) {
  VEYRA_COM_TRY
  addDisplay_ = v;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::get_AddDisplayMode(long* out) { return putOut(*this, out, addDisplay_); }

HRESULT CTintwellCtl::put_MarkColorOpacity(unsigned short v) {
  VEYRA_COM_TRY
  // Kept until the mark colour window is made.
  pendingOpacity_ = v;
  opacityPending_ = true;
  if (markWnd_) markWnd_->setOpacity(v);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::get_MarkColorOpacity(unsigned short* out) {
  // An existing window answers for itself, since the opacity can be moved there and
  // markOpacityMoved passes the new value on without storing it.
  return putOut(*this, out, markWnd_ ? markWnd_->opacity() : pendingOpacity_);
}

HRESULT CTintwellCtl::put_OverlayProtection(long v) {
  VEYRA_COM_TRY
  overlayProtection_ = v;
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::get_OverlayProtection(long* out) { return putOut(*this, out, overlayProtection_); }

HRESULT CTintwellCtl::put_EnableKeyInputOnMouseMove(long v) {
  keyInputOnMove_ = v;
  return S_OK;
}

HRESULT CTintwellCtl::ReloadGlobalClipboard() {
  // Always succeeds: a paint failure still pending is not passed to this caller.
  VEYRA_COM_TRY
  reloadClip_ = true;
  (void)redraw(__LINE__);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::SetPackageNr(unsigned short v) {
  VEYRA_COM_TRY
  package_ = v;
  (void)redraw(__LINE__);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// ---- ICostumTintwellCtl

HRESULT CTintwellCtl::GetMarkArea(char** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);  // before the copy, which a null pointer would leak
  // The caller owns the copy and frees it with CoTaskMemFree; with no shades it gets null.
  put(out, taskCopy(mark_));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}
HRESULT CTintwellCtl::GetProtectArea(char** out) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(out);  // before the copy, which a null pointer would leak
  put(out, taskCopy(protect_));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::SetMarkArea(const char* area) {
  VEYRA_COM_TRY
  if (plainMesh_) return S_OK;
  // The call carries no length, so the array must hold n_ entries, one per shade. Null is accepted
  // only when there are none.
  if (n_ > 0 && !area) return E_POINTER;
  mark_.assign(area, area + n_);
  // With no shades the flag keeps its value, as an empty area would count as completely set.
  if (n_ > 0) markAll_ = everyEntrySet(mark_);
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::SetProtectArea(const char* area) {
  // Works as SetMarkArea does. No event is fired for a change made through the interface; the
  // caller knows of it already.
  VEYRA_COM_TRY
  if (plainMesh_) return S_OK;
  if (n_ > 0 && !area) return E_POINTER;
  protect_.assign(area, area + n_);
  if (n_ > 0) protectAll_ = everyEntrySet(protect_);
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::GetMark(char* on, char* all) {
  VEYRA_COM_TRY
  put(on, char(markOn_));
  // A single shade answers "all" whatever was stored, and the stored flag itself is not changed.
  put(all, char(single() || markAll_));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::SetMark(char on, char all) {
  VEYRA_COM_TRY
  if (plainMesh_) return S_OK;
  markOn_ = on != 0;
  // Changes the flag and not the entries, so "all" may be on over an area of zeros until an area
  // is set.
  markAll_ = all != 0;
  syncChildren();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::GetProtect(char* on, char* all) {
  VEYRA_COM_TRY
  put(on, char(protectOn_));
  put(all, char(single() || protectAll_));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::SetProtect(char on, char all) {
  VEYRA_COM_TRY
  if (plainMesh_) return S_OK;
  protectOn_ = on != 0;
  protectAll_ = all != 0;
  syncChildren();
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

// With no shades the call succeeds and writes neither out value, so the caller has to initialise
// both.
HRESULT CTintwellCtl::GetColorArray(short* count, unsigned int** colours) {
  VEYRA_COM_TRY
  if (n_ < 1) return S_OK;
  // The interface speaks of unsigned int, so the COLORREF values are converted one by one before
  // the copy is made.
  std::vector<unsigned int> copy(colours_.begin(), colours_.end());
  put(colours, taskCopy(copy));
  put(count, n_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::SetColorArray(short count, const unsigned int* colours) {
  VEYRA_COM_TRY
  if (count < 0) return E_INVALIDARG;
  if (count > 0 && !colours) return E_POINTER;
  // Everything new is made first and swapped in whole, so a failure leaves the old state.
  std::vector<COLORREF> next(colours, colours + count);
  // These copies are what an unchanged count swaps back in, and so the areas survive a change of
  // colours.
  std::vector<char> protect = protect_, mark = mark_;
  if (count != n_) {
    protect.assign(std::size_t(count), 0);
    mark.assign(std::size_t(count), 0);
  }
  colours_.swap(next);
  protect_.swap(protect);
  mark_.swap(mark);
  // Asks for the old count, so it has to come before n_ is set. 254 counted from 0 is the 255 that
  // get_EditShade tells for one shade.
  if (count != n_ && count == 1) editShade_ = 254;
  n_ = count;
  // Keeps the hover inside the new range: from shade 8 of ten down to four shades it becomes 3,
  // and with no shades 0.
  hover_ = std::clamp<short>(hover_, 0, std::max<short>(0, n_ - 1));
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::SetPattern(IUnknown* pattern) {
  VEYRA_COM_TRY
  ComPtr<IPattern> design;
  // A display needs its design: anything else is refused and the held one kept.
  if (!pattern || FAILED(queryInterface(pattern, &design)) || !design) return E_INVALIDARG;
  // Setting the same design again must not remove the observer, hence the comparison.
  if (design_ && design_.Get() != design.Get()) RemoveObserverFrom(design_.Get(), 1);
  AddObserverTo(design.Get(), 1);
  design_ = design;
  // These three read design_, so they follow its assignment.
  loadStructure();
  findVirtual();
  if (plainMesh_) decideCross();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::GetMarkColor(long* colour, _EMarkColorState* state) {
  VEYRA_COM_TRY
  put(colour, long(markColour_));
  put(state, markState_);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::SetMarkColor(long colour, _EMarkColorState state) {
  VEYRA_COM_TRY
  if (state != MarkColor_Other) {
    // The colour argument is ignored here, so the last chosen colour outlives a spell of black or
    // white.
    markState_ = state;
  } else {
    // Only the three colour bytes are kept: 0x120000FF becomes 0x0000FF.
    markColour_ = static_cast<COLORREF>(colour) & 0x00FFFFFFu;
    markState_ = MarkColor_Other;
  }
  // Before the window is made the colour waits for it.
  if (markWnd_) markWnd_->setColour(markColour_);
  return redraw(__LINE__);
  VEYRA_COM_CATCH(*this)
}

HRESULT CTintwellCtl::GetDragObject(unsigned long id, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // Answers only for this display's own observer number; any other leaves the caller with the null
  // set above.
  if (id != observerId()) return E_INVALIDARG;
  return QueryInterface(riid, ppv);
}

// The state stays as it is and goes along in the event, so a listener can tell whether the picked
// colour is in use.
void CTintwellCtl::markColourPicked(unsigned long colour) {
  markColour_ = colour & 0x00FFFFFFu;
  markColorChanged_.fire(long(markColour_), long(markState_), screen_);
}

void CTintwellCtl::markOpacityMoved(int opacity) { markColorOpacityChanged_.fire(opacity, screen_); }

// ---- observers

HRESULT CTintwellCtl::InformedAction(unsigned long, _EObserverEvent event, unsigned char*, int) {
  VEYRA_COM_TRY
  switch (event) {
    // Notes that the clipboard changed and queues a paint; the work of reloading is not done
    // inside the notification.
    case ObserverEvent_ProtectMarkClipboardChanged: reloadClip_ = true; return redraw(__LINE__);
    case ObserverEvent_AddPackageForBkgStructure:
    case ObserverEvent_RemovePackageForBkgStructure:
    case ObserverEvent_LoadModel:
    case ObserverEvent_UnloadModel:
      // Structure pictures appear on screen 0 alone, so other screens have nothing to reload.
      if (screen_ != 0 || !design_) return S_OK;
      loadStructure();
      // Plain update instead of redraw: the sender is not told of an older paint failure, which
      // stays pending for the next setter.
      update();
      return S_OK;
    default: return S_OK;
  }
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::controls::tintwell
