#pragma once
// A small design on disk for the design file tests: a design of 40 x 30 pixels with one grey
// screen model, and the checks of a reopen.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <atomic>

#include "framework/interfaces/image_model_container.h"
#include "framework/interfaces/pattern.h"
#include "framework/qv_error.h"
#include "pattern_wiring_fixture.h"
#include "platform/com_ptr.h"

namespace veyra::test {

using veyra::pattern::test::Design;
using veyra::pattern::test::g_failColorInfoSave;
using veyra::pattern::test::lastError;
int lastErrorNumber(IUnknown* p);

class PatternFile : public ::testing::Test {
 protected:
  static constexpr unsigned int kColorInfoMode = 0x2468;
  static constexpr unsigned int kGrey = 0x5A;

  void SetUp() override;
  // A 40 x 30 design with one screen model of grey 0x5A, colour information mode 0x2468 and
  // the comment "Tulip".
  void makeDesign(Design& d);
  // Opens name into d and checks what makeDesign gave it.
  void expectDesign(Design& d, const QString& name);
  static QByteArray bytes(const QString& path);

  QString dir, path;
  unsigned short model = 0;
};

}  // namespace veyra::test
