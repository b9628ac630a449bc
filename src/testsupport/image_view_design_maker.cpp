// Saves a design of the image view's shades for the screenshot tests of the real program:
// image_view_design_maker FILE WIDTH HEIGHT DROP_MM none|side|head
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "testsupport/image_view_design.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The program name plus five arguments make 6.
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT DROP_MM none|side|head\n", argv[0]);
    return 2;
  }
  const QString kindName = QString::fromLatin1(argv[5]);
  // Any word but side and head gives DropKind_None, not just none.
  const _EDropKind kind = kindName == QLatin1String("side")   ? DropKind_Side
                          : kindName == QLatin1String("head") ? DropKind_Head
                                                              : DropKind_None;
  veyra::test::prepareDesignProcess();
  const QString file = QString::fromLocal8Bit(argv[1]);
  QString error;
  // The braces fill ViewDesign in its field order: width, height, drop in millimetres, kind. On
  // failure makeViewDesign has already destroyed what it created, and error names the step.
  ComPtr<IPattern> design = veyra::test::makeViewDesign(
      file, {unsigned(std::atoi(argv[2])), unsigned(std::atoi(argv[3])), std::atof(argv[4]), kind}, &error);
  if (!design) {
    std::fprintf(stderr, "cannot make the design: %s\n", qPrintable(error));
    return 1;
  }
  // The result is kept so that closing and destroying also follow a failed save; errorText reads
  // the design before both.
  const bool saved = SUCCEEDED(design->SaveFile(file));
  if (!saved) std::fprintf(stderr, "cannot save %s: %s\n", argv[1], qPrintable(veyra::test::errorText(design.Get())));
  design->CloseFile(0);
  design->Destroy();
  return saved ? 0 : 1;
}
