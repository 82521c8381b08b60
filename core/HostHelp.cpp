// Opening the system's compiled help files at a topic.
#include "core/HostHelp.h"

#include "core/WinUtils.h"
#include "platform/host/Application.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Files.h"

// Points the application at the help file before asking for a topic, because HelpKeyword searches
// the file that HelpFile names; the setting stays after the call. A missing file leaves HelpFile
// as it was.
void ShowHelpTopic(const std::string& aHelpFile, const std::string& aTopic)
{
  if (FileExists(aHelpFile))
  {
    Application().HelpFile = aHelpFile;
    Application().HelpKeyword(aTopic);
    return;
  }
  ShowTextAndOfferCopy("HTML file does not exist : \n\r" + ExtractFilePath(aHelpFile) + "\n\r" +
                       ExtractFileName(aHelpFile));
}

void ShowHelpFileIntroduction(const std::string& aRelativeName)
{
  const std::string folder =
      IncludeTrailingPathDelimiter(ExtractFilePath(Application().GetExeName()));
  ShowHelpTopic(folder + aRelativeName, "Introduction");
}
