// The main window driven as a user drives it: keys, clicks and the clipboard, on the offscreen
// platform.
#include "window/main_window.h"

#include "engine/random.h"
#include "tests/test_support.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextBlock>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

// The front ends' shared texts, read from the file that the window's own header is written from.
QJsonObject ReadTexts() {
  QFile file(QUENLOR_TEXTS_JSON);
  // qFatal ends the program, so an unreadable file stops the run at once instead of turning the
  // expected texts into empty strings.
  if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", QUENLOR_TEXTS_JSON);
  // Text that is not valid JSON gives a null document, whose object is empty; the look-ups below
  // then yield empty strings and zeros, and the comparisons fail.
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Reads the file at the first call and keeps the result. That first call comes from the colour
// constants below, before main, so a read failure shows up before any test starts.
const QJsonObject& Texts() {
  static const QJsonObject texts = ReadTexts();
  return texts;
}

// The text at `group` and `key` of the shared texts, as captions and gbxId.
QString Text(const char* group, const char* key) {
  // A group or key that does not exist yields an empty string and no error, so a misspelt name
  // shows up as a comparison with "".
  return Texts()[group].toObject()[key].toString();
}

// The shared title carries a {version} placeholder; the build's version string goes in here, so
// tests compare against the finished caption.
QString Title() {
  return Texts()["title"].toString().replace("{version}", QUENLOR_VERSION);
}

// The start text, its lines joined by line feeds.
QString StartText() {
  QStringList lines;
  for (const QJsonValue line : Texts()["start_text"].toArray()) {
    // Title() has its version filled in already, so one replacement completes the line.
    lines << line.toString().replace("{title}", Title());
  }
  return lines.join('\n');
}

// The caption of the field's group while the field holds `length` bytes.
QString CountedCaption(qsizetype length) {
  // For a length of 3, "{length}" in the shared caption becomes "3". The empty field uses the
  // plain gbxId caption instead.
  return Text("captions", "gbxIdCounted").replace("{length}", QString::number(length));
}

QString CutMessage(const QString& number) {
  return Texts()["cut_message"].toString().replace("{number}", number);
}

// A button's caption with the mark of its access key, as the window shows it: "檢查(&C)".
QString ButtonCaption(const char* button) {
  const QJsonObject entry = Texts()["buttons"].toObject()[button].toObject();
  return entry["caption"].toString() + "(&" + entry["key"].toString() + ")";
}

// The caption without the "(&C)" part. Accessible names are compared with this form, while the
// visible button text is compared with ButtonCaption.
QString ButtonName(const char* button) {
  return Texts()["buttons"].toObject()[button].toObject()["caption"].toString();
}

// A colour of the shared texts: `role` ("background" or "text") of `control`.
QColor Colour(const char* control, const char* role) {
  // The array holds red, green and blue in that order. A missing control or role reads as three
  // zeros, which is black.
  const QJsonArray rgb = Texts()["colours"].toObject()[control].toObject()[role].toArray();
  return QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt());
}

// These constants are set up before main runs, so Colour and what it calls must work without a
// QApplication.
const QColor kWindowColour = Colour("window", "background");
const QColor kTypeColour = Colour("cbxType", "background");
const QColor kTypeTextColour = Colour("cbxType", "text");

// How many pixels of `image` have exactly the colour `colour`.
int CountPixels(const QImage& image, QColor colour) {
  // The comparison adds 1 or 0. Equality is exact, so a smoothed edge pixel, a shade between text
  // and background, does not count.
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
  }
  return count;
}

// The complete verdict for the sample number, written out here instead of being read from the
// shared texts: a change in the engine's wording has to be repeated in this line.
const QString kTaiwanVerdict = "「A123456789」是出生地在「台北市」的「男性」台灣身分證字號。";

// A random source whose every draw fails, as an exhausted machine might.
class FailingSource : public quenlor::RandomSource {
 public:
  // The exception derives from std::exception, which is what ShowException takes, and its message
  // is the text that the last test expects in the error box.
  std::uint32_t Draw() override { throw std::runtime_error("no random numbers left"); }
};

}  // namespace

// QTest runs the private slots as tests, in the order of their declaration. A slot ending in _data
// fills the table for the slot of the same name, which then runs once per row. init and cleanup
// run around each of these runs, so rows do not share a window.
class TfrmMainTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startState();
  void initialTextLayout();
  void controlPlaces_data();
  void controlPlaces();
  void typeItemsShowWhole();
  void typeBoxColours();
  void typeListRows();
  void groupBoxesShowWindowBackground();
  void smallTextReachesItsColour();
  void accessibleNames();
  void tabOrder();
  void focusByTabSelectsAll();
  void keyFilter_data();
  void keyFilter();
  void copyKeyCopiesAndCutKeyDoesNothing();
  void inputMethodTextFiltered();
  void typingCountsUp();
  void lengthLimit_data();
  void lengthLimit();
  void check_data();
  void check();
  void cut();
  void cutEmptyField();
  void clean();
  void enterPressesFocusedButton_data();
  void enterPressesFocusedButton();
  void typeSelectionEnablesMake();
  void make_data();
  void make();
  void exceptionShownAndWindowGoesOn();

 private:
  // Types `text` into the field as keys.
  void type(const QString& text) { QTest::keyClicks(form->edtId, text); }
  // Read from the window at the time of the call; a test that wants the caption from before an
  // action has to keep a copy, as check does.
  QString caption() const { return form->gbxId->title(); }

  // Built in init and destroyed in cleanup. The engine's random source lies outside it, so a test
  // that swaps the source has to put it back itself.
  std::unique_ptr<TfrmMain> form;
};

