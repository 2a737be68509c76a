/*
 * Checks the BMP and JPEG decoders and the factory that chooses between decoders, with files built
 * in memory or written by convert and cjpeg. Expected colours are either literal or come from an
 * independent reader: ReadByTool has convert turn a BMP into PPM, and djpeg decodes the JPEG
 * files. These commands run through Filtered, so the tests need them in the shell's path. ColorsOf
 * flattens a decoding result into a list, so that whole pictures can be compared at once.
 */
#include <bit>
#include <cmath>
#include <cstdio>
#include <sstream>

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
using test::AppendTo;
using test::BmpFile;
using test::JpegFile;
using test::ResizedInfoHeader;
using Colors = std::vector<uint32_t>;

using Decoders = test::FirmwareTest;

// A refused image gives an empty list, as does an accepted one without pixels. All 32 bits are
// compared, so a pixel's top byte must be zero to equal a colour written as 0xRRGGBB.
Colors ColorsOf(const Result<BltImage>& image) {
  Colors colors;
  if (!image) return colors;
  for (const auto pixel : image->pixels()) colors.push_back(std::bit_cast<uint32_t>(pixel));
  return colors;
}

// What the command prints when it is given that input.
Bytes Filtered(const std::string& command, ByteSpan input) {
  // popen carries the command's output here, so its input has to come from a file. mkstemp
  // replaces the X characters in place, and path then holds the real name.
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

TEST_F(Decoders, BmpOfEveryDepthComesOutTopRowFirst) {
  constexpr uint32_t a = 0x010203, b = 0x040506, c = 0x070809;
  // The first entry has its top byte set but a has not: the decoder must drop that byte.
  const Colors table = {0xFF000000 | a, b, c};
  EXPECT_EQ(ColorsOf(DecodeBmpToBlt(BmpFile(10, 1, 1, {0b1000'0001, 0b0111'1111, 0, 0}, table))),
            (Colors{b, a, a, a, a, a, a, b, a, b}));
  const Colors expected = {a, b, c, c, a, a};
  // Rows are stored bottom first and padded to four bytes; the 9s and the low F nibbles are
  // padding. In the 4-bit file 0x20, 0x0F holds indexes 2, 0, 0, the lower row c, a, a. The 24-bit
  // file lacks the padding of its last row and must still decode.
  const Bytes files[] = {
      BmpFile(3, 2, 4, {0x20, 0x0F, 9, 9, 0x01, 0x2F, 9, 9}, table),
      BmpFile(3, 2, 8, {2, 0, 0, 9, 0, 1, 2, 9}, table),
      BmpFile(3, 2, 24, {9, 8, 7, 3, 2, 1, 3, 2, 1, 0, 0, 0, 3, 2, 1, 6, 5, 4, 9, 8, 7}),
      BmpFile(3, 2, 32, ToBytes(AsBytes(Colors{c, table[0], a, a, b, c}))),
  };
  for (const Bytes& file : files) EXPECT_EQ(ColorsOf(DecodeBmpToBlt(file)), expected);
  EXPECT_OK(DecodeBmpToBlt(BmpFile(5, 0, 24, {})));
}

constexpr uint32_t kBitFields = 3;

// 0xRRGGBB, the top row first.
struct Picture {
  uint32_t width, height;
  Colors colors;
};

Bytes Ppm(const Picture& picture) {
  const std::string header =
      "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  Bytes file = ToBytes(AsBytes(std::string_view(header)));
  for (const uint32_t color : picture.colors) {
    AppendTo(file, Bytes{uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color)});
  }
  return file;
}

