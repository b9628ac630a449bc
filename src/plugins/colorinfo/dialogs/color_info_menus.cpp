// The window's context menus and their commands: the package menu of the tabs (11119), the
// colorway menu of the colorway list (11141) and the mask menu of the mask rows (6096). Most
// commands record a job the host runs; locking a colorway changes the design at once.
#include <QMenu>

#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "dialog_texts_p.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/pattern_cmds.h"
#include "framework/interfaces/text_manager.h"
#include "package_dialog.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/item_lists/list_ctrl.h"

namespace veyra::colorinfo {

namespace {

constexpr int kMaxColorways = 1000;
// Singles of the package menu's entries and the module's lock texts.
constexpr int kBurnInText = 153, kPropertiesText = 154, kRemoveText = 155, kMergeText = 156, kRenderText = 311;
constexpr int kUnlockText = 146, kLockText = 147;
constexpr int kRemoveColorwayConfirmation = 7, kLockConfirmation = 10;
constexpr int kKeepOnlyQuestion = 25;
constexpr unsigned int kYesNoSecondDefault = 260;
constexpr int kCancelled = 2, kNo = 7;

ComPtr<ITextManager> textManager() {
  ComPtr<ITextManager> t;
  DllGetLexivar(t.ReleaseAndGetAddressOf(), false);
  return t;
}

int answerOf(bool question, int number) {
  ComPtr<ITextManager> t = textManager();
  if (!t) return 0;
  VEYRA_CHECK(question ? t->SetQuestionDialog(number, kYesNoSecondDefault) : t->SetConfirmationDialog(number), t.Get());
  int answer = 0;
  VEYRA_CHECK(t->GetResult(&answer), t.Get());
  return answer;
}

QAction* entry(QMenu& menu, int command, const QString& text, bool enabled) {
  QAction* a = menu.addAction(text);
  a->setData(command);
  a->setEnabled(enabled);
  return a;
}

}  // namespace

void CColorInfoDialog::OnContextMenu(const QPoint& global) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!controlsEnabled_) return;
    if (list_ && list_->isVisible() && list_->rect().contains(list_->mapFromGlobal(global))) {
      if (maskList_) {
        ShowMaskMenu(global);
      } else {
        menuColorway_ = -1;
        ShowColorwayMenu(global);
      }
      return;
    }
    ShowPackageMenu(global);
  });
}

int CColorInfoDialog::runMenu(QMenu& menu, const QPoint& at) {
  if (menuHook) return menuHook(menu);
  QAction* chosen = menu.exec(at);
  return chosen ? chosen->data().toInt() : 0;
}

void CColorInfoDialog::ShowPackageMenu(const QPoint& at) {
  if (dialogMode_ != 0 || !design_) return;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("11119"));
  const bool mode1 = dialogMode_ == 1;
  if (currentPackage_ != 0) {
    entry(menu, 32861, texts::single(kRenderText), true);
    entry(menu, 32858, texts::single(kMergeText), !mode1);
    entry(menu, 32856, texts::single(kRemoveText), !mode1);
    entry(menu, 32857, texts::single(kPropertiesText), !mode1);
  } else {
    ComPtr<IMaskInfoHeader> masks;
    VEYRA_CHECK(design_->GetMaskInfoHeader(masks.ReleaseAndGetAddressOf()), design_.Get());
    short alpha = -1;
    if (masks) VEYRA_CHECK(masks->GetAlphaMaskNrForPackage(0, &alpha), masks.Get());
    entry(menu, 32861, texts::single(kRenderText), true);
    entry(menu, 32859, texts::single(kBurnInText), !mode1 && alpha >= 0);
    entry(menu, 32857, texts::single(kPropertiesText), !mode1);
  }
  // The current screen's output and simulation parameters, until the screen's menu offers them.
  const CPackageDialog* shown = packageDialog(currentPackage_);
  if (shown && shown->GetSelectedScreenNr() > 0) entry(menu, 32802, tr("Output parameters..."), !mode1);
  if (shown && shown->GetSelectedScreenNr() > 0 && !shown->IsBlotchCurrent())
    entry(menu, 32803, tr("Simulation parameters..."), !mode1);
  if (const int command = runMenu(menu, at)) OnPackageCommand(command);
}

