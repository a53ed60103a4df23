/*
 * Draws a display object into a picture in memory, encodes it as PNG and keeps it as a new file
 * or, in the browser, as a download. takePhoto() draws on the caller's thread; keep() then encodes
 * and stores, either there or on a thread made for that photo. Every request, failed ones
 * included, becomes a Job in jobs_, and its callback runs from poll(), not inside takePhoto().
 * finish() drives poll() until no job is left.
 */
#include "platform/sdl/photo_camera.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/sdl/draw_list_renderer.hpp"
#include "platform/sdl/letterbox.hpp"
#include "platform/sdl/png_file.hpp"
#include "platform/sdl/sdl_handles.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page offers the picture as a download (Module.ssSavePhoto); 0 when it has no way to.
// clang-format off
EM_JS(int, ss_web_offer_photo, (const char* bytes, int size, const char* name), {
  if (typeof Module.ssSavePhoto !== "function") return 0;
  return Module.ssSavePhoto(bytes, size, name) ? 1 : 0;
});
// clang-format on
#endif

namespace ssdl {

namespace {

constexpr int kMaxSuffix = 999;
constexpr int64_t kPollMs = 20;

// Local time to the second. Two photos within one second get the same stem, and writeNew() tells
// them apart by suffix.
std::string datedStem() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stem[64];
  std::strftime(stem, sizeof stem, "starlight-salon-%Y-%m-%d-%H%M%S", &local);
  return stem;
}

// write() may take only part of the bytes, so the loop resumes where it stopped. An interrupted
// call is repeated; any other error, or no progress, gives false.
bool writeAll(int fd, const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// With no folder given and none found in the environment, folder_ stays empty and each takePhoto()
// reports that as its result.
PhotoCamera::PhotoCamera(const rt::Library& library, rt::Log& log, ScreenSize screen,
                         std::optional<std::filesystem::path> folder, Encoding encoding)
    : library_(library),
      log_(log),
      screen_(std::move(screen)),
      folder_(folder ? folder : picturesFolder([](const char* name) { return std::getenv(name); })),
      encoding_(encoding) {
#ifdef __EMSCRIPTEN__
  encoding_ = Encoding::OnTheLoop;  // no threads in the browser
#endif
}

// Running threads write into their Job, so they are joined before the jobs are freed. Callbacks
// not yet delivered are dropped; finish() delivers them.
PhotoCamera::~PhotoCamera() {
  for (auto& job : jobs_)
    if (job->thread.joinable()) job->thread.join();
}

std::optional<std::filesystem::path> PhotoCamera::picturesFolder(
    const std::function<const char*(const char*)>& getenv) {
  const char* xdg = getenv("XDG_PICTURES_DIR");
  // An empty or relative value is passed over: "Pics" falls through to Pictures under HOME.
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg);
  const char* home = getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / "Pictures";
  return std::nullopt;
}

rt::Camera::Result PhotoCamera::writeNew(const std::filesystem::path& folder,
                                         const std::string& stem, const std::string& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return {false, "", folder.string() + ": " + ec.message()};
  // Tries stem.png, stem-2.png and so on up to stem-999.png, moving on only when the name is
  // taken. Any other error ends the search.
  for (int n = 1; n <= kMaxSuffix; ++n) {
    std::string name = stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
    std::filesystem::path path = folder / name;
    // O_EXCL: a file that exists, or a link where the name is, is never written through.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return {false, "", path.string() + ": " + std::strerror(errno)};
    bool ok = writeAll(fd, bytes);
    int why = errno;
    // close() stands first so that it runs even after a failed write, and its own failure counts
    // too, since some write errors show only then.
    ok = ::close(fd) == 0 && ok;
    // A partly written file is unlinked rather than left looking like a photo.
    if (!ok) {
      ::unlink(path.c_str());
      return {false, "", path.string() + ": " + std::strerror(why ? why : errno)};
    }
    return {true, path.string(), ""};
  }
  return {false, "", folder.string() + ": no free name for " + stem};
}

void PhotoCamera::takePhoto(const rt::DisplayObject& subject,
                            std::vector<const rt::DisplayObject*> leaveOut, Done done) {
  auto job = std::make_unique<Job>();
  job->done = std::move(done);
  // Moves the job into jobs_, so `job` is empty afterwards and each use must return at once.
  auto fail = [&](std::string why) {
    job->result = {false, "", std::move(why)};
    job->finished = true;
    jobs_.push_back(std::move(job));
  };
  if (!folder_) return fail("no pictures folder (neither XDG_PICTURES_DIR nor HOME is set)");
  auto [screenW, screenH] = screen_ ? screen_() : std::pair<int, int>{0, 0};
  int w = kWidth, h = kHeight;
  // A screen wider than kWidth sets both sides, so the picture takes the screen's shape.
  // Otherwise, or when no size is known, it stays kWidth by kHeight.
  if (screenW > w && screenH > 0) w = screenW, h = screenH;
  SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!picture) return fail(std::string("no picture: ") + SDL_GetError());
  {
    // The scope ends the drawer and the renderer before the surface they draw on is encoded or
    // handed to a thread.
    RendererPtr renderer(SDL_CreateSoftwareRenderer(picture.get()));
    if (!renderer) return fail(std::string("no renderer: ") + SDL_GetError());
    SDL_Surface* target = picture.get();
    DrawListRenderer drawer(renderer.get(), library_, log_, [target] { return target; });
    drawer.render(subject.runtime().drawListOf(subject, leaveOut), Letterbox::fit(w, h), true);
  }
  // Stays valid when the unique_ptr moves into jobs_, as the Job itself does not move; poll()
  // joins the thread before freeing it.
  Job* j = job.get();
  std::filesystem::path folder = *folder_;
  if (encoding_ == Encoding::OnTheLoop) {
    j->result = keep(*picture, folder, datedStem());
    j->finished = true;
    jobs_.push_back(std::move(job));
    return;
  }
  // The thread owns the surface and copies of the folder and stem, and uses nothing of the camera.
  // The stem is made here, so the name tells when the photo was taken, not when encoding began.
  j->thread = std::thread([j, folder, stem = datedStem(), shot = std::move(picture)]() mutable {
    j->result = keep(*shot, folder, stem);
    // Set after the result, which poll() reads only once it has seen this flag and joined the
    // thread.
    j->finished = true;
  });
  jobs_.push_back(std::move(job));
}

