#pragma once
// IQualmontCtrl: the colouring print-preview control that the print dialog hosts in its
// colouring mode, in the order of its dispatch ids. The page's geometry comes from the
// printer; the nine properties are stored for the host only. Zoom is a percentage.
#include "platform/guid.h"
#include "platform/unknown.h"

struct IPattern;
struct IPrinter;
struct IPrinterMgr;

struct IQualmontCtrl : IUnknown {
  VEYRA_INTERFACE(IQualmontCtrl, IUnknown, "{C87E302D-E4B4-44EC-AE9F-4804DA811506}")
  virtual HRESULT get_ResX(double* u_pdb) = 0;
  virtual HRESULT put_ResX(double u_db) = 0;
  virtual HRESULT get_ResY(double* u_pdb) = 0;
  virtual HRESULT put_ResY(double u_db) = 0;
  virtual HRESULT get_PaperWidthMM(double* u_pdb) = 0;
  virtual HRESULT put_PaperWidthMM(double u_db) = 0;
  virtual HRESULT get_PaperHeightMM(double* u_pdb) = 0;
  virtual HRESULT put_PaperHeightMM(double u_db) = 0;
  virtual HRESULT get_PrintWidthMM(double* u_pdb) = 0;
  virtual HRESULT put_PrintWidthMM(double u_db) = 0;
  virtual HRESULT get_PrintHeightMM(double* u_pdb) = 0;
  virtual HRESULT put_PrintHeightMM(double u_db) = 0;
  // Percent; 0, a negative value or not a number is ignored.
  virtual HRESULT get_Zoom(double* u_pdb) = 0;
  virtual HRESULT put_Zoom(double u_db) = 0;
  virtual HRESULT get_OffsetXMM(double* u_pdb) = 0;
  virtual HRESULT put_OffsetXMM(double u_db) = 0;
  virtual HRESULT get_OffsetYMM(double* u_pdb) = 0;
  virtual HRESULT put_OffsetYMM(double u_db) = 0;
  virtual HRESULT SetPrinterMgr(IPrinterMgr* u_pPrinterMgr) = 0;
  virtual HRESULT SetPattern(IPattern* u_pPattern) = 0;
  virtual HRESULT StartPrint() = 0;
  virtual HRESULT ActivateFetchMode(short* u_pinFetchMode) = 0;
  virtual HRESULT FetchVaritint() = 0;
  virtual HRESULT FetchText() = 0;
  virtual HRESULT FetchTexMap() = 0;
  virtual HRESULT FetchBitmap() = 0;
  virtual HRESULT SetPrinterDevice(IPrinter* u_pPrinter) = 0;
  virtual HRESULT IsTexMapAvailable(char* u_pboAvailable) = 0;
  virtual HRESULT ReleaseAllComPtr() = 0;
  virtual HRESULT NewPatternOpened(IPattern* u_pPattern) = 0;
  virtual HRESULT AboutBox() = 0;
};

inline constexpr CLSID CLSID_Qualmont = GUID::parse("{73D5C122-DEF4-46D9-9D6B-2B5BA88D4E2C}");
