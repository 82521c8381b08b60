// The error a host call raises when the host reports a failure.
#pragma once

#include "platform/rtl/SysUtils.h"

/// Raised by host calls that fail (the host's own error text as the message).
class EHostError : public Exception
{
public:
  using Exception::Exception;
};
