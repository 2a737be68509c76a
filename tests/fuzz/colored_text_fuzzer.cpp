// Links: toolkit graphics_support
// Any text, colour escapes and broken surrogates included, laid out and drawn in any box.
#include "graphics/typeface.h"
#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"
#include "platform/base/text.h"
#include "tests/fuzz/fuzzer.h"
#include "tests/graphics/support/pictures.h"
#include "toolkit/text/text_layout.h"

namespace vorn::test {
namespace {

// Lays out and draws fuzzed text. The input starts with a Shape, which picks the box width, text
// size, wrapping, placement and blur, and the rest is taken as UTF-16 units. FuzzSeeds writes the
// bytes of the same struct, so a change to it changes the meaning of every stored input.
struct Shape {
  int8_t width;
  int8_t text_size;
  uint8_t wrap_mode : 2;
  uint8_t at_bottom : 1;
  uint8_t blur_radius : 2;
};

}  // namespace

std::vector<Bytes> FuzzSeeds() {
  std::vector<Bytes> seeds;
  uint8_t wrap_mode = 0;
  for (const std::u16string_view text :
       {u"plain \x1b[1;31;40mred\x1b[1;37;40m\x1b[0m grey",
        u"\\x1b[1;99;40mtwo\r\nlines\t\\x1b[1;3", u"\xD83D\xDE00 Привет \xD83D",
        u"averyveryverylongword and   blanks \n\n"}) {
    // The four texts get wrap modes 0 to 3, which are all the values that the two bits can hold.
    const Shape shape{.width = 60, .text_size = 12, .wrap_mode = wrap_mode++};
    seeds.push_back(ByteWriter().Write(shape).Write(text).Take());
  }
  return seeds;
}

void FuzzOne(ByteSpan input) {
  ByteReader in(input);
  const auto shape = in.Read<Shape>();
  if (!shape) return;
  // The count is rounded down, so the read cannot run short and the result needs no check. Seven
  // bytes left give three units, and the odd byte is dropped.
  const auto units = *in.ReadArray<char16_t>(in.remaining() / sizeof(char16_t));
  const std::u16string_view source(units.data(), units.size());

  using enum toolkit::VerticalPlacement;
  // Both bytes are signed, so sizes and widths of zero or less occur too. A text size of 12
  // becomes 6, and a width of 60 puts the right edge at 57, inside the 64 pixels of the screen,
  // while 127 goes past it.
  toolkit::TextLayout layout{
      .paint = {.blur = {shape->blur_radius}, .text_size = shape->text_size / 2},
      .box = graphics::Rect::FromSize<int>(-3, 5, shape->width, 40),
      .wrap_mode = static_cast<toolkit::WrapMode>(shape->wrap_mode),
      .vertical_placement = shape->at_bottom ? kBottom : kTop};
  layout.SetLayoutText(source);
  VORN_ASSERT(layout.text.plain == StripColorEscapes(source));

  graphics::Bitmap screen = FilledBitmap(64, 48);
  graphics::Canvas canvas(screen);
  layout.DrawTextLines(canvas);
  // Glyphs cached for this text would otherwise still be there for the next input.
  graphics::PurgeGlyphCache();
}

}  // namespace vorn::test
