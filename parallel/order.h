// The chunks cut and not yet written, in input order. Whoever finds the
// oldest one answered writes it, so that answers leave in order; one
// writer at a time.
#pragma once

#include <deque>

#include "parallel/chunk.h"

namespace parallel {

class Order {
 public:
  void push(Chunk* c) {
    c->winner = -1;
    c->again = false;
    c->unwritten = true;
    c->answered_by = 0;
    queue_.push_back(c);
  }

  // Whether the oldest chunk is answered and no one is writing.
  bool ready() const { return !writing_ && !queue_.empty() && queue_.front()->winner >= 0; }

  // Takes the oldest chunk, ready(), to write it: no other chunk is
  // written until written().
  Chunk* take() {
    Chunk* c = queue_.front();
    queue_.pop_front();
    writing_ = true;
    return c;
  }
  void written(Chunk& c) {
    writing_ = false;
    c.unwritten = false;
  }

  // The oldest chunk when one thread is answering it and no other has
  // taken it again: the chunk the others would wait for.
  Chunk* stuck() const {
    if (queue_.empty()) return nullptr;
    Chunk* c = queue_.front();
    return c->winner < 0 && !c->again && c->answering == 1 ? c : nullptr;
  }

  // Whether every chunk cut is written.
  bool done() const { return queue_.empty() && !writing_; }

 private:
  std::deque<Chunk*> queue_;
  bool writing_ = false;
};

}  // namespace parallel
