#pragma once

#include <map>
#include <string>

namespace testing_support {

// One library file: the fixture shapes "Box" (100 x 50) and "Dot" (10 x 10) plus `symbols`,
// a comma-separated list of "name": {...} entries.
inline std::map<std::string, std::string> fixtureLibrary(const std::string& symbols) {
  std::string text = R"({"frameRate": 30, "symbols": {
      "Box": {"svg": "svg/box.svg"},
      "Dot": {"svg": "svg/dot.svg"})";
  if (!symbols.empty()) text += ",\n" + symbols;
  text += "}}";
  return {{"lib.json", text}};
}

}  // namespace testing_support
