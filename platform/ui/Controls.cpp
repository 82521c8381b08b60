// The control base (containers, showing, focus, keys, script actions) and the standard controls.
#include "platform/ui/Controls.h"

#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

#include <algorithm>

namespace
{

/// The text without the "&" that marks an accelerator ("&&" is one "&").
std::string WithoutAccelerator(const std::string& aText)
{
  std::string out;
  for (size_t i = 0; i < aText.size(); ++i)
  {
    // A "&" with a character after it is dropped and that next character is copied unexamined, so
    // "&Open" gives "Open" and "R&&D" gives "R&D". A "&" at the very end has nothing to mark and
    // stays.
    if (aText[i] == '&' && i + 1 < aText.size())
      ++i;
    out += aText[i];
  }
  return out;
}

std::string Tick(bool aChecked)
{
  return aChecked ? " [x]" : " [ ]";
}

bool IsVerb(const TFormAction& aAction, const char* aVerb)
{
  return SameText(aAction.Verb, aVerb);
}

} // namespace

// ---- script lines

TFormAction TFormAction::Parse(const std::string& aLine)
{
  TFormAction action;
  // The whole trimmed line is kept beside its parts, as the error messages quote it.
  action.Line = Trim(aLine);
  const std::string& line = action.Line;
  // Without a blank the position is npos and substr takes the whole line: "Click" alone gives that
  // verb and an empty Target.
  const size_t space = line.find(' ');
  action.Verb = line.substr(0, space);
  if (space == std::string::npos)
    return action;
  std::string rest = Trim(line.substr(space + 1));
  // The value comes off before the path is split, so a " > " inside it stays text: "Set Name = a >
  // b" gives Target "Name", Value "a > b" and an empty Path.
  const size_t equals = rest.find(" = ");
  if (equals != std::string::npos)
  {
    action.Value = rest.substr(equals + 3);
    action.HasValue = true;
    rest = Trim(rest.substr(0, equals));
  }
  else if (rest.size() >= 2 && rest.substr(rest.size() - 2) == " =")
  {
    // "Set Name =": an empty text
    action.HasValue = true;
    // Trimming the line took away any blank after the "=", so " = " is not found here and the end
    // of the text is tested instead. HasValue tells this empty value from a line that has none.
    rest = Trim(rest.substr(0, rest.size() - 2));
  }
  size_t start = 0;
  for (;;)
  {
    // "Select Tree > Fruit > Apple" gives Target "Tree" and Path {"Fruit", "Apple"}.
    const size_t next = rest.find(" > ", start);
    const std::string part =
        Trim(rest.substr(start, next == std::string::npos ? std::string::npos : next - start));
    if (start == 0)
      action.Target = part;
    else
      action.Path.push_back(part);
    if (next == std::string::npos)
      break;
    // Skips the three characters of " > ". From the second round on start is therefore at least 3,
    // and the test for 0 picks out the first part alone.
    start = next + 3;
  }
  return action;
}

bool SameItem(const std::string& aScript, const std::string& aItem)
{
  // Only the item loses its "&": an item "&Open" is named by "&Open" as well as by "Open".
  return SameText(aScript, aItem) || SameText(aScript, WithoutAccelerator(aItem));
}

int ScriptIndex(const std::string& aText)
{
  // "#0" gives 0, while "#", "#x", "#-1" and a bare "12" give -1. There is no upper limit here, so
  // callers must hold the index against their own count.
  if (aText.size() < 2 || aText[0] != '#')
    return -1;
  int32_t index = -1;
  return TryStrToInt(aText.substr(1), index) && index >= 0 ? index : -1;
}

void RaiseCannotDo(const TControl& aControl, const TFormAction& aAction)
{
  // This function always throws. Callers rely on that and go on after the call without a return,
  // as if the tested condition held.
  const TForm* form = aControl.Form();
  throw EDialogScriptError("The form \"" + (form ? form->Caption : std::string()) +
                           "\" cannot do \"" + aAction.Line + "\"");
}

// ---- the control base

TControl::~TControl()
{
  // The children are cut loose, not deleted: their parent pointer is cleared so that their own
  // Leave does not later reach into a destroyed container.
  Leave();
  for (TControl* child : FChildren)
    child->FParent = nullptr;
}

void TControl::Leave()
{
  // Undoes both links, the entry in the container's child list and the membership of the form. The
  // control's own children are not touched.
  if (FParent)
  {
    auto& siblings = FParent->FChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    FParent = nullptr;
  }
  if (FForm)
    FForm->Remove(this);
  FForm = nullptr;
}

void TControl::SetParent(TControl& aContainer)
{
  SetParent(&aContainer);
}

