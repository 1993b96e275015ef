#include "installer/core/shortcut_files.h"

#include "platform/platform.h"

namespace installer {
namespace {

constexpr char kLinkExtension[] = ".lnk";

// The programs folder and the shortcut's given folder levels inside it, outermost
// first; empty when the shell names no programs folder.
std::vector<std::string> menuFolders(const ShortcutRequest& shortcut, FinalStepSystem& system) {
  std::string programs = system.shellFolder(FinalStepSystem::kProgramsFolder);
  if (programs.empty()) return {};
  std::vector<std::string> folders = {programs};
  for (const std::string* level : {&shortcut.firstFolder, &shortcut.secondFolder}) {
    if (!level->empty()) folders.push_back(folders.back() + "\\" + *level);
  }
  return folders;
}

std::string linkIn(const std::string& folder, const ShortcutRequest& shortcut) {
  return folder + "\\" + shortcut.title + kLinkExtension;
}

}  // namespace

void makeShortcut(const ShortcutRequest& shortcut, FinalStepSystem& system) {
  if (shortcut.programMenu) {
    std::vector<std::string> folders = menuFolders(shortcut, system);
    for (size_t i = 1; i < folders.size(); ++i) platform::directoryCreate(folders[i].c_str());
    if (!folders.empty()) system.makeShortcut(linkIn(folders.back(), shortcut), shortcut.target);
  }
  if (shortcut.desktop) {
    std::string desktop = system.shellFolder(FinalStepSystem::kDesktopFolder);
    if (!desktop.empty()) system.makeShortcut(linkIn(desktop, shortcut), shortcut.target);
  }
}

void removeShortcut(const ShortcutRequest& shortcut, FinalStepSystem& system) {
  if (shortcut.programMenu) {
    std::vector<std::string> folders = menuFolders(shortcut, system);
    if (!folders.empty()) platform::fileDelete(linkIn(folders.back(), shortcut).c_str());
    // Only the levels the shortcut names: never the programs folder itself.
    for (size_t i = folders.size(); i-- > 1;) platform::directoryRemove(folders[i].c_str());
  }
  if (shortcut.desktop) {
    std::string desktop = system.shellFolder(FinalStepSystem::kDesktopFolder);
    if (!desktop.empty()) platform::fileDelete(linkIn(desktop, shortcut).c_str());
  }
}

}  // namespace installer
