#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/library.hpp"
#include "platform/log.hpp"
#include "platform/sdl/sdl_handles.hpp"
#include "platform/services.hpp"

namespace ssdl {

// The library's sounds on SDL2_mixer. An .ogg of the sound table is music: streamed, one at
// a time (a new one replaces the old). Anything else is a chunk, decoded once, on one of a
// few mixing channels; the effects table's sounds are chunks whatever their format, all
// decoded when the device opens. Without an audio device every sound is silent and one log line
// says so; the game goes on.
class MixerSound final : public rt::Sound {
 public:
  enum class Start {
    Now,    // the device opens in the constructor
    Later,  // the device opens in openDevice(): the first frame need not wait for audio
    Off,    // no device at all (headless runs)
  };
  MixerSound(const rt::Library& library, rt::Log& log, Start start);
  // `enabled` false is Start::Off, true Start::Now.
  MixerSound(const rt::Library& library, rt::Log& log, bool enabled)
      : MixerSound(library, log, enabled ? Start::Now : Start::Off) {}
  ~MixerSound() override;
  MixerSound(const MixerSound&) = delete;
  MixerSound& operator=(const MixerSound&) = delete;

  std::unique_ptr<rt::Channel> play(std::string_view className, double startMs, int loops) override;
  void setGlobalVolume(double volume, double pan) override;
  bool open() const { return state_->open; }
  // Opens the device of Start::Later (once; later calls do nothing). The music asked for
  // before then starts now, at the volume and pan last set; earlier chunks are not played.
  void openDevice();
  // openDevice() on a thread beside the loop: opening the audio system and the device and
  // decoding the effects took a window's first frame 20 ms and more. Until finishOpening()
  // finds the device open, sounds are as before it opened. Without threads, openDevice().
  void beginOpening();
  // From the loop: takes in the device once it is open (or tells why not). The milliseconds
  // until it should be asked again, -1 when nothing is opening (a poller of the host's).
  int64_t finishOpening();

  // Whether a file of the sound table streams as music.
  static bool isMusicFile(const std::string& path);

  // What channels check before they act: the device may be closed, or the music replaced.
  struct State {
    bool open = false;
    uint64_t musicStart = 0;              // which play() of music is current
    std::vector<uint64_t> channelStarts;  // per mixing channel, which play() is on it
    uint64_t starts = 0;
    // Before the device opens: the music to start once it does (musicStart tells it).
    std::string pendingMusic;
    double pendingStartMs = 0;
    int pendingLoops = 0;
  };

 private:
  Mix_Chunk* chunk(const std::string& className, const std::string& path, double startMs);
  Mix_Music* music(const std::string& className, const std::string& path);
  bool startMusic(const std::string& className, double startMs, int loops);
  // What opening the audio made: the device's format and the effects decoded, or why not.
  struct Opened {
    bool open = false, audioStarted = false;
    std::string failure;  // the log line when not open
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    std::map<std::string, ChunkPtr> effects;
    struct Undecoded {
      std::string className, path, why;
    };
    std::vector<Undecoded> undecoded;
    double decodeMs = 0;
  };
  static Opened openAudio(const rt::Library& library);
  void adopt(Opened opened);
  // One log line per sound that cannot be loaded.
  void cannotLoad(const std::string& className, const std::string& path, const std::string& why);
  void applyVolume();
  static constexpr int64_t kOpeningPollMs = 10;

  const rt::Library& library_;
  rt::Log& log_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  bool deviceWanted_ = false;  // Start::Later until openDevice() is called
  bool audioStarted_ = false;  // SDL's audio subsystem is up
  std::thread audioShutdown_;  // shuts it down when no device opened
#if !SS_NO_THREADS
  std::thread opener_;  // beginOpening()'s
  std::atomic<bool> openerDone_{false};
  Opened opened_;  // the opener's, until openerDone_
#endif
  double volume_ = 1, pan_ = 0;
  bool volumeSet_ = false;
  int frequency_ = 0, channels_ = 0;
  Uint16 format_ = 0;
  std::map<std::string, ChunkPtr> chunks_;
  // Chunks that start part-way share the full chunk's samples: it must outlive them.
  std::map<std::pair<std::string, int64_t>, ChunkPtr> offsetChunks_;
  std::map<std::string, MusicPtr> music_;
  std::set<std::string> reported_;
};

}  // namespace ssdl
