/*
 * Holds the text manager's language, its last message answer and its link to the observer service,
 * and serves texts from the message catalog. The constructor and SetLanguage both go through
 * applyLanguage, which switches the catalog first and then brings the stored font into line. The
 * settings store is looked up for each use, whereas the observer service is kept until
 * SetObserverMgr replaces it. Language and answer are atomics, and the observer pointer has its
 * own lock. Methods that can throw turn exceptions into result codes at the interface.
 */
#include "text_manager_object_p.h"

#include "color_name_p.h"
#include "confirmation_text_p.h"
#include "framework/out_param.h"
#include "keep_on_top_p.h"
#include "language_table_p.h"
#include "message_catalog.h"
#include "message_log_p.h"
#include "platform/class_table.h"
#include "services/service_registry/service_registry.h"

namespace veyra::textmanager {

namespace {
constexpr unsigned short kFallbackLanguage = 9, kFallbackSubLanguage = 1;
}  // namespace

// Looks for a store first to tell two cases apart: none published leads quietly to the fallback
// language, while a store that is there but fails also logs the fallback. Exceptions are swallowed
// in both cases, so the object is created either way.
CTextManager::CTextManager() {
  ComPtr<IGeneralSettings> published;
  DllGetVeyraRegistry(published.ReleaseAndGetAddressOf(), false);
  if (!published) {
    // A program without settings (the thumbnailer, a benchmark) speaks the default language:
    // no failure to tell.
    try {
      applyLanguage(kFallbackLanguage, kFallbackSubLanguage);
    } catch (...) {
      // The language is set; only its font has no store to go to.
    }
    return;
  }
  try {
    const ComPtr<IGeneralSettings> store = settings();
    unsigned short lang = 0, sub = 0;
    VEYRA_CHECK(store->GetLanguage(&lang, &sub), store.Get());
    applyLanguage(lang, sub);
  } catch (...) {
    logLanguageFallback();
    try {
      applyLanguage(kFallbackLanguage, kFallbackSubLanguage);
    } catch (...) {
      // Without a settings store the font stays unwritten; the language is set.
    }
  }
}

// The service may be null if it was never fetched, or if none was published at the last fetch.
CTextManager::~CTextManager() {
  if (observerService_) observerService_->RemoveAllObservers(observerId());
}

// Throws when no store is published. Since nothing is cached, a store published or withdrawn later
// is noticed at the next call.
ComPtr<IGeneralSettings> CTextManager::settings() {
  ComPtr<IGeneralSettings> store;
  DllGetVeyraRegistry(store.ReleaseAndGetAddressOf(), false);
  VEYRA_REQUIRE_IN(store);
  return store;
}

// The reference is copied under the lock, so the caller's service stays alive even if
// SetObserverMgr swaps it out meanwhile. Unlike GetObserver, this does not fetch a missing
// service.
ComPtr<IObserver> CTextManager::GetObserverRef() {
  const std::lock_guard hold(observerLock_);
  return observerService_;
}

// Fetches the service on first need. The returned pointer carries no reference of its own, so it
// is good only as long as the service is held elsewhere.
IObserver* CTextManager::GetObserver() {
  const std::lock_guard hold(observerLock_);
  if (!observerService_) observerService_ = fetchObserver();
  return observerService_.Get();
}

// Fetches before locking, so a failed fetch leaves the held service in place. With none published
// the held one is replaced by null, and forwarding stops.
HRESULT CTextManager::SetObserverMgr() {
  VEYRA_COM_TRY
  ComPtr<IObserver> fetched = fetchObserver();
  // Declared after fetched and so destroyed before it: the lock is already free when the old
  // service is released.
  const std::lock_guard hold(observerLock_);
  std::swap(observerService_, fetched);  // the one held before is let go outside the lock
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// One answer is kept for the whole object, so a message from another thread can replace it before
// it is read. It is -1 before the first answer.
HRESULT CTextManager::GetResult(int* Result) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(Result);
  *Result = lastResult_.load();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextManager::GetString(int TxtNr, QString* String) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(String);
  *String = GetSingleString(TxtNr);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextManager::GetConfirmationTitle(int ConfirmationNr, QString* String) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(String);
  *String = confirmationTitlePart(GetConfirmationString(ConfirmationNr));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextManager::GetConfirmationText(int ConfirmationNr, QString* String) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(String);
  *String = confirmationMessagePart(GetConfirmationString(ConfirmationNr));
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// Maps the colour to a text number and leaves the check of the output pointer to GetString.
HRESULT CTextManager::GetColorName(unsigned long u_RGBColor, QString* u_pbstrColorName) {
  return GetString(colorNameText(u_RGBColor), u_pbstrColorName);
}

void CTextManager::applyLanguage(unsigned short lang, unsigned short subLang) {
  // The message tables follow the language at once, whether or not the font is stored.
  setCatalogLanguage(lang);
  // Set before settings() can throw. When the store is missing, SetLanguage therefore returns a
  // failure although the new language is already in force.
  language_.store(lang);
  subLanguage_.store(subLang);
  const LanguageFont font = fontForLanguage(lang);
  const ComPtr<IGeneralSettings> store = settings();
  // Stored only when it changes: every process that starts the text manager (a converter a
  // printed page) rewrote the settings file and waited for the disk twice.
  QString name;
  int size = 0;
  // A failed read counts as a difference, so the font is then written anyway.
  if (FAILED(store->GetFontName(&name)) || name != font.name) VEYRA_CHECK(store->SetFontName(font.name), store.Get());
  if (FAILED(store->GetFontSize(&size)) || size != font.size) VEYRA_CHECK(store->SetFontSize(font.size), store.Get());
}

HRESULT CTextManager::SetLanguage(unsigned short Lang, unsigned short SubLang) {
  VEYRA_COM_TRY
  applyLanguage(Lang, SubLang);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextManager::GetCurrentLanguage(unsigned short* pLang, unsigned short* pSubLang) {
  VEYRA_COM_TRY
  VEYRA_REQUIRE_OUT(pLang);
  VEYRA_REQUIRE_OUT(pSubLang);
  *pLang = language_.load();
  *pSubLang = subLanguage_.load();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextManager::GetNrOfAvailableLanguages(unsigned short* pNrOfLanguages) {
  return putOut(*this, pNrOfLanguages, kLanguageCount);
}

// The position is tested before the pointers, so one past the end gives S_FALSE even with null
// outputs, and a caller can count up until it appears. The name comes from the catalog in the
// language now set.
HRESULT CTextManager::GetAvailableLanguage(unsigned short NrOfLanguages, QString* String, unsigned short* pLang,
                                           unsigned short* pSubLang) {
  VEYRA_COM_TRY
  if (NrOfLanguages >= kLanguageCount) return S_FALSE;
  VEYRA_REQUIRE_OUT(String);
  VEYRA_REQUIRE_OUT(pLang);
  VEYRA_REQUIRE_OUT(pSubLang);
  const LanguageRow& row = kLanguages[NrOfLanguages];
  *String = GetSingleString(row.nameText);
  *pLang = row.language;
  *pSubLang = row.subLanguage;
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextManager::KeepMeOnTop(QWidget* u_pDlgWnd) {
  VEYRA_COM_TRY
  keepOnTop(u_pDlgWnd);
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

// The window passed in is ignored; the call ends whatever keepOnTop last set up.
HRESULT CTextManager::RemoveMeFromTop(QWidget*) {
  VEYRA_COM_TRY
  stopKeepingOnTop();
  return S_OK;
  VEYRA_COM_CATCH(*this)
}

HRESULT CTextManager::InformedAction(unsigned long, _EObserverEvent, unsigned char*, int) { return S_OK; }

}  // namespace veyra::textmanager

namespace {
using veyra::textmanager::CTextManager;
}
VEYRA_REGISTER_CLASS(CTextManager, "{98C08A2B-DA6A-11D3-9507-00902788D7C1}", "Lexivar.TextManager.1",
                     "Lexivar.TextManager", "")
