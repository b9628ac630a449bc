/*
 * Drives the calibration window without a user, by answering its modal dialogs and file choices
 * from queues. SetUp puts the calibrator, the message recorder and both hooks in place. A test
 * then queues its answers, opens the window, works its controls or calls its handlers, and
 * compares the database rows and recorded messages. Answers must be queued before the call that
 * needs them, because dialogs are answered while that call runs. TearDown removes the hooks before
 * it destroys the window and the recorder.
 */
#pragma once
// The flexo calibration window offscreen on a calibration database of its own (SQLite, or the
// server of a server run), with a recording text manager, the dialogs answered by the test's
// steps in order and the file selection answered by the test.
#include <QTest>
#include <QTreeWidget>
#include <deque>
#include <functional>
#include <memory>

#include "plugins/flexocalib/curve_dialogs.h"
#include "plugins/flexocalib/flexo_window.h"
#include "plugins/flexocalib/modal_steps.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/flexo_fixture.h"
#include "testsupport/recording_text_manager.h"
#include "ui/controls/unitproxy/float_field.h"
#include "ui/widgets/extended_combo_box.h"
#include "ui/widgets/veyra_edit.h"

namespace veyra::flexocalib::test {

inline const QString kPet = QStringLiteral("PET 114");
inline const QString kNylo = QStringLiteral("Nyloflex");

class FlexoWindow : public calibration::test::FlexoTest {
 protected:
  void SetUp() override {
    FlexoTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the calibrator is used.
    if (IsSkipped() || HasFatalFailure()) return;
    DllSetCalibrator(calibrator.Get());
    recorder = std::make_unique<veyra::test::PublishedRecorder>();
    texts = recorder->texts;
    setDialogRunner([this](QDialog& d) {
      if (steps.empty()) {
        ADD_FAILURE() << "an unexpected dialog: " << d.windowTitle().toStdString();
        return int(QDialog::Rejected);
      }
      // The step is copied and taken off the queue before it runs, so a dialog opened from inside
      // it would get the next answer.
      const auto step = steps.front();
      steps.pop_front();
      return step(d);
    });
    setFileChooser([this](const FileChoice& c) {
      choices.push_back(c);
      // With no file queued the chooser returns a null string, as Qt's own file dialogs do on
      // Cancel. The request is recorded either way.
      if (files.empty()) return QString();
      const QString f = files.front();
      files.pop_front();
      return f;
    });
  }
  void TearDown() override {
    setDialogRunner({});
    setFileChooser({});
    window.reset();
    recorder.reset();
    DllReleaseCalibrator();
    FlexoTest::TearDown();
  }
  void open() {
    window = std::make_unique<CPlintorDialog>(nullptr);
    window->OnInitDialog();
    window->resize(1100, 760);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  // The handler is called by hand after the selection is set. A name missing from the list gives
  // -1 from findText, and the assert then stops before the handler runs.
  void choose(const QString& material) {
    widgets::CExtendedComboBox* box = window->materialBox();
    box->SetCurSel(box->findText(material));
    ASSERT_EQ(box->currentText(), material);
    window->MaterialSelectionChange();
  }
  // The next dialog gets the step's answers: a material dialog, a parameter dialog …
  template <class Dialog>
  void then(std::function<bool(Dialog&)> fill) {
    steps.push_back([fill](QDialog& d) {
      auto* dialog = dynamic_cast<Dialog*>(&d);
      if (!dialog) {
        ADD_FAILURE() << "another dialog than expected: " << d.windowTitle().toStdString();
        return int(QDialog::Rejected);
      }
      // A fill that returns false plays the user pressing Cancel.
      if (!fill(*dialog)) {
        dialog->reject();
        return int(QDialog::Rejected);
      }
      dialog->accept();
      // The result is read back instead of assumed, because accept() is virtual and a dialog may
      // refuse its input. The cast reaches QDialog's own result even if the dialog class hides it.
      return static_cast<QDialog*>(dialog)->QDialog::result();
    });
  }
  void thenMaterial(const QString& name, double depth = 750, double thickness = 1.5) {
    then<CMaterialPropertiesDlg>([=](CMaterialPropertiesDlg& d) {
      d.nameEdit()->setText(name);
      d.depthField()->SetValue(depth);
      d.thicknessField()->SetValue(thickness);
      return true;
    });
  }
  // Speed comes first here, but the curve list shows the circumference first: 12, 700, 60 is
  // listed as 700.00/12.00/60.00.
  void thenParameters(double speed, double circumference, double resolution) {
    then<CEnterCurveNameDlg>([=](CEnterCurveNameDlg& d) {
      d.fields().show({speed, circumference, resolution});
      return true;
    });
  }
  // The material tables, for "nothing changed".
  QString rows() {
    // The fixed order lets two snapshots be compared as plain text.
    return q(QStringLiteral("SELECT * FROM material_list ORDER BY material_id")) +
           q(QStringLiteral("SELECT * FROM material_speed_list ORDER BY material_curve_id")) +
           q(QStringLiteral("SELECT * FROM material_graph_values ORDER BY material_curve_id")) +
           q(QStringLiteral("SELECT * FROM material_sample_distribution ORDER BY material_curve_id, \"key\""));
  }
  QString count(const QString& sql) { return q(sql).trimmed(); }
  std::vector<QString> listed() const {
    std::vector<QString> out;
    QTreeWidget* list = window->curveList();
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
      const QTreeWidgetItem* item = list->topLevelItem(r);
      out.push_back(item->text(0) + QLatin1Char('/') + item->text(1) + QLatin1Char('/') + item->text(2));
    }
    return out;
  }
  void clickRow(int row) {
    QTreeWidget* list = window->curveList();
    QTreeWidgetItem* item = list->topLevelItem(row);
    ASSERT_TRUE(item);
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  }
  static void typeInto(CVeyraEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Return commits the text. Tests that need an edit still pending send the keys themselves.
    QTest::keyClick(edit, Qt::Key_Return);
  }
  std::vector<int> numbers(const char* kind) const { return texts->numbers(QString::fromLatin1(kind)); }
  std::vector<QString> customTexts() const {
    std::vector<QString> out;
    for (const auto& m : texts->messages)
      if (m.kind == QStringLiteral("custom")) out.push_back(m.text);
    return out;
  }

  std::unique_ptr<veyra::test::PublishedRecorder> recorder;
  ComPtr<veyra::test::RecordingTextManager> texts;
  std::unique_ptr<CPlintorDialog> window;
  std::deque<std::function<int(QDialog&)>> steps;
  std::deque<QString> files;
  std::vector<FileChoice> choices;
};

// A rising curve of 4096 values up to top.
inline std::vector<unsigned short> rising(int top, int offset = 0) {
  std::vector<unsigned short> v(4096);
  // Integer division rounds down: with top 750, index 2000 gives 1500000 / 4095 = 366 and index
  // 4095 gives 750. An offset lifts the start and min caps the end, so rising(700, 3) runs from 3
  // to 700.
  for (int i = 0; i < 4096; ++i) v[size_t(i)] = static_cast<unsigned short>(std::min(top, offset + i * top / 4095));
  return v;
}

}  // namespace veyra::flexocalib::test
