// Saves the vector editing test's design under the name given: three overlapping boxes of
// the Shapewright module of the plug-in folder given, for the real program to open. With
// --report first it opens the design instead and prints its number of vector objects and the
// names of its groups, a line each.
#include <QCoreApplication>
#include <cstdio>

#include "framework/final_destroy_ptr.h"
#include "framework/interfaces/pattern.h"
#include "framework/interfaces/vector_grp_list.h"
#include "framework/interfaces/vector_obj.h"
#include "framework/interfaces/vector_obj_list.h"
#include "platform/class_table.h"
#include "platform/plugin_registrar.h"
#include "testsupport/test_design.h"

namespace {

// Builds a new design, appends the boxes to its vector object list and saves it, or in report mode
// opens a saved design and walks its group tree. Both ways prepare the process and scan the
// plug-in folder before they create a design, and both release the object list before they close
// and destroy it. The exit code is 0 on success, 1 when a checked step fails and 2 for wrong
// arguments.
constexpr CLSID kVectorBox = GUID::parse("{CB7A26C3-C9ED-465C-8F4E-9B93093894DE}");

constexpr unsigned int kWidth = 1000, kHeight = 600;  // pixels, at 10 per millimetre
constexpr unsigned int kGround = 0x00C0D0E0;          // COLORREF

// The corners in millimetres of the design of 100 x 60 mm.
struct Box {
  double x0, y0, x1, y1;
};
// All three boxes share the area from x 15 to 20 and y 11 to 15.
constexpr Box kBoxes[] = {{5, 5, 20, 15}, {10, 8, 25, 18}, {15, 11, 30, 21}};

bool addBox(IVectorObjList* list, const Box& b) {
  ComPtr<IPlugIn> plugIn;
  if (FAILED(createInstance<IPlugIn>(kVectorBox, plugIn.ReleaseAndGetAddressOf()))) return false;
  // Takes the reference over from plugIn. As box is declared later, it is released first and owned
  // goes last, on the early returns too.
  veyra::CFinalDestroyPtr<IPlugIn> owned(std::move(plugIn));
  ComPtr<IVectorObj> box;
  if (FAILED(queryInterface(owned.Get(), box.ReleaseAndGetAddressOf()))) return false;
  // The corners run round the outline, for the first box (5,5), (20,5), (20,15), (5,15); swapping
  // two neighbours would make the sides cross.
  const double xs[] = {b.x0, b.x1, b.x1, b.x0}, ys[] = {b.y0, b.y0, b.y1, b.y1};
  return SUCCEEDED(box->SetVectorPolygon(xs, ys, 4)) && SUCCEEDED(box->SetVectorStrokeWidth(0.3)) &&
         SUCCEEDED(list->AppendObject(box.Get()));
}

// Goes down depth first, so a group's line comes before those of its subgroups. A null list ends
// the recursion, and a group whose info fails is skipped together with its subgroups.
void printGroups(IVectorGrpList* groups, int depth) {
  unsigned int n = 0;
  if (!groups || FAILED(groups->GetNrOfGroups(&n))) return;
  for (unsigned int i = 0; i < n; ++i) {
    _SimpleGroupInfo g;
    if (FAILED(groups->GetGroupInfo(i, &g))) continue;
    std::printf("group %d %s\n", depth, g.m_bstrName.toUtf8().constData());
    printGroups(g.m_pVectorGroupList.Get(), depth + 1);
  }
}

int report(const QString& file) {
  ComPtr<IPattern> design;
  if (FAILED(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf())) ||
      FAILED(design->SetName(file)) || FAILED(design->OpenFile(PatternAccess_Read)))
    return 1;
  ComPtr<IVectorObjList> list;
  unsigned int n = 0;
  // Success alone is not enough here: a design without a list prints nothing and still reports 0.
  if (SUCCEEDED(design->GetVectorObjList(list.ReleaseAndGetAddressOf())) && list) {
    list->GetNrOfObjects(&n);
    std::printf("objects %u\n", n);
    ComPtr<IVectorGrpList> root;
    list->GetVectorGrpList(root.ReleaseAndGetAddressOf());
    printGroups(root.Get(), 0);
  }
  list = nullptr;
  design->CloseFile(0);
  design->Destroy();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 4 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--report")) {
    veyra::test::prepareDesignProcess();
    veyra::PluginRegistrar::instance().scan(QString::fromLocal8Bit(argv[3]));
    return report(QString::fromLocal8Bit(argv[2]));
  }
  if (argc != 3) return 2;
  veyra::test::prepareDesignProcess();
  veyra::PluginRegistrar::instance().scan(QString::fromLocal8Bit(argv[2]));
  const QString file = QString::fromLocal8Bit(argv[1]);
  ComPtr<IPattern> design;
  bool made = SUCCEEDED(createInstance<IPattern>(CLSID_Pattern, design.ReleaseAndGetAddressOf())) &&
              SUCCEEDED(design->SetName(file)) &&
              SUCCEEDED(design->NewFile(kWidth, kHeight, 0, DropKind_None, 10, 10, kGround, HalftoneMode_256,
                                        CompressMode_Compressed, 0)) &&
              SUCCEEDED(design->OverlayInitialize(1));
  ComPtr<IVectorObjList> list;
  made = made && SUCCEEDED(design->GetVectorObjList(list.ReleaseAndGetAddressOf()));
  // Once a step has failed, made stays false and the remaining boxes are skipped, so addBox is not
  // called when fetching the list failed.
  for (const Box& b : kBoxes) made = made && addBox(list.Get(), b);
  list = nullptr;
  if (!made || FAILED(design->SaveFile(file))) {
    // The design is null when its creation was what failed.
    if (design) design->Destroy();
    std::fprintf(stderr, "cannot make %s\n", argv[1]);
    return 1;
  }
  design->CloseFile(0);
  design->Destroy();
  return 0;
}
