// One row for the host's Messages panel, with the host process run when the user double-clicks it.
#pragma once

#include "platform/rtl/Classes.h"

#include <memory>
#include <string>

class IPCB_Primitive;
class ISch_Component;

/// Border, host or schematic units, that a zoom border of -1 stands for in the entry's own zoom
/// operations (200 mil on a board).
inline constexpr int cDefaultZoomBorder = 2000000;
/// Image a new entry created with image -1 gets.
inline constexpr int cDefaultCreateImageIndex = 3;
/// Image a row whose image is -1 gets when it is written to the panel.
inline constexpr int cDefaultWriteImageIndex = 54;

/// One Messages-panel row: class, document, source, text, the process with its parameter text
/// run on double-click (empty process: none) and the index into the host's panel images.
class TMessagePanelObject : public TObject
{
public:
  /// Fills class, document, source, text and image; an image of -1 becomes 3. No process.
  TMessagePanelObject(const std::string& aClass, const std::string& aDocument,
                      const std::string& aSource, const std::string& aMessageText, int aImageIndex);

  /// Sets Parameters to the PCB window from (x1 - Border, y1 - Border) to (x2 + Border, y2 +
  /// Border). The values are already in the board's display unit, relative to its origin; they are
  /// written with "." as decimal separator whatever the user's settings. The process is left as it
  /// is.
  void UpdateObjectWithZoom(double x1, double y1, double x2, double y2, double Border);
  /// "PCB:Zoom" to the primitive's bounding rectangle widened by Border (host units), in the
  /// display unit of the primitive's own board. An empty primitive, or one without a board,
  /// leaves the entry unchanged.
  void UpdateObjectWithPcbZoom(const std::shared_ptr<IPCB_Primitive>& p, int Border);
  /// "PCB:Zoom" to (x1 - Border, y1 - Border) .. (x2 + Border, y2 + Border), host units, on the
  /// focused board, written with the user's decimal separator. Border -1 means 2000000. Without
  /// a focused board the entry is left unchanged.
  void AddWithPcbZoom(int x1, int y1, int x2, int y2, int Border);
  /// "Sch:Zoom" to the schematic window (x1 - Border, y1 - Border) .. (x2 + Border, y2 + Border),
  /// whole schematic units. Border -1 means 2000000.
  void AddWithSchZoom(int x1, int y1, int x2, int y2, int Border);
  /// "Sch:Zoom" around the component's bounding rectangle; the document column becomes the file
  /// name of the component's sheet. An empty component leaves the entry unchanged.
  void AddSchCompZoom(const std::shared_ptr<ISch_Component>& c, int Border);

  const std::string& MessageClass() const { return fClass; }
  void SetMessageClass(const std::string& Value) { fClass = Value; }
  const std::string& Document() const { return fDocument; }
  void SetDocument(const std::string& Value) { fDocument = Value; }
  const std::string& Source() const { return fSource; }
  void SetSource(const std::string& Value) { fSource = Value; }
  const std::string& MessageText() const { return fMessageText; }
  void SetMessageText(const std::string& Value) { fMessageText = Value; }
  const std::string& Process() const { return fProcess; }
  void SetProcess(const std::string& Value) { fProcess = Value; }
  const std::string& Parameters() const { return fParameters; }
  void SetParameters(const std::string& Value) { fParameters = Value; }
  int ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int Value) { fImageIndex = Value; }

private:
  std::string fClass;
  std::string fDocument;
  std::string fSource;
  std::string fMessageText;
  std::string fProcess;
  std::string fParameters;
  int fImageIndex;
};

using TMessagePanelObjectPtr = std::shared_ptr<TMessagePanelObject>;
