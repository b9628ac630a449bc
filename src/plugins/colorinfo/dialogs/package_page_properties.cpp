// The package page's property windows: made on first use, filled from the design for the
// current item, placed where they were last (left and top edges), following the current item
// while one is open, and the opacities the page keeps for their Cancel.
#include <QTimer>

#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/host_access.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/design_utils/model_queries_opacity.h"
#include "package_dialog.h"
#include "package_page_p.h"
#include "package_tool_windows.h"
#include "plugins/base/host_proxies.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "property_colour_windows.h"
#include "property_windows.h"

namespace veyra::colorinfo {

namespace {

// Stands for "no opacity kept" in opacities_: RestoreKeptOpacities skips such an entry, so 0xFFFF
// can't be kept as a real opacity.
constexpr unsigned short kNoOpacity = 0xFFFF;
// The first opening's places, left of the page's right edge.
constexpr int kMarkWindowsInset = 350, kPropertyWindowsInset = 250;

// Takes the page's pointer by reference, so the first call stores the new window in the member and
// later calls return that same window with its old contents. Callers therefore fill it on each
// opening. Until the first call the member is null, which is why the other methods test it.
template <class Window>
Window* made(Window*& window, CPackageDialog* page) {
  if (!window) window = new Window(page);
  return window;
}

bool shown(const QWidget* w) { return w && w->isVisible(); }

// An empty position leaves the window where it is. For a top-level window, move() sets the corner
// of the frame, title bar included.
void place(QWidget* w, const std::optional<QPoint>& at) {
  if (at) w->move(*at);
}

}  // namespace

// QRect::right() is left + width - 1, hence the + 1. With the page at global x 100 and 800 wide,
// right is 900, so the two mark windows start at 550 and the property windows at 650, level with
// the page's top.
void CPackageDialog::SetDefaultToolPositions() {
  const QRect r(mapToGlobal(QPoint(0, 0)), size());
  const int right = r.right() + 1;
  mDialogPos_ = pmDialogPos_ = QPoint(right - kMarkWindowsInset, r.top());
  propertyDialogPos_ = screenColorDialogPos_ = toolWindowPos_ = QPoint(right - kPropertyWindowsInset, r.top());
}

// The zero timer runs once control is back in the event loop, so the page's geometry is read then
// and not now. The flag is set before posting, so repeated calls post a single run; passing this
// as context drops the run if the page is destroyed first.
void CPackageDialog::postDefaultToolPositions() {
  if (toolPositionsPosted_) return;
  toolPositionsPosted_ = true;
  QTimer::singleShot(0, this, [this] { SetDefaultToolPositions(); });
}

// A package number at or past the count gives one space, not an empty string, so isEmpty() on the
// result does not detect it.
QString CPackageDialog::GetPackageNameOrBlank(unsigned short package) const {
  if (package >= reads::packageCount(design_.Get())) return QStringLiteral(" ");
  return reads::packageName(design_.Get(), package);
}

// Follows the same one-space rule for a package out of range, which also keeps such a number from
// reaching the design.
QString CPackageDialog::GetPictureNameOrBlank(unsigned short package) const {
  if (package >= reads::packageCount(design_.Get())) return QStringLiteral(" ");
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(design_->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(container.Get());
  QString name;
  VEYRA_CHECK(container->GetPictureName(&name), container.Get());
  return name;
}

// The host's file selection of a design to open, with its overview; empty when cancelled.
QString CPackageDialog::ChooseDesignFile(const QString& filter, const QString& title) {
  constexpr unsigned long kHideReadOnly = 4;
  // Starts at 0, so the result is an empty string if the callback doesn't run or the host leaves
  // the flag alone. The returned file name counts only when this flag is set.
  char chosen = 0;
  QString file;
  _structImportParameters import{};
  _structExportParameters exportParameters{};
  fireFirstSink(command_.connectionPoint<IHostAccess>(), [&](IHostAccess* a) {
    return a->ShowFileSBEx(1, 1, QString(), QStringLiteral("ziz"), filter, title, kHideReadOnly, &chosen, &file,
                           &import, &exportParameters);
  });
  return chosen ? file : QString();
}

// ---- gathering

// The screen's colour in the current colorway; a key without colour or book name is dropped.
void CPackageDialog::gatherColour(unsigned short screen, ScreenProperties& p) const {
  const ScreenColour c = GetScreenColor(reads::currentColorway(reads::colorInfoOf(design_.Get()).Get()), screen);
  std::copy(c.xyz, c.xyz + 3, p.xyz);
  p.property = c.property;
  // One missing half is enough to drop the key: a colour with a name but an empty book passes on
  // its XYZ values with property 0 and neither name.
  if (c.name.isEmpty() || c.book.isEmpty()) {
    p.property = 0;
    return;
  }
  p.colourName = c.name;
  p.bookName = c.book;
}

// Reads everything from the design again on each call, so a window filled from the result shows
// the state at that moment. The design must be set; ShowScreenProperties tests that first.
ScreenProperties CPackageDialog::gatherScreen(unsigned short screen) const {
  ScreenProperties p;
  p.screen = static_cast<short>(screen);
  gatherColour(screen, p);
  bool background = false;
  // Screen 0 is the one number that can be the background, so the design is asked about that one
  // alone.
  if (screen == 0) {
    ComPtr<IScreenInfo> screens;
    VEYRA_CHECK(design_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design_.Get());
    char on = 0;
    VEYRA_CHECK(screens->IsBackground(0, &on), screens.Get());
    background = on != 0;
  }
  p.blotch = isBlotchScreen(screen);
  p.name = p.blotch ? GetScreenDisplayName(screen) : reads::screenName(design_.Get(), screen);
  // Describes the page's current screen, not the one asked for: with nrOfScreens_ 9 and a blotch
  // item it is true while currentScreen_ is 8.
  p.currentIsBlotch = hasBlotchItem_ && currentScreen_ + 1 == nrOfScreens_;
  // Compression is asked for ordinary screens; for the blotch and the background the field keeps
  // its default.
  if (!p.blotch && !background) {
    char on = 0;
    VEYRA_CHECK(design_->IsModelCompressed(package_, ModelType_Screen, screen, &on), design_.Get());
    p.compressed = on != 0;
  }
  p.colorwayLocked = page::locked(reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get()).Get());
  p.isVirtual = !p.blotch && isVirtual(screen);
  return p;
}

// The blotch takes the last screen number and exists in package 0 alone: with nrOfScreens_ 9 it is
// screen 8, while screen 8 of package 1 is an ordinary screen.
bool CPackageDialog::isBlotchScreen(unsigned short screen) const {
  return package_ == 0 && hasBlotchItem_ && screen + 1 == nrOfScreens_;
}

// ---- openers

void CPackageDialog::ShowScreenProperties(short screen, bool move) {
  if (!design_ || screen < 0 || screen >= nrOfScreens_) return;
  const ScreenProperties p = gatherScreen(static_cast<unsigned short>(screen));
  // The view mode chooses between two windows, each with its own remembered position. The move
  // report writes the user's new place back into that position, for the next opening that asks for
  // it.
  if (screenDisplayMode_) {
    CPropDialog* w = made(propertyDialog_, this);
    w->setMoveReport([this](QPoint at) { propertyDialogPos_ = at; });
    w->SetScreen(p);
    w->show();
    w->ShowScreen();
    w->EnableButtons(true);
    // Without move, the window stays where it already is; SwapScreenWindows passes true to apply
    // the position it has just carried over.
    if (move) place(w, propertyDialogPos_);
    return;
  }
  CPropDialogScreenColor* w = made(screenColorDialog_, this);
  w->setMoveReport([this](QPoint at) { screenColorDialogPos_ = at; });
  w->SetScreen(p);
  w->show();
  w->ShowScreen();
  w->EnableButtons(true);
  if (move) place(w, screenColorDialogPos_);
}

// Fills the properties itself instead of using gatherScreen, because compression comes from
// another package here. The window is placed at toolWindowPos_ on each call, so a caller that
// wants it elsewhere sets that member first, as SyncToolWindows does.
void CPackageDialog::ShowBackgroundProperties(short screen) {
  if (!design_ || screen < 0 || screen >= nrOfScreens_) return;
  ScreenProperties p;
  p.screen = screen;
  gatherColour(static_cast<unsigned short>(screen), p);
  p.name = reads::screenName(design_.Get(), static_cast<unsigned short>(screen));
  p.colorwayLocked = page::locked(reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get()).Get());
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(design_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(header.Get());
  short structure = -1;
  VEYRA_CHECK(header->GetPackageNrForBkgStructure(&structure), header.Get());
  // Compression is looked up for screen 0 of the package the header names, not of package_. With
  // -1 or 0 nothing is asked and the field keeps its default.
  if (structure > 0) {
    char on = 0;
    VEYRA_CHECK(design_->IsModelCompressed(static_cast<unsigned short>(structure), ModelType_Screen, 0, &on),
                design_.Get());
    p.compressed = on != 0;
  }
  CPropDialogBackground* w = made(backgroundDialog_, this);
  w->setMoveReport([this](QPoint at) { toolWindowPos_ = at; });
  w->SetScreen(p);
  place(w, toolWindowPos_);
  w->show();
  w->ShowScreen();
  w->EnableButtons(true);
}

// Doesn't position the window; when it replaces another one, SyncToolWindows has moved it
// beforehand.
void CPackageDialog::ShowPictureWindow() {
  if (!design_) return;
  char on = 0;
  VEYRA_CHECK(design_->IsModelCompressed(package_, ModelType_Picture, 0, &on), design_.Get());
  CPropDialogPicture* w = made(pictureDialog_, this);
  w->SetPicture(package_, GetPictureNameOrBlank(package_), on != 0);
  w->show();
  w->EnableButtons(true);
}

void CPackageDialog::ShowPictureProperties() {
  if (!design_) return;
  // The opacities are kept before the window opens, so that Cancel returns to the values from
  // before its edits. SyncToolWindows then lets the picture window take the place of an open one,
  // and the last call opens it even if none was open.
  RefreshKeptOpacities();
  SelectPicture();
  ClearScreenSelection();
  SyncToolWindows(false);
  ShowPictureWindow();
}

void CPackageDialog::ShowPackageProperties() {
  if (!design_) return;
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(design_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(header.Get());
  char flag = 0;
  VEYRA_CHECK(header->GetBackgroundFlag(package_, &flag), header.Get());
  CPropDialogPackage* w = made(packagePropertyDialog_, this);
  w->SetPackage(package_, GetPackageNameOrBlank(package_), flag != 0);
  w->show();
  w->EnableButtons(true);
}

// ---- following the current item

void CPackageDialog::RefreshBackgroundWindow() {
  // Showing it again refills it for screen 0 and puts it back at toolWindowPos_, which its move
  // report keeps up to date. The row locks are refreshed whether or not the window is open.
  if (shown(backgroundDialog_)) ShowBackgroundProperties(0);
  RefreshAllScreenItemLocks();
}

// The buttons are enabled on hidden windows too, so the next opening doesn't start with buttons
// left disabled.
void CPackageDialog::hideScreenWindows() {
  for (CPropertyWindow* w :
       {static_cast<CPropertyWindow*>(propertyDialog_), static_cast<CPropertyWindow*>(screenColorDialog_)})
    if (shown(w)) w->hide();
  if (propertyDialog_) propertyDialog_->EnableButtons(true);
  if (screenColorDialog_) screenColorDialog_->EnableButtons(true);
}

// If several windows are open, the last visible one in the list wins. The rectangle includes the
// frame to match QWidget::move; with geometry() each swap would shift the window down by its title
// bar.
std::optional<QRect> CPackageDialog::shownPropertyRect() const {
  std::optional<QRect> rect;
  for (QWidget* w : {static_cast<QWidget*>(pictureDialog_), static_cast<QWidget*>(propertyDialog_),
                     static_cast<QWidget*>(backgroundDialog_), static_cast<QWidget*>(screenColorDialog_),
                     static_cast<QWidget*>(packagePropertyDialog_)})
    if (shown(w)) rect = w->frameGeometry();
  return rect;
}

void CPackageDialog::HidePopups() {
  for (QWidget* w : {static_cast<QWidget*>(pictureDialog_), static_cast<QWidget*>(backgroundDialog_),
                     static_cast<QWidget*>(packagePropertyDialog_)})
    if (shown(w)) w->hide();
  hideScreenWindows();
}

// Leaves currentScreen_ as it is and marks the current item as outside the page; with that mark
// SyncToolWindows(false) leaves a lone mask window open.
void CPackageDialog::PrepareMaskChange() {
  DeselectPicture();
  ClearScreenSelection();
  currentKind_ = kCurrentOutside;
}

void CPackageDialog::ShowCurrentMask(bool show) {
  if (currentMask_ < 0 || !show) return;
  // The rectangle is taken before HidePopups, since hidden windows no longer report one. If
  // neither a property window nor the mask window is open, nothing is opened.
  if (const std::optional<QRect> rect = shownPropertyRect()) {
    HidePopups();
    owner_->ShowMaskPropertiesAt(rect->left(), rect->top());
  } else if (owner_->IsMaskPropertiesVisible()) {
    const QRect at = owner_->GetMaskPropertiesRect();
    owner_->ShowMaskPropertiesAt(at.left(), at.top());
  }
}

// Exchanges windows but opens none when none is open: it finds the rectangle of the open window,
// hides what doesn't fit the current item and shows the one that does. With close true the mask
// window takes over the place instead.
void CPackageDialog::SyncToolWindows(bool close) {
  SyncPackageToolWindows(*this);
  if (!design_ || (currentScreen_ < 0 && currentKind_ != kCurrentPicture)) return;
  // The stored number can be out of range after the number of screens has shrunk; it then falls
  // back to screen 0.
  if (currentScreen_ >= nrOfScreens_) currentScreen_ = 0;
  std::optional<QRect> rect = shownPropertyRect();
  const bool maskWindow = owner_->IsMaskPropertiesVisible();
  // The focused mask keeps its window until a picture or screen of the page is current again.
  if (!rect && maskWindow && currentKind_ == kCurrentOutside && !close) return;
  // An open mask window's place wins over that of a property window, and it has to be read before
  // HideMaskProperties below.
  if (maskWindow) rect = owner_->GetMaskPropertiesRect();
  if (!rect) return;
  if (close) {
    if (pictureDialog_) pictureDialog_->hide();
    hideScreenWindows();
    owner_->ShowMaskPropertiesAt(rect->left(), rect->top());
    return;
  }
  owner_->HideMaskProperties();
  if (currentKind_ == kCurrentPicture) {
    if (shown(backgroundDialog_)) backgroundDialog_->hide();
    hideScreenWindows();
    CPropDialogPicture* w = made(pictureDialog_, this);
    w->SetPicture(package_, GetPictureNameOrBlank(package_), [&] {
      char on = 0;
      VEYRA_CHECK(design_->IsModelCompressed(package_, ModelType_Picture, 0, &on), design_.Get());
      return on != 0;
    }());
    w->move(rect->topLeft());
    w->show();
    w->EnableButtons(true);
    return;
  }
  if (currentKind_ == kCurrentOutside || IsBackgroundCurrent()) {
    hideScreenWindows();
    if (pictureDialog_) pictureDialog_->hide();
    // Must be set before the call, because ShowBackgroundProperties places its window from this
    // member.
    toolWindowPos_ = rect->topLeft();
    return ShowBackgroundProperties(currentScreen_);
  }
  if (pictureDialog_) pictureDialog_->hide();
  if (shown(backgroundDialog_)) backgroundDialog_->hide();
  ShowScreenProperties(currentScreen_, false);
}

// The view mode changed: the open screen window gives its place to the other mode's.
void CPackageDialog::SwapScreenWindows() {
  // screenDisplayMode_ already holds the new mode here, so the window to replace is the one
  // belonging to the opposite mode.
  CPropertyWindow* from = screenDisplayMode_ ? static_cast<CPropertyWindow*>(screenColorDialog_)
                                             : static_cast<CPropertyWindow*>(propertyDialog_);
  std::optional<QPoint>& mine = screenDisplayMode_ ? propertyDialogPos_ : screenColorDialogPos_;
  std::optional<QPoint>& other = screenDisplayMode_ ? screenColorDialogPos_ : propertyDialogPos_;
  // Even with no window open the position is carried over, so a later opening in the new mode
  // starts where the other mode's window was last.
  if (!shown(from)) {
    mine = other;
    return;
  }
  // Both modes now share one position. If the picture or the background is current, the old window
  // is just hidden and no new one opens.
  mine = other = from->pos();
  from->hide();
  if (currentKind_ == kCurrentScreen && !IsBackgroundCurrent()) ShowScreenProperties(currentScreen_, true);
}

// The windows let go of the design: hidden, their colour fields detached.
void CPackageDialog::CloseToolWindows() {
  for (CPropertyWindow* w :
       {static_cast<CPropertyWindow*>(propertyDialog_), static_cast<CPropertyWindow*>(screenColorDialog_),
        static_cast<CPropertyWindow*>(backgroundDialog_), static_cast<CPropertyWindow*>(pictureDialog_),
        static_cast<CPropertyWindow*>(packagePropertyDialog_)}) {
    // Windows not yet made are null. The others are hidden, not deleted, so a later opening uses
    // them again.
    if (!w) continue;
    w->hide();
    w->DetachColourFields();
  }
}

// ---- the kept opacities (a secondary package's picture and screens, for Cancel)

void CPackageDialog::RefreshKeptOpacities() {
  // Package 0 has no kept opacities; RestoreKeptOpacities makes the same test, so leftovers from
  // another package are not written to it.
  if (package_ == 0 || !design_) return;
  unsigned short value = 0;
  pictureOpacity_ = GetPictureOpacity(design_.Get(), package_, &value) ? short(value) : short(-1);
  // Indexed by screen number, not by row. With nrOfScreens_ 5 and the sequence 3, 1, slots 1 and 3
  // get values, and 0, 2 and 4 stay at kNoOpacity and are left alone on restore.
  opacities_.assign(nrOfScreens_, kNoOpacity);
  for (unsigned short s : reads::screenSequence(reads::colorInfoOf(design_.Get()).Get(), package_))
    if (s < opacities_.size() && GetScreenOpacity(design_.Get(), package_, s, &value)) opacities_[s] = value;
}

// Replaces the value a later restore goes back to. A screen outside the array is ignored, as are
// all screens before the first RefreshKeptOpacities.
void CPackageDialog::KeepScreenOpacity(unsigned short screen, int value) {
  if (screen < opacities_.size()) opacities_[screen] = static_cast<unsigned short>(value);
}

// Through the design, as the sliders set them, so that the view shows them again.
void CPackageDialog::RestoreKeptOpacities() {
  if (package_ == 0 || !design_) return;
  // -1 means that the picture's opacity could not be read, so there is nothing to restore. The
  // kept values are not cleared afterwards.
  if (pictureOpacity_ >= 0)
    VEYRA_CHECK(design_->SetModelOpacity(package_, ModelType_Picture, 0, static_cast<unsigned short>(pictureOpacity_)),
                design_.Get());
  for (std::size_t s = 0; s < opacities_.size(); ++s)
    if (opacities_[s] != kNoOpacity)
      VEYRA_CHECK(design_->SetModelOpacity(package_, ModelType_Screen, static_cast<unsigned short>(s), opacities_[s]),
                  design_.Get());
}

}  // namespace veyra::colorinfo