// What the tool that writes the BMP files makes of an image file.
Picture ReadByTool(ByteSpan file) {
  const Bytes ppm = Filtered("convert - -depth 8 ppm:-", file);
  std::istringstream text(std::string(ppm.begin(), ppm.end()));
  std::string magic;
  Picture picture{};
  unsigned maximum = 0;
  text >> magic >> picture.width >> picture.height >> maximum;
  // Reading the maximum stops at the newline after it, and the pixels start one byte later. For 37
  // x 9 the header has 12 bytes: tellg gives 11, and 999 bytes of pixels follow from 12.
  const size_t pixels_at = static_cast<size_t>(text.tellg()) + 1;
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(ppm.size(), pixels_at + 3 * size_t{picture.width} * picture.height);
  for (size_t at = pixels_at; at + 3 <= ppm.size(); at += 3) {
    picture.colors.push_back(ppm[at] << 16 | ppm[at + 1] << 8 | ppm[at + 2]);
  }
  return picture;
}

// Two, sixteen and 256 colours, and a gradient of many.
struct Pictures {
  Picture two, sixteen, all_indexes, many;
};

const Pictures& SamplePictures() {
  static const Pictures pictures = [] {
    constexpr uint32_t kWidth = 37, kHeight = 9;  // Odd, so that rows need padding.
    Pictures made = {};
    for (Picture* picture : {&made.two, &made.sixteen, &made.all_indexes, &made.many}) {
      *picture = {kWidth, kHeight, {}};
    }
    // A row of 37 pixels takes 5 bytes at 1 bit, 19 at 4, 37 at 8, 74 at 16 and 111 at 24, none a
    // multiple of four. The 333 pixels are enough to use all 256 indexes.
    for (uint32_t y = 0; y < kHeight; ++y) {
      for (uint32_t x = 0; x < kWidth; ++x) {
        const uint32_t i = y * kWidth + x;
        made.two.colors.push_back((x + y) % 2 != 0 ? 0x3366CC : 0xF0E0D0);
        made.sixteen.colors.push_back(i % 16 * 0x0F0B07);
        // The product is masked after the multiplication, as it passes 24 bits for 254 and 255.
        // The factor is odd, so the 256 colours stay distinct.
        made.all_indexes.colors.push_back(i % 256 * 0x010305 & 0xFFFFFF);
        made.many.colors.push_back((x * 7) << 16 | (y * 28) << 8 | ((x * y * 5) & 0xFF));
      }
    }
    return made;
  }();
  return pictures;
}

// 16 bits of the gradient, with the 40-byte header and the three masks after it.
Bytes BitFieldsFile(uint32_t red, uint32_t green, uint32_t blue) {
  const Picture& picture = SamplePictures().many;
  // Scales 0 to 255 onto the mask's range, rounding to nearest, and shifts the result into place.
  // With 0xF800 the range ends at 31: 128 becomes (128 * 31 + 127) / 255 = 16, stored as 0x8000.
  // An empty mask returns early, because it would mean a shift by 32 bits, which is undefined.
  const auto pack = [](uint32_t value, uint32_t mask) {
    if (mask == 0) return 0U;
    return (value * (mask >> std::countr_zero(mask)) + 127) / 255 << std::countr_zero(mask);
  };
  Bytes rows;
  for (uint32_t y = picture.height; y-- > 0;) {
    for (uint32_t x = 0; x < picture.width; ++x) {
      const uint32_t color = picture.colors[y * picture.width + x];
      const auto pixel =
          static_cast<uint16_t>(pack(color >> 16 & 0xFF, red) | pack(color >> 8 & 0xFF, green) |
                                pack(color & 0xFF, blue));
      AppendTo(rows, AsBytes(pixel));
    }
    // Rounding up the total pads just this row, since the earlier rows already end on a multiple
    // of four: 74 bytes become 76.
    rows.resize(AlignUp(rows.size(), 4));
  }
  Bytes file = BmpFile(picture.width, picture.height, 16, rows, {red, green, blue});
  auto& header = *reinterpret_cast<BmpHeader*>(file.data());
  header.compression = kBitFields;
  header.file_size = static_cast<uint32_t>(file.size());
  return file;
}

