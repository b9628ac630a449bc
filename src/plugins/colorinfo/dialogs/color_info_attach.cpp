// Attaching a design: the tabs and their package pages, the item list, the colorway combo box
// and the buttons that follow the design.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <algorithm>

#include "color_info_dialog.h"
#include "color_info_rows_p.h"
#include "color_info_sink_p.h"
#include "design_reads_p.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/image_model_container_header.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/raw_data.h"
#include "framework/observer_events.h"
#include "package_dialog.h"
#include "platform/memory.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "plugins/colorinfo/error_numbers.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/controls/slider/glidery_ctrl.h"
#include "ui/dialogs/drag_drop_tab_ctrl.h"
#include "ui/fields/pic_button.h"
#include "ui/widgets/veyra_combo_box.h"

namespace veyra::colorinfo {

void CColorInfoDialog::SetPattern(IPattern* design, int mode, bool engraving) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    VEYRA_REQUIRE_IN(design);
    if (!design_ && !observingDesign_) {
      ComPtr<IObserving> observing;
      VEYRA_CHECK(queryInterface(design, observing.ReleaseAndGetAddressOf()), design);
      VEYRA_CHECK(observing->AddObserver(sink_.Get()), observing.Get());
      observingDesign_ = true;
      design_ = ComPtr<IPattern>(design);
      designId_ = reads::observerIdOf(design);
    } else if (design_.Get() != design) {
      VEYRA_THROW(err::DesignNotOpen);
    }
    if (!colorInfo_ && !observingColorInfo_) {
      ComPtr<IColorInfo> info = reads::colorInfoOf(design);
      ComPtr<IObserving> observing;
      VEYRA_CHECK(info.As(&observing), info.Get());
      VEYRA_CHECK(observing->AddObserver(sink_.Get()), observing.Get());
      observingColorInfo_ = true;
      colorInfo_ = info;
      colorInfoId_ = reads::observerIdOf(info.Get());
    }
    QString title;
    VEYRA_CHECK(design->GetTitle(&title), design);
    setWindowTitle(title);
    const QSignalBlocker quiet(tabs_);  // no user's selection
    dropPackagePages();
    packageCount_ = reads::packageCount(design);
    currentPackage_ = reads::currentPackage(design);
    ReadPackageOrder();
    CreatePackagePages();
    for (unsigned short n = 0; n < packageCount_; ++n) pages_[n]->SetPattern(design, n, mode, maskList_);
    // Opened again by the command on this design: the pages come back as they were left.
    if (mode == 1 && command_.HasPageState(designId_)) {
      const JobTrailer stored = command_.dialogState();
      for (CPackageDialog* page : pages_) page->RestorePageState(stored);
    }
    if (packageCount_ <= 1 || engraving)
      maskList_ = engraving;
    else
      SetListMode(true);
    FillItemList(maskList_);
    UpdateOpacityFromDesign();
    if (packageDialog(currentPackage_))
      tabs_->setCurrentIndex(tabOfPackage(currentPackage_));
    else
      currentPackage_ = 0;
    showPage(tabs_->currentIndex());
    VEYRA_CHECK(design->SetCurrentPackage(currentPackage_, 1), design);
    _EColorInfoMode designMode{};
    VEYRA_CHECK(design->GetColorInfoMode(&designMode), design);
    colorInfoMode_ = static_cast<unsigned int>(designMode);
    UpdateWindowIcon();
    const bool edit = colorInfoMode_ & (ColorInfoMode_Edit | ColorInfoMode_EditEdgeToEdge);
    eyeDropperActive_ = edit && dialogMode_ != 1;
    setPicture(eyeDropper_, eyeDropperActive_ ? 11131 : 206);
    addButtonActive_ = dialogMode_ != 1;
    setPicture(add_, addButtonActive_ ? 11123 : 11132);
    UpdateQuickMaskButton();
    readJobSizeMode(true);
    char multiply = 0;
    VEYRA_CHECK(design->GetMultiplyVectorObjs(&multiply), design);
    multiply_ = multiply != 0;
    multiplyButton_->SetCheck(multiply_);
    tabs_->EnableAllTabs(controlsEnabled_);
    const unsigned int applied = colorInfoMode_;
    colorInfoMode_ = ColorInfoMode_Edit;  // the mode is applied afresh to the new tabs
    SetColorInfoMode(applied);
    if (mode == 1) InitDisplayControls();
    applyDialogModeEnabling();
  });
}

void CColorInfoDialog::applyDialogModeEnabling() {
  const bool on = dialogMode_ != 1;
  if (!on) {
    slider_->SetEnableControl(false);
    opacityCheck_->setEnabled(false);
    displayModes_->setEnabled(false);
  } else {
    UpdateOpacitySlider();
    UpdateDisplayModeCombo();
  }
  for (fields::CPicButton* b : {quickMask_, jobSize_, flash_, multiplyButton_}) b->setEnabled(on);
  if (maskList_) list_->SetAddDisplayMode(on ? 0 : 1);
}

