// Every program on inputs laid out against the edges of its input blocks,
// checked against its plain version (bench/plain/), which reads through
// stdio and knows nothing of those blocks.
//
// A program reads a regular file io::Input::kSize bytes at a time, and a
// pipe as it comes, at most 64 KiB a read. The inputs put a chosen piece
// (an integer of every width and sign, as a value or as a length; a word;
// a pair of lines) so that it starts or ends k bytes before an edge, k = 0
// to 20: the edge at 64 KiB, at kSize and at later multiples of kSize, in
// inputs just over 64 KiB, just over kSize and of about 1 MiB. Each input
// goes in as a file and through a pipe filled 64 KiB at a time. A pipe
// filled 1021 bytes at a time puts the edges close together, so that one
// input can put every offset of every piece on an edge. Around the pieces:
// runs of mixed whitespace (blanks, tabs, CR, VT, FF, line feeds) and
// random filler.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gtest/gtest.h"
#include "io/input.h"
#include "testing/difference.h"
#include "testing/run.h"

namespace {

using testing_run::Command;
using testing_run::Feed;
using testing_run::first_difference;
using testing_run::Outcome;

constexpr size_t kBlock = io::Input::kSize;
constexpr size_t kPipe = size_t{1} << 16;
constexpr size_t kSmallChunk = 1021;
constexpr size_t kMaxK = 20;

class Random {
 public:
  explicit Random(uint64_t seed) : engine_(seed) {}
  uint64_t below(uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n - 1)(engine_); }
  int64_t between(int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(engine_);
  }
  bool percent(int p) { return below(100) < static_cast<uint64_t>(p); }
  char of(std::string_view bytes) { return bytes[below(bytes.size())]; }

 private:
  std::mt19937_64 engine_;
};

// `n` bytes of whitespace: one kind repeated, or a mix of all six.
std::string blanks(Random& random, size_t n) {
  static constexpr std::string_view kAll = " \t\n\v\f\r";
  if (random.percent(40)) return std::string(n, random.of(kAll));
  std::string run;
  while (run.size() < n) {
    run += n - run.size() >= 2 && random.percent(20) ? "\r\n" : std::string(1, random.of(kAll));
  }
  return run;
}

// How long the blank run between two tokens is: mostly short.
size_t run_length(Random& random) {
  return random.percent(85) ? 1 + random.below(3) : 4 + random.below(21);
}

std::string digits(Random& random, int width) {
  std::string text;
  for (int i = 0; i < width; ++i) text += static_cast<char>('0' + random.below(10));
  return text;
}

// A signed 32-bit integer of `width` digits (a leading zero for the
// eleventh) after `sign`: "", "+" or "-".
std::string int32_token(Random& random, int width, std::string_view sign) {
  std::string text(sign);
  if (width <= 9) return text + digits(random, width);
  if (width == 11) text += '0';
  int64_t top = sign == "-" ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  // Now and then the very end of the range.
  int64_t value = random.percent(20) ? top : random.between(1000000000, top);
  return text + std::to_string(value);
}

// A number for barter and cubesum, whose sign may stand apart from the
// digits: `sign` is "", "+", "-" or a sign with blanks after it.
std::string stream_token(Random& random, int width, std::string_view sign) {
  return std::string(sign) + static_cast<char>('1' + random.below(9)) + digits(random, width - 1);
}

// A value from `low` (0 or more) to `high` that fits in `width` digits,
// written with all of them, zeros first.
std::string padded(Random& random, int width, std::string_view sign, int64_t low, int64_t high) {
  int64_t most = 9;
  for (int i = 1; i < width && most < high; ++i) most = most * 10 + 9;
  std::string value = std::to_string(random.between(low, std::min(high, most)));
  return std::string(sign) + std::string(width - value.size(), '0') + value;
}

// Filler integers: any width, mostly unsigned.
std::string any_int32(Random& random) {
  static constexpr std::string_view kSigns[] = {"", "", "-", "+"};
  return int32_token(random, 1 + random.below(11), kSigns[random.below(4)]);
}