// The same pixels in each byte of a 32-bit pixel's other order: red, green, blue, alpha.
Bytes WithMasksTurned(Bytes file) {
  auto& header = *reinterpret_cast<BmpHeader*>(file.data());
  EXPECT_EQ(header.bits_per_pixel, 32);
  EXPECT_EQ(header.compression, kBitFields);
  // Masks and bytes change together, so the picture stays the same: blue in byte 0 trades places
  // with red in byte 2. The masks start after the first 40 info bytes, whether they follow a short
  // header or belong to a longer one.
  const uint32_t masks[] = {0x000000FF, 0x0000FF00, 0x00FF0000};
  std::ranges::copy(AsBytes(masks), file.begin() + sizeof(BmpHeader));
  for (size_t at = header.pixel_offset; at + 4 <= file.size(); at += 4) {
    std::swap(file[at], file[at + 2]);
  }
  return file;
}

TEST_F(Decoders, BmpOfEveryHeaderSizeAgreesWithTheToolThatWroteIt) {
  const Pictures& pictures = SamplePictures();
  struct Case {
    std::string what;
    Bytes file;
    Colors expected;
  };
  std::vector<Case> cases;
  // What the tool writes, and what a header of each other size makes of it.
  const auto add = [&](const std::string& what, const Picture& picture, const std::string& how) {
    for (const std::string format : {"BMP2", "BMP3", "BMP"}) {
      const Bytes file =
          Filtered("convert ppm:- " + how + " -compress none " + format + ":-", Ppm(picture));
      // The expected colours are read back from the written file, not taken from the source
      // picture, so colours changed in writing do not count against the decoder.
      const Picture read = ReadByTool(file);
      const uint32_t size = reinterpret_cast<const BmpHeader*>(file.data())->info_size;
      cases.push_back({what + " " + std::to_string(size), file, read.colors});
      if (size == BmpHeader::kInfoSize) {
        cases.push_back({what + " 64", ResizedInfoHeader(file, size, 64, 64), read.colors});
      }
      if (size == 124) {
        for (const uint32_t smaller : {108, 56, 52}) {
          cases.push_back({what + " " + std::to_string(smaller),
                           ResizedInfoHeader(file, size, smaller, smaller), read.colors});
        }
      }
    }
  };
  add("1 bit", pictures.two, "-type Palette");
  add("4 bits", pictures.sixteen, "-type Palette");
  add("8 bits", pictures.all_indexes, "-type Palette");
  add("24 bits", pictures.many, "-type TrueColor");
  add("32 bits", pictures.many, "-type TrueColorAlpha -define bmp3:alpha=true");

  const Bytes masked_32 = Filtered("convert ppm:- -type TrueColorAlpha BMP:-", Ppm(pictures.many));
  const Colors colors_32 = ReadByTool(masked_32).colors;
  // The header claims 40 bytes but 52 are kept, so the 12 bytes of masks follow it instead of
  // belonging to it.
  cases.push_back(
      {"32 bits, masks after 40", ResizedInfoHeader(masked_32, 124, 40, 52), colors_32});
  cases.push_back({"32 bits, masks turned", WithMasksTurned(masked_32), colors_32});

  for (const auto& [what, file] :
       {std::pair<std::string, Bytes>{"16 bits, 5-6-5", BitFieldsFile(0xF800, 0x07E0, 0x001F)},
        {"16 bits, 5-5-5", BitFieldsFile(0x7C00, 0x03E0, 0x001F)}}) {
    const Colors expected = ReadByTool(file).colors;
    cases.push_back({what + " 40", file, expected});
    // The 40-byte header and the 12 bytes of masks after it are laid out like one 52-byte header,
    // hence the 52 as the starting size.
    for (const uint32_t size : {52, 56, 108, 124}) {
      cases.push_back(
          {what + " " + std::to_string(size), ResizedInfoHeader(file, 52, size, size), expected});
    }
  }
  // Without masks, 16 bits are five of each.
  Bytes unmasked = BitFieldsFile(0x7C00, 0x03E0, 0x001F);
  reinterpret_cast<BmpHeader*>(unmasked.data())->compression = BmpHeader::kUncompressed;
  cases.push_back({"16 bits, no masks", unmasked, ReadByTool(unmasked).colors});

  for (const auto& [what, file, expected] : cases) {
    EXPECT_EQ(ColorsOf(DecodeBmpToBlt(file)), expected) << what;
  }
}

