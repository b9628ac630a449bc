// The record of a vector object change follows the life of its design: it lets go of a
// destroyed design and tells its own observers once; each copy observes on its own.
#include <gtest/gtest.h>

#include "framework/observer_impl.h"
#include "host/commands/vector_obj_param.h"
#include "platform/com_object.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::commands {
namespace {

// Counts the destroy events it is told; other events are accepted and ignored.
class DestroyCount : public ComObject<DestroyCount, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char*, int) override {
    if (e == ObserverEvent_Destroy) ++count;
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  int count = 0;
};

// Each call builds the design in a newly requested directory.
ComPtr<IPattern> smallDesign() {
  return veyra::test::buildDesign(veyra::test::freshDir(QStringLiteral("vecparam")) + QStringLiteral("/V.ziz"),
                                  {.width = 4, .height = 4, .minimal = true});
}

TEST(VectorObjParam, DestroyingTheDesignClearsItAndInformsTheRecordsObserversOnce) {
  ComPtr<IPattern> design = smallDesign();
  CVectorObjParam record;
  record.SetPattern(design.Get());
  const ComPtr<DestroyCount> sink = makeComObject<DestroyCount>();
  ASSERT_EQ(record.AddObserver(sink.Get()), S_OK);
  // The command list comes with SetPattern; the test never sets it itself.
  ASSERT_TRUE(record.GetPatternCmds());

  design->Destroy();
  EXPECT_EQ(record.GetPattern(), nullptr) << veyra::test::errorText(record.sink()).toStdString();
  EXPECT_EQ(record.GetPatternCmds(), nullptr);
  EXPECT_EQ(sink->count, 1);
  // Letting go of the last reference held here must not inform the observer a second time.
  design = nullptr;
  EXPECT_EQ(sink->count, 1);
  record.RemoveAllObservers();
}

TEST(VectorObjParam, ACopyIsASecondObserverAndEndingItKeepsTheOriginalsObservation) {
  ComPtr<IPattern> design = smallDesign();
  CVectorObjParam record;
  record.SetPattern(design.Get());
  {
    // The copy ends with this block, before the design is destroyed. If that ended the record's
    // own observation, the record would never hear of the destruction below.
    const CVectorObjParam copy(record);
    EXPECT_EQ(copy.GetPattern(), design);
  }
  // Added after the copy is gone, so the single event counted can come only from the record
  // itself.
  const ComPtr<DestroyCount> sink = makeComObject<DestroyCount>();
  ASSERT_EQ(record.AddObserver(sink.Get()), S_OK);
  design->Destroy();
  EXPECT_EQ(record.GetPattern(), nullptr);
  EXPECT_EQ(sink->count, 1);
  record.RemoveAllObservers();
}

}  // namespace
}  // namespace veyra::commands
