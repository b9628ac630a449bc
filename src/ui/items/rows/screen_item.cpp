/*
 * Builds one screen row, fills its display and toggles from the design and answers the IScreenItem
 * calls, mostly by relaying them to those controls. The first onInitItem makes the controls,
 * connects their events and then loads them; Update repeats the loading later. loadDisplay may
 * reclassify the row by rewriting background_ and plainMesh_, on which variant() and many branches
 * rest, so it has to run before anything that asks for the variant. Setters for the screen,
 * package and flags only store or pass on their value; the design's data follows with the next
 * Update.
 */
#include "screen_item.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "error_numbers.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/screen_info.h"
#include "framework/out_param.h"
#include "funclib/design_utils/display_colours.h"
#include "funclib/design_utils/model_queries.h"
#include "item_colours.h"
#include "item_parts.h"
#include "platform/memory.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/screen_display/tintwell_ctl.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"

namespace veyra::items {

using controls::flipmore::CFlipmoreCtrl;
using controls::tintwell::CTintwellCtl;

namespace {

// Frees an array the design handed over on every way out of a scope, exceptions included. The
// deleter is a plain function pointer, so it must be given at construction.
template <class T>
using Held = std::unique_ptr<T, decltype(&CoTaskMemFree)>;

// n entries of an array the design handed out, from entry `from` on; 0 where it has none.
std::vector<char> entries(const char* array, int size, int from, std::size_t n) {
  // The zero fill makes a missing array or a short one read as unset flags. With size 3, from 1
  // and n 3 the result is array[1], array[2], 0.
  std::vector<char> v(n, 0);
  for (std::size_t i = 0; i < n && array && from + int(i) < size; ++i) v[i] = array[std::size_t(from) + i];
  return v;
}

// An empty list counts as not set, whereas all_of alone would answer true for it and report a
// screen without shades as wholly marked or protected.
bool allSet(const std::vector<char>& v) {
  return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c != 0; });
}

// Exchanges the lowest and third bytes and drops the top one: 0x112233 becomes 0x332211.
COLORREF swapRedBlue(unsigned int c) { return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }

}  // namespace

// The controls stay null until onInitItem has run, which is why the methods below test display_,
// edit_ and main_ before using them.
CScreenItem::CScreenItem(int height, QWidget* notify, const Options& o)
    : CItem(height, o.option, notify),
      model_(o.model),
      package_(o.package),
      screen_(o.screen),
      background_(o.background),
      plainMesh_(o.plainMesh) {
  setPattern(o.design);
  watch(o.design);
}

// Has to happen in this destructor: once it has finished, virtual calls no longer reach this
// class's overrides, such as onReleaseAllComPointer.
CScreenItem::~CScreenItem() { ensureReleased(); }

HRESULT CScreenItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // The cast matters, because IScreenItem is a second base and its part of the object lies at
  // another address than the CItem part.
  if (riid == iid_of<IScreenItem>()) return *ppv = static_cast<IScreenItem*>(this), S_OK;
  // These two interfaces belong to the display, so the caller gets the display's own pointer;
  // until the display exists the answer is E_NOINTERFACE.
  if (riid == iid_of<ITintwellCtl>() || riid == iid_of<ICostumTintwellCtl>())
    return display_ ? display_->QueryInterface(riid, ppv) : E_NOINTERFACE;
  return CItem::QueryInterface(riid, ppv);
}

// Background wins when both flags are set, so such a row is Background here although a direct test
// of plainMesh_ is still true.
ScreenVariant CScreenItem::variant() const {
  return background_ ? ScreenVariant::Background : plainMesh_ ? ScreenVariant::PlainMesh : ScreenVariant::Ordinary;
}

void CScreenItem::onInitItem() {
  if (!needsInit_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // An ordinary row gets both toggles, a background row the main toggle alone and a plain mesh
    // row none.
    if (!plainMesh_ || background_) makeMainToggle();
    if (!plainMesh_ && !background_) edit_ = makeToggle(this, 17005, QStringLiteral("EditToggle"), 17012, 17013);
    ITintwellCtl* made = nullptr;
    if (FAILED(controls::createControl(CLSID_TintwellCtl, this, iid_of<ITintwellCtl>(),
                                       reinterpret_cast<void**>(&made))) ||
        !made)
      VEYRA_THROW(err::CheckControlFailed);
    display_ = static_cast<CTintwellCtl*>(made);
    display_->setObjectName(QStringLiteral("17004"));
    display_->setAccessibleName(QStringLiteral("Screen"));
    display_->show();
    // Connecting comes before loading, so an event a control raises while it is being filled
    // already finds its handler.
    connectDisplay();
    connectToggles();
    loadDisplay();
    loadToggles();
    if (variant() == ScreenVariant::Ordinary) refreshModel();
    display_->put_EnableFocus(1);
    needsInit_ = false;
  });
  // Chosen after the loading, since loadDisplay may have changed both flags from what the options
  // said. Background is tested first, as in variant().
  setItemKind(background_  ? drag::ItemKind_BgScreen
              : plainMesh_ ? drag::ItemKind_PlainMeshScreen
                           : drag::ItemKind_Screen);
  // Needs the colorwayLocked_ that loadToggles has just read, because LockMainToggle combines it
  // with the background lock.
  if (background_) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { evaluateBackgroundLock(false); });
}

