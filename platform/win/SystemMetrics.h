// Sizes of the window system's elements that forms lay their controls out by.
#pragma once

/// Width of a vertical scroll bar, in pixels.
inline constexpr int SM_CXVSCROLL = 2;

/// The size asked for, as the platform gives it at the usual 96 dots per inch; 0 for an index
/// this substitute does not know.
inline int GetSystemMetrics(int nIndex)
{
  return nIndex == SM_CXVSCROLL ? 17 : 0;
}
