// What the substitute host shows its user: host events and message boxes, printed as they happen.
#include "HostConsole.h"

#include "platform/rtl/FileIO.h"
#include "platform/rtl/JsonPath.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Keys.h"
#include "platform/ui/sim/DialogSim.h"

#include <cctype>
#include <istream>
#include <ostream>

namespace
{

/// A field of an event on one line: a line break read from a board or file is escaped.
std::string Field(const THostEvent& Event, size_t Index)
{
  // An index past the end gives an empty text, so Flush can ask for optional fields without
  // checking how many the event carries.
  return Index < Event.Fields.size() ? OneLineText(Event.Fields[Index]) : std::string();
}

/// Whether a byte goes to the terminal as it is.
bool Printable(char C)
{
  // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and fail
  // the test, and UTF-8 text would be escaped. 0xC3 counts as 195 and passes; tab, CR and ESC do
  // not.
  const auto Byte = static_cast<unsigned char>(C);
  return C == '\n' || (Byte >= 0x20 && Byte != 0x7f);
}

/// The box's text on one line per text line, indented under its heading.
std::string Indented(const std::string& Text)
{
  std::string Out = "  ";
  // "a\r\nb\n" becomes "  a\n  b": the CR and LF count as one break, and the last break adds
  // nothing. Two equal characters, "\n\n", stay two breaks and keep the empty line between them.
  for (size_t i = 0; i < Text.size(); ++i)
  {
    const char C = Text[i];
    if (C == '\r' || C == '\n')
    {
      // A CR LF or LF CR pair is one line break.
      if (i + 1 < Text.size() && (Text[i + 1] == '\r' || Text[i + 1] == '\n') && Text[i + 1] != C)
        ++i;
      // A break at the very end is dropped because the callers add their own line end after the
      // text.
      if (i + 1 < Text.size())
        Out += "\n  ";
    }
    else
    {
      Out += C;
    }
  }
  return Out;
}

/// True when one of the box's buttons gives AResult.
bool BoxOffers(TMsgDlgButtons Buttons, TModalResult AResult)
{
  // Walks the enum from mbYes to mbClose, so a button declared outside that range would not be
  // found here nor listed by OfferedWords.
  for (int B = mbYes; B <= mbClose; ++B)
    if (Buttons.Contains(static_cast<TMsgDlgBtn>(B)) &&
        ModalResultOfButton(static_cast<TMsgDlgBtn>(B)) == AResult)
      return true;
  return false;
}

// Types without a case of their own share the neutral caption "Message".
const char* KindCaption(TMsgDlgType Type)
{
  switch (Type)
  {
  case mtWarning:
    return "Warning";
  case mtError:
    return "Error";
  case mtInformation:
    return "Information";
  case mtConfirmation:
    return "Confirm";
  default:
    return "Message";
  }
}

} // namespace

// Single characters take the same way as whole texts, so a control character put alone is escaped
// too. An eof argument carries no character to write and is answered with success.
TOneLineStreamBuf::int_type TOneLineStreamBuf::overflow(int_type aChar)
{
  if (traits_type::eq_int_type(aChar, traits_type::eof()))
    return traits_type::not_eof(aChar);
  const char C = traits_type::to_char_type(aChar);
  return xsputn(&C, 1) == 1 ? aChar : traits_type::eof();
}

// Passes printable stretches on unchanged and replaces each other byte by its escaped form.
// "ab\tc" goes out as "ab", the escaped tab, then "c".
std::streamsize TOneLineStreamBuf::xsputn(const char* aText, std::streamsize aCount)
{
  std::streamsize Done = 0;
  while (Done < aCount)
  {
    std::streamsize Run = 0;
    while (Done + Run < aCount && Printable(aText[Done + Run]))
      ++Run;
    // A short write to the inner buffer ends the call with a count below aCount, which the stream
    // above takes as a failed write.
    if (Run > 0 && FInner->sputn(aText + Done, Run) != Run)
      return Done;
    Done += Run;
    if (Done < aCount)
    {
      const std::string Escaped = OneLineText(std::string(1, aText[Done]));
      const auto Size = static_cast<std::streamsize>(Escaped.size());
      if (FInner->sputn(Escaped.data(), Size) != Size)
        return Done;
      // Counts the one source byte, not the length of its escape: the caller compares the result
      // with aCount, which is in source bytes.
      ++Done;
    }
  }
  return Done;
}

