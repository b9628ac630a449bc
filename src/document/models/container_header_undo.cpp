// Undo and redo loads of the header: the package structure is brought to the stored one by
// parking packages in package zero and taking them back, as the package history records.
// Every step a branch needs is checked before anything changes.
#include "container_header_p.h"
#include "error_numbers.h"
#include "model_container_p.h"
#include "model_design_rules_p.h"
#include "peer_query_p.h"
#include "tagfile/bin_archiver.h"

namespace veyra::models {

const PackageHistoryEntry& CImageModelContainerHeader::historyStep(int index) const {
  if (index < 0 || index >= static_cast<int>(history_.entries().size()))
    VEYRA_THROW_TEXT(err::DamagedPackageTable, QStringLiteral("no package step %1 to undo or redo").arg(index));
  return history_.entries()[static_cast<std::size_t>(index)];
}

// The history steps the load will walk, checked before the load changes anything.
void CImageModelContainerHeader::requireUndoSteps(unsigned short storedCount) const {
  const bool undo = doFlag_ == doFlag_Undo;
  int index = history_.index();
  if (storedCount != containers_.size()) {
    if (undo) --index;
    (void)historyStep(index);
    if (!undo) ++index;
  }
  const bool replaced = transformPackage_ == -2 && storedCount == containers_.size();
  if (transformPackage_ <= 0 && !replaced) return;
  // Both branches walk two steps: the two before the index for an undo, the index and the
  // one after it for a redo.
  const int first = undo ? index - 2 : index;
  (void)historyStep(first);
  (void)historyStep(first + 1);
}

// Package p comes back: a new container takes the models parked for the current step.
void CImageModelContainerHeader::restorePackage(CBinFileArchiver* a, unsigned short p) {
  if (p == 0 || p > containers_.size() || p >= count()) VEYRA_THROW(err::DamagedPackageTable);
  containers_.emplace(containers_.begin() + p);
  containers_[p] = makeContainer(createRecord(p, budget_.memCacheSize, LoadModelMode_Min));
  renumberContainers();
  container(p)->GetModelsFromPackageZero(table_.entries[p].models);
  reloadFromUndo(a, p);
}

// Package p's models wait in package 0, from the place the current step records.
void CImageModelContainerHeader::parkPackage(unsigned short p) {
  if (p == 0 || p >= containers_.size()) VEYRA_THROW(err::DamagedPackageTable);
  unsigned short m = 0;
  VEYRA_CHECK(container(0)->GetNrOfModels(&m), container(0));
  history_.setModelsOfPackageZero(history_.index(), m);
  container(p)->TransferModelsToPackageZero();
  containers_[p].reset();
  containers_.erase(containers_.begin() + p);
  renumberContainers();
  VEYRA_CHECK(container(0)->SetUndoRedoInformation(table_.entries[0].models), container(0));
}

// The stored entries of package p come back; its lines stay in its models.
void CImageModelContainerHeader::reloadFromUndo(CBinFileArchiver* a, unsigned short p) {
  IImageModelContainer* c = container(p);
  c->SetUndoRedoFlag(doFlag_);
  VEYRA_CHECK(c->SetUndoRedoInformation(table_.entries[p].models), c);
  VEYRA_CHECK(tagOf(c)->LoadTagObjFrom_COM(a, table_.entries[p].offset), c);
}

void CImageModelContainerHeader::adjustPackagesForUndo(CBinFileArchiver* a, unsigned short storedCount) {
  const bool undo = doFlag_ == doFlag_Undo;
  const std::size_t oldCount = containers_.size();
  const short transformed = transformPackage_;
  transformPackage_ = -1;  // for this load only, also when it fails
  if (storedCount != oldCount) {
    // One package more or fewer: the history names the package that comes or goes.
    const int index = history_.index() - (undo ? 1 : 0);
    const unsigned short b = historyStep(index).package;
    history_.setIndex(index);
    if (storedCount > oldCount) {
      restorePackage(a, b);
      reloadFromUndo(a, 0);
      reloadFromUndo(a, b);
    } else {
      parkPackage(b);
    }
    updateMemCache();
    if (!undo) history_.setIndex(index + 1);
  }
  // The transformed package is shown whole again.
  if (transformed > 0) {
    if (undo)
      undoTransform(a);
    else
      redoTransform(a);
    showPackage(pattern_.Get(), static_cast<unsigned short>(transformed));
  } else if (transformed == -2 && storedCount == oldCount) {
    replaceLastPackage(a);
  }
}

// A transform added the transformed copy and then removed the original: the original comes
// back, the copy waits in package 0.
void CImageModelContainerHeader::undoTransform(CBinFileArchiver* a) {
  const int index = history_.index() - 1;
  const unsigned short c = historyStep(index).package;
  const unsigned short d = historyStep(index - 1).package;
  history_.setIndex(index);
  restorePackage(a, c);
  history_.setIndex(index - 1);
  parkPackage(d);
}

void CImageModelContainerHeader::redoTransform(CBinFileArchiver* a) {
  const int index = history_.index() + 1;
  const unsigned short removed = historyStep(index).package;
  const unsigned short added = historyStep(index - 1).package;
  if (added == 0) VEYRA_THROW(err::DamagedPackageTable);
  history_.setIndex(index);
  parkPackage(removed);
  history_.setIndex(index - 1);
  restorePackage(a, static_cast<unsigned short>(added - 1));
  history_.setIndex(index + 1);
}

// Replacing the last package removed it and added its successor: undo and redo park the one
// and take the other back, both as the last package.
void CImageModelContainerHeader::replaceLastPackage(CBinFileArchiver* a) {
  const bool undo = doFlag_ == doFlag_Undo;
  const int park = undo ? history_.index() - 1 : history_.index();
  const int fetch = undo ? park - 1 : park + 1;
  (void)historyStep(park);
  (void)historyStep(fetch);
  const auto last = static_cast<unsigned short>(containers_.size() - 1);
  history_.setIndex(park);
  parkPackage(last);
  history_.setIndex(fetch);
  restorePackage(a, last);
  if (!undo) history_.setIndex(fetch + 1);
}

}  // namespace veyra::models
