#include "host/window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QDateTime>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QStackedWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QUrl>
#include <algorithm>
#include <cstdio>

#include "host/Headless.h"
#include "host/MessageText.h"
#include "host/Startup.h"
#include "host/ToolTipText.h"
#include "host/window/AppSettings.h"
#include "host/window/Dialogs.h"
#include "host/window/ElidedLabel.h"
#include "host/window/FieldsDialog.h"
#include "host/window/StartPage.h"
#include "marlwick/OutputFile.h"
#include "marlwick/PathText.h"
#include "marlwick/qt/TabulonWidget.h"
#include "marlwick/VersionInfo.h"

namespace marlwick::host {
namespace {

const QString kImportFilters = QStringLiteral("CSV files (*.csv);;JSON files (*.json);;SQLite databases (*.sqlite *.db)");
const QString kListFilters = QStringLiteral("Lists (*.csv *.tsv *.txt);;All files (*)");
const QString kMappingsFilters = QStringLiteral("Saved mappings (*.mappings);;All files (*)");
const QString kDataFilters = QStringLiteral("Data files (*.csv *.tsv *.txt *.tab);;All files (*)");

const HostKey& keyOf(HostCommand command) {
    for (const HostKey& key : kHostKeys)
        if (key.command == command) return key;
    return kHostKeys.front();
}

bool hasKey(HostCommand command) {
    for (const HostKey& key : kHostKeys)
        if (key.command == command) return true;
    return false;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

void toStderr(const std::string& line) { std::fprintf(stderr, "marlwick-host: %s\n", line.c_str()); }

std::string keysHelp() {
    std::string text;
    for (const HostKey& key : kHostKeys) text += std::string(key.keysText) + "  " + std::string(key.description) + "\n";
    text += "Escape  (while an import runs) cancel it";
    return text;
}

std::string aboutText() {
    const VersionInfo& v = versionInfo();
    std::string text = "Marlwick " + v.productVersion + "\nPrepares a tab- or comma-separated file for import.\n";
    for (const VersionInfo::Entry& e : v.entries)
        if (!e.value.empty()) text += "\n" + e.name + ": " + e.value;
    return text;
}

// The format a dialog's filter, or else the file's extension, names.
OutputFormat formatChosen(const QString& filter, const QString& path) {
    if (std::optional<OutputFormat> byName = outputFormatOf(path.toStdString())) return *byName;
    if (filter.startsWith(QLatin1String("JSON"))) return OutputFormat::Json;
    if (filter.startsWith(QLatin1String("SQLite"))) return OutputFormat::Sqlite;
    return OutputFormat::Csv;
}

QString withExtension(const QString& path, OutputFormat format) {
    if (outputFormatOf(path.toStdString())) return path;
    switch (format) {
    case OutputFormat::Csv: return path + QStringLiteral(".csv");
    case OutputFormat::Json: return path + QStringLiteral(".json");
    case OutputFormat::Sqlite: return path + QStringLiteral(".sqlite");
    }
    return path;
}

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Drop: return true;
    default: return false;
    }
}

// The appearance form storage gives, onto the widget's control: read by a
// host of its own, then each property the text names (those left out keep
// the widget's, its ambient font above all) copied over. A font stored
// equal to the reader's ambient font is still one the person chose.
void restoreProperties(Tabulon& grid, std::string_view stored) {
    if (stored.empty()) return;
    HeadlessHost reader(1, 1, stored);
    const Tabulon& from = reader.control();
    // A key the text gives at the start of one of its lines.
    const auto holds = [&](std::string_view key) {
        std::string_view rest(stored);
        while (!rest.empty()) {
            std::string_view line = rest.substr(0, rest.find('\n'));
            rest.remove_prefix(std::min(rest.size(), line.size() + 1));
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
            if (line.substr(0, key.size()) == key &&
                (line.size() == key.size() || std::string_view(" \t={").find(line[key.size()]) != std::string_view::npos))
                return true;
        }
        return false;
    };
    if (holds("BackColor")) grid.BackColor(Colour(from.BackColor()));
    if (holds("ForeColor")) grid.ForeColor(Colour(from.ForeColor()));
    if (holds("Enabled")) grid.Enabled(from.Enabled());
    if (holds("Font")) grid.Font(from.Font());
    if (holds("BackStyle")) grid.BackStyle(from.BackStyle());
    if (holds("BorderStyle")) grid.BorderStyle(from.BorderStyle());
}

}  // namespace

// The start-up's and the commands' lines: the status bar and standard error.
class WindowReporter final : public Reporter {
public:
    explicit WindowReporter(MainWindow& window) : m_window(window) {}
    void status(std::string_view line) override { m_window.showStatus(std::string(line)); }
    void loaded(std::string_view summary) override { m_window.setDocument(std::string(summary)); }
    void busy(bool on) override { m_window.setBusy(on, QStringLiteral("Loading")); }
    bool goOnWithout(StartPiece piece, const std::string& error) override {
        m_window.startPieceFailed(piece, error);
        return true;
    }

private:
    MainWindow& m_window;
};

