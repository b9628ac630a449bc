// The menu bar, the three fixed toolbars with their menu buttons and zoom combos, and how
// the bars are docked.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>

#include "app/shell/frame/plugins/plugin_catalog.h"
#include "frame_dialogs.h"
#include "frame_ids.h"
#include "framework/interfaces/admin_cmd_mgr.h"
#include "framework/interfaces/module_mgr.h"
#include "main_frame.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "ui/widgets/greyed_entry_status.h"

namespace veyra::shell {
namespace {

// The frame's menu (resource 128); 0 is a separator.
struct MenuSpec {
  const char* title;
  std::initializer_list<int> entries;
  bool plugInsBefore = false;  // the plug-in popups stand in front of it
};
const MenuSpec kMenus[] = {
    {"&File",
     {cmd::FileNew,
      cmd::FileOpen,
      cmd::FileClose,
      cmd::FileSave,
      cmd::FileSaveAs,
      cmd::FileSaveAs3_00,
      0,
      cmd::FilePrint,
      cmd::FilePrintSetup,
      cmd::PrinterCalibration,
      0,
      cmd::RecentFile1,
      cmd::RecentFile1 + 1,
      cmd::RecentFile1 + 2,
      cmd::RecentFile1 + 3,
      cmd::RecentFile1 + 4,
      cmd::RecentFile1 + 5,
      cmd::RecentFile1 + 6,
      cmd::RecentFileLast,
      0,
      cmd::AppExit}},
    {"&Edit",
     {cmd::EditUndo,
      cmd::EditRedo,
      0,
      cmd::EditCut,
      cmd::EditCopy,
      cmd::EditPaste,
      cmd::CopyPaste2,
      cmd::CopyPaste3,
      cmd::PasteIntoDesign,
      0,
      cmd::SelectRectangle,
      cmd::SelectEllipse,
      cmd::SelectPolygon,
      cmd::Deselect,
      0,
      cmd::QuickMask,
      cmd::MagicSelection,
      cmd::InvertQuickMask,
      cmd::GrowQuickMask,
      cmd::ShrinkQuickMask,
      0,
      cmd::Setup}},
    {"F&unctions",
     {cmd::ColorInfo, cmd::EyeDropper, cmd::FileProperty, cmd::JobSize, cmd::ProductionCalibration, cmd::VectorEditing,
      0, cmd::CheckDesignData, 0, cmd::ColourPicker, cmd::Harmony, cmd::FlexoWindow, cmd::CurveCalculator,
      cmd::PaintCursor}},
    {"&Window",
     {cmd::WindowCascade, cmd::WindowTileHorz, cmd::WindowTileVert, 0, cmd::WindowList, 0, cmd::Magnifier,
      cmd::ViewMagnifierFollow, cmd::DensityInfo, cmd::RasterInfo, cmd::OpenArea, cmd::SelectionOptions,
      cmd::GridOptions, cmd::IntermediateColours, cmd::BookIntermediateColours},
     true},
    {"&View",
     {cmd::DistanceRuler, 0, cmd::ZoomIn, cmd::ZoomOut, cmd::ZoomRealSize, cmd::ZoomOneRepeat, cmd::OriginToCentre, 0,
      cmd::JoiningNone, cmd::JoiningBlack, cmd::JoiningWhite, cmd::JoiningColour}},
    {"&Help",
     {cmd::HelpFinder, cmd::HelpIndex, cmd::ContextHelp, 0, cmd::PluginInfo, cmd::CheckForUpdate, cmd::AppAbout}},
};

constexpr int kButtonGap = 5;  // between a docked bar and its neighbour
constexpr const char* kRowRight = "veyraRowRight";

}  // namespace

void CMainFrame::watchMenu(QMenu* menu) {
  widgets::GreyedEntryStatus::watch(menu, this);
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    try {
      OnShowPopupMenu(menu);
    } catch (...) {
      showCaughtWithInfo(kInfoFrameCreation, VEYRA_SOURCE_FILE, __LINE__);
    }
    updateCommandStates();
  });
}

