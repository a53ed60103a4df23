/*
 * Stands in for the platform's log, sound, link, system and camera services in tests, turning
 * calls into lines of text in one shared Journal. Because the doubles write to the same journal, a
 * test can check the order of calls across services. Each double holds the journal by reference,
 * so the journal must outlive it.
 */
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display_object.hpp"
#include "platform/log.hpp"
#include "platform/services.hpp"
#include "support/journal.hpp"

namespace testing_support {

// %g drops trailing zeros and keeps six significant digits, so 0.50 is written as "0.5" and
// 1500000 as "1.5e+06".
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
    // Ids start at 1 and are not reused, so a later "sound.stop #2" can be matched to the second
    // play.
    int id = ++channels_;
    // The face care tests cut the sound's name out of this line by position, from character 11 to
    // the next space, so the prefix and field order must stay.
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
  // Only an explicit stop is journalled; destroying the channel writes nothing.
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
  // Returns to the caller, so the test runs on and can check the flag.
  void exit() override {
    journal_.add("system.exit");
    exited = true;
  }
  bool exited = false;

 private:
  Journal& journal_;
};

// Records each photo asked for (its subject and what it leaves out, by name, sorted) and
// keeps its `done` until the test answers.
class RecordingCamera final : public rt::Camera {
 public:
  explicit RecordingCamera(Journal& j) : journal_(j) {}
  void takePhoto(const rt::DisplayObject& subject, std::vector<const rt::DisplayObject*> leaveOut,
                 Done done) override {
    std::vector<std::string> names;
    for (const rt::DisplayObject* o : leaveOut) names.push_back(o->name());
    // Makes the line independent of the order in which the caller lists the objects.
    std::sort(names.begin(), names.end());
    std::string line = "camera.photo " + std::string(subject.className()) + " without";
    for (const std::string& n : names) line += " " + n;
    journal_.add(line);
    pending_.push_back(std::move(done));
  }
  // Answers the oldest photo asked for; false when none waits.
  bool answer(const Result& result) {
    if (pending_.empty()) return false;
    // Taken off the queue before it runs, so a callback that asks for another photo can safely
    // append to pending_.
    Done done = std::move(pending_.front());
    pending_.erase(pending_.begin());
    if (done) done(result);
    return true;
  }

 private:
  Journal& journal_;
  std::vector<Done> pending_;
};

}  // namespace testing_support
