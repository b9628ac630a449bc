// The item menus' commands of a package page: each records one job the command runs (remove,
// compress, duplicate, convert, quick mask, CMYK separation and profile, render), or writes
// display state straight into the design (show protect, show mark); removal asks first. The
// page is also what the trash asks while one of its rows is dragged.
#include <QWidget>
#include <algorithm>

#include "cmyk_profile_dialog.h"
#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/scroll_items.h"
#include "framework/interfaces/tintwell_ctl.h"
#include "funclib/design_utils/model_queries.h"
#include "package_dialog.h"
#include "package_item_menus_p.h"
#include "package_page_p.h"
#include "package_tool_windows.h"
#include "plugins/base/plugin_services.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "plugins/colorinfo/error_numbers.h"
#include "property_colour_windows.h"
#include "tool_windows.h"
#include "ui/controls/frame/control_message.h"

namespace veyra::colorinfo {

namespace {

namespace ids = menus::ids;

// Numbers of the questions asked before a removal; the last of the three is taken when several
// screens are selected.
constexpr int kPictureConfirmation = 4, kItemConfirmation = 5, kScreensConfirmation = 18;
constexpr int kRemoveAllQuestion = 260;
constexpr unsigned int kRemoveAllButtons = 24;
// Answers that stop a removal: the confirmations are compared with 2, the remove-all question with
// 7. Other answers let it go on.
constexpr int kCancelled = 2, kNo = 7;
constexpr int kLockedColorway = 34;
// The message number sent to owner_. The menu commands of the same name live in ids, so an
// unqualified kSelectMessage means this number and ids::kSelectMessage the pair of commands.
constexpr int kSelectMessage = 0x6cb;

// A window that could not be opened is error 19.
void openToolWindow(HRESULT opened) {
  if (FAILED(opened)) VEYRA_THROW(err::WindowNotMade);
}

// A command can have one id in the screen displays' menu and another in the colour rows' menu. A
// colour id of 0 means there is no such entry, so it is not compared.
bool is(int command, menus::Twin t) { return command == t.screen || (t.colour && command == t.colour); }

// Position of the screen's model inside the package. A negative result means the screen has no
// model there; compressSelected skips such screens when it builds its lists.
short modelPosition(IScreenInfo* screens, unsigned short screen, unsigned short package) {
  short position = 0;
  VEYRA_CHECK(screens->GetImageModelPosition(screen, package, &position), screens);
  return position;
}

// Jobs 22 and 40 take this position next to the package number, so it is read from the design when
// the command runs and not kept in the page.
short picturePosition(IPattern* design, unsigned short package) {
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(design->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(container.Get());
  short position = 0;
  VEYRA_CHECK(container->GetPicturePosition(&position), container.Get());
  return position;
}

bool compressedModel(IPattern* design, unsigned short package, _EModelType type, unsigned short model) {
  char on = 0;
  VEYRA_CHECK(design->IsModelCompressed(package, type, model, &on), design);
  return on != 0;
}

}  // namespace

namespace page {

// Without a text manager the answer is 0. That differs from kCancelled, so the callers here go on
// with the removal.
int confirmation(int number) {
  const ComPtr<ITextManager> t = plugin::textManager();
  if (!t) return 0;
  VEYRA_CHECK(t->SetConfirmationDialog(number), t.Get());
  int answer = 0;
  VEYRA_CHECK(t->GetResult(&answer), t.Get());
  return answer;
}

// Callers use the result without testing it for null, so an empty pointer has to be stopped here.
ComPtr<IScreenInfo> screensOf(IPattern* design) {
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(screens.Get());
  return screens;
}

}  // namespace page

// Dispatches by id range: 32812 goes to the picture, 32845 to the background, 33005 to the
// screens. Ids between the ranges, such as 32820, do nothing, so a new menu id has to fall inside
// a range to reach its handler. Modes 1 and 2 and a page without a design ignore commands.
void CPackageDialog::OnItemCommand(int command) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (dialogMode_ == 1 || dialogMode_ == 2 || !design_) return;
    if (command >= 32810 && command <= 32813)
      onPictureCommand(command);
    else if (command >= 32841 && command <= 32848)
      onBackgroundCommand(command);
    else if ((command >= 32775 && command <= 32804) || (command >= 33000 && command <= 33016))
      onScreenCommand(command);
  });
}

