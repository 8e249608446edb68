#include "host/Session.h"

#include "host/MessageText.h"

namespace marlwick::host {
namespace {

const char* keyWords(GridMatchKey key) {
    switch (key) {
    case eWorksNo: return "works number";
    case eName: return "name";
    case ePPS: return "PPS number";
    case eNoMatch: break;
    }
    return "nothing";
}

// Row 0 holds the header texts when there is a header line, so the data starts one row later.
int32_t firstDataRow(const Tabulon& grid) { return grid.HasHeaders() ? 1 : 0; }

// A line is matched when its employee has an identifier or a name.
bool isMatched(const Tabulon& g, int32_t r) {
    const Variant id = g.GetEmployeeDataForLine(r, EMPGUID);
    const Variant name = g.GetEmployeeDataForLine(r, EmpName);
    return (id.asString() && !id.asString()->empty()) || (name.asString() && !name.asString()->empty());
}

}  // namespace

std::string keyFieldName(GridMatchKey key) {
    switch (key) {
    case eWorksNo: return "Works No";
    case eName: return "Employee Name";
    case ePPS: return "PPS No";
    case eNoMatch: break;
    }
    return "";
}

// The comparison is exact, so the texts of keyFieldName must equal the control's mapping names in
// case and spacing.
bool keyColumnMapped(const Tabulon& grid, GridMatchKey key) {
    const std::string field = keyFieldName(key);
    for (int32_t c = 0; c < grid.Cols(); ++c)
        if (grid.GetFieldMappingForCol(Variant(c)) == field) return true;
    return false;
}

Session::Session(HeadlessHost& host, const Options& options)
    : m_host(host),
      m_outFile(options.outFile),
      m_outFormat(options.outFormat),
      m_ifExists(options.ifExists),
      m_csvFormulas(options.csvFormulas),
      m_inputFile(options.file),
      m_amounts(options.amounts) {}

std::string Session::selectAll() {
    grid().SelectAll();
    return counted(grid().CheckedRowsCount(), "line") + " checked";
}

std::string Session::selectNone() {
    grid().SelectNone();
    return "no line checked";
}

std::string Session::checkMatchedOnly() {
    Tabulon& g = grid();
    int32_t checked = 0;
    for (int32_t r = firstDataRow(g); r <= g.Rows() && g.Cols() > 0; ++r) {
        const bool matched = isMatched(g, r);
        g.SetChecked(r, matched);
        checked += matched ? 1 : 0;
    }
    return counted(checked, "matched line") + " checked, the others unchecked";
}

std::string Session::match(GridMatchKey key, Tabulon::HandMatchRun run) {
    Tabulon& g = grid();
    g.MatchWith(key, run);
    if (!keyColumnMapped(g, key)) return "no column is mapped to " + keyFieldName(key) + ": no line matched";
    int32_t matched = 0;
    int32_t lines = 0;
    for (int32_t r = firstDataRow(g); r <= g.Rows() && g.Cols() > 0; ++r) {
        ++lines;
        if (isMatched(g, r)) ++matched;
    }
    return "matched " + std::to_string(matched) + " of " + counted(lines, "line") + " by " + keyWords(key);
}

importing::ImportOutcome Session::importToOutput(const importing::ImportProgress& progress) {
    if (m_outFile.empty()) {
        importing::ImportOutcome none;
        none.message = "no output file: start the program with --out FILE";
        return none;
    }
    return importTo(m_outFile, m_outFormat, progress);
}

importing::ImportOutcome Session::importTo(const std::string& path, OutputFormat format, const importing::ImportProgress& progress) {
    return importTo(path, format, m_ifExists, progress);
}

importing::ImportOutcome Session::importTo(const std::string& path, OutputFormat format, IfExists ifExists,
                                           const importing::ImportProgress& progress) {
    importing::ImportRequest request;
    request.path = path;
    request.format = format;
    request.ifExists = ifExists;
    request.csvFormulas = m_csvFormulas;
    request.amountFields = m_amounts;
    request.fields = m_targetFields;
    request.inputPath = m_inputFile;
    request.progress = progress;
    if (m_status)
        request.starting = [&](const importing::ImportSummary& summary) {
            m_status("importing " + std::to_string(summary.checked) + (summary.checked == 1 ? " record" : " records") +
                     " into " + summary.where + ": " + importing::summaryText(summary));
        };
    if (m_cancel) {
        request.cancelled = [this] { return m_cancel->cancelled(); };
        request.committing = [this] { m_cancel->committing(); };
        m_cancel->running(true);
    }
    importing::ImportOutcome outcome = importing::runImport(grid(), request);
    if (m_cancel) m_cancel->running(false);
    if (outcome.ok) m_imported.push_back(counted(static_cast<int64_t>(outcome.records), "record") + " into " + outcome.summary.where);
    return outcome;
}

std::string Session::run(HostCommand command, const importing::ImportProgress& progress) {
    switch (command) {
    case HostCommand::SelectAll: return selectAll();
    case HostCommand::SelectNone: return selectNone();
    case HostCommand::CheckMatched: return checkMatchedOnly();
    case HostCommand::MatchWorks: return match(eWorksNo);
    case HostCommand::MatchName: return match(eName);
    case HostCommand::MatchPps: return match(ePPS);
    case HostCommand::Import: return importToOutput(progress).message;
    case HostCommand::Help:
    case HostCommand::Open:
    case HostCommand::Close:
    case HostCommand::HeaderLine:
    case HostCommand::ImportAs:
    case HostCommand::Quit: break;
    }
    return "";
}

}  // namespace marlwick::host
