#pragma once
// Rows of a real test design (built in the test's own folder) on the recording list: the rows a
// test adopts are released and killed at its end, then the design destroyed.
#include <gtest/gtest.h>

#include <QRect>
#include <QTemporaryDir>
#include <vector>

#include "framework/interfaces/pattern.h"
#include "item_fixture.h"
#include "platform/com_ptr.h"
#include "testsupport/test_design.h"

namespace veyra::items::test {

class DesignRowsTest : public ::testing::Test, public ItemFixture {
 protected:
  // The design's file name in the test's folder.
  explicit DesignRowsTest(const char* file) : file_(file) {}
  static void SetUpTestSuite() { veyra::test::prepareDesignProcess(); }
  void SetUp() override {
    design = veyra::test::buildDesign(dir.filePath(QString::fromLatin1(file_)), {});
    ASSERT_TRUE(design);
  }
  void TearDown() override {
    for (IScrollContainerItem* r : rows) {
      r->ReleaseAllComPointer();
      r->KillItem();
    }
    settle();
    if (design) design->Destroy();
  }
  // The row put on the list at the top, width x height, and kept for the end.
  template <class Row>
  Row* adopt(IScrollContainerItem* row, int height, int width = 300) {
    rows.push_back(row);
    list->adopt(row, QRect(0, 0, width, height));
    return static_cast<Row*>(static_cast<CItem*>(row));
  }

  QTemporaryDir dir;
  ComPtr<IPattern> design;
  std::vector<IScrollContainerItem*> rows;

 private:
  const char* file_;
};

}  // namespace veyra::items::test