// Collapses the selection to the context screen. SelectScreen comes last, since the clearing would
// otherwise drop the new selection too. A caller that needs the former multiple selection must
// read it first, as removeSelected does.
void CPackageDialog::makeContextCurrent() {
  DeselectPicture();
  ClearScreenSelection();
  SelectScreen(contextScreen_);
}

void CPackageDialog::onScreenCommand(int command) {
  // Below 0 there is no screen under the pointer; the value is clamped so that it can be cast. The
  // context check further down then lets just remove all and select message through, and neither
  // uses this number.
  const auto screen = static_cast<unsigned short>(std::max<short>(contextScreen_, 0));
  // Tested before the context check because switchShowFlag makes that check itself. The second
  // argument is true for the screen displays' menu, whose rows must be told of the change.
  if (is(command, ids::kShowProtect)) return switchShowFlag(true, command == ids::kShowProtect.screen);
  if (is(command, ids::kShowMark)) return switchShowFlag(false, command == ids::kShowMark.screen);
  if (contextScreen_ < 0 && !is(command, ids::kRemoveAll) && !is(command, ids::kSelectMessage)) return;
  if (is(command, ids::kCompress)) return compressSelected(false);
  if (is(command, ids::kCompressAll)) return compressSelected(true);
  if (command >= ids::kFirstQuickMask && command < ids::kFirstQuickMask + 6) {
    // Indexed by the offset of the command, so the rows must follow the order of the ids. Offset 3
    // gives {0, 1} and records job 45 with 0 and true.
    static constexpr int kModes[6][2] = {{2, 0}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {2, 1}};
    const int* m = kModes[command - ids::kFirstQuickMask];
    command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob45(package_, screen, m[0], m[1] != 0); });
    return runJob();
  }
  // Ids from 33000 up come from the colour rows' menu, which has its own run of five CMYK entries.
  const int cmykBase = command >= 33000 ? ids::kFirstCmykColour : ids::kFirstCmyk;
  if (command >= cmykBase && command < cmykBase + 5) {
    // Offsets 0 to 3 give properties 1 to 4, and offset 4 gives 0: kFirstCmyk + 2 records property
    // 3, kFirstCmyk + 4 records 0.
    const int property = command - cmykBase == 4 ? 0 : command - cmykBase + 1;
    makeContextCurrent();
    command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob54(screen, property); });
    return runJob();
  }
  if (is(command, ids::kProfile)) return chooseCmykProfile();
  if (is(command, ids::kSelectMessage)) {
    if (owner_) controls::ControlMessageEvent::send(owner_, kSelectMessage, 0, 0);
    return;
  }
  if (is(command, ids::kDuplicate)) {
    // The menu rules grey this entry for a virtual screen as well; here the command ends without a
    // job.
    if (isVirtual(screen)) return;
    command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob33(package_, screen, -1); });
    return runJob();
  }
  if (is(command, ids::kRemove)) return removeSelected();
  if (is(command, ids::kRemoveAll)) return removeAllScreens();
  // Invert, convert, tone curve and enlarged screen are compared with the screen id alone, so a
  // colour id does not start them.
  if (command == ids::kInvert.screen) return ShowInvertDialog();
  if (command == ids::kConvert.screen) return convertShades();
  if (is(command, ids::kExchange)) return beginExchange();
  if (is(command, ids::kOutput) || is(command, ids::kSimulation)) {
    // Neither Show call below is given a screen, so the selection and the tool windows are brought
    // to the context screen before the window is shown.
    makeContextCurrent();
    SyncToolWindows(false);
    return is(command, ids::kOutput) ? ShowOutputParamWindow() : ShowSimulationWindow();
  }
  if (is(command, ids::kProperties)) {
    if (command == ids::kProperties.screen && package_ != 0) RefreshKeptOpacities();
    makeContextCurrent();
    SyncToolWindows(false);
    return ShowScreenProperties(contextScreen_, false);
  }
  if (command == ids::kToneCurve.screen) return openToolWindow(ShowToneCurveWindow(*this, contextScreen_));
  if (command == ids::kEnlarged.screen) {
    makeContextCurrent();
    openToolWindow(ShowEnlargedScreenWindow(*this));
    return SyncToolWindows(false);
  }
}

