#pragma once
// The output parameter component: the object through which the colour-information command (or
// a CAM front end) embeds the output parameter window. It owns the window from the first
// ShowWindow to ReleaseAllInterfaces, keeps the design, the screen and the callback for it, and
// carries an observer list of its own through which the window tells of the user's changes.
// The window belongs to the window that showed it last, and goes when that one goes.
#include <QPointer>

#include "framework/interfaces/output_param_plugin.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::outputparams {

class COutputParamDialog;

class CBrevannicDlg : public ComObject<CBrevannicDlg, IOutputParamPlugin, IBrevannicDlgDetails, CQVErrorImpl,
                                       CObserverImpl<CBrevannicDlg>> {
 public:
  CBrevannicDlg();
  ~CBrevannicDlg() override;

  HRESULT SetPattern(IPattern* u_pPattern) override;
  HRESULT SetScreenNr(short u_shScreenNr, _ETypeOfOutputDevice u_eDevice) override;
  HRESULT SetColorInfoModifierCB(IColorInfoModifierCB* u_pCallback) override;
  HRESULT ShowWindow(unsigned int u_uiMode, _EBrevannicUIMode u_eUIMode, QWidget* u_pParent, int u_inX,
                     int u_inY) override;
  HRESULT EnableControl(char u_boEnable) override;
  HRESULT ReleaseAllInterfaces() override;
  int PreTranslateMessage(void*) override { return 0; }
  // The display selection changed: the raster page refreshes the preview.
  HRESULT TransferDataToPattern() override;
  HRESULT SetRenderPipeline(IRenderPipeline* u_pPipeline) override;

  HRESULT SetCircumferenceAndLength(double u_dbCircumference, double u_dbLength) override;
  HRESULT SetOutputDetails(const _SimpleBrevannicStruct* u_pOutput, double u_dbX, double u_dbY, double u_dbRasterResX,
                           double u_dbRasterResY) override;
  HRESULT SetRasterDetails(const _SimpleRasterParameterStruct* u_pRaster) override;
  HRESULT GetOutputDetails(_SimpleBrevannicStruct* u_pOutput, double* u_pdbX, double* u_pdbY) override;
  HRESULT GetRasterDetails(_SimpleRasterParameterStruct* u_pRaster) override;
  HRESULT SetCalibrationDetails(const QString& u_bstrCustomer, const QString& u_bstrCalibration) override;
  HRESULT GetCalibrationDetails(QString* u_pbstrCustomer, QString* u_pbstrCalibration) override;
  HRESULT SetDeviceName(const QString& u_bstrDevice) override;
  HRESULT SetScreenType(const QString& u_bstrScreenType) override;
  HRESULT SetDeviceTab(_ETypeOfOutputDevice u_eDevice) override;
  HRESULT LoadDataFromProdCalib(const QString& u_bstrCustomer, const QString& u_bstrCalibration) override;
  HRESULT CheckDataFromProdCalib(const QString& u_bstrCustomer, const QString& u_bstrCalibration) override;
  HRESULT ShowModifiedDetails() override;
  HRESULT ShowWarnings() override;
  HRESULT ClearWarnings() override;
  HRESULT AddWarning(const QString& u_bstrLine) override;
  HRESULT RemoveLastWarning() override;
  HRESULT UpdateAvailableModes() override;
  HRESULT EnableSyncTimer(char u_boStart) override;

  HRESULT InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) override { return S_OK; }
  COutputParamDialog* dialog() const { return dialog_.data(); }

 private:
  void deleteDialog();

  QPointer<COutputParamDialog> dialog_;
  ComPtr<IPattern> design_;
  ComPtr<IRenderPipeline> pipeline_;
  ComPtr<IColorInfoModifierCB> callback_;
  short screen_ = -1;
  _EBrevannicUIMode mode_ = eColorinfoMode;
};

}  // namespace veyra::outputparams
