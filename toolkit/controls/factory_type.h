// The numbers by which a screen's layout names the class of a widget.
#pragma once

#include <cstdint>

namespace vorn::toolkit {

enum class FactoryType : uint32_t {
  kNone = 0,

  kLabel = 1001,
  kButton = 1002,
  kSwitch = 1003,
  kOptionList = 1004,
  kImageItem = 1005,
  kTextInput = 1006,
  kBareView = 1007,
  kDropDown = 1008,
  kDial = 1009,
  kDateEditor = 1010,
  kTimeEditor = 1011,
  kProgressBar = 1012,
  kClickableOptionItem = 1013,
  kCalendar = 1015,
  kCurveChart = 1016,
  kImageValueItem = 1017,
  kShape = 1018,
  kBusySpinner = 1019,
  kImageTransition = 1020,
  kImageButton = 1021,
  kValueButton = 1022,

  kPage = 2001,
  kVerticalList = 2002,
  kHorizontalList = 2003,
  kComboList = 2004,
  kCollapsiblePanel = 2005,
  kFlow = 2006,
  kStack = 2007,
  kTreeNode = 2008,
  kFanCurveGraph = 2009,
  kSlidingPage = 2010,
  kSetupPage = 2011,
};

}  // namespace vorn::toolkit
