// The colour-information window through the real host: docked in the view's bar, its tabs and
// view controls following the design, and its edits recorded as jobs the host runs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <thread>

#include "color_info_window_fixture.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/rollshelf_items.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/simulation_param_plugin.h"
#include "framework/interfaces/tintwell_ctl.h"
#include "framework/observer_events.h"
#include "framework/scope_exit.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "plugins/colorinfo/dialogs/color_info_dialog.h"
#include "plugins/colorinfo/dialogs/color_info_window_impl.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/dialogs/drag_drop_tab_ctrl.h"
#include "ui/fields/pic_button.h"

namespace veyra::colorinfo::test {
namespace {

TEST_F(ColorInfoWindow, DocksInTheBarWithATabPerPackageInTheEngravingView) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(colorInfo->IsVisible(), 1);
  EXPECT_EQ(d->parentWidget(), host.get());
  EXPECT_EQ(tabTitles(d), (QStringList{packageName(0), packageName(1)}));
  EXPECT_EQ(d->tabTable(), (std::vector<unsigned short>{0, 1}));
  EXPECT_TRUE(d->maskListFlag()) << "two packages are shown in the engraving view";
  auto* modes = d->findChild<QComboBox*>(QStringLiteral("6037"));
  ASSERT_TRUE(modes);
  EXPECT_EQ(modes->count(), 7);
  EXPECT_EQ(modes->itemText(1), QStringLiteral("Overlay"));
  auto* colorways = d->findChild<QComboBox*>(QStringLiteral("258"));
  ASSERT_TRUE(colorways);
  EXPECT_EQ(colorways->count(), d->GetColorwayCount());
  EXPECT_EQ(d->GetColorwayName(colorways->count()), QString());
  EXPECT_EQ(d->packageDialog(1)->GetScreenName(99), QStringLiteral(" "));

