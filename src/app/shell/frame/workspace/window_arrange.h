#pragma once
// Arranging the design windows: tiled in rows (one above the other, each the area's width)
// or in columns (side by side, each the area's height).
class QMdiArea;

namespace veyra::shell {

void tileInRows(QMdiArea* area);
void tileInColumns(QMdiArea* area);

}  // namespace veyra::shell
