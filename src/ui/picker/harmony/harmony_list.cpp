// The harmony dialog's list: one colouring-modification row per marker, its first colour
// the wheel's under the marker, the selected row marked.
#include <QCheckBox>
#include <QWidget>

#include "framework/handler_catch.h"
#include "framework/interfaces/coloring_modify_item.h"
#include "framework/interfaces/harrowgate_ctrl.h"
#include "harmony_dlg.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/item_lists/list_ctrl.h"
#include "ui/items/rows/item_factories.h"

namespace veyra::picker::harmony {

namespace {

constexpr unsigned int kItemHeight = 100;
constexpr unsigned int kItemArgument = 34;

}  // namespace

// Creates the list as a child of the dialog and keeps its interface in list_, which the other row
// methods go through. It must run before fillList().
QWidget* CHarmonyDlg::makeList() {
  VEYRA_CHECK(controls::createControl(CLSID_HarrowgateCtrl, this, iid_of<ICustomHarrowgateCtrl>(),
                                      reinterpret_cast<void**>(&list_)),
              nullptr);
  ComPtr<IHarrowgateCtrl> properties;
  VEYRA_CHECK(queryInterface(list_, &properties), list_);
  VEYRA_CHECK(properties->put_DragDrop(0), properties.Get());
  // The interface pointer is also the widget: the cast relies on the control created above being a
  // CHarrowgateCtrl.
  auto* widget = static_cast<controls::harrowgate::CHarrowgateCtrl*>(list_);
  widget->setObjectName(QString::number(kListId));
  widget->setMinimumWidth(220);
  // Clicks carry a row number from 1, while selectItem() counts from 0. Numbers outside 1..count_
  // are ignored.
  widget->itemClicked().connect([this](unsigned n) {
    VEYRA_HANDLER_TRY
    if (n < 1 || int(n) > count_) return;
    selectItem(int(n) - 1);
    if (atOnce_->isChecked()) handOn();
    VEYRA_HANDLER_CATCH
  });
  return widget;
}

IColoringModifyItem* CHarmonyDlg::rowAt(int i) const {
  IScrollContainerItem* row = nullptr;
  if (!list_ || FAILED(list_->GetItem(unsigned(i), &row)) || !row) return nullptr;
  IColoringModifyItem* colours = nullptr;
  VEYRA_CHECK(queryInterface(row, &colours), row);
  return colours;
}

// Adds count_ rows without removing old ones, so an existing set must be cleared first. The rows
// start black and get their colours when drawMarkers() next runs.
void CHarmonyDlg::fillList() {
  float black[3] = {0, 0, 0};
  for (int i = 1; i <= count_; ++i) {
    IScrollContainerItem* row = items::CreateColoringModifyItem(kItemArgument, this, black, black, black,
                                                                QString::number(i), 0, nullptr, 0, 0, 1);
    VEYRA_CHECK(list_->AddItem(row, 0), list_);
    IColoringModifyItem* colours = nullptr;
    VEYRA_CHECK(queryInterface(row, &colours), row);
    VEYRA_CHECK(colours->EnableShadingText(0), colours);
  }
  selectItem(selected_);
}

void CHarmonyDlg::clearList() {
  if (!list_) return;
  // Deletes at index 0 each time because the remaining rows move up. count_ must still be the
  // number of rows that were added.
  for (int i = 0; i < count_; ++i) VEYRA_CHECK(list_->DeleteItem(0), list_);
}

// Unmarks all rows before marking one, so a single row is highlighted. The index is stored
// unchecked; callers pass 0..count_ - 1.
void CHarmonyDlg::selectItem(int index) {
  for (int i = 0; i < count_; ++i)
    if (IColoringModifyItem* colours = rowAt(i)) VEYRA_CHECK(colours->SetHighlighted(0), colours);
  if (IColoringModifyItem* colours = rowAt(index)) VEYRA_CHECK(colours->SetHighlighted(1), colours);
  selected_ = index;
}

// A missing row gives XYZ 0, 0, 0, the same as black.
Xyz CHarmonyDlg::itemColour(int i) const {
  Xyz xyz{};
  if (IColoringModifyItem* colours = rowAt(i)) VEYRA_CHECK(colours->GetColorA(&xyz[0], &xyz[1], &xyz[2]), colours);
  return xyz;
}

void CHarmonyDlg::setItemColour(int i, const Xyz& xyz) {
  if (IColoringModifyItem* colours = rowAt(i)) VEYRA_CHECK(colours->SetColorA(xyz[0], xyz[1], xyz[2]), colours);
}

// Copies colour A, which follows the markers, into colour B of the same row. Redraws write only A,
// so B holds the kept colour while the wheel is turned further.
void CHarmonyDlg::copyFirstToThird() {
  for (int i = 0; i < count_; ++i) {
    const Xyz xyz = itemColour(i);
    if (IColoringModifyItem* colours = rowAt(i)) VEYRA_CHECK(colours->SetColorB(xyz[0], xyz[1], xyz[2]), colours);
  }
}

}  // namespace veyra::picker::harmony
