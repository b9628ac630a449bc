// The window's curve list, its saving and the material and curve commands.
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <array>

#include "curve_dialogs.h"
#include "depth_graph.h"
#include "export_gpm_dlg.h"
#include "flexo_texts.h"
#include "flexo_window.h"
#include "framework/catching.h"
#include "framework/interfaces/edit_rows.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "funclib/design_utils/curve_helpers.h"
#include "modal_steps.h"
#include "ui/controls/graph/graph_area.h"
#include "ui/dialogs/user_messages.h"
#include "ui/widgets/color_static_st.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"
#include "ui/widgets/wait_cursor.h"

namespace veyra::flexocalib {

namespace {

// The one error number that AddMaterial lets pass as a false result, so that a name already taken
// gets its own message.
constexpr int kMaterialExists = 4372;
constexpr unsigned int kYesNoQuestion = MB_YESNO | MB_ICONQUESTION;

// The column order is circumference, speed, resolution, while CurveParameters lists speed first.
// SortCurveList reads these texts back by column, so a change of order or format here must be made
// there too.
QStringList rowTexts(const CurveRecord& r) {
  return {QString::asprintf("%.2lf", r.circumference), QString::asprintf("%.2lf", r.speed),
          QString::asprintf("%.2lf", r.resolution)};
}

}  // namespace

// A row outside the list finds no item, which leaves the list with nothing selected.
void CPlintorDialog::selectRow(int row) {
  curves_->clearSelection();
  if (QTreeWidgetItem* item = curves_->topLevelItem(row)) {
    curves_->setCurrentItem(item);
    item->setSelected(true);
  }
}

int CPlintorDialog::selectedRow() const {
  const QList<QTreeWidgetItem*> chosen = curves_->selectedItems();
  return chosen.isEmpty() ? -1 : curves_->indexOfTopLevelItem(chosen.front());
}

// The row is translated through the index stored in its item: sorting moves the rows but leaves
// records_ in its filling order. Without a selection, or with an index outside records_, the
// record is all zeros.
CurveRecord CPlintorDialog::currentRecord() const {
  const int row = selectedRow();
  if (row < 0) return {};
  const int index = curves_->topLevelItem(row)->data(0, Qt::UserRole).toInt();
  return index >= 0 && index < int(records_.size()) ? records_[size_t(index)] : CurveRecord{};
}

// Looks the curve up by the parameters of the selected row, not by those in the edit fields, so a
// curve whose speed is being edited is still found under its stored speed. The result is -1
// without a store, material name or selection, and when the store no longer has the material.
int CPlintorDialog::curveOfCurrentRecord() const {
  if (!store_ || materialName().isEmpty() || selectedRow() < 0) return -1;
  const int material = store_.materialIdOrNone(materialName());  // none: deleted elsewhere
  return material < 0 ? -1 : store_.exactCurve(material, currentRecord().parameters());
}

// The record holds mm and the depth field µm: 0.5 is shown as 500.
void CPlintorDialog::showRecord(const CurveRecord& r) {
  fields_.show(r.parameters());
  maxDepth_->SetValue(int(r.maxDepth * 1000));
}

// Rebuilds the rows in the current sort order and selects curveToSelect, or the first curve in
// that order for -1. With load false just the parameters and depth of the selected row are shown,
// and the curve in the window stays as it is; a save relies on this.
void CPlintorDialog::fillCurveList(bool load, int curveToSelect) {
  const QString name = materialName();
  const int top = curves_->verticalScrollBar()->value();
  curves_->clear();
  records_.clear();
  currentRow_ = -1;
  if (name.isEmpty()) return;
  const int material = store_.materialId(name);
  const std::vector<CurveParameters> curves = store_.curvesOf(material);
  // The order is a list of indices into curves, so the first pass meets the top row, which is the
  // one a curveToSelect of -1 settles on.
  for (const size_t i : sortedCurveOrder(curves, sortColumn_, ascending_)) {
    const CurveParameters& p = curves[i];
    const int id = store_.curveId(material, p);
    if (curveToSelect == -1) curveToSelect = id;
    const CurveRecord r{p.circumference, p.speed, p.resolution, store_.maxDepth(id)};
    records_.push_back(r);
    auto* row = new QTreeWidgetItem(rowTexts(r));
    // The position in records_ travels with the item, so currentRecord finds the right record
    // after a sort.
    row->setData(0, Qt::UserRole, int(records_.size()) - 1);
    curves_->addTopLevelItem(row);
    if (id != curveToSelect) continue;
    curves_->setFocus();
    selectRow(curves_->topLevelItemCount() - 1);
    currentRow_ = int(records_.size()) - 1;
    showRecord(r);
  }
  // Selecting a row can scroll the list, so the position from before the refill is put back last.
  curves_->verticalScrollBar()->setValue(top);
  if (load && currentRow_ >= 0) {
    loadCurve(currentRow_);
  } else if (load) {
    // A material without curves shows a straight line to the depth on screen; no curve of
    // the store is loaded (the previous material's would be taken for one deleted since).
    loadedCurve_.reset();
    curve_ = straightLine(maxDepth());
    rebuildSampleList(true);
    showGraphCurve(maxDepth());
  }
}

// A negative row stands for no row: with rows present the last one is selected and loaded, with an
// empty list there is nothing to load.
void CPlintorDialog::CurveRowClicked(int row) {
  const int rows = curves_->topLevelItemCount();
  if (row < 0 && rows == 0) {
    currentRow_ = -1;
    return;
  }
  if (row < 0) {
    row = rows - 1;
    selectRow(row);
  }
  loadCurve(row);
  currentRow_ = row;
}

// The same column again turns the direction round, another column starts ascending: from column 1
// ascending, a click on 1 gives descending and then a click on 0 gives column 0 ascending. Both
// settings are stored even when there are too few rows to sort, because the next fillCurveList
// uses them.
void CPlintorDialog::SortCurveList(int column) {
  ascending_ = column == sortColumn_ ? !ascending_ : true;
  sortColumn_ = column;
  const int rows = curves_->topLevelItemCount();
  if (rows < 2) return;
  // The item itself is remembered, as its row number loses its meaning once the rows move.
  QTreeWidgetItem* current = currentRow_ >= 0 ? curves_->topLevelItem(currentRow_) : nullptr;
  std::vector<QTreeWidgetItem*> items;
  std::vector<CurveParameters> keys;
  for (int r = 0; r < rows; ++r) {
    QTreeWidgetItem* item = curves_->topLevelItem(r);
    items.push_back(item);
    // Built from the shown texts, in the field order of CurveParameters: a row "100.00", "2.50",
    // "1000.00" becomes speed 2.5, circumference 100, resolution 1000. Rows are therefore compared
    // by values rounded to two decimals.
    keys.push_back({item->text(1).toDouble(), item->text(0).toDouble(), item->text(2).toDouble()});
  }
  // Read before the items are taken out, since an item outside the list has no selection. Taking
  // them, unlike clear(), does not delete them, so the pointers in items stay valid for adding
  // again.
  const bool selected = current && current->isSelected();
  while (curves_->topLevelItemCount() > 0) curves_->takeTopLevelItem(0);
  for (const size_t i : sortedCurveOrder(keys, column, ascending_)) curves_->addTopLevelItem(items[i]);
  if (current) {
    currentRow_ = curves_->indexOfTopLevelItem(current);
    current->setSelected(selected);
  }
}

// The thickness belongs to the material on screen, so a thickness changed elsewhere makes the
// snapshots differ just as changed curve values do.
CPlintorDialog::StoredCurve CPlintorDialog::storedCurve(int curveId) const {
  return {curveId, store_.thickness(materialName()), store_.maxDepth(curveId), store_.values(curveId),
          store_.positions(curveId)};
}

// Compares the snapshot in loadedCurve_ with the store and asks when they differ or the curve or
// material is gone. Yes allows the save, No drops the window's edits and shows the stored state,
// Cancel forbids the save and keeps the edits.
bool CPlintorDialog::mayOverwrite(int curveId, bool materialGone) {
  // A curve loaded from the store that the store no longer has under its row's parameters, or
  // the window's material, was deleted at another workstation.
  if (!loadedCurve_ && !materialGone) return true;
  const bool gone = materialGone || curveId < 0;
  // A curve other than the loaded one has no snapshot to compare with, so it passes without a
  // question.
  if (!gone && (loadedCurve_->curve != curveId || storedCurve(curveId) == *loadedCurve_)) return true;
  const int answer =
      dialogs::askQuestion(gone ? msg::DeletedElsewhere : msg::ChangedElsewhere, materialName(), MB_YESNOCANCEL);
  if (answer == IDNO) {
    modified_ = false;
    // The snapshot of a deleted curve would raise the same question at the next save.
    if (gone) loadedCurve_.reset();
    if (materialGone) {
      fillMaterialSelector();
      MaterialSelectionChange();
    } else {
      loadMaterialProperties();
      fillCurveList(true, curveId);
    }
  }
  return answer == IDYES;
}

// Does its work just for modified data of an editable material. The questions come before the
// first write; then the material, the curve's parameters, its values and its sample positions are
// stored in that order, as each step needs the id from the one before. Leaving early at a question
// keeps modified_ set, unless mayOverwrite has discarded the edits.
void CPlintorDialog::SaveCurve() {
  const widgets::WaitCursor wait;
  if (modified_ && !readOnlyMaterial()) {
    const QString name = materialName();
    int material = store_.materialIdOrNone(name);
    // A missing material gives -1 for the curve as well, and both cases must be settled before the
    // material is added again below.
    if (!mayOverwrite(curveOfCurrentRecord(), material < 0)) {
      enableSave();
      return;
    }
    if (curves_->topLevelItemCount() == 0) {
      // A material without curves: its thickness is all the window can have changed.
      if (material < 0)
        VEYRA_CHECK(store_.get()->AddMaterial(name, thickness_->GetValueDb()), store_.get());
      else
        VEYRA_CHECK(store_.get()->UpdateMaterial(material, name, thickness_->GetValueDb()), store_.get());
      modified_ = false;
      enableSave();
      return;
    }
    takeGraphCurve();
    // Asked before anything is written: No leaves the database as it was.
    if (!CheckCurveForIncrease(curve_.data(), static_cast<unsigned short>(curve_.size()))) {
      if (askCustom(msg::TitleQuestion, singleText(msg::CurveNotRising), kYesNoQuestion) != IDYES) {
        enableSave();
        return;
      }
      makeCurveNonDecreasing();
    }
    // The material was deleted elsewhere and the user chose to store it all the same, so it is
    // created anew and gets a new id.
    if (material < 0) {
      VEYRA_CHECK(store_.get()->AddMaterial(name, thickness_->GetValueDb()), store_.get());
      material = store_.materialId(name);
    } else {
      VEYRA_CHECK(store_.get()->UpdateMaterial(material, name, thickness_->GetValueDb()), store_.get());
    }
    // Looked up again, because the material may just have been created and then has no curves. The
    // row still carries the old parameters: with the row at speed 2.00 and the field at 2.50, the
    // curve is found under 2.00 and updated to 2.50 instead of a second one being added.
    int curveId = curveOfCurrentRecord();
    const CurveParameters p = fields_.values();
    // The field holds µm and the store mm: 600 becomes 0.6.
    const double depth = maxDepth() * 0.001;
    if (curveId < 0)
      VEYRA_CHECK(store_.get()->AddMaterialCurve(material, p.speed, kTolerance, p.circumference, kTolerance,
                                                 p.resolution, kTolerance, depth, &curveId),
                  store_.get());
    else
      VEYRA_CHECK(store_.get()->UpdateMaterialCurve(material, curveId, p.speed, p.circumference, p.resolution, depth),
                  store_.get());
    VEYRA_CHECK(store_.get()->SetMaterialCurve(curveId, curve_.data(), unsigned(curve_.size())), store_.get());
    storeSamplePositions(curveId);
    // From now on the window's own save is the state to compare with; otherwise the next save
    // would take it for a change from another workstation.
    loadedCurve_ = storedCurve(curveId);
    // Shows the row with its new parameters without loading the curve, which the window already
    // has.
    fillCurveList(false, curveId);
    int warning = 0;
    VEYRA_CHECK(store_.get()->CalcAndStoreInterpolationAxisRelations(material, &warning), store_.get());
    showAxisRelations(material);
    // The insertion succeeds once per material, so repeated saves do not repeat the warning.
    if (warning != 0 && toldUncomputable_.insert(material).second) tellWarning(warning);
    // Cleared after the last store call, so an exception on the way leaves the changes marked as
    // unsaved.
    modified_ = false;
  }
  enableSave();
}

// Adds a material without curves: the straight line shown for it exists in the window alone until
// a curve is created.
void CPlintorDialog::AddMaterial() {
  CMaterialPropertiesDlg dialog(CMaterialPropertiesDlg::NewMaterial, nullptr, this);
  if (runDialog(dialog) != QDialog::Accepted) return;
  const QString name = dialog.name();
  if (name.isEmpty()) return tellWarning(msg::EmptyMaterialName);
  // Must come before the depth field is set, because SaveCurve stores the depth that field shows.
  saveFirstIfModified();
  maxDepth_->SetValue(int(dialog.maxDepth()));
  if (!tolerating(kMaterialExists,
                  [&] { VEYRA_CHECK(store_.get()->AddMaterial(name, dialog.thickness()), store_.get()); }))
    return tellError(msg::MaterialExists);
  if (graph_) graph_->SetRasterGraphMode(RasterGraphMode_Normal);
  sampleCount_->SetValue(kDefaultSamples);
  addOrRemoveSamples();
  curve_ = straightLine(maxDepth());
  rebuildSampleList(true);
  showGraphCurve(maxDepth());
  fillMaterialSelector();
  selectMaterial(name);
  // The previous material's changes were dealt with above, and filling the fields for the new one
  // does not count as an edit.
  modified_ = false;
  MaterialSelectionChange();
}

void CPlintorDialog::EditMaterial() {
  const QString name = materialName();
  const double thickness = thickness_->GetValueDb();
  const int material = store_.materialId(name);
  const int curveId = curveOfCurrentRecord();
  // The dialog works in µm. The stored depth of the selected curve goes first; without such a
  // curve the window's field supplies it.
  const double depth = curveId >= 0 ? store_.maxDepth(curveId) * 1000 : maxDepth();
  const MaterialRecord existing{name, depth, thickness};
  CMaterialPropertiesDlg dialog(CMaterialPropertiesDlg::EditMaterial, &existing, this);
  if (runDialog(dialog) != QDialog::Accepted) return;
  // A material without a name could not be chosen again.
  if (dialog.name().isEmpty()) return tellWarning(msg::EmptyMaterialName);
  // Finding the material's own id means the name was kept, which is allowed; another id means the
  // name is taken.
  const int owner = store_.materialIdOrNone(dialog.name());
  if (owner != -1 && owner != material) return tellInfo(msg::NameInUse);
  editMaterialProperties(material, curveId, dialog.name(), dialog.thickness(), dialog.maxDepth(), depth);
}

// Stores name, thickness and the curve's depth, then reselects the material under its new name. A
// changed depth also alters the curve, which goes through SaveCurve; curveId is -1 when no curve
// is selected, and then the new depth is just shown.
void CPlintorDialog::editMaterialProperties(int material, int curveId, const QString& newName, double thickness,
                                            double depth, double oldDepth) {
  // Read before the selector is refilled, so both calls of updateCurve write the parameters that
  // were on screen at the start.
  const CurveParameters p = fields_.values();
  const auto updateCurve = [&] {
    if (curveId >= 0)
      VEYRA_CHECK(
          store_.get()->UpdateMaterialCurve(material, curveId, p.speed, p.circumference, p.resolution, depth * 0.001),
          store_.get());
  };
  VEYRA_CHECK(store_.get()->UpdateMaterial(material, newName, thickness), store_.get());
  updateCurve();
  fillMaterialSelector();
  selectMaterial(newName);
  // The properties were read when their dialog opened and are stored now: the curve's save
  // below compares against them.
  if (curveId >= 0 && loadedCurve_ && loadedCurve_->curve == curveId) loadedCurve_ = storedCurve(curveId);
  previousMaterial_ = material_->GetCurSel();
  loadMaterialProperties();
  // With the depth unchanged, the curve's values need no adjusting and everything is already
  // stored.
  if (depth == oldDepth) return;
  maxDepth_->SetValue(int(depth));
  limitTo(curve_, maxDepth());
  showGraphCurve(maxDepth());
  updateCurve();
  for (int i = 0; i < sampleCount(); ++i) sample(i)->SetSampleValue(depthAt(samplePositions()[size_t(i)]));
  if (curveId < 0) return;
  // SaveCurve skips unmodified data, so the flag has to be set for the adjusted curve to be
  // written.
  modified_ = true;
  SaveCurve();
}

void CPlintorDialog::RemoveMaterial() {
  if (askCustom(msg::TitleQuestion, moduleString(str::RemoveMaterialQuestion), kYesNoQuestion) != IDYES) return;
  VEYRA_CHECK(store_.get()->RemoveMaterial(materialName()), store_.get());
  fillMaterialSelector();
  material_->SetCurSel(0);
  previousMaterial_ = 0;
  // Unsaved edits belonged to the removed material and go with it.
  modified_ = false;
  MaterialSelectionChange();
}

// Creates a curve under the parameters entered in the dialog. Parameters not yet in the store
// start from a straight line to the depth on screen; existing ones are overwritten after a
// question, with the values taken from the window and the stored curve's own depth.
void CPlintorDialog::NewCurve() {
  saveFirstIfModified();
  const CurveParameters editors = fields_.values();
  CEnterCurveNameDlg dialog(editors.speed, editors.circumference, editors.resolution, this);
  runDialog(dialog);
  if (!dialog.accepted()) return;
  const widgets::WaitCursor wait;
  const CurveParameters p = dialog.parameters();
  const int material = store_.materialId(materialName());
  int curveId = store_.exactCurve(material, p);
  if (curveId < 0) {
    curve_ = straightLine(maxDepth());
    rebuildSampleList(true);
    showGraphCurve(maxDepth());
  } else {
    // No is the default button, so a hasty Enter leaves the stored curve alone.
    if (ask(msg::OverwriteCurve, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
    maxDepth_->SetValue(int(store_.maxDepth(curveId) * 1000));
  }
  takeGraphCurve();
  const double depth = maxDepth() * 0.001;
  if (curveId < 0)
    VEYRA_CHECK(store_.get()->AddMaterialCurve(material, p.speed, kTolerance, p.circumference, kTolerance, p.resolution,
                                               kTolerance, depth, &curveId),
                store_.get());
  else
    VEYRA_CHECK(store_.get()->UpdateMaterialCurve(material, curveId, p.speed, p.circumference, p.resolution, depth),
                store_.get());
  VEYRA_CHECK(store_.get()->SetMaterialCurve(curveId, curve_.data(), unsigned(curve_.size())), store_.get());
  updateEnableStates();
  fillCurveList(false, curveId);
  updateEnableStates();
}

void CPlintorDialog::RemoveCurve() {
  if (askCustom(msg::TitleQuestion, moduleString(str::RemoveCurveQuestion), kYesNoQuestion) != IDYES) return;
  const int material = store_.materialId(materialName());
  const int curveId = curveOfCurrentRecord();
  // The curve may already be gone from the store; the list is refilled all the same and then shows
  // what is left.
  if (curveId >= 0) VEYRA_CHECK(store_.get()->RemoveMaterialCurve(material, curveId), store_.get());
  modified_ = false;
  // Loads the first curve in the sort order, or the straight line when the last curve was removed.
  fillCurveList(true, -1);
  updateEnableStates();
}

// Cancel and an empty choice both leave the graph as it is, including a comparison already shown.
void CPlintorDialog::CompareCurves() {
  const int curveId = curveOfCurrentRecord();
  const int material = store_.materialId(materialName());
  CSelectCurveDlg dialog(material, curveId, sortColumn_, ascending_, this);
  if (runDialog(dialog) != QDialog::Accepted || dialog.result().empty()) return;
  showComparison(dialog.result());
}

void CPlintorDialog::showComparison(const std::vector<int>& chosen) {
  const size_t n = std::min<size_t>(chosen.size(), 3);
  // All curves share one depth scale, set by the deepest: 500 µm in the window with chosen curves
  // of 0.6 and 0.45 mm gives 600, capped at kDepthTop.
  double top = maxDepth();
  for (size_t k = 0; k < n; ++k) top = std::max(top, store_.maxDepth(chosen[k]) * 1000);
  const int maximum = std::min(int(top), kDepthTop);
  maxDepth_->SetValue(maximum);
  showGraphCurve(maximum);
  // Hides the graphs and legends of an earlier comparison before this one switches the multiple
  // display on; called later, it would switch it off again.
  endComparison();
  if (!graph_) return;
  VEYRA_CHECK(graph_->put_MultiGraph(1), static_cast<IGraphArray*>(graph_));
  // Graph k belongs to chosen[k - 1] and legends_[k - 1]; with two curves chosen, graph 3 is
  // hidden.
  for (short k = 1; k <= 3; ++k) {
    if (size_t(k) > n) {
      graph_->put_HideGraph(k);
      continue;
    }
    const int id = chosen[size_t(k - 1)];
    const std::vector<unsigned short> stored = store_.values(id);
    // Stored curves can differ in their number of values, so they are resampled before being drawn
    // together.
    const Curve values = resampled(stored.data(), unsigned(stored.size()));
    showCurve(graph_, values.data(), int(values.size()), maximum, k);
    graph_->put_ShowGraph(k);
    const CurveParameters p = store_.parametersOf(id);
    widgets::CColorStaticST* legend = legends_[size_t(k - 1)];
    legend->setText(QString::asprintf("%.2lf / %.2lf / %.2lf", p.circumference, p.speed, p.resolution));
    legend->show();
  }
}

// Can be called with no comparison shown, and without a graph it still hides the legends.
void CPlintorDialog::endComparison() {
  if (graph_) {
    for (short k = 1; k <= 3; ++k) graph_->put_HideGraph(k);
    graph_->put_MultiGraph(0);
  }
  for (widgets::CColorStaticST* legend : legends_) legend->hide();
}

void CPlintorDialog::ExportGpm() {
  // Without a selected row the record is all zeros, and the dialog opens with those parameters.
  const CurveRecord r = currentRecord();
  CExportGPMDlg dialog(materialName(), r.speed, r.circumference, r.resolution, this);
  runDialog(dialog);
}

}  // namespace veyra::flexocalib
