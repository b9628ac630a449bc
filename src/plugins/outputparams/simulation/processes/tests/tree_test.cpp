// The process tree on the real store: its menu, label edits, paste, drops and deletes.
#include <QMenu>

#include "library_fixture.h"

namespace veyra::outputparams::test {
namespace {

using Tree = CSimulationProcessTreeCtrl;

// Each row selects a process or a customer, with or without something copied, and checks ten
// commands against its greyed list. Commands that appear in no list, such as NewProcess, Import
// and ExportAll, must stay enabled in every row. Paste is enabled over a process once something is
// copied, although running it there ends in a warning, as the paste test below shows.
TEST_F(LibraryTest, TheMenuOffersWhatTheItemUnderTheClickAllows) {
  stored(QStringLiteral("Acme"), QStringLiteral("One"));
  rebuild();
  struct Case {
    const char* where;
    bool copied;
    std::vector<Tree::Command> greyed;
  };
  const Case cases[] = {
      {"empty", false, {Tree::Rename, Tree::Copy, Tree::Paste, Tree::Delete, Tree::Save}},
      {"empty", true, {Tree::Rename, Tree::Copy, Tree::Paste, Tree::Delete, Tree::Save}},
      {"process", false, {Tree::Paste}},
      {"process", true, {}},
      {"customer", false, {Tree::Copy, Tree::Paste, Tree::Save}},
      {"customer", true, {Tree::Copy, Tree::Save}},
  };
  const Tree::Command all[] = {Tree::NewCustomer, Tree::NewProcess, Tree::Rename, Tree::Copy,   Tree::Paste,
                               Tree::Delete,      Tree::Save,       Tree::Import, Tree::Export, Tree::ExportAll};
  for (const Case& c : cases) {
    // A new library for each row drops what the row before copied. Without it, the copy made for
    // the second row would still be there in the third, which expects Paste to be greyed.
    library = std::make_unique<CSimulationProcessLibrary>(*host, &host->window);
    rebuild();
    tree()->SelectProcess(QStringLiteral("Acme"), QStringLiteral("One"));
    if (c.copied) tree()->run(Tree::Copy);
    const std::string where = c.where;
    // In the "empty" rows the process stays selected, and the second argument of commandEnabled
    // alone tells that the click hit no item. Rename and Delete must therefore be greyed in spite
    // of the selection.
    if (where == "customer") tree()->setCurrentItem(tree()->customerItem(QStringLiteral("Acme")));
    for (Tree::Command command : all) {
      const bool greyed = std::find(c.greyed.begin(), c.greyed.end(), command) != c.greyed.end();
      EXPECT_EQ(tree()->commandEnabled(command, where == "empty"), !greyed)
          << where << (c.copied ? " copied " : " ") << int(command);
    }
  }
}

// A process's own name counts as taken, so typing it back unchanged is refused with the same
// message as a clash.
TEST_F(LibraryTest, RenamingAProcessToItsOwnNameSaysItExistsAndEditsAgain) {
  stored(QStringLiteral("Acme"), QStringLiteral("One"));
  rebuild();
  show();
  tree()->SelectProcess(QStringLiteral("Acme"), QStringLiteral("One"));
  tree()->run(Tree::Rename);
  typeLabel(QStringLiteral("One"));
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), std::vector<int>{msg::ProcessExists});
  EXPECT_TRUE(labelEditorOpen());
  // No second Rename is run here: the name goes into the editor that the refusal opened again,
  // which proves that it is still tied to the same process.
  typeLabel(QStringLiteral("Renamed"));
  EXPECT_EQ(processes(QStringLiteral("Acme")), QStringList{QStringLiteral("Renamed")});
  EXPECT_TRUE(tree()->processItem(QStringLiteral("Acme"), QStringLiteral("Renamed")));
  EXPECT_EQ(host->name, QStringLiteral("Renamed"));
}

// Names a customer, then a process below it, and looks at the store after each step. The host's
// values are set before the process is named, because they are what gets stored with it.
TEST_F(LibraryTest, ANewCustomerAndItsNewProcessAreStoredWhenTheProcessIsNamed) {
  rebuild();
  show();
  host->values = someValues(4);
  tree()->run(Tree::NewCustomer);
  typeLabel(QStringLiteral("Weavers"));
  EXPECT_TRUE(customers().isEmpty());  // a customer reaches the store with its first process
  ASSERT_TRUE(tree()->customerItem(QStringLiteral("Weavers")));
  tree()->setCurrentItem(tree()->customerItem(QStringLiteral("Weavers")));
  tree()->run(Tree::NewProcess);
  typeLabel(QStringLiteral("Satin"));
  EXPECT_EQ(processes(QStringLiteral("Weavers")), QStringList{QStringLiteral("Satin")});
  // Seed 4 shows up as size 64, so the stored values are the host's own and not defaults.
  EXPECT_EQ(read(QStringLiteral("Weavers"), QStringLiteral("Satin")).size, 64.0f);
  EXPECT_EQ(host->customer, QStringLiteral("Weavers"));
  EXPECT_TRUE(texts->messages.empty());
}

