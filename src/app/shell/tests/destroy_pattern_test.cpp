// Ending a design: Destroy first, then the final destroy on an object that is still held,
// also when the design hands out no final-destroy object of its own.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell/documents/destroy_pattern.h"
#include "framework/interfaces/final_destroy.h"
#include "framework/veyra_exception.h"
#include "testsupport/pattern_stub.h"

namespace destroy_pattern_test {

using namespace veyra;

namespace {

// A design that notes its calls and whether it was still alive at its final destroy.
class CEndingPattern : public ComObject<CEndingPattern, test::PatternStub, IFinalDestroy> {
 public:
  CEndingPattern(std::vector<QString>* calls, bool ownFinalDestroy) : calls_(calls), own_(ownFinalDestroy) {}
  ~CEndingPattern() override { calls_->push_back(QStringLiteral("deleted")); }
  HRESULT Destroy() override {
    calls_->push_back(QStringLiteral("Destroy"));
    return S_OK;
  }
  HRESULT GetFinalDestroy(IFinalDestroy** out) override {
    if (!own_) return E_NOTIMPL;
    return QueryInterface(iid_of<IFinalDestroy>(), reinterpret_cast<void**>(out));
  }
  HRESULT FinalDestroy() override {
    calls_->push_back(QStringLiteral("FinalDestroy"));
    return failFinal ? E_FAIL : S_OK;
  }
  bool failFinal = false;

 private:
  std::vector<QString>* calls_;
  bool own_;
};

TEST(DestroyPattern, EndsTheDesignWhileItsFinalDestroyObjectIsStillHeld) {
  for (bool own : {true, false}) {
    SCOPED_TRACE(own ? "its own final-destroy object" : "E_NOTIMPL");
    std::vector<QString> calls;
    ComPtr<IPattern> design = makeComObject<CEndingPattern>(&calls, own);
    app::DestroyPattern(design);
    EXPECT_FALSE(design);
    EXPECT_EQ(calls, (std::vector<QString>{"Destroy", "FinalDestroy", "deleted"}));
  }
}

TEST(DestroyPattern, AFailedFinalDestroyIsThrownAndTheObjectStillReleased) {
  std::vector<QString> calls;
  auto object = makeComObject<CEndingPattern>(&calls, true);
  object->failFinal = true;
  ComPtr<IPattern> design = object;
  object = nullptr;
  EXPECT_THROW(app::DestroyPattern(design), CVeyraException);
  EXPECT_FALSE(design);
  EXPECT_EQ(calls.back(), QStringLiteral("deleted"));
}

}  // namespace

}  // namespace destroy_pattern_test
