#pragma once
// The text manager: numbered user messages in the user's language, confirmations with
// "do not ask again", critical errors, colour names and the language choice. Every
// message method returns when the message is closed; the answer is read with GetResult.
#include <QString>

#include "framework/interfaces/output_param_reg.h"
#include "framework/veyra_exception.h"
#include "platform/unknown.h"

class QWidget;

// Message box styles (button set | icon | default button) and results, with the values
// the callers store and compare.
constexpr unsigned int MB_OK = 0x0;
constexpr unsigned int MB_OKCANCEL = 0x1;
constexpr unsigned int MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned int MB_YESNOCANCEL = 0x3;
constexpr unsigned int MB_YESNO = 0x4;
constexpr unsigned int MB_RETRYCANCEL = 0x5;
constexpr unsigned int MB_TYPEMASK = 0xF;
constexpr unsigned int MB_ICONERROR = 0x10;
constexpr unsigned int MB_ICONQUESTION = 0x20;
constexpr unsigned int MB_ICONWARNING = 0x30;
constexpr unsigned int MB_ICONINFORMATION = 0x40;
constexpr unsigned int MB_ICONMASK = 0xF0;
constexpr unsigned int MB_DEFBUTTON1 = 0x000;
constexpr unsigned int MB_DEFBUTTON2 = 0x100;
constexpr unsigned int MB_DEFBUTTON3 = 0x200;
constexpr unsigned int MB_DEFMASK = 0xF00;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct ITextManager : IUnknown {
  VEYRA_INTERFACE(ITextManager, IUnknown, "{98C08A2A-DA6A-11D3-9507-00902788D7C1}")
  // Fetches the observer service for the object's observer forwarding.
  virtual HRESULT SetObserverMgr() = 0;
  // The result of the last message (IDOK, IDYES ...); -1 before any message.
  virtual HRESULT GetResult(int* Result) = 0;
  // Single text TxtNr (captions, labels, units, names).
  virtual HRESULT GetString(int TxtNr, QString* String) = 0;
  // The part of the confirmation text after its first "#"; empty without one.
  virtual HRESULT GetConfirmationTitle(int ConfirmationNr, QString* String) = 0;
  // The name of a colour given as 0x00BBGGRR.
  virtual HRESULT GetColorName(unsigned long u_RGBColor, QString* u_pbstrColorName) = 0;
  virtual HRESULT SetErrorDialog(int ErrorNumber) = 0;
  virtual HRESULT SetErrorDialogExt(const _QVComError& ErrorStruct) = 0;
  // A null u_bstrAddString adds nothing; an empty one adds an empty line.
  virtual HRESULT SetErrorDialogExtAddString(const _QVComError& u_QVComErrorStruct, const QString& u_bstrAddString) = 0;
  virtual HRESULT SetWarningDialog(int WarningNumber) = 0;
  virtual HRESULT SetInfoDialog(int InfoNumber) = 0;
  // ButtonMode is a button style such as MB_YESNO.
  virtual HRESULT SetQuestionDialog(int QuestionNumber, unsigned int ButtonMode) = 0;
  // The question text holds one "%s", filled with u_bstrLangIndependentString.
  virtual HRESULT SetQuestionDialogEx(int u_inQuestionNumber, const QString& u_bstrLangIndependentString,
                                      unsigned int u_uiType) = 0;
  virtual HRESULT SetCustomDialog(const QString& u_bstrTitleName, const QString& u_bstrInfo, unsigned int u_uiType) = 0;
  virtual HRESULT SetConfirmationDialog(int ConfirmationNumber) = 0;
  virtual HRESULT SetLanguage(unsigned short Lang, unsigned short SubLang) = 0;
  virtual HRESULT GetCurrentLanguage(unsigned short* pLang, unsigned short* pSubLang) = 0;
  virtual HRESULT GetNrOfAvailableLanguages(unsigned short* pNrOfLanguages) = 0;
  // Row NrOfLanguages of the language table; S_FALSE (outputs untouched) beyond it.
  virtual HRESULT GetAvailableLanguage(unsigned short NrOfLanguages, QString* String, unsigned short* pLang,
                                       unsigned short* pSubLang) = 0;
  virtual HRESULT SetConfirmationDialogEx(int ConfirmationNumber, const QString& u_bstrConfirmation) = 0;
  // The part of the confirmation text before its first "#"; empty without one.
  virtual HRESULT GetConfirmationText(int ConfirmationNr, QString* String) = 0;
  virtual HRESULT SetConfirmationDialogOnlyOK(int ConfirmationNumber) = 0;
  virtual HRESULT SetConfirmationDialogExOnlyOK(int ConfirmationNumber, const QString& u_bstrConfirmation) = 0;
  // Keeps a top-level window raised until RemoveMeFromTop (whose argument is not used).
  virtual HRESULT KeepMeOnTop(QWidget* u_pDlgWnd) = 0;
  virtual HRESULT RemoveMeFromTop(QWidget* u_pDlgWnd) = 0;

 protected:
  ~ITextManager() = default;
};

// Display names of the screening enumerations for scripts and dialogs.
struct ITextManagerVB : IUnknown {
  VEYRA_INTERFACE(ITextManagerVB, IUnknown, "{2A1F8BAA-2F9C-48DE-9E9B-6A0163673229}")
  virtual HRESULT GetRasterModeString(_ERasterMode u_eMode, QString* u_pbstrName) = 0;
  virtual HRESULT GetRasterCorrString(_ERasterCorr u_eMode, QString* u_pbstrName) = 0;
  virtual HRESULT GetScreenTypeString(_EScreenType u_eMode, QString* u_pbstrName) = 0;

 protected:
  ~ITextManagerVB() = default;
};

constexpr CLSID CLSID_TextManagerVB = GUID::parse("{1316BDB5-6509-40DC-821E-C74D0DBCD2C7}");
