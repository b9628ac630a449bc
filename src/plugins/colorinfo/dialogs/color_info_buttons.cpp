// The buttons under the tabs and what the package pages and rows tell the window about them:
// the add dialog (6054), the current page's panels (6056, 6058), the buttons' states from the
// kind of item current on the page, and the mask rows' edit toggles and focus marks.
#include <QToolButton>

#include "add_dialog.h"
#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/mask_ctl.h"
#include "framework/interfaces/rollshelf_items.h"
#include "package_dialog.h"
#include "plugins/colorinfo/error_numbers.h"
#include "ui/controls/item_lists/list_ctrl.h"

namespace veyra::colorinfo {

namespace {

// The kinds a page reports for its current item.
constexpr int kNothing = 1, kPicture = 16, kTwoLevelScreen = 256, kShadedScreen = 4096;

}  // namespace

CAddDialog* CColorInfoDialog::addDialog() const { return addDialog_; }

// True only while package 0 is current, a colour info is attached and its current colorway reports
// no blotch. Without a colour info it answers false before any colorway is asked for. A failing
// GetBlotch throws out of this method and so out of prepareAddDialog.
bool CColorInfoDialog::blotchAllowed() const {
  if (currentPackage_ != 0 || !colorInfo_) return false;
  char blotch = 0;
  const ComPtr<IColorwayHeader> colorway = reads::currentColorwayOf(colorInfo_.Get());
  VEYRA_CHECK(colorway->GetBlotch(&blotch), colorway.Get());
  return !blotch;
}

// Both callers check addDialog_ first, as nothing here tests it for null. The mask mode, the
// blotch permission and the enabling are set before the page is refreshed, and the window is shown
// last.
void CColorInfoDialog::prepareAddDialog(bool enable) {
  addDialog_->SetEngravingMode(maskList_);
  addDialog_->SetBlotchAllowed(blotchAllowed());
  addDialog_->EnableControls(enable);
  addDialog_->RefreshCurrentPage();
  addDialog_->show();
  addDialog_->raise();
}

void CColorInfoDialog::OnAddButton() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    add_->setChecked(false);
    if (!addButtonActive_ || !design_) return;
    if (!addDialog_) {
      // Made at the first click and reused afterwards. addDialog_ is a QPointer, so it turns null
      // when the dialog is destroyed and the next click makes a new one.
      addDialog_ = new CAddDialog(this, maskList_, this);
      if (!addDialog_) VEYRA_THROW(err::WindowNotMade);
    }
    prepareAddDialog(true);
  });
}

void CColorInfoDialog::RefreshAddDialog() {
  // A hidden dialog must be skipped because prepareAddDialog ends with show(), which would open it
  // unasked. Nothing is lost: the next click on the add button runs the same preparation.
  if (!addDialog_ || !addDialog_->isVisible()) return;
  prepareAddDialog(controlsEnabled_);
}

// Picture and flag change together. The Qt button itself stays enabled and still sends its clicks;
// the flag is what OnButton6056 and OnButton6058 test before they open anything.
void CColorInfoDialog::setButtonState(QToolButton* button, bool* active, int picture, bool on) {
  setPicture(button, picture);
  *active = on;
}

// 0x6CA: the buttons of the engraving view follow the page's current item; the colorway view
// has 6056 alone. A window adding colour information has them all inactive.
void CColorInfoDialog::OnPageSelectionKind(int kind, unsigned short package) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // The buttons are shared by all pages, so a report from a page that is not current must not
    // change them.
    if (package != currentPackage_) return;
    if (maskList_) {
      // With kind 256, for example, 6058 gets picture 204 and turns inactive, while 6056 and 6061
      // get 11125 and 11124 and turn active.
      switch (kind) {
        case kPicture:
          setButtonState(button6058_, &button6058Active_, 11126, false);
          setButtonState(button6056_, &button6056Active_, 11125, true);
          setButtonState(button6061_, &button6061Active_, 205, false);
          break;
        case kShadedScreen:
          setButtonState(button6058_, &button6058Active_, 11126, true);
          setButtonState(button6056_, &button6056Active_, 11125, true);
          setButtonState(button6061_, &button6061Active_, 11124, true);
          break;
        case kTwoLevelScreen:
          setButtonState(button6058_, &button6058Active_, 204, false);
          setButtonState(button6056_, &button6056Active_, 11125, true);
          setButtonState(button6061_, &button6061Active_, 11124, true);
          break;
        case kNothing:
          setButtonState(button6058_, &button6058Active_, 204, false);
          setButtonState(button6056_, &button6056Active_, 203, false);
          setButtonState(button6061_, &button6061Active_, 205, false);
          break;
        // Another kind leaves the three buttons as they were, though the mode 1 step below still
        // applies.
        default: break;
      }
      // Runs after the switch so that it overrides whatever the kind has just set.
      if (dialogMode_ == 1) {
        setButtonState(button6058_, &button6058Active_, 204, false);
        setButtonState(button6056_, &button6056Active_, 203, false);
        setButtonState(button6061_, &button6061Active_, 205, false);
      }
    } else {
      // Kind 1 gives picture 221 and inactive; 16, 256 and 4096 give 220 and active; another kind
      // changes nothing.
      if (kind == kNothing)
        setButtonState(button6056_, &button6056Active_, 221, false);
      else if (kind == kPicture || kind == kTwoLevelScreen || kind == kShadedScreen)
        setButtonState(button6056_, &button6056Active_, 220, true);
      if (dialogMode_ == 1) setButtonState(button6056_, &button6056Active_, 221, false);
    }
  });
}

