#include <cmath>
#include <cstdio>

#include <unistd.h>

#include "tests/firmware/firmware_test.h"
#include "tests/toolkit/images/picture_files.h"
#include "toolkit/images/decoder_factory.h"
#include "toolkit/images/jpeg_decoder.h"

namespace vorn::toolkit {
namespace {

using graphics::BltImage;
using graphics::BmpHeader;
using graphics::DecodeBmpToBlt;
using test::BmpFile;
using test::JpegFile;
using Colors = std::vector<uint32_t>;

using Decoders = test::FirmwareTest;

Colors ColorsOf(const Result<BltImage>& image) {
  Colors colors;
  if (!image) return colors;
  for (const auto pixel : image->pixels()) colors.push_back(std::bit_cast<uint32_t>(pixel));
  return colors;
}

TEST_F(Decoders, BmpOfEveryDepthComesOutTopRowFirst) {
  constexpr uint32_t a = 0x010203, b = 0x040506, c = 0x070809;
  const Colors table = {0xFF000000 | a, b, c};
  EXPECT_EQ(ColorsOf(DecodeBmpToBlt(BmpFile(10, 1, 1, {0b1000'0001, 0b0111'1111, 0, 0}, table))),
            (Colors{b, a, a, a, a, a, a, b, a, b}));
  const Colors expected = {a, b, c, c, a, a};
  const Bytes files[] = {
      BmpFile(3, 2, 4, {0x20, 0x0F, 9, 9, 0x01, 0x2F, 9, 9}, table),
      BmpFile(3, 2, 8, {2, 0, 0, 9, 0, 1, 2, 9}, table),
      BmpFile(3, 2, 24, {9, 8, 7, 3, 2, 1, 3, 2, 1, 0, 0, 0, 3, 2, 1, 6, 5, 4, 9, 8, 7}),
      BmpFile(3, 2, 32, ToBytes(AsBytes(Colors{c, table[0], a, a, b, c}))),
  };
  for (const Bytes& file : files) EXPECT_EQ(ColorsOf(DecodeBmpToBlt(file)), expected);
  EXPECT_OK(DecodeBmpToBlt(BmpFile(5, 0, 24, {})));
}

TEST_F(Decoders, BadBmpIsRefusedBeforeAnythingIsReadPastItsEnd) {
  const auto changed = [](size_t offset, uint8_t byte) {
    Bytes file = BmpFile(1, 1, 24, Bytes(4));
    file[offset] = byte;
    return file;
  };
  const Bytes files[] = {
      {},
      changed(offsetof(BmpHeader, signature), 'b'),
      changed(offsetof(BmpHeader, compression), 1),
      changed(offsetof(BmpHeader, pixel_offset), 200),
      BmpFile(1, 1, 16, Bytes(4)),
      BmpFile(1, 0xFFFFFFFF, 24, Bytes(4)),
      BmpFile(0x8000, 0x8000, 1, Bytes(4), {0, 0}),
      BmpFile(2, 2, 24, Bytes(13)),
      BmpFile(1, 1, 8, {2, 0, 0, 0}, {0, 0}),
  };
  for (const Bytes& file : files) {
    EXPECT_EQ(DecodeBmpToBlt(file).status(), EFI_UNSUPPORTED) << &file - files;
  }
}

// What the command prints when it is given that input.
Bytes Filtered(const std::string& command, ByteSpan input) {
  std::string path = testing::TempDir() + "picture_XXXXXX";
  const int file = mkstemp(path.data());
  EXPECT_EQ(write(file, input.data(), input.size()), std::ssize(input));
  close(file);
  FILE* pipe = popen((command + " < " + path).c_str(), "r");
  Bytes output;
  for (int byte = fgetc(pipe); byte != EOF; byte = fgetc(pipe)) output.push_back(uint8_t(byte));
  EXPECT_EQ(pclose(pipe), 0) << command;
  unlink(path.c_str());
  return output;
}

// Gradients, waves and hard edges.
Bytes MakeJpeg(uint32_t width, uint32_t height, const std::string& options) {
  Bytes rows;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      rows.insert(rows.end(), {uint8_t(x * 255 / width), uint8_t((x / 5 + y / 7) % 2 * 200),
                               uint8_t(128 + 127 * std::sin(x * y / 40.0))});
    }
    rows.resize(AlignUp(rows.size(), 4));
  }
  return Filtered("cjpeg " + options, BmpFile(width, height, 24, rows));
}

