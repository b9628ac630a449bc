/*
 * Fails each ITextManager call listed here with the same error code and touches no argument, so a
 * caller's output variables keep whatever they held before. The methods share no state and never
 * call one another, so overriding one in a fake changes the answer of that one alone. Parameter
 * names are kept in the signatures, and the diagnostic push and pop confine the silenced
 * unused-parameter warning to this header.
 */
#pragma once
// A text manager answering E_NOTIMPL everywhere, for fakes that override only what a test
// needs. Mirrors framework/interfaces/text_manager.h.
#include "framework/interfaces/text_manager.h"
#include "platform/com_object.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace veyra::test {

// Has no reference counting of its own; a fake gets that by deriving from ComObject with this stub
// as its base. The override on each method makes a changed signature in the interface a compile
// error here.
class TextManagerStub : public ITextManager {
 public:
  using com_interfaces = veyra::Interfaces<ITextManager>;
  HRESULT SetObserverMgr() override { return E_NOTIMPL; }
  // Overriding a dialog call alone leaves this one failing, because the stub stores no result that
  // would link the two.
  HRESULT GetResult(int* Result) override { return E_NOTIMPL; }
  // The string is not cleared on failure, so a caller that ignores the result goes on with its old
  // text.
  HRESULT GetString(int TxtNr, QString* String) override { return E_NOTIMPL; }
  HRESULT GetConfirmationTitle(int ConfirmationNr, QString* String) override { return E_NOTIMPL; }
  HRESULT GetColorName(unsigned long u_RGBColor, QString* u_pbstrColorName) override { return E_NOTIMPL; }
  HRESULT SetErrorDialog(int ErrorNumber) override { return E_NOTIMPL; }
  HRESULT SetErrorDialogExt(const _QVComError& ErrorStruct) override { return E_NOTIMPL; }
  HRESULT SetErrorDialogExtAddString(const _QVComError& u_QVComErrorStruct, const QString& u_bstrAddString) override {
    return E_NOTIMPL;
  }
  HRESULT SetWarningDialog(int WarningNumber) override { return E_NOTIMPL; }
  HRESULT SetInfoDialog(int InfoNumber) override { return E_NOTIMPL; }
  // Returns at once without opening a window, so a test never waits for a user here.
  HRESULT SetQuestionDialog(int QuestionNumber, unsigned int ButtonMode) override { return E_NOTIMPL; }
  HRESULT SetQuestionDialogEx(int u_inQuestionNumber, const QString& u_bstrLangIndependentString,
                              unsigned int u_uiType) override {
    return E_NOTIMPL;
  }
  HRESULT SetCustomDialog(const QString& u_bstrTitleName, const QString& u_bstrInfo, unsigned int u_uiType) override {
    return E_NOTIMPL;
  }
  HRESULT SetConfirmationDialog(int ConfirmationNumber) override { return E_NOTIMPL; }
  HRESULT SetLanguage(unsigned short Lang, unsigned short SubLang) override { return E_NOTIMPL; }
  HRESULT GetCurrentLanguage(unsigned short* pLang, unsigned short* pSubLang) override { return E_NOTIMPL; }
  HRESULT GetNrOfAvailableLanguages(unsigned short* pNrOfLanguages) override { return E_NOTIMPL; }
  HRESULT GetAvailableLanguage(unsigned short NrOfLanguages, QString* String, unsigned short* pLang,
                               unsigned short* pSubLang) override {
    return E_NOTIMPL;
  }
  HRESULT SetConfirmationDialogEx(int ConfirmationNumber, const QString& u_bstrConfirmation) override {
    return E_NOTIMPL;
  }
  HRESULT GetConfirmationText(int ConfirmationNr, QString* String) override { return E_NOTIMPL; }
  HRESULT SetConfirmationDialogOnlyOK(int ConfirmationNumber) override { return E_NOTIMPL; }
  HRESULT SetConfirmationDialogExOnlyOK(int ConfirmationNumber, const QString& u_bstrConfirmation) override {
    return E_NOTIMPL;
  }
  HRESULT KeepMeOnTop(QWidget* u_pDlgWnd) override { return E_NOTIMPL; }
  HRESULT RemoveMeFromTop(QWidget* u_pDlgWnd) override { return E_NOTIMPL; }
};

}  // namespace veyra::test

#pragma GCC diagnostic pop
