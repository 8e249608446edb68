#include "host/ScriptReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "marlwick/MappingHelp.h"

namespace marlwick::host {
namespace {

// Quoted text stays a String whatever it holds, so "12" and 12 reach a member as different types.
// number and integer count only for a Number, boolean only for a Bool.
struct Token {
    enum class Kind { Word, String, Number, Bool };
    Kind kind = Kind::Word;
    std::string text;     // the word, the string's value, or the number as written
    double number = 0;
    bool integer = false;  // a number without a fraction
    bool boolean = false;
};

// Thrown inside the reader only, caught by readScript.
struct LineError {
    // Carries no line number, since the helpers that throw it do not know one; readScript adds it.
    std::string message;
};

// Decodes each sequence instead of checking byte patterns alone, because overlong forms,
// surrogates and codes past U+10FFFF are built from well-formed bytes too. For C3 A9 the lead byte
// gives 3, and (3 << 6) | 0x29 is 0xE9, which is above the two-byte minimum 0x80.
bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        uint32_t code = 0;
        uint32_t min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, code = c & 0x1Fu, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, code = c & 0x0Fu, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, code = c & 0x07u, min = 0x10000;
        } else {
            return false;
        }
        // The last byte of the sequence sits at i + extra, so that index must lie inside s. A lead
        // byte that ends the line fails here, before the loop reads past the end.
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3Fu);
        }
        // C0 80 decodes to 0, below its min of 0x80, so a longer spelling of a one-byte character
        // is refused.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A range's end as a person writes it: 16384, -1000000, 0.5.