void CPackageDialog::onPictureCommand(int command) {
  switch (command) {
    case 32810:
      if (page::confirmation(kPictureConfirmation) == kCancelled) return;
      // DeleteContextItem picks its job by contextKind_, so the kind is set before the call. A
      // cancelled question leaves it untouched.
      contextKind_ = kCurrentPicture;
      return DeleteContextItem();
    case 32811: return ShowPictureProperties();
    case 32812: {
      // The command is a toggle: the job gets the opposite of the state the design reports now.
      const bool compressed = compressedModel(design_.Get(), package_, ModelType_Picture, 0);
      const auto p = static_cast<unsigned short>(picturePosition(design_.Get(), package_));
      command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob22(package_, !compressed, p); });
      return runJob();
    }
    case 32813: {
      const auto p = static_cast<unsigned short>(picturePosition(design_.Get(), package_));
      command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob40(package_, p); });
      return runJob();
    }
    default: return;
  }
}

void CPackageDialog::onBackgroundCommand(int command) {
  switch (command) {
    case 32841: return RemoveBackgroundStructure();
    case 32842: {
      ComPtr<IImageModelContainerHeader> header;
      VEYRA_CHECK(design_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design_.Get());
      VEYRA_REQUIRE_IN(header.Get());
      short b = -1;
      VEYRA_CHECK(header->GetPackageNrForBkgStructure(&b), header.Get());
      // Below 1 no package holds a background structure; applyBackgroundRules uses the same limit
      // to grey the entries.
      if (b < 1) return;
      ComPtr<IImageModelContainer> container;
      VEYRA_CHECK(design_->GetImageModelContainer(static_cast<unsigned short>(b), container.ReleaseAndGetAddressOf()),
                  design_.Get());
      ComPtr<IImageModel> model;
      if (container) VEYRA_CHECK(container->GetImageModel(model.ReleaseAndGetAddressOf(), 0), container.Get());
      // Stays 0 when there is no container or no model, and the command then asks for the
      // structure to be loaded.
      char loaded = 0;
      if (model) VEYRA_CHECK(model->IsModelLoaded(&loaded), model.Get());
      return SetBackgroundStructureLoaded(!loaded);
    }
    // Through the background's window, which takes the chosen screen as its structure.
    case 32843:
      // The window is opened first because the structure is taken through it. The locks are
      // refreshed whether or not the window exists afterwards.
      ShowBackgroundProperties(contextScreen_);
      if (backgroundDialog_) backgroundDialog_->TakeStructureFromFile();
      return RefreshAllScreenItemLocks();
    case 32844: return compressSelected(false);
    case 32845: return switchShowFlag(false, screenDisplayMode_);
    case 32846: return switchShowFlag(true, screenDisplayMode_);
    case 32847: return beginExchange();
    case 32848: return ShowBackgroundProperties(contextScreen_);
    default: return;
  }
}

