// The window that picks the screen of another design to become the background structure, and
// its preview of a model.
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/handler_catch.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/line_data.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/thistlow_ctrl.h"
#include "platform/memory.h"
#include "property_colour_windows.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/screen_combo/thistlow_ctrl.h"

namespace veyra::colorinfo {

namespace {

// Lets the user choose one screen of a source design and previews its model. SetSource keeps the
// design, fills the combo and previews the screen it has selected; later selections reach
// OnScreenSelected through the combo's signal. The choice counts only once takeSelection has
// copied it to selected_, which the caller reads after the modal run has been accepted. The
// combo's interfaces are released on OK, on reject and again in the destructor.
constexpr int kPreviewSize = 160;

// A null container is treated as a failure like a failed call, so callers use the result without
// testing it.
ComPtr<IImageModelContainer> containerOf(IPattern* design, unsigned short package) {
  ComPtr<IImageModelContainer> container;
  VEYRA_CHECK(design->GetImageModelContainer(package, container.ReleaseAndGetAddressOf()), design);
  VEYRA_REQUIRE_IN(container.Get());
  return container;
}

}  // namespace

// ---- the preview

CModelPreview::CModelPreview(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::number(CPropDialogBackgroundSelect::kPreview));
  setMinimumSize(kPreviewSize, kPreviewSize);
}

// Only as many lines and pixels as the widget shows are read: line x of the preview is model
// line x × W / w, its row y pixel y × L / h.
void CModelPreview::LoadModel(IPattern* design, unsigned short package, unsigned short position) {
  // Emptied first, so that every early return or failure leaves no picture of the screen shown
  // before.
  image_ = QImage();
  const ComPtr<IImageModelContainer> container = containerOf(design, package);
  ComPtr<IImageModel> model;
  VEYRA_CHECK(container->GetImageModel(model.ReleaseAndGetAddressOf(), position), container.Get());
  if (!model) return update();
  int bytes = 0;
  VEYRA_CHECK(model->GetBytesPerPixel(&bytes), model.Get());
  unsigned int lines = 0, length = 0;
  VEYRA_CHECK(container->GetShapeWidth(&lines), container.Get());
  VEYRA_CHECK(container->GetShapeHeight(&length), container.Get());
  // Pixels are read as single bytes below, so other depths show nothing, as does a model without
  // extent.
  if (bytes != 1 || lines == 0 || length == 0) return update();
  // A widget without a size yet still counts as one pixel, which keeps the divisors below above
  // zero.
  const int w = std::max(1, width()), h = std::max(1, height());
  // The image never exceeds the model: 1000 lines on a widget 160 wide give 160 columns, 100 lines
  // give 100, which paintEvent then stretches.
  const int across = int(std::min<std::uint64_t>(lines, std::uint64_t(w)));
  const int down = int(std::min<std::uint64_t>(length, std::uint64_t(h)));
  QImage image(across, down, QImage::Format_Grayscale8);
  // White is the ground: lines that cannot be had and pixels beyond the end of a short line stay
  // blank.
  image.fill(255);
  for (int i = 0; i < across; ++i) {
    const auto x = static_cast<int>(std::uint64_t(i) * lines / std::uint64_t(across));
    ComPtr<ILineData> line;
    VEYRA_CHECK(model->ReadLines(x, 1, line.ReleaseAndGetAddressOf()), model.Get());
    if (!line) continue;
    // Must come before GetLine: the index below counts uncompressed pixels and is tested against
    // the uncompressed size.
    VEYRA_CHECK(line->Uncompress(), line.Get());
    void* data = nullptr;
    unsigned int size = 0;
    VEYRA_CHECK(line->GetLine(&data), line.Get());
    VEYRA_CHECK(line->GetUncompressedSize(&size), line.Get());
    const auto* pixels = static_cast<const unsigned char*>(data);
    for (int k = 0; pixels && k < down; ++k) {
      const std::uint64_t at = std::uint64_t(k) * length / std::uint64_t(down);
      // Screens hold coverage: 0 paper, 255 full colour, shown dark.
      if (at < size) image.scanLine(k)[i] = static_cast<unsigned char>(255 - pixels[at]);
    }
    // Each line read is discarded again before the next one is read; the pixels are already copied
    // into the image.
    model->DiscardLines(x, 1);
  }
  // Set only when every column is done, so a failure halfway does not leave a partial picture.
  image_ = std::move(image);
  update();
}

