/*
 * Stands in for a printer whose pages go to a file, answering the printer interface from stored
 * page, resolution, layout, path and profile values. SetPrinterInfo2 fills them from the print
 * settings, or CopyFrom from another printer; afterwards the setters and the properties dialog
 * change them. Sizes are stored upright in millimetres and turned on the way out when the page is
 * landscape. In special preview the page size comes from the print settings at each question
 * instead of the stored one. The interface methods take mutex_ before touching this state, and the
 * helpers they call rely on that lock.
 */
#include "file_printer.h"

#include <QDir>

#include "error_numbers.h"
#include "file_printer_dlg.h"
#include "framework/out_param.h"
#include "framework/veyra_exception.h"
#include "printer_common.h"
#include "tagfile/file_archiver.h"

namespace veyra::print {
namespace {

constexpr double kMmPerInch = 25.4;
// The print settings' file name until the user names one, and the Lab printer's own in its
// place: both printers wrote the one default name into the one folder.
const QString kDefaultFileName = QStringLiteral("PrintToTiff.tif");
const QString kLabDefaultFileName = QStringLiteral("PrintToTiffLab.tif");

void giveFlag(char* out, bool value) {
  VEYRA_REQUIRE_OUT(out);
  *out = value ? 1 : 0;
}

}  // namespace

// A chosen profile wins. Without one an RGB printer falls back to the default profile, while a Lab
// printer answers an empty path, so callers must expect that. Takes no lock itself.
QString CFilePrinter::icmPath() const {
  if (!icmPath_.isEmpty()) return icmPath_;
  return lab() ? QString() : defaultProfilePath();
}

// Gives the page upright; callers swap the sides for landscape themselves. Special preview
// replaces both values with the print settings' current paper and leaves the stored size as it
// was. Takes no lock itself.
void CFilePrinter::pageMm(double* w, double* h) const {
  *w = widthMm_;
  *h = heightMm_;
  if (!specialPreview_) return;
  ComPtr<IPrintHeaderSettings> print = printHeaderSettings();
  VEYRA_CHECK(print->GetPaperWidth(w), print.Get());
  VEYRA_CHECK(print->GetPaperHeight(h), print.Get());
}

HRESULT CFilePrinter::GetName(QString* name) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  giveText(name, name_);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// There is no device context behind a file, so callers get a null one and must not draw on it.
HRESULT CFilePrinter::GetHDC(void** dc) { return putOrPointer(dc, nullptr); }

HRESULT CFilePrinter::ReleaseHDC(void** dc) {
  if (dc) *dc = nullptr;
  return S_OK;
}

HRESULT CFilePrinter::GetDriver(QString* driver) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  giveText(driver, driver_);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The status becomes 1 when the dialog's values were stored and 2 when it was not confirmed. The
// lock is held for as long as the dialog is open.
HRESULT CFilePrinter::ShowProperties(QWidget*, int* status) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(status);
  Lock lock(mutex_);
  showProperties(status);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The dialog edits the stored page (the print settings' paper when the paper size is not
// used or in special preview); what it confirmed is stored here.
void CFilePrinter::showProperties(int* status) {
  FilePrinterValues v;
  v.specialPreview = specialPreview_;
  v.lab = lab();
  v.widthMm = widthMm_;
  v.heightMm = heightMm_;
  if (!usePaperSize_ || specialPreview_) {
    ComPtr<IPrintHeaderSettings> print = printHeaderSettings();
    VEYRA_CHECK(print->GetPaperWidth(&v.widthMm), print.Get());
    VEYRA_CHECK(print->GetPaperHeight(&v.heightMm), print.Get());
  }
  v.res = resX_;
  v.usePaperSize = usePaperSize_;
  v.strip = strip_;
  v.compressed = compressed_;
  v.fileName = fileName_;
  v.folder = folder_;
  // The raw path goes in, not icmPath(): otherwise confirming the dialog would store the default
  // profile as if it had been chosen.
  v.profile = icmPath_;
  *status = 2;
  // Up to here only the copy in v was filled, so cancelling leaves the printer unchanged.
  if (!runFilePrinterDialog(&v)) return;
  usePaperSize_ = v.usePaperSize;
  // Without a paper size the dialog merely showed the print settings' paper; the stored size is
  // kept then.
  if (usePaperSize_ || specialPreview_) {
    widthMm_ = v.widthMm;
    heightMm_ = v.heightMm;
  }
  resX_ = resY_ = v.res;
  // An empty folder is accepted as it is. A missing one is created before the name and folder are
  // stored, so both keep their old values when that fails.
  if (!v.folder.isEmpty() && !QDir(v.folder).exists() && !CFileArchiver::CreatePath(v.folder))
    VEYRA_THROW_TEXT(err::FolderNotCreated, v.folder);
  fileName_ = v.fileName;
  folder_ = v.folder;
  const QString before = icmPath_;
  icmPath_ = v.profile;
  // Choosing a profile switches ICC use on and clearing it switches it off.
  useICC_ = !v.profile.isEmpty();
  if (!usePaperSize_ && !specialPreview_) devMode_.orientation = 1;
  strip_ = v.strip;
  compressed_ = v.compressed;
  // Comes after all the fields are stored, so whoever is informed finds the new values, and is
  // skipped when the path stayed the same.
  if (icmPath_ != before) informPrinterProfileChanged();
  *status = 1;
}

// Fractions are cut off: a stored 300.5 is answered as 300. GetResolutionDbDPI gives the full
// value.
HRESULT CFilePrinter::GetResolutionDPI(unsigned int* x, unsigned int* y) {
  if (!x || !y) return E_POINTER;
  Lock lock(mutex_);
  *x = unsigned(resX_);
  *y = unsigned(resY_);
  return S_OK;
}

// The output path for every number.
HRESULT CFilePrinter::GetPaperName(unsigned int, QString* name) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  giveText(name, inFolder(folder_, fileName_));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CFilePrinter::GetCurrentPaperNr(unsigned int* nr) { return putOrPointer(nr, 0); }

// The answer is in inches and covers the whole page, as a file has no unprintable margin. An
// upright page of 203.2 x 254 mm gives 8 x 10, in landscape 10 x 8. The outputs are written only
// after pageMm has succeeded.
HRESULT CFilePrinter::GetPrintableAreaInfo(double* offX, double* offY, double* w, double* h) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(offX);
  VEYRA_REQUIRE_OUT(offY);
  VEYRA_REQUIRE_OUT(w);
  VEYRA_REQUIRE_OUT(h);
  Lock lock(mutex_);
  double pw = 0, ph = 0;
  pageMm(&pw, &ph);
  if (landscape()) std::swap(pw, ph);
  *offX = *offY = 0.0;
  *w = pw / kMmPerInch;
  *h = ph / kMmPerInch;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CFilePrinter::GetOrientation(short* orientation) {
  if (!orientation) return E_POINTER;
  Lock lock(mutex_);
  *orientation = devMode_.orientation;
  return S_OK;
}

// Hands out the printer's own structure, not a copy: an orientation written through it is what
// GetOrientation answers next. The pointer is good as long as the printer lives.
HRESULT CFilePrinter::GetDevMode(VeyraDevMode** mode) {
  Lock lock(mutex_);
  if (mode) *mode = &devMode_;
  return S_OK;
}

HRESULT CFilePrinter::GetLocation(QString* location) {
  VEYRA_COM_TRY
  giveText(location, kFilePrinterLocation);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CFilePrinter::GetStatus(QString* status) {
  VEYRA_COM_TRY
  giveText(status, QStringLiteral("Ready"));
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Answers the profile whether or not ICC use is on; GetActiveICMProfilePath takes that switch into
// account.
HRESULT CFilePrinter::GetICMPath(QString* path) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(path);
  Lock lock(mutex_);
  *path = icmPath();
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// The kind's name and the print settings' page, resolution, layout, folder, name and profile.
HRESULT CFilePrinter::SetPrinterInfo2(int kind) {
  VEYRA_COM_TRY
  if (kind != 0 && kind != 1)
    VEYRA_THROW_TEXT(err::FilePrinterKind, QStringLiteral("A file printer of kind %1 does not exist.").arg(kind));
  ComPtr<IPrintHeaderSettings> print = printHeaderSettings();
  Lock lock(mutex_);
  // Stays false until every setting has been read, so a failure on the way leaves the printer
  // marked as unnamed.
  named_ = false;
  char usePaper = 0, compress = 0, strip = 0;
  double res = 0;
  VEYRA_CHECK(print->GetPaperWidth(&widthMm_), print.Get());
  VEYRA_CHECK(print->GetPaperHeight(&heightMm_), print.Get());
  VEYRA_CHECK(print->GetRes(&res), print.Get());
  resX_ = resY_ = res;
  VEYRA_CHECK(print->GetUsePaperSize(&usePaper), print.Get());
  VEYRA_CHECK(print->GetCompress(&compress), print.Get());
  VEYRA_CHECK(print->GetStripOrientedImage(&strip), print.Get());
  usePaperSize_ = usePaper != 0;
  compressed_ = compress != 0;
  strip_ = strip != 0;
  VEYRA_CHECK(print->GetDir(&folder_), print.Get());
  VEYRA_CHECK(print->GetFileName(&fileName_), print.Get());
  location_ = kFilePrinterLocation;
  name_ = kind == 1 ? kLabFilePrinter : kRgbFilePrinter;
  if (kind == 1) {
    // Only the exact default is replaced; a name the user chose is kept even if the RGB printer
    // has the same one.
    if (fileName_ == kDefaultFileName) fileName_ = kLabDefaultFileName;
    VEYRA_CHECK(print->GetLabProfileName(&icmPath_), print.Get());
    // No default profile stands in for a Lab printer's empty path, so without a profile there is
    // nothing to use.
    useICC_ = !icmPath_.isEmpty();
  } else {
    VEYRA_CHECK(print->GetRGBProfileName(&icmPath_), print.Get());
  }
  driver_ = converterPath();
  named_ = true;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CFilePrinter::GetUseICC(char* on) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  giveFlag(on, useICC_);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CFilePrinter::SetUseICC(char on) {
  Lock lock(mutex_);
  useICC_ = on != 0;
  return S_OK;
}

// The list holds at most the chosen profile, closed by the delimiter: "a.icm" with ';' gives
// "a.icm;". The default profile is not listed.
HRESULT CFilePrinter::GetICMProfiles(QChar delimiter, QString* profiles) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(profiles);
  Lock lock(mutex_);
  *profiles = icmPath_.isEmpty() ? QString() : icmPath_ + delimiter;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Everything but the page size, in the order the other printer is asked.
HRESULT CFilePrinter::CopyFrom(IPrinter* other) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_IN(other);
  Lock lock(mutex_);
  // This is the other printer's resolved path, so an RGB file printer's default profile arrives
  // here as a chosen one.
  VEYRA_CHECK(other->GetICMPath(&icmPath_), other);
  // The rest of the device mode goes back to its defaults; only the orientation is taken over.
  devMode_ = VeyraDevMode();
  VEYRA_CHECK(other->GetOrientation(&devMode_.orientation), other);
  VEYRA_CHECK(other->GetName(&name_), other);
  VEYRA_CHECK(other->GetLocation(&location_), other);
  VEYRA_CHECK(other->GetDriver(&driver_), other);
  VEYRA_CHECK(other->GetAdditionalInfo(&fileName_, &folder_), other);
  VEYRA_CHECK(other->GetResolutionDbDPI(&resX_, &resY_), other);
  char flag = 0;
  VEYRA_CHECK(other->GetUseICC(&flag), other);
  useICC_ = flag != 0;
  // A landscape printer answering 3000 x 2000 is stored as 2000 x 3000, and GetFilePixel turns it
  // back. The orientation must therefore be copied before the pixels.
  VEYRA_CHECK(other->GetFilePixel(&pixelW_, &pixelH_), other);
  // The other answers them as its page lies; they are kept upright, as SetFilePixel keeps them.
  if (landscape()) std::swap(pixelW_, pixelH_);
  VEYRA_CHECK(other->IsUsedPaperSize(&flag), other);
  usePaperSize_ = flag != 0;
  VEYRA_CHECK(other->IsStripOrientedImage(&flag), other);
  strip_ = flag != 0;
  VEYRA_CHECK(other->IsCompressed(&flag), other);
  compressed_ = flag != 0;
  VEYRA_CHECK(other->GetSpecialPreview(&flag), other);
  specialPreview_ = flag != 0;
  named_ = true;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Only the path changes: ICC use keeps its setting and, unlike in the dialog, no change is
// announced.
HRESULT CFilePrinter::SetICMProfile(const QString& path) {
  Lock lock(mutex_);
  icmPath_ = path;
  return S_OK;
}

HRESULT CFilePrinter::SetResolutionDPI(unsigned int x, unsigned int y, char* changed) {
  if (!changed) return E_POINTER;
  Lock lock(mutex_);
  // Compared as doubles, so setting 300 over a stored 300.5 counts as a change although
  // GetResolutionDPI answered 300 before.
  const bool differs = double(x) != resX_ || double(y) != resY_;
  if (differs) resX_ = x, resY_ = y;
  *changed = differs ? 1 : 0;
  return S_OK;
}

// Expects the upright size, whatever the orientation.
HRESULT CFilePrinter::SetFilePixel(unsigned int w, unsigned int h) {
  Lock lock(mutex_);
  pixelW_ = w;
  pixelH_ = h;
  return S_OK;
}

HRESULT CFilePrinter::GetAdditionalInfo(QString* fileName, QString* dirName) {
  VEYRA_COM_TRY
  Lock lock(mutex_);
  giveText(fileName, fileName_);
  giveText(dirName, folder_);
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CFilePrinter::IsLab(char* out) {
  if (!out) return E_POINTER;
  Lock lock(mutex_);
  *out = lab() ? 1 : 0;
  return S_OK;
}

HRESULT CFilePrinter::IsFilePrinter(char* file) { return putOrPointer(file, 1); }

// Answers in tenths of a millimetre: a width of 210 mm gives 2100. SetFileSize takes whole
// millimetres as its unit, so the two do not mirror each other.
HRESULT CFilePrinter::GetFileSize(double* w, double* h) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(w);
  VEYRA_REQUIRE_OUT(h);
  Lock lock(mutex_);
  double pw = 0, ph = 0;
  pageMm(&pw, &ph);
  if (landscape()) std::swap(pw, ph);
  *w = pw * 10.0;
  *h = ph * 10.0;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CFilePrinter::GetFilePixel(unsigned int* w, unsigned int* h) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(w);
  VEYRA_REQUIRE_OUT(h);
  Lock lock(mutex_);
  unsigned int pw = pixelW_, ph = pixelH_;
  // The stored pixels do not count in special preview; they are worked out from the paper and cut
  // to whole pixels. At 300 dpi, 210 mm gives 2480.3 and so 2480. This precedes the swap because
  // resX_ belongs to the upright width.
  if (specialPreview_) {
    double mmW = 0, mmH = 0;
    pageMm(&mmW, &mmH);
    pw = unsigned(mmW / kMmPerInch * resX_);
    ph = unsigned(mmH / kMmPerInch * resY_);
  }
  if (landscape()) std::swap(pw, ph);
  *w = pw;
  *h = ph;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

HRESULT CFilePrinter::IsUsedPaperSize(char* on) {
  if (!on) return E_POINTER;
  Lock lock(mutex_);
  *on = usePaperSize_ ? 1 : 0;
  return S_OK;
}

HRESULT CFilePrinter::IsStripOrientedImage(char* on) {
  if (!on) return E_POINTER;
  Lock lock(mutex_);
  *on = strip_ ? 1 : 0;
  return S_OK;
}

HRESULT CFilePrinter::IsCompressed(char* on) {
  if (!on) return E_POINTER;
  Lock lock(mutex_);
  *on = compressed_ ? 1 : 0;
  return S_OK;
}

HRESULT CFilePrinter::GetResolutionDbDPI(double* x, double* y) {
  if (!x || !y) return E_POINTER;
  Lock lock(mutex_);
  *x = resX_;
  *y = resY_;
  return S_OK;
}

// Takes the upright page in millimetres. In special preview the new size is stored but has no
// effect until the preview is off.
HRESULT CFilePrinter::SetFileSize(double w, double h) {
  Lock lock(mutex_);
  widthMm_ = w;
  heightMm_ = h;
  return S_OK;
}

HRESULT CFilePrinter::SetSpecialPreview(char on) {
  Lock lock(mutex_);
  specialPreview_ = on != 0;
  return S_OK;
}

HRESULT CFilePrinter::GetSpecialPreview(char* on) {
  if (!on) return E_POINTER;
  Lock lock(mutex_);
  *on = specialPreview_ ? 1 : 0;
  return S_OK;
}

// The path is empty when ICC use is off. The second answer is judged on the path just given, so
// the order of the two assignments matters.
HRESULT CFilePrinter::GetActiveICMProfilePath(QString* path, char* own) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(path);
  VEYRA_REQUIRE_OUT(own);
  Lock lock(mutex_);
  *path = useICC_ ? icmPath() : QString();
  *own = isOwnPrinterProfile(*path) ? 1 : 0;
  VEYRA_COM_CATCH(*this)
  return S_OK;
}

// Kept beside the printer's own folder and file name, which stay as they are; GetPaperName goes on
// answering those.
HRESULT CFilePrinter::SetWrittenElsewhere(const QString& path) {
  Lock lock(mutex_);
  writtenElsewhere_ = path;
  return S_OK;
}

HRESULT CFilePrinter::GetWrittenElsewhere(QString* path) {
  if (!path) return E_POINTER;
  Lock lock(mutex_);
  *path = writtenElsewhere_;
  return S_OK;
}

}  // namespace veyra::print