  QPointer<CColorInfoDialog> gone(d);
  ASSERT_EQ(colorInfo->DoUI(UIJob_Hide), S_OK);
  EXPECT_FALSE(gone);
  EXPECT_EQ(colorInfo->IsVisible(), 0);
  EXPECT_TRUE(reshow()) << "shown again after a hide, the window is made again";
  if (qEnvironmentVariableIsSet("CINFO_GRAB")) host->grab().save(qEnvironmentVariable("CINFO_GRAB"));
}

// The docked window comes with the output and simulation parameter components, which go when
// it closes; the print preview's window has none.
TEST_F(ColorInfoWindow, TheDockedWindowMakesTheParameterComponents) {
  open(false);
  ASSERT_TRUE(colorInfo);
  EXPECT_FALSE(colorInfo->outputParamsMade());
  EXPECT_FALSE(colorInfo->simulationParamsMade());
  ASSERT_TRUE(reshow());
  EXPECT_TRUE(colorInfo->outputParamsMade());
  EXPECT_TRUE(colorInfo->simulationParamsMade());
  ASSERT_EQ(colorInfo->DoUI(UIJob_Hide), S_OK);
  EXPECT_FALSE(colorInfo->outputParamsMade());
  EXPECT_FALSE(colorInfo->simulationParamsMade());
  ASSERT_EQ(colorInfo->DoUI(UIJob_ShowPrintPreviewColorInfo), S_OK);
  drain();
  EXPECT_FALSE(colorInfo->outputParamsMade());
  EXPECT_FALSE(colorInfo->simulationParamsMade());
  ASSERT_EQ(colorInfo->DoUI(UIJob_HidePrintPreviewColorInfo), S_OK);
}

// A simulation parameter component that counts the designs it is given.
class CCountingSimulation : public ComObject<CCountingSimulation, ISimulationParameter> {
 public:
  static inline int designsGiven = 0;
  static HRESULT create(REFIID riid, void** ppv) {
    return makeComObject<CCountingSimulation>()->QueryInterface(riid, ppv);
  }
  HRESULT ShowWindow(char, QWidget*) override { return S_OK; }
  HRESULT ReleaseAllInterfaces() override { return S_OK; }
  HRESULT SetPattern(IPattern* design) override {
    if (design) ++designsGiven;
    return S_OK;
  }
  HRESULT SetScreenNr(short) override { return S_OK; }
  HRESULT SetColorInfoModifierCB(IColorInfoModifierCB*) override { return S_OK; }
  int PreTranslateMessage(void*) override { return 0; }
  HRESULT SetRenderPipeline(IRenderPipeline*) override { return S_OK; }
};

// A screen added to the design or removed from it: the parameter components take the design again.
TEST_F(ColorInfoWindow, AddedAndRemovedScreensHandTheParameterComponentsTheDesignAgain) {
  ClassTable& classes = ClassTable::instance();
  const std::optional<ClassInfo> real = classes.find(CLSID_SimulationParameter);
  ASSERT_TRUE(real);
  classes.unregisterClass(CLSID_SimulationParameter);
  ClassInfo counting = *real;
  counting.create = &CCountingSimulation::create;
  classes.registerClass(counting);
  const ScopeExit restore([&] {
    classes.unregisterClass(CLSID_SimulationParameter);
    classes.registerClass(*real);
  });
  open(false);
  ASSERT_TRUE(reshow());
  ASSERT_TRUE(colorInfo->simulationParamsMade());
  observeDesign(true);  // as the dialog's start has it
  const ScopeExit unobserve([&] { observeDesign(false); });
  const int before = CCountingSimulation::designsGiven;
  inform(ObserverEvent_AddScreen, {1, 0});
  EXPECT_EQ(CCountingSimulation::designsGiven, before + 1);
  inform(ObserverEvent_RemoveScreen, {1, 0});
  EXPECT_EQ(CCountingSimulation::designsGiven, before + 2);
  inform(ObserverEvent_PatternChanged, {});
  EXPECT_EQ(CCountingSimulation::designsGiven, before + 2);
  ASSERT_EQ(colorInfo->DoUI(UIJob_Hide), S_OK);
}

// A tab dragged before the first records job 19; the tab moves only when the design tells the
// new order, from the run's worker, and undo moves it back.
TEST_F(ColorInfoWindow, ATabMovedIsAJobAndFollowsTheDesignBackOnUndo) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  const QString first = packageName(0), second = packageName(1);
  unsigned int before = 0;
  cmds->GetNrOfDoneEntries(&before);
  d->OnTabMoved(1, 0);
  EXPECT_EQ(colorInfo->recorder().jobCode(), 19);
  waitForRun(before);
  unsigned int after = 0;
  cmds->GetNrOfDoneEntries(&after);
  ASSERT_GT(after, before) << texts->texts->messages.size();

  EXPECT_EQ(d->tabTable(), (std::vector<unsigned short>{1, 0}));
  EXPECT_EQ(tabTitles(d), (QStringList{second, first}));
  EXPECT_EQ(d->tabs()->page(0), d->packageDialog(1));

  unsigned int id = 0;
  ASSERT_EQ(cmds->GetLastDoneCmdID(0, &id), S_OK);
  ASSERT_EQ(cmdMgr->UndoCmds(1, &id, view.Get(), design.Get(), 0), S_OK);
  drain();
  EXPECT_EQ(d->tabTable(), (std::vector<unsigned short>{0, 1}));
  EXPECT_EQ(tabTitles(d), (QStringList{first, second}));
  const auto* pages = d->findChild<QStackedWidget*>(QStringLiteral("pages"));
  EXPECT_EQ(pages->currentWidget(), d->tabs()->page(d->tabs()->currentIndex())) << "the selected tab shows its page";
  EXPECT_EQ(d->tabTable()[std::size_t(d->tabs()->currentIndex())], d->GetCurrentPackageIndex());

  // A position beyond the bar is no move.
  cmds->GetNrOfDoneEntries(&before);
  d->OnTabMoved(1, 7);
  drain();
  cmds->GetNrOfDoneEntries(&after);
  EXPECT_EQ(after, before);
}

