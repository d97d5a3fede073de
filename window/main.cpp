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
constexpr std::chrono::milliseconds kClipboardHandOver(30);

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  try {
    QApplication::setApplicationDisplayName(kApplicationTitle);
    QApplication::setDesktopFileName("quenlor");
    // The controls' face is the default, so that what the toolkit lays out before a control takes
    // its own face (an input field's first, empty line) opens no face that nothing shows.
    QApplication::setFont(ChineseFont());
    TfrmMain frmMain;
    // The error box and any other window of the program show the main window's icon.
    QApplication::setWindowIcon(frmMain.windowIcon());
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
