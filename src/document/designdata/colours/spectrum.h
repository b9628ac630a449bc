/*
 * Holds a 16-bit header and two parallel arrays that LoadAsTagObj fills with one value per key.
 * Both save forms write the same bytes, and outside code gets the arrays as const, which keeps
 * their lengths equal.
 */
#pragma once
// The spectrum a stored base colour may carry behind its body: kept bit for bit, never
// interpreted.
#include <cstdint>
#include <vector>

#include "tagfile/tag_file_object.h"

namespace veyra::designdata {

class CSpectrum : public CTagFileObject {
 public:
  static constexpr short kMainID = 16534;
  static constexpr short kSubID = 20;
  static constexpr short kVersion = 100;

  CSpectrum() : CTagFileObject(kMainID, kSubID, kVersion) {}

  void SaveAsTagObj(CBinFileArchiver* a) override { SaveAsTagObj_3_00(a); }
  void LoadAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;
  // Two 16-bit fields, then 2 + 4 bytes per pair: one pair gives 10.
  std::uint64_t GetSavedBytes_3_00() override { return 4 + 6 * std::uint64_t(keys_.size()); }

  std::uint16_t header() const { return header_; }
  const std::vector<std::int16_t>& keys() const { return keys_; }
  const std::vector<std::int32_t>& values() const { return values_; }

 private:
  std::uint16_t header_ = 0;
  std::vector<std::int16_t> keys_;
  std::vector<std::int32_t> values_;
};

}  // namespace veyra::designdata
