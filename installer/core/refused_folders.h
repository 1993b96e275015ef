// The folders an installation must never take. Uninstalling walks the whole
// installation folder, clears the read-only attribute of everything in it and removes
// every folder it can: in a drive root, the system's folders or a user's own folders
// that walk would reach the user's files. The options dialog and the unattended mode
// ask this before anything is installed; the uninstall's walk asks it again.
#pragma once
#include <string>
#include <vector>

namespace installer {

// A folder in one comparable form: "\\?\" and "\\?\UNC\" dropped, "/" turned into
// "\", runs of backslashes made one, "." and ".." resolved, no final backslash (a
// drive root keeps its own: "C:\"; "C:" is taken as "C:\"), upper case (ASCII).
// Empty when the path is not a full one (no drive letter, no "\\server\share").
std::string comparableFolder(const std::string& path);

// True when `folder` is a drive or share root, or one of `protectedFolders` (the
// Windows folder, the system folder, the program files folder, the user's profile,
// desktop and documents folders...) or a parent of one of them; also when it is not a
// full path, whose meaning would depend on the current directory. Every form of a
// folder the system knows (its long name, its name with links followed) should be
// passed in, both for `folder` (alternativeForms) and among the protected ones.
bool isRefusedInstallFolder(const std::string& folder, const std::vector<std::string>& protectedFolders,
                            const std::vector<std::string>& alternativeForms = {});

// Where the system keeps the folders above; the program asks Windows (installer/win32),
// tests give fakes.
class KnownFolders {
 public:
  virtual ~KnownFolders() = default;
  // Every folder an installation must not take, each in every form the system knows.
  virtual std::vector<std::string> protectedFolders() = 0;
  // The other forms of a folder: its long name, its name with links followed.
  virtual std::vector<std::string> otherForms(const std::string& folder) = 0;
};

// The rule above with the system's folders: what the options dialog and the unattended
// mode call on the folder the user named.
bool isRefusedInstallFolder(const std::string& folder, KnownFolders& system);

// The message shown when the user names such a folder (English or French).
std::string refusedFolderMessage(const std::string& folder);

}  // namespace installer
