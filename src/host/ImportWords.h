#pragma once
// An import's message as the command line prints it: where the person can
// answer a refusal with an option, the option is named.
#include <string>

#include "marlwick/Import.h"

namespace marlwick::host {

std::string withOptionWords(const importing::ImportOutcome& outcome, const std::string& path);

}  // namespace marlwick::host
