#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "io/input.h"
#include "io/output.h"
#include "io/scan.h"
#include "kernels/decimal.h"

namespace {

using namespace std::string_view_literals;

// An Input over exactly these bytes, which flushes `before_read` (if any)
// before it reads.
struct Bytes {
  explicit Bytes(const std::string& bytes, io::Output* before_read = nullptr)
      : fd(memfd_create("bytes", 0)), in(fd, before_read) {
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    lseek(fd, 0, SEEK_SET);
  }
  ~Bytes() { close(fd); }
  int fd;
  io::Input in;
};

// Every result of "%d" scans of the input, as text, up to the first that
// is not ok.
std::string scan_ints(const std::string& input) {
  Bytes bytes(input);
  std::string seen;
  for (;;) {
    int32_t value = 0;
    io::Scan result = io::scan_int(bytes.in, value);
    if (result != io::Scan::ok) {
      int next = bytes.in.peek();
      return seen + "(" + io::describe(result) +
             (next >= 0 ? std::string(" at ") + char(next) : "") + ")";
    }
    seen += std::to_string(value) + " ";
  }
}

TEST(ScanInt, Table) {
  struct Case {
    const char* input;
    const char* scanned;
  } cases[] = {
      {"", "(unexpected end of input)"},
      {" \t\r\n\v\f", "(unexpected end of input)"},
      {"1 -2 +3", "1 -2 3 (unexpected end of input)"},
      {"007\r\n-0", "7 0 (unexpected end of input)"},
      {"2147483647 -2147483648", "2147483647 -2147483648 (unexpected end of input)"},
      {"2147483648", "(integer outside the 32-bit range)"},
      {"-2147483649", "(integer outside the 32-bit range)"},
      {"99999999999999999999999999", "(integer outside the 32-bit range)"},
      {"4294967296 -4294967295", "(integer outside the 32-bit range at  )"},
      {"1234567890 -0000000001 +1", "1234567890 -1 1 (unexpected end of input)"},
      {"000000000000000000000000000000000000042 -00000000000000000",
       "42 0 (unexpected end of input)"},
      {"00000000000000000002147483648", "(integer outside the 32-bit range)"},
      {"00000000000000000x", "0 (not an integer at x)"},
      {"- 5", "(not an integer at  )"},
      {"+-5", "(not an integer at -)"},
      {"12abc", "12 (not an integer at a)"},
      {"0x10", "0 (not an integer at x)"},
      {"-", "(not an integer)"},
      {"\xff", "(not an integer at \xff)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scan_ints(c.input), c.scanned) << c.input;
    // Again with the number well inside the buffer, where the quick path
    // reads it; a failure now has a blank after it.
    std::string padded = c.scanned;
    size_t last = padded.rfind('(');
    if (padded.find(" at ", last) == std::string::npos && !padded.ends_with("end of input)")) {
      padded.insert(padded.size() - 1, " at  ");
    }
    EXPECT_EQ(scan_ints(c.input + std::string(16, ' ')), padded) << c.input;
  }
}

TEST(ScanInt, NumbersAcrossBlocks) {
  // Numbers of every alignment against the edges of the input blocks.
  std::string input;
  std::string expected;
  for (int i = 0; input.size() < 3 * io::Input::kSize; ++i) {
    input += std::to_string(i * 7919) + (i % 3 ? " " : "\n");
    expected += std::to_string(i * 7919) + " ";
  }
  EXPECT_EQ(scan_ints(input), expected + "(unexpected end of input)");
}

TEST(ScanInt, ZerosLongerThanABlock) {
  std::string zeros(2 * io::Input::kSize + 3, '0');
  EXPECT_EQ(scan_ints(zeros + "12 -" + zeros + "5\n" + zeros), "12 -5 0 (unexpected end of input)");
}

TEST(ScanWord, WordsAndLimits) {
  Bytes bytes(" ab\tc\xe9\xff\r\nlonger  tail");
  char word[5];
  size_t length;
  ASSERT_EQ(io::scan_word(bytes.in, word, 5, length), io::Scan::ok);
  EXPECT_EQ(std::string(word, length), "ab");
  ASSERT_EQ(io::scan_word(bytes.in, word, 5, length), io::Scan::ok);
  EXPECT_EQ(std::string(word, length), "c\xe9\xff");
  EXPECT_EQ(io::scan_word(bytes.in, word, 5, length), io::Scan::too_long);
}

TEST(ScanWord, LongWordAcrossBlocksEndsAtEndOfInput) {
  std::string big(3 * io::Input::kSize + 5, 'x');
  Bytes bytes("  " + big);
  static char word[4 * io::Input::kSize];
  size_t length;
  ASSERT_EQ(io::scan_word(bytes.in, word, sizeof word, length), io::Scan::ok);
  EXPECT_EQ(std::string(word, length), big);
  EXPECT_EQ(io::scan_word(bytes.in, word, sizeof word, length), io::Scan::end);
}

TEST(ScanLine, LinesKeepEveryByteButTheLineFeed) {
  Bytes bytes("  a b\r\n\n\tlast");
  char line[8];
  size_t length;
  const char* expected[] = {"  a b\r", "", "\tlast"};
  for (const char* e : expected) {
    ASSERT_EQ(io::scan_line(bytes.in, line, sizeof line, length), io::Scan::ok);
    EXPECT_EQ(std::string(line, length), e);
    // The line feed waits in the input until it is taken.
    EXPECT_EQ(bytes.in.peek(), *e == '\t' ? -1 : '\n');
    io::end_line(bytes.in);
  }
  EXPECT_EQ(io::scan_line(bytes.in, line, sizeof line, length), io::Scan::end);
}

TEST(ScanLine, TooLong) {
  Bytes bytes("123456789\n");
  char line[8];
  size_t length;
  EXPECT_EQ(io::scan_line(bytes.in, line, sizeof line, length), io::Scan::too_long);
  Bytes fits("12345678\n");
  EXPECT_EQ(io::scan_line(fits.in, line, sizeof line, length), io::Scan::ok);
}

TEST(Input, ReturnsWhatArrivedWithoutWaitingToFill) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  io::Input in(fds[0], nullptr);
  ASSERT_EQ(write(fds[1], "12", 2), 2);
  EXPECT_EQ(in.get(), '1');
  EXPECT_EQ(in.get(), '2');
  in.unget();
  EXPECT_EQ(in.get(), '2');
  ASSERT_EQ(write(fds[1], "34 ", 3), 3);  // the pipe stays open
  EXPECT_EQ(in.get(), '3');
  in.unget();
  int32_t value;
  EXPECT_EQ(io::scan_int(in, value), io::Scan::ok);
  EXPECT_EQ(value, 34);
  close(fds[1]);
  EXPECT_EQ(in.get(), ' ');
  EXPECT_EQ(in.get(), -1);
  EXPECT_EQ(in.get(), -1);
  close(fds[0]);
}

// A string from the user in a message: printable UTF-8 as the shell would
// take it back (between single quotes where the message quotes it),
// anything else the whole string in the shell's $'...' form, which keeps
// the message on one line. And whole, however long.
TEST(Message, ShowsUserStringsOnOneLine) {
  struct Case {
    std::string_view text;
    std::string_view shown;
    std::string_view quoted;
  } cases[] = {
      {"sequences.txt", "sequences.txt", "'sequences.txt'"},
      {"-", "-", "'-'"},
      {"", "''", "''"},
      {"a,b%c+d@e]f{g}h_i~j#k.txt", "a,b%c+d@e]f{g}h_i~j#k.txt", "'a,b%c+d@e]f{g}h_i~j#k.txt'"},
      {"a b", "'a b'", "'a b'"},
      {"a:b", "'a:b'", "'a:b'"},
      {"#a", "'#a'", "'#a'"},
      {"~a", "'~a'", "'~a'"},
      {"a$b", "'a$b'", "'a$b'"},
      {"a=b", "'a=b'", "'a=b'"},
      {"caf\xc3\xa9 b", "'caf\xc3\xa9 b'", "'caf\xc3\xa9 b'"},
      // A single quote: the whole between double quotes where nothing
      // else is special there, else closed, escaped and opened again.
      {"it's a:b", "\"it's a:b\"", "'it's a:b'"},
      {"~it's", "\"~it's\"", "'~it's'"},
      {"'", "\"'\"", "'''"},
      {"it's!", "'it'\\''s!'", "'it's!'"},
      {" it's ~a\\b\"", "' it'\\''s ~a\\b\"'", "' it's ~a\\b\"'"},
      {"odd\nname", "$'odd\\nname'", "$'odd\\nname'"},
      {"\t\r it's a\\b", "$'\\t\\r it\\'s a\\\\b'", "$'\\t\\r it\\'s a\\\\b'"},
      {"caf\xc3\xa9", "caf\xc3\xa9", "'caf\xc3\xa9'"},
      {"\xc3\xa9.txt", "\xc3\xa9.txt", "'\xc3\xa9.txt'"},
      {"\xf0\x9f\x98\x80\xe2\x82\xac", "\xf0\x9f\x98\x80\xe2\x82\xac",
       "'\xf0\x9f\x98\x80\xe2\x82\xac'"},
      // Printable characters stay among escapes; invalid, overlong, cut
      // short, surrogate, C1 control and line separator do not.
      {"\xc3\xa9\n", "$'\xc3\xa9\\n'", "$'\xc3\xa9\\n'"},
      {"\xc3(", "$'\\xc3('", "$'\\xc3('"},
      {"\xc0\xaf", "$'\\xc0\\xaf'", "$'\\xc0\\xaf'"},
      {"a\xe2\x82", "$'a\\xe2\\x82'", "$'a\\xe2\\x82'"},
      {"\xed\xa0\x80", "$'\\xed\\xa0\\x80'", "$'\\xed\\xa0\\x80'"},
      {"\xc2\x85", "$'\\xc2\\x85'", "$'\\xc2\\x85'"},
      {"a\xe2\x80\xa8"
       "b",
       "$'a\\xe2\\x80\\xa8b'", "$'a\\xe2\\x80\\xa8b'"},
      {"\xf4\x90\x80\x80", "$'\\xf4\\x90\\x80\\x80'", "$'\\xf4\\x90\\x80\\x80'"},
      {"\x01\x1b\x7f\xff"sv, "$'\\x01\\x1b\\x7f\\xff'", "$'\\x01\\x1b\\x7f\\xff'"},
      {"a\0b"sv, "$'a\\x00b'", "$'a\\x00b'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((io::Message() << io::shown(c.text)).text(), c.shown);
    EXPECT_EQ((io::Message() << io::quoted(c.text)).text(), c.quoted);
  }
  const std::string name(3000, 'n');
  EXPECT_EQ((io::Message() << io::shown(name) << ": No such file or directory").text(),
            name + ": No such file or directory");
}

// A fault found in an Input other than the standard input is placed at that
// Input's line, after the output that Input flushes before reading: here
// standard error itself, so that the order shows.
TEST(InputDeathTest, FaultIsReportedWhereItsOwnInputStands) {
  EXPECT_EXIT(
      {
        io::set_program_name("io_test");
        io::Output before(STDERR_FILENO);
        Bytes bytes("1\n2\n x\n", &before);
        int32_t value;
        io::scan_int(bytes.in, value);
        io::scan_int(bytes.in, value);
        before.write("answers so far\n");
        io::expect_int(bytes.in, "third");
      },
      testing::ExitedWithCode(1), "^answers so far\nio_test: -:3: third: not an integer: 'x'\n$");
}

// What an Output wrote to its descriptor.
template <class Write>
std::string written(Write write_to) {
  int fd = memfd_create("out", 0);
  {
    io::Output out(fd);
    write_to(out);
    out.flush();
  }
  std::string bytes(lseek(fd, 0, SEEK_CUR), '\0');
  EXPECT_EQ(pread(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  close(fd);
  return bytes;
}

TEST(Output, Integers) {
  EXPECT_EQ(written([](io::Output& out) {
              out.integer(0);
              out.put(' ');
              out.integer(INT64_MIN);
              out.put(' ');
              out.integer(UINT64_MAX);
              out.put(' ');
              out.integer(int32_t{-2147483647 - 1});
            }),
            "0 -9223372036854775808 18446744073709551615 -2147483648");
}

TEST(Output, FixedMatchesPrintf) {
  const double values[] = {0.0, 0.5, 1.5, 2.5, 73.96450805664062, 40.0, 1e22,
                           25852016738884978212864.0, 1.5e300, -6.0, 99.9995, 0.0625, 100.0 / 3,
                           // Whole numbers at the edges of the integer shortcut, and minus zero.
                           -0.0, -0.5, 9007199254740993.0, 9223372036854774784.0,
                           9223372036854775808.0, -9223372036854775808.0, -9223372036854774784.0,
                           -1e19};
  for (int precision : {0, 3}) {
    for (double v : values) {
      char expected[400];
      snprintf(expected, sizeof expected, "%.*f", precision, v);
      EXPECT_EQ(written([&](io::Output& out) { out.fixed(v, precision); }), expected) << v;
    }
  }
}

// Every percentage aboveavg can print (a count of n, as a float), values
// exactly halfway between two outputs, the smallest and the largest
// magnitudes of the quick paths and just past them (all the digits in
// one word: below 10^8 once scaled), at every precision.
TEST(Output, FixedMatchesPrintfAtEveryPrecision) {
  std::vector<double> values = {0x1p-1074,    0x1p-60,
                                0.0005,       0.00049999999999999996,
                                0.0015,       4294967295.9999995,
                                4294967296.0, 4294967296.5,
                                1e15 + 0.5,   99999.9995,
                                99999.9994,   9999999.94,
                                9999999.96,   0.99999995,
                                0.99999994,   99999999.0,
                                100000000.0};
  std::vector<double> percentages;
  for (int n = 1; n <= 1012; ++n) {
    for (int above = 0; above <= n; ++above) {
      percentages.push_back(static_cast<float>(static_cast<double>(above) / n * 100));
    }
  }
  for (int k = 1; k <= 40; ++k) values.push_back(std::ldexp(3.0, -k));  // ...5 exactly
  std::mt19937_64 rng(11);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 90)));
  }
  size_t count = values.size();
  for (size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  for (int precision = 0; precision <= 10; ++precision) {
    if (precision == 3) values.insert(values.end(), percentages.begin(), percentages.end());
    std::string expected, got;
    for (double v : values) {
      char text[400];
      snprintf(text, sizeof text, "%.*f ", precision, v);
      expected += text;
    }
    got = written([&](io::Output& out) {
      for (double v : values) {
        out.fixed(v, precision);
        out.put(' ');
      }
    });
    if (precision == 3) values.resize(2 * count);
    ASSERT_EQ(got.size(), expected.size()) << precision;
    EXPECT_TRUE(got == expected) << "precision " << precision << ", first difference at "
                                 << std::mismatch(got.begin(), got.end(), expected.begin()).first -
                                        got.begin();
  }
}

TEST(Output, LargeWritesPassThroughInOrder) {
  std::string big;
  for (int i = 0; big.size() < 5 * io::Output::kSize; ++i) big += std::to_string(i) + ",";
  EXPECT_EQ(written([&](io::Output& out) {
              out.put('<');
              out.write(big);
              out.put('>');
            }),
            "<" + big + ">");
}

}  // namespace