// Nothing passes between the design's BeginPackageTransformation and its end, and events of
// another object with the same numbers change nothing.
TEST_F(ColorInfoWindow, TheGateDropsEventsOfATransformationAndOfOtherSources) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  auto* flash = d->findChild<fields::CPicButton*>(QStringLiteral("297"));
  ASSERT_TRUE(flash);
  inform(ObserverEvent_BeginPackageTransformation, {});
  inform(ObserverEvent_FlashDisplayModeChanged, {1});
  EXPECT_FALSE(flash->GetCheck());
  inform(ObserverEvent_EndPackageTransformation, {});
  inform(ObserverEvent_FlashDisplayModeChanged, {1});
  EXPECT_TRUE(flash->GetCheck());
  inform(ObserverEvent_FlashDisplayModeChanged, {0}, static_cast<IVeyraView*>(view.Get()));
  EXPECT_TRUE(flash->GetCheck()) << "another object's event";
  inform(ObserverEvent_FlashDisplayModeChanged, {});
  EXPECT_TRUE(flash->GetCheck()) << "a record too short for its field";
}

// A mode of NoColorInfo alone hides the bar once and remembers it; the next mode shows it once.
TEST_F(ColorInfoWindow, NoColorInfoHidesTheBarOnceAndTheNextModeShowsItOnce) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  const std::size_t before = view->dockings().size();
  d->SetColorInfoMode(ColorInfoMode_NoColorInfo);
  d->SetColorInfoMode(ColorInfoMode_NoColorInfo);
  drain();
  d->SetColorInfoMode(ColorInfoMode_Edit);
  d->SetColorInfoMode(ColorInfoMode_Edit);
  drain();
  const std::vector<char> asked = view->dockings();
  EXPECT_EQ(std::vector<char>(asked.begin() + std::ptrdiff_t(before), asked.end()), (std::vector<char>{0, 1}));

  d->SetColorInfoMode(ColorInfoMode_CurrentPackage | ColorInfoMode_NeedScreen);
  for (int p = 0; p < d->tabs()->count(); ++p)
    EXPECT_EQ(d->tabs()->isTabEnabled(p), p == d->tabs()->currentIndex()) << p;
  d->EnableControls(false);
  for (int p = 0; p < d->tabs()->count(); ++p) EXPECT_FALSE(d->tabs()->isTabEnabled(p));
  EXPECT_EQ(d->pictureOf(d->findChild<QWidget*>(QStringLiteral("6054"))), 11132);
  EXPECT_EQ(d->pictureOf(d->findChild<QWidget*>(QStringLiteral("295"))), 231);
  EXPECT_EQ(d->pictureOf(d->findChild<QWidget*>(QStringLiteral("11117"))), 11137);
  d->EnableControls(true);
  EXPECT_EQ(d->pictureOf(d->findChild<QWidget*>(QStringLiteral("6054"))), 11123);
}

// With two packages the view switch only tells why not (information 19).
TEST_F(ColorInfoWindow, TheViewSwitchWithTwoPackagesShowsInformation19) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  auto* button = d->findChild<QAbstractButton*>(QStringLiteral("11116"));
  ASSERT_TRUE(button);
  button->click();
  EXPECT_EQ(texts->texts->numbers(QStringLiteral("info")), std::vector<int>{19});
  EXPECT_TRUE(d->maskListFlag());
}

// One package: the view follows the stored setting, and the switch changes it and stores it.
TEST_F(ColorInfoWindow, OnePackageSwitchesBetweenTheViewsAndKeepsTheView) {
  CColorInfoDialog* d = show(true);
  ASSERT_TRUE(d);
  const bool first = d->maskListFlag();
  d->findChild<QAbstractButton*>(QStringLiteral("11116"))->click();
  EXPECT_NE(d->maskListFlag(), first);
  EXPECT_EQ(d->findChild<QWidget*>(QStringLiteral("258"))->isVisibleTo(d), first);
  ASSERT_EQ(colorInfo->DoUI(UIJob_Hide), S_OK);
  CColorInfoDialog* again = reshow();
  ASSERT_TRUE(again);
  EXPECT_NE(again->maskListFlag(), first) << "the view was kept in the settings";
}

