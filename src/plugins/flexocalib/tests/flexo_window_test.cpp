// The flexo calibration window's materials, curves and samples on the real calibration
// database; rows read back with the engine's own tool.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <thread>

#include "flexo_window_fixture.h"
#include "framework/interfaces/edit_rows.h"
#include "plugins/flexocalib/flexo_curve.h"
#include "testsupport/system_database.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/fields/pic_button.h"
#include "ui/widgets/color_static_st.h"

namespace veyra::flexocalib::test {
namespace {

// Another workstation: a store and a connection of its own (its own thread here), whose write
// must succeed.
void elsewhere(const std::function<HRESULT(IDovovIdazurator*)>& write) {
  // The join finishes the write before the test goes on, so the order of the two workstations is
  // fixed in spite of the thread. The assert leaves only the lambda: a store that cannot be
  // created fails the test, but the steps after this call still run.
  std::thread([&] {
    const ComPtr<IDovovIdazurator> other = createInstance<ICalibrator>(CLSID_Calibrator).As<IDovovIdazurator>();
    ASSERT_TRUE(other);
    EXPECT_EQ(write(other.Get()), S_OK);
  }).join();
}

TEST_F(FlexoWindow, AddingAMaterialRefusesAnEmptyNameAndATakenOne) {
  open();
  // The answer is queued first because the dialog opens and closes inside AddMaterial.
  thenMaterial(QString());
  window->AddMaterial();
  EXPECT_EQ(numbers("warning"), std::vector<int>{78});
  thenMaterial(QStringLiteral("Default material"));
  window->AddMaterial();
  EXPECT_EQ(numbers("error"), std::vector<int>{4372});
  // The one row is the default material that the database starts with, so neither refused attempt
  // has stored anything.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM material_list")), QStringLiteral("1"));

  thenMaterial(kPet, 900, 1.14);
  window->AddMaterial();
  EXPECT_EQ(window->materialBox()->currentText(), kPet);
  EXPECT_EQ(
      count(QStringLiteral("SELECT material_default_thickness FROM material_list WHERE material_name = '%1'").arg(kPet))
          .toDouble(),
      1.14);
  // A material without curves: its curve is a straight line to the typed depth, saving waits.
  EXPECT_EQ(window->edit(CPlintorDialog::MaxDepthEdit)->GetValue(), 900);
  // The window draws this line from the typed depth alone, as the new material has no stored curve
  // to load. The sample fields still get their default count of 40.
  EXPECT_EQ(window->curve(), straightLine(900));
  EXPECT_EQ(window->sampleCount(), 40);
  EXPECT_TRUE(window->picButton(CPlintorDialog::NewCurveButton)->isEnabled());
  EXPECT_FALSE(window->picButton(CPlintorDialog::CompareButton)->isEnabled());
  EXPECT_FALSE(window->button(CPlintorDialog::SaveButton)->isEnabled());
}

TEST_F(FlexoWindow, RenamingOntoAnotherMaterialIsRefusedOntoItsOwnNameAllowed) {
  material(kNylo, 1.7);
  const int pet = material(kPet, 1.14);
  curve(pet, 8, 640, 50, rising(750), 0.75);
  open();
  choose(kPet);
  // The name belongs to the other material, so the rename must be refused with a message and the
  // thickness of the edited one must not matter.
  thenMaterial(kNylo);
  window->EditMaterial();
  EXPECT_EQ(numbers("info"), std::vector<int>{56});
  // The material's own name is in the table too, so the check for a taken name must leave out the
  // material being edited. Otherwise its thickness could not be changed without renaming it.
  thenMaterial(kPet, 750, 2.5);
  window->EditMaterial();
  EXPECT_EQ(
      count(QStringLiteral("SELECT material_default_thickness FROM material_list WHERE material_name = '%1'").arg(kPet))
          .toDouble(),
      2.5);
  thenMaterial(QStringLiteral("PET 200"), 750, 2.5);
  window->EditMaterial();
  EXPECT_EQ(window->materialBox()->currentText(), QStringLiteral("PET 200"));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM material_list WHERE material_name = 'PET 200'")),
            QStringLiteral("1"));
}

TEST_F(FlexoWindow, ANewCurveOnExistingParametersAsksBeforeOverwriting) {
  const int pet = material(kPet);
  curve(pet, 8, 640, 50, rising(750), 0.75);
  open();
  choose(kPet);
  // The snapshot covers materials, curves, graph values and sample positions, so a No that had
  // already replaced any part of the old curve would show up.
  const QString before = rows();
  thenParameters(8, 640, 50);
  texts->answers = {IDNO};
  window->NewCurve();
  EXPECT_EQ(texts->messages.back().number, 50);
  // The second button is the default, so pressing Enter without reading means No and keeps the
  // stored curve.
  EXPECT_EQ(texts->messages.back().buttons, MB_YESNO | MB_DEFBUTTON2);
  EXPECT_EQ(rows(), before);

  // These parameters belong to no stored curve, so no answer is queued and the curve is added
  // straight away.
  thenParameters(12, 700, 60);
  window->NewCurve();
  EXPECT_EQ(listed(),
            (std::vector<QString>{QStringLiteral("640.00/8.00/50.00"), QStringLiteral("700.00/12.00/60.00")}));
  int id = -1;
  // The store already finds the curve although SaveCurve was not called: NewCurve writes it
  // itself, as a straight line to 750.
  ASSERT_EQ(store->GetCurveIDOfParameters(pet, 12, 0, 700, 0, 60, 0, &id), S_OK);
  EXPECT_EQ(values(id), straightLine(750));
}

// A material of one curve has no factor to compute: its first save says so once and keeps the
// factors the window shows, in the window and in the database; the next save says nothing.
TEST_F(FlexoWindow, TheFirstSaveOfAOneCurveMaterialSaysOnceThatItsFactorsWaitAndKeepsThem) {
  const int pet = material(kPet, 1.14);
  curve(pet, 8, 640, 50, rising(750), 0.75);
  open();
  choose(kPet);
  const auto shown = [&] {
    return QStringList{window->factor(CPlintorDialog::SpeedFactor)->text(),
                       window->factor(CPlintorDialog::CircumferenceFactor)->text(),
                       window->factor(CPlintorDialog::ResolutionFactor)->text()};
  };
  const QStringList before = shown();
  // The three factors are joined into one text, so a single query can be compared before and after
  // the saves.
  const QString stored = QStringLiteral(
                             "SELECT speed_fact || '|' || circum_fact || '|' || resx_fact FROM "
                             "material_list WHERE material_name = '%1'")
                             .arg(kPet);
  const QString storedBefore = count(stored);
  // Two different values give each round a real change to save, so the second save runs in full
  // and its silence means something.
  for (const char* thickness : {"2.5", "2.6"}) {
    typeInto(window->edit(CPlintorDialog::ThicknessEdit), QString::fromLatin1(thickness));
    window->SaveCurve();
    EXPECT_FALSE(window->modified());
  }
  EXPECT_EQ(numbers("warning"), std::vector<int>{77}) << "said once";
  EXPECT_EQ(shown(), before);
  EXPECT_EQ(count(stored), storedBefore);
  // Equality with the earlier text would also hold if -1 had been stored from the start, so that
  // value is ruled out separately.
  EXPECT_FALSE(count(stored).contains(QStringLiteral("-1")));
}

TEST_F(FlexoWindow, ASaveOfACurveAnotherWorkstationDeletedAsksWhetherToStoreItAgain) {
  // One material for No, one for Yes, in one window.
  const std::pair<QString, int> cases[] = {{kPet, IDNO}, {QStringLiteral("Elastomer"), IDYES}};
  // Pairs of material and curve id, in the same order as cases. Both materials are stored before
  // the window opens, so its selector offers them from the start.
  std::vector<std::pair<int, int>> curves;
  for (const auto& [name, answer] : cases) {
    const int m = material(name, 1.14);
    curves.emplace_back(m, curve(m, 8, 640, 50, rising(750), 0.75));
  }
  open();
  for (std::size_t i = 0; i < 2; ++i) {
    const auto [name, answer] = cases[i];
    const auto [m, id] = curves[i];
    SCOPED_TRACE(name.toStdString());
    const QString stored = QStringLiteral("SELECT COUNT(*) FROM material_speed_list WHERE material_id = %1").arg(m);
    choose(name);
    // The curve is deleted after choose has loaded it, so the window holds a curve that the
    // database no longer has.
    elsewhere([&](IDovovIdazurator* s) { return s->RemoveMaterialCurve(m, id); });
    typeInto(window->edit(CPlintorDialog::ThicknessEdit), QStringLiteral("2.5"));
    // The first save takes Cancel and the second takes the answer of this case. Cancel must leave
    // the change pending, or the second save would have nothing to ask about.
    texts->answers = {IDCANCEL, answer};
    window->SaveCurve();
    EXPECT_EQ(count(stored), QStringLiteral("0")) << "Cancel stores nothing";
    EXPECT_TRUE(window->modified()) << "Cancel keeps the window's changes";
    window->SaveCurve();
    EXPECT_EQ(count(stored), answer == IDYES ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_FALSE(window->modified());
    if (answer == IDNO) {
      EXPECT_TRUE(listed().empty()) << "the list shows what is stored";
    }
  }
  // Two saves for each of the two materials make four questions. The messages are not cleared
  // between the rounds, so the whole run is counted here.
  EXPECT_EQ(numbers("question"), (std::vector<int>{91, 91, 91, 91}));
}

TEST_F(FlexoWindow, ASaveOfAMaterialAnotherWorkstationDeletedAsksWhetherToStoreItAgain) {
  // Yes stores the material again with the window's curve; No drops the window's changes and
  // shows what is stored (the material gone from the selector).
  for (const int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
    // Each round stores the material afresh and opens a new window, so the Yes case leaves nothing
    // behind that could help the No case.
    const int m = material(kPet, 1.14);
    curve(m, 8, 640, 50, rising(750), 0.75);
    open();
    choose(kPet);
    elsewhere([](IDovovIdazurator* s) { return s->RemoveMaterial(kPet); });
    typeInto(window->edit(CPlintorDialog::ThicknessEdit), QStringLiteral("2.5"));
    // The recorder outlives the window of a round, so the messages of the round before have to go
    // before this round's questions are counted.
    texts->messages.clear();
    texts->answers = {IDCANCEL, answer};
    const QString stored = QStringLiteral("SELECT COUNT(*) FROM material_list WHERE material_name = '%1'").arg(kPet);
    window->SaveCurve();
    EXPECT_EQ(count(stored), QStringLiteral("0")) << "Cancel stores nothing";
    EXPECT_TRUE(window->modified()) << "Cancel keeps the window's changes";
    window->SaveCurve();
    EXPECT_EQ(numbers("question"), (std::vector<int>{91, 91}));
    EXPECT_TRUE(numbers("error").empty());
    EXPECT_FALSE(window->modified());
    if (answer == IDYES) {
      EXPECT_EQ(count(stored), QStringLiteral("1"));
      EXPECT_EQ(count(QStringLiteral("SELECT material_default_thickness FROM material_list WHERE material_name = '%1'")
                          .arg(kPet))
                    .toDouble(),
                2.5);
      // The curve is found through the material's name, because the id in m belonged to the row
      // that was deleted.
      EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM material_speed_list s JOIN material_list m ON "
                                     "m.material_id = s.material_id WHERE m.material_name = '%1'")
                          .arg(kPet)),
                QStringLiteral("1"));
      EXPECT_EQ(window->materialBox()->currentText(), kPet);
    } else {
      EXPECT_EQ(count(stored), QStringLiteral("0"));
      EXPECT_EQ(window->materialBox()->findText(kPet), -1);
    }
    // The window goes before the material is removed, so the next round starts with neither. After
    // No there is no row left to remove, and elsewhere expects its write to succeed.
    window.reset();
    if (answer == IDYES)
      elsewhere([](IDovovIdazurator* s) { return s->RemoveMaterial(kPet); });  // the next case adds it
  }
}

