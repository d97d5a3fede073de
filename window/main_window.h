// The main window of Quenlor: the input field with its Check, Cut and Clean commands, the Make
// command with its type list, and the result area.
#pragma once

#include "window/front_end_texts.h"
#include "window/window_style.h"

#include <QWidget>

#include <exception>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The window's caption, the application's title and the caption of its error boxes.
inline constexpr const char* kApplicationTitle = quenlor::texts::kTitle;

// Shows the message of `error` in a modal error box captioned kApplicationTitle, over the active
// window if there is one, and returns when the user closes the box.
void ShowException(const std::exception& error);

// The one window of the program. Everything it shows is held by its controls; the handlers read
// a control, ask the engine, and write a control, and remember nothing between two events.
class TfrmMain : public QWidget {
  Q_OBJECT

 public:
  // Builds the window and its controls, binds their events to the handlers and seeds the random
  // source from the clock. The window is not shown.
  explicit TfrmMain(QWidget* parent = nullptr);

  // The controls, owned by the window (group boxes) or by their group box.
  QGroupBox* const gbxId;
  QGroupBox* const gbxMake;
  QGroupBox* const gbxShow;
  QLineEdit* const edtId;
  QComboBox* const cbxType;
  QPushButton* const btnMake;
  QPlainTextEdit* const meoShow;
  QPushButton* const btnCut;
  QPushButton* const btnClean;
  QPushButton* const btnCheck;
  QLabel* const lblType;

 protected:
  // Runs the key filter on what is typed into edtId, from the keyboard or an input method, and
  // lets Enter press the button that has the focus.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The steps of building the window, in the order the constructor takes them.
  void PlaceControls();
  void SetUpIdField();
  void ApplyWindowStyle();
  void SetUpTypeBox();
  void SetUpButtons();
  void SetUpShowBox();
  void NameControls();
  void ConnectControls();

  void edtIdChange();
  void cbxTypeChange();
  void btnCleanClick();
  void btnMakeClick();
  void btnCheckClick();
  // Judges one character typed into edtId, given as its single-byte code; sets `key` to 0 to
  // keep it out of the field. Enter runs the Check command and still reaches the field.
  void edtIdKeyPress(char& key);
  void btnCutClick();
};
