// The annotations: the note and the line, created by class id by the design's annotation
// list and by the edit host; both are edit plug-ins of the host's tool bar.
#include "platform/plugin_entry.h"
#include "plugins/edit/annotations/ann_line.h"
#include "plugins/edit/annotations/ann_note.h"

using namespace veyra::annotations;

VEYRA_PLUGIN_CLASSES(VEYRA_PLUGIN_CLASS(CVeyraAnnNote, "{86A8DE13-1531-4B18-8873-1E7B8AAD5FBF}",
                                        "Glossmark.VeyraAnnNote.1", "Glossmark.VeyraAnnNote", "EditPlugIn"),
                     VEYRA_PLUGIN_CLASS(CVeyraAnnLine, "{B2AD15DD-0D76-45D1-80F1-36BA0183463A}",
                                        "Glossmark.VeyraAnnLine.1", "Glossmark.VeyraAnnLine", "EditPlugIn"))
