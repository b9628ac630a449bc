#pragma once
// The printer calibration dialog offscreen in a design process: the real settings store,
// observer service and colour transform object, a recording text manager, one fake printer
// behind the application interface, and a file selection that answers from a queue.
#include <gtest/gtest.h>
#include <lcms2.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <array>
#include <cmath>
#include <deque>
#include <memory>

#include "framework/interfaces/general_settings.h"
#include "plugins/print/printer_calibration/calibration_patches.h"
#include "plugins/print/printer_calibration/patch_list.h"
#include "plugins/print/printer_calibration/printer_calibration_dialog.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/app_itf_stub.h"
#include "testsupport/fake_printer_mgr.h"
#include "testsupport/recording_text_manager.h"
#include "testsupport/temp_env.h"
#include "testsupport/test_design.h"

namespace veyra::print::printer_calibration::test {

using veyra::test::freshDir;

class CalibrationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    veyra::test::prepareDesignProcess();
    ComPtr<IGeneralSettings> store;
    DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), true);
  }
  void SetUp() override {
    folder = freshDir(QStringLiteral("calibration"));
    // The data folder holds "sRGB.icm" as the program ships it (the printers' default profile).
    ComPtr<IGeneralSettings> settings;
    DllGetVeyraRegistry(settings.ReleaseAndGetAddressOf());
    const QString data = freshDir(QStringLiteral("calibration-data"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral("/usr/share/color/icc/colord/sRGB.icc"), data + QStringLiteral("/sRGB.icm")));
    settings->SetDataDir(data);
    settings->SetTempDir(freshDir(QStringLiteral("calibration-temp")));
    printers = makeComObject<veyra::test::FakePrinterMgr>();
    printers->addPrinter(QString());
    app = std::make_unique<veyra::test::AppItfStub>(printers.Get());
    makeDialog();
  }
  void TearDown() override {
    dialog.reset();
    app.reset();
  }
  void makeDialog() {
    dialog = std::make_unique<CPrinterCalibrationDialog>(QIcon(), nullptr);
    dialog->setFileChooser([this](const CPrinterCalibrationDialog::FileQuestion& q) {
      asked.push_back(q);
      if (chosen.empty()) return QString();
      const QString path = chosen.front();
      chosen.pop_front();
      return path;
    });
  }
  // A text file in the test's folder.
  QString writeFile(const QString& name, const QByteArray& bytes) const {
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  // The Lab of every patch.
  std::vector<std::array<float, 3>> labs() const {
    std::vector<std::array<float, 3>> out;
    for (const CalibrationPatch& p : dialog->patches()) out.push_back(p.lab);
    return out;
  }
  std::vector<int> errors() const { return recorder.texts->numbers(QStringLiteral("error")); }
  std::vector<int> questions() const { return recorder.texts->numbers(QStringLiteral("question")); }
  QString lastErrorText() const {
    for (auto it = recorder.texts->messages.rbegin(); it != recorder.texts->messages.rend(); ++it)
      if (it->kind == QStringLiteral("error")) return it->text;
    return {};
  }

  veyra::test::PublishedRecorder recorder;
  ComPtr<veyra::test::FakePrinterMgr> printers;
  std::unique_ptr<veyra::test::AppItfStub> app;
  std::unique_ptr<CPrinterCalibrationDialog> dialog;
  std::deque<QString> chosen;
  std::vector<CPrinterCalibrationDialog::FileQuestion> asked;
  QString folder;
};

// A measurement text of the given Lab values (CGATS-like header, tab-separated data).
inline QByteArray measurementText(const std::vector<std::array<double, 3>>& samples, const char* lineEnd = "\n") {
  QByteArray t = "CGATS.17";
  t += lineEnd;
  t += "NUMBER_OF_FIELDS 5";
  t += lineEnd;
  t += "BEGIN_DATA";
  t += lineEnd;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    t += QByteArray::number(qulonglong(i + 1)) + "\tP" + QByteArray::number(qulonglong(i + 1)) + "\t" +
         QByteArray::number(samples[i][0], 'f', 4) + "  \t" + QByteArray::number(samples[i][1], 'f', 4) + "\t" +
         QByteArray::number(samples[i][2], 'f', 4);
    t += lineEnd;
  }
  t += "END_DATA";
  t += lineEnd;
  return t;
}

inline const QString kSrgb = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");

// The Lab (D50) of every grid patch as printed by an sRGB printer (one that prints each level
// `scale` times as bright when given).
inline std::vector<std::array<double, 3>> srgbGridLab(double scale = 1.0) {
  cmsHPROFILE rgb = cmsOpenProfileFromFile(QFile::encodeName(kSrgb).constData(), "r");
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM t = cmsCreateTransform(rgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
  std::vector<std::array<double, 3>> out;
  for (const CalibrationPatch& p : RgbGrid()) {
    const double device[3] = {scale * p.rgb[0] / 255.0, scale * p.rgb[1] / 255.0, scale * p.rgb[2] / 255.0};
    cmsCIELab v{};
    cmsDoTransform(t, device, &v, 1);
    out.push_back({v.L, v.a, v.b});
  }
  cmsDeleteTransform(t);
  cmsCloseProfile(lab);
  cmsCloseProfile(rgb);
  return out;
}

inline double deltaE(const std::array<double, 3>& x, const std::array<double, 3>& y) {
  return std::sqrt(std::pow(x[0] - y[0], 2) + std::pow(x[1] - y[1], 2) + std::pow(x[2] - y[2], 2));
}

}  // namespace veyra::print::printer_calibration::test
