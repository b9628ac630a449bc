/*
 * Shows one package of a design as a list of rows and keeps track of which item is current.
 * SetPattern() and SetViewMode() go through RefreshLists(), which drops the rows and builds them
 * anew: RebuildScreenPositions() reads counts, blotch flag and positions, FillItems() makes rows
 * from them, and markCurrentRow() shows the selection. SelectScreen() and SelectPicture() change
 * the current item and then inform the owner, the invert dialog, the tool windows and the command.
 * Screen numbers, list positions and row indexes differ: screenListPos_ leads from the first to
 * the second, listIndexOf() from the first to the third.
 */
#include "package_dialog.h"

#include <QVBoxLayout>
#include <algorithm>

#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/rollshelf_items.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/tintwell_ctl.h"
#include "package_tool_windows.h"
#include "platform/memory.h"
#include "plugins/base/module_resources.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "plugins/colorinfo/error_numbers.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/items/rows/item_factories.h"

namespace veyra::colorinfo {

namespace {

// Entry in a colorway's sequence that stands for no row; loops over a sequence have to skip it
// before using the value as a screen number.
constexpr unsigned short kNotShown = 0xFFFF;
constexpr int kGroundColourText = 188;
constexpr unsigned kRowHeight = 35;
// What the current item is, for the window (0x6ca).
constexpr int kKindPicture = 1, kKindBackground = 16, kKindFewShades = 256, kKindShades = 4096, kKindBlotch = 65536;

// A sequence the colorway hands out, copied and freed.
std::vector<unsigned short> taken(unsigned short count, unsigned short* entries) {
  // A null array gives an empty vector whatever count says. The copy lets callers throw later
  // without having to free anything.
  std::vector<unsigned short> out(entries, entries + (entries ? count : 0));
  CoTaskMemFree(entries);
  return out;
}

}  // namespace

CPackageDialog::CPackageDialog(CColorInfoModifier& command, CColorInfoDialog* owner, int dialogMode, QWidget* parent)
    : QWidget(parent), command_(command), owner_(owner), dialogMode_(dialogMode) {
  setObjectName(QString::number(kTemplate));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  list_ = new controls::harrowgate::CHarrowgateCtrl(this);
  list_->setObjectName(QStringLiteral("6091"));
  list_->SetHarrowgateType(eHarrowgateScreens);
  layout->addWidget(list_);
  connect(&hoverTimer_, &QTimer::timeout, this, [this] { checkHover(); });
}

CPackageDialog::~CPackageDialog() {
  // Stays set here because the object is ending; ReleasePattern() resets it after closing the
  // invert dialog, as the page lives on there.
  closingWithDesign_ = true;
  CloseInvertDialog();
  CloseMarkPanel();
  // The held import source is shared through a static function, so only a page that set it lets it
  // go.
  if (heldImport_) CColorInfoModifier::HoldImportSource(nullptr);
}

// The engraving view shows the screens' shades, the colorway view their colours.
void CPackageDialog::SetPattern(IPattern* design, unsigned short package, int, bool maskList) {
  // The old rows were made for the previous design, so they go before design_ is replaced.
  ClearItems();
  design_ = ComPtr<IPattern>(design);
  package_ = package;
  maskList_ = maskList;
  screenDisplayMode_ = maskList;
  currentKind_ = kCurrentPicture;
  currentScreen_ = -1;
  selectedScreens_.clear();
  RefreshLists();
  // Needs the refresh above, which fills hasPicture_, nrOfScreens_ and the positions this choice
  // reads. Outside normal editing no item is chosen.
  if (design_ && dialogMode_ == 0) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { ChooseFirstCurrentItem(); });
  if (design_) postDefaultToolPositions();
}

void CPackageDialog::ReleaseControls() { ClearItems(); }

void CPackageDialog::ReleasePattern() {
  closingWithDesign_ = true;
  CloseInvertDialog();
  closingWithDesign_ = false;
  // Tool windows and rows are closed while the design is still held; the reference is dropped
  // last.
  CloseToolWindows();
  ClearItems();
  design_ = nullptr;
}

