/*
 * Works out from the command line and the program path how to start and where the data folders
 * lie. It only edits text: no folder is looked up, so a result may name something that does not
 * exist.
 */
#include "runner/core/launch.h"

#include <algorithm>

namespace orvanta::runner {

namespace {
bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }
bool isDriveRoot(std::u16string_view s) { return s.size() == 3 && s[1] == u':' && isSeparator(s[2]); }
}  // namespace

LaunchPlan planLaunch(std::vector<std::string> arguments) {
  LaunchPlan plan;
  auto it = std::find(arguments.begin(), arguments.end(), kStartupArgument);
  if (it != arguments.end()) {
    arguments.erase(it);
    plan.startup = true;
  }
  // Reads arguments before the next statement moves them out.
  plan.lookForRunningInstance = plan.startup || arguments.empty();
  plan.entryArguments = std::move(arguments);
  return plan;
}

std::u16string projectFolderFor(std::u16string_view programPath) {
  if (programPath.empty()) return u"data";
  std::u16string folder(programPath);
  const auto lastSep = folder.find_last_of(u"\\/");
  folder.resize(lastSep == std::u16string::npos ? 0 : lastSep + 1);
  while (!folder.empty() && isSeparator(folder.back()) && !isDriveRoot(folder)) folder.pop_back();
  if (!folder.empty() && !isSeparator(folder.back())) folder += u'\\';
  return folder + u"data";
}

std::u16string adhanFolderFor(std::u16string_view programPath) {
  const auto lastSep = programPath.find_last_of(u"\\/");
  std::u16string folder = lastSep == std::u16string_view::npos ? std::u16string() : std::u16string(programPath.substr(0, lastSep));
  return folder + u"\\adhan\\";
}

}  // namespace orvanta::runner
