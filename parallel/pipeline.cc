#include "parallel/pipeline.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "io/stdio.h"
#include "kernels/kernels.h"
#include "parallel/processors.h"

namespace parallel {
namespace {

unsigned chosen = 0;  // 0: not chosen, the default
size_t block_setting = io::Input::kSize;

// The budget of all chunks together: their blocks, and their answers.
constexpr size_t kBlocksBudget = size_t{8} << 20;
constexpr size_t kAnswersBudget = size_t{16} << 20;
// A chunk's share of each, whatever the number of threads.
constexpr size_t kSmallestBlock = size_t{16} << 10;
constexpr size_t kMostAnswers = size_t{1} << 20;

// With the default number of threads, the processors are looked at again
// after this many bytes, and a busy machine is answered alone this many
// bytes at a time: a look costs a read of /proc/loadavg, and a wrong one
// a few milliseconds.
constexpr uint64_t kStretch = uint64_t{4} << 20;
// With the default number of threads, an input of at most this many bytes
// is answered by one thread (cmake/facts.cmake).
constexpr size_t kSmallInput = size_t{FILTERS_SMALL_INPUT_MIB} << 20;
static_assert(kSmallInput >= io::Input::kSize, "a block or more");
// The most unusual instances answered alone at once.
constexpr uint64_t kMostAlone = uint64_t{1} << 16;

// The pipeline's buffers, taken from one piece of memory kept for the
// whole run: on huge pages where the kernel offers them, since faulting in
// a page of 4 KiB costs about as much here as answering it.
class Arena {
 public:
  explicit Arena(size_t size) {
    constexpr size_t kHuge = size_t{2} << 20;
    size_ = (size + kHuge - 1) / kHuge * kHuge;
    void* p =
        mmap(nullptr, size_ + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    auto at = reinterpret_cast<uintptr_t>(p);
    next_ = reinterpret_cast<char*>((at + kHuge - 1) / kHuge * kHuge);
    // Only a small arena is worth whole huge pages: a large one (many
    // threads) is touched only as far as it is used.
    if (size_ <= kHugeUpTo) madvise(next_, size_, MADV_HUGEPAGE);
    end_ = next_ + size_;
  }
  char* take(size_t n) {
    n = (n + 63) / 64 * 64;
    if (n > static_cast<size_t>(end_ - next_)) throw std::bad_alloc();
    char* p = next_;
    next_ += n;
    return p;
  }

 private:
  static constexpr size_t kHugeUpTo = size_t{16} << 20;
  size_t size_;
  char* next_;
  char* end_;
};

// One piece of the input, whole instances, and its answers: [0] from the
// thread that cut it, [1] from a thread that answers it again.
struct Chunk {
  Chunk(char* out, size_t out_size) : answers{{out, out_size}, {}} {}

  char* buffer = nullptr;  // the piece is in it
  unsigned cutter = 0;     // the thread that cut it, whose buffer it is
  io::Input::Piece piece{};
  uint64_t first = 0;
  uint64_t count = 0;

  struct Answers {
    Answers() = default;
    Answers(char* buffer, size_t size) : out(buffer, size) {}
    io::Output out;
    bool faulted = false;  // ended by a fault, reported as one thread does
    bool noted = false;    // or by a note, said as one thread says it
    io::Fault fault;
    std::exception_ptr error;  // or by an exception
    bool stopped = false;      // or the program stopped before `count`
  } answers[2];

  // Guarded by the pipeline's mutex.
  int answering = 0;       // threads answering it now
  bool again = false;      // a second thread took it
  int winner = -1;         // the answers to write, once there are some
  bool unwritten = false;  // in the pipeline's order, not yet written
};

// The next bytes of a regular file, read ahead by a thread that does not
// hold the input (pread): joined to the input in order, where no one has
// read past them meanwhile.
struct Claim {
  uint64_t epoch;  // the claims made since the input was last read otherwise
  size_t file;
  int fd;
  uint64_t from;
  size_t n;
};

class Pipeline {
 public:
  Pipeline(const Program& program, uint64_t first, uint64_t count, unsigned threads, bool adapt)
      : program_(program),
        threads_(threads),
        adapt_(adapt),
        block_(
            std::min(block_setting, std::max(kSmallestBlock, kBlocksBudget / (2 * threads + 2)))),
        claim_size_(std::min(block_, io::Input::kSize - io::Input::kFront)),
        per_chunk_(std::max<size_t>(
            1, std::min(kMostAnswers, kAnswersBudget / (2 * threads + 2)) / program.answer_size())),
        first_(first),
        next_(first),
        remaining_(count) {
    // A chunk for each thread cutting and each answering, and room for the
    // answers of a block without growing, in most programs. A buffer for
    // each chunk, for each thread's claim, and the input's.
    size_t chunks = 2 * threads + 2;
    size_t out_size = std::max(io::Output::kSize, 3 * block_);
    size_t buffers = chunks + 2 * threads + 1;
    size_t buffer_size = io::Input::kSize + io::Input::kSlack;
    static Arena arena(chunks * (out_size + 64) + buffers * (buffer_size + 64));
    for (size_t i = 0; i < chunks; ++i) {
      chunks_.push_back(std::make_unique<Chunk>(arena.take(out_size), out_size));
      free_.push_back(chunks_.back().get());
    }
    buffers_.resize(threads);
    for (size_t i = 0; i < buffers; ++i) buffers_[i % threads].push_back(arena.take(buffer_size));
  }

