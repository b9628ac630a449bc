/*
 * Runs a list row for one screen of a design, in one of three forms: ordinary, background or plain
 * mesh. refreshColour brings name, colour and marks from the chosen colorway into the row and its
 * colour field, and loadToggles does the same for the toggles. The lower text is built from the
 * field, not from the design, so the field must be filled first. User actions leave through
 * sendToNotify along with the screen number, while changes in the design or the colour model come
 * in through onInformedAction. colorwayLocked_ runs through all of this: it keeps the main toggle
 * and the field disabled.
 */
#include "screen_colour_item.h"

#include <QFontMetrics>

#include "error_numbers.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/single_color.h"
#include "framework/interfaces/text_manager.h"
#include "framework/out_param.h"
#include "funclib/design_utils/model_queries.h"
#include "item_colours.h"
#include "item_parts.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/color_model_manager.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/toggle_button/toggle_ctrl.h"

namespace veyra::items {

using controls::flipmore::CFlipmoreCtrl;
using controls::huemark::CSingleColorCtrl;

namespace {

constexpr unsigned long kFieldStyle = 273;  // drag source, drop target, colour focus

// An implicit upcast, checked by the compiler, that selects the ICustomSingleColor side of the
// control for the calls and their error checks.
ICustomSingleColor* custom(CSingleColorCtrl* f) { return f; }

}  // namespace

CScreenColorItem::CScreenColorItem(int height, QWidget* notify, const Options& o)
    : CItem(height, o.option, notify),
      model_(o.model),
      package_(o.package),
      screen_(o.screen),
      background_(o.background),
      plainMesh_(o.plainMesh),
      hasEdit_(o.withEditToggle),
      useCurrent_(o.useCurrentColorway) {
  setPattern(o.design);
  watch(o.design);
}

CScreenColorItem::~CScreenColorItem() { ensureReleased(); }

HRESULT CScreenColorItem::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // The comma expression stores the pointer and then returns S_OK. Other interfaces go to CItem.
  if (riid == iid_of<IScreenColorItem>()) return *ppv = static_cast<IScreenColorItem*>(this), S_OK;
  return CItem::QueryInterface(riid, ppv);
}

ScreenVariant CScreenColorItem::variant() const {
  // The background flag is tested first, so a row with both flags set counts as background.
  return background_ ? ScreenVariant::Background : plainMesh_ ? ScreenVariant::PlainMesh : ScreenVariant::Ordinary;
}

void CScreenColorItem::onInitItem() {
  if (initialised_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    ISingleColor* s = nullptr;
    if (FAILED(
            controls::createControl(CLSID_SingleColor, this, iid_of<ISingleColor>(), reinterpret_cast<void**>(&s))) ||
        !s)
      VEYRA_THROW(err::CheckControlFailed);
    field_ = static_cast<CSingleColorCtrl*>(s);
    field_->setObjectName(QStringLiteral("17015"));
    field_->setAccessibleName(QStringLiteral("SingleColor"));
    VEYRA_CHECK(field_->put_Style(kFieldStyle), custom(field_));
    field_->show();
    connectField();
    // Ordinary and background rows get a main toggle and a plain mesh none. The edit toggle is for
    // ordinary rows that asked for it. Later code therefore tests both pointers.
    if (!plainMesh_ || background_) makeMainToggle();
    if (!plainMesh_ && !background_ && hasEdit_) {
      edit_ = makeToggle(this, 17005, QStringLiteral("EditToggle"), 17012, 17013);
      connectToggle(edit_, screen_colour_msg::EditToggle);
    }
    loadToggles();
    if (variant() == ScreenVariant::Ordinary) refreshModel();
    refreshColour();
    // Chosen after refreshColour, which can turn the row into a plain mesh and drop the background
    // flag; any earlier, the row could be dragged as the wrong kind.
    setItemKind(background_  ? drag::ItemKind_BgScreenColor
                : plainMesh_ ? drag::ItemKind_PlainMeshScreenColor
                             : drag::ItemKind_ScreenColor);
    // The false goes on to the design as a 0 update flag, should the toggle have to be switched on
    // during the set-up.
    if (background_) evaluateBackgroundLock(false);
    if (!modelWatched_) {
      watch(GColorModelManager::Instance()->identity());
      modelWatched_ = true;
    }
  });
  initialised_ = true;
}

