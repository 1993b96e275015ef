// What the archive engines' command lines share: engine messages printed on the error
// stream instead of shown in a box, and path arguments made full Windows paths.
#pragma once
#include <stdint.h>

#include <string>

#include "archive/common/callbacks.h"

int32_t ARCHIVE_CALLBACK printMessage(uint32_t type, uint32_t, int32_t, int32_t, char* text, const char* caption,
                                      void*);
bool fullPathOf(const char* argument, std::string* out);