bool CMainFrame::InitMenuBar() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QString::number(kMenuBarId));
  for (const MenuSpec& spec : kMenus) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(spec.title));
    // A greyed entry's tooltip says why it is greyed.
    menu->setToolTipsVisible(true);
    if (spec.plugInsBefore) menu->menuAction()->setProperty(kPlugInMenusBefore, true);
    for (int id : spec.entries) {
      if (id == 0)
        menu->addSeparator();
      else
        menu->addAction(table_.action(id));
    }
    watchMenu(menu);
  }
  return true;
}

QToolBar* CMainFrame::makeToolBar(int id, int title, const int* buttons, std::size_t count) {
  auto* bar = new QToolBar(textOf(title), this);
  bar->setObjectName(QString::number(id));
  bar->setIconSize(QSize(16, 15));
  for (std::size_t i = 0; i < count; ++i) {
    if (buttons[i] == 0)
      bar->addSeparator();
    else
      bar->addAction(table_.action(buttons[i]));
  }
  return bar;
}

bool CMainFrame::InitToolBar() {
  if (!servicesGiven_) {
    DllGetModuleMgr(modules_.ReleaseAndGetAddressOf());
    if (modules_) modules_->GetCommandMgr(cmdMgr_.ReleaseAndGetAddressOf());
  }
  mainBar_ = makeToolBar(kMainToolBarId, text::MainToolBarTitle, kMainToolBar.data(), kMainToolBar.size());
  ext0_ = makeToolBar(kExtToolBar0Id, text::ExtToolBar0Title, kExtToolBar0.data(), kExtToolBar0.size());
  ext1_ = makeToolBar(kExtToolBar1Id, text::ExtToolBar1Title, kExtToolBar1.data(), kExtToolBar1.size());
  for (QToolBar* bar : {mainBar_, ext0_, ext1_}) restoreStoredButtons(bar);
  toolbarsCreated_ = true;
  return InitToolbarMenuButtons(-1);
}

// The popup of a menu button belongs to its button: a bar made again makes it again.
void CMainFrame::replaceByMenuButton(QToolBar* bar, int command, int menu) {
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(table_.action(command)));
  if (!button || button->menu()) return;
  auto* popup = new QMenu(button);
  popup->setObjectName(QStringLiteral("menu%1").arg(menu));
  fillToolMenu(popup, menu);
  watchMenu(popup);
  if (menu == kUndoListMenu || menu == kRedoListMenu)
    connect(popup, &QMenu::aboutToShow, this, [this, popup, menu] { fillCommandList(popup, menu == kUndoListMenu); });
  button->setMenu(popup);
  button->setPopupMode(QToolButton::MenuButtonPopup);
}

// The fixed menus of the menu buttons; the edit plug-ins are listed as their submenu opens.
void CMainFrame::fillToolMenu(QMenu* popup, int menu) {
  if (menu == kJoiningMenu)
    for (int id : {cmd::JoiningNone, cmd::JoiningBlack, cmd::JoiningWhite, cmd::JoiningColour})
      popup->addAction(table_.action(id));
  if (menu == kSelectionToolMenu)
    for (int id : {cmd::SelectRectangle, cmd::SelectEllipse, cmd::SelectPolygon, cmd::MagicSelection})
      popup->addAction(table_.action(id));
  if (menu != kEditToolMenu) return;
  QMenu* tools = popup->addMenu(QStringLiteral("&Vector tools"));
  tools->setObjectName(QStringLiteral("menu%1tools").arg(menu));
  tools->addAction(table_.action(cmd::EditPlugIns));
  watchMenu(tools);
  popup->addSeparator();
  for (int id : {cmd::AnnotationDisplay, cmd::AnnotationPick}) popup->addAction(table_.action(id));
}

void CMainFrame::replaceByCombo(QToolBar* bar, QAction* button, QComboBox* combo) {
  const int command = button->data().toInt();
  combo->setObjectName(QString::number(command));
  combo->setFixedWidth(kComboWidth);
  QAction* placed = bar->insertWidget(button, combo);
  placed->setObjectName(QString::number(command));
  placed->setData(command);
  bar->removeAction(button);
}

