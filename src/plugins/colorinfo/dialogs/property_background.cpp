// The background screen's window: its name, colour and compression as the screen window has
// them, and the background structure behind the design: its opacity shown at once while the
// slider moves (Cancel puts it back), taken from another design file (job 49), removed (50),
// its model loaded or unloaded (51).
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "add_screen_page.h"
#include "dialog_texts_p.h"
#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/single_color.h"
#include "framework/scope_exit.h"
#include "framework/veyra_exception.h"
#include "package_dialog.h"
#include "package_page_p.h"
#include "plugins/base/host_proxies.h"
#include "plugins/base/plugin_services.h"
#include "property_colour_windows.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::colorinfo {

namespace {

// Edits the background screen through a private copy, p_, of its properties: SetScreen and
// ShowScreen fill the controls from it, and ApplyBackground reads them back and hands the result
// to the page. The structure's opacity is held twice: opacity_ follows the slider and is written
// straight to the design's model container header, while keptOpacity_ is the value to return to,
// so a difference between the two marks a change not yet applied. Taking, removing and loading a
// structure are passed on to the page. Button and slider handlers run inside handlerGuard, so the
// methods they call simply throw on failure.
constexpr int kBackgroundHelp = 1258;
constexpr int kFilterText = 160, kTitleText = 161;
constexpr int kTakeTip = 336, kRemoveTip = 155, kLoadTip = 335, kUnloadTip = 350;
// Where a failure happened, for its record: before the select window was set up, or after.
constexpr int kBeforeSelection = 4250, kAfterSelection = 4251;
// Marks an opacity that was not read: showEvent starts from it and leaves opacity_ and
// keptOpacity_ alone while it stands.
constexpr unsigned short kNoStructure = 65535;

// One runner for all windows of this class, made on the first call and empty until setSelectRunner
// fills it.
CPropDialogBackground::SelectRunner& selectRunner() {
  static CPropDialogBackground::SelectRunner runner;
  return runner;
}

// Returns the screen number chosen, or -1 when the window was cancelled. An installed runner
// replaces the window altogether. The window lives on the stack, so its hold on the source design
// ends before this returns, and the caller can close that design afterwards.
short runSelectWindow(CPropDialogBackground* parent, IPattern* source, const QString& path) {
  if (selectRunner()) return selectRunner()(parent, source, path);
  CPropDialogBackgroundSelect select(parent);
  select.SetSource(source, path);
  return select.exec() == QDialog::Accepted ? select.selectedScreen() : short(-1);
}

QToolButton* toolButton(QWidget* parent, int id, QStyle::StandardPixmap icon, const QString& tip) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::number(id));
  b->setIcon(parent->style()->standardIcon(icon));
  b->setToolTip(tip);
  b->setAutoRaise(false);
  return b;
}

// Adds the stage's number to the record of a failure, then lets it go on.
template <class Body>
void stage(int info, Body&& body) {
  // The bare throw passes on the same exception object with the number in its slot 0; exceptions
  // of other types go through unchanged.
  try {
    body();
  } catch (CVeyraException& e) {
    e.setAdditionalInfo(0, info);
    throw;
  }
}

}  // namespace

// An empty runner brings the real select window back.
void CPropDialogBackground::setSelectRunner(SelectRunner runner) { selectRunner() = std::move(runner); }

