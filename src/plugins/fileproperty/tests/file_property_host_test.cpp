// The file property command run by the real module and command managers on a saved design of
// the view's design maker: the values typed in its dialog reach the comments and the raw data
// and nothing else, the file on disk stays as it was until the design is saved, a saved copy
// keeps them, and undo and redo give the records back one for one.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include "app/views/tests/image_view_design.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/raw_data.h"
#include "plugins/fileproperty/design_info_converter.h"
#include "plugins/fileproperty/file_property_dlg.h"
#include "plugins/fileproperty/file_property_module.h"
#include "testsupport/plain_command_host.h"
#include "testsupport/qstring_print.h"
#include "testsupport/temp_env.h"

namespace veyra::fileproperty {
namespace {

constexpr CLSID kFilePropertyModule = GUID::parse("{9033CBB4-C3FE-452A-A2F2-67F208C15E14}");
constexpr GUID kProject = GUID::parse("{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}");

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class FilePropertyOnHost : public ::testing::Test, protected veyra::test::PlainCommandHost {
 protected:
  static void SetUpTestSuite() { qputenv("VEYRA_PLUGIN_DIR", QByteArray(QUILLONTEST_PLUGIN_DIR)); }
  void SetUp() override {
    veyra::test::prepareDesignProcess();
    startHost();
    if (HasFatalFailure()) return;
    dir = veyra::test::freshDir(QStringLiteral("fileproperty"));
    path = dir + QStringLiteral("/F.ziz");
    QString error;
    ComPtr<IPattern> made = veyra::test::makeViewDesign(path, {60, 40, 0.0, DropKind_None}, &error);
    ASSERT_TRUE(made) << error.toStdString();
    const ComPtr<IPattern> opened = reopened(made, path);
    ASSERT_TRUE(opened);
    ComPtr<IRawData> raw;
    ASSERT_EQ(opened->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(raw->SetProjectIdentification(kProject), S_OK);
    openCommand(kFilePropertyModule, kFilePropertyModuleNr, opened.Get());
  }
  void TearDown() override { closeCommand(); }

  void type(int id, const QString& text) {
    auto* e = control<QLineEdit>(id);
    ASSERT_NE(e, nullptr) << id;
    e->setText(text);
  }
  QString comment(HRESULT (IComments::*get)(QString*)) {
    ComPtr<IComments> c;
    EXPECT_EQ(design->GetComments(c.ReleaseAndGetAddressOf()), S_OK);
    QString t;
    EXPECT_EQ((c.Get()->*get)(&t), S_OK);
    return t;
  }
  veyra::test::DesignSnapshot records() { return veyra::test::snapshotDesign(design.Get(), path + ".part"); }

  QString dir, path;
};

TEST_F(FilePropertyOnHost, TypedValuesReachTheCommentsOnlyAndUndoAndRedoGiveTheRecordsBack) {
  const veyra::test::DesignSnapshot original = records();
  const QByteArray onDisk = bytesOf(path);
  ASSERT_FALSE(onDisk.isEmpty());
  EXPECT_FALSE(control<QLineEdit>(ctl::Date)->text().isEmpty()) << "the file's creation time";
  EXPECT_EQ(control<QLineEdit>(ctl::Colours)->text(), control<QLineEdit>(ctl::Screens)->text())
      << "no design information: the design's own count";
  const int screens = control<QLineEdit>(ctl::Screens)->text().toInt();
  auto* screenList = control<QComboBox>(ctl::ScreenList);
  ASSERT_NE(screenList, nullptr);
  EXPECT_EQ(screenList->count(), screens + 1) << "the ground and each screen";
  EXPECT_TRUE(screenList->itemText(0).startsWith(QStringLiteral(" 0 - "))) << screenList->itemText(0).toStdString();
  type(ctl::Order, QStringLiteral("A-17 <rush>"));
  type(ctl::Customer, QStringLiteral("M\u00fchle & Co"));
  type(ctl::Design, QStringLiteral("Rose"));
  type(ctl::Remarks, QStringLiteral("two colours \"only\""));
  type(ctl::ChartRemarks, QStringLiteral("chart"));
  type(ctl::Keywords, QStringLiteral("red,blue, green"));
  type(ctl::FreeText1, QStringLiteral("one"));
  type(ctl::FreeText2, QStringLiteral("two"));
  type(ctl::Number, QStringLiteral("12"));
  const QString date = control<QLineEdit>(ctl::Date)->text();
  const unsigned int job = apply();
  ASSERT_NE(job, kNoCmdID);
  EXPECT_EQ(comment(&IComments::GetOrder), "A-17 <rush>");
  EXPECT_EQ(comment(&IComments::GetCustomer), "M\u00fchle & Co");
  EXPECT_EQ(comment(&IComments::GetDesign), "Rose");
  EXPECT_EQ(comment(&IComments::GetRemarks), "two colours \"only\"");
  EXPECT_EQ(comment(&IComments::GetChartRemarks), "chart");
  EXPECT_EQ(comment(&IComments::GetDate), date);
  DesignInfoValues info;
  ASSERT_EQ(makeComObject<CDesignInfoConverter>()->XmlToProperties(comment(&IComments::GetXMPDesignInfo), &info), S_OK);
  EXPECT_EQ(info.keywords, QStringList({"red", "blue", "green"})) << "no letter after a bare comma is lost";
  EXPECT_EQ(info.freeText1, "one");
  EXPECT_EQ(info.freeText2, "two");
  EXPECT_EQ(info.number, 12);
  EXPECT_EQ(bytesOf(path), onDisk) << "nothing is written to the file before the user saves";
  const veyra::test::DesignSnapshot after = records();
  EXPECT_EQ(veyra::test::snapshotDifferences(original, after), QStringList({QStringLiteral("comments differs")}));

  undo(job);
  EXPECT_EQ(comment(&IComments::GetOrder), QString());
  EXPECT_EQ(veyra::test::snapshotDifferences(original, records()), QStringList());
  redo(job);
  EXPECT_EQ(comment(&IComments::GetOrder), "A-17 <rush>");
  EXPECT_EQ(veyra::test::snapshotDifferences(after, records()), QStringList());
  // Saved and opened beside the open design: the values and the project identification.
  ASSERT_EQ(design->SaveFile(path), S_OK) << veyra::test::errorText(design.Get()).toStdString();
  EXPECT_NE(bytesOf(path), onDisk);
  const QString copy = dir + QStringLiteral("/copy.ziz");
  ASSERT_TRUE(QFile::copy(path, copy));
  ComPtr<IPattern> saved;
  ASSERT_EQ(createInstance<IPattern>(CLSID_Pattern, saved.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(saved->SetName(copy), S_OK);
  ASSERT_EQ(saved->OpenFile(PatternAccess_Read), S_OK) << veyra::test::errorText(saved.Get()).toStdString();
  ComPtr<IComments> c;
  ASSERT_EQ(saved->GetComments(c.ReleaseAndGetAddressOf()), S_OK);
  QString order, savedInfo;
  c->GetOrder(&order);
  c->GetXMPDesignInfo(&savedInfo);
  EXPECT_EQ(order, "A-17 <rush>");
  EXPECT_EQ(savedInfo, comment(&IComments::GetXMPDesignInfo));
  ComPtr<IRawData> raw;
  ASSERT_EQ(saved->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
  GUID project{};
  raw->GetProjectIdentification(&project);
  EXPECT_EQ(project, kProject) << "the design's project travels through the record";
  saved->CloseFile(0);
  saved->Destroy();
}

}  // namespace
}  // namespace veyra::fileproperty
