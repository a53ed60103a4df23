#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rt {

// The whole of a regular file of at most `maxBytes`, read in one go. Anything else is refused
// before a byte is read: a folder, a pipe (opened without waiting, so one with no writer
// cannot hold the caller), a device such as /dev/zero, a socket, also behind a symbolic link.
// A file that grows past `maxBytes` while it is read is refused too. On failure `error` says
// why, in a few words ("not a regular file", "larger than 16 MB", the system's reason).
std::optional<std::string> readRegularFile(const std::string& path, uint64_t maxBytes,
                                           std::string& error);

// "16 MB", "512 KB", "100 bytes": a limit as the messages above give it.
std::string sizeText(uint64_t bytes);

}  // namespace rt