void CPackageDialog::SetViewMode(bool maskList) {
  // Compared before the member is overwritten. The rows are rebuilt either way, but the screen and
  // mark windows are swapped only on a real change.
  const bool changed = screenDisplayMode_ != maskList;
  maskList_ = maskList;
  screenDisplayMode_ = maskList;
  RefreshLists();
  markCurrentRow();
  if (changed && design_)
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      SwapScreenWindows();
      SwapMarkWindows();
    });
}

// The list ends each row (its release and kill).
void CPackageDialog::ClearItems() {
  long n = 0;
  // Deletes index 0 each time, as the remaining rows move up, and asks for the count again after
  // each deletion.
  for (list_->GetNrOfItems(&n); n > 0; list_->GetNrOfItems(&n)) list_->DeleteItem(0);
}

void CPackageDialog::RebuildScreenPositions() {
  const ComPtr<IColorInfo> info = reads::colorInfoOf(design_.Get());
  const ComPtr<IColorwayHeader> colorway = reads::currentColorwayOf(info.Get());
  char blotch = 0;
  // The count includes the blotch, which has the highest number: with 6 screens and a blotch, the
  // blotch is screen 5.
  VEYRA_CHECK(colorway->GetNrOfScreens(&nrOfScreens_, &blotch), colorway.Get());
  hasBlotchItem_ = blotch != 0;
  unsigned short count = 0;
  unsigned short* inverse = nullptr;
  VEYRA_CHECK(colorway->GetSequenceInverse(package_, &count, &inverse, hasBlotchItem_ ? 1 : 0), colorway.Get());
  std::vector<unsigned short> positions = taken(count, inverse);
  // An empty answer keeps the positions and the package's screen count from the last fill.
  if (positions.empty()) return;
  nrOfScreensInPackage_ = reads::screenCount(info.Get(), package_);
  // Only package 0 shows the blotch. The flag is cleared after the inverse sequence was asked for
  // with the colorway's own setting, and FillItems() then requests the sequence without it.
  if (package_ != 0) hasBlotchItem_ = false;
  // Indexed by screen number; the value is the screen's place in the list, not counting the
  // picture.
  screenListPos_ = std::move(positions);
}

// High enough to show all rows without scrolling. With 6 rows of 35 and a list margin of 0 this is
// 210 + 4 for the frame + 4 for the layout's margins, so 218.
QSize CPackageDialog::sizeHint() const {
  long rows = 0;
  list_->GetNrOfItems(&rows);
  const QMargins m = layout()->contentsMargins();
  const int frame = 2 * list_->contentsMargins().top() + 4;
  return {QWidget::sizeHint().width(), static_cast<int>(rows) * list_->rowHeight() + frame + m.top() + m.bottom()};
}

void CPackageDialog::RefreshLists() {
  // Done before the design is tested, so a page without a design ends up empty.
  ClearItems();
  updateGeometry();
  if (!design_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    const ComPtr<IColorInfo> info = reads::colorInfoOf(design_.Get());
    VEYRA_CHECK(info->GetColorInfoMode(&colorInfoMode_), info.Get());
    // This mode ignores the design's own flags. Because brush and eye state is kept, the toggles
    // stay unlocked in configureRow().
    if (dialogMode_ == 2) colorInfoMode_ = ColorInfoMode_Plugin | ColorInfoMode_SameBrushAndEyeState;
    hasPicture_ = reads::pictureCount(design_.Get(), package_) > 0;
    // Must precede FillItems(), which uses the blotch flag and both screen counts.
    RebuildScreenPositions();
    FillItems();
    markCurrentRow();
    ReportVisibility();
  });
  // Asked for a second time because sizeHint() depends on the number of rows, which has changed
  // since the call above.
  updateGeometry();
}

