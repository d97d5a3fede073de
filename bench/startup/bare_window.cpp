// The yardsticks of the start-up benchmark: the smallest Qt Widgets program that shows a window
// of Quenlor's size with nothing in it, or, given "label", with one line of Chinese in the Ming
// face that Quenlor uses, which is what setting up the fonts alone costs.
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("Bare Qt window");
  window.setFixedSize(328, 376);
  if (argc > 1 && std::strcmp(argv[1], "label") == 0) {
    // The Ming face as Quenlor chooses it: the first of its names that is installed, alone.
    QStringList families = {"新細明體", "PMingLiU", "AR PL UMing TW"};
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : families) {
      if (installed.contains(family, Qt::CaseInsensitive)) {
        families = {family};
        break;
      }
    }
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(15);
    auto* label = new QLabel("辨識結果", &window);
    label->setFont(font);
    label->move(16, 16);
  }
  window.show();
  return QApplication::exec();
}
