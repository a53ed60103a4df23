#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Decimal numbers as text, the same on every platform and standard library (some lack the
// floating-point std::from_chars and std::to_chars).

// The whole of `text` as a number, as std::from_chars reads one in its general format: an
// optional '-', digits with an optional point and exponent, or inf, infinity, nan; no leading
// '+' or space, no hexadecimal. Nothing when any of it is not such a number, or when it is
// too large for a double or too small to be told from zero.
std::optional<double> parseDecimal(std::string_view text);

// The shortest text that parseDecimal reads back as exactly `v`, fixed or with an exponent,
// whichever is shorter (fixed on a tie), as std::to_chars writes it: 0.1, 250, 1e+22, -0.
std::string formatShortest(double v);

}  // namespace rt