std::string numberText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// -?digits(.digits)?
bool looksNumeric(std::string_view w) {
    std::size_t i = 0;
    if (i < w.size() && w[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i, ++digits;
    // .5 and a lone minus stop here without a digit, 5. fails below on its empty fraction, and 1e5
    // fails at the end because the e is left over. They become plain words, which valueOf refuses
    // as values.
    if (digits == 0) return false;
    if (i < w.size() && w[i] == '.') {
        ++i;
        std::size_t fraction = 0;
        while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i, ++fraction;
        if (fraction == 0) return false;
    }
    return i == w.size();
}

std::vector<Token> tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) break;
        Token t;
        if (line[i] == '"') {
            t.kind = Token::Kind::String;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    t.text += c;
                    continue;
                }
                if (i >= line.size()) break;
                char e = line[i++];
                switch (e) {
                case 't': t.text += '\t'; break;
                case 'r': t.text += '\r'; break;
                case 'n': t.text += '\n'; break;
                case '"': t.text += '"'; break;
                case '\\': t.text += '\\'; break;
                default: throw LineError{std::string("unknown escape \\") + e + " in a string"};
                }
            }
            if (!closed) throw LineError{"a string without its closing quote"};
            if (i < line.size() && !isBlank(line[i])) throw LineError{"a space must follow a string's closing quote"};
        } else {
            std::size_t start = i;
            while (i < line.size() && !isBlank(line[i])) {
                if (line[i] == '"') throw LineError{"a quote inside a word (strings start with a quote)"};
                ++i;
            }
            t.text = std::string(line.substr(start, i - start));
            if (t.text == "true" || t.text == "false") {
                t.kind = Token::Kind::Bool;
                t.boolean = t.text == "true";
            } else if (looksNumeric(t.text)) {
                t.kind = Token::Kind::Number;
                t.integer = t.text.find('.') == std::string::npos;
                t.number = std::strtod(t.text.c_str(), nullptr);
                if (!std::isfinite(t.number)) throw LineError{"the number " + excerpt(t.text) + " is too large"};
            }
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

Variant valueOf(const Token& t) {
    switch (t.kind) {
    case Token::Kind::String: return Variant(t.text);
    case Token::Kind::Bool: return Variant(t.boolean);
    case Token::Kind::Number:
        if (t.integer && t.number >= std::numeric_limits<int32_t>::min() && t.number <= std::numeric_limits<int32_t>::max())
            return Variant(static_cast<int32_t>(t.number));
        return Variant(t.number);
    case Token::Kind::Word: break;
    }
    throw LineError{excerpt(t.text) + " is not a value (a string goes in double quotes)"};
}

// ASCII letters, digits and underscore, with no digit first. Bare true and false are Bool tokens,
// so they are refused as member names.
bool isIdentifier(const Token& t) {
    if (t.kind != Token::Kind::Word || t.text.empty()) return false;
    for (char c : t.text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return !(t.text[0] >= '0' && t.text[0] <= '9');
}

// A number argument of an input command: an integer within [lo, hi] when
// `integer`, else any number within [lo, hi].
double numberArg(const Token& t, const std::string& what, bool integer, double lo, double hi) {
    if (t.kind != Token::Kind::Number) throw LineError{what + " must be a number, not " + excerpt(t.text)};
    if (integer && !t.integer) throw LineError{what + " must be a whole number, not " + excerpt(t.text)};
    if (t.number < lo || t.number > hi)
        throw LineError{what + " " + excerpt(t.text) + " is out of range (" + numberText(lo) + " to " +
                        numberText(hi) + ")"};
    return t.number;
}

std::string pathArg(const Token& t, const std::string& command) {
    if (t.kind != Token::Kind::Word && t.kind != Token::Kind::String)
        throw LineError{command + " needs a file name, not " + excerpt(t.text)};
    if (t.text.empty()) throw LineError{command + " needs a file name"};
    return t.text;
}

bool flagArg(const Token& t, const std::string& command) {
    if (t.kind != Token::Kind::Bool) throw LineError{command + " takes true or false, not " + excerpt(t.text)};
    return t.boolean;
}

// The command word itself is not an argument, hence the minus one; t must hold at least that word
// or the subtraction would wrap.
void expectCount(const std::vector<Token>& t, std::size_t min, std::size_t max, const std::string& usage) {
    const std::size_t args = t.size() - 1;
    if (args < min || args > max) throw LineError{"usage: " + usage};
}

// The members whose text holds field names: SetMapList's is a list of them
// (between commas), SetAllFieldMappings's one a column (between tabs). A name
// the import could not write or the mappings file could not hold back is
// refused here, before anything runs.
// The grid's extensions' switches, by the script's word for each.
std::optional<ScriptOp> extensionSwitch(const std::string& name) {
    if (name == "allowcolumnresize") return ScriptOp::AllowColumnResize;
    if (name == "keyboardnavigation") return ScriptOp::KeyboardNavigation;
    if (name == "employeelistdetails") return ScriptOp::EmployeeListDetails;
    if (name == "fitlinenumbers") return ScriptOp::FitLineNumbers;
    return std::nullopt;
}

void checkFieldNames(const std::string& command, const ScriptCommand& c) {
    const bool list = sameMemberName(c.member, "SetMapList");
    if (!list && !sameMemberName(c.member, "SetAllFieldMappings")) return;
    for (const Variant& v : c.values) {
        const std::string* text = v.asString();
        if (!text) continue;
        for (std::string_view rest = *text;;) {
            const std::size_t tab = list ? std::string_view::npos : rest.find('\t');
            if (const std::string_view fault = importing::fieldNameFault(rest.substr(0, tab)); !fault.empty())
                throw LineError{command + " " + c.member + ": a field name cannot hold " + std::string(fault)};
            if (tab == std::string_view::npos) break;
            rest.remove_prefix(tab + 1);
        }
    }
}

constexpr double kCoordinate = 1e6;  // far beyond any surface, well within a float
// The top of int16_t, the type the runner narrows BUTTON, SHIFT and CODE to.
constexpr double kInt16Max = 32767;

ScriptCommand command(const std::vector<Token>& t) {
    ScriptCommand c;
    const Token& head = t[0];
    if (head.kind != Token::Kind::Word) throw LineError{"a line starts with a command, not " + excerpt(head.text)};
    const std::string& name = head.text;
    auto mouse = [&](ScriptOp op) {
        expectCount(t, 4, 4, name + " BUTTON SHIFT X Y");
        c.op = op;
        c.numbers = {numberArg(t[1], "BUTTON", true, 0, kInt16Max), numberArg(t[2], "SHIFT", true, 0, kInt16Max),
                     numberArg(t[3], "X", false, -kCoordinate, kCoordinate),
                     numberArg(t[4], "Y", false, -kCoordinate, kCoordinate)};
    };
    auto point = [&](ScriptOp op) {
        expectCount(t, 2, 2, name + " X Y");
        c.op = op;
        c.numbers = {numberArg(t[1], "X", false, -kCoordinate, kCoordinate),
                     numberArg(t[2], "Y", false, -kCoordinate, kCoordinate)};
    };
    if (name == "call" || name == "get" || name == "let") {
        c.op = name == "call" ? ScriptOp::Call : name == "get" ? ScriptOp::Get : ScriptOp::Let;
        if (t.size() < 2 || !isIdentifier(t[1])) throw LineError{name + " needs a member name"};
        c.member = t[1].text;
        if (c.op == ScriptOp::Let && t.size() != 3) throw LineError{"usage: let MEMBER VALUE"};
        for (std::size_t i = 2; i < t.size(); ++i) c.values.push_back(valueOf(t[i]));
        checkFieldNames(name, c);
    } else if (name == "mousedown") {
        mouse(ScriptOp::MouseDown);
    } else if (name == "mouseup") {
        mouse(ScriptOp::MouseUp);
    } else if (name == "mousemove") {
        mouse(ScriptOp::MouseMove);
    } else if (name == "click") {
        point(ScriptOp::Click);
    } else if (name == "dblclick") {
        point(ScriptOp::DoubleClick);
    } else if (name == "key") {
        expectCount(t, 1, 2, "key CODE [SHIFT]");
        c.op = ScriptOp::Key;
        c.numbers.push_back(numberArg(t[1], "CODE", true, 0, kInt16Max));
        c.numbers.push_back(t.size() > 2 ? numberArg(t[2], "SHIFT", true, 0, kInt16Max) : 0);
    } else if (name == "wheel") {
        expectCount(t, 3, 3, "wheel ROTATION X Y");
        c.op = ScriptOp::Wheel;
        c.numbers = {numberArg(t[1], "ROTATION", true, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()),
                     numberArg(t[2], "X", false, -kCoordinate, kCoordinate),
                     numberArg(t[3], "Y", false, -kCoordinate, kCoordinate)};
    } else if (name == "resize") {
        expectCount(t, 2, 2, "resize WIDTH HEIGHT");
        c.op = ScriptOp::Resize;
        c.numbers = {numberArg(t[1], "WIDTH", true, 1, 16384), numberArg(t[2], "HEIGHT", true, 1, 16384)};
    } else if (name == "focusaway") {
        expectCount(t, 0, 0, "focusaway");
        c.op = ScriptOp::FocusAway;
    } else if (name == "screenshot") {
        expectCount(t, 1, 1, "screenshot FILE.png");
        c.op = ScriptOp::Screenshot;
        c.path = pathArg(t[1], name);
        std::string ext = c.path.size() >= 4 ? c.path.substr(c.path.size() - 4) : "";
        for (char& ch : ext) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        if (ext != ".png") throw LineError{"screenshot " + excerpt(c.path) + ": the file name must end in .png"};
    } else if (name == "match") {
        expectCount(t, 1, 2, "match works|name|pps [keep|replace]");
        c.op = ScriptOp::Match;
        std::optional<GridMatchKey> key = matchKeyOf(t[1].kind == Token::Kind::Word ? t[1].text : "");
        if (!key) throw LineError{"match " + excerpt(t[1].text) + ": the key is works, name or pps"};
        c.key = *key;
        if (t.size() == 3) {
            const bool word = t[2].kind == Token::Kind::Word;
            if (!word || (t[2].text != "keep" && t[2].text != "replace"))
                throw LineError{"match " + t[1].text + " " + excerpt(t[2].text) +
                                ": the lines matched by hand are kept (keep) or matched again (replace)"};
            c.keepHandMatches = t[2].text == "keep";
        }
    } else if (name == "import") {
        expectCount(t, 1, 1, "import FILE.csv|.json|.sqlite|.db");
        c.op = ScriptOp::Import;
        c.path = pathArg(t[1], name);
        std::optional<OutputFormat> format = outputFormatOf(c.path);
        if (!format)
            throw LineError{"import " + excerpt(c.path) + ": no format from its extension (.csv, .json, .sqlite, .db)"};
        c.format = *format;
    } else if (const std::optional<ScriptOp> extension = extensionSwitch(name)) {
        expectCount(t, 1, 1, name + " true|false");
        c.op = *extension;
        c.flag = flagArg(t[1], name);
    } else if (name == "columnwidth") {
        expectCount(t, 2, 2, "columnwidth COL PIXELS");
        c.op = ScriptOp::ColumnWidth;
        c.numbers = {numberArg(t[1], "COL", true, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()),
                     numberArg(t[2], "PIXELS", true, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())};
    } else if (name == "setchecked") {
        expectCount(t, 2, 2, "setchecked LINE true|false");
        c.op = ScriptOp::SetChecked;
        c.numbers = {numberArg(t[1], "LINE", true, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())};
        c.flag = flagArg(t[2], name);
    } else if (name == "checkmatched") {
        expectCount(t, 0, 0, "checkmatched");
        c.op = ScriptOp::CheckMatched;
    } else {
        throw LineError{"unknown command " + excerpt(name)};
    }
    return c;
}

}  // namespace

bool sameMemberName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<std::vector<ScriptCommand>> readScript(std::string_view text, ScriptError& error) {
    std::vector<ScriptCommand> commands;
    std::size_t lineNo = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        ++lineNo;
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        try {
            if (!validUtf8(line)) throw LineError{"the line is not UTF-8"};
            for (char ch : line)
                if ((static_cast<unsigned char>(ch) < 0x20 && ch != '\t') || ch == 0x7F)
                    throw LineError{"a control character in the line"};
            std::size_t first = 0;
            while (first < line.size() && isBlank(line[first])) ++first;
            if (first == line.size() || line[first] == '#') continue;
            std::vector<Token> tokens = tokenize(line);
            ScriptCommand c = command(tokens);
            c.line = lineNo;
            commands.push_back(std::move(c));
        } catch (const LineError& e) {
            error = ScriptError{lineNo, e.message};
            return std::nullopt;
        }
    }
    return commands;
}

}  // namespace marlwick::host
