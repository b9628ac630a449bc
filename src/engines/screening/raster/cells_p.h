#pragma once
// The threshold cells of the raster modes: how each fills its cell, and the cell sizes of
// the modes that do not use the default 256 x 256.
#include "dot_strategy_p.h"

namespace veyra::screening {

// Square spiral from the border inwards: a square dot grows from the centre.
class CrossLineCell final : public DotStrategy {
 public:
  using DotStrategy::DotStrategy;
  bool BuildCell() override;
};

// Diagonal walks from the corners: diamonds that touch at half tone.
class ChessboardCell final : public DotStrategy {
 public:
  using DotStrategy::DotStrategy;
  bool BuildCell() override;
};

// Numbered along growing circles from the centre.
class CircleCell final : public DotStrategy {
 public:
  using DotStrategy::DotStrategy;
  bool BuildCell() override;
};

// Four-fold symmetric rings from the border inwards.
class CrossSymmetricCell final : public DotStrategy {
 public:
  using DotStrategy::DotStrategy;
  bool BuildCell() override;
};

// Round dots from the corners that join into a chessboard and leave round holes.
class RoundChessCell final : public DotStrategy {
 public:
  using DotStrategy::DotStrategy;
  bool BuildCell() override;
};

// A super-cell of 19 x 11 hexagon tiles, hexagonal dots (round ones in the round form).
class HexagonCell : public DotStrategy {
 public:
  HexagonCell(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info, bool round = false);
  bool BuildCell() override;
  void CopyTo(IRaster2Applier* u_pRaster2Applier, char u_boShareCellMemory) override;

 private:
  bool round_;
};

class HexagonRoundCell final : public HexagonCell {
 public:
  HexagonRoundCell(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info)
      : HexagonCell(owner, errors, info, true) {}
};

// 512 x 512 of noise: every 4096-entry block holds each threshold once.
class RandomCell final : public SimpleDotStrategy {
 public:
  RandomCell(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info);
  bool BuildCell() override;
};

// The cell of a dot design file: dark pixels print first. computeCell is the owner's flag:
// false while the cell given by SetCellBuffer stands.
class UserDefinedCell final : public SimpleDotStrategy {
 public:
  UserDefinedCell(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info, bool& computeCell);
  bool BuildCell() override;
  void GetCellBuffer(unsigned short* u_pusBuffer) override;
  void SetCellBuffer(char u_boSet, const unsigned short* u_pusBuffer) override;

 private:
  bool& computeCell_;
};

// Equal elliptic dots on the lattice of the raster angle and period, in the smallest square
// cell on which that lattice repeats.
class EqualCircleCell final : public SimpleDotStrategy {
 public:
  EqualCircleCell(IUnknown& owner, CQVErrorImpl& errors, const _Raster2ApplierCreateInfo& info);
  bool BuildCell() override;
  void CopyTo(IRaster2Applier* u_pRaster2Applier, char u_boShareCellMemory) override;

  // The side of the cell for the lattice vector (a, b), with the multiple n of the lattice
  // it spans; refuses (4701) what has no cell or one too large to fill.
  struct Lattice {
    std::int64_t a, b, n, side;
  };
  static Lattice latticeFor(double angle, double resX, double resY, double rasterSize);

 private:
  Lattice lattice_;
};

}  // namespace veyra::screening
