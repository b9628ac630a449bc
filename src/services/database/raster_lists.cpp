/*
 * Supplies the raster rows that conversion steps insert for machine groups. Four lists are written
 * out as literals; finKapRasterList is derived from orivaneRasterList, and firstGroupRasterLists
 * is cut by position from kap713xRasterList, so editing a literal list also changes what is
 * derived from it. Each list is built on first use and then shared as a constant, which makes the
 * calls between them independent of initialization order.
 */
#include "raster_lists_p.h"

namespace veyra::sysdb {

// The order of these 23 rows matters: firstGroupRasterLists addresses them by index, so a row
// added, removed or moved here shifts the lists of the first groups.
const std::vector<RasterRow>& kap713xRasterList() {
  static const std::vector<RasterRow> rows = {
      {135, 16.547, 30, 18.021, 60, 2},
      {155, 19.3, 30, 21.45, 28.5, 2},
      {155, 35.7, 30, 16.9, 30, 2},
      {165, 20.2, 30, 22, 60, 2},
      {165, 30, 34.25, 16.9, 80, 2},
      {165, 30, 34.25, 16.9, 40, 2},
      {185, 22.697, 30, 25.225, 33.516, 2},
      {195, 34, 15, 17, 17, 2},
      {100, 22.75, 15, 26.52, 60, 2},
      {60, 13.758, 15, 24.18, 28.46, 2},
      {80, 18.456, 15, 21.51, 60, 2},
      {125, 20.8, 67, 24, 30, 2},
      {125, 15.7, 15, 15.1, 30, 2},
      {125, 20.8, 65.5, 16.9, 30, 2},
      {125, 29, 15, 16.9, 30, 2},
      {125, 29, 15, 30, 40, 2},
      {125, 29.2, 15, 30, 30, 2},
      {155, 31.8, 30, 23, 40, 2},
      {155, 27, 69, 20, 40, 2},
      {195, 39.1, 30, 33.33, 80, 2},
      {125, 29.2, 15, 30.8, 40, 2},
      {155, 27, 15, 20, 30, 2},
      {195, 23.93, 30, 26.06, 71.07, 2},
  };
  return rows;
}

// Close to kap713xRasterList but not a sorted copy: it has no 195/34 row, the 125/20.8/65.5 row
// has a vRes of 40 in place of 30, and the 155/27/69 row has mode 1 in place of 2.
const std::vector<RasterRow>& orivaneRasterList() {
  static const std::vector<RasterRow> rows = {
      {60, 13.758, 15, 24.18, 28.46, 2}, {80, 18.456, 15, 21.51, 60, 2},
      {100, 22.75, 15, 26.52, 60, 2},    {125, 15.7, 15, 15.1, 30, 2},
      {125, 20.8, 67, 24, 30, 2},        {125, 20.8, 65.5, 16.9, 40, 2},
      {125, 29, 15, 16.9, 30, 2},        {125, 29, 15, 30, 40, 2},
      {125, 29.2, 15, 30, 30, 2},        {125, 29.2, 15, 30.8, 40, 2},
      {135, 16.547, 30, 18.021, 60, 2},  {155, 19.3, 30, 21.45, 28.5, 2},
      {155, 27, 15, 20, 30, 2},          {155, 27, 69, 20, 40, 1},
      {155, 31.8, 30, 23, 40, 2},        {155, 35.7, 30, 16.9, 30, 2},
      {165, 20.2, 30, 22, 60, 2},        {165, 30, 34.25, 16.9, 40, 2},
      {165, 30, 34.25, 16.9, 80, 2},     {185, 22.697, 30, 25.225, 33.516, 2},
      {195, 23.93, 30, 26.06, 71.07, 2}, {195, 39.1, 30, 33.33, 80, 2},
  };
  return rows;
}

const std::vector<RasterRow>& midKapRasterList() {
  static const std::vector<RasterRow> rows = {
      {60, 13.758, 15, 24.18, 28.46, 2}, {60, 13.5, 15, 16.9, 30, 2},    {80, 18.456, 15, 16.9, 40, 2},
      {100, 22.75, 15, 26.52, 60, 2},    {105, 22.75, 15, 26.52, 30, 2}, {125, 15.7, 15, 15.1, 30, 2},
      {125, 20.8, 67, 24, 30, 2},        {125, 29, 15, 16.9, 30, 2},     {125, 27, 15, 13.333, 30, 2},
      {135, 16.547, 30, 18.021, 60, 2},  {155, 27.7, 30, 13.333, 30, 2}, {155, 27, 69, 16.9, 50, 2},
      {155, 35.7, 30, 16.9, 30, 2},      {165, 20.2, 30, 22, 60, 2},     {165, 30, 34.25, 16.9, 30, 2},
      {185, 23.34, 30, 16.9, 30, 2},     {195, 23.93, 30, 26.06, 50, 2}, {195, 24.6, 30, 26.06, 50, 2},
  };
  return rows;
}

// Meshes 130 and 160 occur in none of the other lists.
const std::vector<RasterRow>& threeRowRasterList() {
  static const std::vector<RasterRow> rows = {
      {130, 18.021, 30, 27.25, 30, 2}, {160, 22, 60, 20.2, 30, 2}, {160, 22, 60, 39.9, 30, 2}};
  return rows;
}

namespace {
// Exact comparison of doubles works here because both sides come from the same literals; a
// computed value could miss its match.
bool sameRow(const RasterRow& a, const RasterRow& b) {
  return a.mesh == b.mesh && a.linesPerCm == b.linesPerCm && a.angle == b.angle && a.hRes == b.hRes &&
         a.vRes == b.vRes && a.mode == b.mode;
}
}  // namespace

// Takes the 22 rows of orivaneRasterList, leaves out two and appends one of them again at the end:
// 22 - 2 + 1 = 21 rows. Both constants must match their row there in all six values, mode
// included; otherwise the row stays in, and modeOne would then appear beside it.
const std::vector<RasterRow>& finKapRasterList() {
  static const std::vector<RasterRow> rows = [] {
    const RasterRow modeOne{155, 27, 69, 20, 40, 1};
    const RasterRow left{165, 30, 34.25, 16.9, 80, 2};
    std::vector<RasterRow> r;
    for (const RasterRow& row : orivaneRasterList())
      if (!sameRow(row, modeOne) && !sameRow(row, left)) r.push_back(row);
    r.push_back(modeOne);
    return r;
  }();
  return rows;
}

const std::vector<GroupRasterList>& firstGroupRasterLists() {
  static const std::vector<GroupRasterList> lists = [] {
    const auto& k = kap713xRasterList();
    // Copies count rows starting at index first and gives them all one mode; the shared source
    // list stays unchanged. Nothing checks the range, so first + count may not exceed the 23
    // source rows.
    auto slice = [&](std::size_t first, std::size_t count, int mode) {
      std::vector<RasterRow> r(k.begin() + first, k.begin() + first + count);
      for (RasterRow& row : r) row.mode = mode;
      return r;
    };
    std::vector<RasterRow> tul = slice(0, 16, 2);
    // Rows 0 to 15 become 17: the copy of row 14 (125/29/15/16.9/30) goes in before row 15, so the
    // list ends 14, 14, 15. Inserting an element of the vector into itself is allowed by
    // std::vector, even when it reallocates.
    tul.insert(tul.end() - 1, tul[14]);  // the last but one twice
    // The slices overlap: source row 19 (195/39.1) ends NIV61xxM with mode 1 and begins KAP61xx
    // with mode 2. The last slice covers rows 19 to 22, exactly to the end of the source.
    return std::vector<GroupRasterList>{
        {QStringLiteral("GHR7262"), slice(0, 3, 1)},
        {QStringLiteral("ROV61xx"), slice(3, 5, 2)},
        {QStringLiteral("TUL61xx"), tul},
        {QStringLiteral("NIV61xx"), slice(8, 8, 2)},
        {QStringLiteral("NIV61xxM"), slice(16, 4, 1)},
        {QStringLiteral("KAP61xx"), slice(19, 4, 2)},
    };
  }();
  return lists;
}

}  // namespace veyra::sysdb
