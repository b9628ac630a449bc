#pragma once
// The parsed command line: a file to open, or the background jobs (import, rasterise, flexo
// pre-processing) with their options. Switches start with "-"; "/" marks a switch only for
// the job switches' exact names, since every absolute path starts with "/".
#include <QString>
#include <QStringList>

namespace veyra::app {

struct CVeyraCommandLineInfo {
  // What the shell's standard parsing gives.
  bool showSplash = true;
  QString fileName;  // the first plain parameter
  // The jobs and their values.
  QString installDir;
  bool importJob = false;  // -c
  bool flexoJob = false;   // -fp
  QString fileList;        // every plain parameter in order, joined by one blank
  int plainCount = 0;      // how many plain parameters fileList joins
  QString customer;
  QString calibration;
  bool customerPending = false;
  bool calibrationPending = false;
  bool importOptionR = false;  // -r
  bool importOptionI = false;  // -i
  bool rasteriseJob = false;   // -rst
  bool backgroundJobMode = false;
  bool save3_00 = false;  // -3
  // The program's own switches.
  bool help = false;
  bool version = false;
  bool quiet = false;
  QStringList unknown;  // switches that no job and no option knows

  // One parameter, its switch mark already taken off when isSwitch.
  void ParseParam(const QString& param, bool isSwitch, bool isLast);
  // Why the command line cannot run (exit code 2); empty when it can. The jobs take one file:
  // several plain parameters are one name with blanks only when that file exists.
  QString fault() const;
};

// Parses the arguments after the program's name.
CVeyraCommandLineInfo parseCommandLine(const QStringList& arguments);

// The text of --help: the switches and the exit codes.
QString commandLineHelp();
// Its usage lines alone, told with a refused command line.
QString commandLineUsage();

// Exit codes of the program.
namespace exitcode {
inline constexpr int Done = 0;
inline constexpr int JobFailed = 1;
inline constexpr int BadCommandLine = 2;
inline constexpr int StartupEnded = 3;
inline constexpr int SignalBase = 128;  // plus the signal's number
}  // namespace exitcode

}  // namespace veyra::app