void TControl::SetParent(TControl* aContainer)
{
  // Placing a control again where it already lies must not list it twice or change its order among
  // its siblings.
  if (FParent == aContainer)
    return;
  if (FParent)
  {
    auto& siblings = FParent->FChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // With nullptr the control leaves its container but keeps its FForm; only Leave gives up the
  // form.
  FParent = aContainer;
  if (aContainer)
  {
    aContainer->FChildren.push_back(this);
    // A container that has no form yet passes none on, so the control then keeps whatever form it
    // had, or none.
    if (aContainer->FForm && aContainer->FForm != FForm)
      aContainer->FForm->AddControl(*this);
  }
}

bool TControl::Showing() const
{
  if (!Visible)
    return false;
  // Each container on the way up is asked twice: whether it is visible, and whether it shows the
  // very child the walk came from. The second question hides everything on an inactive tab sheet,
  // though each Visible there may be true.
  for (const TControl* c = this; c->FParent; c = c->FParent)
    if (!c->FParent->Visible || !c->FParent->ChildShows(*c))
      return false;
  return true;
}

bool TControl::IsEnabled() const
{
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->Enabled)
      return false;
  return true;
}

void TControl::SetFocus()
{
  // Before the control has joined a form this does nothing.
  if (FForm)
    FForm->SetActiveControl(this);
}

bool TControl::Focused() const
{
  return FForm && FForm->ActiveControl() == this;
}

void TControl::DumpItems(std::vector<std::string>&, const std::string&) const {}

bool TControl::Takes(const TFormAction& aAction) const
{
  // The overrides of the controls here fall back on this test, so they accept the verb besides
  // their own.
  return IsVerb(aAction, "Reveal");
}

void TControl::Perform(const TFormAction& aAction)
{
  RaiseCannotDo(*this, aAction);
}

void TControl::KeyDown(uint16_t& aKey, TShiftState aShift)
{
  if (OnKeyDown)
    OnKeyDown(this, aKey, aShift);
}

void TControl::KeyPress(char& aKey)
{
  // The key goes by reference. A handler that sets it to 0 refuses it, and the text controls,
  // which call this before acting, then drop it.
  if (OnKeyPress)
    OnKeyPress(this, aKey);
}

void TControl::KeyUp(uint16_t& aKey, TShiftState aShift)
{
  if (OnKeyUp)
    OnKeyUp(this, aKey, aShift);
}

void TControl::DoExit()
{
  if (OnExit)
    OnExit(this);
}

void TControl::DoEnter()
{
  if (OnEnter)
    OnEnter(this);
}

TPopupMenu* TControl::PopupFor(const TFormAction&)
{
  return PopupMenu;
}

void TControl::CheckReachable(const TFormAction& aAction) const
{
  const TForm* form = Form();
  const std::string caption = form ? form->Caption : std::string();
  // Showing is tested first, so a control both hidden and disabled is reported as not shown. Both
  // tests take in the containers, and the message names the control even when a container is the
  // cause.
  if (!Showing())
    throw EDialogScriptError("The form \"" + caption + "\" does not show \"" + Name + "\" for \"" +
                             aAction.Line + "\"");
  if (!IsEnabled())
    throw EDialogScriptError("The form \"" + caption + "\" has \"" + Name + "\" disabled for \"" +
                             aAction.Line + "\"");
}

void TControl::CheckSetLine(const TFormAction& aAction, bool aReadOnly) const
{
  // The shape of the line is tested first, then reachability, then read-only, all before the
  // caller changes anything. A hidden read-only edit is therefore reported as not shown.
  if (!SameText(aAction.Verb, "Set") || !aAction.HasValue || !aAction.Path.empty())
    RaiseCannotDo(*this, aAction);
  CheckReachable(aAction);
  if (aReadOnly)
    RaiseCannotDo(*this, aAction);
}

// ---- buttons and boxes

void TButton::Click()
{
  // A click from the program on an unreachable button is silently ignored; a script line gets an
  // error instead, as Perform calls CheckReachable first.
  if (!Showing() || !IsEnabled())
    return;
  SetFocus();
  // The result first: a handler that keeps the form open sets mrNone again.
  if (ModalResult != 0 && Form())
    Form()->ModalResult = ModalResult;
  if (OnClick)
    OnClick(this);
}

std::string TButton::DumpState() const
{
  // A button that is both default and cancel is shown as default.
  return Default ? " (default)" : Cancel ? " (cancel)" : "";
}

bool TButton::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Click") || TControl::Takes(aAction);
}

void TButton::Perform(const TFormAction& aAction)
{
  if (!IsVerb(aAction, "Click") || !aAction.Path.empty())
    RaiseCannotDo(*this, aAction);
  CheckReachable(aAction);
  Click();
}

void TCheckBox::SetChecked(bool aChecked)
{
  if (FChecked == aChecked)
    return;
  // The new state is stored before OnClick, so the handler reads it, and a handler that sets the
  // same state again returns at the test above instead of recursing.
  FChecked = aChecked;
  if (OnClick)
    OnClick(this);
}

void TCheckBox::Click()
{
  if (Showing() && IsEnabled())
  {
    SetFocus();
    // OnClick is run by SetChecked, so it must not be called here as well.
    SetChecked(!FChecked);
  }
}

std::string TCheckBox::DumpState() const
{
  return Tick(FChecked);
}

bool TCheckBox::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Tick") || IsVerb(aAction, "Untick") || IsVerb(aAction, "Click") ||
         TControl::Takes(aAction);
}

