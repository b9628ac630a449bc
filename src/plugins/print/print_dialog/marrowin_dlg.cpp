// The print dialog's window: its controls, the opening, the observed events, the area drawn in
// the view and the closing.
#include "marrowin_dlg.h"

#include <cstring>

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "app/shell/frame/frame_messages.h"
#include "colorway_list.h"
#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/progress.h"
#include "framework/interfaces/raw_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/text_manager.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "marrowin_texts.h"
#include "preview_ctrl.h"
#include "print_pages.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/user_messages.h"
#include "ui/fields/dimension_field.h"
#include "ui/fields/pic_button.h"
#include "ui/printer_panel/printer_settings_ui.h"
#include "zoom_tool_bar.h"

namespace veyra::print {

namespace {

QString computerName() {
  // The buffer is zeroed and its last byte held back from the call, so even a name that fills the
  // room ends in a null. The result is cut to 15 characters.
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return QString::fromLocal8Bit(name).left(15);
}

QString loginName() {
  // getpwuid_r puts the strings of the entry into this buffer, so the name is converted to a
  // QString before the buffer goes. A return of 0 with found still null means that the user has no
  // entry, which gives an empty name.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
    return QString::fromLocal8Bit(found->pw_name).left(256);
  return {};
}

fields::CDimensionField* printoutField(const char* id, QWidget* parent) {
  auto* f = new fields::CDimensionField(LengthUnit_mm, parent);
  f->setObjectName(QString::fromLatin1(id));
  return f;
}

// The result can be null; the callers test it before they add or remove the observer.
ComPtr<IProgress> progressManager() {
  ComPtr<IProgress> p;
  DllGetFenwarp(p.ReleaseAndGetAddressOf());
  return p;
}

}  // namespace

// Makes no controls: they are null until Create. What is taken here is the design's colour
// information mode, which onClose puts back, and the current colorway as the first choice of
// colorways to print.
CMarrowinDlg::CMarrowinDlg(QWidget* parent, IVeyraView* view, IPrinterMgr* printers, IPattern* design)
    : CVeyraCenteredResizingDialog(4000, parent),
      view_(view),
      printers_(printers),
      design_(design),
      mainWindow_(parent) {
  setObjectName(QStringLiteral("4000"));
  setModal(false);
  if (design_) {
    ComPtr<IColorInfo> info;
    VEYRA_CHECK(design_->GetColorInfo(info.ReleaseAndGetAddressOf()), design_.Get());
    if (info) {
      VEYRA_CHECK(info->GetColorInfoMode(&colorInfoMode_), info.Get());
      unsigned short current = 0;
      VEYRA_CHECK(info->GetCurrentColorway(&current), info.Get());
      colorways_ = {int(current)};
    }
  }
}

// Covers a dialog that goes without a Destroy event from its design. Both calls do nothing for
// what has already been given back, so it does not matter whether they ran before.
CMarrowinDlg::~CMarrowinDlg() {
  bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The print dialog lets its design go."), [&] {
    giveHandlerBack();
    releaseDesign();
  });
}

