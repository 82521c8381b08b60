// The clipboard: text and the two picture formats, process-wide (no other program shares it here).
#pragma once

#include "platform/win/Metafile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// ---- the clipboard's picture formats

constexpr uint32_t CF_TEXT = 1;
constexpr uint32_t CF_METAFILEPICT = 3;
constexpr uint32_t CF_ENHMETAFILE = 14;

/// The platform's METAFILEPICT record: mapping mode, extents (hundredths of a millimetre for
/// MM_ANISOTROPIC) and the Windows metafile holding the drawing. The clipboard keeps it in a
/// movable memory block of 16 bytes (four 32-bit fields on the platform).
struct TMetafilePict
{
  int32_t mm = 0;
  int32_t xExt = 0;
  int32_t yExt = 0;
  std::shared_ptr<const TMetafile> hMF;

  /// The memory block as the platform lays it out: mm, xExt, yExt and the metafile's handle (0
  /// without one), each 32 bits little-endian.
  std::array<uint8_t, 16> Block() const;
};

/// The clipboard object. Text is UTF-8. Fault "ClipboardOpen" makes the next access raise Exception
/// "Cannot open clipboard" as the platform does when another program holds it.
class TClipboard
{
public:
  /// The text on the clipboard; empty when it holds none.
  std::string AsText();
  /// Replaces the clipboard's content by Text.
  void SetAsText(const std::string& Text);
  bool HasText();
  /// Empties the clipboard: text and pictures.
  void Clear();

  // ---- picture formats (the metafile picture and the enhanced metafile)

  /// Opens the clipboard (no owner window); raises like the other calls under fault
  /// "ClipboardOpen".
  void Open();
  void Close();
  bool IsOpen() const { return FOpen; }
  /// Puts a Windows metafile picture on the clipboard (CF_METAFILEPICT) beside what it holds.
  void SetMetafilePict(const TMetafilePict& aPict);
  /// Puts an enhanced metafile on the clipboard (CF_ENHMETAFILE) beside what it holds; the
  /// clipboard keeps its own copy. Fault "CopyEnhMetaFile" makes it raise "CopyEnhMetaFile failed",
  /// nothing put.
  void SetEnhMetafile(const TMetafile& aMetafile);
  /// The formats held, in the order they were put there.
  std::vector<uint32_t> Formats() const;
  bool HasFormat(uint32_t aFormat) const;
  std::optional<TMetafilePict> MetafilePict() const { return FPict; }
  std::shared_ptr<const TMetafile> EnhMetafile() const { return FEnhMetafile; }
  /// Counts how many times content was put on the clipboard (tests).
  int ChangeCount() const { return FChangeCount; }

private:
  void OpenOrRaise();
  void ClearPictures();
  std::string FText;
  bool FHasText = false;
  bool FOpen = false;
  std::optional<TMetafilePict> FPict;
  std::shared_ptr<const TMetafile> FEnhMetafile;
  std::vector<uint32_t> FPictureOrder;
  int FChangeCount = 0;
};

/// The process's clipboard.
TClipboard& Clipboard();
