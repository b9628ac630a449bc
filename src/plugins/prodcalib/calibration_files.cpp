/*
 * Brings calibrations in from exchange files (XML) and text calibrations (PRC), and exports them
 * to XML. The first file's ending settles the kind for the whole selection. XML files go to the
 * calibrator, which stores each calibration itself, with a question before one is overwritten and
 * a retry while the server restarts. Text files are turned into a record here, shown in the
 * dialog's pages and stored from there. handlerGuard encloses the work, so results that must
 * outlive a failure are kept in variables outside it.
 */
#include "calibration_files.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "error_numbers.h"
#include "framework/catching.h"
#include "framework/handler_catch.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/selection_dlg.h"
#include "framework/interfaces/text_manager.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"
#include "prodcalib_dialog.h"
#include "services/database/error_numbers.h"
#include "services/service_registry/service_registry.h"
#include "ui/dialogs/name_input_dlg.h"
#include "ui/widgets/wait_cursor.h"
#include "user_texts.h"

namespace veyra::prodcalib {
namespace {

constexpr unsigned long kImportFlags = 0x204;     // OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY
constexpr unsigned long kExportFlags = 0x4;       // OFN_HIDEREADONLY
constexpr unsigned int kOverwriteQuestion = 291;  // MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2
constexpr unsigned int kFailedFile = 0x30;        // MB_ICONEXCLAMATION
// How long an import waits for a server that went away to take connections again (a nightly
// restart takes a second or two), and how often it asks.
constexpr std::chrono::seconds kServerBack{10};
// At this pace the ten seconds allow about 40 tries.
constexpr unsigned long kServerAskMs = 250;

// Runs one step of an import; a server that closed the connection meanwhile (a restart cuts
// the step's open transaction, so nothing of it is stored) gets the step again on a new
// connection once it is back. A server that stays away ends the import with the last try's
// failure.
template <typename Body>
void overARestart(Body&& body) {
  // Taken once, before the first try, so the time the tries themselves need counts as well.
  const auto deadline = std::chrono::steady_clock::now() + kServerBack;
  while (!tolerating(sysdb::err::ServerClosedConnection, body)) {
    // The last try runs outside tolerating, so its exception reaches the caller. The body can run
    // many times and must therefore be fit for repeating.
    if (std::chrono::steady_clock::now() >= deadline) return body();
    QThread::msleep(kServerAskMs);
  }
}

// Empty when there is no settings service; the file dialog is then called with an empty directory.
QString dataDir() {
  ComPtr<IGeneralSettings> settings;
  DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf(), false);
  QString dir;
  if (settings) VEYRA_CHECK(settings->GetDataDir(&dir), settings.Get());
  return dir;
}

// The common file selection; the names chosen, "|" between several; empty when cancelled.
QString chooseFiles(bool open) {
  ComPtr<ISelectionDlg> dialog;
  const HRESULT hr = createInstance<ISelectionDlg>(CLSID_SelectionDlg, dialog.ReleaseAndGetAddressOf());
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  const QString filter = open ? QObject::tr(
                                    "Calibration files\n*.xml;*.prc\nExchange files\n*.xml\n"
                                    "Text calibrations\n*.prc\n")
                              : QObject::tr("Exchange files (*.xml)\n*.xml\n");
  const QString title = open ? QObject::tr("Import calibrations") : QObject::tr("Export calibrations");
  long chosen = 0;
  QString files;
  _structImportParameters import{};
  _structExportParameters exportParameters{};
  VEYRA_CHECK(dialog->ShowFileSBEx(open ? 1 : 0, 0, dataDir(), QStringLiteral("XML"), filter, title,
                                   open ? kImportFlags : kExportFlags, &chosen, &files, &import, &exportParameters),
              dialog.Get());
  return chosen ? files : QString();
}

// A missing, infinite or NaN value gives the fallback, the rest is cut to 0..100: 130 becomes 100,
// -5 becomes 0. recordOfLegacy relies on this, as converting a float outside a byte's range is
// undefined.
float percent(const std::optional<float>& v, float otherwise) {
  if (!v || !std::isfinite(*v)) return otherwise;
  return std::clamp(*v, 0.0f, 100.0f);
}

float finite(const std::optional<float>& v, float otherwise) { return v && std::isfinite(*v) ? *v : otherwise; }

}  // namespace

