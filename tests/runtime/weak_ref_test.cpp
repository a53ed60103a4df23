#include "platform/weak_ref.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

struct Thing {
  std::weak_ptr<void> lifeToken() const { return life; }
  std::shared_ptr<int> life = std::make_shared<int>(0);
};

// The object while it lives, null from its destruction on, for the ref and its copies; an
// object built later at the same address is not taken for it.
TEST(WeakRef, ReachesItsObjectOnlyWhileItLives) {
  std::optional<Thing> slot;
  Thing* raw = &slot.emplace();
  rt::WeakRef<Thing> ref(raw), none;
  rt::WeakRef<Thing> copy = ref;
  EXPECT_EQ(ref.get(), raw);
  EXPECT_TRUE(copy.is(raw));
  EXPECT_FALSE(none);
  EXPECT_FALSE(none.is(nullptr));
  slot.reset();
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(copy.get(), nullptr);
  // A new object in the same place has a token of its own.
  Thing* next = &slot.emplace();
  ASSERT_EQ(next, raw);
  EXPECT_FALSE(ref.is(next));
  ref.set(next);
  EXPECT_TRUE(ref.is(next));
  ref.set(nullptr);
  EXPECT_FALSE(ref);
}

}  // namespace
