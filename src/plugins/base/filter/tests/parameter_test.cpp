// The parameter set base: the destination path first, then the set's values, and nothing of
// the values when the path cannot be stored.
#include <gtest/gtest.h>

#include <deque>
#include <variant>

#include "filter_fixture.h"
#include "framework/interfaces/storage.h"
#include "lending_design.h"
#include "plugins/base/parameter.h"
#include "plugins/base/plugin_services.h"

namespace veyra::filtertest {
namespace parameter_test {
namespace {

// Values in the order they were saved, read back in that order.
class FakeParameterStorage final : public ComObject<FakeParameterStorage, IParameterStorage> {
 public:
  std::deque<std::variant<int, QString>> values;
  // Fails only the string calls; SaveLong goes on working, so a value saved after a failed path
  // would show up in values.
  bool failStrings = false;
  HRESULT SaveBool(_CmdHandle*, char) override { return E_NOTIMPL; }
  HRESULT SaveShort(_CmdHandle*, short) override { return E_NOTIMPL; }
  HRESULT SaveLong(_CmdHandle*, int v) override {
    values.emplace_back(v);
    return S_OK;
  }
  HRESULT SaveLongLong(_CmdHandle*, long long) override { return E_NOTIMPL; }
  HRESULT SaveFloat(_CmdHandle*, float) override { return E_NOTIMPL; }
  HRESULT SaveDouble(_CmdHandle*, double) override { return E_NOTIMPL; }
  HRESULT SaveString(_CmdHandle*, const QString& v) override {
    if (failStrings) return E_FAIL;
    values.emplace_back(v);
    return S_OK;
  }
  HRESULT SaveBuffer(_CmdHandle*, const char*, unsigned int) override { return E_NOTIMPL; }
  HRESULT LoadBool(_CmdHandle*, char*) override { return E_NOTIMPL; }
  HRESULT LoadShort(_CmdHandle*, short*) override { return E_NOTIMPL; }
  HRESULT LoadLong(_CmdHandle*, int* v) override { return take(v); }
  HRESULT LoadLongLong(_CmdHandle*, long long*) override { return E_NOTIMPL; }
  HRESULT LoadFloat(_CmdHandle*, float*) override { return E_NOTIMPL; }
  HRESULT LoadDouble(_CmdHandle*, double*) override { return E_NOTIMPL; }
  HRESULT LoadString(_CmdHandle*, QString* v) override { return failStrings ? E_FAIL : take(v); }
  HRESULT LoadBuffer(_CmdHandle*, char**, unsigned int*) override { return E_NOTIMPL; }
  HRESULT Rewind(_CmdHandle*) override { return S_OK; }

 private:
  // Hands out the front value only if it holds exactly type T; an empty queue or another type
  // gives E_FAIL and leaves the queue as it was. With a path and then 5 stored, LoadLong before
  // LoadString fails, so loading has to follow the order of saving.
  template <class T>
  HRESULT take(T* v) {
    if (values.empty() || !std::holds_alternative<T>(values.front())) return E_FAIL;
    *v = std::get<T>(values.front());
    values.pop_front();
    return S_OK;
  }
};

// A set with one value. Its counters rise before the storage is called, so they record that
// SaveValues or LoadValues was reached even when that call throws.
class RadiusParameter final : public CParameter {
 public:
  using CParameter::CParameter;
  int radius = 0;
  int saved = 0, loaded = 0;

 private:
  void SaveValues() override {
    ++saved;
    plugIn().Fire_SaveLong(plugIn().ownHandle(), radius);
  }
  void LoadValues() override {
    ++loaded;
    radius = plugIn().Fire_LoadLong(plugIn().ownHandle());
  }
};

class ParameterSet : public ::testing::Test {
 protected:
  void SetUp() override {
    host->design = design;
    DWORD cookie = 0;
    // Both sinks have to be advised before a set is saved or loaded, since firing at a connection
    // point without a sink throws.
    filter->connectionPoint<IHostAccess>().Advise(static_cast<IHostAccess*>(host.Get()), &cookie);
    filter->connectionPoint<IParameterStorage>().Advise(static_cast<IParameterStorage*>(storage.Get()), &cookie);
    ASSERT_EQ(filter->GetFinalDestroy(end.ReleaseAndGetAddressOf()), S_OK);
    _CmdHandle h{7, 0};
    ASSERT_EQ(filter->InitCommand(&h, JobKind_UI), S_OK);
    ASSERT_EQ(plugin::settingsStore()->SetAppendFunctionName(0), S_OK);
  }
  void TearDown() override {
    // The fixture gives up its filter reference before it calls FinalDestroy.
    filter = nullptr;
    // end is still null when SetUp stopped at an assertion before obtaining it; TearDown runs even
    // then.
    if (end) {
      EXPECT_EQ(end->FinalDestroy(), S_OK);
    }
  }
  ComPtr<LendingDesign> design = makeComObject<LendingDesign>(4, 4);
  ComPtr<FilterHost> host = makeComObject<FilterHost>();
  ComPtr<FakeParameterStorage> storage = makeComObject<FakeParameterStorage>();
  ComPtr<TestFilter> filter = makeComObject<TestFilter>();
  ComPtr<IFinalDestroy> end;
};

TEST_F(ParameterSet, ThePathComesFirstAndAnEmptyOneLoadedLeavesTheDefault) {
  RadiusParameter set(*filter);
  set.radius = 5;
  ASSERT_EQ(filter->SetDstPath(-1, QStringLiteral("/out/R.ziz")), S_OK);
  set.SaveParameters();
  ASSERT_EQ(storage->values.size(), 2u);
  EXPECT_EQ(std::get<QString>(storage->values[0]), QStringLiteral("/out/R.ziz"));
  EXPECT_EQ(std::get<int>(storage->values[1]), 5);

  // This set starts with radius 0, so the 5 can come only from the storage. Loading takes both
  // values out and leaves the queue empty.
  RadiusParameter back(*filter);
  back.LoadParameters();
  EXPECT_EQ(back.radius, 5);
  EXPECT_EQ(filter->GetDstPath(-1), QStringLiteral("/out/R.ziz"));

  // The filter still holds /out/R.ziz from above, so this load has to replace it: after an empty
  // path GetDstPath answers the design's own name, and the 9 behind it is still read as the
  // radius.
  storage->values = {QString(), 9};
  back.LoadParameters();
  EXPECT_EQ(back.radius, 9);
  EXPECT_EQ(filter->GetDstPath(-1), LendingDesign::kName);
}

TEST_F(ParameterSet, WhenThePathCannotBeStoredNoValueIsSavedOrLoaded) {
  RadiusParameter set(*filter);
  storage->failStrings = true;
  // The E_FAIL of the string call has to surface as an exception before SaveValues or LoadValues
  // is reached, which the two counters below confirm.
  EXPECT_THROW(set.SaveParameters(), CVeyraException);
  EXPECT_THROW(set.LoadParameters(), CVeyraException);
  EXPECT_EQ(set.saved, 0);
  EXPECT_EQ(set.loaded, 0);
  EXPECT_TRUE(storage->values.empty());
}

}  // namespace
}  // namespace parameter_test
}  // namespace veyra::filtertest
