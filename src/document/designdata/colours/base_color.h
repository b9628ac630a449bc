/*
 * Declares the component's interface, the sizes of its two stored bodies and the state that
 * loading and saving share. Calls that change the ID form or the open flag prepare a later load or
 * save, and the private helpers each handle one layout.
 */
#pragma once
// The base colour component: a CIE XYZ colour with its colour-book entry, its pigment
// property and, when a stored colour brought one, its spectrum.
#include <memory>

#include "document/designdata/colours/spectrum.h"
#include "document/models/tag_object_frame.h"
#include "framework/interfaces/base_color.h"
#include "platform/com_object.h"

namespace veyra::designdata {

class CBaseColor : public ComObject<CBaseColor, IBaseColor, CQVErrorImpl, CTagObjectFrame<CBaseColor>> {
 public:
  static constexpr short kMainID = 16484;
  static constexpr short kSubID = 10;
  // Version 101 marks current-form records that carry the 50-character names; the loader tests for
  // it.
  static constexpr short kVersion = 101;
  // Three 2-byte values, two 20-byte short names, a 2-byte property, an 8-byte offset and two
  // 100-byte long names: 6 + 40 + 2 + 8 + 200 = 256. The spectrum's offset relies on this sum.
  static constexpr std::uint64_t kBodyBytes = 256;
  // 6 for the values, 20 for two 10-byte names, 2 for the property, 75 of gap, 4 for the offset
  // and 12 of tail make 119.
  static constexpr std::uint64_t kLegacyBodyBytes = 119;

  CBaseColor();

  // No final-destroy protocol: the last Release ends a base colour.
  HRESULT QueryInterface(REFIID riid, void** ppv) override;

  HRESULT GetXYZ(float* x, float* y, float* z) override;
  HRESULT GetHSV(float* h, float* s, float* v) override;
  HRESULT SetHSV(float h, float s, float v) override;
  HRESULT SetXYZ(float x, float y, float z) override;
  HRESULT CopyFrom(IBaseColor* other) override;
  HRESULT SetProperty(_EBaseColorProperties p) override;
  HRESULT GetProperty(_EBaseColorProperties* p) override;
  HRESULT SetColorKey(_ColorKey key) override;
  HRESULT GetColorKey(_ColorKey* key) override;
  HRESULT SetRGBColor(unsigned int rgb) override;
  HRESULT SetTrcColor(unsigned int pixel) override;
  HRESULT GetRGBColor(unsigned int* rgb) override;
  HRESULT GetTrcColor(unsigned int* pixel) override;
  HRESULT SetOpenFlag(char open) override;
  HRESULT GetDeletedColorFlag(char* deleted) override;

  // The nested spectrum follows the body: the saves write it right behind.
  HRESULT SaveTagObj_COM(CBinFileArchiver* a, _EVersionToSave v) override;
  HRESULT SaveTagObj_COM_NonThreadSafe(CBinFileArchiver* a, _EVersionToSave v) override { return SaveTagObj_COM(a, v); }
  HRESULT SaveTagObjAt_COM(CBinFileArchiver* a, std::uint64_t position, _EVersionToSave v) override;

  void UpdateMainID(short use64BitLength) override;
  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  // The 3.00 save uses the current body whatever form the ID has, which is why its size is always
  // kBodyBytes.
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override { saveCurrentBody(a); }
  void ExtractAsTagXML(CXMLFileArchiver* a, unsigned short count, _XMLTagID* ids) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override { return kBodyBytes; }
  std::uint64_t GetDeepSavedBytes() override;
  std::uint64_t GetDeepSavedBytes_3_00() override;

  // Null when the last load found no spectrum. The colour keeps ownership, and another load
  // invalidates the pointer.
  const CSpectrum* spectrum() const { return spectrum_.get(); }

 private:
  bool currentForm() const { return GetMainID() & kLength64Flag; }
  void setRGB(int r, int g, int b);
  void xyz16(unsigned short out[3]) const;
  unsigned int displayPixel() const;
  void saveCurrentBody(CBinFileArchiver* a);
  void saveLegacyBody(CBinFileArchiver* a);
  void loadCurrentBody(CBinFileArchiver* a);
  void loadLegacyBody(CBinFileArchiver* a);
  void loadSpectrum(CBinFileArchiver* a, std::uint64_t position);
  void checkColorBook();
  void saveNested(CBinFileArchiver* a, _EVersionToSave v);

  // Kept as int but stored in 16 bits.
  int property_ = BCP_None;
  QString name_;
  QString book_;
  float xyz_[3] = {0, 0, 0};
  // Not stored; worked out anew whenever the colour books are checked during a load.
  bool deleted_ = false;
  bool open_ = false;
  // Filled only by loadSpectrum.
  std::unique_ptr<CSpectrum> spectrum_;
};

}  // namespace veyra::designdata
