// The controls of headless forms: the named control base (caption, visibility, containers, keys,
// the script actions it takes and how the form's text view shows it) and the standard controls.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Colours.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Keys.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TForm;
class TControl;
class TPopupMenu;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

/// One line of a form script, taken apart: the verb, the control named, the items, nodes, rows or
/// columns after " > " and the value after " = ".
struct TFormAction
{
  std::string Line;
  std::string Verb;
  std::string Target;
  std::vector<std::string> Path;
  std::string Value;
  bool HasValue = false;
  /// Reads a line; an empty verb for an empty line.
  static TFormAction Parse(const std::string& aLine);
};

/// Raised by a form script line that no control can take, or that a control refuses (the script
/// is wrong, not the system): "The form "<caption>" cannot do "<action>"".
void RaiseCannotDo(const TControl& aControl, const TFormAction& aAction);

/// A control of a form. Every control is a named object of its form: the script and the text view
/// reach it by Name (any case) or by its caption. It shows when it and each container it lies in
/// are visible (a tab sheet only while it is the active page), and is enabled likewise.
class TControl : public TObject
{
public:
  explicit TControl(std::string aName = "") : Name(std::move(aName)) {}
  ~TControl() override;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  std::string Name;
  std::string Caption;
  std::string Hint;
  bool Visible = true;
  bool Enabled = true;
  int Left = 0;
  int Top = 0;
  int Width = 75;
  int Height = 25;
  /// The menu a right click opens; may be nullptr.
  TPopupMenu* PopupMenu = nullptr;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  /// The container the control lies in; nullptr on the form itself.
  TControl* Parent() const { return FParent; }
  /// Places the control in a container (it joins the container's form).
  void SetParent(TControl& aContainer);
  void SetParent(TControl* aContainer);
  /// The form the control belongs to; nullptr before it joins one.
  TForm* Form() const { return FForm; }
  const std::vector<TControl*>& Children() const { return FChildren; }

  /// Visible, and so is every container it lies in.
  bool Showing() const;
  /// Enabled, and so is every container it lies in.
  bool IsEnabled() const;
  /// Gives the control the focus of its form.
  void SetFocus();
  bool Focused() const;

  /// The class name the text view writes ("TButton").
  virtual std::string ClassName() const = 0;
  /// What the script finds the control by besides its name, and the text view quotes.
  virtual std::string DisplayCaption() const { return Caption; }
  /// The control's state after its caption in the text view (" [x]", " = text"); empty for none.
  virtual std::string DumpState() const { return ""; }
  /// Lines of the text view under the control (items, nodes, rows), indented by aIndent.
  virtual void DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const;
  /// Whether the control's caption takes the script verb (controls are found by caption only
  /// among those that take the action).
  virtual bool Takes(const TFormAction& aAction) const;
  /// Plays a script line on the control; raises for one it cannot take.
  virtual void Perform(const TFormAction& aAction);
  /// A key pressed while the control has the focus: its OnKeyDown, then what the control does.
  virtual void KeyDown(uint16_t& aKey, TShiftState aShift);
  virtual void KeyPress(char& aKey);
  virtual void KeyUp(uint16_t& aKey, TShiftState aShift);
  /// Whether the control holds others (group boxes, panels, pages).
  virtual bool IsContainer() const { return false; }
  /// Whether the control's children show (a page control shows only its active sheet).
  virtual bool ChildShows(const TControl& /*aChild*/) const { return true; }
  /// The focus moves away from the control (an editor in it ends its edit).
  virtual void DoExit();
  virtual void DoEnter();
  /// Opens the control's menu for a right click over aPath; nullptr when it has none.
  virtual TPopupMenu* PopupFor(const TFormAction& aAction);

protected:
  /// Raises unless the control shows and is enabled (the user cannot reach it otherwise).
  void CheckReachable(const TFormAction& aAction) const;
  /// Raises unless the line is "Set <control> = <text>" without items, the control is reachable
  /// and not aReadOnly.
  void CheckSetLine(const TFormAction& aAction, bool aReadOnly) const;
  /// Runs a user's action through the form's guard: an exception of the system's handler becomes
  /// an error box; script errors pass.
  void RunHandler(const std::function<void()>& aHandler);

private:
  friend class TForm;
  void Leave();
  TForm* FForm = nullptr;
  TControl* FParent = nullptr;
  std::vector<TControl*> FChildren;
};

/// Whether a text of the script names the item, any case.
bool SameItem(const std::string& aScript, const std::string& aItem);
/// "#N": the index N (0 and up), else -1.
int ScriptIndex(const std::string& aText);

