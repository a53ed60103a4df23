/*
 * Plays the library's sounds through SDL_mixer. Opening is split in two: openAudio() gathers the
 * device's format and the decoded effects into an Opened value, on the caller's thread or on one
 * of its own, and adopt() then moves that into the members. play() chooses between music and chunk
 * and returns a handle holding a weak reference to the shared State and a start number drawn from
 * State::starts. Stopping a handle compares its number with the one recorded in State, so a stale
 * handle does nothing.
 */
#include "platform/sdl/mixer_sound.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ssdl {

namespace {

// Sizes both SDL_mixer's channel pool and State::channelStarts, so that a channel number handed
// out by the mixer can index the vector.
constexpr int kMixChannels = 16;

class MusicChannel final : public rt::Channel {
 public:
  // The reference is weak so that a handle may outlive the MixerSound: stop() then finds no State
  // and returns.
  MusicChannel(std::weak_ptr<MixerSound::State> state, uint64_t start)
      : state_(std::move(state)), start_(start) {}
  void stop() override {
    auto s = state_.lock();
    // A later play replaced this music: stopping this handle must not stop that one.
    if (!s || s->musicStart != start_) return;
    // Before the device opens the music is only a remembered name; clearing it leaves adopt()
    // nothing to start.
    if (s->open)
      Mix_HaltMusic();
    else
      s->pendingMusic.clear();
  }

 private:
  std::weak_ptr<MixerSound::State> state_;
  uint64_t start_;
};

// Mixing channels are reused, so the channel number alone does not identify a sound. If start 5
// ran on channel 3 and start 9 has since taken it, channelStarts[3] is 9 and stopping the handle
// of 5 halts nothing.
class ChunkChannel final : public rt::Channel {
 public:
  ChunkChannel(std::weak_ptr<MixerSound::State> state, int channel, uint64_t start)
      : state_(std::move(state)), channel_(channel), start_(start) {}
  void stop() override {
    auto s = state_.lock();
    if (s && s->open && s->channelStarts[static_cast<size_t>(channel_)] == start_)
      Mix_HaltChannel(channel_);
  }

 private:
  std::weak_ptr<MixerSound::State> state_;
  int channel_;
  uint64_t start_;
};

// "a/Tune.OGG" gives "ogg"; "dir.v2/tune" gives an empty string, because a slash after the last
// dot means the dot belongs to a folder.
std::string lowerExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return {};
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext;
}

}  // namespace

bool MixerSound::isMusicFile(const std::string& path) {
  return lowerExtension(path) == "ogg";
}

MixerSound::MixerSound(const rt::Library& library, rt::Log& log, Start start)
    : library_(library), log_(log) {
  // Off leaves deviceWanted_ false, so openDevice() and beginOpening() return at once and play()
  // hands out silent channels.
  if (start == Start::Off) {
    log_.line("sound: off (headless run)");
    return;
  }
  deviceWanted_ = true;
  if (start == Start::Now) openDevice();
}

void MixerSound::openDevice() {
  if (!deviceWanted_) return;
  // Cleared before the attempt, so a device that fails to open is not tried again.
  deviceWanted_ = false;
  adopt(openAudio(library_));
}

void MixerSound::beginOpening() {
#if SS_NO_THREADS
  openDevice();
#else
  if (!deviceWanted_) return;
  deviceWanted_ = false;
  opener_ = std::thread([this] {
    opened_ = openAudio(library_);
    // The release store pairs with the acquire load in finishOpening(): whoever sees true also
    // sees opened_ completely written.
    openerDone_.store(true, std::memory_order_release);
  });
#endif
}

int64_t MixerSound::finishOpening() {
#if !SS_NO_THREADS
  // Not joinable means either that no opener was started or that its result was already taken in,
  // since join() below ends that state. The result is thus adopted once.
  if (!opener_.joinable()) return -1;
  if (!openerDone_.load(std::memory_order_acquire)) return kOpeningPollMs;
  opener_.join();
  adopt(std::move(opened_));
#endif
  return -1;
}

// Touches nothing of the MixerSound's, so that it can run beside the loop.
MixerSound::Opened MixerSound::openAudio(const rt::Library& library) {
  Opened o;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    o.failure = std::string("sound: off, no audio: ") + SDL_GetError();
    return o;
  }
  // Kept apart from `open`: when only the device fails, adopt() still has a subsystem to shut
  // down.
  o.audioStarted = true;
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    o.failure = std::string("sound: off, no audio device: ") + Mix_GetError();
    Mix_Quit();
    return o;
  }
  o.open = true;
  // The device may run at another rate or channel count than requested. chunk() needs the real
  // values to turn milliseconds into bytes.
  Mix_QuerySpec(&o.frequency, &o.format, &o.channels);
  Mix_AllocateChannels(kMixChannels);
  // The effects are decoded now, once, so that playing one never waits for its file.
  uint64_t started = SDL_GetPerformanceCounter();
  for (const auto& [name, path] : library.effects()) {
    ChunkPtr c(Mix_LoadWAV(path.string().c_str()));
    // Failures are collected with their error text instead of logged, as the log belongs to the
    // loop's side; adopt() reports them.
    if (c)
      o.effects.emplace(name, std::move(c));
    else
      o.undecoded.push_back({name, path.string(), Mix_GetError()});
  }
  o.decodeMs = static_cast<double>(SDL_GetPerformanceCounter() - started) * 1000.0 /
               static_cast<double>(SDL_GetPerformanceFrequency());
  return o;
}

