/*
 * Gives each failure the library reports a distinct integer, which the archiver code passes along
 * when it throws. The constants are inline, so all source files that include them share one
 * definition, and errors.h makes the same namespace reachable under a second name.
 */
#pragma once
// Error numbers of the tag-file library.
namespace veyra::tagfile::err {
inline constexpr int InvalidTagVersion = 4130;
inline constexpr int TagNotFound = 4131;
inline constexpr int TagOtherVersion = 4132;
inline constexpr int TagVersionTooNew = 4133;
inline constexpr int OtherTagAtPosition = 4134;
inline constexpr int TagBeyondFile = 4135;
inline constexpr int OpenFailed = 4160;
inline constexpr int ReadFailed = 4161;
inline constexpr int SeekFailed = 4162;
inline constexpr int WriteFailed = 4163;
// CFileArchiver::Seek() raises this for a target past the length, unless the caller allows it.
inline constexpr int EndOfFile = 4164;
// Also raised when the folder of a file to be read is missing.
inline constexpr int FileNotFound = 4165;
inline constexpr int AlreadyOpen = 4166;
inline constexpr int LengthFailed = 4167;
inline constexpr int ValueOutOfField = 4168;
inline constexpr int CreatePathFailed = 4173;
inline constexpr int DeleteFailed = 4175;
inline constexpr int RenameFailed = 4176;
inline constexpr int RegistryLoadFailed = 4200;
inline constexpr int RegistrySaveFailed = 4201;
inline constexpr int UnknownArchiverType = 4220;
inline constexpr int XMLDocumentFailed = 5224;
inline constexpr int XMLBufferFailed = 5225;
inline constexpr int XMLRootFailed = 6028;
}  // namespace veyra::tagfile::err
