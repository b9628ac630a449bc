// The model row on a real design: the strip's columns against the shade table, the picture's
// plain strip, the mask thumbnail's sampling of the overview, a rename in the design followed
// without the owner, the sinks removed once by the release, the drag record and drops passed on.
#include <QTemporaryDir>

#include "design_rows_fixture.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/mask_overview.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/screen_info.h"
#include "funclib/design_utils/display_colours.h"
#include "platform/memory.h"
#include "testsupport/test_design.h"
#include "ui/items/rows/item_factories.h"
#include "ui/items/rows/model_item.h"

namespace veyra::items::test {
namespace model_item_test {
namespace {

TEST(ModelRowRules, StripColumnsAndThumbnailSampling) {
  // The index is x * (n - 1) / 86 in whole numbers: 85 * 254 / 86 = 251, so the last column stops
  // short of the last shade, 254.
  EXPECT_EQ(stripColourIndex(85, 255), 251);
  EXPECT_EQ(stripColourIndex(0, 255), 0);
  // With one shade or none the index stays 0, whatever the column.
  EXPECT_EQ(stripColourIndex(85, 1), 0);
  EXPECT_EQ(stripColourIndex(40, 0), 0);
  EXPECT_EQ(thumbnailSource(0), 0);
  // The 28 thumbnail pixels are spread over overview positions 0 to 58 by i * 58 / 27, rounded
  // down: 1 gives 2, and 27 lands exactly on 58.
  EXPECT_EQ(thumbnailSource(1), 2);
  EXPECT_EQ(thumbnailSource(27), 58);
}

class ModelRows : public DesignRowsTest {
 protected:
  ModelRows() : DesignRowsTest("models.vey") {}
  CModelItem* make(short model, bool mask = false, int package = 0) {
    // The 9 is the owner's value, which comes back as ownerValue in the drag record.
    return adopt<CModelItem>(CreateModelItem(40, &dialog, 9, package, design.Get(), mask, model, 0), 40);
  }
  // Finds out by trying: AddObserver is taken to fail for a sink that is already there. If it
  // succeeds, the sink was absent and is removed again, so the probe leaves the registrations as
  // they were.
  bool registered(IUnknown* watched, CModelItem* row) {
    ComPtr<IObserving> o;
    queryInterface(watched, o.ReleaseAndGetAddressOf());
    // The cast goes through CItem so that the probe offers the sink pointer of that base; another
    // base's pointer could count as a different observer.
    auto* sink = static_cast<IObserverSink*>(static_cast<CItem*>(row));
    if (FAILED(o->AddObserver(sink))) return true;
    o->RemoveObserver(sink);
    return false;
  }
};

TEST_F(ModelRows, AScreensStripTakesColumnXFromItsShades) {
  CModelItem* row = make(1);
  int n = 0;
  unsigned int* table = nullptr;
  GetRGBArrayFromScreenNr(design.Get(), 1, 0, &n, &table);
  // With a single shade every column would take entry 0 and the comparison below would show
  // nothing about the spread.
  ASSERT_GT(n, 1);
  const QImage& strip = row->picture();
  ASSERT_EQ(strip.size(), QSize(86, 28));
  // Compared along the bottom pixel row. With 255 shades, for example, column 43 takes entry 43 *
  // 254 / 86 = 127.
  for (int x = 0; x < 86; ++x) EXPECT_EQ(strip.pixelColor(x, 27), controls::qcolor(table[x * (n - 1) / 86])) << x;
  CoTaskMemFree(table);
  QString name, shown;
  ComPtr<IScreenInfo> screens;
  design->GetScreenInfo(screens.ReleaseAndGetAddressOf());
  screens->GetName(1, &name);
  row->GetModelName(&shown);
  EXPECT_EQ(shown, name);
  // Renamed in the design: the row follows by itself.
  ASSERT_EQ(screens->SetName(1, QStringLiteral("Indigo")), S_OK);
  row->GetModelName(&shown);
  EXPECT_EQ(shown, QStringLiteral("Indigo"));
}

TEST_F(ModelRows, ThePictureIsAPlainStripWithItsName) {
  // Model number -1 stands for the picture itself, so the name expected below is the container's
  // picture name.
  CModelItem* row = make(-1);
  const QImage& strip = row->picture();
  EXPECT_EQ(strip.pixelColor(1, 27), controls::qcolor(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(strip.pixelColor(84, 27), controls::qcolor(GetSysColor(COLOR_BTNFACE)));
  ComPtr<IImageModelContainer> c;
  design->GetImageModelContainer(0, c.ReleaseAndGetAddressOf());
  QString picture, shown;
  c->GetPictureName(&picture);
  row->GetModelName(&shown);
  EXPECT_EQ(shown, picture);
}

TEST_F(ModelRows, AMasksThumbnailSamplesItsOverview) {
  CModelItem* row = make(0, true);
  ComPtr<IMaskInfo> masks;
  design->GetMaskInfo(masks.ReleaseAndGetAddressOf());
  std::vector<unsigned char> overview(kMaskOverviewBytes);
  ASSERT_EQ(masks->GetMaskOverview(0, overview.data()), S_OK);
  const QImage& thumb = row->picture();
  ASSERT_EQ(thumb.size(), QSize(28, 28));
  // Steps of 3 from 0 reach 27, so both edges of the thumbnail are among the pixels checked.
  for (int i = 0; i < 28; i += 3)
    for (int j = 0; j < 28; j += 3) {
      // The overview is read as rows of 59 bytes and inverted, 255 becoming black. The row must be
      // rounded down before it is multiplied by 59: i = 3 gives row 6, offset 354, and j = 27 adds
      // 58, byte 412.
      const int v = 255 - overview[size_t((i * 58 / 27) * 59 + j * 58 / 27)];
      EXPECT_EQ(thumb.pixelColor(j, i), QColor(v, v, v)) << i << ' ' << j;
    }
}

TEST_F(ModelRows, TheReleaseRemovesBothSinksOnceAndTheDragCarriesTheModel) {
  CModelItem* row = make(1);
  ComPtr<IColorInfo> info;
  design->GetColorInfo(info.ReleaseAndGetAddressOf());
  EXPECT_TRUE(registered(design.Get(), row));
  EXPECT_TRUE(registered(info.Get(), row));
  show();
  press(row, {20, 10});
  // Moving 20 pixels with the button held starts the drag; the fixture's runner has filled caught
  // by the time this returns.
  moveHeld(row, {20, 30});
  const QByteArray b = caught.payloads.value(drag::mimeType(drag::kModelItem));
  // Checked first because the copy below reads a whole record from these bytes.
  ASSERT_EQ(b.size(), qsizetype(sizeof(drag::ModelItemRecord)));
  drag::ModelItemRecord r;
  std::memcpy(&r, b.constData(), sizeof r);
  EXPECT_EQ(r.kind, drag::ItemKind_Model);
  EXPECT_EQ(r.ownerValue, 9u);
  EXPECT_EQ(r.modelNumber, 1);
  EXPECT_EQ(r.mask, 0);
  EXPECT_TRUE(drag::isObject(design.Get(), r.design));
  // A model dropped on it goes to the owner as one record.
  std::unique_ptr<QMimeData> data(recordData(drag::kModelItem, r));
  row->enterDrag(data.get(), {20, 10}, Qt::LeftButton, {});
  // The record is the row's own, yet it is passed on; the host is given as the drag's source.
  row->drop(data.get(), &host, {20, 10}, {});
  EXPECT_EQ(dialog.of(1658).size(), 1);
  row->ReleaseAllComPointer();
  // The probe needs the row alive: the release takes away its registrations, not the object.
  EXPECT_FALSE(registered(design.Get(), row));
  EXPECT_FALSE(registered(info.Get(), row));
  row->ReleaseAllComPointer();  // a second release removes nothing more
  EXPECT_FALSE(registered(design.Get(), row));
}

}  // namespace
}  // namespace model_item_test
}  // namespace veyra::items::test