// The suffix is added to the name that failed, not counted up: "A" is taken, "A_Copy" is taken
// too, so "A_Copy_Copy" is stored.
TEST_F(LibraryTest, PastingIntoACustomerThatHoldsTheNameAndItsCopyAppendsCopyTwice) {
  stored(QStringLiteral("Acme"), QStringLiteral("A"));
  stored(QStringLiteral("Acme"), QStringLiteral("A_Copy"));
  rebuild();
  tree()->SelectProcess(QStringLiteral("Acme"), QStringLiteral("A"));
  tree()->run(Tree::Copy);
  tree()->setCurrentItem(tree()->customerItem(QStringLiteral("Acme")));
  tree()->run(Tree::Paste);
  EXPECT_EQ(processes(QStringLiteral("Acme")),
            (QStringList{QStringLiteral("A"), QStringLiteral("A_Copy"), QStringLiteral("A_Copy_Copy")}));
  EXPECT_TRUE(tree()->processItem(QStringLiteral("Acme"), QStringLiteral("A_Copy_Copy")));
  // A process is no place to paste; the copy outlives a rebuild by its names, until it is gone.
  tree()->SelectProcess(QStringLiteral("Acme"), QStringLiteral("A"));
  // This paste is refused with SelectCustomer and stores nothing, which the final count of two
  // relies on: three processes after the first paste, less the one removed below.
  tree()->run(Tree::Paste);
  rebuild();
  // The source goes straight from the store, without the tree being told. The next paste has to
  // look the copied names up again and ends in NothingToPaste.
  ASSERT_EQ(store->RemoveSimulation(QStringLiteral("Acme"), QStringLiteral("A")), S_OK);
  tree()->setCurrentItem(tree()->customerItem(QStringLiteral("Acme")));
  tree()->run(Tree::Paste);
  EXPECT_EQ(texts->numbers(QStringLiteral("warning")), (std::vector<int>{msg::SelectCustomer, msg::NothingToPaste}));
  EXPECT_EQ(processes(QStringLiteral("Acme")).size(), 2);
}

// Covers a drop onto the process itself, its own customer, a sibling, another customer's process
// and another customer. A drop onto a process means a drop into that process's customer, so
// "Beta/B" must put One into Beta.
TEST_F(LibraryTest, AProcessDropsOnlyOntoAnotherCustomerOrItsProcesses) {
  struct Case {
    const char* target;  // "customer/name" or a customer
    bool moves;
  };
  const Case cases[] = {{"Acme/One", false}, {"Acme", false}, {"Acme/Two", false},
                        {"Beta/B", true},    {"Gamma", true}, {"", false}};
  for (const Case& c : cases) {
    // Every case starts from the same four processes, since a move in one case would change what
    // the next one finds.
    q(QStringLiteral("DELETE FROM sim_curve_values"));
    q(QStringLiteral("DELETE FROM sim_processes"));
    q(QStringLiteral("DELETE FROM customers"));
    stored(QStringLiteral("Acme"), QStringLiteral("One"));
    stored(QStringLiteral("Acme"), QStringLiteral("Two"));
    stored(QStringLiteral("Beta"), QStringLiteral("B"));
    stored(QStringLiteral("Gamma"), QStringLiteral("G"));
    rebuild();
    const QStringList parts = QString::fromLatin1(c.target).split(u'/');
    QTreeWidgetItem* target =
        parts.size() == 2 ? tree()->processItem(parts[0], parts[1]) : tree()->customerItem(parts[0]);
    const QString to = parts[0];
    tree()->SelectProcess(QStringLiteral("Acme"), QStringLiteral("One"));
    library->OnSelect({QStringLiteral("Acme"), QStringLiteral("One"), {}});
    tree()->dropOn(tree()->processItem(QStringLiteral("Acme"), QStringLiteral("One")), target);
    EXPECT_EQ(processes(QStringLiteral("Acme")).contains(QStringLiteral("One")), !c.moves) << c.target;
    if (c.moves) {
      EXPECT_TRUE(processes(to).contains(QStringLiteral("One"))) << c.target;
      EXPECT_TRUE(tree()->processItem(to, QStringLiteral("One"))) << c.target;
      // The device is read back at the new place to show that the values moved along with the
      // name.
      EXPECT_EQ(read(to, QStringLiteral("One")).device, QStringLiteral("Proofer")) << c.target;
    }
    // Still four rows, whether or not the process moved: five would mean a copy left behind at the
    // source, three a lost process.
    EXPECT_EQ(count(QStringLiteral("sim_processes")), QStringLiteral("4")) << c.target;
  }
  EXPECT_TRUE(texts->messages.empty());
}

