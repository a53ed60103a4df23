/*
 * Feeds the SDL image decoder good, damaged and outsized PNG and JPEG bytes and checks the pixels
 * or the reason that comes back. Several bad inputs are made by editing a good fixture, so that
 * they differ from a readable file in one respect. JPEG scans are counted from the markers, first
 * on their own and then through the decoder's limit, because a small progressive file can still
 * demand a pass over the picture for every scan.
 */
#include <gtest/gtest.h>

#include "services/image_header.hpp"
#include "services/sdl/sdl_image_decoder.hpp"
#include "test_files.hpp"

namespace {

using testing_support::serviceFixture;

// good.png with the width and height its header declares replaced.
std::string pngClaiming(uint32_t width, uint32_t height) {
  std::string png = serviceFixture("good.png");
  // The 8-byte signature and the first chunk's 4-byte length and 4-byte type put the width at 16
  // and the height at 20, high byte first: 5000 is written as 00 00 13 88. The chunk's checksum is
  // left as it was, so "too large" has to be found before a checksum error is.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  return png;
}

// good.jpg with the size in its frame header replaced.
std::string jpegClaiming(uint16_t width, uint16_t height) {
  std::string jpg = serviceFixture("good.jpg");
  // The marker of a baseline frame is followed by two length bytes and one for the sample
  // precision, so the height is at 5 and the width at 7, high byte first: 65000 is written as FD
  // E8.
  size_t sof = jpg.find("\xff\xc0");
  jpg[sof + 5] = static_cast<char>(height >> 8);
  jpg[sof + 6] = static_cast<char>(height);
  jpg[sof + 7] = static_cast<char>(width >> 8);
  jpg[sof + 8] = static_cast<char>(width);
  return jpg;
}

// good.jpg with its one scan repeated to make `scans` of them.
std::string jpegOfScans(int scans) {
  std::string jpg = serviceFixture("good.jpg");
  // The part from the start-of-scan marker up to the end-of-image marker is one scan with its
  // header. The end is searched from the back to find the closing marker.
  size_t sos = jpg.find("\xff\xda"), eoi = jpg.rfind("\xff\xd9");
  std::string scan = jpg.substr(sos, eoi - sos), out = jpg.substr(0, sos);
  for (int i = 0; i < scans; ++i) out += scan;
  return out + "\xff\xd9";
}

TEST(JpegScans, AreCountedFromTheMarkers) {
  EXPECT_EQ(services::jpegScanCount(serviceFixture("good.jpg")), 1);
  // Written by jpegtran: its usual progressive scans, and a script of 97.
  EXPECT_EQ(services::jpegScanCount(serviceFixture("progressive.jpg")), 10);
  EXPECT_EQ(services::jpegScanCount(serviceFixture("many-scans.jpg")), 97);
  EXPECT_EQ(services::jpegScanCount(jpegOfScans(3)), 3);
  // The counter does not stop at the decoder's limit, which lets the refusal further down name the
  // full number.
  EXPECT_EQ(services::jpegScanCount(jpegOfScans(2000)), 2000);
  EXPECT_EQ(services::jpegScanCount(serviceFixture("good.png")), 0);
}

// A JPEG's scans behind what the decoder passes over on its way: it counts them all.
struct Disguise {
  const char* name;
  // Takes the file by value, so each disguise edits a copy of its own.
  std::string (*apply)(std::string jpeg);
  friend void PrintTo(const Disguise& d, std::ostream* os) { *os << d.name; }
};

// Between the first scan and the second.
std::string afterFirstScan(std::string jpeg, const std::string& bytes) {
  // The inner search finds the first scan's marker, and the outer one starts two bytes past it, so
  // the bytes go in just before the second marker.
  return jpeg.insert(jpeg.find("\xff\xda", jpeg.find("\xff\xda") + 2), bytes);
}

// At the start of the first scan's data.
std::string inFirstScan(std::string jpeg, const std::string& bytes) {
  size_t sos = jpeg.find("\xff\xda");
  // The length is stored high byte first and counts its own two bytes but not the marker: a length
  // of 12 puts the scan's data at sos + 14. The casts keep bytes above 127 from turning negative
  // where char is signed.
  size_t length = static_cast<uint8_t>(jpeg[sos + 2]) << 8 | static_cast<uint8_t>(jpeg[sos + 3]);
  return jpeg.insert(sos + 2 + length, bytes);
}

class JpegScansDisguised : public ::testing::TestWithParam<Disguise> {};

TEST_P(JpegScansDisguised, AreCountedAsTheDecoderReadsThem) {
  const Disguise& d = GetParam();
  std::string progressive = d.apply(serviceFixture("progressive.jpg"));
  // The same count as for the untouched fixture: the inserted bytes neither hide a scan nor add
  // one.
  EXPECT_EQ(services::jpegScanCount(progressive), 10);
  services::SdlImageDecoder decoder;
  std::string error;
#ifdef __EMSCRIPTEN__
  // The browser build decodes with SDL_image's own JPEG decoder (stb), which refuses these
  // stray bytes outright instead of passing over them: a refusal, never more scans.
  auto image = decoder.decode(progressive, error);
  EXPECT_TRUE(image || error.find("Corrupt JPEG") != std::string::npos) << error;
#else
  EXPECT_TRUE(decoder.decode(progressive, error)) << "the decoder reads it all: " << error;
#endif
  std::string many = d.apply(serviceFixture("many-scans.jpg"));
  EXPECT_FALSE(decoder.decode(many, error));
  EXPECT_NE(error.find("97 scans"), std::string::npos) << error;
}

// The comment segment declares a length of 4, which covers the two length bytes and "hi", so "!"
// is left over between segments. The sizes passed to std::string keep the zero bytes, at which a
// bare literal would end.
INSTANTIATE_TEST_SUITE_P(
    Cases, JpegScansDisguised,
    ::testing::Values(
        Disguise{
            "StrayByteAfterAComment",
            [](std::string j) { return afterFirstScan(j, std::string("\xff\xfe\x00\x04hi!", 7)); }},
        Disguise{"StuffedZeroBetweenSegments",
                 [](std::string j) { return afterFirstScan(j, std::string("\xff\x00", 2)); }},
        Disguise{"FillBytesBeforeAStuffedZeroInAScan",
                 [](std::string j) { return inFirstScan(j, std::string("\xff\xff\x00", 3)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SdlImageDecoder, DecodesPngToStraightRgba) {
  services::SdlImageDecoder decoder;
  std::string error;
  auto image = decoder.decode(serviceFixture("good.png"), error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  ASSERT_EQ(image->rgba.size(), 3u * 2 * 4);
  // Rows are packed without padding, so pixel (2, 1) starts at byte (1 * 3 + 2) * 4 = 20 of the
  // 24.
  auto pixel = [&](int x, int y) {
    const uint8_t* p = &image->rgba[static_cast<size_t>((y * 3 + x) * 4)];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(pixel(0, 0), (std::vector<int>{255, 0, 0, 255}));
  std::vector<int> blue = pixel(2, 1);
  EXPECT_EQ(blue[0], 0);
  // Full blue beside an alpha of about 128 shows straight colour; premultiplied, it would be about
  // 128 as well.
  EXPECT_EQ(blue[2], 255);
  EXPECT_NEAR(blue[3], 128, 1);
}

TEST(SdlImageDecoder, DecodesAProgressiveJpeg) {
  services::SdlImageDecoder decoder;
  std::string error;
  auto image = decoder.decode(serviceFixture("progressive.jpg"), error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 64);
  EXPECT_EQ(image->height, 64);
}

TEST(SdlImageDecoder, DecodesJpeg) {
  services::SdlImageDecoder decoder;
  std::string error;
  auto image = decoder.decode(serviceFixture("good.jpg"), error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 5);
  EXPECT_EQ(image->height, 3);
  // JPEG carries no alpha, so the pixel must come out opaque. The compression is lossy, which is
  // why the green value below is only bounded.
  EXPECT_EQ(image->rgba[3], 255);
  EXPECT_GT(image->rgba[1], 200);
}

struct Refused {
  const char* name;
  std::string bytes;
  // A part of the error, which may stand anywhere in it.
  std::string expected;
};

void PrintTo(const Refused& c, std::ostream* os) {
  *os << c.name;
}

class SdlImageDecoderRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(SdlImageDecoderRefuses, WithAReason) {
  services::SdlImageDecoder decoder;
  std::string error;
  EXPECT_FALSE(decoder.decode(GetParam().bytes, error));
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// 5000 by 10 is just 50,000 pixels, so it takes a limit on the side to refuse it, while 3000 by
// 3000 has shorter sides but 9 million pixels. The truncated files keep their signature and
// therefore count as corrupt, not as something other than an image.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlImageDecoderRefuses,
    ::testing::Values(
        Refused{"Empty", "", "not an image"}, Refused{"Text", "<html></html>", "not an image"},
        // SDL_image reads GIF too; the content may only be PNG or JPEG.
        Refused{"Gif", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 13), "not an image"},
        Refused{"TruncatedPng", serviceFixture("good.png").substr(0, 40), "corrupt image"},
        Refused{"PngSignatureOnly", serviceFixture("good.png").substr(0, 8), "corrupt image"},
        Refused{"TruncatedJpeg", serviceFixture("good.jpg").substr(0, 120), "corrupt image"},
        Refused{"PngClaimingHugeSize", pngClaiming(60000, 60000), "too large"},
        Refused{"PngTooWide", pngClaiming(5000, 10), "too large"},
        Refused{"PngOverThePixelBudget", pngClaiming(3000, 3000), "too large"},
        Refused{"JpegClaimingHugeSize", jpegClaiming(65000, 65000), "too large"},
        Refused{"JpegOfThousandsOfScans", jpegOfScans(2000), "2000 scans"},
        Refused{"ProgressiveJpegOfTooManyScans", serviceFixture("many-scans.jpg"), "97 scans"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
