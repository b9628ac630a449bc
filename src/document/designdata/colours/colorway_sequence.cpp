// The print sequence of a colorway: adding and removing screens, moving them, and the
// sequence as the screens of one package see it.
#include <algorithm>

#include "document/designdata/colours/colorway_header.h"
#include "document/designdata/error_numbers.h"
#include "framework/error_numbers.h"
#include "platform/class_table.h"
#include "platform/memory.h"

namespace veyra::designdata {

namespace {

// Stands for a position no screen of the package prints at, or a screen the package does not use.
// Indexes are unsigned short and lie below count_, so no real index can equal it.
constexpr unsigned short kNoScreen = 0xFFFF;

// A task-memory copy for the caller; none for an empty list.
unsigned short* handOut(const std::vector<unsigned short>& v) {
  if (v.empty()) return nullptr;
  auto* p = static_cast<unsigned short*>(CoTaskMemAlloc(v.size() * sizeof(unsigned short)));
  if (!p) VEYRA_THROW(framework::err::OutOfMemory);
  std::copy(v.begin(), v.end(), p);
  return p;
}

}  // namespace

// records_ holds the screens by number with the background last. A record's position says where it
// prints, and sequence_ is the reverse map from position to record index. This derives the second
// from the first: positions 2, 0, 1 give the sequence 1, 2, 0. Positions must differ, since of two
// records with the same one the higher index would take the slot.
void CColorwayHeader::rebuildSequence() {
  std::fill(sequence_.begin(), sequence_.end(), 0);
  for (unsigned short i = 0; i < count_; ++i) {
    const unsigned short p = records_[i]->position;
    if (p >= kMaxRecords) VEYRA_THROW(err::ModelNotRemovable);
    sequence_[p] = i;
  }
}

// The new screen takes index n - 1 and pushes the background record to n. In print order it goes
// in front of a background that prints last, otherwise to the end. With three records and the
// background at position 2, the background moves to 3 and the screen gets 2; with the background
// at 0, the screen gets 3.
HRESULT CColorwayHeader::AddScreen(IBaseColor* u_pBaseColor) {
  VEYRA_COM_TRY
  const unsigned short n = count_;
  if (n >= kMaxRecords) VEYRA_THROW(err::TooManyColorwayColors);
  // SetNumberOfScreens can leave records beyond count_. They go first, so that the background is
  // the last element again and the insertion below lands right in front of it.
  records_.resize(n);
  auto added = std::make_unique<CColorwayColor>();
  // The colour is copied while the new record is still outside the list, before positions or the
  // count change.
  if (u_pBaseColor) VEYRA_CHECK(added->baseColor()->CopyFrom(u_pBaseColor), added->baseColor());
  CColorwayColor& b = *records_[n - 1];
  const bool backgroundLast = b.position == n - 1;
  if (backgroundLast) b.position = n;
  added->position = n == 1 ? 0 : (backgroundLast ? n - 1 : n);
  if (n == 1) b.position = 1;
  added->screen = static_cast<short>(n - 1);
  added->colorwayNr = colorwayNr_;
  added->setPattern(pattern_.Get());
  records_.insert(records_.begin() + (n - 1), std::move(added));
  count_ = n + 1;
  rebuildSequence();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Takes the record out, closes the gap in the positions and renumbers the screens behind it. With
// positions 0, 2, 1, 3, removing screen 2 (at position 1) leaves 0, 2, 3, which become 0, 1, 2.
HRESULT CColorwayHeader::RemoveScreen(unsigned short u_usScreen) {
  VEYRA_COM_TRY
  // The background is no screen: removing it would leave a colorway without one.
  if (u_usScreen + 1 >= count_) VEYRA_THROW(err::ModelNotRemovable);
  records_.resize(count_);
  const unsigned short removed = records_[u_usScreen]->position;
  records_.erase(records_.begin() + u_usScreen);
  --count_;
  for (auto& r : records_)
    if (r->position > removed) --r->position;
  // The loop stops before the last record: the background keeps its own screen value instead of a
  // number.
  for (unsigned short i = 0; i + 1 < count_; ++i) records_[i]->screen = static_cast<short>(i);
  rebuildSequence();
  std::fill(sequence_.begin() + count_, sequence_.end(), 0);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Moves one record and shifts those between the two positions by one. With u_boUpdate 0 the move
// is silent: the pattern gets no events, the halftones are not initialised and the design is not
// marked as modified.
HRESULT CColorwayHeader::ChangeSequence(unsigned short u_usOldPos, unsigned short u_usNewPos, char u_boUpdate) {
  VEYRA_COM_TRY
  if (u_usOldPos == u_usNewPos) return S_OK;
  if (u_usOldPos >= count_ || u_usNewPos >= count_) VEYRA_THROW(err::ModelNotRemovable);
  if (u_boUpdate) informPattern(ObserverEvent_BeforeDocChanged);
  unsigned short from = u_usOldPos, to = u_usNewPos;
  // With blotch off the caller counts positions as if the background were absent, so those at or
  // after it are raised by one. With four records and the background at 1, the caller's 0, 1, 2
  // mean 0, 2, 3. The raised values need a second range check, as the caller's 3 would become 4.
  if (!blotch_) {
    const unsigned short m = background().position;
    if (from >= m) ++from;
    if (to >= m) ++to;
    if (from >= count_ || to >= count_) VEYRA_THROW(err::ModelNotRemovable);
  }
  const unsigned short h = sequence_[from];
  // Rotating just the range between both positions keeps the order of the others. A move across
  // the background also shifts the background by one position.
  if (from < to)
    std::rotate(sequence_.begin() + from, sequence_.begin() + from + 1, sequence_.begin() + to + 1);
  else
    std::rotate(sequence_.begin() + to, sequence_.begin() + from, sequence_.begin() + from + 1);
  sequence_[to] = h;
  // sequence_ leads here and the positions follow it, the reverse of rebuildSequence.
  for (unsigned short p = 0; p < count_; ++p) records_[sequence_[p]]->position = p;
  if (u_boUpdate) {
    VEYRA_CHECK(design().HalftoneInitialize(), &design());
    setModified();
    // Observers get the positions as the caller gave them, not the ones raised past the
    // background, followed by the index of the moved record.
    unsigned short data[3] = {u_usOldPos, u_usNewPos, h};
    informPattern(ObserverEvent_ScreenSequenceChanged, reinterpret_cast<unsigned char*>(data), sizeof data);
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Package 0 gets the sequence without gaps. Another package gets one slot for each position, with
// kNoScreen where it has no screen. Without the background its slot vanishes and later positions
// move down: with four records, the background at 1 and a package using screen 0 at position 0 and
// screen 2 at position 3, the result is 0, kNoScreen, 2.
std::vector<unsigned short> CColorwayHeader::sequenceOf(unsigned short package, bool withBackground) {
  const unsigned short n = withBackground ? count_ : static_cast<unsigned short>(count_ - 1);
  const unsigned short bgPos = background().position;
  const unsigned short bg = static_cast<unsigned short>(count_ - 1);
  std::vector<unsigned short> out;
  out.reserve(n);
  if (package == 0) {
    for (unsigned short p = 0; p < count_; ++p)
      if (withBackground || sequence_[p] != bg) out.push_back(sequence_[p]);
    return out;
  }
  ComPtr<IScreenInfoHeader> screens;
  VEYRA_CHECK(design().GetScreenInfoHeader(screens.ReleaseAndGetAddressOf()), &design());
  unsigned short found = 0;
  unsigned short* list = nullptr;
  VEYRA_CHECK(screens->GetScreensFromSecondaryPackage(package, &found, &list), screens.Get());
  // Owns the list from here on, so it is freed on an exception too.
  const std::unique_ptr<unsigned short, void (*)(void*)> owned(list, CoTaskMemFree);
  out.assign(n, kNoScreen);
  for (unsigned short k = 0; list && k < found; ++k) {
    const unsigned short s = list[k];
    // The package may list screens this colorway has no record for; they are passed over.
    if (s >= count_) continue;
    const unsigned short p = records_[s]->position;
    if (!withBackground && p == bgPos) continue;
    const unsigned short at = (!withBackground && p > bgPos) ? p - 1 : p;
    if (at < n) out[at] = s;
  }
  return out;
}

HRESULT CColorwayHeader::GetSequence(unsigned short u_usPackage, unsigned short* u_pusCount,
                                     unsigned short** u_ppusSequence, char u_boBlotch) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pusCount);
  VEYRA_REQUIRE_OUT(u_ppusSequence);
  *u_ppusSequence = nullptr;
  const std::vector<unsigned short> seq = sequenceOf(u_usPackage, u_boBlotch != 0);
  *u_pusCount = static_cast<unsigned short>(seq.size());
  // For a secondary package an empty sequence succeeds with count 0 and a null pointer. For
  // package 0 it ends in an error, which happens when the background is the sole record and
  // u_boBlotch is 0.
  if (seq.empty() && u_usPackage == 0) VEYRA_THROW(framework::err::OutOfMemory);
  *u_ppusSequence = handOut(seq);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Answers by screen instead of by position. Unlike GetSequence it closes the gaps of a package,
// because written counts just the occupied positions: the sequence 0, kNoScreen, kNoScreen, 2 with
// blotch gives 0, kNoScreen, 1, kNoScreen.
HRESULT CColorwayHeader::GetSequenceInverse(unsigned short u_usPackage, unsigned short* u_pusCount,
                                            unsigned short** u_ppusSequence, char u_boBlotch) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_pusCount);
  VEYRA_REQUIRE_OUT(u_ppusSequence);
  *u_ppusSequence = nullptr;
  // The background is asked for in both cases, so that p is a true position and can be compared
  // with bgPos.
  const std::vector<unsigned short> seq = sequenceOf(u_usPackage, true);
  const unsigned short n = u_boBlotch ? count_ : static_cast<unsigned short>(count_ - 1);
  const unsigned short bgPos = background().position;
  std::vector<unsigned short> inverse(n, kNoScreen);
  unsigned short written = 0;
  for (unsigned short p = 0; p < seq.size(); ++p) {
    if (seq[p] == kNoScreen || (!u_boBlotch && p == bgPos)) continue;
    if (seq[p] < n) inverse[seq[p]] = written;
    ++written;
  }
  *u_pusCount = n;
  *u_ppusSequence = handOut(inverse);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The count includes the background. The whole list is checked before the first write, so a
// rejected one changes nothing.
HRESULT CColorwayHeader::SetSequence(unsigned short u_usCount, unsigned short* u_pusSequence) {
  VEYRA_COM_TRY
  if (u_usCount != count_) VEYRA_THROW(err::ModelNotRemovable);
  VEYRA_REQUIRE_IN(u_pusSequence);
  // Every record must stand at exactly one position, or the positions would be lost.
  std::vector<bool> seen(count_, false);
  for (unsigned short p = 0; p < count_; ++p) {
    if (u_pusSequence[p] >= count_ || seen[u_pusSequence[p]]) VEYRA_THROW(err::ModelNotRemovable);
    seen[u_pusSequence[p]] = true;
  }
  for (unsigned short p = 0; p < count_; ++p) {
    sequence_[p] = u_pusSequence[p];
    records_[sequence_[p]]->position = p;
  }
  for (auto& r : records_) r->setPattern(pattern_.Get());
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Takes the position of each record, where SetSequence takes the record at each position: 2, 0, 1
// here equals 1, 2, 0 there. Checked in full before writing, for the same reason.
HRESULT CColorwayHeader::SetSequenceInverse(unsigned short u_usCount, unsigned short* u_pusPositions) {
  VEYRA_COM_TRY
  if (u_usCount != count_) VEYRA_THROW(err::ModelNotRemovable);
  VEYRA_REQUIRE_IN(u_pusPositions);
  std::vector<bool> seen(count_, false);
  for (unsigned short i = 0; i < count_; ++i) {
    if (u_pusPositions[i] >= count_ || seen[u_pusPositions[i]]) VEYRA_THROW(err::ModelNotRemovable);
    seen[u_pusPositions[i]] = true;
  }
  for (unsigned short i = 0; i < count_; ++i) {
    sequence_[u_pusPositions[i]] = i;
    records_[i]->position = u_pusPositions[i];
  }
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Changes the count alone. The surplus records stay held and the count can be raised again, until
// AddScreen or RemoveScreen cuts records_ down to count_.
HRESULT CColorwayHeader::SetNumberOfScreens(unsigned short u_usCount) {
  VEYRA_COM_TRY
  // Counts beyond the records held would make every later call reach past them.
  if (u_usCount == 0 || u_usCount > records_.size()) VEYRA_THROW(err::ModelNotRemovable);
  count_ = u_usCount;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Works through the target's interfaces, and expects a target that holds just its background:
// screens are added one by one under the numbers 0, 1, 2, and the closing SetSequence requires
// equal counts.
HRESULT CColorwayHeader::CopyTo(IColorwayHeader* u_pTarget) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(u_pTarget);
  IColorwayHeader* t = u_pTarget;
  ComPtr<IColorwayColor> colors;
  VEYRA_CHECK(queryInterface(t, &colors), t);
  VEYRA_CHECK(t->SetBlotch(blotch_ ? 1 : 0, 0), t);
  VEYRA_CHECK(t->SetStatus(status_), t);
  VEYRA_CHECK(t->SetKitchen(kitchen_), t);
  VEYRA_CHECK(t->SetName(name_), t);
  VEYRA_CHECK(t->SetDescription(description_), t);
  VEYRA_CHECK(t->SetProperty(property_, 0), t);
  VEYRA_CHECK(t->SetCalculationProperty(calculationProperty_), t);
  VEYRA_CHECK(t->SetLockColorway(locked_ ? 1 : 0), t);
  // Before the first AddScreen the background is record 0 of the target.
  VEYRA_CHECK(colors->CopyColorFrom(0, background().baseColor()), colors.Get());
  for (unsigned short i = 0; i + 1 < count_; ++i) {
    CColorwayColor& r = *records_[i];
    VEYRA_CHECK(t->AddScreen(r.baseColor()), t);
    VEYRA_CHECK(colors->SetSequenceNr(i, r.position), colors.Get());
    // The status is changed in a copy, so the source keeps its Ignore entries while the target
    // gets On.
    std::vector<_UIModelProperties> entries = r.entries;
    for (auto& e : entries)
      if (e.eSelectedStatus == SelectStatus_Ignore) e.eSelectedStatus = SelectStatus_On;
    VEYRA_CHECK(colors->SetScreenProperties(i, static_cast<unsigned short>(entries.size()), entries.data()),
                colors.Get());
  }
  // Comes last because it needs the full count. It also sets the background's position, which the
  // loop leaves out.
  VEYRA_CHECK(t->SetSequence(count_, sequence_.data()), t);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Creates a new header with the next colorway number, fills it through CopyTo and passes its
// reference to the caller.
HRESULT CColorwayHeader::Clone(IColorwayHeader** u_ppClone, IPattern* u_pPattern, IColorInfo* u_pColorInfo) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(u_ppClone);
  *u_ppClone = nullptr;
  HRESULT hr = S_OK;
  ComPtr<IVeyraCreate> create = createInstance<IVeyraCreate>(CLSID_ColorwayHeader, &hr);
  if (!create) VEYRA_THROW(hr == E_OUTOFMEMORY ? framework::err::OutOfMemory : framework::err::Unexpected);
  // A clone that fails half-way is ended, not left holding itself.
  ComPtr<IFinalDestroy> end;
  VEYRA_CHECK(queryInterface(create.Get(), &end), create.Get());
  // Declared after create and end, so it runs before they let go of the object. It stays armed
  // until CopyTo has succeeded.
  struct EndOnFailure {
    IFinalDestroy* end;
    ~EndOnFailure() {
      if (end) end->FinalDestroy();
    }
  } guard{end.Get()};
  _ColorwayCreateInfo info{u_pPattern, u_pColorInfo, static_cast<unsigned short>(colorwayNr_ + 1)};
  VEYRA_CHECK(create->Create(reinterpret_cast<unsigned char*>(&info), sizeof info), create.Get());
  ComPtr<IColorwayHeader> clone;
  VEYRA_CHECK(queryInterface(create.Get(), &clone), create.Get());
  VEYRA_CHECK(CopyTo(clone.Get()), static_cast<IColorwayHeader*>(this));
  guard.end = nullptr;
  *u_ppClone = clone.Detach();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

}  // namespace veyra::designdata
