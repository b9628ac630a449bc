#pragma once
// The design the view benchmarks open: minimal, 700 x 500 pixels, built in the temporary
// folder in a design process.
#include <QString>

#include "framework/interfaces/pattern.h"
#include "testsupport/test_design.h"

namespace veyra::bench {

inline ComPtr<IPattern> viewDesign(const QString& file) {
  veyra::test::prepareDesignProcess();
  veyra::test::DesignSpec spec;
  spec.minimal = true;
  spec.width = 700;
  spec.height = 500;
  return veyra::test::buildDesign(QStringLiteral("/tmp/") + file, spec);
}

}  // namespace veyra::bench
