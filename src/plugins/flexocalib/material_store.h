#pragma once
// The window's calls of the flexo material store, each in one line: task-allocator arrays
// copied and freed at once, failures raised as exceptions with the store's record, curves
// found by their parameters within 1 percent.
#include <QString>
#include <QStringList>
#include <vector>

#include "framework/interfaces/flexo_material_store.h"
#include "platform/com_ptr.h"

namespace veyra::flexocalib {

inline const QString kDefaultMaterial = QStringLiteral("Default material");
inline constexpr double kTolerance = 1.0;  // percent

struct CurveParameters {
  double speed = 0, circumference = 0, resolution = 0;
};

// The published calibration database's material store; null when none is published.
ComPtr<IDovovIdazurator> publishedMaterialStore();

class MaterialStore {
 public:
  explicit MaterialStore(ComPtr<IDovovIdazurator> store) : store_(std::move(store)) {}
  IDovovIdazurator* get() const { return store_.Get(); }
  explicit operator bool() const { return bool(store_); }

  QStringList materials() const;
  int materialId(const QString& name) const;
  // -1 when no material has the name (the store's 4374); other failures are raised.
  int materialIdOrNone(const QString& name) const;
  double thickness(const QString& name) const;
  std::vector<CurveParameters> curvesOf(int material) const;
  int curveId(int material, const CurveParameters& p) const;
  // The curve whose stored parameters equal p exactly, or -1.
  int exactCurve(int material, const CurveParameters& p) const;
  std::vector<unsigned short> values(int curve) const;
  std::vector<unsigned short> positions(int curve) const;
  double maxDepth(int curve) const;  // mm
  CurveParameters parametersOf(int curve) const;

 private:
  ComPtr<IDovovIdazurator> store_;
};

}  // namespace veyra::flexocalib
