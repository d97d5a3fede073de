#include "window/main_window.h"

#include "engine/china.h"
#include "engine/encoding.h"
#include "engine/hong_kong.h"
#include "engine/korea.h"
#include "engine/make.h"
#include "engine/random.h"
#include "engine/taiwan.h"
#include "engine/verdict.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QValidator>

#include <algorithm>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The longest ID number the field holds, in bytes of its code-page-950 form.
constexpr std::size_t kMaxIdLength = 18;

// Pixel heights of the window's two faces.
constexpr int kFontPixels = 15;

// The height of a row of cbxType's open list: the Ming face at 15 pixels is 15 high, ascent and
// descent together, so the rows sit as close as the text allows.
constexpr int kTypeItemHeight = 15;

// The faces that stand for 新細明體; each carries hand-tuned bitmaps for the small sizes.
const QStringList kMingFamilies = {"新細明體", "PMingLiU", "AR PL UMing TW"};

// The largest pixel size at which the Ming faces bring bitmaps of their own.
constexpr int kLargestBitmapPixels = 16;

// The lines of the result area at start-up.
// clang-format off
constexpr const char* kInitialLines[] = {
    "－－－－－－－－－－－－－－－－－－",
    "Quenlor v3.0",
    "－－－－－－－－－－－－－－－－－－",
    "１.台灣(Taiwan)\t\t【10 碼】",
    "２.香港(Hong Kong)\t\t【8, 9 碼】",
    "３.中國(China)\t\t【18 碼】",
    "４.韓國(Korea)\t\t【13 碼】",
    "５.中國(舊字號)\t\t【15 碼】",
    "－－－－－－－－－－－－－－－－－－",
    "　支援功能　　台　港　中　韓　舊",
    "－－－－－－－－－－－－－－－－－－",
    "檢查正確性：　●　●　●　●　●",
    "　列出性別：　●　○　●　●　●",
    "列出出生地：　●　○　●　○　●",
    "　列出生日：　○　○　●　●　●",
    "舊字號升碼：　○　○　○　○　●",
    "　虛擬字號：　●　●　●　●　○",
    "－－－－－－－－－－－－－－－－－－",
    "本工具檢查及產生身分證字號，",
    "虛擬字號由亂數產生，僅供測試，",
    "請勿用於冒名或任何不法用途。",
    "－－－－－－－－－－－－－－－－－－",
};
// clang-format on

// Lines 4 to 8 of kInitialLines: a kind's name, two tabs and its lengths in brackets.
constexpr int kFirstKindLine = 3;
constexpr int kKindLines = 5;

// The items of cbxType; an item's index chooses its row of kMakeRows.
constexpr const char* kTypeItems[] = {"台灣 (Taiwan)", "香港 (Hong Kong)", "中國 (China)",
                                      "韓國 (Korea)"};

// A Hong Kong number is judged by the builder of its length: 8 bytes one letter, else two.
std::string VerifyHongKong(std::string_view number) {
  return number.size() == 8 ? quenlor::VerifyHongKong8(number) : quenlor::VerifyHongKong9(number);
}

// What Make does for each item of cbxType: the generator, and the builder of the verdict.
struct MakeRow {
  std::string (*make)();
  std::string (*verify)(std::string_view);
};
constexpr MakeRow kMakeRows[] = {
    {quenlor::MakeTaiwan, quenlor::VerifyTaiwan},
    {quenlor::MakeHongKong, VerifyHongKong},
    {quenlor::MakeChina, quenlor::VerifyChina18},
    {quenlor::MakeKorea, quenlor::VerifyKorea},
};

// Character codes of the key filter besides the printable ones.
constexpr char kEnter = 13;
constexpr char kBackspace = 8;
constexpr char kCtrlC = 3;
constexpr char kCtrlV = 22;

// Whether the key filter lets the character `key` reach the field; Enter is decided before.
bool PassesKeyFilter(char key) {
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') ||
         key == kBackspace || key == kCtrlV || key == kCtrlC || key == '.';
}