  ~Pipeline() {
    join();
    if (file_.fd >= 0) ::close(file_.fd);
    close_retired();
  }

  // Answers every instance, then reports a fault found on the way.
  void run();

 private:
  enum class Cut { chunk, done, stopped };

  void loop(std::unique_lock<std::mutex>& lock, unsigned me);
  void work(std::unique_lock<std::mutex>& lock, unsigned me);
  bool write_ready() const { return !writing_ && !order_.empty() && order_.front()->winner >= 0; }
  void write_head(std::unique_lock<std::mutex>& lock);
  Chunk* stuck_head() const;
  bool help(std::unique_lock<std::mutex>& lock);
  void answer(std::unique_lock<std::mutex>& lock, Chunk& c, int which);
  bool claimable() const;
  void claim_and_answer(std::unique_lock<std::mutex>& lock, unsigned me);
  void cut_and_answer(std::unique_lock<std::mutex>& lock, unsigned me, const Claim* claim, Chunk* c,
                      char* hot, char* spare);
  Cut cut(Chunk& c, char*& hot, char*& spare, const Claim* claim, bool& joined);
  void look_at_input(const Claim* joined);
  bool fill();
  bool drain();
  bool answer_alone(uint64_t n);
  bool busy();
  void start_workers();
  template <class Ready>
  void spin(std::unique_lock<std::mutex>& lock, Ready ready);
  char* take_buffer(unsigned me);
  void release(Chunk& c) {
    buffers_[c.cutter].push_back(c.buffer);
    free_.push_back(&c);
  }
  void wake() {
    if (sleepers_ > 0) changed_.notify_all();
  }
  void sleep(std::unique_lock<std::mutex>& lock) {
    ++sleepers_;
    changed_.wait(lock);
    --sleepers_;
  }
  void join();
  void claim_done() {
    if (--claims_ == 0) close_retired();
  }
  void close_retired() {
    for (int fd : retired_) ::close(fd);
    retired_.clear();
  }

  const Program& program_;
  const unsigned threads_;
  const bool adapt_;  // the default number of threads: gives way to a busy machine
  std::vector<std::unique_ptr<Chunk>> chunks_;
  const size_t block_;
  const size_t claim_size_;
  const uint64_t per_chunk_;
  const io::Kernels& kernels_ = io::kernels();

  // The cutting, by the thread holding the input (cutting_).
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
  uint64_t checked_at_ = 0;  // the input's bytes when the processors were looked at
  bool checked_ = false;
  bool busy_ = false;

  std::mutex mutex_;
  std::condition_variable changed_;
  int sleepers_ = 0;
  std::vector<Chunk*> free_;  // the chunk last written is used first
  // The free buffers of each thread, the one it used last at the back: a
  // thread reads into a buffer still in its own cache.
  std::vector<std::vector<char*>> buffers_;
  std::deque<Chunk*> order_;               // cut, not yet written, in input order
  bool cutting_ = false;                   // a thread holds the input
  std::atomic<bool> cutting_flag_{false};  // cutting_, for threads that spin
  bool writing_ = false;
  bool input_done_ = false;  // nothing more to cut
  bool stop_ = false;        // a chunk that ends the program has been written

