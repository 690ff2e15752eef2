#include "parallel/pipeline.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "io/kernels.h"
#include "io/stdio.h"

namespace parallel {
namespace {

unsigned chosen = 0;  // 0: not chosen, the processors available

unsigned available_processors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
  return 1;
}

// A block holds what one read(2) of the input would: an instance cut off at
// its end is carried into the next.
constexpr size_t kBlock = io::Input::kSize;

// The most bytes a block is filled with: kBlock, or fewer where
// FILTERS_BLOCK_BYTES says so, for tests that want many blocks (and
// instances longer than a block) from small inputs.
size_t block_bytes() {
  static const size_t bytes = [] {
    const char* setting = std::getenv("FILTERS_BLOCK_BYTES");
    unsigned long n = setting ? std::strtoul(setting, nullptr, 10) : 0;
    return n >= 1 && n < kBlock ? static_cast<size_t>(n) : kBlock;
  }();
  return bytes;
}
// A chunk's answers stay below about this many bytes.
constexpr size_t kAnswerBytes = size_t{1} << 20;

// The whole instances of one block, and then their answers.
struct Chunk {
  std::unique_ptr<char[]> bytes{new char[kBlock + io::Input::kSlack]};
  size_t size = 0;
  io::Input::Position at{"-", 1};
  bool line_start = true;
  uint64_t first = 0;
  uint64_t count = 0;
  io::Output out;
  bool faulted = false;
  io::Message fault;
  bool done = false;  // answered (guarded by the pipeline's mutex)
};

class Pipeline {
 public:
  Pipeline(const Program& program, uint64_t first, uint64_t count, unsigned threads)
      : program_(program),
        threads_(threads),
        chunks_(2 * threads + 2),
        next_(first),
        remaining_(count),
        per_chunk_(std::max<size_t>(1, kAnswerBytes / program.answer_size())) {}

  ~Pipeline() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  void run();

 private:
  enum class Step { chunk, more, alone };

  Chunk& chunk(uint64_t number) { return chunks_[number % chunks_.size()]; }
  Step fill(Chunk& c);
  void enqueue();
  void answer(Chunk& c);
  bool take_work(uint64_t& number);
  void finished(uint64_t number);
  void work();
  void write_done();
  void help_or_wait();
  void drain();

  const Program& program_;
  const unsigned threads_;
  std::vector<Chunk> chunks_;
  io::Source& source_ = io::in.source();
  const io::Kernels& kernels_ = io::kernels();

  // The input after the last cut, not yet in a chunk.
  std::unique_ptr<char[]> carry_{new char[kBlock]};
  size_t carried_ = 0;
  io::Input::Position carry_at_{"-", 1};
  bool carry_line_start_ = true;
  size_t carry_file_ = 0;
  bool carry_whole_ = true;   // the carry may hold whole instances
  bool file_ended_ = false;   // the file being read has no more bytes
  bool input_ended_ = false;  // nor has any file after it
  bool unreadable_ = false;   // the next read fails: for one thread to report

  uint64_t next_;       // the number of the next instance
  uint64_t remaining_;  // instances still to cut
  const uint64_t per_chunk_;

