// The colours of the graphical setup, as 0xAARRGGBB: calm, dark and flat, with one accent.
//
// The pointer makes a thing lighter; the keyboard focus brings in the accent. The two never look
// alike, and both can show at once.
#pragma once

#include <cstdint>

namespace vorn::theme {

// Surfaces, from the lowest.
inline constexpr uint32_t kBackdrop = 0xFF0E141B;
inline constexpr uint32_t kPanel = 0xFF17212C;
inline constexpr uint32_t kRaised = 0xFF223041;
inline constexpr uint32_t kWell = 0xFF111922;   // The inside of a field or a chart.
inline constexpr uint32_t kScrim = 0xB8070A0E;  // Laid over the page behind a dialog.

inline constexpr uint32_t kLine = 0xFF2E3F52;
inline constexpr uint32_t kStrongLine = 0xFF3C5068;  // The edge of something that can be used.

inline constexpr uint32_t kText = 0xFFE8EEF4;
inline constexpr uint32_t kSecondaryText = 0xFF93A4B7;
inline constexpr uint32_t kDisabledText = 0xFF5B6B7C;
inline constexpr uint32_t kBrightText = 0xFFFFFFFF;

inline constexpr uint32_t kAccent = 0xFFF08040;
inline constexpr uint32_t kBrightAccent = 0xFFFF9C63;
inline constexpr uint32_t kMutedAccent = 0xFFDB7338;
inline constexpr uint32_t kTextOnAccent = kBackdrop;

// What lies under the pointer, has the focus, or both.
inline constexpr uint32_t kHoverSurface = 0xFF2C3E54;
inline constexpr uint32_t kHoverLine = 0xFF62799A;
inline constexpr uint32_t kFocusSurface = 0xFF3A2F2D;
inline constexpr uint32_t kHoverFocusSurface = 0xFF4A3830;

// The same for a whole row, which may lie on any surface.
inline constexpr uint32_t kHoverWash = 0x1A93A4B7;
inline constexpr uint32_t kFocusWash = 0x2EF08040;
inline constexpr uint32_t kHoverFocusWash = 0x42F08040;

inline constexpr uint32_t kDisabledSurface = 0xFF19232F;
inline constexpr uint32_t kDisabledLine = 0xFF243242;

inline constexpr uint32_t kGood = 0xFF5CC08A;
inline constexpr uint32_t kWarning = 0xFFF2B700;
inline constexpr uint32_t kDanger = 0xFFF0605A;

// Another driver's text console, shown in a window of ours. Its eight backgrounds become dark
// surfaces and its sixteen inks light ones, black ink (which the firmware puts on light grey) the
// plain text: hues and the bright-dim pairs stay apart.
inline constexpr uint32_t kConsoleBackgrounds[] = {
    kBackdrop, 0xFF1E3A5F, 0xFF1F4A33, 0xFF1A4950, 0xFF5A2426, 0xFF4A2A55, 0xFF554015, 0xFF2A3A4D,
};
inline constexpr uint32_t kConsoleInks[] = {
    kText,      0xFF8DB6F0, kGood,      0xFF5FC8D2, kDanger,    0xFFC98BD6, 0xFFD9A24A, 0xFFC3CDD7,
    0xFF7D8C9C, 0xFFA9CBFF, 0xFF8EE0B0, 0xFF97E6EC, 0xFFFF9690, 0xFFE6B3F0, kWarning,   kBrightText,
};

// The toolkit's own look, for a control or row whose style gives it no colour: plain ink, a
// white frame, yellow for the focus and the pointer, and white veils. The styles above replace
// all of it.
inline constexpr uint32_t kPlainText = 0xFF404040;
inline constexpr uint32_t kPlainFrame = kBrightText;
inline constexpr uint32_t kPlainHighlight = kWarning;  // Also a chart's curve and a switch's text.
inline constexpr uint32_t kPlainVeil = 0x33FFFFFF;     // A fill, and a row under the pointer.
inline constexpr uint32_t kPlainGreyedVeil = 0x0CFFFFFF;
inline constexpr uint32_t kPlainFocusVeil = 0x55FFFFFF;  // A row with the focus.
// A painted frame: a white veil edged in the plain ink.
inline constexpr uint32_t kPlainFrameFill = 0x80FFFFFF;
inline constexpr uint32_t kPlainFrameBorder = kPlainText;
inline constexpr uint32_t kPlainMajorTick = 0xFFD06515;     // A dial's numbered ticks.
inline constexpr uint32_t kPlainSampleLine = 0x77FFFFFF;    // A chart's line over its samples.
inline constexpr uint32_t kPlainEmptyPicture = 0xFFEFEFEF;  // A window with nothing in it yet.

// The inks that a string's colour escapes name, from code 30, dim then bright. Their red also
// marks a status tag that asks for it.
inline constexpr uint32_t kEscapeRed = 0xFFFF0037;
inline constexpr uint32_t kEscapeInks[] = {
    0xFF000000, kEscapeRed, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF,
};

// Nothing to see. In a control's state colours, 0 would mean "as in the state before".
inline constexpr uint32_t kClear = 0x00FFFFFF;

}  // namespace vorn::theme