// The picture first, then the package's screens in the colorway's order, the blotch last.
void CPackageDialog::FillItems() {
  if (!design_) VEYRA_THROW(err::DesignNotOpen);
  if (hasPicture_) {
    ComPtr<IImageModelContainer> container;
    VEYRA_CHECK(design_->GetImageModelContainer(package_, container.ReleaseAndGetAddressOf()), design_.Get());
    VEYRA_REQUIRE_IN(container.Get());
    short position = 0;
    VEYRA_CHECK(container->GetPicturePosition(&position), container.Get());
    QString name;
    VEYRA_CHECK(container->GetPictureName(&name), container.Get());
    IScrollContainerItem* row = items::CreatePictureItem(kRowHeight, this, position, package_, design_.Get(), 1, 1);
    ComPtr<IPictureItem> picture;
    VEYRA_CHECK(queryInterface(row, picture.ReleaseAndGetAddressOf()), row);
    picture->SetFrame(dialogMode_ == 0);
    // The same condition as locked in configureRow(), applied to the picture's two toggles; keep
    // both in step.
    if (dialogMode_ != 0 && !(colorInfoMode_ & ColorInfoMode_SameBrushAndEyeState)) {
      picture->SetMainDisabled(1);
      picture->SetEditDisabled(1);
    }
    picture->SetPictureName(name);
    VEYRA_CHECK(list_->AddItem(row, 1), static_cast<ICustomHarrowgateCtrl*>(list_));
  }
  // Reset first, so a refresh for another package does not keep the old answer. Only screen 0 of
  // package 0 can be the background.
  hasBackgroundScreen_ = false;
  if (package_ == 0 && nrOfScreensInPackage_ > 0) {
    ComPtr<IScreenInfo> screens;
    VEYRA_CHECK(design_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design_.Get());
    char background = 0;
    if (screens) VEYRA_CHECK(screens->IsBackground(0, &background), screens.Get());
    hasBackgroundScreen_ = background != 0;
  }
  const ComPtr<IColorwayHeader> colorway = reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get());
  unsigned short count = 0;
  unsigned short* sequence = nullptr;
  VEYRA_CHECK(colorway->GetSequence(package_, &count, &sequence, hasBlotchItem_ ? 1 : 0), colorway.Get());
  // The sequence is copied and freed before the first row is made, so a failure inside the loop
  // leaks nothing of it.
  for (unsigned short screen : taken(count, sequence)) {
    if (screen == kNotShown) continue;
    const bool blotch = package_ == 0 && hasBlotchItem_ && screen + 1 == nrOfScreens_;
    IScrollContainerItem* row = makeScreenRow(screen, blotch);
    // The blotch row takes no drops, and the list itself takes them only in package 0.
    configureRow(row, !blotch);
    VEYRA_CHECK(list_->AddItem(row, 1), static_cast<ICustomHarrowgateCtrl*>(list_));
  }
  list_->ScrollToTop();
  list_->SetDropable(package_ == 0, 0);
}

IScrollContainerItem* CPackageDialog::makeScreenRow(unsigned short screen, bool blotch) {
  const auto s = static_cast<short>(screen);
  // The blotch gets its row without a lookup of an image model position.
  if (blotch)
    return screenDisplayMode_ ? items::CreateScreenItem(kRowHeight, this, 0, 0, design_.Get(), s, 0, 1, 1)
                              : items::CreateScreenColorItem(kRowHeight, this, -1, 0, design_.Get(), s, 0, 1, 1, 1, 1);
  short model = 0;
  const bool background = package_ == 0 && screen == 0 && hasBackgroundScreen_;
  // Screen 0 of package 0 keeps position 0; for every other screen the position within this
  // package is looked up.
  if (!(package_ == 0 && screen == 0)) {
    ComPtr<IScreenInfo> screens;
    VEYRA_CHECK(design_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design_.Get());
    VEYRA_CHECK(screens->GetImageModelPosition(screen, package_, &model), screens.Get());
  }
  return screenDisplayMode_
             ? items::CreateScreenItem(kRowHeight, this, model, package_, design_.Get(), s, background, 0, 1)
             : items::CreateScreenColorItem(kRowHeight, this, model, package_, design_.Get(), s, background, 0, 1, 1,
                                            1);
}

