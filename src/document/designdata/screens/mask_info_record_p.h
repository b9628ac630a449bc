#pragma once
// One mask of a design as the mask information header holds and stores it: a nested tag
// behind the header, chained to the next mask by its absolute file position.
#include <QString>
#include <array>
#include <cstdint>

#include "framework/interfaces/mask_info.h"
#include "tagfile/tag_file_object.h"

namespace veyra::designdata {

class CMaskInfoRecord : public CTagFileObject {
 public:
  static constexpr short kMainID = 17094;
  static constexpr short kSubID = 20;
  static constexpr short kVersion = 102;
  static constexpr std::uint64_t kBodyBytes = 3556;
  static constexpr unsigned kNameUnits = 20;

  CMaskInfoRecord(unsigned short number, short modelPosition);

  void SaveAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override { return kBodyBytes; }

  bool isOrdinary() const { return packageNr == -1; }
  // The package whose container holds the mask's model.
  unsigned short modelPackage() const { return packageNr < 0 ? 0 : static_cast<unsigned short>(packageNr); }

  unsigned short maskNr;
  unsigned short sequenceNr;
  QString name;
  std::uint64_t nextOffset = 0;
  std::array<unsigned char, kMaskOverviewBytes> overview{};
  short modelPosition;
  short packageNr = -1;
  _ESelectStatus toggleStatus = SelectStatus_Off;
  _ESelectStatus selectedStatus = SelectStatus_On;
  double softDistance = 0;
  bool fromQuickMask = false;

  // The numbering of the older release's copy, computed before it is written.
  short modelPosition300 = -1;
  short packageNr300 = 0;
  unsigned short sequenceNr300 = 0;
  unsigned short maskNr300 = 0;

 private:
  void saveBody(CBinFileArchiver* a, unsigned short number, unsigned short sequence, short model, short package);
};

}  // namespace veyra::designdata
