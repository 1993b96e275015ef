/*
 * Tests the loading and saving of ISF project files through Project. GeneralSettings receives the
 * cs-general and cs-create-setup values, and a RecordingView collects the titles, errors and
 * reasons the project reports. Each test writes ISF text into a TempDirectory, loads it, and then
 * inspects the settings, the feature and file rows and what the view was told. Save tests also
 * read the bytes written to disk and load them again to compare. The failure cases check that a
 * failed load reports exactly one message and leaves the project that was already open untouched.
 */
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "test_support.h"

using namespace builder;

namespace {

// Puts `path` in place of the first "%s" of `text`. The text must contain "%s": otherwise find
// returns npos and std::string::replace throws out_of_range.
std::string format(const char* text, const std::string& path) {
  std::string s = text;
  s.replace(s.find("%s"), 2, path);
  return s;
}

}  // namespace

// Every case runs against the same open project, a valid one whose only feature is "Kept". Each
// load must return -1, report a single error, show the loading title and leave the open project's
// path, product name and rows as they were.
TEST(IsfLoad, EachFailureGivesItsMessageAndKeepsTheOpenProject) {
  TempDirectory folder;
  const std::string general =
      "<cs-general><application-name value=\"A\"/><application-version value=\"1\"/>"
      "<company-name value=\"C\"/><install-path value=\"P\"/></cs-general>";
  // Only whether `text` is null matters: a non-null text means `content` is written to the case's
  // file, so "empty file" writes a file of zero bytes.
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file at all
    std::string content;
    const char* message;
  } cases[] = {
      {"missing file", nullptr, "", "Can't open file %s"},
      {"empty file", "", "", "Can't read file %s"},
      {"not XML", "x", "no element here", "Can't read file %s, bad format"},
      {"end tag of another element", "x", "<p><cs-general></p>", "Can't read file %s, bad format"},
      {"no cs-files", "x", "<p>" + general + "<cs-create-setup><setup-filename value=\"s\"/></cs-create-setup></p>",
       "Can't read file %s, bad format"},
      {"no setup-filename", "x", "<p>" + general + "<cs-create-setup/><cs-files/></p>",
       "Can't read file %s, bad format"},
      {"no install-path", "x",
       "<p><cs-general><application-name value=\"A\"/><application-version value=\"1\"/><company-name "
       "value=\"C\"/></cs-general><cs-create-setup><setup-filename value=\"s\"/></cs-create-setup><cs-files/></p>",
       "Can't read file %s, bad format"},
  };
  Project project;
  GeneralSettings settings;
  RecordingView view;
  ASSERT_EQ(0, loadText(project, settings, view, folder, projectText("<installation-item name=\"Kept\"/>")));
  const std::string openPath = project.path();
  for (const Case& c : cases) {
    // Each case gets its own file name, so the missing-file case can never find a file an earlier
    // case wrote.
    const std::string path = folder.path(std::string("case-") + c.name + ".isf");
    if (c.text) {
      ASSERT_TRUE(writeFile(path, c.content));
    }
    // Only the errors are cleared, so the single error checked belongs to this case. The titles
    // keep growing, so they are read from the end.
    view.errors.clear();
    EXPECT_EQ(-1, project.load(path, settings, view)) << c.name;
    ASSERT_EQ(1u, view.errors.size()) << c.name;
    EXPECT_EQ(format(c.message, path), view.errors[0]) << c.name;
    // Another title is set after the loading title, so the loading title sits second from the end
    // of the list.
    EXPECT_EQ("Loading ISF file...", view.titles[view.titles.size() - 2]) << c.name;
    EXPECT_TRUE(project.isOpen());
    EXPECT_EQ(openPath, project.path());
    EXPECT_EQ("App", settings.productName);
    ASSERT_EQ(1u, project.featureRows().size());
    EXPECT_EQ("Kept", project.featureRows()[0].text);  // rows still point into a live tree
  }
}

