/*
 * Turns a line of any length into its output line while holding only a few buffers of fixed size.
 * Pieces pass from Add, which withholds a final CR, to Take, which trims, and on to Content, which
 * keeps up to kHeldLine bytes in memory. Past that, StartStreaming begins the output line, and
 * each piece goes both to the output and to a copy that End reads back for the verdict. Begin
 * comes first for each line, and End or Abandon closes it.
 */
#include "cli/long_line.h"

#include "engine/json.h"
#include "engine/verdict.h"

#include <algorithm>
#include <cstring>

namespace quenlor::cli {
namespace {

// Pieces of the line are written this many bytes at a time, so that each piece's output, up to six
// times as long in JSON, fits in the buffer.
constexpr std::size_t kPiece = 1 << 13;
constexpr std::size_t kBufferSize = 1 << 18;
// The longest output of one piece is its echo turned into JSON text. A cut UTF-8 sequence carries
// over at most 3 bytes, so at most 8192 + 3 = 8195 bytes are staged.
static_assert(MaxJsonTextSize(MaxEchoSize(kPiece + 3)) <= kBufferSize);

constexpr char kCr = '\r';

}  // namespace

LongLine::LongLine(const LineSettings& settings, Sink& sink)
    : settings_(settings), sink_(sink), parts_(UnsupportedParts(settings)) {}

void LongLine::Begin(Source& source, std::string_view first, std::uint64_t position) {
  if (!buffer_) {
    buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    stage_ = std::make_unique_for_overwrite<char[]>(kPiece + 3);
    echo_ = std::make_unique_for_overwrite<char[]>(MaxEchoSize(kPiece + 3));
    scratch_ = std::make_unique_for_overwrite<char[]>(ScratchSize(kHeldLine, settings_) + 1);
  }
  if (source.seekable()) {
    range_ = std::make_unique<SourceRangeCopy>(source);
    range_blanks_ = std::make_unique<SourceRangeCopy>(source);
    copy_ = range_.get();
    blanks_ = range_blanks_.get();
  } else {
    copy_ = &spool_;
    blanks_ = &spool_blanks_;
  }
  active_ = true;
  streaming_ = false;
  has_content_ = !settings_.trim;
  held_cr_ = false;
  held_.clear();
  first_carry_.clear();
  echo_carry_.clear();
  Add(first, position);
}

void LongLine::Add(std::string_view bytes, std::uint64_t position) {
  if (bytes.empty()) return;
  if (held_cr_) {
    held_cr_ = false;
    Take(std::string_view(&kCr, 1), held_cr_position_);
  }
  // Whether this CR belongs to a CRLF shows only with what comes next. For "123\r" at position
  // 100, the CR is held as position 103 and Take gets "123".
  if (bytes.back() == '\r') {
    held_cr_ = true;
    held_cr_position_ = position + bytes.size() - 1;
    bytes.remove_suffix(1);
  }
  Take(bytes, position);
}

// Passes on to Content only what is known to belong to the line. When trimming "A1 " and then "
// 2", Content gets "A1", the held blank read back, and " 2".
void LongLine::Take(std::string_view bytes, std::uint64_t position) {
  if (!settings_.trim) {
    Content(bytes, position);
    return;
  }
  if (!has_content_) {
    const std::size_t first = bytes.find_first_not_of(" \t");
    if (first == std::string_view::npos) return;
    has_content_ = true;
    bytes.remove_prefix(first);
    position += first;
  }
  const std::size_t last = bytes.find_last_not_of(" \t");
  if (last == std::string_view::npos) {
    blanks_->Add(bytes, position);
    return;
  }
  if (!blanks_->empty()) {
    // Blanks inside the line: they belong to it after all.
    blanks_->ReadBack([this](std::string_view piece, std::uint64_t at) { Content(piece, at); });
    blanks_->Clear();
  }
  Content(bytes.substr(0, last + 1), position);
  if (last + 1 < bytes.size()) blanks_->Add(bytes.substr(last + 1), position + last + 1);
}

void LongLine::Content(std::string_view bytes, std::uint64_t position) {
  if (bytes.empty()) return;
  if (!streaming_) {
    // With 250 bytes held, 6 more still fit and 7 start the streaming. Held bytes follow one
    // another without a gap, so the position of the first serves for them all.
    if (held_.size() + bytes.size() <= kHeldLine) {
      if (held_.empty()) held_position_ = position;
      held_ += bytes;
      return;
    }
    StartStreaming();
  }
  WriteFirstCopy(bytes);
  copy_->Add(bytes, position);
}

// After this the output line has begun, so End can no longer hand the line to WriteLine. The held
// bytes go out first because they precede the piece that did not fit.
void LongLine::StartStreaming() {
  streaming_ = true;
  Append(parts_.before);
  if (!held_.empty()) {
    WriteFirstCopy(held_);
    copy_->Add(held_, held_position_);
    held_.clear();
  }
}

// `carry`, the bytes of a UTF-8 sequence that the last piece cut, followed by `piece`.
std::string_view LongLine::Stage(const std::string& carry, std::string_view piece) {
  char* end = std::copy(carry.begin(), carry.end(), stage_.get());
  end = std::copy(piece.begin(), piece.end(), end);
  return std::string_view(stage_.get(), static_cast<std::size_t>(end - stage_.get()));
}

// The input column as it is, or with control characters shown (a terminal), or as JSON text.
void LongLine::WriteFirstCopy(std::string_view bytes) {
  if (settings_.format == Format::kTab && !settings_.visible_input) {
    Append(bytes);
    return;
  }
  while (!bytes.empty()) {
    const std::string_view piece = bytes.substr(0, kPiece);
    bytes.remove_prefix(piece.size());
    const std::string_view staged = Stage(first_carry_, piece);
    const std::size_t complete = Utf8CompletePrefix(staged);
    const std::string_view text = staged.substr(0, complete);
    char* out = Reserve(MaxJsonTextSize(text.size()));
    Commit(settings_.format == Format::kJson ? WriteJsonText(text, out) : WriteEcho(text, out));
    first_carry_.assign(staged.substr(complete));
  }
}

// Writes a sequence that is still incomplete when the text ends. End calls this before the second
// copy, for the number, because both copies use first_carry_.
void LongLine::FinishFirstCopy() {
  if (first_carry_.empty()) return;
  char* out = Reserve(MaxJsonTextSize(first_carry_.size()));
  Commit(settings_.format == Format::kJson ? WriteJsonText(first_carry_, out)
                                           : WriteEcho(first_carry_, out));
  first_carry_.clear();
}

// The line's echo in the verdict, piece by piece; `last` writes the bytes still carried.
void LongLine::WriteEchoed(std::string_view bytes, bool last) {
  // The closing call from End brings no bytes, yet the body must run once to write what
  // echo_carry_ holds.
  do {
    const std::string_view piece = bytes.substr(0, kPiece);
    bytes.remove_prefix(piece.size());
    const std::string_view staged = Stage(echo_carry_, piece);
    const std::size_t complete = last && bytes.empty() ? staged.size() : Utf8CompletePrefix(staged);
    const std::string_view text = staged.substr(0, complete);
    if (settings_.format == Format::kJson) {
      char* echo_end = WriteEcho(text, echo_.get());
      const std::string_view echoed(echo_.get(), echo_end - echo_.get());
      char* out = Reserve(MaxJsonTextSize(echoed.size()));
      Commit(WriteJsonText(echoed, out));
    } else {
      char* out = Reserve(MaxEchoSize(text.size()));
      Commit(WriteEcho(text, out));
    }
    echo_carry_.assign(staged.substr(complete));
  } while (!bytes.empty());
}

bool LongLine::End(bool at_line_feed) {
  if (held_cr_) {
    held_cr_ = false;
    // At the end of the source the CR is content. It is not a blank, so blanks held before it join
    // the line too; this must therefore come before they are cleared.
    if (!at_line_feed) Take(std::string_view(&kCr, 1), held_cr_position_);
  }
  blanks_->Clear();  // blanks at the end are trimmed away
  bool valid = true;
  if (!streaming_) {
    // Short enough once trimmed to be a number: written as any other line.
    char* out = Reserve(MaxLineSize(held_.size(), settings_));
    Commit(WriteLine(held_, settings_, scratch_.get(), out, valid));
    held_.clear();
  } else {
    FinishFirstCopy();
    if (parts_.before_number) {
      // What was judged: the line as it stands, too long to be compacted.
      Append(*parts_.before_number);
      copy_->ReadBack([this](std::string_view piece, std::uint64_t) { WriteFirstCopy(piece); });
      FinishFirstCopy();
    }
    Append(parts_.between);
    copy_->ReadBack([this](std::string_view piece, std::uint64_t) { WriteEchoed(piece, false); });
    WriteEchoed({}, true);
    Append(parts_.after);
    valid = false;
  }
  copy_->Clear();
  streaming_ = false;
  active_ = false;
  Flush();
  return valid;
}

void LongLine::Flush() {
  if (size_ == 0) return;
  const std::size_t size = size_;
  // Reset before the write, so that if Write throws, the Flush in Abandon does not send the same
  // bytes again.
  size_ = 0;
  sink_.Write(std::string_view(buffer_.get(), size));
}

void LongLine::Abandon() {
  if (active_ && streaming_) Append("\n");
  active_ = false;
  streaming_ = false;
  Flush();
}

void LongLine::Append(std::string_view bytes) {
  if (kBufferSize - size_ < bytes.size()) {
    Flush();
    // Large text skips the buffer. The order holds because the flush has already sent everything
    // before it.
    if (bytes.size() > kBufferSize / 2) {
      sink_.Write(bytes);
      return;
    }
  }
  std::copy(bytes.begin(), bytes.end(), buffer_.get() + size_);
  size_ += bytes.size();
}

char* LongLine::Reserve(std::size_t size) {
  // Only makes room: size_ moves when Commit gets the end of what was written. Once flushed, the
  // buffer holds the output of any piece, by the assertion at the top.
  if (kBufferSize - size_ < size) Flush();
  return buffer_.get() + size_;
}

}  // namespace quenlor::cli
