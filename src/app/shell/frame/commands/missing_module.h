#pragma once
// The words for an entry or a start whose module is not loaded: which module it is (its
// number, its role and the plug-in that holds it), so that a greyed entry and a refused start
// tell what is missing instead of only being grey or failing with an index error.
#include <QString>

namespace veyra::shell {

// "the print-job module 4141 (plug-in sorlett)"; a module the frame does not know by its
// number alone ("module 4125").
QString moduleText(int moduleNr);
// The reason a greyed entry gives in its tip and status text: "Not available: … is not installed.";
// for the picture selections' copy and paste modules (4125, 4126), which this system does not
// have, that they are not part of it.
QString missingModuleReason(int moduleNr);
// An entry's own status text followed by the reason it is greyed, as two sentences.
QString withReason(const QString& status, const QString& reason);
// The same for a window whose class comes with a library that is not loaded.
QString missingLibraryReason(const QString& role, const QString& library);

}  // namespace veyra::shell
