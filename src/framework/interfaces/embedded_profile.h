#pragma once
// IZizEmbeddedProfile: the colour profiles a design carries in its file (an opaque
// embedded ICC profile, and the CMYK profile its four-colour screens are separated for)
// and the colour arithmetic of those screens. XYZ is relative to D65 on the scale of 100.
#include <QString>

#include "platform/unknown.h"

struct IPattern;
struct IFinalDestroy;

struct IZizEmbeddedProfile : IUnknown {
  VEYRA_INTERFACE(IZizEmbeddedProfile, IUnknown, "{566EC9F9-75BE-4EF6-A07C-5DFB956D30F4}")
  virtual HRESULT SetProfileBuffer(unsigned char* u_pbyBuffer, unsigned int u_uiSize) = 0;
  // Task-allocator copies (null for none) that the caller frees.
  virtual HRESULT GetProfileBuffer(unsigned char** u_ppbyBuffer, unsigned int* u_puiSize) = 0;
  virtual HRESULT GetCMYKProfileBuffer(unsigned char** u_ppbyBuffer, unsigned int* u_puiSize) = 0;
  // Loads an ICC profile file; the same file name (any folder, any case) changes nothing.
  virtual HRESULT SetCMYKProfile(const QString& u_bstrPath) = 0;
  virtual HRESULT GetCMYKProfileFileName(QString* u_pbstrName) = 0;
  // The profile's description; null without a CMYK profile.
  virtual HRESULT GetCMYKProfileName(QString* u_pbstrName) = 0;
  virtual HRESULT GetAnyCMYKProfileName(const QString& u_bstrPath, QString* u_pbstrName) = 0;
  virtual HRESULT GetCyan(float* u_pflX, float* u_pflY, float* u_pflZ) = 0;
  virtual HRESULT GetMagenta(float* u_pflX, float* u_pflY, float* u_pflZ) = 0;
  virtual HRESULT GetYellow(float* u_pflX, float* u_pflY, float* u_pflZ) = 0;
  virtual HRESULT GetBlack(float* u_pflX, float* u_pflY, float* u_pflZ) = 0;
  virtual HRESULT XYZToCMYK(float u_flX, float u_flY, float u_flZ, unsigned char* u_pbyCMYK) = 0;
  virtual HRESULT SetPattern(IPattern* u_pIPattern) = 0;
  virtual HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) = 0;
  virtual HRESULT Destroy() = 0;
  virtual HRESULT SetCMYKProfileBufferAndFileName(const QString& u_bstrName, unsigned char* u_pbyBuffer,
                                                  unsigned int u_uiSize) = 0;
  virtual HRESULT GetCMYKCustomer(QString* u_pbstrCustomer) = 0;
  virtual HRESULT SetCMYKCustomer(const QString& u_bstrCustomer) = 0;
  virtual HRESULT GetCMYKBundle(QString* u_pbstrBundle) = 0;
  virtual HRESULT SetCMYKBundle(const QString& u_bstrBundle) = 0;
  virtual HRESULT DeleteCMYKProfile() = 0;
};

constexpr CLSID CLSID_ZizEmbeddedProfile = GUID::parse("{E85DFF4F-1F11-471C-9542-C766185278C6}");
