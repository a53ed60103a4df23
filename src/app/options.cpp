/*
 * Turns the command line into a ParsedOptions: either options to run with, or a message and exit
 * code to stop on. parseOptions walks the arguments once, and the first bad one ends the walk
 * through fault. Rules that span several options are checked after the walk, when their order no
 * longer matters, and the input script is read last of all.
 */
#include "app/options.hpp"

#include <charconv>

#include "platform/input_script.hpp"

namespace app {

namespace {

// Accepts a string only when from_chars uses all of it and the number fits T. So "12" passes,
// while "12x", " 12", "+12" and an empty string give nullopt, as does "-1" for an unsigned T.
template <class T>
std::optional<T> whole(const std::string& s) {
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// Exit code 2 makes main print the message to stderr and stop; the options in the result stay at
// their defaults.
ParsedOptions fault(std::string message) {
  ParsedOptions p;
  p.exitCode = 2;
  p.message = "starlight-salon: " + std::move(message) + "\nTry --help.";
  return p;
}

}  // namespace

// Only the asset folder is put in from the program; the window size, exit codes and formats are
// plain text here, to be changed by hand along with the code they describe.
std::string helpText(const std::string& defaultAssetDir) {
  return "Usage: starlight-salon [options]\n"
         "\n"
         "Starlight Salon, a makeover and dress-up game. The stage (800 x 480) fits any\n"
         "window size, with black bars where the shapes differ.\n"
         "\n"
         "Options:\n"
         "  --headless         No window and no sound: draws in memory at 800 x 480 and runs\n"
         "                     game time one tick per step as fast as it can, skipping\n"
         "                     stretches where nothing happens; without --quit-after it\n"
         "                     ends once nothing more can happen. Log lines go to stderr\n"
         "                     as \"log: <text>\".\n"
         "  --quit-after MS    End the run MS milliseconds after it starts: of the clock\n"
         "                     from when the window is up (the game's time may fall\n"
         "                     behind it when frames are late); of game time when\n"
         "                     --headless.\n"
         "  --screenshot PATH  At exit, write a PNG of the last frame's stage (at the\n"
         "                     window's pixel size; 800 x 480 when headless).\n"
         "  --dump-tree PATH   At exit, write the display tree as JSON.\n"
         "  --input FILE       Replay the timed input in FILE (format below).\n"
         "  --record FILE      Write the input the game receives to FILE, in the same format.\n"
         "  --seed N           Seed the random source with N (default: a random seed).\n"
         "  --assets DIR       Folder with art/, fonts/ and music/\n"
         "                     (default: " +
         defaultAssetDir +
         ").\n"
         "  --size WxH         Initial window size (default: 1200x720).\n"
         "  --autoplay SEED    The game plays itself from the title to the crown, picking\n"
         "                     looks at random from SEED, then restarts and plays again;\n"
         "                     the pointer is ignored and back ends the run. Seeds the\n"
         "                     game too unless --seed is given.\n"
         "  --rounds N         With --autoplay, end the run once N rounds have come back to\n"
         "                     the title (default: play on without end).\n"
         "  --storyboard PATH  With --autoplay, write a PNG contact sheet at exit: one\n"
         "                     picture per stage of the first round, numbered.\n"
         "  --pictures DIR     With --autoplay, write the first round's pictures into DIR\n"
         "                     as NAME.png: the face-care steps, every stage, the first\n"
         "                     break and the finale (m1-care-3-towel, m2-6-rochie, ...).\n"
         "  --help             Show this text.\n"
         "\n"
         "Keys: Escape or Backspace is the back key (it quits unless the game uses it),\n"
         "F1 the menu key, F3 the search key.\n"
         "\n"
         "Input files hold one event a line; '#' starts a comment, blank lines are ignored:\n"
         "  <ms> down <x> <y>    <ms> move <x> <y>    <ms> up <x> <y>    <ms> leave\n"
         "  <ms> key back|menu|search    <ms> deactivate    <ms> activate\n"
         "  <ms> resize <width> <height>   (the window's size in pixels; --record writes it)\n"
         "ms is game time since the start and never decreases; x and y are stage units.\n"
         "\n"
         "A window needs a display: without one (no DISPLAY or WAYLAND_DISPLAY) the game\n"
         "says so and exits with status 1; --headless needs none.\n"
         "\n"
         "Exit status: 0 after a normal end (Yes on the exit dialog, back where the game\n"
         "does not use it, closing the window, --quit-after's time), 1 when the game could\n"
         "not start (no display, no renderer), 2 for a bad option, an unreadable or\n"
         "malformed input file, an asset folder without art, or a screenshot, tree dump,\n"
         "recording, storyboard or picture that cannot be written, 3 when the autoplayer\n"
         "could not go on (what it waited for is in the log).\n";
}

// A repeated option overwrites the earlier value, so the last one wins.
ParsedOptions parseOptions(const std::vector<std::string>& args,
                           const std::string& defaultAssetDir) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  ssdl::HostOptions& host = o.host;
  host.assetDir = defaultAssetDir;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Help returns at once with a fresh result, so arguments after it go unread; a bad argument
    // before it is reported instead.
    if (flag == "--help" || flag == "-h") {
      ParsedOptions help;
      help.exitCode = 0;
      help.message = helpText(defaultAssetDir);
      return help;
    }
    if (flag == "--headless") {
      host.headless = true;
      continue;
    }
    // A name listed here also needs its branch in the chain below: without one its value would be
    // consumed and dropped in silence.
    static const char* const kWithValue[] = {
        "--quit-after", "--screenshot", "--dump-tree", "--input",  "--record",     "--seed",
        "--assets",     "--size",       "--autoplay",  "--rounds", "--storyboard", "--pictures"};
    bool known = false;
    for (const char* k : kWithValue) known = known || flag == k;
    if (!known) return fault("unknown option \"" + flag + "\"");
    if (i + 1 >= args.size()) return fault(flag + " needs a value");
    // Whatever comes next is the value, even if it starts with dashes: --record --headless records
    // to a file named --headless and does not turn headless on.
    const std::string& value = args[++i];
    if (flag == "--quit-after") {
      auto ms = whole<int64_t>(value);
      if (!ms || *ms < 0)
        return fault("--quit-after needs whole milliseconds, not \"" + value + "\"");
      // A number too large for int64_t has failed above already; this catches those that fit but
      // lie beyond what the game clock allows.
      if (*ms > rt::kMaxGameTimeMs)
        return fault("--quit-after " + value + " is past the latest game time, " +
                     std::to_string(rt::kMaxGameTimeMs));
      host.quitAfterMs = *ms;
    } else if (flag == "--seed") {
      auto seed = whole<uint64_t>(value);
      if (!seed) return fault("--seed needs a whole number, not \"" + value + "\"");
      host.seed = *seed;
    } else if (flag == "--autoplay") {
      auto seed = whole<uint64_t>(value);
      if (!seed) return fault("--autoplay needs a whole number, not \"" + value + "\"");
      o.autoplaySeed = *seed;
    } else if (flag == "--rounds") {
      auto rounds = whole<int>(value);
      if (!rounds || *rounds < 1)
        return fault("--rounds needs a whole number from 1, not \"" + value + "\"");
      o.rounds = *rounds;
    } else if (flag == "--size") {
      // Read into plain numbers: GCC 12 at -Os takes optionals here for uninitialised.
      size_t x = value.find('x');
      // Zero marks a missing x or an unreadable half, so the one range check below covers all the
      // bad forms. 1200x720 splits at index 4 into 1200 and 720; in 100x200x300 the second half is
      // 200x300, which whole refuses, so h ends as 0.
      int w = 0, h = 0;
      if (x != std::string::npos) {
        w = whole<int>(value.substr(0, x)).value_or(0);
        h = whole<int>(value.substr(x + 1)).value_or(0);
      }
      if (w < 80 || h < 48 || w > 16384 || h > 16384)
        return fault("--size needs WIDTHxHEIGHT from 80x48 to 16384x16384, not \"" + value + "\"");
      host.windowW = w;
      host.windowH = h;
    } else if (value.empty()) {
      // Reached by the path options only, as the numeric ones above refuse an empty value
      // themselves. An empty storyboard or pictures path in the result therefore means the option
      // was not given.
      return fault(flag + " needs a non-empty value");
    } else if (flag == "--screenshot") {
      host.screenshotPath = value;
    } else if (flag == "--dump-tree") {
      host.dumpTreePath = value;
    } else if (flag == "--input") {
      o.inputPath = value;
    } else if (flag == "--record") {
      host.recordPath = value;
    } else if (flag == "--assets") {
      host.assetDir = value;
    } else if (flag == "--storyboard") {
      o.storyboardPath = value;
    } else if (flag == "--pictures") {
      o.picturesDir = value;
    }
  }
  // A rounds value of 0 stands for not given, since --rounds refuses it. When several of these
  // come without --autoplay the message names one: --rounds first, then --storyboard, then
  // --pictures.
  if (!o.autoplaySeed && (o.rounds || !o.storyboardPath.empty() || !o.picturesDir.empty()))
    return fault(std::string(o.rounds                   ? "--rounds"
                             : o.storyboardPath.empty() ? "--pictures"
                                                        : "--storyboard") +
                 " needs --autoplay");
  if (o.autoplaySeed && !o.inputPath.empty())
    return fault("--input and --autoplay cannot be used together");
  // Tests whether a seed was given, not its value, so --seed 0 counts. --autoplay 7 alone seeds
  // the game with 7 too; with --seed 3 added the game gets 3 and the autoplayer keeps 7.
  if (o.autoplaySeed && !host.seed) host.seed = o.autoplaySeed;
  if (!o.inputPath.empty()) {
    // The file is loaded only after the options have passed their checks. Its error text goes out
    // without the --help hint that fault would add.
    rt::InputScript script = rt::loadInputScript(o.inputPath);
    if (!script.error.empty()) {
      ParsedOptions bad;
      bad.exitCode = 2;
      bad.message = "starlight-salon: " + script.error;
      return bad;
    }
    host.input = std::move(script.events);
  }
  return parsed;
}

}  // namespace app
