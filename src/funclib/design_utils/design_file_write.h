#pragma once
// Writing a new design file so that a failure never costs the file it replaces: the design is
// written into a side file beside the target, "<design>.import-<pid>-<n>.ziz" with its
// companions "<that>.tmp" and "<that>.tag", which takes the target's name only once the design
// is complete and saved. A killed writer leaves them behind; the process number in the name
// tells whose they are, and the user's record of the folders they were made in tells a start
// where to look.
#include <QString>
#include <functional>

struct IPattern;

// A new empty side file of this process beside target, its name free; empty when none can
// be created.
QString CreateImportSideFile(const QString& u_strTarget);

// Removes the side files and companions in folder of writers whose process no longer runs;
// those of running processes and every other file stay.
void RemoveStaleImportFiles(const QString& u_strFolder);

// Removes what writers that no longer run left in every folder side files were made in by
// this user (the record of CreateImportSideFile); a folder that then holds none leaves the record.
void RemoveRecordedStaleImportFiles();

// Makes the design file target with fill, which gets the design named and set to write into
// its side file and makes it (NewFile). A failure of fill or of the save leaves no new file
// and an existing target as it was; it is thrown on.
void WriteDesignFile(const QString& u_strTarget, const std::function<void(IPattern* design)>& u_Fill);