/// The result of a modal box or form (Dialogs.h numbers them).
using TModalResultValue = int;

/// A push button.
class TButton : public TControl
{
public:
  using TControl::TControl;
  TNotifyEvent OnClick;
  /// Set on a button that closes its form: a click sets the form's modal result to this before
  /// OnClick runs, so OnClick may keep the form open by setting mrNone again.
  TModalResultValue ModalResult = 0;
  /// Enter on the form presses the default button; Esc the cancel button.
  bool Default = false;
  bool Cancel = false;
  /// A click as the user makes it; nothing on a button that does not show or is disabled.
  void Click();
  std::string ClassName() const override { return "TButton"; }
  std::string DumpState() const override;
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;
};

/// A check box. Changing the state, by a click or from the program, runs OnClick, as the window
/// library does.
class TCheckBox : public TControl
{
public:
  using TControl::TControl;
  TNotifyEvent OnClick;
  bool Checked() const { return FChecked; }
  void SetChecked(bool aChecked);
  /// A click as the user makes it: the state turns over; nothing on a box not showing.
  void Click();
  std::string ClassName() const override { return "TCheckBox"; }
  std::string DumpState() const override;
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;

private:
  bool FChecked = false;
};

/// A radio button: checking it clears the other radio buttons of its container.
class TRadioButton : public TControl
{
public:
  using TControl::TControl;
  TNotifyEvent OnClick;
  bool Checked() const { return FChecked; }
  void SetChecked(bool aChecked);
  /// A click as the user makes it: the button becomes the checked one, then OnClick.
  void Click();
  std::string ClassName() const override { return "TRadioButton"; }
  std::string DumpState() const override;
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;

private:
  bool FChecked = false;
};

/// A static text.
class TLabel : public TControl
{
public:
  using TControl::TControl;
  std::string ClassName() const override { return "TLabel"; }
};

/// A container with a caption: controls placed in it hide and disable with it.
class TGroupBox : public TControl
{
public:
  using TControl::TControl;
  std::string ClassName() const override { return "TGroupBox"; }
  bool IsContainer() const override { return true; }
};

/// A plain container.
class TPanel : public TGroupBox
{
public:
  using TGroupBox::TGroupBox;
  std::string ClassName() const override { return "TPanel"; }
};

/// A group of radio items: one checked (ItemIndex), OnClick on any change of it.
class TRadioGroup : public TControl
{
public:
  using TControl::TControl;
  TStringList Items;
  TNotifyEvent OnClick;
  int ItemIndex() const { return FItemIndex >= 0 && FItemIndex < Items.Count() ? FItemIndex : -1; }
  /// Checks item aIndex (-1: none); OnClick runs when the item changes.
  void SetItemIndex(int aIndex);
  std::string ClassName() const override { return "TRadioGroup"; }
  void DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const override;
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;

private:
  int FItemIndex = -1;
};

/// A one-line text box. PasswordChar set: the text view prints the text masked.
class TEdit : public TControl
{
public:
  using TControl::TControl;
  TNotifyEvent OnChange;
  char PasswordChar = 0;
  bool ReadOnly = false;
  /// Getting the focus selects the whole text, so that the first key typed replaces it.
  bool AutoSelect = true;
  std::string Text() const { return FText; }
  /// Sets the text; OnChange runs when it changes.
  void SetText(const std::string& aText);
  /// Selects the whole text (a typed key replaces it, Back clears it).
  void SelectAll() { FAllSelected = !FText.empty(); }
  std::string ClassName() const override { return "TEdit"; }
  std::string DumpState() const override;
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;
  /// A typed character: OnKeyPress may refuse it (zero); Back removes the last character (or the
  /// selected text).
  void KeyPress(char& aKey) override;
  void DoEnter() override;

protected:
  bool FAllSelected = false;

private:
  std::string FText;
};

/// An edit whose typed keys must fit its mask: "0" a digit, "9" a digit or blank, "L"/"l" a
/// letter, "A"/"a" a letter or digit, "C"/"c" any character, anything else that character; the
/// text is at most as long as the mask. A refused key is dropped.
class TMaskEdit : public TEdit
{
public:
  using TEdit::TEdit;
  std::string EditMask;
  std::string ClassName() const override { return "TMaskEdit"; }
  void KeyPress(char& aKey) override;
};

/// An edit with its own label (the label's text is the caption).
class TLabeledEdit : public TEdit
{
public:
  using TEdit::TEdit;
  std::string ClassName() const override { return "TLabeledEdit"; }
};

/// A multi-line text box: its lines.
class TMemo : public TControl
{
public:
  using TControl::TControl;
  TStringList Lines;
  TNotifyEvent OnChange;
  bool ReadOnly = false;
  std::string ClassName() const override { return "TMemo"; }
  void DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const override;
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;
};

