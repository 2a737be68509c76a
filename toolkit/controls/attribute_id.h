// Everything that can be said about a control in an attribute list. A control ignores the ids that
// mean nothing to it.
//
// An image is named in one of two ways: by the GUID of a file in the firmware volume ("File"), or
// by an id ("Image") in an image set ("Set"). The set is setup's own unless another is given.
#pragma once

#include <cstdint>

namespace vorn::toolkit {

enum class AttributeId : uint16_t {
  // Place and size.
  kX = 301,
  kY = 302,
  kWidth = 303,
  kHeight = 304,
  kMarginX = 322,
  kMarginY = 323,
  kAutoHeight = 330,
  kAutoWidth = 331,
  kAutoSize = 332,
  kFixedHeight = 402,  // A label's least height.

  // The view.
  kAlpha = 329,
  kFocusable = 335,
  kTrackActive = 366,
  kFill = 393,
  kBorder = 394,
  kShadow = 395,
  kClip = 405,  // Pages.
  kKeyForward = 409,

  // The text.
  kFont = 309,
  kTextSize = 310,
  kTextAlign = 312,  // Horizontal; but vertical in a drop-down, a text input and a date editor.
  kTextVerticalAlign = 328,
  kTextX = 333,
  kTextRightInset = 334,

  // Colours by state. Zero leaves the colour of the state before.
  kTextColor = 305,
  kFocusedTextColor = 314,
  kGreyedTextColor = 315,
  kHoverTextColor = 316,
  kHoverFocusedTextColor = 317,
  kBackground = 306,
  kFocusedBackground = 336,
  kHoverBackground = 337,
  kHoverFocusedBackground = 338,
  kGreyedBackground = 339,
  kFrameColor = 1000,
  kFocusedFrameColor = 1001,
  kGreyedFrameColor = 1002,
  kHoverFrameColor = 1003,
  kHoverFocusedFrameColor = 1004,
  kFillColor = 1005,
  kFocusedFillColor = 1006,
  kGreyedFillColor = 1007,
  kHoverFillColor = 1008,
  kHoverFocusedFillColor = 1009,
  kExtraColor = 1024,  // The text of a button that is active without having the focus.

  // The face by state.
  kNormalFile = 313,
  kFocusedFile = 324,
  kHoverFile = 326,
  kHoverFocusedFile = 327,
  kNormalSet = 367,
  kFocusedSet = 368,
  kGreyedSet = 369,
  kHoverSet = 370,
  kHoverFocusedSet = 371,
  kNormalImage = 372,
  kFocusedImage = 373,
  kGreyedImage = 374,
  kHoverImage = 375,
  kHoverFocusedImage = 376,

  // The icon by state.
  kIconSet = 377,
  kFocusedIconSet = 378,
  kHoverIconSet = 379,
  kHoverFocusedIconSet = 380,
  kGreyedIconSet = 381,
  kIconImage = 382,
  kFocusedIconImage = 383,
  kHoverIconImage = 384,
  kHoverFocusedIconImage = 385,
  kGreyedIconImage = 386,

  // Containers. They scale the layout's lengths themselves.
  kLayoutKind = 340,
  kLayoutDirection = 341,
  kLayoutLeft = 342,
  kLayoutTop = 343,
  kLayoutGapX = 344,
  kLayoutGapY = 345,
  kLayoutStart = 346,
  kLayoutSpacing = 347,
  kNavigationMode = 353,
  kTimerPeriod = 354,  // In ticks of 100 ms.
  kListActivatesOnFocus = 388,
  kStopAtEnds = 400,
  kRowMode = 407,

  // Tree nodes.
  kExpandable = 348,
  kExpandedImage = 599,
  kCollapsedImage = 600,
  kSpareImage = 601,
  kNodeIndicatorImage = 602,
  kNodeIndicatorHoverImage = 603,

  // Buttons.
  kTitleAutoSize = 349,
  kIconSize = 350,
  kTitleWidth = 351,
  kIconMode = 352,
  kActivateOnFocus = 392,
  kTitleBackground = 396,
  kHighlightedTitleBackground = 397,
  kActivateWhenUnfocusable = 399,
  kReportPointer = 401,
  kWrapTitle = 406,
  kCutTitle = 410,  // A title too long for the button ends in an ellipsis.
  // With kCutTitle, the ellipsis takes the title's middle: names that begin alike end apart.
  kCutTitleInMiddle = 411,
  kIndicatorImage = 604,
  kIndicatorHoverImage = 605,

  // The switch: its texts, and its track by state and position.
  kSwitchTexts = 398,
  kOnFile = 501,
  kOffFile = 502,
  kGreyedOnFile = 503,
  kGreyedOffFile = 504,
  kHoverOnFile = 505,
  kHoverOffFile = 506,
  kFocusedOnFile = 507,
  kFocusedOffFile = 508,
  kHoverFocusedOnFile = 509,
  kHoverFocusedOffFile = 510,
  kOnSet = 539,
  kOffSet = 540,
  kGreyedOnSet = 541,
  kGreyedOffSet = 542,
  kHoverOnSet = 543,
  kHoverOffSet = 544,
  kHoverFocusedOnSet = 545,
  kHoverFocusedOffSet = 546,
  kFocusedOnSet = 547,
  kFocusedOffSet = 548,
  kOnImage = 549,
  kOffImage = 550,
  kGreyedOnImage = 551,
  kGreyedOffImage = 552,
  kHoverFocusedOnImage = 553,
  kHoverFocusedOffImage = 554,
  kHoverOnImage = 555,
  kHoverOffImage = 556,
  kFocusedOnImage = 557,
  kFocusedOffImage = 558,