TEST_F(FlexoWindow, ASaveOfACurveAnotherWorkstationSavedSinceAsksReloadOrOverwrite) {
  const int pet = material(kPet, 1.14);
  const int id = curve(pet, 8, 640, 50, rising(750), 0.75);
  open();
  choose(kPet);
  // Their curve runs from 3 to 700 and the window's from 0 to 750, so the later comparisons can
  // tell which of the two is stored or shown.
  const std::vector<unsigned short> theirs = rising(700, 3);
  elsewhere([&](IDovovIdazurator* s) { return s->SetMaterialCurve(id, theirs.data(), unsigned(theirs.size())); });
  // Taken after the other workstation's write, so equality later means that this window has
  // written nothing over it.
  const QString stored = rows();
  typeInto(window->edit(CPlintorDialog::ThicknessEdit), QStringLiteral("2.5"));
  texts->answers = {IDCANCEL, IDNO};
  window->SaveCurve();
  EXPECT_EQ(rows(), stored);
  EXPECT_TRUE(window->modified()) << "Cancel keeps the window's changes";
  window->SaveCurve();
  // A curve changed elsewhere brings question 90, while a deleted curve or material brings 91 in
  // the tests above.
  EXPECT_EQ(numbers("question"), (std::vector<int>{90, 90}));
  EXPECT_EQ(rows(), stored) << "the other workstation's curve was overwritten";
  EXPECT_FALSE(window->modified());
  EXPECT_EQ(window->curve(), theirs) << "No shows the stored curve";

  // The reload after No has brought the window up to the stored state, so this save must pass
  // without a question. If the window still compared with what it first loaded, it would ask
  // again.
  typeInto(window->edit(CPlintorDialog::ThicknessEdit), QStringLiteral("2.5"));
  window->SaveCurve();
  EXPECT_EQ(numbers("question").size(), 2u) << "nothing changed elsewhere since";
  // Here the other workstation changes the material's thickness and leaves the curve alone. That
  // too must make the next save ask.
  elsewhere([&](IDovovIdazurator* s) { return s->UpdateMaterial(pet, kPet, 3.0); });
  typeInto(window->edit(CPlintorDialog::ThicknessEdit), QStringLiteral("2.7"));
  texts->answers = {IDYES};
  window->SaveCurve();
  EXPECT_EQ(numbers("question").size(), 3u);
  double thickness = 0;
  ASSERT_EQ(store->GetDefaultThickness(kPet, &thickness), S_OK);
  // Yes lets this window win: the stored thickness is the typed 2.7, not the 3.0 written
  // elsewhere.
  EXPECT_NEAR(thickness, 2.7, 1e-6);
}

