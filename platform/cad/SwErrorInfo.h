// The error information an automation object may offer beside the codes its calls return: a text
// saying why its last call failed, so a report can say more than the code's name. A separate
// interface the program's application object may support (asked for with a cast); the program's
// own interfaces stay as they are, and a program that offers none leaves the reports as they were.
#pragma once

#include "platform/cad/SwTypes.h"

#include <string>

class ISwErrorInfo : public virtual ISwDispatch
{
public:
  /// Takes the reason the object's last document call (open or save) failed: empty when that call
  /// succeeded or left none; the text is cleared by taking it.
  virtual std::string TakeErrorDescription() = 0;
};