void CColorInfoDialog::OnButton6056() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (button6056Active_) {
      // The page is looked up at the click, so the panel belongs to the package current now; a
      // null page opens nothing.
      if (CPackageDialog* page = packageDialog(currentPackage_)) {
        if (maskList_)
          page->OpenPMDialog();
        else
          page->OpenMarkPanel();
      }
    }
    button6056_->setChecked(false);
  });
}

void CColorInfoDialog::OnButton6058() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (button6058Active_)
      if (CPackageDialog* page = packageDialog(currentPackage_)) page->OpenSpecialDialog();
    button6058_->setChecked(false);
  });
}

// The row of mask m stands at list position mask order[m]; none beyond the list.
ComPtr<IUnknown> CColorInfoDialog::maskRow(unsigned short mask) const {
  // With a mask order of 2, 0, 1, mask 0 is the row at list position 2. An unknown mask, a missing
  // list and a failing GetItem all give an empty pointer, which the callers take as no row to
  // update.
  if (mask >= maskOrder_.size() || !list_) return {};
  ComPtr<IScrollContainerItem> item;
  if (FAILED(list_->GetItem(maskOrder_[mask], item.ReleaseAndGetAddressOf()))) return {};
  return ComPtr<IUnknown>(item.Get());
}

void CColorInfoDialog::OnMaskEditToggle(unsigned short mask, long state) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // In the colorway view the same list holds colorway rows, so a mask's position would point at
    // an unrelated row.
    if (!maskList_) return;
    ComPtr<IMaskItem> row;
    if (const ComPtr<IUnknown> item = maskRow(mask); item && SUCCEEDED(queryInterface(item.Get(), &row)) && row)
      VEYRA_CHECK(row->SetEditState(state), row.Get());
  });
}

void CColorInfoDialog::OnMaskEditToggleDisabled(unsigned short mask, long disabled) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    ComPtr<IMaskItem> row;
    // There is no test of the view here; the query for IMaskItem is what passes over a row of
    // another kind.
    if (const ComPtr<IUnknown> item = maskRow(mask); item && SUCCEEDED(queryInterface(item.Get(), &row)) && row)
      VEYRA_CHECK(row->SetEditDisabled(disabled), row.Get());
  });
}

void CColorInfoDialog::SetMaskItemFocus(unsigned short mask) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    ComPtr<IMaskCtl> element;
    // Only this row is touched. Marks on other rows stay until ClearMaskItemFocus runs.
    if (const ComPtr<IUnknown> item = maskRow(mask); item && SUCCEEDED(queryInterface(item.Get(), &element)) && element)
      VEYRA_CHECK(element->put_Focus(1), element.Get());
  });
}

void CColorInfoDialog::ClearMaskItemFocus() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!maskList_) return;
    // The loop goes by maskCount_ while maskRow checks against the mask order, so a count larger
    // than the order only yields empty rows. A failing put_Focus throws and ends the loop, leaving
    // the later rows as they were.
    for (unsigned short m = 0; m < maskCount_; ++m) {
      ComPtr<IMaskCtl> element;
      if (const ComPtr<IUnknown> item = maskRow(m); item && SUCCEEDED(queryInterface(item.Get(), &element)) && element)
        VEYRA_CHECK(element->put_Focus(0), element.Get());
    }
  });
}

}  // namespace veyra::colorinfo