// Two drops fail for different reasons: Beta already holds a process named One, and Fixed is
// read-only and so cannot leave Acme. The order of the two info messages follows the order of the
// drops.
TEST_F(LibraryTest, ADropThatWouldOverwriteOrCannotRemoveItsSourceMovesNothing) {
  stored(QStringLiteral("Acme"), QStringLiteral("One"));
  stored(QStringLiteral("Beta"), QStringLiteral("One"), 5);
  stored(QStringLiteral("Acme"), QStringLiteral("Fixed"));
  // The comparison yields a truth value in both SQL dialects the tests run on: a boolean in
  // PostgreSQL, the integer 1 in SQLite.
  q(QStringLiteral("UPDATE sim_processes SET read_only = (1 = 1) WHERE name = 'Fixed'"));
  stored(QStringLiteral("Gamma"), QStringLiteral("G"));
  rebuild();
  tree()->dropOn(tree()->processItem(QStringLiteral("Acme"), QStringLiteral("One")),
                 tree()->customerItem(QStringLiteral("Beta")));
  tree()->dropOn(tree()->processItem(QStringLiteral("Acme"), QStringLiteral("Fixed")),
                 tree()->customerItem(QStringLiteral("Gamma")));
  EXPECT_EQ(texts->numbers(QStringLiteral("info")), (std::vector<int>{msg::ProcessExists, msg::RemoveReadOnly}));
  // Size 65 comes from seed 5, so Beta's own process was not overwritten by the one dropped on it.
  EXPECT_EQ(read(QStringLiteral("Beta"), QStringLiteral("One")).size, 65.0f);
  // Gamma must not keep a copy of Fixed either: a move whose source cannot be removed leaves
  // nothing at the target.
  EXPECT_EQ(processes(QStringLiteral("Gamma")), QStringList{QStringLiteral("G")});
}

// Each process gets its own seed, so the raster lines in the host show which one was loaded after
// the delete.
TEST_F(LibraryTest, DeletingTheLastProcessOfACustomerLoadsTheNearestCustomersFirst) {
  stored(QStringLiteral("A"), QStringLiteral("a1"), 1);
  stored(QStringLiteral("B"), QStringLiteral("b1"), 2);
  stored(QStringLiteral("C"), QStringLiteral("c1"), 3);
  stored(QStringLiteral("C"), QStringLiteral("c2"), 4);
  rebuild();
  texts->answer = IDYES;
  tree()->SelectProcess(QStringLiteral("B"), QStringLiteral("b1"));
  tree()->run(Tree::Delete);
  // Checked before the deletes further down, which run the same command again.
  EXPECT_EQ(texts->numbers(QStringLiteral("question")), std::vector<int>{msg::DeleteProcess});
  EXPECT_EQ(processes(QStringLiteral("B")), QStringList{});
  EXPECT_EQ(tree()->GetSelectionNames().name, QStringLiteral("c1"));  // the following customers first
  // Seed 3 gives 63, the values of c1: the neighbour is loaded into the host, not just selected in
  // the tree.
  EXPECT_EQ(host->values.values.dbSimRasterLines, 63.0);
  EXPECT_EQ(host->name, QStringLiteral("c1"));
  // The last process of all: nothing is left to select.
  for (const char* name : {"a1", "c1", "c2"}) {
    // a1 belongs to A, the other two names to C. Each is selected explicitly, so the loop does not
    // depend on what the delete before it selected.
    tree()->SelectProcess(QLatin1String(name) == QLatin1String("a1") ? QStringLiteral("A") : QStringLiteral("C"),
                          QLatin1String(name));
    tree()->run(Tree::Delete);
  }
  EXPECT_EQ(tree()->GetSelectionKind(), Tree::None);
  EXPECT_EQ(count(QStringLiteral("sim_processes")), QStringLiteral("0"));
}

