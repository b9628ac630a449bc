#pragma once
// What the calibration pages share: the modified flag the dialog reads and clears, float
// fields made and read in one line, and a labelled row that shows and hides with its field.
#include <QFormLayout>
#include <QLabel>
#include <QWidget>

#include "ui/controls/unitproxy/float_field.h"

namespace veyra::prodcalib {

using controls::unitproxy::CFloatField;

class CCalibrationPage : public QWidget {
 public:
  using QWidget::QWidget;
  bool IsModified() const { return modified_; }
  void SetModified(bool on) { modified_ = on; }

 protected:
  // A float field with its bounds and decimals, in a row of form with its label.
  CFloatField* addFloat(QFormLayout* form, const QString& label, double min, double max, int decimals);
  // The field and its label shown or hidden together.
  static void showRow(QFormLayout* form, QWidget* field, bool shown);

 private:
  bool modified_ = false;
};

// The common file selection for opening one file; empty when cancelled. filter holds
// "description\npattern\n" pairs.
QString chooseFileToOpen(const QString& folder, const QString& extension, const QString& filter, const QString& title);

double valueOf(CFloatField* field);
void setValue(CFloatField* field, double v);
void setRange(CFloatField* field, double min, double max);

}  // namespace veyra::prodcalib
