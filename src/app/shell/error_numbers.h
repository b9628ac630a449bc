#pragma once
// Error numbers of the design documents, the import road and the background jobs.
namespace veyra::app::err {
inline constexpr int NoImportFilter = 4169;           // no import filter reads the file's kind
inline constexpr int CompressedDesignDamaged = 5010;  // a ".lyc" archive that holds no whole design
inline constexpr int JobAborted = 5120;               // a signal ended the running job
inline constexpr int ImportCommandMissing = 5121;     // no import command is installed
inline constexpr int JobPlugInMissing = 5122;         // the module of a background job is not installed
inline constexpr int JobFailed = 5123;                // a job failed without an error record of its own
inline constexpr int JobNotStarted = 5124;            // the command manager started no job
inline constexpr int NoJobResult = 5125;              // the rasteriser named no output file
inline constexpr int FileMissing = 5126;              // a file to read does not exist
inline constexpr int FileIsFolder = 5127;             // a file to read is a folder
inline constexpr int FileUnreadable = 5128;           // a file to read may not be read
inline constexpr int FolderNotWritable = 5129;        // no new file may be made in the folder
inline constexpr int CombinedSizeMismatch = 5140;     // a file to combine has another size than the first
inline constexpr int FileNotCombinable = 5141;        // a file's kind or colours cannot be combined
}  // namespace veyra::app::err