void TfrmMainTest::init() {
  // A marker: the clipboard outlives the window, and tests of commands that must leave it alone
  // look for "keep" afterwards.
  QGuiApplication::clipboard()->setText("keep");
  form = std::make_unique<TfrmMain>();
  form->show();
  // Focus belongs to the active window. Without this wait QApplication::focusWidget() could still
  // be null when a test sends its first key.
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TfrmMainTest::cleanup() {
  // Runs after a failed test too, so the next one still starts from a new window.
  form.reset();
}

void TfrmMainTest::startState() {
  QCOMPARE(form->windowTitle(), Title());
  const QJsonObject size = Texts()["window_size"].toObject();
  QCOMPARE(form->size(), QSize(size["width"].toInt(), size["height"].toInt()));
  // Equal limits mean that the user cannot resize the window; the fixed places in
  // controlPlaces_data depend on that.
  QCOMPARE(form->minimumSize(), form->maximumSize());
  QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(form->windowIcon().availableSizes().contains(QSize(32, 32)));

  QCOMPARE(form->gbxId->title(), Text("captions", "gbxId"));
  QCOMPARE(form->gbxMake->title(), Text("captions", "gbxMake"));
  QCOMPARE(form->gbxShow->title(), Text("captions", "gbxShow"));
  QCOMPARE(form->btnCheck->text(), ButtonCaption("btnCheck"));
  QCOMPARE(form->btnCut->text(), ButtonCaption("btnCut"));
  QCOMPARE(form->btnClean->text(), ButtonCaption("btnClean"));
  QCOMPARE(form->btnMake->text(), ButtonCaption("btnMake"));
  QCOMPARE(form->lblType->text(), Text("captions", "lblType"));

  QCOMPARE(form->edtId->text(), "");
  QCOMPARE(QApplication::focusWidget(), form->edtId);
  QVERIFY(form->edtId->inputMethodHints() & Qt::ImhLatinOnly);

  // An index of -1 means that no type is chosen, the state in which Make has to be disabled.
  QCOMPARE(form->cbxType->currentIndex(), -1);
  QCOMPARE(form->cbxType->currentText(), "");
  const QJsonArray kinds = Texts()["kinds"].toArray();
  QCOMPARE(form->cbxType->count(), kinds.size());
  for (int i = 0; i < kinds.size(); ++i) {
    QCOMPARE(form->cbxType->itemText(i), kinds[i].toObject()["label"].toString());
  }
  QVERIFY(!form->btnMake->isEnabled());

  QCOMPARE(form->meoShow->toPlainText(), StartText());
  // The editor keeps one block per line, so together with the comparison above this pins the
  // shared start text to 22 lines.
  QCOMPARE(form->meoShow->document()->blockCount(), 22);
  QVERIFY(form->meoShow->isReadOnly());
  QCOMPARE(form->meoShow->verticalScrollBar()->value(), 0);

  // Alt+M does nothing while Make is disabled; Alt+C checks the empty field, which changes
  // nothing either.
  QTest::keyClick(form->edtId, Qt::Key_M, Qt::AltModifier);
  // An access key clicks its button with a short animation, and the click signal comes after
  // keyClick has returned. The wait that follows outlasts the animation, so an unwanted change
  // would be visible to the comparisons.
  QTest::keyClick(form->edtId, Qt::Key_C, Qt::AltModifier);
  QTest::qWait(200);
  QCOMPARE(form->edtId->text(), "");
  QCOMPARE(form->meoShow->toPlainText(), StartText());
  QCOMPARE(QApplication::focusWidget(), form->edtId);
}

void TfrmMainTest::initialTextLayout() {
  // The faces are the Ming face and the bold Latin face, or their stand-ins, at 15 pixels.
  const QStringList ming = {"新細明體", "PMingLiU", "AR PL UMing TW"};
  for (QWidget* control : std::initializer_list<QWidget*>{form->meoShow, form->btnCheck,
                                                          form->cbxType, form->lblType}) {
    // QFontInfo reports the face that was actually found, while the font's own family() would only
    // repeat the one asked for. A machine with none of these faces fails here.
    QVERIFY2(ming.contains(QFontInfo(control->font()).family()), qPrintable(control->objectName()));
    QCOMPARE(QFontInfo(control->font()).pixelSize(), 15);
  }
  const QFontInfo latin(form->edtId->font());
  QVERIFY2(latin.family() == "Verdana" || latin.family() == "DejaVu Sans",
           qPrintable(latin.family()));
  QVERIFY(latin.bold());

  // No line of the initial text wraps, and the bracketed lengths of lines 4 to 8 line up.
  QTextDocument* document = form->meoShow->document();
  QList<qreal> brackets;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    document->documentLayout()->blockBoundingRect(block);  // lays the block out
    // A block that is not laid out has no lines, so this check depends on the call above it.
    QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    const int bracket = block.text().indexOf("【");
    // indexOf gives -1 for a line without a bracket, and such lines are left out. For the others,
    // cursorToX gives the bracket's left edge within its line.
    if (bracket >= 0) brackets << block.layout()->lineAt(0).cursorToX(bracket);
  }
  QCOMPARE(brackets.size(), 5);
  // Equal places need the names to end in one tab cell, as AligningTabWidth arranges. For names
  // from 40 to 58 pixels wide it gives (58 + 2) / 2 = 30: they end between 30 and 60, and two tabs
  // bring each bracket to 90. The next narrower try, 20, is refused because 2 × 20 exceeds 40 - 1.
  for (qreal x : brackets) QCOMPARE(x, brackets.front());
}

