#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// The bytes of a file of this folder's fixtures.
inline std::string serviceFixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(SS_SERVICES_FIXTURES) / name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace testing_support