TEST_F(Decoders, BadBmpIsRefusedBeforeAnythingIsReadPastItsEnd) {
  const auto changed = [](size_t offset, uint8_t byte) {
    Bytes file = BmpFile(1, 1, 24, Bytes(4));
    file[offset] = byte;
    return file;
  };
  // The mask 0x0F0F has a gap, and a blue mask of 0 selects nothing. The 2 x 2 file needs 8 bytes
  // for its first row and at least 6 for its last, so 13 are one too few. The 8-bit pixel is index
  // 2 in a table of two colours.
  const Bytes files[] = {
      {},
      changed(offsetof(BmpHeader, signature), 'b'),
      changed(offsetof(BmpHeader, compression), 1),
      changed(offsetof(BmpHeader, pixel_offset), 200),
      BmpFile(1, 1, 2, Bytes(4), {0, 0, 0, 0}),
      changed(offsetof(BmpHeader, info_size), 100),
      changed(offsetof(BmpHeader, compression), kBitFields),
      BitFieldsFile(0x0F0F, 0xF000, 0x00F0),
      BitFieldsFile(0xF800, 0x07E0, 0),
      Filtered("convert ppm:- -type Palette -compress RLE BMP3:-", Ppm(SamplePictures().many)),
      BmpFile(1, 0xFFFFFFFF, 24, Bytes(4)),
      BmpFile(0x8000, 0x8000, 1, Bytes(4), {0, 0}),
      BmpFile(2, 2, 24, Bytes(13)),
      BmpFile(1, 1, 8, {2, 0, 0, 0}, {0, 0}),
  };
  for (const Bytes& file : files) {
    EXPECT_EQ(DecodeBmpToBlt(file).status(), EFI_UNSUPPORTED) << &file - files;
  }
}

// Gradients, waves and hard edges.
Bytes MakeJpeg(uint32_t width, uint32_t height, const std::string& options) {
  // Blue rises from left to right, green alternates between 0 and 200 in tiles of 5 x 7, and red
  // is a sine wave. The rows go in top first, so the BMP is upside down, which is harmless as both
  // decoders get the same JPEG.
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
      {160, 120, "-sample 1x1 -quality 75"},
      {160, 120, "-sample 1x1 -quality 100"},
      {160, 120, "-sample 2x2 -quality 75"},
      {160, 120, "-sample 2x2 -quality 100"},
  };
  for (const auto& [width, height, options] : cases) {
    SCOPED_TRACE(options);
    const Bytes file = MakeJpeg(width, height, options);
    const auto ours = DecodeJpegToBlt(file);
    // Its chroma is not smoothed but repeated over each 2 x 2 group, as ours is.
    const auto theirs = DecodeBmpToBlt(Filtered("djpeg -dct float -nosmooth -bmp", file));
    ASSERT_TRUE(ours && theirs);
    ASSERT_EQ(ours->width(), width);
    ASSERT_EQ(ours->height(), height);

    const ByteSpan a = AsBytes(ours->pixels());
    const ByteSpan b = AsBytes(theirs->pixels());
    int worst = 0;
    double sum = 0;
    std::array<double, sizeof(BltImage::Pixel)> bias{};  // Of each channel.
    for (size_t i = 0; i < a.size(); ++i) {
      worst = std::max(worst, std::abs(a[i] - b[i]));
      sum += std::abs(a[i] - b[i]);
      // Differences keep their sign here: errors of +3 and -3 add 6 to sum but cancel in bias,
      // which shows a lean to one side.
      bias[i % bias.size()] += a[i] - b[i];
    }
    const double pixels = static_cast<double>(width) * height;
    // Our transform works in 16 bits.
    EXPECT_LE(worst, 24);
    EXPECT_LE(sum / (3.0 * pixels), 2.2);
    // Nor does it lean either way: each step rounds. A handful of pixels says little of that.
    constexpr double kPixelsForAMean = 1000;
    // This leaves out the 1 x 1 picture and the 17 x 9 one with its 153 pixels; the smallest one
    // checked has 3072.
    for (size_t channel = 0; channel < 3 && pixels >= kPixelsForAMean; ++channel) {
      EXPECT_NEAR(bias[channel] / pixels, 0, 1) << "channel " << channel << " (blue, green, red)";
    }
  }
}

