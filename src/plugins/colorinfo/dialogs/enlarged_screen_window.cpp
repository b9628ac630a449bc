/*
 * Builds a window around one screen display and fills it from that screen's row in the page's
 * list. Edits made in the display go out through the signals wired in connectEvents(), and the Set
 * methods bring state back in. AttachDesign() belongs before SetScreen(), which reads the design
 * and hands it to the display. The row is looked up anew by the stored screen number whenever its
 * state is needed, so no pointer to a row is kept.
 */
#include "plugins/colorinfo/dialogs/enlarged_screen_window.h"

#include <QVBoxLayout>

#include "framework/handler_catch.h"
#include "framework/interfaces/scroll_items.h"
#include "framework/interfaces/tintwell_ctl.h"
#include "framework/veyra_exception.h"
#include "platform/memory.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/screen_display/tintwell_ctl.h"
#include "ui/dialogs/help_context.h"

namespace veyra::colorinfo {

namespace enlarged {

// A task-allocator array handed out by a display, freed when it goes.
struct TaskArray {
  char* area = nullptr;
  // The null start value matters: when no area is handed out, CoTaskMemFree gets null and does
  // nothing. Keep the struct a local, since a copy would free the same array again.
  ~TaskArray() { CoTaskMemFree(area); }
};

}  // namespace enlarged

CSpecialDialog::CSpecialDialog(CPackageDialog& page)
    : CPinnableDialog(kTemplate, &page, false), page_(&page), hover_(*this, HoverClose::Margins{0, 25, 0}) {
  setWindowTitle(tr("Screen"));
  setFont(page.font());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 24, 6, 6);
  ITintwellCtl* control = nullptr;
  VEYRA_CHECK(
      controls::createControl(CLSID_TintwellCtl, this, iid_of<ITintwellCtl>(), reinterpret_cast<void**>(&control)),
      nullptr);
  // Checked before the cast below, which goes from the interface to the concrete class and so
  // rests on CLSID_TintwellCtl creating a CTintwellCtl.
  VEYRA_REQUIRE_IN(control);
  display_ = static_cast<controls::tintwell::CTintwellCtl*>(control);
  display_->setObjectName(QString::number(kDisplay));
  display_->setMinimumSize(420, 150);
  layout->addWidget(display_);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { VEYRA_CHECK(display_->put_Special(1), custom()); });
  // Connected last, so nothing the display does while it is being set up reaches the page.
  connectEvents();
}

CSpecialDialog::~CSpecialDialog() = default;

// The display seen through its second interface. It throws kNoDisplay instead of returning null,
// so callers use the result unchecked.
ICostumTintwellCtl* CSpecialDialog::custom() const {
  if (!display_) VEYRA_THROW(kNoDisplay);
  return static_cast<ICostumTintwellCtl*>(display_);
}

void CSpecialDialog::connectEvents() {
  // The slots below capture this helper by value because the local is gone once connectEvents()
  // returns. page_ is a QPointer and turns null when the page is destroyed; a late signal is then
  // dropped.
  const auto toPage = [this](auto&& body) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      if (page_) body(*page_);
    });
  };
  // The page receives the display itself and not the new state. The last argument tells it what
  // changed: true for the area, false for the rest; the two mark signals follow the same pattern.
  display_->protectChanged().connect([this, toPage](long, short screen) {
    toPage([&](CPackageDialog& p) { p.OnSpecialProtectChanged(custom(), static_cast<unsigned short>(screen), false); });
  });
  display_->protectAreaChanged().connect([this, toPage](short screen) {
    toPage([&](CPackageDialog& p) { p.OnSpecialProtectChanged(custom(), static_cast<unsigned short>(screen), true); });
  });
  display_->markChanged().connect([this, toPage](long, short screen) {
    toPage([&](CPackageDialog& p) { p.OnSpecialMarkChanged(custom(), static_cast<unsigned short>(screen), false); });
  });
  display_->markAreaChanged().connect([this, toPage](short screen) {
    toPage([&](CPackageDialog& p) { p.OnSpecialMarkChanged(custom(), static_cast<unsigned short>(screen), true); });
  });
  display_->markColorChanged().connect([toPage](long colour, long state, short) {
    toPage([&](CPackageDialog& p) { p.OnSpecialMarkColour(static_cast<unsigned int>(colour), int(state)); });
  });
  display_->markColorOpacityChanged().connect([toPage](long opacity, short) {
    toPage([&](CPackageDialog& p) { p.OnToolMarkOpacity(static_cast<unsigned int>(opacity)); });
  });
  // Overlay protection goes straight to the design and not through the page; without an attached
  // design the change is ignored.
  display_->overlayProtectionChanged().connect([this](long on, short) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      if (design_) VEYRA_CHECK(design_->SetOverlayProtection(on != 0, 1), design_.Get());
    });
  });
  display_->mouseLeave().connect([this](short) { hover_.left(); });
}

// The display of the screen's row in the page's list.
ComPtr<ICostumTintwellCtl> CSpecialDialog::rowDisplay() const {
  // Null when the page is gone, when it has no row for screen_, or when the row does not offer the
  // display interface, so callers must test the result.
  ComPtr<ICostumTintwellCtl> display;
  const ComPtr<IScrollContainerItem> row = page_ ? page_->rowOfScreen(screen_) : ComPtr<IScrollContainerItem>();
  if (row) queryInterface(row.Get(), display.ReleaseAndGetAddressOf());
  return display;
}

