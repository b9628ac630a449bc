// The window itself: its controls, the colour-information modes, its icon and its end.
#include "color_info_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "add_dialog.h"
#include "color_info_sink_p.h"
#include "design_reads_p.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_view.h"
#include "package_dialog.h"
#include "plugins/base/module_resources.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "services/service_registry/service_registry.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/dialogs/drag_drop_tab_ctrl.h"
#include "ui/dialogs/help_context.h"
#include "ui/fields/pic_button.h"
#include "ui/widgets/veyra_combo_box.h"

namespace veyra::colorinfo {

namespace {

// The display-mode names of combo box 6037, in _EDisplayMode order (the module's strings).
constexpr int kDisplayModeTexts[] = {180, 181, 182, 183, 184, 185, 186};
constexpr int kSliderLeftText = 133, kSliderRightText = 134;
constexpr int kColorwayLabelText = 187;

// A string that cannot be loaded becomes an empty QString, so callers need no check of their own.
QString moduleText(int id) { return plugin::loadModuleString(kColorInfoModuleNr, id, 0).value_or(QString()); }

// The control number becomes the object name, by which the button can be found among the window's
// children. The parent owns the button.
template <class Button>
Button* makeButton(QWidget* parent, int id) {
  auto* b = new Button(parent);
  b->setObjectName(QString::number(id));
  b->setAutoRaise(true);
  b->setIconSize(QSize(16, 16));
  return b;
}

// Picture buttons 296 to 298 switch a display on and off: a click lets a button that is down
// up again (the picture button's check mode keeps it down for the program to release).
class SwitchButton : public fields::CPicButton {
 public:
  using CPicButton::CPicButton;

