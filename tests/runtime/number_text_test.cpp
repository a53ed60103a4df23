/*
 * Checks the reading of decimal text into doubles and the writing of doubles as their shortest
 * text. Fixed tables pin exact results on every platform, and finite values are also written and
 * read back. The last test compares both directions with the standard library, but compiles only
 * where the feature macro reports floating-point support.
 */
#include "platform/number_text.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(NumberText, ParsesAsFromCharsDoes) {
  struct Case {
    std::string text;
    // Empty where the text must be refused: "12px" gives no value rather than 12.
    std::optional<double> value;
  };
  const Case cases[] = {
      {"12", 12.0},
      {"-3.25", -3.25},
      {".5", 0.5},
      {"5.", 5.0},
      {"1E-3", 1e-3},
      {"2.5e+2", 250},
      {"4.9e-324", 4.9e-324},
      {"0e999", 0.0},
      {"0.1", 0.1},
      {"+1", {}},
      {" 1", {}},
      {"1e", {}},
      {"0x10", {}},
      {"1,5", {}},
      {"12px", {}},
      {"", {}},
      {"1e309", {}},
      {"1e-400", {}},
      {"-inf", -HUGE_VAL},
      {"nan(", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rt::parseDecimal(c.text), c.value);
  }
  // NaN never equals itself, so it cannot sit in the table. A refusal would become 0 here and
  // fail.
  EXPECT_TRUE(std::isnan(rt::parseDecimal("nan(x_1)").value_or(0)));
  // -0.0 == 0.0, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(rt::parseDecimal("-0").value_or(1)));
}

TEST(NumberText, WritesTheShortestTextThatReadsBack) {
  struct Case {
    double value;
    std::string text;
  };
  // The shorter of plain and exponent notation wins: 1e15 takes 5 characters as "1e+15" against 16
  // digits, while "120000" beats "1.2e+05". On a tie, as with "0.001" and "1e-03", plain notation
  // is used.
  const Case cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {250, "250"},
      {0.1, "0.1"},
      {-3.25, "-3.25"},
      {1e22, "1e+22"},
      {1e-7, "1e-07"},
      {0.001, "0.001"},
      {123456.75, "123456.75"},
      {1.0 / 3, "0.3333333333333333"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {HUGE_VAL, "inf"},
      {400, "400"},
      {1e15, "1e+15"},
      {12e4, "120000"},
      {-HUGE_VAL, "-inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rt::formatShortest(c.value), c.text);
    if (std::isfinite(c.value)) {
      EXPECT_EQ(rt::parseDecimal(rt::formatShortest(c.value)), c.value);
    }
  }
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Texts the game reads (input files, SVG sizes) and the edges of the grammar.
const std::vector<std::string> kTexts = {
    "0", "-0", "12", "400.5", "-3.25", ".5", "5.", "007", "1e3", "1E-3", "2.5e+2", "1e308",
    "4.9e-324", "0.1", "123456789.123456789", "0e999", "inf", "-Infinity", "nan", "nan(x_1)",
    // not numbers, or not all of the text
    "", "-", ".", "+1", " 1", "1 ", "1e", "1e+", "0x10", "1.2.3", "1,5", "e5", "--1", "infin",
    "nan(", "12px",
    // out of a double's range
    "1e309", "-1e400", "1e-400"};

// Where the standard library has them, both give exactly what std::from_chars and
// std::to_chars give, so a file written on one platform reads the same on another.
TEST(NumberText, AgreesWithTheStandardLibrary) {
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also succeeds on a leading number, stopping after "12" in "12px", so the end must
    // be compared too.
    bool whole = ec == std::errc() && end == text.data() + text.size();
    std::optional<double> ours = rt::parseDecimal(text);
    // Fatal on a mismatch, because the value is dereferenced below.
    ASSERT_EQ(ours.has_value(), whole);
    if (whole && !std::isnan(v)) {
      EXPECT_EQ(*ours, v);
    }
  }
  std::vector<double> values = {
      0.1,  0.2,  0.3,      2.0 / 3, 100,  1e16, 1e17, 9007199254740993.0, 123456789012345678901.0,
      1e21, 1e-5, 0.000123, 799.5,   1e100};
  // Adds sixteen values, 0.001, 0.0037, 0.01369 and so on.
  for (double x = 0.001; x < 1e6; x *= 3.7) values.push_back(x);
  for (double v : values) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    ASSERT_EQ(ec, std::errc());
    EXPECT_EQ(rt::formatShortest(v), std::string(buf, end)) << v;
    EXPECT_EQ(rt::formatShortest(-v), "-" + std::string(buf, end)) << v;
  }
}
#endif

}  // namespace