void TCheckBox::Perform(const TFormAction& aAction)
{
  if (!Takes(aAction) || !aAction.Path.empty())
    RaiseCannotDo(*this, aAction);
  CheckReachable(aAction);
  // "Click" turns the box over in either state. "Tick" goes on only when the box is clear,
  // "Untick" only when it is checked, so repeating either changes nothing and runs no OnClick.
  if (IsVerb(aAction, "Click") || FChecked != IsVerb(aAction, "Tick"))
    Click();
}

void TRadioButton::SetChecked(bool aChecked)
{
  if (aChecked)
  {
    // The other radio buttons of the same container (or of the form itself) clear.
    std::vector<TControl*> siblings;
    // Buttons placed straight on the form make up a group of their own: only controls without a
    // container are gathered, so those inside a group box keep their state.
    if (Parent())
      siblings = Parent()->Children();
    else if (Form())
      for (TControl* c : Form()->Controls())
        if (!c->Parent())
          siblings.push_back(c);
    // The others are cleared by writing the field, so none of their handlers run.
    for (TControl* c : siblings)
      if (auto* other = dynamic_cast<TRadioButton*>(c); other && other != this)
        other->FChecked = false;
  }
  // Unchecking clears this button alone and may leave the group with none checked. OnClick does
  // not run here, only in Click.
  FChecked = aChecked;
}

void TRadioButton::Click()
{
  if (!Showing() || !IsEnabled())
    return;
  SetFocus();
  SetChecked(true);
  // Unlike a check box, a click on the button already checked runs OnClick again.
  if (OnClick)
    OnClick(this);
}

std::string TRadioButton::DumpState() const
{
  return FChecked ? " (o)" : " ( )";
}

bool TRadioButton::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Click") || IsVerb(aAction, "Tick") || TControl::Takes(aAction);
}

void TRadioButton::Perform(const TFormAction& aAction)
{
  if (!Takes(aAction) || !aAction.Path.empty())
    RaiseCannotDo(*this, aAction);
  CheckReachable(aAction);
  Click();
}

void TRadioGroup::SetItemIndex(int aIndex)
{
  // An index outside the items counts as -1. It is compared with ItemIndex(), which makes the same
  // test: with 4 stored and only 3 items left, setting -1 is no change and runs nothing.
  const int index = aIndex >= 0 && aIndex < Items.Count() ? aIndex : -1;
  if (index == ItemIndex())
    return;
  FItemIndex = index;
  if (OnClick)
    OnClick(this);
}

void TRadioGroup::DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const
{
  for (int i = 0; i < Items.Count(); ++i)
    aLines.push_back(aIndent + (i == ItemIndex() ? "(o) " : "( ) ") + Items[i]);
}

bool TRadioGroup::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Choose") || IsVerb(aAction, "Set") || IsVerb(aAction, "Select") ||
         TControl::Takes(aAction);
}

void TRadioGroup::Perform(const TFormAction& aAction)
{
  // "Set Group = Item" brings the item as the value, the other verbs as the single step after " >
  // ". A missing value or a path of another length gives an empty text, which is refused below.
  const std::string item = IsVerb(aAction, "Set")
                               ? (aAction.HasValue ? aAction.Value : std::string())
                               : (aAction.Path.size() == 1 ? aAction.Path[0] : std::string());
  if (!Takes(aAction) || item.empty())
    RaiseCannotDo(*this, aAction);
  CheckReachable(aAction);
  // "#N" is read as a position before the texts are compared. The loop stops at the first match,
  // so of two equal items the upper one is taken.
  int index = ScriptIndex(item);
  for (int i = 0; index < 0 && i < Items.Count(); ++i)
    if (SameItem(item, Items[i]))
      index = i;
  if (index < 0 || index >= Items.Count())
    RaiseCannotDo(*this, aAction);
  SetFocus();
  SetItemIndex(index);
}

// ---- texts

void TEdit::SetText(const std::string& aText)
{
  // The selection ends even when the text stays the same; otherwise the next key typed would
  // replace text that was just set.
  FAllSelected = false;
  if (aText == FText)
    return;
  FText = aText;
  if (OnChange)
    OnChange(this);
}

std::string TEdit::DumpState() const
{
  return " = " + (PasswordChar ? std::string(FText.size(), '*') : FText);
}

bool TEdit::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Set") || TControl::Takes(aAction);
}

void TEdit::Perform(const TFormAction& aAction)
{
  CheckSetLine(aAction, ReadOnly);
  // The focus comes before the text: any selection made on entering is dropped again by SetText.
  SetFocus();
  SetText(aAction.Value);
}

void TEdit::KeyPress(char& aKey)
{
  // The handler sees the key before the text changes, and the key it leaves behind is the one used
  // below.
  TControl::KeyPress(aKey);
  if (aKey == 0 || ReadOnly)
    return;
  // What a typed character is added to: nothing when the whole text is selected, so the character
  // replaces it.
  const std::string kept = FAllSelected ? std::string() : FText;
  if (aKey == '\b')
  {
    // Back turns "abc" into "ab", or into an empty text when all is selected. On an empty text it
    // does nothing, and OnChange does not run.
    if (FAllSelected || !FText.empty())
      SetText(FAllSelected ? kept : FText.substr(0, FText.size() - 1));
  }
  else if (static_cast<unsigned char>(aKey) >= 0x20)
  {
    // Only characters from 0x20 up arrive here; other control characters leave the text alone. The
    // test casts to unsigned because bytes above 0x7F may be negative as char.
    SetText(kept + aKey);
  }
}

