// The build's messages, its construction, and the Build command as a whole.
#include <cstdarg>
#include <cstdio>

#include "package_build.h"
#include "strings/texts.h"

namespace builder {

PackageBuild::PackageBuild(Project& project, GeneralSettings& settings, BuildSink& sink, ProjectView& view,
                           BuildOptions options)
    : project_(project), settings_(settings), sink_(sink), view_(view), options_(std::move(options)) {}

void PackageBuild::message(int textId, uint32_t colour) { sink_.add(texts::text(textId), colour); }

void PackageBuild::message(int textId, const std::string& argument, uint32_t colour) {
  messagef(colour, textId, argument.c_str());
}

// Formats the text of `textId` with the arguments that follow, as its "%" fields ask.
void PackageBuild::messagef(uint32_t colour, int textId, ...) {
  const char* format = texts::text(textId);
  va_list args;
  va_start(args, textId);
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(&line[0], line.size() + 1, format, args);
  va_end(args);
  sink_.add(line, colour);
}

int PackageBuild::build() {
  int result = buildPackage();
  if (result == 0 && settings_.buildWhat != kBuildOnlyWeb) result = buildSingleExe();
  return result;
}

std::string programDirectory() {
  char path[platform::kMaxPath * 4];
  if (platform::modulePath(path, sizeof path) != 0) return std::string();
  return directoryPart(path);
}

}  // namespace builder