TEST_F(Decoders, TheTwoJpegRulesDrawTheirOwnLines) {
  const auto edited = [](auto edit) {
    JpegFile file(17, 9);
    edit(file);
    return file.Build();
  };
  Bytes with_fill_bytes = JpegFile(8, 8).Build();
  with_fill_bytes.insert(with_fill_bytes.begin() + 2, {0xFF, 0xFF});
  Bytes with_fill_first = JpegFile(8, 8).Build();
  with_fill_first.insert(with_fill_first.begin(), 0xFF);
  const Bytes restarting = MakeJpeg(32, 32, "-restart 1");
  Bytes with_fill_before_restart = restarting;
  const uint8_t restart[] = {0xFF, 0xD0};
  // Coded data follows a 0xFF of its own with 0x00, so 0xFF, 0xD0 in it can only be a restart
  // marker.
  with_fill_before_restart.insert(std::ranges::search(with_fill_before_restart, restart).begin(),
                                  {0xFF, 0xFF});
  // Neither rule set contains the other: kLogo takes restart intervals and files without JFIF,
  // while kJfif takes an unknown marker and a leading fill byte. The thumbnail is a whole JPEG
  // inside a segment, whose own markers must not be taken for the file's. A quantization body of
  // 65 bytes holds one table, an identifier and 64 values. Byte 16 of the Huffman body counts the
  // 16-bit codes.
  const struct {
    const char* what;
    Bytes file;
    bool as_logo, as_jfif;
  } cases[] = {
      {"tables in one segment", JpegFile(17, 9, 0x22).Build(), true, true},
      {"restart interval", restarting, true, false},
      {"no JFIF", edited([](auto& f) { f.Segment(f.kJfif).marker = 0xE1; }), true, false},
      {"thumbnail", edited([](auto& f) { f.Insert({0xE1, JpegFile(1, 1).Build()}); }), true, true},
      {"unknown marker", edited([](auto& f) { f.Insert({0x02, {}}); }), false, true},
      {"fill bytes", with_fill_bytes, true, true},
      {"fill bytes before a restart", with_fill_before_restart, true, false},
      {"fill byte first", with_fill_first, false, true},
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
  // Fill bytes change nothing that is drawn.
  EXPECT_EQ(ColorsOf(DecodeJpegToBlt(with_fill_before_restart)),
            ColorsOf(DecodeJpegToBlt(restarting)));
  // Two refused files would compare equal, as both give no colours. The table above is what checks
  // that the file with fill bytes is accepted under kLogo.
  EXPECT_EQ(ColorsOf(DecodeJpegToBlt(with_fill_bytes, JpegRules::kLogo)),
            ColorsOf(DecodeJpegToBlt(JpegFile(8, 8).Build(), JpegRules::kLogo)));
}

TEST_F(Decoders, TheFactoryGoesByTheSignature) {
  using enum graphics::ImageFormat;
  // BMP is the fallback: GIF8 gets the BMP decoder, which then refuses the data. The PNG entry is
  // a bare signature, enough to choose a decoder but not to decode. A 1-bit row of 17 pixels takes
  // 3 bytes, padded to 4, so nine rows make 36.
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
    // The factory has just looked at this same stream, so its check of the signature must not use
    // up the bytes that Decode needs.
    const auto bitmap = decoder->Decode(stream);
    ASSERT_EQ(static_cast<bool>(bitmap), color.has_value());
    if (!bitmap) continue;
    EXPECT_EQ(bitmap->bounds(), graphics::IntRect::FromSize(0, 0, 17, 9));
    EXPECT_EQ(bitmap->At(16, 8), color);
  }
}

}  // namespace
}  // namespace vorn::toolkit