void TEdit::DoEnter()
{
  // The selection is made before OnEnter runs, so a handler that sets another text undoes it.
  if (AutoSelect)
    SelectAll();
  TControl::DoEnter();
}

namespace
{

/// Whether the character fits the mask character (see TMaskEdit).
bool FitsMask(char aMask, char aKey)
{
  // Plain ranges are used, so only ASCII digits and letters fit, whatever the locale.
  const bool digit = aKey >= '0' && aKey <= '9';
  const bool letter = (aKey >= 'A' && aKey <= 'Z') || (aKey >= 'a' && aKey <= 'z');
  switch (aMask)
  {
  case '0':
    return digit;
  case '9':
    return digit || aKey == ' ';
  case 'L':
  case 'l':
    return letter;
  case 'A':
  case 'a':
    return letter || digit;
  case 'C':
  case 'c':
    return true;
  default:
    // A fixed character of the mask has to be typed too: with "00/00" and the text "12" only "/"
    // is accepted.
    return aKey == aMask;
  }
}

} // namespace

void TMaskEdit::KeyPress(char& aKey)
{
  if (!EditMask.empty() && aKey != '\b' && static_cast<unsigned char>(aKey) >= 0x20)
  {
    // Keys are only ever added at the end, so the length of the text is the place of the next one
    // in the mask. A fully selected text is about to be replaced, so the mask starts again at 0.
    const size_t at = FAllSelected ? 0 : Text().size();
    // The length test must stay first, as it keeps the mask from being read past its end once the
    // text fills it.
    if (at >= EditMask.size() || !FitsMask(EditMask[at], aKey))
      aKey = 0;
  }
  // A refused key is still passed on as 0: OnKeyPress runs with it, and TEdit then leaves the text
  // as it was.
  TEdit::KeyPress(aKey);
}

void TMemo::DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const
{
  for (int i = 0; i < Lines.Count(); ++i)
    aLines.push_back(aIndent + "| " + Lines[i]);
}

bool TMemo::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Set") || TControl::Takes(aAction);
}

void TMemo::Perform(const TFormAction& aAction)
{
  CheckSetLine(aAction, ReadOnly);
  SetFocus();
  // "\n" in the script's text starts a new line.
  std::string text = aAction.Value;
  // Each search starts from the front again, yet the loop ends: every round removes one backslash
  // and the line break put in its place cannot form a new pair.
  for (size_t at; (at = text.find("\\n")) != std::string::npos;)
    text.replace(at, 2, "\n");
  // OnChange follows even when the text is the same as before, unlike in TEdit.
  Lines.SetText(text);
  if (OnChange)
    OnChange(this);
}

// ---- combo boxes

int TComboBox::GetItemIndex() const
{
  // Items can be changed from outside without the control knowing, so the stored index is tested
  // at each reading.
  return FItemIndex >= 0 && FItemIndex < Items.Count() ? FItemIndex : -1;
}

void TComboBox::SetItemIndex(int aIndex)
{
  FItemIndex = aIndex >= 0 && aIndex < Items.Count() ? aIndex : -1;
  FText = FItemIndex >= 0 ? Items[FItemIndex] : std::string();
}

std::string TComboBox::Text() const
{
  const int index = GetItemIndex();
  // A valid index reads the item's present text, so an item renamed after its selection shows its
  // new name. FText counts only while no item is selected.
  if (index >= 0)
    return Items[index];
  return Style == csDropDown ? FText : std::string();
}

void TComboBox::SetText(const std::string& aText)
{
  // A text equal to an item selects that item in either style. Any other text is kept in the
  // csDropDown style and empties the box in the list-only style. No handler runs here; the callers
  // see to that.
  const int index = Items.IndexOf(aText);
  if (index >= 0)
  {
    SetItemIndex(index);
    return;
  }
  FItemIndex = -1;
  FText = Style == csDropDown ? aText : std::string();
}

void TComboBox::Clear()
{
  Items.Clear();
  FItemIndex = -1;
  FText.clear();
}

void TComboBox::UserSelect(int aIndex)
{
  // The selection is stored before the handlers run. They run even when the item picked was
  // already the selected one.
  SetItemIndex(aIndex);
  if (OnSelect)
    OnSelect(this);
  if (OnChange)
    OnChange(this);
}

void TComboBox::KeyPress(char& aKey)
{
  TControl::KeyPress(aKey);
  if (aKey == 0 || Style != csDropDown)
    return;
  // Must be read before FAllSelected is cleared on the next line, or the first key would extend
  // the selected text instead of replacing it.
  const std::string text = FAllSelected ? std::string() : Text();
  FAllSelected = false;
  if (aKey == '\b')
  {
    // Each key goes through SetText, so the selection follows the typing: with an item "Red",
    // adding "d" to "Re" selects it, and Back gives "Re" with no item selected.
    SetText(text.empty() ? text : text.substr(0, text.size() - 1));
  }
  else if (static_cast<unsigned char>(aKey) >= 0x20)
    SetText(text + aKey);
  else
    return;
  if (OnChange)
    OnChange(this);
}

