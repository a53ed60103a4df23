// SDL's audio for the browser calls these helpers of emscripten's, which Debian's emscripten
// leaves out of the program unless something asks for them: ss_web_sdl_audio_needs asks.
mergeInto(LibraryManager.library, {
  ss_web_sdl_audio_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  ss_web_sdl_audio_needs: function() {},
});
