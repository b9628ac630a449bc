/*
 * Reads and writes the body of a spectrum: two 16-bit fields, the second being the number of
 * pairs, then the pairs with a 2-byte key and a 4-byte value. Both directions must keep this order
 * and the sizes counted in GetSavedBytes_3_00.
 */
#include "spectrum.h"

#include "document/designdata/error_numbers.h"
#include "framework/veyra_exception.h"
#include "tagfile/bin_archiver.h"

namespace veyra::designdata {

void CSpectrum::LoadAsTagObj(CBinFileArchiver* a) {
  std::uint16_t header = 0, n = 0;
  a->LoadValue(header);
  a->LoadValue(n);
  // The count must fit the body the head announced: never read into the next record.
  if (4 + 6 * std::uint64_t(n) > GetLength()) VEYRA_THROW(err::CountBeyondRecord);
  // Read into locals first, so an exception half-way leaves the spectrum held so far intact.
  std::vector<std::int16_t> keys(n);
  std::vector<std::int32_t> values(n);
  for (std::size_t i = 0; i < n; ++i) {
    a->LoadValue(keys[i]);
    a->LoadValue(values[i]);
  }
  header_ = header;
  keys_ = std::move(keys);
  values_ = std::move(values);
}

void CSpectrum::SaveAsTagObj_3_00(CBinFileArchiver* a) {
  a->SaveValue(header_);
  a->SaveValue(static_cast<std::uint16_t>(keys_.size()));
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    a->SaveValue(keys_[i]);
    a->SaveValue(values_[i]);
  }
}

std::uint64_t CSpectrum::GetSavedBytes() {
  SetLength(GetSavedBytes_3_00());
  return GetLength();
}

}  // namespace veyra::designdata
