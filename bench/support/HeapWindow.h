// The heap a stretch of a benchmark holds at its peak, counted by this program's own operator new
// and delete (bench/support/HeapWindow.cpp). Outside a window nothing is counted, so the other
// rows pay only one untaken branch per allocation.
#pragma once

#include <cstdint>

class THeapWindow
{
public:
  /// Opens the window: from here every allocation and release through operator new and delete is
  /// counted. Windows do not nest.
  THeapWindow();
  ~THeapWindow();
  THeapWindow(const THeapWindow&) = delete;
  THeapWindow& operator=(const THeapWindow&) = delete;

  /// The heap in use when the window opened (every allocator of the process, C code included).
  int64_t StartBytes() const { return fStart; }
  /// The most the window's allocations added to that, at any moment so far.
  int64_t AddedPeakBytes() const;
  /// The process's heap at the window's peak: the start and what was added at most.
  int64_t PeakBytes() const { return fStart + AddedPeakBytes(); }

private:
  int64_t fStart = 0;
};