// Tells the user once per drive letter which native folder stands for it. A path that does not
// start like "C:\" or "C:/" gets no note, and its letter is not marked as told.
std::string THostEventPrinter::DriveNote(const std::string& aSavedPath)
{
  const bool UnderDrive = aSavedPath.size() > 2 &&
                          std::isalpha(static_cast<unsigned char>(aSavedPath[0])) &&
                          aSavedPath[1] == ':' && (aSavedPath[2] == '\\' || aSavedPath[2] == '/');
  if (!UnderDrive)
    return "";
  // Upper case first, so "c:\a" and "C:\b" count as the same drive in FDrivesTold.
  const char Drive = static_cast<char>(std::toupper(static_cast<unsigned char>(aSavedPath[0])));
  if (!FDrivesTold.insert(Drive).second)
    return "";
  std::string Root = NativePath(std::string(1, Drive) + ":\\");
  // Trailing slashes go, but a root that is just "/" keeps its one character.
  while (Root.size() > 1 && Root.back() == '/')
    Root.pop_back();
  return std::string("  ") + Drive + ": is " + OneLineText(Root) + "\n";
}

// FPrinted is kept between calls, so each call prints just the events added since the last one.
// The client calls this before its own output, which keeps events and boxes in the order they
// happened.
void THostEventPrinter::Flush()
{
  const std::vector<THostEvent>& Events = FLog.Events();
  // An event of a kind without a branch below prints nothing but still counts as printed, so it
  // does not come up again.
  for (; FPrinted < Events.size(); ++FPrinted)
  {
    const THostEvent& E = Events[FPrinted];
    if (E.Kind == "status")
    {
      FOut << "[status " << Field(E, 0) << "] " << Field(E, 1) << "\n";
    }
    else if (E.Kind == "progress-start")
    {
      FOut << "[progress] " << Field(E, 2) << " (" << Field(E, 1) << " steps)\n";
    }
    else if (E.Kind == "progress")
    {
      FOut << "[progress] " << Field(E, 1) << "%\n";
    }
    else if (E.Kind == "progress-end")
    {
      FOut << "[progress] done\n";
    }
    else if (E.Kind == "message")
    {
      // Empty fields are left out together with their separator: a message with nothing but field
      // 1 prints as "[messages] " and that text. Field 5 appears just when field 4 is there.
      FOut << "[messages] " << (Field(E, 0).empty() ? "" : Field(E, 0) + " | ") << Field(E, 1);
      if (!Field(E, 2).empty())
        FOut << " | " << Field(E, 2);
      if (!Field(E, 3).empty())
        FOut << " | " << Field(E, 3);
      if (!Field(E, 4).empty())
        FOut << " | " << Field(E, 4) << " " << Field(E, 5);
      FOut << "\n";
    }
    else if (E.Kind == "messages-clear")
    {
      FOut << "[messages] (cleared)\n";
    }
    else if (E.Kind == "help")
    {
      FOut << "[help] " << Field(E, 0) << " : " << Field(E, 1) << "\n";
    }
    else if (E.Kind == "document-open")
    {
      FOut << "[document] opened " << Field(E, 1) << " (" << Field(E, 0) << ")\n";
    }
    else if (E.Kind == "board-warning")
    {
      FOut << "[board] warning: " << Field(E, 0) << "\n";
    }
    else if (E.Kind == "board-save")
    {
      // The drive note follows the saved path on a line of its own, and is empty when that drive
      // was explained before.
      FOut << "[board] saved " << Field(E, 0) << "\n" << DriveNote(Field(E, 0));
    }
    else if (E.Kind == "board-not-saved")
    {
      FOut << "[board] not saved (no file): " << Field(E, 0) << "\n";
    }
    else if (E.Kind == "process")
    {
      FOut << "[process] " << Field(E, 0) << " " << Field(E, 1) << "\n";
    }
  }
  FOut.flush();
}

