/*
 * Inverts the tone values of one screen through a 256-entry table. The radio buttons and the
 * colour field settle what level 0 becomes, and table() turns that state into the entries both for
 * the preview, which hands them to the view's render pipeline, and for OnApply, which records them
 * as a job and runs it. SetScreen moves the window to another screen and works out again which
 * choices it allows. previewOn_ remembers that the pipeline may hold the preview, so applying,
 * cancelling and destruction all go through removePreview.
 */
#include "plugins/colorinfo/dialogs/tool_invert_dlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <algorithm>

#include "dialog_texts_p.h"
#include "framework/drag_formats.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/pixmap.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/veyra_view.h"
#include "funclib/design_utils/model_queries.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "plugins/colorinfo/dialogs/design_reads_p.h"
#include "plugins/colorinfo/dialogs/package_dialog.h"
#include "plugins/colorinfo/dialogs/package_page_p.h"
#include "plugins/colorinfo/dialogs/tool_windows.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/single_colour/single_color_ctrl.h"
#include "ui/dialogs/help_context.h"

namespace veyra::colorinfo {

namespace invert {

constexpr int kPreviewText = 271;
constexpr unsigned long kFieldStyle = 17, kScreenDragStyle = 0x100010;

ComPtr<IScreenInfo> screensOf(IPattern* design) {
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(design->GetScreenInfo(screens.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(screens.Get());
  return screens;
}

short modelOf(IPattern* design, unsigned short screen, unsigned short package) {
  const ComPtr<IScreenInfo> screens = screensOf(design);
  short model = -1;
  VEYRA_CHECK(screens->GetImageModelPosition(screen, package, &model), screens.Get());
  return model;
}

// The second interface is reached through the concrete control class, so this holds only for a
// field created as CLSID_SingleColor. No reference is added: the pointer is good only as long as
// the field is.
ICustomSingleColor* customOf(ISingleColor* field) {
  return static_cast<ICustomSingleColor*>(static_cast<controls::huemark::CSingleColorCtrl*>(field));
}

}  // namespace invert

// Levels 1 to 255 mirror onto themselves: 1 becomes 255, 100 becomes 156, 255 becomes 1. None of
// them lands on 0, so filled pixels do not turn into empty ones. With two shades the table swaps
// instead, 0 to 255 and the rest to 0, and neither keepEmpty nor fill counts.
std::vector<unsigned short> CInvertDlg::ValueTable(bool twoShades, bool keepEmpty, unsigned short fill) {
  std::vector<unsigned short> t(256);
  for (unsigned v = 1; v < 256; ++v) t[v] = twoShades ? 0 : static_cast<unsigned short>(256 - v);
  t[0] = twoShades ? 255 : keepEmpty ? 0 : fill;
  return t;
}

CInvertDlg::CInvertDlg(CColorInfoModifier& command, CPackageDialog& page)
    : CVeyraCenteredPlugInDlg(&command, static_cast<IVeyraCommand*>(&command), kTemplate, PlugInDlgFlag_Apply, &page),
      command_(command),
      page_(&page) {
  setWindowTitle(tr("Invert"));
  auto* grid = new QGridLayout(body());
  fill_ = new QRadioButton(tr("Fill empty pixels"), body());
  keepEmpty_ = new QRadioButton(tr("Keep empty pixels"), body());
  fill_->setObjectName(QString::number(kFillButton));
  keepEmpty_->setObjectName(QString::number(kKeepEmptyButton));
  label_ = new QLabel(tr("Fill colour:"), body());
  label_->setObjectName(QString::number(kColourLabel));
  VEYRA_CHECK(
      controls::createControl(CLSID_SingleColor, body(), iid_of<ISingleColor>(), reinterpret_cast<void**>(&field_)),
      nullptr);
  colourField()->setObjectName(QString::number(kColourField));
  colourField()->setMinimumSize(120, 22);
  preview_ = new QCheckBox(texts::single(invert::kPreviewText), body());
  preview_->setObjectName(QString::number(kPreviewBox));
  grid->addWidget(keepEmpty_, 0, 0, 1, 2);
  grid->addWidget(fill_, 1, 0, 1, 2);
  grid->addWidget(label_, 2, 0);
  grid->addWidget(colourField(), 2, 1);
  grid->addWidget(preview_, 3, 0, 1, 2);
  OnInitDialog();
  // The starting state is set before the signals are connected, so the radio changes in initialise
  // do not run onRadio.
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { initialise(); });
  for (QRadioButton* b : {fill_, keepEmpty_})
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      // A switch toggles both buttons; acting only on the one turned on runs onRadio once.
      if (on) handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onRadio(); });
    });
  connect(preview_, &QCheckBox::toggled, this,
          [this](bool on) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onPreviewToggled(on); }); });
  auto* field = static_cast<controls::huemark::CSingleColorCtrl*>(field_);
  field->colorChanged().connect(
      [this](unsigned long) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onColourChanged(); }); });
  field->dragEntered().connect(
      [this](const QMimeData* data) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { onDragEnter(data); }); });
}

