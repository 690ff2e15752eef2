// One piece of the input, whole instances, with its answers.
#pragma once

#include <cstdint>
#include <exception>

#include "io/input.h"
#include "io/output.h"

namespace parallel {

struct Chunk {
  // The room for each of its two answers: `size` bytes at `first` and at
  // `again`, which no chunk outgrows (see Memory::Shape::per_chunk).
  Chunk(char* first, char* again, size_t size) : answers{{first, size}, {again, size}} {}

  // Set by the thread that cuts it, read by those that answer it.
  char* buffer = nullptr;  // the block the piece is in
  unsigned cutter = 0;     // the thread that cut it, whose block it is
  io::Input::Piece piece{};
  uint64_t first = 0;  // the number of its first instance
  uint64_t count = 0;

  // The answers: [0] from the thread that cut it, [1] from one that
  // answers it again (a stuck chunk, see Order).
  struct Answers {
    Answers() = default;
    Answers(char* buffer, size_t size) : out(buffer, size) {}
    io::Output out;
    bool faulted = false;      // ended by a fault, reported as one thread does
    bool noted = false;        // or by a note, said as one thread says it
    io::Fault fault;           // a note knows the file it stops the reading in
    std::exception_ptr error;  // or by an exception
    bool stopped = false;      // or the program stopped before `count`
    // Whether nothing after these answers is to be written.
    bool ends() const { return faulted || noted || error || stopped; }
    // Starts afresh and runs `answer`, which answers into `out` and returns
    // how many of `count` instances it answered; records what ended them.
    // Returns how many it answered (0 where it threw).
    template <class Answer>
    uint64_t make(uint64_t count, Answer&& answer) {
      out.clear();
      faulted = noted = stopped = false;
      error = nullptr;
      uint64_t answered = 0;
      try {
        answered = answer(out);
        stopped = answered < count;
      } catch (const io::Fault& f) {
        (f.note ? noted : faulted) = true;
        fault = f;
      } catch (...) {
        error = std::current_exception();
      }
      return answered;
    }
  } answers[2];

  // Under the pipeline's mutex.
  int answering = 0;       // threads answering it now
  bool again = false;      // a second thread took it
  int winner = -1;         // which answers to write, once there are some
  bool unwritten = false;  // in the order, not yet written
  int answered_by = 0;     // threads that took it since it was cut
};

}  // namespace parallel