// field_ and slider_ can be null, so the methods below test them before calling into them, and the
// layout leaves their cell empty.
CPropDialogBackground::CPropDialogBackground(CPackageDialog* page) : CPropertyWindow(kTemplate, kBackgroundHelp, page) {
  setWindowTitle(tr("Background properties"));
  auto* grid = new QGridLayout(this);
  name_ = nameEdit(kNameEdit, 20);
  field_ = colourField(kColourField);
  compress_ = checkBox(kCompressBox, tr("Compressed"));
  slider_ = slider(kSlider);
  take_ = toolButton(this, kTake, QStyle::SP_DialogOpenButton, texts::module(kTakeTip));
  remove_ = toolButton(this, kRemove, QStyle::SP_TrashIcon, texts::module(kRemoveTip));
  load_ = toolButton(this, kLoad, QStyle::SP_BrowserReload, texts::module(kLoadTip));
  load_->setCheckable(true);
  grid->addWidget(new QLabel(tr("Name"), this), 0, 0);
  grid->addWidget(name_, 0, 1);
  grid->addWidget(new QLabel(tr("Colour"), this), 1, 0);
  if (field_) grid->addWidget(field_, 1, 1);
  grid->addWidget(compress_, 2, 1);
  grid->addWidget(new QLabel(tr("Structure"), this), 3, 0);
  auto* structure = new QHBoxLayout;
  if (slider_) structure->addWidget(slider_, 1);
  structure->addWidget(take_);
  structure->addWidget(remove_);
  structure->addWidget(load_);
  grid->addLayout(structure, 3, 1);
  grid->addLayout(buttonRow(&ok_, kDialogOk, &apply_, &cancel_), 4, 0, 1, 2);
  connect(ok_, &QPushButton::clicked, this, [this] {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      // ApplyBackground runs first: if it throws, the lines after it are skipped and the window
      // stays open with what was typed.
      ApplyBackground();
      EnableButtons(true);
      endColourEdit(field_);
      closed_ = true;
      hide();
    });
  });
  connect(apply_, &QPushButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { ApplyBackground(); }); });
  connect(take_, &QToolButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { TakeStructureFromFile(); }); });
  connect(remove_, &QToolButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { page_->RemoveBackgroundStructure(); }); });
  connect(load_, &QToolButton::clicked, this, [this] {
    // The direction comes from structureLoaded_ and not from the button's check mark, which Qt has
    // already flipped by the time clicked arrives. The flag itself is not changed here; ShowScreen
    // reads it again from the model.
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { page_->SetBackgroundStructureLoaded(!structureLoaded_); });
  });
  if (slider_)
    slider_->valueChanged().connect(
        [this](int v) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnOpacityChanged(v); }); });
  EnableButtons(true);
}

// Gives the number of the package that holds the structure. Callers take 0 and below as no
// structure, which covers the -1 it starts from.
short CPropDialogBackground::structurePackage() const {
  const ComPtr<IPattern> d = design();
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), d.Get());
  VEYRA_REQUIRE_IN(header.Get());
  short structure = -1;
  VEYRA_CHECK(header->GetPackageNrForBkgStructure(&structure), header.Get());
  return structure;
}

void CPropDialogBackground::SetScreen(const ScreenProperties& p) {
  p_ = p;
  ShowScreen();
}

void CPropDialogBackground::ShowScreen() {
  if (field_) {
    // A colour name and property count only together with a book: without a book name the field
    // gets an empty colour name and property 0.
    const bool named = !p_.bookName.isEmpty();
    VEYRA_CHECK(field_->SetColorXYZWithName(p_.xyz[0], p_.xyz[1], p_.xyz[2], named ? p_.colourName : QString(),
                                            p_.bookName, named ? p_.property : 0),
                customOf(field_));
    // A locked colorway closes the colour and the name to editing; the compression box and the
    // structure's controls do not depend on the lock.
    field_->put_EnableControl(p_.colorwayLocked ? 0 : 1, p_.colorwayLocked ? 1 : 0);
  }
  name_->setText(p_.name);
  name_->setEnabled(!p_.colorwayLocked);
  compress_->setChecked(p_.compressed);
  const ComPtr<IPattern> d = design();
  const short structure = structurePackage();
  // Without a structure the slider shows the last kept opacity but cannot be moved, so
  // OnOpacityChanged has no user input to write to the header.
  if (structure <= 0) {
    if (slider_) {
      slider_->put_Value(keptOpacity_);
      slider_->SetEnableControl(false);
    }
    remove_->setEnabled(false);
    load_->setEnabled(false);
    structureLoaded_ = false;
  } else {
    ComPtr<IImageModelContainerHeader> header;
    VEYRA_CHECK(d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), d.Get());
    unsigned short opacity = 0;
    VEYRA_CHECK(header->GetBkgStructureOpacity(&opacity), header.Get());
    // The design's present opacity becomes the value to go back to, so Cancel straight after this
    // has nothing to restore.
    opacity_ = keptOpacity_ = opacity;
    ComPtr<IImageModelContainer> container;
    VEYRA_CHECK(d->GetImageModelContainer(static_cast<unsigned short>(structure), container.ReleaseAndGetAddressOf()),
                d.Get());
    ComPtr<IImageModel> model;
    // The structure's model is read at position 0 of its package. A missing container or model is
    // no error: loaded stays 0 and the structure counts as not loaded.
    if (container) VEYRA_CHECK(container->GetImageModel(model.ReleaseAndGetAddressOf(), 0), container.Get());
    char loaded = 0;
    if (model) VEYRA_CHECK(model->IsModelLoaded(&loaded), model.Get());
    structureLoaded_ = loaded != 0;
    if (slider_) {
      slider_->SetEnableControl(true);
      slider_->put_Value(opacity_);
    }
    remove_->setEnabled(true);
    load_->setEnabled(true);
  }
  showLoadButton();
}

