/*
 * Gives the tests a real library and tree that work against a real store, while the dialog and the
 * user's answers are simulated. SetUp publishes the store and calibrator, then builds the host and
 * the library on it; TearDown takes them down with the library first. Tests put answers into
 * names, chosen and texts, drive the tree or library, and read the results from the store, the
 * host's fields and the recorded messages.
 */
#pragma once
// The simulation process library and its tree on a store of the test's own (SQLite, or the
// run's PostgreSQL server), with the calibration database of the same database, a recording
// text manager and a host that stands for the simulation parameter dialog, offscreen.
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "plugins/outputparams/simulation/processes/library_texts.h"
#include "plugins/outputparams/simulation/processes/process_library.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/calibrator_fixture.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/simulation_store_fixture.h"

namespace veyra::outputparams::test {

using production::test::Sim;

// The window as the library sees it: the values it shows and hands out, and its marks.
class FakeHost final : public ISimulationProcessHost {
 public:
  QWidget window;
  SimulationProcessValues values;
  bool modified = false;
  // Count the calls to ShowProcessValues and CheckAgainstProcessQuietly, so a test can tell that a
  // load did not happen even where the values would look the same.
  int shown = 0, checks = 0;
  QString customer, name;

  QWidget* hostWindow() override { return &window; }
  SimulationProcessValues CurrentValues() const override { return values; }
  bool IsModified() const override { return modified; }
  void ClearModified() override { modified = false; }
  QString LoadedCustomer() const override { return customer; }
  QString LoadedSimulation() const override { return name; }
  void SetLoadedNames(const QString& c, const QString& n) override { customer = c, name = n; }
  // Leaves the host as a freshly loaded dialog: stored values, their names and no pending changes.
  void ShowProcessValues(const QString& c, const QString& n, const SimulationProcessValues& stored) override {
    ++shown;
    values = stored;
    SetLoadedNames(c, n);
    modified = false;
  }
  void CheckAgainstProcessQuietly() override { ++checks; }
};

// Values every store keeps as given.
inline SimulationProcessValues someValues(int seed = 0) {
  // The seed changes the raster lines and nothing else: seed 7 gives 67, while the graph and the
  // other values stay equal between seeds.
  SimulationProcessValues v;
  v.printer = QStringLiteral("Proofer");
  v.resolution = 720;
  v.spotSizeFactor = 3;
  v.approved = 1;
  _SimpleSimulationParameterStruct& p = v.values;
  p.eSimRasterMode = RasterMode_Hexagon;
  p.dbSimRasterLevel = 128;
  p.dbSimRasterLines = 60 + seed;
  p.dbSimRasterAngle = 45;
  p.boSimStructure = 1;
  p.inSimRandomLow = 2;
  p.inSimRandomHigh = 9;
  p.graph.assign(256, 0);
  // A rising line from 0 to 255 * 16 = 4080, so a shifted or cut curve compares unequal.
  for (int i = 0; i < 256; ++i) p.graph[std::size_t(i)] = static_cast<unsigned short>(i * 16);
  p.boSimContour = 1;
  p.dbSimContourValue = 0.5;
  return v;
}

class LibraryTest : public production::test::SimulationTest {
 protected:
  void SetUp() override {
    SimulationTest::SetUp();
    // A skip or fatal failure in the base SetUp merely returns from that function, so it has to be
    // tested here before the store is used.
    if (IsSkipped() || HasFatalFailure()) return;
    calibrator = createInstance<ICalibrator>(CLSID_Calibrator);
    ASSERT_TRUE(calibrator);
    // Published before the library exists, because publishedStore and the calibration check look
    // the services up in the registry.
    DllSetSimulatorAccess(store.Get());
    DllSetCalibrator(calibrator.Get());
    recorder = std::make_unique<veyra::test::PublishedRecorder>();
    texts = recorder->texts;
    host = std::make_unique<FakeHost>();
    library = std::make_unique<CSimulationProcessLibrary>(*host, &host->window);
    // Answers the name dialog from the front of names. An exhausted queue stands for Cancel,
    // whereas a queued empty string is an answer with no text in it.
    library->askName = [this]() -> std::optional<QString> {
      if (names.empty()) return std::nullopt;
      const QString n = names.front();
      names.pop_front();
      return n;
    };
    // The flag is ignored: import and export both get the path in chosen.
    library->chooseFiles = [this](bool) { return chosen; };
  }
  void TearDown() override {
    // The library was built on the host and its window, so it has to go before them. GoogleTest
    // runs TearDown after a skipped SetUp too, where these resets act on null pointers.
    library.reset();
    host.reset();
    recorder.reset();
    DllReleaseCalibrator();
    DllReleaseSimulatorAccess();
    calibrator = nullptr;
    SimulationTest::TearDown();
  }
  CSimulationProcessTreeCtrl* tree() const { return library->processTree(); }
  // Stores a process with the values of someValues(seed).
  void stored(const QString& customer, const QString& name, int seed = 0) {
    Sim k;
    k.customer = customer;
    k.name = name;
    // The size is what follows the seed (seed 2 gives 62); the fields not set here keep Sim's
    // defaults. Storing an existing name again replaces its values, which ImportTest relies on.
    k.size = float(60 + seed);
    ASSERT_EQ(production::test::save(store.Get(), k), S_OK);
  }
  void rebuild() {
    library->RebuildProcessTree();
    tree()->expandAll();
  }
  void show() {
    host->window.resize(300, 400);
    tree()->resize(300, 400);
    host->window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host->window));
  }
  // A left click on the item, as the user selects it.
  void click(QTreeWidgetItem* item) {
    ASSERT_TRUE(item);
    // visualItemRect is in viewport coordinates, so an item scrolled out of view would otherwise
    // be clicked outside the viewport.
    tree()->scrollToItem(item);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(item).center());
  }
  static void settle() {
    // Handling one event can post others, hence several passes.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  // Types text into the label editor that is open (after the queued rules have run).
  void typeLabel(const QString& text) {
    QLineEdit* editor = nullptr;
    for (int i = 0; i < 20 && !editor; ++i) {
      settle();
      editor = tree()->findChild<QLineEdit*>();
      // Qt hides a closed editor and deletes it later, so a hidden one may be left from an earlier
      // edit.
      if (editor && !editor->isVisible()) editor = nullptr;
    }
    ASSERT_TRUE(editor) << "no label editor";
    editor->setText(text);
    // Return makes the item delegate commit the text and close the editor.
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
  }
  bool labelEditorOpen() {
    settle();
    for (QLineEdit* e : tree()->findChildren<QLineEdit*>())
      if (e->isVisible()) return true;
    return false;
  }
  QString count(const QString& table) { return q(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).trimmed(); }
  QStringList processes(const QString& customer) {
    QStringList names;
    unsigned n = 0;
    EXPECT_EQ(store->GetAllSimulationsOfCustomer(customer, &names, &n), S_OK);
    // Sorted so that expectations do not depend on the order in which the store answers.
    names.sort();
    return names;
  }
  QStringList customers() {
    QStringList names;
    unsigned n = 0;
    EXPECT_EQ(store->GetAllCustomers(&names, &n), S_OK);
    names.sort();
    return names;
  }
  // Hands out the messages and empties the recorder, so the next call reports just what came in
  // between. Calling it and ignoring the result discards earlier messages.
  std::vector<veyra::test::RecordingTextManager::Message> messages() { return std::exchange(texts->messages, {}); }

  ComPtr<ICalibrator> calibrator;
  std::unique_ptr<veyra::test::PublishedRecorder> recorder;
  ComPtr<veyra::test::RecordingTextManager> texts;
  std::unique_ptr<FakeHost> host;
  std::unique_ptr<CSimulationProcessLibrary> library;
  std::deque<QString> names;
  QString chosen;
};

}  // namespace veyra::outputparams::test
