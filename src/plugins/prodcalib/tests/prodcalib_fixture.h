#pragma once
// The production calibration window on a calibration database of its own (SQLite, or the
// server of a server run), with a recording text manager, offscreen.
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "plugins/prodcalib/calibration_tree.h"
#include "plugins/prodcalib/prodcalib_dialog.h"
#include "plugins/prodcalib/user_texts.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/calibrator_fixture.h"
#include "testsupport/recording_text_manager.h"

namespace veyra::prodcalib::test {

using calibration::test::Calibration;

// A calibration whose values lie inside every field's limits, so that the pages give back
// exactly what they were shown: a finite device, a sleeve on plate of the default material.
inline Calibration roundTripping(const QString& customer, const QString& name) {
  Calibration k;
  k.customer = customer;
  k.name = name;
  k.device = TypeOfOutputDevice_NoneEndless;
  k.mode = RasterMode_Hexagon;
  k.corr = RasterCorr_Raster;
  k.level = 50.0f;
  k.formFactor = 120.0f;
  k.curve.assign(255, 0);
  for (int i = 0; i < 255; ++i) k.curve[i] = static_cast<unsigned short>(i * 16);
  // The densities the measurement page reads off this curve at the device limits 3 % and 97 %.
  k.minDen = 3;
  k.maxDen = 97;
  k.flags = 0x45;
  k.preset = QStringLiteral(" ");
  k.material = QStringLiteral("Default material");
  k.thickness = 12.0f;
  k.flexoFirst = 2.5f;
  k.flexoPlateau = 1.5f;
  k.distortX = 150.0f;
  k.distortY = 200.0f;
  k.outputMode = OutputMode_Zylindrisch;
  return k;
}

class ProdCalibWindow : public calibration::test::CalibratorTest {
 protected:
  void SetUp() override {
    CalibratorTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    DllSetCalibrator(calibrator.Get());
    recorder = std::make_unique<veyra::test::PublishedRecorder>();
    texts = recorder->texts;
  }
  void TearDown() override {
    dialog.reset();
    recorder.reset();
    DllReleaseCalibrator();
    CalibratorTest::TearDown();
  }
  void open() {
    dialog = std::make_unique<CProdCalibDialog>(nullptr, nullptr);
    dialog->OnInitDialog();
    dialog->resize(1000, 700);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }
  CCalibrationTreeCtrl* tree() const { return dialog->tree(); }
  void click(QTreeWidgetItem* item) {
    ASSERT_TRUE(item);
    tree()->scrollToItem(item);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualItemRect(item).center());
  }
  void clickCalibration(const QString& customer, const QString& name) {
    click(tree()->calibrationItem(customer, name));
  }
  // The stored row of a calibration, every column but its key.
  QString row(const QString& customer, const QString& name) {
    return q(QStringLiteral("SELECT p.* FROM prod_processes p JOIN customers c ON c.customer_id = p.customer_id "
                            "WHERE c.customer_name = '%1' AND p.name = '%2'")
                 .arg(customer, name))
        .section(QLatin1Char('|'), 1);
  }
  QString count(const QString& sql) { return q(sql).trimmed(); }
  // Waits for the tree's queued end-of-edit rules.
  static void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  QLineEdit* labelEditor() const { return qobject_cast<QLineEdit*>(tree()->indexWidget(tree()->currentIndex())); }
  void rename(QTreeWidgetItem* item, const QString& text) {
    QLineEdit* editor = nullptr;
    for (int i = 0; i < 20 && !editor; ++i) {
      settle();
      editor = qobject_cast<QLineEdit*>(tree()->indexWidget(tree()->currentIndex()));
    }
    ASSERT_TRUE(editor) << "no label editor for " << item->text(0).toStdString();
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
  }

  std::unique_ptr<veyra::test::PublishedRecorder> recorder;
  ComPtr<veyra::test::RecordingTextManager> texts;
  std::unique_ptr<CProdCalibDialog> dialog;
};

}  // namespace veyra::prodcalib::test
