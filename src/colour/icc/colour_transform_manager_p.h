/*
 * Converts pixel buffers between profiles and answers gamut questions for one client object. A
 * client sets source and destination, and a proofing profile where one is wanted, before it asks
 * for a transform. The LCMS and ICM engines are built on one session, with a printer model and a
 * printer transform cache kept beside them. One mutex covers the private transform helpers; the
 * printer-following helpers run outside it and come back in through the setters, which lock for
 * themselves.
 */
#pragma once
// The colour transform manager object: three families of transforms, the printer and
// monitor gamut questions, and the printer it follows.
#include <memory>
#include <mutex>

#include "colour/icc/lcms_engine_p.h"
#include "colour/icc/oxbrin_profile_io.h"
#include "colour/icc/printer_model.h"
#include "colour/icc/profile_io.h"
#include "colour/icc/transform_cache_p.h"
#include "framework/interfaces/icc.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::icc {

// Passes itself as a template argument to ComObject and CObserverImpl, so those bases can be typed
// on it. The protected overrides give base code access to this object's error store and lock.
class CICC : public ComObject<CICC, IICC, TREVOProfileIOImpl, OxbrinProfileIOImpl, CQVErrorImpl, CObserverImpl<CICC>> {
 public:
  CICC();
  ~CICC() override;
  // Follows the application's printer when there is one (the user-interface thread).
  void FinalConstruct();

  HRESULT LCMSSetSrcProfileFromFile(const QString& bstrFileName) override;
  HRESULT ICMSetSrcProfileFromFile(const QString& bstrFileName) override;
  HRESULT TREVOSetSrcProfileFromFile(const QString& bstrFileName) override;
  HRESULT LCMSSetDstProfileFromFile(const QString& bstrFileName) override;
  HRESULT ICMSetDstProfileFromFile(const QString& bstrFileName) override;
  HRESULT TREVOSetDstProfileFromFile(const QString& bstrFileName) override;
  HRESULT LCMSSetSrcProfileFromMem(void* pMem, int inBufferSize) override;
  HRESULT LCMSSetDstProfileFromMem(void* pMem, int inBufferSize) override;
  HRESULT LCMSSetProofingProfileFromFile(const QString& bstrFileName) override;
  HRESULT ICMSetProofingProfileFromFile(const QString& bstrFileName) override;
  HRESULT LCMSSetProofingProfileFromMem(void* pMem, int inBufferSize) override;
  HRESULT LCMSDoTransform(int inRenderingIntent, int inInputFormat, void* pSrcBuffer, int inOutputFormat,
                          void* pDstBuffer, int inBufferSize, int inFlags) override;
  HRESULT ICMDoTransform(int inRenderingIntent, int inInputFormat, void* pSrcBuffer, int inOutputFormat,
                         void* pDstBuffer, int inBufferSize, int inFlags) override;
  HRESULT TREVODoTransform(int inRenderingIntent, int inInputFormat, void* pSrcBuffer, int inOutputFormat,
                           void* pDstBuffer, int inBufferSize, int inFlags) override;
  HRESULT IsPrinterGamutAvailable(char* pboAvailable) override;
  HRESULT IsOutOfPrinterGamut(double* pdblLab, double u_dbDeltaE, char* pboOutOfGamut) override;
  HRESULT IsMonitorGamutAvailable(char* pboAvailable) override;
  HRESULT IsOutOfMonitorGamut(double* pdblLab, double u_dbDeltaE, char* pboOutOfGamut) override;
  HRESULT LCMSDoProofingTransform(int inRenderingIntent, int inProofingRenderingIntent, int inInputFormat,
                                  void* pSrcBuffer, int inOutputFormat, void* pDstBuffer, int inBufferSize,
                                  int inFlags) override;
  HRESULT ICMDoProofingTransform(int inRenderingIntent, int inProofingRenderingIntent, int inInputFormat,
                                 void* pSrcBuffer, int inOutputFormat, void* pDstBuffer, int inBufferSize,
                                 int inFlags) override;
  HRESULT TREVOFlushCache() override;
  HRESULT ReleaseAllInterfaces() override;
  HRESULT GetSrcProfileName(QString* u_bstrProfileName) override;
  HRESULT LCMSSetVirtualSrcProfile(_EVirtualProfile u_eVirtualProfile) override;
  HRESULT LCMSSetVirtualDstProfile(_EVirtualProfile u_eVirtualProfile) override;
  HRESULT ICMSetDstProfileFromMem(void* pMem, int inBufferSize) override;
  HRESULT GetDeviceClass(int* u_pinDeviceClass) override;
  HRESULT GetColorSpace(int* u_pinColorSpace) override;
  HRESULT IsPrintLAB(char* pboYes) override;
  HRESULT SetDataForCurrentPrinter(IPrinter* u_pIPrinter) override;

  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

 protected:
  // This accessor and the next return the same CQVErrorImpl base, so a failure reported through
  // either ends up in one error store.
  CQVErrorImpl& profileErrors() override { return *this; }
  CQVErrorImpl& oxbrinErrors() override { return *this; }
  // Hands out the object's own lock, so code that locks through this accessor and code that locks
  // mutex_ directly exclude each other.
  std::recursive_mutex& oxbrinMutex() override { return mutex_; }

 private:
  // Each runs under mutex_.
  void setOwnDestination(const QString& path);
  void setVirtual(Role role, _EVirtualProfile profile);
  void trevoTransform(int inFormat, void* src, int outFormat, void* dst, int count);
  bool outOfLabPrinterGamut(const double* lab, double deltaE);

  // Printer following, without mutex_ (the setters it calls take it).
  void takeLastUsedPrinter();
  void followPrinter(IPrinter* printer);
  void forgetPrinter();

  // Recursive, so a thread that holds it can lock it again, directly or through oxbrinMutex(); a
  // plain mutex would not allow that.
  mutable std::recursive_mutex mutex_;
  // Must stay declared ahead of the engines: members are built in declaration order and destroyed
  // in reverse, so lcms_ and icm_ receive a finished session and, like labPrinterRoundTrip_, are
  // gone before it is.
  LcmsSession session_;  // the instance's own Little CMS context and its last error
  LcmsEngine lcms_{session_, Family::LCMS};
  LcmsEngine icm_{session_, Family::ICM};
  TransformPtr labPrinterRoundTrip_;

  QString ownSrc_, ownDst_;
  // The model cannot be changed through this pointer, and a copy of the pointer keeps the model
  // alive even after another one replaces it here.
  std::shared_ptr<const PrinterModel> model_;
  PrinterTransformCache cache_;

  ComPtr<IPrinterMgr> printerMgr_;
  bool observing_ = false;
  QString printerProfile_;
  QString followedOwnDst_;  // the own destination that following the printer loaded
  bool ownPrinter_ = false, labPrinter_ = false;
};

}  // namespace veyra::icc