// A row's tag is the control's object name, and "parent" is the object name of the widget that
// holds it. An empty parent stands for the window, which therefore must have no object name.
void TfrmMainTest::controlPlaces_data() {
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QRect>("place");
  QTest::newRow("gbxId") << "" << QRect(8, 8, 313, 89);
  QTest::newRow("edtId") << "gbxId" << QRect(16, 24, 281, 26);
  QTest::newRow("btnCheck") << "gbxId" << QRect(208, 56, 89, 25);
  QTest::newRow("btnCut") << "gbxId" << QRect(16, 56, 89, 25);
  QTest::newRow("btnClean") << "gbxId" << QRect(112, 56, 89, 25);
  QTest::newRow("gbxMake") << "" << QRect(8, 104, 313, 57);
  QTest::newRow("lblType") << "gbxMake" << QRect(16, 28, 45, 15);
  QTest::newRow("cbxType") << "gbxMake" << QRect(64, 24, 137, 23);
  QTest::newRow("btnMake") << "gbxMake" << QRect(208, 23, 89, 25);
  QTest::newRow("gbxShow") << "" << QRect(8, 168, 313, 201);
  QTest::newRow("meoShow") << "gbxShow" << QRect(8, 20, 297, 173);
}

void TfrmMainTest::controlPlaces() {
  QFETCH(QString, parent);
  QFETCH(QRect, place);
  // The tag is the look-up key, so renaming a control's object name means renaming its row. The
  // search goes down into the group boxes.
  const auto* control = form->findChild<QWidget*>(QTest::currentDataTag());
  QVERIFY(control);
  QCOMPARE(control->parentWidget()->objectName(), parent);
  // geometry() is relative to the parent. edtId at (16, 24) in gbxId, which is at (8, 8), stands
  // at (24, 32) in the window.
  QCOMPARE(control->geometry(), place);
}

void TfrmMainTest::typeItemsShowWhole() {
  // The closed box draws the current item in its text field, less a pixel at either end.
  QComboBox* box = form->cbxType;
  QStyleOptionComboBox option;
  // The box's own method for filling this option is protected, so the option is put together here
  // from the widget's state and rectangle.
  option.initFrom(box);
  option.rect = box->rect();
  const QRect field =
      box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  const QRect arrow =
      box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
  QVERIFY(box->rect().contains(field));
  // Text drawn in the field would run under the arrow if the two rectangles overlapped.
  QVERIFY(!field.intersects(arrow));
  const QFontMetrics metrics(box->font());
  for (int i = 0; i < box->count(); ++i) {
    QVERIFY2(metrics.horizontalAdvance(box->itemText(i)) <= field.width() - 2,
             qPrintable(box->itemText(i)));
  }
}

void TfrmMainTest::typeBoxColours() {
  QComboBox* box = form->cbxType;
  // Two background roles are checked, and three text roles below, because a style may take the
  // closed box from one role and the list from another.
  for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base}) {
    QCOMPARE(box->palette().color(role), kTypeColour);
  }
  for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText}) {
    QCOMPARE(box->palette().color(role), kTypeTextColour);
  }
  // Flat: inside its border the empty box is one colour but for the arrow.
  const QImage closed = box->grab().toImage();
  // The grabbed image is measured in device pixels, the widget in layout pixels; positions are
  // multiplied by this ratio.
  const qreal ratio = closed.devicePixelRatio();
  const int arrowWidth = 13;
  // Two pixels are skipped at the edges for the border and 13 columns at the right for the arrow.
  // At a ratio of 1 the box of 137 by 23 is scanned over x from 2 to 123 and y from 2 to 20. No
  // type is chosen, so there is no text in the way.
  for (int y = 2 * ratio; y < (box->height() - 2) * ratio; ++y) {
    for (int x = 2 * ratio; x < (box->width() - arrowWidth) * ratio; ++x) {
      QVERIFY2(closed.pixelColor(x, y) == kTypeColour, qPrintable(QString("%1,%2").arg(x).arg(y)));
    }
  }
  // The open list is a plain list in the box's colours, not a menu in the menu's.
  box->showPopup();
  QAbstractItemView* list = box->view();
  // The popup may become visible only after further events, so the check is repeated while events
  // are processed.
  QTRY_VERIFY(list->isVisible());
  QCOMPARE(list->palette().color(QPalette::Base), kTypeColour);
  QCOMPARE(list->palette().color(QPalette::Text), kTypeTextColour);
  const QImage open = list->viewport()->grab().toImage();
  // A point three pixels in from the bottom right corner, where a row's background is expected
  // rather than its text.
  QCOMPARE(open.pixelColor(open.width() - 3 * ratio, open.height() - 3 * ratio), kTypeColour);
  QVERIFY(CountPixels(open, kTypeTextColour) > 0);
  // The popup is a window of its own; it is closed here so that it does not hold the keyboard and
  // mouse any longer.
  box->hidePopup();
}

