#include "services/curl_library.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// libcurl is opened by name when the first fetch starts: the system's opens with every
// function the fetcher calls; a file that is missing, or a library that is not libcurl, is
// refused with why (the fetcher then fails each fetch with that line, and the game goes on).
TEST(CurlLibrary, OpensLibcurlAndRefusesWhatIsNotThereOrNotIt) {
  struct Case {
    const char* file;
    bool opens;
    const char* why;  // part of the error
  };
  const Case cases[] = {
      {"libcurl.so.4", true, ""},
      {"libno-such-library-here.so.1", false, "cannot open libno-such-library-here.so.1"},
      {"libm.so.6", false, "libm.so.6 lacks curl_global_init"},
  };
  for (const Case& c : cases) {
    services::CurlLibrary library{};
    std::string error;
    EXPECT_EQ(services::CurlLibrary::open(c.file, library, error), c.opens) << c.file;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.file << ": " << error;
    if (c.opens) {
      EXPECT_NE(library.easy_setopt, nullptr);
      EXPECT_NE(library.free, nullptr);
      services::CurlLibrary::close(library);
    }
  }
  // Closed, it opens again.
  services::CurlLibrary library{};
  std::string error;
  ASSERT_TRUE(services::CurlLibrary::open(services::CurlLibrary::kFile, library, error)) << error;
  services::CurlLibrary::close(library);
  EXPECT_EQ(library.handle, nullptr);
  EXPECT_EQ(library.easy_init, nullptr);
  ASSERT_TRUE(services::CurlLibrary::open(services::CurlLibrary::kFile, library, error)) << error;
  EXPECT_NE(library.easy_init, nullptr);
  services::CurlLibrary::close(library);
}

}  // namespace
