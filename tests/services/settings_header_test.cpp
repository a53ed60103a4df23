#include <gtest/gtest.h>

#include "game_settings.hpp"

namespace {

// The generated header escapes every '?' of a URL; the constant must still read as written.
TEST(GameSettings, StorePagesKeepTheirQuery) {
  EXPECT_NE(settings::publisherPageUrl.find("/store/apps/developer?id="), std::string_view::npos)
      << settings::publisherPageUrl;
  EXPECT_NE(settings::appStorePageUrl.find("/store/apps/details?id="), std::string_view::npos)
      << settings::appStorePageUrl;
  EXPECT_EQ(settings::publisherPageUrl.find('\\'), std::string_view::npos);
}

}  // namespace
