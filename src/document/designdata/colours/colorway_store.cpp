// The stored forms of a colorway: its body (current, 3.00 and legacy) with the colour
// records chained behind it, and its XML export.
#include <algorithm>

#include "document/designdata/colours/colorway_header.h"
#include "document/designdata/error_numbers.h"
#include "framework/error_numbers.h"
#include "platform/log_hook.h"
#include "platform/memory.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"
#include "tagfile/xml_archiver.h"

namespace veyra::designdata {

namespace {

// Widths of the text fields in UTF-16 units or, in the legacy body, 8-bit characters. Saving and
// loading share them, so changing one shifts the fields behind it in stored designs.
constexpr unsigned kNameUnits = 10, kSubstrateUnits = 10, kProcessUnits = 6, kGroupUnits = 6;
constexpr unsigned kLegacyDescription = 60;
// Blotch on with the background first in the sequence: a position of 0 would read back
// as blotch off.
constexpr unsigned short kBlotchAtFirstPosition = 0xFFFF;

}  // namespace

// Header and records must agree on the 32-bit or 64-bit form, because the header's chain positions
// are computed from the records' head and body sizes.
void CColorwayHeader::UpdateMainID(short use64BitLength) {
  CTagFileObject::UpdateMainID(use64BitLength);
  for (auto& r : records_) r->UpdateMainID(use64BitLength);
}

// Also stores the result as the object's length. The form follows the flag in the main ID, as it
// does in SaveAsTagObj.
std::uint64_t CColorwayHeader::GetSavedBytes() {
  SetLength((GetMainID() & kLength64Flag) ? bodyBytes() : kLegacyBodyBytes);
  return GetLength();
}

std::uint64_t CColorwayHeader::GetSavedBytes_3_00() { return bodyBytes(); }

// Body plus the head and content of each record. The colorway's own head is not counted.
std::uint64_t CColorwayHeader::GetDeepSavedBytes() {
  std::uint64_t bytes = GetSavedBytes();
  for (unsigned short i = 0; i < count_; ++i)
    bytes += records_[i]->GetTagLength() + records_[i]->deepSize(VersionToSave_Current);
  return bytes;
}

std::uint64_t CColorwayHeader::GetDeepSavedBytes_3_00() {
  // Must run first: it fills kept300_ and the reduced entries of the records to be counted.
  select300();
  std::uint64_t bytes = GetSavedBytes_3_00();
  for (unsigned short i = 0; i < count_; ++i)
    if (kept300_[i]) bytes += 14 + records_[i]->deepSize(VersionToSave_3_00);
  return bytes;
}

// Prepares the 3.00 copy without touching the live data: which records stay, their positions and
// their package entries. It may run twice, once for the size and once for the save, so its results
// are reset each time.
void CColorwayHeader::select300() {
  kept300_.assign(count_, true);
  unsigned short packages = 0;
  VEYRA_CHECK(pattern_->GetNrOfPackages(&packages), pattern_.Get());
  std::vector<bool> virtualPackage(packages, false);
  for (unsigned short p = 0; p < packages; ++p) {
    char v = 0;
    VEYRA_CHECK(design().IsPackageVirtual(p, &v), &design());
    virtualPackage[p] = v != 0;
  }
  // A screen is dropped when it is virtual in every package. The first record and the background
  // lie outside the loop and stay, and a pattern without packages drops nothing.
  for (unsigned short i = 1; i + 1 < count_; ++i) {
    bool everywhere = packages > 0;
    for (unsigned short p = 0; p < packages && everywhere; ++p) everywhere = screenVirtual(p, i);
    kept300_[i] = !everywhere;
  }
  keptCount300_ = static_cast<unsigned short>(std::count(kept300_.begin(), kept300_.end(), true));
  for (unsigned short i = 0; i < count_; ++i) {
    CColorwayColor& r = *records_[i];
    if (!kept300_[i]) continue;
    // Virtual packages do not exist for the older release: left out, the rest renumbered.
    r.reducedEntries.clear();
    for (const auto& e : r.entries) {
      if (e.usPackageNr < packages && virtualPackage[e.usPackageNr]) continue;
      // The package number falls by the virtual packages in front of it: if package 1 of four is
      // virtual, an entry for package 3 becomes 2. The bound keeps the count inside the list when
      // an entry names a package the pattern does not have.
      const auto below =
          std::count(virtualPackage.begin(), virtualPackage.begin() + std::min<int>(e.usPackageNr, packages), true);
      r.reducedEntries.push_back(
          {static_cast<unsigned short>(e.usPackageNr - below), e.eToggleStatus, e.eSelectedStatus});
    }
    // Closes the gaps left by dropped records: with records dropped at positions 1 and 2, position
    // 4 becomes 2.
    unsigned short droppedBelow = 0;
    for (unsigned short k = 0; k < count_; ++k)
      if (!kept300_[k] && records_[k]->position < r.position) ++droppedBelow;
    r.position300 = static_cast<unsigned short>(r.position - droppedBelow);
  }
}

// Writes the fields in the order loadCurrentBody reads them. The blotch field and the count are
// passed in because the 3.00 form may hold fewer records and other positions.
void CColorwayHeader::saveCurrentBody(CBinFileArchiver* a, unsigned short blotchField, unsigned short count) {
  const std::uint64_t start = a->GetPosition();
  // The first record follows the body directly, so bodyBytes() must match exactly what is written
  // below.
  firstRecord_ = start + bodyBytes();
  a->SaveString_U(name_, kNameUnits);
  a->SaveValue(static_cast<int>(description_.size()));
  if (!description_.isEmpty()) a->SaveString_U(description_, UINT(description_.size()));
  a->SaveValue(static_cast<std::uint16_t>(status_));
  a->SaveValue(static_cast<int>(property_));
  a->SaveValue(blotchField);
  a->SaveValue(calculationProperty_);
  a->SaveString_U(kitchen_.bstrSubstrate, kSubstrateUnits);
  a->SaveString_U(kitchen_.bstrProcess, kProcessUnits);
  a->SaveString_U(kitchen_.bstrGroup, kGroupUnits);
  a->SaveValue(count);
  a->SaveValue(static_cast<unsigned long long>(firstRecord_));
  a->SaveValue(static_cast<unsigned long long>(nextColorway_));
  // The lock stands last, so that bodies up to version 100 can simply end before it.
  a->SaveValue(static_cast<char>(locked_ ? 1 : 0));
}

// The older layout has a description of fixed width, 32-bit positions and no lock field.
void CColorwayHeader::saveLegacyBody(CBinFileArchiver* a) {
  const std::uint64_t start = a->GetPosition();
  firstRecord_ = start + kLegacyBodyBytes;
  // Checked before the first field is written: a cut-off position would lead the chain to the
  // wrong place.
  if (firstRecord_ > 0xFFFFFFFFull || nextColorway_ > 0xFFFFFFFFull) VEYRA_THROW(veyra::tagfile::err::WriteFailed);
  SaveBSTR(a, name_, kNameUnits, &stringConversionError_);
  SaveBSTR(a, description_, kLegacyDescription, &stringConversionError_);
  a->SaveValue(static_cast<std::uint16_t>(status_));
  a->SaveValue(static_cast<int>(property_));
  a->SaveValue(static_cast<std::uint16_t>(blotch_ ? count_ - 1 : 0));
  a->SaveValue(calculationProperty_);
  bool kitchenFailed = false;  // kitchen texts without an 8-bit form are written as far as they go
  SaveBSTR(a, kitchen_.bstrSubstrate, kSubstrateUnits, &kitchenFailed);
  SaveBSTR(a, kitchen_.bstrProcess, kProcessUnits, &kitchenFailed);
  SaveBSTR(a, kitchen_.bstrGroup, kGroupUnits, &kitchenFailed);
  a->SaveValue(count_);
  a->SaveValue(static_cast<std::uint32_t>(firstRecord_));
  a->SaveValue(static_cast<std::uint32_t>(nextColorway_));
}

void CColorwayHeader::SaveAsTagObj(CBinFileArchiver* a) {
  if (!(GetMainID() & kLength64Flag)) return saveLegacyBody(a);
  const unsigned short p = background().position;
  // A background at 3 with blotch on writes 3, one at 0 writes 0xFFFF, and blotch off writes 0.
  saveCurrentBody(a, blotch_ ? (p ? p : kBlotchAtFirstPosition) : 0, count_);
}

// Relies on select300 having run for this save, since position300 and keptCount300_ come from
// there.
void CColorwayHeader::SaveAsTagObj_3_00(CBinFileArchiver* a) {
  const unsigned short p = background().position300;
  saveCurrentBody(a, blotch_ ? (p ? p : kBlotchAtFirstPosition) : 0, keptCount300_);
}

// Writes the records one behind the other, each naming the absolute position of the next.
void CColorwayHeader::saveRecords(CBinFileArchiver* a, _EVersionToSave v) {
  const bool old = v == VersionToSave_3_00;
  std::vector<unsigned short> order;
  for (unsigned short i = 0; i < count_; ++i)
    if (!old || kept300_[i]) order.push_back(i);
  for (std::size_t k = 0; k < order.size(); ++k) {
    CColorwayColor& r = *records_[order[k]];
    const std::uint64_t head = old ? 14 : r.GetTagLength();
    // Set before the record is saved, as the link is part of it. A record starting at 1000 with a
    // 14-byte head and 300 bytes of content links to 1314; the last one gets 0, where loading
    // stops. deepSize must therefore equal the bytes that save writes.
    r.nextRecord = k + 1 < order.size() ? a->GetPosition() + head + r.deepSize(v) : 0;
    r.save(a, v);
  }
}

HRESULT CColorwayHeader::SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(a);
  // Has to come before SaveTagObj, whose 3.00 body already needs the reduced count and background
  // position.
  if (v == VersionToSave_3_00) select300();
  SaveTagObj(a, v);
  saveRecords(a, v);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CColorwayHeader::SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(a);
  a->Seek(static_cast<std::int64_t>(position), 0, true);
  VEYRA_CHECK(SaveTagObj_COM(a, v), static_cast<IColorwayHeader*>(this));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The head must have been read already, because GetLength() gives the end of the body. The count
// and first position go back to the caller; the records are loaded later.
void CColorwayHeader::loadCurrentBody(CBinFileArchiver* a, unsigned short* count, std::uint64_t* first) {
  const std::uint64_t bodyEnd = a->GetPosition() + GetLength();
  a->LoadString_U_AsBSTR(&name_, kNameUnits);
  int c = 0;
  a->LoadValue(c);
  // A count of zero or less leaves the description as LoadAsTagObj cleared it.
  if (c > 0) {
    // Two bytes per unit and the fixed fields behind the text must fit into the body. The 64-bit
    // arithmetic keeps a huge count from wrapping round and passing the test.
    if (a->GetPosition() + 2 * std::uint64_t(c) + 74 > bodyEnd) VEYRA_THROW(err::CountBeyondRecord);
    a->LoadString_U_AsBSTR(&description_, UINT(c));
  }
  std::uint16_t status = 0, blotch = 0;
  a->LoadValue(status);
  status_ = _EColorwayStatus(status);
  int flags = 0;
  a->LoadValue(flags);
  property_ = static_cast<unsigned int>(flags);
  a->LoadValue(blotch);
  // Just on or off is taken from the field. The background's place comes from its own record.
  blotch_ = blotch != 0;
  a->LoadValue(calculationProperty_);
  a->LoadString_U_AsBSTR(&kitchen_.bstrSubstrate, kSubstrateUnits);
  a->LoadString_U_AsBSTR(&kitchen_.bstrProcess, kProcessUnits);
  a->LoadString_U_AsBSTR(&kitchen_.bstrGroup, kGroupUnits);
  a->LoadValue(*count);
  unsigned long long at = 0, next = 0;  // 8-byte fields
  a->LoadValue(at);
  a->LoadValue(next);
  *first = at;
  nextColorway_ = next;
  // Bodies up to version 100 end here and leave locked_ unchanged.
  if (GetVersion() > 100) {
    char locked = 0;
    a->LoadValue(locked);
    locked_ = locked != 0;
  }
}

// Mirrors saveLegacyBody field by field; the 32-bit positions are widened on return.
void CColorwayHeader::loadLegacyBody(CBinFileArchiver* a, unsigned short* count, std::uint64_t* first) {
  LoadBSTR(a, &name_, kNameUnits, &stringConversionError_);
  LoadBSTR(a, &description_, kLegacyDescription, &stringConversionError_);
  std::uint16_t status = 0, blotch = 0;
  a->LoadValue(status);
  status_ = _EColorwayStatus(status);
  int flags = 0;
  a->LoadValue(flags);
  property_ = static_cast<unsigned int>(flags);
  a->LoadValue(blotch);
  blotch_ = blotch != 0;
  a->LoadValue(calculationProperty_);
  bool kitchenFailed = false;  // as for writing: kitchen texts never fail the load
  LoadBSTR(a, &kitchen_.bstrSubstrate, kSubstrateUnits, &kitchenFailed);
  LoadBSTR(a, &kitchen_.bstrProcess, kProcessUnits, &kitchenFailed);
  LoadBSTR(a, &kitchen_.bstrGroup, kGroupUnits, &kitchenFailed);
  a->LoadValue(*count);
  std::uint32_t at = 0, next = 0;
  a->LoadValue(at);
  a->LoadValue(next);
  *first = at;
  nextColorway_ = next;
}

void CColorwayHeader::LoadAsTagObj(CBinFileArchiver* a) {
  const bool current = GetMainID() & kLength64Flag;
  // A load that fails leaves the colorway as it was.
  struct Restore {
    CColorwayHeader& h;
    std::vector<std::unique_ptr<CColorwayColor>> records;
    std::vector<unsigned short> sequence;
    unsigned short count;
    QString name, description;
    _KitchenKey kitchen;
    bool done = false;
    // Runs on an exception from a later step, while done is still false, and puts back the
    // records, sequence, count and texts.
    ~Restore() {
      if (done) return;
      h.records_ = std::move(records);
      h.sequence_ = std::move(sequence);
      h.count_ = count;
      h.name_ = std::move(name);
      h.description_ = std::move(description);
      h.kitchen_ = std::move(kitchen);
    }
  } restore{*this, std::move(records_), sequence_, count_, name_, description_, kitchen_};
  stringConversionError_ = false;
  records_.clear();
  count_ = 0;
  kitchen_ = {};
  name_ = QString();
  description_ = QString();
  unsigned short stored = 0;
  std::uint64_t first = 0;
  if (current)
    loadCurrentBody(a, &stored, &first);
  else
    loadLegacyBody(a, &stored, &first);
  if (stored == 0 || stored > kMaxRecords) VEYRA_THROW(err::TooManyColorwayColors);
  loadRecords(a, stored, first);
  // Applies to the current form alone, and needs the records and their entries in place.
  if (current) takeCMYKToggle();
  restore.done = true;
  // Not earlier: the loaders ask the version and main ID which form they are reading. From here on
  // the colorway counts as current, so the next save writes that form.
  SetVersion(kVersion);
  SetMainID(kMainID);
}

// Follows the chain of positions until it ends or the stored number is reached, so a chain that
// runs in a circle ends too.
void CColorwayHeader::loadRecords(CBinFileArchiver* a, unsigned short stored, std::uint64_t first) {
  std::fill(sequence_.begin(), sequence_.end(), 0);
  std::uint64_t at = first;
  while (at != 0 && count_ < stored) {
    auto r = std::make_unique<CColorwayColor>();
    // The last of the stored records is the background, marked by -1.
    r->screen = count_ + 1 == stored ? -1 : static_cast<short>(count_);
    r->colorwayNr = colorwayNr_;
    r->setPattern(pattern_.Get());
    // Set before loading, so that the record reads the same form as its header.
    r->UpdateMainID((GetMainID() & kLength64Flag) ? 1 : 0);
    r->LoadTagObjFrom(a, at);
    // Keeps the write into sequence_ below within the stored count, which LoadAsTagObj has limited
    // to kMaxRecords.
    if (r->position >= stored) VEYRA_THROW(err::ModelNotRemovable);
    at = r->nextRecord;
    sequence_[r->position] = count_;
    records_.push_back(std::move(r));
    ++count_;
  }
  if (count_ == 0) VEYRA_THROW(err::CountBeyondRecord);
  // A chain shorter than announced is accepted with a log entry, and count_ then tells the real
  // number. A chain without a single record was refused above.
  if (count_ != stored)
    VEYRA_LOG(veyra::LogLevel::Error, QStringLiteral("Error: Projected colors differ from real number of colors !\n"));
}

// If one of the CMYK screens has an entry toggled on, the entry for package 0 of the first record
// is toggled on as well. Without a pattern or screen header nothing changes.
void CColorwayHeader::takeCMYKToggle() {
  if (!pattern_) return;
  ComPtr<IScreenInfoHeader> screens;
  VEYRA_CHECK(pattern_->GetScreenInfoHeader(screens.ReleaseAndGetAddressOf()), pattern_.Get());
  if (!screens) return;
  unsigned short n = 0;
  unsigned short list[4] = {0, 0, 0, 0};
  VEYRA_CHECK(screens->GetAllCMYKProperties(&n, list), screens.Get());
  bool anyOn = false;
  // list has four places, so a larger n must not lead the loop past them.
  for (unsigned short k = 0; k < std::min<unsigned short>(n, 4); ++k)
    if (list[k] < count_)
      for (const auto& e : records_[list[k]]->entries) anyOn = anyOn || e.eToggleStatus == SelectStatus_On;
  if (anyOn)
    if (_UIModelProperties* e = records_[0]->entryOf(0)) e->eToggleStatus = SelectStatus_On;
}

// Writes nothing unless the list of ids names this kind of object. The same list goes on to the
// records.
void CColorwayHeader::ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) {
  if (!a || !ids) return;
  if (std::none_of(ids, ids + count,
                   [&](const _XMLTagID& t) { return t.shMainID == GetMainID() && t.shSubID == GetSubID(); }))
    return;
  a->SaveValue(QStringLiteral("<ColorwayHeader>\n"), "%s");
  a->WriteTag(QStringLiteral("Name"), name_);
  a->WriteTag(QStringLiteral("Description"), description_);
  a->WriteTag(QStringLiteral("PlainMesh"), QString::asprintf("%d", blotch_ ? 1 : 0));
  a->WriteTag(QStringLiteral("Substrate"), kitchen_.bstrSubstrate);
  a->WriteTag(QStringLiteral("Process"), kitchen_.bstrProcess);
  a->WriteTag(QStringLiteral("DispensingGroup"), kitchen_.bstrGroup);
  a->WriteTag(QStringLiteral("NrOfColorwayColors"), QString::asprintf("%d", count_));
  a->WriteTag(QStringLiteral("IsLocked"), QString::asprintf("%d", locked_ ? 1 : 0));
  const unsigned short shown = blotch_ ? count_ : static_cast<unsigned short>(count_ - 1);
  // The colours follow in print order, not in record order.
  for (unsigned short p = 0; p < shown; ++p) records_[sequence_[p]]->ExtractAsTagXML(a, count, ids);
  a->SaveValue(QStringLiteral("</ColorwayHeader>\n"), "%s");
}

}  // namespace veyra::designdata