rt::Camera::Result PhotoCamera::keep(SDL_Surface& picture, const std::filesystem::path& folder,
                                     const std::string& stem) {
  std::string bytes, error;
  if (!encodePng(picture, bytes, error)) return {false, "", error};
#ifdef __EMSCRIPTEN__
  // In the browser there is no folder of the player's: the picture is offered as a download.
  (void)folder;
  std::string name = stem + ".png";
  if (!ss_web_offer_photo(bytes.data(), static_cast<int>(bytes.size()), name.c_str()))
    return {false, "", "the page could not offer it as a download"};
  return {true, name, ""};
#else
  return writeNew(folder, stem, bytes);
#endif
}

// Delivers at most one finished job and returns the milliseconds until the next call: 0 when
// others remain after a delivery, kPollMs while jobs are still being encoded, -1 when none are
// left. A short job may overtake an earlier one.
int64_t PhotoCamera::poll() {
  // Handed over one by one: a `done` may take another photo.
  for (size_t i = 0; i < jobs_.size(); ++i) {
    if (!jobs_[i]->finished) continue;
    std::unique_ptr<Job> job = std::move(jobs_[i]);
    // Removed before its callback runs: a takePhoto() from there appends to jobs_, which could
    // move the elements under the loop.
    jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
    if (job->thread.joinable()) job->thread.join();
    if (job->done) job->done(job->result);
    return jobs_.empty() ? -1 : 0;
  }
  return jobs_.empty() ? -1 : kPollMs;
}

void PhotoCamera::finish() {
  while (!jobs_.empty()) {
    // With every thread joined, every job is finished and each poll() delivers one; without this
    // the loop would spin. Photos taken by callbacks are picked up on the next round.
    for (auto& job : jobs_)
      if (job->thread.joinable()) job->thread.join();
    poll();
  }
}

}  // namespace ssdl
