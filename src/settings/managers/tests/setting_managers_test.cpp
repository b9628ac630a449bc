// The colour-model and cursor managers on the real settings store of the test's own
// configuration folder, with their events on the real observer service.
#include <gtest/gtest.h>

#include <vector>

#include "framework/observer_events.h"
#include "platform/com_object.h"
#include "services/service_registry/service_registry.h"
#include "settings/managers/color_model_manager.h"
#include "settings/managers/cursor_manager.h"
#include "testsupport/observer_service_env.h"

namespace {

const auto* const g_observer = ::testing::AddGlobalTestEnvironment(new veyra::test::ObserverServiceEnvironment);

class CEventList : public ComObject<CEventList, IObserverSink> {
 public:
  HRESULT InformedAction(unsigned long, _EObserverEvent e, unsigned char*, int) override {
    events.push_back(int(e));
    return S_OK;
  }
  HRESULT GetObserverID(unsigned long* id) override {
    *id = reinterpret_cast<unsigned long>(this);
    return S_OK;
  }
  std::vector<int> take() { return std::exchange(events, {}); }
  std::vector<int> events;
};

class SettingManagers : public ::testing::Test {
 protected:
  // Every test starts from the look and model of a fresh installation.
  void SetUp() override {
    DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), true);
    ASSERT_TRUE(store);
    store->SetCursorType(CursorType_Arrow);
    store->SetCursorColor(CursorColor_Black);
    store->SetLineStyle(LineStyle_Normal);
    store->SetLineColor(0);
    store->SetColorModel(ColorModel_LAB);
  }
  void TearDown() override {
    GCursorManager::DestroyInstance();
    GColorModelManager::DestroyInstance();
    DllReleaseVeyraRegistry();
  }
  template <class M>
  M* observed() {
    M* m = M::Instance();
    EXPECT_EQ(m->AddObserver(sink.Get()), S_OK);
    return m;
  }
  // The stored look: type, colour kind, line style, line colour.
  std::vector<unsigned long> storedLook() {
    _ECursorType t{};
    _ECursorColor c{};
    _ELineStyle s{};
    unsigned long rgb = 0;
    store->GetCursorType(&t);
    store->GetCursorColor(&c);
    store->GetLineStyle(&s);
    store->GetLineColor(&rgb);
    return {static_cast<unsigned long>(t), static_cast<unsigned long>(c), static_cast<unsigned long>(s), rgb};
  }

  ComPtr<IGeneralSettings> store;
  ComPtr<CEventList> sink = makeComObject<CEventList>();
};

TEST_F(SettingManagers, TheColourModelIsStoredAndAnnouncedOnlyWhenItChanges) {
  ASSERT_TRUE(store);
  ASSERT_EQ(store->SetColorModel(ColorModel_RGB), S_OK);
  GColorModelManager* m = observed<GColorModelManager>();
  EXPECT_EQ(m->GetColorModel(), ColorModel_RGB);
  m->SetColorModel(ColorModel_RGB);
  EXPECT_TRUE(sink->take().empty());
  m->SetColorModel(ColorModel_LCH);
  EXPECT_EQ(sink->take(), std::vector<int>{ObserverEvent_ColorModelChanged});
  _EColorModel stored{};
  store->GetColorModel(&stored);
  EXPECT_EQ(stored, ColorModel_LCH);
  // A new instance reads the stored model again.
  EXPECT_TRUE(GColorModelManager::DestroyInstance());
  EXPECT_TRUE(GColorModelManager::DestroyInstance());
  EXPECT_EQ(GColorModelManager::Instance()->GetColorModel(), ColorModel_LCH);
}

TEST_F(SettingManagers, WithoutASettingsStoreChangesStayInMemoryAndAreNotAnnounced) {
  DllReleaseVeyraRegistry();
  GCursorManager* c = observed<GCursorManager>();
  GColorModelManager* m = observed<GColorModelManager>();
  EXPECT_EQ(m->GetColorModel(), ColorModel_LAB);
  EXPECT_EQ(
      std::vector<int>({c->GetCursorType(), c->GetCursorColor(), c->GetLineStyle(), int(c->GetColor()), c->GetStyle()}),
      std::vector<int>({0, 0, 0, 0, GCursorManager::kPenInsideFrame}));
  m->SetColorModel(ColorModel_RGB);
  c->SetNextType();
  c->SetNextColor();
  EXPECT_EQ(m->GetColorModel(), ColorModel_RGB);
  EXPECT_EQ(c->GetCursorType(), CursorType_Cross);
  EXPECT_EQ(c->GetColor(), 0x00FFFFFFu);
  EXPECT_TRUE(sink->take().empty());
}