// The focus shows only in normal editing; in the add and preview modes the toggles are off
// unless the mode keeps brush and eye state.
void CPackageDialog::configureRow(IScrollContainerItem* row, bool dropTarget) {
  const bool locked = dialogMode_ != 0 && !(colorInfoMode_ & ColorInfoMode_SameBrushAndEyeState);
  ComPtr<IScreenItem> screen;
  ComPtr<IScreenColorItem> colour;
  if (SUCCEEDED(queryInterface(row, screen.ReleaseAndGetAddressOf())) && screen) {
    ComPtr<ITintwellCtl> display;
    if (SUCCEEDED(queryInterface(row, display.ReleaseAndGetAddressOf())) && display)
      display->put_EnableFocus(dialogMode_ == 0);
    if (locked) screen->LockMainToggle(1), screen->LockEditToggle(1);
  } else if (SUCCEEDED(queryInterface(row, colour.ReleaseAndGetAddressOf())) && colour) {
    colour->SetShowSelection(dialogMode_ == 0);
    if (locked) colour->LockMainToggle(1), colour->LockEditToggle(1);
  }
  row->SetDropable(dropTarget, 0);
}

// Calls visit with each row and its screen number, or -1 for a row that is neither kind of screen
// item, such as the picture. The row count is read once, so visit must not add or delete rows.
void CPackageDialog::forEachRow(const std::function<void(IScrollContainerItem*, int)>& visit) const {
  long n = 0;
  list_->GetNrOfItems(&n);
  for (long i = 0; i < n; ++i) {
    ComPtr<IScrollContainerItem> row;
    if (FAILED(list_->GetItem(unsigned(i), row.ReleaseAndGetAddressOf())) || !row) continue;
    ComPtr<IScreenItem> screen;
    ComPtr<IScreenColorItem> colour;
    short nr = -1;
    if (SUCCEEDED(queryInterface(row.Get(), screen.ReleaseAndGetAddressOf())) && screen)
      screen->GetScreenNr(&nr);
    else if (SUCCEEDED(queryInterface(row.Get(), colour.ReleaseAndGetAddressOf())) && colour)
      colour->GetScreenNr(&nr);
    visit(row.Get(), nr);
  }
}

// Prefers the first screen that is on, then the picture if it is on, then the first screen at all,
// then the picture. For package 0 with the sequence 0, 3, 1, where 3 is off and 1 is on, screen 1
// is chosen; with both off and no picture on, it is screen 3.
void CPackageDialog::ChooseFirstCurrentItem() {
  const ComPtr<IColorInfo> info = reads::colorInfoOf(design_.Get());
  const ComPtr<IColorwayHeader> colorway = reads::currentColorwayOf(info.Get());
  ComPtr<IColorwayColor> colours;
  VEYRA_CHECK(colorway.As(&colours), colorway.Get());
  unsigned short count = 0;
  unsigned short* entries = nullptr;
  // Requested without the blotch, so the blotch cannot become the first current item.
  VEYRA_CHECK(colorway->GetSequence(package_, &count, &entries, 0), colorway.Get());
  const std::vector<unsigned short> sequence = taken(count, entries);
  int first = -1;
  // In package 0 the sequence's first entry is passed over.
  for (std::size_t i = package_ == 0 ? 1 : 0; i < sequence.size(); ++i) {
    const unsigned short s = sequence[i];
    if (s == kNotShown || !IsScreenInPackage(s)) continue;
    if (first < 0) first = s;
    _ESelectStatus status{};
    char found = 0;
    VEYRA_CHECK(colours->GetToggleStatusForScreen(s, package_, &status, &found), colours.Get());
    if (status == SelectStatus_On) return SelectScreen(static_cast<short>(s));
  }
  if (hasPicture_) {
    _ESelectStatus status{};
    char found = 0;
    VEYRA_CHECK(info->GetToggleStatusForPicture(package_, &status, &found), info.Get());
    if (found && status == SelectStatus_On) return SelectPicture();
  }
  if (first >= 0) return SelectScreen(static_cast<short>(first));
  if (hasPicture_) return SelectPicture();
  currentScreen_ = -1;
}

