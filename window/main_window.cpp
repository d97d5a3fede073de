#include "window/main_window.h"

#include "engine/kinds.h"
#include "engine/make.h"
#include "engine/random.h"
#include "engine/verdict.h"
#include "window/front_end_texts.h"
#include "window/id_field.h"
#include "window/start_text.h"
#include "window/window_style.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

using namespace quenlor::window;
namespace texts = quenlor::texts;

namespace {

// The kind of the registry that the item `index` of the type box names, or none.
const quenlor::KindInfo* MadeKindOf(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(texts::kKinds))) return nullptr;
  const quenlor::KindInfo* kind = quenlor::FindKind(texts::kKinds[index].kind);
  return kind != nullptr && kind->makes ? kind : nullptr;
}

void SetColour(QWidget* widget, QPalette::ColorRole role, const texts::Colour& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, QColor(colour.red, colour.green, colour.blue));
  widget->setPalette(palette);
}

// The program's icon, read as the PNG image it is: left to guess the format, the image reader
// would first load every image plug-in installed to ask each of them.
QIcon ProgramIcon() {
  QImageReader reader(":/icons/quenlor.png", "png");
  reader.setAutoDetectImageFormat(false);
  return QIcon(QPixmap::fromImage(reader.read()));
}

// A group box of the window, in the Ming face that every control in it but the input field
// takes. The face is set before the caption and the controls, so that none of them is first laid
// out in the toolkit's default face, which the window never shows.
QGroupBox* NewGroupBox(const char* caption, QWidget* window) {
  auto* group = new QGroupBox(window);
  group->setFont(MingFont(kFontPixels, window->devicePixelRatioF()));
  group->setTitle(caption);
  return group;
}

// A button's caption with the mark of its access key, as "檢查(&C)".
QString ButtonCaption(const texts::Button& button) {
  return QString::fromUtf8(button.caption) + "(&" + QChar(button.key) + ')';
}

// The input field, in its bold Latin face from the start.
QLineEdit* NewIdField(QWidget* group) {
  auto* field = new QLineEdit(group);
  field->setFont(LatinFont());
  return field;
}

// Wraps a handler for connect(): an exception that it lets out is shown in the error box and the
// window goes on. Nothing may unwind through the toolkit's own event dispatch.
template <typename Form>
auto Guarded(Form* form, void (Form::*handler)()) {
  return [form, handler] {
    try {
      (form->*handler)();
    } catch (const std::exception& error) {
      ShowException(error);
    }
  };
}

}  // namespace

void ShowException(const std::exception& error) {
  QMessageBox::critical(QApplication::activeWindow(), kApplicationTitle,
                        QString::fromUtf8(error.what()));
}

