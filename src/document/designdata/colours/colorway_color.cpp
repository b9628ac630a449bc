/*
 * Stores one colour of a colorway: its position, a list of per-package status entries and a base
 * colour component that it creates and owns a reference to. The base colour is a record of its
 * own, written directly behind this one and found again through a saved offset. Changes of form
 * are passed on to it so that both records agree. Loading also depends on the pattern and screen
 * number, which must be set beforehand: they decide whether colour books are checked and which
 * packages an older record receives.
 */
#include "colorway_color.h"

#include <algorithm>

#include "document/designdata/error_numbers.h"
#include "document/designdata/stored_fields_p.h"
#include "framework/error_numbers.h"
#include "platform/class_table.h"
#include "platform/memory.h"
#include "tagfile/bin_archiver.h"
#include "tagfile/error_numbers.h"
#include "tagfile/xml_archiver.h"

namespace veyra::designdata {

namespace {

constexpr std::uint64_t kEntryBytes = 10;
constexpr std::uint64_t kFixedBytes = 20;

}  // namespace

CColorwayColor::CColorwayColor() : CTagFileObject(kMainID, kSubID, kVersion) {
  HRESULT hr = S_OK;
  color_ = createInstance<IBaseColor>(CLSID_BaseColor, &hr);
  // The object is unusable without its base colour, so construction fails here; later methods use
  // color_ without testing it.
  if (!color_) VEYRA_THROW(hr == E_OUTOFMEMORY ? framework::err::OutOfMemory : framework::err::Unexpected);
  entries.push_back({0, SelectStatus_On, SelectStatus_On});
  reducedEntries = entries;
}

// Returns null for an unknown package, and the first match if a number occurs twice. The pointer
// goes into the vector, so it is invalid once a load replaces the entries.
_UIModelProperties* CColorwayColor::entryOf(unsigned short package) {
  for (auto& e : entries)
    if (e.usPackageNr == package) return &e;
  return nullptr;
}

ITagObject* CColorwayColor::colorTag() const {
  ComPtr<ITagObject> t;
  if (FAILED(queryInterface(color_.Get(), &t)) || !t) VEYRA_THROW(framework::err::Unexpected);
  return t.Get();  // the base colour holds the reference
}

void CColorwayColor::UpdateMainID(short use64BitLength) {
  CTagFileObject::UpdateMainID(use64BitLength);
  ITagObject* t = colorTag();
  VEYRA_CHECK(t->UpdateMainID_COM(use64BitLength), t);
  // The legacy form belongs to version 100, so both records are set back to it. Going to the
  // current form leaves the versions alone.
  if (!use64BitLength) {
    SetVersion(100);
    VEYRA_CHECK(t->SetVersion_COM(100), t);
  }
}

std::uint64_t CColorwayColor::GetSavedBytes() {
  // The fixed part is 2 + 8 + 8 + 2 = 20 bytes, and an entry takes 2 + 4 + 4 = 10, so three
  // entries give 50. The length recorded here is what SaveAsTagObj later builds the colour's
  // offset from.
  SetLength(currentForm() ? kFixedBytes + kEntryBytes * entries.size() : kLegacyBodyBytes);
  return GetLength();
}

std::uint64_t CColorwayColor::deepSize(_EVersionToSave v) {
  std::uint64_t colorBytes = 0;
  ITagObject* t = colorTag();
  VEYRA_CHECK(t->GetDeepSavedBytes_COM(&colorBytes, v), t);
  if (v == VersionToSave_3_00) return GetSavedBytes_3_00() + 14 + colorBytes;
  return GetSavedBytes() + GetTagLength() + colorBytes;
}

void CColorwayColor::saveBody(CBinFileArchiver* a, unsigned short pos, const std::vector<_UIModelProperties>& list,
                              std::uint64_t bodyBytes) {
  const std::uint64_t start = a->GetPosition();
  a->SaveValue(pos);
  // Points to the base colour, which save writes right after this body. With a body at 1000 and
  // three entries the offset is 1050.
  a->SaveValue(static_cast<unsigned long long>(start + bodyBytes));
  a->SaveValue(static_cast<unsigned long long>(nextRecord));
  a->SaveValue(static_cast<std::uint16_t>(list.size()));
  for (const auto& e : list) {
    a->SaveValue(e.usPackageNr);
    a->SaveValue(static_cast<int>(e.eToggleStatus));
    a->SaveValue(static_cast<int>(e.eSelectedStatus));
  }
}

void CColorwayColor::SaveAsTagObj(CBinFileArchiver* a) {
  // GetLength must already match the present entries, so GetSavedBytes has to have run since they
  // last changed.
  if (currentForm()) return saveBody(a, position, entries, GetLength());
  const std::uint64_t start = a->GetPosition();
  // Both offsets have only four bytes in this form. The test stands before the first write, so a
  // body that cannot be addressed is not begun.
  if (start + kLegacyBodyBytes > 0xFFFFFFFFull || nextRecord > 0xFFFFFFFFull)
    VEYRA_THROW(veyra::tagfile::err::WriteFailed);
  float xyz[3] = {0, 0, 0};
  VEYRA_CHECK(color_->GetXYZ(&xyz[0], &xyz[1], &xyz[2]), color_.Get());
  a->SaveValue(position);
  a->SaveValue(std::uint16_t(0));
  const char zeros[10] = {};
  a->SaveBuffer(zeros, sizeof zeros);
  a->SaveValue(static_cast<std::uint32_t>(start + kLegacyBodyBytes));
  // The XYZ values are a second copy in hundredths; loading skips them and takes the colour from
  // its own record. The package entries have no place in this form.
  for (float c : xyz) a->SaveValue(encodeHundredths(c));
  a->SaveValue(static_cast<std::uint32_t>(nextRecord));
}

void CColorwayColor::SaveAsTagObj_3_00(CBinFileArchiver* a) {
  saveBody(a, position300, reducedEntries, GetSavedBytes_3_00());
}

void CColorwayColor::save(CBinFileArchiver* a, _EVersionToSave v) {
  // The order is fixed: the body's offset expects the colour immediately behind it.
  SaveTagObj(a, v);
  ITagObject* t = colorTag();
  VEYRA_CHECK(t->SaveTagObj_COM(a, v), t);
}

void CColorwayColor::LoadAsTagObj(CBinFileArchiver* a) {
  CBinFileArchiver* main = nullptr;
  if (pattern_) VEYRA_CHECK(pattern_->GetArchiver(&main), pattern_.Get());
  // True only if the archive is the pattern's own. This turns on the colour-book check and the
  // resetting of entry states below.
  const bool fromDesignFile = main && main == a;
  std::uint64_t colorAt = 0;
  if (currentForm()) {
    a->LoadValue(position);
    unsigned long long at = 0, next = 0;  // 8-byte fields
    a->LoadValue(at);
    a->LoadValue(next);
    colorAt = at;
    nextRecord = next;
    // Records before version 101 hold no entries, so the list is derived from the screen's
    // packages instead.
    if (GetVersion() >= 101)
      loadEntries(a, fromDesignFile);
    else
      entriesFromScreenInfo();
  } else {
    std::uint16_t skip16 = 0;
    a->LoadValue(position);
    a->LoadValue(skip16);
    char skip[10];
    a->LoadBuffer(skip, sizeof skip);
    std::uint32_t at = 0, next = 0;
    a->LoadValue(at);
    std::int16_t ignored[3];
    for (auto& c : ignored) a->LoadValue(c);
    a->LoadValue(next);
    colorAt = at;
    nextRecord = next;
  }
  ITagObject* t = colorTag();
  // The open flag and the form must both reach the base colour before it loads, since its loader
  // reads them to choose the layout and to decide on the book check.
  VEYRA_CHECK(color_->SetOpenFlag(fromDesignFile ? 1 : 0), color_.Get());
  VEYRA_CHECK(t->UpdateMainID_COM(currentForm() ? 1 : 0), t);
  VEYRA_CHECK(t->LoadTagObjFrom_COM(a, colorAt), t);
  SetVersion(kVersion);
}

void CColorwayColor::loadEntries(CBinFileArchiver* a, bool fromDesignFile) {
  std::uint16_t n = 0;
  a->LoadValue(n);
  // Tested before the list is allocated: a count of 5 needs 70 bytes, so a record of length 60 is
  // refused.
  if (kFixedBytes + kEntryBytes * n > GetLength()) VEYRA_THROW(err::CountBeyondRecord);
  std::vector<_UIModelProperties> list(n);
  for (auto& e : list) {
    int toggle = 0, selected = 0;
    a->LoadValue(e.usPackageNr);
    a->LoadValue(toggle);
    a->LoadValue(selected);
    e.eToggleStatus = _ESelectStatus(toggle);
    e.eSelectedStatus = _ESelectStatus(selected);
    if (fromDesignFile) {
      // A design file opens with its entries selected, whatever was saved, and an ignored toggle
      // becomes off. Other archives keep the stored states.
      e.eSelectedStatus = SelectStatus_On;
      if (e.eToggleStatus == SelectStatus_Ignore) e.eToggleStatus = SelectStatus_Off;
    }
  }
  // Replaced only after all entries are read, so a failed read keeps the old list.
  entries = std::move(list);
}

void CColorwayColor::entriesFromScreenInfo() {
  std::vector<unsigned short> packages{0};
  // Screens numbered zero or below get the single package 0. Above that the pattern has to supply
  // the list, and without a pattern the load fails.
  if (screen > 0) {
    if (!pattern_) VEYRA_THROW(framework::err::Unexpected);
    ComPtr<IScreenInfo> info;
    VEYRA_CHECK(pattern_->GetScreenInfo(info.ReleaseAndGetAddressOf()), pattern_.Get());
    unsigned short count = 0;
    unsigned short* list = nullptr;
    VEYRA_CHECK(info->GetInvolvedPackages(static_cast<unsigned short>(screen), &count, &list), info.Get());
    const std::unique_ptr<unsigned short, void (*)(void*)> owned(list, CoTaskMemFree);
    // Copies the numbers before the COM allocation is freed. A null list gives no packages, and
    // then no entries.
    packages.assign(list, list + (list ? count : 0));
  }
  entries.clear();
  for (unsigned short p : packages) entries.push_back({p, SelectStatus_On, SelectStatus_On});
}

void CColorwayColor::ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) {
  if (!a || !ids) return;
  const short main = GetMainID(), sub = GetSubID();
  if (std::none_of(ids, ids + count, [&](const _XMLTagID& t) { return t.shMainID == main && t.shSubID == sub; }))
    return;
  if (screen == -1) {
    // The background is numbered after the colorway's screens, and keeps that number.
    ComPtr<IColorInfo> info;
    if (pattern_) {
      const HRESULT hr = pattern_->GetColorInfo(info.ReleaseAndGetAddressOf());
      if (patternCarries(hr)) VEYRA_CHECK(hr, pattern_.Get());
    }
    ComPtr<IColorwayHeader> header;
    if (info) VEYRA_CHECK(info->GetColorwayHeader(colorwayNr, header.ReleaseAndGetAddressOf()), info.Get());
    if (header) {
      unsigned short screens = 0;
      char blotch = 0;
      VEYRA_CHECK(header->GetNrOfScreens(&screens, &blotch), header.Get());
      // With 8 screens the background becomes number 7. The member itself changes, so later
      // exports skip this lookup; without a header it stays -1 and is written so.
      screen = static_cast<short>(screens - 1);
    }
  }
  a->SaveValue(QStringLiteral("<ColorwayColor>\n"), "%s");
  a->WriteTag(QStringLiteral("ScreenPosition"), QString::asprintf("%d", position));
  a->WriteTag(QStringLiteral("ScreenNumber"), QString::asprintf("%d", screen));
  ITagObject* t = colorTag();
  // The base colour checks the same ID list for itself, so its element appears inside this one
  // only if its own IDs are listed too.
  VEYRA_CHECK(t->ExtractAsTagXML_COM(a, count, ids), t);
  a->SaveValue(QStringLiteral("</ColorwayColor>\n"), "%s");
}

}  // namespace veyra::designdata