// Yes is the prepared answer throughout, so a customer that survives was refused by the tree and
// not spared by a declined question.
TEST_F(LibraryTest, TheTreeRefusesToDeleteACustomerWithAReadOnlyProcessOrOneOnlyItShows) {
  stored(QStringLiteral("Acme"), QStringLiteral("Open"));
  stored(QStringLiteral("Acme"), QStringLiteral("Fixed"));
  q(QStringLiteral("UPDATE sim_processes SET read_only = (1 = 1) WHERE name = 'Fixed'"));
  rebuild();
  texts->answer = IDYES;
  tree()->setCurrentItem(tree()->customerItem(QStringLiteral("Acme")));
  tree()->run(Tree::Delete);
  // This customer is put into the tree alone and has no row in the store. Delete and Rename are
  // both refused for it, with the read-only messages.
  tree()->insertCustomer(QStringLiteral("Only here"));
  tree()->setCurrentItem(tree()->customerItem(QStringLiteral("Only here")));
  tree()->run(Tree::Delete);
  tree()->run(Tree::Rename);
  EXPECT_EQ(texts->numbers(QStringLiteral("info")),
            (std::vector<int>{msg::CustomerHasReadOnly, msg::DeleteReadOnly, msg::RenameReadOnly}));
  // Open is still there as well: one read-only process protects the whole customer, and the
  // writable ones are not deleted ahead of the refusal.
  EXPECT_EQ(processes(QStringLiteral("Acme")).size(), 2);
}

TEST_F(LibraryTest, LongNamesComeBackWholeSoSelectingOneLoadsIt) {
  // The text has 48 characters and is padded with two x to 50. A name cut short anywhere on its
  // way through the tree would fail the comparison below.
  const QString longName = QStringLiteral("Satin proof with the long name of the eighth lot").leftJustified(50, u'x');
  stored(QStringLiteral("Acme"), longName, 8);
  rebuild();
  ASSERT_TRUE(tree()->SelectProcess(QStringLiteral("Acme"), longName));
  EXPECT_EQ(tree()->GetSelectionNames().name, longName);
  library->OnSelect(tree()->GetSelectionNames());
  EXPECT_EQ(host->values.values.dbSimRasterLines, 68.0);
  // Still one row, so selecting and loading did not store a second process under a shortened name.
  EXPECT_EQ(count(QStringLiteral("sim_processes")), QStringLiteral("1"));
}

TEST_F(LibraryTest, ADraggedProcessTravelsAsItsNames) {
  // The names carry a quote, an ampersand and a bar, characters that a quoted or delimited format
  // would have to cope with. The payload must not contain an address printed in hexadecimal.
  const QByteArray payload = Tree::dragPayload(QStringLiteral("O'Neil & Co"), QStringLiteral("Proof|1"));
  EXPECT_FALSE(payload.contains("0x"));
  EXPECT_STREQ(Tree::dragMimeType(), "application/x-veyra-simulation-process");
}

}  // namespace
}  // namespace veyra::outputparams::test

namespace veyra::outputparams::test {
namespace {

// The triggers are created after the process is stored and fire on updates, so the setup passes
// and both renames fail inside the database.
TEST_F(LibraryTest, AWriteTheDatabaseRefusesIsShownAndTheTreeShowsWhatIsStored) {
  stored(QStringLiteral("Acme"), QStringLiteral("One"));
  rebuild();
  show();
  // PostgreSQL needs a function for its triggers and lets two tables use the same trigger name.
  // SQLite trigger names are unique in the whole database, hence refuse and refuse2.
  if (onServer())
    q(
        QStringLiteral("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'read-only'; END $$ "
                       "LANGUAGE plpgsql; CREATE TRIGGER refuse BEFORE UPDATE ON customers FOR EACH ROW EXECUTE "
                       "FUNCTION refuse(); CREATE TRIGGER refuse BEFORE UPDATE ON sim_processes FOR EACH ROW "
                       "EXECUTE FUNCTION refuse();"));
  else
    q(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON customers BEGIN SELECT RAISE(ABORT, 'read-only'); END; "
                       "CREATE TRIGGER refuse2 BEFORE UPDATE ON sim_processes BEGIN SELECT RAISE(ABORT, 'read-only'); "
                       "END;"));
  tree()->setCurrentItem(tree()->customerItem(QStringLiteral("Acme")));
  tree()->run(CSimulationProcessTreeCtrl::Rename);
  typeLabel(QStringLiteral("Renamed"));
  tree()->SelectProcess(QStringLiteral("Acme"), QStringLiteral("One"));
  tree()->run(CSimulationProcessTreeCtrl::Rename);
  typeLabel(QStringLiteral("Two"));
  // One error for each refused rename, the customer's and the process's.
  EXPECT_EQ(texts->messages.size(), 2u);
  for (const auto& m : texts->messages) EXPECT_EQ(m.kind, QStringLiteral("error"));
  EXPECT_EQ(customers(), QStringList{QStringLiteral("Acme")});
  EXPECT_EQ(processes(QStringLiteral("Acme")), QStringList{QStringLiteral("One")});
  // The typed names must not linger: the tree is back to one customer, Acme, with One below it.
  EXPECT_EQ(tree()->topLevelItemCount(), 1);
  EXPECT_TRUE(tree()->processItem(QStringLiteral("Acme"), QStringLiteral("One")));
}

}  // namespace
}  // namespace veyra::outputparams::test
