#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The one debug log sink. The app writes to the device log; tests read lines back.
class Log {
 public:
  virtual ~Log() = default;
  virtual void line(std::string_view text) = 0;
};

class MemoryLog final : public Log {
 public:
  void line(std::string_view text) override { lines_.emplace_back(text); }
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace rt
