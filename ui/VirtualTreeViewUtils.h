// In-place cell editors of the virtual string trees that the grid-like dialogs use: the row
// records that say which editor a cell gets, the edit links that put the editor over the cell and
// write the result back, and three routines that change the options of a tree column.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/VirtualTrees.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

/// A cell's value: empty, a text or a number; the grids show it as text.
using TGridValue = std::variant<std::monostate, std::string, double>;
/// The value as the grid shows it (a number in the user's number format).
std::string GridValueText(const TGridValue& aValue);

/// The record of every row of a grid edited with TGridEditLink: per column 0 to 3 the editor kind
/// (0: the cell cannot be edited; 1 edit, 2 combo box with a pick list in columns 2 and 3, 3 number
/// edit, 4 combo box, 5 combo box holding the value, 6 date picker) and the value, and whether an
/// editor wrote a new value into the row.
struct TGridRowData
{
  std::array<uint8_t, 4> Kind{};
  std::array<TGridValue, 4> Value{};
  bool Changed = false;
};

/// A property row of TPropertyEditLink: one editor kind (1 edit, 2 combo box with the standard
/// items, 3 edit masked "9999", 4 combo box, 5 combo box holding the value, 6 date picker), one
/// text value and the changed flag.
struct TPropertyRowData
{
  uint8_t Kind = 0;
  std::string Value;
  bool Changed = false;
};

/// The edit link of property rows, and the base of TGridEditLink: the editor control (owned, made
/// by PrepareEdit, freed with the link), showing, hiding, placing, message forwarding and the keys.
/// The tree holds the link for one edit.
class TPropertyEditLink : public IVTEditLink
{
public:
  TPropertyEditLink() = default;
  ~TPropertyEditLink() override;
  TPropertyEditLink(const TPropertyEditLink&) = delete;
  TPropertyEditLink& operator=(const TPropertyEditLink&) = delete;

  /// Makes the editor of the property row's kind; true when it made one.
  bool PrepareEdit(TBaseVirtualTree* Tree, PVirtualNode Node, TColumnIndex Column) override;
  /// Shows the editor and gives it the focus.
  bool BeginEdit() override;
  /// Hides the editor.
  bool CancelEdit() override;
  /// Writes a changed text into the property row (marked changed, repainted), hides the editor and
  /// gives the focus back to the tree.
  bool EndEdit() override;
  TRect GetBounds() override;
  /// Over the whole width of the edited column (edges from the tree's header), R's height.
  void SetBounds(TRect R) override;
  /// Key-down and character messages go to the editor.
  void ProcessMessage(TMessage& Message) override;
  TControl* GetEditor() override { return FEdit.get(); }

  /// Enter ends the edit through the tree; Esc is consumed (Esc's key-up cancels); Up and Down
  /// without Shift, Ctrl or Alt go to the tree (posted), unless a combo box or date picker is
  /// dropped down.
  void EditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  /// Number editor: a key is dropped unless the text with the key appended is a number in the
  /// user's number format; Backspace always passes.
  void EditKeyPress(TObject* Sender, char& Key);
  void EditKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);

protected:
  /// Frees the editor before the next one is made.
  void FreeEditor();
  /// Places a new editor (hidden) in the tree with the key handlers; the key-press one for a
  /// number editor.
  void AdoptEditor(std::unique_ptr<TControl> aEditor, bool aNumberKeys);
  std::unique_ptr<TEdit> NewEdit(const std::string& aText) const;
  std::unique_ptr<TComboBox> NewCombo(const std::string& aText) const;
  std::unique_ptr<TDateTimePicker> NewDatePicker(const std::string& aText) const;
  /// The editor's text: a combo box's text, else the edit's (at most aMaxLength characters), a
  /// date picker's date in the user's short date format.
  std::string EditorText(size_t aMaxLength) const;

  std::unique_ptr<TControl> FEdit;
  TBaseVirtualTree* FTree = nullptr;
  PVirtualNode FNode = nullptr;
  TColumnIndex FColumn = NoColumn;
};

/// The cell editor of the grids: the editor of the row's kind for the edited column, and EndEdit
/// that writes a changed text into the row.
class TGridEditLink : public TPropertyEditLink
{
public:
  /// Remembers tree, node and column, frees the previous editor and makes the editor of the
  /// column's kind (hidden, in the tree, with its key handlers); true when it made one (a kind
  /// other than 1 to 6, or a node without a grid row, makes none).
  bool PrepareEdit(TBaseVirtualTree* Tree, PVirtualNode Node, TColumnIndex Column) override;
  /// Stores a text that differs from the column's value (the row marked changed), repaints a
  /// changed row, hides the editor; the focus is not moved. True.
  bool EndEdit() override;
};

/// The pick list of kind 2 in columns 2 and 3.
inline constexpr const char* cGridPickList[] = {"Standard", "Additional", "Win32", "System"};

/// Adds the options clickable, draggable, enabled, parent's bidirectional mode, parent's colour,
/// resizable, drop mark, visible and focusable.
void SetColumnFullOptions(TVirtualTreeColumn& aColumn);
void HideColumn(TVirtualTreeColumn& aColumn);
void ShowColumn(TVirtualTreeColumn& aColumn);