// The view switch to the colorway view leaves the list its first row whole below the colorway
// line, in a window not much higher than its content: the pane took no more than the line's
// height and the list's 10 pixels, and the list was left a strip of 8 pixels.
TEST_F(ColorInfoWindow, TheColorwayViewLeavesTheListsFirstRowWhole) {
  CColorInfoDialog* d = show(true);
  ASSERT_TRUE(d);
  auto* list = d->findChild<controls::harrowgate::CHarrowgateCtrl*>(QStringLiteral("11103"));
  auto* splitter = d->findChild<QSplitter*>(QStringLiteral("splitter"));
  ASSERT_TRUE(list && splitter);
  auto* button = d->findChild<QAbstractButton*>(QStringLiteral("11116"));
  if (!d->maskListFlag()) button->click();  // the engraving view first
  d->window()->resize(d->window()->width(), d->window()->height() - splitter->height() + 150);
  QCoreApplication::processEvents();
  button->click();
  QCoreApplication::processEvents();
  ASSERT_FALSE(d->maskListFlag());
  EXPECT_GE(list->height(), list->rowHeight());
  EXPECT_GE(splitter->sizes().value(0), 50);
}

// Overlay checks the blend box before the mode; a simulation without its printer keeps the mode.
TEST_F(ColorInfoWindow, DisplayModesSetTheDesignAndASimulationNeedsItsPrinter) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  auto* modes = d->findChild<QComboBox*>(QStringLiteral("6037"));
  auto* check = d->findChild<QCheckBox*>(QStringLiteral("202"));
  check->setChecked(false);
  modes->setCurrentIndex(1);
  emit modes->activated(1);
  drain();
  _EDisplayMode mode{};
  design->GetDisplayMode(&mode);
  EXPECT_EQ(mode, DisplayMode_Overlay);
  EXPECT_TRUE(check->isChecked());
  EXPECT_EQ(modes->currentIndex(), 1);

  const std::size_t before = texts->texts->messages.size();
  modes->setCurrentIndex(5);
  emit modes->activated(5);
  drain();
  design->GetDisplayMode(&mode);
  EXPECT_EQ(mode, DisplayMode_Overlay);
  EXPECT_EQ(modes->currentIndex(), 1);
  // One warning, which says what is missing and what to apply.
  ASSERT_EQ(texts->texts->messages.size(), before + 1);
  const auto& told = texts->texts->messages.back();
  EXPECT_EQ(told.kind, QStringLiteral("custom"));
  EXPECT_EQ(told.buttons, unsigned(MB_ICONWARNING));
  EXPECT_TRUE(told.text.contains(QStringLiteral("simulation printer"))) << qPrintable(told.text);
  EXPECT_TRUE(told.text.contains(QStringLiteral("Simulation parameters"))) << qPrintable(told.text);
  EXPECT_TRUE(told.text.contains(QStringLiteral("Warning 43"))) << qPrintable(told.text);
}

// A design shown without blend (a page whose picture holds its paths opens so) shows box 202 off
// and the slider disabled; the box on again gives the design the slider's value.
TEST_F(ColorInfoWindow, ADesignWithoutBlendShowsTheBlendBoxOff) {
  open(false);
  ASSERT_EQ(design->SetBlendOpacity(0xFFFF, 0), S_OK);
  CColorInfoDialog* d = reshow();
  ASSERT_TRUE(d);
  auto* check = d->findChild<QCheckBox*>(QStringLiteral("202"));
  ASSERT_TRUE(check);
  EXPECT_FALSE(check->isChecked());
  unsigned short opacity = 0;
  design->GetBlendOpacity(&opacity);
  EXPECT_EQ(opacity, 0xFFFF) << "showing the window changed nothing";
  check->click();
  drain();
  design->GetBlendOpacity(&opacity);
  EXPECT_LE(opacity, 10);
}

// The blend value over the slider's ends ("0", "10") stays clear of the texts beside the track.
TEST_F(ColorInfoWindow, TheBlendValueStaysClearOfTheSliderTexts) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  auto* slider = d->findChild<controls::slider::CGlideryCtrl*>(QStringLiteral("6101"));
  ASSERT_TRUE(slider);
  slider->grab();  // lays the slider out
  const auto& l = slider->lastLayout();
  const QFontMetrics metrics(d->font());
  EXPECT_GE(l.track.left, l.leftDesc.left + metrics.horizontalAdvance(slider->props().leftText))
      << "the track and its value start under the left text";
  EXPECT_LE(l.track.right, l.rightDesc.right - metrics.horizontalAdvance(slider->props().rightText))
      << "the track and its value end under the right text";
}

