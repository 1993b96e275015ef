// Which language of a resource stays when an installed program is reduced to the
// chosen language: the rules of that choice, and the results the reduction gives.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace installer {

// The Windows primary language preferred for an installer language code: 1 English 9,
// 3 Spanish 10, 4 German 7, 5 French 12, 6 Italian 16, 46 Swedish 29, 86 Chinese 4,
// 2000 Japanese 17; English for any other code.
uint32_t preferredPrimaryLanguage(uint32_t languageCode);

// Among the languages (LANGID values, in the order the file lists them) of one resource,
// the position of the one that stays: the first whose low byte is the preferred primary
// language, else the first whose low byte is English (9), else the first. 0 when empty.
size_t keptLanguagePosition(const uint16_t* languages, size_t count, uint32_t preferredPrimary);

// Results of the reduction of one file.
enum ResourceFilterResult {
  kResourceFilterDone = 0,
  kResourceFilterNothingToDo = 1,  // not loadable as a program file, or no resources: not an error
  kResourceFilterBeginFailed = -2,
  kResourceFilterEndFailed = -3,
  kResourceFilterUpdateFailed = -4,
};

// The run's result when the reduction of an installed file fails, by the step that failed.
enum LanguageFilterRunResult {
  kLanguageFilterCannotReadTimes = -100,  // "Cannot read file %s"
  kLanguageFilterCannotRestore = -101,    // "Cannot write %s": times or attribute not put back
  kLanguageFilterFailed = -102,           // "Cannot write %s": the resources could not be rewritten
};

}  // namespace installer
