/*
 * Builds the general settings with their defaults, moves them to and from an archiver, and works
 * out values that depend on the machine or the language. Plain members go through one table macro,
 * while the two overlay factor lists and the confirmation flags have their own load and save
 * helpers, because their length is stored too. Load reads the lists only if version() is high
 * enough; Save writes all of them. The loaders start from the values the constructor set.
 */
#include "settings/general_settings_group_p.h"

#include <QFileInfo>
#include <algorithm>

namespace veyra::settings {
namespace {

// Both default lists need kOverlayFactorCapacity entries, since loadOverlayFactors indexes them up
// to 7.
const std::vector<double> kNormalFactors{100.0, 40.0, 16.0, 6.4, 2.56, 1.02, 0.4, 0.16};
const std::vector<double> kReactiveFactors{100.0, 50.0, 30.0, 15.0, 7.5, 3.75, 1.875, 0.9375};
constexpr unsigned int kInitialConfirmations = 40;

}  // namespace

CGeneralSettings::CGeneralSettings(SettingsOwner& owner)
    : CSettingsGroupOf(owner, QStringLiteral("General Settings"), 361, "GeneralSettings"),
      confirmationFlags_(kInitialConfirmations, 1) {
  // Comes first, as displayProfile below reads v_.dataDir.
  VEYRA_GENERAL_SETTINGS(VEYRA_TABLE_INIT)
  monitorProfile_ = displayProfile(v_.dataDir);
  // Taken once; the position getters use this list and do not probe again.
  monitors_ = splitWideMonitors(probeDisplay().monitors);
  resetOverlayFactors();
}

QString CGeneralSettings::defaultPatternDir() { return productPatternDir(builtInPatternDir()); }

// Asking for this default also creates the directory.
QString CGeneralSettings::defaultDir3_00() {
  const QString dir = pathAppend(productPatternDir(builtInPatternDir()), QStringLiteral("3_00/"));
  createPath(dir);
  return dir;
}

// Tries the display's own profile, then Monitor.icm in dataDir, then the system sRGB file. If none
// is found it still returns the Monitor.icm path, so the result may name a file that does not
// exist.
QString CGeneralSettings::displayProfile(const QString& dataDir) {
  const QString own = probeDisplay().iccProfilePath;
  if (!own.isEmpty()) return own;
  const QString installed = pathAppend(dataDir, QStringLiteral("Monitor.icm"));
  if (QFileInfo::exists(installed)) return installed;
  // No "Monitor.icm" is shipped: a display without a profile of its own is taken as sRGB.
  const QString srgb = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");
  if (QFileInfo::exists(srgb)) return srgb;
  return installed;
}

void CGeneralSettings::resetOverlayFactors() {
  overlayFactors_ = kNormalFactors;
  reactiveOverlayFactors_ = kReactiveFactors;
}

QString CGeneralSettings::archiveLink() const {
  struct Row {
    unsigned short language, subLanguage;
    const char* suffix;
  };
  static constexpr Row kRows[] = {{9, 1, "En_US"},  {7, 1, "De_DE"},  {17, 1, "Jap_JAP"}, {10, 1, "Es_ES"},
                                  {12, 1, "Fr_FR"}, {16, 1, "It_IT"}, {4, 2, "Chi_CHI"},  {22, 1, "Por_POR"}};
  QString dir = defaultDataDir();
  if (dir.endsWith(QLatin1Char('/'))) dir.chop(1);
  // Both numbers must match: 9 and 1 give a link ending in /Loomvale_En_US.htm, while 9 and 2
  // match no row.
  for (const Row& row : kRows) {
    if (row.language == v_.language && row.subLanguage == v_.subLanguage)
      return QStringLiteral("file://") + dir + QStringLiteral("/Loomvale_") + QLatin1String(row.suffix) +
             QStringLiteral(".htm");
  }
  return QString(QLatin1String(""));
}

void CGeneralSettings::Load(CRegistryArchiver& a) {
  VEYRA_GENERAL_SETTINGS(VEYRA_TABLE_LOAD)
  if (version() >= 100)
    loadOverlayFactors(a, QStringLiteral("NrOfOverlayFactors"), QStringLiteral("OverlayFactor%1"), overlayFactors_);
  if (version() >= 200) loadConfirmations(a);
  if (version() >= 300)
    loadOverlayFactors(a, QStringLiteral("NrOfOverlayFactorsReactive"), QStringLiteral("OverlayFactorReactive%1"),
                       reactiveOverlayFactors_);
  // Below 350 the count read above is dropped. With version 250 and a stored count of 60, flags 40
  // to 59 are cut off, while clears among the first 40 remain.
  if (version() < 350) {
    confirmationCount_ = kInitialConfirmations;
    confirmationFlags_.resize(kInitialConfirmations, 1);
  }
  upgradeIfOld();
}

void CGeneralSettings::Save(CRegistryArchiver& a) {
  VEYRA_GENERAL_SETTINGS(VEYRA_TABLE_SAVE)
  saveOverlayFactors(a, QStringLiteral("NrOfOverlayFactors"), QStringLiteral("OverlayFactor%1"), overlayFactors_);
  saveOverlayFactors(a, QStringLiteral("NrOfOverlayFactorsReactive"), QStringLiteral("OverlayFactorReactive%1"),
                     reactiveOverlayFactors_);
  saveConfirmations(a);
}

// The stored count says how many factors follow; the list never grows beyond its
// capacity and a negative count reads none.
void CGeneralSettings::loadOverlayFactors(CRegistryArchiver& a, const QString& countName, const QString& format,
                                          std::vector<double>& list) {
  int count = static_cast<int>(list.size());
  a.LoadValueInt(countName, count);
  // A stored 12 becomes 8 and -1 becomes 0, which leaves the list empty. The upper bound also
  // keeps defaults[i] in range.
  count = std::clamp(count, 0, kOverlayFactorCapacity);
  const std::size_t n = static_cast<std::size_t>(count);
  // Chosen by address, so list has to be one of the two members; a copy of the normal list would
  // get the reactive defaults.
  const std::vector<double>& defaults = (&list == &overlayFactors_) ? kNormalFactors : kReactiveFactors;
  std::vector<double> loaded(n);
  for (std::size_t i = 0; i < n; ++i) {
    loaded[i] = i < list.size() ? list[i] : defaults[i];
    a.LoadValueDouble(format.arg(i), loaded[i]);
  }
  list = std::move(loaded);
}

void CGeneralSettings::saveOverlayFactors(CRegistryArchiver& a, const QString& countName, const QString& format,
                                          const std::vector<double>& list) {
  a.SaveValueInt(countName, static_cast<int>(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) a.SaveValueDouble(format.arg(i), list[i]);
}

// "Configuration numbers" is the number of flags and "Configuration Status" one
// character per flag. Loading only ever clears flags; a character that is missing leaves
// its flag as it is. A count beyond the list grows it (new flags shown), up to the limit.
void CGeneralSettings::loadConfirmations(CRegistryArchiver& a) {
  int count = static_cast<int>(confirmationCount_);
  a.LoadValueInt(QStringLiteral("Configuration numbers"), count);
  QString status;
  a.LoadValueString(QStringLiteral("Configuration Status"), status);
  confirmationCount_ = static_cast<unsigned int>(std::clamp<long long>(count, 0, kConfirmationFlagLimit));
  if (confirmationFlags_.size() < confirmationCount_) confirmationFlags_.resize(confirmationCount_, 1);
  // Stops at the shorter of count and text: count 40 with the text 101 clears flag 1 and leaves
  // flags 3 to 39 alone.
  const qsizetype n = std::min<qsizetype>(confirmationCount_, status.size());
  for (qsizetype i = 0; i < n; ++i)
    if (status[i] != QLatin1Char('1')) confirmationFlags_[static_cast<std::size_t>(i)] = 0;
}

void CGeneralSettings::saveConfirmations(CRegistryArchiver& a) {
  a.SaveValueInt(QStringLiteral("Configuration numbers"), static_cast<int>(confirmationFlags_.size()));
  QString status;
  status.reserve(static_cast<qsizetype>(confirmationFlags_.size()));
  for (char flag : confirmationFlags_) status += QString::number(static_cast<int>(flag));
  a.SaveValueString(QStringLiteral("Configuration Status"), status);
}

}  // namespace veyra::settings
