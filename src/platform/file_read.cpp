/*
 * Reads a whole file into memory under a size limit, and words that limit for error messages. The
 * file is opened first and then checked through its descriptor, so what is checked is also what
 * gets read. Text comes back only if each step passed; otherwise `error` is set.
 */
#include "platform/file_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt {

std::string sizeText(uint64_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

std::optional<std::string> readRegularFile(const std::string& path, uint64_t maxBytes,
                                           std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::optional<std::string> text;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "not a regular file";
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    error = "larger than " + sizeText(maxBytes);
  } else {
    text.emplace();
    text->reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    ssize_t got = 0;
    // The size from fstat may be out of date by now, so the loop also stops once the text passes
    // `maxBytes`, at most one buffer beyond it.
    while (text->size() <= maxBytes && (got = ::read(fd, buf, sizeof buf)) > 0)
      text->append(buf, static_cast<size_t>(got));
    if (got < 0) {
      error = std::strerror(errno);
      text.reset();
    } else if (text->size() > maxBytes) {
      error = "larger than " + sizeText(maxBytes);
      text.reset();
    }
  }
  ::close(fd);
  return text;
}

}  // namespace rt
