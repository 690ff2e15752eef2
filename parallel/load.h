// Whether more threads pay on this machine now, judged stretch by stretch
// by what they get.
//
// With the threads: a thread that is ready to run but waits for a
// processor shows it at once in the time the kernel counts it waiting
// (/proc/self/task/<tid>/schedstat), whoever keeps the processor: a
// neighbour at the same priority (one at a lower priority, nice, gives
// way and does not count), the reader of the answers when it needs a
// processor too, a quota. Where they do not wait, they must still answer
// more bytes a second than the last stretch alone did: a reader that does
// not keep up, or the memory, may hold them back.
//
// Trying the threads costs a stretch where they turn out no quicker. Once
// they have, they are tried again only when the processors this process
// may use show a processor's worth of time free for them (idle, or given
// to tasks of a lower priority) since: /proc/stat counts it in ticks of
// 10 ms, so that takes about 30 ms of answering alone. (A quiet machine
// is sometimes judged busy, where a new thread waits a tick for its turn
// behind the one that woke it: the threads come back after about 30 ms
// rather than after the rest of a large input.)
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace parallel {

// The nanoseconds a thread has waited for a processor so far, from its
// schedstat file ("<ran> <waited> <timeslices>").
std::optional<uint64_t> parse_schedstat(std::string_view text);
// The same for every thread of this process, summed; nothing where they
// cannot be read (a kernel without them).
std::optional<uint64_t> read_waited();

// Ticks the processors spent: those a thread of this process at the usual
// priority could have had (idle, waiting for input, running tasks of a
// lower priority), and all of them.
struct Ticks {
  uint64_t free = 0;
  uint64_t all = 0;
  unsigned cpus = 0;  // the processors counted
};

// The ticks of the processors `cpus` in the text of /proc/stat ("cpuN
// user nice system idle iowait irq softirq steal ..."), summed; nothing
// where it has none of them.
std::optional<Ticks> parse_stat(std::string_view text, const std::vector<int>& cpus);

// The ticks of the processors this process may run on, from /proc/stat.
using ReadTicks = std::function<std::optional<Ticks>()>;
std::optional<Ticks> read_ticks();

// How many processors' worth of time was free between two readings, on
// average: nothing until at least `kEnoughTicks` ticks a processor have
// passed: a free processor shows three against a busy one's none; one
// tick short is not yet room, and is looked at again a stretch later.
constexpr uint64_t kEnoughTicks = 3;
std::optional<double> free_processors(const Ticks& before, const Ticks& after);

// Whether the next stretch is answered with the threads or alone, from
// how the last one went. The threads go on while they seldom wait for a
// processor and a stretch of theirs answers more bytes a second than the
// last stretch alone did (by more than stretches differ anyway); where
// not, the following stretches are answered alone until a processor's
// worth of time has been free for them, as next() is told.
class Turns {
 public:
  // After a stretch answered alone, or with `threads` threads of which
  // `waiting` on average waited for a processor, at `rate` bytes a
  // nanosecond, with `free` processors' worth of time free on average
  // since the threads were last found no quicker (nothing: not known):
  // whether the next one is answered with the threads.
  bool next(unsigned threads, double rate, std::optional<double> waiting,
            std::optional<double> free);
  // Whether the threads were found no quicker at their last try: the
  // free time is then counted from there.
  bool waiting_for_room() const { return waiting_; }

 private:
  double alone_rate_ = 0;  // of the last stretch alone; 0: none yet
  bool waiting_ = false;
};

}  // namespace parallel
