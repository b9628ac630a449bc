// The package page's item menus: which one a right click shows (the picture's, the background
// screen's, the screen menu of the engraving or the colorway view, or the window's package
// menu), gathered from the design and the page, and where its pick goes.
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "dialog_texts_p.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/design_utils/model_queries.h"
#include "package_dialog.h"
#include "package_item_menus_p.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/widgets/greyed_entry_status.h"

namespace veyra::colorinfo {

namespace {

ComPtr<IScreenInfo> screensOf(IPattern* design) {
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(screens.Get());
  return screens;
}

bool flag(IScreenInfo* screens, unsigned short screen, HRESULT (IScreenInfo::*read)(unsigned short, char*)) {
  char on = 0;
  VEYRA_CHECK((screens->*read)(screen, &on), screens);
  return on != 0;
}

bool hasCmyk(IScreenInfo* screens, unsigned short screen) {
  _ECMYKProperty p = CMYKProperty_None;
  VEYRA_CHECK(screens->GetCMYKProperty(screen, &p), screens);
  return p != CMYKProperty_None;
}

bool compressed(IPattern* design, unsigned short package, _EModelType type, unsigned short model) {
  char on = 0;
  VEYRA_CHECK(design->IsModelCompressed(package, type, model, &on), design);
  return on != 0;
}

QString single(int number) { return texts::single(number); }

}  // namespace

std::function<int(QMenu&)>& CPackageDialog::menuHook() {
  static std::function<int(QMenu&)> hook;
  return hook;
}

// The empty part of the list (or the page): context screen -1. A row's right press has shown
// its menu already; the context event that follows it is the same click.
void CPackageDialog::contextMenuEvent(QContextMenuEvent* e) {
  e->accept();
  if (e->reason() == QContextMenuEvent::Mouse && rowMenuShown_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!editEnabled_ || !design_) return;
    if (list_ && list_->rect().contains(list_->mapFromGlobal(e->globalPos()))) contextKind_ = 0;
    contextScreen_ = -1;
    ShowContextMenu(e->globalPos());
  });
}

bool CPackageDialog::contextIsBackground() const {
  if (contextScreen_ < 0 || contextIsBlotch()) return false;
  return flag(screensOf(design_.Get()).Get(), static_cast<unsigned short>(contextScreen_), &IScreenInfo::IsBackground);
}

void CPackageDialog::ShowContextMenu(const QPoint& global) {
  if (dialogMode_ == 1 || dialogMode_ == 2 || !design_) return;
  if (!list_ || !list_->rect().contains(list_->mapFromGlobal(global))) return;
  const bool background = contextIsBackground();
  if (contextKind_ == 2) return showPictureMenu(global);
  if (contextKind_ == 0 && background) return showBackgroundMenu(global);
  if (contextKind_ == 0) return showScreenMenu(global);
  if (owner_) owner_->ShowPackageMenu(global);
}

void CPackageDialog::runItemMenu(QMenu& menu, const QPoint& global) {
  int command = 0;
  if (menuHook()) {
    command = menuHook()(menu);
  } else {
    QAction* chosen = menu.exec(global);
    command = chosen ? chosen->data().toInt() : 0;
  }
  // The context event of the same click comes once the press's handling is done: after the
  // chosen command, whose modal window (a question, the profile) runs an event loop of its own,
  // so the guard is lifted only from the loop the menu was opened in.
  rowMenuShown_ = true;
  const QPointer<CPackageDialog> self(this);
  if (command > 0) OnItemCommand(command);
  if (self) QTimer::singleShot(0, this, [this] { rowMenuShown_ = false; });
}

void CPackageDialog::showPictureMenu(const QPoint& global) {
  QMenu menu(this);
  menus::build(menu, menus::kPictureMenu, this);
  menus::PictureFacts f;
  f.editEnabled = editEnabled_;
  f.packageNr = package_;
  f.screensInPackage = nrOfScreensInPackage_;
  if (package_ == 0 && nrOfScreensInPackage_ == 1)
    f.screenZeroIsBackground = flag(screensOf(design_.Get()).Get(), 0, &IScreenInfo::IsBackground);
  f.compressed = compressed(design_.Get(), package_, ModelType_Picture, 0);
  menus::applyPictureRules(menu, f);
  runItemMenu(menu, global);
}

