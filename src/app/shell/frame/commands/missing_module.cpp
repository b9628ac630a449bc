/*
 * Builds the sentences that say what is missing, from a module number or a library name.
 * missingModuleReason wraps the words of moduleText, and withReason joins such a reason to a
 * status text.
 */
#include "app/shell/frame/commands/missing_module.h"

#include <QCoreApplication>

#include "app/shell/frame/frame_ids.h"

namespace veyra::shell {
namespace {

struct KnownModule {
  int moduleNr;
  const char* role;
  const char* plugIn;  // the file in the plug-in folder, without ".so"
};
// The modules the frame starts by number.
constexpr KnownModule kKnownModules[] = {
    {module::ColorInfo, "colour-information", "tintwise"},
    {module::FileProperty, "file-properties", "quillon"},
    {module::EditHost, "vector-editing", "vectoredithost"},
    {module::ProductionCalibration, "production-calibration", "tessaran"},
    {module::PrintJob, "print-job", "sorlett"},
    {module::JobSize, "job-size", "carwick"},
};

// Free functions have no class to supply a translation context, so the fixed context MissingModule
// is named here.
QString tr(const char* text) { return QCoreApplication::translate("MissingModule", text); }

}  // namespace

QString moduleText(int moduleNr) {
  for (const KnownModule& m : kKnownModules)
    if (m.moduleNr == moduleNr)
      return tr("the %1 module %2 (plug-in %3)").arg(QLatin1String(m.role)).arg(moduleNr).arg(QLatin1String(m.plugIn));
  return tr("module %1").arg(moduleNr);
}

QString missingModuleReason(int moduleNr) {
  if (moduleNr == module::Copy || moduleNr == module::Paste)
    return tr("Not available: copying and pasting picture selections (modules %1 and %2) is not part of this "
              "system.")
        .arg(module::Copy)
        .arg(module::Paste);
  return tr("Not available: %1 is not installed.").arg(moduleText(moduleNr));
}

QString withReason(const QString& status, const QString& reason) {
  if (status.isEmpty()) return reason;
  const QChar last = status.back();
  // A status that already ends in one of these marks gets only a space: "Print?" becomes "Print?
  // Not available", while "Prints the design" becomes "Prints the design. Not available".
  const bool ended = last == u'.' || last == u'!' || last == u'?' || last == u':';
  return status + (ended ? QStringLiteral(" ") : QStringLiteral(". ")) + reason;
}

QString missingLibraryReason(const QString& role, const QString& library) {
  // Both values go in with one call, so a "%1" inside role is not taken for a place marker.
  return tr("Not available: the %1 library %2 is not installed.").arg(role, library);
}

}  // namespace veyra::shell