QStringList splitFileList(const QString& joined) {
  // The search starts at the second character, so a "|" in front does not make a list of a single
  // name: "|a.xml" gives "a.xml". In "a.xml|b.xml|" the closing "|" leaves an empty last entry,
  // which is dropped. An empty text gives one empty name, so Import tests for that beforehand.
  const qsizetype first = joined.indexOf(QLatin1Char('|'), 1);
  if (first < 0) return {QString(joined).remove(QLatin1Char('|'))};
  QStringList files = joined.split(QLatin1Char('|'));
  if (files.back().isEmpty()) files.pop_back();
  return files;
}

ImportKind importKindOf(const QString& file) {
  // Compares the last three characters with two spellings only: "XML" and "xml" count, "Xml" gives
  // None.
  const QString end = file.right(3);
  if (end == QLatin1String("xml") || end == QLatin1String("XML")) return ImportKind::Xml;
  if (end == QLatin1String("prc") || end == QLatin1String("PRC")) return ImportKind::Legacy;
  return ImportKind::None;
}

// Builds a full record from the values read, with a fallback for each one that may be missing. The
// caller has to make sure that the tone table is complete, since the curve is built from it
// unconditionally.
CalibrationRecord recordOfLegacy(const legacy::PrcValues& v) {
  CalibrationRecord r;
  r.approved = char(v.approved.value_or(0));
  r.description = QStringLiteral(" ");
  r.curve = tone::buildCorrectionCurve(v.table.data());
  // The cast drops the fraction: 97.9 becomes 97.
  r.minDev = static_cast<unsigned char>(percent(v.minDevice, 0));
  r.maxDev = static_cast<unsigned char>(percent(v.maxDevice, 100));
  r.minDen = static_cast<unsigned char>(percent(v.minDensity, 0));
  r.maxDen = static_cast<unsigned char>(percent(v.maxDensity, 100));
  r.hres = finite(v.hres, 0);
  r.vres = finite(v.vres, 0);
  r.rasterAngle = finite(v.rasterAngle, 0);
  r.rasterSize = finite(v.rasterSize, 0);
  r.rasterLevel = finite(v.rasterLevel, 0);
  r.rasterCorr = v.rasterCorr.value_or(RasterCorr_None);
  r.rasterMode = v.rasterMode.value_or(RasterMode_2Level);
  r.formFactor = 0;
  r.device = static_cast<_ETypeOfOutputDevice>(v.deviceKind.value_or(int(TypeOfOutputDevice_Endless)));
  r.screenType = static_cast<_EScreenType>(v.screenType.value_or(int(ScreenType_Flat)));
  qsizetype digits = 0;
  while (digits < v.mesh.size() && v.mesh[digits].isDigit()) ++digits;
  // Only the leading digits count: "120 L" gives 120, "70000" is cut to 65535, and a text without
  // a leading digit gives 0.
  r.mesh = static_cast<unsigned short>(std::min(v.mesh.left(digits).toULongLong(), 65535ull));
  r.deviceName = v.deviceKindText;
  // From here on nothing is taken from the file: these fields get fixed zero or empty values.
  r.outputMode = _EOutputMode(0);
  r.width = r.height = r.begin = r.beginY = r.circumference = 0;
  r.speed = r.focus = r.power = r.depth = r.pulse = 0;
  r.flexoDepth = r.flexoFirstStep = r.flexoPlateau = r.flexoAngle = r.distortX = r.distortY = 0;
  r.medium = _EPrintMedium(0);
  r.material.clear();
  r.thickness = 0;
  r.engraving = _EEngravingMode(0);
  r.useParameters = 0;
  r.useFlags = 0;
  return r;
}

void CalibrationFiles::Import() {
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [this] {
    const QString chosen = chooseFiles(true);
    if (!chosen.isEmpty()) ImportFiles(splitFileList(chosen));
  });
}

int CalibrationFiles::Export(const CStringTriple& key) {
  int answer = 1;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    // Holds if anything below throws, because the assignment at the end is then skipped. A
    // cancelled selection does reach the end and counts as success, 1.
    answer = -1;
    const QString file = chooseFiles(false);
    if (!file.isEmpty()) {
      const ComPtr<ICalibrator> c = publishedCalibrator();
      VEYRA_CHECK(c->ExportCalibrations(key.customer, key.calibration, file), c.Get());
    }
    answer = 1;
  });
  return answer;
}