 protected:
  void nextCheckState() override { QToolButton::nextCheckState(); }
};

}  // namespace

CColorInfoDialog::CColorInfoDialog(CColorInfoModifier& command, QWidget* parent, int dialogMode)
    : CResizingDialog(dialogMode == 0 ? kDockedTemplate : kWindowTemplate, parent),
      CObserverEmbedded<CColorInfoDialog>(true),
      command_(command),
      dialogMode_(dialogMode),
      sink_(makeComObject<ColorInfoSink>(this)) {
  // The window, like its controls, carries its template number as object name: 6000 for mode 0,
  // 11147 for the others.
  setObjectName(QString::number(templateId()));
  if (dialogMode == 0) {
    // The bar sizes the docked window: a grip at its corner would lie over button 298.
    setWindowFlags(Qt::Widget);
    setSizeGripEnabled(false);
  } else {
    setWindowFlags(dialogMode == 2 ? Qt::Window | Qt::WindowStaysOnTopHint : Qt::Window);
    // A window of mode 2 appears without taking the activation from the window the user is working
    // in.
    setAttribute(Qt::WA_ShowWithoutActivating, dialogMode == 2);
  }
  ComPtr<IObserving> observing;
  IVeyraCommand* cmd = &command;
  VEYRA_CHECK(queryInterface(cmd, observing.ReleaseAndGetAddressOf()), cmd);
  VEYRA_CHECK(observing->AddObserver(sink_.Get()), observing.Get());
  // Set only once AddObserver has succeeded; RemoveModifierObserver relies on it to know whether
  // there is something to undo.
  observingCommand_ = true;
  // Kept so that fromCommand can tell the command's events from those of the design and the colour
  // info, which arrive through the same sink.
  commandId_ = reads::observerIdOf(static_cast<IVeyraCommand*>(&command));
  buildControls();
}

// The view the window shows is kept for the next opening.
CColorInfoDialog::~CColorInfoDialog() {
  // The sink is a counted object made with this window's address, and those it observes may keep
  // it longer than the window lives. It is therefore detached before anything else is taken down.
  sink_->detach();
  if (heldImport_) CColorInfoModifier::HoldImportSource(nullptr);
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  // Stores 0 for the engraving view and 1 for the colorway view; without a settings service the
  // choice is not kept.
  if (settings) settings->SetColorInfoViewMode(maskList_ ? 0 : 1);
  // An exception leaving a destructor would end the program, so it is logged here instead. The
  // order counts: ReleaseControls still uses the add dialog and the pages, and the observers go
  // last. A throw in one step skips the ones after it.
  try {
    ReleaseControls();
    delete addDialog_.data();
    ReleasePattern();
    RemoveModifierObserver();
  } catch (...) {
    logCaughtException(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The colour-information window ends"));
  }
}

IObserverSink* CColorInfoDialog::sink() const { return sink_.Get(); }

// Runs once, from the constructor: it makes the widgets, lays them out and then connects them.
// Pictures, display-mode names, the slider's range and the tooltips follow in OnInitDialog.
void CColorInfoDialog::buildControls() {
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(4, 4, 4, 4);
  main->setSpacing(4);

  brushRow_ = new QWidget(this);
  auto* brushes = new QHBoxLayout(brushRow_);
  brushes->setContentsMargins(0, 0, 0, 0);
  stroke_ = makeButton<QToolButton>(brushRow_, 6055);
  fill_ = makeButton<QToolButton>(brushRow_, 6057);
  for (QToolButton* b : {stroke_, fill_}) {
    b->setCheckable(true);
    brushes->addWidget(b);
  }
  brushes->addStretch();
  main->addWidget(brushRow_);

  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setObjectName(QStringLiteral("splitter"));
  // Together with the minimum heights of 50 and 10 below, this keeps the user from dragging either
  // pane away entirely.
  splitter_->setChildrenCollapsible(false);
  tabPane_ = new QWidget(splitter_);
  auto* tabLayout = new QVBoxLayout(tabPane_);
  tabLayout->setContentsMargins(0, 0, 0, 0);
  tabLayout->setSpacing(0);
  tabs_ = new dialogs::CDragDropTabCtrl(tabPane_);
  tabs_->setObjectName(QStringLiteral("6009"));
  pageStack_ = new QStackedWidget(tabPane_);
  pageStack_->setObjectName(QStringLiteral("pages"));
  tabLayout->addWidget(tabs_);
  tabLayout->addWidget(pageStack_, 1);
  listPane_ = new QWidget(splitter_);
  auto* listLayout = new QVBoxLayout(listPane_);
  listLayout->setContentsMargins(0, 0, 0, 0);
  auto* colorwayRow = new QHBoxLayout;
  colorwayLabel_ = new QLabel(moduleText(kColorwayLabelText), listPane_);
  colorwayLabel_->setObjectName(QStringLiteral("279"));
  colorways_ = new widgets::CVeyraComboBox(listPane_);
  colorways_->setObjectName(QStringLiteral("258"));
  colorwayRow->addWidget(colorwayLabel_);
  colorwayRow->addWidget(colorways_, 1);
  listLayout->addLayout(colorwayRow);
  list_ = new controls::harrowgate::CHarrowgateCtrl(listPane_);
  list_->setObjectName(QStringLiteral("11103"));
  listLayout->addWidget(list_, 1);
  // The order of these two calls fixes the positions used below: 0 is the tab pane and 1 the list
  // pane for the stretch factors. Handle 1 is the bar between them, as Qt never shows handle 0.
  splitter_->addWidget(tabPane_);
  splitter_->addWidget(listPane_);
  splitter_->setStretchFactor(0, 5);
  splitter_->setStretchFactor(1, 3);
  tabPane_->setMinimumHeight(50);
  listPane_->setMinimumHeight(10);
  splitter_->handle(1)->setObjectName(QStringLiteral("11028"));
  main->addWidget(splitter_, 1);

  displayModes_ = new QComboBox(this);
  displayModes_->setObjectName(QStringLiteral("6037"));
  main->addWidget(displayModes_);

  auto* opacityRow = new QHBoxLayout;
  opacityCheck_ = new QCheckBox(this);
  opacityCheck_->setObjectName(QStringLiteral("202"));
  slider_ = new controls::slider::CGlideryCtrl(this);
  slider_->setObjectName(QStringLiteral("6101"));
  slider_->setMinimumHeight(40);
  opacityRow->addWidget(opacityCheck_);
  opacityRow->addWidget(slider_, 1);
  main->addLayout(opacityRow);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(1);
  add_ = makeButton<QToolButton>(this, 6054);
  button6056_ = makeButton<QToolButton>(this, 6056);
  button6058_ = makeButton<QToolButton>(this, 6058);
  button6061_ = makeButton<QToolButton>(this, 6061);
  eyeDropper_ = makeButton<QToolButton>(this, 11115);
  eyeDropper_->setCheckable(true);
  oneBrush_ = makeButton<QToolButton>(this, 11117);
  oneBrush_->setCheckable(true);
  listMode_ = makeButton<QToolButton>(this, 11116);
  for (QToolButton* b : {add_, button6056_, button6058_, button6061_, eyeDropper_, oneBrush_}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(listMode_);
  // Only 295 is a plain CPicButton, which stays down until the program releases it; the other
  // three are SwitchButtons that a second click lets up.
  const auto pic = [this](int id) {
    auto* b = id == 295 ? new fields::CPicButton(this) : new SwitchButton(this);
    b->setObjectName(QString::number(id));
    b->setIconSize(QSize(16, 16));
    b->SetCheckMode(true);
    return b;
  };
  quickMask_ = pic(295);
  jobSize_ = pic(296);
  flash_ = pic(297);
  multiplyButton_ = pic(298);
  for (fields::CPicButton* b : {quickMask_, jobSize_, flash_, multiplyButton_}) buttons->addWidget(b);
  main->addLayout(buttons);

  tabs_->onMoved = [this](int from, int to) { OnTabMoved(from, to); };
  // The tab control reports position first and state second, while OnTabToggle takes them the
  // other way round. Both are int, so the compiler would not notice a mix-up.
  tabs_->onToggle = [this](int position, int onOff) { OnTabToggle(onOff, position); };
  tabs_->onProperties = [this](int position) { OnTabProperties(position); };
  // The guard keeps an exception of the drag handlers from passing into the tab control's code.
  tabs_->onDragStarted = [this](int position) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnPackageDragStart(position); });
  };
  tabs_->onDragEnded = [this](int, Qt::DropAction) {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnPackageDragEnd(); });
  };
  // The list's and its rows' drag messages go to the list's pane.
  listPane_->installEventFilter(this);
  connect(&leaveTimer_, &QTimer::timeout, this, [this] { checkLeave(); });
  // Qt sends currentChanged for changes made by the program too. The page always follows, so that
  // tab and page stay in step, but OnTabSelected has to wait until OnInitDialog has set
  // initialised_.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int position) {
    showPage(position);
    if (initialised_) OnTabSelected();
  });
  // activated comes only from a choice by the user, so the program can fill the combo boxes and
  // set their index without running these handlers. The same holds for clicked on the check box
  // when setChecked is called.
  connect(displayModes_, &QComboBox::activated, this, [this](int index) { OnDisplayModeSelected(index); });
  connect(colorways_, &QComboBox::activated, this, [this](int index) { OnColorwaySelected(index); });
  connect(opacityCheck_, &QCheckBox::clicked, this, [this] { OnOpacityCheck(); });
  slider_->valueChanged().connect([this](int v) { OnOpacitySliderChanged(v); });
  connect(eyeDropper_, &QToolButton::clicked, this, [this] { OnEyeDropperButton(); });
  connect(add_, &QToolButton::clicked, this, [this] { OnAddButton(); });
  connect(button6056_, &QToolButton::clicked, this, [this] { OnButton6056(); });
  connect(button6058_, &QToolButton::clicked, this, [this] { OnButton6058(); });
  connect(listMode_, &QToolButton::clicked, this, [this] { OnListModeButton(); });
  connect(oneBrush_, &QToolButton::clicked, this, [this] { OnOneBrushButton(); });
  connect(stroke_, &QToolButton::clicked, this, [this] { OnBrushGroup(true); });
  connect(fill_, &QToolButton::clicked, this, [this] { OnBrushGroup(false); });
  connect(quickMask_, &QToolButton::clicked, this, [this] { OnQuickMaskButton(); });
  connect(jobSize_, &QToolButton::clicked, this, [this] { OnJobSizeButton(); });
  connect(flash_, &QToolButton::clicked, this, [this] { OnFlashButton(); });
  connect(multiplyButton_, &QToolButton::clicked, this, [this] { OnMultiplyButton(); });
}

