#pragma once
// The two TIFF file printers, "Print to Tiff RGB" (kind 0) and "Print to Tiff Lab" (kind 1):
// their page, resolution, folder, file name, strip layout, compression and profile come from
// the print settings when the kind is set, and from their settings dialog after that.
#include <mutex>

#include "framework/interfaces/printer_mgr.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::print {

inline const QString kRgbFilePrinter = QStringLiteral("Print to Tiff RGB");
inline const QString kLabFilePrinter = QStringLiteral("Print to Tiff Lab");
inline const QString kFilePrinterLocation = QStringLiteral("Veyra Print To Tiff");

class CFilePrinter : public ComObject<CFilePrinter, IPrinter, CQVErrorImpl> {
 public:
  HRESULT GetName(QString* name) override;
  HRESULT GetHDC(void** dc) override;
  HRESULT ReleaseHDC(void** dc) override;
  HRESULT GetDriver(QString* driver) override;
  HRESULT ShowProperties(QWidget* parent, int* status) override;
  HRESULT GetResolutionDPI(unsigned int* x, unsigned int* y) override;
  HRESULT GetPaperName(unsigned int nr, QString* name) override;
  HRESULT GetCurrentPaperNr(unsigned int* nr) override;
  HRESULT GetPrintableAreaInfo(double* offX, double* offY, double* w, double* h) override;
  HRESULT GetOrientation(short* orientation) override;
  HRESULT GetDevMode(VeyraDevMode** mode) override;
  HRESULT GetLocation(QString* location) override;
  HRESULT GetStatus(QString* status) override;
  HRESULT GetICMPath(QString* path) override;
  HRESULT SetPrinterInfo2(int kind) override;
  HRESULT GetUseICC(char* on) override;
  HRESULT SetUseICC(char on) override;
  HRESULT GetICMProfiles(QChar delimiter, QString* profiles) override;
  HRESULT CopyFrom(IPrinter* other) override;
  HRESULT SetICMProfile(const QString& path) override;
  HRESULT SetResolutionDPI(unsigned int x, unsigned int y, char* changed) override;
  HRESULT SetFilePixel(unsigned int w, unsigned int h) override;
  HRESULT GetAdditionalInfo(QString* fileName, QString* dirName) override;
  HRESULT IsLab(char* lab) override;
  HRESULT IsFilePrinter(char* file) override;
  HRESULT GetFileSize(double* w, double* h) override;
  HRESULT GetFilePixel(unsigned int* w, unsigned int* h) override;
  HRESULT IsUsedPaperSize(char* on) override;
  HRESULT IsStripOrientedImage(char* on) override;
  HRESULT IsCompressed(char* on) override;
  HRESULT GetResolutionDbDPI(double* x, double* y) override;
  HRESULT SetFileSize(double w, double h) override;
  HRESULT SetSpecialPreview(char on) override;
  HRESULT GetSpecialPreview(char* on) override;
  HRESULT GetActiveICMProfilePath(QString* path, char* own) override;
  HRESULT SetWrittenElsewhere(const QString& path) override;
  HRESULT GetWrittenElsewhere(QString* path) override;

 private:
  using Lock = std::lock_guard<std::recursive_mutex>;
  bool lab() const { return name_ == kLabFilePrinter; }
  QString icmPath() const;
  // The page in millimetres, portrait: the print settings' paper in special preview.
  void pageMm(double* w, double* h) const;
  bool landscape() const { return devMode_.orientation == 2; }
  void showProperties(int* status);

  mutable std::recursive_mutex mutex_;
  bool named_ = false;
  QString name_, location_, driver_;
  VeyraDevMode devMode_;
  QString icmPath_;
  bool useICC_ = true;
  bool specialPreview_ = false;
  double resX_ = 10.0, resY_ = 10.0;
  double widthMm_ = 210.0, heightMm_ = 297.0;
  unsigned int pixelW_ = 0, pixelH_ = 0;
  QString fileName_, folder_;
  QString writtenElsewhere_;  // not copied: it is this printer's last print's
  bool strip_ = true;
  bool usePaperSize_ = true;
  bool compressed_ = false;
};

}  // namespace veyra::print