TEST_F(FlexoWindow, SavingADecreasingCurveAsksFirstAndNoLeavesTheRows) {
  const int pet = material(kPet, 1.14);
  curve(pet, 8, 640, 50, rising(750), 0.75);
  open();
  choose(kPet);
  typeInto(window->edit(CPlintorDialog::ThicknessEdit), QStringLiteral("2.5"));
  // The typed thickness gives the save a second change beside the curve, which later shows whether
  // No holds back the whole save or just the curve.
  ASSERT_TRUE(window->modified());
  std::vector<unsigned short> falling = rising(750);
  // The curve drops from 366 at index 1999 to 10 at index 2000, and jumps back up to 384 at index
  // 2100.
  for (int i = 2000; i < 2100; ++i) falling[size_t(i)] = 10;
  ASSERT_EQ(window->graph()->SetGraphArray(4096, 750, falling.data(), 0), S_OK);
  const QString before = rows();
  texts->answers = {IDNO};
  window->SaveCurve();
  EXPECT_EQ(customTexts().back(), QStringLiteral("[485]"));
  EXPECT_EQ(rows(), before) << "the thickness too stays as it was";
  EXPECT_TRUE(window->modified());

  texts->answers = {IDYES};
  window->SaveCurve();
  EXPECT_FALSE(window->modified());
  int id = -1;
  ASSERT_EQ(store->GetCurveIDOfParameters(pet, 8, 0, 640, 0, 50, 0, &id), S_OK);
  // The expected curve comes from makeNonDecreasing and not from fixed numbers, so the test
  // requires that the stored curve is the corrected one without repeating how the dip is levelled.
  Curve expected = falling;
  makeNonDecreasing(expected);
  EXPECT_EQ(values(id), expected);
  EXPECT_EQ(
      count(QStringLiteral("SELECT material_default_thickness FROM material_list WHERE material_name = '%1'").arg(kPet))
          .toDouble(),
      2.5);
  // The forty default positions went with it.
  EXPECT_EQ(
      count(QStringLiteral("SELECT COUNT(*) FROM material_sample_distribution WHERE material_curve_id = %1").arg(id)),
      QStringLiteral("40"));
}