namespace
{

// Used in both directions: ParseBoxAnswer finds the result of a word, BoxAnswerWord the word of a
// result. An entry added here can be typed, scripted and printed at once.
const std::pair<const char*, TModalResult> cAnswerWords[] = {
    {"Yes", mrYes},           {"No", mrNo},       {"OK", mrOk},
    {"Cancel", mrCancel},     {"Abort", mrAbort}, {"Retry", mrRetry},
    {"Ignore", mrIgnore},     {"All", mrAll},     {"NoToAll", mrNoToAll},
    {"YesToAll", mrYesToAll}, {"Close", mrClose}, {"Help", mrHelp}};

} // namespace

namespace
{

/// The answers a box offers, in button order ("Yes, No").
std::string OfferedWords(TMsgDlgButtons Buttons)
{
  std::string Words;
  for (int B = mbYes; B <= mbClose; ++B)
    if (Buttons.Contains(static_cast<TMsgDlgBtn>(B)))
      Words += (Words.empty() ? "" : ", ") +
               BoxAnswerWord(ModalResultOfButton(static_cast<TMsgDlgBtn>(B)));
  return Words;
}

} // namespace

// A result without a word in the table, such as mrNone, reads "closed", which suits a box that
// ended without a button.
std::string BoxAnswerWord(TModalResult AResult)
{
  for (const auto& [Name, Result] : cAnswerWords)
    if (Result == AResult)
      return Name;
  return "closed";
}

// "Show" stands alone; the other verbs need something after them. "Click OK" is an action, "Click"
// by itself is not.
bool IsFormAction(const std::string& ALine)
{
  const std::string Line = Trim(ALine);
  if (SameText(Line, "Show"))
    return true;
  // The blank after each verb is part of the match, so a longer word that merely begins with a
  // verb is not taken for it.
  for (const char* Verb : {"Click ", "Tick ", "Untick ", "Choose ", "Set ", "Select ",
                           "DoubleClick ", "Header ", "Popup ", "Key ", "Edit ", "Reveal "})
  {
    const std::string V = Verb;
    if (SameText(Line.substr(0, V.size()), V) && !Trim(Line.substr(V.size())).empty())
      return true;
  }
  return false;
}

// Tries the forms in turn: bare "Input", verbs with an argument, form actions, box answers. On
// false AParsed is unchanged. LineNo and Source are not set here, yet Fail and UnusedLinesError
// depend on them, so whoever builds the queue must fill them.
bool ParseScriptLine(const std::string& ALine, THostScriptLine& AParsed)
{
  const std::string Line = Trim(ALine);
  // Stores the argument without its verb, trimmed but with its case kept: "pick /tmp/A.json" gives
  // the text "/tmp/A.json".
  const auto After = [&](const std::string& AVerb, THostScriptLine::TKind AKind)
  {
    if (!SameText(Line.substr(0, AVerb.size()), AVerb) || Trim(Line.substr(AVerb.size())).empty())
      return false;
    AParsed.Kind = AKind;
    AParsed.Text = Trim(Line.substr(AVerb.size()));
    return true;
  };
  // "Input" without text answers an input box with an empty text. That differs from having no
  // Input line, which keeps the text the box starts with.
  if (SameText(Line, "Input"))
  {
    AParsed.Kind = THostScriptLine::slInput;
    AParsed.Text.clear();
    return true;
  }
  if (After("Input ", THostScriptLine::slInput) || After("Pick ", THostScriptLine::slPick) ||
      After("Colour ", THostScriptLine::slColour) || After("During ", THostScriptLine::slDuring) ||
      After("Activate ", THostScriptLine::slActivate) || After("Cad ", THostScriptLine::slCad))
    return true;
  if (IsFormAction(Line))
  {
    // A key name that cannot be read makes the whole line invalid at parse time, before any form
    // is shown.
    TNamedKey Key;
    if (SameText(Line.substr(0, 4), "Key ") && !ParseKeyName(Line.substr(4), Key))
      return false;
    AParsed.Kind = THostScriptLine::slAction;
    AParsed.Text = Line;
    return true;
  }
  TModalResult Result = mrNone;
  if (!ParseBoxAnswer(Line, Result))
    return false;
  // The result is what answers the box; the text is kept for the message when the line meets a
  // dialog that wants something else.
  AParsed.Kind = THostScriptLine::slAnswer;
  AParsed.Result = Result;
  AParsed.Text = Line;
  return true;
}