// Makes and lays out the widgets but connects none of them, so the ranges and texts set here start
// no handler. The object names are the control numbers as text. Create calls this first, since its
// connections and opening steps use these pointers.
void CMarrowinDlg::buildControls() {
  toolBar_ = new CZoomToolBar(this);
  settings_ = new QWidget(this);
  auto* side = new QVBoxLayout(settings_);
  side->setContentsMargins(0, 0, 0, 0);
  panel_ = new CPrinterSettingsUI(settings_);
  panel_->Create(0, 0, printers_.Get(), 1001, settings_, 0);
  side->addWidget(panel_);
  auto* sizes = new QGridLayout;
  mode_ = new QComboBox(settings_);
  mode_->setObjectName(QStringLiteral("4002"));
  // The item data tells whether a mode can be had: refreshCommands reads it at index 1, where 0
  // means that fit to page is not available. The order matters too, as Create selects fit to page
  // by that index.
  for (const int text : {205, 206, 207, 419}) mode_->addItem(dialogs::textOf(text), 1);
  fit_ = new QPushButton(QStringLiteral("Fit to page"), settings_);
  fit_->setObjectName(QStringLiteral("10041"));
  poWidth_ = printoutField("4014", settings_);
  poHeight_ = printoutField("4013", settings_);
  scale_ = new QDoubleSpinBox(settings_);
  scale_->setObjectName(QStringLiteral("4102"));
  scale_->setDecimals(2);
  scale_->setRange(kMinScale, 100000.0);
  scale_->setSuffix(QStringLiteral(" %"));
  // Without this the spin box would report each digit, and typing 150 would lay the print out at 1
  // and at 15 percent on the way.
  scale_->setKeyboardTracking(false);
  selector_ = new QToolButton(settings_);
  selector_->setObjectName(QStringLiteral("4075"));
  selector_->setText(QStringLiteral("Draw..."));
  selector_->setCheckable(true);
  sizes->addWidget(mode_, 0, 0, 1, 2);
  sizes->addWidget(fit_, 0, 2);
  sizes->addWidget(new QLabel(QStringLiteral("Width (mm)"), settings_), 1, 0);
  sizes->addWidget(poWidth_, 1, 1);
  sizes->addWidget(selector_, 1, 2);
  sizes->addWidget(new QLabel(QStringLiteral("Height (mm)"), settings_), 2, 0);
  sizes->addWidget(poHeight_, 2, 1);
  sizes->addWidget(new QLabel(QStringLiteral("Scale"), settings_), 3, 0);
  sizes->addWidget(scale_, 3, 1);
  side->addLayout(sizes);
  tabs_ = new QTabWidget(settings_);
  tabs_->setObjectName(QStringLiteral("4001"));
  areaPage_ = new CPrintAreaPage(tabs_);
  headerPage_ = new CHeaderPage(tabs_);
  blockPage_ = new CColorblockPage(tabs_);
  tabs_->addTab(areaPage_, DialogText(kDlgAreaTab));
  tabs_->addTab(headerPage_, DialogText(kDlgHeaderTab));
  tabs_->addTab(blockPage_, DialogText(kDlgBlocksTab));
  side->addWidget(tabs_);
  auto* pages = new QGridLayout;
  all_ = new QRadioButton(QStringLiteral("All pages"), settings_);
  all_->setObjectName(QStringLiteral("4038"));
  somePages_ = new QRadioButton(QStringLiteral("Pages"), settings_);
  somePages_->setObjectName(QStringLiteral("4084"));
  pageText_ = new QLineEdit(settings_);
  pageText_->setObjectName(QStringLiteral("4083"));
  colorwayButton_ = new fields::CPicButton(settings_);
  colorwayButton_->setObjectName(QStringLiteral("10018"));
  colorwayButton_->setText(QStringLiteral("Colorways..."));
  colorwayButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  colorwayButton_->SetToolTip(DialogText(kDlgColorways));
  pages->addWidget(all_, 0, 0);
  pages->addWidget(somePages_, 1, 0);
  pages->addWidget(pageText_, 1, 1);
  pages->addWidget(colorwayButton_, 2, 0, 1, 2);
  side->addLayout(pages);
  side->addStretch(1);
  // The buttons stay below the settings' scrolling, whole at any height (a screen of 700
  // pixels scrolled them off the column's bottom).
  settingsColumn_ = new QWidget(this);
  auto* buttons = new QHBoxLayout;
  start_ = new QPushButton(QStringLiteral("Start"), settingsColumn_);
  start_->setObjectName(QStringLiteral("4036"));
  colourInfo_ = new QPushButton(QStringLiteral("Colour information"), settingsColumn_);
  colourInfo_->setObjectName(QStringLiteral("4037"));
  close_ = new QPushButton(QStringLiteral("Close"), settingsColumn_);
  close_->setObjectName(QStringLiteral("2"));
  buttons->addWidget(start_);
  buttons->addWidget(colourInfo_);
  buttons->addWidget(close_);

  preview_ = new CPreviewCtrl(this);
  progressText_ = new QLabel(this);
  progressText_->setObjectName(QStringLiteral("10047"));
  abort_ = new QPushButton(dialogs::textOf(1), this);
  abort_->setObjectName(QStringLiteral("10048"));
  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName(QStringLiteral("10049"));
  progressBar_->setRange(0, 100);

  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(5, 0, 6, 6);
  top->addWidget(toolBar_);
  auto* body = new QHBoxLayout;
  body_ = body;
  // The settings scroll when the screen is lower than they are.
  auto* scroller = new QScrollArea(settingsColumn_);
  scroller->setObjectName(QStringLiteral("4097"));
  scroller->setWidget(settings_);
  scroller->setWidgetResizable(true);
  scroller->setFrameShape(QFrame::NoFrame);
  // As wide as the settings need (400 pixels cut the printer's row and the fit button off in
  // the restored dialog); only their height scrolls.
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Kept before the call below, because fitSettingsColumn returns at once while scroll_ is null.
  // The settings' layout must be filled by then as well, since the column's width is measured from
  // it.
  scroll_ = scroller;
  fitSettingsColumn();
  auto* column = new QVBoxLayout(settingsColumn_);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(scroller, 1);
  column->addLayout(buttons);
  body->addWidget(settingsColumn_, 0);
  body->addWidget(preview_, 1);
  top->addLayout(body, 1);
  // The status text's width is its share of the row, not its length: a text that changed
  // moved the Abort button under the pointer, and a click aimed at it landed on the text.
  progressText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* progress = new QHBoxLayout;
  progress->addWidget(progressBar_, 2);
  progress->addWidget(abort_);
  progress->addWidget(progressText_, 1);
  top->addLayout(progress);
  // The row stays hidden until a job prints; placeProgressRow brings it up from printing_.
  showProgressRow(false);
}

// The handlers catch at their slot and show the failure: Qt lets no exception through a slot.
#define MARROWIN_SLOT(body) \
  [this] {                  \
    VEYRA_HANDLER_TRY body; \
    VEYRA_HANDLER_CATCH     \
  }

