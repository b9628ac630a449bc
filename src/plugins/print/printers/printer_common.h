#pragma once
// What the queues and the file printers share: the settings store, profile paths and the
// printer manager's profile event.
#include <QString>
#include <QStringList>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/print_header_settings.h"
#include "platform/com_ptr.h"

namespace veyra::print {

// The published settings store and its print group; error 7 when none is published.
ComPtr<IGeneralSettings> generalSettings();
ComPtr<IPrintHeaderSettings> printHeaderSettings();

// folder, a "/" unless it ends in "/" or "\", name.
QString inFolder(const QString& folder, const QString& name);
// The data folder's "sRGB.icm".
QString defaultProfilePath();
// The output-device ('prtr') profiles of RGB data of the colour folder, then of the data
// folder, by name; unreadable files are passed over. A queue's pages are RGB: a CMYK printer
// profile cannot take them.
QStringList printerProfiles();
// Whether the file is an ICC profile of RGB data.
bool hasRgbData(const QString& path);
// Whether the file is one of the system's own printer profiles (false when unreadable).
bool isOwnPrinterProfile(const QString& path);
// The application's printer manager tells its observers that a printer's profile changed.
void informPrinterProfileChanged();
// Writes value to a caller's out parameter; error 7 when it is null.
void giveText(QString* out, const QString& value);
// The converter program beside the program.
QString converterPath();

}  // namespace veyra::print
