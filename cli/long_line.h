// The output line of an input line too long to hold in memory, written as the line streams past.
#pragma once

#include "cli/line_copy.h"
#include "cli/line_format.h"
#include "cli/output.h"
#include "cli/source.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quenlor::cli {

// A line this long is longer than any number (18 characters of at most four bytes each, 72
// bytes) and, with compacting, is judged as it stands, so once this much of it is seen its
// verdict is the unsupported-number sentence.
inline constexpr std::size_t kHeldLine = 256;
static_assert(kHeldLine >= kLongestCompacted);

// Writes the output line of one long line, given in pieces as they are read: the input column
// (or JSON "input") as the bytes come, then, at the line's end, JSON "number" when compacting and
// the verdict, whose copies of the line are read back from the source (seekable) or from a spool
// file (anything else). Memory stays
// the same whatever the line's length. With trimming, blanks at the line's start are dropped and
// blanks that might end it are kept aside until something else follows them; a line that turns
// out no longer than kHeldLine once trimmed is written as any other line.
class LongLine {
 public:
  LongLine(const LineSettings& settings, Sink& sink);

  // Starts a line with its first bytes, which stand at `position` of `source` (seekable ones).
  void Begin(Source& source, std::string_view first, std::uint64_t position);

  // The next bytes of the line, which hold no line feed.
  void Add(std::string_view bytes, std::uint64_t position);

  // Ends the line, at a line feed (a CR just before it is dropped) or at the end of its source,
  // and writes the rest of its output. Returns false when the number is not valid.
  bool End(bool at_line_feed);

  // Writes what is buffered, so that a reader sees the output so far.
  void Flush();

  // After a failure: ends an output line written in part with a line feed, so that the output
  // ends at a line's end.
  void Abandon();

  bool active() const { return active_; }

 private:
  void Take(std::string_view bytes, std::uint64_t position);
  void Content(std::string_view bytes, std::uint64_t position);
  void StartStreaming();
  std::string_view Stage(const std::string& carry, std::string_view piece);
  void WriteFirstCopy(std::string_view bytes);
  void FinishFirstCopy();
  void WriteEchoed(std::string_view bytes, bool last);
  void Append(std::string_view bytes);
  char* Reserve(std::size_t size);
  void Commit(const char* end) { size_ = static_cast<std::size_t>(end - buffer_.get()); }

  const LineSettings& settings_;
  Sink& sink_;
  UnsupportedLineParts parts_;

  SpoolCopy spool_;
  SpoolCopy spool_blanks_;
  std::unique_ptr<SourceRangeCopy> range_;
  std::unique_ptr<SourceRangeCopy> range_blanks_;
  LineCopy* copy_ = nullptr;    // the line as checked, for its echo
  LineCopy* blanks_ = nullptr;  // blanks that may end it (trimming)

  bool active_ = false;
  bool streaming_ = false;    // its output line has begun
  bool has_content_ = false;  // something other than blanks has come (trimming)
  bool held_cr_ = false;      // the last byte was a CR, which a line feed may still take
  std::uint64_t held_cr_position_ = 0;
  std::string held_;  // the line while it is short enough to be a number
  std::uint64_t held_position_ = 0;
  std::string first_carry_;  // bytes of a UTF-8 sequence cut by a piece's end
  std::string echo_carry_;

  std::unique_ptr<char[]> buffer_;  // output not yet written
  std::size_t size_ = 0;
  std::unique_ptr<char[]> stage_;  // a piece with the carried bytes before it
  std::unique_ptr<char[]> echo_;   // the echo of a piece, for JSON
  std::unique_ptr<char[]> scratch_;
};

}  // namespace quenlor::cli