// AResult is written just on a match, so a caller's starting value survives a false.
bool ParseBoxAnswer(const std::string& AWord, TModalResult& AResult)
{
  const std::string Word = Trim(AWord);
  // The usual one-letter answers of a Yes/No question.
  if (SameText(Word, "y") || SameText(Word, "n"))
  {
    AResult = SameText(Word, "y") ? mrYes : mrNo;
    return true;
  }
  for (const auto& [Name, Result] : cAnswerWords)
    if (SameText(Word, Name))
    {
      AResult = Result;
      return true;
    }
  return false;
}

// Streams cannot be copied, so the client works on the caller's own FOut and FIn, and both must
// outlive it.
THostProgramClient::THostProgramClient(std::shared_ptr<IClient> AInner, THostEventPrinter& APrinter,
                                       std::ostream& AOut, std::istream& AIn,
                                       TBoxAnswering AAnswering)
    : FInner(std::move(AInner)), FPrinter(APrinter), FOut(AOut), FIn(AIn), FAnswering(AAnswering)
{
}

// The queue must not be empty: callers test Next or FAnswers.empty() first. Taking a line also
// records its number in FLastLine, so a line has to be taken before Fail is called about it.
THostScriptLine THostProgramClient::Take()
{
  THostScriptLine Line = FAnswers.front();
  FAnswers.pop_front();
  FLastLine = Line.LineNo;
  return Line;
}

// The first error wins: it alone is printed and kept in FScriptError, with file and line as in
// "script:7: ...".
void THostProgramClient::Fail(TShownDialog& Dialog, const std::string& AMessage)
{
  if (FScriptError.empty())
  {
    FScriptError = (FScriptFile.empty() ? std::string("script") : FScriptFile) + ":" +
                   IntToStr(FLastLine) + ": " + AMessage;
    FOut << "  -> " << AMessage << "\n";
    FOut.flush();
  }
  // Set for later errors too, so the dialog at hand also learns that it must not go on.
  Dialog.ScriptError = AMessage;
}

// Plays the run of Activate lines at the head of the queue. Flushing on both sides of the call
// puts the events it causes after its "[activate]" line and before what comes next.
void THostProgramClient::RunActivations()
{
  while (Next(THostScriptLine::slActivate))
  {
    const THostScriptLine Line = Take();
    FPrinter.Flush();
    FOut << "[activate] " << Line.Text << "\n";
    const std::string Error = OnActivate ? OnActivate(Line.Text) : "no board can be activated";
    FPrinter.Flush();
    if (!Error.empty())
    {
      // No dialog belongs to this line, so a throwaway one takes the error; what lasts is
      // FScriptError, which Show and NextAction test.
      TShownDialog Ignored;
      Fail(Ignored, Error);
    }
  }
}

// Works like RunActivations but stops at the first line that fails, since the lines after it may
// count on what it should have done.
void THostProgramClient::RunCadLines()
{
  while (Next(THostScriptLine::slCad))
  {
    const THostScriptLine Line = Take();
    FPrinter.Flush();
    FOut << "[cad] " << Line.Text << "\n";
    const std::string Error = OnCad ? OnCad(Line.Text) : "no CAD program is running";
    FPrinter.Flush();
    if (!Error.empty())
    {
      TShownDialog Ignored;
      Fail(Ignored, Error);
      return;
    }
  }
}

