#pragma once
// The requests of veyra-thumbnailer: a thumbnail PNG of a design for a file manager
// ("-s SIZE INPUT OUTPUT") and the tip with the comments and data pages ("--info FILE").
#include <QStringList>

namespace veyra::desktop {

// The exit status: 0 done, 1 no thumbnail or a failure (told on stderr with its number),
// 2 a command line it does not know.
int runThumbnailer(const QStringList& arguments);

}  // namespace veyra::desktop
