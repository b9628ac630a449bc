// What the sub-dialogs ask the window, the jobs they hand it, and the simulation printer check.
#include "color_info_dialog.h"
#include "design_reads_p.h"
#include "package_dialog.h"

#include <cmath>
#include "framework/handler_catch.h"
#include "framework/interfaces/base_color.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/mask_info.h"
#include "framework/interfaces/print_header_settings.h"
#include "framework/interfaces/printer_mgr.h"
#include "framework/interfaces/screen_info.h"
#include "framework/interfaces/text_manager.h"
#include "framework/interfaces/veyra_app_class.h"
#include "package_dialog.h"
#include "platform/class_table.h"
#include "plugins/colorinfo/color_info_modifier.h"
#include "plugins/colorinfo/error_numbers.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"

namespace veyra::colorinfo {

namespace {

constexpr int kRemovePackageConfirmation = 6;
constexpr int kNoSimulationPrinter = 43;

ComPtr<ITextManager> textManager() {
  ComPtr<ITextManager> texts;
  DllGetLexivar(texts.ReleaseAndGetAddressOf(), false);
  return texts;
}

}  // namespace

unsigned short CColorInfoDialog::GetScreenCount(unsigned short package) const {
  return colorInfo_ ? reads::screenCount(colorInfo_.Get(), package) : 0;
}

unsigned short CColorInfoDialog::GetMaskCount() {
  unsigned short count = 0;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!design_) return;
    ComPtr<IMaskInfoHeader> header;
    VEYRA_CHECK(design_->GetMaskInfoHeader(header.ReleaseAndGetAddressOf()), design_.Get());
    unsigned short ordinary = 0, alpha = 0;
    if (header) VEYRA_CHECK(header->GetNrOfMasks(&ordinary, &alpha), header.Get());
    count = static_cast<unsigned short>(ordinary + alpha);
  });
  return count;
}

QString CColorInfoDialog::GetScreenName(int screen) {
  QString name;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (design_ && screen >= 0 && screen < GetScreenCount(0))
      name = reads::screenName(design_.Get(), static_cast<unsigned short>(screen));
  });
  return name;
}

QString CColorInfoDialog::GetMaskName(int mask) {
  QString name;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    if (!design_ || mask < 0 || mask >= GetMaskCount()) return;
    ComPtr<IMaskInfo> masks;
    VEYRA_CHECK(design_->GetMaskInfo(masks.ReleaseAndGetAddressOf()), design_.Get());
    if (masks) VEYRA_CHECK(masks->GetName(static_cast<unsigned short>(mask), &name), masks.Get());
  });
  return name;
}

QString CColorInfoDialog::GetColorwayName(int colorway) const {
  if (!colorInfo_ || colorway < 0 || colorway >= colorwayCount_) return {};
  return reads::colorwayName(colorInfo_.Get(), static_cast<unsigned short>(colorway));
}

void CColorInfoDialog::runJob() { command_.RunRecordedJob(nullptr, CmdMode_Background); }

void CColorInfoDialog::RecordAddScreen(const AddScreenRequest& r) {
  bool newScreen = true;
  unsigned short existing = 0;
  if (currentPackage_ != 0) {
    CPackageDialog* main = packageDialog(0);
    CPackageDialog* current = packageDialog(currentPackage_);
    for (unsigned short i = 0; i < GetScreenCount(0); ++i) {
      if (current && current->GetScreenName(i) == r.screenName) {
        if (ComPtr<ITextManager> texts = textManager()) texts->SetErrorDialog(err::NameInUse);
        return;
      }
      if (main && main->GetScreenName(i) == r.screenName) {
        newScreen = false;
        existing = i;
        break;
      }
    }
  }
  ComPtr<IBaseColor> colour;
  VEYRA_CHECK(createInstance<IBaseColor>(CLSID_BaseColor, colour.ReleaseAndGetAddressOf()), nullptr);
  VEYRA_CHECK(colour->SetXYZ(r.xyz[0], r.xyz[1], r.xyz[2]), colour.Get());
  const bool noBook = r.bookName.contains(QStringLiteral("---"));
  VEYRA_CHECK(colour->SetColorKey(noBook ? _ColorKey{} : _ColorKey{r.colorName, r.bookName}), colour.Get());
  VEYRA_CHECK(colour->SetProperty(noBook ? _EBaseColorProperties(0) : _EBaseColorProperties(r.property)), colour.Get());
  command_.recordJob([&](CColorInfoJobRecorder& rec) {
    if (r.blotch)
      rec.RecordJob2(colour.Get());
    else
      rec.RecordJob1(r.screenName, currentPackage_, r.halftoneMode, colour.Get(), -1, true, false, newScreen, existing,
                     r.isVirtual);
  });
  runJob();
}

void CColorInfoDialog::RecordAddColorway(const QString& name, int colorway) {
  command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob10(name, static_cast<unsigned short>(colorway)); });
  runJob();
}