TEST_F(FlexoWindow, RemoveCurveIsGreyedForTheLastCurveAndTheDefaultMaterialIsReadOnly) {
  const int pet = material(kPet);
  curve(pet, 8, 640, 50, rising(750), 0.75);
  open();
  // "Default material" sorts first: shown, read-only, its stored curve not loaded.
  ASSERT_EQ(window->materialBox()->currentText(), QStringLiteral("Default material"));
  for (const int id : {CPlintorDialog::NewCurveButton, CPlintorDialog::RemoveCurveButton, CPlintorDialog::CompareButton,
                       CPlintorDialog::EditMaterialButton, CPlintorDialog::RemoveMaterialButton})
    EXPECT_FALSE(window->picButton(id)->isEnabled()) << id;
  for (const int id : {CPlintorDialog::ThicknessEdit, CPlintorDialog::MaxDepthEdit, CPlintorDialog::SampleCountEdit,
                       CPlintorDialog::SpeedEdit})
    EXPECT_FALSE(window->edit(id)->isEnabled()) << id;
  EXPECT_FALSE(window->button(CPlintorDialog::ExportGpmButton)->isEnabled());
  EXPECT_FALSE(window->button(CPlintorDialog::ImportGpmButton)->isEnabled());
  // Starts at 1, so a call that left the value untouched would fail the check for 0.
  long graphEnabled = 1;
  window->graph()->get_EnableControl(&graphEnabled);
  EXPECT_EQ(graphEnabled, 0);
  EXPECT_TRUE(window->picButton(CPlintorDialog::AddMaterialButton)->isEnabled());
  // The line is measured against the depth field, so it holds for whatever depth the window shows
  // for this material.
  EXPECT_EQ(window->curve(), straightLine(window->edit(CPlintorDialog::MaxDepthEdit)->GetValue()));

  choose(kPet);
  // With a single curve, Remove is off but Compare is already on. A material without curves has
  // Compare off as well.
  EXPECT_FALSE(window->picButton(CPlintorDialog::RemoveCurveButton)->isEnabled());
  EXPECT_TRUE(window->picButton(CPlintorDialog::CompareButton)->isEnabled());
  // The curve goes straight into the store behind the window's back, so the material is chosen
  // again to make the window read it.
  curve(pet, 9, 640, 50, rising(700), 0.7);
  choose(kPet);
  EXPECT_TRUE(window->picButton(CPlintorDialog::RemoveCurveButton)->isEnabled());
  texts->answers = {IDYES};
  window->RemoveCurve();
  EXPECT_EQ(listed().size(), 1u);
  // Removing one of two curves leaves the last one, so the button must go grey again without a new
  // selection.
  EXPECT_FALSE(window->picButton(CPlintorDialog::RemoveCurveButton)->isEnabled());
}

