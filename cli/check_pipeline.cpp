#include "cli/check_pipeline.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <sys/mman.h>
#include <utility>

namespace quenlor::cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Chunks in flight at most, whatever the number of threads: each holds its input and output
// buffers, some 8.5 MB of addresses, of which only what is written is touched (output in whole
// pages of 2 MiB).
constexpr std::size_t kMostInFlight = 32;

constexpr std::size_t kHugePage = 1 << 21;

}  // namespace

MappedBuffer::MappedBuffer(std::size_t size) {
  const bool huge = size >= kHugePage;
  // A mapping one huge page larger, so that whole huge pages fit in it.
  mapped_ = huge ? (size + kHugePage - 1) / kHugePage * kHugePage + kHugePage : size;
  mapping_ = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) {
    mapping_ = nullptr;
    throw std::bad_alloc();
  }
  data_ = static_cast<char*>(mapping_);
  if (huge) {
    const auto at = reinterpret_cast<std::uintptr_t>(mapping_);
    data_ += (kHugePage - at % kHugePage) % kHugePage;
    ::madvise(data_, mapped_ - kHugePage, MADV_HUGEPAGE);
  }
}

MappedBuffer::~MappedBuffer() {
  if (mapping_ != nullptr) ::munmap(mapping_, mapped_);
}

MappedBuffer::MappedBuffer(MappedBuffer&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)),
      mapped_(std::exchange(other.mapped_, 0)),
      data_(std::exchange(other.data_, nullptr)) {}

MappedBuffer& MappedBuffer::operator=(MappedBuffer&& other) noexcept {
  if (this != &other) {
    if (mapping_ != nullptr) ::munmap(mapping_, mapped_);
    mapping_ = std::exchange(other.mapping_, nullptr);
    mapped_ = std::exchange(other.mapped_, 0);
    data_ = std::exchange(other.data_, nullptr);
  }
  return *this;
}

ChunkPool::ChunkPool(unsigned threads, const LineFormat& format, std::size_t output_size,
                     std::size_t scratch_size)
    : format_(format), output_size_(output_size), scratch_size_(scratch_size) {
  try {
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
  } catch (...) {
    Stop();
    throw;
  }
}

ChunkPool::~ChunkPool() {
  Stop();
}

void ChunkPool::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void ChunkPool::Submit(Chunk& chunk, bool first) {
  {
    const std::lock_guard lock(mutex_);
    chunk.done = false;
    chunk.failure = nullptr;
    if (first) {
      queue_.push_front(&chunk);
    } else {
      queue_.push_back(&chunk);
    }
  }
  work_.notify_one();
}

bool ChunkPool::Done(const Chunk& chunk) {
  const std::lock_guard lock(mutex_);
  return chunk.done;
}

void ChunkPool::Wait(const Chunk& chunk) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return chunk.done; });
}

void ChunkPool::Work() {
  std::unique_ptr<char[]> scratch;
  for (;;) {
    Chunk* chunk = nullptr;
    {
      std::unique_lock lock(mutex_);
      work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      chunk = queue_.front();
      queue_.pop_front();
    }
    try {
      if (!scratch) scratch = std::make_unique_for_overwrite<char[]>(scratch_size_ + 1);
      chunk->result =
          format_.WriteLines(chunk->lines, chunk->output.get(), output_size_, scratch.get());
    } catch (...) {
      chunk->failure = std::current_exception();
    }
    {
      const std::lock_guard lock(mutex_);
      chunk->done = true;
    }
    done_.notify_one();
  }
}

