#pragma once
// The host program's window: the grid in the middle, the menus, the toolbar
// and the status bar around it. Every file the person picks comes through
// Dialogs, and what is kept between runs through AppSettings, so tests give
// it both.
#include <QMainWindow>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/HostCommands.h"
#include "host/Session.h"
#include "host/Startup.h"
#include "host/WorkState.h"
#include "host/window/Dialogs.h"

class QAction;
class QHelpEvent;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace marlwick::qt {
class TabulonWidget;
}

namespace marlwick::host {

class AppSettings;
class ElidedLabel;
class StartPage;
class WindowReporter;

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    // The grid gets `storedProperties` (form storage, "" for the defaults).
    MainWindow(const Options& options, Dialogs& dialogs, AppSettings& settings, std::string_view storedProperties,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    marlwick::qt::TabulonWidget& grid() { return *m_grid; }
    // The menu of the column title or mapping box at `position` (the grid's
    // coordinates): "Treat as amount" for the field the column is mapped to;
    // null elsewhere.
    std::unique_ptr<QMenu> columnMenu(QPoint position);
    Session& session() { return *m_session; }

    // The start-up (lists, file, mapping help, match) from the command line
    // and, for the lists it does not name, the settings. What cannot be used
    // is shown in a message box and left out, and the window goes on; a
    // remembered list is forgotten. False when something was left out.
    bool start();
    // An error found before the window, shown as start() shows its own.
    void showStartError(const std::string& error);

    // Opens another file (asking first when work would be lost). False when
    // it was not opened (refused, or the person stayed). A recent file that
    // cannot be opened is taken off the recent files.
    bool openDocument(const QString& path, bool recent = false);
    // File > Close: back to the start page (asking first when work would
    // be lost). False when the person stayed.
    bool closeDocument();
    // A file is open (else the start page shows in the grid's place).
    bool hasDocument() const;
    StartPage& startPage() { return *m_startPage; }
    // Ctrl+S: to the output chosen before, or asks for one. True when the
    // import was written.
    bool importWork();
    bool importAs();
    // The question before work is lost; true when the caller may go on.
    bool mayDropWork();
    // The checks, mappings or matches changed since the load or the import.
    bool workChanged();
    bool importRunning() const { return m_importing; }
    void cancelImport() { m_cancelRequested = true; }

    // The status bar's texts: what is loaded, the last status, the counts.
    QString documentStatus() const;
    QString messageStatus() const;
    QString countsStatus() const;
    // The action behind a command's menu item and key.
    QAction* action(HostCommand command) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class WindowReporter;
    void buildActions();
    void buildMenus();
    void buildStatusBar();
    void run(HostCommand command);
    // A match run by `key`, asking first when it would go over lines matched by hand.
    void runMatch(GridMatchKey key);
    void openChosen(const QString& title, const QString& settingsKind, void (MainWindow::*use)(const QString&));
    void useEmployees(const QString& path);
    void useFieldList(const QString& path);
    void useMappings(const QString& path);
    // Edit > Fields...: the target fields edited, used and written back.
    void editFields();
    // The field list written where it was read from, or where the person
    // says when it came from no file; false when it was not written.
    bool saveFieldList();
    void toggleAmount(const std::string& field);
    void useDocument(const QString& path) { openDocument(path); }
    // The reporter's answer for a piece of the start-up that cannot be used.
    void startPieceFailed(StartPiece piece, const std::string& error);
    bool importTo(const std::string& path, OutputFormat format, IfExists ifExists);
    void showError(const QString& title, const std::string& text, Dialogs::Tone tone = Dialogs::Tone::Critical);
    void showStatus(const std::string& line);
    void setDocument(const std::string& summary);
    void setBusy(bool busy, const QString& what);
    void followWork(const GridChanges& changes);
    void updateCounts();
    // The whole text of a cell, title, mapping or employee the grid cuts off.
    void showCellToolTip(const QHelpEvent& help);
    void updateRecentMenu();
    // The grid or the start page, and the items that need a file with it.
    void showDocumentPage();
    void updateActions();
    // Edit > header line: the grid's HasHeaders, the columns mapped by
    // their titles when it is set, and the choice kept for files of the
    // same first line.
    void setHeaderLine(bool on);
    // The header-line choice kept for the file just loaded, when the
    // command line gave none; true when it set one.
    bool useRememberedHeaderLine();
    QString firstLine() const;
    void markBaseline();
    void placeWindow();
    // The geometry of the window while it is neither maximised, full screen
    // nor minimised: what the next run opens at, however this one closes.
    void followNormalGeometry();

    Options m_options;
    Dialogs& m_dialogs;
    AppSettings& m_settings;
    marlwick::qt::TabulonWidget* m_grid = nullptr;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<WindowReporter> m_reporter;
    GridMatchKey m_matchKey = eNoMatch;
    IfExists m_outIfExists = IfExists::Fail;
    QRect m_normalGeometry;
    QString m_documentName;
    QString m_documentSummary;
    WorkTracker m_work;
    uint64_t m_baseline = 0;
    bool m_countsPending = false;
    bool m_importing = false;
    bool m_cancelRequested = false;
    bool m_closeAfterImport = false;
    // The person chose to drop the work while an import ran: the close
    // after it asks nothing more.
    bool m_closeDiscarding = false;
    // During start(): the lists the settings gave, and what was left out.
    bool m_fieldsRemembered = false;
    QString m_fieldsFile;  // where the field list in use was read from, or ""
    bool m_employeesRemembered = false;
    std::vector<StartPiece> m_leftOut;

    QMenu* m_recentMenu = nullptr;
    QAction* m_actions[static_cast<int>(HostCommand::Quit) + 1] = {};
    QList<QAction*> m_workActions;
    // Of the work actions, those that need a file open.
    QList<QAction*> m_fileActions;
    QStackedWidget* m_pages = nullptr;
    StartPage* m_startPage = nullptr;
    ElidedLabel* m_documentLabel = nullptr;
    ElidedLabel* m_messageLabel = nullptr;
    QLabel* m_countsLabel = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QAction* m_cancelAction = nullptr;
};

}  // namespace marlwick::host