QComboBox* CMainFrame::makeZoomCombo() {
  auto* zoom = new QComboBox;
  zoom->setEditable(true);
  for (const char* t : kZoomTexts) zoom->addItem(QString::fromLatin1(t));
  zoom->setCurrentIndex(kZoomStartIndex);
  // The box takes a zoom: digits, a decimal point and the percent sign, and keeps its list of
  // zooms as it is (a typed value is applied, not added to it).
  zoom->setInsertPolicy(QComboBox::NoInsert);
  zoom->lineEdit()->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}([.][0-9]{0,3})? ?%?")), zoom));
  zoom->setAccessibleName(textOf(text::ZoomLabel));
  watchZoomBox(zoom);
  return zoom;
}

QComboBox* CMainFrame::makeZoomModeCombo() {
  auto* mode = new QComboBox;
  mode->addItems({textOf(text::ZoomModeZoom), textOf(text::ZoomModeRepeat)});
  mode->setCurrentIndex(0);
  mode->setAccessibleName(textOf(text::ZoomModeLabel));
  watchZoomModeBox(mode);
  return mode;
}

// The buttons of the bar that open a menu become menu buttons and the zoom commands become
// their boxes, wherever the user put them.
void CMainFrame::applyButtonKinds(QToolBar* bar) {
  for (QAction* a : bar->actions()) {
    const int id = a->data().toInt();
    if (qobject_cast<QWidgetAction*>(a)) continue;
    if (id == cmd::ZoomCombo) replaceByCombo(bar, a, makeZoomCombo());
    if (id == cmd::ZoomModeCombo) replaceByCombo(bar, a, makeZoomModeCombo());
    for (const auto& b : kMainToolBarMenuButtons)
      if (b.command == id) replaceByMenuButton(bar, id, b.menu);
    for (const auto& b : kExtToolBar0MenuButtons)
      if (b.command == id) replaceByMenuButton(bar, id, b.menu);
  }
}

bool CMainFrame::InitToolbarMenuButtons(int resource) {
  if (!toolbarsCreated_) return false;
  if (resource == 128 || resource == -1) applyButtonKinds(mainBar_);
  if (resource == 246 || resource == -1) applyButtonKinds(ext0_);
  if (resource == -1) {
    applyButtonKinds(ext1_);
    for (QToolBar* bar : userBars_) applyButtonKinds(bar);
  }
  return true;
}

// A command a toolbar may hold: one of the fixed bars, the menus, or a plug-in.
bool CMainFrame::isButtonCommand(int id) {
  if (isPlugInCommand(id)) return true;
  const auto in = [id](const auto& list) { return std::find(list.begin(), list.end(), id) != list.end(); };
  if (in(kMainToolBar) || in(kExtToolBar0) || in(kExtToolBar1)) return true;
  for (const MenuSpec& spec : kMenus)
    if (in(spec.entries)) return true;
  return false;
}

QComboBox* CMainFrame::GetComboButton(int id) const {
  for (QToolBar* bar : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
    if (auto* combo = bar->findChild<QComboBox*>(QString::number(id))) return combo;
  return nullptr;
}

void CMainFrame::dockBars() {
  addToolBar(Qt::TopToolBarArea, mainBar_);
  mainBar_->setProperty(kRowRight, mainBar_->sizeHint().width());
  DockControlBarLeftOf(ext0_, mainBar_);
  DockControlBarLeftOf(ext1_, ext0_);
  QToolBar* last = ext1_;
  for (QToolBar* bar : plugInBars_) {
    DockControlBarLeftOf(bar, last);
    last = bar;
  }
}

// Docks bar right of neighbour, in the neighbour's area, when the row still holds it within
// the frame, else on a new row. The bars are docked before the frame is first laid out, so
// each docked bar keeps the right edge of its row as its width hints add up.
void CMainFrame::DockControlBarLeftOf(QToolBar* bar, QToolBar* neighbour) {
  const Qt::ToolBarArea area = toolBarArea(neighbour);
  const QVariant right = neighbour->property(kRowRight);
  const int neighbourRight = right.isValid() ? right.toInt() : neighbour->geometry().right() + 1;
  const int needed = neighbourRight + kButtonGap + bar->sizeHint().width();
  if (needed > width()) {
    addToolBarBreak(area);
    addToolBar(area, bar);
    bar->setProperty(kRowRight, bar->sizeHint().width());
  } else {
    addToolBar(area, bar);
    bar->setProperty(kRowRight, needed);
  }
}

}  // namespace veyra::shell
