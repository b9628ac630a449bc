#pragma once
// What the selection dialog tests share: the real settings store in the test's private
// home, a module manager naming the test's file types, an export filter whose options the
// test sets, a recording text manager, and the dialog driven from its own event loop.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "framework/interfaces/export_filter.h"
#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/veyra_create.h"
#include "platform/class_table.h"
#include "platform/com_object.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/recording_text_manager.h"
#include "ui/selection/file_dialog.h"
#include "ui/selection/selection_run.h"

namespace veyra::selection::test {

class TestModules : public ComObject<TestModules, IModuleMgr> {
 public:
  QString importTypes = QStringLiteral("TIFF (*.tif;*.tiff)\n*.tif;*.tiff\n#");
  QString exportTypes = QStringLiteral("TIFF (*.tif)\n*.tif\n#PNG (*.png)\n*.png\n#Settings (*.xml)\n*.xml\n#");
  HRESULT GetImportSuffixes(QString* s) override { return *s = importTypes, S_OK; }
  HRESULT GetExportSuffixes(QString* s) override { return *s = exportTypes, S_OK; }
  HRESULT GetImportFilterCLSID(const QString&, GUID* id) override { return *id = iid_of<IUnknown>(), S_OK; }
  // The output devices, the three substitutes (the kinds) first.
  QStringList camDevices = {QStringLiteral("Generic"), QStringLiteral("Endless"), QStringLiteral("Finite")};
  HRESULT GetNrOfCAMDevices(int* n) override { return *n = int(camDevices.size()), S_OK; }
  HRESULT GetCAMDeviceName(int i, QString* name) override {
    if (i < 0 || i >= camDevices.size()) return E_INVALIDARG;
    return *name = camDevices[i], S_OK;
  }
};

// What the save dialog's export filter answers; the test changes it between type changes.
struct ExportAnswers {
  char onOff = 1, outputChoice = 1;
  QString options;
  QStringList names;  // the file names the filter was made with
};
ExportAnswers& exportAnswers();

class TestExportFilter : public ComObject<TestExportFilter, IVeyraCreate, IExportFilter> {
 public:
  HRESULT Create(unsigned char* bytes, unsigned int count) override {
    exportAnswers().names << QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes), count / 2 - 1);
    return S_OK;
  }
  HRESULT SupportsOnOffOption(char* s) override { return *s = exportAnswers().onOff, S_OK; }
  HRESULT SupportsOutputChoice(char* s) override { return *s = exportAnswers().outputChoice, S_OK; }
  HRESULT GetExportOptions(IPattern*, int, QString* o) override { return *o = exportAnswers().options, S_OK; }
};

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The next dialog is handed to `drive` once its event loop runs.
  void drive(std::function<void(CVeyraFileDialog&)> act);
  QString file(const QString& name, const QByteArray& bytes = "x");
  static void typeName(CVeyraFileDialog& d, const QString& text);

  QTemporaryDir dir;
  ComPtr<IGeneralSettings> settings;
  ComPtr<TestModules> modules = makeComObject<TestModules>();
  ComPtr<veyra::test::RecordingTextManager> texts = makeComObject<veyra::test::RecordingTextManager>();
};

}  // namespace veyra::selection::test