TfrmMain::TfrmMain(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      gbxId(NewGroupBox(texts::kGbxIdCaption, this)),
      gbxMake(NewGroupBox(texts::kGbxMakeCaption, this)),
      gbxShow(NewGroupBox(texts::kGbxShowCaption, this)),
      edtId(NewIdField(gbxId)),
      cbxType(new QComboBox(gbxMake)),
      btnMake(new QPushButton(ButtonCaption(texts::kBtnMake), gbxMake)),
      meoShow(new QPlainTextEdit(gbxShow)),
      btnCut(new QPushButton(ButtonCaption(texts::kBtnCut), gbxId)),
      btnClean(new QPushButton(ButtonCaption(texts::kBtnClean), gbxId)),
      btnCheck(new QPushButton(ButtonCaption(texts::kBtnCheck), gbxId)),
      lblType(new QLabel(texts::kLblTypeCaption, gbxMake)) {
  setWindowTitle(kApplicationTitle);
  setWindowIcon(ProgramIcon());
  setFixedSize(texts::kWindowWidth, texts::kWindowHeight);
  move(screen()->availableGeometry().center() - rect().center());
  SetColour(this, QPalette::Window, texts::kWindowBackground);

  PlaceControls();
  SetUpIdField();
  ApplyWindowStyle();
  SetUpTypeBox();
  SetUpButtons();
  SetUpShowBox();
  NameControls();
  ConnectControls();
  quenlor::SeedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
}

// Each control's place and size, and the group boxes' and the label's colours.
void TfrmMain::PlaceControls() {
  // Places and sizes in pixels at 96 dpi; the toolkit scales them on denser screens.
  gbxId->setGeometry(8, 8, 313, 89);
  edtId->setGeometry(16, 24, 281, 26);
  btnCheck->setGeometry(208, 56, 89, 25);
  btnCut->setGeometry(16, 56, 89, 25);
  btnClean->setGeometry(112, 56, 89, 25);
  gbxMake->setGeometry(8, 104, 313, 57);
  lblType->setGeometry(16, 28, 45, 15);
  cbxType->setGeometry(64, 24, 137, 23);
  btnMake->setGeometry(208, 23, 89, 25);
  gbxShow->setGeometry(8, 168, 313, 201);
  meoShow->setGeometry(8, 20, 297, 173);

  SetColour(gbxId, QPalette::WindowText, texts::kGbxIdText);
  SetColour(gbxMake, QPalette::WindowText, texts::kGbxMakeText);
  SetColour(gbxShow, QPalette::WindowText, texts::kGbxShowText);
  SetColour(lblType, QPalette::WindowText, texts::kLblTypeText);
}

// The number field: its colours, the validator and input method hints, and the key filter.
void TfrmMain::SetUpIdField() {
  SetColour(edtId, QPalette::Base, texts::kEdtIdBackground);
  SetColour(edtId, QPalette::Text, texts::kEdtIdText);
  edtId->setValidator(new IdNumberValidator(edtId));
  // A named input method cannot be chosen here; the hints ask for half-width Latin input.
  edtId->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
  edtId->installEventFilter(this);
}

void TfrmMain::ApplyWindowStyle() {
  // Group boxes and the type box take the window's own look; the style goes with the window.
  auto* style = new TWindowStyle;
  style->setParent(this);
  for (QWidget* control : std::initializer_list<QWidget*>{gbxId, gbxMake, gbxShow, cbxType}) {
    control->setStyle(style);
  }
}

// The type box: the window's kinds, none chosen, in the window's colours.
void TfrmMain::SetUpTypeBox() {
  // Each row of the open list is as wide as the box, which every item fits.
  for (const texts::Kind& kind : texts::kKinds) {
    cbxType->addItem(QString::fromUtf8(kind.label));
    cbxType->setItemData(cbxType->count() - 1, QSize(cbxType->width(), kTypeItemHeight),
                         Qt::SizeHintRole);
  }
  cbxType->setCurrentIndex(-1);
  for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base}) {
    SetColour(cbxType, role, texts::kCbxTypeBackground);
  }
  for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText}) {
    SetColour(cbxType, role, texts::kCbxTypeText);
  }
}

// Make waits for a kind; Enter reaches the filter rather than a default button.
void TfrmMain::SetUpButtons() {
  btnMake->setEnabled(false);
  for (QPushButton* button : {btnCheck, btnCut, btnClean, btnMake}) {
    button->setAutoDefault(false);
    button->installEventFilter(this);
  }
}

// The read-only text of verdicts and made numbers, starting with the start text.
void TfrmMain::SetUpShowBox() {
  meoShow->setReadOnly(true);
  meoShow->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  meoShow->setFocusPolicy(Qt::StrongFocus);
  meoShow->setTabChangesFocus(true);
  meoShow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  meoShow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  meoShow->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  meoShow->setTabStopDistance(AligningTabWidth(QFontMetricsF(meoShow->font())));
  SetColour(meoShow, QPalette::Base, texts::kMeoShowBackground);
  SetColour(meoShow, QPalette::Text, texts::kMeoShowText);
  meoShow->setPlainText(StartText());
}

void TfrmMain::NameControls() {
  // Object names as in the code, for tests and debugging tools.
  const std::pair<QWidget*, const char*> names[] = {
      {gbxId, "gbxId"},       {gbxMake, "gbxMake"},   {gbxShow, "gbxShow"}, {edtId, "edtId"},
      {cbxType, "cbxType"},   {btnMake, "btnMake"},   {meoShow, "meoShow"}, {btnCut, "btnCut"},
      {btnClean, "btnClean"}, {btnCheck, "btnCheck"}, {lblType, "lblType"},
  };
  for (const auto& [control, name] : names) control->setObjectName(name);

  // Names for screen readers and for tools that drive the desktop: a caption without its
  // access-key mark, or the role of a control that has no caption.
  gbxId->setAccessibleName(texts::kGbxIdCaption);
  gbxMake->setAccessibleName(texts::kGbxMakeCaption);
  gbxShow->setAccessibleName(texts::kGbxShowCaption);
  edtId->setAccessibleName(texts::kEdtIdName);
  btnCheck->setAccessibleName(texts::kBtnCheck.caption);
  btnCut->setAccessibleName(texts::kBtnCut.caption);
  btnClean->setAccessibleName(texts::kBtnClean.caption);
  lblType->setAccessibleName(texts::kLblTypeName);
  cbxType->setAccessibleName(texts::kCbxTypeName);
  btnMake->setAccessibleName(texts::kBtnMake.caption);
  meoShow->setAccessibleName(texts::kGbxShowCaption);
}

