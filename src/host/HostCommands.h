#pragma once
// The host program's own commands, reached from the keyboard in the window.
// One table gives each command its key and its line of help, so the window's
// key handling and the help it shows cannot disagree.
#include <array>
#include <string_view>

namespace marlwick::host {

// Quit stays last: the window keeps its actions in an array up to it.
enum class HostCommand {
    Help, Open, Close, HeaderLine, SelectAll, SelectNone, CheckMatched, MatchWorks, MatchName, MatchPps, Import, ImportAs, Quit
};

struct HostKey {
    HostCommand command;
    // The key: a letter or digit ('A'..'Z', '0'..'9'), or 0 with `function`
    // naming F1..F12. Letters are given upper case and match either case.
    char key;
    int function;
    bool ctrl;
    bool shift;
    std::string_view keysText;
    std::string_view description;
};

// The control keeps every key without Ctrl (arrows, Page Up/Down, Escape,
// digits, letters typed into a list), so the host's commands use Ctrl or a
// function key.
inline constexpr std::array<HostKey, 13> kHostKeys{{
    {HostCommand::Help, 0, 1, false, false, "F1", "show these keys"},
    {HostCommand::Open, 'O', 0, true, false, "Ctrl+O", "open another file"},
    {HostCommand::Close, 'W', 0, true, false, "Ctrl+W", "close the file (back to the start page)"},
    {HostCommand::HeaderLine, 'H', 0, true, false, "Ctrl+H", "the file's first line is a header line, or not"},
    {HostCommand::SelectAll, 'A', 0, true, false, "Ctrl+A", "check every line"},
    {HostCommand::SelectNone, 'A', 0, true, true, "Ctrl+Shift+A", "uncheck every line"},
    {HostCommand::CheckMatched, 'M', 0, true, false, "Ctrl+M", "check the lines matched to an employee, uncheck the others"},
    {HostCommand::MatchWorks, '1', 0, true, false, "Ctrl+1", "match lines by works number"},
    {HostCommand::MatchName, '2', 0, true, false, "Ctrl+2", "match lines by name"},
    {HostCommand::MatchPps, '3', 0, true, false, "Ctrl+3", "match lines by PPS number"},
    {HostCommand::Import, 'S', 0, true, false, "Ctrl+S",
     "import the checked lines into the output file, or ask for one (Escape while it runs cancels it)"},
    {HostCommand::ImportAs, 'S', 0, true, true, "Ctrl+Shift+S", "import into a file chosen in a dialog"},
    {HostCommand::Quit, 'Q', 0, true, false, "Ctrl+Q", "quit"},
}};

}  // namespace marlwick::host
