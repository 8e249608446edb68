#pragma once
// What the host does before a person (or a script) gets the control, the
// same in the window and headless: the field list, the employees, the file
// (through a CR LF copy when its lines end in LF alone), the mapping help
// and the match asked for.
#include <optional>
#include <string>
#include <string_view>

#include "host/CommandLine.h"
#include "host/Session.h"
#include "marlwick/MappingHelp.h"

namespace marlwick::host {

// The pieces of the start-up that name a file.
enum class StartPiece { FieldList, Employees, Mappings, File };

// Where the start-up says what it is doing: the window's title, or standard
// error headless.
class Reporter {
public:
    virtual ~Reporter() = default;
    virtual void status(std::string_view line) = 0;
    // What was loaded (file, lines, columns, time): a window keeps it in its
    // title beside the later statuses. Standard error takes it as a status.
    virtual void loaded(std::string_view summary) { status(summary); }
    // Around work that runs inside one call of the control (the load).
    virtual void busy(bool on) = 0;
    // A piece that cannot be used (`error` names its file): true goes on
    // without it, as the window does once it has shown it; false stops the
    // start-up there, as headless, where the program ends with the error.
    virtual bool goOnWithout(StartPiece, const std::string& /*error*/) { return false; }
};

// A piece's error as the command line gave the file: "--fields " + error
// for the lists and the saved mappings, the error itself for the file.
std::string optionError(StartPiece piece, const std::string& error);

// False with `error` (one line naming the file and its option) when
// something the command line names cannot be used and the reporter does
// not go on without it.
bool startSession(Session& session, const Options& options, Reporter& reporter, std::string& error);

// The pieces of the start-up, for a window that opens each on its own. Each
// is false with `error` (one line naming the file) when it cannot be used,
// and then leaves the control as it was. The side files are text by the
// control's rule (marlwick/TextEncoding.h); the reporter, when given, hears
// of one read as Windows-1252.
// The target fields (with "(Ignore)" put first in the control's list).
bool loadFieldList(Session& session, const std::string& path, std::string& error, Reporter* reporter = nullptr);
// The fields the drop-downs offer and the import writes, "(Ignore)" first.
void useTargetFields(Session& session, std::vector<importing::TargetField> fields);
// The employees, one a line of tab-separated fields.
bool loadEmployees(Session& session, const std::string& path, std::string& error, Reporter* reporter = nullptr);
std::optional<importing::SavedMappings> readMappingsFile(const std::string& path, std::string& error,
                                                         Reporter* reporter = nullptr);
// `options.file` into the grid (through a CR LF copy when its lines end in
// LF alone), with its format, timing and counts told to the reporter.
bool loadFile(Tabulon& grid, const Options& options, Reporter& reporter, std::string& error);
// The mapping help over what is loaded: header names, then the saved
// mappings when given; what it did told to the reporter.
void applyHelp(Session& session, const importing::SavedMappings* saved, Reporter& reporter);
// The match asked for, when its key's column is mapped.
void applyMatch(Session& session, GridMatchKey key, Reporter& reporter);

// The form-storage text for the host's constructor: "" when the file does
// not exist yet (it is written at exit); false when it cannot be read or
// holds a line no form-storage text has, since writing it at exit would
// put the control's properties in place of whatever it is.
bool readFormStorage(const std::string& path, std::string& text, std::string& error);

}  // namespace marlwick::host