// The check mark and icon show the present state, the tooltip what a click would do next. Setting
// the mark here also corrects the flip that Qt makes on each click.
void CPropDialogBackground::showLoadButton() {
  load_->setChecked(structureLoaded_);
  load_->setToolTip(texts::module(structureLoaded_ ? kUnloadTip : kLoadTip));
  load_->setIcon(style()->standardIcon(structureLoaded_ ? QStyle::SP_DialogYesButton : QStyle::SP_DialogNoButton));
}

void CPropDialogBackground::EnableButtons(bool on) {
  ok_->setEnabled(on);
  apply_->setEnabled(on);
  cancel_->setEnabled(on);
}

void CPropDialogBackground::showEvent(QShowEvent* e) {
  CPropertyWindow::showEvent(e);
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The counterpart of OK and Cancel, which set closed_ before hiding the window.
    closed_ = false;
    const ComPtr<IPattern> d = design();
    if (field_) {
      // The field is given the page's design again on every showing, before it gets its colour.
      VEYRA_CHECK(field_->SetPattern(d.Get()), customOf(field_));
      field_->put_Style(kFieldStyle);
      field_->put_ColorFocus(p_.colorwayLocked ? 0 : 1);
      VEYRA_CHECK(field_->SetColorXYZ(p_.xyz[0], p_.xyz[1], p_.xyz[2]), customOf(field_));
    }
    name_->setText(p_.name);
    compress_->setChecked(p_.compressed);
    // Without a structure the slider keeps the value last kept (the header's opacity of none is
    // no value).
    unsigned short opacity = kNoStructure;
    if (structurePackage() > 0) {
      ComPtr<IImageModelContainerHeader> header;
      VEYRA_CHECK(d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), d.Get());
      // A failed read is tolerated here and the kept opacity stays, whereas ShowScreen reports the
      // same failure.
      if (FAILED(header->GetBkgStructureOpacity(&opacity))) opacity = kNoStructure;
    }
    // An opacity of 70 read from the header sets both values to 70; with 65535 a new window stays
    // at its initial 40.
    if (opacity != kNoStructure) opacity_ = keptOpacity_ = opacity;
    if (slider_) slider_->put_Value(keptOpacity_);
  });
}

// Writes the header directly and leaves keptOpacity_ alone: moving from 40 to 70 puts 70 on the
// design and keeps 40 for Cancel. opacity_ is set before the write, so the difference is there for
// OnCancel even if the write fails.
void CPropDialogBackground::OnOpacityChanged(int value) {
  opacity_ = value;
  const ComPtr<IPattern> d = design();
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), d.Get());
  VEYRA_CHECK(header->SetBkgStructureOpacity(static_cast<unsigned short>(value)), header.Get());
}

void CPropDialogBackground::OnCancel() {
  // With equal values the header is not touched, so a design whose opacity was never moved is not
  // written to.
  if (opacity_ != keptOpacity_) {
    const ComPtr<IPattern> d = design();
    ComPtr<IImageModelContainerHeader> header;
    VEYRA_CHECK(d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), d.Get());
    VEYRA_CHECK(header->SetBkgStructureOpacity(static_cast<unsigned short>(keptOpacity_)), header.Get());
    opacity_ = keptOpacity_;
  }
  endColourEdit(field_);
  closed_ = true;
  hide();
}

