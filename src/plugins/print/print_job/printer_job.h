#pragma once
// The job object that the print engine reads: the parameter's values with the design, the
// printer, the progress manager and the command id. It lives for one run and is not counted:
// AddRef and Release answer 2 and change nothing.
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/print_job.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/progress.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "print_job_archive.h"

namespace veyra::print {

class CPrinterJob final : public ComEmbedded<CPrinterJob, IPrinterJob, CQVErrorImpl> {
 public:
  // The pages and colorways stay the caller's: they must outlive the job.
  CPrinterJob(const PrintJobValues& values, IPrinter* printer, IPattern* design, IProgress* progress,
              unsigned int cmdId);

  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 2; }

  HRESULT GetPattern(IPattern** design) override;
  HRESULT GetPrinterObj(IPrinter** printer) override;
  HRESULT GetFontName(QString* name) override;
  HRESULT GetUser(QString* user) override;
  HRESULT GetTitle(QString* title) override;
  HRESULT GetComment(QString* comment) override;
  HRESULT IsHeaderToPrint(long* on) override;
  HRESULT IsColorBlockToPrint(long* on) override;
  HRESULT IsColorNameToPrint(long* on) override;
  HRESULT GetPOWidthFP(double* v) override;
  HRESULT GetPOHeightFP(double* v) override;
  HRESULT GetStartXFP(double* v) override;
  HRESULT GetStartYFP(double* v) override;
  HRESULT GetScaleFactor(double* v) override;
  HRESULT GetPagesToPrint(const int** pages, int* count) override;
  HRESULT GetNumberOfColorwaysToPrint(int* count) override;
  HRESULT GetColorwaysToPrint(int* colorways) override;
  HRESULT SetHeaderCells(const _ECustomHeaderTexts* cells) override;
  HRESULT GetHeaderCells(_ECustomHeaderTexts* cells) override;
  HRESULT SetHeaderFonts(const unsigned char* fonts) override;
  HRESULT GetHeaderFonts(unsigned char* fonts) override;
  HRESULT SetHeaderColors(const std::uint32_t* colours) override;
  HRESULT GetHeaderColors(std::uint32_t* colours) override;
  HRESULT SetHeaderHeightMM(double height) override;
  HRESULT GetHeaderHeightMM(double* height) override;
  HRESULT SetLogo(const QString& path, int orientation) override;
  HRESULT GetLogo(QString* path, int* orientation) override;
  HRESULT IsMeshlowToPrint(long* on) override;
  HRESULT GetFontFactor(double* factor) override;
  HRESULT GetFenwarp(IProgress** progress, unsigned int* cmdId) override;
  HRESULT IsOnePageUsed(long* on) override;
  HRESULT IsGammutToPrint(long* printer, long* monitor) override;

 private:
  PrintJobValues v_;  // the arrays copied; pages and colorways read from the caller's
  const std::vector<int>& pages_;
  const std::vector<int>& colorways_;
  ComPtr<IPrinter> printer_;
  ComPtr<IPattern> design_;
  ComPtr<IProgress> progress_;
  unsigned int cmdId_;
};

}  // namespace veyra::print
