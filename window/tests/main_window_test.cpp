#include "window/main_window.h"

#include <QtTest>

class TfrmMainTest : public QObject {
  Q_OBJECT
 private slots:
  void placeholder() {}
};

QTEST_MAIN(TfrmMainTest)
#include "main_window_test.moc"
