#pragma once
// The reader base: what every reader of the selector shares. A reader is the selector's
// IImportFilter; its IUnknown is the selector's, and each method runs under the selector's
// lock with the shared error convention, the errors going into the selector's records.
// Readers override the protected hooks, which throw on failure.
#include <QString>
#include <cstdint>

#include "framework/interfaces/import_filter.h"
#include "framework/interfaces/pattern_proxy.h"
#include "platform/com_ptr.h"
#include "tagfile/bin_archiver.h"

struct IBaseColor;

namespace veyra::import {

class CImportFilter;

class CImportFilterBase : public IImportFilter {
 public:
  // Opens the file; a failure is recorded on the owner and leaves the file closed.
  CImportFilterBase(CImportFilter& owner, const QString& path);
  virtual ~CImportFilterBase();
  CImportFilterBase(const CImportFilterBase&) = delete;
  CImportFilterBase& operator=(const CImportFilterBase&) = delete;

  HRESULT QueryInterface(REFIID riid, void** ppv) final;
  ULONG AddRef() final;
  ULONG Release() final;

  HRESULT ReadImportHeader() final;
  HRESULT PreImportLines() final;
  HRESULT ImportLine(unsigned int u_uiLineNr, ILineData* u_pIResultingLine, unsigned int u_uiSubThreadNr,
                     unsigned int u_uiTurnNr, short u_shScreenNr, char* u_pboCompressError) final;
  HRESULT PostImportLines() final;
  HRESULT CleanUp() final;
  HRESULT GetResX(double* u_pdbResX) final;
  HRESULT GetResY(double* u_pdbResY) final;
  HRESULT GetWidthPixel(unsigned int* u_puiWidth) final;
  HRESULT GetHeightPixel(unsigned int* u_puiHeight) final;
  HRESULT GetDropMM(double* u_pdbDrop) final;
  HRESULT GetDropKind(_EDropKind* u_peDropKind) final;
  HRESULT GetCreationModeForFirstModel(_EHalftoneMode* u_peHalftone, _ECompressMode* u_peCompress,
                                       char* u_pboVirtual) final;
  HRESULT GetColorMode(_EColorMode* u_peColorMode) final;
  HRESULT GetTrcOverview(unsigned int* u_puiWidth, unsigned int* u_puiHeight, unsigned int** u_ppBuffer) final;
  HRESULT SupportCombineFiles(char* u_pboSupport) final;
  HRESULT NeedsProductionCalibration(char* u_pboNeeds) final;
  HRESULT SetProductionCalibration(const QString& u_bstrCustomer, const QString& u_bstrCalibration) final;

  // The selector's SetPattern: the reader keeps its own reference.
  void setProxy(const ComPtr<IPatternProxy>& proxy) { proxy_ = proxy; }

  double GetWidthMM() const { return width_ / resX_; }
  double GetHeightMM() const { return height_ / resY_; }
  int GetDropPixels() const { return static_cast<int>(resX_ * drop_); }

 protected:
  virtual void OnReadImportHeader() {}
  // Default: the colour and screen set-up of the destination.
  virtual void OnPreImportLines() { SetUpScreens(); }
  virtual void OnImportLine(unsigned int line, ILineData* data, unsigned int subThread, unsigned int turn, short screen,
                            char* compressError);
  virtual void OnPostImportLines() {}
  virtual void OnCleanUp() {}
  virtual void OnCreationMode(_EHalftoneMode* halftone, _ECompressMode* compress, char* isVirtual);
  virtual _EColorMode ColorMode() { return ColorMode_None; }
  virtual bool SupportsCombine() = 0;
  virtual bool NeedsCalibration() { return false; }

  // What the set-up asks of the reader about its file's screens (index 0 the background).
  virtual void FillScreenColor(unsigned short screen, IBaseColor* colour, unsigned short colorway) = 0;
  virtual _ECompressMode GetScreenCompressMode(unsigned short) { return CompressMode_Default; }
  virtual unsigned short GetNrOfFileScreens() { return 0; }
  virtual unsigned short GetFileScreenShades(unsigned short) { return 256; }
  // A buffer from CoTaskMemAlloc, or none.
  virtual void CreateTrcOverview(unsigned int** buffer, unsigned int* width, unsigned int* height);

  // The screens and colours of the file in the destination, after the screens the
  // destination held before when combining.
  void SetUpScreens();
  IPatternProxy& proxy();
  CImportFilter& owner() { return owner_; }

  CBinFileArchiver file_;
  QString path_;
  std::uint32_t width_ = 0;   // lines
  std::uint32_t height_ = 0;  // pixels per line
  double drop_ = 0.0;
  _EDropKind dropKind_ = DropKind_Side;
  double resX_ = 0.0, resY_ = 0.0;  // pixels per millimetre
  bool calibrationSet_ = false;
  QString calibrationName_, customerName_;

 private:
  template <class F>
  HRESULT guarded(int line, F&& f);

  CImportFilter& owner_;
  ComPtr<IPatternProxy> proxy_;
};

}  // namespace veyra::import