// Gives the button for a box from the script or the console, otherwise the default. Whichever way
// it comes, a script or typed answer is checked against the box's own buttons first.
TModalResult THostProgramClient::Answer(TShownDialog& Dialog)
{
  // The box's own default (a box of the platform's MessageBox may make it the second button).
  const TModalResult Default = Dialog.DefaultResult != mrNone
                                   ? Dialog.DefaultResult
                                   : TDialogSim::DefaultButton(Dialog.Buttons);
  if (FAnswering == TBoxAnswering::Script && !FAnswers.empty())
  {
    if (!Next(THostScriptLine::slAnswer))
    {
      // The wrong line is taken off the queue so that the error names its number. The default is
      // returned to give the box a result, while the script error marks the run as ending.
      const THostScriptLine Line = Take();
      Fail(Dialog, "the script does \"" + Line.Text + "\" where a box is shown");
      return Default;
    }
    const TModalResult Scripted = Take().Result;
    if (!BoxOffers(Dialog.Buttons, Scripted))
    {
      Fail(Dialog,
           "the script answers " + BoxAnswerWord(Scripted) + " to a box without that button");
      return Default;
    }
    return Scripted;
  }
  if (FAnswering == TBoxAnswering::Console)
  {
    // Only an answer the box offers is taken; anything else is refused and asked again, so a
    // typo never stands for the default (which may replace a file).
    for (;;)
    {
      FOut << "  answer (default " << BoxAnswerWord(Default) << ")? " << std::flush;
      std::string Line;
      // End of input counts as the default; asking again would loop for ever once the input is
      // closed.
      if (!std::getline(FIn, Line))
      {
        FOut << "\n";
        return Default; // end of input
      }
      const std::string Word = Trim(Line);
      if (Word.empty())
        return Default;
      TModalResult Typed = mrNone;
      if (!ParseBoxAnswer(Word, Typed))
        FOut << "  -> not an answer: " << Word << " (this box: " << OfferedWords(Dialog.Buttons)
             << ")\n";
      else if (!BoxOffers(Dialog.Buttons, Typed))
        FOut << "  -> this box has no " << BoxAnswerWord(Typed)
             << " button (this box: " << OfferedWords(Dialog.Buttons) << ")\n";
      else
        return Typed;
    }
  }
  // Reached when the script has no lines left, or when the answering mode is neither Script nor
  // Console.
  return Default;
}

// Returns the next thing to do on a form or panel, or an empty text when it is to be closed.
// Callers must check FScriptError as well, because a failed Cad line also returns empty.
std::string THostProgramClient::NextAction(const TShownDialog& Dialog)
{
  if (FAnswering == TBoxAnswering::Console)
  {
    // The user sees the form and types its actions; an empty line closes it.
    FOut << Dialog.TextView();
    for (;;)
    {
      FOut << "  action (empty closes)? " << std::flush;
      std::string Line;
      if (!std::getline(FIn, Line) || Trim(Line).empty())
      {
        FOut << "\n";
        return "";
      }
      if (SameText(Trim(Line), "Show"))
        FOut << Dialog.TextView();
      else if (IsFormAction(Line))
        return Trim(Line);
      else
        FOut << "  -> not an action: " << Trim(Line) << "\n";
    }
  }
  // The view is the form's before anything the script does in the CAD program or to the boards.
  if (!FAnswers.empty() && !Next(THostScriptLine::slAction))
    Dialog.TextView();
  // What the user does in the CAD program before acting on the form.
  RunCadLines();
  if (!FScriptError.empty())
    return "";
  // A "Show" line prints the view and is used up here; it is not handed to the form as an action.
  while (Next(THostScriptLine::slAction) && SameText(FAnswers.front().Text, "Show"))
  {
    Take();
    FOut << Dialog.TextView();
  }
  // Lines are looked for in a fixed order: Cad, Show, Activate, then one action.
  RunActivations();
  // Any other line stays in the queue for a later dialog, and the form closes.
  if (!Next(THostScriptLine::slAction))
    return "";
  return Take().Text;
}

