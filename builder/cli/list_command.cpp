/*
 * Builds the text of the list command. It loads the project and writes its general settings, then
 * its languages, then its Features, then the FileSets grouped under their Features, all appended
 * to one string. Labels come from the text table through texts::text. Before the FileSets are
 * listed, every Feature and every language is turned on, so the project's file rows hold every
 * FileSet.
 */
#include "list_command.h"

#include "builder/project/project.h"
#include "console_view.h"
#include "platform/text_format.h"
#include "strings/texts.h"

namespace builder {

namespace {

// printf into the text being built.
template <typename... Values>
void appendf(std::string& out, const char* format, const Values&... values) {
  platform::appendFormat(out, format, values...);
}

// Only the two single-target values have their own label; any other value is reported as building
// both.
const char* buildWhatText(int buildWhat) {
  switch (buildWhat) {
    case kBuildOnlySingleExe: return texts::text(kTextCliBuildExe);
    case kBuildOnlyWeb: return texts::text(kTextCliBuildWeb);
    default: return texts::text(kTextCliBuildBoth);
  }
}

// Bit 1 takes precedence over bit 2: flags 3 shows as Always, 2 as By default, and 0 as Optional.
const char* featureFlagsText(const XmlNode* feature) {
  unsigned flags = attributeNumber(feature, "flags");
  if (flags & 1) return texts::text(kTextCliAlways);
  if (flags & 2) return texts::text(kTextCliByDefault);
  return texts::text(kTextCliOptional);
}

void setting(std::string& out, int labelId, const std::string& value) {
  appendf(out, "%s: %s\n", texts::text(labelId), value.c_str());
}

// Joins with ", " the names of the language rows whose flag is set, so flags for rows 0 and 2 give
// "A, C". Rows past either the table or the flag vector are skipped.
std::string languageNames(const FileSetFields& fields, const LanguageTable& languages) {
  std::string names;
  for (int row = 0; row < languages.size() && row < static_cast<int>(fields.languages.size()); ++row) {
    if (!fields.languages[row]) continue;
    names += (names.empty() ? "" : ", ") + languages.row(row).name;
  }
  return names;
}

}  // namespace

int listProject(const std::string& projectPath, std::string& out) {
  Project project;
  GeneralSettings settings;
  ConsoleView view;
  if (project.load(projectPath, settings, view) != 0) return 1;

  setting(out, kTextCliProject, project.path());
  setting(out, kTextCliProductName, settings.productName);
  setting(out, kTextCliVersion, settings.version);
  setting(out, kTextCliCompany, settings.companyName);
  setting(out, kTextCliInstallPath, settings.installPath);
  setting(out, kTextCliSetupFile, settings.setupFileName);
  setting(out, kTextCliWebFiles, settings.webFilesDirectory);
  setting(out, kTextCliWebSite, settings.webSite);
  setting(out, kTextCliWebPath, settings.webPath);
  setting(out, kTextCliBuild, buildWhatText(settings.buildWhat));

  const LanguageTable& languages = project.languages();
  // Copied to a string because it is used as the printf format for the count.
  std::string title = texts::text(kTextLanguagesCount);
  appendf(out, "\n");
  appendf(out, title.c_str(), static_cast<unsigned>(languages.size()));
  appendf(out, "\n");
  for (int row = 0; row < languages.size(); ++row) {
    // A language with no entry in disabledLanguages counts as enabled.
    bool disabled = row < static_cast<int>(settings.disabledLanguages.size()) && settings.disabledLanguages[row];
    appendf(out, "  %s=%u%s%s%s\n", languages.row(row).name.c_str(), languages.row(row).id,
            disabled ? " (" : "", disabled ? texts::text(kTextCliDisabled) : "", disabled ? ")" : "");
  }

  // Every FileSet of every Feature, whatever its languages.
  const std::vector<FeatureListEntry>& features = project.featureRows();
  // The selection and the language filter must both be set before listFileSets, which builds
  // fileRows from them; otherwise FileSets filtered out by the project's own settings would be
  // missing.
  project.setFeatureSelection(std::vector<bool>(features.size(), true));
  for (int row = 0; row < languages.size(); ++row) project.setLanguageFilter(row, true);
  project.listFileSets();

  appendf(out, "\n");
  appendf(out, texts::text(kTextFeaturesCount), static_cast<unsigned>(features.size()));
  appendf(out, "\n");
  for (size_t row = 0; row < features.size(); ++row) {
    const FeatureListEntry& feature = features[row];
    appendf(out, "%3u  %s %2d  %s  [%s]\n", static_cast<unsigned>(row), texts::text(kTextCliParent),
            feature.parentRow, feature.text.c_str(), featureFlagsText(feature.feature));
  }
  // The line appears only when at least one Feature is left out.
  if (unsigned leftOut = featuresLeftOut(project.featuresNode())) {
    appendf(out, texts::text(kTextFeaturesLeftOut), leftOut);
    appendf(out, "\n");
  }

  const std::vector<FileListEntry>& files = project.fileRows();
  appendf(out, "\n");
  appendf(out, texts::text(kTextFilesCount), static_cast<unsigned>(files.size()));
  appendf(out, "\n");
  // Walks the Features in row order and prints a Feature's header only before its first FileSet,
  // so Features without FileSets get no header. This scans every file once per Feature.
  for (size_t row = 0; row < features.size(); ++row) {
    bool header = false;
    for (size_t i = 0; i < files.size(); ++i) {
      if (files[i].featureRow != static_cast<int>(row)) continue;
      if (!header) appendf(out, "%3u  %s\n", static_cast<unsigned>(row), attributeOr(features[row].feature, "name").c_str());
      header = true;
      // The FileSet is read by its index in fileRows, which is also i.
      std::string names = languageNames(project.readFileSet(static_cast<int>(i)), languages);
      appendf(out, "       %s%s%s%s\n", files[i].text.c_str(), names.empty() ? "" : "  {",
                   names.c_str(), names.empty() ? "" : "}");
    }
  }
  return 0;
}

}  // namespace builder