void TfrmMainTest::typeListRows() {
  QComboBox* box = form->cbxType;
  box->showPopup();
  QAbstractItemView* list = box->view();
  QTRY_VERIFY(list->isVisible());
  const int textHeight = QFontMetrics(box->font()).height();
  for (int i = 0; i < box->count(); ++i) {
    const QRect row = list->visualRect(list->model()->index(i, 0));
    // A row is 15 pixels high, or as high as the font needs if that is more: a font of 17 gives
    // rows of 17.
    QCOMPARE(row.height(), std::max(15, textHeight));
    // The rows follow one another from the very top with no gap or margin: at 15 pixels their tops
    // are 0, 15, 30 and so on.
    QCOMPARE(row.top(), i * row.height());
  }
  box->hidePopup();
}

void TfrmMainTest::groupBoxesShowWindowBackground() {
  // Inside each frame, beside its controls, and around the label's text.
  const QImage window = form->grab().toImage();
  // Window coordinates, written as the group's place plus an offset within it. btnCheck ends at
  // 208 + 89 = 297 inside gbxId, so offset 305 falls between the button and the frame at 313. A
  // change in controlPlaces_data may have to be followed here.
  const QPoint inside[] = {
      {8 + 305, 8 + 60},            // gbxId, right of btnCheck
      {8 + 12, 104 + 40},           // gbxMake, left of lblType
      {8 + 4, 168 + 100},           // gbxShow, left of meoShow
      {8 + 16 + 44, 104 + 28 + 1},  // lblType, its last column
  };
  for (const QPoint& point : inside) {
    QVERIFY2(window.pixelColor(point * window.devicePixelRatio()) == kWindowColour,
             qPrintable(QString("%1,%2").arg(point.x()).arg(point.y())));
  }
}

void TfrmMainTest::smallTextReachesItsColour() {
  // At one device pixel to a layout pixel the Ming face is drawn from its own bitmaps, so the
  // strokes of small Chinese text take the text's colour itself, not shades of it.
  if (form->devicePixelRatioF() != 1) QSKIP("needs a screen of one device pixel a pixel");
  const QStringList ming = {"新細明體", "PMingLiU", "AR PL UMing TW"};
  // With another face the glyphs may be smoothed, and counting exact colours would say nothing
  // about the window.
  if (!ming.contains(QFontInfo(form->meoShow->font()).family())) QSKIP("no Ming face here");
  const QImage text = form->meoShow->viewport()->grab().toImage();
  // A lower bound, not an exact count, because the number of stroke pixels depends on which of the
  // accepted faces is installed.
  QVERIFY(CountPixels(text, Colour("meoShow", "text")) > 500);
  // The top left corner of the group, 80 by 20 pixels, takes in the start of its caption and stays
  // above edtId, which begins at 24.
  const QImage caption = form->gbxId->grab(QRect(0, 0, 80, 20)).toImage();
  QVERIFY(CountPixels(caption, Colour("gbxId", "text")) > 50);
  // The bold Latin face of the field stays smoothed.
  QVERIFY(!(form->edtId->font().styleStrategy() & QFont::NoAntialias));
}

void TfrmMainTest::accessibleNames() {
  const std::pair<QWidget*, QString> names[] = {
      {form->gbxId, Text("captions", "gbxId")},     {form->edtId, Text("names", "edtId")},
      {form->btnCheck, ButtonName("btnCheck")},     {form->btnCut, ButtonName("btnCut")},
      {form->btnClean, ButtonName("btnClean")},     {form->gbxMake, Text("captions", "gbxMake")},
      {form->lblType, Text("names", "lblType")},    {form->cbxType, Text("names", "cbxType")},
      {form->btnMake, ButtonName("btnMake")},       {form->gbxShow, Text("captions", "gbxShow")},
      {form->meoShow, Text("captions", "gbxShow")},
  };
  // These are the names a screen reader gets. The buttons' carry no access-key mark, and meoShow
  // borrows the caption of its group.
  for (const auto& [control, name] : names) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
  }
  // The group's name stays put while its caption counts.
  type("A1");
  // By now the visible title is the counted one for 2 bytes, so a name derived from the title
  // would differ from the plain caption.
  QCOMPARE(QAccessible::queryAccessibleInterface(form->gbxId)->text(QAccessible::Name),
           Text("captions", "gbxId"));
}

