#pragma once
// Fakes of the process-wide services for tests: a settings store with the language, font
// and confirmation settings, a logger that keeps its lines and an observer service that
// keeps its events.
#include <QStringList>
#include <mutex>
#include <vector>

#include "framework/interfaces/logger.h"
#include "framework/interfaces/observer.h"
#include "platform/com_object.h"
#include "testsupport/settings_stubs.h"

namespace veyra::test {

class FakeGeneralSettings : public ComObject<FakeGeneralSettings, GeneralSettingsStub> {
 public:
  unsigned short lang = 9, subLang = 1;
  HRESULT languageResult = S_OK;
  QString fontName;
  int fontSize = 0;
  std::vector<char> confirmations = std::vector<char>(30, 1);

  HRESULT GetLanguage(unsigned short* l, unsigned short* s) override {
    *l = lang;
    *s = subLang;
    return languageResult;
  }
  HRESULT SetFontName(const QString& name) override {
    fontName = name;
    return S_OK;
  }
  HRESULT SetFontSize(int size) override {
    fontSize = size;
    return S_OK;
  }
  HRESULT GetConfiguration(unsigned int i, char* v) override {
    *v = i < confirmations.size() ? confirmations[i] : 0;
    return S_OK;
  }
  HRESULT SetConfiguration(unsigned int i, char v) override {
    if (i < confirmations.size()) confirmations[i] = v;
    return S_OK;
  }
};

class FakeLogger : public ComObject<FakeLogger, ILogger> {
 public:
  HRESULT WriteLog(int, const QString&, int, const QString& text) override {
    std::lock_guard g(lock_);
    lines_ << text;
    return S_OK;
  }
  HRESULT Open(const QString&) override { return S_OK; }
  HRESULT Close() override { return S_OK; }
  HRESULT GetLogFileName(QString*) override { return E_NOTIMPL; }
  QStringList lines() const {
    std::lock_guard g(lock_);
    return lines_;
  }

 private:
  mutable std::mutex lock_;
  QStringList lines_;
};

// Events may come from several threads at once, as to the real service; read them once
// the senders are done.
class FakeObserver : public ComObject<FakeObserver, IObserver> {
 public:
  std::vector<_EObserverEvent> events;
  std::vector<std::vector<unsigned char>> data;  // each event's payload
  HRESULT informResult = S_OK;
  HRESULT AddObserver(unsigned long, IObserverSink*) override { return S_OK; }
  HRESULT RemoveObserver(unsigned long, IObserverSink*) override { return S_OK; }
  HRESULT InformObservers(unsigned long, _EObserverEvent e, unsigned char* d, int size) override {
    std::lock_guard g(sent_);
    events.push_back(e);
    data.emplace_back(d, d + (d && size > 0 ? size : 0));
    return informResult;
  }
  HRESULT EnableObserver(unsigned long) override { return S_OK; }
  HRESULT DisableObserver(unsigned long) override { return S_OK; }
  HRESULT ActivateArming(unsigned long) override { return S_OK; }
  HRESULT Disarm(unsigned long, _EObserverEvent, char*, int) override { return S_OK; }
  HRESULT RemoveAllObservers(unsigned long) override { return S_OK; }
  HRESULT TryRemoveObserver(unsigned long, IObserverSink*) override { return S_OK; }
  HRESULT CopyObservers(unsigned long, unsigned long) override { return S_OK; }

 private:
  std::mutex sent_;
};

}  // namespace veyra::test