void CalibrationFiles::ImportFiles(const QStringList& files) {
  if (files.isEmpty()) return;
  // Decided once for the list: a second file with another ending is still handled as the first
  // one's kind.
  const ImportKind kind = importKindOf(files.front());
  if (kind == ImportKind::None) return;
  // Read once before the loop, so all text calibrations go to the same customer even if the
  // selection in the tree moves while they are stored.
  const QString customer = dialog_->tree()->GetSelectionNames().customer;
  bool completed = false;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    for (const QString& file : files) {
      dialog_->setImportRunning(true);
      if (kind == ImportKind::Legacy) {
        // The answer is not needed: a missing or damaged file has been reported by then, and the
        // next one follows.
        ImportLegacyCalibrationFile(file, customer);
        continue;
      }
      const int result = ImportCalibrationXmlFile(file);
      // 2 ends the whole import and leaves completed false; -1 brings a warning and the next file.
      // 0 also goes on to the next file, whether the import succeeded or its failure was already
      // shown.
      if (result == 2) return;
      if (result == -1)
        dialogs::askCustom(dialogs::textOf(msg::WarningTitle), dialogs::textWith(msg::FileNotImported, file),
                           kFailedFile);
    }
    completed = true;
  });
  if (!completed && kind == ImportKind::Xml) {
    // After a server that went away the tree keeps what it shows: the failure was told once.
    tolerating(sysdb::err::ServerClosedConnection, [&] { dialog_->FillCalibrationTree(); });
    return;
  }
  // Only text files get a closing message, and only when no exception ended the loop.
  if (completed && kind == ImportKind::Legacy) dialogs::showInfo(msg::ImportDone);
  dialog_->setImportRunning(false);
  dialog_->FillCalibrationTree();
  if (dialog_->tree()->topLevelItemCount() > 0) dialog_->tree()->setCurrentItem(dialog_->tree()->topLevelItem(0));
}

int CalibrationFiles::ImportCalibrationXmlFile(const QString& file) {
  // A failure ends the file (shown, 0 as before); a server that went away ends the import.
  int result = 0;
  handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
    try {
      result = importXml(file);
    } catch (const CVeyraException& e) {
      // Set before the exception goes on to handlerGuard: the caller still gets 2 although
      // importXml never returned a value.
      if (e.errNumber() == sysdb::err::ServerClosedConnection) result = 2;
      throw;
    }
  });
  return result;
}

