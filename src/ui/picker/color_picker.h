#pragma once
// The process-wide colour picker (Dabblepot.ColorPicker.1): the application's current colour,
// the one pick target that exchanges colours with it, and the floating colour dialog. It
// lives on the user-interface thread; a call from another thread waits there for its turn
// (the interface handed out is the object itself), and events of other threads are queued
// to it. It observes the spectrophotometer while its dialog shows, and the design it is given
// with its colour information.
//
//   ComPtr<IColorPicker> p;
//   DllGetColorPicker(p.ReleaseAndGetAddressOf());
//   p->SetPickTarget(field);   // pulls the field's colour
//   p->ShowWindow(1);
#include <QPointer>

#include "colour_rules.h"
#include "framework/interfaces/color_picker.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"
#include "platform/com_ptr.h"

struct IColorInfo;
struct IPattern;
struct ISpectroPhotoMeter;

namespace veyra::picker {

class CVeyraColorDialog;

inline constexpr CLSID CLSID_ColorPicker = GUID::parse("{5118685F-307E-11D4-953E-00902788D7C1}");

class CColorPicker : public ComObject<CColorPicker, IColorPicker, CQVErrorImpl, CObserverImpl<CColorPicker>> {
 public:
  CColorPicker();
  ~CColorPicker() override;
  HRESULT finalConstruct();

  HRESULT SetColor(unsigned long u_ulColor) override;
  HRESULT GetColor(unsigned long* u_pulColor) override;
  HRESULT ShowWindow(char u_boShow) override;
  HRESULT SetPickTarget(IColorPickTarget* u_pPickTarget) override;
  HRESULT GetPickTarget(IColorPickTarget** u_ppPickTarget) override;
  HRESULT IsPickTarget(IColorPickTarget* u_pPickTarget, char* u_pboIsPickTarget) override;
  HRESULT ReleasePickTarget(IColorPickTarget* u_pPickTarget) override;
  HRESULT SetColorForPickTarget(unsigned long u_ulColor) override;
  HRESULT SetColorForPickTargetXYZ(float u_flX, float u_flY, float u_flZ, const QString& u_bstrColorName,
                                   const QString& u_bstrColorSetName, long u_lngProperties) override;
  HRESULT SetColorXYZ(float u_flX, float u_flY, float u_flZ, const QString& u_bstrColorName,
                      const QString& u_bstrColorSetName, long u_lngProperties) override;
  HRESULT GetColorXYZ(float* u_pflX, float* u_pflY, float* u_pflZ, QString* u_pbstrColorName,
                      QString* u_pbstrColorSetName, long* u_plngProperties) override;
  HRESULT SetColorXYZAndPickTarget(float u_flX, float u_flY, float u_flZ, const QString& u_bstrColorName,
                                   const QString& u_bstrColorSetName, long u_lngProperties) override;
  HRESULT IsWindowShown(char* u_pboIsShown) override;
  HRESULT AddToSPMObserver() override;
  HRESULT RemoveFromSPMObserver() override;
  HRESULT ReleaseAllInterfaces() override;
  HRESULT SetPattern(IPattern* u_pPattern) override;
  HRESULT IsOnline(char* u_pboIsOnline) override;
  // The dialog's widgets take their keys from Qt: nothing is consumed here.
  long PreTranslateMessage(QEvent* u_pMsg) override;

  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  CVeyraColorDialog* dialog() const { return dialog_; }

 private:
  template <class Body>
  HRESULT onUiThread(Body&& body);
  void showInDialog(bool passToPickTarget);
  void pullTargetColour();
  void clearNames();
  void fetchSpectro();
  void handleEvent(unsigned long source, _EObserverEvent event, const QByteArray& data);
  void dropPattern();
  IColorPicker* self() { return this; }

  Xyz xyz_{};
  QString name_, setName_;
  long properties_ = 0;
  ComPtr<IColorPickTarget> target_;
  QPointer<CVeyraColorDialog> dialog_;
  ComPtr<ISpectroPhotoMeter> spectro_;
  ComPtr<IPattern> pattern_;
  ComPtr<IColorInfo> colorInfo_;
};

}  // namespace veyra::picker