void MixerSound::adopt(Opened o) {
  audioStarted_ = o.audioStarted;
  if (!o.open) {
    log_.line(o.failure);
    state_->pendingMusic.clear();
    if (!audioStarted_) return;
    // Left up, SDL's device-watching thread would wake every five seconds for the rest of
    // the run (with ALSA, reading its configuration again: about 10 ms each time, on a
    // still screen too). It is shut down beside the loop, whose frames its wait would hold
    // up; nothing else touches audio from now on.
    audioStarted_ = false;
#if SS_NO_THREADS
    SDL_QuitSubSystem(SDL_INIT_AUDIO);  // no device-watching thread there either
#else
    audioShutdown_ = std::thread([] { SDL_QuitSubSystem(SDL_INIT_AUDIO); });
#endif
    return;
  }
  frequency_ = o.frequency;
  format_ = o.format;
  channels_ = o.channels;
  for (const Opened::Undecoded& u : o.undecoded) cannotLoad(u.className, u.path, u.why);
  if (!library_.effects().empty()) {
    char line[96];
    std::snprintf(line, sizeof line, "sound: %zu effects decoded in %.1f ms", o.effects.size(),
                  o.decodeMs);
    log_.line(line);
  }
  chunks_ = std::move(o.effects);
  // Start numbers begin at 1 (starts is incremented before use), so 0 matches no handle.
  state_->channelStarts.assign(kMixChannels, 0);
  state_->open = true;
  // A volume set before the device opened was only stored; it is applied here, ahead of the
  // pending music, so that the music does not begin at the wrong level.
  if (volumeSet_) applyVolume();
  std::string pending = std::move(state_->pendingMusic);
  state_->pendingMusic.clear();
  if (!pending.empty()) {
    // startMusic() draws a fresh number, which would orphan the handle already given out. If that
    // handle holds 1 and startMusic() sets 2, musicStart goes back to 1.
    uint64_t start = state_->musicStart;
    // The channel handed out before the device opened goes on governing this music.
    if (startMusic(pending, state_->pendingStartMs, state_->pendingLoops))
      state_->musicStart = start;
  }
}

void MixerSound::cannotLoad(const std::string& className, const std::string& path,
                            const std::string& why) {
  // reported_ is shared with play()'s message about unknown classes, so a class gets one line in
  // total, whichever trouble comes first.
  if (reported_.insert(className).second)
    log_.line("sound: cannot load " + className + " (" + path + "): " + why);
}

MixerSound::~MixerSound() {
#if !SS_NO_THREADS
  // The opener writes into this object, so it must end before any member goes. Adopting its result
  // lets the teardown below close what it opened.
  if (opener_.joinable()) {
    opener_.join();
    adopt(std::move(opened_));
  }
#endif
  if (state_->open) {
    state_->open = false;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // Music and chunks are freed while the mixer is still open, and the offset views before the
    // full chunks whose samples they point into.
    music_.clear();
    offsetChunks_.clear();
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Joined last, because the adopt() above may itself have started this thread. adopt() clears
  // audioStarted_ when it does, so the subsystem is not also quit here.
  if (audioShutdown_.joinable()) audioShutdown_.join();
}

// Loaded music stays in the map until the destructor, so the raw pointer remains valid. A failed
// load is not remembered: the next play tries the file again.
Mix_Music* MixerSound::music(const std::string& className, const std::string& path) {
  auto it = music_.find(className);
  if (it != music_.end()) return it->second.get();
  MusicPtr m(Mix_LoadMUS(path.c_str()));
  if (!m) {
    cannotLoad(className, path, Mix_GetError());
    return nullptr;
  }
  return music_.emplace(className, std::move(m)).first->second.get();
}

// Returns null when the file cannot be loaded or when the start lies at or beyond the sound's end;
// play() answers both with a silent channel. The pointer is owned by the maps.
Mix_Chunk* MixerSound::chunk(const std::string& className, const std::string& path,
                             double startMs) {
  auto it = chunks_.find(className);
  if (it == chunks_.end()) {
    ChunkPtr c(Mix_LoadWAV(path.c_str()));
    if (!c) {
      cannotLoad(className, path, Mix_GetError());
      return nullptr;
    }
    it = chunks_.emplace(className, std::move(c)).first;
  }
  Mix_Chunk* full = it->second.get();
  // Fractions of a millisecond are dropped, so 0.9 plays the full chunk and starts within the same
  // millisecond share one view.
  int64_t ms = static_cast<int64_t>(startMs);
  if (ms <= 0) return full;
  // Chunks cannot start part-way, so start a view of the samples from that point.
  size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format_) / 8 * channels_);
  // With 16-bit stereo at 44100 Hz a frame is 4 bytes, and 250 ms gives 11025 frames, or 44100
  // bytes. Dividing before multiplying by the frame size keeps the offset on a frame boundary;
  // otherwise samples could be split or the sides swapped.
  size_t offset = static_cast<size_t>(ms) * static_cast<size_t>(frequency_) / 1000 * frameBytes;
  if (offset >= full->alen) return nullptr;
  auto key = std::make_pair(className, ms);
  auto o = offsetChunks_.find(key);
  if (o == offsetChunks_.end()) {
    // Mix_QuickLoad_RAW copies no samples, and freeing the view leaves the full chunk's buffer
    // alone.
    ChunkPtr view(Mix_QuickLoad_RAW(full->abuf + offset, static_cast<Uint32>(full->alen - offset)));
    if (!view) return nullptr;
    view->volume = full->volume;
    o = offsetChunks_.emplace(key, std::move(view)).first;
  }
  return o->second.get();
}

