#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/remote_content.hpp"

namespace services {

// Decodes on a thread of its own with another decoder, one picture at a time, so that a
// picture that takes long to decode never holds up the loop. Results are handed over on the
// loop: call poll() whenever msUntilPoll() has elapsed; callbacks run inside poll(). The
// inner decoder must be safe to use from that thread; the thread shares it. A build without
// threads (SS_NO_THREADS, the browser) decodes one picture in each poll() instead.
class BackgroundDecoder final : public ImageDecoder {
 public:
  explicit BackgroundDecoder(std::shared_ptr<ImageDecoder> inner);
  // Never waits for a decode: one under way is left to end on its thread, which keeps what it
  // uses, and is never answered (the app exits at once, whatever it was sent); those still
  // queued never start.
  ~BackgroundDecoder() override;
  BackgroundDecoder(const BackgroundDecoder&) = delete;
  BackgroundDecoder& operator=(const BackgroundDecoder&) = delete;

  std::optional<rt::Image> decode(std::string_view bytes, std::string& error) override;
  std::unique_ptr<FetchHandle> decodeThen(std::string bytes,
                                          std::function<void(DecodeResult)> done) override;

  // Runs the callbacks of the decodes that have ended.
  void poll();
  // How long the loop may wait before the next poll(): 0 for now, -1 when nothing is under way.
  int64_t msUntilPoll() const;
  // Decodes whose callback has yet to run.
  size_t pending() const;

 private:
  struct Shared;
  struct Job;
  class Handle;
  // Without a thread of its own: decodes the next picture queued, on the loop.
  void decodeOneHere();
  std::shared_ptr<ImageDecoder> inner_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace services
