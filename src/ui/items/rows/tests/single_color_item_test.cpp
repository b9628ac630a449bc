// The single colour row: a measurement of the SF600 simulator through the real front end, the
// click's selection, the selection frame, the drag record and the interfaces it answers.
#include <QPainter>

#include "framework/interfaces/single_color_item.h"
#include "framework/interfaces/spectro_photometer.h"
#include "item_fixture.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/spectro_front_end.h"
#include "testsupport/test_design.h"
#include "ui/items/rows/item_factories.h"
#include "ui/items/rows/single_color_item.h"

namespace veyra::items::test {
namespace single_color_item_test {
namespace {

class SingleColourRow : public ::testing::Test, public ItemFixture {
 protected:
  static void SetUpTestSuite() {
    veyra::test::prepareDesignProcess();
    ASSERT_TRUE(veyra::test::prepareSpectroFolders(ROLLSHELF_DRIVER_DIR));
    // The instrument's type and port live in the settings store.
    ComPtr<IGeneralSettings> store;
    DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(store);
  }
  void TearDown() override { DllReleaseLumetra(); }
  CSingleColorItem* make() {
    auto* row = dynamic_cast<CSingleColorItem*>(CreateSingleColorItem(25, &dialog, 0));
    list->adopt(row, QRect(0, 0, 200, 25));
    return row;
  }
};

TEST_F(SingleColourRow, AMeasurementChangesTheColourShownAtTheNextRepaint) {
  veyra::test::Sf600Simulator sim;
  const ComPtr<ISpectroPhotoMeter> spectro = veyra::test::calibratedFrontEnd(sim);
  ASSERT_TRUE(spectro);
  DllSetLumetra(spectro.Get());
  CSingleColorItem* row = make();
  // The owner registers the row where measurements arrive.
  ComPtr<IObserving> observing;
  ASSERT_EQ(queryInterface(spectro.Get(), observing.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(observing->AddObserver(static_cast<IObserverSink*>(row)), S_OK);
  show();
  veyra::test::measure(sim, spectro.Get(), 40.0f);
  float measured[3] = {};
  spectro->GetXYZColor(measured);
  double x = 0, y = 0, z = 0;
  row->GetColorXYZ(&x, &y, &z);
  EXPECT_FLOAT_EQ(float(y), measured[1]);
  EXPECT_NEAR(y, 40.0, 0.5);
  const QImage shown = row->grab().toImage();
  EXPECT_EQ(shown.pixelColor(row->swatchRect().center()), controls::qcolor(row->swatchColour()));
  observing->RemoveObserver(static_cast<IObserverSink*>(row));
  row->ReleaseAllComPointer();
  row->KillItem();
}

TEST_F(SingleColourRow, AClickSelectsOnlyASelectableRowAndTheFrameFollowsItsFlag) {
  CSingleColorItem* row = make();
  row->SetColorXYZ(20, 20, 20);
  show();
  press(row, {100, 12});
  release(row, {100, 12});
  long selected = 1;
  row->GetSelected(&selected);
  EXPECT_EQ(selected, 0);
  EXPECT_TRUE(dialog.of(single_colour_msg::LeftPress).isEmpty());
  row->SetSelectionMode(0, 1);
  press(row, {100, 12});
  release(row, {100, 12});
  row->GetSelected(&selected);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(dialog.of(single_colour_msg::LeftPress), QStringList{"1579 1 0"});
  press(row, {100, 12}, Qt::RightButton);
  EXPECT_EQ(dialog.of(single_colour_msg::RightPress), QStringList{"1580 1 0"});
  // The frame only with its flag; selecting without notify sends nothing to the list.
  const QColor framed = row->grab().toImage().pixelColor(2, 2);
  row->SetSelectionMode(1, 1);
  row->SetSelected(1, 0);
  EXPECT_TRUE(list->of(1474).isEmpty());
  EXPECT_EQ(row->grab().toImage().pixelColor(2, 2), QColor(Qt::black));
  EXPECT_NE(framed, QColor(Qt::black));
  row->SetSelected(0, 1);
  EXPECT_EQ(list->of(1474), QStringList{"1474 1 0"});
  // The drag record names the list and the row, not the colour.
  press(row, {30, 2});
  moveHeld(row, {30, 22});
  const QByteArray b = caught.payloads.value(drag::mimeType(drag::kSingleColorItem));
  ASSERT_EQ(b.size(), qsizetype(sizeof(drag::SingleColorItemRecord)));
  drag::SingleColorItemRecord r;
  std::memcpy(&r, b.constData(), sizeof r);
  EXPECT_EQ(r.kind, drag::ItemKind_SingleColor);
  EXPECT_EQ(r.itemId, 1u);
  EXPECT_EQ(r.list, drag::objectId(static_cast<ICustomHarrowgateCtrl*>(list)));
  // Interfaces: its own and the row base's, nothing else.
  void* p = nullptr;
  EXPECT_EQ(row->QueryInterface(iid_of<ISingleColorItem>(), &p), S_OK);
  EXPECT_EQ(row->QueryInterface(iid_of<IScrollContainerItem>(), &p), S_OK);
  EXPECT_EQ(row->QueryInterface(iid_of<ISpectroPhotoMeter>(), &p), E_NOINTERFACE);
  row->ReleaseAllComPointer();
  row->KillItem();
}

}  // namespace
}  // namespace single_color_item_test
}  // namespace veyra::items::test
