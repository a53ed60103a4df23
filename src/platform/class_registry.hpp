#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class DisplayObject;
class Runtime;
struct Symbol;

// Links game classes to the art: a symbol whose class name is registered is built by the
// game's class; any other symbol becomes a plain clip, shape or text.
class ClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<DisplayObject>(Runtime&, const Symbol&)>;

  void add(std::string className, Factory factory) {
    factories_[std::move(className)] = std::move(factory);
  }
  template <class T>
  void add(std::string className) {
    add(std::move(className),
        [](Runtime& rt, const Symbol& symbol) { return std::make_unique<T>(rt, symbol); });
  }
  const Factory* find(std::string_view className) const {
    auto it = factories_.find(className);
    return it == factories_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace rt