void TComboBox::DoEnter()
{
  FAllSelected = Style == csDropDown && !Text().empty();
  TControl::DoEnter();
}

bool TComboBox::DropDown()
{
  DroppedDown = true;
  // Clears the flag on every way out, including an exception from the dialog or a handler. The
  // flag is still set while OnSelect and OnChange run.
  const TScopeExit closed([this] { DroppedDown = false; });
  TShownDialog dialog;
  dialog.Kind = TShownDialog::dkDropDown;
  dialog.Caption = Name;
  for (int i = 0; i < Items.Count(); ++i)
    dialog.Items += (i ? "|" : "") + Items[i];
  ShowDialog(dialog);
  // An empty answer means the list was closed without a pick: the selection stays and no handler
  // runs.
  if (dialog.ResultText.empty())
    return false;
  // "#1" picks the second item; any other answer is looked up as an item text.
  int index = ScriptIndex(dialog.ResultText);
  if (index < 0)
    index = Items.IndexOf(dialog.ResultText);
  if (index < 0 || index >= Items.Count())
    throw EDialogScriptError("The list \"" + Name + "\" has no item \"" + dialog.ResultText + "\"");
  UserSelect(index);
  return true;
}

std::string TComboBox::DumpState() const
{
  return " = " + Text();
}

void TComboBox::DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const
{
  for (int i = 0; i < Items.Count(); ++i)
    aLines.push_back(aIndent + Items[i] + (i == GetItemIndex() ? " *" : ""));
}

bool TComboBox::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Choose") || IsVerb(aAction, "Set") || IsVerb(aAction, "Select") ||
         IsVerb(aAction, "DoubleClick") || TControl::Takes(aAction);
}

void TComboBox::Perform(const TFormAction& aAction)
{
  if (!Takes(aAction))
    RaiseCannotDo(*this, aAction);
  CheckReachable(aAction);
  SetFocus();
  if (IsVerb(aAction, "DoubleClick") && aAction.Path.empty())
  {
    if (OnDblClick)
      OnDblClick(this);
    return;
  }
  if (IsVerb(aAction, "Set"))
  {
    if (!aAction.HasValue || !aAction.Path.empty())
      RaiseCannotDo(*this, aAction);
    // A value that names an item counts as a pick and also runs OnSelect. Here "#1" is not a
    // position but plain text, unlike after " > ".
    const int index = Items.IndexOf(aAction.Value);
    if (index >= 0)
    {
      UserSelect(index);
      return;
    }
    if (Style != csDropDown)
      RaiseCannotDo(*this, aAction);
    // Free text leaves no item selected, so OnChange runs without OnSelect.
    FItemIndex = -1;
    FText = aAction.Value;
    if (OnChange)
      OnChange(this);
    return;
  }
  if (aAction.Path.size() != 1)
    RaiseCannotDo(*this, aAction);
  int index = ScriptIndex(aAction.Path[0]);
  if (index < 0)
    index = Items.IndexOf(aAction.Path[0]);
  if (index < 0 || index >= Items.Count())
    RaiseCannotDo(*this, aAction);
  UserSelect(index);
}

TColor TColorBox::Selected() const
{
  TColor colour = clBlack;
  TryStringToColor(Text(), colour);
  return colour;
}

void TColorBox::SetSelected(TColor aColor)
{
  const std::string name = ColorToString(aColor);
  int index = Items.IndexOf(name);
  if (index < 0)
    index = Items.Add(name);
  SetItemIndex(index);
}

void TColorBox::Perform(const TFormAction& aAction)
{
  TColor colour = clBlack;
  if (IsVerb(aAction, "Set") && aAction.HasValue && aAction.Path.empty())
  {
    CheckReachable(aAction);
    // The colour is read before the focus moves, so a text that is no colour changes nothing. A
    // readable colour need not be among the items, as SetSelected adds it.
    if (!TryStringToColor(aAction.Value, colour))
      RaiseCannotDo(*this, aAction);
    SetFocus();
    SetSelected(colour);
    // SetSelected runs no handlers, so the two that a user's pick would run are called here.
    if (OnSelect)
      OnSelect(this);
    if (OnChange)
      OnChange(this);
    return;
  }
  TComboBox::Perform(aAction);
}

// ---- lists

std::string TListItems::KeyOf(const std::string& S)
{
  // Stored items and searched texts must both pass through this, or texts differing only in case
  // would not meet in the index.
  return UpperCase(S);
}

int TListItems::Add(const std::string& S)
{
  // When the index is extended below, emplace leaves an existing key alone: after "Red", "Blue",
  // "red" the key still leads to 0, the first such item.
  const int index = TStringList::Add(S);
  // Appended at the end, the item shifts no other; a sorted list puts it in its place.
  if (Sorted())
    Changed();
  else if (FIndexed)
    FIndex.emplace(KeyOf(S), index);
  return index;
}