void CScreenColorItem::makeMainToggle() {
  main_ = makeToggle(this, 17006, QStringLiteral("MainToggle"), 17010, 17011);
  connectToggle(main_, screen_colour_msg::MainToggle);
  // The toggle can also be made later, through SetMainToggleState, so the layout is marked stale
  // to give it a place.
  laidOut_ = false;
}

void CScreenColorItem::connectToggle(CFlipmoreCtrl* t, int message) {
  // The toggle and the message number are captured by value, so one function serves both toggles.
  // State and screen number are read at the moment of the press.
  t->mouseButtonDown().connect([this, t, message](short code) {
    if (code == 1 && !locked() && !addDisplayMode())
      sendToNotify(message, std::uintptr_t(toggleState(t)), std::intptr_t(screen_));
  });
}

void CScreenColorItem::connectField() {
  field_->lButtonClicked().connect([this](unsigned long) {
    // Sends the selection as it stands; the row does not change selected_ on a click.
    if (enabled() && !locked()) sendToNotify(screen_colour_msg::Clicked, selected_, std::intptr_t(screen_));
  });
  field_->colorChanged().connect([this](unsigned long) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] {
      double x = 0, y = 0, z = 0;
      VEYRA_CHECK(custom(field_)->GetColorXYZ(&x, &y, &z), custom(field_));
      // The message carries a pointer to this local array, so the receiver must copy the values if
      // it needs them after handling the message.
      float xyz[3] = {float(x), float(y), float(z)};
      sendToNotify(screen_colour_msg::ColourChanged, reinterpret_cast<std::uintptr_t>(xyz), std::intptr_t(screen_));
      // Done after the message, so the text shows the colour the field holds once the receiver has
      // acted.
      rebuildLowerText();
      update();
    });
  });
  field_->colorFocusChanged().connect([this](long focus) {
    sendToNotify(screen_colour_msg::ColourFocus, std::uintptr_t(focus), std::intptr_t(screen_));
  });
}

void CScreenColorItem::onReleaseAllComPointer() {
  setToolTip(QString());
  if (field_) custom(field_)->Detach();
  modelWatched_ = false;
}

// ---- the design

void CScreenColorItem::refreshModel() {
  // Without a design the screen counts as not virtual. onInitItem and Update ask this for ordinary
  // rows only.
  virtual_ = pattern() &&
             IsScreenVirtual(pattern(), static_cast<unsigned short>(package_), static_cast<unsigned short>(screen_));
}

// The colour of the row's colorway with the screen's name and the colour's key; a blotch at
// the row's place makes it the plain mesh.
void CScreenColorItem::refreshColour() {
  // Needs a design, since pattern() is used directly from here on.
  const ColorwayOf c = colorwayOf(pattern(), useCurrent_, colorway_);
  ComPtr<IScreenInfo> info;
  VEYRA_CHECK(pattern()->GetScreenInfo(info.ReleaseAndGetAddressOf()), pattern());
  VEYRA_REQUIRE_IN(info.Get());
  const auto screen = static_cast<unsigned short>(screen_);
  // The design decides about the plain mesh at each refresh, so a value given through SetPlainMesh
  // lasts only until then. The background flag is cleared for a plain mesh but is not set again in
  // the other branch.
  if (isPlainMeshScreen(c.header.Get(), screen_)) {
    plainMesh_ = true;
    background_ = false;
    evaluateCrossed();
    upper_ = singleText(kPlainMeshText);
  } else {
    plainMesh_ = false;
    crossed_ = false;
    VEYRA_CHECK(info->GetName(screen, &upper_), info.Get());
  }
  colorwayLocked_ = colorwayLocked(c.header.Get());
  // If the colorway has no colour for the screen, zeros and an untouched key go to the field.
  float xyz[3] = {};
  _ColorKey key;
  _EBaseColorProperties property{};
  ComPtr<IBaseColor> base;
  VEYRA_CHECK(c.colours->GetColor(screen, base.ReleaseAndGetAddressOf()), c.colours.Get());
  if (base) {
    VEYRA_CHECK(base->GetXYZ(&xyz[0], &xyz[1], &xyz[2]), base.Get());
    VEYRA_CHECK(base->GetColorKey(&key), base.Get());
    VEYRA_CHECK(base->GetProperty(&property), base.Get());
  }
  char flag = 0;
  // A plain mesh shows no mark and its compressed_ is left alone. A background is asked about
  // compression only if it has a structure package, and otherwise counts as not compressed. An
  // ordinary screen reads both flags.
  if (plainMesh_) {
    showMark_ = false;
  } else if (background_) {
    compressed_ = false;
    if (hasStructurePackage()) {
      VEYRA_CHECK(pattern()->IsModelCompressed(static_cast<unsigned short>(package_), ModelType_Screen, screen, &flag),
                  pattern());
      compressed_ = flag != 0;
    }
  } else {
    VEYRA_CHECK(pattern()->IsModelCompressed(static_cast<unsigned short>(package_), ModelType_Screen, screen, &flag),
                pattern());
    compressed_ = flag != 0;
    VEYRA_CHECK(info->GetShowMark(screen, &flag), info.Get());
    showMark_ = flag != 0;
  }
  if (field_) {
    VEYRA_CHECK(custom(field_)->SetColorXYZWithName(xyz[0], xyz[1], xyz[2], key.bstrName, key.bstrBook, long(property)),
                custom(field_));
  }
  // Reads the colour back from the field, so it must follow the call that sets it.
  rebuildLowerText();
  if (field_) field_->put_EnableControl(!colorwayLocked_, 1);
}

