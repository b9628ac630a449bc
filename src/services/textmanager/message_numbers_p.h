#pragma once
// Single texts the text manager uses itself.
namespace veyra::textmanager {

constexpr int kTextErrorCaption = 63;
constexpr int kTextWarningCaption = 64;
constexpr int kTextInfoCaption = 65;
constexpr int kTextQuestionCaption = 66;
constexpr int kTextConfirmationCaption = 226;
constexpr int kTextShowAgain = 227;
constexpr int kTextCriticalExplanation = 396;
constexpr int kTextUnknownValue = 211;

}  // namespace veyra::textmanager