// The line under the bad-format message says why: the parser's own error, the element
// the text ended inside, or the first element the project lacks.
TEST(IsfLoad, BadFormatSaysWhy) {
  TempDirectory folder;
  const std::string general =
      "<cs-general><application-name value=\"A\"/><application-version value=\"1\"/>"
      "<company-name value=\"C\"/><install-path value=\"P\"/></cs-general>";
  // The last three cases show which missing element is named first. The final text lacks both
  // application-name and setup-filename, yet its reason names only application-name.
  const struct {
    std::string content, reason;
  } cases[] = {
      {"<p><cs-general></p>", "'<cs-general> ... </p>' is not wel-formed."},
      {"<p><cs-general><application-name value=\"A\"/ ></cs-general></p>", "Element must be closed."},
      {"no element here", "No element found."},
      {"<p><cs-general><application-name value=\"A", "The text ends inside <application-name>."},
      {"<p>" + general + "<cs-create-setup>\r\n", "cs-create-setup must be closed with </cs-create-setup>"},
      {"<p>" + general + "<cs-create-setup><setup-filename value=\"s\"/></cs-create-setup></p>",
       "Parsing error : <cs-files> missing"},
      {"<p>" + general + "<cs-create-setup/><cs-files/></p>", "Parsing error : <setup-filename> missing"},
      {"<p><cs-general/><cs-create-setup/><cs-files/></p>", "Parsing error : <application-name> missing"},
  };
  Project project;
  GeneralSettings settings;
  for (const auto& c : cases) {
    // A fresh view per case makes reasons[0] this case's reason, while the same project and the
    // same file path are reused across all cases.
    RecordingView view;
    const std::string path = folder.path("bad.isf");
    ASSERT_TRUE(writeFile(path, c.content));
    EXPECT_EQ(-1, project.load(path, settings, view)) << c.content;
    ASSERT_EQ(1u, view.reasons.size()) << c.content;
    EXPECT_EQ(format("Can't read file %s, bad format", path), view.errors[0]);
    EXPECT_EQ(c.reason, view.reasons[0]) << c.content;
  }
}

TEST(IsfLoad, ReadsTheGeneralSettings) {
  TempDirectory folder;
  Project project;
  GeneralSettings settings;
  RecordingView view;
  // The text begins with CRLF, indents with tabs, names its root "root" and escapes "<" and ">" as
  // entities; the loader accepts all of these.
  ASSERT_EQ(0, loadText(project, settings, view, folder,
                        "\r\n<root>\r\n\t<cs-general>\r\n\t\t<application-name value=\"  Demo \" />"
                        "<application-version value=\"2.0\" /><company-name /><install-path "
                        "value=\"&lt;ProgramFiles&gt;\\Demo\" /><languages disable=\"5\" /></cs-general>"
                        "<cs-create-setup><setup-filename value=\"C:\\out\\setup.exe\" />"
                        "<web-files-directory value=\"C:\\web\" /><web-path value=\"/p/\" />"
                        "<build-what value=\"2\" /></cs-create-setup><cs-files /></root>"));
  EXPECT_EQ("Demo", settings.productName);  // blanks around values are lost
  EXPECT_EQ("2.0", settings.version);
  EXPECT_EQ("", settings.companyName);      // a setting without value reads empty
  EXPECT_EQ("<ProgramFiles>\\Demo", settings.installPath);
  EXPECT_EQ("C:\\out\\setup.exe", settings.setupFileName);
  EXPECT_EQ("C:\\web", settings.webFilesDirectory);
  // No web-site element is present, so that setting reads empty.
  EXPECT_EQ("", settings.webSite);
  EXPECT_EQ("/p/", settings.webPath);
  // build-what value 2 loads as kBuildOnlyWeb.
  EXPECT_EQ(kBuildOnlyWeb, settings.buildWhat);
  // disable="5" is a bit mask: 5 is binary 101, so entries 0 and 2 are set and the other six of
  // the eight entries are clear.
  EXPECT_EQ((std::vector<bool>{true, false, true, false, false, false, false, false}), settings.disabledLanguages);
  EXPECT_TRUE(project.isOpen());
  EXPECT_FALSE(project.isModified());
  EXPECT_EQ(folder.path(), project.directory());
  // After a load, the last title joins the fixed program title with the project's full path.
  EXPECT_EQ("VeldSetup V1.002 " + folder.path("project.isf"), view.titles.back());
}

