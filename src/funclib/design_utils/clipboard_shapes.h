#pragma once
// Names and housekeeping of clipboard shape files: the design files (".ziz") in the
// clipboard file directory of the memory settings that keep cut-out shapes for pasting.
#include <QString>

struct IPattern;

// Makes room (the oldest files beyond the number of shapes kept are deleted, files in use
// are left alone), then names the shape design "<directory><title of source>_copyN.ziz"
// with the first N whose file does not exist, gives it a new project identification when
// the time registration runs, and returns the path. A clipboard directory that cannot be
// created is error 4163; failed calls of the design or the settings throw.
QString GetClipboardShapeName(IPattern* u_pSource, IPattern* u_pShape);