Checker::Checker(const LineSettings& settings, const LineFormat& format, unsigned jobs, Sink& sink,
                 const ChunkSizes& sizes)
    : format_(format), sink_(sink), sizes_(sizes), long_line_(settings, sink) {
  // Room for a whole byte-order mark, which is read before any line is looked for.
  sizes_.chunk = std::max(sizes_.chunk, kByteOrderMark.size());
  // A whole line in a chunk is shorter than the chunk's buffer: a line that is not yet whole
  // when it reaches long_line bytes is a long line, but a read can bring more of it with its end.
  const std::size_t longest = sizes_.chunk + sizes_.long_line;
  sizes_.output = std::max(sizes_.output, format.MaxSize(longest));
  const std::size_t scratch_size = format.ScratchBytes(longest);
  std::size_t max_in_flight = 0;
  if (jobs > 1) {
    // Enough chunks in flight to keep every thread busy while the oldest is being written.
    max_in_flight = std::min<std::size_t>(jobs + std::min(jobs, 5u) + 1, kMostInFlight);
    pool_ = std::make_unique<ChunkPool>(jobs, format, sizes_.output, scratch_size);
  } else {
    scratch_ = std::make_unique_for_overwrite<char[]>(scratch_size + 1);
  }
  // The chunks in flight, the one being filled and the next, which takes the unfinished line.
  max_chunks_ = max_in_flight + 2;
}

Chunk& Checker::TakeChunk() {
  for (;;) {
    if (!free_.empty()) {
      Chunk* chunk = free_.back();
      free_.pop_back();
      return *chunk;
    }
    if (chunks_.size() < max_chunks_) {
      auto chunk = std::make_unique<Chunk>();
      chunk->input = MappedBuffer(sizes_.chunk + sizes_.long_line);
      chunk->output = MappedBuffer(sizes_.output);
      chunks_.push_back(std::move(chunk));
      return *chunks_.back();
    }
    WriteOldest();
  }
}

void Checker::Submit(Chunk& chunk) {
  if (!pool_) {
    while (!chunk.lines.empty()) {
      chunk.result =
          format_.WriteLines(chunk.lines, chunk.output.get(), sizes_.output, scratch_.get());
      sink_.Write(std::string_view(chunk.output.get(), chunk.result.written));
      all_valid_ &= chunk.result.all_valid;
      chunk.lines.remove_prefix(chunk.result.consumed);
    }
    Recycle(chunk);
    return;
  }
  in_flight_.push_back(&chunk);
  pool_->Submit(chunk, false);
  WriteDone();
}

void Checker::WriteOldest() {
  Chunk& chunk = *in_flight_.front();
  pool_->Wait(chunk);
  if (chunk.failure) std::rethrow_exception(chunk.failure);
  sink_.Write(std::string_view(chunk.output.get(), chunk.result.written));
  all_valid_ &= chunk.result.all_valid;
  chunk.lines.remove_prefix(chunk.result.consumed);
  if (!chunk.lines.empty()) {
    // Its output filled the buffer: the rest of it goes before everything queued.
    pool_->Submit(chunk, true);
    return;
  }
  in_flight_.pop_front();
  Recycle(chunk);
}

void Checker::WriteDone() {
  while (!in_flight_.empty() && pool_->Done(*in_flight_.front())) WriteOldest();
}

void Checker::Finish() {
  while (!in_flight_.empty()) WriteOldest();
}

void Checker::Abandon() {
  long_line_.Abandon();
  // What the threads have checked is written as long as it is whole, up to the first failure.
  try {
    while (!in_flight_.empty()) {
      Chunk& chunk = *in_flight_.front();
      pool_->Wait(chunk);
      if (chunk.failure) break;
      sink_.Write(std::string_view(chunk.output.get(), chunk.result.written));
      if (chunk.result.consumed != chunk.lines.size()) break;
      in_flight_.pop_front();
    }
  } catch (...) {
  }
  in_flight_.clear();
}

// Hands on the whole lines of the chunk being filled; the unfinished line after them goes to
// the start of the next chunk.
void Checker::HandOn(Reading& reading) {
  Chunk& next = TakeChunk();
  const std::size_t rest = reading.filled - reading.lines_end;
  std::memcpy(next.input.get(), reading.chunk->input.get() + reading.lines_end, rest);
  reading.chunk->lines = std::string_view(reading.chunk->input.get(), reading.lines_end);
  Submit(*reading.chunk);
  reading.chunk = &next;
  reading.position += reading.lines_end;
  reading.filled = rest;
  reading.lines_end = 0;
}