int TListItems::AddObject(const std::string& S, std::shared_ptr<TObject> AObject)
{
  // Add looks after the index; attaching the object changes no text, so it needs no further step.
  const int index = Add(S);
  TStringList::PutObject(index, std::move(AObject));
  return index;
}

void TListItems::Insert(int Index, const std::string& S)
{
  TStringList::Insert(Index, S);
  // Every later item moves down by one, which makes the positions stored in the index wrong.
  Changed();
}

void TListItems::Delete(int Index)
{
  TStringList::Delete(Index);
  Changed();
}

void TListItems::Clear()
{
  TStringList::Clear();
  FIndex.clear();
  // An empty index is true for an empty list. Marking it so lets the following Add calls extend it
  // one by one instead of leaving it to be rebuilt.
  FIndexed = true;
}

void TListItems::AddStrings(const TStringList& Other)
{
  // The count before the call is the position of the first new item, so only the appended ones
  // need to be entered in the index.
  const int first = Count();
  TStringList::AddStrings(Other);
  if (Sorted())
    Changed();
  else if (FIndexed)
    for (int i = first; i < Count(); ++i)
      FIndex.emplace(KeyOf(Strings(i)), i);
}

void TListItems::Assign(const TStringList& Other)
{
  TStringList::Assign(Other);
  Changed();
}

void TListItems::Exchange(int Index1, int Index2)
{
  TStringList::Exchange(Index1, Index2);
  Changed();
}

void TListItems::Move(int CurIndex, int NewIndex)
{
  TStringList::Move(CurIndex, NewIndex);
  // Changed only drops a flag, so a run of changes costs one rebuild, at the next search.
  Changed();
}

void TListItems::Put(int Index, const std::string& S)
{
  TStringList::Put(Index, S);
  Changed();
}

void TListItems::Sort()
{
  TStringList::Sort();
  Changed();
}

void TListItems::SetSorted(bool Value)
{
  TStringList::SetSorted(Value);
  Changed();
}

void TListItems::SetCaseSensitive(bool Value)
{
  TStringList::SetCaseSensitive(Value);
  Changed();
}

void TListItems::SetText(const std::string& S)
{
  TStringList::SetText(S);
  Changed();
}

int TListItems::IndexOf(const std::string& S) const
{
  // A sorted list searches by halves already; a case-sensitive one compares otherwise than the key.
  if (Sorted() || CaseSensitive())
    return TStringList::IndexOf(S);
  // The index is built at the first search after a change. Going upwards with emplace keeps the
  // lowest position of equal texts. This writes to mutable fields although the method is const, so
  // searches from several threads need a lock.
  if (!FIndexed)
  {
    FIndex.clear();
    for (int i = 0; i < Count(); ++i)
      FIndex.emplace(KeyOf(Strings(i)), i);
    FIndexed = true;
  }
  const auto found = FIndex.find(KeyOf(S));
  return found == FIndex.end() ? -1 : found->second;
}

void TListBox::SetItemIndex(int aIndex)
{
  FItemIndex = aIndex >= 0 && aIndex < Items.Count() ? aIndex : -1;
  // With one selection allowed the earlier marks are wiped. With MultiSelect they stay and the new
  // item is added to them. SetSelected ignores -1.
  if (!MultiSelect)
    FSelected.assign(static_cast<size_t>(Items.Count()), false);
  SetSelected(FItemIndex, true);
}

bool TListBox::Selected(int aIndex) const
{
  if (aIndex < 0 || aIndex >= Items.Count())
    return false;
  // Without MultiSelect the item index alone decides, and the marks are not read.
  if (!MultiSelect)
    return aIndex == ItemIndex();
  return static_cast<size_t>(aIndex) < FSelected.size() && FSelected[static_cast<size_t>(aIndex)];
}

void TListBox::SetSelected(int aIndex, bool aSelected)
{
  if (aIndex < 0 || aIndex >= Items.Count())
    return;
  // The marks grow when first needed, so items added later have none yet; Selected reads a missing
  // mark as not selected.
  if (FSelected.size() < static_cast<size_t>(Items.Count()))
    FSelected.resize(static_cast<size_t>(Items.Count()), false);
  FSelected[static_cast<size_t>(aIndex)] = aSelected;
}

int TListBox::ItemOf(const TFormAction& aAction, const std::string& aText) const
{
  int index = ScriptIndex(aText);
  if (index < 0)
    index = IndexOf(aText);
  if (index < 0 || index >= Items.Count())
    RaiseCannotDo(*this, aAction);
  return index;
}

void TListBox::DumpItems(std::vector<std::string>& aLines, const std::string& aIndent) const
{
  for (int i = 0; i < Items.Count(); ++i)
    aLines.push_back(aIndent + TickOf(i) + Items[i] + (Selected(i) ? " *" : ""));
}

bool TListBox::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Choose") || IsVerb(aAction, "Select") || IsVerb(aAction, "DoubleClick") ||
         TControl::Takes(aAction);
}