// The vector-multiply and flash buttons are switches: a second click turns the display off again.
// Nothing lies over the multiply button at the docked window's corner (a size grip took its
// clicks).
TEST_F(ColorInfoWindow, TheMultiplyAndFlashButtonsGoOffOnTheSecondClick) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  auto* multiply = d->findChild<fields::CPicButton*>(QStringLiteral("298"));
  auto* flash = d->findChild<fields::CPicButton*>(QStringLiteral("297"));
  ASSERT_TRUE(multiply && flash);
  for (const QPoint corner : {QPoint(2, 2), multiply->rect().center(), multiply->rect().bottomRight() - QPoint(2, 2)})
    EXPECT_EQ(d->childAt(multiply->mapTo(d, corner)), multiply) << corner.x() << "," << corner.y();
  for (const bool on : {true, false, true}) {
    multiply->click();
    flash->click();
    drain();
    char multiplied = -1;
    design->GetMultiplyVectorObjs(&multiplied);
    EXPECT_EQ(multiplied, on ? 1 : 0);
    EXPECT_EQ(multiply->GetCheck(), on);
    EXPECT_EQ(flash->GetCheck(), on);
  }
}

// Ten packages, as many as a design may add (a file may hold more): a tab and a page each.
TEST_F(ColorInfoWindow, EveryPackageHasItsTabAndPage) {
  open(false);
  ComPtr<IImageModelContainerHeader> header;
  ASSERT_EQ(design->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), S_OK);
  for (int i = 2; i < 10; ++i)
    ASSERT_EQ(header->AddImageModelContainer(QStringLiteral("P%1").arg(i), QString(), 4, 2, 20, 16, 0xFFFFFF, 0,
                                             CompressMode_Compressed),
              S_OK)
        << veyra::test::errorText(header.Get()).toStdString();
  drain();
  CColorInfoDialog* d = reshow();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->tabs()->count(), 10);
  EXPECT_EQ(d->GetPackageCount(), 10);
  ASSERT_TRUE(d->packageDialog(9));
  EXPECT_EQ(d->tabs()->tabText(d->tabs()->positionOf(d->packageDialog(9))), QStringLiteral("P9"));
}

// The oracle: the picture's row first, then the package's screens in the current colorway's
// order (entries of other packages skipped), and each screen's list position from the inverse.
struct PageOracle {
  std::vector<unsigned short> shown;
  std::vector<unsigned short> inverse;
  bool picture = false;
};

PageOracle oracleOf(IPattern* design, unsigned short package) {
  PageOracle o;
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  unsigned short current = 0;
  info->GetCurrentColorway(&current);
  ComPtr<IColorwayHeader> colorway;
  info->GetColorwayHeader(current, colorway.ReleaseAndGetAddressOf());
  char blotch = 0;
  colorway->GetBlotch(&blotch);
  unsigned short n = 0;
  unsigned short* entries = nullptr;
  colorway->GetSequence(package, &n, &entries, blotch);
  for (unsigned short i = 0; i < n; ++i)
    if (entries[i] != 0xFFFF) o.shown.push_back(entries[i]);
  CoTaskMemFree(entries);
  colorway->GetSequenceInverse(package, &n, &entries, blotch);
  o.inverse.assign(entries, entries + n);
  CoTaskMemFree(entries);
  ComPtr<IImageModelContainer> container;
  design->GetImageModelContainer(package, container.ReleaseAndGetAddressOf());
  unsigned short pictures = 0;
  container->GetNrOfPictures(&pictures, 0);
  o.picture = pictures > 0;
  return o;
}

// The names the page's rows show: the picture's, then each screen's (the plain mesh's text for
// the blotch).
QStringList rowsOf(CPackageDialog* page) {
  QStringList out;
  auto* list = page->GetListControl();
  long n = 0;
  if (list) list->GetNrOfItems(&n);
  for (long i = 0; i < n; ++i) {
    ComPtr<IScrollContainerItem> row;
    list->GetItem(unsigned(i), row.ReleaseAndGetAddressOf());
    ComPtr<IPictureItem> picture;
    ComPtr<IScreenColorItem> colour;
    ComPtr<ITintwellCtl> display;
    QString name;
    if (SUCCEEDED(queryInterface(row.Get(), picture.ReleaseAndGetAddressOf())) && picture)
      picture->GetPictureName(&name);
    else if (SUCCEEDED(queryInterface(row.Get(), colour.ReleaseAndGetAddressOf())) && colour)
      colour->GetUpperText(&name);
    else if (SUCCEEDED(queryInterface(row.Get(), display.ReleaseAndGetAddressOf())) && display)
      display->get_ScreenName(&name);
    out << name;
  }
  return out;
}

