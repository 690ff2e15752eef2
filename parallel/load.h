// Whether more threads pay on this machine now: judged by what the
// threads themselves get. A thread that is ready to run but waits for a
// processor shows it at once in the time the kernel counts it waiting
// (/proc/<pid>/task/<tid>/schedstat), whoever keeps the processor: a
// neighbour at the same priority, the reader of our answers, a quota.
// Neighbours at a lower priority (nice) give way to the threads, and so do
// not count; processors this process may not use do not count either.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace parallel {

// The nanoseconds a thread has run and has waited for a processor.
struct ThreadTimes {
  uint64_t ran = 0;
  uint64_t waited = 0;
};

// The times of a schedstat file: "<ran> <waited> <timeslices>\n".
std::optional<ThreadTimes> parse_schedstat(std::string_view text);

// The nanoseconds every thread of this process has waited for a
// processor so far, from the schedstat file of each (/proc/self/task);
// nothing where they cannot be read (a kernel without them).
using ReadWaited = std::function<std::optional<uint64_t>()>;
std::optional<uint64_t> read_waited();

// The time the threads of a stretch waited for a processor, against the
// wall time of the stretch.
class Stopwatch {
 public:
  explicit Stopwatch(ReadWaited read = read_waited) : read_(std::move(read)) {}

  // Starts a stretch at `now_ns`.
  void start(uint64_t now_ns);
  // Ends it at `now_ns`: how many threads, on average over the stretch,
  // were waiting for a processor; nothing where that is not known.
  std::optional<double> waiting(uint64_t now_ns) const;

 private:
  ReadWaited read_;
  std::optional<uint64_t> waited_;  // at the start
  uint64_t start_ns_ = 0;
};

// Whether the next stretch is answered with the threads or alone, from
// how the last one went. Threads that waited for a processor for much of
// a stretch lose more to the waits (a chunk held up in a thread that does
// not run holds up every answer after it) than they gain: the next
// stretches are answered alone. Alone, the one thread tells only that the
// machine is busy (it waits too), not that a second thread would get a
// processor: so after a stretch alone in which it did not wait, and after
// a number of stretches alone that doubles each time the threads were
// found waiting again, the threads try a stretch again.
class Turns {
 public:
  // After a stretch answered by `threads` threads, of which `waiting` on
  // average waited for a processor (nothing: unknown): whether the next
  // one is answered by the threads.
  bool next(unsigned threads, std::optional<double> waiting);

 private:
  static constexpr unsigned kMostAlone = 16;
  unsigned alone_left_ = 0;  // stretches still to answer alone after the next
  unsigned backoff_ = 1;     // stretches alone after the threads next wait
};

}  // namespace parallel
