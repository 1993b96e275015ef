// The two texts of the Package the run reads line by line: the header line of
// instinfo.txt and the lines of filelist.txt.
#pragma once
#include <stddef.h>

#include <string>

#include "installer/core/acquire_state.h"

namespace installer {

// Run codes of a header that cannot be used, by its first missing or wrong field.
enum HeaderCode {
  kHeaderTagWrong = -3,
  kHeaderNoProduct = -4,
  kHeaderNoVersion = -5,
  kHeaderNoCompany = -6,
  kHeaderNoDirectory = -601,  // missing, or too long once "<ProgramFiles>" is expanded
  kHeaderNoFilelistSize = -7,
};

// Reads the header line into the run's product, version, company, installation
// directory (its placeholders expanded as the file list's paths are), filelist.zip
// size and excluded-language mask. 0, or a HeaderCode with the run's error message set.
int readRunHeader(const char* text, size_t length, RunState& state);

// Splits filelist.txt into the run's feature lines ('#'), file-set lines ('$') and file
// lines (the rest), each with its line end.
void splitFileList(const char* text, size_t length, RunState& state);

}  // namespace installer