// The number is stored beside the icon because it cannot be read back from a pixmap; pictureOf
// depends on this property.
void CColorInfoDialog::setPicture(QAbstractButton* button, int id) {
  button->setProperty("picture", id);
  button->setIcon(QIcon(QPixmap::fromImage(plugin::loadModuleBitmap(kColorInfoModuleNr, id))));
}

// Gives 0 for a null button and for one that never had a picture set.
int CColorInfoDialog::pictureOf(const QWidget* button) const {
  return button ? button->property("picture").toInt() : 0;
}

void CColorInfoDialog::OnInitDialog() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    ComPtr<ITextManager> texts;
    DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
    setPicture(add_, 11123);
    setPicture(button6056_, 11125);
    setPicture(button6058_, 11126);
    setPicture(button6061_, 11124);
    setPicture(eyeDropper_, 11131);
    // With a design, the quick-mask and job-size buttons take their state from it. Without one
    // there is nothing to read, and the job-size button gets picture 11140.
    if (design_) {
      UpdateQuickMaskButton();
      readJobSizeMode(false);
    } else {
      setPicture(jobSize_, 11140);
    }
    setPicture(flash_, 11142);
    setPicture(oneBrush_, 11134);
    setPicture(multiplyButton_, 11145);
    multiplyButton_->SetCheck(multiply_);
    setPicture(stroke_, 11138);
    // brushGroup_ is 1 for the stroke button and 2 for the fill button, so at most one of the two
    // starts down.
    stroke_->setChecked(brushGroup_ == 1);
    setPicture(fill_, 11139);
    fill_->setChecked(brushGroup_ == 2);
    // SetColorInfoMode shows this row when the different-brush mode begins.
    brushRow_->hide();
    listMode_->show();
    // Cleared first, so that a second call does not list the seven names twice. The item index is
    // the display mode: index 0 has text 180 and index 6 text 186.
    displayModes_->clear();
    for (int id : kDisplayModeTexts) displayModes_->addItem(moduleText(id));
    // Whole steps from 0 to 10, which makes eleven positions.
    slider_->put_MinRange(0);
    slider_->put_MaxRange(10);
    // The texts' own widths: the track, and the value over its ends, lie between them.
    const QString left = moduleText(kSliderLeftText), right = moduleText(kSliderRightText);
    // Measures with the font of the slider's parent where there is one. Each width gets 2 pixels
    // to spare, so a text 30 pixels wide is given 32.
    const QFontMetrics metrics(slider_->parentWidget() ? slider_->parentWidget()->font() : slider_->font());
    const auto width = [&](const QString& text) { return static_cast<short>(metrics.horizontalAdvance(text) + 2); };
    slider_->SetDescriptionText(left, right, width(left), width(right));
    // Mode 1 alone has the display controls disabled.
    const bool enable = dialogMode_ != 1;
    slider_->SetEnableControl(enable);
    displayModes_->setEnabled(enable);
    for (fields::CPicButton* b : {quickMask_, jobSize_, flash_, multiplyButton_}) b->setEnabled(enable);
    opacityCheck_->setChecked(true);
    UpdateWindowIcon();
    const bool edit = colorInfoMode_ & (ColorInfoMode_Edit | ColorInfoMode_EditEdgeToEdge);
    // Replaces the picture set above: 11131 needs an edit bit in the mode and a window not in mode
    // 1, and in other cases the button shows 206.
    setPicture(eyeDropper_, edit && dialogMode_ != 1 ? 11131 : 206);
    // Without a text manager the buttons simply have no tooltips.
    if (texts) {
      const auto tip = [&](QWidget* w, int id) {
        QString t;
        texts->GetString(id, &t);
        w->setToolTip(t);
      };
      tip(add_, 166);
      tip(button6056_, 167);
      tip(button6058_, 168);
      tip(button6061_, 169);
      tip(eyeDropper_, 170);
      tip(oneBrush_, 323);
      tip(listMode_, 324);
      tip(quickMask_, 312);
      tip(jobSize_, 419);
      tip(flash_, 420);
      tip(multiplyButton_, 433);
    }
    QList<QPixmap> tabPictures;
    const QImage strip = plugin::loadModuleBitmap(kColorInfoModuleNr, 11121);
    // Cuts the strip into squares of 12 pixels and drops a narrower rest: a width of 40 gives
    // three pictures, at 0, 12 and 24. A bitmap that failed to load has width 0 and gives none.
    for (int x = 0; x + 12 <= strip.width(); x += 12) tabPictures.append(QPixmap::fromImage(strip.copy(x, 0, 12, 12)));
    tabs_->SetImages(tabPictures);
    // The add button stays: until the package pages' screen menus exist it is the one way to
    // the add dialog in the engraving view.
    button6061_->hide();
    // Set last, because from here on a tab change also runs OnTabSelected.
    initialised_ = true;
  });
}

