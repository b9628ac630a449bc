#pragma once
// The arithmetic of the colour block view, apart from its windows so that tables can check
// it: block geometry and the hit test of the browser, the page arithmetic, marker and strip of
// the page bar, and the names a block shows.
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/interfaces/tessaly_ctrl.h"

namespace veyra::controls::colour_blocks {

// The browser's frame of 2 pixels on each side and the bar's parts.
inline constexpr int kBarHeight = 20;
inline constexpr int kEditWidth = 50;
inline constexpr int kArrowWidth = 20;
// The bar less its two arrows and the page edit: the strip.
inline constexpr int kStripMargin = 90;
inline constexpr std::uint32_t kEmptyStripColour = 0x7F7F7F;

struct BlockSize {
  int width = 0, height = 0;
};
// (client − 4) / columns and / rows; 0 where a block would have no pixel.
BlockSize blockSize(int clientWidth, int clientHeight, int rows, int columns);
// The text height of a block: a sixth of its shorter side less a fifth, 12 to 30.
int textHeight(BlockSize b);
// The font size in tenths of a point for text height f.
int fontTenths(int f);
// The block under (x, y) with the view scrolled by scroll pixels; -1 outside the grid or
// where the blocks have no size.
long hitBlock(int x, int y, int scroll, BlockSize b, int rows);
// The columns a list of count entries fills.
int columnsFilled(long count, int rows);

// Page arithmetic of the bar: T total columns, perPage columns a page, p the first column.
int pageCount(int total, int perPage);
int pageOf(int first, int perPage);
int lastPageStart(int total, int perPage);
int clampToEnd(int first, int total, int page);
// The marker's x over a bar of width w; 20 where the bar has no strip.
int markerPos(int rows, int first, long count, int width);
// The first column under strip x; -1 where the bar has no strip.
int columnUnder(int x, long count, int width, int rows);
// The strip's pixel colours (0x00BBGGRR), one per column of a bar of width w; none where the
// bar has no strip.
std::vector<std::uint32_t> stripColours(const std::vector<ColorEntry>& list, int width);

// "PANTONE" for the PANTONE book names of the TC, TP, FH TC and FH TPX series.
QString colorBookBaseName(const QString& book);
// Each PANTONE series prefix ("PANTONE TC:", …) made "PANTONE:".
QString normalizeColorBookPrefix(const QString& name);
// The two sides of a name holding exactly one ':'; none otherwise.
bool splitAtOneColon(const QString& name, QString& before, QString& after);

// The two text lines a block shows in name mode; line 1 empty when not shown.
std::pair<QString, QString> nameLines(const ColorEntry& e);

}  // namespace veyra::controls::colour_blocks
