#pragma once
// The text manager object: numbered messages of every kind, the language, colour names.
#include <atomic>
#include <mutex>

#include "framework/interfaces/general_settings.h"
#include "framework/interfaces/text_manager.h"
#include "framework/observer_impl.h"
#include "framework/qv_error.h"
#include "platform/com_object.h"

namespace veyra::textmanager {

class CTextManager : public ComObject<CTextManager, ITextManager, CQVErrorImpl, CObserverImpl<CTextManager>> {
 public:
  // Applies the user's language from the settings store; without one, English (U.S.).
  CTextManager();
  // Removes every observer registered on the text manager.
  ~CTextManager() override;

  HRESULT SetObserverMgr() override;
  HRESULT GetResult(int* Result) override;
  HRESULT GetString(int TxtNr, QString* String) override;
  HRESULT GetConfirmationTitle(int ConfirmationNr, QString* String) override;
  HRESULT GetColorName(unsigned long u_RGBColor, QString* u_pbstrColorName) override;
  HRESULT SetErrorDialog(int ErrorNumber) override;
  HRESULT SetErrorDialogExt(const _QVComError& ErrorStruct) override;
  HRESULT SetErrorDialogExtAddString(const _QVComError& u_QVComErrorStruct, const QString& u_bstrAddString) override;
  HRESULT SetWarningDialog(int WarningNumber) override;
  HRESULT SetInfoDialog(int InfoNumber) override;
  HRESULT SetQuestionDialog(int QuestionNumber, unsigned int ButtonMode) override;
  HRESULT SetQuestionDialogEx(int u_inQuestionNumber, const QString& u_bstrLangIndependentString,
                              unsigned int u_uiType) override;
  HRESULT SetCustomDialog(const QString& u_bstrTitleName, const QString& u_bstrInfo, unsigned int u_uiType) override;
  HRESULT SetConfirmationDialog(int ConfirmationNumber) override;
  HRESULT SetLanguage(unsigned short Lang, unsigned short SubLang) override;
  HRESULT GetCurrentLanguage(unsigned short* pLang, unsigned short* pSubLang) override;
  HRESULT GetNrOfAvailableLanguages(unsigned short* pNrOfLanguages) override;
  HRESULT GetAvailableLanguage(unsigned short NrOfLanguages, QString* String, unsigned short* pLang,
                               unsigned short* pSubLang) override;
  HRESULT SetConfirmationDialogEx(int ConfirmationNumber, const QString& u_bstrConfirmation) override;
  HRESULT GetConfirmationText(int ConfirmationNr, QString* String) override;
  HRESULT SetConfirmationDialogOnlyOK(int ConfirmationNumber) override;
  HRESULT SetConfirmationDialogExOnlyOK(int ConfirmationNumber, const QString& u_bstrConfirmation) override;
  HRESULT KeepMeOnTop(QWidget* u_pDlgWnd) override;
  HRESULT RemoveMeFromTop(QWidget* u_pDlgWnd) override;

  // Every event is ignored.
  HRESULT InformedAction(unsigned long u_ulInfoSource, _EObserverEvent u_eReason, unsigned char* u_pvData,
                         int u_inDataSize) override;

  // The observer service as SetObserverMgr last fetched it, so that a service published
  // anew replaces the one held (the forwarding would otherwise keep the first for good).
  ComPtr<IObserver> GetObserverRef() override;
  IObserver* GetObserver() override;

 private:
  static ComPtr<IGeneralSettings> settings();
  // Throws CVeyraException when the settings store is missing or fails.
  void applyLanguage(unsigned short lang, unsigned short subLang);

  // An error message: logged before anything else, then shown or answered unattended.
  void showError(int number, const QString& text);
  // A standard message box; unattended it answers unattendedResult instead.
  void showBox(const QString& caption, const QString& text, unsigned int style);
  void confirm(int number, const QString& text, bool okOnly);

  std::mutex observerLock_;
  ComPtr<IObserver> observerService_;
  std::atomic<int> lastResult_{-1};
  std::atomic<unsigned short> language_{0};
  std::atomic<unsigned short> subLanguage_{0};
};

}  // namespace veyra::textmanager