  // The reading ahead of a regular file: the file and where its next
  // claim begins (valid where `seekable_`), where the input stands in it,
  // the claims not yet joined or dropped, and the epoch. The descriptor
  // claims read is a copy of the input's, its own: the input closes its
  // file when it moves on, perhaps while a claim still reads; a copy no
  // longer needed waits in retired_ until no claim is left.
  bool seekable_ = false;
  io::Source::Seekable file_{-1, 0, 0, 0};
  std::vector<int> retired_;
  uint64_t claimed_ = 0;
  int claims_ = 0;
  uint64_t epoch_ = 0;

  Chunk::Answers* ending_ = nullptr;
  std::exception_ptr cut_error_;  // what ended the cutting, after the chunks before it
  std::vector<std::thread> workers_;
  bool workers_started_ = false;
  int chunks_cut_ = 0;
};

void Pipeline::run() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    loop(lock, 0);
  }
  join();
  if (ending_ && ending_->error) std::rethrow_exception(ending_->error);
  if (ending_ && ending_->faulted) io::die(ending_->fault.message);
  if (!ending_ && cut_error_) std::rethrow_exception(cut_error_);
}

void Pipeline::join() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    input_done_ = true;
    changed_.notify_all();
  }
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

// What every thread, the calling one included, does until the input is
// answered (work()). An exception from the pipeline's own work (out of
// memory; a program's faults are caught where it answers or cuts) ends
// the run: run() reports it, as one thread would, after what is written.
void Pipeline::loop(std::unique_lock<std::mutex>& lock, unsigned me) {
  try {
    work(lock, me);
  } catch (...) {
    if (!lock.owns_lock()) lock.lock();
    if (!cut_error_) cut_error_ = std::current_exception();
    stop_ = true;
    wake();
  }
}

// Write what can be written, read ahead and answer the next chunk, or cut
// it from the input and answer it, answer a stuck chunk again, or wait for
// one of these to become possible.
void Pipeline::work(std::unique_lock<std::mutex>& lock, unsigned me) {
  bool spun = false;  // since anything was done: then sleep
  for (;;) {
    if (stop_) return;
    if (write_ready()) {
      write_head(lock);
    } else if (!input_done_ && !free_.empty() && claimable()) {
      claim_and_answer(lock, me);
    } else if (!cutting_ && !input_done_ && !free_.empty() && claims_ == 0) {
      Chunk* c = free_.back();
      free_.pop_back();
      cut_and_answer(lock, me, nullptr, c, take_buffer(me), take_buffer(me));
    } else if (Chunk* c = stuck_head()) {
      answer(lock, *c, 1);
    } else if (input_done_ && !cutting_ && !writing_ && order_.empty() && claims_ == 0) {
      return;
    } else if (cutting_ && !input_done_ && !spun) {
      // Everything is looked at again after the spin, under the lock: a
      // change made meanwhile woke no one.
      spin(lock, [&] { return !cutting_flag_; });
      spun = true;
      continue;
    } else {
      sleep(lock);
    }
    spun = false;
  }
}

// Waits a little without sleeping for `ready()`, which other threads make
// true soon (a cut is short, and waking up takes about as long). What the
// caller waits for is to be looked at again after it, under the lock.
template <class Ready>
void Pipeline::spin(std::unique_lock<std::mutex>& lock, Ready ready) {
  lock.unlock();
  auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
  for (unsigned i = 1; !ready(); ++i) {
    if (i % 64 == 0 && std::chrono::steady_clock::now() > until) break;
#if defined(__x86_64__)
    __builtin_ia32_pause();
#endif
  }
  lock.lock();
}

// The oldest chunk, when it is being answered by one thread only: the one
// this thread would otherwise wait for.
Chunk* Pipeline::stuck_head() const {
  if (order_.empty()) return nullptr;
  Chunk* c = order_.front();
  return c->winner < 0 && !c->again && c->answering == 1 ? c : nullptr;
}

// Writes the oldest chunk or answers it again where it is stuck; false
// where neither can be done.
bool Pipeline::help(std::unique_lock<std::mutex>& lock) {
  if (write_ready()) {
    write_head(lock);
  } else if (Chunk* c = stuck_head()) {
    answer(lock, *c, 1);
  } else {
    return false;
  }
  return true;
}

void Pipeline::write_head(std::unique_lock<std::mutex>& lock) {
  Chunk* c = order_.front();
  order_.pop_front();
  writing_ = true;
  Chunk::Answers& a = c->answers[c->winner];
  lock.unlock();
  io::out.write_out(a.out.contents());
  if (a.noted) io::in.pass_on(a.fault);
  lock.lock();
  writing_ = false;
  c->unwritten = false;
  if (a.faulted || a.noted || a.error || a.stopped) {
    // Nothing after it is written.
    stop_ = true;
    ending_ = &a;
  } else if (c->answering == 0) {
    release(*c);
  }
  wake();
}