CInvertDlg::~CInvertDlg() {
  // The view keeps its preview no longer than the window; a command gone with its host
  // (error 7) has no view to ask.
  try {
    // The redraw is left out when the window goes together with its design. Nothing may be thrown
    // out of a destructor, hence the catch-all below.
    removePreview(!closingWithDesign_);
  } catch (const CVeyraException& e) {
    if (e.errNumber() != 7) showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
  } catch (...) {
    showCaughtException(VEYRA_SOURCE_FILE, __LINE__);
  }
  if (field_) {
    ComPtr<ICustomSingleColor> custom;
    if (SUCCEEDED(queryInterface(field_, custom.ReleaseAndGetAddressOf())) && custom) custom->Detach();
  }
}

QWidget* CInvertDlg::colourField() const { return static_cast<controls::huemark::CSingleColorCtrl*>(field_); }

void CInvertDlg::initialise() {
  package_ = page_->packageNr();
  // A negative current screen becomes 0, since screen_ is unsigned and -1 would turn into 65535.
  screen_ = static_cast<unsigned short>(std::max<short>(page_->GetCurrentScreen(), 0));
  keepEmpty_->setChecked(true);
  fillRecord_ = _SingleColorKey{};
  fillRecord_.usPackageNr = package_;
  fillRecord_.usScreenNr = screen_;
  fillRecord_.usFirstDensity = 255;
  fillRecord_.usSecondDensity = 255;
  fillValue_ = 255;
  firstShow_ = true;
  VEYRA_CHECK(field_->put_Style(invert::kFieldStyle), invert::customOf(field_));
  const bool two = twoShades();
  // The buttons share a parent, so checking fill_ clears keepEmpty_. The table ignores both at two
  // shades, and the colour field stays hidden.
  if (two) {
    fill_->setChecked(true);
    keepEmpty_->setEnabled(false);
  }
  showFillField(!keepEmpty_->isChecked() && !two);
  if (isVirtual()) fill_->setEnabled(false);
  refreshApply();
}

bool CInvertDlg::twoShades() const {
  const ComPtr<IPattern> d = design();
  if (!d) return false;
  const ComPtr<IScreenInfo> screens = invert::screensOf(d.Get());
  unsigned short shades = 0;
  VEYRA_CHECK(screens->GetNrOfShades(screen_, &shades), screens.Get());
  return shades == 2;
}

bool CInvertDlg::isVirtual() const {
  const ComPtr<IPattern> d = design();
  return d && IsScreenVirtual(d.Get(), package_, screen_);
}

// True only for a model with two bytes per pixel, whose levels a 256-entry table cannot index. No
// design, a virtual screen, or a missing model or container counts as not wide, so none of these
// holds Apply back.
bool CInvertDlg::wideValues() const {
  const ComPtr<IPattern> d = design();
  if (!d || isVirtual()) return false;
  const short model = invert::modelOf(d.Get(), screen_, package_);
  if (model < 0) return false;
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(d->GetImageModelContainer(package_, container.ReleaseAndGetAddressOf()), d.Get());
  ComPtr<IImageModel> m;
  if (!container || FAILED(container->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(model))) ||
      !m)
    return false;
  _EPixmapType type = PixmapType_L08Compressed;
  VEYRA_CHECK(m->GetPixmapType(&type), m.Get());
  return bytesPerPixelOf(type) == 2;
}