MainWindow::MainWindow(const Options& options, Dialogs& dialogs, AppSettings& settings,
                       std::string_view storedProperties, QWidget* parent)
    : QMainWindow(parent), m_options(options), m_dialogs(dialogs), m_settings(settings), m_matchKey(options.match),
      m_outIfExists(options.ifExists) {
    m_grid = new marlwick::qt::TabulonWidget(this);
    restoreProperties(m_grid->control(), storedProperties);
    // A person at the window drags column borders and moves with the keys,
    // picks employees by their numbers too and reads every line number;
    // the headless mode keeps the grid as it is unless a script asks.
    m_grid->control().AllowColumnResize(true);
    m_grid->control().KeyboardNavigation(true);
    m_grid->control().EmployeeListDetails(true);
    m_grid->control().FitLineNumbers(true);
    m_grid->setObjectName(QStringLiteral("grid"));
    // Without a file the start page stands in the grid's place.
    m_pages = new QStackedWidget(this);
    m_startPage = new StartPage(m_pages);
    connect(m_startPage, &StartPage::openAsked, this, [this] { run(HostCommand::Open); });
    connect(m_startPage, &StartPage::recentChosen, this, [this](const QString& file) { openDocument(file, true); });
    m_pages->addWidget(m_startPage);
    m_pages->addWidget(m_grid);
    setCentralWidget(m_pages);
    m_grid->installEventFilter(this);
    m_grid->setFocus();
    m_session = std::make_unique<Session>(m_grid->host(), options);
    m_work.reset(m_session->grid());
    connect(m_grid, &marlwick::qt::TabulonWidget::changed, this, &MainWindow::followWork);
    m_session->setCancel(&signalCancel());
    m_session->setStatus([this](std::string_view line) { showStatus(std::string(line)); });
    m_reporter = std::make_unique<WindowReporter>(*this);
    setAcceptDrops(true);
    setWindowTitle(QStringLiteral("Marlwick"));
    buildActions();
    buildMenus();
    buildStatusBar();
    placeWindow();
    showDocumentPage();
}

MainWindow::~MainWindow() {
    // In device pixels, so that a run at another zoom opens as large on the screen.
    const int zoom = std::max(m_options.zoom, 1);
    const QRect& normal = m_normalGeometry;
    m_settings.setWindowPlace(QRect(normal.topLeft() * zoom, normal.size() * zoom),
                              windowState().testFlag(Qt::WindowMaximized));
}

QAction* MainWindow::action(HostCommand command) const { return m_actions[static_cast<int>(command)]; }

