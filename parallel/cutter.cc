#include "parallel/cutter.h"

#include <time.h>

#include <algorithm>
#include <limits>

#include "kernels/kernels.h"

namespace parallel {
namespace {

// With the default number of threads, the input's first bytes are
// answered alone: an input must show that it is large before threads (and
// their memory) start (cmake/facts.cmake).
constexpr uint64_t kSmallInput = uint64_t{FILTERS_SMALL_INPUT_MIB} << 20;
// With the default number of threads, how the threads fare is judged after
// each stretch of this many bytes, and a busy machine is answered alone
// this many bytes at a time.
constexpr uint64_t kStretch = uint64_t{4} << 20;
// A stretch that took less time than this is not judged yet, but goes on
// another kStretch: a few milliseconds of a quick program are too few to
// tell its rate, or how long its threads waited, from the scheduler's
// turns.
constexpr uint64_t kShortestStretchNs = 10'000'000;
// The instances answered alone first, before their size is known.
constexpr uint64_t kFirstAlone = 16;
// The most unusual instances answered alone at once.
constexpr uint64_t kMostAlone = uint64_t{1} << 16;

}  // namespace

Cutter::Cutter(const Program& program, io::Input& in, io::Output& out, const Settings& settings,
               uint64_t first, uint64_t count, Threads& threads)
    : program_(program),
      in_(in),
      out_(out),
      threads_(threads),
      adapt_(settings.threads == 0),
      block_(settings.block_bytes),
      first_(first),
      next_(first),
      remaining_(count),
      threads_now_(!adapt_),
      stretch_end_(adapt_ ? kSmallInput : UINT64_MAX),
      stretch_ns_(now_ns()) {}

uint64_t Cutter::now_ns() const {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000000 + static_cast<uint64_t>(t.tv_nsec);
}

uint64_t Cutter::alone_for() {
  uint64_t taken = in_.taken();
  if (taken >= stretch_end_) judge(taken);
  if (!threads_now_) return stretch_end_ - taken;
  // Little left of the file being read: as quick alone, and without the
  // hand-overs. Many small FILEs are answered alone a megabyte at a time,
  // looked at once each.
  uint64_t left = 0;
  if (in_.left_in_file(left) && left < 2 * block_) return std::max(left, kSmallInput);
  if (counts_.threads_start == 0) counts_.threads_start = taken + 1;
  return 0;
}

// A stretch ended at `taken`: whether the next is answered with the
// threads (load.h). Nothing is read about the machine in the first, the
// input's first megabyte, which only shows that it is large.
void Cutter::judge(uint64_t taken) {
  uint64_t now = now_ns();
  bool first = counts_.stretches == 0;
  if (!first && now - stretch_ns_ < kShortestStretchNs) {
    stretch_end_ = taken + kStretch;
    return;
  }
  // The threads' first stretch holds their start (their memory touched for
  // the first time, their caches cold), which a whole input pays once and
  // their later stretches never: its rate is not held against them, only
  // their waits for a processor.
  unsigned threads = threads_now_ ? threads_.count() : 1;
  bool warming = threads > 1 && !threads_warm_;
  threads_warm_ = threads_warm_ || threads > 1;
  uint64_t wall = std::max<uint64_t>(now - stretch_ns_, 1);
  double rate = warming ? std::numeric_limits<double>::infinity()
                        : static_cast<double>(taken - stretch_taken_) / static_cast<double>(wall);
  // With the threads, how long they waited for a processor.
  std::optional<double> waiting;
  std::optional<uint64_t> waited = threads > 1 && waited_from_ ? read_waited() : std::nullopt;
  if (waited && *waited >= *waited_from_) {
    waiting = static_cast<double>(*waited - *waited_from_) / static_cast<double>(wall);
  }
  // Where the threads were last found no quicker, the time free for them
  // since, on the processors this process may use.
  std::optional<double> free;
  if (turns_.waiting_for_room() && room_from_) {
    if (std::optional<Ticks> ticks = read_ticks()) free = free_processors(*room_from_, *ticks);
  }
  bool was_waiting = turns_.waiting_for_room();
  ++counts_.stretches;
  threads_now_ = turns_.next(threads, rate, waiting, free);
  if (turns_.waiting_for_room() && !was_waiting) room_from_ = read_ticks();
  waited_from_ = threads_now_ ? read_waited() : std::nullopt;
  if (!threads_now_) {
    ++counts_.busy;
    // Timed from where the threads' chunks are all written (drained).
    clock_after_drain_ = true;
  }
  stretch_taken_ = taken;
  stretch_ns_ = now;
  stretch_end_ = taken + kStretch;
}

// As many instances as `bytes` holds at the size of those answered so far,
// but at most twice as many as those: the first are few (kFirstAlone),
// and a first instance may be far smaller than the rest. (A guess of
// thousands would answer the first megabyte of large instances, tens of
// megabytes, alone.)
uint64_t Cutter::instances_in(uint64_t bytes) const {
  uint64_t answered = next_ - first_;
  uint64_t taken = in_.taken();
  uint64_t n = kFirstAlone;
  if (answered > 0 && taken > 0) n = std::min(answered * bytes / taken, 2 * answered);
  return std::max<uint64_t>(1, std::min(n, remaining_));
}

Cutter::Cut Cutter::alone_while_threads_do_not_pay() {
  while (remaining_ > 0) {
    uint64_t bytes = alone_for();
    if (bytes == 0) return Cut::chunk;
    if (!threads_.drain(false)) return Cut::stopped;
    if (clock_after_drain_) {
      clock_after_drain_ = false;
      stretch_taken_ = in_.taken();
      stretch_ns_ = now_ns();
    }
    if (!answer_alone(instances_in(bytes))) return Cut::done;
  }
  return Cut::done;
}

Cutter::Cut Cutter::cut(Chunk& c, char*& hot, char*& spare, const Claim* claim, bool& joined) {
  joined = false;
  Cut alone = alone_while_threads_do_not_pay();
  if (alone != Cut::chunk) return alone;
  joined = claim && in_.join(hot, hot + io::Input::kFront, claim->n, claim->file, claim->from);
  if (!joined) in_.hand_over(in_.begin(), hot);
  // Read on by fill() from the second round on, and not at all on the
  // first after a join: what was joined is cut first, as it is.
  bool fresh = joined;
  for (;;) {
    if (remaining_ == 0) return Cut::done;
    if (!fresh && !fill()) return Cut::stopped;
    fresh = false;
    const char* begin = in_.begin();
    const char* end = in_.end();
    const char* p = begin;
    bool odd = false;
    uint64_t most = std::min(remaining_, per_chunk_);
    uint64_t n = program_.split(p, end, most, odd);
    // What is left may be answered without reading more: more whole
    // instances, or an odd one, for one thread to answer.
    carry_whole_ = n == most || odd;
    if (n > 0) {
      if (program_.whitespace_between()) p = io::kernels().skip_space(p, end);
      c.piece = in_.hand_over(p, spare);
      c.buffer = spare;
      spare = hot;
      hot = nullptr;
      c.first = next_;
      c.count = n;
      next_ += n;
      remaining_ -= n;
      alone_next_ = 1;
      ++counts_.chunks;
      return Cut::chunk;
    }
    // Nothing whole: read more, unless what follows is for one thread.
    auto buffered = static_cast<size_t>(end - begin);
    bool input_ended = file_ended_ && buffered == 0;
    bool stuck = buffered >= block_ || (file_ended_ && buffered > 0);
    if (!(odd || stuck || unreadable_ || input_ended)) continue;
    if (input_ended) {
      // The end of the input where an instance would begin: the program
      // ends quietly, or reports the instances missing.
      if (!threads_.drain(false)) return Cut::stopped;
      answer_alone(remaining_);
      return Cut::done;
    }
    uint64_t n_alone = odd ? std::min(remaining_, alone_next_) : 1;
    if (odd) alone_next_ = std::min(2 * alone_next_, kMostAlone);
    return answer_into(c, n_alone, !odd);
  }
}

namespace {

// Thrown through the program's answer() where a chunk before ended the
// program meanwhile.
struct Stopped {};

bool stopped_meanwhile(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const Stopped&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

Cutter::Cut Cutter::answer_into(Chunk& c, uint64_t n, bool long_one) {
  ++counts_.alone;
  Chunk::Answers& a = c.answers[0];
  c.buffer = nullptr;
  c.piece = {};
  c.first = next_;
  c.count = n;
  answering_into_ = &c;
  in_.watch_reads(this);
  in_.throw_faults(true);
  threads_.answering_long(long_one);
  // make() catches whatever the answers throw.
  uint64_t answered =
      a.make(n, [&](io::Output& out) { return program_.answer(in_, out, next_, n); });
  threads_.answering_long(false);
  in_.watch_reads(nullptr);
  in_.throw_faults(false);
  answering_into_ = nullptr;
  if (stopped_meanwhile(a.error)) return Cut::stopped;
  next_ += answered;
  remaining_ -= answered;
  // Nothing after answers that end the program is cut.
  if (a.ends()) remaining_ = 0;
  // The input may have moved on to other files, and read what it could.
  carry_whole_ = true;
  file_ended_ = false;
  unreadable_ = false;
  return Cut::answered;
}

void Cutter::before_read() {
  if (in_.next_read_cannot_wait()) return;
  if (!threads_.drain(false)) throw Stopped{};
  Chunk::Answers& a = answering_into_->answers[0];
  out_.write_out(a.out.contents());
  a.out.clear();
}

bool Cutter::answer_alone(uint64_t n) {
  ++counts_.alone;
  uint64_t answered = program_.answer(in_, out_, next_, n);
  next_ += answered;
  remaining_ -= answered;
  // The input may have moved on to other files, and read what it could.
  carry_whole_ = true;
  file_ended_ = false;
  unreadable_ = false;
  return answered == n;
}

// Tops up the input's buffer to a block: never mixing two files, and never
// waiting for input while there is something to cut (with nothing to cut,
// every answer goes out first). False when the program is to stop.
bool Cutter::fill() {
  bool read = false;
  while (static_cast<size_t>(in_.end() - in_.begin()) < block_ && !unreadable_) {
    size_t buffered = static_cast<size_t>(in_.end() - in_.begin());
    if (file_ended_) {
      if (buffered > 0) break;
      // Opening the next file may wait (a FIFO with no writer yet): every
      // answer goes out first.
      if (!threads_.drain(true)) return false;
      if (!in_.next_file()) break;
      file_ended_ = false;
    }
    if (in_.would_wait()) {
      if ((read || carry_whole_) && buffered > 0) break;
      if (!threads_.drain(true)) return false;
    }
    ssize_t n = in_.read_more(block_);
    if (n < 0) unreadable_ = true;
    if (n == 0) file_ended_ = true;
    if (n > 0) read = true;
  }
  return true;
}

}  // namespace parallel