void CColorInfoDialog::readJobSizeMode(bool informWhenOff) {
  ComPtr<IRawData> raw;
  VEYRA_CHECK(design_->GetRawData(raw.ReleaseAndGetAddressOf()), design_.Get());
  _EJobSizeMode mode{};
  if (raw) VEYRA_CHECK(raw->GetJobSizeMode(&mode), raw.Get());
  jobSizeActive_ = mode != 0;
  setPicture(jobSize_, jobSizeActive_ ? 11141 : 11140);
  if (!jobSizeActive_ && jobSize_->GetCheck() && informWhenOff) {
    jobSize_->SetCheck(false);
    ComPtr<IObserving> observing;
    VEYRA_CHECK(design_.As(&observing), design_.Get());
    unsigned char checked = 0;
    VEYRA_CHECK(observing->InformObservers(ObserverEvent_JobSizeDisplayModeChanged, &checked, 1), observing.Get());
  }
}

// The pages of the previous design go, with their tabs.
void CColorInfoDialog::dropPackagePages() {
  for (CPackageDialog* page : pages_) {
    if (!page) continue;
    page->ReleaseControls();
    page->MarkClosingWithDesign();
    pageStack_->removeWidget(page);
    delete page;
  }
  pages_.clear();
  while (tabs_->count() > 0) tabs_->DeleteTab(tabs_->count() - 1);
}

void CColorInfoDialog::ReadPackageOrder() {
  ComPtr<IImageModelContainerHeader> header;
  VEYRA_CHECK(design_->GetImageModelContainerHeader(header.ReleaseAndGetAddressOf()), design_.Get());
  VEYRA_REQUIRE_IN(header);
  std::vector<unsigned short> table(packageCount_);
  for (unsigned short p = 0; p < packageCount_; ++p)
    VEYRA_CHECK(header->GetPackageFromPosition(p, &table[p]), header.Get());
  tabTable_ = std::move(table);
}

CPackageDialog* CColorInfoDialog::makePackagePage(unsigned short package) {
  auto* page = new CPackageDialog(command_, this, dialogMode_, pageStack_);
  page->SetPackageNr(package);
  pageStack_->addWidget(page);
  return page;
}

void CColorInfoDialog::CreatePackagePages() {
  pages_.assign(packageCount_, nullptr);
  for (unsigned short n = 0; n < packageCount_; ++n) pages_[n] = makePackagePage(n);
  for (int p = 0; p < int(tabTable_.size()); ++p) addTabFor(tabTable_[std::size_t(p)], p);
}

// Position 0 (the main package) and every tab of the add-colour-information window are fixed.
void CColorInfoDialog::addTabFor(unsigned short package, int position) {
  CPackageDialog* page = packageDialog(package);
  const bool free = position != 0 && dialogMode_ != 1;
  tabs_->AddTab(page, reads::packageName(design_.Get(), package), 0, free, free);
}

int CColorInfoDialog::tabOfPackage(unsigned short package) const {
  for (std::size_t p = 0; p < tabTable_.size(); ++p)
    if (tabTable_[p] == package) return int(p);
  return -1;
}

unsigned short CColorInfoDialog::packageOfSelectedTab() const {
  const int p = tabs_->currentIndex();
  return p >= 0 && std::size_t(p) < tabTable_.size() ? tabTable_[std::size_t(p)] : 0;
}

void CColorInfoDialog::showPage(int position) {
  if (QWidget* page = tabs_->page(position)) pageStack_->setCurrentWidget(page);
}

CPackageDialog* CColorInfoDialog::packageDialog(unsigned short package) const {
  return package < pages_.size() ? pages_[package] : nullptr;
}

void CColorInfoDialog::ReadMaskOrder() {
  ComPtr<IMaskInfoHeader> header;
  VEYRA_CHECK(design_->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), design_.Get());
  if (!header) return;
  unsigned short count = 0;
  unsigned short* order = nullptr;
  const HRESULT hr = header->GetSequenceInverse(&count, &order);
  if (FAILED(hr)) {
    CoTaskMemFree(order);
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { MakeException(hr, header.Get(), VEYRA_SOURCE_FILE, __LINE__); });
    return;
  }
  if (count != 0 && order) maskOrder_.assign(order, order + std::min(count, maskCount_));
  CoTaskMemFree(order);
}

