#pragma once
// Runs a read script against the control: members through the dispatch
// interface by name, input as a person gives it, pictures, matches and
// imports. Results go to `out`, one a line; messages to `messages`.
#include <cstdio>
#include <string>
#include <vector>

#include "host/ExitStatus.h"
#include "host/ScriptReader.h"
#include "host/Session.h"
#include "marlwick/Automation.h"

namespace marlwick::host {

class ScriptRunner {
public:
    ScriptRunner(Session& session, std::FILE* out, std::FILE* messages);

    // False with `error` saying what failed; the script stops there.
    bool run(const ScriptCommand& command, std::string& error);
    // The exit status for the last command that failed: kExitSideFileFailed
    // when it was an import whose records were written but whose mappings
    // were not, kExitFailed for anything else.
    int failureStatus() const { return m_failureStatus; }

private:
    bool member(const ScriptCommand& command, std::string& error);

    Session& m_session;
    TabulonDispatch m_dispatch;
    std::FILE* m_out;
    std::FILE* m_messages;
    int m_failureStatus = kExitFailed;
};

// Checks a read script whole against what its lines will meet, before the
// first one runs: each member's name, kind and argument count in the
// control's type library, and each output's folder. False with `error` at
// the first mistake.
bool checkScript(const std::vector<ScriptCommand>& commands, ScriptError& error);

// Reads, checks and runs a whole script; `name` is how errors name it
// ("NAME:LINE: message" on `messages`). Returns the exit status: 0, 1 when
// the script had an error, 3 when it stopped at an import whose records
// were written but whose mappings were not.
int runScript(Session& session, std::string_view text, const std::string& name, std::FILE* out, std::FILE* messages);

}  // namespace marlwick::host