TEST(IsfSave, WritesTheBuilderLayoutAndReadsBackTheSameTree) {
  TempDirectory folder;
  Project project;
  GeneralSettings settings;
  RecordingView view;
  ASSERT_EQ(0, loadText(project, settings, view, folder, projectText("<installation-item name=\"A\"/>")));
  FileSetFields fields;
  fields.path = "C:\\src\\app.exe";
  fields.launch = true;
  fields.argument = "C:\\dir\\x";
  fields.destination = "<InstallDir>\\bin";
  // Adds a file set to feature row 0, the only feature of this project.
  ASSERT_EQ(0, project.addFileSet(0, fields));
  settings.webFilesDirectory = "C:\\web\\";
  settings.webSite = "example.com";
  settings.disabledLanguages[1] = true;
  settings.buildWhat = kBuildOnlySingleExe;
  ASSERT_EQ(0, project.save(settings, view));
  EXPECT_FALSE(project.isModified());
  EXPECT_EQ("C:\\web", settings.webFilesDirectory);  // stored and shown without the backslash
  EXPECT_TRUE(view.errors.empty());

  const std::string saved = readFile(project.path());
  // Position 0 means the file starts with CRLF, then the root "p", then tab-indented elements,
  // with every setting taking its value from the tree.
  EXPECT_EQ(0u, saved.find("\r\n<p>\r\n\t<cs-general>\r\n\t\t<application-name value=\"App\" />"));
  // The "<" and ">" of a destination are written as entities.
  EXPECT_NE(std::string::npos, saved.find("destination=\"&lt;InstallDir&gt;\\bin\" "));
  EXPECT_NE(std::string::npos, saved.find("<languages disable=\"2\" />"));
  EXPECT_NE(std::string::npos, saved.find("<build-what value=\"1\" />"));
  EXPECT_EQ('>', saved.back());  // no line break after the root's end tag
  // No XML declaration is written.
  EXPECT_EQ(std::string::npos, saved.find("<?xml"));

  Project again;
  GeneralSettings settings2;
  ASSERT_EQ(0, again.load(project.path(), settings2, view));
  const std::string loadedTree = again.text();
  EXPECT_EQ("C:\\web", settings2.webFilesDirectory);
  EXPECT_EQ(settings.disabledLanguages, settings2.disabledLanguages);
  // The feature is selected first and the file sets are listed next; only then does readFileSet(0)
  // have a row to read.
  again.setFeatureSelection({true});
  again.listFileSets();
  FileSetFields read = again.readFileSet(0);
  EXPECT_EQ("<InstallDir>\\bin", read.destination);
  EXPECT_EQ("C:/dir/x", read.argument);  // arguments keep the slashes of the quote pass
  EXPECT_EQ("C:\\src\\app.exe", read.path);

  // Saved and loaded again, the project keeps its tree and its bytes.
  ASSERT_EQ(0, again.save(settings2, view));
  const std::string second = readFile(project.path());
  Project third;
  GeneralSettings settings3;
  ASSERT_EQ(0, third.load(project.path(), settings3, view));
  EXPECT_EQ(loadedTree, third.text());
  ASSERT_EQ(0, third.save(settings3, view));
  EXPECT_EQ(second, readFile(project.path()));
}

TEST(IsfSave, ReportsAFileThatCannotBeCreatedAndStaysModified) {
  TempDirectory folder;
  Project project;
  GeneralSettings settings;
  RecordingView view;
  ASSERT_EQ(0, loadText(project, settings, view, folder, projectText("")));
  // The project is marked modified so the test can see that a failed save keeps the flag set.
  project.setModified();
  // The folder in this path does not exist, so the file cannot be created.
  const std::string path = folder.path("no-such-folder\\x.isf");
  EXPECT_EQ(-1, project.saveAs(path, settings, view));
  ASSERT_EQ(1u, view.errors.size());
  EXPECT_EQ(format("Can't create file %s", path), view.errors[0]);
  EXPECT_TRUE(project.isModified());
}

TEST(IsfSave, MissingRequiredSettingIsAnInternalErrorAndTheSaveGoesOn) {
  TempDirectory folder;
  Project project;
  GeneralSettings settings;
  RecordingView view;
  ASSERT_EQ(0, loadText(project, settings, view, folder, projectText("")));
  // Removes company-name from the loaded tree, so the save finds a required setting missing.
  XmlNode* company = findNode(&project.root(), "company-name");
  company->parent->removeChild(company);
  // The save still succeeds and returns 0; the missing setting only adds one "Internal error"
  // message.
  ASSERT_EQ(0, project.save(settings, view));
  ASSERT_EQ(1u, view.errors.size());
  EXPECT_EQ("Internal error", view.errors[0]);
}

TEST(IsfTemplate, TheShippedTemplateLoadsAsANamelessProjectAndSavesUnchanged) {
  const std::string templatePath = sourcePath("builder/data/void.isf");
  Project project;
  GeneralSettings settings;
  RecordingView view;
  // A loaded template is open but has no path, so its title shows the nameless marker.
  ASSERT_EQ(0, project.loadTemplate(templatePath, settings, view));
  EXPECT_TRUE(project.isOpen());
  EXPECT_EQ("", project.path());
  EXPECT_EQ("VeldSetup V1.002 ( noname )", project.title());
  EXPECT_EQ(-1, project.save(settings, view));  // no path: the window runs Save as
  // With no file written, writeSettings puts the settings into the tree, whose text must then
  // match the template file byte for byte.
  project.writeSettings(settings, view);
  EXPECT_EQ(readFile(templatePath), project.text());

  project.close();
  EXPECT_FALSE(project.isOpen());
  // A closed project's title is the program title alone.
  EXPECT_EQ("VeldSetup V1.002", project.title());
}
