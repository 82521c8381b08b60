// Pad-name prefixes and the renumbering of selected free pads.
#include "pcbaccess/PadNames.h"

#include "pcbaccess/BoardCollectors.h"
#include "pcbaccess/EditBracket.h"
#include "platform/host/StatusBar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"

#include <unordered_set>

namespace
{

/// Status-bar field that reports the renumbering.
constexpr int cRenumberStatusField = 3;

} // namespace

// Cuts one character for a one-character prefix and two for any other, so the result can be
// compared directly with the prefix: with "MH", a pad "MH3" gives "MH" and a pad "M" gives an
// empty string.
std::string GetPadNamePrefix(const std::shared_ptr<IPCB_Pad>& aPad, const std::string& aPrefix)
{
  if (!aPad)
    return "";
  std::string name = aPad->GetState_Name();
  size_t length = aPrefix.size() == 1 ? 1 : 2;
  return name.size() >= length ? name.substr(0, length) : "";
}

void RenumberSelectedFreePads(const std::shared_ptr<IPCB_Board>& aBoard, const std::string& aPrefix)
{
  TInterfaceList pads;
  GetBoardObjects(aBoard, pads, TObjectSet{ePadObject}, TV6_LayerSet{eV6_MultiLayer});

  // Numbers that unselected pads of this prefix already hold; a set keeps large boards linear.
  std::unordered_set<int64_t> taken;
  for (int i = 0; i < pads.Count(); ++i)
  {
    auto pad = pads.ItemAs<IPCB_Pad>(i);
    // Selected pads are left out here, so the numbers they hold now are free to be handed out
    // again below.
    if (!pad || pad->GetState_Selected())
      continue;
    std::string name = pad->GetState_Name();
    // A name equal to the bare prefix has no number part and reserves nothing; with "MH", "MH7"
    // reserves 7.
    if (name.compare(0, aPrefix.size(), aPrefix) != 0 || name.size() <= aPrefix.size())
      continue;
    int32_t number = 0;
    if (TryStrToInt(name.substr(aPrefix.size()), number))
      taken.insert(number);
  }

  int done = 0;
  {
    auto server = PcbServerPreProcess();
    // Runs when the block ends, even through an exception, so the pre-process is matched before
    // the message box below opens.
    TScopeExit postProcess([&] { PcbServerPostProcess(server); });
    int64_t next = 1;
    for (int i = 0; i < pads.Count(); ++i)
    {
      auto pad = pads.ItemAs<IPCB_Pad>(i);
      if (!pad || !pad->GetState_Selected() || pad->GetComponent())
        continue;
      // next only grows, so no number is given twice: with 1 and 3 taken, two selected pads become
      // 2 and 4.
      while (taken.count(next) != 0)
        ++next;
      SendBeginModify(pad);
      pad->SetState_Name(aPrefix + IntToStr(next));
      SendEndModify(pad);
      ++next;
      ++done;
    }
  }

  if (done == 0)
    MessageDlg("No Pads Selected", mtInformation, {mbOK});
  else
    StatusBar_SetText(cRenumberStatusField, IntToStr(done) + " pads updated");
}