void CScreenItem::makeMainToggle() {
  main_ = makeToggle(this, 17006, QStringLiteral("MainToggle"), 17010, 17011);
  // Makes the next paint or mouse move run layOut, which gives the new toggle its place.
  laidOut_ = false;
}

void CScreenItem::onReleaseAllComPointer() {
  if (display_) display_->RevokeDragDrop();
}

void CScreenItem::refreshModel() {
  virtual_ = pattern() &&
             IsScreenVirtual(pattern(), static_cast<unsigned short>(package_), static_cast<unsigned short>(screen_));
}

// The display from the design: the shades of the screen in the current colorway (one colour
// of the base colour for the plain mesh), protection, marks, edit shade and compression.
void CScreenItem::loadDisplay() {
  // Both conditions throw, so callers must hold a guard: onInitItem uses handlerGuard, Update its
  // COM try block.
  if (!pattern()) VEYRA_THROW(err::NoDesign);
  if (!display_) VEYRA_THROW(err::ControlMissing);
  IPattern* design = pattern();
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(design->GetScreenInfo(info.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(info.Get());
  const ColorwayOf c = colorwayOf(design, true, 0);
  unsigned int mark = 0;
  VEYRA_CHECK(design->GetMarkColor(&mark), design);
  const auto screen = static_cast<unsigned short>(screen_), package = static_cast<unsigned short>(package_);
  // The design overrules the flags given in the options or through SetPlainMesh. For a plain mesh
  // screen IsBackground is not asked and background_ keeps its former value.
  plainMesh_ = isPlainMeshScreen(c.header.Get(), screen_);
  if (!plainMesh_) {
    char bg = 0;
    VEYRA_CHECK(info->IsBackground(screen, &bg), info.Get());
    background_ = bg != 0;
  }
  if (variant() == ScreenVariant::Ordinary) {
    short position = -1;
    VEYRA_CHECK(info->GetImageModelPosition(screen, package, &position), info.Get());
    // Without an image model position an ordinary screen ends its loading here without an error,
    // and the display keeps what it showed before. The starting value of -1 makes a call that
    // writes nothing count the same.
    if (position == -1) return;
  }
  std::vector<unsigned int> colours;
  std::vector<char> protect, marks;
  int protectSize = 0, markSize = 0;
  char showMark = 0, showProtect = 0, overlay = 0, compressed = 0;
  unsigned char editShade = 0;
  QString name;
  // Declared outside the branches because entries() reads both arrays after them. The colour table
  // can be freed inside its branch, as colours holds a copy.
  Held<char> protectArray(nullptr, &CoTaskMemFree), markArray(nullptr, &CoTaskMemFree);
  if (plainMesh_) {
    name = singleText(kPlainMeshText);
    ComPtr<IBaseColor> base;
    VEYRA_CHECK(c.colours->GetColor(screen, base.ReleaseAndGetAddressOf()), c.colours.Get());
    unsigned int rgb = 0;
    if (base) VEYRA_CHECK(base->GetRGBColor(&rgb), base.Get());
    // Two equal entries bring the plain mesh under the two-entry rule below, so it shows as one
    // shade; without a base colour that shade is 0.
    colours.assign(2, rgb);
  } else {
    int count = 0;
    unsigned int* table = nullptr;
    GetRGBArrayFromScreenNr(design, screen, 0, &count, &table);
    const Held<unsigned int> heldTable(table, &CoTaskMemFree);
    if (table && count > 0) colours.assign(table, table + count);
    VEYRA_CHECK(info->GetShowMark(screen, &showMark), info.Get());
    char* raw = nullptr;
    VEYRA_CHECK(info->GetMark(screen, 0, &markSize, &raw), info.Get());
    markArray.reset(raw);
    VEYRA_CHECK(info->GetShowProtect(screen, &showProtect), info.Get());
    // Cleared so that a GetProtect that writes nothing cannot leave the mark array's pointer here,
    // which would then have two owners and be freed twice.
    raw = nullptr;
    VEYRA_CHECK(info->GetProtect(screen, 0, &protectSize, &raw), info.Get());
    protectArray.reset(raw);
    VEYRA_CHECK(info->GetName(screen, &name), info.Get());
    if (variant() == ScreenVariant::Ordinary)
      VEYRA_CHECK(design->GetScreenL08Value(package, screen, &editShade), design);
    VEYRA_CHECK(design->GetOverlayProtection(&overlay), design);
  }
  if (background_) {
    ComPtr<IImageModelContainerHeader> header;
    VEYRA_CHECK(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design);
    // Stays at -1 without a header, and the compression query is then skipped, leaving compressed
    // at 0.
    short bgPackage = -1;
    if (header) VEYRA_CHECK(header->GetPackageNrForBkgStructure(&bgPackage), header.Get());
    if (bgPackage >= 0)
      VEYRA_CHECK(design->IsModelCompressed(static_cast<unsigned short>(bgPackage), ModelType_Screen, 0, &compressed),
                  design);
  } else if (!plainMesh_) {
    VEYRA_CHECK(design->IsModelCompressed(package, ModelType_Screen, screen, &compressed), design);
    refreshModel();
  }
  // A screen of two entries shows one shade: the second colour, with the arrays from there.
  const int from = colours.size() == 2 ? 1 : 0;
  const std::vector<unsigned int> shown(colours.begin() + from, colours.end());
  // Sized by the shades shown and not by the design's array. Two colours give from 1 and a single
  // flag, the one at index 1; three colours give from 0 and three flags.
  protect = entries(protectArray.get(), protectSize, from, shown.size());
  marks = entries(markArray.get(), markSize, from, shown.size());
  CTintwellCtl* d = display_;
  d->put_BGScreen(background_);
  d->put_PlainMesh(plainMesh_);
  d->put_ScreenNr(screen_);
  d->SetPackageNr(package);
  VEYRA_CHECK(d->SetPattern(design), static_cast<ITintwellCtl*>(d));
  VEYRA_CHECK(d->SetColorArray(static_cast<short>(shown.size()), shown.data()), static_cast<ITintwellCtl*>(d));
  if (!plainMesh_) {
    d->SetProtect(showProtect, allSet(protect));
    // SetProtectArea is given no length, so the flags must match the number of shades passed to
    // SetColorArray; an empty vector has no usable data() and is held back. The same goes for the
    // marks.
    if (!protect.empty()) d->SetProtectArea(protect.data());
    d->SetMark(showMark, allSet(marks));
    if (!marks.empty()) d->SetMarkArea(marks.data());
    if (!background_) d->SetMarkColor(long(swapRedBlue(mark)), MarkColor_Other);
  }
  // Tests colours, not shown: with fewer than three entries at most one shade is visible, so there
  // is no choice of shade to edit.
  if (background_ || plainMesh_ || colours.size() < 3)
    d->put_EditMode(0);
  else
    d->put_EditShade(editShade);
  d->put_ScreenName(name);
  if (!plainMesh_) {
    d->put_Compress(compressed);
    d->put_OverlayProtection(overlay);
  }
}

void CScreenItem::loadToggles() {
  if (!pattern()) VEYRA_THROW(err::NoDesign);
  const ColorwayOf c = colorwayOf(pattern(), true, 0);
  // Read before the toggles are set, because the main toggle's enabling below depends on it.
  colorwayLocked_ = colorwayLocked(c.header.Get());
  const auto screen = static_cast<unsigned short>(screen_), package = static_cast<unsigned short>(package_);
  if (edit_) {
    long focus = 0;
    if (display_) display_->get_Focus(&focus);
    // The edge pictures 17014 and 17015 appear only while the display is without focus; otherwise
    // the toggle shows 17012 and 17013, the pair it was made with.
    const bool edge = editsEdgeToEdge(pattern()) && !focus;
    setTogglePictures(edit_, edge ? 17014 : 17012, edge ? 17015 : 17013);
    const ToggleLook look = editToggleLook(c.colours.Get(), screen, package);
    edit_->put_State(look.on);
    edit_->put_Enable(look.enabled);
  }
  if (main_) {
    const ToggleLook look = mainToggleLook(c.colours.Get(), screen, package);
    main_->put_State(look.on);
    mainState_ = look.on;
    main_->put_Enable(look.enabled && !colorwayLocked_);
    if (variant() == ScreenVariant::Ordinary) main_->SetCMYKStatus(int(cmykProperty(pattern(), screen)));
  }
}

void CScreenItem::evaluateBackgroundLock(bool update) {
  if (!background_ || !pattern()) return;
  const ColorwayOf c = colorwayOf(pattern(), true, 0);
  const bool lock = backgroundLocked(pattern(), c.colours.Get());
  // A locked background whose main toggle is off is first switched on in the design and then in
  // the toggle. If the design call fails, the toggle is not left showing a state the design lacks.
  if (lock && main_ && !toggleState(main_)) {
    char found = 0;
    VEYRA_CHECK(c.colours->SetToggleStatusForScreen(0, static_cast<unsigned short>(package_), SelectStatus_On,
                                                    update ? 1 : 0, &found),
                c.colours.Get());
    main_->put_State(1);
    mainState_ = 1;
  }
  // Runs for both answers, so a lock that has ended enables the toggle again unless the colorway
  // is locked.
  LockMainToggle(lock);
}

void CScreenItem::onInformedAction(unsigned long source, _EObserverEvent event, unsigned char*, int) {
  if (event != ObserverEvent_DisplayModeChanged || !background_ || !pattern()) return;
  // Compares object ids so that a change of display mode in another design leaves this row alone.
  if (source != drag::objectId(pattern())) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { evaluateBackgroundLock(true); });
}

// ---- the row's state

HRESULT CScreenItem::MoveItem(int x, int y, int w, int h) {
  const HRESULT hr = CItem::MoveItem(x, y, w, h);
  // The children are not moved here; the next paint or mouse move lays them out with the new size.
  laidOut_ = false;
  update();
  return hr;
}

HRESULT CScreenItem::SetEnableItem(long enable) {
  setEnabledFlag(enable != 0);
  if (edit_) edit_->put_Enable(enable != 0);
  // Enabling the row does not override a locked colorway: the main toggle stays disabled while
  // colorwayLocked_ is set.
  if (main_) main_->put_Enable(enable != 0 && !colorwayLocked_);
  if (display_) display_->put_EnableControl(enable != 0);
  update();
  return S_OK;
}

void CScreenItem::onLockItem() {
  if (display_) display_->LockControl(locked());
  // The main toggle of a background row is left out here; evaluateBackgroundLock governs it.
  if (variant() != ScreenVariant::Ordinary) return;
  for (CFlipmoreCtrl* t : {edit_, main_})
    if (t) t->LockControl(locked());
}

HRESULT CScreenItem::SetAddDisplayMode(long mode) {
  CItem::SetAddDisplayMode(mode);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (display_) display_->put_AddDisplayMode(mode);
    // Leaves only the lambda; the method still answers S_OK.
    if (variant() != ScreenVariant::Ordinary) return;
    if (edit_) {
      // A nonzero mode both locks and disables the toggles. Going back to 0 undoes both, though
      // the main toggle also waits for an unlocked colorway.
      edit_->LockControl(mode);
      edit_->put_Enable(mode == 0);
    }
    if (main_) {
      main_->LockControl(mode);
      main_->put_Enable(mode == 0 && !colorwayLocked_);
    }
  });
  return S_OK;
}