void CColorInfoDialog::RecordRemoveMask(int mask) {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob9(static_cast<unsigned short>(mask)); });
    runJob();
  });
}

void CColorInfoDialog::ConfirmRemovePackage(int package) {
  ComPtr<ITextManager> texts = textManager();
  int answer = 0;
  if (texts) {
    VEYRA_CHECK(texts->SetConfirmationDialog(kRemovePackageConfirmation), texts.Get());
    VEYRA_CHECK(texts->GetResult(&answer), texts.Get());
  }
  if (answer == 2) return;
  command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob14(static_cast<unsigned short>(package)); });
  runJob();
}

void CColorInfoDialog::RecordPackageJob16(int package) {
  if (CPackageDialog* page = packageDialog(static_cast<unsigned short>(package))) page->CloseInvertDialog();
  command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob16(static_cast<unsigned short>(package)); });
  runJob();
}

void CColorInfoDialog::RecordJob39AndRun() {
  command_.recordJob([](CColorInfoJobRecorder& r) { r.RecordJob39(); });
  runJob();
}

void CColorInfoDialog::RecordPackageJob56(int package) {
  command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob56(static_cast<unsigned short>(package)); });
  runJob();
}

void CColorInfoDialog::RecordMaskRename(unsigned short mask, const QString& name) {
  command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob26(mask, name); });
  runJob();
}

void CColorInfoDialog::RecordColorwayRename(unsigned short colorway, const QString& name) {
  command_.recordJob([&](CColorInfoJobRecorder& r) { r.RecordJob27(colorway, name); });
  runJob();
}

// The design's simulation printer is one of the installed printers; the two file printers also
// need the simulation's resolution among the print settings' resolutions.
bool CColorInfoDialog::CheckSimulationPrinter() {
  QString wanted;
  double resolution = 0;
  int spot = 0;
  if (design_) {
    ComPtr<IScreenInfoHeader> header;
    VEYRA_CHECK(design_->GetScreenInfoHeader(header.ReleaseAndGetAddressOf()), design_.Get());
    if (header) VEYRA_CHECK(header->GetPrinterDriverName(&wanted, &resolution, &spot), header.Get());
  }
  CVeyraAppItf* app = DllGetVeyraAppItf();
  IPrinterMgr* printers = app ? app->GetPrinterMgr() : nullptr;
  unsigned int n = 0;
  if (printers) VEYRA_CHECK(printers->GetNrOfPrinters(&n), printers);
  for (unsigned int i = 0; i < n; ++i) {
    ComPtr<IPrinter> printer;
    VEYRA_CHECK(printers->GetPrinterObj(i, printer.ReleaseAndGetAddressOf()), printers);
    if (!printer) continue;
    QString name;
    VEYRA_CHECK(printer->GetName(&name), printer.Get());
    if (name.isEmpty() != wanted.isEmpty() || name != wanted) continue;
    if (name != QLatin1String("Print to Tiff RGB") && name != QLatin1String("Print to Tiff Lab")) return true;
    ComPtr<IGeneralSettings> settings;
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
    ComPtr<IPrintHeaderSettings> print;
    if (settings) queryInterface(settings.Get(), print.ReleaseAndGetAddressOf());
    unsigned short entries = 0;
    if (print) VEYRA_CHECK(print->GetNrOfResEntries(&entries), print.Get());
    for (unsigned short e = 0; e < entries; ++e) {
      double dpi = 0;
      VEYRA_CHECK(print->GetResByNr(e, &dpi), print.Get());
      if (std::abs(dpi - resolution) < 1e-6) return true;
    }
  }
  // One warning that names the printer and what to do, in place of the bare warning 43.
  const QString missing =
      wanted.isEmpty() ? tr("The design has no simulation printer.")
                       : tr("The design's simulation printer \"%1\" at %2 dpi is not installed here, or it does not "
                            "print at that resolution.")
                             .arg(wanted)
                             .arg(resolution);
  const QString text = missing + u' ' +
                       tr("Choose an installed printer and its resolution in Simulation parameters, apply them to the "
                          "screens, and choose the simulation display again. (Warning %1)")
                           .arg(kNoSimulationPrinter);
  if (ComPtr<ITextManager> texts = textManager()) texts->SetCustomDialog(tr("Warning"), text, MB_ICONWARNING);
  return false;
}

bool CColorInfoDialog::PickTarget(unsigned short* package, short* screen) const {
  const CPackageDialog* page = packageDialog(currentPackage_);
  if (!page || !page->isVisible() || page->GetSelectedScreenNr() < 0) return false;
  *package = currentPackage_;
  *screen = page->GetSelectedScreenNr();
  return true;
}

void CColorInfoDialog::SetControlColor(const unsigned short* values, int count) {
  if (CPackageDialog* page = packageDialog(currentPackage_)) page->SetPickedValues(values, count);
}

}  // namespace veyra::colorinfo