enum TComboBoxStyle
{
  csDropDown,    // free text or a pick from the list
  csDropDownList // a pick from the list only
};

/// A drop-down list box. Items are texts; ItemIndex is the selected item, -1 for none. In the
/// csDropDown style the text may be any text.
class TComboBox : public TControl
{
public:
  using TControl::TControl;
  TStringList Items;
  TComboBoxStyle Style = csDropDownList;
  /// Runs after the user picks an item or types a text (not when the program sets ItemIndex).
  TNotifyEvent OnChange;
  /// Runs after the user picks an item.
  TNotifyEvent OnSelect;
  TNotifyEvent OnDblClick;
  /// Whether the list is open (while DropDown asks the user's pick).
  bool DroppedDown = false;

  int GetItemIndex() const;
  /// Selects item aIndex; an index outside the items selects nothing (-1), as the platform does.
  void SetItemIndex(int aIndex);
  /// The selected item's text (in the csDropDown style the text typed); empty for none.
  std::string Text() const;
  /// Sets the text: selects the item of that text (any case), else (csDropDown) keeps the text
  /// with no item selected.
  void SetText(const std::string& aText);
  /// Empties the items and selects nothing.
  void Clear();
  /// The user's pick from the dropped-down list, asked of the dialog service. True when an item
  /// was picked (then OnSelect and OnChange have run); false when the list was closed.
  bool DropDown();
  /// The user picks item aIndex: selection, OnSelect, OnChange.
  void UserSelect(int aIndex);
  std::string ClassName() const override { return "TComboBox"; }
  /// A typed character: in the csDropDown style it extends the text (Back removes the last
  /// character), after OnKeyPress, which may refuse it (zero). Getting the focus selects the text,
  /// so that the first key typed replaces it.
  void KeyPress(char& aKey) override;
  void DoEnter() override;
  std::string DumpState() const override;
  void DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const override;
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;

private:
  int FItemIndex = -1;
  std::string FText;
  bool FAllSelected = false;
};

/// A combo box of colours: the item texts are colour names ("clRed"), Selected the colour.
class TColorBox : public TComboBox
{
public:
  using TComboBox::TComboBox;
  TColor Selected() const;
  /// Selects the colour, adding its name to the items when missing.
  void SetSelected(TColor aColor);
  std::string ClassName() const override { return "TColorBox"; }
  void Perform(const TFormAction& aAction) override;
};

/// A list box's items: a string list whose changes all pass here, so that finding an item by its
/// text (ignoring case, as the list compares) goes through an index by text kept true as items are
/// added, changed or removed, instead of a walk of every item per scripted click.
class TListItems : private TStringList
{
public:
  using TStringList::begin;
  using TStringList::CaseSensitive;
  using TStringList::Count;
  using TStringList::end;
  using TStringList::First;
  using TStringList::IsEmpty;
  using TStringList::Last;
  using TStringList::Objects;
  using TStringList::Sorted;
  using TStringList::Strings;
  using TStringList::Text;
  using TStringList::operator[];
  /// The items as a plain list (to copy or read them).
  const TStringList& List() const { return *this; }
  int Add(const std::string& S);
  int AddObject(const std::string& S, std::shared_ptr<TObject> AObject);
  void Insert(int Index, const std::string& S);
  void Delete(int Index);
  void Clear();
  void AddStrings(const TStringList& Other);
  void Assign(const TStringList& Other);
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);
  void Put(int Index, const std::string& S);
  void Sort();
  void SetSorted(bool Value);
  void SetCaseSensitive(bool Value);
  void SetText(const std::string& S);
  /// First index of S as the list compares texts; -1 when absent.
  int IndexOf(const std::string& S) const;

private:
  /// Drops the index after a change it does not follow; the next search makes it anew.
  void Changed() { FIndexed = false; }
  /// The key of a text under the list's comparison ignoring case.
  static std::string KeyOf(const std::string& S);
  mutable std::unordered_map<std::string, int> FIndex;
  mutable bool FIndexed = false;
};

