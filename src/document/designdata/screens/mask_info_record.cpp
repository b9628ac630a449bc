/*
 * Writes and reads the body of one mask's tag in a fixed field order that saveBody() and
 * LoadAsTagObj() must share. Both stored forms use the same layout and differ only in the four
 * numbers handed to saveBody(). Loading also takes the shorter bodies of earlier versions and
 * leaves the fields they lack unchanged.
 */
#include "mask_info_record_p.h"

#include "document/designdata/error_numbers.h"
#include "tagfile/bin_archiver.h"

namespace veyra::designdata {

namespace {

// Body bytes each stored version carries: 100 ends after the reserved word, 101 adds the
// package number, 102 the statuses and the soft distance.
constexpr std::uint64_t kVersion100Bytes = 3538;
constexpr std::uint64_t kVersion101Bytes = 3540;

// The sizes build on each other: 3538 + 2 = 3540 for the package number, then + 4 + 4 + 8 = 3556,
// which is kBodyBytes. Versions above 102 need at least that much too.
std::uint64_t bodyBytesOfVersion(short version) {
  if (version <= 100) return kVersion100Bytes;
  if (version == 101) return kVersion101Bytes;
  return CMaskInfoRecord::kBodyBytes;
}

}  // namespace

CMaskInfoRecord::CMaskInfoRecord(unsigned short number, short model)
    : CTagFileObject(kMainID, kSubID, kVersion), maskNr(number), sequenceNr(number), modelPosition(model) {}

std::uint64_t CMaskInfoRecord::GetSavedBytes() {
  // Sets the tag's length along with the answer, so it matches what saveBody() writes.
  SetLength(kBodyBytes);
  return kBodyBytes;
}

void CMaskInfoRecord::SaveAsTagObj(CBinFileArchiver* a) { saveBody(a, maskNr, sequenceNr, modelPosition, packageNr); }

void CMaskInfoRecord::SaveAsTagObj_3_00(CBinFileArchiver* a) {
  saveBody(a, maskNr300, sequenceNr300, modelPosition300, packageNr300);
}

void CMaskInfoRecord::saveBody(CBinFileArchiver* a, unsigned short number, unsigned short sequence, short model,
                               short package) {
  a->SaveValue(number);
  a->SaveValue(sequence);
  a->SaveBSTRAsUNICODE(name, kNameUnits);
  a->SaveValue(static_cast<unsigned long long>(nextOffset));
  a->SaveBuffer(reinterpret_cast<const char*>(overview.data()), kMaskOverviewBytes);
  a->SaveValue(model);
  a->SaveValue(static_cast<unsigned char>(fromQuickMask ? 1 : 0));
  // The reserved word keeps its two bytes, since the loader steps over them to reach the package
  // number.
  a->SaveValue(static_cast<std::uint16_t>(0));
  a->SaveValue(package);
  a->SaveValue(static_cast<int>(toggleStatus));
  a->SaveValue(static_cast<int>(selectedStatus));
  a->SaveValue(softDistance);
}

void CMaskInfoRecord::LoadAsTagObj(CBinFileArchiver* a) {
  // The frame has checked the length against the file; the fields must fit the length.
  if (GetLength() < bodyBytesOfVersion(GetVersion())) VEYRA_THROW(err::CountBeyondRecord);
  a->LoadValue(maskNr);
  a->LoadValue(sequenceNr);
  a->LoadString_U_AsBSTR(&name, kNameUnits);
  unsigned long long next = 0;  // 8-byte field
  a->LoadValue(next);
  nextOffset = next;
  if (a->LoadBuffer(reinterpret_cast<char*>(overview.data()), kMaskOverviewBytes) != kMaskOverviewBytes)
    VEYRA_THROW(tagfile::err::EndOfFile);
  a->LoadValue(modelPosition);
  unsigned char fromQM = 0;
  a->LoadValue(fromQM);
  fromQuickMask = fromQM != 0;
  std::uint16_t reserved = 0;
  a->LoadValue(reserved);
  // A version 100 body leaves packageNr at -1 in a new record, which makes it an ordinary mask.
  if (GetVersion() >= 101) a->LoadValue(packageNr);
  if (GetVersion() >= 102) {
    int toggle = 0, selected = 0;
    a->LoadValue(toggle);
    a->LoadValue(selected);
    toggleStatus = static_cast<_ESelectStatus>(toggle);
    selectedStatus = static_cast<_ESelectStatus>(selected);
    a->LoadValue(softDistance);
  }
  // Saving writes the full body, so the version must rise with it; under an old number the next
  // load would skip the last fields.
  SetVersion(kVersion);
}

}  // namespace veyra::designdata