// Formatting integers gives the bytes of std::to_chars: every power of ten
// and its neighbours, the extremes, and random values of every length.
TEST(Decimal, SameAsToChars) {
  std::vector<int64_t> values = {0, INT64_MIN, INT64_MAX, INT32_MIN, INT32_MAX};
  uint64_t power = 1;
  for (int i = 0; i < 20; ++i, power *= 10) {
    for (int64_t d : {-1, 0, 1}) values.push_back(static_cast<int64_t>(power + d));
  }
  std::mt19937_64 rng(3);
  for (int i = 0; i < 200000; ++i) values.push_back(static_cast<int64_t>(rng() >> (rng() % 64)));
  for (int64_t v : values) {
    for (bool as_unsigned : {false, true}) {
      char expected[32], got[32];
      char* expected_end = as_unsigned ? std::to_chars(expected, expected + 32, uint64_t(v)).ptr
                                       : std::to_chars(expected, expected + 32, v).ptr;
      char* got_end =
          as_unsigned ? io::decimal::digits(got, uint64_t(v)) : io::decimal::digits(got, v);
      ASSERT_EQ(std::string(got, got_end), std::string(expected, expected_end)) << v;
    }
    char expected[16], got[32];
    int32_t small = static_cast<int32_t>(v);
    char* expected_end = std::to_chars(expected, expected + 16, small).ptr;
    ASSERT_EQ(std::string(got, io::decimal::digits(got, small)),
              std::string(expected, expected_end));
  }
}
