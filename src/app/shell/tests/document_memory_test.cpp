// A large design opened and closed as File Close does it: the process's resident memory
// comes back near where it was before the open, since the design's freed line blocks go back
// to the system instead of staying with the C library for as long as the program runs.
#include <malloc.h>

#include <cstdio>

#include <QFile>

#include "app/shell/tests/document_fixture.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/fake_mem_mgr.h"

namespace veyra::app {
namespace {

long residentKB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
  return -1;
}

TEST_F(DocumentTest, AClosedLargeDesignLeavesTheProcessNearItsSizeBeforeTheOpen) {
  test::prepareDesignProcess();
  // The memory manager grants the whole design, as with a design that fits the machine.
  const ComPtr<test::CFakeMemMgr> memory = makeComObject<test::CFakeMemMgr>();
  memory->grantAll = true;
  DllSetMemMgr(memory.Get());
  struct Released {
    ~Released() { DllReleaseMemMgr(); }
  } released;
  const QString file = savedDesign(QStringLiteral("large.ziz"), 12000, 8000);
  ::malloc_trim(0);  // what making the design left is no part of the measure
  const long before = residentKB();
  ASSERT_GT(before, 0);
  long open = 0;
  {
    CVeyraDoc doc(hooks());
    ASSERT_TRUE(openUnchanged(doc, file));
    open = residentKB();
    doc.OnCloseDocument();
  }
  const long held = open - before, left = residentKB() - before;
  std::printf("resident before %ld KiB, open +%ld KiB, closed +%ld KiB\n", before, held, left);
  ASSERT_GT(held, 64 * 1024) << "the design took too little memory to tell";
  EXPECT_LT(left, held / 10) << "the closed design's memory stayed with the process";
}

}  // namespace
}  // namespace veyra::app