void CColorInfoDialog::FillItemList(bool masks) {
  if (!design_) VEYRA_THROW(err::DesignNotOpen);
  if (masks) {
    ComPtr<IScrollContainerItem> first;
    for (unsigned short i = 0; i < maskCount_ && SUCCEEDED(list_->GetItem(0, first.ReleaseAndGetAddressOf())) && first;
         ++i)
      list_->DeleteItem(0);
    maskCount_ = GetMaskCount();
    ReadMaskOrder();
    for (unsigned short i = 0; i < maskCount_; ++i) {
      const auto at = std::find(maskOrder_.begin(), maskOrder_.end(), i);
      if (at == maskOrder_.end()) continue;
      if (ComPtr<IScrollContainerItem> row = rows::makeMaskRow(this, design_.Get(), int(at - maskOrder_.begin())))
        list_->AddItem(row.Get(), 1);
    }
  } else {
    currentColorway_ = reads::currentColorway(colorInfo_.Get());
    FillColorwayCombo();
    long n = 0;
    list_->GetNrOfItems(&n);
    for (long i = 0; i < n; ++i) list_->DeleteItem(0);
    for (unsigned short c = 0; c < colorwayCount_; ++c)
      if (ComPtr<IScrollContainerItem> row = rows::makeColorwayRow(this, design_.Get(), c)) {
        list_->AddItem(row.Get(), 1);
        row->SetDropable(1, 0);
      }
    rows::markCurrentColorway(list_, currentColorway_);
  }
  list_->ScrollToTop();
  updateListPane();
}

// The engraving view hides the colorway combo box; its list pane shows the mask rows, without
// which the masks' menu, name window and toggles could not be reached.
namespace {
// The list's sunken frame above and below its rows.
constexpr int kListFrame = 6;
}  // namespace

void CColorInfoDialog::updateListPane() {
  const bool lineBefore = !colorways_->isHidden();
  colorwayLabel_->setVisible(!maskList_);
  colorways_->setVisible(!maskList_);
  const bool show = !maskList_ || maskCount_ > 0;
  const bool shownBefore = !listPane_->isHidden();
  // Shown or hidden only on a change: a show makes the splitter share its sizes out again.
  if (show != shownBefore) listPane_->setVisible(show);
  // In the colorway view the line and the first row are the pane's least height, whatever the
  // splitter and the bar do; the mask rows of the engraving view keep the list's 10 pixels.
  const int row = list_->rowHeight() + kListFrame;
  listPane_->setMinimumHeight(show && !maskList_ ? listPane_->minimumSizeHint().height() + row : 10);
  const int h = splitter_->height();
  if (!show || h <= 0 || (shownBefore && (lineBefore || maskList_))) return;
  // Shown, or given the colorway line by the view switch, the pane shows the line whole above
  // the list's first row whole (in the colorway view), as far as the tab control keeps its 50:
  // the line took its height from the list, which was left a strip of 8 pixels below it.
  // The mask rows of the engraving view keep the list's 10 pixels.
  const int least = listPane_->minimumSizeHint().height() + (maskList_ ? 10 : list_->rowHeight() + kListFrame);
  const int now = splitter_->sizes().value(1);
  if (shownBefore && now >= least) return;  // a height the pane was given that holds its content stays
  // Shown again, the pane takes its share of the splitter (it would keep its least height).
  const int lower = std::min(std::max(shownBefore ? now : h * 3 / 8, least), std::max(h - 50, 0));
  splitter_->setSizes({h - lower, lower});
}

void CColorInfoDialog::scheduleMaskRows() {
  if (maskRowsPending_) return;
  maskRowsPending_ = true;
  QMetaObject::invokeMethod(
      this, [this] { remakeMaskRows(); }, Qt::QueuedConnection);
}

// Queued: a drop or a toggle of a row may have changed the masks, and the row is still on the
// stack. A toggle drag's rows stay until its release.
void CColorInfoDialog::remakeMaskRows() {
  if (toggleDragActive()) return;
  maskRowsPending_ = false;
  if (!design_ || !maskList_) return;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] { FillItemList(true); });
}

void CColorInfoDialog::FillColorwayCombo() {
  colorways_->clear();
  colorwayCount_ = reads::colorwayCount(colorInfo_.Get());
  for (unsigned short c = 0; c < colorwayCount_; ++c) colorways_->addItem(reads::colorwayName(colorInfo_.Get(), c));
  colorways_->setCurrentIndex(currentColorway_);
}

void CColorInfoDialog::InitDisplayControls() {
  _EDisplayMode mode{};
  VEYRA_CHECK(design_->GetDisplayMode(&mode), design_.Get());
  UpdateOpacityFromDesign();
  if (mode < 0 || mode > 6) return;
  displayModes_->setCurrentIndex(int(mode));
  opacityCheck_->setVisible(mode != DisplayMode_Overlay);
}

void CColorInfoDialog::RefreshColorwayItem(unsigned short colorway) {
  if (maskList_) return;
  rows::refreshColorwayRow(list_, colorway);
}

void CColorInfoDialog::RefreshAllColorwayItems() {
  for (unsigned short c = 0; c < colorwayCount_; ++c) RefreshColorwayItem(c);
}

void CColorInfoDialog::GetPattern(IPattern** out) const {
  if (!out) return;
  *out = design_.Get();
  if (*out) (*out)->AddRef();
}

}  // namespace veyra::colorinfo