void MainWindow::buildActions() {
    struct Item {
        HostCommand command;
        const char* text;
        const char* name;
    };
    const Item items[] = {
        {HostCommand::Open, "&Open...", "open"},
        {HostCommand::Close, "&Close", "close"},
        {HostCommand::HeaderLine, "First line is a &header line", "headerLine"},
        {HostCommand::Import, "&Import", "import"},
        {HostCommand::ImportAs, "Import &as...", "importAs"},
        {HostCommand::Quit, "&Quit", "quit"},
        {HostCommand::SelectAll, "Check &all", "checkAll"},
        {HostCommand::SelectNone, "Check &none", "checkNone"},
        {HostCommand::CheckMatched, "Check &matched lines only", "checkMatched"},
        {HostCommand::MatchWorks, "By &works number", "matchWorks"},
        {HostCommand::MatchName, "By &name", "matchName"},
        {HostCommand::MatchPps, "By &PPS number", "matchPps"},
        {HostCommand::Help, "&Keys", "keys"},
    };
    for (const Item& item : items) {
        auto* a = new QAction(QString::fromUtf8(item.text), this);
        a->setObjectName(QString::fromUtf8(item.name));
        if (hasKey(item.command)) {
            const HostKey& key = keyOf(item.command);
            a->setShortcut(QKeySequence(QString::fromUtf8(key.keysText.data(), static_cast<int>(key.keysText.size()))));
            a->setStatusTip(QString::fromUtf8(key.description.data(), static_cast<int>(key.description.size())));
        }
        const HostCommand command = item.command;
        connect(a, &QAction::triggered, this, [this, command] { run(command); });
        m_actions[static_cast<int>(command)] = a;
        addAction(a);  // the keys work with the menu bar hidden too
    }
    action(HostCommand::Quit)->setMenuRole(QAction::QuitRole);
    action(HostCommand::HeaderLine)->setCheckable(true);
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(action(HostCommand::Open));
    const auto addOpen = [&](const char* text, const char* name, const QString& title, const QString& kind,
                             void (MainWindow::*use)(const QString&)) {
        QAction* a = file->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromUtf8(name));
        connect(a, &QAction::triggered, this, [this, title, kind, use] { openChosen(title, kind, use); });
        m_workActions.append(a);
    };
    addOpen("Open &employees...", "openEmployees", QStringLiteral("Open employees"), QStringLiteral("lists"),
            &MainWindow::useEmployees);
    addOpen("Open &field list...", "openFields", QStringLiteral("Open field list"), QStringLiteral("lists"),
            &MainWindow::useFieldList);
    addOpen("Open saved &mappings...", "openMappings", QStringLiteral("Open saved mappings"),
            QStringLiteral("output"), &MainWindow::useMappings);
    m_fileActions.append(m_workActions.back());
    file->addSeparator();
    file->addAction(action(HostCommand::Import));
    file->addAction(action(HostCommand::ImportAs));
    file->addSeparator();
    m_recentMenu = file->addMenu(QStringLiteral("&Recent files"));
    m_recentMenu->setObjectName(QStringLiteral("recent"));
    updateRecentMenu();
    file->addSeparator();
    file->addAction(action(HostCommand::Close));
    file->addAction(action(HostCommand::Quit));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    edit->addAction(action(HostCommand::SelectAll));
    edit->addAction(action(HostCommand::SelectNone));
    edit->addAction(action(HostCommand::CheckMatched));
    edit->addSeparator();
    edit->addAction(action(HostCommand::HeaderLine));
    edit->addSeparator();
    QAction* fields = edit->addAction(QStringLiteral("&Fields..."));
    fields->setObjectName(QStringLiteral("editFields"));
    connect(fields, &QAction::triggered, this, &MainWindow::editFields);
    m_workActions.append(fields);

    QMenu* match = menuBar()->addMenu(QStringLiteral("&Match"));
    match->addAction(action(HostCommand::MatchWorks));
    match->addAction(action(HostCommand::MatchName));
    match->addAction(action(HostCommand::MatchPps));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(action(HostCommand::Help));
    QAction* about = help->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("about"));
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this,
            [this] { m_dialogs.message(this, Dialogs::Tone::Information, QStringLiteral("About Marlwick"), q(aboutText())); });

    QToolBar* tools = addToolBar(QStringLiteral("Main"));
    tools->setObjectName(QStringLiteral("toolbar"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    action(HostCommand::Open)->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    action(HostCommand::Import)->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    tools->addAction(action(HostCommand::Open));
    tools->addAction(action(HostCommand::Import));
    tools->addSeparator();
    tools->addAction(action(HostCommand::MatchWorks));
    tools->addAction(action(HostCommand::MatchName));
    tools->addAction(action(HostCommand::MatchPps));

    for (HostCommand c : {HostCommand::Open, HostCommand::Close, HostCommand::HeaderLine, HostCommand::Import, HostCommand::ImportAs,
                          HostCommand::SelectAll, HostCommand::SelectNone, HostCommand::CheckMatched,
                          HostCommand::MatchWorks, HostCommand::MatchName, HostCommand::MatchPps}) {
        m_workActions.append(action(c));
        if (c != HostCommand::Open) m_fileActions.append(action(c));
    }
    m_workActions.append(m_recentMenu->menuAction());
}

void MainWindow::buildStatusBar() {
    m_documentLabel = new ElidedLabel(this);
    m_documentLabel->setObjectName(QStringLiteral("documentStatus"));
    m_countsLabel = new QLabel(this);
    m_countsLabel->setObjectName(QStringLiteral("countsStatus"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setMinimumWidth(140);
    m_progress->setMaximumWidth(220);
    m_progress->setTextVisible(true);
    m_progress->hide();
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancel"));
    m_cancelButton->setToolTip(QStringLiteral("Stop the import and leave the old output as it was (Escape)"));
    m_cancelButton->setFocusPolicy(Qt::NoFocus);
    m_cancelButton->hide();
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelImport(); });
    // Escape wherever the focus is. An action, not the button's own
    // shortcut: that clicks a moment later, into whatever runs then.
    m_cancelAction = new QAction(QStringLiteral("Cancel the import"), this);
    m_cancelAction->setShortcut(QKeySequence(Qt::Key_Escape));
    m_cancelAction->setEnabled(false);
    connect(m_cancelAction, &QAction::triggered, this, [this] { cancelImport(); });
    addAction(m_cancelAction);
    m_messageLabel = new ElidedLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("message"));
    // A status shown beside what is loaded, not in its place; the two share
    // the room the counts leave, the status line the larger part, each cut
    // off at its end when it must be (whole in its tooltip and on standard
    // error).
    statusBar()->addWidget(m_documentLabel, 1);
    statusBar()->addWidget(m_messageLabel, 2);
    statusBar()->addPermanentWidget(m_countsLabel);
    statusBar()->addPermanentWidget(m_progress);
    statusBar()->addPermanentWidget(m_cancelButton);
}