  // The image item that shows a value.
  kValueTextX = 403,
  kValueTextY = 404,

  // Charts.
  kFanCurves = 361,
  kChartOffsetX = 364,
  kChartOffsetY = 365,
  kChartMode = 387,
  kCurveColor = 389,

  // The dial.
  kDialFaceFile = 514,
  kNeedleFile = 515,
  kDialOverlayFile = 516,
  kStartAngle = 517,
  kEndAngle = 518,
  kDialFaceSet = 559,
  kNeedleSet = 560,
  kDialOverlaySet = 561,
  kDialFaceImage = 562,
  kNeedleImage = 563,
  kDialOverlayImage = 564,

  // The text input.
  kLiveCommit = 355,

  // The drop-down and the option list.
  kListAutoHeight = 390,
  kFlipAbove = 391,
  kCancelOnReleaseElsewhere = 408,
  kButtonHeight = 512,  // Also of the date and time editors' up and down buttons.
  kButtonWidth = 513,
  kListTextColor = 1010,
  kListBackground = 1011,
  kListFocusedTextColor = 1012,
  kListFocusedBackground = 1013,
  kListHoverTextColor = 1014,
  kListHoverBackground = 1015,
  kOptionTextColor = 1016,
  kOptionBackground = 1017,
  kOptionFocusedTextColor = 1018,
  kOptionFocusedBackground = 1019,
  kOptionHoverTextColor = 1020,
  kOptionHoverBackground = 1021,
  kOptionHoverFocusedTextColor = 1022,
  kOptionHoverFocusedBackground = 1023,
  kListFrameColor = 1120,
  kListFillColor = 1121,
  kLinePadding = 1122,  // Above and below the text of an option, or of a closed date editor.

  // The date and time editors: the fields, and the up, down, Set ("Ok") and Cancel buttons.
  kFieldWidth = 527,
  kFieldHeight = 528,
  kUpFile = 519,
  kUpHoverFile = 521,
  kUpFocusedFile = 522,
  kDownFile = 523,
  kDownHoverFile = 525,
  kDownFocusedFile = 526,
  kOkFile = 529,
  kOkHoverFile = 531,
  kOkFocusedFile = 532,
  kCancelFile = 533,
  kCancelHoverFile = 535,
  kCancelFocusedFile = 536,
  kOkCancelWidth = 537,
  kOkCancelHeight = 538,
  kUpSet = 565,
  kUpHoverSet = 567,
  kUpFocusedSet = 568,
  kDownSet = 569,
  kDownHoverSet = 571,
  kDownFocusedSet = 573,
  kOkSet = 574,
  kOkHoverSet = 576,
  kOkFocusedSet = 577,
  kCancelSet = 578,
  kCancelHoverSet = 580,
  kCancelFocusedSet = 581,
  kUpImage = 582,
  kUpHoverImage = 584,
  kUpFocusedImage = 585,
  kDownImage = 586,
  kDownHoverImage = 588,
  kDownFocusedImage = 589,
  kOkImage = 590,
  kOkHoverImage = 592,
  kOkFocusedImage = 593,
  kCancelImage = 594,
  kCancelHoverImage = 596,
  kCancelFocusedImage = 597,

  // The shape of the frame.
  kCornerRadius = 1100,
  kFrameMargin = 1101,
};

enum class AttributeType : uint8_t {
  kNumber,  // Also a flag, a colour, an image id or an enumerator.
  kLengthX,
  kLengthY,
  kGuid,
  kFanCurves,
  kChartMode,
};

constexpr AttributeType TypeOf(AttributeId id) {
  using enum AttributeId;
  const auto within = [id](AttributeId first, AttributeId last) {
    return id >= first && id <= last;
  };
  switch (id) {
    case kX:
    case kWidth:
    case kMarginX:
    case kTextX:
    case kTextRightInset:
    case kIconSize:
    case kTitleWidth:
    case kChartOffsetX:
    case kChartOffsetY:
    case kFixedHeight:
    case kValueTextX:
    case kValueTextY:
    case kButtonWidth:
    case kFieldWidth:
    case kOkCancelWidth: return AttributeType::kLengthX;
    case kY:
    case kHeight:
    case kMarginY:
    case kTextSize:
    case kButtonHeight:
    case kFieldHeight:
    case kOkCancelHeight:
    case kLinePadding:
    case kCornerRadius: return AttributeType::kLengthY;
    case kFanCurves: return AttributeType::kFanCurves;
    case kChartMode: return AttributeType::kChartMode;
    default: break;
  }
  const bool is_file =
      id == kFont || id == kNormalFile || within(kFocusedFile, kHoverFocusedFile) ||
      within(kOnFile, kHoverFocusedOffFile) || within(kDialFaceFile, kDialOverlayFile) ||
      within(kUpFile, kCancelFocusedFile);
  const bool is_set = within(kNormalSet, kHoverFocusedSet) || within(kIconSet, kGreyedIconSet) ||
                      within(kOnSet, kFocusedOffSet) || within(kDialFaceSet, kDialOverlaySet) ||
                      within(kUpSet, kCancelFocusedSet);
  return is_file || is_set ? AttributeType::kGuid : AttributeType::kNumber;
}

}  // namespace vorn::toolkit