TEST_F(Decoders, JpegAgreesWithAnIndependentDecoder) {
  const struct {
    uint32_t width, height;
    std::string options;
  } cases[] = {
      {64, 48, "-sample 1x1 -quality 95"},
      {17, 9, "-sample 2x2"},
      {1, 1, "-sample 2x2"},
      {203, 131, "-sample 2x2 -optimize -quality 100"},
      {99, 70, "-sample 1x1 -quality 80 -restart 1"},
      {90, 70, "-sample 2x2 -restart 2B"},
  };
  for (const auto& [width, height, options] : cases) {
    SCOPED_TRACE(options);
    const Bytes file = MakeJpeg(width, height, options);
    const auto ours = DecodeJpegToBlt(file);
    const auto theirs = DecodeBmpToBlt(Filtered("djpeg -bmp -nosmooth", file));
    ASSERT_TRUE(ours && theirs);
    ASSERT_EQ(ours->width(), width);
    ASSERT_EQ(ours->height(), height);

    const ByteSpan a = AsBytes(ours->pixels());
    const ByteSpan b = AsBytes(theirs->pixels());
    int worst = 0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      worst = std::max(worst, std::abs(a[i] - b[i]));
      sum += std::abs(a[i] - b[i]);
    }
    // Our transform works in 16 bits and truncates.
    EXPECT_LE(worst, 24);
    EXPECT_LE(sum / (3.0 * width * height), 2.2);
  }
}

TEST_F(Decoders, TheTwoJpegRulesDrawTheirOwnLines) {
  const auto edited = [](auto edit) {
    JpegFile file(17, 9);
    edit(file);
    return file.Build();
  };
  Bytes with_fill_byte = JpegFile(8, 8).Build();
  with_fill_byte.insert(with_fill_byte.begin() + 2, 0xFF);
  const struct {
    const char* what;
    Bytes file;
    bool as_logo, as_jfif;
  } cases[] = {
      {"tables in one segment", JpegFile(17, 9, 0x22).Build(), true, true},
      {"restart interval", MakeJpeg(32, 32, "-restart 1"), true, false},
      {"no JFIF", edited([](auto& f) { f.Segment(f.kJfif).marker = 0xE1; }), true, false},
      {"thumbnail", edited([](auto& f) { f.Insert({0xE1, JpegFile(1, 1).Build()}); }), true, true},
      {"unknown marker", edited([](auto& f) { f.Insert({0x02, {}}); }), false, true},
      {"fill byte", with_fill_byte, false, true},
      {"progressive", MakeJpeg(32, 32, "-progressive"), false, false},
      {"grey", MakeJpeg(32, 32, "-grayscale"), false, false},
      {"4:2:2", MakeJpeg(32, 32, "-sample 2x1"), false, false},
      {"table missing", edited([](auto& f) { f.Segment(f.kQuantization).body.resize(65); }), false,
       false},
      {"too many codes", edited([](auto& f) { f.Segment(f.kHuffman).body[16] = 255; }), false,
       false},
      {"run past 63", edited([](auto& f) { f.data[0] = 0b0000'0010, f.data[1] = 0b0100'1001; }),
       false, false},
      {"no such code", edited([](auto& f) { f.data[0] = 0xF0; }), false, false},
      {"data cut short", edited([](auto& f) { f.data.resize(10); }), false, false},
      {"huge claim", JpegFile(30000, 30000).Build(), false, false},
  };
  for (const auto& [what, file, as_logo, as_jfif] : cases) {
    const auto status = [](bool accepted) { return accepted ? EFI_SUCCESS : EFI_UNSUPPORTED; };
    EXPECT_EQ(DecodeJpegToBlt(file, JpegRules::kLogo).status(), status(as_logo)) << what;
    EXPECT_EQ(DecodeJpegToBlt(file, JpegRules::kJfif).status(), status(as_jfif)) << what;
  }
}

TEST_F(Decoders, TheFactoryGoesByTheSignature) {
  using enum graphics::ImageFormat;
  const struct {
    Bytes file;
    graphics::ImageFormat format;
    std::optional<graphics::Color> color;
  } cases[] = {
      {JpegFile(17, 9).Build(), kJpeg, 0xFF808080},
      {BmpFile(17, 9, 1, Bytes(36), {0x123456}), kBmp, 0xFF123456},
      {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, kPng, std::nullopt},
      {{'G', 'I', 'F', '8'}, kBmp, std::nullopt},
  };
  for (const auto& [file, format, color] : cases) {
    graphics::MemoryStream stream(file);
    const auto decoder = CreateImageDecoder(stream);
    EXPECT_EQ(decoder->Format(), format);
    const auto bitmap = decoder->Decode(stream);
    ASSERT_EQ(static_cast<bool>(bitmap), color.has_value());
    if (!bitmap) continue;
    EXPECT_EQ(bitmap->bounds(), graphics::IntRect::FromSize(0, 0, 17, 9));
    EXPECT_EQ(bitmap->At(16, 8), color);
  }
}

}  // namespace
}  // namespace vorn::toolkit