TEST_F(SettingManagers, ACursorLookIsDerivedFromTheStoredSettings) {
  ASSERT_EQ(store->SetCursorType(CursorType_CircleCross), S_OK);
  ASSERT_EQ(store->SetCursorColor(CursorColor_Color), S_OK);
  ASSERT_EQ(store->SetLineStyle(LineStyle_Stippled), S_OK);
  ASSERT_EQ(store->SetLineColor(0x00FF00), S_OK);
  GCursorManager* c = GCursorManager::Instance();
  EXPECT_EQ(c->GetCursorType(), CursorType_CircleCross);
  EXPECT_EQ(c->GetColor(), 0x00FF00u);
  EXPECT_EQ(c->GetLineColor(), 0x00FF00u);
  EXPECT_EQ(c->GetStyle(), GCursorManager::kPenDot);
  EXPECT_EQ(storedLook(), (std::vector<unsigned long>{3, 2, 1, 0x00FF00}));
}

TEST_F(SettingManagers, CursorSettersStoreAndAnnounceEveryCall) {
  ASSERT_EQ(store->SetLineColor(0x123456), S_OK);
  GCursorManager* c = observed<GCursorManager>();
  c->SetCursorType(c->GetCursorType());
  EXPECT_EQ(sink->take(), std::vector<int>{ObserverEvent_CursorTypeChanged});
  c->SetCursorColor(CursorColor_White, 0x0000FF);
  EXPECT_EQ(c->GetColor(), 0x00FFFFFFu);
  EXPECT_EQ(c->GetLineColor(), 0x123456u);
  c->SetCursorColor(CursorColor_Color, 0x0000FF);
  EXPECT_EQ(c->GetColor(), 0x0000FFu);
  EXPECT_EQ(c->GetLineColor(), 0x0000FFu);
  EXPECT_EQ(sink->take(), (std::vector<int>{ObserverEvent_CursorColorChanged, ObserverEvent_CursorColorChanged}));
  c->SetLineStyle(LineStyle_Stippled);
  EXPECT_EQ(c->GetStyle(), GCursorManager::kPenDot);
  EXPECT_EQ(sink->take(), std::vector<int>{ObserverEvent_LineStyleChanged});
  EXPECT_EQ(storedLook(), (std::vector<unsigned long>{0, 2, 1, 0x0000FF}));
}

TEST_F(SettingManagers, TheNextColourStepsThroughFourLooks) {
  ASSERT_EQ(store->SetLineColor(0x0000FF), S_OK);
  GCursorManager* c = observed<GCursorManager>();
  struct Look {
    _ECursorColor kind;
    _ELineStyle style;
    unsigned long colour;
    int pen;
  };
  const Look looks[] = {{CursorColor_White, LineStyle_Normal, 0x00FFFFFF, GCursorManager::kPenInsideFrame},
                        {CursorColor_Black, LineStyle_Stippled, 0x000000, GCursorManager::kPenDot},
                        {CursorColor_Color, LineStyle_Normal, 0x0000FF, GCursorManager::kPenInsideFrame},
                        {CursorColor_Black, LineStyle_Normal, 0x000000, GCursorManager::kPenInsideFrame}};
  for (const Look& l : looks) {
    c->SetNextColor();
    EXPECT_EQ(std::vector<long>({c->GetCursorColor(), c->GetLineStyle(), long(c->GetColor()), c->GetStyle()}),
              std::vector<long>({l.kind, l.style, long(l.colour), l.pen}));
    EXPECT_EQ(sink->take(), (std::vector<int>{ObserverEvent_CursorColorChanged, ObserverEvent_LineStyleChanged}));
    EXPECT_EQ(storedLook(), (std::vector<unsigned long>{0, static_cast<unsigned long>(l.kind),
                                                        static_cast<unsigned long>(l.style), 0x0000FF}));
  }
  // White with stippled lines goes back to black.
  c->SetCursorColor(CursorColor_White, 0);
  c->SetLineStyle(LineStyle_Stippled);
  c->SetNextColor();
  EXPECT_EQ(c->GetCursorColor(), CursorColor_Black);
  EXPECT_EQ(c->GetLineStyle(), LineStyle_Normal);
}

TEST_F(SettingManagers, TheNextTypeGoesRoundTheFiveCursors) {
  GCursorManager* c = observed<GCursorManager>();
  std::vector<int> types;
  for (int i = 0; i < 5; ++i) {
    c->SetNextType();
    types.push_back(c->GetCursorType());
  }
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 0}));
  EXPECT_EQ(sink->take(), std::vector<int>(5, ObserverEvent_CursorTypeChanged));
  c->SetCursorType(_ECursorType(7));
  c->SetNextType();
  EXPECT_EQ(c->GetCursorType(), 7);
}

}  // namespace