// A count or length written in one of several ways: 7, 07, +7, +0007.
std::string length_token(Random& random, int64_t n) {
  std::string text = std::to_string(n);
  if (random.percent(10)) text = std::string(1 + random.below(3), '0') + text;
  if (n >= 0 && random.percent(10)) text = "+" + text;
  return text;
}

std::string word(Random& random, size_t length, std::string_view alphabet) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += random.of(alphabet);
  return text;
}

// Printable ASCII but the blank, for arrangements.
const std::string kPrintable = [] {
  std::string all;
  for (char c = '!'; c <= '~'; ++c) all += c;
  return all;
}();

// Letters of subseq's words: a few, so that patterns often match, and
// bytes above 127.
constexpr std::string_view kSubseqLetters = "abcab\x80\xff";

// Bytes of splice's lines: printable ASCII, tabs, CR and a byte above
// 127, but no markers and no dots.
constexpr std::string_view kLineBytes = "abc XYZ 019 \t\r,;\xe9";

// A pair of splice lines of exactly `length` bytes with their line feeds,
// 9 to 240: "s1<s2>s3<s4>s5" of at most 127 bytes, none of its pieces
// over 111, and a line holding "..." of at most 111.
std::string splice_pair(Random& random, size_t length) {
  size_t a_low = std::max<size_t>(4, length >= 115 ? length - 113 : 0);
  size_t a_high = std::min<size_t>(127, length - 5);
  size_t a = a_low + random.below(a_high - a_low + 1);
  size_t b = length - 2 - a;
  size_t piece[5] = {};
  for (size_t left = a - 4; left > 0;) {
    size_t i = random.below(5);
    if (piece[i] < 111) ++piece[i], --left;
  }
  std::string pair = word(random, piece[0], kLineBytes) + "<" + word(random, piece[1], kLineBytes) +
                     ">" + word(random, piece[2], kLineBytes) + "<" +
                     word(random, piece[3], kLineBytes) + ">";
  // After the second '>' anything goes, markers included.
  pair += word(random, piece[4], std::string(kLineBytes) + "<>.");
  size_t before = random.below(b - 2);
  pair += "\n" + word(random, before, kLineBytes) + "...";
  return pair + word(random, b - 3 - before, std::string(kLineBytes) + "...") + "\n";
}

// What a token is to its program: a value (of a sequence, a list, a
// record; a word or a pair of lines), or a bound (a length, a record
// count, a trade size). A few are neither: a value bounded by another.
enum class Role { value, bound, fixed };

// A token, word or pair of lines to put on an edge, where the program
// reads one of its role.
struct Piece {
  std::string text;
  Role role = Role::value;
};

// The value of an integer token, its sign apart from its digits or not.
int64_t value_of(std::string text) {
  std::erase_if(text, [](char c) { return c != '-' && (c < '0' || c > '9'); });
  return std::stoll(text);
}

// An input under construction: filler, and pieces at exact offsets.
class Layout {
 public:
  explicit Layout(uint64_t seed) : random_(seed) {}
  virtual ~Layout() = default;

  size_t size() const { return text_.size(); }
  // Appends one filler item: at most max_filler() bytes, what separates it
  // from the item before included.
  virtual void filler() = 0;
  virtual size_t max_filler() const = 0;
  // Told when the next piece is kApproach bytes away or less.
  static constexpr size_t kApproach = 768;
  virtual void approach(const Piece& piece) { (void)piece; }
  // Appends filler and then `piece`, which starts exactly at `at`, near()
  // bytes away or more.
  virtual void place(size_t at, const Piece& piece) = 0;
  virtual size_t near() const = 0;
  // Whether the input may end here: no instance is left unfinished.
  virtual bool complete() const = 0;
  virtual std::string finish() { return std::move(text_); }

 protected:
  Random random_;
  std::string text_;
};

// Where a piece goes: it starts at `at`.
struct Site {
  size_t at;
  Piece piece;
};

