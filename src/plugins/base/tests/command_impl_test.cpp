// The plain commands' layer against a recording host: which models it changes and stores,
// its job name, Cancel, the started command's id and a second dialog creation. (The
// observer service comes from the program's environment, plugin_impl_test.cpp.)
#include <gtest/gtest.h>

#include <QWidget>
#include <map>

#include "plugin_fakes.h"
#include "plugins/base/command_impl.h"
#include "testsupport/image_model_container_stub.h"

namespace veyra::plugintest {
namespace {

struct ModelState {
  bool isVirtual = false, temporary = false, deleted = false, selected = false;
};
using Models = std::map<std::pair<unsigned short, unsigned short>, ModelState>;

class TableModels final : public ComObject<TableModels, veyra::test::ImageModelContainerStub> {
 public:
  TableModels(const Models& m, unsigned short p) : models_(m), package_(p) {}
  HRESULT IsTemporaryModel(unsigned short model, char* t) override {
    *t = models_.at({package_, model}).temporary;
    return S_OK;
  }

 private:
  const Models& models_;
  unsigned short package_;
};

// A design whose models are described by a table; observable, of three packages.
class TableDesign final
    : public ComObject<TableDesign, veyra::test::PatternStub, CQVErrorImpl, CObserverImpl<TableDesign>> {
 public:
  TableDesign() : ComObject(true) {}
  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  Models models;
  HRESULT IsVirtualModel(unsigned short p, unsigned short m, char* v) override {
    *v = models.at({p, m}).isVirtual;
    return S_OK;
  }
  HRESULT IsModelDeleted(unsigned short p, unsigned short m, char* d) override {
    *d = models.at({p, m}).deleted;
    return S_OK;
  }
  HRESULT IsModelSelected(unsigned short p, unsigned short m, _ESelectStatus* s) override {
    *s = models.at({p, m}).selected ? SelectStatus_On : SelectStatus_Off;
    return S_OK;
  }
  HRESULT GetImageModelContainer(unsigned short p, IImageModelContainer** c) override {
    *c = new TableModels(models, p);
    (*c)->AddRef();
    return S_OK;
  }
  HRESULT GetNrOfPackages(unsigned short* n) override {
    *n = 3;
    return S_OK;
  }
};

class TableHost final : public ComObject<TableHost, IHostAccess> {
 public:
  ComPtr<TableDesign> design = makeComObject<TableDesign>();
  HRESULT GetPattern(_CmdHandle*, IPattern** p) override {
    *p = design.Get();
    design->AddRef();
    return S_OK;
  }
};

class PlainCommand final : public CCommandPlugInImpl {
 public:
  PlainCommand() : CCommandPlugInImpl({301, 101, 102, 103, 104}) {}
  int GetModuleNumber() override { return 4990; }
  void Run(bool) override {}
  HRESULT LoadParameter() override { return S_OK; }
  HRESULT UpdateParameter() override { return S_OK; }
  bool IsResultingInNewDesign() override { return newDesign; }
  bool ProcessesVirtualModels() override { return virtualToo; }
  QWidget* CreateDialog() override {
    ++dialogsMade;
    return new QWidget;
  }
  using CPlugInImpl::sourceDesign;
  bool newDesign = false, virtualToo = false;
  int dialogsMade = 0;
};

class PlainLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    command = makeComObject<PlainCommand>();
    DWORD cookie = 0;
    command->connectionPoint<IHostAccess>().Advise(static_cast<IHostAccess*>(access.Get()), &cookie);
    command->connectionPoint<ICommandMgr>().Advise(static_cast<ICommandMgr*>(host.Get()), &cookie);
    ASSERT_EQ(command->GetFinalDestroy(end.ReleaseAndGetAddressOf()), S_OK);
    _CmdHandle h{12, 0};
    ASSERT_EQ(command->InitCommand(&h, JobKind_UI), S_OK);
  }
  void TearDown() override {
    command = nullptr;
    EXPECT_EQ(end->FinalDestroy(), S_OK);
  }
  ComPtr<TableHost> access = makeComObject<TableHost>();
  ComPtr<FakeHost> host = makeComObject<FakeHost>();
  ComPtr<PlainCommand> command;
  ComPtr<IFinalDestroy> end;
};

