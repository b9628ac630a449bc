#pragma once
// The system's own text manager, published for a test and answering unattended: every
// message it is asked for is logged with its number and its text from the message tables,
// so a number the tables lack shows as its placeholder "[n]".
#include <QRegularExpression>
#include <QStringList>
#include <vector>

#include "framework/interfaces/text_manager.h"
#include "platform/class_table.h"
#include "platform/log_hook.h"
#include "services/service_registry/service_registry.h"
#include "services/textmanager/unattended.h"
#include "testsupport/service_fakes.h"

namespace motivo_test {

class RealTexts {
 public:
  struct Shown {
    QString kind;  // "Confirmation" or "Question"
    int number;
    QString text;
  };

  RealTexts() {
    previousLog_ = veyra::setPlatformLogHandler(
        [this](veyra::LogLevel, const char*, int, const QString& line) { lines_ << line; });
    veyra::textmanager::setBackgroundJobModeQuery([] { return true; });
    DllGetVeyraRegistry(previousSettings_.ReleaseAndGetAddressOf(), false);
    DllSetVeyraRegistry(settings_.Get());
    DllGetLexivar(previousTexts_.ReleaseAndGetAddressOf(), false);
    EXPECT_EQ(createInstance<ITextManager>(CLSID_TextManager, texts_.ReleaseAndGetAddressOf()), S_OK);
    DllSetLexivar(texts_.Get());
  }
  ~RealTexts() {
    DllReleaseLexivar();
    if (previousTexts_) DllSetLexivar(previousTexts_.Get());
    DllReleaseVeyraRegistry();
    if (previousSettings_) DllSetVeyraRegistry(previousSettings_.Get());
    veyra::textmanager::setBackgroundJobModeQuery(nullptr);
    veyra::setPlatformLogHandler(previousLog_);
  }
  RealTexts(const RealTexts&) = delete;
  RealTexts& operator=(const RealTexts&) = delete;

  // The messages shown so far, in order.
  std::vector<Shown> shown() const {
    static const QRegularExpression line(
        QStringLiteral("^(Confirmation|Question): [^,]*, \\w+: (.*) \\(Number:(\\d+)\\)$"));
    std::vector<Shown> out;
    for (const QString& l : lines_) {
      const QRegularExpressionMatch m = line.match(l);
      if (m.hasMatch()) out.push_back({m.captured(1), m.captured(3).toInt(), m.captured(2)});
    }
    return out;
  }

 private:
  ComPtr<veyra::test::FakeGeneralSettings> settings_ = makeComObject<veyra::test::FakeGeneralSettings>();
  ComPtr<IGeneralSettings> previousSettings_;
  ComPtr<ITextManager> texts_, previousTexts_;
  veyra::PlatformLogHandler previousLog_;
  QStringList lines_;
};

}  // namespace motivo_test
