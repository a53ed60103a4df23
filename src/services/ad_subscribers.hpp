#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/ad_service.hpp"

namespace services {

// Handlers of advertising events, by event and name, in subscription order. Subscribing a
// name twice for one event keeps the first; unsubscribing is safe at any time, also from a
// handler being run; a handler subscribed while an event is delivered does not get it.
class AdSubscribers {
 public:
  // 0 when the name was already subscribed for the event.
  SubscriptionId add(AdEvent event, std::string_view name, AdService::Handler handler) {
    if (has(event, name)) return 0;
    SubscriptionId id = next_++;
    entries_.push_back(
        std::make_shared<Entry>(Entry{event, std::string(name), std::move(handler), id}));
    return id;
  }

  bool removeId(SubscriptionId id) {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->id == id; });
    if (it == entries_.end()) return false;
    (*it)->active = false;
    entries_.erase(it);
    return true;
  }
  size_t size() const { return entries_.size(); }

  bool remove(AdEvent event, std::string_view name) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e->event == event && e->name == name; });
    if (it == entries_.end()) return false;
    (*it)->active = false;
    entries_.erase(it);
    return true;
  }

  bool has(AdEvent event, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->event == event && e->name == name; });
  }

  size_t count(AdEvent event) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const auto& e) { return e->event == event; }));
  }

  void deliver(const AdEventData& data) const {
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& e : entries_)
      if (e->event == data.event) snapshot.push_back(e);
    for (const auto& e : snapshot) {
      if (!e->active) continue;
      AdService::Handler fn = e->handler;  // the handler may unsubscribe and drop its closure
      if (fn) fn(data);
    }
  }

 private:
  struct Entry {
    AdEvent event;
    std::string name;
    AdService::Handler handler;
    SubscriptionId id = 0;
    bool active = true;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  SubscriptionId next_ = 1;
};

}  // namespace services