void CModelPreview::SetShow(bool on) {
  show_ = on;
  update();
}

void CModelPreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  // Stretches the image over the whole widget, without keeping the model's proportions.
  if (show_ && !image_.isNull()) painter.drawImage(rect(), image_);
  painter.setPen(palette().mid().color());
  // A one-pixel outline reaches one pixel past the rectangle's width and height; without the -1
  // its right and bottom edges would fall outside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- the select window

CPropDialogBackgroundSelect::CPropDialogBackgroundSelect(QWidget* parent)
    : dialogs::CResizingDialog(kTemplate, parent) {
  setObjectName(QString::number(kTemplate));
  setWindowTitle(tr("Background structure"));
  setSizingEnabled(false);
  auto* layout = new QVBoxLayout(this);
  IThistlowCtrl* made = nullptr;
  // A combo that cannot be made leaves combo_ null: the window still opens, but takeSelection can
  // then only give -1.
  if (SUCCEEDED(controls::createControl(CLSID_ThistlowCtrl, this, iid_of<IThistlowCtrl>(),
                                        reinterpret_cast<void**>(&made))) &&
      made) {
    combo_ = static_cast<controls::thistlow::CThistlowCtrl*>(made);
    combo_->setObjectName(QString::number(kCombo));
    combo_->setMinimumSize(180, 24);
    layout->addWidget(combo_);
    combo_->itemSelected().connect(
        [this](short screen) { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { OnScreenSelected(screen); }); });
  }
  preview_ = new CModelPreview(this);
  layout->addWidget(preview_, 1);
  pathLabel_ = new QLabel(this);
  pathLabel_->setObjectName(QString::number(kPathLabel));
  layout->addWidget(pathLabel_);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(tr("OK"), this);
  ok_->setObjectName(QString::number(kOk));
  auto* take = new QPushButton(tr("Take"), this);
  take->setObjectName(QString::number(kTakeSelection));
  auto* cancel = new QPushButton(tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("2"));
  for (QPushButton* b : {ok_, take, cancel}) {
    // Otherwise Qt lets Enter press one of these buttons in a dialog.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, [this] {
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      // The selection is read before the interfaces are released, since it comes from the combo.
      // OK takes it by itself, without Take being pressed first.
      takeSelection();
      if (combo_) combo_->ReleaseAllInterfaces();
      accept();
    });
  });
  connect(take, &QPushButton::clicked, this,
          [this] { handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { takeSelection(); }); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

CPropDialogBackgroundSelect::~CPropDialogBackgroundSelect() {
  // Covers a window destroyed without OK or Cancel. After either of them this is a second release,
  // so the call has to bear repeating.
  if (combo_) combo_->ReleaseAllInterfaces();
}

// Escape ends here as well as the Cancel button, because QDialog routes it through reject.
void CPropDialogBackgroundSelect::reject() {
  dialogs::CResizingDialog::reject();
  if (combo_) combo_->ReleaseAllInterfaces();
}

void CPropDialogBackgroundSelect::SetSource(IPattern* design, const QString& path) {
  source_ = ComPtr<IPattern>(design);
  path_ = path;
  // Enabled before FillCombo, which may turn it off again.
  ok_->setEnabled(true);
  if (!source_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    FillCombo();
    pathLabel_->setText(path_);
    // A value no screen has: if there is no combo, OnScreenSelected ignores it and the preview
    // stays empty.
    short screen = -2;
    if (combo_) combo_->GetCurSelScreenNr(&screen);
    OnScreenSelected(screen);
  });
}

