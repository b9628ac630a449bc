#pragma once
// The 8-bit text of the stored fields: Windows-1252, the code page the stored files of
// the older generations were written in.
#include <QByteArray>
#include <QString>

namespace veyra::tagfile {

// Encodes text; false when a character has no 8-bit form.
bool toAnsi(const QString& text, QByteArray& out);
// Encodes text with '?' for characters without an 8-bit form.
QByteArray toAnsiLossy(const QString& text);
QString fromAnsi(const char* data, qsizetype n);
inline QString fromAnsi(const QByteArray& b) { return fromAnsi(b.constData(), b.size()); }

}  // namespace veyra::tagfile
