// The file property command run by the real module and command managers on a saved design of
// the view's design maker: the values typed in its dialog reach the comments and the raw data
// and nothing else, the file on disk stays as it was until the design is saved, a saved copy
// keeps them, and undo and redo give the records back one for one.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include "connected_database.h"
#include "framework/interfaces/color_info.h"
#include "framework/interfaces/colorway.h"
#include "framework/interfaces/comments.h"
#include "framework/interfaces/raw_data.h"
#include "funclib/colour_conversion/colour_space.h"
#include "plugins/fileproperty/design_info_converter.h"
#include "plugins/fileproperty/file_property_dlg.h"
#include "plugins/fileproperty/file_property_module.h"
#include "services/service_registry/service_registry.h"
#include "tagfile/header_archiver.h"
#include "testsupport/image_view_design.h"
#include "testsupport/plain_command_host.h"
#include "testsupport/qstring_print.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/temp_env.h"
#include "testsupport/time_registration_fake.h"

namespace veyra::fileproperty {
namespace file_property_host_test {
namespace {

constexpr CLSID kFilePropertyModule = GUID::parse("{9033CBB4-C3FE-452A-A2F2-67F208C15E14}");
constexpr GUID kProject = GUID::parse("{0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}");

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A design file past its header, which holds the time of the save (in seconds) and the host.
QByteArray recordsOf(const QByteArray& file) { return file.mid(CHeaderBinFileArchiver::kHeaderSize); }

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
  CFilePropertyDialog* propertyDialog() const { return dynamic_cast<CFilePropertyDialog*>(dialog); }
  GUID storedProject() {
    ComPtr<IRawData> raw;
    EXPECT_EQ(design->GetRawData(raw.ReleaseAndGetAddressOf()), S_OK);
    GUID project{};
    EXPECT_EQ(raw->GetProjectIdentification(&project), S_OK);
    return project;
  }