// What a key press types, as the single-byte code the key filter judges: Enter 13, Backspace 8,
// Esc 27, Ctrl with a letter its control code (Ctrl+V 22), a typed ASCII character its code.
// Whatever else types something (a character beyond ASCII, a key held with Alt) gives 0, which
// the filter turns away like every code it does not list. Keys that type nothing (Tab, arrows,
// Home, End, Delete, Ctrl with a key other than a letter) give no value and act as usual.
std::optional<char> TypedCharacter(const QKeyEvent& event) {
  const int key = event.key();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete) return std::nullopt;
  if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) {
    if (event.text().isEmpty()) return std::nullopt;
    return '\0';
  }
  const bool control = modifiers & Qt::ControlModifier;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return control ? '\n' : kEnter;
  if (key == Qt::Key_Backspace) return control ? '\x7f' : kBackspace;
  if (key == Qt::Key_Escape) return '\x1b';
  if (control) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char>(key - Qt::Key_A + 1);
    return std::nullopt;
  }
  const QString text = event.text();
  if (text.isEmpty()) return std::nullopt;
  const char16_t first = text.front().unicode();
  return first < 0x80 ? static_cast<char>(first) : '\0';
}

std::size_t CodePage950Length(const QString& text) {
  return quenlor::CodePage950Length(text.toStdString());
}

// Keeps the field's text upper-case and within kMaxIdLength, whoever changes it: typing,
// pasting, dropping, an input method or the program. A text that grows too long loses the
// characters just before the caret, which are the end of what came in last, so a paste is cut
// at the limit and a character typed into a full field is refused.
class IdNumberValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& text, int& caret) const override {
    // Only ASCII letters change; every other character stays as it came.
    for (QChar& c : text) {
      if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    }
    std::size_t length = CodePage950Length(text);
    while (length > kMaxIdLength) {
      const bool before_caret = caret > 0;
      const qsizetype end = before_caret ? caret : text.size();
      const qsizetype width =
          end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? 2 : 1;
      length -= CodePage950Length(text.mid(end - width, width));
      text.remove(end - width, width);
      if (before_caret) caret -= static_cast<int>(width);
    }
    return Acceptable;
  }
};

// The tab width at which the kind names of the initial text (lines 4 to 8) all end in one tab
// cell, so that their two tabs bring every bracketed length to one place: of the widths that do,
// the one that puts that place leftmost, leaving the brackets the most room before the margin.
// Each name keeps a pixel or two from the cell's edges against rounding.
qreal AligningTabWidth(const QFontMetricsF& metrics) {
  qreal narrowest = std::numeric_limits<qreal>::infinity();
  qreal widest = 0;
  for (int line = kFirstKindLine; line < kFirstKindLine + kKindLines; ++line) {
    const QString name = QString::fromUtf8(kInitialLines[line]).section('\t', 0, 0);
    narrowest = std::min(narrowest, metrics.horizontalAdvance(name));
    widest = std::max(widest, metrics.horizontalAdvance(name));
  }
  // Names end in cell k (from k × width to (k + 1) × width) and the brackets start at
  // (k + 2) × width; the narrower the cell, the further left, as long as every name fits.
  qreal best = widest + 2;
  for (int k = 1;; ++k) {
    const qreal width = (widest + 2) / (k + 1);
    if (k * width > narrowest - 1) break;
    best = width;
  }
  return best;
}

// The first of `families` that is installed, alone, or all of them when none is: every use of a
// family that is not installed costs a search for its stand-ins.
QStringList InstalledFamily(const QStringList& families) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : families) {
    if (installed.contains(family, Qt::CaseInsensitive)) return {family};
  }
  return families;
}

// The Ming face at `pixels` pixels, for a screen of `pixel_ratio` device pixels to a layout
// pixel. Where it is drawn at a size for which the face has bitmaps of its own, it is drawn
// without anti-aliasing, the only way FreeType takes those bitmaps: smoothed outlines of strokes
// one pixel wide never reach the text's colour, the bitmaps are crisp and full-coloured. Larger
// sizes, as on a scaled screen, keep the smoothed outlines, which are then thick enough, and so
// does whatever face stands in when no Ming face is installed.
QFont MingFont(int pixels, qreal pixel_ratio) {
  QFont font;
  const QStringList families = InstalledFamily(kMingFamilies);
  font.setFamilies(families);
  font.setPixelSize(pixels);
  if (pixels * pixel_ratio <= kLargestBitmapPixels && families.size() == 1) {
    font.setStyleStrategy(QFont::NoAntialias);
  }
  return font;
}

