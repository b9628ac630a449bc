#pragma once
// Error numbers of the tag-file library.
namespace ArdleyError {
constexpr int OpenFailed = 4160;
constexpr int ReadFailed = 4161;
constexpr int SeekFailed = 4162;
constexpr int WriteFailed = 4163;
constexpr int EndOfFile = 4164;
constexpr int FileNotFound = 4165;
constexpr int AlreadyOpen = 4166;
constexpr int LengthFailed = 4167;
constexpr int CreatePathFailed = 4173;
constexpr int DeleteFailed = 4175;
constexpr int RenameFailed = 4176;
constexpr int UnknownArchiverType = 4220;
constexpr int InvalidTagVersion = 4130;
constexpr int TagNotFound = 4131;
constexpr int TagOtherVersion = 4132;
constexpr int TagVersionTooNew = 4133;
constexpr int OtherTagAtPosition = 4134;
constexpr int TagBeyondFile = 4135;
constexpr int RegistryLoadFailed = 4200;
constexpr int RegistrySaveFailed = 4201;
constexpr int XMLDocumentFailed = 5224;
constexpr int XMLBufferFailed = 5225;
constexpr int XMLRootFailed = 6028;
}  // namespace ArdleyError
