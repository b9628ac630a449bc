// The density information over a full design of the real pattern through the real pipeline of
// its view: the rows at one position against the models' own pixels, averaged under a shape
// cursor's mask, the dot-size headers, the window's rows kept in place, and its "------".
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <map>

#include "app/shell/childframes/design_window_view.h"
#include "app/shell/dialogs/density_info.h"
#include "app/shell/dialogs/density_info_dialog.h"
#include "framework/interfaces/area.h"
#include "framework/interfaces/image_model.h"
#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/render_pipeline.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "testsupport/test_design.h"

namespace density_info_test {

using namespace veyra;
using namespace veyra::app::shelldialogs;

namespace {

// The expected widths are the differences of the truncated column edges width * i / n. For 10 over
// 4 the edges are 0, 2, 5, 7 and 10, which gives 2, 3, 2, 3; so the widths sum to the full width
// and no pixel is left over at the right.
TEST(DensityInfo, ColumnsSpreadOverTheWidthWithoutARemainder) {
  const struct {
    int width, n;
    std::vector<int> widths;
  } cases[] = {{200, 3, {66, 67, 67}}, {10, 4, {2, 3, 2, 3}}, {0, 3, {0, 0, 0}}, {100, 1, {100}}};
  for (const auto& c : cases) {
    std::vector<int> got;
    for (int i = 0; i < c.n; ++i) got.push_back(spreadColumn(c.width, c.n, i));
    EXPECT_EQ(got, c.widths) << c.width << "/" << c.n;
  }
  // The loop above never calls with n = 0, so the empty list is asked for here: the answer has to
  // be 0, not a division by zero.
  EXPECT_EQ(spreadColumn(100, 0, 0), 0);
}

// Holds one 48 x 32 design, the view on it and the interfaces the tests read both sides through:
// rowsAt asks the code under test, while pixel and screenModels go straight to the models for the
// expected values.
class DensityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::prepareDesignProcess(); }
  // The view is made on the finished design and sized before its pipeline is fetched. A failed
  // ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    design = test::buildDesign(dir.filePath(QStringLiteral("d.ziz")), {.width = 48, .height = 32});
    view = std::make_unique<app::DesignView>(design.Get());
    view->resize(300, 200);
    ASSERT_EQ(view->GetRenderPipeline(pipeline.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(pipeline);
    design->GetScreenInfo(screens.ReleaseAndGetAddressOf());
    design->GetImageModelContainer(0, container.ReleaseAndGetAddressOf());
  }
  // The view was built on the plain design pointer, so it goes first; the interfaces fetched from
  // the view and the design are given back before the design is closed and destroyed.
  void TearDown() override {
    view.reset();
    pipeline.Reset();
    screens.Reset();
    container.Reset();
    design->CloseFile(0);
    design->Destroy();
  }

  // The model's pixel as the model itself answers, a 12-bit one on the 8-bit scale.
  unsigned int pixel(short model, int x, int y) const {
    ComPtr<IImageModel> m;
    container->GetImageModel(m.ReleaseAndGetAddressOf(), static_cast<unsigned short>(model));
    unsigned int v = 0;
    int bytes = 1;
    m->GetColorFromPosition(x, y, &v);
    m->GetBytesPerPixel(&bytes);
    // Dropping four bits brings 0 to 4095 onto 0 to 255, as 4095 >> 4 = 255. The cap matters just
    // for stored values from 4096 on, where 4096 >> 4 would be 256.
    return bytes == 2 ? std::min(v >> 4, 255u) : v & 0xFF;
  }
  // Every screen with a model in package 0: its name and model.
  std::map<QString, short> screenModels() const {
    std::map<QString, short> out;
    for (unsigned short s = 1; s < 64; ++s) {
      // Preset to -1, so a screen whose position is not filled in is skipped like one without a
      // model in the package.
      short pos = -1;
      QString name;
      if (FAILED(screens->GetImageModelPosition(s, 0, &pos)) || pos < 0) continue;
      screens->GetName(s, &name);
      out[name] = pos;
    }
    return out;
  }
  // Without a cursor the query is for the single position. The rows are keyed by screen name, so
  // of two rows with one name the later would replace the earlier.
  std::map<QString, DensityRow> rowsAt(int x, int y, IArea* cursor = nullptr) {
    DensityQuery q;
    q.design = design.Get();
    q.pipeline = pipeline.Get();
    q.x = x;
    q.y = y;
    q.cursor = cursor;
    std::map<QString, DensityRow> rows;
    for (const DensityRow& r : readDensity(q).rows) rows[r.name] = r;
    return rows;
  }

  // Declared first and therefore destroyed last: the design's file lies in this directory, so the
  // directory has to outlive the design reference.
  QTemporaryDir dir;
  ComPtr<IPattern> design;
  std::unique_ptr<app::DesignView> view;
  ComPtr<IRenderPipeline> pipeline;
  ComPtr<IScreenInfo> screens;
  ComPtr<IImageModelContainer> container;
};

TEST_F(DensityTest, AtOnePositionEachShownScreenReadsItsModelsPixel) {
  const auto models = screenModels();
  ASSERT_FALSE(models.empty());
  for (const QPoint at : {QPoint(3, 4), QPoint(40, 30), QPoint(48 + 3, 4)}) {  // the last one repeat on
    const auto rows = rowsAt(at.x(), at.y());
    for (const auto& [name, model] : models) {
      ASSERT_TRUE(rows.count(name)) << name.toStdString();
      // The design is 48 wide, so 51 % 48 = 3 and the third position has to read the same pixel as
      // the first. Only x is folded, because each y used lies below the height of 32.
      const unsigned int v = pixel(model, at.x() % 48, at.y());
      // The coverage is the share of 255 with one decimal: a pixel of 128 reads "50.2 %", and its
      // value column "128".
      EXPECT_EQ(rows.at(name).coverage, QString::asprintf("%3.1f %%", v * 100 / 255.0)) << name.toStdString();
      EXPECT_EQ(rows.at(name).value, QString::asprintf("%3d", int(v))) << name.toStdString();
    }
  }
}

TEST_F(DensityTest, UnderAShapeCursorTheMaskedPixelsAreAveraged) {
  const auto models = screenModels();
  ASSERT_FALSE(models.empty());
  // A 4 x 3 cursor whose mask takes the first column and the last pixel; it starts
  // (4 − 1) div 2 = 1 column and (3 − 1) div 2 = 1 row before the position.
  ComPtr<IVeyraCreate> make = createInstance<IVeyraCreate>(CLSID_Area);
  ASSERT_TRUE(make);
  _AreaCreateInfo info{4, 3, 1};
  ASSERT_EQ(make->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), S_OK);
  ComPtr<IArea> area;
  ASSERT_EQ(make.As(area.ReleaseAndGetAddressOf()), S_OK);
  void* raw = nullptr;
  ASSERT_EQ(area->GetRawBufferPointer(&raw), S_OK);
  // The buffer runs column by column, pixel (column, row) at column * 3 + row. Index 11 is thus
  // column 3, row 2, which lies at (x + 2, y + 1) in the design once the cursor's start at (x - 1,
  // y - 1) is added.
  auto* mask = static_cast<unsigned char*>(raw);
  std::fill_n(mask, 12, 0);                      // a new area's pixels are not cleared
  mask[0] = mask[1] = mask[2] = mask[11] = 255;  // column 0 (three rows), column 3 row 2
  area->ReleaseRawBuffer();
  const int x = 10, y = 8;
  const auto rows = rowsAt(x, y, area.Get());
  for (const auto& [name, model] : models) {
    unsigned int sum = 0;
    for (const QPoint p : {QPoint(x - 1, y - 1), QPoint(x - 1, y), QPoint(x - 1, y + 1), QPoint(x + 2, y + 1)})
      sum += pixel(model, p.x(), p.y());
    // The mean is kept in whole hundredths, truncated. Pixels 10, 20, 30 and 41 sum to 101 and
    // give 2525: the coverage is 2525 / 255 = "9.9 %", and the value is cut from 25.25 to 25.
    const unsigned int value = 100 * sum / 4;
    EXPECT_EQ(rows.at(name).coverage, QString::asprintf("%3.1f %%", value / 255.0)) << name.toStdString();
    EXPECT_EQ(rows.at(name).value, QString::asprintf("%3d", int(value * 0.01))) << name.toStdString();
  }
}

