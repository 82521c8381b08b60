// Runs a shell command line for the tests of the host program and gives its output.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

/// Runs aCommandLine through the shell; gives what it printed and sets aExitCode (-1 when it did
/// not exit normally or could not be started).
inline std::string RunCommandLine(const std::string& aCommandLine, int& aExitCode)
{
  std::string output;
  aExitCode = -1;
  if (FILE* pipe = popen(aCommandLine.c_str(), "r"))
  {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      output.append(buffer, n);
    const int status = pclose(pipe);
    aExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return output;
}

#ifdef VEDIDI_HOST_PROGRAM
/// The host program on a test's folder aFolder: drive C: is its "c" folder, the settings file its
/// "registry.json"; aAnswering is "--auto" or "--script FILE", aArguments the rest of the command
/// line. Gives what it printed, standard error included.
inline std::string RunHostInFolder(const std::string& aFolder, const std::string& aAnswering,
                                   const std::string& aArguments, int& aExitCode)
{
  return RunCommandLine("VANTORI_DRIVE_C='" + aFolder + "/c' '" + VEDIDI_HOST_PROGRAM + "' " +
                            aAnswering + " --registry '" + aFolder + "/registry.json' " +
                            aArguments + " 2>&1 < /dev/null",
                        aExitCode);
}
#endif
