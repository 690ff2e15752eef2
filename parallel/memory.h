// The memory of one pipeline: its chunks with the room for their answers,
// and the blocks the input is read into, all from one mapping made when
// the threads start and unmapped when the pipeline ends. Its size is one
// budget whatever the number of threads: more threads share it in smaller
// blocks. Where the system cannot give it (an address-space limit, no
// memory left), the pipeline asks for fewer threads' worth instead.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "parallel/chunk.h"

namespace parallel {

class Memory {
 public:
  // The blocks of all chunks together, and their answers, hold about this
  // many bytes, whatever the number of threads.
  static constexpr size_t kBlocksBudget = size_t{8} << 20;
  static constexpr size_t kAnswersBudget = size_t{16} << 20;

  // What `threads` threads need, with blocks of at most `most_block`
  // bytes and answers of at most `answer_size` bytes each.
  struct Shape {
    Shape(unsigned threads, size_t most_block, size_t answer_size);
    unsigned threads;
    size_t block;      // the bytes of input a block holds
    size_t per_chunk;  // the most instances a chunk takes: their answers fit out_size
    size_t chunks;     // a chunk for each thread cutting and each answering
    size_t out_size;   // the room for a chunk's answers
    size_t buffers;    // blocks: one for each chunk, two for each thread, the input's
    // The bytes every chunk uses (its block, its first answers); the
    // second answers of each chunk take as many again.
    size_t hot_bytes() const;
  };

  Memory() = default;
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;
  ~Memory();

  // Maps the memory of `shape`, and makes its chunks and blocks: false,
  // with nothing mapped, where the system refuses.
  bool reserve(const Shape& shape);
  // Gives back what reserve() made, where it failed on the way.
  void release();

  // The chunks, and the free blocks of each thread, for the pool.
  std::vector<std::unique_ptr<Chunk>>& chunks() { return chunks_; }
  std::vector<char*>& blocks() { return blocks_; }

 private:
  char* take(size_t n);

  void* mapping_ = nullptr;
  size_t mapped_ = 0;
  char* next_ = nullptr;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<char*> blocks_;
};

// The chunks and blocks not in use. A block goes back to the thread that
// used it last, which takes its own first: its bytes are still in that
// thread's cache.
class Pool {
 public:
  void fill(Memory& memory, unsigned threads);

  bool has_chunk() const { return !chunks_.empty(); }
  size_t free_chunks() const { return chunks_.size(); }
  // The chunk written last, whose answer buffer is still in a cache.
  Chunk* take_chunk() {
    Chunk* c = chunks_.back();
    chunks_.pop_back();
    return c;
  }
  void give_chunk(Chunk* c) { chunks_.push_back(c); }

  // A free block, one this thread used last if it has one (two a thread,
  // and one for each chunk, are always there to take).
  char* take_block(unsigned me);
  void give_block(unsigned me, char* block) { blocks_[me].push_back(block); }

  // A chunk written and answered: its block (if it has one: not one
  // answered alone) back to the thread that cut it, the chunk back for
  // the next cut.
  void release(Chunk& c) {
    if (c.buffer) give_block(c.cutter, c.buffer);
    give_chunk(&c);
  }

 private:
  std::vector<Chunk*> chunks_;
  std::vector<std::vector<char*>> blocks_;
};

}  // namespace parallel
