#pragma once
// Settings for the 3.00 copy of a design: whether a save makes one, its folder, whether the
// current file goes after it, and the monitor profile; every other settings interface
// (memory, output parameters...) comes from the real store.
#include "framework/interfaces/general_settings.h"
#include "platform/com_object.h"
#include "testsupport/settings_stubs.h"

namespace veyra::test {

class CFake3_00Settings : public ComObject<CFake3_00Settings, GeneralSettingsStub> {
 public:
  char copy = 0, deleteCurrent = 0;
  QString dir, monitorProfile = QStringLiteral("/usr/share/color/icc/colord/sRGB.icc");
  HRESULT Get3_00Flag(char* v) override { return *v = copy, S_OK; }
  HRESULT Get_3_00_Dir(QString* v) override { return *v = dir, S_OK; }
  HRESULT GetDelete_3_50_File(char* v) override { return *v = deleteCurrent, S_OK; }
  HRESULT GetMonitorProfileString(QString* v) override { return *v = monitorProfile, S_OK; }
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (real && riid != iid_of<IGeneralSettings>() && riid != iid_of<IUnknown>())
      return real->QueryInterface(riid, ppv);
    return ComObject::QueryInterface(riid, ppv);
  }
  ComPtr<IGeneralSettings> real;
};

}  // namespace veyra::test
