#include "window/id_field.h"

#include "engine/encoding.h"
#include "engine/kinds.h"
#include "window/front_end_texts.h"

#include <QKeyEvent>

#include <algorithm>
#include <string_view>

namespace quenlor::window {
namespace {

// The field holds the longest number of any kind, and no more: the shared texts' limit (which the
// page reads too) is the engine's.
static_assert(texts::kMaxIdBytes == kLongestNumber);

// The single-byte code of a control key of the shared key filter: Backspace, or Ctrl with a
// letter.
constexpr char ControlCode(std::string_view name) {
  if (name == "Backspace") return kBackspace;
  return static_cast<char>(name.back() - 'A' + 1);
}

}  // namespace

bool PassesKeyFilter(char key) {
  if (key > ' ' && key < '\x7f')
    return texts::kKeyFilterCharacters.find(key) != std::string_view::npos;
  return std::ranges::any_of(texts::kKeyFilterControls, [key](std::string_view control) {
    return ControlCode(control) == key;
  });
}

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

std::size_t FieldLength(const QString& text) {
  return quenlor::CodePage950Length(text.toStdString());
}

QValidator::State IdNumberValidator::validate(QString& text, int& caret) const {
  // Only ASCII letters change; every other character stays as it came.
  for (QChar& c : text) {
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
  }
  std::size_t length = FieldLength(text);
  while (length > texts::kMaxIdBytes) {
    const bool before_caret = caret > 0;
    const qsizetype end = before_caret ? caret : text.size();
    const qsizetype width =
        end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? 2 : 1;
    length -= FieldLength(text.mid(end - width, width));
    text.remove(end - width, width);
    if (before_caret) caret -= static_cast<int>(width);
  }
  return Acceptable;
}

}  // namespace quenlor::window