// The input: every piece at its place, then filler up to `size` bytes and
// the end of an instance.
std::string build(Layout& layout, size_t size, std::vector<Site> sites) {
  std::sort(sites.begin(), sites.end(), [](const Site& a, const Site& b) { return a.at < b.at; });
  for (const Site& site : sites) {
    if (layout.size() + layout.near() > site.at) {
      ADD_FAILURE() << "no room for the piece at " << site.at;
      continue;
    }
    auto room = [&](size_t bytes) {
      return layout.size() + layout.max_filler() + bytes <= site.at;
    };
    while (room(std::max(layout.near(), Layout::kApproach))) layout.filler();
    layout.approach(site.piece);
    while (room(layout.near())) layout.filler();
    layout.place(site.at, site.piece);
  }
  while (layout.size() < size || !layout.complete()) layout.filler();
  return layout.finish();
}

struct Slot {
  std::string text;
  Role role;
};

// Inputs of blank-separated tokens. A counted one starts with the number
// of its instances, in a header of fixed width written at the end.
class Tokens : public Layout {
 public:
  static constexpr size_t kHeader = 12;
  Tokens(uint64_t seed, bool counted) : Layout(seed), counted_(counted) {
    if (counted_) text_.assign(kHeader, ' ');
  }
  void filler() override {
    Slot slot = next();
    text_ += blanks(random_, short_ ? 1 : run_length(random_)) + slot.text;
  }
  // A token of 24 bytes at most (a sign apart from its digits included),
  // after a run of 24 blanks at most.
  size_t max_filler() const override { return 48; }
  // Before a bound, instances are short and blanks single, so that few
  // tokens come first.
  void approach(const Piece& piece) override { short_ = piece.role == Role::bound; }
  void place(size_t at, const Piece& piece) override {
    // The tokens up to the next of the piece's role, each after one blank.
    for (Slot slot = next(); slot.role != piece.role; slot = next()) {
      text_ += blanks(random_, 1) + slot.text;
    }
    if (text_.size() >= at) {
      ADD_FAILURE() << "tokens passed the place for a piece at " << at;
      return;
    }
    text_ += blanks(random_, at - text_.size()) + piece.text;
    took(piece);
    short_ = false;
  }
  // Room for a few tokens of other roles and a blank.
  size_t near() const override { return 64; }
  std::string finish() override {
    if (counted_) {
      std::string count = std::to_string(instances_);
      text_.replace(0, count.size() + 1, count + blanks(random_, 1));
    }
    return std::move(text_);
  }

 protected:
  virtual Slot next() = 0;
  // The token just taken was `piece` instead.
  virtual void took(const Piece& piece) { (void)piece; }

  bool counted_;
  bool short_ = false;
  int64_t instances_ = 0;
};

// Sequences: a length, then that many values.
class SwapcountInput : public Tokens {
 public:
  explicit SwapcountInput(uint64_t seed) : Tokens(seed, false) {}
  bool complete() const override { return left_ == 0; }

  // Where the last value piece went: its sequence (from 1), its place in
  // the sequence (from 1), and where the sequence begins in the text.
  struct Place {
    int64_t sequence, element;
    size_t sequence_start;
  } piece_place = {};

 protected:
  Slot next() override {
    if (left_ > 0) {
      --left_;
      ++element_;
      return {any_int32(random_), Role::value};
    }
    // No two empty sequences in a row: place() would pass too many tokens.
    bool empty = !was_empty_ && random_.percent(short_ ? 30 : 3);
    left_ = empty ? 0 : 1 + random_.below(short_ ? 2 : 40);
    was_empty_ = empty;
    ++sequence_;
    element_ = 0;
    sequence_start_ = text_.size();
    return {length_token(random_, left_), Role::bound};
  }
  void took(const Piece& piece) override {
    if (piece.role == Role::bound) {
      left_ = value_of(piece.text);
      was_empty_ = left_ == 0;
    } else {
      piece_place = {sequence_, element_, sequence_start_};
    }
  }

 private:
  int64_t left_ = 0;
  bool was_empty_ = false;
  int64_t sequence_ = 0, element_ = 0;
  size_t sequence_start_ = 0;
};

// A count, then lists: a length (at least 1), then that many values.
class AboveavgInput : public Tokens {
 public:
  explicit AboveavgInput(uint64_t seed) : Tokens(seed, true) {}
  bool complete() const override { return left_ == 0; }