// The bold Latin face of the input field.
QFont LatinFont() {
  QFont font;
  font.setFamilies(InstalledFamily({"Verdana", "DejaVu Sans"}));
  font.setPixelSize(kFontPixels);
  font.setBold(true);
  // Smoothed, whatever its group box's face asks for: this face has no bitmaps to fall back on.
  font.setStyleStrategy(QFont::PreferDefault);
  return font;
}

// The look of the group boxes and the type box, over the application's style: group boxes are
// drawn as an outline around the window's own background, and the type box flat in its own
// colours, with a narrow arrow and narrow margins so that its longest item shows whole in its
// 137 pixels, and with a plain list below it for the items.
class TWindowStyle : public QProxyStyle {
 public:
  // The width of the arrow's part of the type box, its right border included.
  static constexpr int kArrowWidth = 13;
  // The gap between the type box's left border and its text field.
  static constexpr int kTextMargin = 1;
  // The gap between a group box's caption and its frame.
  static constexpr int kCaptionGap = 3;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    // A plain list in the box's palette, not a menu in the menu's palette.
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                       const QWidget* widget) const override {
    if (control != CC_ComboBox) return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect box = option->rect;
    QRect rect;
    switch (part) {
      case SC_ComboBoxArrow:
        rect =
            QRect(box.right() - kArrowWidth + 1, box.top() + 1, kArrowWidth - 1, box.height() - 2);
        break;
      case SC_ComboBoxEditField:
        rect = QRect(box.left() + 1 + kTextMargin, box.top() + 1,
                     box.width() - 1 - kTextMargin - kArrowWidth, box.height() - 2);
        break;
      case SC_ComboBoxListBoxPopup:
        return box;
      default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
    return visualRect(option->direction, box, rect);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    if (control != CC_ComboBox) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    painter->save();
    painter->fillRect(option->rect, option->palette.button());
    const bool focused = option->state & State_HasFocus;
    painter->setPen(focused ? option->palette.highlight().color() : Outline(option->palette));
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
    QStyleOption arrow = *option;
    arrow.rect =
        subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget).adjusted(2, 0, -2, 0);
    proxy()->drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameGroupBox) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    // The frame starts below the caption, where the application's style puts it.
    const auto* group = qobject_cast<const QGroupBox*>(widget);
    const int caption = group && !group->title().isEmpty()
                            ? std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                                       option->fontMetrics.height()) +
                                  kCaptionGap
                            : kCaptionGap;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Outline(option->palette));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option->rect.adjusted(0, caption, -1, -1)).translated(0.5, 0.5),
                             2, 2);
    painter->restore();
  }

 private:
  // The colour of frames: a darker shade of the window's background.
  static QColor Outline(const QPalette& palette) { return palette.window().color().darker(140); }
};

