// The number field: its key filter, the translation of key presses into the single-byte codes
// that the filter judges, and the validator that keeps its text upper-case and within the limit.
#pragma once

#include <QString>
#include <QValidator>

#include <cstddef>
#include <optional>

class QKeyEvent;

namespace quenlor::window {

// Character codes of the key filter besides the printable ones.
inline constexpr char kEnter = 13;
inline constexpr char kBackspace = 8;

// Whether the key filter lets the character `key` reach the field; Enter is decided before. The
// characters and control keys that pass are the front ends' shared setting.
bool PassesKeyFilter(char key);

// What a key press types, as the single-byte code the key filter judges: Enter 13, Backspace 8,
// Esc 27, Ctrl with a letter its control code (Ctrl+V 22), a typed ASCII character its code.
// Whatever else types something (a character beyond ASCII, a key held with Alt) gives 0, which
// the filter turns away like every code it does not list. Keys that type nothing (Tab, arrows,
// Home, End, Delete, Ctrl with a key other than a letter) give no value and act as usual.
std::optional<char> TypedCharacter(const QKeyEvent& event);

// The length of `text` in bytes of its code-page-950 form, as the field's limit counts it.
std::size_t FieldLength(const QString& text);

// Keeps the field's text upper-case and within the length limit, whoever changes it: typing,
// pasting, dropping, an input method or the program. A text that grows too long loses the
// characters just before the caret, which are the end of what came in last, so a paste is cut
// at the limit and a character typed into a full field is refused.
class IdNumberValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& text, int& caret) const override;
};

}  // namespace quenlor::window
