#include "host/ScriptRunner.h"

#include <cstdint>

#include "marlwick/ImportFiles.h"
#include "host/ValueText.h"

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
    std::snprintf(hex, sizeof hex, "failed with status 0x%08X", static_cast<uint32_t>(status));
    return hex;
}

// One result a line: a line break or backslash inside a text is written as
// the script's own escape.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

float coordinate(double v) { return static_cast<float>(v); }
int16_t small(double v) { return static_cast<int16_t>(v); }

}  // namespace

ScriptRunner::ScriptRunner(Session& session, std::FILE* out, std::FILE* messages)
    : m_session(session), m_dispatch(session.grid()), m_out(out), m_messages(messages) {}

bool ScriptRunner::member(const ScriptCommand& c, std::string& error) {
    int32_t dispid = 0;
    if (m_dispatch.GetIDsOfNames(c.member, dispid) != kS_OK) {
        error = "unknown member " + c.member;
        return false;
    }
    const uint16_t kind = c.op == ScriptOp::Call ? kInvokeMethod
                          : c.op == ScriptOp::Get ? kInvokePropertyGet
                                                  : kInvokePropertyPut;
    Variant result;
    const int32_t status = m_dispatch.Invoke(dispid, kind, c.values, &result);
    if (status != kS_OK) {
        const char* word = c.op == ScriptOp::Call ? "call " : c.op == ScriptOp::Get ? "get " : "let ";
        error = word + c.member + ": " + statusText(status);
        return false;
    }
    if (c.op == ScriptOp::Get || (c.op == ScriptOp::Call && !result.isEmpty())) {
        const std::string line = oneLine(variantText(result)) + "\n";
        std::fwrite(line.data(), 1, line.size(), m_out);
        std::fflush(m_out);
    }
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
    case ScriptOp::Screenshot: {
        if (!importing::canCreateOutput(c.path, error)) {
            error = "screenshot " + error;
            return false;
        }
        // Written beside its place and renamed, as every output is.
        const std::string part = c.path + ".part";
        if (!host.snapshot().savePng(part) || std::rename(part.c_str(), c.path.c_str()) != 0) {
            std::remove(part.c_str());
            error = "screenshot: cannot write " + c.path;
            return false;
        }
        std::fprintf(m_messages, "marlwick-host: screenshot written to %s\n", c.path.c_str());
        break;
    }
    case ScriptOp::Match: std::fprintf(m_messages, "marlwick-host: %s\n", m_session.match(c.key).c_str()); break;
    case ScriptOp::Import: {
        importing::ImportOutcome outcome = m_session.importTo(c.path, c.format);
        if (!outcome.ok) {
            error = outcome.message;
            return false;
        }
        std::fprintf(m_messages, "marlwick-host: %s\n", outcome.message.c_str());
        break;
    }
    }
    return true;
}

int runScript(Session& session, std::string_view text, const std::string& name, std::FILE* out, std::FILE* messages) {
    ScriptError mistake;
    const std::optional<std::vector<ScriptCommand>> commands = readScript(text, mistake);
    if (!commands) {
        std::fprintf(messages, "%s:%zu: %s\n", name.c_str(), mistake.line, mistake.message.c_str());
        return 1;
    }
    ScriptRunner runner(session, out, messages);
    for (const ScriptCommand& c : *commands) {
        if (std::string error; !runner.run(c, error)) {
            std::fprintf(messages, "%s:%zu: %s\n", name.c_str(), c.line, error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace marlwick::host
