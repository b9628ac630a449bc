#pragma once
// A text manager that writes down every message asked of it and answers questions with a
// preset result; published in place of the real one while a test runs.
#include <QString>
#include <vector>

#include "platform/com_object.h"
#include "services/presker/service_registry.h"
#include "testsupport/text_manager_stub.h"

namespace veyra::test {

class RecordingTextManager : public ComObject<RecordingTextManager, TextManagerStub> {
 public:
  struct Message {
    QString kind;  // "confirmation" (OK only) or "question"
    int number;
    unsigned int buttons;
    bool operator==(const Message&) const = default;
  };
  std::vector<Message> messages;
  int answer = IDOK;  // what GetResult gives after a question

  HRESULT SetConfirmationDialogOnlyOK(int n) override { return note(QStringLiteral("confirmation"), n, MB_OK); }
  HRESULT SetQuestionDialog(int n, unsigned int buttons) override {
    return note(QStringLiteral("question"), n, buttons);
  }
  HRESULT GetResult(int* r) override { return *r = result_, S_OK; }

 private:
  HRESULT note(const QString& kind, int n, unsigned int buttons) {
    messages.push_back({kind, n, buttons});
    result_ = kind == QStringLiteral("question") ? answer : IDOK;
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