bool CScreenColorItem::hasStructurePackage() const {
  if (!pattern()) return false;
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(pattern()->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), pattern());
  // Starting at -1 makes a design without a header answer false. A package number of 0 also means
  // no structure; 1 is the first that counts.
  short package = -1;
  if (header) VEYRA_CHECK(header->GetPackageNrForBkgStructure(&package), header.Get());
  return package > 0;
}

// The book and name of the field's colour, or its values in the colour model of the settings.
void CScreenColorItem::rebuildLowerText() {
  if (!field_) return;
  double x = 0, y = 0, z = 0;
  _SingleColorName names;
  VEYRA_CHECK(custom(field_)->GetColorXYZWithName(&x, &y, &z, &names), custom(field_));
  // Both name and book are needed. A colour "Red 7" whose book has the base name "Inks" gives
  // "Inks:Red 7", also as the tool tip, with "Red 7" as the short text. With either one missing,
  // the row shows values and has neither short text nor tool tip.
  if (!names.bstrColorName.isEmpty() && !names.bstrColorSetName.isEmpty()) {
    short_ = names.bstrColorName;
    lower_ = colorBookBaseName(names.bstrColorSetName) + QLatin1Char(':') + names.bstrColorName;
    setToolTip(lower_);
  } else {
    const float xyz[3] = {float(x), float(y), float(z)};
    lower_ = colourValuesText(xyz);
    short_.clear();
    setToolTip(QString());
  }
}

void CScreenColorItem::loadToggles() {
  if (!pattern()) VEYRA_THROW(err::NoDesign);
  const ColorwayOf c = colorwayOf(pattern(), useCurrent_, colorway_);
  // Refreshed before the toggles, because the main toggle's enable state below depends on it.
  colorwayLocked_ = colorwayLocked(c.header.Get());
  const auto screen = static_cast<unsigned short>(screen_), package = static_cast<unsigned short>(package_);
  if (edit_) {
    const bool edge = editsEdgeToEdge(pattern());
    // Chosen at each load, so the pictures follow when the design's edge-to-edge setting changes.
    setTogglePictures(edit_, edge ? 17014 : 17012, edge ? 17015 : 17013);
    const ToggleLook look = editToggleLook(c.colours.Get(), screen, package);
    edit_->put_State(look.on);
    edit_->put_Enable(look.enabled);
  }
  if (main_) {
    const ToggleLook look = mainToggleLook(c.colours.Get(), screen, package);
    main_->put_State(look.on);
    // Two conditions must hold: the toggle's own status allows it and the colorway is not locked.
    main_->put_Enable(look.enabled && !colorwayLocked_);
    if (variant() == ScreenVariant::Ordinary) {
      main_->SetCMYKStatus(int(cmykProperty(pattern(), screen)));
    }
  }
}