// The context screen's flag, switched for every selected screen; switching on covers every
// shade. The rows of screen displays are told; colour rows follow the design's event.
void CPackageDialog::switchShowFlag(bool protect, bool updateRows) {
  if (contextScreen_ < 0) return;
  const ComPtr<IScreenInfo> screens = page::screensOf(design_.Get());
  const auto context = static_cast<unsigned short>(contextScreen_);
  char shown = 0;
  VEYRA_CHECK(protect ? screens->GetShowProtect(context, &shown) : screens->GetShowMark(context, &shown),
              screens.Get());
  // A single selection elsewhere moves to the context screen, so that the flag is written to the
  // screen the command was called on. A selection of several is kept, even when the context screen
  // is not in it.
  if (selectedScreens_.size() == 1 && selectedScreens_.front() != contextScreen_) {
    makeContextCurrent();
    SyncToolWindows(false);
  }
  std::vector<unsigned short> targets;
  for (short s : selectedScreens_)
    if (s >= 0 && !isBlotchScreen(static_cast<unsigned short>(s))) targets.push_back(static_cast<unsigned short>(s));
  // The context screen alone decides the direction: if its flag is on, the targets all go off,
  // including those that were off already. An empty selection gives no targets, and no flag is
  // written.
  const char on = shown ? 0 : 1;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const unsigned short s = targets[i];
    // The shades are written before the flag, and just when switching on; switching off does not
    // touch them here.
    if (on) writeAllShades(s, protect);
    // With three targets the last argument of SetMark is false, false, true, so it marks the end
    // of the run. SetProtect has no such argument.
    VEYRA_CHECK(protect ? screens->SetShowProtect(s, on) : screens->SetShowMark(s, on, i + 1 == targets.size()),
                screens.Get());
    // Stays empty for a row that does not offer this interface, and such a row is passed over.
    ComPtr<ICostumTintwellCtl> display;
    if (const ComPtr<IScrollContainerItem> row = updateRows ? rowOfScreen(s) : nullptr)
      if (SUCCEEDED(queryInterface(row.Get(), display.ReleaseAndGetAddressOf())) && display)
        VEYRA_CHECK(protect ? display->SetProtect(on, 1) : display->SetMark(on, 1), display.Get());
  }
  // In colour row mode a visible mark panel is brought to the context screen. Its opacity is the
  // top byte of the mark colour: 0x80FF0000 gives 0x80, which is 128.
  if (!protect && !screenDisplayMode_ && mDialog_ && MarkPanelWindow(*mDialog_)->isVisible()) {
    unsigned int colour = 0;
    VEYRA_CHECK(design_->GetMarkColor(&colour), design_.Get());
    SetMarkPanelScreen(*mDialog_, context);
    SetMarkPanelOpacity(*mDialog_, static_cast<unsigned char>(colour >> 24));
  }
}

// One selected screen (job 20), the selected ones (job 21) or every screen of the package
// (job 21), all to the opposite of the context screen's state.
void CPackageDialog::compressSelected(bool all) {
  const auto context = static_cast<unsigned short>(contextScreen_);
  // The blotch is not looked up in the design and counts as not compressed, so the jobs get true
  // for it.
  const bool c = !isBlotchScreen(context) && compressedModel(design_.Get(), package_, ModelType_Screen, context);
  const ComPtr<IScreenInfo> screens = page::screensOf(design_.Get());
  // With one screen selected or none, the job takes the context screen and not the entry of the
  // selection.
  if (!all && selectedScreens_.size() <= 1) {
    const auto position = static_cast<unsigned short>(modelPosition(screens.Get(), context, package_));
    command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob20(package_, context, !c, position); });
    return runJob();
  }
  // Filled in step by add, so entry i of one belongs to entry i of the other: screens 1 and 3 at
  // positions 0 and 2 give targets {1, 3} and positions {0, 2}.
  std::vector<int> positions, targets;
  // Screens without a model of their own have nothing to compress, and screen 0 (the
  // background's) is compressed only on its own.
  const auto add = [&](int s) {
    if (s == 0 || isBlotchScreen(static_cast<unsigned short>(s))) return;
    const short position = modelPosition(screens.Get(), static_cast<unsigned short>(s), package_);
    if (position < 0) return;
    positions.push_back(position);
    targets.push_back(s);
  };
  if (all) {
    // The selection plays no part here; screens that IsScreenShown refuses are passed over.
    for (int s = 0; s < nrOfScreens_; ++s)
      if (IsScreenShown(s)) add(s);
  } else {
    for (short s : selectedScreens_)
      if (s >= 0) add(s);
  }
  // Each pair is (screen, model position), as the replay reads it.
  command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob21(package_, !c, targets, positions); });
  runJob();
}