void expectPageFollows(IPattern* design, CPackageDialog* page, unsigned short package) {
  const PageOracle o = oracleOf(design, package);
  ComPtr<IScreenInfo> screens;
  design->GetScreenInfo(screens.ReleaseAndGetAddressOf());
  QStringList names;
  if (o.picture) {
    ComPtr<IImageModelContainer> container;
    design->GetImageModelContainer(package, container.ReleaseAndGetAddressOf());
    QString name;
    container->GetPictureName(&name);
    names << name;
  }
  for (unsigned short s : o.shown) {
    QString name;
    screens->GetName(s, &name);
    names << name;
  }
  EXPECT_EQ(rowsOf(page), names) << "package " << package;
  EXPECT_EQ(page->screenListPos(), o.inverse) << "package " << package;
  for (std::size_t i = 0; i < o.shown.size(); ++i)
    EXPECT_EQ(page->listIndexOf(o.shown[i]), int(i) + (o.picture ? 1 : 0)) << "screen " << o.shown[i];
}

TEST_F(ColorInfoWindow, EachPageListsItsPictureAndScreensInTheColorwaysOrder) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  for (unsigned short p = 0; p < d->GetPackageCount(); ++p) expectPageFollows(design.Get(), d->packageDialog(p), p);
  CPackageDialog* motif = d->packageDialog(1);
  EXPECT_FALSE(motif->IsScreenShown(0)) << "screen 0 belongs to package 0 only";
  EXPECT_EQ(motif->GetScreenDisplayName(0), QStringLiteral(" "));
  bool background = false, blotch = true;
  d->packageDialog(0)->GetRowFlags(&background, &blotch);
  EXPECT_TRUE(background);

  // A screen added through the window's request is a job; the page follows the design.
  unsigned int before = 0;
  cmds->GetNrOfDoneEntries(&before);
  CColorInfoDialog::AddScreenRequest added;
  added.screenName = QStringLiteral("Blue");
  added.xyz[0] = 0.2f, added.xyz[1] = 0.2f, added.xyz[2] = 0.6f;
  added.bookName = QStringLiteral("---");
  d->OnCurrentPackageChanged(0);
  d->RecordAddScreen(added);
  EXPECT_EQ(colorInfo->recorder().jobCode(), 1);
  waitForRun(before);
  EXPECT_TRUE(rowsOf(d->packageDialog(0)).contains(QStringLiteral("Blue")));
  for (unsigned short p = 0; p < d->GetPackageCount(); ++p) expectPageFollows(design.Get(), d->packageDialog(p), p);
}

// What kind of row each list position holds: P picture, S screen with its shades, C screen
// colour; '-' marks a row that takes no drop.
QString rowKinds(CPackageDialog* page) {
  QString out;
  auto* list = page->GetListControl();
  long n = 0;
  list->GetNrOfItems(&n);
  for (long i = 0; i < n; ++i) {
    ComPtr<IScrollContainerItem> row;
    list->GetItem(unsigned(i), row.ReleaseAndGetAddressOf());
    ComPtr<IPictureItem> picture;
    ComPtr<IScreenItem> screen;
    out += SUCCEEDED(queryInterface(row.Get(), picture.ReleaseAndGetAddressOf()))  ? QLatin1Char('P')
           : SUCCEEDED(queryInterface(row.Get(), screen.ReleaseAndGetAddressOf())) ? QLatin1Char('S')
                                                                                   : QLatin1Char('C');
    long dropable = 1;
    row->GetDropable(&dropable);
    if (!dropable) out += QLatin1Char('-');
  }
  return out;
}

