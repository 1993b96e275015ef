// ISF files: load with the quote pass and the checks of the required elements, save,
// and the general settings between the tree and their record.
#include <cstring>

#include "platform/platform.h"
#include "project.h"
#include "whole_file.h"
#include "strings/texts.h"

namespace builder {

namespace {

// Only the first "%s" is replaced; a text without one is returned unchanged.
std::string formatText(int textId, const std::string& argument) {
  std::string text = texts::text(textId);
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}


// Backslashes inside double-quoted stretches become forward slashes, so that the
// parser's escape byte leaves paths alone.
void quotePass(std::string& text) {
  // Every double quote flips the state, so `value="C:\a\b"` becomes `value="C:/a/b"` while
  // backslashes outside quotes stay.
  bool quoted = false;
  for (char& c : text) {
    if (c == '"')
      quoted = !quoted;
    else if (quoted && c == '\\')
      c = '/';
  }
}

// Why the parser refused the text, for the line under the bad-format message.
std::string parseFailure(const XmlParseOptions& options) {
  // The parser's own error comes first; otherwise a text with no element, or one that ends inside
  // the named element.
  if (options.errorOccurred) return options.errorMessage;
  if (options.unfinishedElement.empty()) return texts::text(kTextNoElement);
  return formatText(kTextTextEndsInside, options.unfinishedElement);
}

XmlNode* setting(XmlNode* section, const char* name) { return section ? findNode(section, name) : nullptr; }

// The setting element, appended to its section with an empty value when missing.
XmlNode* settingOrNew(XmlNode* section, const char* name) {
  // Callers pass a non-null section: writeSettings calls this only after checking create.
  XmlNode* node = setting(section, name);
  if (!node) {
    node = section->appendChild(XmlNode::create(name));
    node->setAttribute("value", "");
  }
  return node;
}

// Writes the file through a temporary file beside it, so that a failed write never
// leaves a damaged project where the good one was.
int writeFileSafely(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".~tmp";
  platform::File* file = nullptr;
  if (platform::fileOpen(temporary.c_str(), platform::kOpenWrite, platform::kShareNone, &file) != 0)
    return kTextCantCreate;
  int written = platform::fileWrite(file, text.data(), text.size());
  // The file is closed even after a failed write, and both results are checked before the replace.
  int closed = platform::fileClose(file);
  if (written != 0 || closed != 0) {
    platform::fileDelete(temporary.c_str());
    return kTextCantWrite;
  }
  // Until this replace the project file on disk is untouched; on failure the temporary file is
  // deleted.
  if (platform::fileReplace(temporary.c_str(), path.c_str()) != 0) {
    platform::fileDelete(temporary.c_str());
    return kTextCantCreate;
  }
  return 0;
}

}  // namespace

// Shows the message with the path in its "%s" and the reason line when one is given, then puts
// back the project's title over "Loading" or "Saving"; always -1.
int Project::fail(ProjectView& view, int textId, const std::string& path, const std::string& reason) {
  if (reason.empty())
    view.showError(formatText(textId, path));
  else
    view.showErrorWithReason(formatText(textId, path), reason);
  view.setTitle(title());
  return -1;
}

int Project::load(const std::string& path, GeneralSettings& settings, ProjectView& view) {
  view.setTitle(texts::text(kTextLoading));
  std::string content;
  int textId = readWholeFile(path, content);
  if (textId == 0 && content.empty()) textId = kTextCantRead;  // an empty file is not a project
  if (textId != 0) return fail(view, textId, path);
  // Anything after the first zero byte is dropped before the quote pass.
  content.resize(std::strlen(content.c_str()));  // the text ends at a zero byte
  quotePass(content);

  // The new tree replaces the old one only when it is a project: a failed load leaves
  // the open project (and every row pointing into it) as it was.
  view.setBusy(true);
  // The new tree belongs to this unique_ptr until it passes every check; each early return
  // destroys it.
  std::unique_ptr<XmlNode> root(new XmlNode());
  // Reset so that an earlier load's error does not show in this one's message.
  parseOptions_ = XmlParseOptions();
  const char* parsed = root->load(content.data(), content.data() + content.size(), parseOptions_);
  view.setBusy(false);
  XmlNode* general = findNode(root.get(), "cs-general");
  XmlNode* create = findNode(root.get(), "cs-create-setup");
  XmlNode* features = findNode(root.get(), "cs-files");
  if (!parsed) return fail(view, kTextBadFormat, path, parseFailure(parseOptions_));
  // The first one missing, in this order, is named: a file lacking company-name reports
  // "<company-name>". web-files-directory, web-site, web-path and build-what may be missing.
  const char* missing = !general                                 ? "cs-general"
                        : !setting(general, "application-name")    ? "application-name"
                        : !setting(general, "company-name")        ? "company-name"
                        : !setting(general, "application-version") ? "application-version"
                        : !setting(general, "install-path")        ? "install-path"
                        : !create                                  ? "cs-create-setup"
                        : !setting(create, "setup-filename")       ? "setup-filename"
                        : !features                                ? "cs-files"
                                                                   : nullptr;
  if (missing) return fail(view, kTextBadFormat, path, formatText(kTextSettingMissing, std::string("<") + missing + ">"));

  // root_ must be set before readSettings, which reads it; directory_ is set before listFileSets,
  // which turns relative folders into paths from it.
  root_ = std::move(root);
  csFiles_ = features;
  readSettings(settings);
  listFeatures();
  path_ = path;
  directory_ = directoryPart(path);
  open_ = true;
  modified_ = false;
  view.setTitle(title());
  listFileSets();
  return 0;
}

int Project::loadTemplate(const std::string& templatePath, GeneralSettings& settings, ProjectView& view) {
  if (load(templatePath, settings, view) != 0) return -1;
  // An empty path makes save return -1, so the template is never overwritten and needs Save as.
  path_.clear();
  // Every language of the table is offered again, whatever the template disabled.
  settings.setDisabledMask(0, languages_.size());
  view.setTitle(title());
  return 0;
}

void Project::readSettings(GeneralSettings& settings) {
  XmlNode* general = findNode(root_.get(), "cs-general");
  XmlNode* create = findNode(root_.get(), "cs-create-setup");
  auto value = [](XmlNode* section, const char* name) { return attributeOr(setting(section, name), "value"); };
  settings.productName = value(general, "application-name");
  settings.companyName = value(general, "company-name");
  settings.version = value(general, "application-version");
  settings.installPath = backslashed(value(general, "install-path"));
  settings.setupFileName = backslashed(value(create, "setup-filename"));
  settings.webFilesDirectory = backslashed(value(create, "web-files-directory"));
  settings.webSite = value(create, "web-site");
  settings.webPath = value(create, "web-path");
  const std::string buildWhat = value(create, "build-what");
  // "1" gives only the single exe, "2" only the web installation; anything else, missing too,
  // gives both.
  settings.buildWhat = buildWhat == "1" ? kBuildOnlySingleExe : buildWhat == "2" ? kBuildOnlyWeb : kBuildSingleExeAndWeb;
  XmlNode* languages = setting(general, "languages");
  settings.setDisabledMask(languages ? attributeNumber(languages, "disable") : 0, languages_.size());
}

void Project::writeSettings(GeneralSettings& settings, ProjectView& view) {
  XmlNode* general = findNode(root_.get(), "cs-general");
  XmlNode* create = findNode(root_.get(), "cs-create-setup");
  XmlNode* name = setting(general, "application-name");
  XmlNode* version = setting(general, "application-version");
  XmlNode* company = setting(general, "company-name");
  XmlNode* installPath = setting(general, "install-path");
  // Without these required settings nothing at all is written.
  if (!general || !name || !version || !company || !installPath) {
    view.showError(texts::text(kTextInternalError));
    return;
  }
  name->setAttribute("value", settings.productName);
  version->setAttribute("value", settings.version);
  company->setAttribute("value", settings.companyName);
  installPath->setAttribute("value", settings.installPath);
  if (create) {
    if (XmlNode* setupFile = setting(create, "setup-filename")) setupFile->setAttribute("value", settings.setupFileName);
    // Stored without its trailing backslash; the window shows the shortened text too.
    std::string webFiles = settings.webFilesDirectory.substr(0, platform::kMaxPath - 1);
    if (!webFiles.empty() && webFiles.back() == '\\') webFiles.pop_back();
    settings.webFilesDirectory = webFiles;
    settingOrNew(create, "web-files-directory")->setAttribute("value", webFiles);
    settingOrNew(create, "web-site")->setAttribute("value", settings.webSite);
    settingOrNew(create, "web-path")->setAttribute("value", settings.webPath);
    settingOrNew(create, "build-what")->setAttribute("value", std::to_string(settings.buildWhat));
  }
  XmlNode* languages = setting(general, "languages");
  // A project without a languages element gets one under cs-general.
  if (!languages) languages = general->appendChild(XmlNode::create("languages"));
  languages->setAttribute("disable", std::to_string(settings.disabledMask()));
}

// The whole tree as text, written with writeOptions_.
std::string Project::text() { return root_->toText(writeOptions_); }

int Project::save(GeneralSettings& settings, ProjectView& view) {
  if (path_.empty()) return -1;  // the window runs Save as instead
  view.setBusy(true);
  // The window's values go into the tree before it is turned into text, so the file holds them.
  writeSettings(settings, view);
  view.setTitle(texts::text(kTextSaving));
  const int textId = writeFileSafely(path_, text());
  view.setBusy(false);
  if (textId != 0) return fail(view, textId, path_);
  // The project stays marked modified when the write fails.
  modified_ = false;
  view.setTitle(title());
  return 0;
}

int Project::saveAs(const std::string& path, GeneralSettings& settings, ProjectView& view) {
  // The new path and directory are kept even when the save then fails, and later relative folders
  // are resolved from the new directory.
  path_ = path;
  directory_ = directoryPart(path);
  view.setTitle(title());
  return save(settings, view);
}

}  // namespace builder
