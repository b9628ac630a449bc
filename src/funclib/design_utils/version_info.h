#pragma once
// The installed version and patch level, read anew from the patch list "Patch.txt" of the
// program folder at every call; the build text and the beta flag keep the last values read.
#include <QString>

class CVeyraAppItf;

// The application interface's directory accessor: the program's folder. The application
// installs it beside its interface object; without it the folder comes from the
// installation's "INST_DIR" (its "Bin" sub-folder).
using AppDirectoryAccessor = QString (*)(CVeyraAppItf* app);
void SetAppDirectoryAccessor(AppDirectoryAccessor accessor);

// The patch number of the last line of the patch list that carries one (0 without a list).
// u_pbyUnstable (may be null) becomes 1 for another version than 3.60, a negative patch
// number, an older patch installed over a newer one, or a patch in progress in the product
// default file. A list that exists but cannot be read throws the file archiver's error.
int GetVeyraPatchNr(unsigned char* u_pbyUnstable);
// The version with the installed patch level, "3.60/NN", as the programs' --version gives it.
QString GetVeyraVersionText();
// The build text of the patch list; empty when it names none.
QString GetVeyraBuild();
// 1 for a beta installation.
unsigned char GetVeyraBetaFlag();