// Keeps the background switched on where the design requires it. If the lock applies while the
// toggle is off, the design is changed first and the control follows, and then the toggle is
// disabled. Without the lock the toggle is freed again, unless the colorway is locked.
void CScreenColorItem::evaluateBackgroundLock(bool update) {
  if (!background_ || !pattern()) return;
  // Looks at the current colorway, not at the one the row was given in colorway_.
  const ColorwayOf c = colorwayOf(pattern(), true, 0);
  const bool lock = backgroundLocked(pattern(), c.colours.Get());
  if (lock && main_ && !toggleState(main_)) {
    char found = 0;
    VEYRA_CHECK(c.colours->SetToggleStatusForScreen(0, static_cast<unsigned short>(package_), SelectStatus_On,
                                                    update ? 1 : 0, &found),
                c.colours.Get());
    main_->put_State(1);
  }
  LockMainToggle(lock);
}

// Density and dot size modes cross the plain mesh out in every case, the two normal modes only if
// the design has at least one CMYK, and other modes not at all. Without a design it stays
// uncrossed.
void CScreenColorItem::evaluateCrossed() {
  crossed_ = false;
  if (!pattern()) return;
  _EDisplayMode mode = DisplayMode_Normal;
  VEYRA_CHECK(pattern()->GetDisplayMode(&mode), pattern());
  if (mode == DisplayMode_Density || mode == DisplayMode_Dotsize) {
    crossed_ = true;
  } else if (mode == DisplayMode_Normal || mode == DisplayMode_NormalSimulation) {
    ComPtr<IScreenInfoHeader> header;
    VEYRA_CHECK(pattern()->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), pattern());
    unsigned short cmyks = 0;
    if (header) VEYRA_CHECK(header->GetNrOfCMYKs(&cmyks), header.Get());
    crossed_ = cmyks != 0;
  }
}

void CScreenColorItem::onInformedAction(unsigned long source, _EObserverEvent event, unsigned char*, int) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    switch (event) {
      case ObserverEvent_DisplayModeChanged:
        // Only a background row reacts, and only to its own design; the same event from another
        // source is ignored. Here the update flag is true, unlike during the set-up.
        if (background_ && pattern() && source == drag::objectId(pattern())) evaluateBackgroundLock(true);
        break;
      case ObserverEvent_ColorModelChanged:
        // The lower text may show values in the colour model of the settings, so it has to be
        // built anew along with the colour.
        if (pattern()) refreshColour();
        update();
        break;
      case ObserverEvent_AddPackageForBkgStructure:
      case ObserverEvent_RemovePackageForBkgStructure:
      case ObserverEvent_LoadModel:
      case ObserverEvent_UnloadModel:
        // These four events concern only the row of screen 0, and it just repaints; its compressed
        // flag is not read again here.
        if (screen_ == 0) update();
        break;
      default: break;
    }
  });
}

// ---- the row's state

HRESULT CScreenColorItem::MoveItem(int x, int y, int w, int h) {
  const HRESULT hr = CItem::MoveItem(x, y, w, h);
  laidOut_ = false;
  update();
  return hr;
}

HRESULT CScreenColorItem::SetEnableItem(long enable) {
  setEnabledFlag(enable != 0);
  if (edit_) edit_->put_Enable(enable != 0);
  // Enabling the row does not free the main toggle of a locked colorway. The edit toggle does not
  // depend on that lock.
  if (main_) main_->put_Enable(enable != 0 && !colorwayLocked_);
  update();
  return S_OK;
}

void CScreenColorItem::onLockItem() {
  // The toggle of a background row is not locked with the row; its enable state comes from
  // evaluateBackgroundLock and LockMainToggle.
  if (variant() != ScreenVariant::Ordinary) return;
  for (CFlipmoreCtrl* t : {edit_, main_})
    if (t) t->LockControl(locked());
}

HRESULT CScreenColorItem::SetAddDisplayMode(long mode) {
  CItem::SetAddDisplayMode(mode);
  // A plain mesh keeps only the mode set in the base class. A background row's main toggle is left
  // alone below, so that leaving the mode does not undo its lock.
  if (plainMesh_) return S_OK;
  if (edit_) {
    edit_->LockControl(mode);
    edit_->put_Enable(mode == 0);
  }
  if (!background_ && main_) {
    main_->LockControl(mode);
    main_->put_Enable(mode == 0 && !colorwayLocked_);
  }
  return S_OK;
}

