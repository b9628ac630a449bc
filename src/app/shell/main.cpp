// The workstation's entry point. Until the application shell exists it answers
// --version and --help, so installations and scripts can check the program runs.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Veyra"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VEYRA_VERSION));
  QTextStream out(stdout);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.contains(QStringLiteral("--version"))) {
    out << "Veyra " << QCoreApplication::applicationVersion() << "\n";
    return 0;
  }
  out << "Usage: veyra --version\n";
  return args.isEmpty() || args.contains(QStringLiteral("--help")) ? 0 : 2;
}
