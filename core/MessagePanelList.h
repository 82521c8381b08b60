// An ordered batch of Messages-panel rows written to the host's panel in one update.
#pragma once

#include "core/MessagePanelObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class IMessagesManager;
class IPCB_Primitive;
class ISch_Component;
class ISch_Parameter;

/// Image of the rows AddErrorsFromStringList adds.
inline constexpr int cErrorImageIndex = 4;

/// Rows for the Messages panel, kept in order. The list shares its entries: clearing it drops the
/// list's references only; copies made by AddFromObject and AddFromList are new entries.
class TMessagePanelList : public TObject
{
public:
  /// aCommonZoomBorder (host units) is used for board objects added with the border -1.
  explicit TMessagePanelList(int aCommonZoomBorder);

  int CommonZoomBorder() const { return fCommonZoomBorder; }
  void SetCommonZoomBorder(int Value) { fCommonZoomBorder = Value; }

  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }
  /// Appends an entry (shared, not copied); gives its index.
  int Add(const TMessagePanelObjectPtr& aEntry);
  /// The entry at index; throws EListError for an index outside the list.
  TMessagePanelObjectPtr GetObject(int index) const;

  /// Appends a row without document or process; gives its index.
  int AddEntry(const std::string& aClass, const std::string& aSource, int aImageIndex,
               const std::string& aText);
  /// Inserts such a row at the top.
  void InsertEntry(const std::string& aClass, const std::string& aSource, int aImageIndex,
                   const std::string& aText);
  /// Inserts one such row per line at the top, so that the lines stand first in their own order.
  void InsertFromStringList(const std::string& aClass, const std::string& aSource, int aImageIndex,
                            const TStringList& aList);
  /// Appends a copy of Rec (all seven fields); gives its index.
  int AddFromObject(const TMessagePanelObject& Rec);
  /// Appends copies of every entry of List, in order.
  void AddFromList(const TMessagePanelList& List);
  /// Appends a row that zooms the focused board to the square (xc - size, yc - size) ..
  /// (xc + size, yc + size), host units; gives its index.
  int AddWithPcbZoom(const std::string& aClass, const std::string& aDocument,
                     const std::string& aSource, const std::string& aMessageText, int aImageIndex,
                     int xc, int yc, int size);
  /// Appends a row for a board object: document = file name of the primitive's board, zoom to its
  /// bounding rectangle widened by aZoomBorder (-1: CommonZoomBorder). -1 and no row for an empty
  /// primitive.
  int AddWithPcbObjectZoom(const std::string& aClass, const std::string& aSource,
                           const std::string& aMessageText, int aImageIndex,
                           const std::shared_ptr<IPCB_Primitive>& aPimitive, int aZoomBorder);
  /// Appends a row that opens aTextFileName ("Client:Navigate"); document = its name without
  /// folder.
  int AddWithOpenTextDocument(const std::string& aClass, const std::string& aTextFileName,
                              const std::string& aSource, const std::string& aMessageText,
                              int aImageIndex);

  /// Appends one row per line, in order, without document or process.
  void AddFromStringList(const std::string& aClass, const std::string& aSource, int aImageIndex,
                         const TStringList& aList);
  /// AddFromStringList with class "Error" and image 4.
  void AddErrorsFromStringList(const std::string& aSource, const TStringList& aList);
  /// Appends a row zooming the schematic to the component (and naming its sheet); gives its index.
  int AddWithSchZoom(const std::string& aClass, const std::string& aDocument,
                     const std::string& aSource, const std::string& aMessageText, int aImageIndex,
                     const std::shared_ptr<ISch_Component>& aComp, int aZoomBorder);
  /// Appends a row zooming the schematic to the parameter's location widened by aZoomBorder;
  /// document = file name of the parameter's sheet. An empty parameter gives a row without zoom.
  int AddWithSchParamZoom(const std::string& aClass, const std::string& aSource,
                          const std::string& aMessageText, int aImageIndex,
                          const std::shared_ptr<ISch_Parameter>& aParam, int aZoomBorder);
  /// Appends a row zooming the schematic to (xc - size, yc - size) .. (xc + size, yc + size).
  int AddWithGenericZoom(const std::string& aClass, const std::string& aDocument,
                         const std::string& aSource, const std::string& aMessageText,
                         int aImageIndex, int xc, int yc, int size);
  /// Appends 301 rows, images 0 to 300, each with its index as class text, to look at the images.
  void PopulateWithImages();
  /// Drops every entry (each goes with its last reference); the list is then empty.
  void FreeListObjects();

  /// Writes every row, in order, to the host's Messages panel in one update and shows the panel
  /// (also for an empty list, and also when adding a row raises: the error then reaches the
  /// caller). An image of -1 is written as 54. Nothing without workspace or Messages panel. The
  /// list is unchanged.
  void WriteToPanel() const;
  /// Empties the host's Messages panel; nothing without workspace or Messages panel.
  void ClearMessagePanel() const;

private:
  TMessagePanelObjectPtr NewEntry(const std::string& aClass, const std::string& aDocument,
                                  const std::string& aSource, const std::string& aMessageText,
                                  int aImageIndex);

  std::vector<TMessagePanelObjectPtr> FItems;
  int fCommonZoomBorder;
};

/// The one way rows reach the host's Messages panel: begins an update, lets aAddRows add them, then
/// ends the update and shows the panel on every way out (an error of aAddRows then reaches the
/// caller). Nothing without workspace or Messages panel.
void WriteMessagesInOneUpdate(const std::function<void(IMessagesManager&)>& aAddRows);

/// The image a row is written with: -1 becomes 54.
int PanelImageIndex(int aImageIndex);