// applyWanted_ keeps what the page asked for apart from what the screen permits, so going from a
// wide screen back to an 8-bit one restores Apply without a new request.
void CInvertDlg::refreshApply() {
  const bool wide = wideValues();
  EnableApply(applyWanted_ && !wide, true);
  preview_->setEnabled(!wide);
  const QString why = wide ? tr("The inversion changes screens of 8-bit tone values only.") : QString();
  preview_->setToolTip(why);
  setToolTip(why);
  if (wide && preview_->isChecked()) preview_->setChecked(false);
}

void CInvertDlg::SetApplyEnabled(bool enable) {
  applyWanted_ = enable;
  refreshApply();
}

void CInvertDlg::showFillField(bool show) {
  label_->setVisible(show);
  colourField()->setVisible(show);
}

void CInvertDlg::showScreenColour() {
  const ComPtr<IPattern> d = design();
  if (!d || !field_) return;
  const ComPtr<IColorwayHeader> colorway = reads::currentColorwayOf(reads::colorInfoOf(d.Get()).Get());
  const ComPtr<IColorwayColor> colours = page::coloursOf(colorway.Get());
  ComPtr<IBaseColor> base;
  VEYRA_CHECK(colours->GetColor(screen_, base.ReleaseAndGetAddressOf()), colours.Get());
  VEYRA_REQUIRE_IN(base.Get());
  float x = 0, y = 0, z = 0;
  VEYRA_CHECK(base->GetXYZ(&x, &y, &z), base.Get());
  ICustomSingleColor* custom = invert::customOf(field_);
  VEYRA_CHECK(custom->SetColorKey(x, y, z, fillRecord_), custom);
  VEYRA_CHECK(custom->SetColorXYZ(double(x), double(y), double(z)), custom);
}

// Blocked signals keep onRadio from redrawing the preview while buttons and field are half
// changed; it is redrawn once at the end. A two-shade screen forces fill_, a virtual one with more
// shades forces keepEmpty_, and other screens keep the button that was checked.
void CInvertDlg::SetScreen(unsigned short screen) {
  if (screen == screen_) return;
  screen_ = screen;
  if (twoShades()) {
    if (!fill_->isChecked()) {
      const QSignalBlocker a(fill_), b(keepEmpty_);
      fill_->setChecked(true);
      keepEmpty_->setChecked(false);
    }
    keepEmpty_->setEnabled(false);
    showFillField(false);
  } else {
    keepEmpty_->setEnabled(true);
    if (isVirtual()) {
      const QSignalBlocker a(fill_), b(keepEmpty_);
      keepEmpty_->setChecked(true);
      fill_->setChecked(false);
      fill_->setEnabled(false);
    } else {
      fill_->setEnabled(true);
    }
    if (fill_->isChecked()) {
      showScreenColour();
      colourField()->setEnabled(true);
      showFillField(true);
    } else {
      showFillField(false);
    }
  }
  // The fill value of the previous screen is not carried over. This must precede showPreview,
  // which reads fillValue_ through table().
  fillValue_ = 255;
  // Comes before the preview test because it may uncheck the box for a wide screen.
  refreshApply();
  if (preview_->isChecked()) showPreview();
}

void CInvertDlg::onRadio() {
  if (fill_->isChecked()) {
    showFillField(true);
    // Loaded here once only, so a colour the user picked survives a switch to keepEmpty_ and back.
    if (firstShow_) {
      showScreenColour();
      firstShow_ = false;
    }
  } else if (keepEmpty_->isChecked()) {
    showFillField(false);
  } else {
    return;
  }
  if (preview_->isChecked()) showPreview();
}

// The density is capped because showPreview narrows the entries to bytes: 300 would become 44
// there, while the job would get 300.
void CInvertDlg::onColourChanged() {
  ICustomSingleColor* custom = invert::customOf(field_);
  double x = 0, y = 0, z = 0;
  VEYRA_CHECK(custom->GetColorKey(&x, &y, &z, &fillRecord_), custom);
  // One fill value for the preview and the job: a tone value.
  fillValue_ = std::min<unsigned short>(fillRecord_.usFirstDensity, 255);
  if (preview_->isChecked()) showPreview();
}

// Only a payload large enough for a whole ScreenItemRecord switches the style; shorter or foreign
// data leaves the field as it was.
void CInvertDlg::onDragEnter(const QMimeData* data) {
  const QString format = drag::mimeType(drag::kScreenItem);
  if (!data || !data->hasFormat(format) || data->data(format).size() < qsizetype(sizeof(drag::ScreenItemRecord)))
    return;
  VEYRA_CHECK(field_->put_Style(invert::kScreenDragStyle), invert::customOf(field_));
}