void MainWindow::placeWindow() {
    const QRect kept = m_settings.normalGeometry();
    const bool keptValid = kept.isValid() && !kept.isEmpty();
    if (keptValid) {
        const int zoom = std::max(m_options.zoom, 1);
        setGeometry(QRect(kept.topLeft() / zoom, kept.size() / zoom));
    }
    if (!keptValid || m_options.sizeGiven) {
        // The grid at the size the command line gives, the window around it.
        m_grid->setFixedSize(m_options.width, m_options.height);
        adjustSize();
        m_grid->setMinimumSize(0, 0);
        m_grid->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    m_normalGeometry = geometry();
    if (keptValid && !m_options.sizeGiven && m_settings.maximized()) setWindowState(Qt::WindowMaximized);
}

void MainWindow::followNormalGeometry() {
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) && isVisible())
        m_normalGeometry = geometry();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    followNormalGeometry();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    followNormalGeometry();
}

bool MainWindow::start() {
    Options options = m_options;
    // Lists the command line does not name: the ones used last, while they are there.
    m_fieldsRemembered = options.fieldsFile.empty() && QFileInfo::exists(m_settings.fieldList());
    if (m_fieldsRemembered) options.fieldsFile = m_settings.fieldList().toStdString();
    m_employeesRemembered = options.employeesFile.empty() && QFileInfo::exists(m_settings.employeeList());
    if (m_employeesRemembered) options.employeesFile = m_settings.employeeList().toStdString();
    m_leftOut.clear();
    // The reporter goes on without each piece that fails (startPieceFailed).
    std::string error;
    startSession(*m_session, options, *m_reporter, error);
    // Saved mappings named at the start decide over the choice kept.
    if (hasDocument() && options.mappingsFile.empty() && useRememberedHeaderLine()) {
        applyHelp(*m_session, nullptr, *m_reporter);
        applyMatch(*m_session, m_matchKey, *m_reporter);
    }
    // Kept for the next run: what was used.
    const auto used = [&](const std::string& file, StartPiece piece) {
        return !file.empty() && std::find(m_leftOut.begin(), m_leftOut.end(), piece) == m_leftOut.end();
    };
    m_fieldsFile = used(options.fieldsFile, StartPiece::FieldList) ? q(options.fieldsFile) : QString();
    if (!m_fieldsFile.isEmpty()) m_settings.setFieldList(m_fieldsFile);
    if (used(options.employeesFile, StartPiece::Employees)) m_settings.setEmployeeList(q(options.employeesFile));
    if (used(options.file, StartPiece::File)) {
        m_settings.addRecentFile(q(options.file));
        updateRecentMenu();
    }
    markBaseline();
    showDocumentPage();
    return m_leftOut.empty();
}

void MainWindow::showStartError(const std::string& error) {
    // The window goes on without what failed.
    showError(QStringLiteral("Start-up"), error, Dialogs::Tone::Warning);
}

void MainWindow::startPieceFailed(StartPiece piece, const std::string& error) {
    m_leftOut.push_back(piece);
    const bool fields = piece == StartPiece::FieldList && m_fieldsRemembered;
    const bool employees = piece == StartPiece::Employees && m_employeesRemembered;
    if (!fields && !employees) return showStartError(optionError(piece, error));
    // Not a file the person named this time: the message says where it came
    // from, and the next start does not try it again.
    if (fields) m_settings.forgetFieldList();
    else m_settings.forgetEmployeeList();
    showStartError(std::string(fields ? "the field list" : "the employee list") +
                   " kept from the last run cannot be used, and is forgotten: " + error);
}

void MainWindow::showStatus(const std::string& line) {
    toStderr(line);
    m_messageLabel->setText(q(line));
}

void MainWindow::showError(const QString& title, const std::string& text, Dialogs::Tone tone) {
    // Standard error keeps it after the box is closed.
    toStderr(title.toStdString() + ": " + text);
    m_messageLabel->setText(q(text));
    m_dialogs.message(this, tone, title, q(text));
}

void MainWindow::setDocument(const std::string& summary) {
    toStderr(summary);
    m_documentSummary = q(summary);
    m_documentName = QFileInfo(q(m_session->inputFile().empty() ? m_options.file : m_session->inputFile())).fileName();
    m_documentLabel->setText(m_documentSummary);
}

