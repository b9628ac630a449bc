// The print engine's and the print surface's classes, registered while the library loads.
#include "platform/class_table.h"
#include "print_engine.h"
#include "print_surface.h"

using veyra::print::CPrintingOutOfProcess;
using veyra::print::CUlvaran;

VEYRA_REGISTER_CLASS(CUlvaran, "{7E7AC626-4EC8-40DE-AFD4-4AFA1241CBDA}", "Ulvaran.Ulvaran.1", "Ulvaran.Ulvaran", "")

namespace {
// Its own factory: the creation context chooses the surface's slot.
const bool surfaceRegistered =
    veyra::ClassTable::instance().registerClass({CLSID_PrintingOutOfProcess,
                                                 QStringLiteral("Ulvaran.PrintingOutOfProcess.1"),
                                                 QStringLiteral("Ulvaran.PrintingOutOfProcess"),
                                                 QString(),
                                                 &CPrintingOutOfProcess::Create,
                                                 {}});
}  // namespace
