// The bars, the status bar and the menus write in the font manager's display font. Without a
// published font manager, or when it gives no font, they keep the fonts Qt gives them.
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include "app/shell/frame/frame_ids.h"
#include "app/shell/frame/main_frame.h"
#include "framework/interfaces/font_manager.h"
#include "platform/com_ptr.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"

namespace veyra::shell {

void CMainFrame::applyDisplayFont() {
  ComPtr<IFontManager> fonts;
  DllGetFontMgr(fonts.ReleaseAndGetAddressOf());
  if (!fonts) return;
  QFont* font = nullptr;
  if (FAILED(fonts->GetDisplayFont(&font)) || !font) {
    VEYRA_LOG(LogLevel::Warning, QStringLiteral("Warning: The font manager gave no display font !"));
    return;
  }
  // The menu font is the menus' own, whoever makes them (a popup is a window and takes no
  // font from the bar it belongs to); the menus made already take it as well.
  QApplication::setFont(*font, "QMenu");
  for (QMenu* menu : findChildren<QMenu*>()) menu->setFont(*font);
  menuBar()->setFont(*font);
  // The bars' buttons and boxes (107 and 108 on the extension toolbar), the panes and the
  // progress abort button take it from their bars.
  for (QToolBar* bar : {mainBar_, ext0_, ext1_}) bar->setFont(*font);
  statusBar()->setFont(*font);
}

}  // namespace veyra::shell