void TfrmMainTest::tabOrder() {
  const auto walk = [](int steps) {
    QList<QWidget*> visited;
    for (int i = 0; i < steps; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget();
    }
    return visited;
  };
  // Make is skipped while it is disabled.
  QCOMPARE(walk(6), (QList<QWidget*>{form->btnCheck, form->btnCut, form->btnClean, form->cbxType,
                                     form->meoShow, form->edtId}));
  form->cbxType->setCurrentIndex(0);
  emit form->cbxType->activated(0);
  QCOMPARE(walk(7), (QList<QWidget*>{form->btnCheck, form->btnCut, form->btnClean, form->cbxType,
                                     form->btnMake, form->meoShow, form->edtId}));
}

void TfrmMainTest::focusByTabSelectsAll() {
  type("A123");
  form->meoShow->setFocus();
  // Tab in the result area moves the focus on instead of typing a tab, and from this last control
  // it wraps round to the field.
  QTest::keyClick(form->meoShow, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), form->edtId);
  QCOMPARE(form->edtId->selectedText(), "A123");

  form->btnCheck->setFocus();
  // A click puts the caret where the user points, so unlike Tab it must not select the text.
  QTest::mouseClick(form->edtId, Qt::LeftButton);
  QCOMPARE(QApplication::focusWidget(), form->edtId);
  QVERIFY(!form->edtId->hasSelectedText());
}

void TfrmMainTest::keyFilter_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<int>("caret");
  // QTest checks a value's type against its column. A plain enum value such as Qt::ShiftModifier
  // would not match, hence this variable and the explicit conversions below.
  const Qt::KeyboardModifiers none;
  // Each row starts from A1 typed into the field, with the clipboard holding b-2.
  // Passed
  QTest::newRow("digit") << int(Qt::Key_5) << none << "5"
                         << "A15" << 3;
  QTest::newRow("capital") << int(Qt::Key_B) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "B"
                           << "A1B" << 3;
  QTest::newRow("small letter upper-cased") << int(Qt::Key_B) << none << "b"
                                            << "A1B" << 3;
  QTest::newRow("full stop") << int(Qt::Key_Period) << none << "."
                             << "A1." << 3;
  QTest::newRow("backspace") << int(Qt::Key_Backspace) << none << "\b"
                             << "A" << 1;
  // Ctrl+V types the control character 0x16, which the filter has to let through. The pasted "b-2"
  // is upper-cased but keeps its minus, which the filter refuses as a key: A1 becomes A1B-2 with
  // the caret at 5.
  QTest::newRow("ctrl+v pastes unfiltered")
      << int(Qt::Key_V) << Qt::KeyboardModifiers(Qt::ControlModifier) << "\x16"
      << "A1B-2" << 5;
  // Turned away
  QTest::newRow("blank") << int(Qt::Key_Space) << none << " "
                         << "A1" << 2;
  QTest::newRow("minus") << int(Qt::Key_Minus) << none << "-"
                         << "A1" << 2;
  // In ASCII the slash lies between the full stop and the digit 0, both of which count as allowed,
  // so a filter that took the range from "." to "9" would fail on this row.
  QTest::newRow("slash") << int(Qt::Key_Slash) << none << "/"
                         << "A1" << 2;
  QTest::newRow("letter beyond ASCII") << int(Qt::Key_Eacute) << none << "é"
                                       << "A1" << 2;
  // Unicode calls this character a digit, but it is not one of the ASCII digits that the field
  // takes.
  QTest::newRow("full-width digit") << int(Qt::Key_unknown) << none << "１"
                                    << "A1" << 2;
  // The usual undo would take back the typed text; the field must still hold A1.
  QTest::newRow("ctrl+z") << int(Qt::Key_Z) << Qt::KeyboardModifiers(Qt::ControlModifier) << "\x1a"
                          << "A1" << 2;
  // The text would be the same after a select-all, so it is the selection check in keyFilter that
  // makes this row count.
  QTest::newRow("ctrl+a") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << "\x01"
                          << "A1" << 2;
  QTest::newRow("esc") << int(Qt::Key_Escape) << none << "\x1b"
                       << "A1" << 2;
  QTest::newRow("alt with a letter")
      << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::AltModifier) << "q"
      << "A1" << 2;
  // Keys that type nothing act as usual
  QTest::newRow("left arrow") << int(Qt::Key_Left) << none << ""
                              << "A1" << 1;
  QTest::newRow("home") << int(Qt::Key_Home) << none << ""
                        << "A1" << 0;
}

void TfrmMainTest::keyFilter() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(QString, text);
  QFETCH(QString, expected);
  QFETCH(int, caret);
  QGuiApplication::clipboard()->setText("b-2");
  type("A1");
  // The events are built by hand so that the key code and its text are exactly those of the row.
  // sendEvent delivers them at once, through the window's event filter, so no waiting is needed.
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(form->edtId, &press);
  QApplication::sendEvent(form->edtId, &release);
  QCOMPARE(form->edtId->text(), expected);
  QCOMPARE(form->edtId->cursorPosition(), caret);
  QVERIFY(!form->edtId->hasSelectedText());
  // The expected texts are ASCII and not empty, so their size in characters is their length in
  // bytes and the counted caption applies.
  QCOMPARE(caption(), CountedCaption(expected.size()));
  QCOMPARE(form->meoShow->toPlainText(), StartText());
}

