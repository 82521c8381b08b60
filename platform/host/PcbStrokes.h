// Stroke records of a text drawn in the PCB editor's stroke font.
#pragma once

#include "platform/host/HostTypes.h"

/// One stroke of a text, absolute host units.
struct TStrokeRecord
{
  TCoord x1 = 0;
  TCoord y1 = 0;
  TCoord x2 = 0;
  TCoord y2 = 0;
  bool operator==(const TStrokeRecord&) const = default;
};

/// The strokes of a text (IPCB_Text::ConvertToStrokeArray), numbered from 1.
class IPCB_StrokeArray : public virtual IHostInterface
{
public:
  virtual int GetState_Count() = 0;
  /// Stroke i for 1 <= i <= count; a zero record outside.
  virtual TStrokeRecord GetState_StrokeRecord(int aIndex) = 0;
};