// The tab order and each control's event bound to its handler.
void TfrmMain::ConnectControls() {
  setTabOrder(edtId, btnCheck);
  setTabOrder(btnCheck, btnCut);
  setTabOrder(btnCut, btnClean);
  setTabOrder(btnClean, cbxType);
  setTabOrder(cbxType, btnMake);
  setTabOrder(btnMake, meoShow);

  connect(edtId, &QLineEdit::textChanged, this, Guarded(this, &TfrmMain::edtIdChange));
  connect(cbxType, &QComboBox::activated, this, Guarded(this, &TfrmMain::cbxTypeChange));
  connect(btnCut, &QPushButton::clicked, this, Guarded(this, &TfrmMain::btnCutClick));
  connect(btnClean, &QPushButton::clicked, this, Guarded(this, &TfrmMain::btnCleanClick));
  connect(btnCheck, &QPushButton::clicked, this, Guarded(this, &TfrmMain::btnCheckClick));
  connect(btnMake, &QPushButton::clicked, this, Guarded(this, &TfrmMain::btnMakeClick));
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (auto* button = qobject_cast<QPushButton*>(watched)) {
    // Enter on a focused button presses it, as Space does; none of them is a default button.
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter || (key->modifiers() & ~Qt::KeypadModifier)) return false;
    if (!key->isAutoRepeat()) button->click();
    return true;
  }
  if (watched != edtId) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress) {
    const std::optional<char> typed = TypedCharacter(*static_cast<QKeyEvent*>(event));
    if (!typed) return false;
    char key = *typed;
    try {
      edtIdKeyPress(key);
    } catch (const std::exception& error) {
      ShowException(error);
      return true;
    }
    return key == 0;
  }
  if (event->type() == QEvent::InputMethod) {
    // An input method hands over whole strings instead of keys: keep what the filter would pass.
    auto* input = static_cast<QInputMethodEvent*>(event);
    QString kept;
    for (QChar c : input->commitString()) {
      if (c.unicode() < 0x80 && c.isPrint() && PassesKeyFilter(static_cast<char>(c.unicode()))) {
        kept += c;
      }
    }
    if (kept == input->commitString()) return false;
    QInputMethodEvent filtered(input->preeditString(), input->attributes());
    filtered.setCommitString(kept, input->replacementStart(), input->replacementLength());
    QCoreApplication::sendEvent(edtId, &filtered);
    return true;
  }
  return false;
}

void TfrmMain::edtIdChange() {
  const std::size_t length = FieldLength(edtId->text());
  gbxId->setTitle(
      length == 0
          ? QString(texts::kGbxIdCaption)
          : QString(texts::kGbxIdCountedCaption).replace("{length}", QString::number(length)));
}

void TfrmMain::cbxTypeChange() {
  btnMake->setEnabled(cbxType->currentIndex() >= 0);
}

void TfrmMain::btnCleanClick() {
  meoShow->clear();
  edtId->clear();
  edtId->setFocus();
}

void TfrmMain::btnMakeClick() {
  const quenlor::KindInfo* kind = MadeKindOf(cbxType->currentIndex());
  if (kind == nullptr) return;
  // The window's kinds are made on every day by the classic rules; a refusal makes nothing.
  const quenlor::Judging judging{quenlor::TodayDate()};
  const quenlor::Made made = quenlor::Make(kind->kind, judging, {});
  if (made.refusal) return;
  edtId->setText(QString::fromStdString(made.number));
  // The verdict of the field's text, as Check would give it.
  meoShow->setPlainText(QString::fromStdString(
      quenlor::VerdictForInput(edtId->text().toStdString(), judging).value_or("")));
}

void TfrmMain::btnCheckClick() {
  if (const std::optional<std::string> verdict =
          quenlor::VerdictForInput(edtId->text().toStdString())) {
    meoShow->setPlainText(QString::fromStdString(*verdict));
  }
  edtId->selectAll();
  edtId->setFocus();
}

void TfrmMain::edtIdKeyPress(char& key) {
  if (key == kEnter) {
    btnCheck->click();
    return;
  }
  if (!PassesKeyFilter(key)) key = 0;
}

void TfrmMain::btnCutClick() {
  const QString text = edtId->text();
  if (!text.isEmpty()) {
    QGuiApplication::clipboard()->setText(text);
    meoShow->setPlainText(QString(texts::kCutMessage).replace("{number}", text));
    edtId->clear();
  }
  edtId->setFocus();
}
