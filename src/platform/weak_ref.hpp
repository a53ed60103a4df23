#pragma once

#include <memory>

namespace rt {

// A pointer to an object that may be destroyed while the pointer is held: what the pointer
// hovers, the element a scope's listener sits on, a tween's target, an element a timer or a
// handler will come back to.
//
// Contract: T gives a life token, `std::weak_ptr<void> lifeToken() const`, that expires when
// the object is destroyed (DisplayObject does). get() is the object while its token lives and
// null from the moment it is destroyed, so a WeakRef never reaches a destroyed object, and it
// never keeps one alive. Copies refer to the same object. For the loop's one thread: an object
// destroyed on another thread between get() and its use is not guarded against.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  explicit WeakRef(T* object) { set(object); }

  T* get() const { return life_.expired() ? nullptr : object_; }
  explicit operator bool() const { return get() != nullptr; }
  // Whether it refers to `object`, and that object is alive.
  bool is(const T* object) const { return object && get() == object; }
  void set(T* object) {
    object_ = object;
    life_ = object ? object->lifeToken() : std::weak_ptr<void>();
  }

 private:
  T* object_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace rt
