#pragma once
// The converter program that turns a file printer's saved page design into a TIFF file.
#include <QString>

struct IPrinter;

namespace veyra::print {

// Runs the printer's converter (its driver) on the page file into the file printers' folder
// and waits for it: 0 when it succeeded, else the error number (its exit code, or 6120 when it
// did not start or did not end normally); the cause goes into failure. elsewhere, when given,
// gets the TIFF's path where the page took another name (its own existed), else stays empty.
int RunConverter(IPrinter* printer, const QString& pageFile, QString* failure, QString* elsewhere = nullptr);

// The converter's arguments: colour space (the last three characters of the printer's name),
// "C" compressed or "U", "S" strips or "T" tiles, the page file, the folder.
QStringList ConverterArguments(const QString& printerName, bool compressed, bool strips, const QString& pageFile,
                               const QString& folder);

}  // namespace veyra::print
