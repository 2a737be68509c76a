#include "graphics/typeface.h"

#include "graphics/font_scaler.h"
#include "platform/base/global.h"

namespace vorn::graphics {

// Lets a purge reach every typeface. A typeface may outlive it.
class LiveTypefaces {
 public:
  ~LiveTypefaces() {
    for (Typeface* typeface : typefaces_) typeface->list_ = nullptr;
  }

  void Add(Typeface* typeface) { typefaces_.push_back(typeface); }
  void Remove(Typeface* typeface) { std::erase(typefaces_, typeface); }

  void Purge() {
    for (Typeface* typeface : typefaces_) typeface->sizes_.clear();
  }

 private:
  std::vector<Typeface*> typefaces_;
};

namespace {

constexpr int32_t kLargestTextSize = 512;

struct DefaultTypeface {
  std::unique_ptr<Typeface> typeface = *Typeface::FromMemory(EmbeddedFontData());
};

}  // namespace

Result<std::unique_ptr<Typeface>> Typeface::FromMemory(ByteSpan data) {
  auto scaler = std::make_unique<FontScaler>();
  TRY(scaler->Open(data));
  return std::unique_ptr<Typeface>(new Typeface(std::move(scaler)));
}

Typeface& Typeface::Default() { return *Global<DefaultTypeface>().typeface; }

Typeface::Typeface(std::unique_ptr<FontScaler> scaler)
    : scaler_(std::move(scaler)), list_(&Global<LiveTypefaces>()) {
  list_->Add(this);
}

Typeface::~Typeface() {
  if (list_) list_->Remove(this);
}

bool Typeface::HasGlyph(char32_t character) const { return scaler_->HasGlyph(character); }

GlyphCache& Typeface::GlyphsAt(int32_t text_size) {
  text_size = std::clamp(text_size, 1, kLargestTextSize);
  for (const auto& glyphs : sizes_) {
    if (glyphs->text_size() == text_size) return *glyphs;
  }
  return *sizes_.emplace_back(std::make_unique<GlyphCache>(*scaler_, text_size));
}

GlyphCache& GlyphsOf(const Paint& paint) {
  return (paint.typeface ? *paint.typeface : Typeface::Default()).GlyphsAt(paint.text_size);
}

void PurgeGlyphCache() { Global<LiveTypefaces>().Purge(); }

}  // namespace vorn::graphics
