/*
 * A display element that shows a picture from a URL. load() starts a fetch, whose result goes
 * through arrived() to the decoder and on to decodedImage(), which crops the picture to the slot
 * and adds it as a child. The handles of the work under way live in State, and the end of its
 * scope drops them and bars further loads. Failures are logged and leave the element empty.
 */
#include "services/remote_content.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/leaves.hpp"
#include "platform/runtime.hpp"
#include "platform/scope.hpp"
#include "platform/weak_ref.hpp"

namespace services {

namespace {

// The top-left `width` x `height` of an image.
rt::Image cropped(const rt::Image& image, int width, int height) {
  rt::Image out;
  out.width = std::min(image.width, width);
  out.height = std::min(image.height, height);
  // Rows are four bytes a pixel, and the source stride differs from the copy's when the width is
  // cut: 300x100 cropped to 200x150 gives 200x100, copying 800 bytes from every 1200.
  size_t row = static_cast<size_t>(out.width) * 4, from = static_cast<size_t>(image.width) * 4;
  out.rgba.resize(row * static_cast<size_t>(out.height));
  for (size_t y = 0; y < static_cast<size_t>(out.height); ++y)
    std::copy_n(image.rgba.begin() + static_cast<ptrdiff_t>(y * from), row,
                out.rgba.begin() + static_cast<ptrdiff_t>(y * row));
  return out;
}

}  // namespace

struct RemoteContent::State {
  State(RemoteContent& owner, RemoteDeps d) : deps(d), scope(owner) {}
  RemoteDeps deps;
  std::string url;
  // Until setSlot() is called the slot is unbounded and nothing is cropped.
  int slotW = std::numeric_limits<int>::max(), slotH = std::numeric_limits<int>::max();
  bool ended = false;
  // Declared before the scope: the scope's end, which drops the fetch and the decode, may
  // run as it dies.
  std::unique_ptr<FetchHandle> fetch;
  std::unique_ptr<FetchHandle> decode;
  rt::Scope scope;
};

RemoteContent::RemoteContent(rt::Runtime& runtime, RemoteDeps deps)
    : DisplayObject(runtime), state_(std::make_unique<State>(*this, deps)) {
  setPointerTransparent(true);
  // Retiring the element ends its scope: the fetch is cancelled and nothing starts again.
  state_->scope.onEnd([s = state_.get()] {
    s->ended = true;
    s->fetch.reset();
    s->decode.reset();
  });
}

// Ends the scope while the rest of State is still whole, since the callback given to onEnd uses it
// through a raw pointer.
RemoteContent::~RemoteContent() {
  state_->scope.end();
}

// Applies to pictures decoded from now on; one already shown keeps its size. A negative side
// counts as 0, and a slot with a zero side shows nothing.
void RemoteContent::setSlot(int width, int height) {
  state_->slotW = std::max(0, width);
  state_->slotH = std::max(0, height);
}

// The old fetch, decode and picture go first, even when the element has ended and no new fetch
// will start.
void RemoteContent::load(std::string url) {
  State& s = *state_;
  s.fetch.reset();
  s.decode.reset();
  while (numChildren() > 0) runtime().retire(removeChildAt(numChildren() - 1));
  if (s.ended || retired()) return;
  // Copied before the move below, because the log lines for a failed fetch or decode name it.
  s.url = url;
  s.fetch = s.deps.fetcher.fetch(
      std::move(url), [this, self = rt::WeakRef<rt::DisplayObject>(this)](FetchResult result) {
        // The weak reference is tested first, as state_ may be reached only while the element
        // exists.
        if (!self || state_->ended) return;
        arrived(result);
      });
}

void RemoteContent::arrived(const FetchResult& result) {
  State& s = *state_;
  if (!result.ok) {
    runtime().log().line("remote content: " + s.url + ": " + result.error);
    return;
  }
  // The decoder may call back before decodeThen returns, so whether the element has ended is
  // checked again before the handle is stored.
  auto handle = s.deps.decoder.decodeThen(
      result.body, [this, self = rt::WeakRef<rt::DisplayObject>(this)](DecodeResult decoded) {
        if (!self || state_->ended) return;
        decodedImage(decoded);
      });
  // A decoder that answered at once has already shown the picture.
  if (!s.ended) s.decode = std::move(handle);
}

void RemoteContent::decodedImage(DecodeResult& decoded) {
  State& s = *state_;
  if (!decoded.image) {
    runtime().log().line("remote content: " + s.url + ": " + decoded.error);
    return;
  }
  rt::Image& image = *decoded.image;
  if (image.width > s.slotW || image.height > s.slotH) image = cropped(image, s.slotW, s.slotH);
  // Reached with a zero side when the slot has one, as cropping then leaves no pixels.
  if (image.width == 0 || image.height == 0) return;
  addChild(std::make_unique<rt::BitmapLeaf>(runtime(),
                                            std::make_shared<const rt::Image>(std::move(image))));
}

// The default decodes on the spot: done has run by the time this returns, and the null handle
// means there is nothing left to cancel.
std::unique_ptr<FetchHandle> ImageDecoder::decodeThen(std::string bytes,
                                                      std::function<void(DecodeResult)> done) {
  DecodeResult result;
  result.image = decode(bytes, result.error);
  done(std::move(result));
  return nullptr;
}

}  // namespace services