void Pipeline::answer(std::unique_lock<std::mutex>& lock, Chunk& c, int which) {
  ++c.answering;
  if (which == 1) c.again = true;
  lock.unlock();
  Chunk::Answers& a = c.answers[which];
  a.out.clear();
  a.faulted = a.noted = a.stopped = false;
  a.error = nullptr;
  try {
    io::Input in(c.piece.begin, c.piece.end, c.piece.at, c.piece.line_start);
    a.stopped = program_.answer(in, a.out, c.first, c.count) < c.count;
  } catch (const io::Fault& fault) {
    (fault.note ? a.noted : a.faulted) = true;
    a.fault = fault;
  } catch (...) {
    a.error = std::current_exception();
  }
  lock.lock();
  --c.answering;
  if (c.winner < 0) c.winner = which;
  if (c.answering == 0 && !c.unwritten && !stop_) release(c);
  wake();
}

// Whether a thread may claim the next bytes of a regular file: one claim
// a thread, and a chunk and buffers for it.
bool Pipeline::claimable() const {
  return seekable_ && claimed_ < file_.size && claims_ < static_cast<int>(threads_) &&
         free_.size() > 0;
}

// Claims the next bytes of the file, reads them without holding the input,
// and joins them to it in their turn (or drops them where the input was
// read otherwise meanwhile).
void Pipeline::claim_and_answer(std::unique_lock<std::mutex>& lock, unsigned me) {
  Claim claim{epoch_, file_.file, file_.fd, claimed_,
              static_cast<size_t>(std::min<uint64_t>(claim_size_, file_.size - claimed_))};
  claimed_ += claim.n;
  ++claims_;
  Chunk* c = free_.back();
  free_.pop_back();
  char* hot = take_buffer(me);
  char* spare = take_buffer(me);
  lock.unlock();
  char* data = hot + io::Input::kFront;
  size_t got = 0;
  while (got < claim.n) {
    ssize_t n = ::pread(claim.fd, data + got, claim.n - got, static_cast<off_t>(claim.from + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  lock.lock();
  // Its turn: the input stands where the claim begins.
  for (bool spun = false;;) {
    bool stale = claim.epoch != epoch_ || claim.from < file_.offset || got < claim.n;
    if (stop_ || input_done_ || stale) {
      // Read for nothing: whoever reads on reads them again. The claims
      // after it are for nothing too.
      if (claim.epoch == epoch_) {
        ++epoch_;
        claimed_ = file_.offset;
        // Fewer bytes than the file's size promised (a file cut short
        // meanwhile, one of the kernel's that says its size wrong, a read
        // error): no claim beyond them; read() finds out the rest.
        if (got < claim.n) file_.size = std::min(file_.size, claim.from + got);
      }
      claim_done();
      buffers_[me].push_back(hot);
      buffers_[me].push_back(spare);
      free_.push_back(c);
      wake();
      return;
    }
    if (!cutting_ && claim.from == file_.offset) break;
    if (help(lock)) {
      spun = false;
    } else if (cutting_ && !spun) {
      spin(lock, [&] { return !cutting_flag_; });
      spun = true;
    } else {
      sleep(lock);
      spun = false;
    }
  }
  claim_done();
  cut_and_answer(lock, me, &claim, c, hot, spare);
}

void Pipeline::cut_and_answer(std::unique_lock<std::mutex>& lock, unsigned me, const Claim* claim,
                              Chunk* c, char* hot, char* spare) {
  cutting_ = true;
  cutting_flag_ = true;
  lock.unlock();
  Cut cut;
  bool joined = false;
  try {
    cut = this->cut(*c, hot, spare, claim, joined);
  } catch (...) {
    // Reported once the chunks before it are written.
    lock.lock();
    cut_error_ = std::current_exception();
    lock.unlock();
    cut = Cut::done;
  }
  lock.lock();
  look_at_input(joined ? claim : nullptr);
  cutting_ = false;
  cutting_flag_ = false;
  // What the cut did not keep goes back to this thread.
  buffers_[me].push_back(spare);
  if (hot) buffers_[me].push_back(hot);
  if (cut != Cut::chunk) {
    free_.push_back(c);
    if (cut == Cut::done) input_done_ = true;
    wake();
    return;
  }
  c->cutter = me;
  c->winner = -1;
  c->again = false;
  c->unwritten = true;
  order_.push_back(c);
  if (!workers_started_ && ++chunks_cut_ >= 2) start_workers();
  wake();
  answer(lock, *c, 0);
}

// After a cut: where the input stands in a regular file, for the next
// claims. Unless the cut took exactly the bytes of its claim (`joined`),
// the input was read otherwise, and the claims not yet joined are for
// nothing: they begin a new epoch.
void Pipeline::look_at_input(const Claim* joined) {
  io::Source::Seekable now{};
  bool seekable = !input_done_ && remaining_ > 0 && io::in.seekable(now);
  bool as_claimed = seekable && seekable_ && joined && now.file == joined->file &&
                    now.offset == joined->from + joined->n;
  if (!as_claimed) {
    ++epoch_;
    claimed_ = now.offset;
  }
  // A file not claimed from before: a descriptor of its own for the claims.
  if (seekable && (now.file != file_.file || file_.fd < 0)) {
    if (file_.fd >= 0) retired_.push_back(file_.fd);
    if (claims_ == 0) close_retired();
    file_.fd = -1;
    // Above the standard descriptors, which may be closed: a copy taking
    // the place of standard output would receive the answers.
    int fd = ::fcntl(now.fd, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) seekable = false;
    file_.fd = fd;
  }
  seekable_ = seekable;
  if (seekable) file_ = {file_.fd, now.file, now.offset, now.size};
}

// A free buffer, one this thread used last if it has one.
char* Pipeline::take_buffer(unsigned me) {
  if (buffers_[me].empty()) {
    for (std::vector<char*>& other : buffers_) {
      if (!other.empty()) {
        buffers_[me].push_back(other.front());
        other.erase(other.begin());
        break;
      }
    }
  }
  char* buffer = buffers_[me].back();
  buffers_[me].pop_back();
  return buffer;
}

// Other threads only once a second chunk is cut: a small input is answered
// by this thread alone. One that cannot be started is done without.
void Pipeline::start_workers() {
  workers_started_ = true;
  for (unsigned i = 1; i < threads_; ++i) {
    try {
      workers_.emplace_back([this, i] {
        std::unique_lock<std::mutex> lock(mutex_);
        loop(lock, i);
      });
    } catch (const std::system_error&) {
      break;
    }
  }
}

// Cuts the next chunk into c, answering alone what cannot be cut on the
// way. Runs while this thread holds the input.
//
// With a claim, the bytes read ahead (in `hot`) join the input; without,
// the input's bytes are first moved into `hot`, a buffer this thread used
// last, and it reads on into there. The piece cut keeps that buffer, and
// the input goes on in `spare`. The buffers the cut does not keep are left
// in `hot` and `spare` (hot is null when the chunk took it).
Pipeline::Cut Pipeline::cut(Chunk& c, char*& hot, char*& spare, const Claim* claim, bool& joined) {
  io::Input& in = io::in;
  joined = false;
  while (remaining_ > 0 && busy()) {
    // Answered alone, in the input's own buffer, up to where the
    // processors are looked at again: as many instances as the input so
    // far holds in that many bytes.
    uint64_t taken = in.taken();
    uint64_t left = checked_at_ + kStretch - taken;
    uint64_t stretch = taken < (uint64_t{1} << 16) ? 4096 : (next_ - first_) * left / taken;
    if (!drain()) return Cut::stopped;
    if (!answer_alone(std::max<uint64_t>(1, std::min(stretch, remaining_)))) return Cut::done;
  }
  if (remaining_ == 0) return Cut::done;
  joined = claim && in.join(hot, hot + io::Input::kFront, claim->n, claim->file, claim->from);
  if (!joined) in.hand_over(in.begin(), hot);
  // Read on by fill() from the second round on, and not at all on the
  // first after a join.
  bool fresh = joined;
  for (;;) {
    if (remaining_ == 0) return Cut::done;
    // What was joined is cut first, as it is.
    if (!fresh && !fill()) return Cut::stopped;
    fresh = false;
    const char* begin = in.begin();
    const char* end = in.end();
    const char* p = begin;
    bool odd = false;
    uint64_t most = std::min(remaining_, per_chunk_);
    uint64_t n = program_.split(p, end, most, odd);
    // What is left may be answered without reading more: more whole
    // instances, or an odd one, for one thread to answer.
    carry_whole_ = n == most || odd;
    if (n > 0) {
      if (program_.whitespace_between()) p = kernels_.skip_space(p, end);
      c.piece = in.hand_over(p, spare);
      c.buffer = spare;
      spare = hot;
      hot = nullptr;
      c.first = next_;
      c.count = n;
      next_ += n;
      remaining_ -= n;
      alone_next_ = 1;
      return Cut::chunk;
    }
    // Nothing whole: read more, unless what follows is for one thread.
    auto buffered = static_cast<size_t>(end - begin);
    bool input_ended = file_ended_ && buffered == 0;
    bool stuck = buffered >= block_ || (file_ended_ && buffered > 0);
    if (!(odd || stuck || unreadable_ || input_ended)) continue;
    if (!drain()) return Cut::stopped;
    if (input_ended) {
      // The end of the input where an instance would begin: the program
      // ends quietly, or reports the instances missing.
      answer_alone(remaining_);
      return Cut::done;
    }
    uint64_t n_alone = odd ? std::min(remaining_, alone_next_) : 1;
    if (!answer_alone(n_alone)) return Cut::done;
    if (odd) alone_next_ = std::min(2 * alone_next_, kMostAlone);
  }
}

// Answers n instances from the input with this thread alone (every chunk
// before them written); false where the input ended or the program stopped
// before the last of them.
bool Pipeline::answer_alone(uint64_t n) {
  uint64_t answered = program_.answer(io::in, io::out, next_, n);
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
bool Pipeline::fill() {
  io::Input& in = io::in;
  bool read = false;
  while (static_cast<size_t>(in.end() - in.begin()) < block_ && !unreadable_) {
    size_t buffered = static_cast<size_t>(in.end() - in.begin());
    if (file_ended_) {
      if (buffered > 0) break;
      // Opening the next file may wait (a FIFO with no writer yet): every
      // answer goes out first.
      if (!drain()) return false;
      if (!in.next_file()) break;
      file_ended_ = false;
    }
    if (in.would_wait()) {
      if ((read || carry_whole_) && buffered > 0) break;
      if (!drain()) return false;
    }
    ssize_t n = in.read_more(block_);
    if (n < 0) unreadable_ = true;
    if (n == 0) file_ended_ = true;
    if (n > 0) read = true;
  }
  return true;
}

// Waits until every chunk cut is answered and written, answering the
// oldest again where it is stuck, then hands the output to its descriptor.
// False when a chunk ended the program.
bool Pipeline::drain() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      if (stop_) return false;
      if (help(lock)) continue;
      if (order_.empty() && !writing_) break;
      sleep(lock);
    }
  }
  io::out.flush();
  return true;
}

// Whether, with the default number of threads, other tasks keep every
// processor busy: looked at when the cutting starts and again every
// kStretch bytes. One look can be wrong (a task that runs just then), and
// costs at most a stretch answered by one thread where two would have
// been quicker.
bool Pipeline::busy() {
  if (!adapt_) return false;
  uint64_t taken = io::in.taken();
  if (!checked_ || taken - checked_at_ >= kStretch) {
    checked_ = true;
    checked_at_ = taken;
    unsigned ours;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ours = 1 + static_cast<unsigned>(workers_.size());
    }
    busy_ = processors_busy(ours);
  }
  return busy_;
}

// The processors this process may use, looked at once.
unsigned available() {
  static const unsigned n = default_threads();
  return n;
}

}  // namespace

void set_threads(unsigned n) {
  chosen = n;
}

unsigned threads() {
  return chosen ? chosen : available();
}

void set_block_bytes(size_t n) {
  block_setting = std::clamp<size_t>(n, 1, io::Input::kSize);
}

void run(const Program& program, uint64_t first, uint64_t count) {
  try {
    // Threads beyond the processors available would only take turns, and
    // an input of one block is one chunk: no threads are started for it.
    // Nor, with the default number, for an input of at most a megabyte:
    // starting them and the first touch of their buffers cost about a
    // millisecond, more than a second thread saves on it.
    size_t small = chosen == 0 ? kSmallInput : block_setting;
    if (io::out.line_buffered() || threads() == 1 || io::in.at_most_left(small) ||
        available() == 1) {
      program.answer(io::in, io::out, first, count);
    } else {
      Pipeline(program, first, count, std::min(threads(), available()), chosen == 0).run();
    }
  } catch (const std::bad_alloc&) {
    // As for any other failure: the answers before it, then one line.
    io::out.flush();
    io::die(io::Message() << "out of memory");
  }
}

}  // namespace parallel
