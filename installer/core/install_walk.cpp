/*
 * Runs the install walk over every Feature in order. For a selected Feature, each file set is
 * fetched, its entries are listed and matched to the wanted files, and those files are extracted.
 * An unselected Feature has its installed files removed. run must come first, because it sets the
 * queues and fills the installed-files table that the other steps read. Launches and shortcuts are
 * only queued for the final step. Each failure stores its message and system error in the run
 * state, removes the work folder and returns a walk code that ends the walk.
 */
#include "installer/core/install_walk.h"

#include <string.h>

#include "archive/unzip/unzip.h"
#include "installer/core/archive_fetch.h"
#include "installer/core/entry_choice.h"
#include "installer/core/languages.h"
#include "installer/core/placeholders.h"
#include "installer/core/resource_languages.h"
#include "installer/core/walk_failure.h"
#include "platform/platform.h"
#include "platform/text_format.h"
#include "strings/installer_texts.h"

namespace installer {
namespace {

std::string textOf(package::Slice slice) { return std::string(slice.data, slice.size); }

void turnSlashes(std::string* path) {
  for (char& c : *path)
    if (c == '/') c = '\\';
}

// The unzip engine's command for one of the walk's calls: every answer given in
// advance (overwrite, no boxes), entries found and written without their folders, and
// a read-only file in the way replaced.
UNZIPCMDSTRUCT unzipCommand(int32_t function, const std::string& archive, ZipItemInfo* info) {
  // Zeroing first leaves every field not set below at zero. Index -1 is replaced by the calls that
  // address one entry.
  UNZIPCMDSTRUCT command = {};
  command.structSize = UNZIP_GENERATION_SIZE_3;
  command.Function = function;
  command.lpszZIPFile = archive.c_str();
  command.zInfo = info;
  command.index = -1;
  command.overWriteFlag = 1;
  command.quietFlag = 1;
  command.noDirectoryNamesFlag = 1;
  command.recurseFlag = 1;
  command.wUnzipSubOptions = UNZIP_REPLACE_READONLY;
  return command;
}

// "<InstallDir>" at the start of a destination, in any case.
constexpr char kInstallDir[] = "<InstallDir>";
constexpr size_t kInstallDirLength = sizeof kInstallDir - 1;

// Both sides are folded to lower case, so "<installdir>" and "<INSTALLDIR>" both match.
bool startsWithInstallDir(const std::string& text) {
  if (text.size() < kInstallDirLength) return false;
  for (size_t i = 0; i < kInstallDirLength; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    char k = kInstallDir[i];
    if (k >= 'A' && k <= 'Z') k = static_cast<char>(k - 'A' + 'a');
    if (c != k) return false;
  }
  return true;
}

// Gives the path that archive entry names should end with. For example, "<InstallDir>\doc" and
// "readme.txt" give "\doc\readme.txt", and a bare "<InstallDir>" gives "\readme.txt".
std::string relativePathOf(const package::FileLine& line) {
  std::string folder = textOf(line.destination);
  if (startsWithInstallDir(folder)) folder.erase(0, kInstallDirLength);
  std::string path = folder + "\\" + textOf(line.name);
  turnSlashes(&path);
  return path;
}

// Steps the folder walk gets nothing from: the status pass's progress and stop.
class QuietPass : public PassControl {};

}  // namespace

// The total bar starts at 20, adds up to 10 across the current Feature's file sets and up to 70
// across selected Features done. For example, set 1 of 4 with 1 of 2 Features done gives 20 + 2 +
// 35 = 57. Zero counts add nothing instead of dividing by zero.
int walkTotalProgress(size_t position, size_t fileSets, size_t done, size_t selected) {
  size_t bar = 20;
  if (fileSets > 0) bar += 10 * position / fileSets;
  if (selected > 0) bar += 70 * done / selected;
  return static_cast<int>(bar);
}

InstallWalk::InstallWalk(const InstallPlan& plan, const InstallRequest& request, RunState& state,
                         const WalkPorts& ports)
    : plan_(plan), request_(request), state_(state), ports_(ports) {
  for (const std::string& text : state_.fileSetLines) {
    // "$feature,archive,size,...": only the size may be missing (the set then cannot
    // be fetched).
    package::FieldSplitter splitter(text.data(), text.size());
    package::Slice fields[3] = {};
    size_t found = 0;
    while (found < 3 && splitter.next(&fields[found])) ++found;
    // A line with no fields or an empty first field is skipped. The first field's first character
    // is dropped before its Feature number is read.
    if (found == 0 || fields[0].size == 0) continue;
    package::Slice number = {fields[0].data + 1, fields[0].size - 1};
    // A missing archive field reads as 0. The size counts as known only when a third field was
    // found.
    fileSets_.push_back(FileSet{number.toUnsigned(), found > 1 ? fields[1].toUnsigned() : 0,
                                found > 2 ? fields[2].toUnsigned() : 0, found > 2});
  }
}

bool InstallWalk::selected(size_t feature) const {
  // Uninstall All unselects every Feature, and a Feature past the end of the selection also counts
  // as unselected.
  return !request_.uninstallAll && feature < request_.selection.size() && request_.selection[feature] != kNotSelected;
}

// Parameters keep their "/" switches: only the placeholders are replaced.
std::string InstallWalk::expandedParameters(package::Slice parameters) const {
  std::string text = textOf(parameters);
  // Each '/' is hidden behind byte 1 during expansion and turned back afterwards. Text that
  // already holds that byte is expanded without hiding, since turning the byte back would change
  // it.
  if (text.find('\x01') != std::string::npos) return expanded(parameters);
  for (char& c : text)
    if (c == '/') c = '\x01';
  text = expanded(package::Slice{text.data(), text.size()});
  for (char& c : text)
    if (c == '\x01') c = '/';
  return text;
}

std::string InstallWalk::expanded(package::Slice path) const {
  std::string text = textOf(path);
  char out[platform::kMaxPath];
  PlaceholderValues values = {request_.choice.installDirectory.c_str(), request_.choice.programFiles.c_str()};
  // A zero byte inside the field, or an expansion too long for kMaxPath, gives an empty string.
  if (memchr(text.data(), '\0', text.size()) || !expandPlaceholders(text.c_str(), values, out)) return std::string();
  return out;
}

int InstallWalk::fail(int code, const std::string& message, uint32_t systemError) {
  state_.errorMessage = message;
  state_.systemError = systemError;
  // Every failure path goes through here, so the work folder is removed before the code goes back
  // to run's caller.
  removeWorkFolder(state_);
  return code;
}

void InstallWalk::waitForScan() {
  if (ports_.scan == nullptr || !ports_.scan->pending()) return;
  ports_.progress->setStatus(kInstallerTextSearching);
  ports_.progress->setTotalBar(15);
  ports_.progress->setCurrentBar(0);
  // Waits in 100 ms steps for at most 20 seconds (200 tries), then goes on whether or not the scan
  // ended.
  for (int waited = 0; waited < 20000; waited += 100)
    if (ports_.scan->waitFor(100)) return;
}

// The box asking to close the programs about to be replaced: when the dialog asked for
// it, or when a selected Feature is found "Must be updated" in the chosen folder.
void InstallWalk::warnAboutUpgrade() {
  bool warn = request_.upgradeWarning;
  if (!warn && !request_.uninstallAll) {
    PlanStatus status;
    QuietPass pass;
    // The status pass reads installed_, so readInstalledFiles must have filled it first. Its
    // result serves only this warning.
    plan_.computeStatus(request_.choice, installed_, request_.selection, &status, pass);
    for (size_t f = 0; f < status.features.size() && !warn; ++f)
      warn = selected(f) && status.features[f].stateText == kInstallerTextMustUpdate;
  }
  if (warn) ports_.boxes->showInformation(texts::installerText(kInstallerTextUpgradeWarning));
}

void InstallWalk::removeFile(size_t line, uint32_t restartBits) {
  const package::FileLine& file = plan_.file(line).line;
  char target[platform::kMaxPath];
  if (!plan_.targetPath(line, request_.choice, target)) return;  // no file can have that name
  std::string path = target;
  uint32_t attributes = 0;
  // The read-only attribute is cleared so the delete below can succeed.
  if (platform::fileAttributes(path.c_str(), &attributes) == 0 && (attributes & platform::kAttrReadOnly))
    platform::fileSetAttributes(path.c_str(), attributes & ~platform::kAttrReadOnly);
  // A file marked for launch at uninstall is run and waited for before it is deleted, with its
  // name and expanded uninstall argument as the command line.
  if (file.launchAtUninstall != 0)
    ports_.programs->runAndWait(path, textOf(file.name) + " " + expandedParameters(file.argumentAtUninstall));
  // A restart is flagged only when the delete succeeded and bit 1 of the Feature's restart bits is
  // set.
  if (platform::fileDelete(path.c_str()) == 0 && (restartBits & 2)) queues_->restartNeeded = true;
  // Each folder that the file leaves empty goes, up to the first that is not.
  for (size_t end = path.rfind('\\'); end != std::string::npos && end > 0; end = path.rfind('\\', end - 1)) {
    if (platform::directoryRemove(path.substr(0, end).c_str()) != 0) break;
  }
  // A removal is queued only when the title and both folders are set, even for a desktop-only
  // link.
  if (file.shortcutTitle.size && file.shortcutDir1.size && file.shortcutDir2.size &&
      (file.shortcutMenu || file.shortcutDesktop))
    queueShortcut(file, path, false);
}

void InstallWalk::removeFeature(size_t feature) {
  ports_.progress->setStatus(kInstallerTextDeleting);
  uint32_t restartBits = plan_.feature(feature).restartBits;
  size_t count = plan_.fileCount();
  for (size_t i = 0; i < count; ++i) {
    const PlanFile& file = plan_.file(i);
    // Present only when the line applied when the disk was read, so it is whole.
    if (installed_[i].present && file.line.feature == feature &&
        matchLanguageTag(request_.choice.language, file.line.condition))
      removeFile(i, restartBits);
    // The bar moves for every file line, matching or not. count is at least one inside the loop.
    ports_.progress->setCurrentBar(static_cast<int>(100 * (i + 1) / count));
  }
}

void InstallWalk::queueLaunchAndShortcut(size_t line) {
  const package::FileLine& file = plan_.file(line).line;
  char target[platform::kMaxPath];
  plan_.targetPath(line, request_.choice, target);
  if (file.launch != 0)
    queues_->launches.push_back(LaunchRequest{target, textOf(file.name), expandedParameters(file.argument)});
  // A menu link needs both folders, while a desktop link needs only the title.
  bool inMenu = file.shortcutMenu != 0 && file.shortcutDir1.size && file.shortcutDir2.size;
  if (file.shortcutTitle.size && (file.shortcutDesktop != 0 || inMenu)) queueShortcut(file, target, true);
}

void InstallWalk::queueShortcut(const package::FileLine& file, const std::string& target, bool create) {
  ShortcutRequest shortcut;
  shortcut.target = target;
  shortcut.title = textOf(selectLanguageText(request_.choice.language, file.shortcutTitle));
  shortcut.firstFolder = textOf(file.shortcutDir1);
  shortcut.secondFolder = textOf(file.shortcutDir2);
  shortcut.programMenu = file.shortcutMenu != 0;
  shortcut.desktop = file.shortcutDesktop != 0;
  shortcut.create = create;
  queues_->shortcuts.push_back(shortcut);
}

// The number of entries matching "*.*" is the index range that readEntryNames walks.
int InstallWalk::countEntries(const std::string& archive, int32_t* count) {
  ZipItemInfo info = {};
  UNZIPCMDSTRUCT command = unzipCommand(UNZIP_COUNTMATCHING, archive, &info);
  command.lpszFilespec = "*.*";
  int32_t code = unzipExecuteSilently(&command);
  if (code != 0) {
    return fail(kWalkCannotCount,
                platform::formatText(texts::installerText(kInstallerTextCannotUnzip), archive, "*.*", code), 0);
  }
  *count = command.returnCount;
  return kWalkDone;
}

int InstallWalk::readEntryNames(const std::string& archive, int32_t count, std::vector<std::string>* names) {
  for (int32_t k = 0; k < count; ++k) {
    ZipItemInfo info = {};
    UNZIPCMDSTRUCT command = unzipCommand(UNZIP_GETINFOBYINDEX, archive, &info);
    command.index = k;
    int32_t code = unzipExecuteSilently(&command);
    if (code != 0) {
      std::string index = platform::formatText("%u", static_cast<unsigned>(k));
      return fail(kWalkCannotName,
                  platform::formatText(texts::installerText(kInstallerTextCannotUnzip), archive, index, code), 0);
    }
    // The name is ended at the buffer's last byte so it cannot run past the buffer. Its slashes
    // become backslashes to match relativePathOf.
    info.name[sizeof info.name - 1] = '\0';
    std::string name = info.name;
    turnSlashes(&name);
    names->push_back(name);
    // The 64-bit product keeps 100 * (k + 1) from overflowing, and count is positive inside the
    // loop.
    ports_.progress->setCurrentBar(static_cast<int>(100 * uint64_t(k + 1) / static_cast<uint32_t>(count)));
  }
  return kWalkDone;
}

int InstallWalk::extract(const std::string& archive, const Wanted& wanted) {
  const package::FileLine& file = plan_.file(wanted.line).line;
  std::string folder = expanded(file.destination);
  std::string name = textOf(file.name);
  // Only the part after the last backslash names the written file, because entries are extracted
  // without their folders.
  size_t slash = name.rfind('\\');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  std::string path = folder;
  if (path.empty() || path.back() != '\\') path += '\\';
  path += name;
  const char* unzipText = texts::installerText(kInstallerTextCannotUnzip);
  // A wanted file that no entry scored for fails with -1 as the engine code in the message.
  if (wanted.entry < 0) return fail(kWalkNoEntry, platform::formatText(unzipText, archive, path, -1), 0);
  int32_t code = UNZIP_SYNTAX;  // a destination too long to name
  if (!folder.empty()) {
    ZipItemInfo info = {};
    UNZIPCMDSTRUCT command = unzipCommand(UNZIP_EXTRACT, archive, &info);
    command.index = wanted.entry;
    command.lpszDestination = folder.c_str();
    code = unzipExecuteSilently(&command);
  }
  if (code != 0) return fail(kWalkCannotExtract, platform::formatText(unzipText, archive, path, code), 0);
  // A deleteResources value of 1 sends the extracted file through the language filter, whose walk
  // code is returned.
  if (file.deleteResources == 1) return filterLanguages(path);
  return kWalkDone;
}

// Reduces the file's resources to the chosen language, keeping the times and the
// read-only attribute it was extracted with.
int InstallWalk::filterLanguages(const std::string& path) {
  platform::FileTime written = {0, 0};
  uint32_t attributes = 0;
  platform::File* file = nullptr;
  int error = platform::fileOpen(path.c_str(), platform::kOpenRead, platform::kShareRead, &file);
  if (error == 0) {
    // The last-write time is read before filtering so that it can be put back afterwards.
    error = platform::fileLastWriteTime(file, &written);
    platform::fileClose(file);
  }
  if (error == 0) error = platform::fileAttributes(path.c_str(), &attributes);
  if (error != 0) {
    return fail(kWalkCannotReadTime, platform::formatText(texts::installerText(kInstallerTextCannotRead), path),
                systemErrorOf(error));
  }
  std::string cannotWrite = platform::formatText(texts::installerText(kInstallerTextCannotWrite), path);
  bool readOnly = (attributes & platform::kAttrReadOnly) != 0;
  // Read-only is lifted for the filter and the time reset, and restored as the very last step.
  if (readOnly) platform::fileSetAttributes(path.c_str(), attributes & ~platform::kAttrReadOnly);
  int filtered = ports_.filter->filterResourceLanguages(path.c_str(), preferredPrimaryLanguage(request_.choice.language));
  if (filtered < 0) return fail(kWalkCannotFilter, cannotWrite, ports_.filter->lastSystemError());
  error = platform::fileOpen(path.c_str(), platform::kOpenReadWrite, platform::kShareNone, &file);
  if (error == 0) {
    error = platform::fileSetTimes(file, &written, nullptr, &written);
    int closed = platform::fileClose(file);
    // A failed close counts only when setting the times succeeded, so the first error is the one
    // reported.
    if (error == 0) error = closed;
  }
  if (error != 0) return fail(kWalkCannotRestoreTime, cannotWrite, systemErrorOf(error));
  if (readOnly) platform::fileSetAttributes(path.c_str(), attributes);
  return kWalkDone;
}

int InstallWalk::installFileSet(const FileSet& set, uint32_t restartBits) {
  std::vector<Wanted> wanted;
  for (size_t i = 0; i < plan_.fileCount(); ++i) {
    const package::FileLine& line = plan_.file(i).line;
    if (line.feature != set.feature || line.archive != set.archive || !plan_.applies(i, request_.choice)) continue;
    // A file already on the disk is skipped unless it is at least one millisecond older than the
    // packaged one.
    if (installed_[i].present && !isOlderThanPackaged(installed_[i], line.time)) continue;
    // Bit 0 flags a restart as soon as any file of the set will be written, before anything is
    // fetched.
    if (restartBits & 1) queues_->restartNeeded = true;
    wanted.push_back(Wanted{i, relativePathOf(line), -1});
  }
  // A set with nothing to write is never fetched, so an up-to-date Feature costs no download or
  // copy.
  if (wanted.empty()) return kWalkDone;

  std::string name = platform::formatText("%u-%u.zip", set.feature, set.archive);
  if (!set.sizeKnown) {
    return fail(kWalkNoArchive, platform::formatText(texts::installerText(kInstallerTextFilesCorrupted), name), 0);
  }
  std::string archive = state_.workFile(kWalkArchiveName);
  FetchResult fetched = fetchArchive(state_, name.c_str(), set.size, archive, ports_.progress);
  // fetchArchive has already set the message and system error, so fail stores them unchanged and
  // removes the work folder.
  if (fetched != kFetchOk) return fail(fetched, state_.errorMessage, state_.systemError);

  ports_.progress->setStatus(kInstallerTextAnalysing);
  int32_t count = 0;
  int code = countEntries(archive, &count);
  if (code != kWalkDone) return code;
  // Launches and shortcuts are queued once the archive is fetched and counted, before any file is
  // extracted.
  for (const Wanted& w : wanted) queueLaunchAndShortcut(w.line);
  std::vector<std::string> entries;
  if ((code = readEntryNames(archive, count, &entries)) != kWalkDone) return code;
  EntryChooser chooser(entries);
  // Each wanted file gets its best entry. When none scores, -1 stays and extract fails for that
  // file.
  for (Wanted& w : wanted) w.entry = chooser.choose(w.relativePath);

  ports_.progress->setStatus(kInstallerTextUnzipping);
  for (size_t k = 0; k < wanted.size(); ++k) {
    if ((code = extract(archive, wanted[k])) != kWalkDone) return code;
    ports_.progress->setCurrentBar(static_cast<int>(100 * (k + 1) / wanted.size()));
  }
  // Deleted only after a set succeeds. Every set is fetched to the same work file name.
  platform::fileDelete(archive.c_str());
  return kWalkDone;
}

int InstallWalk::run(InstallQueues* queues) {
  queues_ = queues;
  waitForScan();
  QuietPass pass;
  // QuietPass never asks to stop, so the table gets one entry per file line and the return value
  // is not needed.
  plan_.readInstalledFiles(request_.choice, &installed_, pass);
  warnAboutUpgrade();

  ports_.progress->setTotalBar(20);
  size_t selectedCount = 0;
  for (size_t f = 0; f < plan_.featureCount(); ++f)
    if (selected(f)) ++selectedCount;

  size_t done = 0;
  for (size_t f = 0; f < plan_.featureCount(); ++f) {
    ports_.progress->setCurrentBar(0);
    ports_.progress->setStatus(kInstallerTextProcessingList);
    uint32_t restartBits = plan_.feature(f).restartBits;
    // Every Feature in an uninstall, and each unselected Feature otherwise, has its installed
    // files removed.
    if (!selected(f)) {
      removeFeature(f);
      continue;
    }
    for (size_t i = 0; i < fileSets_.size(); ++i) {
      if (fileSets_[i].feature != f) continue;
      int code = installFileSet(fileSets_[i], restartBits);
      if (code != kWalkDone) return code;
      // Uses the index of the set just finished, so the last set of a Feature adds slightly less
      // than 10.
      ports_.progress->setTotalBar(walkTotalProgress(i, fileSets_.size(), done, selectedCount));
    }
    ++done;
    // With no sets counted, the bar shows finished Features only; 1 of 2 gives 55.
    ports_.progress->setTotalBar(walkTotalProgress(0, 0, done, selectedCount));
  }
  return kWalkDone;
}

}  // namespace installer