// Applies a mode in steps that compare it with the previous one, still held in colorInfoMode_:
// first the docking bar and the tabs, then the brush row. Only then is the new mode stored, and
// icon and eyedropper picture follow from it.
void CColorInfoDialog::SetColorInfoMode(unsigned int mode) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // True for the no-colour-information bit alone and also for mode 0, so neither of these brings
    // a hidden window back.
    const bool noColorInfoOnly = (mode & ~unsigned(ColorInfoMode_NoColorInfo)) == 0;
    // Only a window that this method hid is shown again; one that was not visible at that time
    // stays as it is.
    if (!noColorInfoOnly && hiddenByMode_) {
      hiddenByMode_ = false;
      // Queued, so the host changes its bar only after this call has returned to the event loop.
      // With this window as context, Qt drops the call if the window is destroyed first.
      QMetaObject::invokeMethod(
          this, [this] { hideDocking(false); }, Qt::QueuedConnection);
    }
    const int selected = tabs_->currentIndex();
    for (int p = 0; p < tabs_->count(); ++p) {
      // A tab beyond the table counts as package 0.
      const unsigned short package = p < int(tabTable_.size()) ? tabTable_[std::size_t(p)] : 0;
      CPackageDialog* page = packageDialog(package);
      const bool picture = design_ && reads::pictureCount(design_.Get(), package) > 0;
      const bool screens = page && page->GetNrOfScreens() > 0;
      // The first matching condition decides. If both needs are set, a package with a picture but
      // no screens has its tab disabled. With the no-colour-information bit and none of the other
      // three, no branch applies and the tabs keep their state.
      if (mode & ColorInfoMode_CurrentPackage)
        tabs_->EnableTab(p, p == selected);
      else if ((mode & ColorInfoMode_NeedPicture) && (mode & ColorInfoMode_NeedScreen))
        tabs_->EnableTab(p, picture && screens);
      else if (mode & ColorInfoMode_NeedPicture)
        tabs_->EnableTab(p, picture);
      else if (mode & ColorInfoMode_NeedScreen)
        tabs_->EnableTab(p, screens);
      else if (!(mode & ColorInfoMode_NoColorInfo))
        tabs_->EnableTab(p, true);
    }
    // Unlike the test at the top, this one lets further bits stand beside the
    // no-colour-information bit, and mode 0 does not pass.
    const bool plainMode =
        !(mode & (ColorInfoMode_CurrentPackage | ColorInfoMode_NeedPicture | ColorInfoMode_NeedScreen)) &&
        (mode & ColorInfoMode_NoColorInfo);
    // The comparison matters when the same mode is set twice: by the second call the window may
    // already be hidden, and isVisible() would overwrite the note that it has to be shown again.
    if (plainMode && mode != colorInfoMode_) {
      hiddenByMode_ = isVisible();
      QMetaObject::invokeMethod(
          this, [this] { hideDocking(true); }, Qt::QueuedConnection);
    }
    const unsigned int brush = ColorInfoMode_DifferentBrushMode;
    // Going from edit to the brush bit shows the row, and going from the brush bit back to edit
    // hides it. If both conditions hold, showing wins.
    if ((mode & brush) && (colorInfoMode_ & ~brush)) {
      brushRow_->show();
    } else if ((mode & ~brush) && (colorInfoMode_ & brush)) {
      brushRow_->hide();
    }
    // Must come after the comparisons above, which need the old mode, and before UpdateWindowIcon,
    // which reads the field.
    colorInfoMode_ = mode;
    UpdateWindowIcon();
    const bool edit = mode & (ColorInfoMode_Edit | ColorInfoMode_EditEdgeToEdge);
    setPicture(eyeDropper_, edit && dialogMode_ != 1 ? 11131 : 206);
  });
}

