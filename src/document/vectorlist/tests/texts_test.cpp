// The texts the group tree shows the user, with the system's text manager: the default
// name of a new group, and the message after empty sub-group lists were released, which
// must not wait for a user in a background job.
#include "framework/interfaces/text_manager.h"
#include "list_fixture.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"
#include "services/textmanager/unattended.h"
#include "testsupport/service_fakes.h"

namespace veyra::vectorlist::test {
namespace {

class TextsTest : public ListTest {
 protected:
  void SetUp() override {
    veyra::textmanager::setBackgroundJobModeQuery([] { return true; });
    DllSetVeyraRegistry(settings.Get());
    DllSetLogger(logger.Get());
    ComPtr<ITextManager> texts;
    ASSERT_EQ(createInstance<ITextManager>(CLSID_TextManager, texts.ReleaseAndGetAddressOf()), S_OK);
    DllSetLexivar(texts.Get());
    makeList();
    append({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  }
  void TearDown() override {
    list = {};
    DllReleaseLexivar();
    DllReleaseVeyraRegistry();
    DllReleaseLogger();
    veyra::textmanager::setBackgroundJobModeQuery(nullptr);
  }
  int linesWith(const QString& text) const {
    int n = 0;
    for (const QString& l : logger->lines()) n += l.contains(text);
    return n;
  }

  ComPtr<veyra::test::FakeGeneralSettings> settings = makeComObject<veyra::test::FakeGeneralSettings>();
  ComPtr<veyra::test::FakeLogger> logger = makeComObject<veyra::test::FakeLogger>();
};

TEST_F(TextsTest, ANewGroupWithoutANameTakesTheDefaultName) {
  group({1, 2});
  group({3, 4}, false, QStringLiteral("Stems"));
  _SimpleGroupInfo first, second;
  listAt({0})->GetGroupInfo(0, &first);
  listAt({0})->GetGroupInfo(1, &second);
  EXPECT_EQ(first.m_bstrName, QStringLiteral("Group"));
  EXPECT_EQ(second.m_bstrName, QStringLiteral("Stems"));
}

TEST_F(TextsTest, ReleasingEmptySubGroupListsTellsTheUserOnceWithoutWaiting) {
  group({1, 2});
  group({4, 5});
  const ComPtr<IVectorGrpList> nested = listAt({0});
  ASSERT_EQ(nested->RemoveGroup(1), S_OK);
  ASSERT_EQ(nested->RemoveGroup(0), S_OK);
  unsigned left = 9;
  nested->GetNrOfGroups(&left);
  ASSERT_EQ(left, 0u);
  const int modified = design->modified;

  ASSERT_EQ(root()->CheckRepairSubGroupPointers(), S_OK);
  EXPECT_FALSE(listAt({0}));
  EXPECT_GT(design->modified, modified);
  EXPECT_EQ(linesWith(QStringLiteral("Custom: ")), 1);
  EXPECT_EQ(linesWith(QStringLiteral("They were removed; save the design to keep the repair.")), 1);

  ASSERT_EQ(root()->CheckRepairSubGroupPointers(), S_OK);  // nothing left to repair
  EXPECT_EQ(linesWith(QStringLiteral("Custom: ")), 1);
}

}  // namespace
}  // namespace veyra::vectorlist::test
