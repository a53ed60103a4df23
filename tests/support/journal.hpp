#pragma once

#include <string>
#include <vector>

namespace testing_support {

// One ordered record of the calls every test double receives, so a test can check the order
// of calls across services ("ads.showInterstitial", "sound.play BgMusic 0 9999", "log f2").
struct Journal {
  std::vector<std::string> entries;
  void add(std::string entry) { entries.push_back(std::move(entry)); }
  void clear() { entries.clear(); }
  // Entries that start with `prefix`, in order.
  std::vector<std::string> only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : entries)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
};

}  // namespace testing_support
