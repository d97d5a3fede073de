// Start-up of the Quenlor window: the application object and its title, the main window and the
// event loop. The program ends with 0 however the window ends, an error at start-up included.
#include "window/main_window.h"
#include "window/shutdown.h"

#include <QApplication>
#include <QIcon>

#include <chrono>
#include <exception>

namespace {

// How long a clipboard manager may take to save what Cut put on the clipboard when the window
// closes, so that the program is gone well within a tenth of a second of its window.
constexpr std::chrono::milliseconds kClipboardHandOver(50);

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  try {
    QApplication::setApplicationDisplayName(kApplicationTitle);
    QApplication::setDesktopFileName("quenlor");
    QApplication::setWindowIcon(QIcon(":/icons/quenlor.png"));
    TfrmMain frmMain;
    frmMain.show();
    TWindowWatch watch(frmMain);
    application.installNativeEventFilter(&watch);
    QApplication::exec();
    HandOverClipboard(kClipboardHandOver);
  } catch (const std::exception& error) {
    ShowException(error);
  }
  return 0;
}