void TListBox::Perform(const TFormAction& aAction)
{
  // The call is qualified so that a check list's own Takes, which also accepts "Tick" and
  // "Untick", is not used here. Only "DoubleClick" may come without an item.
  if (!TListBox::Takes(aAction) || aAction.Path.size() > 1 ||
      (aAction.Path.empty() && !IsVerb(aAction, "DoubleClick")))
    RaiseCannotDo(*this, aAction);
  CheckReachable(aAction);
  SetFocus();
  if (!aAction.Path.empty())
  {
    // With an item, "DoubleClick" first selects it and runs OnClick, then OnDblClick; without one
    // it leaves the selection as it is.
    SetItemIndex(ItemOf(aAction, aAction.Path[0]));
    if (OnClick)
      OnClick(this);
  }
  if (IsVerb(aAction, "DoubleClick") && OnDblClick)
    OnDblClick(this);
}

bool TCheckListBox::Checked(int aIndex) const
{
  return aIndex >= 0 && static_cast<size_t>(aIndex) < FChecked.size() &&
         FChecked[static_cast<size_t>(aIndex)];
}

void TCheckListBox::SetChecked(int aIndex, bool aChecked)
{
  if (aIndex < 0 || aIndex >= Items.Count())
    return;
  if (FChecked.size() < static_cast<size_t>(Items.Count()))
    FChecked.resize(static_cast<size_t>(Items.Count()), false);
  FChecked[static_cast<size_t>(aIndex)] = aChecked;
}

bool TCheckListBox::ItemEnabled(int aIndex) const
{
  // The field holds the disabled items, so an item without an entry counts as enabled.
  return !(aIndex >= 0 && static_cast<size_t>(aIndex) < FDisabled.size() &&
           FDisabled[static_cast<size_t>(aIndex)]);
}

void TCheckListBox::SetItemEnabled(int aIndex, bool aEnabled)
{
  if (aIndex < 0 || aIndex >= Items.Count())
    return;
  if (FDisabled.size() < static_cast<size_t>(Items.Count()))
    FDisabled.resize(static_cast<size_t>(Items.Count()), false);
  FDisabled[static_cast<size_t>(aIndex)] = !aEnabled;
}

std::string TCheckListBox::TickOf(int aIndex) const
{
  return std::string(Checked(aIndex) ? "[x] " : "[ ] ") +
         (ItemEnabled(aIndex) ? "" : "(disabled) ");
}

bool TCheckListBox::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Tick") || IsVerb(aAction, "Untick") || TListBox::Takes(aAction);
}

void TCheckListBox::Perform(const TFormAction& aAction)
{
  if (!IsVerb(aAction, "Tick") && !IsVerb(aAction, "Untick"))
  {
    TListBox::Perform(aAction);
    return;
  }
  if (aAction.Path.size() != 1)
    RaiseCannotDo(*this, aAction);
  CheckReachable(aAction);
  const int index = ItemOf(aAction, aAction.Path[0]);
  // A disabled item refuses only its tick: "Choose" goes through TListBox, which does not ask for
  // this.
  if (!ItemEnabled(index))
    RaiseCannotDo(*this, aAction);
  SetFocus();
  SetItemIndex(index);
  // Ticking a ticked item selects it but leaves the tick alone and runs no OnClickCheck.
  if (Checked(index) != IsVerb(aAction, "Tick"))
  {
    SetChecked(index, !Checked(index));
    if (OnClickCheck)
      OnClickCheck(this);
  }
}

// ---- tabs and pages

std::string TTabControl::DumpState() const
{
  std::string tabs;
  // Three tabs with the second active give "A | [B] | C".
  for (int i = 0; i < Tabs.Count(); ++i)
    tabs += (i ? " | " : "") + (i == TabIndex() ? "[" + Tabs[i] + "]" : Tabs[i]);
  return " = " + tabs;
}

bool TTabControl::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Select") || TControl::Takes(aAction);
}

void TTabControl::Perform(const TFormAction& aAction)
{
  if (!IsVerb(aAction, "Select") || aAction.Path.size() != 1)
    RaiseCannotDo(*this, aAction);
  CheckReachable(aAction);
  int index = ScriptIndex(aAction.Path[0]);
  if (index < 0)
    index = Tabs.IndexOf(aAction.Path[0]);
  if (index < 0 || index >= Tabs.Count())
    RaiseCannotDo(*this, aAction);
  SetFocus();
  // Selecting the active tab again moves the focus but runs no OnChange.
  if (index == TabIndex())
    return;
  FTabIndex = index;
  if (OnChange)
    OnChange(this);
}

void TTabSheet::SetPageControl(TPageControl& aPages)
{
  // The sheet must be placed first, since SetActivePage accepts only a sheet lying in this page
  // control. The first sheet placed becomes the active page.
  SetParent(aPages);
  if (!aPages.ActivePage())
    aPages.SetActivePage(this);
}

TPageControl* TTabSheet::PageControl() const
{
  return dynamic_cast<TPageControl*>(Parent());
}

int TTabSheet::PageIndex() const
{
  const TPageControl* pages = PageControl();
  if (!pages)
    return -1;
  for (int i = 0; i < pages->PageCount(); ++i)
    if (pages->Pages(i) == this)
      return i;
  return -1;
}