TEST_F(FlexoWindow, ComparingFourCurvesShowsTheFirstThreeWithTheirLegends) {
  const int pet = material(kPet);
  // Five curves with speeds 5 to 9 and tops 500 to 900. The one with speed 5 is on screen, which
  // leaves speeds 6 to 9 for the dialog's four rows.
  for (int k = 0; k < 5; ++k) curve(pet, 5 + k, 640, 50, rising(500 + 100 * k), 0.5 + 0.1 * k);
  open();
  choose(kPet);
  then<CSelectCurveDlg>([](CSelectCurveDlg& d) {
    QTreeWidget* list = d.list();
    EXPECT_EQ(list->topLevelItemCount(), 4) << "the curve on screen is left out";
    for (int r = 0; r < 4; ++r) {
      list->topLevelItem(r)->setSelected(true);
      // Selecting an item from code is no click, so the dialog is told of each one. At the fourth
      // it has to drop the earliest choice, row 0.
      d.rowClicked(r, false, true);
    }
    int selected = 0;
    for (int r = 0; r < 4; ++r) selected += list->topLevelItem(r)->isSelected();
    EXPECT_EQ(selected, 3) << "the three chosen last stay";
    EXPECT_FALSE(list->topLevelItem(0)->isSelected());
    // All four rows are selected again without telling the dialog, so the limit of three must also
    // hold in the window that reads the selection.
    for (int r = 0; r < 4; ++r) list->topLevelItem(r)->setSelected(true);  // as the keyboard may
    return true;
  });
  window->CompareCurves();
  // The shown rows have speeds 6, 7 and 8 and tops 600, 700 and 800. The fourth, with top 900, is
  // left out and must not raise the depth.
  EXPECT_EQ(window->edit(CPlintorDialog::MaxDepthEdit)->GetValue(), 800) << "the deepest of the shown";
  for (int k = 0; k < 3; ++k) {
    widgets::CColorStaticST* legend = window->legend(k);
    EXPECT_TRUE(legend->isVisibleTo(window.get())) << k;
    // The legend has the column order of the curve list, with the circumference first: 640.00 /
    // 6.00 / 50.00 for the first one.
    EXPECT_EQ(legend->text(), QString::asprintf("%.2lf / %.2lf / %.2lf", 640.0, 6.0 + k, 50.0)) << k;
  }
  EXPECT_EQ(window->legend(0)->GetTextColor(), 0xC864C8u);
  // Loading a curve ends the comparison.
  clickRow(1);
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(window->legend(k)->isVisibleTo(window.get()));
}

