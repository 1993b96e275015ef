// The failure of one unzip call: the first failure reported wins.
#pragma once
#include <stddef.h>

#include "archive/common/first_failure.h"

namespace unzip {

constexpr size_t kDetailSize = 600;

using Failure = archive::FirstFailure<kDetailSize>;

}  // namespace unzip
