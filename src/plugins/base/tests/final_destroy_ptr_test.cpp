// The holder that ends a component: Destroy, its release, then FinalDestroy, never throwing
// from its destructor.
#include <gtest/gtest.h>

#include "framework/final_destroy_part.h"
#include "framework/final_destroy_ptr.h"
#include "framework/qv_error.h"
#include "platform/log_hook.h"
#include "plugin_fakes.h"

namespace veyra::plugintest {
namespace {

// A component whose Destroy can fail and whose final-destroy part may only be reached by
// QueryInterface (GetFinalDestroy answers E_NOTIMPL).
class Ending final : public ComObject<Ending, IPlugIn, CQVErrorImpl> {
 public:
  static inline int alive = 0;
  Ending() : part_(static_cast<IPlugIn*>(this), *this) {
    ++alive;
    part_.takeSelfReferences();
  }
  ~Ending() override { --alive; }
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv && riid == iid_of<IFinalDestroy>()) {
      *ppv = static_cast<IFinalDestroy*>(&part_);
      AddRef();
      return S_OK;
    }
    return ComObject::QueryInterface(riid, ppv);
  }
  HRESULT Destroy() override {
    ++destroyed;
    if (!failDestroy) return S_OK;
    AddError(4711, __LINE__, "Ending");
    return E_FAIL;
  }
  HRESULT GetFinalDestroyUnMshld(int*) override { return E_NOTIMPL; }
  HRESULT GetFinalDestroy(IFinalDestroy**) override { return E_NOTIMPL; }
  bool failDestroy = false;
  int destroyed = 0;

 private:
  CFinalDestroyPart part_;
};

TEST(FinalDestroyPtr, EndsTheComponentAlsoThroughQueryInterface) {
  {
    CFinalDestroyPtr<IPlugIn> held(makeComObject<Ending>());
    EXPECT_EQ(Ending::alive, 1);
  }
  EXPECT_EQ(Ending::alive, 0);
  {
    CFinalDestroyPtr<IVeyraCommand> command(makeComObject<TestCommand>());
    EXPECT_EQ(TestCommand::alive, 1);
    command.reset();
    EXPECT_FALSE(command);
    EXPECT_EQ(TestCommand::alive, 0);
  }
}

TEST(FinalDestroyPtr, ResetRaisesTheFailureTheDestructorOnlyLogsIt) {
  ComPtr<Ending> failing = makeComObject<Ending>();
  failing->failDestroy = true;
  {
    CFinalDestroyPtr<IPlugIn> held(failing);
    EXPECT_THROW(held.reset(), CVeyraException);
    EXPECT_FALSE(held);
  }
  static QStringList lines;
  lines.clear();
  const auto previous = setPlatformLogHandler([](LogLevel, const char*, int, const QString& text) { lines << text; });
  {
    CFinalDestroyPtr<IPlugIn> held(failing);
    EXPECT_FALSE(held.resetNoThrow());
    ASSERT_TRUE(held.lastFailure());
    EXPECT_EQ(held.lastFailure()->inErrNumber, 4711);
  }
  {
    CFinalDestroyPtr<IPlugIn> held(failing);  // its destructor must not throw
  }
  setPlatformLogHandler(previous);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Error: Number 4711"))) << lines[1].toStdString();
  // Every failed end left the component alive; its own FinalDestroy still ends it.
  EXPECT_EQ(failing->destroyed, 3);
  ComPtr<IFinalDestroy> end;
  ASSERT_EQ(failing.As(&end), S_OK);
  failing = nullptr;
  EXPECT_EQ(end->FinalDestroy(), S_OK);
  end = nullptr;
  EXPECT_EQ(Ending::alive, 0);
}

}  // namespace
}  // namespace veyra::plugintest