  QString dir, path;
};

TEST_F(FilePropertyOnHost, TypedValuesReachTheCommentsOnlyAndUndoAndRedoGiveTheRecordsBack) {
  // Saved with its project, so that the file holds what the design holds.
  ASSERT_EQ(design->SaveFile(path), S_OK) << veyra::test::errorText(design.Get()).toStdString();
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
  // Undone and saved: the original file byte for byte (a save ends the design's undo list).
  undo(job);
  EXPECT_EQ(control<QLineEdit>(ctl::Order)->text(), QString()) << "the dialog loads the undone design";
  ASSERT_EQ(design->SaveFile(path), S_OK) << veyra::test::errorText(design.Get()).toStdString();
  const QByteArray undone = bytesOf(path);
  EXPECT_EQ(undone.size(), onDisk.size());
  EXPECT_TRUE(recordsOf(undone) == recordsOf(onDisk)) << "the undone design is saved as the original file";
  // Typed again, applied and saved.
  type(ctl::Order, QStringLiteral("A-17 <rush>"));
  type(ctl::Keywords, QStringLiteral("red,blue, green"));
  ASSERT_NE(apply(), kNoCmdID);
  ASSERT_EQ(design->SaveFile(path), S_OK) << veyra::test::errorText(design.Get()).toStdString();
  EXPECT_NE(bytesOf(path), onDisk);
  // Opened beside the open design: the values and the project identification.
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

TEST_F(FilePropertyOnHost, AColourWithABookShowsItsNameAndWithoutANameItsLabValues) {
  ComPtr<IColorInfo> colours;
  ASSERT_EQ(design->GetColorInfo(colours.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorwayHeader> header;
  ASSERT_EQ(colours->GetColorwayHeader(0, header.ReleaseAndGetAddressOf()), S_OK);
  ComPtr<IColorwayColor> colorway;
  ASSERT_EQ(header.As(colorway.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(colorway->SetColorKey(0, {QStringLiteral("Red 032"), QStringLiteral("PANTONE")}), S_OK);
  ASSERT_EQ(colorway->SetColorKey(1, {QString(), QStringLiteral("PANTONE")}), S_OK);
  float xyz[3] = {}, lab[3] = {};
  ASSERT_EQ(colorway->GetXYZColor(1, &xyz[0], &xyz[1], &xyz[2]), S_OK);
  XYZToLab(xyz, lab);
  ASSERT_NE(propertyDialog(), nullptr);
  propertyDialog()->Load();
  auto* list = control<QComboBox>(ctl::ColorwayList);
  ASSERT_GE(list->count(), 3);
  EXPECT_TRUE(list->itemText(0).startsWith(QStringLiteral(">>> "))) << list->itemText(0).toStdString();
  EXPECT_EQ(list->itemText(1), "    PANTONE:Red 032");
  EXPECT_EQ(
      list->itemText(2),
      QStringLiteral("    L: %1, a: %2, b: %3").arg(lab[0], 0, 'f', 2).arg(lab[1], 0, 'f', 2).arg(lab[2], 0, 'f', 2));
}

// Database mode: a published time registration and a system database (SQLite, and the run's
// PostgreSQL server). Acme has two projects, Mill one, Weaver none; the design's own project is
// in no list until a test puts it there.
class DatabaseMode : public FilePropertyOnHost {
 protected:
  static constexpr GUID kAlpha = GUID::parse("{11111111-2222-4333-8444-555555555555}");
  static constexpr GUID kMill = GUID::parse("{66666666-7777-4888-9999-AAAAAAAAAAAA}");

  void SetUp() override {
    DllGetTimeReg(previousRegistration.ReleaseAndGetAddressOf());
    DllSetTimeReg(registration.Get());
    QString why;
    if (!database.connect(QStringLiteral("fileproperty_projects"), &why)) GTEST_SKIP() << why.toStdString();
    db.query(QStringLiteral("DELETE FROM prjs"));
    db.query(QStringLiteral("DELETE FROM customers"));
    db.query(
        QStringLiteral("INSERT INTO customers (customer_id, customer_name, customer_isdefault) VALUES "
                       "(1, 'Acme', 0), (2, 'Mill', 0), (3, 'Weaver', 0)"));
    db.query(QStringLiteral("INSERT INTO prjs (prj_id, prj_name, prj_customer) VALUES ('%1', 'Beta', 1), "
                            "('{22222222-3333-4444-8555-666666666666}', 'Alpha', 1), ('%2', 'Mill one', 2)")
                 .arg(QString::fromStdString(kAlpha.toString()), QString::fromStdString(kMill.toString())));
    FilePropertyOnHost::SetUp();
  }
  void TearDown() override {
    if (database.connected()) FilePropertyOnHost::TearDown();
    DllSetTimeReg(previousRegistration.Get());
  }
  void makeDefault(const char* customer) {
    db.query(QStringLiteral("UPDATE customers SET customer_isdefault = 1 WHERE customer_name = '%1'")
                 .arg(QLatin1String(customer)));
    texts.texts->messages.clear();  // the set-up's load had no default customer
    propertyDialog()->Load();
  }
  QStringList entries(int id) {
    QStringList texts;
    auto* box = control<QComboBox>(id);
    for (int i = 0; box && i < box->count(); ++i) texts << box->itemText(i);
    return texts;
  }
  QString chosen(int id) {
    auto* box = control<QComboBox>(id);
    return box && box->currentIndex() >= 0 ? box->currentText() : QStringLiteral("(none)");
  }

  ConnectedDatabase database;
  veyra::test::SystemDatabase& db = database.db;
  ComPtr<ITimeRegistration> previousRegistration;
  ComPtr<veyra::test::CFakeTimeReg> registration = makeComObject<veyra::test::CFakeTimeReg>();
  veyra::test::PublishedRecorder texts;
};

TEST_F(DatabaseMode, AProjectOutsideTheCustomersListShowsItsFirstAndOKStoresIt) {
  makeDefault("Acme");
  EXPECT_TRUE(texts.texts->messages.empty());
  EXPECT_FALSE(control<QLineEdit>(ctl::Customer)->isVisibleTo(dialog));
  EXPECT_TRUE(control<QComboBox>(ctl::ProjectChoice)->isVisibleTo(dialog));
  EXPECT_EQ(entries(ctl::CustomerChoice), QStringList({"Acme", "Mill"})) << "only customers with projects";
  EXPECT_EQ(chosen(ctl::CustomerChoice), "Acme") << "the default customer";
  EXPECT_EQ(entries(ctl::ProjectChoice), QStringList({"Alpha", "Beta"}));
  EXPECT_EQ(chosen(ctl::ProjectChoice), "Alpha");
  ASSERT_NE(apply(), kNoCmdID);
  EXPECT_EQ(storedProject(), GUID::parse("{22222222-3333-4444-8555-666666666666}"));
  EXPECT_EQ(comment(&IComments::GetCustomer), "Acme");
  EXPECT_EQ(comment(&IComments::GetDesign), "Alpha");
  // The design's project now is in the table: its customer and it are chosen, whatever the default.
  db.query(QStringLiteral("UPDATE customers SET customer_isdefault = 0"));
  control<QComboBox>(ctl::CustomerChoice)->setCurrentIndex(1);
  EXPECT_EQ(entries(ctl::ProjectChoice), QStringList({"Mill one"})) << "another customer's projects";
  EXPECT_EQ(propertyDialog()->values().project, kMill);
  propertyDialog()->Load();
  EXPECT_EQ(chosen(ctl::CustomerChoice), "Acme");
  EXPECT_EQ(chosen(ctl::ProjectChoice), "Alpha");
  control<QComboBox>(ctl::ProjectChoice)->setCurrentIndex(1);
  EXPECT_EQ(propertyDialog()->values().project, kAlpha);
  EXPECT_EQ(propertyDialog()->values().design, "Beta");
  EXPECT_TRUE(texts.texts->messages.empty());
}

TEST_F(DatabaseMode, ACustomerWithoutProjectsKeepsTheDesignsIdentificationAndTexts) {
  ComPtr<IComments> c;
  ASSERT_EQ(design->GetComments(c.ReleaseAndGetAddressOf()), S_OK);
  ASSERT_EQ(c->SetCustomer(QStringLiteral("Weaver")), S_OK);
  ASSERT_EQ(c->SetDesign(QStringLiteral("Rose")), S_OK);
  makeDefault("Weaver");
  EXPECT_EQ(chosen(ctl::CustomerChoice), "(none)");
  EXPECT_EQ(entries(ctl::ProjectChoice), QStringList());
  ASSERT_NE(apply(), kNoCmdID);
  EXPECT_EQ(storedProject(), kProject);
  EXPECT_EQ(comment(&IComments::GetCustomer), "Weaver");
  EXPECT_EQ(comment(&IComments::GetDesign), "Rose");
  EXPECT_TRUE(texts.texts->messages.empty());
}

TEST_F(DatabaseMode, AStoredClassificationTheTableLacksIsAddedWhileTheDialogLoads) {
  ComPtr<IComments> c;
  ASSERT_EQ(design->GetComments(c.ReleaseAndGetAddressOf()), S_OK);
  const ComPtr<CDesignInfoConverter> converter = makeComObject<CDesignInfoConverter>();
  QString properties;
  ASSERT_EQ(
      converter->PropertiesToXml({}, {}, {}, {}, {}, QStringLiteral("Winter 2025"), {}, {}, {}, {}, {}, &properties),
      S_OK);
  ASSERT_EQ(c->SetXMPDesignInfo(designInfoDocument({}, properties)), S_OK);
  db.query(QStringLiteral("DELETE FROM collections"));
  db.query(QStringLiteral("INSERT INTO collections (collection_name) VALUES ('Autumn')"));
  makeDefault("Acme");
  EXPECT_EQ(db.query(QStringLiteral("SELECT collection_name FROM collections ORDER BY collection_name")).trimmed(),
            "Autumn\nWinter 2025");
  EXPECT_EQ(chosen(ctl::Collection), "Winter 2025");
  EXPECT_EQ(entries(ctl::Collection), QStringList({"Autumn", "Winter 2025"}));
}

TEST_F(DatabaseMode, NoDefaultCustomerShowsTheLoadErrorAndTheDialogStaysUsable) {
  texts.texts->messages.clear();
  propertyDialog()->Load();
  ASSERT_EQ(texts.texts->messages.size(), 1u);
  EXPECT_EQ(texts.texts->messages[0].kind, "error");
  EXPECT_TRUE(texts.texts->messages[0].text.contains(QStringLiteral("no customer is the default")))
      << texts.texts->messages[0].text.toStdString();
  EXPECT_EQ(control<QComboBox>(ctl::ScreenList)->count(), control<QLineEdit>(ctl::Screens)->text().toInt() + 1)
      << "the rest of the dialog is loaded";
  EXPECT_FALSE(control<QLineEdit>(ctl::Date)->text().isEmpty());
  type(ctl::Order, QStringLiteral("B-9"));
  ASSERT_NE(apply(), kNoCmdID);
  EXPECT_EQ(comment(&IComments::GetOrder), "B-9");
  EXPECT_EQ(storedProject(), kProject);
}

}  // namespace
}  // namespace file_property_host_test
}  // namespace veyra::fileproperty