// The blotch never becomes current while edges are edited: the current screen stays.
void CPackageDialog::SelectScreen(short screen) {
  // A number out of range leaves the selection as it is.
  if (screen < 0 || screen >= nrOfScreens_) return;
  const bool blotch = package_ == 0 && hasBlotchItem_ && screen + 1 == nrOfScreens_;
  if (blotch && (colorInfoMode_ & ColorInfoMode_EditEdgeToEdge)) {
    // There is nothing to stay on when no screen is current or the blotch itself already is.
    if (currentScreen_ < 0 || currentScreen_ + 1 == nrOfScreens_) return;
    screen = currentScreen_;
  }
  // Both members are set before the calls below, since selectionKind() and markCurrentRow() read
  // them.
  currentKind_ = kCurrentScreen;
  currentScreen_ = screen;
  touchSelected(screen);
  markCurrentRow();
  if (owner_) owner_->OnPageSelectionKind(selectionKind(), package_);
  syncInvertDialog();
  SyncPackageToolWindows(*this);
  // The background and the blotch are passed to the command as -1, the value SelectPicture() also
  // sends. Only the page of the design's current package informs the command, so other pages do
  // not override its choice.
  const bool special = (package_ == 0 && screen == 0 && hasBackgroundScreen_) || blotch;
  if (design_ && reads::currentPackage(design_.Get()) == package_)
    command_.SetSelectedScreen(special ? -1 : screen, !followingOutputWindow_);
  UpdateTouchFitFocus();
}

void CPackageDialog::SelectPicture() {
  if (!hasPicture_) return;
  exchangePending_ = false;
  currentKind_ = kCurrentPicture;
  // Zero here does not mean that screen 0 is current, so code reading currentScreen_ has to test
  // currentKind_ first.
  currentScreen_ = 0;
  // In the list of selected entries -1 stands for the picture; markCurrentRow() looks for the same
  // value.
  touchSelected(-1);
  markCurrentRow();
  if (owner_) owner_->OnPageSelectionKind(kKindPicture, package_);
  syncInvertDialog();
  SyncPackageToolWindows(*this);
  if (design_ && reads::currentPackage(design_.Get()) == package_) command_.SetSelectedScreen(-1);
  UpdateTouchFitFocus();
}

// The order of the tests matters: the picture leaves currentScreen_ at 0, which would otherwise
// pass for the background. Shades are looked up only for ordinary screens, where 2 gives
// kKindFewShades and 3 gives kKindShades.
int CPackageDialog::selectionKind() const {
  if (currentKind_ == kCurrentPicture) return kKindPicture;
  if (package_ == 0 && currentScreen_ == 0 && hasBackgroundScreen_) return kKindBackground;
  if (package_ == 0 && hasBlotchItem_ && currentScreen_ + 1 == nrOfScreens_) return kKindBlotch;
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design_.Get());
  unsigned short shades = 0;
  VEYRA_CHECK(screens->GetNrOfShades(static_cast<unsigned short>(currentScreen_), &shades), screens.Get());
  return shades < 3 ? kKindFewShades : kKindShades;
}

// The selected rows are marked (the current one among them): a screen colour's frame, a screen
// display's focus, the picture's selection.
void CPackageDialog::markCurrentRow() {
  const auto selected = [this](int entry) {
    return std::find(selectedScreens_.begin(), selectedScreens_.end(), entry) != selectedScreens_.end();
  };
  forEachRow([&](IScrollContainerItem* row, int screen) {
    ComPtr<IPictureItem> picture;
    ComPtr<IScreenColorItem> colour;
    ComPtr<ITintwellCtl> display;
    // Tested on its own, so the current screen is marked even if it is missing from
    // selectedScreens_.
    const bool current = currentKind_ == kCurrentScreen && screen == currentScreen_;
    if (SUCCEEDED(queryInterface(row, picture.ReleaseAndGetAddressOf())) && picture) {
      picture->SetSelected(currentKind_ == kCurrentPicture || selected(-1));
    } else if (SUCCEEDED(queryInterface(row, colour.ReleaseAndGetAddressOf())) && colour) {
      colour->SetSelected(current || selected(screen));
    } else if (SUCCEEDED(queryInterface(row, display.ReleaseAndGetAddressOf())) && display && dialogMode_ == 0) {
      display->put_Focus(current || selected(screen));
    }
  });
}

