#pragma once
// One colour record of a colorway: the screen's place in the print sequence, its state
// per package and the base colour it prints with, stored behind the record's body.
#include <vector>

#include "framework/interfaces/colorway.h"
#include "framework/interfaces/tag_object.h"
#include "platform/com_ptr.h"
#include "tagfile/tag_file_object.h"

namespace veyra::designdata {

class CColorwayColor : public CTagFileObject {
 public:
  static constexpr short kMainID = 16484;
  static constexpr short kSubID = 50;
  static constexpr short kVersion = 101;
  static constexpr std::uint64_t kLegacyBodyBytes = 28;

  // A new white base colour and one entry {package 0, on, on}.
  CColorwayColor();

  IPattern* pattern() const { return pattern_.Get(); }
  void setPattern(IPattern* p) { pattern_ = ComPtr<IPattern>(p); }
  IBaseColor* baseColor() const { return color_.Get(); }
  void setBaseColor(IBaseColor* c) { color_ = ComPtr<IBaseColor>(c); }

  unsigned short position = 0;
  short screen = -1;
  unsigned short colorwayNr = 0;
  std::uint64_t nextRecord = 0;
  std::vector<_UIModelProperties> entries;
  std::vector<_UIModelProperties> reducedEntries;
  unsigned short position300 = 0;

  // The entry of a package, or null.
  _UIModelProperties* entryOf(unsigned short package);

  // Writes the record and its base colour behind it.
  void save(CBinFileArchiver* a, _EVersionToSave v);
  std::uint64_t deepSize(_EVersionToSave v);

  void UpdateMainID(short use64BitLength) override;
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  void ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override { return 20 + 10 * std::uint64_t(reducedEntries.size()); }

 private:
  bool currentForm() const { return GetMainID() & kLength64Flag; }
  ITagObject* colorTag() const;
  void saveBody(CBinFileArchiver* a, unsigned short pos, const std::vector<_UIModelProperties>& list,
                std::uint64_t bodyBytes);
  void loadEntries(CBinFileArchiver* a, bool fromDesignFile);
  void entriesFromScreenInfo();

  ComPtr<IPattern> pattern_;
  ComPtr<IBaseColor> color_;
};

}  // namespace veyra::designdata
