// Stores a production calibration for the output parameter window's test of the real program:
// calibration_maker DATABASE-FILE saves "Acme" / "Cotton 80", an endless calibration that
// rasterizes on the fly with the equal circle raster, into that system database.
#include <QCoreApplication>
#include <cstdio>

#include "framework/interfaces/calibrator.h"
#include "framework/interfaces/veyra_db_rec_set.h"
#include "platform/class_table.h"
#include "testsupport/calibrator_fixture.h"
#include "testsupport/published_observer.h"
#include "testsupport/system_database.h"

// Checks the argument count, connects a record set to the database file, then fills a fixed
// calibration record and saves it through a calibrator. The exit status tells the caller which
// stage failed: 2 for a wrong argument count, 1 when the database or the save fails, 0 once the
// calibration is stored. Each stage returns at once on failure, so nothing is saved after a failed
// connection.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATABASE-FILE\n", argv[0]);
    return 2;
  }
  const veyra::test::PublishedObserver published;
  const ComPtr<IVeyraDBRecSet> recSet = createInstance<IVeyraDBRecSet>(CLSID_VeyraDBRecSet);
  if (!recSet || FAILED(recSet->SetConnection(veyra::test::sqliteConnection(QString::fromLocal8Bit(argv[1]))))) {
    std::fprintf(stderr, "the database cannot be reached\n");
    return 1;
  }
  const ComPtr<ICalibrator> calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
  veyra::calibration::test::Calibration k;
  k.customer = QStringLiteral("Acme"), k.name = QStringLiteral("Cotton 80");
  k.device = TypeOfOutputDevice_Endless, k.status = ProductionPreProcessing_Rasterize;
  k.mode = RasterMode_EqualCircle, k.corr = RasterCorr_Raster, k.size = 48, k.angle = 30, k.level = 50;
  k.formFactor = 100, k.hres = 20, k.vres = 20, k.approved = 0, k.minDev = 0, k.maxDev = 100;
  k.curve.assign(255, 0);
  // A straight ramp in steps of 16, from 0 at index 0 to 254 × 16 = 4064 at the last index. The
  // assign above has already sized the curve, which indexing would not do.
  for (int i = 0; i < 255; ++i) k.curve[size_t(i)] = static_cast<unsigned short>(i * 16);
  k.medium = PrintMedium_Screen, k.engraving = EngravingMode_Digital, k.screenType = ScreenType_Lack;
  k.flags = 0, k.useParameters = 0;
  k.flexoDepth = 0.5f, k.flexoFirst = 0.1f, k.flexoPlateau = 0.2f, k.flexoAngle = 60;
  k.distortX = 100, k.distortY = 100;
  // The null test comes first, so save() is not reached without a calibrator.
  if (!calibrator || FAILED(veyra::calibration::test::save(calibrator.Get(), k))) {
    std::fprintf(stderr, "the calibration was not saved\n");
    return 1;
  }
  return 0;
}
