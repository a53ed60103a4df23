#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/library.hpp"
#include "platform/log.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "platform/services.hpp"

namespace ssdl {

// The library's sounds on SDL2_mixer. An .ogg of the sound table is music: streamed, one at
// a time (a new one replaces the old). Anything else is a chunk, decoded once, on one of a
// few mixing channels. Without an audio device every sound is silent and one log line says
// so; the game goes on.
class MixerSound final : public rt::Sound {
 public:
  // `enabled` false (headless runs) opens no device at all.
  MixerSound(const rt::Library& library, rt::Log& log, bool enabled);
  ~MixerSound() override;
  MixerSound(const MixerSound&) = delete;
  MixerSound& operator=(const MixerSound&) = delete;

  std::unique_ptr<rt::Channel> play(std::string_view className, double startMs, int loops) override;
  void setGlobalVolume(double volume, double pan) override;
  bool open() const { return state_->open; }

  // Whether a file of the sound table streams as music.
  static bool isMusicFile(const std::string& path);

  // What channels check before they act: the device may be closed, or the music replaced.
  struct State {
    bool open = false;
    uint64_t musicStart = 0;              // which play() of music is current
    std::vector<uint64_t> channelStarts;  // per mixing channel, which play() is on it
    uint64_t starts = 0;
  };

 private:
  Mix_Chunk* chunk(const std::string& className, const std::string& path, double startMs);
  Mix_Music* music(const std::string& className, const std::string& path);

  const rt::Library& library_;
  rt::Log& log_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  int frequency_ = 0, channels_ = 0;
  Uint16 format_ = 0;
  std::map<std::string, ChunkPtr> chunks_;
  // Chunks that start part-way share the full chunk's samples: it must outlive them.
  std::map<std::pair<std::string, int64_t>, ChunkPtr> offsetChunks_;
  std::map<std::string, MusicPtr> music_;
  std::set<std::string> reported_;
};

}  // namespace ssdl