void TfrmMainTest::copyKeyCopiesAndCutKeyDoesNothing() {
  type("A12");
  // Selects the two characters after the A, so a working cut would leave "A" in the field and "12"
  // on the clipboard.
  form->edtId->setSelection(1, 2);
  QTest::keyClick(form->edtId, Qt::Key_X, Qt::ControlModifier);
  QCOMPARE(form->edtId->text(), "A12");
  QCOMPARE(QGuiApplication::clipboard()->text(), "keep");
  QTest::keyClick(form->edtId, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), "12");
}

void TfrmMainTest::inputMethodTextFiltered() {
  QInputMethodEvent commit;
  // An input method delivers a whole string in one event and without key presses. Its characters
  // are judged one by one: 中 and the minus are dropped, and a is upper-cased.
  commit.setCommitString("中a1-.");
  QApplication::sendEvent(form->edtId, &commit);
  QCOMPARE(form->edtId->text(), "A1.");
  QCOMPARE(caption(), CountedCaption(3));
}

void TfrmMainTest::typingCountsUp() {
  QStringList captions;
  // Slots run in the order they were connected, and the window connected its own in the
  // constructor. A caption updated on this same signal is therefore already the new one when it is
  // noted here.
  connect(form->edtId, &QLineEdit::textChanged, this, [&] { captions << caption(); });
  type("a123456789");
  QCOMPARE(form->edtId->text(), "A123456789");
  QStringList expected;
  // One caption per key, from 1 to 10. Inserting the small a first and upper-casing it in a second
  // change would add an entry and fail the comparison.
  for (int n = 1; n <= 10; ++n) expected << CountedCaption(n);
  QCOMPARE(captions, expected);
}

// The limit is 18 bytes. "how" chooses the way in: keys, a paste at the caret, or setText from the
// program, which replaces the start text.
void TfrmMainTest::lengthLimit_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<int>("caret");
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("expected");
  QTest::newRow("19th typed character refused") << "A12345678901234567" << 18 << "type"
                                                << "8"
                                                << "A12345678901234567";
  // 17 bytes leave room for one more, so of "xyz" the x goes in and the rest is dropped.
  QTest::newRow("paste cut at the limit") << "A1234567890123456" << 17 << "paste"
                                          << "xyz"
                                          << "A1234567890123456X";
  // The same single free byte, used at the caret: what stood behind the caret is kept and the
  // pasted text is what gets shortened.
  QTest::newRow("paste into the middle cut at the limit") << "A1234567890123456" << 1 << "paste"
                                                          << "xyz"
                                                          << "AX1234567890123456";
  // 15 bytes plus 2 for 中 make 17. 文 would bring it to 19, so it is left out whole and the last
  // byte stays unused.
  QTest::newRow("Chinese character counts two") << "A12345678901234" << 15 << "paste"
                                                << "中文"
                                                << "A12345678901234中";
  // The key filter judges typing, not pasting: the minus and the blank stay, while upper-casing
  // applies to both.
  QTest::newRow("paste upper-cased, not filtered") << "" << 0 << "paste"
                                                   << "a-b c"
                                                   << "A-B C";
  QTest::newRow("written by the program") << "" << 0 << "write"
                                          << "a1234567890123456789"
                                          << "A12345678901234567";
}

void TfrmMainTest::lengthLimit() {
  QFETCH(QString, start);
  QFETCH(int, caret);
  QFETCH(QString, how);
  QFETCH(QString, input);
  QFETCH(QString, expected);
  form->edtId->setText(start);
  form->edtId->setCursorPosition(caret);
  if (how == "type") {
    type(input);
  } else if (how == "paste") {
    QGuiApplication::clipboard()->setText(input);
    QTest::keyClick(form->edtId, Qt::Key_V, Qt::ControlModifier);
  } else {
    form->edtId->setText(input);
  }
  QCOMPARE(form->edtId->text(), expected);
  // 中 is one character but two bytes, so it adds one to the size: 16 characters with one 中 count
  // as 17.
  const int bytes = expected.size() + int(expected.count("中"));
  QCOMPARE(caption(), bytes == 0 ? Text("captions", "gbxId") : CountedCaption(bytes));
}

void TfrmMainTest::check_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("shown");
  // Checking an empty field must leave the result area alone, so the rows without input expect the
  // start text.
  const QString initial = StartText();
  QTest::newRow("enter, empty field") << ""
                                      << "enter" << initial;
  QTest::newRow("enter, Taiwan number") << "a123456789"
                                        << "enter" << kTaiwanVerdict;
  QTest::newRow("click, unsupported length")
      << "abc"
      << "click"
      << "您輸入的「ABC」是錯誤或程式不支援的的身分證字號！請重新輸入....";
  QTest::newRow("alt+c, Taiwan number") << "a123456789"
                                        << "alt+c" << kTaiwanVerdict;
  QTest::newRow("click, empty field") << ""
                                      << "click" << initial;
}