// Package 0 shows every valid number. Other packages leave out screen 0 and any screen whose
// stored position is not below nrOfScreens_: with 6 screens, position 4 counts as shown and 0xFFFF
// does not.
bool CPackageDialog::IsScreenShown(int screen) const {
  if (screen < 0 || screen >= nrOfScreens_) return false;
  if (package_ == 0) return true;
  return screen != 0 && std::size_t(screen) < screenListPos_.size() &&
         screenListPos_[std::size_t(screen)] < nrOfScreens_;
}

int CPackageDialog::listIndexOf(int screen) const {
  if (!IsScreenShown(screen) || std::size_t(screen) >= screenListPos_.size()) return -1;
  // The picture occupies row 0 when there is one, so a screen at position 1 is row 2 with a
  // picture and row 1 without.
  return screenListPos_[std::size_t(screen)] + (hasPicture_ ? 1 : 0);
}

QString CPackageDialog::GetScreenDisplayName(int screen) const {
  // An unknown screen gives a single space and not an empty string, so a test with isEmpty() does
  // not catch it.
  if (!design_ || !IsScreenShown(screen)) return QStringLiteral(" ");
  // The blotch follows the package's own screens: with 5 of them, numbered 0 to 4, it is number 5
  // and gets a module text as its name.
  if (hasBlotchItem_ && screen == nrOfScreensInPackage_)
    return plugin::loadModuleString(kColorInfoModuleNr, kGroundColourText, 0).value_or(QString());
  return reads::screenName(design_.Get(), static_cast<unsigned short>(screen));
}

// Either pointer may be null if the caller does not need that flag.
void CPackageDialog::GetRowFlags(bool* first, bool* second) const {
  if (first) *first = package_ == 0 && hasBackgroundScreen_;
  if (second) *second = hasBlotchItem_;
}

bool CPackageDialog::IsScreenInPackage(int position) const {
  if (position < 0 || !design_) return false;
  // Stricter than IsScreenShown(), which accepts the blotch in package 0: the package's count ends
  // before it.
  if (package_ == 0) return position < nrOfScreensInPackage_;
  return IsScreenShown(position);
}

// The picture counts when the page shows it and it is on; a screen when it is on in this package
// (the blotch left out).
void CPackageDialog::ReportVisibility() {
  if (!design_ || !owner_) return;
  const ComPtr<IColorInfo> info = reads::colorInfoOf(design_.Get());
  bool visible = false;
  if (hasPicture_) {
    _ESelectStatus status{};
    char found = 0;
    VEYRA_CHECK(info->GetToggleStatusForPicture(package_, &status, &found), info.Get());
    // A picture that is on settles the answer, and the loop below is then not entered.
    visible = found && status == SelectStatus_On;
  }
  const ComPtr<IColorwayHeader> colorway = reads::currentColorwayOf(info.Get());
  ComPtr<IColorwayColor> colours;
  VEYRA_CHECK(colorway.As(&colours), colorway.Get());
  // With 6 screens including the blotch, last is 5 and screens 0 to 4 are tested. The loop stops
  // at the first one that is on.
  const int last = nrOfScreens_ - (hasBlotchItem_ ? 1 : 0);
  for (int s = 0; !visible && s < last; ++s) {
    if (!IsScreenShown(s)) continue;
    _ESelectStatus status{};
    char found = 0;
    VEYRA_CHECK(colours->GetToggleStatusForScreen(static_cast<unsigned short>(s), package_, &status, &found),
                colours.Get());
    visible = found && status == SelectStatus_On;
  }
  // Reported in both cases, so the owner also learns when nothing in the package is on any more.
  owner_->OnPageToggled(package_, visible);
}

}  // namespace veyra::colorinfo