// Opens the dialog once, after the constructor and before it is shown. The signals are connected
// first, so handlers can already run while the steps below set values; initialised_ turns true
// only after the first layout. The order is part of the work: the printer gives the dpi, the
// design gives the pixel sizes, and the zoom needs both of them and the window's height.
void CMarrowinDlg::Create() {
  buildControls();
  connect(mode_, &QComboBox::activated, this, MARROWIN_SLOT(OnSelchangeDim()));
  connect(fit_, &QPushButton::clicked, this, MARROWIN_SLOT(OnFittopage()));
  connect(scale_, &QDoubleSpinBox::valueChanged, this, MARROWIN_SLOT(OnChangePOZoom()));
  connect(poWidth_, &fields::CDimensionField::changed, this, MARROWIN_SLOT(OnValueChangedPrintoutWidth()));
  connect(poHeight_, &fields::CDimensionField::changed, this, MARROWIN_SLOT(OnValueChangedPrintoutHeight()));
  connect(areaPage_, &CPrintAreaPage::startChanged, this, MARROWIN_SLOT(OnAreaStart()));
  connect(areaPage_, &CPrintAreaPage::widthChanged, this, MARROWIN_SLOT(OnAreaWidth()));
  connect(areaPage_, &CPrintAreaPage::heightChanged, this, MARROWIN_SLOT(OnAreaHeight()));
  connect(selector_, &QToolButton::clicked, this, MARROWIN_SLOT(OnSelector()));
  connect(all_, &QRadioButton::clicked, this, MARROWIN_SLOT(OnAll()));
  connect(somePages_, &QRadioButton::clicked, this, MARROWIN_SLOT(OnPages()));
  // textEdited comes from the user's typing only; a text set by the program does not refresh the
  // commands through this connection.
  connect(pageText_, &QLineEdit::textEdited, this, [this] { refreshCommands(); });
  connect(colorwayButton_, &QToolButton::clicked, this, MARROWIN_SLOT(OnSelectColorways()));
  connect(start_, &QPushButton::clicked, this, MARROWIN_SLOT(OnStartprint()));
  connect(colourInfo_, &QPushButton::clicked, this, MARROWIN_SLOT(OnColorinfo()));
  connect(close_, &QPushButton::clicked, this, [this] { close(); });
  connect(abort_, &QPushButton::clicked, this, [this] { OnAbortPrintProgress(); });
  connect(panel_, &CPrinterSettingsUI::settingsChanged, this, MARROWIN_SLOT(OnChangePrinterDevice()));
  connect(panel_, &CPrinterSettingsUI::printerChanged, this, MARROWIN_SLOT(OnChangePrinterDevice()));
  connect(toolBar_, &CZoomToolBar::zoomChanged, this, [this](int z) {
    VEYRA_HANDLER_TRY OnChangeZoom(z);
    VEYRA_HANDLER_CATCH
  });
  // A zoom typed into the combo has to be read into the tool bar first; GetZoom is asked for the
  // number after that.
  connect(toolBar_, &CZoomToolBar::comboConfirmed, this, MARROWIN_SLOT({
            toolBar_->ReadCombo();
            OnChangeZoom(int(toolBar_->GetZoom()));
          }));
  connect(toolBar_->action(4036), &QAction::triggered, this, MARROWIN_SLOT(OnStartprint()));
  connect(toolBar_->action(32771), &QAction::triggered, this, MARROWIN_SLOT(OnPreviewStd()));
  connect(toolBar_->action(32776), &QAction::triggered, this, MARROWIN_SLOT(OnSettings()));
  connect(toolBar_->action(32775), &QAction::triggered, this, MARROWIN_SLOT(OnSpecialpreview()));
  connect(toolBar_->action(32779), &QAction::triggered, this, MARROWIN_SLOT(OnColoringFetch()));
  connect(toolBar_->action(32780), &QAction::triggered, this, MARROWIN_SLOT(OnTextFetch()));
  connect(toolBar_->action(32782), &QAction::triggered, this, MARROWIN_SLOT(OnTexMapFetch()));
  connect(headerPage_, &CHeaderPage::showHeaderChanged, this, MARROWIN_SLOT(onHeaderChanged()));
  connect(headerPage_, &CHeaderPage::headerChanged, this, MARROWIN_SLOT(onHeaderChanged()));
  connect(headerPage_, &CHeaderPage::titleChanged, this, [this](const QString& t) { preview_->SetHeaderTitle(t); });
  connect(headerPage_, &CHeaderPage::commentChanged, this, [this](const QString& t) { preview_->SetHeaderComment(t); });
  connect(blockPage_, &CColorblockPage::blocksToggled, this, MARROWIN_SLOT(onBlocksChanged()));
  connect(blockPage_, &CColorblockPage::sizeChanged, this, MARROWIN_SLOT(onBlocksChanged()));
  connect(blockPage_, &CColorblockPage::optionsChanged, this,
          MARROWIN_SLOT(preview_->SetColorBlockOptions(blockPage_->options())));
  connect(preview_, &CPreviewCtrl::fitToPageShown, fit_, [this](bool shown) { fit_->setVisible(shown); });

  // 1: the printer.
  ComPtr<IPrinter> printer = selectedPrinter();
  // Without a printer the dpi members keep the values they had, and openingZoom tests for a dpi
  // above 0 before it divides by it.
  if (printer) {
    VEYRA_CHECK(printer->SetSpecialPreview(coloringMode_ ? 1 : 0), printer.Get());
    VEYRA_CHECK(printer->GetResolutionDPI(&dpiX_, &dpiY_), printer.Get());
  }
  // 3, 4: the pages and the modes.
  headerPage_->SetPrinterDpi(dpiX_, dpiY_);
  headerPage_->Open();
  blockPage_->Open();
  // The index and layout_.mode are set as a pair. setCurrentIndex does not emit activated, so no
  // layout follows from it; the call of OnSelchangeDim further down makes the first one.
  mode_->setCurrentIndex(1);
  layout_.mode = DimensionMode::FitToPage;
  setPageChoice(0);
  setWindowIcon(QIcon());
  // 5: the design.
  readDesign();
  // 6: the preview.
  preview_->Create(view_.Get(), design_.Get(), printer.Get());
  preview_->SetComputerName(computerName());
  preview_->SetUserName(loginName());
  preview_->SetColorBlockOptions(blockPage_->options());
  giveHeaderToPreview();
  // 7: the colorways and the observed objects.
  if (design_) {
    // The observers added in this method, on the design, its colour information and the progress
    // manager, are taken off again by releaseDesign. One added here needs its removal there.
    AddObserverTo(design_.Get(), 1);
    ComPtr<IColorInfo> info;
    VEYRA_CHECK(design_->GetColorInfo(info.ReleaseAndGetAddressOf()), design_.Get());
    if (info) AddObserverTo(info.Get(), 1);
    unsigned short count = 0;
    if (info) VEYRA_CHECK(info->GetNumberOfColorways(&count), info.Get());
    // With a single colorway there is nothing to choose, so the button shows from two on.
    colorwayButton_->setVisible(count > 1);
  }
  // 8, 10: the zoom, the simulation device.
  const QRect screenArea = screen() ? screen()->availableGeometry() : QRect(0, 0, 1000, 700);
  // At most 19/20 of the screen's width and 9/10 of its height: a free area of 1024 x 768 gives
  // 972 x 691. This comes before openingZoom, which reads the window's height.
  resize(std::min(1000, screenArea.width() * 19 / 20), std::min(700, screenArea.height() * 9 / 10));
  // 9: the colouring control (before the zoom, which it takes too).
  createColoringControl();
  openingZoom(1.0);
  _EDisplayMode display = DisplayMode_Normal;
  if (design_) VEYRA_CHECK(design_->GetDisplayMode(&display), design_.Get());
  if (display == DisplayMode_NormalSimulation || display == DisplayMode_OverlaySimulation)
    activateSimulationDevice();
  else
    toolBar_->UseFreeList();
  setCalibrationName();
  // 11: blend opacity 0 switches the blocks off.
  unsigned short opacity = 1;
  // Opacity starts at 1, so that a dialog without a design leaves the blocks as they are.
  if (design_) VEYRA_CHECK(design_->GetBlendOpacity(&opacity), design_.Get());
  if (opacity == 0 && blockPage_->blocksOn()) blockPage_->SwitchOff();
  OnSelchangeDim();
  panel_->UpdateUI();
  initialised_ = true;
  if (ComPtr<IProgress> p = progressManager()) {
    AddObserverTo(p.Get(), 1);
    // Remembered so that releaseDesign asks for the progress manager only when an observer was
    // really added to it.
    observingProgress_ = true;
  }
  setWindowTitle(dialogs::textOf(274));
  if (coloringMode_) SwitchToColoringMode();
  refreshCommands();
}