void SetColour(QWidget* widget, QPalette::ColorRole role, QColor colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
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

QFont ChineseFont() {
  return MingFont(kFontPixels, qGuiApp->devicePixelRatio());
}

void ShowException(const std::exception& error) {
  QMessageBox::critical(QApplication::activeWindow(), kApplicationTitle,
                        QString::fromUtf8(error.what()));
}

TfrmMain::TfrmMain(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      gbxId(NewGroupBox("檢查字號", this)),
      gbxMake(NewGroupBox("虛擬字號", this)),
      gbxShow(NewGroupBox("辨識結果", this)),
      edtId(NewIdField(gbxId)),
      cbxType(new QComboBox(gbxMake)),
      btnMake(new QPushButton("產生(&M)", gbxMake)),
      meoShow(new QPlainTextEdit(gbxShow)),
      btnCut(new QPushButton("剪下(&X)", gbxId)),
      btnClean(new QPushButton("清除(&K)", gbxId)),
      btnCheck(new QPushButton("檢查(&C)", gbxId)),
      lblType(new QLabel("類別：", gbxMake)) {
  setWindowTitle(kApplicationTitle);
  setWindowIcon(ProgramIcon());
  setFixedSize(328, 376);
  move(screen()->availableGeometry().center() - rect().center());
  SetColour(this, QPalette::Window, QColor(216, 226, 245));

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

  SetColour(gbxId, QPalette::WindowText, QColor(145, 0, 145));
  SetColour(gbxMake, QPalette::WindowText, QColor(232, 0, 0));
  SetColour(gbxShow, QPalette::WindowText, QColor(0, 153, 0));
  SetColour(lblType, QPalette::WindowText, QColor(128, 0, 0));

  SetColour(edtId, QPalette::Base, QColor(238, 255, 232));
  SetColour(edtId, QPalette::Text, QColor(0, 0, 202));
  edtId->setValidator(new IdNumberValidator(edtId));
  // A named input method cannot be chosen here; the hints ask for half-width Latin input.
  edtId->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
  edtId->installEventFilter(this);

  // Group boxes and the type box take the window's own look; the style goes with the window.
  auto* style = new TWindowStyle;
  style->setParent(this);
  for (QWidget* control : std::initializer_list<QWidget*>{gbxId, gbxMake, gbxShow, cbxType}) {
    control->setStyle(style);
  }

  // Each row of the open list is as wide as the box, which every item fits.
  for (const char* item : kTypeItems) {
    cbxType->addItem(QString::fromUtf8(item));
    cbxType->setItemData(cbxType->count() - 1, QSize(cbxType->width(), kTypeItemHeight),
                         Qt::SizeHintRole);
  }
  cbxType->setCurrentIndex(-1);
  for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base}) {
    SetColour(cbxType, role, QColor(255, 238, 255));
  }
  for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText}) {
    SetColour(cbxType, role, Qt::black);
  }
  btnMake->setEnabled(false);
  for (QPushButton* button : {btnCheck, btnCut, btnClean, btnMake}) {
    button->setAutoDefault(false);
    button->installEventFilter(this);
  }

  meoShow->setReadOnly(true);
  meoShow->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  meoShow->setFocusPolicy(Qt::StrongFocus);
  meoShow->setTabChangesFocus(true);
  meoShow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  meoShow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  meoShow->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  meoShow->setTabStopDistance(AligningTabWidth(QFontMetricsF(meoShow->font())));
  SetColour(meoShow, QPalette::Base, QColor(255, 255, 223));
  SetColour(meoShow, QPalette::Text, QColor(0, 0, 136));
  QStringList lines;
  for (const char* line : kInitialLines) lines << QString::fromUtf8(line);
  meoShow->setPlainText(lines.join('\n'));

  // Object names as in the code, for tests and debugging tools.
  const std::pair<QWidget*, const char*> names[] = {
      {gbxId, "gbxId"},       {gbxMake, "gbxMake"},   {gbxShow, "gbxShow"}, {edtId, "edtId"},
      {cbxType, "cbxType"},   {btnMake, "btnMake"},   {meoShow, "meoShow"}, {btnCut, "btnCut"},
      {btnClean, "btnClean"}, {btnCheck, "btnCheck"}, {lblType, "lblType"},
  };
  for (const auto& [control, name] : names) control->setObjectName(name);

  // Names for screen readers and for tools that drive the desktop: a caption without its
  // access-key mark, or the role of a control that has no caption.
  gbxId->setAccessibleName("檢查字號");
  gbxMake->setAccessibleName("虛擬字號");
  gbxShow->setAccessibleName("辨識結果");
  edtId->setAccessibleName("身分證字號");
  btnCheck->setAccessibleName("檢查");
  btnCut->setAccessibleName("剪下");
  btnClean->setAccessibleName("清除");
  lblType->setAccessibleName("類別");
  cbxType->setAccessibleName("類別");
  btnMake->setAccessibleName("產生");
  meoShow->setAccessibleName("辨識結果");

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

  quenlor::SeedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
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
  const std::size_t length = CodePage950Length(edtId->text());
  gbxId->setTitle(length == 0 ? QString("檢查字號") : QString("檢查字號 (%1)").arg(length));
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
  const int index = cbxType->currentIndex();
  if (index < 0 || index >= static_cast<int>(std::size(kMakeRows))) return;
  const MakeRow& row = kMakeRows[index];
  edtId->setText(QString::fromStdString(row.make()));
  const std::string number = quenlor::ToCodePage950(edtId->text().toStdString());
  meoShow->setPlainText(QString::fromStdString(row.verify(number)));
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
    meoShow->setPlainText("已經成功將「" + text + "」這個字串，轉移至剪貼簿中 ....");
    edtId->clear();
  }
  edtId->setFocus();
}
