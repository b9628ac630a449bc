/*
 * Builds the labelled float rows that the calibration pages are made of and opens the common file
 * selection for them. A page creates a field with addFloat, then fills, reads and re-ranges it
 * through the free functions at the end.
 */
#include "page_fields.h"

#include <algorithm>
#include "framework/interfaces/selection_dlg.h"
#include "framework/veyra_exception.h"
#include "platform/class_table.h"

namespace veyra::prodcalib {

CFloatField* CCalibrationPage::addFloat(QFormLayout* form, const QString& label, double min, double max, int decimals) {
  auto* field = new CFloatField(this);
  field->SetLabelLength(0);
  field->SetFractalDigits(short(decimals));
  setRange(field, min, max);
  field->setMinimumHeight(24);
  form->addRow(label, field);
  return field;
}

void CCalibrationPage::showRow(QFormLayout* form, QWidget* field, bool shown) {
  field->setVisible(shown);
  // The label is a widget of its own that Qt leaves visible when the field hides; a field that has
  // no label in this form gives null here.
  if (QWidget* label = form->labelForField(field)) label->setVisible(shown);
}

QString chooseFileToOpen(const QString& folder, const QString& extension, const QString& filter, const QString& title) {
  ComPtr<ISelectionDlg> dialog;
  const HRESULT hr = createInstance<ISelectionDlg>(CLSID_SelectionDlg, dialog.ReleaseAndGetAddressOf());
  if (FAILED(hr)) MakeException(hr, nullptr, VEYRA_SOURCE_FILE, __LINE__);
  // Decides the result: while it is 0 the answer is an empty string, whatever the dialog wrote to
  // file.
  long chosen = 0;
  QString file;
  _structImportParameters import{};
  _structExportParameters exportParameters{};
  VEYRA_CHECK(
      dialog->ShowFileSBEx(1, 0, folder, extension, filter, title, 0, &chosen, &file, &import, &exportParameters),
      dialog.Get());
  return chosen ? file : QString();
}

double valueOf(CFloatField* field) {
  double v = 0;
  field->GetValue(&v);
  return v;
}

void setValue(CFloatField* field, double v) { field->SetValue(v); }

void setRange(CFloatField* field, double min, double max) {
  // The maximum first when it rises above the old one, so that the field never holds min > max.
  field->SetMax(std::max(min, max));
  field->SetMin(min);
  field->SetMax(max);
}

}  // namespace veyra::prodcalib