// 0x4AD and 0x4AE: the host's view hides or shows the bar the window is docked in.
void CColorInfoDialog::hideDocking(bool hide) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The host's call takes 1 for shown, hence the inversion. Without a host view nothing happens.
    if (ComPtr<IVeyraView> view = command_.HostView()) view->DisplayCIDockingWindow(hide ? 0 : 1);
  });
}

void CColorInfoDialog::UpdateWindowIcon() {
  int icon = iconId_;
  if (dialogMode_ == 1) {
    icon = 11136;
  } else {
    // The tests run from weakest to strongest and the last match wins: a mode with both the edit
    // and the plugin-destination bit ends at 11128. If no bit matches, the present icon stays.
    if (colorInfoMode_ & ColorInfoMode_Edit) icon = 11130;
    if (colorInfoMode_ & (ColorInfoMode_Plugin | ColorInfoMode_PluginNoPicture | ColorInfoMode_PluginNoScreens))
      icon = 11129;
    if (colorInfoMode_ & ColorInfoMode_PluginDst) icon = 11128;
  }
  // Spares loading the bitmap again when the mode changed but the icon did not.
  if (icon == iconId_) return;
  iconId_ = icon;
  setWindowIcon(QIcon(QPixmap::fromImage(plugin::loadModuleBitmap(kColorInfoModuleNr, icon))));
}

