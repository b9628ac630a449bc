// Renaming, copying and removing calibrations, their CMYK profiles and bundles.
#include "testsupport/calibrator_fixture.h"

using namespace veyra::calibration::test;

namespace {

const QString kAcme = QStringLiteral("Acme");

// Builds calibrations and bundles through the calibrator and reads them back through it or by SQL.
// An ASSERT inside one of the void helpers ends that helper only; the test itself goes on.
class MaintenanceTest : public CalibratorTest {
 protected:
  // A saved calibration of Acme under name.
  void plain(const QString& name, const QString& customer = QStringLiteral("Acme")) {
    Calibration k;
    k.customer = customer;
    k.name = name;
    ASSERT_EQ(save(calibrator.Get(), k), S_OK);
  }
  // A CMYK calibration whose channels are (customer, calibration) pairs, with a profile.
  void bundle(const QString& name, const QStringList& channels,
              const QByteArray& profile = QByteArray("ICCPROFILE\0bytes", 16)) {
    // The row has to exist before the profile is appended: AppendCMYKProfileBLOB on a missing
    // calibration returns S_OK and stores nothing.
    plain(name);
    ASSERT_EQ(channels.size(), 8);
    ASSERT_EQ(
        calibrator->SaveCMYKCalibration(kAcme, name, 0, QStringLiteral("four inks"), 1, channels[0], channels[1],
                                        channels[2], channels[3], channels[4], channels[5], channels[6], channels[7]),
        S_OK);
    // The call takes a pointer to writable bytes, so the constant argument is copied first. The
    // default profile contains a zero byte and is given with its length of 16, which shows whether
    // the bytes are cut off like a C string.
    QByteArray bytes = profile;
    ASSERT_EQ(calibrator->AppendCMYKProfileBLOB(kAcme, name, QStringLiteral("Press"), QStringLiteral("press.icc"),
                                                bytes.data(), static_cast<unsigned int>(bytes.size()), 111, 222),
              S_OK);
  }
  long inBundle(const QString& customer, const QString& name) {
    // Starts at neither of the expected answers, 0 and 1, so an untouched result is noticed.
    long status = -1;
    EXPECT_EQ(calibrator->IsCalibrationInCMYKBundle(customer, name, &status), S_OK);
    return status;
  }
  QStringList channels(const QString& name) {
    // Eight entries are made up front because their addresses are passed as outputs: customer and
    // calibration in turn for c, m, y and k.
    QStringList t(8);
    EXPECT_EQ(calibrator->GetCMYKPropertiesOfCalibration(kAcme, name, nullptr, nullptr, &t[0], &t[1], &t[2], &t[3],
                                                         &t[4], &t[5], &t[6], &t[7]),
              S_OK);
    return t;
  }
  // The defaults are values that a successful read in these tests does not return, so a field the
  // call leaves alone stands out.
  struct Profile {
    HRESULT hr = E_FAIL;
    QString fileName;
    long low = -1, high = -1;
    QByteArray bytes;
    bool bufferNull = false;
  };
  Profile profile(const QString& customer, const QString& name) {
    Profile p;
    // A non-null pointer that was never allocated: if the call does not reset it, bufferNull stays
    // false.
    char* buffer = reinterpret_cast<char*>(&p);  // must be reset by the call
    unsigned int size = 99;
    p.hr = calibrator->GetCMYKProfileData(customer, name, &p.fileName, &p.low, &p.high, 1, &buffer, &size);
    p.bufferNull = buffer == nullptr;
    if (buffer && size) p.bytes = QByteArray(buffer, size);
    // The marker pointer must not reach CoTaskMemFree, so only a pointer set by the call is
    // released.
    if (!p.bufferNull && buffer != reinterpret_cast<char*>(&p)) CoTaskMemFree(buffer);
    // A null buffer has to come with a size of 0, not with the 99 put in before the call.
    if (p.bufferNull) {
      EXPECT_EQ(size, 0u);
    }
    return p;
  }
  void expectNoOrphans() {
    // A server keeps its foreign keys itself; the embedded engine is asked.
    if (!onServer()) {
      EXPECT_EQ(q("PRAGMA foreign_key_check"), "");
    }
    // Curve and spline points share one id, held in open_raster_to_density. Points whose id no
    // calibration refers to count as orphans, so a test that redirects that column must clean up
    // before calling this.
    EXPECT_EQ(q("SELECT (SELECT COUNT(*) FROM curve_values c WHERE NOT EXISTS (SELECT 1 FROM "
                "prod_processes p WHERE p.open_raster_to_density = c.id)) || '/' || (SELECT "
                "COUNT(*) FROM spline_values s WHERE NOT EXISTS (SELECT 1 FROM prod_processes p "
                "WHERE p.open_raster_to_density = s.id))"),
              "0/0");
    // Every channel names a calibration that exists, or is detached.
    QString dangling;
    // Collects the names of bundles with a channel whose customer and calibration do not exist
    // together; a calibration of one blank means detached. Tests that use invented channel names
    // cannot call this check.
    for (const char* ch : {"c", "m", "y", "k"})
      dangling += q(QStringLiteral("SELECT b.name FROM prod_processes b WHERE b.is_cmyk AND b.cmyk_%1_calib "
                                   "<> ' ' AND NOT EXISTS (SELECT 1 FROM prod_processes p JOIN customers c "
                                   "ON p.customer_id = c.customer_id WHERE c.customer_name = "
                                   "b.cmyk_%1_customer AND p.name = b.cmyk_%1_calib)")
                        .arg(QLatin1String(ch)));
    EXPECT_EQ(dangling, "");
  }
};

const QString kCyan = QStringLiteral("Cyan"), kBlack = QStringLiteral("Black");

// Builds the eight texts in the order bundle expects, all four channels under Acme.
QStringList channelsOf(const QString& c, const QString& m, const QString& y, const QString& k) {
  return {kAcme, c, kAcme, m, kAcme, y, kAcme, k};
}

TEST_F(MaintenanceTest, RenamingChangesOnlyTheNameAndAlwaysTellsTheObservers) {
  plain(QStringLiteral("Old"));
  observer->events.clear();
  EXPECT_EQ(calibrator->RenameCalibration(kAcme, QStringLiteral("Old"), QStringLiteral("New")), S_OK);
  // Renaming a calibration that does not exist succeeds, changes no row and still sends the event,
  // hence two events below.
  EXPECT_EQ(calibrator->RenameCalibration(kAcme, QStringLiteral("Missing"), QStringLiteral("X")), S_OK);
  EXPECT_EQ(observer->events, std::vector<_EObserverEvent>(2, ObserverEvent_PCPCalibrationNameChanged));
  EXPECT_EQ(q("SELECT name FROM prod_processes ORDER BY name"), "New");
  // The points must still be reachable under the new name.
  EXPECT_EQ(raster(calibrator.Get(), kAcme, QStringLiteral("New")).curve, Calibration().curve);
}

TEST_F(MaintenanceTest, ProfileBytesRoundTripAndAMissingCalibrationIsErrorTwentyNine) {
  bundle(QStringLiteral("CMYK"), channelsOf(kCyan, kCyan, kCyan, kCyan));
  Profile p = profile(kAcme, QStringLiteral("CMYK"));
  EXPECT_EQ(p.hr, S_OK);
  EXPECT_EQ(p.bytes, QByteArray("ICCPROFILE\0bytes", 16));
  EXPECT_EQ(p.fileName, "press.icc");
  EXPECT_EQ(std::make_pair(p.low, p.high), std::make_pair(111L, 222L));

  // No bytes at all is a profile too; a file name never set reads as one blank.
  ASSERT_EQ(calibrator->AppendCMYKProfileBLOB(kAcme, QStringLiteral("CMYK"), QString(), QString(), nullptr, 0, 0, 0),
            S_OK);
  p = profile(kAcme, QStringLiteral("CMYK"));
  EXPECT_EQ(p.hr, S_OK);
  EXPECT_TRUE(p.bufferNull);
  EXPECT_EQ(p.fileName, " ");

  // On failure the outputs are cleared too: the buffer is null and the file name empty, not the
  // blank of a name never set.
  p = profile(kAcme, QStringLiteral("Missing"));
  EXPECT_EQ(p.hr, E_FAIL);
  EXPECT_TRUE(p.bufferNull);
  EXPECT_EQ(p.fileName, "");
  EXPECT_EQ(newestError(calibrator.Get()), 29);
  char bytes[] = "x";
  // Appending to a missing calibration reports success, and the count below shows that it did not
  // create one.
  EXPECT_EQ(calibrator->AppendCMYKProfileBLOB(kAcme, QStringLiteral("Missing"), QString(), QString(), bytes, 1, 0, 0),
            S_OK);
  EXPECT_EQ(q("SELECT COUNT(*) FROM prod_processes"), "1");
}

TEST_F(MaintenanceTest, CopyingACMYKCalibrationCarriesChannelsFlagAndProfileWithoutFileTimes) {
  bundle(QStringLiteral("CMYK"), channelsOf(kCyan, QStringLiteral("M"), QStringLiteral("Y"), kBlack));
  observer->events.clear();
  ASSERT_EQ(calibrator->CopyCalibration(kAcme, QStringLiteral("CMYK"), kAcme, QStringLiteral("CMYK copy")), S_OK);
  // A copy that creates its target sends both events, in this order.
  EXPECT_EQ(observer->events,
            (std::vector<_EObserverEvent>{ObserverEvent_PCPChanged, ObserverEvent_PCPCalibrationNameChanged}));
  EXPECT_EQ(channels(QStringLiteral("CMYK copy")), channels(QStringLiteral("CMYK")));
  char isCMYK = 0;
  EXPECT_EQ(calibrator->GetCalibrationIsCMYK(kAcme, QStringLiteral("CMYK copy"), &isCMYK), S_OK);
  EXPECT_EQ(isCMYK, 1);
  const Profile p = profile(kAcme, QStringLiteral("CMYK copy"));
  EXPECT_EQ(p.bytes, profile(kAcme, QStringLiteral("CMYK")).bytes);
  // The source holds 111 and 222; the copy takes the bytes and the file name but starts with both
  // halves at 0.
  EXPECT_EQ(std::make_pair(p.low, p.high), std::make_pair(0L, 0L));
  EXPECT_EQ(p.fileName, "press.icc");
  EXPECT_EQ(raster(calibrator.Get(), kAcme, QStringLiteral("CMYK copy")).splines, Calibration().splines);
}

TEST_F(MaintenanceTest, CopyingOntoAnExistingCalibrationOverwritesItByTheGettersRules) {
  // Source and target differ in customer, curve and mesh, so a field that was not overwritten
  // shows the target's old value.
  Calibration source;
  source.name = QStringLiteral("Source");
  source.medium = PrintMedium_Sleeve;
  source.customer = QStringLiteral("Other");
  ASSERT_EQ(save(calibrator.Get(), source), S_OK);
  // Written by SQL to put a raw value into the row that the copy does not take over as it stands.
  q("UPDATE prod_processes SET output_device = 2 WHERE name = 'Source'");
  Calibration target;
  target.name = QStringLiteral("Target");
  target.curve = {9};
  target.mesh = 7;
  ASSERT_EQ(save(calibrator.Get(), target), S_OK);

  ASSERT_EQ(calibrator->CopyCalibration(source.customer, source.name, kAcme, target.name), S_OK);
  const Output o = output(calibrator.Get(), kAcme, target.name);
  EXPECT_EQ(o.mesh, source.mesh);
  EXPECT_EQ(o.device, TypeOfOutputDevice_Endless);
  // The raw columns are read past the getters: the source row held 2, the copy holds 1, so the
  // copy stores the value as the getter gives it and not the column itself.
  EXPECT_EQ(q("SELECT output_device || '/' || CAST(output_thickness AS INTEGER) FROM "
              "prod_processes WHERE name = 'Target'"),
            "1/0");
  EXPECT_EQ(raster(calibrator.Get(), kAcme, target.name).curve, source.curve);
  // Still two rows: the existing target was overwritten, not joined by a second one of the same
  // name.
  EXPECT_EQ(q("SELECT COUNT(*) FROM prod_processes"), "2");

  // A source that does not exist copies nothing and still tells the observers.
  observer->events.clear();
  EXPECT_EQ(calibrator->CopyCalibration(kAcme, QStringLiteral("Missing"), kAcme, QStringLiteral("Nothing")), S_OK);
  EXPECT_EQ(observer->events, std::vector<_EObserverEvent>{ObserverEvent_PCPCalibrationNameChanged});
  EXPECT_EQ(q("SELECT COUNT(*) FROM prod_processes"), "2");
}

TEST_F(MaintenanceTest, ACopyThatFailsPartWayLeavesNoTargetAndTellsNoOne) {
  bundle(QStringLiteral("CMYK"), channelsOf(kCyan, kCyan, kCyan, kCyan));
  // The refusal applies to the profile column of the new row alone, so the copy fails at that
  // write while writes to other columns and tables are let through.
  refuse(QStringLiteral("UPDATE OF cmyk_profile_blob"), QStringLiteral("prod_processes"),
         QStringLiteral("NEW.name = 'Copy'"));
  observer->events.clear();
  EXPECT_EQ(calibrator->CopyCalibration(kAcme, QStringLiteral("CMYK"), QStringLiteral("New"), QStringLiteral("Copy")),
            E_FAIL);
  EXPECT_GT(newestError(calibrator.Get()), 0);
  EXPECT_TRUE(observer->events.empty());
  // One calibration, no customer 'New' and one curve id remain: the new customer and the copied
  // points must be rolled back together with the row.
  EXPECT_EQ(q("SELECT (SELECT COUNT(*) FROM prod_processes) || '/' || (SELECT COUNT(*) FROM "
              "customers WHERE customer_name = 'New') || '/' || (SELECT COUNT(DISTINCT id) FROM "
              "curve_values)"),
            "1/0/1");
  // The next write on this thread is told alone: nothing of the failed copy is left over.
  EXPECT_EQ(calibrator->RenameCalibration(kAcme, QStringLiteral("CMYK"), QStringLiteral("C")), S_OK);
  EXPECT_EQ(observer->events, std::vector<_EObserverEvent>{ObserverEvent_PCPCalibrationNameChanged});
}

TEST_F(MaintenanceTest, RemovingACalibrationTakesItsPointsAndBundleReferencesAndNoOneElses) {
  plain(kCyan);
  plain(QStringLiteral("Keep"));
  // The same calibration name under another customer must survive the removal.
  plain(kCyan, QStringLiteral("Other"));
  bundle(QStringLiteral("CMYK"), channelsOf(kCyan, QStringLiteral("Keep"), kCyan, kCyan));
  // An older database shares one curve id between two calibrations.
  plain(QStringLiteral("Shared A"));
  plain(QStringLiteral("Shared B"));
  q("UPDATE prod_processes SET open_raster_to_density = (SELECT open_raster_to_density FROM "
    "prod_processes WHERE name = 'Shared A') WHERE name = 'Shared B'");
  // Redirecting Shared B leaves its own points without an owner. They are deleted here, or
  // expectNoOrphans would report this setup instead of a fault in the removal.
  for (const char* table : {"curve_values", "spline_values"})
    q(QStringLiteral("DELETE FROM %1 WHERE id NOT IN (SELECT open_raster_to_density FROM "
                     "prod_processes)")
          .arg(QLatin1String(table)));

  observer->events.clear();
  ASSERT_EQ(calibrator->RemoveCalibration(kAcme, kCyan), S_OK);
  // Shared B still refers to these points, so removing Shared A must leave them in place; the
  // spline check on Shared B below depends on it.
  ASSERT_EQ(calibrator->RemoveCalibration(kAcme, QStringLiteral("Shared A")), S_OK);
  ASSERT_EQ(calibrator->RemoveCalibration(kAcme, QStringLiteral("Missing")), S_OK);
  // All three calls send the event, including the one for a calibration that does not exist.
  EXPECT_EQ(observer->events, std::vector<_EObserverEvent>(3, ObserverEvent_PCPChanged));

  char exists = 1;
  EXPECT_EQ(calibrator->CalibrationExists(kAcme, kCyan, &exists), S_OK);
  EXPECT_EQ(exists, 0);
  EXPECT_EQ(raster(calibrator.Get(), QStringLiteral("Other"), kCyan).curve, Calibration().curve);
  EXPECT_EQ(raster(calibrator.Get(), kAcme, QStringLiteral("Shared B")).splines, Calibration().splines);
  const QString b = QStringLiteral(" ");
  // Three of the four channels named Cyan and are blanked as pairs, customer and calibration; the
  // m channel keeps its reference to Keep.
  EXPECT_EQ(channels(QStringLiteral("CMYK")), (QStringList{b, b, kAcme, QStringLiteral("Keep"), b, b, b, b}));
  expectNoOrphans();
}

TEST_F(MaintenanceTest, BundleReferencesAreFoundAndDetachedEverywhereByExactNames) {
  plain(kCyan);
  bundle(QStringLiteral("One"), channelsOf(kCyan, QStringLiteral("M"), QStringLiteral("Y"), kBlack));
  bundle(QStringLiteral("Two"), channelsOf(QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("Y"), kCyan));
  // These names differ from Cyan by case only and must be neither found nor detached.
  bundle(QStringLiteral("Cased"), channelsOf(QStringLiteral("CYAN"), QStringLiteral("cyan"), kBlack, kBlack));
  // A plain calibration's leftover channel texts are no bundle.
  q("UPDATE prod_processes SET cmyk_y_customer = 'Acme', cmyk_y_calib = 'Cyan' WHERE name = 'Cyan'");

  EXPECT_EQ(inBundle(kAcme, kCyan), 1);
  EXPECT_EQ(inBundle(QStringLiteral("acme"), kCyan), 0);
  EXPECT_EQ(inBundle(kAcme, QStringLiteral("Nothing")), 0);
  observer->events.clear();
  ASSERT_EQ(calibrator->RemoveCalibrationFromCMYKBundle(kAcme, kCyan), S_OK);
  // Detaching by this call sends no event, unlike removing the calibration.
  EXPECT_TRUE(observer->events.empty());
  EXPECT_EQ(inBundle(kAcme, kCyan), 0);
  const QString b = QStringLiteral(" ");
  // The same reference sits in the c channel of One and the k channel of Two, so the search has to
  // cover more than one channel and more than one bundle.
  EXPECT_EQ(channels(QStringLiteral("One")), (QStringList{b, b, kAcme, "M", kAcme, "Y", kAcme, kBlack}));
  EXPECT_EQ(channels(QStringLiteral("Two")), (QStringList{kAcme, "C", kAcme, "M", kAcme, "Y", b, b}));
  EXPECT_EQ(channels(QStringLiteral("Cased")), channelsOf("CYAN", "cyan", kBlack, kBlack));
  // The leftover text in the plain calibration stays as it was, since only rows marked as CMYK are
  // treated as bundles.
  EXPECT_EQ(q("SELECT cmyk_y_calib FROM prod_processes WHERE name = 'Cyan'"), "Cyan");
  // No calibration named Black was ever saved; the answer comes from the names in the bundles
  // alone.
  EXPECT_EQ(inBundle(kAcme, kBlack), 1);
}

TEST_F(MaintenanceTest, DeletingACustomerDetachesItsCalibrationsFromOtherCustomersBundles) {
  plain(kCyan, QStringLiteral("Gone"));
  QStringList refs = channelsOf(kCyan, kCyan, kCyan, kCyan);
  // Only the first channel belongs to the customer to be deleted. The others carry the same
  // calibration name under Acme, so detaching by calibration name alone would blank them too.
  refs[0] = QStringLiteral("Gone");
  bundle(QStringLiteral("CMYK"), refs);
  ASSERT_EQ(calibrator->DeleteCustomer(QStringLiteral("Gone")), S_OK);
  EXPECT_EQ(channels(QStringLiteral("CMYK"))[0], " ");
  EXPECT_EQ(channels(QStringLiteral("CMYK"))[2], kAcme);
}

}  // namespace
