// The headless script reader on any bytes: it never crashes, a script it
// refuses names a line of the text, a script it takes, written back out in
// the language, reads again as the same commands, and no command it takes
// gives the control a field name holding a tab, a NUL or a line break (the
// list of SetMapList, the mappings of SetAllFieldMappings between their tabs).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ScriptReader.h"

namespace {

using namespace marlwick;
using namespace marlwick::host;

// Prints the broken rule and the input, then aborts, since a fuzz target reports a failure by
// crashing. It never returns, so callers need no return after it.
[[noreturn]] void fail(const char* what, std::string_view text) {
    // The view need not end in a NUL, so its length goes in as the precision, which printf takes
    // as an int. Output still stops at a NUL byte inside the text.
    std::fprintf(stderr, "script reader: %s\n--- text ---\n%.*s\n--- end ---\n", what, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

// With no precision given, to_chars writes the fewest digits that read back as the same double,
// and fixed keeps out exponents: 1e20 becomes 100000000000000000000, 3.0 becomes 3.
std::string number(double v) {
    char buffer[512];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

// Escapes line breaks so that a string stays on its command's single line, and quotes and
// backslashes so that they don't end or alter it: a"b becomes "a\"b".
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

std::string value(const Variant& v) {
    if (const std::string* s = v.asString()) return quoted(*s);
    if (v.type() == Variant::Type::Bool) return v.toInt32().value_or(0) ? "true" : "false";
    if (v.type() == Variant::Type::Int32) return std::to_string(*v.toInt32());
    // A fraction keeps it a Double when read again.
    std::string n = number(v.toNumber().value_or(0));
    // 3.0 comes from number() as 3, which would look like an Int32, so it is written 3.0; 2.5
    // stays as it is.
    return n.find('.') == std::string::npos ? n + ".0" : n;
}

const char* opWord(ScriptOp op) {
    switch (op) {
    case ScriptOp::Call: return "call";
    case ScriptOp::Get: return "get";
    case ScriptOp::Let: return "let";
    case ScriptOp::MouseDown: return "mousedown";
    case ScriptOp::MouseUp: return "mouseup";
    case ScriptOp::MouseMove: return "mousemove";
    case ScriptOp::Click: return "click";
    case ScriptOp::DoubleClick: return "dblclick";
    case ScriptOp::Key: return "key";
    case ScriptOp::Wheel: return "wheel";
    case ScriptOp::Resize: return "resize";
    case ScriptOp::FocusAway: return "focusaway";
    case ScriptOp::Screenshot: return "screenshot";
    case ScriptOp::Match: return "match";
    case ScriptOp::Import: return "import";
    case ScriptOp::AllowColumnResize: return "allowcolumnresize";
    case ScriptOp::KeyboardNavigation: return "keyboardnavigation";
    case ScriptOp::EmployeeListDetails: return "employeelistdetails";
    case ScriptOp::FitLineNumbers: return "fitlinenumbers";
    case ScriptOp::ColumnWidth: return "columnwidth";
    case ScriptOp::SetChecked: return "setchecked";
    case ScriptOp::CheckMatched: return "checkmatched";
    }
    return "";
}

std::string written(const ScriptCommand& c) {
    std::string line = opWord(c.op);
    switch (c.op) {
    case ScriptOp::Call:
    case ScriptOp::Get:
    case ScriptOp::Let:
        line += " " + c.member;
        for (const Variant& v : c.values) line += " " + value(v);
        break;
    case ScriptOp::Screenshot:
    case ScriptOp::Import: line += " " + quoted(c.path); break;
    case ScriptOp::Match:
        line += c.key == eWorksNo ? " works" : c.key == eName ? " name" : " pps";
        if (c.keepHandMatches) line += " keep";
        break;
    case ScriptOp::AllowColumnResize:
    case ScriptOp::KeyboardNavigation:
    case ScriptOp::EmployeeListDetails:
    case ScriptOp::FitLineNumbers: line += c.flag ? " true" : " false"; break;
    case ScriptOp::SetChecked:
        for (double n : c.numbers) line += " " + number(n);
        line += c.flag ? " true" : " false";
        break;
    default:
        for (double n : c.numbers) line += " " + number(n);
    }
    return line;
}

// Whether a command hands the control a field name no field may have.
bool givesABadFieldName(const ScriptCommand& c) {
    if (c.op != ScriptOp::Call && c.op != ScriptOp::Let) return false;
    const bool list = sameMemberName(c.member, "SetMapList");
    if (!list && !sameMemberName(c.member, "SetAllFieldMappings")) return false;
    const std::string_view forbidden = list ? std::string_view("\t\r\n\0", 4) : std::string_view("\r\n\0", 3);
    for (const Variant& v : c.values)
        if (const std::string* text = v.asString(); text && text->find_first_of(forbidden) != std::string::npos)
            return true;
    return false;
}

bool same(const ScriptCommand& a, const ScriptCommand& b) {
    return a.op == b.op && a.member == b.member && a.values == b.values && a.numbers == b.numbers &&
           a.path == b.path && a.key == b.key && a.format == b.format && a.flag == b.flag &&
           a.keepHandMatches == b.keepHandMatches;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ScriptError error;
    const std::optional<std::vector<ScriptCommand>> commands = readScript(text, error);
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (!commands) {
        if (error.line < 1 || error.line > lines) fail("an error on a line the text lacks", text);
        if (error.message.empty()) fail("an error without a message", text);
        return 0;
    }
    std::string again;
    std::size_t previous = 0;
    for (const ScriptCommand& c : *commands) {
        if (c.line <= previous || c.line > lines) fail("commands out of line order", text);
        if (givesABadFieldName(c)) fail("a field name holding a tab, a NUL or a line break was taken", text);
        previous = c.line;
        again += written(c) + "\n";
    }
    const std::optional<std::vector<ScriptCommand>> reread = readScript(again, error);
    if (!reread) fail(("written back, it does not read: " + error.message + "\n" + again).c_str(), text);
    if (reread->size() != commands->size()) fail("written back, another count of commands", text);
    for (std::size_t i = 0; i < commands->size(); ++i)
        if (!same((*commands)[i], (*reread)[i]))
            fail(("written back, another command: " + written((*reread)[i])).c_str(), text);
    return 0;
}