TEST_F(PlainLayer, ModelsToChangeAndToStoreOverVirtualTemporaryDeletedAndSelected) {
  struct Case {
    ModelState state;
    bool newDesign, virtualToo, expected;
    const char* what;
  };
  const Case cases[] = {
      {{.selected = true}, false, false, true, "selected"},
      {{}, false, false, false, "not selected"},
      {{.isVirtual = true, .selected = true}, false, false, false, "virtual"},
      {{.isVirtual = true, .selected = true}, false, true, true, "virtual, when the command takes them"},
      {{.temporary = true, .selected = true}, false, false, false, "temporary"},
      {{.temporary = true}, true, false, false, "temporary, new design"},
      {{.deleted = true, .selected = true}, true, false, false, "deleted, new design"},
      {{}, true, false, true, "not selected, new design"},
      {{.deleted = true, .selected = true}, false, false, true, "deleted but selected, in place"},
  };
  for (const Case& c : cases) {
    access->design->models = {{{1, 2}, c.state}};
    command->newDesign = c.newDesign;
    command->virtualToo = c.virtualToo;
    EXPECT_EQ(command->IsModelSelected(1, 2), c.expected) << c.what;
    EXPECT_EQ(command->IsModelChanged(1, 2), c.expected) << c.what;
  }
}

TEST_F(PlainLayer, TheBaseAnswersOfAPlainCommand) {
  EXPECT_EQ(command->GetJobName(), QStringLiteral("Test command"));  // "&Test command"
  EXPECT_EQ(command->GetLastPackage(), 2);
  EXPECT_TRUE(command->IsDisplayingSlowest());
  char threadSafe = 1;
  EXPECT_EQ(command->IsThreadsafe(&threadSafe), S_OK);
  EXPECT_EQ(threadSafe, 0);
}

TEST_F(PlainLayer, CancelLetsTheDesignGoBeforeTheHostHearsOfIt) {
  ASSERT_TRUE(command->sourceDesign());
  bool heldAtCancel = true;
  host->onCancel = [&] { heldAtCancel = command->sourceDesign() != nullptr; };
  EXPECT_EQ(command->OnDlgCancel(), S_OK);
  EXPECT_EQ(host->count("OnCancel"), 1);
  EXPECT_FALSE(heldAtCancel);
}

TEST_F(PlainLayer, StartCmdGivesTheHostsIdOrNoneWhenUnset) {
  EXPECT_EQ(command->StartCmd(nullptr, CmdMode_Background, nullptr), 77);
  host->writeFiredId = false;
  EXPECT_EQ(static_cast<unsigned int>(command->StartCmd(nullptr, CmdMode_Background, nullptr)), 0xFFFFFFFFu);
}

TEST_F(PlainLayer, ASecondCreateKeepsTheOneDialogAndObserverAndRecords4350) {
  EXPECT_EQ(command->DoUI(UIJob_Create), S_OK);
  EXPECT_EQ(command->IsVisible(), 1);
  EXPECT_EQ(command->DoUI(UIJob_Create), S_OK);
  EXPECT_EQ(command->dialogsMade, 1);
  int error = 0;
  command->GetError(&error);
  EXPECT_EQ(error, 4350);
  EXPECT_EQ(command->DoUI(UIJob_Hide), S_OK);
  EXPECT_EQ(command->IsVisible(), 0);
  // The one observer goes with the release: a second removal would fail.
  EXPECT_EQ(command->OnDlgCancel(), S_OK);
  EXPECT_THROW(command->RemoveObserverFrom(static_cast<IPattern*>(access->design.Get()), 0), CVeyraException);
}

}  // namespace
}  // namespace veyra::plugintest