void TfrmMainTest::check() {
  QFETCH(QString, typed);
  QFETCH(QString, how);
  QFETCH(QString, shown);
  type(typed);
  const QString captionBefore = caption();
  if (how == "enter") {
    QTest::keyClick(form->edtId, Qt::Key_Return);
  } else if (how == "click") {
    QTest::mouseClick(form->btnCheck, Qt::LeftButton);
  } else {
    QTest::keyClick(form->edtId, Qt::Key_C, Qt::AltModifier);
  }
  // Alt+C clicks the button with a delay, so the verdict may not be there yet when keyClick
  // returns; the comparison is repeated until it holds or times out.
  QTRY_COMPARE(form->meoShow->toPlainText(), shown);
  QCOMPARE(QApplication::focusWidget(), form->edtId);
  // Check leaves the number selected in the field, which is what lets the next key replace it.
  QCOMPARE(form->edtId->selectedText(), typed.toUpper());
  QCOMPARE(caption(), captionBefore);
  // The next number typed replaces the old one.
  type("b");
  QCOMPARE(form->edtId->text(), "B");
}

void TfrmMainTest::cut() {
  type("a123456789");
  QTest::mouseClick(form->btnCut, Qt::LeftButton);
  QCOMPARE(QGuiApplication::clipboard()->text(), "A123456789");
  // The message quotes the number although the field is empty by now, so the handler has to read
  // the field before clearing it.
  QCOMPARE(form->meoShow->toPlainText(), CutMessage("A123456789"));
  QCOMPARE(form->edtId->text(), "");
  QCOMPARE(caption(), Text("captions", "gbxId"));
  QCOMPARE(QApplication::focusWidget(), form->edtId);
}

void TfrmMainTest::cutEmptyField() {
  QTest::mouseClick(form->btnCut, Qt::LeftButton);
  // An empty field must not overwrite the clipboard: the marker from init is still there, and no
  // cut message is shown.
  QCOMPARE(QGuiApplication::clipboard()->text(), "keep");
  QCOMPARE(form->meoShow->toPlainText(), StartText());
  QCOMPARE(caption(), Text("captions", "gbxId"));
  QCOMPARE(QApplication::focusWidget(), form->edtId);
}

void TfrmMainTest::clean() {
  form->cbxType->setCurrentIndex(2);
  emit form->cbxType->activated(2);
  type("a123456789");
  QTest::mouseClick(form->btnClean, Qt::LeftButton);
  // Clean leaves the result area blank; it does not bring the start text back.
  QCOMPARE(form->meoShow->toPlainText(), "");
  QCOMPARE(form->edtId->text(), "");
  QCOMPARE(caption(), Text("captions", "gbxId"));
  QCOMPARE(QApplication::focusWidget(), form->edtId);
  // The chosen type survives Clean, and with it the enabled Make button.
  QCOMPARE(form->cbxType->currentIndex(), 2);
  QVERIFY(form->btnMake->isEnabled());
}

void TfrmMainTest::enterPressesFocusedButton_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("shown");
  const QString cut = CutMessage("A123456789");
  QTest::newRow("check") << "btnCheck" << int(Qt::Key_Return) << "A123456789" << kTaiwanVerdict;
  QTest::newRow("cut") << "btnCut" << int(Qt::Key_Return) << "" << cut;
  QTest::newRow("clean") << "btnClean" << int(Qt::Key_Return) << ""
                         << "";
  QTest::newRow("clean, keypad enter") << "btnClean" << int(Qt::Key_Enter) << ""
                                       << "";
  // "made" is a marker, not a field text: a made number is random, so the test checks its form
  // instead and ignores the last column of this row.
  QTest::newRow("make") << "btnMake" << int(Qt::Key_Return) << "made"
                        << "";
}

void TfrmMainTest::enterPressesFocusedButton() {
  QFETCH(QString, button);
  QFETCH(int, key);
  QFETCH(QString, field);
  QFETCH(QString, shown);
  // Enter runs no default button: none of them is one.
  for (QPushButton* each : form->findChildren<QPushButton*>()) {
    QVERIFY(!each->isDefault());
    QVERIFY(!each->autoDefault());
  }
  const quenlor::testing::ScopedToday today(20250615);
  form->cbxType->setCurrentIndex(0);
  emit form->cbxType->activated(0);
  type("a123456789");
  auto* pressed = form->findChild<QPushButton*>(button);
  pressed->setFocus();
  // The Enter key of the keypad has its own key code and arrives with the keypad modifier, so both
  // are reproduced.
  const Qt::KeyboardModifiers modifiers =
      key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
  // With no default button in the window, it is eventFilter that turns this Enter into a press of
  // the focused button.
  QTest::keyClick(pressed, Qt::Key(key), modifiers);
  if (field == "made") {
    // Index 0 makes Taiwan numbers, which are 10 characters long.
    QCOMPARE(form->edtId->text().size(), 10);
    QVERIFY(form->meoShow->toPlainText().startsWith("「" + form->edtId->text() + "」"));
    QVERIFY(form->edtId->text() != "A123456789");
  } else {
    QCOMPARE(form->edtId->text(), field);
    QCOMPARE(form->meoShow->toPlainText(), shown);
  }
  // An Enter held down presses once.
  form->meoShow->setPlainText("held");
  // The last argument marks the event as an automatic repeat. Had the button been pressed again,
  // its command would have replaced "held".
  QKeyEvent repeat(QEvent::KeyPress, key, modifiers, "\r", true);
  QApplication::sendEvent(pressed, &repeat);
  QCOMPARE(form->meoShow->toPlainText(), "held");
}