TEST_F(FlexoWindow, TheSortColumnTogglesAndAnotherColumnStartsAscending) {
  const int pet = material(kPet);
  // Stored in an order that no expected list repeats, so a list that was left unsorted fails.
  curve(pet, 8, 700, 50, rising(750), 0.75);
  curve(pet, 6, 640, 60, rising(750), 0.75);
  curve(pet, 6, 640, 40, rising(750), 0.75);
  open();
  choose(kPet);
  // Two curves share the speed 6.00, and the resolution decides between them: 40 comes before 60
  // although it was stored later.
  const std::vector<QString> bySpeed = {QStringLiteral("640.00/6.00/40.00"), QStringLiteral("640.00/6.00/60.00"),
                                        QStringLiteral("700.00/8.00/50.00")};
  EXPECT_EQ(listed(), bySpeed);
  // The list starts out sorted by column 1, the speed, so naming that column again turns the order
  // round, including the two rows of equal speed.
  window->SortCurveList(1);
  EXPECT_FALSE(window->ascending());
  EXPECT_EQ(listed(), std::vector<QString>(bySpeed.rbegin(), bySpeed.rend()));
  window->SortCurveList(1);
  EXPECT_TRUE(window->ascending());
  EXPECT_EQ(listed(), bySpeed);
  window->SortCurveList(2);
  EXPECT_TRUE(window->ascending());
  // By resolution the rows run 40, 50, 60, which puts the row with the highest speed in the
  // middle.
  EXPECT_EQ(listed(), (std::vector<QString>{QStringLiteral("640.00/6.00/40.00"), QStringLiteral("700.00/8.00/50.00"),
                                            QStringLiteral("640.00/6.00/60.00")}));
  EXPECT_EQ(window->sortColumn(), 2);
}

TEST_F(FlexoWindow, SamplesFollowTheCurveAndTheirEditsShapeIt) {
  const int pet = material(kPet);
  curve(pet, 8, 640, 50, rising(750), 0.75);
  open();
  choose(kPet);
  ASSERT_EQ(window->sampleCount(), 40);
  EXPECT_EQ(window->samplePositions(), defaultPositions(40, false));
  EXPECT_EQ(window->sampleDepths()[39], 750);
  // A depth typed for sample 20 (at 20 %): the curve passes through it.
  window->sample(19)->SetSampleValue(500);
  // sample() counts from 0 and SampleDepthChanged from 1, so sample(19) and number 20 are the same
  // sample.
  window->SampleDepthChanged(20, 500);
  EXPECT_EQ(window->curve()[size_t(curveIndex(20))], 500);
  EXPECT_TRUE(window->modified());
  // Lowering the top cuts the curve; more samples go below the last one.
  typeInto(window->edit(CPlintorDialog::MaxDepthEdit), QStringLiteral("600"));
  EXPECT_EQ(*std::max_element(window->curve().begin(), window->curve().end()), 600);
  typeInto(window->edit(CPlintorDialog::SampleCountEdit), QStringLiteral("42"));
  std::vector<int> expected = defaultPositions(40, false);
  // The new samples go in front of the last one, so the positions end in 98, 99, 100 and the end
  // of the curve keeps its sample.
  expected.insert(expected.end() - 1, {98, 99});
  EXPECT_EQ(window->samplePositions(), expected);
  typeInto(window->edit(CPlintorDialog::SampleCountEdit), QStringLiteral("39"));
  EXPECT_EQ(window->samplePositions().back(), 100) << "the last sample keeps its place";
  EXPECT_EQ(window->sampleCount(), 39);
  // This replaces the positions that the count changes left behind, and they are the ones the save
  // below has to store.
  window->DistributeEvenly();
  EXPECT_EQ(window->samplePositions(), defaultPositions(39, true));
  ASSERT_TRUE(window->modified());
  texts->answers = {IDYES};  // the typed depth left the curve falling after it
  window->SaveCurve();
  EXPECT_EQ(customTexts(), std::vector<QString>{QStringLiteral("[485]")});
  int id = -1;
  ASSERT_EQ(store->GetCurveIDOfParameters(pet, 8, 0, 640, 0, 50, 0, &id), S_OK);
  unsigned short* p = nullptr;
  unsigned n = 0;
  ASSERT_EQ(store->GetSamplePositions(id, &p, &n), S_OK);
  // The positions are copied out before the array is released. The store hands over memory that
  // the caller must free with CoTaskMemFree.
  EXPECT_EQ(std::vector<int>(p, p + n), defaultPositions(39, true));
  CoTaskMemFree(p);
  // The depth field counts in thousandths of the table's unit, so the 600 typed above is stored as
  // 0.6.
  EXPECT_EQ(
      count(QStringLiteral("SELECT material_max_depth FROM material_speed_list WHERE material_curve_id = %1").arg(id))
          .toDouble(),
      0.6);
}