// State 2 shows the toggle and makes it if there is none, 3 hides it, 0 switches it off and other
// values switch it on. Without a toggle everything but 2 is ignored. A state the toggle already
// has is not set again.
HRESULT CScreenItem::SetMainToggleState(long state) {
  VEYRA_COM_TRY
  if (!main_) {
    if (state != 2) return S_OK;
    makeMainToggle();
    // Passes over an edit toggle that is already connected, so only the new main toggle gains
    // handlers.
    connectToggles();
    loadToggles();
    update();
    return S_OK;
  }
  if (state == 2)
    main_->show();
  else if (state == 3)
    main_->hide();
  else if (toggleState(main_) != (state != 0))
    main_->put_State(state != 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// A hidden toggle reads as off, whatever state it keeps, and IsMainToggleLocked likewise reports
// it as not locked.
HRESULT CScreenItem::GetMainToggleState(long* out) {
  if (!out) return E_POINTER;
  *out = main_ && !main_->isHidden() ? toggleState(main_) : 0;
  return S_OK;
}

HRESULT CScreenItem::LockMainToggle(long lock) {
  if (main_) main_->put_Enable(!lock && !colorwayLocked_);
  return S_OK;
}

HRESULT CScreenItem::IsMainToggleLocked(long* out) {
  if (!out) return E_POINTER;
  *out = main_ && !main_->isHidden() ? toggleEnabled(main_) == 0 : 0;
  return S_OK;
}

HRESULT CScreenItem::SetEditToggleState(long state) {
  if (edit_ && toggleState(edit_) != (state != 0)) edit_->put_State(state != 0);
  return S_OK;
}

HRESULT CScreenItem::GetEditToggleState(long* out) {
  if (!out) return E_POINTER;
  *out = toggleState(edit_);
  return S_OK;
}

HRESULT CScreenItem::LockEditToggle(long lock) {
  if (edit_) edit_->put_Enable(!lock);
  return S_OK;
}

HRESULT CScreenItem::IsEditToggleLocked(long* out) {
  if (!out) return E_POINTER;
  *out = edit_ ? toggleEnabled(edit_) == 0 : 0;
  return S_OK;
}

HRESULT CScreenItem::GetPattern(IPattern** out) {
  if (!out) return E_POINTER;
  *out = pattern();
  return S_OK;
}

// Only the numbers reach the display; its shades and name, and the toggles, stay those of the
// former screen until Update.
HRESULT CScreenItem::SetScreenNr(short screen) {
  screen_ = screen;
  if (display_) {
    display_->put_ScreenNr(screen);
    display_->SetPackageNr(static_cast<unsigned short>(package_));
  }
  return S_OK;
}

HRESULT CScreenItem::GetScreenNr(short* out) { return putOrPointer(out, screen_); }

HRESULT CScreenItem::SetEditShade(long shade) {
  if (variant() != ScreenVariant::Ordinary || !display_) return S_OK;
  // Keeps the low byte only, so 300 arrives as 44.
  display_->put_EditShade(shade & 0xFF);
  // The display has taken the shade by now; a locked row or the add-display mode suppresses only
  // the message.
  if (locked() || addDisplayMode()) return S_OK;
  long now = 0;
  // Read back so that the message carries the shade the display really holds. The record lives on
  // this stack frame, so the receiver must copy what it wants to keep.
  display_->get_EditShade(&now);
  EditShadeRecord r{screen_, std::int32_t(now), 0};
  sendToNotify(screen_msg::EditShade, reinterpret_cast<std::uintptr_t>(&r), 0);
  return S_OK;
}

// Where char is signed, shades above 127 come out negative, 200 as -56; read the result as an
// unsigned char.
HRESULT CScreenItem::GetEditShade(char* out) {
  if (!out) return E_POINTER;
  long shade = 0;
  if (display_) display_->get_EditShade(&shade);
  *out = static_cast<char>(shade);
  return S_OK;
}

HRESULT CScreenItem::Update() {
  VEYRA_COM_TRY
  loadDisplay();
  // Follows loadDisplay because that call settles the variant.
  if (variant() == ScreenVariant::Ordinary) loadToggles();
  if (plainMesh_) model_ = -1;
  if (variant() == ScreenVariant::Ordinary)
    refreshModel();
  else
    virtual_ = false;
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Without a display the value is not remembered, although the call succeeds.
HRESULT CScreenItem::SetOverlayProtection(long on) { return display_ ? display_->put_OverlayProtection(on) : S_OK; }

HRESULT CScreenItem::GetOverlayProtection(long* out) {
  if (!out) return E_POINTER;
  *out = 0;
  return display_ ? display_->get_OverlayProtection(out) : S_OK;
}

// Holds only until the next loadDisplay, which sets the flag from the design.
HRESULT CScreenItem::SetPlainMesh(unsigned char plainMesh) {
  plainMesh_ = plainMesh != 0;
  return S_OK;
}

HRESULT CScreenItem::GetPlainMesh(long* out) { return putOrPointer(out, plainMesh_); }

HRESULT CScreenItem::SetFocusOnMouseMove(long on) {
  // Kept here as well because mouseMoveEvent needs it for the parts of the row outside the
  // display.
  focusOnMove_ = on != 0;
  if (display_) display_->put_EnableKeyInputOnMouseMove(on);
  return S_OK;
}

HRESULT CScreenItem::SetColorKey(const QString& name, const QString& book, long property) {
  key_ = {name, book, int(property)};
  return S_OK;
}

HRESULT CScreenItem::GetColorKey(_ItemColorKey* out) { return putOrPointer(out, key_); }

HRESULT CScreenItem::SetPackageNr(int package) {
  package_ = package;
  if (display_) display_->SetPackageNr(static_cast<unsigned short>(package));
  return S_OK;
}

HRESULT CScreenItem::GetPackageNr(int* out) { return putOrPointer(out, package_); }

// Does not touch the main toggle at once; the flag counts the next time it is enabled, and
// loadToggles and takesDrop replace it with the colorway's own state.
HRESULT CScreenItem::SetColorwayLocked(unsigned char locked) {
  colorwayLocked_ = locked != 0;
  return S_OK;
}

}  // namespace veyra::items