void TfrmMainTest::typeSelectionEnablesMake() {
  form->cbxType->setFocus();
  // Down moves from no choice to the first item. The key makes the box emit activated by itself,
  // so this test covers the path that the others shorten by emitting the signal.
  QTest::keyClick(form->cbxType, Qt::Key_Down);
  QCOMPARE(form->cbxType->currentIndex(), 0);
  QVERIFY(form->btnMake->isEnabled());
  QTest::keyClick(form->cbxType, Qt::Key_Down);
  QCOMPARE(form->cbxType->currentIndex(), 1);
  QVERIFY(form->btnMake->isEnabled());
}

// "lengths" lists the sizes a made number may have, and "kind" is a piece of the verdict that
// names its type. Hong Kong numbers come in two sizes, 8 and 9.
void TfrmMainTest::make_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QList<int>>("lengths");
  QTest::addColumn<QString>("kind");
  QTest::newRow("Taiwan") << 0 << QList<int>{10} << "台灣身分證字號。";
  QTest::newRow("Hong Kong") << 1 << QList<int>{8, 9} << "是香港身分證字號。";
  QTest::newRow("China") << 2 << QList<int>{18} << "的中國「";
  QTest::newRow("Korea") << 3 << QList<int>{13} << "的韓國「";
}

void TfrmMainTest::make() {
  QFETCH(int, index);
  QFETCH(QList<int>, lengths);
  QFETCH(QString, kind);
  const quenlor::testing::ScopedToday today(20250615);
  // The window's constructor seeds from the clock, so the fixed seed has to come after init has
  // built the window. The index as seed gives each row its own repeatable draws.
  quenlor::SeedRandom(index);
  form->cbxType->setCurrentIndex(index);
  emit form->cbxType->activated(index);
  form->edtId->setFocus();
  // Several presses, each replacing the number and the verdict before.
  for (int press = 0; press < 5; ++press) {
    form->btnMake->click();
    const QString number = form->edtId->text();
    QVERIFY2(lengths.contains(number.size()), qPrintable(number));
    QCOMPARE(caption(), CountedCaption(number.size()));
    const QString verdict = form->meoShow->toPlainText();
    // A made number must be accepted as it is. 才是正確的 ("is the correct one") would mean that the
    // verdict names something else as right.
    QVERIFY2(verdict.startsWith("「" + number + "」是") && verdict.contains(kind) &&
                 !verdict.contains("才是正確的"),
             qPrintable(verdict));
    QCOMPARE(QApplication::focusWidget(), form->edtId);
    // Make leaves the number unselected, whereas Check selects it.
    QVERIFY(!form->edtId->hasSelectedText());
    // Checking the made number must give the very verdict that Make showed, so the two commands
    // have to agree.
    QTest::keyClick(form->edtId, Qt::Key_Return);
    QCOMPARE(form->meoShow->toPlainText(), verdict);
  }
}

void TfrmMainTest::exceptionShownAndWindowGoesOn() {
  FailingSource failing;
  // The engine is handed a pointer to a local object. It has to be taken back before this function
  // returns, and a failing QCOMPARE returns early, so the reset below stands ahead of the first
  // comparison.
  quenlor::UseRandomSource(&failing);
  QString title;
  QString message;
  // The error box is modal, so the click on Make does not return until the box is closed. What
  // closes it must be queued beforehand; the timer fires inside the box's own event loop.
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // With no box open, the two strings stay empty and the comparisons below report it.
    if (!box) return;
    title = box->windowTitle();
    message = box->text();
    box->accept();
  });
  type("a1");
  form->cbxType->setCurrentIndex(0);
  emit form->cbxType->activated(0);
  form->btnMake->click();
  quenlor::UseRandomSource(nullptr);
  QCOMPARE(title, Title());
  QCOMPARE(message, "no random numbers left");
  // The window goes on with what it held.
  QCOMPARE(form->edtId->text(), "A1");
  // A later command still works after the exception, so it did not leave the event loop or the
  // handlers unusable.
  QTest::keyClick(form->edtId, Qt::Key_Return);
  QCOMPARE(form->meoShow->toPlainText(),
           "您輸入的「A1」是錯誤或程式不支援的的身分證字號！請重新輸入....");
}

// Supplies the main that creates the QApplication and runs the slots. The .moc file is included
// afterwards because a class with Q_OBJECT declared in a source file needs its meta-object code in
// that same file.
QTEST_MAIN(TfrmMainTest)
#include "main_window_test.moc"
