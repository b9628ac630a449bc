// The command's copy of its dialogs' state, kept with each run in the undo storage.
#include "color_info_modifier.h"
#include "error_numbers.h"
#include "platform/memory.h"

namespace veyra::colorinfo {

// Returns a copy made under the lock, so callers can read or store it without holding stateLock_
// while another thread changes the tables.
JobTrailer CColorInfoModifier::dialogState() const {
  std::lock_guard g(stateLock_);
  return trailer_;
}

// Takes the package entries and the 64-byte tables from the pages, but not the points, which keep
// their value in trailer_. The design id is set under the same lock, so HasPageState never answers
// for a half-copied set.
void CColorInfoModifier::CollectPackageEntries(const JobTrailer& pages, unsigned long designId) {
  std::lock_guard g(stateLock_);
  trailer_.packageValues = pages.packageValues;
  trailer_.packageNumbers = pages.packageNumbers;
  trailer_.packageTables = pages.packageTables;
  trailer_.mainTable1 = pages.mainTable1;
  trailer_.mainTable2 = pages.mainTable2;
  pageStateDesign_ = designId;
}

// Id 0 stands for no design here and answers false even if it was the id last collected.
bool CColorInfoModifier::HasPageState(unsigned long designId) const {
  std::lock_guard g(stateLock_);
  return designId != 0 && pageStateDesign_ == designId;
}

std::vector<unsigned char> CColorInfoModifier::PackDialogState(unsigned int buffer) {
  std::lock_guard g(stateLock_);
  return dialogstate::Pack(trailer_, buffer);
}

bool CColorInfoModifier::UnpackDialogState(unsigned int buffer, const unsigned char* bytes, std::size_t size) {
  std::lock_guard g(stateLock_);
  return dialogstate::Unpack(trailer_, buffer, bytes, size);
}

void CColorInfoModifier::SetStateValue(int value) {
  std::lock_guard g(stateLock_);
  stateValue_ = value;
}

// The storage is called without the tables' lock: a snapshot is stored.
void CColorInfoModifier::SaveDialogState(unsigned int cmdId, bool undo) {
  const JobTrailer state = dialogState();
  const _CmdHandle run{cmdId, 0};
  for (unsigned int i = 0; i < dialogstate::kBuffers; ++i) {
    const std::vector<unsigned char> buffer = dialogstate::Pack(state, i);
    Fire_CopyBufferToStorage(run, undo ? 1 : 0, i, reinterpret_cast<const char*>(buffer.data()),
                             static_cast<unsigned int>(buffer.size()));
  }
}

// Every buffer is checked before any table changes: a damaged one leaves the whole state.
void CColorInfoModifier::LoadDialogState(unsigned int cmdId, bool undo) {
  const _CmdHandle run{cmdId, 0};
  std::vector<std::vector<unsigned char>> stored(dialogstate::kBuffers);
  for (unsigned int i = 0; i < dialogstate::kBuffers; ++i) {
    char* raw = nullptr;
    unsigned int size = 0;
    Fire_CopyBufferFromStorage(run, undo ? 1 : 0, i, &raw, &size);
    // A buffer the storage does not hand back stays empty in stored and is skipped below, so its
    // tables keep their current content.
    if (!raw) continue;
    stored[i].assign(raw, raw + size);
    CoTaskMemFree(raw);
  }
  // The lock is taken only now, after the last storage call, and is held from the copy to the
  // assignment so that no change made in between is lost.
  std::lock_guard g(stateLock_);
  JobTrailer state = trailer_;
  for (unsigned int i = 0; i < dialogstate::kBuffers; ++i) {
    if (stored[i].empty()) continue;
    // Unpack writes into the local copy, so a throw at buffer 3 also discards what buffers 0 to 2
    // had already changed.
    if (!dialogstate::Unpack(state, i, stored[i].data(), stored[i].size()))
      VEYRA_THROW_TEXT(err::BadJobArgument,
                       QStringLiteral("The stored dialog state %1 of command %2 holds %3 bytes, %4 expected.")
                           .arg(i)
                           .arg(cmdId)
                           .arg(stored[i].size())
                           .arg(dialogstate::BufferSize(i)));
  }
  trailer_ = state;
}

}  // namespace veyra::colorinfo