// Fills layout_ from the raw data and starts the printout at the design's own size, scale 100.
// Without a design, layout_ is left as it was. It needs the controls of buildControls, since it
// also hands the resolutions to the size fields and the area page.
void CMarrowinDlg::readDesign() {
  if (!design_) return;
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design_->GetRawData(raw.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(raw.Get());
  VEYRA_CHECK(raw->GetWidthPixel(&layout_.designW), raw.Get());
  VEYRA_CHECK(raw->GetHeightPixel(&layout_.designH), raw.Get());
  VEYRA_CHECK(raw->GetResX(&layout_.resX), raw.Get());
  VEYRA_CHECK(raw->GetResY(&layout_.resY), raw.Get());
  int drop = 0;
  VEYRA_CHECK(raw->GetDropPixel(1, &drop), raw.Get());
  layout_.drop = unsigned(std::max(0, drop));
  VEYRA_CHECK(raw->GetDropKind(&layout_.dropKind), raw.Get());
  VEYRA_CHECK(raw->GetJobSize(&layout_.jobX, &layout_.jobY, &layout_.jobW, &layout_.jobH), raw.Get());
  // The resolutions are divisors later on, in openingZoom for one. The negated test replaces zero
  // and negative values by 1, and a NaN too, which a plain "<= 0" would let through.
  if (!(layout_.resX > 0)) layout_.resX = 1;
  if (!(layout_.resY > 0)) layout_.resY = 1;
  poWidth_->SetRes(layout_.resX);
  poHeight_->SetRes(layout_.resY);
  poWidth_->SetMinFP(1);
  poHeight_->SetMinFP(1);
  poWidth_->SetMaxFP(1e9);
  poHeight_->SetMaxFP(1e9);
  areaPage_->SetResolutions(layout_.resX, layout_.resY);
  layout_.poW = layout_.designW;
  layout_.poH = layout_.designH;
  layout_.scale = 100;
}

// The zoom at which the design's height fills the given share of the window.
void CMarrowinDlg::openingZoom(double share) {
  // In colouring mode the printer's printable height takes the place of the design's. When neither
  // branch can work it out, for want of a printer, a dpi or a height, the zoom of 25 stands.
  const double h = height() * share;
  double zoom = 25;
  ComPtr<IPrinter> printer = selectedPrinter();
  if (coloringMode_ && printer) {
    double ox = 0, oy = 0, w = 0, ph = 0;
    VEYRA_CHECK(printer->GetPrintableAreaInfo(&ox, &oy, &w, &ph), printer.Get());
    if (dpiY_ > 0 && ph > 0) zoom = h * 100 / (dpiY_ * ph);
  } else if (layout_.designH > 0 && dpiY_ > 0) {
    // Pixels over pixels per millimetre give the height in millimetres, then dots at the printer's
    // dpi. A design of 4000 pixels at 20 per mm is 200 mm, which is 2835 dots at 360 dpi; in a
    // window 700 high that gives a zoom of about 24.7 before rounding.
    zoom = h * 100 / (layout_.designH / layout_.resY * dpiY_ / 25.4);
  }
  zoom = RoundOpeningZoom(zoom);
  toolBar_->SetZoom(zoom);
  OnChangeZoom(int(zoom));
}

// Shows the file name of the active ICC profile behind the label. The label stands alone when
// there is no printer, when the printer does not use ICC or when its profile path cannot be had;
// the last of these is no error here.
void CMarrowinDlg::setCalibrationName() {
  QString name = DialogText(kDlgCalibration) + QStringLiteral(": ");
  if (ComPtr<IPrinter> printer = selectedPrinter()) {
    char useIcc = 0;
    VEYRA_CHECK(printer->GetUseICC(&useIcc), printer.Get());
    if (useIcc) {
      QString path;
      char own = 0;
      if (SUCCEEDED(printer->GetActiveICMProfilePath(&path, &own))) {
        // Either kind of slash ends the folder part. With no slash both searches give -1, and the
        // cut at 0 keeps the whole text.
        const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
        name += path.mid(cut + 1);
      }
    }
  }
  preview_->SetCalibrationName(name);
}

// Null before buildControls made the panel, without a printer manager, or when the panel hands
// none out. Callers have to test it.
ComPtr<IPrinter> CMarrowinDlg::selectedPrinter() const {
  ComPtr<IPrinter> printer;
  if (panel_ && printers_) panel_->GetSelectedPrinter(printer.ReleaseAndGetAddressOf());
  return printer;
}

// Ties the dialog to the printer whose name the design's screen information carries: size, scale
// and printer choice are locked and the scale held at 100. It uses design_ and printers_ without a
// test, so both must be there. leaveSimulationDevice unlocks the controls.
void CMarrowinDlg::activateSimulationDevice() {
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(design_->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design_.Get());
  QString name;
  double resolution = 0;
  int spot = 0;
  if (header) VEYRA_CHECK(header->GetPrinterDriverName(&name, &resolution, &spot), header.Get());
  unsigned int count = 0;
  VEYRA_CHECK(printers_->GetNrOfPrinters(&count), printers_.Get());
  int found = -1;
  ComPtr<IPrinter> printer;
  // The loop ends at the first match, so printer still holds the matching object when the
  // resolution is checked below.
  for (unsigned int i = 0; i < count && found < 0; ++i) {
    VEYRA_CHECK(printers_->GetPrinterObj(i, printer.ReleaseAndGetAddressOf()), printers_.Get());
    QString printerName;
    if (printer) VEYRA_CHECK(printer->GetName(&printerName), printer.Get());
    if (printerName == name) found = int(i);
  }
  if (found < 0) {
    if (ComPtr<ITextManager> t = [] {
          ComPtr<ITextManager> m;
          DllGetLexivar(m.ReleaseAndGetAddressOf(), false);
          return m;
        }())
      t->SetConfirmationDialogOnlyOK(14);
    // With no printer of that name the design goes back to normal display and the method returns
    // before it locks a control.
    VEYRA_CHECK(design_->SetDisplayMode(DisplayMode_Normal, 1), design_.Get());
    return;
  }
  unsigned int dx = 0, dy = 0;
  VEYRA_CHECK(printer->GetResolutionDPI(&dx, &dy), printer.Get());
  // The wanted resolution is compared as a whole number, so 360.5 counts as 360. One of zero or
  // less leaves the printer as it is.
  if (dx != unsigned(resolution) && resolution > 0) {
    char changed = 0;
    VEYRA_CHECK(printer->SetResolutionDPI(unsigned(resolution), unsigned(resolution), &changed), printer.Get());
    if (changed) dialogs::showWarning(88);
  }
  simulation_ = true;
  toolBar_->UseFixedList();
  panel_->EnablePrinterSelection(false);
  poWidth_->SetDisabled(true);
  poHeight_->SetDisabled(true);
  {
    // Blocked so that the new value does not reach OnChangePOZoom through the signal. The direct
    // call below runs it once in either case, also when the scale was 100 already and no signal
    // would have come.
    const QSignalBlocker b(scale_);
    scale_->setValue(100);
  }
  OnChangePOZoom();
  scale_->setEnabled(false);
  fit_->setEnabled(false);
  panel_->SelectPrinter(found);
}

// Runs on a change to a display mode without simulation, even if no simulation was on before. The
// size fields and the fit button are therefore set from the layout mode and not simply enabled:
// fit to page keeps them off.
void CMarrowinDlg::leaveSimulationDevice() {
  simulation_ = false;
  scale_->setEnabled(true);
  poWidth_->SetDisabled(layout_.mode == DimensionMode::FitToPage);
  poHeight_->SetDisabled(layout_.mode == DimensionMode::FitToPage);
  fit_->setEnabled(layout_.mode != DimensionMode::FitToPage);
  toolBar_->UseFreeList();
  panel_->EnablePrinterSelection(true);
}

// Until a handler is set here, the draw button only springs back.
void CMarrowinDlg::SetPolygonHandler(IPolygonHandler* handler) { handler_ = handler; }

// 0 hides, 1 shows the window in its present state, 2 maximises and other values restore. While a
// rectangle is being drawn the call is ignored, so that the dialog does not come up over the view;
// OnPolygonReady or OnPolygonAborted shows it again.
void CMarrowinDlg::ShowAs(int how) {
  if (selecting_) return;
  switch (how) {
    case 0: hide(); break;
    case 1:
      show();
      keepOnScreen();
      break;
    case 2:
      // Kept on the screen before the maximise request: a window manager takes a move that
      // comes after it as the window's restore (the first Preview left the dialog restored).
      keepOnScreen();
      maximised_ = true;
      helpMode_ = true;
      showMaximized();
      break;
    default:
      // Cleared before showNormal, because changeEvent compares maximised_ with the new state.
      // Left true, this restore would look like one made by the user at the window and would take
      // the dialog out of colouring mode.
      maximised_ = false;
      showNormal();
      keepOnScreen();
      break;
  }
  placeProgressRow();
  refreshCommands();
}

// A window centred on a smaller main window stays on the screen (also one that a desktop
// without a window manager does not maximise); one on the screen is left where it is.
void CMarrowinDlg::keepOnScreen() {
  const QRect area = screen() ? screen()->availableGeometry() : QRect();
  if (!area.isValid()) return;
  QRect g = frameGeometry();
  // std::clamp needs its upper bound not to be below the lower one. For a window 1100 wide on a
  // screen from 0 to 1023 the bound would be -77; the inner max lifts it to 0, and the window
  // starts at the left edge with its overhang on the right.
  g.moveLeft(std::clamp(g.left(), area.left(), std::max(area.left(), area.right() - g.width())));
  g.moveTop(std::clamp(g.top(), area.top(), std::max(area.top(), area.bottom() - g.height())));
  if (g.topLeft() != frameGeometry().topLeft()) move(g.topLeft());
}

// CorrectZoom may change the wish in view of the print scale; the tool bar is set again only then,
// so that it shows the zoom in force. The result goes to the colouring control in colouring mode,
// otherwise to the preview.
void CMarrowinDlg::OnChangeZoom(int percent) {
  const double zoom = CorrectZoom(percent, layout_.scale);
  if (zoom != percent) toolBar_->SetZoom(zoom);
  if (coloringMode_ && coloring_)
    VEYRA_CHECK(coloring_->put_Zoom(zoom), coloring_);
  else
    preview_->SetZoom(zoom);
}

void CMarrowinDlg::OnColorinfo() { postFrameMessage(shell::msg::PrintPreviewColorInfoOn); }

void CMarrowinDlg::postFrameMessage(int message) {
  // Posted, so the main window handles it from its event loop after the caller has finished. Qt
  // owns the event from here and deletes it. Without a main window the message is dropped.
  if (mainWindow_) QCoreApplication::postEvent(mainWindow_, new shell::FrameMessageEvent(message));
}

void CMarrowinDlg::OnSelectColorways() {
  CColorwaySelectionDlg dialog(design_.Get(), colorways_, this);
  // Cancelling keeps the earlier choice.
  if (dialog.exec() == QDialog::Accepted) colorways_ = dialog.chosen();
}

// A toggle between the maximised preview and the restored dialog. From colouring mode it goes to
// the maximised standard preview in either window state.
void CMarrowinDlg::OnPreviewStd() {
  if (coloringMode_ || !maximised_) {
    if (coloringMode_) SwitchToStandardMode();
    ShowAs(2);
  } else {
    ShowAs(3);
    // The settings command works only in the maximised window, so settings hidden there could not
    // be brought back once the dialog is restored.
    if (!settingsShown_) OnSettings();
  }
}

void CMarrowinDlg::OnSettings() {
  settingsShown_ = !settingsShown_;
  settingsColumn_->setVisible(settingsShown_);
  refreshCommands();
}

// Sets what can be used from the present state alone: mode, printer manager, colouring control and
// window state. It keeps no state of its own, so it may be called at any time, and has to be
// called after one of these changes. Before Create there is no tool bar and it does nothing.
void CMarrowinDlg::refreshCommands() {
  if (!toolBar_) return;
  const bool mode1 = layout_.mode == DimensionMode::FitToPage;
  start_->setEnabled(coloringMode_ ? printers_ && coloring_ : mode1 && printers_);
  // The other modes only lay the print out: the greyed Start says where it prints, and where
  // that mode is had (a file printer without a paper size greys it too).
  QString startReason;
  if (!printers_) {
    startReason = DialogText(kDlgNoPrinter);
  } else if (!coloringMode_ && !mode1) {
    const bool fitAvailable = mode_->itemData(1).toInt() != 0;
    startReason =
        DialogText(kDlgStartFitToPageOnly).arg(dialogs::textOf(206)) + QStringLiteral(". ") +
        (fitAvailable ? DialogText(kDlgChooseFitToPage) : DialogText(kDlgFitNeedsPaperSize).arg(dialogs::textOf(206)));
  }
  start_->setToolTip(startReason);
  greyWithReason(4036, startEnabled(), startReason);
  toolBar_->action(32771)->setCheckable(true);
  toolBar_->action(32771)->setChecked(!coloringMode_ && maximised_);
  toolBar_->action(32776)->setCheckable(true);
  greyWithReason(32776, maximised_ && !coloringMode_,
                 DialogText(coloringMode_ ? kDlgNoSettingsInColouring : kDlgOnlyWhenMaximised));
  toolBar_->action(32776)->setChecked(settingsShown_);
  const QString zoomReason = maximised_ ? QString() : DialogText(kDlgOnlyWhenMaximised);
  for (const int id : {32772, 32774}) greyWithReason(id, maximised_, zoomReason);
  toolBar_->combo()->setEnabled(maximised_);
  toolBar_->combo()->setToolTip(zoomReason);
  toolBar_->combo()->setStatusTip(zoomReason);
  // The toggle's button stays greyed; the fetch commands need the colouring control shown.
  greyWithReason(32775, false, DialogText(kDlgColouringOpensFromMain));
  toolBar_->action(32775)->setChecked(false);
  const bool colouring = coloringMode_ && coloring_;
  for (const int id : {32779, 32780}) greyWithReason(id, colouring, DialogText(kDlgOnlyInColouringMode));
  // Texture mapping is asked of the colouring control, which answers in either mode.
  char texMap = 0;
  // The result is dropped on purpose: if the call fails, texMap stays 0 and the command stays
  // grey.
  if (coloring_) (void)coloring_->IsTexMapAvailable(&texMap);
  // The tip names the missing mapping only when a control is there to have answered; without one
  // the reason given is the mode.
  greyWithReason(32782, colouring && texMap,
                 DialogText(coloring_ && !texMap ? kDlgTexMappingMissing : kDlgOnlyInColouringMode));
}

// A greyed command says why in its tip (below its own) and in its status text.
void CMarrowinDlg::greyWithReason(int id, bool enabled, const QString& reason) {
  QAction* a = toolBar_->action(id);
  a->setEnabled(enabled);
  // The tip is built from the command's own text every time, not from the one shown, so reasons do
  // not pile up over repeated refreshes.
  const QString tip = toolBar_->tipOf(id);
  const QString shown = enabled ? QString() : reason;
  a->setToolTip(shown.isEmpty() ? tip : tip + QLatin1Char('\n') + shown);
  a->setStatusTip(shown);
}

// The colouring control prints its page on any printer; the job of standard mode needs mode 1
// (on a queue or a file printer alike: the button beside the settings prints to both).
bool CMarrowinDlg::startEnabled() const {
  if (coloringMode_) return printers_ && coloring_;
  return layout_.mode == DimensionMode::FitToPage && printers_;
}

void CMarrowinDlg::changeEvent(QEvent* e) {
  CVeyraCenteredResizingDialog::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) {
    // The old state is kept because only the step from maximised to restored leaves colouring
    // mode. Minimising is excepted, so the mode is still on when the window comes back.
    const bool wasMaximised = maximised_;
    maximised_ = isMaximized();
    // Colouring mode runs maximised: restoring the window leaves it.
    if (wasMaximised && !maximised_ && coloringMode_ && !isMinimized())
      handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { SwitchToStandardMode(); });
    placeProgressRow();
    refreshCommands();
  }
}