TEST_F(FlexoWindow, TabRingsThroughTheSampleFields) {
  const int pet = material(kPet);
  curve(pet, 8, 640, 50, rising(750), 0.75);
  open();
  choose(kPet);
  QWidget* first = nullptr;
  QWidget* last = nullptr;
  window->sample(0)->GetPercentageWindow(&first);
  window->sample(window->sampleCount() - 1)->GetValueWindow(&last);
  window->activateWindow();
  // QApplication::focusWidget() is null while no window of the application is active, so the focus
  // checks need an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->edit(CPlintorDialog::MaxDepthEdit)->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), window->edit(CPlintorDialog::MaxDepthEdit));
  QTest::keyClick(window->edit(CPlintorDialog::MaxDepthEdit), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), first);
  // Round the ring: back from the first field is the last one.
  QTest::keyClick(first, Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), last);
  // Nothing has changed, so Save may be disabled, and a disabled button cannot take the focus. It
  // is enabled by hand for this step.
  window->button(CPlintorDialog::SaveButton)->setEnabled(true);
  window->button(CPlintorDialog::SaveButton)->setFocus();
  QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
  // offerKey returns true for a key it has used up. Backtab from Save enters the ring at its end,
  // while a plain letter is turned down and stays available for the focused field.
  EXPECT_TRUE(window->offerKey(&back));
  EXPECT_EQ(QApplication::focusWidget(), last);
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  EXPECT_FALSE(window->offerKey(&letter));
}

TEST_F(FlexoWindow, ClosingWithChangesAsksAndNoReloadsTheStoredCurve) {
  const int pet = material(kPet);
  curve(pet, 8, 640, 50, rising(750), 0.75);
  open();
  choose(kPet);
  window->sample(19)->SetSampleValue(100);
  window->SampleDepthChanged(20, 100);
  ASSERT_TRUE(window->modified());
  const QString before = rows();
  texts->answers = {IDNO};
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(numbers("question"), std::vector<int>{51});
  EXPECT_EQ(rows(), before);
  // The window object lives on after closing, so it must already hold the stored curve again.
  // Otherwise showing it later would bring back the dropped change.
  EXPECT_EQ(window->curve(), rising(750));
  EXPECT_FALSE(window->modified());
  // Escape and Enter never close the window.
  window->show();
  QTest::keyClick(window.get(), Qt::Key_Escape);
  QTest::keyClick(window.get(), Qt::Key_Return);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(FlexoWindow, AWindowDestroyedWithATypedFieldInFocusEndsQuietly) {
  const int pet = material(kPet);
  curve(pet, 8, 640, 50, rising(750), 0.75);
  open();
  choose(kPet);
  window->activateWindow();
  CVeyraEdit* depth = window->edit(CPlintorDialog::MaxDepthEdit);
  depth->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return depth->hasFocus(); }));
  depth->selectAll();
  // No Return follows, so the text is still pending when the window is destroyed. Losing the focus
  // at that moment must not commit it or raise a message.
  QTest::keyClicks(depth, QStringLiteral("820"));
  window.reset();
  EXPECT_TRUE(texts->messages.empty());
}

// A load that fails (the server stopped between the clicks, a table it cannot read) is told
// and leaves the material selector or the curve list on what the window shows: the next Save
// stores the window's values under their own material and curve, never the clicked ones.
TEST_F(FlexoWindow, ARefusedLoadLeavesTheMaterialAndTheCurveThePaneShows) {
  struct Cause {
    const char* name;
    bool serverOnly;
  };
  const Cause causes[] = {{"a table it cannot read", false}, {"the server stopped", true}};
  const int pet = material(kPet, 1.14);
  const int nylo = material(kNylo, 2.0);
  curve(pet, 8, 640, 50, rising(750), 0.75);
  // The list is sorted by speed, so speed 8 is row 0 and speed 12 is row 1. This second curve is
  // the one clicked while its load fails.
  const int other = curve(pet, 12, 640, 50, rising(600), 0.6);
  curve(nylo, 8, 640, 50, rising(700), 0.7);
  open();
  for (const bool curveRow : {false, true}) {
    for (const Cause& c : causes) {
      SCOPED_TRACE(std::string(curveRow ? "a curve row, " : "a material, ") + c.name);
      // Stopping the server makes sense only in a run that uses one, so with SQLite the missing
      // table is the one cause tried.
      if (c.serverOnly && !veyra::test::SystemDatabase::onServer()) continue;
      choose(kPet);
      // The material and row 0 are loaded before anything is broken, which gives the window a
      // complete state to fall back to.
      clickRow(0);
      const QString stored = rows();
      // The table taken away is one that the load in question needs: the graph values for a curve
      // row, the material list for a material.
      const QString table = curveRow ? QStringLiteral("material_graph_values") : QStringLiteral("material_list");
      if (c.serverOnly)
        ASSERT_TRUE(veyra::test::SystemDatabase::controlServer(QStringLiteral("stop")));
      else
        q(QStringLiteral("ALTER TABLE %1 RENAME TO away").arg(table));
      texts->messages.clear();
      if (curveRow) {
        clickRow(1);
      } else {
        // As the selector's choice reaches the window: its failure shown, not thrown.
        const int nyloIndex = window->materialBox()->findText(kNylo);
        window->materialBox()->SetCurSel(nyloIndex);
        emit window->materialBox()->activated(nyloIndex);
      }
      // The database is put back before the checks, because the save and the queries below need
      // it, and so does the next round.
      if (c.serverOnly)
        ASSERT_TRUE(veyra::test::SystemDatabase::controlServer(QStringLiteral("start")));
      else
        q(QStringLiteral("ALTER TABLE away RENAME TO %1").arg(table));
      EXPECT_EQ(numbers("error").size(), 1u) << "the failed load is told";
      EXPECT_EQ(window->materialBox()->currentText(), kPet);
      // The click had moved to row 1, so the current row must be set back to 0 to agree with the
      // curve on screen.
      EXPECT_EQ(window->curveList()->indexOfTopLevelItem(window->curveList()->currentItem()), 0);
      typeInto(window->edit(CPlintorDialog::ThicknessEdit), QStringLiteral("2.5"));
      window->SaveCurve();
      double thickness = 0;
      ASSERT_EQ(store->GetDefaultThickness(kNylo, &thickness), S_OK);
      EXPECT_NEAR(thickness, 2.0, 1e-6) << "the shown thickness was stored under the chosen material";
      EXPECT_EQ(values(other), rising(600)) << "the shown curve was stored under the clicked row";
      ASSERT_EQ(store->GetDefaultThickness(kPet, &thickness), S_OK);
      EXPECT_NEAR(thickness, 2.5, 1e-6);
      EXPECT_NE(rows(), stored);
      // Puts the old thickness back, so that typing 2.5 is a change again in the next round.
      ASSERT_EQ(store->UpdateMaterial(pet, kPet, 1.14), S_OK);
    }
  }
}

