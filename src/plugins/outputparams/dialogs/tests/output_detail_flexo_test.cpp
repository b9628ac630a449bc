// Power and engraving depth of the output detail page against the real flexo material store
// (SQLite, or PostgreSQL on a server run), its material imported from an exchange file.
#include <QFile>
#include <cmath>

#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/flexo_material_store.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "output_detail_fixture.h"
#include "testsupport/system_database.h"
#include "ui/controls/speed_field/velmora_ctrl.h"
#include "ui/controls/unit_edit/ravelby_ctrl.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"

namespace output_detail_flexo_test {

using namespace veyra::outputparams;
using namespace veyra::outputparams::test;

namespace {

// One curve at 10 m/s, 640 mm and 10 pixels a mm: the depth in µm of each of the 4096 power
// steps, 0.5 mm at full power.
QByteArray exchangeFile() {
  // Spreads 0 to 500 µm evenly over steps 0 to 4095 and rounds to whole µm: step 0 gives 0, step
  // 2048 gives 250.06 and so 250, step 4095 gives 500. The straight line lets the tests work out
  // power from depth by simple proportion.
  QStringList values;
  for (int i = 0; i < 4096; ++i) values << QString::number(std::lround(i * 500.0 / 4095));
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<FLEXO>\n<flexo_version>35040</flexo_version>\n"
             "<weftorane_version>3600</weftorane_version>\n<Material Name='Photopolymer'>\n"
             "<default_thickness>1.140000</default_thickness>\n<Curve ID='1'>\n<max_depth>0.500000</max_depth>\n"
             "<speed>10.000000</speed>\n<circumference>640.000000</circumference>\n<resX>10.000000</resX>\n"
             "<nr_of_curve_values>4096</nr_of_curve_values>\n<curve_values>%1</curve_values>\n</Curve>\n"
             "</Material>\n</FLEXO>\n")
      .arg(values.join(u','))
      .toUtf8();
}

// Adds a material store with two materials to the base fixture: Photopolymer with one curve, and
// Bare with none. The calibrator is registered globally before a test opens the page.
class OutputDetailFlexoTest : public OutputDetailTest {
 protected:
  void SetUp() override {
    QString why;
    // Without a usable database the tests are skipped, not failed. TearDown still runs after a
    // skip, with the base SetUp never called, so it has to cope with pointers that are still null.
    if (!veyra::test::SystemDatabase::available(&why)) GTEST_SKIP() << why.toStdString();
    OutputDetailTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone. Without this check the
    // setup would go on with a missing design or manager.
    if (HasFatalFailure()) return;
    recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
    ASSERT_TRUE(recSet);
    ASSERT_EQ(recSet->SetConnection(db.create(QStringLiteral("outputdetail"))), S_OK);
    calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
    ASSERT_TRUE(calibrator);
    // The same object seen through another interface: materials fills the store that calibrator is
    // later registered with.
    materials = calibrator.As<IDovovIdazurator>();
    ASSERT_TRUE(materials);
    const QString file = dir.filePath(QStringLiteral("materials.xml"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(exchangeFile());
    // Closing writes out what QFile still buffers. The import opens the file by its name and would
    // otherwise find it short or empty.
    out.close();
    const QString name = QStringLiteral("Photopolymer");
    ASSERT_EQ(materials->ImportFlexoXML(name, name, file), S_OK);
    ASSERT_EQ(materials->AddMaterial(QStringLiteral("Bare"), 0.8), S_OK);  // no curve at all
    DllSetCalibrator(calibrator.Get());
  }
  void TearDown() override {
    // The page goes before the calibrator is released, and the base TearDown comes last because it
    // takes away the design and the module manager. The base resets the page again, which does
    // nothing on an empty pointer.
    page.reset();
    DllReleaseCalibrator();
    materials = nullptr;
    calibrator = nullptr;
    OutputDetailTest::TearDown();
  }
  // A sleeve on plate of that material on the finite device, at the curve's speed.
  void openOnPlate(const QString& material) {
    // Speed 10, the default circumference of 640 and the default resolution of 10 are the very
    // conditions of the imported curve, so its depths apply without conversion. The relief of 0.6
    // mm lies above the curve's 0.5 mm on purpose, which leaves room for a depth the material
    // cannot reach. An empty name stands for the default material.
    Stored v;
    v.type = TypeOfOutputDevice_NoneEndless;
    v.repeatWidth = 100, v.repeatHeight = 50, v.speed = 10;
    v.medium = PrintMedium_SleeveOnPlate, v.engraving = EngravingMode_Analog, v.material = material;
    v.thickness = 1.14, v.relief = 0.6f, v.depth = 0.2f;
    store(v);
    open(TypeOfOutputDevice_NoneEndless);
  }
  double value(int id) {
    // Starts at -1, which no test expects, so a read that leaves the variable alone shows up as a
    // failed comparison.
    double v = -1;
    page->floatField(id)->GetValue(&v);
    return v;
  }
  void typeDepth(double depth) {
    // Setting the value and firing the signal together make up one user entry. The page's
    // reaction, such as working out the power, is tested through the signal.
    page->floatField(273)->SetValue(depth);
    page->floatField(273)->valueChanged().fire();
  }

  veyra::test::SystemDatabase db;
  ComPtr<IVeyraDBRecSet> recSet;
  ComPtr<ICalibrator> calibrator;
  ComPtr<IDovovIdazurator> materials;
  veyra::test::PublishedRecorder texts;
};

TEST_F(OutputDetailFlexoTest, TheMaterialsDepthReplacesPowerAndTheTwoFollowEachOther) {
  openOnPlate(QStringLiteral("Photopolymer"));
  EXPECT_EQ(page->selectedMaterial(), QStringLiteral("Photopolymer"));
  EXPECT_FALSE(page->floatField(273)->isHidden());
  EXPECT_TRUE(page->floatField(251)->isHidden());
  EXPECT_TRUE(page->curveButton()->isEnabled());
  EXPECT_TRUE(page->materialCalibrationExists());

  // 0.25 mm is half of the 0.5 mm reached at full power, so the power comes to about 50 %. One per
  // cent of power is worth 0.005 mm, and the tolerance of 0.006 leaves room for a depth
  // recalculated from a power rounded to whole per cents.
  typeDepth(0.25);
  EXPECT_NEAR(value(251), 50, 1);
  EXPECT_NEAR(value(273), 0.25, 0.006);
  EXPECT_TRUE(texts.texts->numbers(QStringLiteral("warning")).empty());
}

TEST_F(OutputDetailFlexoTest, ADepthBeyondFullPowerWarnsAndShowsTheDepthReached) {
  openOnPlate(QStringLiteral("Photopolymer"));
  typeDepth(0.58);  // the relief allows 0.6, the material reaches 0.5
  // The power stops at 100 % and the depth field is set back from 0.58 to the 0.5 that this power
  // gives. The user is told twice, by one warning text and by the yellow field.
  EXPECT_DOUBLE_EQ(value(251), 100);
  EXPECT_NEAR(value(273), 0.5, 0.001);
  EXPECT_EQ(texts.texts->numbers(QStringLiteral("warning")), std::vector<int>{65});
  QWidget* depth = page->floatField(273)->edit();
  EXPECT_EQ(depth->palette().color(QPalette::Base), QColor(255, 255, 100));
}

// The stored depth of 0.2 is not kept: with no curve there is no power to derive from it, so the
// page shows 0 and has no curve to offer.
TEST_F(OutputDetailFlexoTest, AMaterialWithoutCurvesClearsTheCalibrationAndTheDepth) {
  openOnPlate(QStringLiteral("Bare"));
  EXPECT_FALSE(page->materialCalibrationExists());
  EXPECT_DOUBLE_EQ(value(273), 0);
  EXPECT_FALSE(page->curveButton()->isEnabled());
}

TEST_F(OutputDetailFlexoTest, TheDefaultMaterialKeepsPowerAsTypedAndOffersNoCurve) {
  openOnPlate(QString());
  EXPECT_EQ(page->selectedMaterial(), QLatin1String(kDefaultMaterial));
  EXPECT_FALSE(page->floatField(251)->isHidden());
  EXPECT_TRUE(page->floatField(273)->isHidden());
  // The 60 comes straight from the stored values. The default material counts as calibrated
  // although it has no curve, unlike Bare, so the two results must not be taken for the same
  // thing.
  EXPECT_DOUBLE_EQ(value(251), 60);
  EXPECT_FALSE(page->curveButton()->isEnabled());
  EXPECT_TRUE(page->materialCalibrationExists());
}

TEST_F(OutputDetailFlexoTest, ChoosingAMaterialOnAPlateTakesItsDefaultThickness) {
  openOnPlate(QString());
  auto* list = page->combo(266);
  const int i = list->findText(QStringLiteral("Photopolymer"));
  // findText() gives -1 for a missing entry. Stopping here keeps a failed import from looking like
  // a fault in the choice of thickness.
  ASSERT_GE(i, 0);
  list->setCurrentIndex(i);
  // Called by hand because QComboBox sends activated for a choice made by the user and not for
  // setCurrentIndex().
  page->userMaterial(i);
  EXPECT_NEAR(page->dimension(253)->GetMm(), 1.14, 1e-6);
  EXPECT_GE(observable->changes(), 1);
}

}  // namespace

}  // namespace output_detail_flexo_test
