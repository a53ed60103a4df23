#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display_object.hpp"
#include "platform/image.hpp"

namespace services {

struct FetchResult {
  bool ok = false;
  std::string body;   // when ok
  std::string error;  // one clear line when not
};

// A fetch or a decode under way; destroying the handle cancels it and its callback never runs.
class FetchHandle {
 public:
  virtual ~FetchHandle() = default;
};

class ContentFetcher {
 public:
  virtual ~ContentFetcher() = default;
  // The callback runs later, on the loop, exactly once unless the handle is destroyed first.
  virtual std::unique_ptr<FetchHandle> fetch(std::string url,
                                             std::function<void(FetchResult)> done) = 0;
};

struct DecodeResult {
  std::optional<rt::Image> image;
  std::string error;  // one clear line when there is no image
};

class ImageDecoder {
 public:
  virtual ~ImageDecoder() = default;
  // PNG or JPEG bytes to pixels; nullopt (with `error` set) for anything else or a broken file.
  virtual std::optional<rt::Image> decode(std::string_view bytes, std::string& error) = 0;
  // Decodes and hands the result to `done` on the loop, exactly once unless the handle is
  // destroyed first. This one decodes at once, before it returns; BackgroundDecoder does
  // it on a thread of its own, so that no decode holds up a frame.
  virtual std::unique_ptr<FetchHandle> decodeThen(std::string bytes,
                                                  std::function<void(DecodeResult)> done);
};

struct RemoteDeps {
  ContentFetcher& fetcher;
  ImageDecoder& decoder;
};

// Shows an image fetched from an address as its child once it arrives. The caller neither
// waits nor listens. The content is pixels only: it reaches nothing of the game, and the
// pointer passes through it, so it never takes a click from a control. Every failure
// shows nothing and writes one log line. A picture is cut to the element's slot. Destroyed or
// retired before the fetch ends, it cancels the fetch.
class RemoteContent final : public rt::DisplayObject {
 public:
  RemoteContent(rt::Runtime& runtime, RemoteDeps deps);
  ~RemoteContent() override;
  std::string_view className() const override { return "RemoteContent"; }
  // Starts showing the image at `url`, dropping what was shown or on its way before.
  void load(std::string url);
  // The slot the content may cover, in units from its top-left: a larger picture is cut to it.
  void setSlot(int width, int height);

 private:
  struct State;
  void arrived(const FetchResult& result);
  void decodedImage(DecodeResult& decoded);
  std::unique_ptr<State> state_;
};

}  // namespace services