void CColorInfoDialog::ShowColorwayMenu(const QPoint& at) {
  if (dialogMode_ != 0 || !colorInfo_) return;
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("11141"));
  const bool some = menuColorway_ >= 0;
  char locked = 0;
  const ComPtr<IColorwayHeader> current = reads::currentColorwayOf(colorInfo_.Get());
  VEYRA_CHECK(current->GetLockColorway(&locked), current.Get());
  entry(menu, 32901, texts::module(190), true);
  entry(menu, 32902, texts::module(191), some);
  entry(menu, 32903, texts::module(192), some && colorwayCount_ < kMaxColorways);
  entry(menu, 32904, texts::module(193), some && colorwayCount_ != 1);
  entry(menu, 32905, texts::module(194), some && colorwayCount_ != 1);
  entry(menu, 32906, texts::module(locked ? kUnlockText : kLockText), true);
  entry(menu, 32907, texts::module(195), some);
  entry(menu, 32908, texts::module(196), true);
  if (const int command = runMenu(menu, at)) OnListCommand(command);
}

// The mask rows' commands belong to the mask pages, which are not built yet: greyed, as the
// rules would have them otherwise.
void CColorInfoDialog::ShowMaskMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("6096"));
  entry(menu, 32820, texts::module(197), false);
  entry(menu, 32821, texts::module(198), false);
  entry(menu, 32822, texts::module(199), false);
  runMenu(menu, at);
}

void CColorInfoDialog::OnPackageCommand(int command) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (dialogMode_ != 0) return;
    CPackageDialog* page = packageDialog(currentPackage_);
    switch (command) {
      case 32856: ConfirmRemovePackage(currentPackage_); break;
      case 32857:
        if (page) page->ShowPackageProperties();
        break;
      case 32858: RecordPackageJob16(currentPackage_); break;
      case 32859: RecordJob39AndRun(); break;
      case 32860: RecordPackageJob56(currentPackage_); break;
      case 32861:
        if (page) page->HandleCommand32861();
        break;
      case 32802:
        if (page) command_.ShowOutputParameters(page->GetSelectedScreenNr(), this);
        break;
      case 32803:
        if (page) page->ShowSimulationWindow();
        break;
      default: break;
    }
  });
}

void CColorInfoDialog::OnListCommand(int command) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (dialogMode_ != 0 || maskList_ || !design_) return;
    const unsigned short colorway = static_cast<unsigned short>(menuColorway_);
    switch (command) {
      case 32901: OnAddButton(); break;
      case 32902:
        if (menuColorway_ >= 0) openColorwayView(colorway);
        break;
      case 32907:
        if (menuColorway_ >= 0) ShowColorwayProperties(colorway);
        break;
      case 32903:
        if (menuColorway_ < 0) break;
        command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob34(colorway); });
        runJob();
        break;
      case 32904:
        if (menuColorway_ >= 0) removeMenuColorway();
        break;
      case 32905:
        if (menuColorway_ < 0 || answerOf(true, kKeepOnlyQuestion) == kNo) break;
        command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob12(currentColorway_); });
        runJob();
        break;
      case 32906: ToggleColorwayLock(); break;
      case 32908: ExportColorwayToDesign(); break;
      default: break;
    }
  });
}

// Confirmation 7, then job 11 for the colorway under the menu (or dragged onto the trash).
void CColorInfoDialog::removeMenuColorway() {
  if (answerOf(false, kRemoveColorwayConfirmation) == kCancelled) return;
  const auto colorway = static_cast<unsigned short>(menuColorway_);
  command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob11(colorway); });
  runJob();
}

// Locking asks first and clears the design's undo history; unlocking asks nothing.
void CColorInfoDialog::ToggleColorwayLock() {
  const ComPtr<IColorwayHeader> current = reads::currentColorwayOf(colorInfo_.Get());
  char locked = 0;
  VEYRA_CHECK(current->GetLockColorway(&locked), current.Get());
  if (!locked && answerOf(false, kLockConfirmation) == kCancelled) return;
  VEYRA_CHECK(current->SetLockColorway(locked ? 0 : 1), current.Get());
  VEYRA_CHECK(design_->SetModifiedFlag(1), design_.Get());
  RefreshColorwayItem(currentColorway_);
  if (CPackageDialog* page = packageDialog(currentPackage_)) page->RefreshScreenItems();
  if (locked) return;
  ComPtr<IPatternCmds> cmds;
  VEYRA_CHECK(design_.As(&cmds), design_.Get());
  VEYRA_CHECK(cmds->ResetCmdEntries(), cmds.Get());
}

}  // namespace veyra::colorinfo
