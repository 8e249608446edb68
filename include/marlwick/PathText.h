#pragma once
// How a one-line message names a file. An ordinary path is shown as it is,
// so messages stay readable; one holding a control character (a line break
// above all, or a terminal escape) or a double quote is shown quoted and
// escaped as stored texts are (\n, \t, \", \xHH for every byte outside
// printable ASCII), so a file's name can never split a message into lines
// or pass for the message's own words.
#include <string>
#include <string_view>

namespace marlwick {

std::string shownPath(std::string_view path);

}  // namespace marlwick
