// The lists' property page over real list controls: the last list's values shown, every list
// given the page's values, objects that are no list passed over.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "list_fixture.h"
#include "platform/com_object.h"
#include "ui/controls/item_lists/harrowgate_prop_page.h"

namespace veyra::controls::harrowgate::test {
namespace harrowgate_prop_page_test {
namespace {

// An interface unrelated to the lists, so the page meets a live object that has no list interface
// to give.
struct INotAList : IUnknown {
  VEYRA_INTERFACE(INotAList, IUnknown, "{5B0D6E1A-2C47-4F83-9A61-3E8D2B7C4F19}")
};
class CNotAList : public ComObject<CNotAList, INotAList> {};

long propertyOf(CHarrowgateCtrl* list, HRESULT (IHarrowgateCtrl::*get)(long*)) {
  // Neither 0 nor 1, so a getter that writes nothing fails the comparison.
  long v = -1;
  (static_cast<IHarrowgateCtrl*>(list)->*get)(&v);
  return v;
}

TEST(HarrowgatePropPage, ShowsTheLastListAndWritesIntoEveryList) {
  ListFixture first, second;
  first.list->put_Frame3D(0);
  // The lists differ in MultiSelect, which shows whose value the page takes. Frame3D is off in
  // both, so that one click has to switch it on in both.
  first.list->put_MultiSelect(1);
  second.list->put_Frame3D(0);
  second.list->put_MultiSelect(0);
  second.list->put_DragDrop(1);
  const ComPtr<INotAList> other = makeComObject<CNotAList>();
  CHarrowgatePropPage page(
      {static_cast<IHarrowgateCtrl*>(first.list), other.Get(), static_cast<IHarrowgateCtrl*>(second.list), nullptr});
  EXPECT_EQ(page.windowTitle(), QStringLiteral("Styles"));
  // In a Qt button text a single & marks the shortcut letter, and && shows one ampersand.
  EXPECT_EQ(page.box(CHarrowgatePropPage::DragDropId)->text(), QStringLiteral("&Drag && Drop"));
  EXPECT_FALSE(page.box(CHarrowgatePropPage::Frame3DId)->isChecked());
  EXPECT_FALSE(page.box(CHarrowgatePropPage::MultiSelectId)->isChecked()) << "the second list's value";
  EXPECT_TRUE(page.box(CHarrowgatePropPage::DragDropId)->isChecked());
  EXPECT_FALSE(page.applyButton()->isEnabled());

  page.box(CHarrowgatePropPage::Frame3DId)->click();
  EXPECT_EQ(page.value(CHarrowgatePropPage::Frame3DId), 1);
  EXPECT_TRUE(page.applyButton()->isEnabled());
  page.applyButton()->click();
  EXPECT_FALSE(page.dirty());
  for (CHarrowgateCtrl* list : {first.list, second.list}) {
    EXPECT_EQ(propertyOf(list, &IHarrowgateCtrl::get_Frame3D), 1);
    EXPECT_EQ(propertyOf(list, &IHarrowgateCtrl::get_DragDrop), 1);
    // The first list had 1 here and the box was never clicked: Apply writes all three values into
    // each list, not just the changed one.
    EXPECT_EQ(propertyOf(list, &IHarrowgateCtrl::get_MultiSelect), 0);
  }
  // Cancel writes nothing.
  page.box(CHarrowgatePropPage::DragDropId)->click();
  // The click has cleared the box, but rejecting the page leaves the list at the 1 applied before.
  page.reject();
  EXPECT_EQ(propertyOf(first.list, &IHarrowgateCtrl::get_DragDrop), 1);
}

}  // namespace
}  // namespace harrowgate_prop_page_test
}  // namespace veyra::controls::harrowgate::test