// A typed thickness is a change before the field is left: Save is enabled, also for a
// material without curves, whose Save stores the thickness and adds no curve.
TEST_F(FlexoWindow, ATypedThicknessEnablesSaveWithOrWithoutCurves) {
  const int pet = material(kPet, 1.14);
  curve(pet, 8, 640, 50, rising(750), 0.75);
  material(kNylo, 2.0);
  open();
  for (const QString& name : {kPet, kNylo}) {
    SCOPED_TRACE(name.toStdString());
    choose(name);
    const QString curves = count(QStringLiteral("SELECT COUNT(*) FROM material_speed_list"));
    CVeyraEdit* edit = window->edit(CPlintorDialog::ThicknessEdit);
    edit->setFocus();
    edit->selectAll();
    // Return is left out on purpose: Save has to be enabled by the typing itself, while the field
    // still has the focus.
    QTest::keyClicks(edit, QStringLiteral("2.5"));
    QPushButton* save = window->button(CPlintorDialog::SaveButton);
    ASSERT_TRUE(save->isEnabled());
    // A real click is needed here, as calling SaveCurve directly would work even with the button
    // disabled.
    QTest::mouseClick(save, Qt::LeftButton);
    double thickness = 0;
    ASSERT_EQ(store->GetDefaultThickness(name, &thickness), S_OK);
    EXPECT_NEAR(thickness, 2.5, 1e-6);
    // For the material without curves this rules out that the straight line on screen was stored
    // as a curve.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM material_speed_list")), curves) << "no curve added";
    EXPECT_FALSE(save->isEnabled()) << "nothing left to save";
  }
}

// Another workstation's materials: the list is read again when the window is activated. A
// deleted material leaves it; the shown one stays selected.
TEST_F(FlexoWindow, TheMaterialListIsReadAgainWhenTheWindowIsActivated) {
  material(kPet, 1.14);
  material(kNylo, 2.0);
  open();
  choose(kNylo);
  elsewhere([&](IDovovIdazurator* s) { return s->RemoveMaterial(kPet); });
  elsewhere([&](IDovovIdazurator* s) { return s->AddMaterial(QStringLiteral("Cyrel"), 1.7); });
  // The event is sent by hand, so the test does not depend on the platform moving the activation
  // between windows.
  QEvent activated(QEvent::WindowActivate);
  QApplication::sendEvent(window.get(), &activated);
  widgets::CExtendedComboBox* box = window->materialBox();
  EXPECT_LT(box->findText(kPet), 0) << "the deleted material is still offered";
  EXPECT_GE(box->findText(QStringLiteral("Cyrel")), 0);
  // The list has lost one name and gained another, so the selection is checked by its text and not
  // by its index.
  EXPECT_EQ(box->currentText(), kNylo);
  EXPECT_TRUE(texts->messages.empty());
}

}  // namespace
}  // namespace veyra::flexocalib::test
