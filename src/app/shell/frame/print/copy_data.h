#pragma once
// The file printers' request to the main window: a printed file is to be converted by the
// printer's converter application. The block (little-endian, texts UTF-16 and zero-terminated
// inside their fields): tag 0x8000F00F, the block's size, the kind (3: convert), the printed
// file (520 bytes), the printer's name (520 bytes). A file printer's device mode holds its
// converter's path at byte 256 and its name at byte 1850.
#include <QByteArray>
#include <QString>
#include <optional>

struct IPrinterMgr;

namespace veyra::shell {

inline constexpr quint32 kCopyDataTag = 0x8000F00F;
inline constexpr qsizetype kCopyDataSize = 1052;
inline constexpr quint32 kCopyDataConvert = 3;

struct CopyDataRequest {
  quint32 kind = 0;
  QString printedFile;
  QString printerName;
};

// The request in a block; none (with the reason) for a wrong tag or size, or a text that does
// not end inside its field.
std::optional<CopyDataRequest> readCopyDataBlock(const QByteArray& block, QString* why);

// A zero-terminated UTF-16 text from offset, inside [offset, end); none when it does not end
// there.
std::optional<QString> readUtf16Text(const QByteArray& bytes, qsizetype offset, qsizetype end);

// The converter of the first file printer (in the manager's order) that takes Lab data and
// has this name; none when no printer matches.
std::optional<QString> fileConverterOf(IPrinterMgr* printers, const QString& printerName);

}  // namespace veyra::shell
