/*
 * Reads a batch's leading count, and reports what is left unread once the batch is answered.
 * read_count comes first. finish_batch runs after the last instance: it ends the program on a read
 * or open failure before writing any note.
 */
#include "io/batch.h"

#include <vector>

#include "io/scan.h"

namespace io {

int32_t read_count(Input& in) {
  int32_t count = 0;
  Scan result = scan_int(in, count);
  // Empty or whitespace-only input is an empty batch, not a failure.
  if (result == Scan::end) return 0;
  if (result != Scan::ok) fail_scan(in, result, "count");
  return count;
}

void finish_batch(Input& in, int32_t count) {
  in.finish_reading();
  // A failure first, alone: a run with status 1 writes one line.
  std::vector<const char*> unread = in.open_the_rest();
  const char* here = in.reading();
  // A negative count gets its own note in place of the count-reached one, so the rest of the file
  // is not checked.
  if (count < 0) {
    in.note(Message() << "count " << count << " is negative: nothing is answered");
  } else if (in.more_in_this_file()) {
    in.note(Message() << "the count of " << count << " was reached; the rest is not read");
  }
  for (const char* name : unread) {
    Message note;
    note << shown(name) << ": not read: the count ";
    if (count < 0) {
      note << count << " in ";
      name_file(note, here);
      note << " is negative";
    } else {
      note << "of " << count << " was reached in ";
      name_file(note, here);
    }
    in.say(note);
  }
}

}  // namespace io