void CPackageDialog::showBackgroundMenu(const QPoint& global) {
  const auto screen = static_cast<unsigned short>(contextScreen_);
  const ComPtr<IScreenInfo> screens = screensOf(design_.Get());
  menus::BackgroundFacts f;
  f.screenDisplayMode = screenDisplayMode_;
  f.showProtect = flag(screens.Get(), screen, &IScreenInfo::GetShowProtect);
  f.showMark = flag(screens.Get(), screen, &IScreenInfo::GetShowMark);
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(design_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(header.Get());
  VEYRA_CHECK(header->GetPackageNrForBkgStructure(&f.structurePackage), header.Get());
  if (f.structurePackage >= 1) {
    const auto b = static_cast<unsigned short>(f.structurePackage);
    ComPtr<IImageModelContainer> container;
    VEYRA_CHECK(design_->GetImageModelContainer(b, container.ReleaseAndGetAddressOf()), design_.Get());
    ComPtr<IImageModel> model;
    if (container) VEYRA_CHECK(container->GetImageModel(model.ReleaseAndGetAddressOf(), 0), container.Get());
    char loaded = 0;
    if (model) VEYRA_CHECK(model->IsModelLoaded(&loaded), model.Get());
    f.structureLoaded = loaded != 0;
    f.structureCompressed = compressed(design_.Get(), b, ModelType_Screen, 0);
  }
  QMenu menu(this);
  menus::build(menu, menus::kBackgroundMenu, this);
  menus::applyBackgroundRules(menu, f, &single);
  runItemMenu(menu, global);
}

void CPackageDialog::showScreenMenu(const QPoint& global) {
  const ComPtr<IScreenInfo> screens = screensOf(design_.Get());
  menus::ScreenFacts f;
  f.editEnabled = editEnabled_;
  f.screenDisplayMode = screenDisplayMode_;
  f.contextScreen = contextScreen_;
  f.blotch = contextIsBlotch();
  f.pictureItem = hasPicture_;
  f.pictures = reads::pictureCount(design_.Get(), package_);
  f.packageNr = package_;
  f.screensInPackage = nrOfScreensInPackage_;
  f.hasBackgroundScreen = hasBackgroundScreen_;
  f.currentScreen = currentScreen_;
  f.selected = selectedScreens_.size();
  // The tone-curve and enlarged screen windows (package_tool_windows.h) can be opened.
  f.enlargedWindow = f.toneCurveWindow = true;
  if (contextScreen_ >= 0 && !f.blotch) {
    const auto s = static_cast<unsigned short>(contextScreen_);
    f.background = contextIsBackground();
    f.isVirtual = isVirtual(s);
    VEYRA_CHECK(screens->GetNrOfShades(s, &f.shades), screens.Get());
    f.showProtect = flag(screens.Get(), s, &IScreenInfo::GetShowProtect);
    f.showMark = flag(screens.Get(), s, &IScreenInfo::GetShowMark);
    f.compressed = compressed(design_.Get(), package_, ModelType_Screen, s);
    f.contextCmyk = hasCmyk(screens.Get(), s);
    f.anyCmyk = f.contextCmyk;
    for (unsigned short k = 0; !f.anyCmyk && k < nrOfScreensInPackage_; ++k) f.anyCmyk = hasCmyk(screens.Get(), k);
    if (hasPicture_) {
      _ESelectStatus edit = SelectStatus_Off;
      char found = 0;
      VEYRA_CHECK(reads::colorInfoOf(design_.Get())->GetSelectedStatusForPicture(package_, &edit, &found),
                  design_.Get());
      f.pictureEditOn = edit == SelectStatus_On;
    }
  }
  QMenu menu(this);
  menus::build(menu, screenDisplayMode_ ? menus::kScreenMenu : menus::kColourMenu, this);
  menus::applyScreenRules(menu, f, &single);
  // Qt shows no status text of a greyed entry: the reason reaches the main window's status bar.
  widgets::GreyedEntryStatus::watch(&menu, this);
  runItemMenu(menu, global);
}

}  // namespace veyra::colorinfo
