#pragma once
// The colour transform manager: Little CMS transforms (LCMS methods), the system colour
// management stand-in (ICM methods) and the own printer model (TREVO methods), with the
// printer and monitor gamut questions.
#include <QString>

#include "platform/unknown.h"

struct IPrinter;

enum _EVirtualProfile {
  VirtualProfile_Lab_D50 = 0,
  VirtualProfile_XYZ_D50 = 1,
  VirtualProfile_sRGB_D50 = 2,
  VirtualProfile_Lab_D65 = 3,
  VirtualProfile_XYZ_D65 = 4,
  VirtualProfile_sRGB_D65 = 5,
};

// Class of the colour transform manager.
inline constexpr char kICCClassId[] = "{1FCE5A62-D648-47E6-8123-554D28EED15C}";

struct IICC : IUnknown {
  VEYRA_INTERFACE(IICC, IUnknown, "{55F8C8F0-8A15-4E7C-8192-43B82DF1B472}")

  virtual HRESULT LCMSSetSrcProfileFromFile(const QString& bstrFileName) = 0;
  virtual HRESULT ICMSetSrcProfileFromFile(const QString& bstrFileName) = 0;
  virtual HRESULT TREVOSetSrcProfileFromFile(const QString& bstrFileName) = 0;
  virtual HRESULT LCMSSetDstProfileFromFile(const QString& bstrFileName) = 0;
  virtual HRESULT ICMSetDstProfileFromFile(const QString& bstrFileName) = 0;
  virtual HRESULT TREVOSetDstProfileFromFile(const QString& bstrFileName) = 0;
  virtual HRESULT LCMSSetSrcProfileFromMem(void* pMem, int inBufferSize) = 0;
  virtual HRESULT LCMSSetDstProfileFromMem(void* pMem, int inBufferSize) = 0;
  virtual HRESULT LCMSSetProofingProfileFromFile(const QString& bstrFileName) = 0;
  virtual HRESULT ICMSetProofingProfileFromFile(const QString& bstrFileName) = 0;
  virtual HRESULT LCMSSetProofingProfileFromMem(void* pMem, int inBufferSize) = 0;
  // inBufferSize is a pixel count; intent -1 is the process-wide display intent.
  virtual HRESULT LCMSDoTransform(int inRenderingIntent, int inInputFormat, void* pSrcBuffer, int inOutputFormat,
                                  void* pDstBuffer, int inBufferSize, int inFlags) = 0;
  virtual HRESULT ICMDoTransform(int inRenderingIntent, int inInputFormat, void* pSrcBuffer, int inOutputFormat,
                                 void* pDstBuffer, int inBufferSize, int inFlags) = 0;
  virtual HRESULT TREVODoTransform(int inRenderingIntent, int inInputFormat, void* pSrcBuffer, int inOutputFormat,
                                   void* pDstBuffer, int inBufferSize, int inFlags) = 0;
  virtual HRESULT IsPrinterGamutAvailable(char* pboAvailable) = 0;
  // pdblLab: L, a, b. Out of gamut when the printer cannot reproduce the colour within
  // u_dbDeltaE (a colour difference, not its square).
  virtual HRESULT IsOutOfPrinterGamut(double* pdblLab, double u_dbDeltaE, char* pboOutOfGamut) = 0;
  virtual HRESULT IsMonitorGamutAvailable(char* pboAvailable) = 0;
  virtual HRESULT IsOutOfMonitorGamut(double* pdblLab, double u_dbDeltaE, char* pboOutOfGamut) = 0;
  virtual HRESULT LCMSDoProofingTransform(int inRenderingIntent, int inProofingRenderingIntent, int inInputFormat,
                                          void* pSrcBuffer, int inOutputFormat, void* pDstBuffer, int inBufferSize,
                                          int inFlags) = 0;
  virtual HRESULT ICMDoProofingTransform(int inRenderingIntent, int inProofingRenderingIntent, int inInputFormat,
                                         void* pSrcBuffer, int inOutputFormat, void* pDstBuffer, int inBufferSize,
                                         int inFlags) = 0;
  virtual HRESULT TREVOFlushCache() = 0;
  virtual HRESULT ReleaseAllInterfaces() = 0;
  // Null without a source profile.
  virtual HRESULT GetSrcProfileName(QString* u_bstrProfileName) = 0;
  virtual HRESULT LCMSSetVirtualSrcProfile(_EVirtualProfile u_eVirtualProfile) = 0;
  virtual HRESULT LCMSSetVirtualDstProfile(_EVirtualProfile u_eVirtualProfile) = 0;
  virtual HRESULT ICMSetDstProfileFromMem(void* pMem, int inBufferSize) = 0;
  virtual HRESULT GetDeviceClass(int* u_pinDeviceClass) = 0;
  virtual HRESULT GetColorSpace(int* u_pinColorSpace) = 0;
  virtual HRESULT IsPrintLAB(char* pboYes) = 0;
  virtual HRESULT SetDataForCurrentPrinter(IPrinter* u_pIPrinter) = 0;
};