void CMarrowinDlg::resizeEvent(QResizeEvent* e) {
  CVeyraCenteredResizingDialog::resizeEvent(e);
  placeProgressRow();
}

// A queue's rows ask more room than a file printer's: fixed once, the column cut the
// panel's "Properties..." to "Proper" after a change from the Lab printer to a queue.
void CMarrowinDlg::fitSettingsColumn() {
  if (!scroll_) return;
  // Rows that were just shown or hidden count in the size hint only after the layout has been
  // worked out again.
  if (QLayout* l = settings_->layout()) l->activate();
  auto* column = static_cast<QScrollArea*>(scroll_);
  // Horizontal scrolling is off, so the width must include the vertical scroll bar or it would
  // cover the settings when it appears. The cast relies on buildControls, which stores a
  // QScrollArea in scroll_.
  column->setFixedWidth(settings_->minimumSizeHint().width() + column->verticalScrollBar()->sizeHint().width() + 4);
}

// Shown while a job prints, maximised or not: a restored dialog hid the only abort.
void CMarrowinDlg::placeProgressRow() { showProgressRow(printing_); }

void CMarrowinDlg::showProgressRow(bool on) {
  if (!progressBar_) return;
  progressBar_->setVisible(on);
  abort_->setVisible(on);
  // The text outlives the bar and the button once an abort has been told, so the message can still
  // be read after the job ended.
  progressText_->setVisible(on || toldAborted_);
}