 protected:
  Slot next() override {
    if (left_ > 0) {
      --left_;
      return {any_int32(random_), Role::value};
    }
    left_ = 1 + random_.below(short_ ? 2 : 40);
    ++instances_;
    return {length_token(random_, left_), Role::bound};
  }
  void took(const Piece& piece) override {
    if (piece.role == Role::bound) left_ = value_of(piece.text);
  }

 private:
  int64_t left_ = 0;
};

// A count, then cases: a record count, then records of three values, the
// product of the first and the third within 32 bits.
class ProdsumInput : public Tokens {
 public:
  explicit ProdsumInput(uint64_t seed) : Tokens(seed, true) {}
  bool complete() const override { return records_ == 0 && field_ == 0; }

 protected:
  Slot next() override {
    if (field_ == 0 && records_ == 0) {
      // A count of 0 or less has no records; never two in a row.
      bool empty = !was_empty_ && random_.percent(short_ ? 30 : 5);
      int64_t count = empty ? random_.between(-3, 0) : random_.between(1, short_ ? 1 : 8);
      was_empty_ = empty;
      records_ = std::max<int64_t>(count, 0);
      ++instances_;
      return {length_token(random_, count), Role::bound};
    }
    if (field_ == 0) {
      field_ = 1;
      first_ = any_int32(random_);
      return {first_, Role::value};
    }
    if (field_ == 1) {
      field_ = 2;
      return {any_int32(random_), Role::value};
    }
    field_ = 0;
    --records_;
    int64_t bound = ((int64_t{1} << 31) - 1) / std::max<int64_t>(1, std::abs(value_of(first_)));
    return {std::to_string(random_.between(-bound, bound)), Role::fixed};
  }
  void took(const Piece& piece) override {
    if (piece.role == Role::bound) {
      records_ = std::max<int64_t>(value_of(piece.text), 0);
      was_empty_ = records_ == 0;
    } else if (field_ == 1) {
      first_ = piece.text;
    }
  }

 private:
  int64_t records_ = 0;
  int field_ = 0;  // of the next token; 0: a record count or a first value
  std::string first_;
  bool was_empty_ = false;
};

// The signs of barter's and cubesum's numbers: none, one, or one apart
// from the digits.
constexpr std::string_view kStreamSigns[] = {"", "+", "-", "- ", "+\t\r\n"};

// Pairs (n, k): n of up to 18 digits, k at least 2.
class BarterInput : public Tokens {
 public:
  explicit BarterInput(uint64_t seed) : Tokens(seed, false) {}
  bool complete() const override { return !k_next_; }

 protected:
  Slot next() override {
    k_next_ = !k_next_;
    if (k_next_) {
      return {stream_token(random_, 1 + random_.below(18), kStreamSigns[random_.below(5)]),
              Role::value};
    }
    int64_t k = random_.percent(50) ? random_.between(2, 9) : random_.between(10, 10000000);
    return {length_token(random_, k), Role::bound};
  }

 private:
  bool k_next_ = false;
};

// Numbers of up to 20 digits, which wrap modulo 2^64.
class CubesumInput : public Tokens {
 public:
  explicit CubesumInput(uint64_t seed) : Tokens(seed, false) {}
  bool complete() const override { return true; }

 protected:
  Slot next() override {
    return {stream_token(random_, 1 + random_.below(20), kStreamSigns[random_.below(5)]),
            Role::value};
  }
};

// A count, then words of up to 31 bytes: from a few letters (so that some
// repeat) or from all printable ASCII.
class ArrangementsInput : public Tokens {
 public:
  explicit ArrangementsInput(uint64_t seed) : Tokens(seed, true) {}
  bool complete() const override { return true; }

 protected:
  Slot next() override {
    ++instances_;
    std::string_view letters = random_.percent(50) ? std::string_view("aabcD") : kPrintable;
    return {word(random_, 1 + random_.below(31), letters), Role::value};
  }
};

// Pairs of words: a pattern, and a text that holds it as a subsequence
// half of the time.
class SubseqInput : public Tokens {
 public:
  explicit SubseqInput(uint64_t seed) : Tokens(seed, false) {}
  bool complete() const override { return !text_next_; }