// The state is a small code: 2 shows the toggle, 3 hides it, and other values switch it off for 0
// or on for the rest.
HRESULT CScreenColorItem::SetMainToggleState(long state) {
  VEYRA_COM_TRY
  if (!main_) {
    // With no toggle yet, only 2 has an effect: it creates one and loads its state from the
    // design. Setting or hiding it is quietly accepted.
    if (state != 2) return S_OK;
    makeMainToggle();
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

HRESULT CScreenColorItem::GetMainToggleState(long* out) {
  if (!out) return E_POINTER;
  *out = toggleState(main_);
  return S_OK;
}

HRESULT CScreenColorItem::LockMainToggle(long lock) {
  // Unlocking with 0 still leaves the toggle disabled while the colorway is locked.
  if (main_) main_->put_Enable(!lock && !colorwayLocked_);
  return S_OK;
}

HRESULT CScreenColorItem::IsMainToggleLocked(long* out) {
  if (!out) return E_POINTER;
  *out = main_ ? toggleEnabled(main_) == 0 : 0;
  return S_OK;
}

HRESULT CScreenColorItem::SetEditToggleState(long state) {
  if (edit_ && toggleState(edit_) != (state != 0)) edit_->put_State(state != 0);
  return S_OK;
}

HRESULT CScreenColorItem::GetEditToggleState(long* out) {
  if (!out) return E_POINTER;
  *out = toggleState(edit_);
  return S_OK;
}

HRESULT CScreenColorItem::LockEditToggle(long lock) {
  if (edit_) edit_->put_Enable(!lock);
  return S_OK;
}

HRESULT CScreenColorItem::IsEditToggleLocked(long* out) {
  if (!out) return E_POINTER;
  // Without an edit toggle the caller's variable is left as it was, whereas IsMainToggleLocked
  // answers 0 in the same case.
  if (edit_) *out = toggleEnabled(edit_) == 0;
  return S_OK;
}

// Hands out the row's own pointer without adding a reference, so a caller that keeps it must add
// one.
HRESULT CScreenColorItem::GetPattern(IPattern** out) {
  if (!out) return E_POINTER;
  *out = pattern();
  return S_OK;
}

HRESULT CScreenColorItem::SetScreenNr(short screen) {
  // Only the number changes here; name, colour and toggles follow with the next Update.
  screen_ = screen;
  return S_OK;
}

HRESULT CScreenColorItem::GetScreenNr(short* out) { return putOrPointer(out, screen_); }

HRESULT CScreenColorItem::Update() {
  VEYRA_COM_TRY
  refreshColour();
  // Comes after refreshColour, which may have changed the row's form; the model number and the
  // virtual flag below depend on that form too.
  loadToggles();
  if (plainMesh_) model_ = -1;
  if (variant() == ScreenVariant::Ordinary)
    refreshModel();
  else
    virtual_ = false;
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CScreenColorItem::SetSelected(long selected) {
  selected_ = selected != 0;
  update();
  return S_OK;
}

HRESULT CScreenColorItem::GetSelected(long* out) { return putOrPointer(out, selected_); }

HRESULT CScreenColorItem::SetXYZ(float x, float y, float z) {
  VEYRA_COM_TRY
  if (field_) VEYRA_CHECK(custom(field_)->SetColorXYZ(x, y, z), custom(field_));
  rebuildLowerText();
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Without a colour field the call answers zeros.
HRESULT CScreenColorItem::GetXYZ(float* x, float* y, float* z) {
  if (!x || !y || !z) return E_POINTER;
  double dx = 0, dy = 0, dz = 0;
  if (field_) {
    // If the field fails, its error is returned and the caller's three variables stay untouched.
    const HRESULT hr = custom(field_)->GetColorXYZ(&dx, &dy, &dz);
    if (FAILED(hr)) return hr;
  }
  *x = float(dx), *y = float(dy), *z = float(dz);
  return S_OK;
}

HRESULT CScreenColorItem::SetUpperText(const QString& text) {
  upper_ = text;
  update();
  return S_OK;
}

HRESULT CScreenColorItem::GetUpperText(QString* out) { return putOrPointer(out, upper_); }

HRESULT CScreenColorItem::SetLowerText(const QString& text) {
  lower_ = text;
  // The short text belonged to the colour name just replaced. A text set here lasts until
  // rebuildLowerText runs again, for example after a colour change.
  short_.clear();
  update();
  return S_OK;
}

HRESULT CScreenColorItem::GetLowerText(QString* out) { return putOrPointer(out, lower_); }

HRESULT CScreenColorItem::SetCompressed(unsigned char compressed) {
  compressed_ = compressed != 0;
  update();
  return S_OK;
}

HRESULT CScreenColorItem::GetCompressed(long* out) { return putOrPointer(out, compressed_); }

HRESULT CScreenColorItem::SetShowMark(long show) {
  showMark_ = show != 0;
  update();
  return S_OK;
}

HRESULT CScreenColorItem::GetShowMark(long* out) { return putOrPointer(out, showMark_); }

HRESULT CScreenColorItem::Reserved7(long* out) { return putOrPointer(out, 0); }

HRESULT CScreenColorItem::SetColorwayNr(short colorway) {
  VEYRA_COM_TRY
  colorway_ = static_cast<unsigned short>(colorway);
  // Reloads name, colour and marks but not the toggles, which need Update.
  refreshColour();
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CScreenColorItem::GetColorwayNr(short* out) {
  if (!out) return E_POINTER;
  *out = static_cast<short>(colorway_);
  return S_OK;
}

HRESULT CScreenColorItem::SetFocusOnMouseMove(long on) {
  focusOnMove_ = on != 0;
  return S_OK;
}

HRESULT CScreenColorItem::SetColor(double x, double y, double z, const QString& name, const QString& book,
                                   long property) {
  VEYRA_COM_TRY
  if (!field_) return E_FAIL;
  // Name, book and property go in together with the values, so the rebuilt text can show the
  // colour by name.
  VEYRA_CHECK(custom(field_)->SetColorXYZWithName(x, y, z, name, book, property), custom(field_));
  rebuildLowerText();
  update();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CScreenColorItem::GetColor(double* x, double* y, double* z, _ItemColorKey* key) {
  if (!x || !y || !z || !key) return E_POINTER;
  if (!field_) return E_FAIL;
  _SingleColorName names;
  // The field writes x, y and z directly, but the key is filled in only after the call has
  // succeeded.
  const HRESULT hr = custom(field_)->GetColorXYZWithName(x, y, z, &names);
  if (FAILED(hr)) return hr;
  key->bstrName = names.bstrColorName;
  key->bstrBook = names.bstrColorSetName;
  key->property = int(names.lngProperties);
  return S_OK;
}

HRESULT CScreenColorItem::SetColorFocus(long focus) {
  if (!field_) return E_FAIL;
  return field_->put_ColorFocus(focus);
}

HRESULT CScreenColorItem::GetColorFocus(long* out) {
  if (!out) return E_POINTER;
  if (!field_) return E_FAIL;
  return field_->get_ColorFocus(out);
}

HRESULT CScreenColorItem::SetPlainMesh(unsigned char plainMesh) {
  VEYRA_COM_TRY
  plainMesh_ = plainMesh != 0;
  // The cross belongs to the plain mesh alone, so it is cleared first and worked out again only
  // for one. No repaint is asked for here.
  crossed_ = false;
  if (plainMesh_) evaluateCrossed();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CScreenColorItem::GetPlainMesh(long* out) { return putOrPointer(out, plainMesh_); }

HRESULT CScreenColorItem::SetShowSelection(long show) {
  showSelection_ = show != 0;
  return S_OK;
}

HRESULT CScreenColorItem::GetShowSelection(long* out) { return putOrPointer(out, showSelection_); }

HRESULT CScreenColorItem::IsBackground(long* out) { return putOrPointer(out, background_); }

HRESULT CScreenColorItem::SetColorwayLocked(unsigned char locked) {
  // Stores the flag without touching the controls; it counts the next time their enable state is
  // set. refreshColour and loadToggles replace it with the colorway's own state.
  colorwayLocked_ = locked != 0;
  return S_OK;
}

HRESULT CScreenColorItem::SetPackageNr(int package) {
  package_ = package;
  return S_OK;
}

HRESULT CScreenColorItem::GetPackageNr(int* out) { return putOrPointer(out, package_); }

}  // namespace veyra::items