// ---- observed events

HRESULT CMarrowinDlg::InformedAction(unsigned long source, _EObserverEvent event, unsigned char* data, int size) {
  VEYRA_COM_TRY
  switch (event) {
    case ObserverEvent_Destroy:
      // The dialog observes several objects, and only the end of the design itself makes it let
      // go. releaseDesign takes the observers off while design_ is still held; closed_ tells the
      // owner last.
      if (design_ && IsSameObserver(source, design_.Get())) {
        releaseDesign();
        giveHandlerBack();
        printers_.Reset();
        view_.Reset();
        if (closed_) closed_();
      }
      break;
    case ObserverEvent_ProgressInitialized:
    case ObserverEvent_ProgressUpdated:
    case ObserverEvent_ProgressTerminated:
    case ObserverEvent_ProgressPreTerminated: {
      // The progress manager tells from the job's worker too.
      _ProgressTerminationData term{};
      // The data is read only for the two ending events and only when it is large enough for the
      // record; otherwise the job counts as not stopped. It is copied out here because the queued
      // call runs later, when the sender's buffer may be gone.
      if ((event == ObserverEvent_ProgressTerminated || event == ObserverEvent_ProgressPreTerminated) && data &&
          size >= int(sizeof term))
        std::memcpy(&term, data, sizeof term);
      const bool stopped = term.boStopped != 0;
      // Queued to the dialog's own thread, since widgets may be touched only there. With the
      // dialog as context, Qt drops the call if the dialog is destroyed first.
      QMetaObject::invokeMethod(
          this,
          [this, event, stopped] {
            // A failure ends the dialog's part in the job.
            ScopeExit stop([this] { printing_ = abortRequested_ = false; });
            if (bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The print dialog's progress row"),
                           [&] { onProgress(event, stopped); }))
              stop.dismiss();
          },
          Qt::QueuedConnection);
      break;
    }
    case ObserverEvent_ColorwayChanged:
      if (design_) {
        ComPtr<IColorInfo> info;
        VEYRA_CHECK(design_->GetColorInfo(info.ReleaseAndGetAddressOf()), design_.Get());
        unsigned short current = 0;
        if (info) VEYRA_CHECK(info->GetCurrentColorway(&current), info.Get());
        // A colorway change in the design replaces a choice made in the colorway dialog by the new
        // current one.
        colorways_ = {int(current)};
      }
      break;
    case ObserverEvent_BlendOpacityChanged: {
      unsigned short opacity = 1;
      if (design_) VEYRA_CHECK(design_->GetBlendOpacity(&opacity), design_.Get());
      if (opacity == 0 && blockPage_->blocksOn()) blockPage_->SwitchOff();
      break;
    }
    // The overlays have a part in the layout, so it is worked out again for the mode in use.
    case ObserverEvent_OverlayStructChanged: OnSelchangeDim(); break;
    case ObserverEvent_DisplayModeChanged: {
      _EDisplayMode display = DisplayMode_Normal;
      if (design_) VEYRA_CHECK(design_->GetDisplayMode(&display), design_.Get());
      if (display == DisplayMode_NormalSimulation || display == DisplayMode_OverlaySimulation)
        activateSimulationDevice();
      else
        leaveSimulationDevice();
      break;
    }
    default: break;
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Lets go of the design in the order the references allow: first the preview and the colouring
// control, then the observers, and design_ last, since the colour information is reached through
// it. Failures are passed over so that the later steps still run. A second call, as from the
// destructor after a Destroy event, finds no design and ends early.
void CMarrowinDlg::releaseDesign() {
  if (preview_) preview_->ReleasePattern();
  if (coloring_) (void)coloring_->SetPattern(nullptr);
  if (observingProgress_)
    if (ComPtr<IProgress> p = progressManager()) {
      RemoveObserverFrom(p.Get(), 1);
      observingProgress_ = false;
    }
  if (!design_) return;
  ComPtr<IColorInfo> info;
  if (SUCCEEDED(design_->GetColorInfo(info.ReleaseAndGetAddressOf())) && info) RemoveObserverFrom(info.Get(), 1);
  RemoveObserverFrom(design_.Get(), 1);
  design_.Reset();
}

// ---- the area drawn in the view

void CMarrowinDlg::OnSelector() {
  // The click has already checked the button, so it is unchecked when there is no handler to draw
  // with.
  if (!handler_) {
    selector_->setChecked(false);
    return;
  }
  hide();
  selecting_ = true;
  // Set before the first call to the handler: if one of the steps below fails, giveHandlerBack
  // still knows that there is something to undo.
  selectorUsed_ = true;
  IPolygonHandler* h = handler_.Get();
  // The view stops listening before FetchPolygon makes this dialog the listener. From there the
  // rectangle comes in through OnPolygonModified, and the drawing ends in OnPolygonReady or
  // OnPolygonAborted.
  VEYRA_CHECK(h->RemoveViewAsSink(), h);
  VEYRA_CHECK(h->SetContextMenuAllowed(0), h);
  VEYRA_CHECK(h->AddVisualizeObjToRenderer(), h);
  VEYRA_CHECK(h->SetPolygonMode(PolyHdlMode_Rect), h);
  VEYRA_CHECK(h->FetchPolygon(this, 0x1110), h);
}

void CMarrowinDlg::applyRectangle(ICoordPolygon* polygon, bool finished) {
  int x0 = 0, y0 = 0, x2 = 0, y2 = 0;
  // Points 0 and 2 are opposite corners of the rectangle. They can come in either order, depending
  // on which way the user drew, hence the absolute differences and the minima below.
  VEYRA_CHECK(polygon->GetPointFP(0, &x0, &y0), polygon);
  VEYRA_CHECK(polygon->GetPointFP(2, &x2, &y2), polygon);
  // Both end pixels belong to the area: from 10 to 109 is 100 pixels, not 99.
  const double w = std::abs(x2 - x0) + 1, h = std::abs(y2 - y0) + 1;
  layout_.ChangeAreaStart(std::min(x0, x2), std::min(y0, y2));
  layout_.areaW = w;
  layout_.areaH = h;
  // While the rectangle is drawn the printout has the area's own size; the finished one takes the
  // scale. An area 100 wide at 50 percent shows 100 during the drawing and 50 at the end.
  const double k = finished ? layout_.scale / 100 : 1.0;
  layout_.poW = w * k;
  layout_.poH = h * k;
  showLayout();
}

HRESULT CMarrowinDlg::OnPolygonModified(ICoordPolygon* polygon) {
  VEYRA_COM_TRY
  if (polygon) applyRectangle(polygon, false);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CMarrowinDlg::OnPolygonReady(ICoordPolygon* polygon) {
  VEYRA_COM_TRY
  selecting_ = false;
  // 499: the rest runs after the handler's call.
  ComPtr<ICoordPolygon> copy;
  // The queued part runs after this call has returned, when the handler may have changed or
  // released its polygon. The clone, held by the lambda, keeps the points as they are now.
  if (polygon) VEYRA_CHECK(polygon->Clone(copy.ReleaseAndGetAddressOf()), polygon);
  QMetaObject::invokeMethod(
      this,
      [this, copy] {
        VEYRA_HANDLER_TRY
        show();
        selector_->setChecked(false);
        if (copy) applyRectangle(copy.Get(), true);
        // Comes after the rectangle is read and outside the handler's own call, because it changes
        // the handler's listener.
        giveHandlerBack();
        VEYRA_HANDLER_CATCH
      },
      Qt::QueuedConnection);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Queued like the end of a finished drawing, but without a rectangle to apply: the dialog comes
// back and the view gets its handler.
HRESULT CMarrowinDlg::OnPolygonAborted() {
  selecting_ = false;
  QMetaObject::invokeMethod(
      this,
      [this] {
        show();
        selector_->setChecked(false);
        bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("The view takes its polygon handler back."),
                   [&] { giveHandlerBack(); });
      },
      Qt::QueuedConnection);
  return S_OK;
}

void CMarrowinDlg::giveHandlerBack() {
  // Only a handler that OnSelector took is given back, so the method can be called from several
  // ends of the drawing and from the destructor.
  if (!handler_ || !selectorUsed_) return;
  // Cleared first, so a step that throws is not tried again by a later call.
  selectorUsed_ = false;
  IPolygonHandler* h = handler_.Get();
  // Undoes OnSelector: the drawn object leaves the renderer, this dialog stops listening, the
  // context menu is allowed again, and only then does the view become the listener.
  VEYRA_CHECK(h->RemoveVisualizeObjFromRenderer(), h);
  VEYRA_CHECK(h->ReleaseSink(), h);
  VEYRA_CHECK(h->SetContextMenuAllowed(1), h);
  VEYRA_CHECK(h->SetViewAsSink(), h);
}

// ---- closing

void CMarrowinDlg::onClose() {
  // Closing can arrive through closeEvent and through reject, and one may lead to the other; the
  // flag lets the work below run once.
  if (closing_) return;
  closing_ = true;
  if (design_) {
    ComPtr<IColorInfo> info;
    // Puts back the mode the constructor read. A failure is ignored, as it must not keep the
    // dialog open.
    if (SUCCEEDED(design_->GetColorInfo(info.ReleaseAndGetAddressOf())) && info)
      (void)info->SetColorInfoMode(colorInfoMode_);
  }
  postFrameMessage(shell::msg::PrintPreviewColorInfoOff);
  // The application lets a closed dialog go.
  if (closed_) closed_();
}

void CMarrowinDlg::closeEvent(QCloseEvent* e) {
  onClose();
  CVeyraCenteredResizingDialog::closeEvent(e);
}

// A dialog dismissed by the Escape key comes here without a close event, so the closing work is
// done here too before the window is hidden.
void CMarrowinDlg::reject() {
  onClose();
  hide();
}

}  // namespace veyra::print
