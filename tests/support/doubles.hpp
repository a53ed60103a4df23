#pragma once

#include <cstdio>
#include <string>

#include "platform/log.hpp"
#include "platform/services.hpp"
#include "support/journal.hpp"

namespace testing_support {

inline std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

class JournalLog final : public rt::Log {
 public:
  explicit JournalLog(Journal& j) : journal_(j) {}
  void line(std::string_view text) override { journal_.add("log " + std::string(text)); }

 private:
  Journal& journal_;
};

class RecordingSound final : public rt::Sound {
 public:
  explicit RecordingSound(Journal& j) : journal_(j) {}
  std::unique_ptr<rt::Channel> play(std::string_view className, double startMs,
                                    int loops) override {
    int id = ++channels_;
    journal_.add("sound.play " + std::string(className) + " " + num(startMs) + " " +
                 std::to_string(loops) + " #" + std::to_string(id));
    return std::make_unique<Ch>(journal_, id);
  }
  void setGlobalVolume(double volume, double pan) override {
    journal_.add("sound.volume " + num(volume) + " " + num(pan));
    volume_ = volume;
  }
  double volume() const { return volume_; }

 private:
  struct Ch final : rt::Channel {
    Ch(Journal& j, int id) : journal(j), id(id) {}
    void stop() override { journal.add("sound.stop #" + std::to_string(id)); }
    Journal& journal;
    int id;
  };
  Journal& journal_;
  int channels_ = 0;
  double volume_ = 1;
};

class RecordingLinks final : public rt::LinkOpener {
 public:
  explicit RecordingLinks(Journal& j) : journal_(j) {}
  void open(std::string_view url) override { journal_.add("link " + std::string(url)); }

 private:
  Journal& journal_;
};

class RecordingSystem final : public rt::System {
 public:
  explicit RecordingSystem(Journal& j) : journal_(j) {}
  void setKeepAwake(bool on) override {
    journal_.add(on ? "system.keepAwake" : "system.normalIdle");
  }
  void exit() override {
    journal_.add("system.exit");
    exited = true;
  }
  bool exited = false;

 private:
  Journal& journal_;
};

}  // namespace testing_support
