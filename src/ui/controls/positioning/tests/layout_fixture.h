/*
 * Sets up a fresh control for each test and gives the tests helpers to save, add and measure
 * designs. SetUp publishes the application interface and the module manager before it creates the
 * control, and TearDown deletes the control before it withdraws them. What the control reports
 * arrives in the host's event handler, which keeps it in order of arrival, so a test can compare
 * the whole sequence. A test that wants only the notices of its next step clears that list first.
 */
#pragma once
// The positioning control offscreen in a host widget that writes down its notifications, over
// real design files held by a real hidden-design list, with a recording text manager.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <vector>

#include "framework/interfaces/module_mgr.h"
#include "framework/interfaces/pattern.h"
#include "funclib/design_utils/design_file_write.h"
#include "funclib/design_utils/import_filters.h"
#include "platform/plugin_registrar.h"
#include "services/service_registry/process_values.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/hidden_designs_app.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/test_design.h"
#include "ui/controls/frame/control_message.h"
#include "ui/controls/frame/control_registry.h"
#include "ui/controls/positioning/position_ctrl.h"

namespace veyra::controls::positioning::test {

struct Notice {
  int number;
  std::uintptr_t w;
  std::intptr_t l;
  bool operator==(const Notice&) const = default;
};

class LayoutHost : public QWidget {
 public:
  std::vector<Notice> notices;
  // Goes back as the result of the added notification; addDesign returns it to its caller.
  std::intptr_t addedAnswer = 0;
  LayoutRowMove lastRowMove{};

  std::vector<int> numbers() const {
    std::vector<int> out;
    for (const Notice& n : notices) out.push_back(n.number);
    return out;
  }

 protected:
  bool event(QEvent* e) override {
    const int n = ControlMessageEvent::numberOf(e);
    if (n < LPN_OBJECTADDED || n > LPN_BUSY) return QWidget::event(e);
    auto* m = static_cast<ControlMessageEvent*>(e);
    notices.push_back({n, m->wParam, m->lParam});
    // lParam carries the address of the row move, so the value is copied out for the test to read
    // after the event is over.
    if (n == LPN_ROWMOVE) lastRowMove = *reinterpret_cast<const LayoutRowMove*>(m->lParam);
    if (n == LPN_OBJECTADDED) m->result = addedAnswer;
    return true;
  }
};

// Reads ".tif" files through the program's import filter.
class TiffModules : public ComObject<TiffModules, IModuleMgr> {
 public:
  // Succeeds for other extensions too, with the id of IUnknown, so the id and not the result tells
  // whether there is a filter.
  HRESULT GetImportFilterCLSID(const QString& ext, GUID* id) override {
    *id = ext.toLower() == QStringLiteral(".tif") ? CLSID_ImportFilter : iid_of<IUnknown>();
    return S_OK;
  }
};

class LayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    veyra::test::prepareDesignProcess();
    PluginRegistrar::instance().ensureScanned();
  }
  void SetUp() override {
    DllSetVeyraAppItf(&app);
    DllSetModuleMgr(modules.Get());
    host.resize(600, 300);
    ComPtr<IZizPositionCtrl> created;
    ASSERT_EQ(createControl(CLSID_ZizPositionCtrl, &host, iid_of<IZizPositionCtrl>(), (void**)&created), S_OK);
    // The reference in created ends with SetUp, while ctrl stays in use until TearDown deletes the
    // widget by hand.
    ctrl = static_cast<CZizPositionCtrl*>(created.Get());
    ctrl->resize(600, 300);
  }
  void TearDown() override {
    // Must come before app is withdrawn: the objects give their designs back as the control goes,
    // and the check on entries below counts on it.
    delete ctrl;
    DllReleaseModuleMgr();
    DllSetVeyraAppItf(nullptr);
    EXPECT_TRUE(app.entries.empty()) << "every placed design handed back";
  }

  // A saved design with the background and one screen of width x height pixels.
  QString savedDesign(const QString& name, unsigned int width = 48, unsigned int height = 32,
                      _EDropKind repeat = DropKind_None) {
    const QString path = dir.filePath(name);
    veyra::test::DesignSpec spec;
    spec.minimal = true;
    spec.width = width;
    spec.height = height;
    ComPtr<IPattern> design = veyra::test::buildDesign(path, spec);
    if (repeat != DropKind_None) {  // a design that repeats (the test design stands alone)
      ComPtr<IRawData> raw;
      design->GetRawData(raw.ReleaseAndGetAddressOf());
      double w = 0, h = 0, rx = 0, ry = 0;
      raw->GetWidthmm(&w);
      raw->GetHeightmm(&h);
      raw->GetResX(&rx);
      raw->GetResY(&ry);
      // SetAllmm writes size, repeat and resolution together, so the values just read are passed
      // back to change the repeat alone.
      EXPECT_EQ(raw->SetAllmm(w, h, 0, repeat, rx, ry), S_OK);
    }
    EXPECT_EQ(design->SaveFile(path), S_OK);
    design->CloseFile(0);
    design->Destroy();
    return path;
  }
  std::intptr_t add(const QString& path, int x = 0, int row = 0) {
    const char options[2] = {0, 0};
    return ctrl->addDesign(path, x, row, options);
  }
  int count() {
    int n = -1;
    ctrl->GetNrOfObjects(&n);
    return n;
  }
  MmRect geometry(int i) {
    // The -1 stays where GetGeometry writes nothing, so a wrong index cannot pass for an object at
    // 0.
    double x = -1, y = -1, w = -1, h = -1, ox = -1, oy = -1;
    ctrl->GetGeometry(i, &x, &y, &w, &h, &ox, &oy);
    return {x, y, w, h};
  }

  // Declared first and so destroyed last, after everything that may still use a file in it.
  QTemporaryDir dir;
  veyra::test::HiddenDesignsApp app;
  ComPtr<TiffModules> modules = makeComObject<TiffModules>();
  veyra::test::PublishedRecorder recorder;
  LayoutHost host;
  CZizPositionCtrl* ctrl = nullptr;
};

// Runs a tool of netpbm or libtiff; false when it is missing or fails.
inline bool runTool(const QString& program, const QStringList& args, const QString& out = {}, const QString& in = {}) {
  QProcess p;
  if (!out.isEmpty()) p.setStandardOutputFile(out);
  if (!in.isEmpty()) p.setStandardInputFile(in);
  p.start(program, args);
  // A program that cannot be started, or that runs longer than 20 seconds, makes waitForFinished
  // false and counts as a failure.
  return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace veyra::controls::positioning::test
