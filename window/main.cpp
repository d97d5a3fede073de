// Start-up of the Quenlor window: the application object and its title, the main window and the
// event loop. The program ends with 0 however the window ends, an error at start-up included.
#include "window/main_window.h"

#include <QApplication>
#include <QIcon>

#include <exception>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  try {
    QApplication::setApplicationDisplayName(kApplicationTitle);
    QApplication::setDesktopFileName("quenlor");
    QApplication::setWindowIcon(QIcon(":/icons/quenlor.png"));
    TfrmMain frmMain;
    frmMain.show();
    QApplication::exec();
  } catch (const std::exception& error) {
    ShowException(error);
  }
  return 0;
}