// The source design is let go on every path, a failing select window included.
void CPropDialogBackground::TakeStructureFromFile() {
  QString path;
  ComPtr<IPattern> source;
  stage(kBeforeSelection, [&] {
    path = page_->ChooseDesignFile(texts::module(kFilterText), texts::module(kTitleText));
    if (path.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    source = page_->OpenBackgroundSourceDesign(path);
  });
  // Ends here when no file was chosen; the wait cursor has not been set in that case.
  if (!source) return;
  // Qt stacks override cursors. The wait cursor set for opening is taken off while the select
  // window is up and set again for the adding; this guard takes off that second one. It is
  // declared before the closing code, so the cursor stays until the source design is closed.
  struct Restore {
    ~Restore() { QApplication::restoreOverrideCursor(); }
  } restore;
  const auto closeSource = [&] {
    // This window's reference goes first, so that the page does not close a design still held
    // here.
    source = nullptr;
    page_->CloseBackgroundSourceDesign();
  };
  {
    // A failure on the way closes the source design too; its own failure then only logged.
    ScopeExit closeOnFailure([&] {
      bestEffort(VEYRA_SOURCE_FILE, __LINE__, QStringLiteral("Closing the background's source design failed"),
                 closeSource);
    });
    stage(kAfterSelection, [&] {
      QApplication::restoreOverrideCursor();
      const short screen = runSelectWindow(this, source.Get(), path);
      QApplication::setOverrideCursor(Qt::WaitCursor);
      // A cancelled window gives -1, and screen 0 is not taken as a structure either.
      if (screen > 0) {
        // Stays 0, so the structure is added uncompressed, when there is no settings store.
        char useCompression = 0;
        if (const ComPtr<IGeneralSettings> settings = plugin::settingsStore())
          VEYRA_CHECK(settings->GetUseCompression(&useCompression), settings.Get());
        // The new structure takes the slider's value: 40 in a new window on a design that had no
        // structure.
        page_->AddBackgroundStructure(screen, useCompression != 0, static_cast<unsigned short>(opacity_));
      }
    });
    closeOnFailure.dismiss();
  }
  // On the normal path the guard is dismissed and the closing happens here, where a failure still
  // reaches the caller.
  stage(kAfterSelection, closeSource);
}

// The name is checked as the screen window checks it (a used or unusable name applies nothing).
void CPropDialogBackground::ApplyBackground() {
  const ComPtr<IPattern> d = design();
  // The name is checked before anything else, so a refused one returns before the header, the
  // colour or the page is touched.
  if (!takeScreenName(name_, p_.name)) return;
  // The slider showed the opacity on the design already: the kept one goes back first, so that
  // the job records the change and its undo restores it.
  if (opacity_ != keptOpacity_) {
    ComPtr<IImageModelContainerHeader> header;
    VEYRA_CHECK(d->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), d.Get());
    VEYRA_CHECK(header->SetBkgStructureOpacity(static_cast<unsigned short>(keptOpacity_)), header.Get());
    // With 40 kept and 70 on the slider, the header is back at 40, the page gets 70 below, and a
    // later Cancel finds both values at 70 and writes nothing.
    keptOpacity_ = opacity_;
  }
  // Without a field p_ keeps the colour from SetScreen, and that is what gets applied. The field
  // works in double, so its values are narrowed to the float of p_.xyz.
  if (field_) {
    double x = 0, y = 0, z = 0;
    _SingleColorName names;
    VEYRA_CHECK(field_->GetColorXYZWithName(&x, &y, &z, &names), customOf(field_));
    p_.xyz[0] = float(x), p_.xyz[1] = float(y), p_.xyz[2] = float(z);
    p_.property = int(names.lngProperties);
  }
  p_.compressed = compress_->isChecked();
  // The opacity goes along whether or not the design has a structure.
  page_->ApplyScreenProperties(static_cast<unsigned short>(p_.screen), p_.xyz, p_.name, p_.bookName, p_.colourName,
                               p_.property, p_.compressed, static_cast<unsigned short>(opacity_));
}

}  // namespace veyra::colorinfo
