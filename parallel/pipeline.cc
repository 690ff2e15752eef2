#include "parallel/pipeline.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "io/stdio.h"
#include "parallel/cutter.h"
#include "parallel/locks.h"
#include "parallel/memory.h"
#include "parallel/order.h"
#include "parallel/processors.h"
#include "parallel/read_ahead.h"

namespace parallel {
namespace {

// Answers smaller than this go out with the answers around them; larger
// ones in a write of their own, without a copy.
constexpr size_t kOwnWrite = io::Output::kSize / 2;

void widen_output_pipe();

class Pipeline final : public Cutter::Threads {
 public:
  Pipeline(const Program& program, const Settings& settings, uint64_t first, uint64_t count)
      : program_(program),
        settings_(settings),
        cutter_(program, io::in, io::out, settings, first, count, *this) {}
  ~Pipeline() { join(); }

  // Answers every instance, then reports a fault found on the way.
  void run();

  bool drain(bool flush) override EXCLUDES(mutex_);
  unsigned count() override EXCLUDES(mutex_);
  void answering_long(bool on) override { cutting_flag_ = !on; }

 private:
  bool begin() EXCLUDES(mutex_);
  bool start() REQUIRES(cut_role_) EXCLUDES(mutex_);
  void loop(unsigned me) EXCLUDES(mutex_);
  void work(unsigned me) REQUIRES(mutex_);
  bool help() REQUIRES(mutex_);
  void write_head() REQUIRES(mutex_);
  void answer(Chunk& c, int which, unsigned me) REQUIRES(mutex_);
  void claim_and_answer(unsigned me) REQUIRES(mutex_);
  void cut_and_answer(unsigned me, const Claim* claim, Chunk* c, char* hot, char* spare)
      REQUIRES(mutex_);
  template <class Ready>
  void spin(Ready ready) REQUIRES(mutex_);
  void take_cut() REQUIRES(mutex_) ACQUIRE(cut_role_) {
    cut_role_.take();
    cutting_ = true;
    cutting_flag_ = true;
  }
  void give_cut() REQUIRES(mutex_) RELEASE(cut_role_) {
    cutting_ = false;
    cutting_flag_ = false;
    cut_role_.give();
  }
  void wake() REQUIRES(mutex_) {
    if (sleepers_ > 0) changed_.notify_all();
  }
  void sleep() REQUIRES(mutex_) {
    ++sleepers_;
    changed_.wait(mutex_);
    --sleepers_;
  }
  void join() EXCLUDES(mutex_);
  void report() EXCLUDES(mutex_);
  void end() EXCLUDES(mutex_);

  const Program& program_;
  const Settings settings_;

  Mutex mutex_;
  CondVar changed_;
  int sleepers_ GUARDED_BY(mutex_) = 0;

  // The cutting: the thread that holds the role holds the input, and it
  // alone may touch the cutter (and, but for writing, io::in and io::out).
  Role cut_role_;
  Cutter cutter_ GUARDED_BY(cut_role_);
  bool cutting_ GUARDED_BY(mutex_) = false;
  // cutting_, while the cut is short (not answering_long()): what threads
  // spin for.
  std::atomic<bool> cutting_flag_{false};

  // Made by start(), before any other thread runs.
  Memory memory_;
  unsigned threads_ = 1;