void CPackageDialog::removeSelected() {
  const bool several = selectedScreens_.size() > 1;
  if (page::confirmation(several ? kScreensConfirmation : kItemConfirmation) == kCancelled) return;
  // A single item goes through DeleteContextItem, which tells the blotch and the last screen of a
  // package from an ordinary screen.
  if (!several) {
    contextKind_ = kCurrentScreen;
    return DeleteContextItem();
  }
  // The blotch is left out of a multiple removal; on its own it goes with job 6 in
  // DeleteContextItem.
  std::vector<int> screens;
  for (short s : selectedScreens_)
    if (s >= 0 && !isBlotchScreen(static_cast<unsigned short>(s))) screens.push_back(s);
  // Package 0 gets no job 14, and without a picture screen 0 may be taken off the list. With 4
  // screens in the package and {0, 1, 2} selected, 3 + 1 >= 4 holds and {1, 2} is recorded; with
  // {0, 1} selected, 2 + 1 is too small and both are recorded.
  if (package_ == 0) {
    // Screen 0 stays when the selection would leave no other screen.
    if (!hasPicture_ && screens.size() + 1 >= nrOfScreensInPackage_) std::erase(screens, 0);
    command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob4(0, screens); });
  } else if (!hasPicture_ && screens.size() >= nrOfScreensInPackage_) {
    // The selection covers the whole package and no picture would remain, so the job names the
    // package and no screens.
    command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob14(package_); });
  } else {
    command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob4(package_, screens); });
  }
  // Comes after the recording, because it drops the selection the list was built from.
  makeContextCurrent();
  runJob();
}

void CPackageDialog::removeAllScreens() {
  // This question is stopped by kNo, not by kCancelled as the confirmations are.
  if (page::question(kRemoveAllQuestion, kRemoveAllButtons) == kNo) return;
  if (package_ == 0) {
    // With a picture left, package 0 can lose its screens and -1 names none to keep. Without one
    // the current screen is kept; another package without a picture goes with job 14 instead.
    const short kept = hasPicture_ ? -1 : currentScreen_;
    command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob5(0, kept); });
  } else if (hasPicture_) {
    command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob5(package_, -1); });
  } else {
    command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob14(package_); });
  }
  runJob();
}

void CPackageDialog::convertShades() {
  CloseInvertDialog();
  const auto context = static_cast<unsigned short>(contextScreen_);
  const ComPtr<IScreenInfo> screens = page::screensOf(design_.Get());
  // The context screen's count goes into the job for the whole selection: with screens 2 and 5
  // selected and the context on 2, job 36 carries the shades of screen 2 for both.
  unsigned short shades = 0;
  VEYRA_CHECK(screens->GetNrOfShades(context, &shades), screens.Get());
  if (selectedScreens_.size() < 2) {
    command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob35(package_, context, shades); });
  } else {
    // Screen 0 and the blotch are not converted along with others.
    std::vector<int> targets;
    for (short s : selectedScreens_)
      if (s > 0 && !isBlotchScreen(static_cast<unsigned short>(s))) targets.push_back(s);
    command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob36(package_, targets, shades); });
  }
  runJob();
}

// The design's CMYK profile (or the user's default) shown; a chosen one becomes job 55.
void CPackageDialog::chooseCmykProfile() {
  ComPtr<IZizEmbeddedProfile> profile;
  VEYRA_CHECK(design_->GetProfile(profile.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(profile.Get());
  QString file, name;
  VEYRA_CHECK(profile->GetCMYKProfileFileName(&file), profile.Get());
  VEYRA_CHECK(profile->GetCMYKProfileName(&name), profile.Get());
  // The fallback replaces the path alone; the name stays as the design gave it. Without a settings
  // store the dialog gets an empty path.
  if (file.isEmpty())
    if (const ComPtr<IGeneralSettings> settings = plugin::settingsStore())
      VEYRA_CHECK(settings->GetCMYKProfileString(&file), settings.Get());
  CSelectCMYKProfileDialog dialog(design_.Get(), file, name, this);
  dialog.exec();
  if (!dialog.accepted()) return;
  const QString path = dialog.chosenPath();
  command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob55(path); });
  runJob();
}

void CPackageDialog::beginExchange() {
  // The screen menus and the background menu both start an exchange through this method, so the
  // lock is checked here once for both.
  const ComPtr<IColorwayHeader> colorway = reads::currentColorwayOf(reads::colorInfoOf(design_.Get()).Get());
  if (page::locked(colorway.Get())) return page::warning(kLockedColorway);
  BeginColorExchange(reads::currentColorway(reads::colorInfoOf(design_.Get()).Get()));
}