void MainWindow::setBusy(bool busy, const QString& what) {
    m_progress->setVisible(busy);
    m_progress->setFormat(what + QStringLiteral(" %p%"));
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A load runs inside one call of the grid: the bar only says it is busy.
        m_progress->setRange(0, 0);
        repaint();
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void MainWindow::run(HostCommand command) {
    if (m_importing) return;
    switch (command) {
    case HostCommand::Help:
        m_dialogs.message(this, Dialogs::Tone::Information, QStringLiteral("Marlwick keys"), q(keysHelp()));
        return;
    case HostCommand::Quit: close(); return;
    case HostCommand::Open: openChosen(QStringLiteral("Open"), QStringLiteral("open"), &MainWindow::useDocument); return;
    case HostCommand::Close: closeDocument(); return;
    case HostCommand::HeaderLine: setHeaderLine(action(HostCommand::HeaderLine)->isChecked()); return;
    case HostCommand::Import: importWork(); return;
    case HostCommand::ImportAs: importAs(); return;
    case HostCommand::MatchWorks: runMatch(eWorksNo); return;
    case HostCommand::MatchName: runMatch(eName); return;
    case HostCommand::MatchPps: runMatch(ePPS); return;
    default: break;
    }
    showStatus(m_session->run(command));
}

void MainWindow::runMatch(GridMatchKey key) {
    Tabulon::HandMatchRun run = Tabulon::HandMatchRun::Replace;
    if (const int32_t byHand = m_session->grid().handMatchCount(); byHand > 0) {
        const QString text = QStringLiteral("%1 matched by hand.\n\nKeep them as they are, or match them again?")
                                 .arg(q(counted(byHand, "line") + (byHand == 1 ? " was" : " were")));
        switch (m_dialogs.askHandMatches(this, text)) {
        case Dialogs::HandMatches::Keep: run = Tabulon::HandMatchRun::Keep; break;
        case Dialogs::HandMatches::Replace: break;
        case Dialogs::HandMatches::Cancel: return;
        }
    }
    m_matchKey = key;
    showStatus(m_session->match(key, run));
}

void MainWindow::openChosen(const QString& title, const QString& kind, void (MainWindow::*use)(const QString&)) {
    if (m_importing) return;
    // Saved mappings lie beside the outputs, in the output folder.
    const QString& filters = kind == QLatin1String("open") ? kDataFilters
                             : kind == QLatin1String("output") ? kMappingsFilters
                                                               : kListFilters;
    const QString path = m_dialogs.openFile(this, title, m_settings.folder(kind), filters);
    if (path.isEmpty()) return;
    m_settings.setFolderOf(kind, path);
    (this->*use)(path);
}

bool MainWindow::openDocument(const QString& path, bool recent) {
    if (m_importing || !mayDropWork()) return false;
    Options options = m_options;
    options.file = path.toStdString();
    // Another file's format is told from its content, as the command line's
    // is without --comma or --tab.
    options.formatGiven = m_options.formatGiven && path.toStdString() == m_options.file;
    std::string error;
    Tabulon& grid = m_session->grid();
    grid.HasHeaders(options.headers);
    if (!loadFile(grid, options, *m_reporter, error)) {
        if (recent) {
            m_settings.forgetRecentFile(path);
            updateRecentMenu();
            error += "; it is taken off the recent files";
        }
        showError(QStringLiteral("Open"), error);
        return false;
    }
    m_session->setInputFile(options.file);
    m_documentName = QFileInfo(path).fileName();
    useRememberedHeaderLine();
    applyHelp(*m_session, nullptr, *m_reporter);
    applyMatch(*m_session, m_matchKey, *m_reporter);
    m_settings.addRecentFile(path);
    m_settings.setFolderOf(QStringLiteral("open"), path);
    updateRecentMenu();
    markBaseline();
    showDocumentPage();
    return true;
}

bool MainWindow::closeDocument() {
    if (m_importing || !hasDocument() || !mayDropWork()) return false;
    // The grid keeps what it holds until the next load; nothing reaches it
    // meanwhile (every item that needs a file is off).
    m_session->setInputFile(std::string());
    m_documentName.clear();
    m_documentSummary.clear();
    m_documentLabel->clear();
    markBaseline();
    showDocumentPage();
    return true;
}

bool MainWindow::hasDocument() const { return !m_session->inputFile().empty(); }

void MainWindow::showDocumentPage() {
    const bool open = hasDocument();
    m_pages->setCurrentWidget(open ? static_cast<QWidget*>(m_grid) : m_startPage);
    action(HostCommand::HeaderLine)->setChecked(m_session->grid().HasHeaders());
    if (open) m_grid->setFocus();
    else m_startPage->openButton().setFocus();
    updateActions();
    updateCounts();
}

void MainWindow::setHeaderLine(bool on) {
    Tabulon& grid = m_session->grid();
    grid.HasHeaders(on);
    m_settings.rememberHeaderLine(firstLine(), on);
    showStatus(on ? "the first line is a header line" : "the first line is a line of data");
    if (on) applyHelp(*m_session, nullptr, *m_reporter);
}

bool MainWindow::useRememberedHeaderLine() {
    Tabulon& grid = m_session->grid();
    const std::optional<bool> kept = m_options.headers ? std::nullopt : m_settings.headerLineFor(firstLine());
    if (kept && *kept != grid.HasHeaders()) {
        grid.HasHeaders(*kept);
        showStatus(*kept ? "the first line is a header line, as it was for a file that began with it"
                         : "the first line is a line of data, as it was for a file that began with it");
        return true;
    }
    return false;
}

QString MainWindow::firstLine() const {
    const Tabulon& grid = m_session->grid();
    QStringList cells;
    for (int32_t c = 0; c < grid.Cols(); ++c) cells << q(grid.GetCellText(0, c));
    return cells.join(QLatin1Char('\t'));
}

void MainWindow::updateActions() {
    for (QAction* a : m_workActions) a->setEnabled(!m_importing && (hasDocument() || !m_fileActions.contains(a)));
    m_recentMenu->setEnabled(!m_settings.recentFiles().isEmpty() && !m_importing);
}

void MainWindow::useEmployees(const QString& path) {
    std::string error;
    if (!loadEmployees(*m_session, path.toStdString(), error, m_reporter.get()))
        return showError(QStringLiteral("Open employees"), error);
    m_settings.setEmployeeList(path);
    const GridMatchKey key = m_session->grid().MatchWith();
    showStatus("employees from " + shownPath(QFileInfo(path).fileName().toStdString()) +
               (key != eNoMatch ? "; " + m_session->match(key) : std::string()));
}

void MainWindow::useFieldList(const QString& path) {
    std::string error;
    if (!loadFieldList(*m_session, path.toStdString(), error, m_reporter.get()))
        return showError(QStringLiteral("Open field list"), error);
    m_settings.setFieldList(path);
    m_fieldsFile = path;
    showStatus("fields from " + shownPath(QFileInfo(path).fileName().toStdString()));
    applyHelp(*m_session, nullptr, *m_reporter);
}

void MainWindow::useMappings(const QString& path) {
    std::string error;
    const std::optional<importing::SavedMappings> saved = readMappingsFile(path.toStdString(), error, m_reporter.get());
    if (!saved) return showError(QStringLiteral("Open saved mappings"), error);
    // The header line as it was for the import they were saved with.
    Tabulon& grid = m_session->grid();
    grid.HasHeaders(saved->headerLine);
    action(HostCommand::HeaderLine)->setChecked(saved->headerLine);
    m_settings.rememberHeaderLine(firstLine(), saved->headerLine);
    applyHelp(*m_session, &*saved, *m_reporter);
}

bool MainWindow::importWork() {
    if (m_session->outputFile().empty()) return importAs();
    IfExists ifExists = m_outIfExists;
    const QString out = q(m_session->outputFile());
    const QFileInfo there(out);
    if (ifExists == IfExists::Fail && (there.exists() || there.isSymLink())) {
        const bool sqlite = m_options.outFormat == OutputFormat::Sqlite;
        const QString what = !there.isFile()
                                 ? QStringLiteral("something that is no regular file")
                                 : QStringLiteral("%1 of %2 bytes, last changed %3")
                                       .arg(sqlite ? QStringLiteral("a database") : QStringLiteral("a file"))
                                       .arg(there.size())
                                       .arg(QLocale().toString(there.lastModified(), QLocale::ShortFormat));
        const QString text =
            QStringLiteral("%1 is there already: %2.\n\n%3")
                .arg(q(shownPath(out.toStdString())), what,
                     sqlite ? QStringLiteral("Replace it with these records, or append them to its table?")
                            : QStringLiteral("Replace it with these records?"));
        switch (m_dialogs.askExisting(this, text, sqlite)) {
        case Dialogs::Existing::Replace: ifExists = IfExists::Replace; break;
        case Dialogs::Existing::Append: ifExists = IfExists::Append; break;
        case Dialogs::Existing::Cancel: return false;
        }
        // Replacing it once is replacing what this window writes there.
        if (ifExists == IfExists::Replace) m_outIfExists = IfExists::Replace;
    }
    return importTo(m_session->outputFile(), m_options.outFormat, ifExists);
}

bool MainWindow::importAs() {
    if (m_importing) return false;
    QString filter;
    QString path = m_dialogs.saveFile(this, QStringLiteral("Import as"), m_settings.folder(QStringLiteral("output")),
                                      kImportFilters, filter);
    if (path.isEmpty()) return false;
    const OutputFormat format = formatChosen(filter, path);
    path = withExtension(path, format);
    m_settings.setFolderOf(QStringLiteral("output"), path);
    // The dialog asked before a file there is replaced; Ctrl+S goes on
    // replacing the file chosen.
    m_session->setOutput(path.toStdString(), format);
    m_options.outFormat = format;
    m_outIfExists = IfExists::Replace;
    return importTo(path.toStdString(), format, m_outIfExists);
}

bool MainWindow::importTo(const std::string& path, OutputFormat format, IfExists ifExists) {
    if (m_importing) return false;
    m_importing = true;
    m_cancelRequested = false;
    updateActions();
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setFormat(QStringLiteral("Importing %p%"));
    m_progress->show();
    m_cancelButton->show();
    // Room for the import's own line while it runs.
    m_documentLabel->hide();
    m_countsLabel->hide();
    m_cancelAction->setEnabled(true);
    // The grid takes no input meanwhile (eventFilter), so it cannot change
    // under the import; the rest of the window goes on between batches.
    struct Cancel final : ImportCancel {
        explicit Cancel(MainWindow& w) : window(w) {}
        void running(bool on) override { signalCancel().running(on); }
        bool cancelled() override { return window.m_cancelRequested || signalCancel().cancelled(); }
        void committing() override { signalCancel().committing(); }
        MainWindow& window;
    } cancel(*this);
    m_session->setCancel(&cancel);
    const importing::ImportOutcome outcome =
        m_session->importTo(path, format, ifExists, [this](std::size_t done, std::size_t total) {
            m_progress->setValue(total ? static_cast<int>(done * 100 / total) : 100);
            QCoreApplication::processEvents();
        });
    m_session->setCancel(&signalCancel());
    m_importing = false;
    m_progress->hide();
    m_cancelButton->hide();
    m_documentLabel->show();
    m_countsLabel->show();
    m_cancelAction->setEnabled(false);
    updateActions();
    if (outcome.ok) {
        // The records are in, so the work is imported, even when the
        // mappings beside them could not be saved.
        markBaseline();
        if (outcome.mappingsFailed) showError(QStringLiteral("Import"), outcome.message, Dialogs::Tone::Warning);
        else showStatus(outcome.message);
    } else if (outcome.cancelled) {
        showStatus(outcome.message);
    } else {
        showError(QStringLiteral("Import"), outcome.message);
    }
    // A signal ends the program as it would headless; a close asked for
    // during the import comes now.
    if (cancellingSignal() != 0) QCoreApplication::exit(0);
    else if (m_closeAfterImport) QTimer::singleShot(0, this, &QWidget::close);
    m_closeAfterImport = false;
    return outcome.ok;
}

bool MainWindow::workChanged() { return m_work.state().fingerprint != m_baseline; }

bool MainWindow::mayDropWork() {
    if (!workChanged()) return true;
    const QString text = QStringLiteral("%1: the checks, mappings or matches changed since the last import.\n\n"
                                        "Import them before going on?")
                             .arg(m_documentName.isEmpty() ? QStringLiteral("the grid") : q(shownPath(m_documentName.toStdString())));
    switch (m_dialogs.askUnsaved(this, text)) {
    case Dialogs::Unsaved::Import: return importWork();
    case Dialogs::Unsaved::Discard: return true;
    case Dialogs::Unsaved::Cancel: return false;
    }
    return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (m_importing) {
        // The work being imported is not in yet: asked first, the import
        // finishes (Import) or stops (Discard) and the window closes once
        // it has let go; Cancel leaves both alone.
        if (m_closeAfterImport) return;
        const QString text =
            QStringLiteral("An import is running, and the checks, mappings or matches are not imported yet.\n\n"
                           "Finish the import and close, or stop it and close without them?");
        switch (workChanged() ? m_dialogs.askUnsaved(this, text) : Dialogs::Unsaved::Discard) {
        case Dialogs::Unsaved::Import: m_closeAfterImport = true; break;
        case Dialogs::Unsaved::Discard:
            m_cancelRequested = true;
            m_closeAfterImport = true;
            m_closeDiscarding = true;
            break;
        case Dialogs::Unsaved::Cancel: break;
        }
        return;
    }
    if (!m_closeDiscarding && cancellingSignal() == 0 && !mayDropWork()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!m_importing && urls.size() == 1 && urls.front().isLocalFile()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (m_importing || urls.size() != 1 || !urls.front().isLocalFile()) return;
    event->acceptProposedAction();
    const QString path = urls.front().toLocalFile();
    // After the drop has finished: the question may be asked.
    QTimer::singleShot(0, this, [this, path] { openDocument(path); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid) {
        if (m_importing && isInput(event->type())) {
            // Escape cancels, whether it comes as a shortcut or as a key.
            const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
            if (key && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) cancelImport();
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::ToolTip) {
            showCellToolTip(*static_cast<QHelpEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            if (std::unique_ptr<QMenu> menu = columnMenu(menuEvent->pos())) menu->exec(menuEvent->globalPos());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showCellToolTip(const QHelpEvent& help) {
    const std::string whole = wholeTextAt(m_grid->control(), m_grid->hitTest(help.pos()));
    if (whole.empty()) QToolTip::hideText();
    else QToolTip::showText(help.globalPos(), QString::fromStdString(whole), m_grid);
}

// The grid's notifications keep the work up to date as it changes (the
// lines each names, read again); what shows follows once a burst is over.
void MainWindow::followWork(const GridChanges& changes) {
    m_work.follow(m_session->grid(), changes);
    if (m_countsPending) return;
    m_countsPending = true;
    QTimer::singleShot(0, this, [this] { updateCounts(); });
}

void MainWindow::updateCounts() {
    m_countsPending = false;
    if (m_importing) return;
    m_countsLabel->setText(hasDocument() ? q(workCountsText(m_work.state()) + sameFieldText(m_session->grid()))
                                         : QString());
    if (!hasDocument()) {
        setWindowTitle(QStringLiteral("Marlwick"));
        return;
    }
    setWindowTitle(QStringLiteral("Marlwick - %1[*]").arg(m_documentName));
    setWindowModified(m_work.state().fingerprint != m_baseline);
}

void MainWindow::markBaseline() {
    updateCounts();
    m_baseline = m_work.state().fingerprint;
    if (hasDocument()) setWindowModified(false);
}

void MainWindow::updateRecentMenu() {
    m_recentMenu->clear();
    const QStringList files = m_settings.recentFiles();
    for (const QString& file : files) {
        QAction* a = m_recentMenu->addAction(file);
        connect(a, &QAction::triggered, this, [this, file] { openDocument(file, true); });
    }
    m_recentMenu->setEnabled(!files.isEmpty() && !m_importing);
    m_startPage->setRecentFiles(files);
}

QString MainWindow::documentStatus() const { return m_documentLabel->text(); }

QString MainWindow::messageStatus() const { return m_messageLabel->text(); }

QString MainWindow::countsStatus() const { return m_countsLabel->text(); }


void MainWindow::editFields() {
    if (m_importing) return;
    FieldsDialog dialog(m_session->targetFields(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    useTargetFields(*m_session, dialog.fields());
    applyHelp(*m_session, nullptr, *m_reporter);
    if (saveFieldList()) showStatus("fields saved to " + shownPath(QFileInfo(m_fieldsFile).fileName().toStdString()));
}

bool MainWindow::saveFieldList() {
    QString path = m_fieldsFile;
    if (path.isEmpty()) {
        QString chosen;
        path = m_dialogs.saveFile(this, QStringLiteral("Save field list"), m_settings.folder(QStringLiteral("lists")),
                                  kListFilters, chosen);
        if (path.isEmpty()) return false;
        m_settings.setFolderOf(QStringLiteral("lists"), path);
    }
    std::string error;
    // The list stays in use when it cannot be written: the person may save
    // it again once the file can be written.
    if (!writeFileAtomically(path.toStdString(), importing::fieldListText(m_session->targetFields()), error)) {
        showError(QStringLiteral("Save field list"), error);
        return false;
    }
    m_fieldsFile = path;
    m_settings.setFieldList(path);
    return true;
}

std::unique_ptr<QMenu> MainWindow::columnMenu(QPoint position) {
    const TabulonHit hit = m_grid->hitTest(QPointF(position));
    if ((hit.part != TabulonPart::Title && hit.part != TabulonPart::MappingBox) || hit.column < 0) return nullptr;
    const std::string field = m_session->grid().GetFieldMappingForCol(Variant(hit.column));
    const std::vector<importing::TargetField>& fields = m_session->targetFields();
    const auto target = std::find_if(fields.begin(), fields.end(), [&](const importing::TargetField& f) { return f.name == field; });
    auto menu = std::make_unique<QMenu>(this);
    QAction* amount = menu->addAction(QStringLiteral("Treat as &amount"));
    amount->setObjectName(QStringLiteral("treatAsAmount"));
    amount->setCheckable(true);
    // An unmapped or ignored column has no field whose kind could change.
    amount->setEnabled(!m_importing && target != fields.end() && field != "(Ignore)");
    amount->setChecked(target != fields.end() && target->kind == importing::TargetKind::Amount);
    connect(amount, &QAction::triggered, this, [this, field] { toggleAmount(field); });
    return menu;
}

void MainWindow::toggleAmount(const std::string& field) {
    std::vector<importing::TargetField> fields = m_session->targetFields();
    bool amount = false;
    for (importing::TargetField& f : fields)
        if (f.name == field) {
            amount = f.kind != importing::TargetKind::Amount;
            f.kind = amount ? importing::TargetKind::Amount : importing::TargetKind::Text;
        }
    m_session->setTargetFields(std::move(fields));
    if (saveFieldList()) showStatus(field + " is imported as " + (amount ? "an amount" : "text"));
}

}  // namespace marlwick::host