// The first switched-on screen of the sequence from position 1 (position 0 in other packages).
short firstSwitchedOn(IPattern* design, unsigned short package) {
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  unsigned short current = 0;
  info->GetCurrentColorway(&current);
  ComPtr<IColorwayHeader> header;
  info->GetColorwayHeader(current, header.ReleaseAndGetAddressOf());
  ComPtr<IColorwayColor> colours;
  header.As(&colours);
  unsigned short n = 0;
  unsigned short* entries = nullptr;
  header->GetSequence(package, &n, &entries, 0);
  short found = -1;
  for (unsigned short i = package == 0 ? 1 : 0; i < n && found < 0; ++i) {
    _ESelectStatus status{};
    char in = 0;
    if (entries[i] != 0xFFFF && SUCCEEDED(colours->GetToggleStatusForScreen(entries[i], package, &status, &in)) &&
        status == SelectStatus_On)
      found = short(entries[i]);
  }
  CoTaskMemFree(entries);
  return found;
}

TEST_F(ColorInfoWindow, PagesShowScreenRowsInTheEngravingViewAndColourRowsInTheColorwayView) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  d->SetListMode(true);
  for (unsigned short p = 0; p < d->GetPackageCount(); ++p) {
    CPackageDialog* page = d->packageDialog(p);
    const PageOracle o = oracleOf(design.Get(), p);
    const QString picture = o.picture ? QStringLiteral("P") : QString();
    EXPECT_EQ(rowKinds(page), picture + QString(int(o.shown.size()), QLatin1Char('S'))) << "package " << p;
    // The first opening makes the first switched-on screen current.
    const short on = firstSwitchedOn(design.Get(), p);
    ASSERT_GE(on, 0) << "package " << p << " has a switched-on screen";
    {
      EXPECT_EQ(page->GetCurrentKind(), 0) << "package " << p;
      EXPECT_EQ(page->GetSelectedScreenNr(), on) << "package " << p;
    }
  }
  d->SetListMode(false);
  CPackageDialog* main = d->packageDialog(0);
  const PageOracle o = oracleOf(design.Get(), 0);
  EXPECT_EQ(rowKinds(main),
            (o.picture ? QStringLiteral("P") : QString()) + QString(int(o.shown.size()), QLatin1Char('C')));
  // The current screen's colour row carries the selection frame.
  if (main->GetSelectedScreenNr() >= 0) {
    ComPtr<IScrollContainerItem> row;
    main->GetListControl()->GetItem(unsigned(main->listIndexOf(main->GetSelectedScreenNr())),
                                    row.ReleaseAndGetAddressOf());
    ComPtr<IScreenColorItem> colour;
    ASSERT_EQ(queryInterface(row.Get(), colour.ReleaseAndGetAddressOf()), S_OK);
    long selected = 0;
    colour->GetSelected(&selected);
    EXPECT_EQ(selected, 1);
  }
  // The blotch comes last and takes no drop.
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  ComPtr<IColorwayHeader> header;
  unsigned short current = 0;
  info->GetCurrentColorway(&current);
  info->GetColorwayHeader(current, header.ReleaseAndGetAddressOf());
  ASSERT_EQ(header->SetBlotch(1, 0), S_OK);
  main->RefreshLists();
  EXPECT_TRUE(rowKinds(main).endsWith(QStringLiteral("C-"))) << rowKinds(main).toStdString();
  for (const auto& m : texts->texts->messages)
    EXPECT_NE(m.kind, QStringLiteral("error")) << m.number << " " << m.text.toStdString();
}