void CSpecialDialog::SetScreen(short screen) {
  // Stored first because rowDisplay() searches by it. Without a row the method stops here:
  // GetScreen() gives the new number while the display keeps its contents.
  screen_ = screen;
  const ComPtr<ICostumTintwellCtl> from = rowDisplay();
  if (!from) return;
  ComPtr<ITintwellCtl> fromControl;
  VEYRA_CHECK(from.As(&fromControl), from.Get());
  QString name;
  VEYRA_CHECK(fromControl->get_ScreenName(&name), from.Get());
  short shades = 0;
  unsigned int* colours = nullptr;
  VEYRA_CHECK(from->GetColorArray(&shades, &colours), from.Get());
  // Takes charge of the array at once, so it is freed on every way out, including a throw from one
  // of the checks below.
  const std::unique_ptr<unsigned int, void (*)(void*)> coloursHeld(colours, CoTaskMemFree);
  char mark = 0, markAll = 0, protect = 0, protectAll = 0;
  VEYRA_CHECK(from->GetMark(&mark, &markAll), from.Get());
  VEYRA_CHECK(from->GetProtect(&protect, &protectAll), from.Get());
  // Everything is read from the row before the window's display is touched, so a failed read
  // leaves the display as it was.
  enlarged::TaskArray markArea, protectArea;
  VEYRA_CHECK(from->GetMarkArea(&markArea.area), from.Get());
  VEYRA_CHECK(from->GetProtectArea(&protectArea.area), from.Get());
  long markColour = 0;
  _EMarkColorState state = MarkColor_Other;
  VEYRA_CHECK(from->GetMarkColor(&markColour, &state), from.Get());
  ICostumTintwellCtl* to = custom();
  if (design_) {
    // Overlay protection is read from the design, as it is not part of the row's state.
    char overlay = 0;
    VEYRA_CHECK(design_->GetOverlayProtection(&overlay), design_.Get());
    VEYRA_CHECK(display_->put_OverlayProtection(overlay), to);
  }
  VEYRA_CHECK(to->SetColorArray(shades, colours), to);
  // A null area means the row handed out none, and it is not passed on.
  if (markArea.area) VEYRA_CHECK(to->SetMarkArea(markArea.area), to);
  VEYRA_CHECK(to->SetMark(mark, markAll), to);
  if (protectArea.area) VEYRA_CHECK(to->SetProtectArea(protectArea.area), to);
  VEYRA_CHECK(to->SetProtect(protect, protectAll), to);
  VEYRA_CHECK(to->SetMarkColor(markColour, state), to);
  VEYRA_CHECK(to->SetPattern(design_.Get()), to);
  VEYRA_CHECK(display_->put_ScreenName(name), to);
  VEYRA_CHECK(display_->put_ScreenNr(screen), to);
  VEYRA_CHECK(display_->ReloadGlobalClipboard(), to);
}

void CSpecialDialog::SetProtect(bool protect, bool all) {
  ICostumTintwellCtl* to = custom();
  VEYRA_CHECK(to->SetProtect(protect, all), to);
  // With all set the flags say everything; otherwise the area is fetched from the row, which must
  // therefore already hold the new state when this is called.
  if (all) return;
  const ComPtr<ICostumTintwellCtl> from = rowDisplay();
  if (!from) return;
  enlarged::TaskArray area;
  VEYRA_CHECK(from->GetProtectArea(&area.area), from.Get());
  if (area.area) VEYRA_CHECK(to->SetProtectArea(area.area), to);
}

void CSpecialDialog::SetMark(bool mark, bool all) {
  ICostumTintwellCtl* to = custom();
  VEYRA_CHECK(to->SetMark(mark, all), to);
  // The same rule as in SetProtect(): only a partial mark needs the row's area.
  if (all) return;
  const ComPtr<ICostumTintwellCtl> from = rowDisplay();
  if (!from) return;
  enlarged::TaskArray area;
  VEYRA_CHECK(from->GetMarkArea(&area.area), from.Get());
  if (area.area) VEYRA_CHECK(to->SetMarkArea(area.area), to);
}

void CSpecialDialog::SetColorArray(short shades, const unsigned int* colours) {
  VEYRA_CHECK(custom()->SetColorArray(shades, colours), custom());
}

void CSpecialDialog::EnableControl(bool enable) { VEYRA_CHECK(display_->put_EnableControl(enable), custom()); }

void CSpecialDialog::SetMarkColorOpacity(unsigned short opacity) {
  VEYRA_CHECK(display_->put_MarkColorOpacity(opacity), custom());
}

void CSpecialDialog::RevokeDragDrop() { VEYRA_CHECK(display_->RevokeDragDrop(), custom()); }

// Over the client area the display reports its own leaving; leaving the window towards its
// caption starts the checks.
void CSpecialDialog::leaveEvent(QEvent* e) {
  CPinnableDialog::leaveEvent(e);
  hover_.start();
}

bool CSpecialDialog::event(QEvent* e) {
  // True tells Qt that the help key has been dealt with; all other events go on to the base class.
  if (dialogs::handleHelpKey(e, kHelpContext)) return true;
  return CPinnableDialog::event(e);
}

}  // namespace veyra::colorinfo