// Plays one action per call and echoes it; an empty ResultText tells the form to close.
void THostProgramClient::ShowForm(TShownDialog& Dialog)
{
  Dialog.ResultText = NextAction(Dialog);
  if (!FScriptError.empty())
  {
    // A "Cad" line that could not be done ends the run here.
    Dialog.ScriptError = FScriptError;
    return;
  }
  // A file, colour or input line where a form waits for an action was written for a dialog
  // that did not come: the form is not closed over it.
  if (Dialog.ResultText.empty() &&
      (Next(THostScriptLine::slPick) || Next(THostScriptLine::slColour) ||
       Next(THostScriptLine::slInput)))
  {
    // The message quotes Source because Text has lost its verb: for "Pick a.json" it holds just
    // "a.json".
    const THostScriptLine Line = Take();
    FOut << "[form] " << OneLineText(Dialog.Caption) << "\n";
    Fail(Dialog, "the script does \"" + Line.Source + "\" where the form \"" + Dialog.Caption +
                     "\" is shown, which asks for no file, colour or text");
    return;
  }
  // One line per action: the caption, the form's buttons when it has any, what the user did.
  FOut << "[form] " << OneLineText(Dialog.Caption);
  if (!Dialog.Text.empty())
    FOut << " (" << OneLineText(Dialog.Text) << ")";
  FOut << " -> " << (Dialog.ResultText.empty() ? std::string("closed") : EchoedAction(Dialog))
       << "\n";
  FOut.flush();
}

// Changes just what is printed; Dialog.ResultText keeps the real value for the form.
std::string THostProgramClient::EchoedAction(const TShownDialog& Dialog)
{
  // Text typed into a password edit is echoed as the form shows it: one star per character.
  const TFormAction Action = TFormAction::Parse(Dialog.ResultText);
  if (!SameText(Action.Verb, "Set") || !Action.HasValue || !Action.Path.empty())
    return Dialog.ResultText;
  // The value is the tail of the line, so it is cut off by its length and stars are put back: with
  // the value "abcd" the last 4 characters become "****".
  for (const std::string& Name : Dialog.Masked)
    if (SameText(Name, Action.Target))
      return Action.Line.substr(0, Action.Line.size() - Action.Value.size()) +
             std::string(Action.Value.size(), '*');
  return Dialog.ResultText;
}

// The panel comes here once per action. FOpenPanel holds the caption already announced, so the
// heading and the view are not repeated before each one.
void THostProgramClient::ShowPanel(TShownDialog& Dialog)
{
  // The panel's view when it opens and when its last action was played; a line per action.
  if (FOpenPanel != Dialog.Caption)
  {
    FOpenPanel = Dialog.Caption;
    FOut << "[panel] " << OneLineText(Dialog.Caption) << "\n" << Dialog.TextView();
  }
  Dialog.ResultText = NextAction(Dialog);
  if (Dialog.ResultText.empty())
  {
    FOut << Dialog.TextView();
    // Forgetting the caption makes the same panel count as newly opened when it is shown again.
    FOpenPanel.clear();
  }
  else
  {
    FOut << "[panel] " << OneLineText(Dialog.Caption) << " -> " << Dialog.ResultText << "\n";
  }
  FOut.flush();
}

void THostProgramClient::ShowFileDialog(TShownDialog& Dialog)
{
  // "Pick <path>" answers the dialog; "Cancel", or no such line, cancels it.
  RunActivations();
  // Cancelled unless a Pick line or a typed path says otherwise, so a script that does not foresee
  // the dialog chooses no file.
  Dialog.Result = mrCancel;
  if (Next(THostScriptLine::slPick))
  {
    Dialog.Result = mrOk;
    Dialog.ResultText = Take().Text;
  }
  else if (Next(THostScriptLine::slAnswer) && FAnswers.front().Result == mrCancel)
  {
    // Just a Cancel answer is used up here. Another answer, such as Yes, stays in the queue for
    // the box it was written for.
    Take();
  }
  else if (FAnswering == TBoxAnswering::Console)
  {
    FOut << "[dialog] " << Dialog.Caption << "\n  path (empty cancels)? " << std::flush;
    std::string Line;
    if (std::getline(FIn, Line) && !Trim(Line).empty())
    {
      Dialog.Result = mrOk;
      Dialog.ResultText = Trim(Line);
    }
  }
  if (Dialog.Result == mrOk)
    FOut << "[dialog] " << OneLineText(Dialog.Caption) << " -> " << Dialog.ResultText << "\n";
  else
    FOut << "[dialog] " << OneLineText(Dialog.Caption) << " (cancelled)\n";
  FOut.flush();
}

