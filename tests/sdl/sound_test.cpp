/*
 * Checks ssdl::MixerSound by what SDL_mixer itself reports: whether music plays, how many channels
 * are busy and at what volume. That state belongs to the whole process, so a test must close its
 * device before another one opens. The fixture's tests construct a sound that opens its device at
 * once, while the later ones construct it closed and open it either with openDevice or with
 * beginOpening, polled to its end through finishOpening. The sounds come from the fixture art
 * library, and the memory log shows what was decoded, refused or switched off.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sdl/mixer_sound.hpp"
#include "sdl_fixture.hpp"

namespace {

// SDL's dummy audio device plays nothing aloud but runs the mixer as a real one would.
class SoundTest : public testing::Test {
 protected:
  // The hint has to be set before the sound is constructed, since construction already opens the
  // device.
  void SetUp() override {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    sound = std::make_unique<ssdl::MixerSound>(library, log, true);
    if (!sound->open()) GTEST_SKIP() << "no dummy audio driver: " << log.lines().back();
  }
  // Runs after a skipped SetUp too. The hint is process-wide, so left set it would carry the dummy
  // driver into later tests.
  void TearDown() override {
    sound.reset();
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
  }
  rt::Library library = sdl_test::fixtureLibrary();
  rt::MemoryLog log;
  std::unique_ptr<ssdl::MixerSound> sound;
};

TEST_F(SoundTest, OggIsStreamedAsMusicAndAnOldHandleCannotStopItsReplacement) {
  auto first = sound->play("Loop", 0, 9999);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  auto second = sound->play("Loop", 250, 1);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // SDL_mixer has a single music stream, so a stale handle has to notice that the stream is no
  // longer its own.
  first->stop();
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "the later play replaced the first";
  second->stop();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SoundTest, OtherSoundsAreChunksOnChannels) {
  auto tone = sound->play("Tone", 0, 1);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(Mix_Playing(-1), 1);
  // Positions are in milliseconds: starting at 400 of 500 leaves about 100 ms of sound, so the
  // checks up to the stop must run within that time.
  auto late = sound->play("Tone", 400, 1);  // part-way into the half second
  EXPECT_EQ(Mix_Playing(-1), 2);
  tone->stop();
  EXPECT_EQ(Mix_Playing(-1), 1);
  late->stop();
  EXPECT_EQ(Mix_Playing(-1), 0);
  sound->play("Tone", 600, 1);  // past its end: nothing to play
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SoundTest, EffectsAreDecodedWhenTheDeviceOpensAndPlayOverTheMusicWhateverTheirFormat) {
  // Matches only the start of the line, anywhere in the log, and before any play call, so decoding
  // on first use would fail here.
  EXPECT_NE(std::find_if(
                log.lines().begin(), log.lines().end(),
                [](const std::string& l) { return l.rfind("sound: 1 effects decoded", 0) == 0; }),
            log.lines().end());
  auto music = sound->play("Loop", 0, 9999);
  auto chime = sound->play("Chime", 0, 1);  // the same .ogg, as an effect
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(-1), 1);
  chime->stop();
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(SoundTest, GlobalVolumeReachesChunksAndMusic) {
  sound->setGlobalVolume(0.5, 0);
  // A volume of -1 only queries. Half of MIX_MAX_VOLUME (128) is 64.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
  sound->setGlobalVolume(0, 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  sound->setGlobalVolume(1, 0);
  EXPECT_EQ(Mix_Volume(3, -1), MIX_MAX_VOLUME);
}

TEST_F(SoundTest, AnUnknownSoundIsSilentWithOneLogLine) {
  // The result is used unchecked: even an unknown name must give a handle that can be stopped.
  sound->play("Nope", 0, 1)->stop();
  sound->play("Nope", 0, 1);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(log.lines().back(), "sound: no sound of class Nope");
  EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), log.lines().back()), 1);
}

// Has no expectations: it passes if stopping both kinds of handle after the sound is destroyed
// does not crash.
TEST_F(SoundTest, AHandleOutlivingTheSoundDoesNothing) {
  auto music = sound->play("Loop", 0, 1);
  auto chunk = sound->play("Tone", 0, 1);
  sound.reset();
  music->stop();
  chunk->stop();
}

TEST(SoundOpenedLater, MusicAskedForBeforeTheDeviceOpensStartsWithItAtTheVolumeSet) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  rt::Library library = sdl_test::fixtureLibrary();
  rt::MemoryLog log;
  {
    ssdl::MixerSound sound(library, log, ssdl::MixerSound::Start::Later);
    EXPECT_FALSE(sound.open());
    sound.setGlobalVolume(0.5, 0);
    sound.play("Tone", 0, 1);  // a chunk before the device: not played later
    auto dropped = sound.play("Loop", 0, 1);
    // Before the device opens only the latest music request counts, so this one replaces the one
    // above.
    auto music = sound.play("Loop", 0, 9999);
    dropped->stop();  // replaced already: stops nothing
    sound.openDevice();
    if (!sound.open()) GTEST_SKIP() << "no dummy audio driver: " << log.lines().back();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    music->stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "the handle from before the device governs the music";
  }
  {
    // The block above has ended, so its device is closed before this one opens.
    ssdl::MixerSound sound(library, log, ssdl::MixerSound::Start::Later);
    sound.play("Loop", 0, 9999)->stop();
    sound.openDevice();
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "music stopped before the device opened stays stopped";
  }
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

// Opened beside the loop: nothing changes for the game until the loop takes the device in.
int64_t pollUntilOpened(ssdl::MixerSound& sound) {
  int64_t wait = 0;
  // A result of zero or more means still opening. After 5000 tries, at least five seconds, the
  // last such value is returned, so a caller expecting -1 fails rather than hangs.
  for (int i = 0; i < 5000 && (wait = sound.finishOpening()) >= 0; ++i) SDL_Delay(1);
  return wait;
}

TEST(SoundOpenedBesideTheLoop, TheMusicAskedForStartsOnceTheLoopTakesTheDeviceIn) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  rt::Library library = sdl_test::fixtureLibrary();
  rt::MemoryLog log;
  {
    ssdl::MixerSound sound(library, log, ssdl::MixerSound::Start::Later);
    EXPECT_EQ(sound.finishOpening(), -1) << "nothing is opening yet";
    auto music = sound.play("Loop", 0, 9999);
    sound.beginOpening();
    EXPECT_FALSE(sound.open()) << "only the loop takes the device in";
    sound.play("Tone", 0, 1);  // meanwhile: silent, as before the device opened
    sound.setGlobalVolume(0.5, 0);
    EXPECT_EQ(pollUntilOpened(sound), -1);
    // Polling ends with -1 on failure as well as on success; only open() tells them apart.
    if (!sound.open()) GTEST_SKIP() << "no dummy audio driver: " << log.lines().back();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    EXPECT_NE(std::find_if(log.lines().begin(), log.lines().end(),
                           [](const std::string& l) {
                             return l.rfind("sound: 1 effects decoded", 0) == 0;
                           }),
              log.lines().end());
    // The returned handle is dropped at once, yet the effect plays on: destroying a handle does
    // not stop its sound.
    sound.play("Chime", 0, 1);
    EXPECT_EQ(Mix_Playing(-1), 1) << "the effects decoded beside the loop play";
  }
  {
    // Gone while the device is still opening: it waits for the opening, then closes it.
    ssdl::MixerSound sound(library, log, ssdl::MixerSound::Start::Later);
    sound.play("Loop", 0, 9999);
    sound.beginOpening();
  }
  {
    ssdl::MixerSound again(library, log, ssdl::MixerSound::Start::Later);
    again.beginOpening();
    pollUntilOpened(again);
    EXPECT_TRUE(again.open()) << "the one before closed its device";
  }
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

TEST(SoundOpenedBesideTheLoop, WithoutAnAudioSystemEverySoundIsSilentWithOneLogLine) {
  // SDL finds no driver of this name, which makes the opening fail.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
  rt::Library library = sdl_test::fixtureLibrary();
  rt::MemoryLog log;
  ssdl::MixerSound sound(library, log, ssdl::MixerSound::Start::Later);
  auto music = sound.play("Loop", 0, 9999);
  sound.beginOpening();
  EXPECT_EQ(pollUntilOpened(sound), -1);
  EXPECT_FALSE(sound.open());
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().back().rfind("sound: off, no audio", 0), 0u) << log.lines().back();
  music->stop();
  sound.play("Tone", 0, 1)->stop();
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

TEST(SoundOff, WithoutADeviceEverySoundIsSilentAndTheGameGoesOn) {
  rt::Library library = sdl_test::fixtureLibrary();
  rt::MemoryLog log;
  ssdl::MixerSound sound(library, log, false);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "sound: off (headless run)");
  auto c = sound.play("Loop", 0, 9999);
  // Callers need no null check even with sound off.
  ASSERT_TRUE(c);
  c->stop();
  sound.setGlobalVolume(0.3, -1);
}

}  // namespace