// Delete (kind 10 or 12 a colour row, 1 or 3 a screen display, 5 the picture) acts on the
// selection as the menus' removal does; package 0 keeps its last real screen.
void CPackageDialog::onRemoveShortcut(int kind) {
  // Stricter than OnItemCommand, which refuses modes 1 and 2: here a mode other than 0 is enough
  // to stop.
  if (dialogMode_ != 0) return;
  // Package 0 needs at least 2 screens when it has a picture and at least 3 when it has none. The
  // test comes before the kind is looked at, so it holds for deleting the picture too.
  if (package_ == 0 && (hasPicture_ ? nrOfScreensInPackage_ < 2 : nrOfScreensInPackage_ <= 2)) return;
  // A shortcut has no item under the pointer, so the current screen becomes the context that the
  // command handlers read.
  contextScreen_ = currentScreen_;
  if (kind == 10 || kind == 12) {
    contextKind_ = kCurrentScreen;
    OnItemCommand(ids::kRemove.colour);
  } else if (kind == 1 || kind == 3) {
    contextKind_ = kCurrentScreen;
    OnItemCommand(ids::kRemove.screen);
  } else if (kind == 5) {
    contextKind_ = kCurrentPicture;
    OnItemCommand(32810);
  }
}

// ---- removing the context item, and the trash

void CPackageDialog::DeleteContextItem() {
  // Asks nothing itself: callers confirm first and set contextKind_ and contextScreen_. A kind
  // other than screen or picture records no job and runs none.
  const auto screen = static_cast<unsigned short>(std::max<short>(contextScreen_, 0));
  if (contextKind_ == kCurrentScreen) {
    // Tested before the blotch: taking the one screen of a package without a picture would leave
    // the package empty, so the job names the package.
    if (package_ != 0 && !hasPicture_ && nrOfScreensInPackage_ == 1)
      command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob14(package_); });
    else if (isBlotchScreen(screen))
      command_.recordJob([](CColorInfoJobRecorder& r) { r.RecordJob6(); });
    else
      command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob3(package_, screen); });
  } else if (contextKind_ == kCurrentPicture) {
    // Without screens the picture is the last content of the package. Package 0 gets job 15 even
    // then.
    if (package_ != 0 && nrOfScreensInPackage_ == 0)
      command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob14(package_); });
    else
      command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob15(package_); });
  } else {
    return;
  }
  runJob();
}

void CPackageDialog::DeleteDraggedItems() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!design_) return;
    const int number = contextKind_ == kCurrentPicture ? kPictureConfirmation : kItemConfirmation;
    if (page::confirmation(number) == kCancelled) return;
    // The dragged item is the current one, so kind and screen are copied into the context that
    // DeleteContextItem reads.
    contextKind_ = static_cast<short>(currentKind_);
    contextScreen_ = currentScreen_;
    DeleteContextItem();
  });
}

bool CPackageDialog::CanDeleteDraggedItems() const {
  // The same conditions under which OnItemCommand ignores commands. Asking changes no state, so it
  // can be repeated during a drag.
  if (dialogMode_ == 1 || dialogMode_ == 2 || !design_) return false;
  return mayDeleteCurrent();
}

// Nothing outside the page, not the background screen, and never the last item the package
// must keep.
bool CPackageDialog::mayDeleteCurrent() const {
  const int k = currentKind_, c = currentScreen_, n = nrOfScreensInPackage_;
  if (k == kCurrentOutside) return false;
  if (k == kCurrentScreen && package_ == 0 && c == 0 && hasBackgroundScreen_) return false;
  // The picture stays when no screen, or just the background screen, would be left without it.
  if (k == kCurrentPicture && (n == 0 || (n == 1 && hasBackgroundScreen_))) return false;
  if (k == kCurrentScreen && !hasPicture_ && n == 0) return false;
  // The blotch item follows the numbered screens, so its index equals their count: with n = 4 it
  // is item 4.
  const bool blotch = hasBlotchItem_ && c == n;
  // The count at which a numbered screen has to stay if there is no picture: 3 with background and
  // blotch, 2 with a background alone, 1 without a background. With both present, n = 3 refuses
  // screen 1 and n = 4 allows it; the blotch itself is not held back by this limit.
  const int lastRemovable = hasBackgroundScreen_ ? (hasBlotchItem_ ? 3 : 2) : 1;
  if (k == kCurrentScreen && !hasPicture_ && !blotch && n == lastRemovable) return false;
  return true;
}

}  // namespace veyra::colorinfo