// Takes a Colour line as ShowFileDialog takes a Pick line, but has no console question: without
// such a line the dialog is cancelled in every mode.
void THostProgramClient::ShowColourDialog(TShownDialog& Dialog)
{
  Dialog.Result = mrCancel;
  if (Next(THostScriptLine::slColour))
  {
    Dialog.Result = mrOk;
    Dialog.ResultText = Take().Text;
  }
  else if (Next(THostScriptLine::slAnswer) && FAnswers.front().Result == mrCancel)
  {
    Take();
  }
  if (Dialog.Result == mrOk)
    FOut << "[dialog] " << OneLineText(Dialog.Caption) << " -> " << Dialog.ResultText << "\n";
  else
    FOut << "[dialog] " << OneLineText(Dialog.Caption) << " (cancelled)\n";
  FOut.flush();
}

void THostProgramClient::ShowInputDialog(TShownDialog& Dialog)
{
  // "Input <text>" types the text and presses OK, "Cancel" cancels, "OK" or no script line keeps
  // the text the box starts with; any other line is a script error.
  RunActivations();
  FOut << "[input] " << OneLineText(Dialog.Caption) << "\n" << Indented(Dialog.Text) << "\n";
  // Starts as OK with the given text, so the branches below need to handle just what differs from
  // that.
  Dialog.Result = mrOk;
  Dialog.ResultText = Dialog.InitialText;
  if (Next(THostScriptLine::slInput))
    Dialog.ResultText = Take().Text;
  else if (Next(THostScriptLine::slAnswer) &&
           (FAnswers.front().Result == mrCancel || FAnswers.front().Result == mrOk))
  {
    // Both answers use up their line; OK changes nothing further, as the starting values already
    // stand for it.
    if (Take().Result == mrCancel)
      Dialog.Result = mrCancel;
  }
  else if (FAnswering == TBoxAnswering::Script && !FAnswers.empty())
  {
    const THostScriptLine Line = Take();
    Fail(Dialog, "the script does \"" + Line.Text + "\" where an input box is shown");
    // Leaves before the echo below, since Fail has already reported and the box got no answer.
    return;
  }
  else if (FAnswering == TBoxAnswering::Console)
  {
    FOut << "  text (empty keeps \"" << Dialog.InitialText << "\")? " << std::flush;
    std::string Typed;
    if (std::getline(FIn, Typed) && !Trim(Typed).empty())
      Dialog.ResultText = Trim(Typed);
  }
  if (Dialog.Result == mrOk)
    FOut << "  -> " << Dialog.ResultText << "\n";
  else
  {
    // The text the box started with was filled in above and must not be left beside a cancelled
    // result.
    Dialog.ResultText.clear();
    FOut << "  -> (cancelled)\n";
  }
  FOut.flush();
}

