// What the substitute host shows its user: host events and message boxes, printed as they happen.
#include "HostConsole.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/sim/DialogSim.h"

#include <istream>
#include <ostream>

namespace
{

std::string Field(const THostEvent& Event, size_t Index)
{
  return Index < Event.Fields.size() ? Event.Fields[Index] : std::string();
}

/// The box's text on one line per text line, indented under its heading.
std::string Indented(const std::string& Text)
{
  std::string Out = "  ";
  for (size_t i = 0; i < Text.size(); ++i)
  {
    const char C = Text[i];
    if (C == '\r' || C == '\n')
    {
      // A CR LF or LF CR pair is one line break.
      if (i + 1 < Text.size() && (Text[i + 1] == '\r' || Text[i + 1] == '\n') && Text[i + 1] != C)
        ++i;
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
  for (int B = mbYes; B <= mbClose; ++B)
    if (Buttons.Contains(static_cast<TMsgDlgBtn>(B)) &&
        ModalResultOfButton(static_cast<TMsgDlgBtn>(B)) == AResult)
      return true;
  return false;
}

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

void THostEventPrinter::Flush()
{
  const std::vector<THostEvent>& Events = FLog.Events();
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
      FOut << "[board] saved " << Field(E, 0) << "\n";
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

std::string BoxAnswerWord(TModalResult AResult)
{
  for (const auto& [Name, Result] : cAnswerWords)
    if (Result == AResult)
      return Name;
  return "closed";
}

bool ParseFormAction(const std::string& ALine, std::string& AAction)
{
  const std::string Line = Trim(ALine);
  for (const char* Verb : {"Click ", "Tick ", "Untick ", "Choose "})
  {
    const std::string V = Verb;
    if (SameText(Line.substr(0, V.size()), V) && !Trim(Line.substr(V.size())).empty())
    {
      AAction = V + Trim(Line.substr(V.size()));
      return true;
    }
  }
  int32_t Code = -1;
  if (SameText(Line.substr(0, 4), "Key ") && TryStrToInt(Trim(Line.substr(4)), Code) && Code >= 0 &&
      Code <= 255)
  {
    AAction = "Key " + IntToStr(Code);
    return true;
  }
  return false;
}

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

THostProgramClient::THostProgramClient(std::shared_ptr<IClient> AInner, THostEventPrinter& APrinter,
                                       std::ostream& AOut, std::istream& AIn,
                                       TBoxAnswering AAnswering)
    : FInner(std::move(AInner)), FPrinter(APrinter), FOut(AOut), FIn(AIn), FAnswering(AAnswering)
{
}

TModalResult THostProgramClient::Answer(const TShownDialog& Dialog)
{
  const TModalResult Default = TDialogSim::DefaultButton(Dialog.Buttons);
  if (FAnswering == TBoxAnswering::Script && !FAnswers.empty())
  {
    if (!FAnswers.front().FormAction.empty())
    {
      const std::string Why =
          "the script does \"" + FAnswers.front().FormAction + "\" where a box is shown";
      FOut << "  -> " << Why << "\n";
      throw EDialogScriptError(Why);
    }
    const TModalResult Scripted = FAnswers.front().Result;
    FAnswers.pop_front();
    if (!BoxOffers(Dialog.Buttons, Scripted))
    {
      const std::string Why =
          "the script answers " + BoxAnswerWord(Scripted) + " to a box without that button";
      FOut << "  -> " << Why << "\n";
      throw EDialogScriptError(Why);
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
  return Default;
}

void THostProgramClient::ShowForm(TShownDialog& Dialog)
{
  Dialog.ResultText.clear();
  if (FAnswering == TBoxAnswering::Script && !FAnswers.empty() &&
      !FAnswers.front().FormAction.empty())
  {
    Dialog.ResultText = FAnswers.front().FormAction;
    FAnswers.pop_front();
  }
  // One line per action: the caption, the form's buttons when it has any, what the user did.
  FOut << "[form] " << Dialog.Caption;
  if (!Dialog.Text.empty())
    FOut << " (" << Dialog.Text << ")";
  FOut << " -> " << (Dialog.ResultText.empty() ? std::string("closed") : Dialog.ResultText) << "\n";
  FOut.flush();
}

void THostProgramClient::Show(TShownDialog& Dialog)
{
  FPrinter.Flush(); // keep the order of what happened before the box
  if (Dialog.Kind == TShownDialog::dkForm)
  {
    ShowForm(Dialog);
    return;
  }
  if (Dialog.Kind != TShownDialog::dkMessage)
  {
    // Folder and file dialogs: the host program has no user to pick a file; they are cancelled.
    FOut << "[dialog] " << Dialog.Caption << " (cancelled)\n";
    Dialog.Result = mrCancel;
    return;
  }
  FOut << "[box " << KindCaption(Dialog.DlgType) << "]\n" << Indented(Dialog.Text) << "\n";
  Dialog.Result = Answer(Dialog);
  FOut << "  -> " << BoxAnswerWord(Dialog.Result) << "\n";
  FOut.flush();
}
