#pragma once
// The shipped raster lists: per machine group, the screen rulings its engraving machines
// offer, in the order they are inserted.
#include <QString>
#include <vector>

namespace veyra::sysdb {

struct RasterRow {
  double mesh;
  double linesPerCm;
  double angle;
  double hRes;
  double vRes;
  int mode;  // raster mode id: 1 CrossLine, 2 Magenta/ChessBoard
};

const std::vector<RasterRow>& kap713xRasterList();
const std::vector<RasterRow>& orivaneRasterList();   // 22 rows
const std::vector<RasterRow>& midKapRasterList();    // 18 rows
const std::vector<RasterRow>& threeRowRasterList();  // finKAP, velKAP and ORIVANE later
const std::vector<RasterRow>& finKapRasterList();    // 21 rows, inserted only when missing

// The lists of the six first machine groups that a later step removes again.
struct GroupRasterList {
  QString group;
  std::vector<RasterRow> rows;
};
const std::vector<GroupRasterList>& firstGroupRasterLists();

}  // namespace veyra::sysdb