/// A list of texts; one selected item (or several with MultiSelect).
class TListBox : public TControl
{
public:
  using TControl::TControl;
  TListItems Items;
  bool MultiSelect = false;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  int ItemIndex() const { return FItemIndex >= 0 && FItemIndex < Items.Count() ? FItemIndex : -1; }
  void SetItemIndex(int aIndex);
  bool Selected(int aIndex) const;
  void SetSelected(int aIndex, bool aSelected);
  /// Index of the item with text S, ignoring case; -1 when none.
  int IndexOf(const std::string& S) const { return Items.IndexOf(S); }
  std::string ClassName() const override { return "TListBox"; }
  void DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const override;
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;

protected:
  /// The item of a script text (its text, any case, or "#N"); raises when none.
  int ItemOf(const TFormAction& aAction, const std::string& aText) const;
  /// Tick marks for the text view ("" for a plain list).
  virtual std::string TickOf(int /*aIndex*/) const { return ""; }
  int FItemIndex = -1;
  std::vector<bool> FSelected;
};

/// A list box whose items have check boxes. A user's click on a box turns it over and runs
/// OnClickCheck; setting Checked from the program runs nothing.
class TCheckListBox : public TListBox
{
public:
  using TListBox::TListBox;
  TNotifyEvent OnClickCheck;
  bool Checked(int aIndex) const;
  void SetChecked(int aIndex, bool aChecked);
  bool ItemEnabled(int aIndex) const;
  void SetItemEnabled(int aIndex, bool aEnabled);
  std::string ClassName() const override { return "TCheckListBox"; }
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;

protected:
  std::string TickOf(int aIndex) const override;

private:
  std::vector<bool> FChecked;
  std::vector<bool> FDisabled;
};

/// A row of tabs over one client area: TabIndex the active tab, OnChange after the user moves it.
class TTabControl : public TControl
{
public:
  using TControl::TControl;
  TStringList Tabs;
  TNotifyEvent OnChange;
  int TabIndex() const { return FTabIndex >= 0 && FTabIndex < Tabs.Count() ? FTabIndex : -1; }
  void SetTabIndex(int aIndex) { FTabIndex = aIndex; }
  std::string ClassName() const override { return "TTabControl"; }
  bool IsContainer() const override { return true; }
  std::string DumpState() const override;
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;

private:
  int FTabIndex = -1;
};

class TPageControl;

/// One page of a page control; it shows only while it is the active page. Caption is its tab.
class TTabSheet : public TControl
{
public:
  using TControl::TControl;
  bool TabVisible = true;
  /// Places the sheet in its page control (the page's container).
  void SetPageControl(TPageControl& aPages);
  TPageControl* PageControl() const;
  int PageIndex() const;
  std::string ClassName() const override { return "TTabSheet"; }
  bool IsContainer() const override { return true; }
};

/// Pages of controls of which one shows: ActivePageIndex, OnChange after the user moves it.
class TPageControl : public TControl
{
public:
  using TControl::TControl;
  TNotifyEvent OnChange;
  int PageCount() const;
  TTabSheet* Pages(int aIndex) const;
  int ActivePageIndex() const;
  void SetActivePageIndex(int aIndex);
  TTabSheet* ActivePage() const { return Pages(ActivePageIndex()); }
  void SetActivePage(TTabSheet* aPage);
  std::string ClassName() const override { return "TPageControl"; }
  bool IsContainer() const override { return true; }
  bool ChildShows(const TControl& aChild) const override;
  std::string DumpState() const override;
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;

private:
  TTabSheet* FActive = nullptr;
};

/// One panel of a status bar: its text and width.
struct TStatusPanel
{
  std::string Text;
  int Width = 50;
};

/// A status bar: one simple text or panels.
class TStatusBar : public TControl
{
public:
  using TControl::TControl;
  std::vector<TStatusPanel> Panels;
  bool SimplePanel = false;
  std::string SimpleText;
  std::string ClassName() const override { return "TStatusBar"; }
  std::string DumpState() const override;
};

/// The colours of a date picker's drop-down calendar.
struct TMonthCalColors
{
  TColor BackColor = clWindow;
  TColor MonthBackColor = clWindow;
  TColor TextColor = clBlack;
  TColor TitleBackColor = clBtnShadow;
  TColor TitleTextColor = clWhite;
  TColor TrailingTextColor = clBtnShadow;
};

/// A date (and time) picker.
class TDateTimePicker : public TControl
{
public:
  using TControl::TControl;
  TDateTime DateTime = 0;
  TMonthCalColors CalColors;
  /// Whether the calendar is open.
  bool DroppedDown = false;
  TNotifyEvent OnChange;
  TDateTime Date() const;
  std::string ClassName() const override { return "TDateTimePicker"; }
  std::string DumpState() const override;
  bool Takes(const TFormAction& aAction) const override;
  void Perform(const TFormAction& aAction) override;
};

/// The colour dialog: Execute asks the dialog service; true and Color the colour picked, false
/// when cancelled.
class TColorDialog : public TObject
{
public:
  TColor Color = clBlack;
  std::string Title = "Color";
  bool Execute();
};