TEST_F(ColorInfoWindow, ThePagesRowsFollowTheDesignsTogglesButNotInsideAPackageTransformation) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  d->SetListMode(false);
  CPackageDialog* page = d->packageDialog(0);
  const PageOracle o = oracleOf(design.Get(), 0);
  ASSERT_GE(o.shown.size(), 2u);
  const unsigned short s = o.shown[1];  // past the background
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  unsigned short current = 0;
  info->GetCurrentColorway(&current);
  ComPtr<IColorwayHeader> header;
  info->GetColorwayHeader(current, header.ReleaseAndGetAddressOf());
  ComPtr<IColorwayColor> colours;
  header.As(&colours);
  auto toggle = [&](_ESelectStatus status) {
    char found = 0;
    colours->SetToggleStatusForScreen(s, 0, status, 1, &found);
    drain();
    ComPtr<IScreenColorItem> row;
    queryInterface(page->rowOfScreen(s).Get(), row.ReleaseAndGetAddressOf());
    long on = -1, locked = -1;
    row->GetMainToggleState(&on);
    row->IsMainToggleLocked(&locked);
    return std::pair{on, locked};
  };
  EXPECT_EQ(toggle(SelectStatus_Off), (std::pair{0L, 0L}));
  EXPECT_EQ(toggle(SelectStatus_Ignore), (std::pair{1L, 1L}));
  EXPECT_EQ(toggle(SelectStatus_On), (std::pair{1L, 0L}));
  // Inside a package transformation the page changes nothing; after it, it follows again.
  inform(ObserverEvent_BeginPackageTransformation, {});
  EXPECT_EQ(toggle(SelectStatus_Off), (std::pair{1L, 0L}));
  inform(ObserverEvent_EndPackageTransformation, {});
  EXPECT_EQ(toggle(SelectStatus_On), (std::pair{1L, 0L}));
  EXPECT_EQ(toggle(SelectStatus_Off), (std::pair{0L, 0L}));
  // A toggle event of another source is not the design's.
  char found = 0;
  colours->SetToggleStatusForScreen(s, 0, SelectStatus_On, 0, &found);
  const unsigned short record[3] = {0, s, current};
  inform(ObserverEvent_ToggleScreen,
         std::vector<unsigned char>(reinterpret_cast<const unsigned char*>(record),
                                    reinterpret_cast<const unsigned char*>(record) + 6),
         info.Get());
  ComPtr<IScreenColorItem> row;
  queryInterface(page->rowOfScreen(s).Get(), row.ReleaseAndGetAddressOf());
  long on = -1;
  row->GetMainToggleState(&on);
  EXPECT_EQ(on, 0);
  // A short record is ignored.
  inform(ObserverEvent_ToggleScreen, {0, 0, 1});
  row->GetMainToggleState(&on);
  EXPECT_EQ(on, 0);
  // The design's lock stops editing on every page.
  inform(ObserverEvent_PatternLockChanged, {1});
  EXPECT_FALSE(page->editEnabled());
  inform(ObserverEvent_PatternLockChanged, {0});
  EXPECT_TRUE(page->editEnabled());
  for (const auto& m : texts->texts->messages)
    EXPECT_NE(m.kind, QStringLiteral("error")) << m.number << " " << m.text.toStdString();
}

// While a command holds the design its job changes the design on its own thread: what that
// thread tells waits until the command lets go, and is handled in order after the unlock.
TEST_F(ColorInfoWindow, EventsOfAnotherThreadWaitWhileACommandHoldsTheDesign) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  CPackageDialog* page = d->packageDialog(0);
  ASSERT_TRUE(page);
  constexpr unsigned int kJob = 4711;
  ASSERT_EQ(cmds->LockByCmd(kJob), S_OK);  // told on this thread: handled at once
  drain();
  EXPECT_FALSE(page->editEnabled());
  // An unlocked record from the job's thread, which would enable editing if it were handled.
  ComPtr<IObserving> observing;
  ASSERT_EQ(design.As(&observing), S_OK);
  std::thread job([&] {
    unsigned char unlocked[8] = {};
    observing->InformObservers(ObserverEvent_PatternLockChanged, unlocked, sizeof unlocked);
  });
  job.join();
  drain();
  EXPECT_FALSE(page->editEnabled()) << "an event of the job's thread was handled while the job held the design";
  ASSERT_EQ(cmds->TerminateLocking(kJob), S_OK);
  drain();
  EXPECT_TRUE(page->editEnabled());
}

// The tab's picture tells whether its package shows anything; switching it hides the package.
TEST_F(ColorInfoWindow, TheTabPictureSwitchesThePackageAndFollowsIt) {
  CColorInfoDialog* d = show();
  ASSERT_TRUE(d);
  const int motif = d->tabs()->positionOf(d->packageDialog(1));
  d->OnTabToggle(2, motif);
  drain();
  EXPECT_EQ(d->tabs()->TabImage(motif), 2);
  d->OnTabToggle(1, motif);
  drain();
  EXPECT_EQ(d->tabs()->TabImage(motif), 1);
  d->OnTabToggle(0, motif);
  EXPECT_EQ(d->tabs()->TabImage(motif), 1) << "0 switches nothing";
}

}  // namespace
}  // namespace veyra::colorinfo::test