bool MixerSound::startMusic(const std::string& className, double startMs, int loops) {
  // at() throws for an unknown class; play() passes or stores only names it found in sounds().
  Mix_Music* m = music(className, library_.sounds().at(className).string());
  // Mix_PlayMusic counts plays, as the game does.
  if (!m || Mix_PlayMusic(m, std::max(loops, 1)) != 0) return false;
  // The position is in seconds and applies to music already playing, so it follows Mix_PlayMusic.
  if (startMs > 0) Mix_SetMusicPosition(startMs / 1000.0);
  state_->musicStart = ++state_->starts;
  return true;
}

std::unique_ptr<rt::Channel> MixerSound::play(std::string_view className, double startMs,
                                              int loops) {
  if (!state_->open && !deviceWanted_) return std::make_unique<rt::SilentChannel>();
  std::string name(className);
  auto entry = library_.sounds().find(name);
  auto effect = library_.effects().find(name);
  // The sounds table wins when both hold the name. Effects skip the music branch below, so an .ogg
  // among them plays as a chunk.
  bool isEffect = entry == library_.sounds().end() && effect != library_.effects().end();
  if (entry == library_.sounds().end() && !isEffect) {
    if (reported_.insert(name).second) log_.line("sound: no sound of class " + name);
    return std::make_unique<rt::SilentChannel>();
  }
  std::string path = (isEffect ? effect : entry)->second.string();
  // At least one play, which also keeps `plays - 1` from reaching -1, SDL_mixer's value for
  // looping forever. A request for 3 becomes 2 repeats; 0 or less becomes none.
  int plays = std::max(loops, 1);
  if (!isEffect && isMusicFile(path)) {
    if (!state_->open) {
      state_->pendingMusic = name;
      state_->pendingStartMs = startMs;
      state_->pendingLoops = loops;
      state_->musicStart = ++state_->starts;
      return std::make_unique<MusicChannel>(state_, state_->musicStart);
    }
    if (!startMusic(name, startMs, loops)) return std::make_unique<rt::SilentChannel>();
    return std::make_unique<MusicChannel>(state_, state_->musicStart);
  }
  if (!state_->open) return std::make_unique<rt::SilentChannel>();
  Mix_Chunk* c = chunk(name, path, startMs);
  if (!c) return std::make_unique<rt::SilentChannel>();
  // Mix_PlayChannel counts repeats after the first play.
  int channel = Mix_PlayChannel(-1, c, plays - 1);
  // The mixer returns -1 when no channel is free: the new sound is dropped and those playing go
  // on.
  if (channel < 0 || channel >= kMixChannels) return std::make_unique<rt::SilentChannel>();
  uint64_t start = ++state_->starts;
  state_->channelStarts[static_cast<size_t>(channel)] = start;
  return std::make_unique<ChunkChannel>(state_, channel, start);
}

void MixerSound::setGlobalVolume(double volume, double pan) {
  volume_ = volume;
  pan_ = pan;
  volumeSet_ = true;
  if (state_->open) applyVolume();
}

void MixerSound::applyVolume() {
  double volume = volume_, pan = pan_;
  // MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
  int v = static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
  // Chunks and music have separate volumes in SDL_mixer.
  Mix_Volume(-1, v);
  Mix_VolumeMusic(v);
  // Panning only dims the far side: 0 gives 255 on both, 0.5 gives 128 left and 255 right, and -1
  // silences the right.
  double p = std::clamp(pan, -1.0, 1.0);
  auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 - p)));
  auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 + p)));
  // Panning the final mix moves music and chunks alike.
  Mix_SetPanning(MIX_CHANNEL_POST, left, right);
}

}  // namespace ssdl
