#include "services/remote_content.hpp"

#include <utility>

#include "platform/leaves.hpp"
#include "platform/runtime.hpp"
#include "platform/scope.hpp"

namespace services {

struct RemoteContent::State {
  State(RemoteContent& owner, RemoteDeps d) : deps(d), scope(owner) {}
  RemoteDeps deps;
  std::string url;
  bool ended = false;
  // Declared before the scope: the scope's end, which drops the fetch, may run as it dies.
  std::unique_ptr<FetchHandle> fetch;
  rt::Scope scope;
};

RemoteContent::RemoteContent(rt::Runtime& runtime, RemoteDeps deps)
    : DisplayObject(runtime), state_(std::make_unique<State>(*this, deps)) {
  setPointerTransparent(true);
  // Retiring the element ends its scope: the fetch is cancelled and nothing starts again.
  state_->scope.onEnd([s = state_.get()] {
    s->ended = true;
    s->fetch.reset();
  });
}

RemoteContent::~RemoteContent() {
  state_->scope.end();
}

void RemoteContent::load(std::string url) {
  State& s = *state_;
  s.fetch.reset();
  while (numChildren() > 0) runtime().retire(removeChildAt(numChildren() - 1));
  if (s.ended || retired()) return;
  s.url = url;
  std::weak_ptr<void> life = lifeToken();
  s.fetch = s.deps.fetcher.fetch(std::move(url), [this, life](FetchResult result) {
    if (life.expired() || state_->ended) return;
    arrived(result);
  });
}

void RemoteContent::arrived(const FetchResult& result) {
  State& s = *state_;
  if (!result.ok) {
    runtime().log().line("remote content: " + s.url + ": " + result.error);
    return;
  }
  std::string error;
  std::optional<rt::Image> image = s.deps.decoder.decode(result.body, error);
  if (!image) {
    runtime().log().line("remote content: " + s.url + ": " + error);
    return;
  }
  addChild(std::make_unique<rt::BitmapLeaf>(runtime(),
                                            std::make_shared<const rt::Image>(std::move(*image))));
}

}  // namespace services
