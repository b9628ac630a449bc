#pragma once
// The colour profiles a design carries (an opaque embedded ICC profile and the CMYK profile
// of its four-colour screens), the arithmetic of those screens and their tag.
#include <QString>

#include <memory>

#include "document/designdata/designinfo/embedded_profile_transform_p.h"
#include "document/models/tag_object_frame.h"
#include "framework/interfaces/embedded_profile.h"
#include "framework/interfaces/pattern.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

namespace veyra::designdata {

class CZizEmbeddedProfile
    : public ComObject<CZizEmbeddedProfile, IZizEmbeddedProfile, CQVErrorImpl, CTagObjectFrame<CZizEmbeddedProfile>> {
 public:
  static constexpr short kMainID = 23384;
  static constexpr short kVersion = 112;

  CZizEmbeddedProfile();

  HRESULT SetProfileBuffer(unsigned char* buffer, unsigned int size) override;
  HRESULT GetProfileBuffer(unsigned char** out, unsigned int* size) override;
  HRESULT GetCMYKProfileBuffer(unsigned char** out, unsigned int* size) override;
  HRESULT SetCMYKProfile(const QString& path) override;
  HRESULT GetCMYKProfileFileName(QString* out) override;
  HRESULT GetCMYKProfileName(QString* out) override;
  HRESULT GetAnyCMYKProfileName(const QString& path, QString* out) override;
  HRESULT GetCyan(float* x, float* y, float* z) override { return ink(0, x, y, z, __LINE__); }
  HRESULT GetMagenta(float* x, float* y, float* z) override { return ink(1, x, y, z, __LINE__); }
  HRESULT GetYellow(float* x, float* y, float* z) override { return ink(2, x, y, z, __LINE__); }
  HRESULT GetBlack(float* x, float* y, float* z) override { return ink(3, x, y, z, __LINE__); }
  HRESULT XYZToCMYK(float x, float y, float z, unsigned char* cmyk) override;
  HRESULT SetPattern(IPattern* p) override;
  // GetFinalDestroy always answers, so its unmarshalled fallback has nothing to give.
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** out) override;
  HRESULT Destroy() override;
  HRESULT SetCMYKProfileBufferAndFileName(const QString& name, unsigned char* buffer, unsigned int size) override;
  HRESULT GetCMYKCustomer(QString* out) override { return copyText(customer_, out); }
  HRESULT SetCMYKCustomer(const QString& s) override;
  HRESULT GetCMYKBundle(QString* out) override { return copyText(bundle_, out); }
  HRESULT SetCMYKBundle(const QString& s) override;
  HRESULT DeleteCMYKProfile() override;

  void SaveAsTagObj(CBinFileArchiver* a) override;
  void LoadAsTagObj(CBinFileArchiver* a) override;
  void SaveAsTagObj_3_00(CBinFileArchiver* a) override;
  std::uint64_t GetSavedBytes() override;
  std::uint64_t GetSavedBytes_3_00() override { return 4 + std::uint64_t(embedded_.size()); }

 private:
  HRESULT ink(int which, float* x, float* y, float* z, int line);
  static HRESULT copyText(const QString& s, QString* out);
  CmykTransform& transform();
  void takeCMYKProfile(ProfileBytes bytes, const QString& fileName);
  void dropCMYKProfile();
  bool hasCMYKScreen() const;
  void reapplyCMYKScreens();
  void informProfileChanged();

  ProfileBytes embedded_;
  ProfileBytes cmyk_;
  QString cmykFileName_;
  std::unique_ptr<CmykTransform> transform_;
  ComPtr<IPattern> pattern_;
  QString customer_;
  QString bundle_;
};

// XYZ relative to D65 (white Y 100) as the 16-bit D50 values of the profile connection
// space, and back; the Bradford adaptation between the two whites.
void xyzD65ToPcs16(const float xyz[3], std::uint16_t out[3]);
void pcs16ToXyzD65(const std::uint16_t pcs[3], float out[3]);

}  // namespace veyra::designdata
