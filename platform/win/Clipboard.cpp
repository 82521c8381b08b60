// The process-wide clipboard substitute: text and the two picture formats.
#include "platform/win/Clipboard.h"

#include "platform/rtl/FaultInjection.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

// Holds one text and up to two pictures for the whole process, with FPictureOrder recording the
// order in which the pictures were put. Setting text drops the pictures, while putting a picture
// leaves the text and the other picture in place. Formats builds its list from this state, and
// HasFormat searches that list.
std::array<uint8_t, 16> TMetafilePict::Block() const
{
  std::array<uint8_t, 16> B{};
  const uint32_t Fields[4] = {static_cast<uint32_t>(mm), static_cast<uint32_t>(xExt),
                              static_cast<uint32_t>(yExt),
                              static_cast<uint32_t>(hMF ? hMF->Handle() : 0)};
  for (size_t F = 0; F < 4; ++F)
    for (size_t Byte = 0; Byte < 4; ++Byte)
      B[F * 4 + Byte] = static_cast<uint8_t>(Fields[F] >> (8 * Byte));
  return B;
}

void TClipboard::OpenOrRaise()
{
  if (TFaultInjection::ShouldFail("ClipboardOpen"))
    throw Exception("Cannot open clipboard");
}

std::string TClipboard::AsText()
{
  OpenOrRaise();
  return FHasText ? FText : std::string();
}

void TClipboard::SetAsText(const std::string& Text)
{
  // Opening comes first, so when it raises, the old content and the change count stay as they
  // were.
  OpenOrRaise();
  ClearPictures();
  FText = Text;
  FHasText = true;
  ++FChangeCount;
}

bool TClipboard::HasText()
{
  return FHasText;
}

void TClipboard::Clear()
{
  OpenOrRaise();
  FText.clear();
  FHasText = false;
  ClearPictures();
}

void TClipboard::ClearPictures()
{
  FPict.reset();
  FEnhMetafile.reset();
  FPictureOrder.clear();
}

void TClipboard::Open()
{
  OpenOrRaise();
  FOpen = true;
}

void TClipboard::Close()
{
  FOpen = false;
}

void TClipboard::SetMetafilePict(const TMetafilePict& aPict)
{
  // Putting a format again moves it to the end, so it is listed once, at its latest position.
  std::erase(FPictureOrder, CF_METAFILEPICT);
  FPict = aPict;
  FPictureOrder.push_back(CF_METAFILEPICT);
  ++FChangeCount;
}

void TClipboard::SetEnhMetafile(const TMetafile& aMetafile)
{
  // The clipboard's own copy of the picture (CopyEnhMetaFile on the platform) can fail.
  if (TFaultInjection::ShouldFail("CopyEnhMetaFile"))
    throw Exception("CopyEnhMetaFile failed");
  std::erase(FPictureOrder, CF_ENHMETAFILE);
  FEnhMetafile = std::make_shared<const TMetafile>(aMetafile);
  FPictureOrder.push_back(CF_ENHMETAFILE);
  ++FChangeCount;
}

std::vector<uint32_t> TClipboard::Formats() const
{
  std::vector<uint32_t> Result;
  // Text can lead the list because SetAsText clears the pictures: a picture held beside text was
  // put after it.
  if (FHasText)
    Result.push_back(CF_TEXT);
  Result.insert(Result.end(), FPictureOrder.begin(), FPictureOrder.end());
  return Result;
}

bool TClipboard::HasFormat(uint32_t aFormat) const
{
  const std::vector<uint32_t> All = Formats();
  return std::find(All.begin(), All.end(), aFormat) != All.end();
}

TClipboard& Clipboard()
{
  // Built on the first call and kept until the process ends.
  static TClipboard C;
  return C;
}
