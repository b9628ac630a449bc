#pragma once
// Cuts a text at a separator into its pieces, as the stored number lists and the exchange
// files have always been cut: an empty piece between two separators counts, none after a
// separator at the end; a separator at the very start is part of the first piece unless it is
// the only one (",5" is "5", ",5,6" is ",5" and "6"). A null text gives no piece, an empty
// text one empty piece.
#include <QChar>
#include <QString>
#include <QStringList>

void SplitStringToArray(const QString& text, QChar separator, QStringList* pieces);
