// A board object's net held as a four-byte place in one table of the nets that objects hold,
// instead of a shared pointer on every object: a board holds many objects, most of them on one of
// a few nets or on none.
#pragma once

#include "platform/host/PcbPrimitives.h"

#include <cstddef>
#include <cstdint>
#include <memory>

/// Reads and assigns as the std::shared_ptr<IPCB_Net> it stands for. The table holds each net that
/// some object holds, once, and lets it go with its last holder; place 0 is no net.
class TSimNetLink
{
public:
  TSimNetLink() = default;
  TSimNetLink(const TSimNetLink& aOther);
  TSimNetLink& operator=(const TSimNetLink& aOther) { return *this = aOther.Get(); }
  ~TSimNetLink();

  TSimNetLink& operator=(const std::shared_ptr<IPCB_Net>& aNet);
  TSimNetLink& operator=(std::nullptr_t) { return *this = std::shared_ptr<IPCB_Net>(); }

  std::shared_ptr<IPCB_Net> Get() const;
  operator std::shared_ptr<IPCB_Net>() const { return Get(); }
  IPCB_Net* get() const;
  IPCB_Net* operator->() const { return get(); }
  explicit operator bool() const { return FPlace != 0; }

private:
  uint32_t FPlace = 0;
};
