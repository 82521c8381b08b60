// The screen object: the mouse cursor shown (busy or default) and the screen resolution.
#pragma once

/// Cursor shapes with the platform's numbers.
enum TCursor : int
{
  crDefault = 0,
  crArrow = -2,
  crHourGlass = -11,
  crSQLWait = -17,
  crAppStart = -19,
};

/// What the screen shows. Headless: the cursor is only recorded.
struct TScreen
{
  TCursor Cursor = crDefault;
  /// Pixels per logical inch of the screen; fonts convert points through it.
  int PixelsPerInch = 96;
};

/// The process's screen.
TScreen& Screen();