// Writes the long line that input[0, filled) begins, reading the source on to its end. Returns
// false when the source ended within it; otherwise the bytes read after its line feed are moved
// to the start of the input.
bool Checker::CheckLongLine(Source& source, Reading& reading) {
  char* const input = reading.chunk->input.get();
  const std::size_t capacity = sizes_.chunk + sizes_.long_line;
  long_line_.Begin(source, std::string_view(input, reading.filled), reading.position);
  std::uint64_t position = reading.position + reading.filled;
  reading.filled = reading.lines_end = 0;
  for (;;) {
    const std::size_t got = source.Read(input, capacity);
    if (got == 0) {
      all_valid_ &= long_line_.End(false);
      return false;
    }
    const auto* found = static_cast<const char*>(std::memchr(input, '\n', got));
    if (found == nullptr) {
      long_line_.Add(std::string_view(input, got), position);
      position += got;
      if (!source.seekable() && got < capacity && !source.WaitForInput(PauseWait(got))) {
        long_line_.Flush();
      }
      continue;
    }
    const auto length = static_cast<std::size_t>(found - input);
    long_line_.Add(std::string_view(input, length), position);
    all_valid_ &= long_line_.End(true);
    reading.filled = got - length - 1;
    std::memmove(input, found + 1, reading.filled);
    reading.position = position + length + 1;
    if (const void* last = ::memrchr(input, '\n', reading.filled)) {
      reading.lines_end = static_cast<std::size_t>(static_cast<const char*>(last) - input) + 1;
    }
    return true;
  }
}

int Checker::Check(Source& source) {
  Reading reading{&TakeChunk()};
  reading.position = source.position();
  const std::size_t capacity = sizes_.chunk + sizes_.long_line;
  bool at_start = true;  // the byte-order mark is still to be looked for
  try {
    for (;;) {
      char* input = reading.chunk->input.get();
      std::size_t asked =
          reading.filled < sizes_.chunk ? sizes_.chunk - reading.filled : capacity - reading.filled;
      std::size_t got = source.Read(input + reading.filled, asked);
      if (got == 0) break;
      // Only the bytes just read are searched, so a line of any length is scanned once.
      if (const void* last = ::memrchr(input + reading.filled, '\n', got)) {
        reading.lines_end = static_cast<std::size_t>(static_cast<const char*>(last) - input) + 1;
      }
      reading.filled += got;
      if (at_start) {
        const std::string_view start(input, std::min(reading.filled, kByteOrderMark.size()));
        if (start.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(start)) continue;
        at_start = false;
        if (start == kByteOrderMark) {
          reading.filled -= start.size();
          std::memmove(input, input + start.size(), reading.filled);
          if (reading.lines_end != 0) reading.lines_end -= start.size();
          reading.position += start.size();
        }
      }
      while (reading.filled - reading.lines_end >= sizes_.long_line) {
        if (reading.lines_end != 0) HandOn(reading);
        Finish();  // earlier lines first, in order
        if (!CheckLongLine(source, reading)) {
          Recycle(*reading.chunk);
          return source.error();
        }
        got = 0, asked = 1;  // what follows the line may be all there is for now
      }
      const bool paused = !source.seekable() && got < asked && !source.WaitForInput(PauseWait(got));
      if ((reading.filled >= sizes_.chunk || paused) && reading.lines_end != 0) HandOn(reading);
      if (paused) Finish();
    }
  } catch (const SourceChanged& changed) {
    long_line_.Abandon();
    Recycle(*reading.chunk);
    return changed.error != 0 ? changed.error : kChangedWhileRead;
  }
  // The last line, when the input does not end with a line feed.
  if (reading.filled != 0) {
    reading.chunk->lines = std::string_view(reading.chunk->input.get(), reading.filled);
    Submit(*reading.chunk);
  } else {
    Recycle(*reading.chunk);
  }
  return source.error();
}

}  // namespace quenlor::cli
