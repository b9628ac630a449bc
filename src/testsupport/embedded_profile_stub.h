/*
 * Holds no profile data: setters drop what they are given and getters fail without touching their
 * out parameters, so a value set here cannot be read back unless a fake overrides both sides.
 */
#pragma once
// An embedded profile answering E_NOTIMPL everywhere, for fakes that override only what a
// test needs. Mirrors framework/interfaces/embedded_profile.h.
#include "framework/interfaces/embedded_profile.h"
#include "platform/com_object.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace veyra::test {

// The parameter names are kept although no body uses them, which is why the unused-parameter
// warning is switched off around the class and restored after it.
class EmbeddedProfileStub : public IZizEmbeddedProfile {
 public:
  using com_interfaces = veyra::Interfaces<IZizEmbeddedProfile>;
  // The buffer is neither read nor kept; the caller still owns it.
  HRESULT SetProfileBuffer(unsigned char* u_pbyBuffer, unsigned int u_uiSize) override { return E_NOTIMPL; }
  // Pointer and size stay as the caller had them, so they mean nothing after this failure unless
  // initialised beforehand.
  HRESULT GetProfileBuffer(unsigned char** u_ppbyBuffer, unsigned int* u_puiSize) override { return E_NOTIMPL; }
  HRESULT GetCMYKProfileBuffer(unsigned char** u_ppbyBuffer, unsigned int* u_puiSize) override { return E_NOTIMPL; }
  HRESULT SetCMYKProfile(const QString& u_bstrPath) override { return E_NOTIMPL; }
  HRESULT GetCMYKProfileFileName(QString* u_pbstrName) override { return E_NOTIMPL; }
  HRESULT GetCMYKProfileName(QString* u_pbstrName) override { return E_NOTIMPL; }
  HRESULT GetAnyCMYKProfileName(const QString& u_bstrPath, QString* u_pbstrName) override { return E_NOTIMPL; }
  HRESULT GetCyan(float* u_pflX, float* u_pflY, float* u_pflZ) override { return E_NOTIMPL; }
  HRESULT GetMagenta(float* u_pflX, float* u_pflY, float* u_pflZ) override { return E_NOTIMPL; }
  HRESULT GetYellow(float* u_pflX, float* u_pflY, float* u_pflZ) override { return E_NOTIMPL; }
  HRESULT GetBlack(float* u_pflX, float* u_pflY, float* u_pflZ) override { return E_NOTIMPL; }
  // No byte of the CMYK output is written. A fake whose test compares colours has to override this
  // and fill the buffer itself.
  HRESULT XYZToCMYK(float u_flX, float u_flY, float u_flZ, unsigned char* u_pbyCMYK) override { return E_NOTIMPL; }
  HRESULT SetPattern(IPattern* u_pIPattern) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) override { return E_NOTIMPL; }
  HRESULT Destroy() override { return E_NOTIMPL; }
  // Fails as a whole: neither the name nor the buffer is taken.
  HRESULT SetCMYKProfileBufferAndFileName(const QString& u_bstrName, unsigned char* u_pbyBuffer,
                                          unsigned int u_uiSize) override {
    return E_NOTIMPL;
  }
  HRESULT GetCMYKCustomer(QString* u_pbstrCustomer) override { return E_NOTIMPL; }
  HRESULT SetCMYKCustomer(const QString& u_bstrCustomer) override { return E_NOTIMPL; }
  HRESULT GetCMYKBundle(QString* u_pbstrBundle) override { return E_NOTIMPL; }
  HRESULT SetCMYKBundle(const QString& u_bstrBundle) override { return E_NOTIMPL; }
  // Nothing is deleted, and the caller is told so by the failing result.
  HRESULT DeleteCMYKProfile() override { return E_NOTIMPL; }
};

}  // namespace veyra::test

#pragma GCC diagnostic pop
