// The simulation-process store on both engines: saves that create a customer once and replace
// a curve exactly, keys never handed out twice, exact names, the validity flags, removes and
// customer deletes that leave no orphan rows, and one write or none.
#include "testsupport/simulation_store_fixture.h"

namespace veyra::production::test {
namespace {

// A simulation names its curve by the id in outputdensity_to_density, and each point is a row
// under that id with its index in "key". The names are pasted in unescaped, so use it only for
// names without an apostrophe.
const QString kCurvesOf = QStringLiteral(
    "SELECT v.\"key\", v.val FROM sim_curve_values v JOIN sim_processes s ON s.outputdensity_to_density = v.id JOIN "
    "customers c ON c.customer_id = s.customer_id WHERE c.customer_name = '%1' AND s.name = '%2' ORDER BY 1");

TEST_F(SimulationTest, ASaveCreatesItsCustomerOnceAndReplacesTheCurveWithExactlyTheGivenPoints) {
  Sim k;
  ASSERT_EQ(save(store.Get(), k), S_OK) << failure(E_FAIL);
  EXPECT_EQ(takeEvents(), std::vector<_EObserverEvent>{ObserverEvent_PCPChanged});
  // Remembered so that the second save can be shown to update this row, where a delete and new
  // insert could change the id.
  const int key = id(k.customer, k.name);
  EXPECT_GT(key, 0);
  // Shrinking from four points to two is the case where old rows could linger. Points 2 and 3
  // would then show as extra lines after "0|7" and "1|8".
  k.curve = {7, 8};
  k.angle = 15;
  ASSERT_EQ(save(store.Get(), k), S_OK);
  EXPECT_EQ(id(k.customer, k.name), key);
  EXPECT_EQ(q(kCurvesOf.arg(k.customer, k.name)), QStringLiteral("0|7\n1|8"));
  k.curve.assign(300, 5);
  ASSERT_EQ(save(store.Get(), k), S_OK);
  // The alias is there for PostgreSQL, which has traditionally required a name for a subquery in
  // FROM.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM (") + kCurvesOf.arg(k.customer, k.name) + QStringLiteral(") AS t")),
            QStringLiteral("300"));
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM customers WHERE customer_name = 'Acme'")), QStringLiteral("1"));
  const Sim back = read(k.customer, k.name);
  EXPECT_EQ(std::tie(back.device, back.deviceName, back.angle, back.size, back.level, back.res, back.pointSize),
            std::tie(k.device, k.deviceName, k.angle, k.size, k.level, k.res, k.pointSize));
  EXPECT_EQ(std::tie(back.randomLow, back.randomHigh, back.widening, back.approved, back.structure, back.contour),
            std::tie(k.randomLow, k.randomHigh, k.widening, k.approved, k.structure, k.contour));
  EXPECT_EQ(back.curve, k.curve);
}

// Curve keys must stay unique even when no point row holds them, and a curve that two simulations
// name must not be changed through one of them.
TEST_F(SimulationTest, ACurvelessSimulationsKeyAndASharedKeyAreNeverHandedOutAgain) {
  Sim bare;
  bare.name = QStringLiteral("Bare");
  bare.curve.clear();
  ASSERT_EQ(save(store.Get(), bare), S_OK);
  const QString keyOf = QStringLiteral("SELECT outputdensity_to_density FROM sim_processes WHERE name = '%1'");
  const int bareKey = q(keyOf.arg(bare.name)).toInt();
  Sim full;
  ASSERT_EQ(save(store.Get(), full), S_OK);
  // The curveless simulation has no row in sim_curve_values, yet its key counts as taken. A next
  // key drawn from the point rows alone would hand out bareKey a second time.
  EXPECT_EQ(q(keyOf.arg(full.name)).toInt(), bareKey + 1);
  // Another simulation made elsewhere names the same curve: a save of the first leaves it alone.
  q(QStringLiteral("UPDATE sim_processes SET outputdensity_to_density = %1 WHERE name = 'Bare'").arg(bareKey + 1));
  full.curve = {1};
  ASSERT_EQ(save(store.Get(), full), S_OK);
  // The first simulation moves to a fresh key with its single new point. Overwriting in place
  // would have changed the curve that Bare now names too.
  EXPECT_NE(q(keyOf.arg(full.name)).toInt(), bareKey + 1);
  EXPECT_EQ(read(bare.customer, bare.name).curve, (std::vector<unsigned short>{0, 100, 4000, 65535}));
  // Removing the one keeps the points the other still names.
  ASSERT_EQ(store->RemoveSimulation(bare.customer, full.name), S_OK);
  EXPECT_EQ(read(bare.customer, bare.name).curve.size(), 4u);
  ASSERT_EQ(store->RemoveSimulation(bare.customer, bare.name), S_OK);
  // With the last simulation naming it gone, the shared curve goes as well, and the count also
  // shows that the fresh one-point curve left with its owner.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM sim_curve_values")), QStringLiteral("0"));
}

// In a LIKE pattern % stands for any run of characters and _ for exactly one. The three rows are
// chosen so that a lookup by pattern would hit a wrong one.
TEST_F(SimulationTest, NamesWithWildcardsMatchOnlyThemselves) {
  for (auto [customer, name] : {std::pair{"A%", "S_1"}, std::pair{"AB", "Sx1"}, std::pair{"A%", "Sx1"}}) {
    Sim k;
    k.customer = QString::fromLatin1(customer);
    k.name = QString::fromLatin1(name);
    ASSERT_EQ(save(store.Get(), k), S_OK);
  }
  // As patterns, A_ would match both customers and S% every simulation, so -1 shows that names are
  // compared literally.
  EXPECT_EQ(id(QStringLiteral("A_"), QStringLiteral("S_1")), -1);
  EXPECT_EQ(id(QStringLiteral("A%"), QStringLiteral("S%")), -1);
  QStringList names;
  unsigned n = 0;
  ASSERT_EQ(store->GetAllSimulationsOfCustomer(QStringLiteral("A%"), &names, &n), S_OK);
  // Were A% taken as a pattern, customer AB would match too and its Sx1 would be listed as well.
  EXPECT_EQ(names, (QStringList{QStringLiteral("S_1"), QStringLiteral("Sx1")}));
  ASSERT_EQ(store->RemoveSimulation(QStringLiteral("A%"), QStringLiteral("S_1")), S_OK);
  // S_1 read as a pattern would also remove Sx1. Two of the three rows must remain.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM sim_processes")), QStringLiteral("2"));
  HRESULT hr = S_OK;
  read(QStringLiteral("A%"), QStringLiteral("S%"), &hr);
  EXPECT_EQ(failure(hr), 29);
}

TEST_F(SimulationTest, TheValidityFlagsTellEachFieldThatDiffers) {
  Sim stored;
  ASSERT_EQ(save(store.Get(), stored), S_OK);
  Sim other = stored;
  other.name = QStringLiteral("Other mode");
  other.mode = RasterMode_Hexagon;
  ASSERT_EQ(save(store.Get(), other), S_OK);
  // Hands the store a full set of values to compare with the row stored under the same customer
  // and name. Starting f at 99 exposes a call that leaves it unset.
  const auto flags = [&](const Sim& k) {
    std::uint64_t f = 99;
    EXPECT_EQ(
        store->GetValidityFlags(k.customer, k.name, k.description, k.device, k.deviceName, k.angle, k.size, k.mode,
                                k.level, k.res, k.pointSize, k.approved, k.structure, k.randomLow, k.randomHigh,
                                k.contour, k.widening, k.curve.data(), static_cast<unsigned int>(k.curve.size()), &f),
        S_OK);
    return f;
  };
  // Each case changes a copy of the stored simulation and is checked twice, since the set of
  // compared fields depends on structure and contour.
  struct Case {
    const char* what;
    void (*change)(Sim&);
    std::uint64_t on, off;  // with structure and contour on, and with both off
  };
  // With structure and contour both off, 0x10 | 0x4000 reports those two changes, and only device,
  // device name and resolution are still compared besides. The resolution case uses the next float
  // above 720.5, so the smallest difference counts. Description and approval raise no flag.
  const Case cases[] = {
      {"same", [](Sim&) {}, 0, 0x10 | 0x4000},
      {"device", [](Sim& k) { k.device = QStringLiteral("proofer"); }, 0x1, 0x1 | 0x10 | 0x4000},
      {"device name", [](Sim& k) { k.deviceName.clear(); }, 0x2, 0x2 | 0x10 | 0x4000},
      {"resolution", [](Sim& k) { k.res = 720.50006f; }, 0x4, 0x4 | 0x10 | 0x4000},
      {"point size", [](Sim& k) { k.pointSize = 4; }, 0x80, 0x10 | 0x4000},
      {"random low", [](Sim& k) { k.randomLow = 1; }, 0x20, 0x10 | 0x4000},
      {"random high", [](Sim& k) { k.randomHigh = 1; }, 0x40, 0x10 | 0x4000},
      {"angle", [](Sim& k) { k.angle = 37.6f; }, 0x200, 0x10 | 0x4000},
      {"size", [](Sim& k) { k.size = 0.3f; }, 0x400, 0x10 | 0x4000},
      {"mode", [](Sim& k) { k.mode = RasterMode_Hexagon; }, 0x100, 0x10 | 0x4000},
      {"level", [](Sim& k) { k.level = 127; }, 0x800, 0x10 | 0x4000},
      {"curve", [](Sim& k) { k.curve.pop_back(); }, 0x1000, 0x10 | 0x4000},
      {"widening", [](Sim& k) { k.widening = 0.25f; }, 0x8000, 0x10 | 0x4000},
      {"description and approval", [](Sim& k) { k.description.clear(), k.approved = 0; }, 0, 0x10 | 0x4000},
  };
  for (const Case& c : cases) {
    Sim k = stored;
    c.change(k);
    EXPECT_EQ(flags(k), c.on) << c.what;
    // Must follow the first check, as it alters the same copy. For the point size case the result
    // goes from 0x80 to 0x10 | 0x4000: the changed size is no longer reported.
    k.structure = k.contour = 0;
    EXPECT_EQ(flags(k), c.off) << c.what;
  }
  Sim level = other;  // not two-level: the level is not compared
  level.level = 3;
  // The same kind of change gave 0x800 in the table above, where the stored mode was the default
  // one.
  EXPECT_EQ(flags(level), 0u);
  // Set directly in the table, for every row, to get the null that the checks below need.
  q(QStringLiteral("UPDATE sim_processes SET output_device = NULL"));
  Sim empty = stored;
  empty.device.clear();
  // A null stored device reads " ", the text a null stands for: no text matches it, another does not.
  EXPECT_EQ(flags(empty), 0u);
  empty.device = QStringLiteral("Proofer");
  EXPECT_EQ(flags(empty), 0x1u);
  EXPECT_EQ(read(stored.customer, stored.name).device, QStringLiteral(" "));
}

TEST_F(SimulationTest, ReadOnlyStatusIsTheSimulationsFlagOrTheCustomersDefault) {
  ASSERT_EQ(save(store.Get(), Sim{}), S_OK);
  // The flag is set by SQL, and the literal differs because PostgreSQL doesn't take the integer 1
  // for a boolean column.
  q(QStringLiteral("UPDATE sim_processes SET read_only = %1").arg(onServer() ? "true" : "1"));
  const auto status = [&](const QString& customer, const QString& name) {
    long s = 9;
    EXPECT_EQ(store->GetSimulationReadOnlyStatus(customer, name, &s), S_OK);
    return s;
  };
  EXPECT_EQ(status(QStringLiteral("Acme"), QStringLiteral("Proof 1")), 1);
  // An empty simulation name asks for the customer's own default, which the update of
  // sim_processes didn't touch. An unknown customer or simulation gives -1 while the call itself
  // still succeeds.
  EXPECT_EQ(status(QStringLiteral("Acme"), QString()), 0);
  EXPECT_EQ(status(QStringLiteral("Nobody"), QString()), -1);
  EXPECT_EQ(status(QStringLiteral("Acme"), QStringLiteral("None")), -1);
}

TEST_F(SimulationTest, DeletingACustomerLeavesNoRowOfItsSimulationsAndOthersAlone) {
  Sim a, b;
  b.customer = QStringLiteral("Other");
  ASSERT_EQ(save(store.Get(), a), S_OK);
  a.name = QStringLiteral("Proof 2");
  ASSERT_EQ(save(store.Get(), a), S_OK);
  ASSERT_EQ(save(store.Get(), b), S_OK);
  unsigned sims = 0, calibrations = 0, projects = 0;
  ASSERT_EQ(store->GetNrOfRelatedRecordsForCustomer(a.customer, &sims, &calibrations, &projects), S_OK);
  EXPECT_EQ(std::tie(sims, calibrations, projects), std::make_tuple(2u, 0u, 0u));
  takeEvents();
  ASSERT_EQ(store->DeleteCustomer(a.customer), S_OK);
  // One event for the whole delete, although two simulations went with the customer.
  EXPECT_EQ(takeEvents(), std::vector<_EObserverEvent>{ObserverEvent_PCPChanged});
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM sim_processes")), QStringLiteral("1"));
  // The IS NOT NULL matters: a single null in the list would keep NOT IN from ever being true, and
  // the count would be 0 however many orphans there were.
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM sim_curve_values WHERE id NOT IN (SELECT "
                             "outputdensity_to_density FROM sim_processes WHERE outputdensity_to_density IS NOT "
                             "NULL)")),
            QStringLiteral("0"));
  if (!onServer()) {
    // SQLite returns one row for each broken reference, so empty text means there are none.
    EXPECT_EQ(q(QStringLiteral("PRAGMA foreign_key_check")), QString());
  }
  EXPECT_EQ(read(b.customer, b.name).curve.size(), 4u);
}

