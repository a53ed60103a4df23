/*
 * Writes the screenshot first and then the tree dump, each only if its path is set. A failure of
 * one is kept in the result but does not stop the other from being tried.
 */
#include "platform/sdl/exit_files.hpp"

#include <cstdio>
#include <fstream>

#include "platform/sdl/png_file.hpp"
#include "platform/tree_dump.hpp"

namespace ssdl {

bool ExitFiles::write(Scheduler& scheduler, rt::Runtime& runtime) const {
  bool ok = true;
  if (!screenshotPath.empty()) {
    SurfacePtr shot = scheduler.stagePicture();
    // SDL's error is read straight after the failed call, before a later SDL call can replace it.
    std::string why = shot ? "" : SDL_GetError();
    if (!shot || !savePng(*shot, screenshotPath, why)) {
      std::fprintf(stderr, "starlight-salon: %s: cannot write the screenshot: %s\n",
                   screenshotPath.c_str(), why.c_str());
      ok = false;
    }
  }
  if (!dumpTreePath.empty()) {
    std::ofstream out(dumpTreePath, std::ios::trunc);
    out << rt::dumpTree(runtime.stage()) << '\n';
    out.close();  // a write that fails shows only once the buffer goes out
    if (!out) {
      std::fprintf(stderr, "starlight-salon: %s: cannot write the tree dump\n",
                   dumpTreePath.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace ssdl
