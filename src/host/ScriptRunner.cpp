#include "host/ScriptRunner.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "marlwick/ImportFiles.h"
#include "marlwick/PathText.h"
#include "host/ImportWords.h"
#include "host/ValueText.h"
#include "marlwick/TypeLibrary.h"

namespace marlwick::host {
namespace {

std::string statusText(int32_t status) {
    switch (status) {
    case kDISP_E_MEMBERNOTFOUND: return "the member has no such kind (method, property read or write)";
    case kDISP_E_TYPEMISMATCH: return "an argument of the wrong type";
    case kDISP_E_OVERFLOW: return "an argument out of range";
    case kDISP_E_BADPARAMCOUNT: return "the wrong number of arguments";
    default: break;
    }
    char hex[32];
    // The cast gives %X the unsigned value it expects for a negative status. The text takes 29
    // characters and a terminator, which fits the 32 bytes.
    std::snprintf(hex, sizeof hex, "failed with status 0x%08X", static_cast<uint32_t>(status));
    return hex;
}

const char* opWord(ScriptOp op) { return op == ScriptOp::Call ? "call " : op == ScriptOp::Get ? "get " : "let "; }

// The members a script reaches: the control's default interface, as its
// type library describes it.
const TypeLibInterface* scriptInterface() {
    static const TypeLibReadResult read = readTypeLibrary(embeddedTypeLibrary());
    const TypeLibrary& library = read.library;
    if (read.error != TypeLibError::None || library.coclass.defaultInterface >= library.interfaces.size())
        return nullptr;
    return &library.interfaces[library.coclass.defaultInterface];
}

// "" when the member exists with this command's kind and argument count;
// else what is wrong, in the words the dispatch interface's status gives.
std::string memberMistake(const TypeLibInterface& members, const ScriptCommand& c) {
    const TypeLibMemberKind kind = c.op == ScriptOp::Call  ? TypeLibMemberKind::Method
                                   : c.op == ScriptOp::Get ? TypeLibMemberKind::PropertyGet
                                                           : TypeLibMemberKind::PropertyLet;
    bool named = false;
    for (const TypeLibMember& m : members.members) {
        if (!sameMemberName(m.name, c.member)) continue;
        named = true;
        if (m.kind != kind) continue;
        const bool font = m.result == TypeLibType::Font ||
                          std::any_of(m.params.begin(), m.params.end(),
                                      [](const TypeLibParam& p) { return p.type == TypeLibType::Font; });
        if (font) return opWord(c.op) + c.member + ": a font, which a script cannot give or read";
        if (m.params.size() != c.values.size())
            return opWord(c.op) + c.member + ": the wrong number of arguments (" + std::to_string(m.params.size()) +
                   ", not " + std::to_string(c.values.size()) + ")";
        return "";
    }
    if (!named) return "unknown member " + excerpt(c.member);
    return opWord(c.op) + c.member + ": " + statusText(kDISP_E_MEMBERNOTFOUND);
}

float coordinate(double v) { return static_cast<float>(v); }
// Relies on the reader's limit of 0 to 32767; a larger value would not fit int16_t.
int16_t small(double v) { return static_cast<int16_t>(v); }

}  // namespace

// Keeps a reference to the session and the two streams as given, so they must outlive the runner,
// which does not close them.
ScriptRunner::ScriptRunner(Session& session, std::FILE* out, std::FILE* messages)
    : m_session(session), m_dispatch(session.grid()), m_out(out), m_messages(messages) {}

bool ScriptRunner::member(const ScriptCommand& c, std::string& error) {
    int32_t dispid = 0;
    if (m_dispatch.GetIDsOfNames(c.member, dispid) != kS_OK) {
        error = "unknown member " + excerpt(c.member);
        return false;
    }
    const uint16_t kind = c.op == ScriptOp::Call ? kInvokeMethod
                          : c.op == ScriptOp::Get ? kInvokePropertyGet
                                                  : kInvokePropertyPut;
    Variant result;
    const int32_t status = m_dispatch.Invoke(dispid, kind, c.values, &result);
    if (status != kS_OK) {
        error = opWord(c.op) + c.member + ": " + statusText(status);
        return false;
    }
    if (c.op == ScriptOp::Get || (c.op == ScriptOp::Call && !result.isEmpty())) writeResultLine(m_out, result);
    return true;
}

bool ScriptRunner::run(const ScriptCommand& c, std::string& error) {
    HeadlessHost& host = m_session.host();
    const std::vector<double>& n = c.numbers;
    switch (c.op) {
    case ScriptOp::Call:
    case ScriptOp::Get:
    case ScriptOp::Let: return member(c, error);
    case ScriptOp::MouseDown: host.mouseDown(small(n[0]), small(n[1]), coordinate(n[2]), coordinate(n[3])); break;
    case ScriptOp::MouseUp: host.mouseUp(small(n[0]), small(n[1]), coordinate(n[2]), coordinate(n[3])); break;
    case ScriptOp::MouseMove: host.mouseMove(small(n[0]), small(n[1]), coordinate(n[2]), coordinate(n[3])); break;
    case ScriptOp::Click: host.press(coordinate(n[0]), coordinate(n[1])); break;
    case ScriptOp::DoubleClick: host.doubleClick(coordinate(n[0]), coordinate(n[1])); break;
    case ScriptOp::Key: host.key(small(n[0]), small(n[1])); break;
    case ScriptOp::Wheel: host.wheel(static_cast<int32_t>(n[0]), coordinate(n[1]), coordinate(n[2])); break;
    case ScriptOp::Resize: host.resize(static_cast<int32_t>(n[0]), static_cast<int32_t>(n[1])); break;
    case ScriptOp::FocusAway: host.focusAway(); break;
    case ScriptOp::AllowColumnResize: host.control().AllowColumnResize(c.flag); break;
    case ScriptOp::KeyboardNavigation: host.control().KeyboardNavigation(c.flag); break;
    case ScriptOp::EmployeeListDetails: host.control().EmployeeListDetails(c.flag); break;
    case ScriptOp::FitLineNumbers: host.control().FitLineNumbers(c.flag); break;
    case ScriptOp::ColumnWidth:
        // Shown at once, as the script's next picture expects.
        host.control().ColumnWidth(static_cast<int32_t>(n[0]), static_cast<int32_t>(n[1]));
        host.control().Refresh();
        break;
    case ScriptOp::SetChecked: host.control().SetChecked(static_cast<int32_t>(n[0]), c.flag); break;
    case ScriptOp::CheckMatched:
        std::fprintf(m_messages, "marlwick-host: %s\n", m_session.checkMatchedOnly().c_str());
        break;
    case ScriptOp::Screenshot: {
        if (!canCreateOutput(c.path, error)) {
            error = "screenshot " + error;
            return false;
        }
        // Written beside its place and renamed, as every output is. The
        // picture's writer gives only true or false: errno says why.
        const std::string part = c.path + ".part";
        errno = 0;
        const bool written = host.snapshot().savePng(part);
        if (!written || std::rename(part.c_str(), c.path.c_str()) != 0) {
            const int why = errno;
            std::remove(part.c_str());
            error = "screenshot: cannot write " + shownPath(c.path) + ": " +
                    (why ? std::strerror(why) : "the picture could not be encoded");
            return false;
        }
        std::fprintf(m_messages, "marlwick-host: screenshot written to %s\n", shownPath(c.path).c_str());
        break;
    }
    case ScriptOp::Match: {
        const Tabulon::HandMatchRun run = c.keepHandMatches ? Tabulon::HandMatchRun::Keep : Tabulon::HandMatchRun::Replace;
        std::fprintf(m_messages, "marlwick-host: %s\n", m_session.match(c.key, run).c_str());
        break;
    }
    case ScriptOp::Import: {
        importing::ImportOutcome outcome = m_session.importTo(c.path, c.format);
        if (!outcome.ok || outcome.mappingsFailed) {
            m_failureStatus = outcome.ok ? kExitSideFileFailed : kExitFailed;
            error = withOptionWords(outcome, c.path);
            return false;
        }
        std::fprintf(m_messages, "marlwick-host: %s\n", outcome.message.c_str());
        break;
    }
    }
    return true;
}

bool checkScript(const std::vector<ScriptCommand>& commands, ScriptError& error) {
    const TypeLibInterface* members = scriptInterface();
    for (const ScriptCommand& c : commands) {
        std::string mistake;
        switch (c.op) {
        case ScriptOp::Call:
        case ScriptOp::Get:
        case ScriptOp::Let:
            mistake = members ? memberMistake(*members, c) : "the control's type library cannot be read";
            break;
        case ScriptOp::Screenshot:
        case ScriptOp::Import:
            if (std::string why; !canCreateOutput(c.path, why))
                mistake = (c.op == ScriptOp::Import ? "import " : "screenshot ") + why;
            break;
        default: break;
        }
        if (!mistake.empty()) {
            error = ScriptError{c.line, mistake};
            return false;
        }
    }
    return true;
}

int runScript(Session& session, std::string_view text, const std::string& name, std::FILE* out, std::FILE* messages) {
    ScriptError mistake;
    std::optional<std::vector<ScriptCommand>> commands;
    try {
        commands = readScript(text, mistake);
    } catch (const std::bad_alloc&) {
        std::fprintf(messages, "%s: not enough memory to read it\n", name.c_str());
        return 1;
    }
    if (!commands) {
        std::fprintf(messages, "%s:%zu: %s\n", name.c_str(), mistake.line, mistake.message.c_str());
        return kExitFailed;
    }
    if (!checkScript(*commands, mistake)) {
        std::fprintf(messages, "%s:%zu: %s\n", name.c_str(), mistake.line, mistake.message.c_str());
        return kExitFailed;
    }
    ScriptRunner runner(session, out, messages);
    for (const ScriptCommand& c : *commands) {
        if (std::string error; !runner.run(c, error)) {
            std::fprintf(messages, "%s:%zu: %s\n", name.c_str(), c.line, error.c_str());
            return runner.failureStatus();
        }
    }
    return kExitDone;
}

}  // namespace marlwick::host