// Returns 0 when the file is done, 2 when the user cancels, and -1 when its customers cannot be
// read or no other name is given. Other failures are thrown.
int CalibrationFiles::importXml(const QString& file) {
  const ComPtr<ICalibrator> c = publishedCalibrator();
  QStringList customers;
  unsigned int count = 0;
  if (FAILED(c->GetCustomerNamesFromXMLFile(file, &count, &customers))) return -1;
  QString summary;
  // The names of all customers are gathered before anything is stored, so the total is known if a
  // later step fails and an unreadable list stops the file while the database is still unchanged.
  std::vector<std::pair<QString, QStringList>> calibrations;
  qsizetype total = 0;
  for (const QString& customer : customers) {
    QStringList names;
    unsigned int n = 0;
    VEYRA_CHECK(c->GetCalibNamesFromXMLFile(file, customer, &n, &names), c.Get());
    total += names.size();
    calibrations.emplace_back(customer, names);
  }
  std::vector<std::pair<QString, QString>> stored;
  const auto import = [&](const QString& customer, const QString& name, const QString& as) {
    // Lives only as long as one import, so the questions between imports appear with the normal
    // cursor.
    const widgets::WaitCursor wait;
    overARestart([&] { VEYRA_CHECK(c->ImportCalibrationSingle(customer, name, as, file), c.Get()); });
    // Reached only when the import did not throw: stored holds just what the database took, under
    // the name it was given there.
    stored.emplace_back(customer, as);
  };
  try {
    for (const auto& [customer, names] : calibrations) {
      summary += customer + QLatin1Char('\n');
      for (const QString& name : names) {
        char exists = 0;
        overARestart([&] { VEYRA_CHECK(c->CalibrationExists(customer, name, &exists), c.Get()); });
        if (exists) {
          const int answer = dialogs::askCustom(dialogs::textOf(msg::QuestionTitle),
                                                dialogs::textWith(msg::OverwriteCalibration, name), kOverwriteQuestion);
          // Calibrations imported before the cancel stay stored; ImportFiles fills the tree again,
          // which shows them.
          if (answer == IDCANCEL) return 2;
          if (answer == IDYES) {
            // The import replaces the stored calibration in one write: a refused file leaves it.
            import(customer, name, name);
          } else {
            std::optional<QString> other;
            do {
              // An empty name repeats the question. No answer, or no askName set, gives up the
              // rest of the file with -1.
              other = askName ? askName() : std::nullopt;
              if (!other) return -1;
            } while (other->isEmpty());
            import(customer, name, *other);
          }
        } else {
          import(customer, name, name);
        }
        summary += QStringLiteral("   ") + name + QLatin1Char('\n');
      }
    }
  } catch (const CVeyraException& e) {
    // Each calibration is stored whole or not at all: the tree shows those stored, also when
    // the database can no longer be read, and the failure says how many they are.
    for (const auto& [customer, name] : stored) dialog_->tree()->ShowStored(customer, name);
    // The error number is kept, because ImportCalibrationXmlFile recognises a lost server by it.
    // The file name and the cause go into one arg call, so a "%1" inside a file name is not taken
    // for a placeholder. With two of five stored the text begins "2 of the 5 calibrations of".
    throw CVeyraException(e.errNumber(), VEYRA_SOURCE_FILE, __LINE__,
                          QStringLiteral("%1 of the %2 calibrations of %3 were stored. %4")
                              .arg(stored.size())
                              .arg(total)
                              .arg(file, e.text()));
  }
  dialog_->tree()->setToolTip(summary.trimmed().isEmpty() ? QString() : summary);
  dialog_->FillCalibrationTree();
  return 0;
}

// True only when the calibration was handed on for storing. A missing or damaged file gives false
// and lets the import go on, while a file that cannot be opened throws past this method and ends
// the loop in ImportFiles.
bool CalibrationFiles::ImportLegacyCalibrationFile(const QString& file, const QString& customer) {
  if (!QFileInfo::exists(file)) {
    dialogs::showWarning(msg::FileMissing);
    return false;
  }
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly))
    VEYRA_THROW_TEXT(err::FileUnreadable, QStringLiteral("%1: %2").arg(file, in.errorString()));
  const legacy::PrcValues values = legacy::readPrc(in.readAll());
  in.close();
  if (!values.tableComplete) {
    // Refused: no curve stands without the whole table. The next file follows.
    handlerGuard(VEYRA_SOURCE_FILE, __LINE__, [&] {
      VEYRA_THROW_TEXT(err::FileDamaged,
                       QStringLiteral("%1: the \"open raster\" table of 255 tones is missing or cut short.").arg(file));
    });
    return false;
  }
  CalibrationRecord r = recordOfLegacy(values);
  // The calibration is named after the file; if nothing is left of that name, the text for a new
  // calibration is used.
  QString name = legacy::nameOfTitle(QFileInfo(file).fileName());
  if (name.isEmpty()) name = dialogs::textOf(msg::NewCalibrationName);
  r.customer = customer;
  r.name = freeName(customer, name);
  // Has to come before the store, which takes its values from the pages and not from r.
  dialog_->ShowRecordInPages(r);
  dialog_->StoreCalibrationFromPages({customer, r.name, {}}, false);
  return true;
}

// Appends "_new" until no calibration of the customer has the name: with "A" and "A_new" present,
// "A" becomes "A_new_new". The names are fetched once and the comparison heeds case.
QString CalibrationFiles::freeName(const QString& customer, QString name) const {
  const ComPtr<ICalibrator> c = publishedCalibrator();
  QStringList names;
  unsigned int n = 0;
  VEYRA_CHECK(c->GetAllCalibrationsOfCustomer(customer, &names, &n), c.Get());
  while (names.contains(name)) name += QStringLiteral("_new");
  return name;
}

}  // namespace veyra::prodcalib