TEST_F(SimulationTest, AFailedSaveLeavesNeitherCustomerNorCurveBehindAndTellsNothing) {
  // The trigger fires after the simulation row goes in, so the save fails partway. In SQLite,
  // ABORT undoes only the failing statement, so earlier writes vanish only if the save rolls back
  // its whole transaction.
  if (onServer())
    q(
        QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
                       "LANGUAGE plpgsql; CREATE TRIGGER refuse AFTER INSERT ON sim_processes FOR EACH ROW EXECUTE "
                       "FUNCTION refuse()"));
  else
    q(QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON sim_processes BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  takeEvents();
  Sim k;
  k.customer = QStringLiteral("New");
  EXPECT_EQ(save(store.Get(), k), E_FAIL);
  // Listeners must not be told of a change that was rolled back.
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM customers WHERE customer_name = 'New'")), QStringLiteral("0"));
  EXPECT_EQ(q(QStringLiteral("SELECT COUNT(*) FROM sim_curve_values")), QStringLiteral("0"));
}

TEST_F(SimulationTest, EmptyListsRenamesAndMissingOnesAreNoFailures) {
  QStringList names{QStringLiteral("x")};
  unsigned n = 9;
  ASSERT_EQ(store->GetAllCustomersWithSimulationProcesses(&names, &n), S_OK);
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(names.isEmpty());
  ASSERT_EQ(save(store.Get(), Sim{}), S_OK);
  ASSERT_EQ(store->RenameSimulation(QStringLiteral("Acme"), QStringLiteral("Proof 1"), QStringLiteral("P'1")), S_OK);
  ASSERT_EQ(store->RenameCustomer(QStringLiteral("Acme"), QStringLiteral("Acme & Co")), S_OK);
  char yes = 0;
  // Looking up both new names together proves that the simulation followed its renamed customer
  // and that the apostrophe was stored intact.
  ASSERT_EQ(store->SimulationExists(QStringLiteral("Acme & Co"), QStringLiteral("P'1"), &yes), S_OK);
  EXPECT_EQ(yes, 1);
  takeEvents();
  EXPECT_EQ(store->RenameSimulation(QStringLiteral("Nobody"), QStringLiteral("x"), QStringLiteral("y")), S_OK);
  // A rename that matches no row still succeeds and still sends the event, so the event doesn't
  // prove that something changed.
  EXPECT_EQ(takeEvents(), std::vector<_EObserverEvent>{ObserverEvent_PCPChanged});
  EXPECT_EQ(store->ImportSimulations(QStringLiteral("Acme"), QStringLiteral("f.xml")), E_NOTIMPL);
}

}  // namespace
}  // namespace veyra::production::test
