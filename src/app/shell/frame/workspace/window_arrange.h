#pragma once
// Arranging the design windows: tiled in rows (one above the other, each the area's width)
// or in columns (side by side, each the area's height), or cascaded (each a title bar below and
// right of the one before, all of one size: the area less the steps of the others; a single
// window takes the whole area).
class QMdiArea;

namespace veyra::shell {

void tileInRows(QMdiArea* area);
void tileInColumns(QMdiArea* area);
void cascade(QMdiArea* area);

}  // namespace veyra::shell
