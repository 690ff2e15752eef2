// The cutting of the input into chunks, by one thread at a time: the one
// that holds the input. It also answers, alone and from the input itself,
// what the chunks cannot take or where more threads would not pay:
//
//   - until the input has shown that it is large: its first megabyte,
//     with the default number of threads (starting threads and touching
//     their memory costs about a millisecond here);
//   - through a file with less than two blocks left, many small FILEs
//     one after another, or a small input: one thread answers them as
//     fast, without the hand-overs;
//   - with the default number of threads, in stretches, while the machine
//     keeps the threads waiting for processors (load.h);
//   - one instance split() cannot pass: longer than a block, running on
//     into the next file, a fault, the end of the input.
//
// Answering alone comes after every chunk cut before it is answered and
// written (the threads' drain()), and reads the input as one thread reads
// it; then the cutting goes on after what was answered.
#pragma once

#include <cstdint>
#include <optional>

#include "io/input.h"
#include "io/output.h"
#include "parallel/chunk.h"
#include "parallel/load.h"
#include "parallel/program.h"
#include "parallel/read_ahead.h"
#include "parallel/settings.h"

namespace parallel {

class Cutter : private io::Input::Watcher {
 public:
  // What the cutting needs of the threads around it.
  class Threads {
   public:
    // Waits until every chunk cut is answered and written (answering or
    // writing them meanwhile); with `flush`, then hands the output to its
    // descriptor. False when a chunk ended the program.
    virtual bool drain(bool flush) = 0;
    // How many threads answer chunks, this one included.
    virtual unsigned count() = 0;
    // Whether the cutting is answering alone an instance it cannot see the
    // end of (longer than a block, running past the end of its file,
    // before a read that fails), which may take as long as many chunks or
    // wait for the next file: no thread waits for it without sleeping.
    virtual void answering_long(bool on) = 0;

   protected:
    ~Threads() = default;
  };

  Cutter(const Program& program, io::Input& in, io::Output& out, const Settings& settings,
         uint64_t first, uint64_t count, Threads& threads);

  // A chunk cut, or answered alone (answers[0] made: to be written in its
  // turn), or nothing more to cut, or a chunk ended the program.
  enum class Cut { chunk, answered, done, stopped };

  // Answers alone while threads would not pay (see above). Cut::chunk
  // where they pay now; Cut::done where nothing is left for them (the
  // input answered, or the program stopped by itself); Cut::stopped where
  // a chunk ended the program.
  Cut alone_while_threads_do_not_pay();

  // The blocks the threads cut, and the most instances a chunk takes, once
  // they start.
  void start_threads(size_t block, uint64_t per_chunk) {
    block_ = block;
    per_chunk_ = per_chunk;
  }

  // Cuts the next chunk into c, answering alone on the way what must be.
  // With a claim, the bytes read ahead (in `hot`) join the input; without,
  // the input's bytes are first moved into `hot`, a buffer this thread
  // used last, and it reads on into there. The piece cut keeps that
  // buffer, and the input goes on in `spare`. The buffers the cut does
  // not keep are left in `hot` and `spare` (hot is null when the chunk
  // took it). `joined`: whether the claim's bytes joined the input as
  // they are.
  Cut cut(Chunk& c, char*& hot, char*& spare, const Claim* claim, bool& joined);

  // Answers every instance left alone (no second thread to be had).
  void answer_alone_to_the_end() {
    if (remaining_ > 0) answer_alone(remaining_);
  }

  // Whether there is nothing left to cut.
  bool done() const { return remaining_ == 0; }
  // Whether the stretch under way is for the threads (else it is to be
  // answered alone, and nothing is worth reading ahead).
  bool threads_now() const { return threads_now_; }
  size_t answer_size() const { return program_.answer_size(); }

  // What the cutting did, for FILTERS_REPORT.
  struct Counts {
    uint64_t chunks = 0;
    uint64_t alone = 0;          // times something was answered alone
    uint64_t stretches = 0;      // stretches judged
    uint64_t busy = 0;           // of them, answered alone for a busy machine
    uint64_t threads_start = 0;  // the bytes taken when threads first cut
  };
  const Counts& counts() const { return counts_; }

 private:
  // How many bytes from here on to answer alone: 0 where the threads pay.
  uint64_t alone_for();
  void judge(uint64_t taken);
  // Answers n instances alone from the input itself into c, as one thread
  // would, while the other threads go on with the chunks before it.
  // `long_one`: an instance longer than a block, or one the cutting
  // cannot see the end of.
  Cut answer_into(Chunk& c, uint64_t n, bool long_one);
  // While answering into a chunk: before a read that may wait (a pipe, the
  // next file), every chunk before it written, then its answers so far.
  void before_read() override;
  // Answers n instances alone; false where the input ended or the program
  // stopped before the last of them.
  bool answer_alone(uint64_t n);
  // About how many instances `bytes` of input hold, from those so far.
  uint64_t instances_in(uint64_t bytes) const;
  bool fill();
  uint64_t now_ns() const;

  const Program& program_;
  io::Input& in_;
  io::Output& out_;
  Threads& threads_;
  const bool adapt_;  // the default number of threads: gives way to a busy machine
  size_t block_;
  uint64_t per_chunk_ = 1;

  const uint64_t first_;
  uint64_t next_;       // the number of the next instance
  uint64_t remaining_;  // instances still to cut
  // What is buffered may hold whole instances: it has not been split since
  // it came (at the start, after an answer alone), or the last cut stopped
  // at per_chunk_.
  bool carry_whole_ = true;
  bool file_ended_ = false;  // the file being read has no more bytes
  bool unreadable_ = false;  // the next read fails: for one thread to report
  uint64_t alone_next_ = 1;  // unusual instances to answer alone next time

  // The stretches: answered by the threads or alone, judged as each ends.
  bool threads_now_;
  uint64_t stretch_end_;        // the input's bytes where the stretch ends
  uint64_t stretch_taken_ = 0;  // and where it began
  uint64_t stretch_ns_;         // when it began
  bool clock_after_drain_ = false;
  bool threads_warm_ = false;  // the threads' first stretch is behind them
  Turns turns_;
  std::optional<Ticks> room_from_;  // the processors' ticks when the threads were last no quicker
  std::optional<uint64_t> waited_from_;  // the threads' waits when their stretch began

  Counts counts_;
  Chunk* answering_into_ = nullptr;
};

}  // namespace parallel