  Pool pool_ GUARDED_BY(mutex_);
  ReadAhead ahead_ GUARDED_BY(mutex_);
  Order order_ GUARDED_BY(mutex_);
  bool input_done_ GUARDED_BY(mutex_) = false;  // nothing more to cut
  bool stop_ GUARDED_BY(mutex_) = false;        // a chunk that ends the program is written
  Chunk::Answers* ending_ GUARDED_BY(mutex_) = nullptr;
  std::exception_ptr cut_error_ GUARDED_BY(mutex_);  // what ended the cutting
  std::vector<std::thread> workers_ GUARDED_BY(mutex_);
  // For the report: which threads answered a chunk, and the most threads
  // one chunk was answered by.
  std::vector<bool> answered_ GUARDED_BY(mutex_);
  int most_answers_ GUARDED_BY(mutex_) = 0;
};

void Pipeline::run() {
  if (begin()) loop(0);
  join();
  {
    // The input may be in a block of the memory that goes with the
    // pipeline: back into its own.
    Lock lock(mutex_);
    take_cut();
    io::in.own_buffer_again();
    give_cut();
  }
  report();
  end();
}

// The calling thread answers alone until threads pay (cutter.h); then the
// memory and the other threads start. False where they never do.
bool Pipeline::begin() {
  Lock lock(mutex_);
  take_cut();
  lock.unlock();
  Cutter::Cut cut = Cutter::Cut::done;
  bool threads = false;
  try {
    cut = cutter_.alone_while_threads_do_not_pay();
    threads = cut == Cutter::Cut::chunk && start();
    // One processor, or no memory for a second thread: the rest alone.
    if (cut == Cutter::Cut::chunk && !threads) cutter_.answer_alone_to_the_end();
  } catch (...) {
    lock.lock();
    cut_error_ = std::current_exception();
    lock.unlock();
  }
  lock.lock();
  give_cut();
  if (!threads) input_done_ = true;
  wake();
  return threads;
}

// The memory of as many threads as asked and available (fewer where the
// system cannot give it), and the threads themselves (fewer where they
// cannot be started): false where no second thread would answer.
bool Pipeline::start() {
  unsigned available = default_threads();
  unsigned want = settings_.threads ? settings_.threads : available;
  // Threads beyond the processors would only take turns with one another.
  if (!settings_.beyond_processors) want = std::min(want, available);
  unsigned n = want;
  for (; n >= 2; --n) {
    try {
      if (memory_.reserve(Memory::Shape(n, settings_.block_bytes, cutter_.answer_size()))) break;
    } catch (const std::bad_alloc&) {
      memory_.release();
    }
  }
  if (n < 2) return false;
  widen_output_pipe();
  Memory::Shape shape(n, settings_.block_bytes, cutter_.answer_size());
  cutter_.start_threads(shape.block, shape.per_chunk);
  Lock lock(mutex_);
  threads_ = n;
  pool_.fill(memory_, n);
  ahead_.set_claim_size(std::min(shape.block, io::Input::kSize - io::Input::kFront));
  answered_.assign(n, false);
  for (unsigned i = 1; i < n; ++i) {
    try {
      workers_.emplace_back([this, i] { loop(i); });
    } catch (const std::system_error&) {
      break;
    }
  }
  // None started: the pool stays, and this thread cuts and answers alone.
  return true;
}

// Where the answers go into a pipe, a reader that needs a processor too
// (cat, md5sum) takes turns with the threads at every pipe's worth: the
// pipe grows to a megabyte, so that the turns, each a few context
// switches, come sixteen times more rarely. Where it cannot grow (a limit
// of the system's), it stays as it is.
void widen_output_pipe() {
  constexpr int kPipe = 1 << 20;
  struct stat st;
  if (::fstat(STDOUT_FILENO, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
  int size = ::fcntl(STDOUT_FILENO, F_GETPIPE_SZ);
  if (size >= 0 && size < kPipe) ::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kPipe);
}

void Pipeline::join() {
  std::vector<std::thread> workers;
  {
    Lock lock(mutex_);
    input_done_ = true;
    changed_.notify_all();
    workers.swap(workers_);
  }
  for (std::thread& worker : workers) worker.join();
}

// Reports what ended the run, as one thread would: the answers before it
// are out first.
void Pipeline::end() {
  Lock lock(mutex_);
  bool failed = ending_ ? ending_->error || ending_->faulted : static_cast<bool>(cut_error_);
  if (!failed) return;
  io::out.flush();
  if (ending_ && ending_->error) std::rethrow_exception(ending_->error);
  if (ending_ && ending_->faulted) io::die(ending_->fault.message);
  std::rethrow_exception(cut_error_);
}

unsigned Pipeline::count() {
  Lock lock(mutex_);
  return 1 + static_cast<unsigned>(workers_.size());
}

// What every thread, the calling one included, does until the input is
// answered (work()). An exception from the pipeline's own work (out of
// memory; a program's faults are caught where it answers or cuts) ends
// the run: run() reports it, as one thread would, after what is written.
void Pipeline::loop(unsigned me) {
  Lock lock(mutex_);
  try {
    work(me);
  } catch (...) {
    if (!cut_error_) cut_error_ = std::current_exception();
    stop_ = true;
    wake();
  }
}

// Write what can be written, read ahead and answer the next chunk, or cut
// it from the input and answer it, answer a stuck chunk again, or wait for
// one of these to become possible.
void Pipeline::work(unsigned me) {
  bool spun = false;  // since anything was done: then sleep
  for (;;) {
    if (stop_) return;
    if (order_.ready()) {
      write_head();
    } else if (!input_done_ && pool_.has_chunk() && ahead_.claimable(threads_)) {
      claim_and_answer(me);
    } else if (!cutting_ && !input_done_ && pool_.has_chunk() && ahead_.outstanding() == 0) {
      Chunk* c = pool_.take_chunk();
      char* hot = pool_.take_block(me);
      cut_and_answer(me, nullptr, c, hot, pool_.take_block(me));
    } else if (Chunk* c = order_.stuck()) {
      answer(*c, 1, me);
    } else if (input_done_ && !cutting_ && order_.done() && ahead_.outstanding() == 0) {
      return;
    } else if (cutting_ && !input_done_ && !spun) {
      // Everything is looked at again after the spin, under the lock: a
      // change made meanwhile woke no one.
      spin([&] { return !cutting_flag_; });
      spun = true;
      continue;
    } else {
      sleep();
    }
    spun = false;
  }
}

// Waits a little without sleeping for `ready()`, which other threads make
// true soon (a cut is short, and waking up takes about as long). What the
// caller waits for is to be looked at again after it, under the lock.
template <class Ready>
void Pipeline::spin(Ready ready) {
  mutex_.unlock();
  auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
  for (unsigned i = 1; !ready(); ++i) {
    if (i % 64 == 0 && std::chrono::steady_clock::now() > until) break;
#if defined(__x86_64__)
    __builtin_ia32_pause();
#endif
  }
  mutex_.lock();
}

// Writes the oldest chunk or answers it again where it is stuck; false
// where neither can be done.
bool Pipeline::help() {
  if (order_.ready()) {
    write_head();
  } else if (Chunk* c = order_.stuck()) {
    answer(*c, 1, 0);
  } else {
    return false;
  }
  return true;
}

void Pipeline::write_head() {
  Chunk* c = order_.take();
  Chunk::Answers& a = c->answers[c->winner];
  mutex_.unlock();
  std::string_view answers = a.out.contents();
  if (answers.size() < kOwnWrite) {
    io::out.write(answers);
  } else {
    io::out.write_out(answers);
  }
  if (a.noted) {
    io::out.flush();
    io::in.pass_on(a.fault);
  }
  mutex_.lock();
  order_.written(*c);
  if (a.ends()) {
    // Nothing after it is written.
    stop_ = true;
    ending_ = &a;
  } else if (c->answering == 0) {
    pool_.release(*c);
  }
  wake();
}

void Pipeline::answer(Chunk& c, int which, unsigned me) {
  ++c.answering;
  if (which == 1) c.again = true;
  most_answers_ = std::max(most_answers_, ++c.answered_by);
  if (me < answered_.size()) answered_[me] = true;
  mutex_.unlock();
  c.answers[which].make(c.count, [&](io::Output& out) {
    io::Input in(c.piece.begin, c.piece.end, c.piece.at, c.piece.line_start);
    return program_.answer(in, out, c.first, c.count);
  });
  mutex_.lock();
  --c.answering;
  if (c.winner < 0) c.winner = which;
  if (c.answering == 0 && !c.unwritten && !stop_) pool_.release(c);
  wake();
}

// Claims the next bytes of the file, reads them without holding the lock,
// and joins them to the input in their turn (or drops them where the input
// was read otherwise meanwhile).
void Pipeline::claim_and_answer(unsigned me) {
  Claim claim = ahead_.claim();
  Chunk* c = pool_.take_chunk();
  char* hot = pool_.take_block(me);
  char* spare = pool_.take_block(me);
  mutex_.unlock();
  size_t got = ReadAhead::read(claim, hot + io::Input::kFront);
  mutex_.lock();
  // Its turn: the input stands where the claim begins.
  for (bool spun = false;;) {
    if (stop_ || input_done_ || ahead_.stale(claim, got)) {
      // Read for nothing: whoever reads on reads them again.
      ahead_.drop(claim, got);
      ahead_.done();
      pool_.give_block(me, hot);
      pool_.give_block(me, spare);
      pool_.give_chunk(c);
      wake();
      return;
    }
    if (!cutting_ && ahead_.turn(claim)) break;
    if (help()) {
      spun = false;
    } else if (cutting_ && !spun) {
      spin([&] { return !cutting_flag_; });
      spun = true;
    } else {
      sleep();
      spun = false;
    }
  }
  ahead_.done();
  cut_and_answer(me, &claim, c, hot, spare);
}

void Pipeline::cut_and_answer(unsigned me, const Claim* claim, Chunk* c, char* hot, char* spare) {
  take_cut();
  mutex_.unlock();
  Cutter::Cut cut;
  bool joined = false;
  std::exception_ptr error;
  try {
    cut = cutter_.cut(*c, hot, spare, claim, joined);
  } catch (...) {
    // Reported once the chunks before it are written.
    error = std::current_exception();
    cut = Cutter::Cut::done;
  }
  bool cut_some = cut == Cutter::Cut::chunk || cut == Cutter::Cut::answered;
  bool cutter_done = cutter_.done();
  bool more = cut_some && !cutter_done && cutter_.threads_now();
  mutex_.lock();
  if (error) cut_error_ = error;
  ahead_.after_cut(io::in, more, joined ? claim : nullptr);
  give_cut();
  // What the cut did not keep goes back to this thread.
  pool_.give_block(me, spare);
  if (hot) pool_.give_block(me, hot);
  if (!cut_some) {
    pool_.give_chunk(c);
    if (cut == Cutter::Cut::done) input_done_ = true;
    wake();
    return;
  }
  c->cutter = me;
  order_.push(c);
  if (cut == Cutter::Cut::answered) {
    // Answered alone as it was cut: written in its turn.
    c->winner = 0;
    wake();
    return;
  }
  wake();
  answer(*c, 0, me);
}

bool Pipeline::drain(bool flush) {
  {
    Lock lock(mutex_);
    for (;;) {
      if (stop_) return false;
      if (help()) continue;
      if (order_.done()) break;
      sleep();
    }
  }
  if (flush) io::out.flush();
  return true;
}

// For FILTERS_REPORT: one line of how the run was answered, added to the
// file it names.
void Pipeline::report() {
  if (!settings_.report) return;
  unsigned answered = 0;
  int most = 0;
  {
    Lock lock(mutex_);
    for (bool a : answered_) answered += a;
    most = most_answers_;
  }
  Cutter::Counts n;
  {
    // The cutting's counts, once every thread has ended.
    Lock lock(mutex_);
    take_cut();
    n = cutter_.counts();
    give_cut();
  }
  char line[256];
  int length = std::snprintf(
      line, sizeof line,
      "threads=%u answered=%u chunks=%llu alone=%llu stretches=%llu busy=%llu "
      "most_answers=%d threads_from=%llu\n",
      threads_, answered, static_cast<unsigned long long>(n.chunks),
      static_cast<unsigned long long>(n.alone), static_cast<unsigned long long>(n.stretches),
      static_cast<unsigned long long>(n.busy), most,
      static_cast<unsigned long long>(n.threads_start ? n.threads_start - 1 : 0));
  int fd = ::open(settings_.report, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (::write(fd, line, static_cast<size_t>(length)) < 0) {
    // A report for tests: nothing to be done.
  }
  ::close(fd);
}

}  // namespace

void run(const Program& program, const Settings& settings, uint64_t first, uint64_t count) {
  try {
    if (settings.line_buffered || settings.threads == 1) {
      program.answer(io::in, io::out, first, count);
    } else {
      Pipeline(program, settings, first, count).run();
    }
  } catch (const std::bad_alloc&) {
    // As for any other failure: the answers before it, then one line.
    io::out.flush();
    io::die(io::Message() << "out of memory");
  }
}

}  // namespace parallel