void CInvertDlg::onPreviewToggled(bool on) {
  if (on)
    showPreview();
  else
    removePreview(true);
}

std::vector<unsigned short> CInvertDlg::table() const {
  return ValueTable(twoShades(), keepEmpty_->isChecked(), fillValue_);
}

void CInvertDlg::showPreview() {
  // Set before the calls that can throw, so a half-made preview is still taken back later.
  previewOn_ = true;
  const ComPtr<IVeyraView> view = command_.HostView();
  if (!view) return;
  ComPtr<IRenderPipeline> pipeline;
  VEYRA_CHECK(view->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()), view.Get());
  VEYRA_REQUIRE_IN(pipeline.Get());
  const std::vector<unsigned short> entries = table();
  unsigned char bytes[256];
  // The narrowing loses nothing: 256 - v starts at v = 1, which gives 255, and fillValue_ is
  // capped at 255.
  for (std::size_t v = 0; v < 256; ++v) bytes[v] = static_cast<unsigned char>(entries[v]);
  command_.blendPreprocessor().SetTable(bytes, 256, 1);
  VEYRA_CHECK(pipeline->SetBlendPreprocessor(static_cast<short>(package_), screen_, &command_.blendPreprocessor()),
              pipeline.Get());
  VEYRA_CHECK(view->UpdateView(), view.Get());
}

// The flag is cleared only after the pipeline call has succeeded, so after a failure, or without a
// view, a later call tries again. With update false only the redraw is skipped.
void CInvertDlg::removePreview(bool update) {
  if (!previewOn_) return;
  const ComPtr<IVeyraView> view = command_.HostView();
  if (!view) return;
  ComPtr<IRenderPipeline> pipeline;
  VEYRA_CHECK(view->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()), view.Get());
  if (pipeline) VEYRA_CHECK(pipeline->SetBlendPreprocessor(-1, -1, nullptr), pipeline.Get());
  previewOn_ = false;
  if (update) VEYRA_CHECK(view->UpdateView(), view.Get());
}

// The preview has to go first: left in place, it would invert the finished result again in the
// view, 100 to 156 and back to 100.
void CInvertDlg::OnApply() {
  removePreview(false);
  {
    const QSignalBlocker quiet(preview_);
    preview_->setChecked(false);
  }
  if (wideValues()) return;
  const std::vector<unsigned short> entries = table();
  const ComPtr<IPattern> d = design();
  VEYRA_REQUIRE_IN(d.Get());
  const short model = invert::modelOf(d.Get(), screen_, package_);
  command_.recordJob(
      [&](CColorInfoJobRecorder& r) { r.RecordJob48(package_, screen_, entries, static_cast<unsigned short>(model)); });
  command_.RunRecordedJob(nullptr, CmdMode_Background);
}

// The removal has a guard of its own, so an error in it does not stop the page from closing the
// window.
void CInvertDlg::OnCancel() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { removePreview(true); });
  if (page_) page_->CloseInvertDialog();
}

bool CInvertDlg::event(QEvent* e) {
  if (e->type() == QEvent::WhatsThis || e->type() == QEvent::QueryWhatsThis) return CVeyraCenteredPlugInDlg::event(e);
  if (dialogs::handleHelpKey(e, kHelpContext)) return true;
  return CVeyraCenteredPlugInDlg::event(e);
}

// ---- the creation functions

CInvertDlg* CreateInvertDialog(CColorInfoModifier& command, CPackageDialog& page) {
  return new CInvertDlg(command, page);
}
QWidget* InvertDialogWindow(CInvertDlg& dialog) { return &dialog; }
void SetInvertDialogScreen(CInvertDlg& dialog, unsigned short screen) { dialog.SetScreen(screen); }
void EnableInvertDialogApply(CInvertDlg& dialog, bool enable) { dialog.SetApplyEnabled(enable); }
// Has an effect only before the dialog is destroyed, as the destructor reads the mark to decide
// whether the view is redrawn.
void MarkInvertDialogClosingWithDesign(CInvertDlg& dialog) { dialog.MarkClosingWithDesign(); }

}  // namespace veyra::colorinfo