TEST_F(DensityTest, TheWindowKeepsItsRowsAndTellsWhenTheCursorLeft) {
  CDensityInfoDlg dialog(nullptr);
  dialog.show();
  // UpdateInfo takes no position, so the position has to be set before it is called.
  dialog.SetPositionX(QStringLiteral("X: 3 pixel"), 3);
  dialog.SetPositionY(QStringLiteral("Y: 4 pixel"), 4);
  dialog.UpdateInfo(design.Get(), pipeline.Get());
  const int rows = dialog.list()->topLevelItemCount();
  ASSERT_EQ(rows, int(screenModels().size()) + 1) << "every screen and the picture";
  // The item's address is kept to tell an update in place from a rebuilt list, which the row count
  // alone could not show.
  QTreeWidgetItem* first = dialog.list()->topLevelItem(0);
  dialog.SetPositionX(QStringLiteral("X: 40 pixel"), 40);
  dialog.UpdateInfo(design.Get(), pipeline.Get());
  EXPECT_EQ(dialog.list()->topLevelItem(0), first) << "the same count is written in place";
  EXPECT_EQ(dialog.list()->headerItem()->text(2), QStringLiteral("Value"));

  // The headers depend on the design's display mode, and the window takes the change up at its
  // next UpdateInfo.
  ASSERT_EQ(design->SetDisplayMode(DisplayMode_Dotsize, 0), S_OK);
  dialog.UpdateInfo(design.Get(), pipeline.Get());
  EXPECT_EQ(dialog.list()->headerItem()->text(1), QStringLiteral("Dot  %"));
  EXPECT_EQ(dialog.list()->headerItem()->text(2), QStringLiteral("Dot mm"));
  EXPECT_EQ(dialog.list()->headerItem()->text(0), QStringLiteral("Colour"));

  dialog.ShowNoData(QStringLiteral("------"));
  ASSERT_EQ(dialog.list()->topLevelItemCount(), 1);
  EXPECT_EQ(dialog.list()->topLevelItem(0)->text(0), QStringLiteral("------"));
  // The single "------" row is still in the list at this point; had the hidden window read the
  // design, the full set of rows would have come back.
  dialog.hide();
  dialog.UpdateInfo(design.Get(), pipeline.Get());
  EXPECT_EQ(dialog.list()->topLevelItemCount(), 1) << "a hidden window reads nothing";
}

}  // namespace

}  // namespace density_info_test
