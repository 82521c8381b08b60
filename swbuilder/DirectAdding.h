// Direct database adding of sketch entities for a scope.
#pragma once

#include "platform/cad/SwSketch.h"

#include <memory>
#include <utility>

/// Direct database adding on and display of added entities off for a scope; both restored (adding
/// off, display on) when the scope ends, also by an exception.
class TDirectAdding
{
public:
  explicit TDirectAdding(std::shared_ptr<ISketchManager> aSketches)
      : FSketches(std::move(aSketches))
  {
    On();
  }
  ~TDirectAdding()
  {
    if (!FSketches)
      return;
    try
    {
      FSketches->SetAddToDB(false);
      FSketches->SetDisplayWhenAdded(true);
    }
    catch (...)
    {
    }
  }
  TDirectAdding(const TDirectAdding&) = delete;
  TDirectAdding& operator=(const TDirectAdding&) = delete;
  /// On again after a writer that switches it off when it is done.
  void On()
  {
    if (!FSketches)
      return;
    FSketches->SetAddToDB(true);
    FSketches->SetDisplayWhenAdded(false);
  }

private:
  std::shared_ptr<ISketchManager> FSketches;
};
