#pragma once
// IComments: the descriptive texts of a design (order, customer, date, design name, chart
// remarks, free remarks and the XMP design information).
#include <QString>

#include "platform/unknown.h"

struct IPattern;
struct IFinalDestroy;

struct IComments : IUnknown {
  VEYRA_INTERFACE(IComments, IUnknown, "{2DA9B290-D554-11D3-8235-00508B03223A}")
  // A null text changes nothing; a different one is stored and marks the design modified.
  virtual HRESULT SetOrder(const QString& u_bstrOrder) = 0;
  virtual HRESULT GetOrder(QString* u_pbstrOrder) = 0;
  virtual HRESULT SetCustomer(const QString& u_bstrCustomer) = 0;
  virtual HRESULT GetCustomer(QString* u_pbstrCustomer) = 0;
  virtual HRESULT SetDate(const QString& u_bstrDate) = 0;
  virtual HRESULT GetDate(QString* u_pbstrDate) = 0;
  virtual HRESULT SetDesign(const QString& u_bstrDesign) = 0;
  virtual HRESULT GetDesign(QString* u_pbstrDesign) = 0;
  virtual HRESULT SetChartRemarks(const QString& u_bstrRemarks) = 0;
  virtual HRESULT GetChartRemarks(QString* u_pbstrRemarks) = 0;
  virtual HRESULT SetRemarks(const QString& u_bstrRemarks) = 0;
  virtual HRESULT GetRemarks(QString* u_pbstrRemarks) = 0;
  virtual HRESULT SetXMPDesignInfo(const QString& u_bstrInfo) = 0;
  virtual HRESULT GetXMPDesignInfo(QString* u_pbstrInfo) = 0;
  // The seven texts in the order above; the first failure stops the copy.
  virtual HRESULT CopyTo(IComments* u_pIDest) = 0;
  virtual HRESULT SetPattern(IPattern* u_pIPattern) = 0;
  virtual HRESULT GetFinalDestroyUnMshld(int* u_pinFinalDestroy) = 0;
  virtual HRESULT GetFinalDestroy(IFinalDestroy** u_ppFinalDestroy) = 0;
  virtual HRESULT Destroy() = 0;
  // 1 when the last save or load in the 8-bit form met a text without an 8-bit form.
  virtual HRESULT IsErrStringConversion(char* u_pboError) = 0;
};

constexpr CLSID CLSID_Comments = GUID::parse("{2DA9B291-D554-11D3-8235-00508B03223A}");