int TPageControl::PageCount() const
{
  int count = 0;
  for (const TControl* c : Children())
    if (dynamic_cast<const TTabSheet*>(c))
      ++count;
  return count;
}

TTabSheet* TPageControl::Pages(int aIndex) const
{
  // Only sheets are counted, so other children do not shift the page numbers. A negative or too
  // large index matches none and gives nullptr.
  int index = 0;
  for (TControl* c : Children())
    if (auto* sheet = dynamic_cast<TTabSheet*>(c))
      if (index++ == aIndex)
        return sheet;
  return nullptr;
}

int TPageControl::ActivePageIndex() const
{
  return FActive ? FActive->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int aIndex)
{
  // An index outside the pages gives nullptr, which leaves no page active.
  SetActivePage(Pages(aIndex));
}

void TPageControl::SetActivePage(TTabSheet* aPage)
{
  // A sheet of another page control is treated like nullptr. OnChange does not run for a change
  // made by the program.
  FActive = aPage && aPage->PageControl() == this ? aPage : nullptr;
}

bool TPageControl::ChildShows(const TControl& aChild) const
{
  // Children that are not sheets show whichever page is active.
  return !dynamic_cast<const TTabSheet*>(&aChild) || &aChild == ActivePage();
}

std::string TPageControl::DumpState() const
{
  std::string tabs;
  for (int i = 0; i < PageCount(); ++i)
  {
    const TTabSheet* sheet = Pages(i);
    // Hidden pages are left out, which is why the separator below depends on the text so far and
    // not on i.
    if (!sheet->TabVisible || !sheet->Visible)
      continue;
    tabs += (tabs.empty() ? "" : " | ") +
            (sheet == ActivePage() ? "[" + sheet->Caption + "]" : sheet->Caption);
  }
  return " = " + tabs;
}

bool TPageControl::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Select") || TControl::Takes(aAction);
}

void TPageControl::Perform(const TFormAction& aAction)
{
  if (!IsVerb(aAction, "Select") || aAction.Path.size() != 1)
    RaiseCannotDo(*this, aAction);
  CheckReachable(aAction);
  // A text that is not "#N" gives -1 and so no page, and the search by caption or name follows.
  // Numbers count hidden pages too: with A, a hidden B and C, "#2" is C.
  TTabSheet* page = Pages(ScriptIndex(aAction.Path[0]));
  for (int i = 0; !page && i < PageCount(); ++i)
    if (SameItem(aAction.Path[0], Pages(i)->Caption) || SameText(aAction.Path[0], Pages(i)->Name))
      page = Pages(i);
  if (!page || !page->TabVisible || !page->Visible)
    RaiseCannotDo(*this, aAction);
  SetFocus();
  if (page == FActive)
    return;
  FActive = page;
  if (OnChange)
    OnChange(this);
}

// ---- status bar, date, colour dialog

std::string TStatusBar::DumpState() const
{
  // Without panels the simple text is shown even when SimplePanel is off.
  if (SimplePanel || Panels.empty())
    return " = " + SimpleText;
  std::string texts;
  for (size_t i = 0; i < Panels.size(); ++i)
    texts += (i ? " | " : "") + Panels[i].Text;
  return " = " + texts;
}

TDateTime TDateTimePicker::Date() const
{
  // The conversion to a whole number drops the time of day: 45000.75 becomes 45000.
  return static_cast<TDateTime>(static_cast<int64_t>(DateTime));
}

std::string TDateTimePicker::DumpState() const
{
  return " = " + FormatDateTime("yyyy-mm-dd", DateTime);
}

bool TDateTimePicker::Takes(const TFormAction& aAction) const
{
  return IsVerb(aAction, "Set") || TControl::Takes(aAction);
}

void TDateTimePicker::Perform(const TFormAction& aAction)
{
  // The picker has no read-only state, hence false.
  CheckSetLine(aAction, false);
  // The script writes dates as yyyy-mm-dd.
  int year = 0, month = 0, day = 0;
  // All three numbers must be read: "2024-05" yields two and is refused before the focus or the
  // date changes.
  if (std::sscanf(aAction.Value.c_str(), "%d-%d-%d", &year, &month, &day) != 3 || month < 1 ||
      month > 12 || day < 1 || day > 31)
    RaiseCannotDo(*this, aAction);
  SetFocus();
  // The whole value is replaced, so a time of day held before is lost.
  DateTime = EncodeDate(year, month, day);
  if (OnChange)
    OnChange(this);
}

bool TColorDialog::Execute()
{
  TShownDialog dialog;
  dialog.Kind = TShownDialog::dkColour;
  dialog.Caption = Title;
  dialog.Text = ColorToString(Color);
  ShowDialog(dialog);
  if (dialog.Result != mrOk)
    return false;
  // The answer is read into a copy, so a text that is no colour raises with Color still unchanged.
  TColor picked = Color;
  if (!TryStringToColor(dialog.ResultText, picked))
    throw EDialogScriptError("\"" + dialog.ResultText + "\" is no colour for the dialog \"" +
                             Title + "\"");
  Color = picked;
  return true;
}