// Entry point for whatever the program shows. Most kinds are finished by their own branch, which
// returns; a message box breaks out of the switch to the code that prints and answers it.
void THostProgramClient::Show(TShownDialog& Dialog)
{
  FPrinter.Flush(); // keep the order of what happened before the box
  // The script error's own dialog is let through, as it is how a form reports an action it could
  // not take.
  if (!FScriptError.empty() && Dialog.Kind != TShownDialog::dkScriptError)
  {
    // After a script error nothing more is shown: the run is ending.
    Dialog.ScriptError = "the run ends after a script error";
    return;
  }
  switch (Dialog.Kind)
  {
  case TShownDialog::dkForm:
    ShowForm(Dialog);
    return;
  case TShownDialog::dkPanel:
    ShowPanel(Dialog);
    return;
  case TShownDialog::dkPump:
    // A pump is a chance to act while something runs, not a question: without a During line it
    // passes with no output.
    if (Next(THostScriptLine::slDuring))
    {
      Dialog.ResultText = Take().Text;
      FOut << "[during] " << OneLineText(Dialog.Caption) << " -> " << Dialog.ResultText << "\n";
    }
    return;
  case TShownDialog::dkDropDown:
    // "Choose Red" picks "Red", the text after the 7 characters of the verb and its blank. A line
    // with " > " in it is left in the queue for NextAction.
    if (Next(THostScriptLine::slAction) &&
        SameText(FAnswers.front().Text.substr(0, 7), "Choose ") &&
        FAnswers.front().Text.find(" > ") == std::string::npos)
      Dialog.ResultText = Trim(Take().Text.substr(7));
    FOut << "[list] " << OneLineText(Dialog.Caption) << " -> "
         << (Dialog.ResultText.empty() ? std::string("closed") : Dialog.ResultText) << "\n";
    return;
  case TShownDialog::dkScriptError:
    if (FAnswering == TBoxAnswering::Console)
    {
      // A typed action the form cannot take is refused and asked again, as a typed box answer
      // is: a typo does not end the command.
      FOut << "  -> refused: " << OneLineText(Dialog.Text) << "\n" << std::flush;
      // mrRetry sends the form back for another action.
      Dialog.Result = mrRetry;
      return;
    }
    // When the error is already recorded, reporting it again would add nothing; the first one
    // stays.
    if (FScriptError.empty())
      Fail(Dialog, Dialog.Text);
    Dialog.ScriptError.clear(); // the form raises it already
    return;
  case TShownDialog::dkColour:
    ShowColourDialog(Dialog);
    return;
  case TShownDialog::dkInput:
    ShowInputDialog(Dialog);
    return;
  case TShownDialog::dkSelectDirectory:
  case TShownDialog::dkOpen:
  case TShownDialog::dkSave:
    ShowFileDialog(Dialog);
    return;
  case TShownDialog::dkMessage:
    // Keeps the text of the first unhandled error; later ones often just follow from it.
    if (Dialog.Unhandled && FPanelActionError.empty())
      FPanelActionError = Dialog.Text;
    break;
  }
  // Activate lines written before an answer are played first, so the answer is at the head of the
  // queue when Answer looks for it.
  RunActivations();
  FOut << "[box " << KindCaption(Dialog.DlgType) << "]\n" << Indented(Dialog.Text) << "\n";
  Dialog.Result = Answer(Dialog);
  // After a script error Fail has spoken for the box, so the default it was given is not echoed as
  // if it had been chosen.
  if (Dialog.ScriptError.empty())
    FOut << "  -> " << BoxAnswerWord(Dialog.Result) << "\n";
  FOut.flush();
}

// Meant for the end of a run, when lines left in the queue show that the script expected dialogs
// that did not come. An empty text means all lines were used.
std::string THostProgramClient::UnusedLinesError() const
{
  if (FAnswers.empty())
    return "";
  // The line numbers as runs ("2-4, 7"), then the lines themselves.
  std::string Numbers, Lines;
  for (size_t i = 0; i < FAnswers.size(); ++i)
  {
    const int First = FAnswers[i].LineNo;
    size_t Last = i;
    while (Last + 1 < FAnswers.size() && FAnswers[Last + 1].LineNo == FAnswers[Last].LineNo + 1)
      ++Last;
    Numbers += (Numbers.empty() ? "" : ", ") + IntToStr(First) +
               (Last > i ? "-" + IntToStr(FAnswers[Last].LineNo) : std::string());
    i = Last;
  }
  for (const THostScriptLine& Line : FAnswers)
    Lines += (Lines.empty() ? "\"" : ", \"") + Line.Source + "\"";
  const bool One = FAnswers.size() == 1;
  return (FScriptFile.empty() ? std::string("script") : FScriptFile) + ": script " +
         (One ? "line " : "lines ") + Numbers + (One ? " was" : " were") + " not used: " + Lines;
}
