/*
 * Each dialog call returns at once with E_NOTIMPL, so no window opens and no result pointer is
 * written. Code under test that reaches a dialog its fake did not override therefore gets a
 * failure to handle instead of a wait for user input.
 */
#pragma once
// ISelectionDlg answering E_NOTIMPL everywhere, for fakes of the selection dialogs that override
// only the dialog a test drives. Mirrors framework/interfaces/selection_dlg.h.
#include <cstdint>

#include "framework/interfaces/selection_dlg.h"
#include "platform/com_object.h"

namespace veyra::test {

// The alias names ISelectionDlg as the interface implemented here, because a fake lists this class
// as its base and not the interface.
class SelectionDlgStub : public ISelectionDlg {
 public:
  using com_interfaces = veyra::Interfaces<ISelectionDlg>;
  HRESULT ShowFileSB(long, long, long*, QString*, _structImportParameters*, _structExportParameters*) override {
    return E_NOTIMPL;
  }
  HRESULT ShowMultiFileSB(long, long, long*, QString*, unsigned int*, _structImportParameters*,
                          _structExportParameters*) override {
    return E_NOTIMPL;
  }
  HRESULT ShowMultiFileSBWithParent(QWidget*, long, long, long*, QString*, unsigned int*, _structImportParameters*,
                                    _structExportParameters*) override {
    return E_NOTIMPL;
  }
  HRESULT ShowFileSBEx(long, long, const QString&, const QString&, const QString&, const QString&, unsigned long, long*,
                       QString*, _structImportParameters*, _structExportParameters*) override {
    return E_NOTIMPL;
  }
  HRESULT ShowFolderSB(QString*, long*) override { return E_NOTIMPL; }
  HRESULT ShowFolderSBEx(const QString&, const QString&, unsigned long, QString*, long*) override { return E_NOTIMPL; }
  // Code that stops when this call fails does not get as far as showing a dialog, so its fake has
  // to override this as well.
  HRESULT SetRequirements(char, unsigned int, std::uint64_t) override { return E_NOTIMPL; }
  HRESULT ShowCAMFileSB(long*, QString*, unsigned int*, _structImportParameters*) override { return E_NOTIMPL; }
  HRESULT ShowSimpleFileSB(long, QString*, QString*, QString*, QString*, unsigned long, QWidget*, long*) override {
    return E_NOTIMPL;
  }
};

}  // namespace veyra::test