void CColorInfoDialog::CollectPackageEntries() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Has to run before ReleasePattern, which clears design_ and designId_; after it, this returns
    // with nothing handed over. Only the docked window passes on its state.
    if (!design_ || dialogMode_ != 0) return;
    // Starts from the state the command already has, and each page then adds its own to the local
    // variable. The command receives the result together with the design's id.
    JobTrailer state = command_.dialogState();
    for (CPackageDialog* page : pages_)
      if (page) page->StorePageState(state);
    command_.CollectPackageEntries(state, designId_);
  });
}

// Nothing is deleted here; the widgets live on as Qt children until the window itself goes. pages_
// may hold null entries, so each is checked.
void CColorInfoDialog::ReleaseControls() {
  if (list_) list_->RevokeDragDrop();
  if (addDialog_) addDialog_->ReleaseColorFields();
  for (CPackageDialog* page : pages_)
    if (page) page->ReleaseControls();
}

// For the design and then the colour info, the observer is removed while the pointer is still
// held, and pointer, flag and id are cleared afterwards. A second call therefore finds nothing to
// remove. A failing removal throws before the fields concerned are cleared, and the pages are then
// not reached.
void CColorInfoDialog::ReleasePattern() {
  if (design_ && observingDesign_) {
    ComPtr<IObserving> observing;
    VEYRA_CHECK(design_.As(&observing), design_.Get());
    VEYRA_CHECK(observing->RemoveObserver(sink_.Get()), observing.Get());
  }
  observingDesign_ = false;
  design_ = nullptr;
  designId_ = 0;
  if (colorInfo_ && observingColorInfo_) {
    ComPtr<IObserving> observing;
    VEYRA_CHECK(colorInfo_.As(&observing), colorInfo_.Get());
    VEYRA_CHECK(observing->RemoveObserver(sink_.Get()), observing.Get());
  }
  observingColorInfo_ = false;
  colorInfo_ = nullptr;
  colorInfoId_ = 0;
  for (CPackageDialog* page : pages_)
    if (page) page->ReleasePattern();
}

void CColorInfoDialog::RemoveModifierObserver() {
  if (!observingCommand_) return;
  // Cleared before the attempt, so the removal is not tried twice. The result of TryRemoveObserver
  // is not looked at, unlike the checked removals in ReleasePattern.
  observingCommand_ = false;
  ComPtr<IObserving> observing;
  IVeyraCommand* cmd = &command_;
  VEYRA_CHECK(queryInterface(cmd, observing.ReleaseAndGetAddressOf()), cmd);
  observing->TryRemoveObserver(sink_.Get());
}

void CColorInfoDialog::showEvent(QShowEvent* e) {
  CResizingDialog::showEvent(e);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Mode 1 has the engraving view only, whatever was chosen before. The list mode is then
    // applied at every showing, provided a design is attached.
    if (dialogMode_ == 1) maskList_ = true;
    if (design_) SetListMode(maskList_);
  });
}

void CColorInfoDialog::changeEvent(QEvent* e) {
  CResizingDialog::changeEvent(e);
  // All other changes, such as font or style, are left to the base class; the pages hear only
  // whether the window is active.
  if (e->type() != QEvent::ActivationChange) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    for (CPackageDialog* page : pages_)
      if (page) page->SetActive(isActiveWindow());
  });
}

void CColorInfoDialog::resizeEvent(QResizeEvent* e) {
  CResizingDialog::resizeEvent(e);
  // The list is brought up to date only while its pane is visible.
  if (splitter_ && listPane_->isVisible() && list_) list_->UpdateUI();
}

void CColorInfoDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    dialogs::openHelpContext(kHelpTopic);
    // F1 ends here and does not reach the base class.
    return;
  }
  CResizingDialog::keyPressEvent(e);
}

// Cancel: the window closes first or after the host heard it, as the command says.
void CColorInfoDialog::reject() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The base class's reject is not called: the window is only hidden and can be shown again. If
    // FireCancel throws, the guard catches it, and the window is hidden already in the first order
    // but stays visible in the second.
    if (closeFirst_) {
      hide();
      command_.FireCancel();
    } else {
      command_.FireCancel();
      hide();
    }
  });
}

}  // namespace veyra::colorinfo
