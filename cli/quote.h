// Names and other user-given texts made fit to stand in a one-line message on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace quenlor::cli {

// `text` as a shell would read it back, in the way GNU tools quote names in their messages: as it
// stands when it holds only letters, digits, printable non-ASCII characters and -_./,:+@%=^;
// otherwise in single quotes, with each control character, DEL, C1 control and byte that is not
// UTF-8 written as $'\n' or $'\033' outside them, and a quote as \'. So a name holding a line
// feed or an escape sequence can neither split the message nor reach the terminal as it is.
std::string QuoteName(std::string_view text);

// `text` with each control character, DEL, C1 control and byte that is not UTF-8 shown as "?",
// for messages composed by other code from what the user typed.
std::string VisibleText(std::string_view text);

}  // namespace quenlor::cli