// Package 0's screens that are neither deleted nor temporary, at their model positions.
void CPropDialogBackgroundSelect::FillCombo() {
  if (!combo_) return;
  VEYRA_CHECK(combo_->SetPackageNr(0), static_cast<IThistlowCtrl*>(combo_));
  // The list starts empty and gets its entries from AddScreen below, so that the filter there
  // decides what is offered.
  VEYRA_CHECK(combo_->SetAllModes(SortMode_None, eCreateMode_EmptyList, eThistlowType_ScreensAndPicture,
                                  ePackageChangeMode_DoNothing),
              static_cast<IThistlowCtrl*>(combo_));
  combo_->RevokeDragDrop();
  VEYRA_CHECK(combo_->SetPattern(source_.Get()), static_cast<IThistlowCtrl*>(combo_));
  const ComPtr<IImageModelContainer> container = containerOf(source_.Get(), 0);
  unsigned short count = 0;
  _ModelProperties* properties = nullptr;
  VEYRA_CHECK(container->GetModelsProperties(&count, &properties), container.Get());
  // The array is allocated by the call and owned here; the guard frees it on every exit,
  // exceptions included. CoTaskMemFree accepts null.
  struct Free {
    _ModelProperties* p;
    ~Free() { CoTaskMemFree(p); }
  } free{properties};
  ComPtr<IScreenInfoHeader> header;
  VEYRA_CHECK(source_->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), source_.Get());
  VEYRA_REQUIRE_IN(header.Get());
  short first = -1;
  for (unsigned short i = 0; properties && i < count; ++i) {
    const _ModelProperties& m = properties[i];
    if (m.usModelType != ModelType_Screen || !m.boNonDeleted || m.boTemporary) continue;
    short screen = -1;
    // Turns the model's position in package 0 into a screen number; a model without one is left
    // out.
    VEYRA_CHECK(header->GetScreenNrFromPosition(m.usModelPosition, 0, &screen), header.Get());
    if (screen < 0) continue;
    VEYRA_CHECK(combo_->AddScreen(static_cast<unsigned short>(screen)), static_cast<IThistlowCtrl*>(combo_));
    // Remembers the first number above 0: for screens 0, 3 and 5 it becomes 3 and stays there.
    // Screen 0 is listed but not preselected.
    if (first < 1 && screen > 0) first = screen;
  }
  // The first screen that can become a structure is offered first.
  if (first > 0) VEYRA_CHECK(combo_->SetCurSelControlNr(first), static_cast<IThistlowCtrl*>(combo_));
  // A design holding just a picture has nothing to take. Other empty choices are caught by the
  // caller, which accepts only numbers above 0.
  if (count == 1 && properties && properties[0].usModelType == ModelType_Picture) ok_->setEnabled(false);
}

void CPropDialogBackgroundSelect::OnScreenSelected(short screen) {
  // Screen 0 and the negative numbers for no selection leave the preview as it is.
  if (screen <= 0 || !source_) return;
  ComPtr<IScreenInfo> screens;
  VEYRA_CHECK(source_->GetScreenInfo(screens.ReleaseAndGetAddressOf()), source_.Get());
  short position = -1;
  VEYRA_CHECK(screens->GetImageModelPosition(static_cast<unsigned short>(screen), 0, &position), screens.Get());
  // The screen has no model in package 0, so there is nothing to load.
  if (position < 0) return;
  preview_->LoadModel(source_.Get(), 0, static_cast<unsigned short>(position));
  preview_->SetShow(true);
}

// Without a combo the result is -1. If the combo's call fails, the exception leaves selected_ at
// its former value.
void CPropDialogBackgroundSelect::takeSelection() {
  short screen = -1;
  if (combo_) VEYRA_CHECK(combo_->GetCurSelScreenNr(&screen), static_cast<IThistlowCtrl*>(combo_));
  selected_ = screen;
}

}  // namespace veyra::colorinfo
