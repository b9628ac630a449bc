/*
 * Turns the program's arguments into a CVeyraCommandLineInfo and judges the result.
 * parseCommandLine() sorts each word by its leading marks and passes names and unmarked switches
 * to ParseParam(), which carries state from call to call: -customer and -calibration only raise a
 * pending flag, and the next plain word becomes the value. Parsing itself refuses nothing; unknown
 * switches are collected, and fault() reads the finished fields, so it belongs after the last
 * word.
 */
#include "app/shell/jobs/command_line.h"

#include <QFileInfo>
#include <QUrl>
#include <array>

namespace veyra::app {
namespace {

// The job switches; only these may also be written with "/".
constexpr std::array<const char*, 8> kJobSwitches = {"fp", "calibration", "customer", "c", "i", "rst", "r", "3"};
// The shell's own switches of printing and registration; nothing here carries them.
constexpr std::array<const char*, 7> kShellSwitches = {"p",         "pt",         "dde",        "automation",
                                                       "embedding", "unregister", "unregserver"};

bool isJobSwitch(const QString& name) {
  for (const char* s : kJobSwitches)
    if (name.compare(QLatin1String(s), Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool isShellSwitch(const QString& name) {
  for (const char* s : kShellSwitches)
    if (name.compare(QLatin1String(s), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// A file manager hands a local file as its name or as its "file:" address (the desktop entry's
// %U); the address is taken as the file it names. Other addresses (another host's) stay as
// they are.
QString localName(const QString& param) {
  if (!param.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return param;
  QUrl url(param);
  // Only this machine's files are local: no host, or "localhost".
  if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) url.setHost(QString());
  return url.isValid() && url.isLocalFile() && url.host().isEmpty() ? url.toLocalFile() : param;
}

}  // namespace

void CVeyraCommandLineInfo::ParseParam(const QString& given, bool isSwitch, bool) {
  // A word awaited as a customer or calibration is taken as typed, even when it begins with
  // "file:".
  const QString param = isSwitch || customerPending || calibrationPending ? given : localName(given);
  if (!isSwitch && fileName.isEmpty()) fileName = param;
  const QString p = param.toLower();
  if (isSwitch) {
    if (p == QLatin1String("fp")) {
      flexoJob = true;
    } else if (p == QLatin1String("calibration")) {
      calibrationPending = true;
      // At most one of the two flags is up at a time, so the next plain word has exactly one
      // taker.
      customerPending = false;
    } else if (p == QLatin1String("customer")) {
      customerPending = true;
      calibrationPending = false;
    } else if (p == QLatin1String("c")) {
      importJob = true;
    } else if (p == QLatin1String("i")) {
      importOptionI = true;
    } else if (p == QLatin1String("rst")) {
      rasteriseJob = true;
    } else if (p == QLatin1String("r")) {
      importOptionR = true;
    } else if (p == QLatin1String("3")) {
      save3_00 = true;
    } else if (!isShellSwitch(param)) {
      unknown << param;
    }
    // Each of the three job switches turns on the background mode, which makes fault() demand a
    // file; -r, -i and -3 alone do not.
    if (p == QLatin1String("fp") || p == QLatin1String("c") || p == QLatin1String("rst")) {
      showSplash = false;
      backgroundJobMode = true;
    }
    return;
  }
  if (customerPending) {
    customer = param;
    customerPending = false;
  } else if (calibrationPending) {
    calibration = param;
    calibrationPending = false;
  } else {
    // An unquoted "my scan.tif" arrives as two words and is joined again here, with plainCount 2.
    // The count is kept apart because a quoted name with blanks is one word and must count as 1.
    // Values of -customer and -calibration never get here.
    if (!fileList.isEmpty()) fileList += u' ';
    fileList += param;
    ++plainCount;
  }
}

// A mistyped switch is refused rather than ignored: a job left out of a shop's script would
// otherwise end as if it had run.
QString CVeyraCommandLineInfo::fault() const {
  // The first fault found is the one told, so the order matters: a value still pending is named
  // before a missing file.
  if (!unknown.isEmpty()) return QStringLiteral("the switch \"%1\" is unknown").arg(unknown.first());
  if (customerPending) return QStringLiteral("the switch -customer needs a value");
  if (calibrationPending) return QStringLiteral("the switch -calibration needs a value");
  // A forgotten value shows up here: in "-c -customer a.tif" the name is taken as the customer and
  // no file is left.
  if (backgroundJobMode && fileList.isEmpty()) return QStringLiteral("a job switch (-c, -rst, -fp) needs a file");
  // Only joined names are looked up on disk. "a.tif" and "b.tif" become "a.tif b.tif", which is
  // refused unless a file of just that name exists; a single missing file passes.
  if (backgroundJobMode && plainCount > 1 && !QFileInfo::exists(fileList))
    return QStringLiteral("the jobs take one file, and \"%1\" is none (run one job for each file)").arg(fileList);
  if (save3_00 && !backgroundJobMode) return QStringLiteral("the switch -3 needs a job switch (-c, -rst, -fp)");
  return {};
}

CVeyraCommandLineInfo parseCommandLine(const QStringList& arguments) {
  CVeyraCommandLineInfo info;
  bool switchesEnded = false;  // after "--" every word is a name, "-dash.tif" too
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    const bool last = i + 1 == arguments.size();
    // Words after "--" can still be values: "-customer -- -x" sets the customer to "-x".
    if (switchesEnded) {
      info.ParseParam(a, false, last);
    } else if (a == QLatin1String("--")) {
      // The exact "--" words have to be tested before the general "--" branch, which notes
      // whatever reaches it as unknown. "-h" likewise comes before the single-dash branch.
      switchesEnded = true;
    } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      info.help = true;
    } else if (a == QLatin1String("--version")) {
      info.version = true;
    } else if (a == QLatin1String("--quiet")) {
      info.quiet = true;
    } else if (a.startsWith(QLatin1String("--"))) {
      info.unknown << a.mid(2);
    } else if (a.size() > 1 && a.startsWith(u'-')) {
      info.ParseParam(a.mid(1), true, last);
    } else if (a.size() > 1 && a.startsWith(u'/') && (isJobSwitch(a.mid(1)) || isShellSwitch(a.mid(1)))) {
      info.ParseParam(a.mid(1), true, last);
    } else {
      info.ParseParam(a, false, last);
    }
  }
  return info;
}

QString commandLineUsage() {
  const QString help = commandLineHelp();
  // Cuts at the first blank line of the help text and keeps one line end, so that blank line has
  // to stay right after the usage lines. Without one, indexOf() gives -1 and the result is empty.
  return help.left(help.indexOf(QLatin1String("\n\n")) + 1);
}

QString commandLineHelp() {
  return QStringLiteral(
      "Usage: veyra [file]\n"
      "       veyra [-c] [-rst] [-fp] [-r] [-i] [-3] [-customer NAME] [-calibration NAME] FILE\n"
      "\n"
      "Background jobs run without a window, one after the other:\n"
      "  -c                 import the image FILE into FILE's folder as <name>_<ext>.ziz\n"
      "  -rst               rasterise the design (after -c: the imported design)\n"
      "  -fp                flexo pre-processing (after -rst: the rasteriser's output)\n"
      "  -r, -i             import options handed to the import\n"
      "  -3                 after the last job, keep a copy in the 3.00 format (<name>_3_00.ziz)\n"
      "                     in place of the design\n"
      "  -customer NAME     the customer handed to the jobs\n"
      "  -calibration NAME  the calibration handed to the jobs\n"
      "Job switches may also be written with \"/\". The jobs take one FILE; a name with blanks\n"
      "may be given unquoted, its parts joined by one blank, when that file exists.\n"
      "\n"
      "  --                 ends the switches: what follows is the FILE, even when it starts with \"-\"\n"
      "  --quiet            no progress on stderr\n"
      "  --version          the program's version\n"
      "  -h, --help         this text\n"
      "\n"
      "Exit codes: 0 done, 1 a job failed or could not start (also: a file the running workstation\n"
      "could not open), 2 bad command line, 3 start-up ended (also: no display for the windows),\n"
      "130 / 143 jobs ended by SIGINT / SIGTERM (the running job aborted); the workstation ended by\n"
      "SIGINT or SIGTERM ends as File Exit ends it, with 0.\n");
}

}  // namespace veyra::app