 protected:
  Slot next() override {
    text_next_ = !text_next_;
    if (text_next_) {
      pattern_ = word(random_, 1 + random_.below(8), kSubseqLetters);
      return {pattern_, Role::value};
    }
    std::string text = word(random_, 1 + random_.below(30), kSubseqLetters);
    if (random_.percent(50)) {
      for (char c : pattern_) text.insert(random_.below(text.size() + 1), 1, c);
    }
    return {text, Role::value};
  }

 private:
  bool text_next_ = false;
  std::string pattern_;
};

// A count, then pairs of lines; filler of an exact length is one or two
// pairs.
class SpliceInput : public Layout {
 public:
  explicit SpliceInput(uint64_t seed) : Layout(seed) { text_.assign(Tokens::kHeader, ' '); }
  void filler() override { add(splice_pair(random_, 9 + random_.below(232))); }
  size_t max_filler() const override { return 240; }
  void place(size_t at, const Piece& piece) override {
    for (size_t gap = at - text_.size(); gap > 0; gap = at - text_.size()) {
      add(splice_pair(random_, gap <= 240 ? gap : gap < 249 ? gap - 9 : 240));
    }
    add(piece.text);
  }
  size_t near() const override { return 9; }
  bool complete() const override { return true; }
  std::string finish() override {
    std::string count = std::to_string(pairs_);
    text_.replace(0, count.size() + 1, count + "\n");
    return std::move(text_);
  }

 private:
  void add(const std::string& pair) {
    text_ += pair;
    ++pairs_;
  }
  int64_t pairs_ = 0;
};

// Integers of every width from 1 to `widths` digits under each sign.
std::vector<Piece> integers(int widths, std::span<const std::string_view> signs,
                            std::string (*token)(Random&, int, std::string_view)) {
  Random random(widths);
  std::vector<Piece> all;
  for (int width = 1; width <= widths; ++width) {
    for (std::string_view sign : signs) all.push_back({token(random, width, sign)});
  }
  return all;
}

// Bounds of every width from 1 to `widths` digits, zeros first.
std::vector<Piece> bounds(int widths, std::span<const std::string_view> signs, int64_t low,
                          int64_t high) {
  Random random(widths);
  std::vector<Piece> all;
  for (int width = 1; width <= widths; ++width) {
    for (std::string_view sign : signs) {
      // Under a minus sign, a count of 0 or less.
      bool minus = sign == "-";
      all.push_back({padded(random, width, sign, minus ? 0 : std::max<int64_t>(low, 0),
                            minus ? -std::min<int64_t>(low, 0) : high),
                     Role::bound});
    }
  }
  return all;
}

