/*
 * Converts between text and doubles so that a written value reads back unchanged. The parser
 * checks the whole text against its own grammar before strtod converts it, because strtod alone
 * would also take leading spaces, a plus sign or hexadecimal, and would stop quietly at trailing
 * junk. The formatter searches for the fewest digits that round-trip, spells them both ways and
 * keeps the shorter. Neither direction keeps state between calls.
 */
#include "platform/number_text.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rt {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// `lower` must already be lower case, as only `text` is folded.
bool sameLetters(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) return false;
  return true;
}

// nan, or nan( followed by letters, digits and underscores and a closing parenthesis.
bool isNan(std::string_view s) {
  if (s.size() < 3 || !sameLetters(s.substr(0, 3), "nan")) return false;
  s.remove_prefix(3);
  if (s.empty()) return true;
  // A lone "(" fails here, so the size less two below cannot wrap; "nan()" passes.
  if (s.front() != '(' || s.back() != ')') return false;
  for (char c : s.substr(1, s.size() - 2))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

std::optional<double> parseDecimal(std::string_view text) {
  std::string_view s = text;
  bool negative = !s.empty() && s.front() == '-';
  if (negative) s.remove_prefix(1);
  if (sameLetters(s, "inf") || sameLetters(s, "infinity")) return negative ? -HUGE_VAL : HUGE_VAL;
  if (isNan(s)) return negative ? -std::nan("") : std::nan("");

  size_t i = 0, digits = 0;
  bool nonZero = false;
  auto readDigits = [&] {
    // Counts digits on both sides of the point, so "5." and ".5" pass but "." does not.
    for (; i < s.size() && isDigit(s[i]); ++i, ++digits) nonZero = nonZero || s[i] != '0';
  };
  readDigits();
  if (i < s.size() && s[i] == '.') {
    ++i;
    readDigits();
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t start = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    // An exponent needs a digit: "1e" and "1e+" are refused.
    if (i == start) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;

  // The text is now plain decimal in the "C" locale's form: strtod reads it exactly.
  std::string copy(text);
  double v = std::strtod(copy.c_str(), nullptr);
  // Spelled infinities returned earlier, so infinity here means overflow, as with 1e999. A zero
  // from nonzero digits is underflow: 1e-400 is refused, 0e5 is zero.
  if (std::isinf(v) || (v == 0 && nonZero)) return std::nullopt;
  return v;
}

std::string formatShortest(double v) {
  if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
  std::string sign = std::signbit(v) ? "-" : "";
  if (std::isinf(v)) return sign + "inf";
  if (v == 0) return sign + "0";
  double magnitude = std::fabs(v);

  // The fewest significant digits that read back as the same double (17 always do).
  char buf[40];
  // 250 fails as 2e+02 or 3e+02 and stops at 2.5e+02.
  for (int precision = 0; precision < 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision, magnitude);
    if (std::strtod(buf, nullptr) == magnitude) break;
  }
  std::string sci(buf);
  size_t e = sci.find('e');
  int exponent = std::atoi(sci.c_str() + e + 1);
  std::string digits;
  for (char c : sci.substr(0, e))
    if (isDigit(c)) digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string scientific = digits.substr(0, 1);
  if (digits.size() > 1) scientific += "." + digits.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += exp;

  std::string fixed;
  int count = static_cast<int>(digits.size());
  if (exponent < 0) {
    // 0.05 has digits "5" and exponent -2, so one zero goes between.
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (count <= exponent + 1) {
    // A whole number: its exact digits, as printf writes them (not the shortest digits
    // padded with zeros, which may be another number past 2^53).
    char whole[400];
    // The largest double has 309 digits, which fit.
    std::snprintf(whole, sizeof whole, "%.0f", magnitude);
    fixed = whole;
  } else {
    // 12.5 has digits "125" and exponent 1, so two go before the point.
    fixed = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
            digits.substr(static_cast<size_t>(exponent) + 1);
  }
  // 10000 ties with 1e+04 and stays fixed; 100000 becomes 1e+05.
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace rt
