// A small archive of stored (uncompressed) entries, as any zip tool writes one, for the
// installer's tests.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace installer_test {

std::string storedZip(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace installer_test