std::vector<Piece> operator+(std::vector<Piece> a, const std::vector<Piece>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Piece> words_of(size_t longest, std::string_view alphabet) {
  Random random(longest);
  std::vector<Piece> all;
  for (size_t length = 1; length <= longest; ++length)
    all.push_back({word(random, length, alphabet)});
  return all;
}

constexpr std::string_view kSigns[] = {"", "+", "-"};

// Values of every width, and lengths of every width with leading zeros.
std::vector<Piece> int32_pieces(int64_t shortest, int64_t longest) {
  return integers(11, kSigns, int32_token) + bounds(11, std::span(kSigns, 2), shortest, longest);
}

struct Program {
  const char* name;
  std::unique_ptr<Layout> (*layout)(uint64_t seed);
  std::vector<Piece> (*pieces)();
};
void PrintTo(const Program& program, std::ostream* os) {
  *os << program.name;
}

template <class Input>
std::unique_ptr<Layout> make(uint64_t seed) {
  return std::make_unique<Input>(seed);
}

const Program kPrograms[] = {
    {"barter", make<BarterInput>,
     [] {
       // Trade sizes take a plus sign, apart from the digits or not.
       static constexpr std::string_view kPlus[] = {"", "+", "+ ", "+\t\r\n"};
       return integers(18, kStreamSigns, stream_token) + bounds(18, kPlus, 2, 99);
     }},
    {"cubesum", make<CubesumInput>, [] { return integers(20, kStreamSigns, stream_token); }},
    {"arrangements", make<ArrangementsInput>, [] { return words_of(31, kPrintable); }},
    {"splice", make<SpliceInput>,
     [] {
       Random random(7);
       std::vector<Piece> all = {
           {"<><>\n...\n"}, {"a<b>c<d>e\nx...y\n"}, {"\r<\t>\r<\t>\r\n\r...\r\n"}};
       for (size_t length : {30, 100, 240}) all.push_back({splice_pair(random, length)});
       return all;
     }},
    {"swapcount", make<SwapcountInput>, [] { return int32_pieces(0, 12); }},
    {"aboveavg", make<AboveavgInput>, [] { return int32_pieces(1, 12); }},
    {"subseq", make<SubseqInput>, [] { return words_of(31, kSubseqLetters); }},
    {"prodsum", make<ProdsumInput>,
     [] { return integers(11, kSigns, int32_token) + bounds(11, kSigns, -3, 8); }},
};

Outcome run_plain(const std::string& program, const std::string& input) {
  return testing_run::run("../bench/plain_" + program, input);
}

const Command kFile{.feed = Feed::file};
const Command kPipeFeed{.feed = Feed::pipe, .chunk = kPipe};

class Edges : public testing::TestWithParam<Program> {
 protected:
  // The plain version's answers, then the program's on each feed.
  void expect_answers(const std::string& input, std::initializer_list<Command> feeds) {
    Outcome want = run_plain(GetParam().name, input);
    ASSERT_EQ(want.status, 0);
    ASSERT_FALSE(want.out.empty());
    for (Command command : feeds) {
      SCOPED_TRACE(command.feed == Feed::file ? "file"
                                              : "pipe of " + std::to_string(command.chunk));
      command.input = input;
      Outcome got = testing_run::run(GetParam().name, command);
      // A piece placed as a record count can make a counted batch end
      // before its input: a file then says that the rest is not read.
      bool rest_unread = command.feed == Feed::file &&
                         got.err.starts_with(std::string(GetParam().name) + ": -:") &&
                         got.err.ends_with(" was reached; the rest is not read\n") &&
                         std::count(got.err.begin(), got.err.end(), '\n') == 1;
      if (!rest_unread) {
        EXPECT_EQ(got.err, "");
      }
      EXPECT_EQ(got.status, 0);
      EXPECT_EQ(first_difference(got.out, want.out), "");
    }
  }

  std::string input(uint64_t seed, size_t size, std::vector<Site> sites) {
    return build(*GetParam().layout(seed), size, std::move(sites));
  }
};

// Where a piece goes to start (or end) k bytes before `edge`.
Site site(size_t edge, size_t k, bool ends, const Piece& piece) {
  return {edge - k - (ends ? piece.text.size() : 0), piece};
}

// Every k from 0 to 20, a piece starting and one ending there: at 64 KiB
// in an input just over it; at 64 KiB and kSize in an input just over
// kSize; and at every multiple of 64 KiB up to 1 MiB, where each of these
// 42 ways comes once on a multiple of kSize after the first.
TEST_P(Edges, PiecesStartAndEndAtTheEdges) {
  const std::vector<Piece> pieces = GetParam().pieces();
  constexpr size_t kWays = 2 * (kMaxK + 1);
  auto piece = [&](size_t i) { return pieces[i % pieces.size()]; };
  for (size_t way = 0; way < kWays; ++way) {
    size_t k = way % (kMaxK + 1);
    bool ends = way > kMaxK;
    SCOPED_TRACE("k " + std::to_string(k) + (ends ? ", ending" : ", starting"));
    expect_answers(input(way, kPipe + 64, {site(kPipe, k, ends, piece(way))}), {kFile, kPipeFeed});
    expect_answers(
        input(way, kBlock + 64,
              {site(kPipe, k, !ends, piece(way + 1)), site(kBlock, k, ends, piece(way))}),
        {kFile, kPipeFeed});
  }
  for (size_t round = 0; round < 6; ++round) {
    SCOPED_TRACE("about 1 MiB, round " + std::to_string(round));
    std::vector<Site> sites;
    for (size_t j = 1; j <= 16; ++j) {
      // Edges 4, 6 ... 16 times 64 KiB: the multiples of kSize after the first.
      size_t way = (j >= 4 && j % 2 == 0 ? round * 7 + (j / 2 - 2) : round * 9 + j) % kWays;
      sites.push_back(site(j * kPipe, way % (kMaxK + 1), way > kMaxK, piece(round * 16 + j)));
    }
    expect_answers(input(100 + round, 16 * kPipe + 64, sites), {kFile, kPipeFeed});
  }
}

// Through a pipe filled 1021 bytes at a time: each piece with the edge
// before it, after each of its bytes, and one and two bytes after it.
TEST_P(Edges, EveryOffsetOfEveryPiece) {
  std::vector<Site> sites;
  size_t edge = kSmallChunk;
  for (const Piece& piece : GetParam().pieces()) {
    for (size_t before = 0; before <= piece.text.size() + 2; ++before, edge += kSmallChunk) {
      sites.push_back({edge - before, piece});
    }
  }
  expect_answers(input(1, edge, sites), {Command{.feed = Feed::pipe, .chunk = kSmallChunk}});
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, Edges, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

// Words longer than a block, pairs of them crossing edges at random
// offsets; half the patterns are subsequences of their texts.
TEST(EdgesOfLongWords, Subseq) {
  Random random(3);
  std::string input;
  while (input.size() < 8 * kBlock) {
    std::string text = word(random, random.between(1000, 300000), "ab");
    std::string pattern;
    for (char c : text) {
      if (random.percent(1)) pattern += c;
    }
    if (pattern.empty() || random.percent(50)) pattern += "ba";
    input += pattern + blanks(random, run_length(random)) + text + blanks(random, 1);
  }
  Outcome want = run_plain("subseq", input);
  ASSERT_EQ(want.status, 0);
  for (Command command : {kFile, kPipeFeed}) {
    command.input = input;
    EXPECT_EQ(testing_run::run("subseq", command), want);
  }
}

// An integer that swapcount refuses, where a block ends: the message names
// its line, sequence and element, and the answers before it come out. The
// integer follows a line feed, which itself falls on either side of the
// edge.
TEST(EdgeFaults, Swapcount) {
  struct Fault {
    const char* token;
    const char* message;
  };
  const Fault faults[] = {
      {"x", "not an integer: 'x'"},
      {"-x", "not an integer: '-' followed by 'x'"},
      {"+ 1", "not an integer: '+' followed by a blank"},
      {"-\n1", "not an integer: '-' followed by a line end"},
      {"2147483648", "integer outside the 32-bit range"},
      {"-2147483649", "integer outside the 32-bit range"},
      {"000000000002147483648", "integer outside the 32-bit range"},
      {"18446744073709551617", "integer outside the 32-bit range"},
      {"-18446744073709551615", "integer outside the 32-bit range"},
  };
  for (const Fault& fault : faults) {
    const std::string piece = "\n" + std::string(fault.token);
    for (size_t before = 0; before <= piece.size() + 1; ++before) {
      SCOPED_TRACE(std::string(fault.token) + ", " + std::to_string(before) + " bytes before");
      SwapcountInput layout(before);
      const std::string input = build(layout, kBlock + 64, {{kBlock - before, {piece}}});
      const SwapcountInput::Place& place = layout.piece_place;
      size_t line = 2 + std::count(input.begin(), input.begin() + kBlock - before, '\n');
      Outcome before_fault = run_plain("swapcount", input.substr(0, place.sequence_start));
      ASSERT_EQ(before_fault.status, 0);
      const std::string message = "swapcount: -:" + std::to_string(line) + ": sequence " +
                                  std::to_string(place.sequence) + ": element " +
                                  std::to_string(place.element) + ": " + fault.message + "\n";
      for (Command command : {kFile, kPipeFeed}) {
        command.input = input;
        Outcome got = testing_run::run("swapcount", command);
        EXPECT_EQ(got.err, message);
        EXPECT_EQ(got.status, 1);
        EXPECT_EQ(first_difference(got.out, before_fault.out), "");
      }
    }
  }
}

}  // namespace