  // Chunks are numbered as they are made; they are answered from
  // `started_` on and written from `written_` on, in order.
  std::mutex mutex_;
  std::condition_variable work_, done_;
  uint64_t made_ = 0, started_ = 0, written_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

void Pipeline::run() {
  carried_ = io::in.take_buffered(carry_.get(), carry_at_, carry_line_start_, carry_file_);
  for (;;) {
    write_done();
    if (remaining_ == 0) break;
    if (made_ - written_ == chunks_.size()) {
      help_or_wait();
      continue;
    }
    Step step = fill(chunk(made_));
    if (step == Step::chunk) enqueue();
    if (step == Step::alone) {
      // The blocks before are answered and written; one thread goes on from
      // here, with the input as it was before the cut.
      drain();
      io::in.give_back(carry_.get(), carried_, carry_at_, carry_line_start_, carry_file_);
      program_.answer(io::in, io::out, next_, remaining_);
      return;
    }
  }
  drain();
}

// Fills chunk c with the carried bytes and what can be read after them,
// and cuts it after its last whole instance.
Pipeline::Step Pipeline::fill(Chunk& c) {
  std::memcpy(c.bytes.get(), carry_.get(), carried_);
  size_t size = carried_;
  c.at = carry_at_;
  c.line_start = carry_line_start_;
  size_t file = carry_file_;
  // Read until the block is full, but never wait for more while there is
  // something to cut: then answer first.
  bool read = false;
  const size_t block = block_bytes();
  while (size < block && !input_ended_ && !unreadable_) {
    if (file_ended_) {
      // An instance never runs on into the next file here: what is left of
      // this one is cut first.
      if (size > 0) break;
      file_ended_ = false;
      if (!source_.next_file()) {
        input_ended_ = true;
        break;
      }
    }
    if (source_.would_wait()) {
      // What is there is cut first; with nothing to cut, every answer goes
      // out before the read.
      if ((read || carry_whole_) && size > 0) break;
      drain();
    }
    size_t from = 0;
    const char* name = nullptr;
    io::Message why;
    ssize_t n = source_.read_file(c.bytes.get() + size, block - size, from, name, why);
    if (n < 0) {
      unreadable_ = true;
      break;
    }
    if (n == 0) {
      file_ended_ = true;
      continue;
    }
    if (from != file) {
      // The first bytes of a new file (nothing is carried into it).
      c.at = {name, 1};
      c.line_start = true;
      file = from;
    }
    size += static_cast<size_t>(n);
    read = true;
  }

  const char* begin = c.bytes.get();
  const char* end = begin + size;
  const char* p = begin;
  bool odd = false;
  uint64_t most = std::min<uint64_t>(remaining_, per_chunk_);
  uint64_t n = program_.split(p, end, most, odd);
  carry_whole_ = n == most;
  if (n > 0 && program_.whitespace_between()) p = kernels_.skip_space(p, end);
  // What is left is carried, with its place.
  carried_ = static_cast<size_t>(end - p);
  std::memmove(carry_.get(), p, carried_);
  carry_at_ = {c.at.name, c.at.line + kernels_.count_lines(begin, p)};
  carry_line_start_ = p == begin ? c.line_start : p[-1] == '\n';
  carry_file_ = file;
  if (n > 0) {
    c.size = static_cast<size_t>(p - begin);
    c.first = next_;
    c.count = n;
    next_ += n;
    remaining_ -= n;
  }
  // One thread takes over from the cut where the cutting is not sure of
  // what comes next, or cannot go on: something unusual, an instance
  // longer than a block or running into the next file, the end of the
  // input (where it ends quietly or reports what is missing) or a file
  // that cannot be read.
  bool stuck = n == 0 && (size >= block || (file_ended_ && carried_ > 0) || input_ended_);
  if (remaining_ > 0 && (odd || unreadable_ || stuck)) {
    if (n > 0) enqueue();
    return Step::alone;
  }
  return n > 0 ? Step::chunk : Step::more;
}

void Pipeline::enqueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++made_;
  }
  work_.notify_one();
  // Other threads only once there is more than one chunk to answer: a
  // small input is answered by this thread alone.
  if (workers_.empty() && threads_ > 1 && made_ - written_ > 1) {
    for (unsigned i = 1; i < threads_; ++i) workers_.emplace_back(&Pipeline::work, this);
  }
}

void Pipeline::answer(Chunk& c) {
  io::Input in(c.bytes.get(), c.bytes.get() + c.size, c.at, c.line_start);
  c.out.clear();
  c.faulted = false;
  try {
    program_.answer(in, c.out, c.first, c.count);
  } catch (const io::Fault& fault) {
    c.faulted = true;
    c.fault = fault.message;
  }
}

bool Pipeline::take_work(uint64_t& number) {
  if (started_ == made_) return false;
  number = started_++;
  return true;
}

void Pipeline::finished(uint64_t number) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    chunk(number).done = true;
  }
  done_.notify_all();
}

void Pipeline::work() {
  for (;;) {
    uint64_t number;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_.wait(lock, [&] { return stopping_ || started_ < made_; });
      if (!take_work(number)) return;
    }
    answer(chunk(number));
    finished(number);
  }
}

// Writes the answered chunks at the head, in order; a chunk with a fault
// ends the program once its answers before the fault are out.
void Pipeline::write_done() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (written_ == made_ || !chunk(written_).done) return;
    }
    Chunk& c = chunk(written_);
    io::out.write_out(c.out.contents());
    if (c.faulted) {
      io::out.flush();
      io::die(c.fault);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      c.done = false;
      ++written_;
    }
  }
}

// Answers a chunk no thread has taken yet, or waits for the one at the
// head to be answered.
void Pipeline::help_or_wait() {
  uint64_t number;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!take_work(number)) {
      done_.wait(lock, [&] { return written_ == made_ || chunk(written_).done; });
      return;
    }
  }
  answer(chunk(number));
  finished(number);
}

// Every chunk answered and written, and the output handed on.
void Pipeline::drain() {
  for (;;) {
    write_done();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (written_ == made_) break;
    }
    help_or_wait();
  }
  io::out.flush();
}

}  // namespace

void set_threads(unsigned n) {
  chosen = n;
}

unsigned threads() {
  static const unsigned available = available_processors();
  return chosen ? chosen : available;
}

void run(const Program& program, uint64_t first, uint64_t count) {
  if (threads() == 1 || io::out.line_buffered()) {
    program.answer(io::in, io::out, first, count);
    return;
  }
  Pipeline(program, first, count, threads()).run();
}

}  // namespace parallel
