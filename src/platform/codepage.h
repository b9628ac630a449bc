#pragma once
// Windows-1252, the 8-bit code page of the stored texts, to and from UTF-16.
//
// The five bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which the code page leaves unassigned,
// stand for U+0081, U+008D, U+008F, U+0090 and U+009D both ways, as on Windows, so every
// byte string converts and converts back unchanged.
#include <QByteArray>
#include <QString>
#include <optional>

namespace veyra {

// nullopt when the text has a character the code page cannot hold (callers report that
// as error number 9).
std::optional<QByteArray> toWindows1252(const QString& text);

// Every byte converts; nullopt only when the system lacks the code page conversion.
std::optional<QString> fromWindows1252(const QByteArray& bytes);

}  // namespace veyra
