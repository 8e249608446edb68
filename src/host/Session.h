#pragma once
// The host's commands over one control, shared by the window (its keys) and
// the headless script (match, import): each returns the line the window
// shows in its title and headless mode writes to standard error.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/CommandLine.h"
#include "host/HostCommands.h"
#include "marlwick/Import.h"
#include "marlwick/HeadlessHost.h"

namespace marlwick::host {

class ImportCancel {
public:
    virtual ~ImportCancel() = default;
    virtual void running(bool on) = 0;
    virtual bool cancelled() = 0;
    // The import is about to commit its output: nothing may cancel it now.
    virtual void committing() = 0;
};

class Session {
public:
    Session(HeadlessHost& host, const Options& options);

    HeadlessHost& host() { return m_host; }
    Tabulon& grid() { return m_host.control(); }

    std::string selectAll();
    std::string selectNone();
    // Every line matched by the key; those matched by hand too unless the
    // run keeps them.
    std::string match(GridMatchKey key, Tabulon::HandMatchRun run = Tabulon::HandMatchRun::Replace);
    // Checks the lines matched to an employee and unchecks the others.
    std::string checkMatchedOnly();
    // To the --out file in its format; a failure when there is none.
    importing::ImportOutcome importToOutput(const importing::ImportProgress& progress = {});
    importing::ImportOutcome importTo(const std::string& path, OutputFormat format, const importing::ImportProgress& progress = {});
    // The same with its own answer to an output that is there already (a
    // file dialog has asked the person).
    importing::ImportOutcome importTo(const std::string& path, OutputFormat format, IfExists ifExists,
                                      const importing::ImportProgress& progress = {});

    // Where Ctrl+S imports to from now on ("" for nowhere yet).
    void setOutput(std::string path, OutputFormat format) {
        m_outFile = std::move(path);
        m_outFormat = format;
    }
    const std::string& outputFile() const { return m_outFile; }
    // The file the grid holds: an import may not write over it.
    void setInputFile(std::string path) { m_inputFile = std::move(path); }
    const std::string& inputFile() const { return m_inputFile; }

    // The field list the start-up loaded: its kinds decide how each field is
    // written, and amount fields are checked against it.
    void setTargetFields(std::vector<importing::TargetField> fields) { m_targetFields = std::move(fields); }
    const std::vector<importing::TargetField>& targetFields() const { return m_targetFields; }
    // What can cancel an import (a signal): told when one runs, asked
    // between its batches.
    void setCancel(ImportCancel* cancel) { m_cancel = cancel; }
    // Where an import says what it is about to write.
    void setStatus(std::function<void(std::string_view)> status) { m_status = std::move(status); }
    // The imports written so far, each "2 records into o.csv".
    const std::vector<std::string>& imported() const { return m_imported; }

    // SelectAll, SelectNone, the three matches and Import; "" for Help,
    // Open, ImportAs and Quit, which belong to the window.
    std::string run(HostCommand command, const importing::ImportProgress& progress = {});

private:
    HeadlessHost& m_host;
    std::string m_outFile;
    OutputFormat m_outFormat;
    IfExists m_ifExists;
    CsvFormulas m_csvFormulas;
    std::string m_inputFile;
    std::vector<std::string> m_amounts;
    std::vector<importing::TargetField> m_targetFields;
    ImportCancel* m_cancel = nullptr;
    std::function<void(std::string_view)> m_status;
    std::vector<std::string> m_imported;
};

// The mapping name of a key's column ("Works No", "Employee Name", "PPS No").
std::string keyFieldName(GridMatchKey key);
// Whether some column is mapped to that field.
bool keyColumnMapped(const Tabulon& grid, GridMatchKey key);

}  // namespace marlwick::host
