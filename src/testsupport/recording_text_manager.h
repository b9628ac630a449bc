#pragma once
// A text manager that writes down every message asked of it and answers questions with a
// preset result; published in place of the real one while a test runs.
#include <QString>
#include <deque>
#include <map>
#include <vector>

#include "platform/com_object.h"
#include "services/service_registry/service_registry.h"
#include "testsupport/text_manager_stub.h"

namespace veyra::test {

class RecordingTextManager : public ComObject<RecordingTextManager, TextManagerStub> {
 public:
  struct Message {
    QString kind;  // "confirmation" (OK only), "question", "warning", "error", "info" or "custom"
    int number;
    unsigned int buttons;
    QString text = {};  // the text put into a question, or a custom message's text
    bool operator==(const Message&) const = default;
  };
  std::vector<Message> messages;
  int answer = IDOK;               // what GetResult gives after a question
  std::deque<int> answers;         // taken first, one per question, before `answer`
  std::map<int, QString> strings;  // texts GetString gives instead of "[number]"

  HRESULT SetConfirmationDialogOnlyOK(int n) override { return note(QStringLiteral("confirmation"), n, MB_OK); }
  // Answered as a question is: 1 confirmed, 2 cancelled.
  HRESULT SetConfirmationDialog(int n) override { return note(QStringLiteral("confirmation"), n, MB_OKCANCEL); }
  HRESULT SetQuestionDialog(int n, unsigned int buttons) override {
    return note(QStringLiteral("question"), n, buttons);
  }
  HRESULT SetQuestionDialogEx(int n, const QString& text, unsigned int buttons) override {
    return note(QStringLiteral("question"), n, buttons, text);
  }
  HRESULT SetCustomDialog(const QString&, const QString& text, unsigned int type) override {
    return note(QStringLiteral("custom"), 0, type, text);
  }
  HRESULT SetWarningDialog(int n) override { return note(QStringLiteral("warning"), n, MB_OK); }
  HRESULT SetInfoDialog(int n) override { return note(QStringLiteral("info"), n, MB_OK); }
  HRESULT SetErrorDialog(int n) override { return note(QStringLiteral("error"), n, MB_OK); }
  HRESULT SetErrorDialogExt(const _QVComError& e) override {
    return note(QStringLiteral("error"), e.inErrNumber, MB_OK, e.bstrLangIndependant);
  }
  // A text set in `strings`, else its number in brackets.
  HRESULT GetString(int n, QString* s) override {
    const auto it = strings.find(n);
    return *s = it != strings.end() ? it->second : QStringLiteral("[%1]").arg(n), S_OK;
  }
  HRESULT GetResult(int* r) override { return *r = result_, S_OK; }
  // The numbers of the messages of one kind, in order.
  std::vector<int> numbers(const QString& kind) const {
    std::vector<int> out;
    for (const Message& m : messages)
      if (m.kind == kind) out.push_back(m.number);
    return out;
  }

 private:
  HRESULT note(const QString& kind, int n, unsigned int buttons, const QString& text = {}) {
    messages.push_back({kind, n, buttons, text});
    const bool asks = kind == QStringLiteral("question") || kind == QStringLiteral("custom") ||
                      (kind == QStringLiteral("confirmation") && buttons == MB_OKCANCEL);
    if (asks && !answers.empty()) {
      result_ = answers.front();
      answers.pop_front();
    } else {
      result_ = asks ? answer : IDOK;
    }
    return S_OK;
  }
  int result_ = -1;
};

// Publishes a recording text manager for the life of the object and puts the previous one
// (if any) back afterwards.
class PublishedRecorder {
 public:
  PublishedRecorder() {
    DllGetLexivar(previous_.ReleaseAndGetAddressOf(), false);
    DllSetLexivar(texts.Get());
  }
  ~PublishedRecorder() {
    DllReleaseLexivar();
    if (previous_) DllSetLexivar(previous_.Get());
  }
  PublishedRecorder(const PublishedRecorder&) = delete;
  PublishedRecorder& operator=(const PublishedRecorder&) = delete;

  ComPtr<RecordingTextManager> texts{new RecordingTextManager};

 private:
  ComPtr<ITextManager> previous_;
};

}  // namespace veyra::test
