// The process's screen object.
#include "platform/win/Cursor.h"

TScreen& Screen()
{
  static TScreen S;
  return S;
}
