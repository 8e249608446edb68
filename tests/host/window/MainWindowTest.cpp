// The host program's window on Qt's offscreen platform: its menus and keys,
// the file dialogs through a chooser the test answers, the question before
// work is lost, the status bar's counts, a dropped file, and what it keeps
// between runs.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QApplication>
#include <QDropEvent>
#include <QListWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>

#include "host/window/AppSettings.h"
#include "host/window/Dialogs.h"
#include "host/window/ElidedLabel.h"
#include "host/window/FieldsDialog.h"
#include "host/window/MainWindow.h"
#include "host/window/StartPage.h"
#include "marlwick/qt/TabulonWidget.h"
#include "support/FaultWatch.h"
#include "support/Growth.h"
#include "support/SpecialFiles.h"
#include "support/TempFile.h"

QT_BEGIN_NAMESPACE
// Failures show a QString as its text.
inline void PrintTo(const QString& s, std::ostream* out) { *out << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace marlwick::host {
namespace {

const std::string kExamples = MARLWICK_SOURCE_DIR "/examples/";

// Answers every question from what the test queued, and records it.
class ScriptedDialogs final : public Dialogs {
public:
    std::deque<QString> files;  // the next chosen files ("" for cancel)
    QString filter;             // the filter a save dialog gives back
    std::deque<Unsaved> answers;
    QStringList asked;          // "open TITLE", "save TITLE", "unsaved", "message TITLE"
    QString lastMessage;
    Tone lastTone = Tone::Information;
    QStringList openFilters;    // each open dialog's filters

    QString openFile(QWidget*, const QString& title, const QString&, const QString& filters) override {
        asked << "open " + title;
        openFilters << filters;
        return next();
    }
    QString saveFile(QWidget*, const QString& title, const QString&, const QString&, QString& chosen) override {
        asked << "save " + title;
        chosen = filter;
        return next();
    }
    // The next answer a test queued, or Cancel once they are used up.
    template <typename Answer>
    static Answer nextOf(std::deque<Answer>& queued, Answer otherwise) {
        if (queued.empty()) return otherwise;
        const Answer a = queued.front();
        queued.pop_front();
        return a;
    }
    Unsaved askUnsaved(QWidget*, const QString&) override {
        asked << QStringLiteral("unsaved");
        return nextOf(answers, Unsaved::Cancel);
    }
    std::deque<Existing> existing;  // the answers to "the output is there"
    QString existingText;
    bool appendOffered = false;
    Existing askExisting(QWidget*, const QString& text, bool appendable) override {
        asked << QStringLiteral("existing");
        existingText = text;
        appendOffered = appendable;
        return nextOf(existing, Existing::Cancel);
    }
    std::deque<HandMatches> handMatches;  // the answers to "lines were matched by hand"
    QString handMatchText;
    HandMatches askHandMatches(QWidget*, const QString& text) override {
        asked << QStringLiteral("hand matches");
        handMatchText = text;
        return nextOf(handMatches, HandMatches::Cancel);
    }
    void message(QWidget*, Tone tone, const QString& title, const QString& text) override {
        asked << "message " + title;
        lastMessage = text;
        lastTone = tone;
    }

private:
    QString next() {
        if (files.empty()) return {};
        QString f = files.front();
        files.pop_front();
        return f;
    }
};

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The rows of a database's import table, or -1 when it cannot be read.
int importRows(const std::string& db) {
    sqlite3* h = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT COUNT(*) FROM import", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            rows = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return rows;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        options.file = kExamples + "timesheet.csv";
        options.format = eCommaFormat;
        options.formatGiven = true;
        options.headers = true;
        options.fieldsFile = kExamples + "fields.txt";
        options.employeesFile = kExamples + "employees.txt";
        options.amounts = {"Hours", "Rate", "Gross"};
        options.width = 900;
        options.height = 420;
        options.sizeGiven = true;
    }

    // A file long enough that an import of it runs over many batches, so a
    // test can act while it runs.
    void useLongImport() {
        std::string lines = "Works No,Hours\r\n";
        for (int i = 0; i < 20 * static_cast<int>(importing::kImportBatch); ++i) lines += "W" + std::to_string(i) + ",1\r\n";
        options.file = dir.write("big.csv", lines);
        options.fieldsFile = dir.write("f.txt", "Works No\nHours\n");
        options.employeesFile.clear();
        options.amounts.clear();
    }

    // A window started on `options`, shown and active so its keys work;
    // `whole` when every piece of the start-up is expected to be used.
    std::unique_ptr<MainWindow> open(bool whole = true) {
        auto w = std::make_unique<MainWindow>(options, dialogs, settings, "");
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_EQ(w->start(), whole) << dialogs.lastMessage.toStdString();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();
        return w;
    }

    void press(MainWindow& w, const char* keys) {
        QTest::keySequence(&w, QKeySequence(QString::fromLatin1(keys)));
        // The grid's notifications come at the loop's next turn, the counts at the one after.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    test::TempDir dir;
    Options options;
    ScriptedDialogs dialogs;
    AppSettings settings{QString::fromStdString((dir.path() / "settings.conf").string())};
};

TEST_F(MainWindowTest, TitleAndStatusBarAfterTheLoad) {
    auto w = open();
    EXPECT_TRUE(w->windowTitle().startsWith("Marlwick - timesheet.csv")) << w->windowTitle().toStdString();
    EXPECT_TRUE(w->documentStatus().startsWith("timesheet.csv: 14 lines, 7 columns, loaded in "))
        << w->documentStatus().toStdString();
    // No match asked for: nobody matched yet.
    EXPECT_EQ(w->countsStatus(), "13 checked, 0 matched, 13 checked with no employee");
    EXPECT_FALSE(w->workChanged());
}

// The screenshot of a widget, for a person to look at after the run.
void saveScreenshot(QWidget& w, const char* name) {
    const QString path = QStringLiteral("/tmp/marlwick-window-%1.png").arg(QLatin1String(name));
    EXPECT_TRUE(w.grab().save(path)) << path.toStdString();
}

// Started without a file (and after File > Close) the window shows the start
// page: the items that need a file are off, Open and the recent files open one.
TEST_F(MainWindowTest, WithoutAFileTheStartPageShows) {
    const QString recent = QFileInfo(QString::fromStdString(options.file)).absoluteFilePath();
    settings.addRecentFile(recent);
    options.file.clear();
    auto w = open();
    saveScreenshot(*w, "start-page");
    EXPECT_EQ(w->windowTitle(), "Marlwick");
    EXPECT_FALSE(w->hasDocument());
    EXPECT_TRUE(w->startPage().isVisible());
    EXPECT_FALSE(w->grid().isVisible());
    EXPECT_EQ(w->countsStatus(), "");
    const auto needsFile = {"close", "import", "importAs", "checkAll", "checkNone", "checkMatched", "matchWorks",
                            "matchName", "matchPps", "openMappings"};
    for (const char* name : needsFile) EXPECT_FALSE(w->findChild<QAction*>(name)->isEnabled()) << name;
    for (const char* name : {"open", "openEmployees", "openFields", "quit", "keys"})
        EXPECT_TRUE(w->findChild<QAction*>(name)->isEnabled()) << name;
    // Their keys do nothing either.
    dialogs.asked.clear();
    press(*w, "Ctrl+S");
    EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.join(", ").toStdString();

    // The page's Open asks for a file; cancelled, the page stays.
    w->startPage().openButton().click();
    EXPECT_EQ(dialogs.asked, QStringList{"open Open"});
    EXPECT_TRUE(w->startPage().isVisible());

    // A recent file opens by Return in the list.
    QListWidget& list = w->startPage().recentList();
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), recent);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(w->hasDocument());
    EXPECT_TRUE(w->grid().isVisible());
    EXPECT_TRUE(w->windowTitle().startsWith("Marlwick - timesheet.csv")) << w->windowTitle().toStdString();
    for (const char* name : needsFile) EXPECT_TRUE(w->findChild<QAction*>(name)->isEnabled()) << name;

    // Close asks first when work would be lost, and stays on Cancel.
    press(*w, "Ctrl+Shift+A");
    dialogs.answers = {Dialogs::Unsaved::Cancel};
    press(*w, "Ctrl+W");
    EXPECT_TRUE(w->hasDocument());
    dialogs.answers = {Dialogs::Unsaved::Discard};
    press(*w, "Ctrl+W");
    EXPECT_FALSE(w->hasDocument());
    EXPECT_TRUE(w->startPage().isVisible());
    EXPECT_EQ(w->windowTitle(), "Marlwick");
    EXPECT_FALSE(w->findChild<QAction*>("import")->isEnabled());
    // Nothing is left to lose: quitting asks nothing.
    dialogs.asked.clear();
    press(*w, "Ctrl+Q");
    EXPECT_TRUE(dialogs.asked.isEmpty()) << dialogs.asked.join(", ").toStdString();
    EXPECT_FALSE(w->isVisible());
}

// The header line from the window: Ctrl+H or the Edit menu's item, kept in
// the mappings beside the import and restored with them, and chosen again
// for the next file that begins with the same line.
TEST_F(MainWindowTest, TheHeaderLineFromTheWindow) {
    options.headers = false;
    options.amounts.clear();
    options.outFile = (dir.path() / "out.csv").string();
    options.ifExists = IfExists::Replace;
    auto w = open();
    Tabulon& grid = w->session().grid();
    QAction* item = w->findChild<QAction*>("headerLine");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->text().contains("header line")) << item->text().toStdString();
    EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+H"));
    EXPECT_TRUE(w->findChild<QMenu*>("editMenu")->actions().contains(item));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(w->countsStatus(), "14 checked, 0 matched, 14 checked with no employee");

    press(*w, "Ctrl+H");
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(grid.HasHeaders());
    EXPECT_EQ(w->countsStatus(), "13 checked, 0 matched, 13 checked with no employee");
    // The titles now map their columns.
    EXPECT_TRUE(grid.GetAllFieldMappings().starts_with("Works No\t")) << grid.GetAllFieldMappings();
    saveScreenshot(*w, "header-line");

    // Imported with it, then turned off: the saved mappings bring it back.
    press(*w, "Ctrl+S");
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(options.outFile + ".mappings")));
    press(*w, "Ctrl+H");
    EXPECT_FALSE(grid.HasHeaders());
    EXPECT_FALSE(item->isChecked());
    dialogs.files = {QString::fromStdString(options.outFile + ".mappings")};
    w->findChild<QAction*>("openMappings")->trigger();
    EXPECT_TRUE(grid.HasHeaders());
    EXPECT_TRUE(item->isChecked());
    // Mappings saved without a header line take it away.
    const std::string positional = dir.write("positional.mappings", "Works No\n");
    dialogs.files = {QString::fromStdString(positional)};
    w->findChild<QAction*>("openMappings")->trigger();
    EXPECT_FALSE(grid.HasHeaders());
    EXPECT_FALSE(item->isChecked());
    press(*w, "Ctrl+H");  // on again, and so remembered for this first line

    // The next file with the same first line, opened or named at the start,
    // has it; one with another first line has not.
    const std::string same = dir.write("same.csv", fileText(kExamples + "timesheet.csv"));
    const std::string other = dir.write("other.csv", "W7,8\r\nW9,7\r\n");
    struct Case {
        std::string file;
        bool headers;
    };
    for (const Case& c : {Case{same, true}, Case{other, false}}) {
        dialogs.files = {QString::fromStdString(c.file)};
        dialogs.answers = {Dialogs::Unsaved::Discard};
        press(*w, "Ctrl+O");
        ASSERT_EQ(w->session().inputFile(), c.file);
        EXPECT_EQ(grid.HasHeaders(), c.headers) << c.file;
        EXPECT_EQ(item->isChecked(), c.headers) << c.file;
    }
    w.reset();
    options.file = same;
    auto again = open();
    EXPECT_TRUE(again->session().grid().HasHeaders());
    EXPECT_TRUE(again->findChild<QAction*>("headerLine")->isChecked());
    EXPECT_TRUE(again->session().grid().GetAllFieldMappings().starts_with("Works No\t"));
}

// Each key runs its command, whose effect the status bar or the dialogs show.
TEST_F(MainWindowTest, KeysRunTheirCommands) {
    auto w = open();
    struct Case {
        const char* keys;
        const char* counts;  // the counts after it, or nullptr
        const char* asked;   // the dialog it opens, or nullptr
    };
    const Case cases[] = {
        {"Ctrl+Shift+A", "0 checked, 0 matched, 0 checked with no employee", nullptr},
        {"Ctrl+A", "13 checked, 0 matched, 13 checked with no employee", nullptr},
        {"Ctrl+1", "13 checked, 10 matched, 3 checked with no employee", nullptr},
        {"Ctrl+2", "13 checked, 11 matched, 2 checked with no employee", nullptr},
        {"Ctrl+3", "13 checked, 10 matched, 3 checked with no employee", nullptr},
        {"Ctrl+M", "10 checked, 10 matched, 0 checked with no employee", nullptr},
        {"F1", nullptr, "message Marlwick keys"},
        {"Ctrl+O", nullptr, "open Open"},
        {"Ctrl+Shift+S", nullptr, "save Import as"},
        // No output chosen yet: Ctrl+S asks for one.
        {"Ctrl+S", nullptr, "save Import as"},
    };
    for (const Case& c : cases) {
        dialogs.asked.clear();
        press(*w, c.keys);
        if (c.counts) {
            EXPECT_EQ(w->countsStatus().toStdString(), c.counts) << c.keys;
        }
        const QStringList expected = c.asked ? QStringList{c.asked} : QStringList{};
        EXPECT_EQ(dialogs.asked.join(", ").toStdString(), expected.join(", ").toStdString()) << c.keys;
    }
    EXPECT_TRUE(dialogs.lastMessage.contains("Ctrl+Shift+A")) << dialogs.lastMessage.toStdString();
    // The menus hold the same actions.
    QStringList items;
    for (QAction* menu : w->menuBar()->actions())
        for (QAction* a : menu->menu()->actions())
            if (!a->isSeparator()) items << a->text();
    for (const char* item : {"&Open...", "&Close", "Open &employees...", "Open &field list...", "Open saved &mappings...",
                             "&Import", "Import &as...", "&Recent files", "&Quit", "Check &all", "Check &none",
                             "Check &matched lines only",
                             "By &works number", "By &name", "By &PPS number", "&Keys", "&About"})
        EXPECT_TRUE(items.contains(item)) << item;
}

// Import as: the format from the dialog's filter (or the name's extension),
// then Ctrl+S goes to the same file.
TEST_F(MainWindowTest, ImportAsWritesTheChosenFormat) {
    options.match = eWorksNo;
    auto w = open();
    const std::string csv = (dir.path() / "out.csv").string();
    dialogs.files = {QString::fromStdString(csv)};
    press(*w, "Ctrl+Shift+S");
    EXPECT_EQ(fileText(csv).substr(0, 44), "Line,Employee ID,Employee Name,Works No,PPS ");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(csv + ".mappings")));
    EXPECT_FALSE(w->workChanged());
    // Without an extension: the filter decides, and gives the name one.
    const std::string json = (dir.path() / "out").string();
    dialogs.files = {QString::fromStdString(json)};
    dialogs.filter = "JSON files (*.json)";
    press(*w, "Ctrl+Shift+S");
    EXPECT_NE(fileText(json + ".json").find("{\"Line\": 1,"), std::string::npos) << fileText(json + ".json");
    // Ctrl+S now replaces what it wrote, and asks nothing.
    dialogs.asked.clear();
    press(*w, "Ctrl+Shift+A");
    press(*w, "Ctrl+S");
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(fileText(json + ".json"), "[]\n");
}

// Ctrl+S over an output that is there asks, naming what is there: Replace,
// Append (a database alone) or Cancel; no command-line option is named.
TEST_F(MainWindowTest, AnOutputThatIsThereIsAskedAbout) {
    using Existing = Dialogs::Existing;
    struct Case {
        const char* name;
        OutputFormat format;
        std::deque<Existing> answers;
        bool appendable;
        const char* written;  // what the output begins with after it
    };
    const Case cases[] = {
        {"csv cancel", OutputFormat::Csv, {Existing::Cancel}, false, "old"},
        {"csv replace", OutputFormat::Csv, {Existing::Replace}, false, "Line,"},
        {"sqlite append", OutputFormat::Sqlite, {Existing::Append}, true, nullptr},
    };
    for (const Case& c : cases) {
        const bool sqlite = c.format == OutputFormat::Sqlite;
        options.outFile = (dir.path() / (std::string(c.name) + (sqlite ? ".sqlite" : ".csv"))).string();
        options.outFormat = c.format;
        options.ifExists = IfExists::Fail;
        if (sqlite) {
            // A first import makes the database the second appends to.
            options.ifExists = IfExists::Replace;
            auto first = open();
            press(*first, "Ctrl+S");
            options.ifExists = IfExists::Fail;
        } else {
            dir.write(std::string(c.name) + ".csv", "old\n");
        }
        const auto before = std::filesystem::file_size(options.outFile);
        auto w = open();
        dialogs.asked.clear();
        dialogs.existing = c.answers;
        press(*w, "Ctrl+S");
        EXPECT_EQ(dialogs.asked.join(", "), "existing") << c.name;
        EXPECT_EQ(dialogs.appendOffered, c.appendable) << c.name;
        EXPECT_TRUE(dialogs.existingText.contains(QString::fromStdString(options.outFile) + " is there already: a "))
            << dialogs.existingText.toStdString();
        EXPECT_TRUE(dialogs.existingText.contains(QString("%1 bytes").arg(before))) << dialogs.existingText.toStdString();
        EXPECT_FALSE(dialogs.existingText.contains("--")) << dialogs.existingText.toStdString();
        EXPECT_FALSE(w->messageStatus().contains("--")) << w->messageStatus().toStdString();
        if (c.written) {
            EXPECT_EQ(fileText(options.outFile).substr(0, std::string(c.written).size()), c.written) << c.name;
        } else {
            EXPECT_EQ(importRows(options.outFile), 26) << c.name << ": 13 records and 13 appended";
        }
    }
}

// The question before work is lost, in each of its answers, for quitting,
// and none when nothing changed.
TEST_F(MainWindowTest, QuitAsksWhenWorkChanged) {
    const std::string out = (dir.path() / "quit.csv").string();
    options.outFile = out;
    struct Case {
        const char* name;
        bool change;
        std::deque<Dialogs::Unsaved> answers;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"unchanged", false, {}, true, false},
        {"cancel", true, {Dialogs::Unsaved::Cancel}, false, false},
        {"discard", true, {Dialogs::Unsaved::Discard}, true, false},
        {"import", true, {Dialogs::Unsaved::Import}, true, true},
    };
    for (const Case& c : cases) {
        std::remove(out.c_str());
        std::remove((out + ".mappings").c_str());
        auto w = open();
        if (c.change) press(*w, "Ctrl+1");
        EXPECT_EQ(w->workChanged(), c.change) << c.name;
        dialogs.asked.clear();
        dialogs.answers = c.answers;
        press(*w, "Ctrl+Q");
        EXPECT_EQ(dialogs.asked.contains("unsaved"), c.change) << c.name;
        EXPECT_EQ(!w->isVisible(), c.closes) << c.name;
        EXPECT_EQ(QFileInfo::exists(QString::fromStdString(out)), c.written) << c.name;
    }
}

// An import that fails keeps the window open even when the person chose to
// import before quitting: the work is still only in the grid.
TEST_F(MainWindowTest, FailedImportOnQuitKeepsTheWindow) {
    options.outFile = (dir.path() / "missing-folder" / "o.csv").string();
    auto w = open();
    press(*w, "Ctrl+Shift+A");
    dialogs.answers = {Dialogs::Unsaved::Import};
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(dialogs.asked.contains("message Import")) << dialogs.asked.join(", ").toStdString();
    EXPECT_TRUE(dialogs.lastMessage.contains("folder")) << dialogs.lastMessage.toStdString();
}

// Records written but their mappings not: a message box says both, and the
// work counts as imported (quitting asks nothing).
TEST_F(MainWindowTest, MappingsNotSavedIsShownButTheWorkIsImported) {
    options.outFile = (dir.path() / "o.csv").string();
    std::filesystem::create_directory(options.outFile + ".mappings");
    auto w = open();
    press(*w, "Ctrl+1");
    press(*w, "Ctrl+S");
    EXPECT_TRUE(dialogs.asked.contains("message Import")) << dialogs.asked.join(", ").toStdString();
    EXPECT_TRUE(dialogs.lastMessage.contains("imported 13 records into")) << dialogs.lastMessage.toStdString();
    EXPECT_TRUE(dialogs.lastMessage.contains("; but the mappings could not be saved: ")) << dialogs.lastMessage.toStdString();
    EXPECT_EQ(fileText(options.outFile).substr(0, 5), "Line,");
    EXPECT_FALSE(w->workChanged());
}

// While an import runs the status bar shows its progress and Cancel, the
// grid takes no input, and Cancel or closing the window stops it with the
// old output left as it was (a close then closes).
TEST_F(MainWindowTest, AnImportRunningCanBeCancelled) {
    useLongImport();
    const std::string out = dir.write("out.csv", "old\n");
    options.outFile = out;
    options.ifExists = IfExists::Replace;
    for (const bool closing : {false, true}) {
        auto w = open();
        bool sawProgress = false;
        bool gridTookInput = false;
        const Tabulon& grid = w->session().grid();
        // Runs in the import's first pause for the window's events.
        QTimer::singleShot(0, w.get(), [&] {
            sawProgress = w->findChild<QProgressBar*>("progress")->isVisible() &&
                          w->findChild<QPushButton*>("cancel")->isVisible();
            const int checked = grid.CheckedRowsCount();
            QTest::keySequence(&w->grid(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
            gridTookInput = grid.CheckedRowsCount() != checked;
            if (closing) w->close();
            else w->findChild<QPushButton*>("cancel")->click();
        });
        press(*w, "Ctrl+S");
        QApplication::processEvents();
        EXPECT_TRUE(sawProgress) << closing;
        EXPECT_FALSE(gridTookInput) << closing;
        EXPECT_EQ(fileText(out), "old\n") << closing;
        EXPECT_TRUE(w->messageStatus().startsWith("import cancelled after")) << w->messageStatus().toStdString();
        EXPECT_FALSE(w->findChild<QProgressBar*>("progress")->isVisible());
        EXPECT_EQ(w->isVisible(), !closing);
    }
}

// Closing while an import runs over work not imported yet asks first: the
// import goes on to its end (Import, or Cancel with the window left open)
// or stops with the old output left as it was (Discard).
TEST_F(MainWindowTest, ClosingDuringAnImportAsksFirst) {
    useLongImport();
    const std::string out = (dir.path() / "out.csv").string();
    options.outFile = out;
    options.ifExists = IfExists::Replace;
    struct Case {
        Dialogs::Unsaved answer;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {Dialogs::Unsaved::Cancel, false, true},
        {Dialogs::Unsaved::Import, true, true},
        {Dialogs::Unsaved::Discard, true, false},
    };
    for (const Case& c : cases) {
        dir.write("out.csv", "old\n");
        auto w = open();
        // Work not imported yet: one line unchecked by a click's toggle.
        w->session().grid().SetChecked(1, false);
        QApplication::processEvents();
        ASSERT_TRUE(w->workChanged());
        dialogs.asked.clear();
        dialogs.answers = {c.answer};
        QTimer::singleShot(0, w.get(), [&] { w->close(); });
        press(*w, "Ctrl+S");
        QApplication::processEvents();
        const int answer = static_cast<int>(c.answer);
        EXPECT_EQ(dialogs.asked, QStringList{"unsaved"}) << answer;
        EXPECT_EQ(!w->isVisible(), c.closes) << answer;
        EXPECT_EQ(fileText(out) != "old\n", c.written) << answer;
    }
}

// Each kind of message box by its icon: information only for information.
TEST_F(MainWindowTest, MessageBoxesTellErrorsByTheirIcon) {
    using Tone = Dialogs::Tone;
    auto w = open();
    struct Case {
        const char* name;
        std::function<void()> act;
        Tone tone;
    };
    const std::vector<Case> cases = {
        {"keys", [&] { press(*w, "F1"); }, Tone::Information},
        {"about", [&] { w->findChild<QAction*>("about")->trigger(); }, Tone::Information},
        {"open fails",
         [&] {
             dialogs.files = {QString::fromStdString((dir.path() / "missing.csv").string())};
             press(*w, "Ctrl+O");
         },
         Tone::Critical},
        {"import fails",
         [&] {
             dialogs.files = {QString::fromStdString((dir.path() / "no-folder" / "o.csv").string())};
             press(*w, "Ctrl+Shift+S");
         },
         Tone::Critical},
        {"start-up piece left out", [&] { w->showStartError("a list cannot be used"); }, Tone::Warning},
    };
    for (const Case& c : cases) {
        dialogs.asked.clear();
        dialogs.lastTone = Tone::Information == c.tone ? Tone::Critical : Tone::Information;
        c.act();
        EXPECT_EQ(dialogs.asked.filter("message ").size(), 1) << c.name << ": " << dialogs.asked.join(", ").toStdString();
        EXPECT_EQ(dialogs.lastTone, c.tone) << c.name;
    }
}

// Qt's boxes as a person sees them: each tone's icon, and the output
// question's buttons (Append only for a database).
TEST_F(MainWindowTest, QtDialogsShowTheirIconsAndButtons) {
    QtDialogs qt(false);
    QWidget parent;
    parent.show();
    // Runs once the box is up: looks at it, keeps its picture, presses `button`.
    const auto whenShown = [](std::function<void(QMessageBox&)> look, const char* shot, QString button) {
        QTimer::singleShot(50, [=] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            look(*box);
            saveScreenshot(*box, shot);
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove('&') == button) b->click();
        });
    };
    using Tone = Dialogs::Tone;
    const std::pair<Tone, QMessageBox::Icon> tones[] = {{Tone::Information, QMessageBox::Information},
                                                        {Tone::Warning, QMessageBox::Warning},
                                                        {Tone::Critical, QMessageBox::Critical}};
    for (const auto& [tone, icon] : tones) {
        whenShown([icon = icon](QMessageBox& box) { EXPECT_EQ(box.icon(), icon); },
                  tone == Tone::Critical ? "critical" : tone == Tone::Warning ? "warning" : "information", "OK");
        qt.message(&parent, tone, "Import", "out.csv: folder /nowhere does not exist");
    }
    QStringList buttons;
    whenShown(
        [&](QMessageBox& box) {
            for (QAbstractButton* b : box.buttons()) buttons << b->text().remove('&');
        },
        "output-question", "Append");
    EXPECT_EQ(qt.askExisting(&parent, "out.sqlite is there already: a database of 8192 bytes.", true),
              Dialogs::Existing::Append);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Append", "Cancel", "Replace"}));
    whenShown([](QMessageBox& box) { EXPECT_EQ(box.buttons().size(), 2); }, "output-question-csv", "Cancel");
    EXPECT_EQ(qt.askExisting(&parent, "out.csv is there already: a file of 12 bytes.", false), Dialogs::Existing::Cancel);
}

// Picks `item` (0 is "(no employee)") in a line's employee list with the mouse and the keys.
void pickEmployee(MainWindow& w, int32_t line, int item) {
    marlwick::qt::TabulonWidget& grid = w.grid();
    const PixelRect cell = grid.control().CellRect(line, 0);
    ASSERT_FALSE(cell.empty());
    const int y = cell.top + cell.height / 2;
    int x = cell.left - 1;
    while (x > 0 && grid.hitTest(QPointF(x, y)).part != TabulonPart::EmployeeCell) --x;
    ASSERT_GT(x, 0) << "no employee cell left of the first column";
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(x - 4, y));
    QTest::keyClick(&grid, Qt::Key_Home);
    for (int i = 0; i < item; ++i) QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Return);
    QApplication::processEvents();
}

// A match run over lines a person matched by hand asks first: Keep leaves
// them and matches the others, Replace matches them all again, Cancel runs
// nothing. With no line matched by hand it asks nothing.
TEST_F(MainWindowTest, AMatchRunOverHandMatchesAsksFirst) {
    using HandMatches = Dialogs::HandMatches;
    struct Case {
        const char* name;
        bool pick;                         // a line matched by hand first
        std::deque<HandMatches> answers;
        const char* keys;                  // the way the run is asked for
        bool asked;
        const char* line1;                 // the first data line's employee after the run
        const char* line2;                 // the second's
    };
    const Case cases[] = {
        {"keep", true, {HandMatches::Keep}, "Ctrl+1", true, "Tom Brown", "Tom Brown"},
        {"replace", true, {HandMatches::Replace}, "Ctrl+1", true, "Mary Smith", "Tom Brown"},
        {"cancel", true, {HandMatches::Cancel}, "Ctrl+1", true, "Tom Brown", ""},
        {"none by hand", false, {}, "Ctrl+1", false, "Mary Smith", "Tom Brown"},
        {"menu, keep", true, {HandMatches::Keep}, nullptr, true, "Tom Brown", "Tom Brown"},
    };
    for (const Case& c : cases) {
        auto w = open();
        Tabulon& grid = w->session().grid();
        const auto name = [&](int32_t line) { return std::string(grid.employeeForLine(line)[EmpName]); };
        if (c.pick) {
            pickEmployee(*w, 1, 2);  // Tom Brown on Mary Smith's line
            ASSERT_EQ(name(1), "Tom Brown") << c.name;
            ASSERT_EQ(grid.handMatchCount(), 1) << c.name;
        }
        dialogs.asked.clear();
        dialogs.handMatches = c.answers;
        if (c.keys) press(*w, c.keys);
        else w->findChild<QAction*>("matchWorks")->trigger();
        EXPECT_EQ(dialogs.asked, c.asked ? QStringList{"hand matches"} : QStringList{}) << c.name;
        if (c.asked) {
            EXPECT_TRUE(dialogs.handMatchText.startsWith("1 line was matched by hand"))
                << c.name << ": " << dialogs.handMatchText.toStdString();
        }
        EXPECT_EQ(name(1), c.line1) << c.name;
        EXPECT_EQ(name(2), c.line2) << c.name;
        EXPECT_EQ(grid.matchedByHand(1), std::string(c.name) != "replace" && c.pick) << c.name;
    }
    // The question itself: Keep is the default, and Escape cancels.
    QWidget parent;
    QtDialogs qt(false);
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QStringList buttons;
        for (QAbstractButton* b : box->buttons()) buttons << b->text().remove('&');
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{"Cancel", "Keep them", "Replace them"}));
        EXPECT_EQ(box->defaultButton()->text().remove('&'), "Keep them");
        saveScreenshot(*box, "hand-match-question");
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(qt.askHandMatches(&parent, "3 lines were matched by hand.\n\nKeep them as they are, or match them again?"),
              Dialogs::HandMatches::Cancel);
}

// Two columns mapped to one field show in the status bar, and go when one is
// mapped elsewhere.
TEST_F(MainWindowTest, ColumnsMappedToOneFieldShowInTheStatusBar) {
    auto w = open();
    Tabulon& grid = w->session().grid();
    const std::string counts = w->countsStatus().toStdString();
    const auto mapTo = [&](int32_t column, const char* field) {
        grid.SetFieldMappingForCol(column, field);
        QApplication::processEvents();
        QApplication::processEvents();
    };
    mapTo(4, "Gross");
    EXPECT_EQ(w->countsStatus().toStdString(), counts + "; 2 columns mapped to Gross");
    mapTo(6, "Works No");
    mapTo(3, "Gross");
    EXPECT_EQ(w->countsStatus().toStdString(), counts + "; 2 columns mapped to Works No; 3 columns mapped to Gross");
    mapTo(6, "Site");
    mapTo(3, "Hours");
    mapTo(4, "Rate");
    EXPECT_EQ(w->countsStatus().toStdString(), counts);
}

// The file dialogs offer what each kind of file is named.
TEST_F(MainWindowTest, FileDialogsFilterEachKindOfFile) {
    auto w = open();
    w->findChild<QAction*>("openEmployees")->trigger();
    w->findChild<QAction*>("openFields")->trigger();
    w->findChild<QAction*>("openMappings")->trigger();
    press(*w, "Ctrl+O");
    ASSERT_EQ(dialogs.openFilters.size(), 4);
    EXPECT_TRUE(dialogs.openFilters[0].startsWith("Lists (*.csv *.tsv *.txt)")) << dialogs.openFilters[0].toStdString();
    EXPECT_TRUE(dialogs.openFilters[1].startsWith("Lists (*.csv *.tsv *.txt)")) << dialogs.openFilters[1].toStdString();
    EXPECT_TRUE(dialogs.openFilters[2].startsWith("Saved mappings (*.mappings)")) << dialogs.openFilters[2].toStdString();
    EXPECT_TRUE(dialogs.openFilters[3].contains("*.csv")) << dialogs.openFilters[3].toStdString();
}

// The status bar's pieces side by side, none over another, and the status
// line whole or cut with "…" (whole in its tooltip), before and after a
// cancelled import.
TEST_F(MainWindowTest, TheStatusLineShowsWholeOrElidedAndNothingOverlaps) {
    useLongImport();
    options.outFile = (dir.path() / "out.csv").string();
    auto w = open();
    const auto* message = w->findChild<ElidedLabel*>("message");
    ASSERT_NE(message, nullptr);
    const auto checkBar = [&](const char* when, int letters) {
        QApplication::processEvents();
        QList<QRect> shown;
        for (QWidget* piece : w->statusBar()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (piece->isVisible() && !piece->geometry().isEmpty()) {
                for (const QRect& other : shown)
                    EXPECT_FALSE(other.intersects(piece->geometry()))
                        << when << ": " << piece->objectName().toStdString() << " over another";
                shown << piece->geometry();
            }
        const QString whole = w->messageStatus();
        EXPECT_EQ(message->toolTip(), whole) << when;
        const QString drawn = message->shownText();
        EXPECT_TRUE(drawn == whole || (drawn.endsWith(QChar(0x2026)) && whole.startsWith(drawn.chopped(1))))
            << when << ": " << drawn.toStdString();
        // More than a dozen letters of it at this width.
        EXPECT_GT(drawn.size(), letters) << when << ": " << drawn.toStdString();
    };
    press(*w, "Ctrl+1");  // no employees: a long line saying so
    checkBar("after a status", 30);
    saveScreenshot(*w->statusBar(), "status-bar");
    QTimer::singleShot(0, w.get(), [&] { w->findChild<QPushButton*>("cancel")->click(); });
    press(*w, "Ctrl+S");
    ASSERT_TRUE(w->messageStatus().startsWith("import cancelled after")) << w->messageStatus().toStdString();
    checkBar("after a cancelled import", 30);
    saveScreenshot(*w->statusBar(), "status-bar-cancelled");
    // A narrow window cuts it; the tooltip still has it whole.
    w->resize(640, w->height());
    checkBar("narrow", 12);
    EXPECT_TRUE(message->shownText().endsWith(QChar(0x2026))) << message->shownText().toStdString();
    saveScreenshot(*w->statusBar(), "status-bar-narrow");
}

// Opening another file asks first too; the lists through their dialogs.
TEST_F(MainWindowTest, OpenThroughTheDialogs) {
    auto w = open();
    const std::string other = dir.write("other.tsv", "Works No\tHours\r\nW7\t1\r\nW9\t2\r\n");
    press(*w, "Ctrl+Shift+A");
    dialogs.files = {QString::fromStdString(other)};
    dialogs.answers = {Dialogs::Unsaved::Cancel};
    press(*w, "Ctrl+O");
    EXPECT_TRUE(w->windowTitle().startsWith("Marlwick - timesheet.csv"));
    dialogs.files = {QString::fromStdString(other)};
    dialogs.answers = {Dialogs::Unsaved::Discard};
    press(*w, "Ctrl+O");
    EXPECT_TRUE(w->windowTitle().startsWith("Marlwick - other.tsv")) << w->windowTitle().toStdString();
    EXPECT_TRUE(w->documentStatus().startsWith("other.tsv: 3 lines, 2 columns"));
    EXPECT_EQ(w->countsStatus(), "2 checked, 0 matched, 2 checked with no employee");

    // Employees, then a match by works number, then saved mappings that
    // take the key column away.
    const std::string employees = dir.write("emp.txt", "G1\tMary Smith\tW7\t1\n");
    dialogs.files = {QString::fromStdString(employees)};
    w->findChild<QAction*>("openEmployees")->trigger();
    press(*w, "Ctrl+1");
    EXPECT_EQ(w->countsStatus(), "2 checked, 1 matched, 1 checked with no employee");
    const std::string mappings = dir.write("m.mappings", "(Ignore)\tHours\n");
    dialogs.files = {QString::fromStdString(mappings)};
    w->findChild<QAction*>("openMappings")->trigger();
    EXPECT_EQ(w->session().grid().GetAllFieldMappings(), "(Ignore)\tHours");
    // A field list that cannot be used is an error in a box, the grid as it was.
    const std::string bad = dir.write("bad.txt", "A,B\n");
    dialogs.files = {QString::fromStdString(bad)};
    w->findChild<QAction*>("openFields")->trigger();
    EXPECT_TRUE(dialogs.asked.contains("message Open field list"));
    EXPECT_EQ(w->session().grid().GetAllFieldMappings(), "(Ignore)\tHours");
}

// A screen reader's toggle reaches the grid through the control, past the
// window's input: the counts and the title's mark follow it all the same,
// and toggling back is no work changed.
TEST_F(MainWindowTest, TheCountsFollowAnAccessibleToggle) {
    auto w = open();
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&w->grid());
    ASSERT_NE(table, nullptr);
    // The first line's row header: after the column headers.
    QAccessibleInterface* header = table->child(table->tableInterface()->columnCount());
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->role(), QAccessible::CheckBox);
    QAccessibleActionInterface* check = header->actionInterface();
    ASSERT_NE(check, nullptr);
    check->doAction(QAccessibleActionInterface::toggleAction());
    QApplication::processEvents();
    EXPECT_EQ(w->countsStatus(), "12 checked, 0 matched, 12 checked with no employee");
    EXPECT_TRUE(w->workChanged());
    EXPECT_TRUE(w->isWindowModified());
    check->doAction(QAccessibleActionInterface::toggleAction());
    QApplication::processEvents();
    EXPECT_EQ(w->countsStatus(), "13 checked, 0 matched, 13 checked with no employee");
    EXPECT_FALSE(w->workChanged());
    EXPECT_FALSE(w->isWindowModified());
}

TEST_F(MainWindowTest, DroppedFileOpens) {
    auto w = open();
    const std::string other = dir.write("dropped.csv", "a,b\r\n1,2\r\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(other))});
    const QPoint at = w->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &drop);
    QApplication::processEvents();
    EXPECT_TRUE(w->windowTitle().startsWith("Marlwick - dropped.csv")) << w->windowTitle().toStdString();
}

// What a run keeps, read back by the next: the recent files, the lists
// (used when the command line names none), the folders and the geometry.
TEST_F(MainWindowTest, SettingsKeptForTheNextRun) {
    {
        auto w = open();
        w->move(40, 30);
        dialogs.files = {QString::fromStdString(kExamples + "employees.txt")};
        w->findChild<QAction*>("openEmployees")->trigger();
    }
    settings.sync();
    AppSettings again(QString::fromStdString((dir.path() / "settings.conf").string()));
    EXPECT_EQ(again.recentFiles(), QStringList{QFileInfo(QString::fromStdString(options.file)).absoluteFilePath()});
    EXPECT_EQ(again.fieldList(), QFileInfo(QString::fromStdString(options.fieldsFile)).absoluteFilePath());
    EXPECT_EQ(again.employeeList(), QFileInfo(QString::fromStdString(kExamples + "employees.txt")).absoluteFilePath());
    EXPECT_EQ(again.folder("lists"), QFileInfo(QString::fromStdString(kExamples)).absolutePath());
    EXPECT_TRUE(again.normalGeometry().isValid());

    options.fieldsFile.clear();
    options.employeesFile.clear();
    options.match = eWorksNo;
    auto w = open();
    EXPECT_EQ(w->countsStatus(), "13 checked, 10 matched, 3 checked with no employee");
}

// However the window closes (maximised, full screen, zoomed) the next run
// opens at its normal place and size, maximised again when it closed so.
TEST_F(MainWindowTest, TheNormalGeometryIsKeptHoweverTheWindowCloses) {
    options.sizeGiven = false;
    const QRect normal(60, 50, 720, 480);
    struct Case {
        const char* name;
        void (QWidget::*show)();
        int zoom, nextZoom;
        bool maximizedAgain;
    };
    const Case cases[] = {
        {"normal", &QWidget::showNormal, 1, 1, false},
        {"maximised", &QWidget::showMaximized, 1, 1, true},
        {"full screen", &QWidget::showFullScreen, 1, 1, false},
        {"zoomed", &QWidget::showMaximized, 2, 1, true},
    };
    for (const Case& c : cases) {
        options.zoom = c.zoom;
        {
            auto w = open();
            w->showNormal();
            w->setGeometry(normal);
            QApplication::processEvents();
            (w.get()->*c.show)();
            QApplication::processEvents();
        }
        options.zoom = c.nextZoom;
        auto w = open();
        EXPECT_EQ(w->isMaximized(), c.maximizedAgain) << c.name;
        EXPECT_FALSE(w->isFullScreen()) << c.name;
        w->showNormal();
        QApplication::processEvents();
        const int scale = c.zoom / c.nextZoom;
        EXPECT_EQ(w->geometry(), QRect(normal.topLeft() * scale, normal.size() * scale)) << c.name;
    }
}

// Form storage reaches the widget's control as it was stored; what it
// leaves out (the font) stays the widget's own.
TEST_F(MainWindowTest, StoredPropertiesReachTheGrid) {
    // Until the windows are laid out the grid is smaller than its scroll
    // bars are thick, so the bars cannot take their lengths.
    const test::ExpectFaults tooSmall{"negative"};
    MainWindow w(options, dialogs, settings, "BackColor = 0x00336699\nBorderStyle = 1\n");
    EXPECT_EQ(w.grid().control().BackColor(), 0x00336699u);
    EXPECT_EQ(w.grid().control().BorderStyle(), 1);
    // The window turns the column drags, the keyboard, the employee list's
    // details and the fitted line numbers on, and they are stored with the rest.
    EXPECT_EQ(w.grid().host().storedProperties(),
              "BackColor = 0x00336699\nBorderStyle = 1\nAllowColumnResize = 1\nKeyboardNavigation = 1\n"
              "EmployeeListDetails = 1\nFitLineNumbers = 1\n");
    // A stored font is kept even when it is the headless host's own.
    MainWindow fonted(options, dialogs, settings, "Font {\n  Name = \"DejaVu Sans\"\n  Size = 8\n}\n");
    fonted.show();
    QApplication::processEvents();
    EXPECT_EQ(fonted.grid().control().Font().Name(), "DejaVu Sans");
    EXPECT_EQ(fonted.grid().control().Font().Size(), 8.0);
}

// A recent file or a remembered list that is no regular file is refused at
// once, with the window open and responding: never waited on (a FIFO) or read
// for ever (a device).
TEST_F(MainWindowTest, ARecentFileOrListThatIsNoFileIsRefusedAtOnce) {
    const std::string fifo = test::makeFifo(dir.path(), "fifo");
    test::FifoRescue rescue(fifo, std::chrono::seconds(10));
    {
        settings.setFieldList(QString::fromStdString(fifo));
        options.fieldsFile.clear();
        MainWindow w(options, dialogs, settings, "");
        w.show();
        EXPECT_FALSE(w.start());
        EXPECT_TRUE(dialogs.lastMessage.contains(QString::fromStdString(fifo + ": not a regular file")))
            << dialogs.lastMessage.toStdString();
        EXPECT_TRUE(w.documentStatus().startsWith("timesheet.csv: 14 lines"));
    }
    options.fieldsFile = kExamples + "fields.txt";
    for (const std::string& file : {fifo, std::string("/dev/zero")}) {
        settings.addRecentFile(QString::fromStdString(file));
        auto w = open();
        const QList<QAction*> recent = w->findChild<QMenu*>("recent")->actions();
        const auto picked = std::find_if(recent.begin(), recent.end(),
                                         [&](QAction* a) { return a->text().toStdString() == file; });
        ASSERT_NE(picked, recent.end()) << file;
        dialogs.asked.clear();
        (*picked)->trigger();
        EXPECT_TRUE(dialogs.asked.contains("message Open")) << file;
        EXPECT_TRUE(dialogs.lastMessage.startsWith(QString::fromStdString(file + ": not a regular file")))
            << dialogs.lastMessage.toStdString();
        EXPECT_TRUE(w->windowTitle().startsWith("Marlwick - timesheet.csv")) << file;
    }
    rescue.release();
    EXPECT_FALSE(rescue.rescued()) << "the FIFO was waited on";
}

// A settings file that holds a list of recent files grown far beyond the
// few kept (by another program, or by hand) is cut to them as it is opened,
// so a window opens on it as fast as on any other.
TEST(AppSettingsTest, AnOverlongRecentListIsCutToTheFewKeptWhenOpened) {
    test::TempDir dir;
    const QString path = QString::fromStdString((dir.path() / "s.conf").string());
    // Names holding commas, quotes and spaces, which QSettings quotes or escapes.
    QStringList files;
    for (int i = 0; i < 1000; ++i) files << QString(i % 3 ? "/r/%1.csv" : "/r/a, \"b\" %1.csv").arg(i);
    {
        QSettings written(path, QSettings::IniFormat);
        written.setValue("folders/open", "/r");
        written.setValue("files/recent", files);
        written.setValue("lists/fields", "/r/f.txt");
    }
    const QStringList kept = files.mid(0, AppSettings::kRecentFiles);
    {
        AppSettings settings(path);
        EXPECT_EQ(settings.recentFiles(), kept);
        EXPECT_EQ(settings.folder("open"), "/r");
        EXPECT_EQ(settings.fieldList(), "/r/f.txt");
    }
    EXPECT_LT(fileText(path.toStdString()).size(), 400u) << "the file itself is cut";
    QSettings again(path, QSettings::IniFormat);
    EXPECT_EQ(again.value("files/recent").toStringList(), kept);
    EXPECT_EQ(again.value("lists/fields").toString(), "/r/f.txt");
}

// Four times the recent files in the settings, at most about four times the
// time for the window to start (the old reading grew with their square): what
// it reads of them is cut to the few it keeps. Timed in the thread's own
// processor time, the best of a few starts, so a loaded machine does not
// decide.
TEST_F(MainWindowTest, StartingGrowsNoFasterThanTheRecentFiles) {
    const QString path = QString::fromStdString((dir.path() / "grown.conf").string());
    const auto prepare = [&](std::size_t files) -> std::function<void()> {
        // The INI text QSettings writes for the list, made directly: QSettings'
        // own writer grows its buffer a piece at a time, which under the
        // sanitizer took the best part of a minute.
        std::string text = "[files]\nrecent=";
        for (std::size_t i = 0; i < files; ++i) text += (i ? ", " : "") + ("/r/file" + std::to_string(i) + ".csv");
        text += "\n";
        return [&, text] {
            // Written again each time: opening the settings cuts the list in the file.
            std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc) << text;
            AppSettings grown(path);
            MainWindow w(options, dialogs, grown, "");
            EXPECT_TRUE(w.start()) << dialogs.lastMessage.toStdString();
            EXPECT_EQ(grown.recentFiles().size(), AppSettings::kRecentFiles);
            // The file the window opened comes first, then the list as it was kept.
            EXPECT_EQ(grown.recentFiles().value(1).toStdString(), "/r/file0.csv");
            EXPECT_LE(w.findChild<QMenu*>("recent")->actions().size(), AppSettings::kRecentFiles);
        };
    };
    EXPECT_LT(test::growthOnFourTimesTheInput(prepare, 20000), 8.0) << "20,000 against 80,000 recent files";
}

// Whatever fails at start is shown in a box and left out, and the window
// opens. A list kept from the last run is named as that, with its file (not
// as an option the person never gave), and forgotten; one the command line
// named is named by its option, and not kept.
TEST_F(MainWindowTest, TheWindowStartsWhateverFails) {
    const std::string folder = (dir.path() / "a-folder.txt").string();
    std::filesystem::create_directory(folder);
    const std::string commas = dir.write("commas.txt", "Gross, Net\n");
    const std::string noTabs = dir.write("no-tabs.txt", "G1,Mary Smith,W7,1\n");
    const std::string goodFields = options.fieldsFile;
    const std::string goodEmployees = options.employeesFile;
    const std::string sheet = options.file;
    const QString abs = QFileInfo(QString::fromStdString(folder)).absoluteFilePath();
    struct Case {
        const char* name;
        std::string fieldsOption, employeesOption, file;  // the command line's ("" for none)
        QString rememberedFields, rememberedEmployees;    // the settings'
        std::string message;                              // the box's text begins so
        QString fieldsAfter, employeesAfter;              // the settings after
        bool loaded;
    };
    const QString commasAbs = QFileInfo(QString::fromStdString(commas)).absoluteFilePath();
    const QString goodFieldsAbs = QFileInfo(QString::fromStdString(goodFields)).absoluteFilePath();
    const QString goodEmployeesAbs = QFileInfo(QString::fromStdString(goodEmployees)).absoluteFilePath();
    const Case cases[] = {
        {"remembered employees are a folder", goodFields, "", sheet, "", abs,
         "the employee list kept from the last run cannot be used, and is forgotten: " + abs.toStdString() + ": ",
         goodFieldsAbs, "", true},
        {"remembered fields hold a comma", "", goodEmployees, sheet, commasAbs, "",
         "the field list kept from the last run cannot be used, and is forgotten: " + commasAbs.toStdString() +
             ": line 1: a field name cannot hold a comma",
         "", goodEmployeesAbs, true},
        {"--employees without tabs", goodFields, noTabs, sheet, "", goodEmployeesAbs,
         "--employees " + noTabs + ": line 1 holds no tab", goodFieldsAbs, goodEmployeesAbs, true},
        {"the file is missing", goodFields, goodEmployees, (dir.path() / "missing.csv").string(), "", "",
         (dir.path() / "missing.csv").string() + ": No such file or directory", goodFieldsAbs, goodEmployeesAbs,
         false},
    };
    for (const Case& c : cases) {
        AppSettings fresh(QString::fromStdString((dir.path() / (std::string(c.name) + ".conf")).string()));
        if (!c.rememberedFields.isEmpty()) fresh.setFieldList(c.rememberedFields);
        if (!c.rememberedEmployees.isEmpty()) fresh.setEmployeeList(c.rememberedEmployees);
        options.fieldsFile = c.fieldsOption;
        options.employeesFile = c.employeesOption;
        options.file = c.file;
        dialogs.asked.clear();
        dialogs.lastMessage.clear();
        MainWindow w(options, dialogs, fresh, "");
        w.show();
        EXPECT_FALSE(w.start()) << c.name;
        EXPECT_EQ(dialogs.asked, QStringList{"message Start-up"}) << c.name;
        EXPECT_TRUE(dialogs.lastMessage.startsWith(QString::fromStdString(c.message)))
            << c.name << ": " << dialogs.lastMessage.toStdString();
        EXPECT_TRUE(w.isVisible()) << c.name;
        EXPECT_EQ(w.documentStatus().startsWith("timesheet.csv: 14 lines"), c.loaded) << c.name;
        EXPECT_EQ(fresh.fieldList(), c.fieldsAfter) << c.name;
        EXPECT_EQ(fresh.employeeList(), c.employeesAfter) << c.name;
        EXPECT_EQ(fresh.recentFiles().size(), c.loaded ? 1 : 0) << c.name;
    }
}

// A recent file that cannot be opened any more is said so, and taken off.
TEST_F(MainWindowTest, ARecentFileThatFailsIsTakenOff) {
    const QString gone = QString::fromStdString((dir.path() / "gone.csv").string());
    settings.addRecentFile(gone);
    auto w = open();
    QAction* item = nullptr;
    for (QAction* a : w->findChild<QMenu*>("recent")->actions())
        if (a->text() == gone) item = a;
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_TRUE(dialogs.asked.contains("message Open")) << dialogs.asked.join(", ").toStdString();
    EXPECT_EQ(dialogs.lastMessage.toStdString(),
              gone.toStdString() + ": No such file or directory; it is taken off the recent files");
    EXPECT_FALSE(settings.recentFiles().contains(gone));
    EXPECT_TRUE(w->windowTitle().startsWith("Marlwick - timesheet.csv"));
}

TEST(AppSettingsTest, RecentFilesMostRecentFirstWithoutRepeats) {
    test::TempDir dir;
    AppSettings s(QString::fromStdString((dir.path() / "s.conf").string()));
    for (const char* f : {"/a", "/b", "/a", "/c"}) s.addRecentFile(f);
    EXPECT_EQ(s.recentFiles(), (QStringList{"/c", "/a", "/b"}));
    for (int i = 0; i < AppSettings::kRecentFiles + 3; ++i) s.addRecentFile(QString("/f%1").arg(i));
    EXPECT_EQ(s.recentFiles().size(), AppSettings::kRecentFiles);
    EXPECT_EQ(s.recentFiles().front(), QString("/f%1").arg(AppSettings::kRecentFiles + 2));
}


// The fields dialog once it is open: `edit` acts on it, then OK is pressed.
void onFieldsDialog(std::function<void(FieldsDialog&)> edit) {
    QTimer::singleShot(0, [edit] {
        auto* d = qobject_cast<FieldsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        edit(*d);
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

void setRow(FieldsDialog& d, int row, importing::TargetKind kind, bool required) {
    qobject_cast<QComboBox*>(d.table()->cellWidget(row, 1))->setCurrentIndex(kind == importing::TargetKind::Amount ? 1 : 0);
    qobject_cast<QCheckBox*>(d.table()->cellWidget(row, 2))->setChecked(required);
}

void click(FieldsDialog& d, const char* button) { d.findChild<QPushButton*>(button)->click(); }

// Kinds, the required box, order, Add and Remove, written back to the file
// the list came from; the import then writes the amount as a number.
TEST_F(MainWindowTest, TheFieldsDialogWritesTheListWithItsKinds) {
    options.file = dir.write("pay.csv", "Works No,Gross,Site\r\nW7,\"€1,320.00\",Cork\r\n");
    options.fieldsFile = dir.write("fields.txt", "Works No\nSite\nGross\nOld\n");
    options.amounts.clear();
    options.employeesFile.clear();
    options.outFile = (dir.path() / "out.json").string();
    options.outFormat = OutputFormat::Json;
    options.ifExists = IfExists::Replace;
    auto w = open();
    onFieldsDialog([&](FieldsDialog& d) {
        ASSERT_EQ(d.table()->rowCount(), 4);
        setRow(d, 0, importing::TargetKind::Text, true);
        d.table()->setCurrentCell(2, 0);
        click(d, "moveFieldUp");  // Gross before Site
        setRow(d, 1, importing::TargetKind::Amount, false);
        d.table()->setCurrentCell(3, 0);
        click(d, "removeField");  // Old
        click(d, "addField");
        d.table()->item(d.table()->rowCount() - 1, 0)->setText("Notes");
        saveScreenshot(d, "fields-dialog");
    });
    w->findChild<QAction*>("editFields")->trigger();
    EXPECT_EQ(fileText(options.fieldsFile), "Works No\ttext\trequired\nGross\tamount\nSite\nNotes\n");
    EXPECT_EQ(importing::fieldNames(w->session().targetFields()),
              (std::vector<std::string>{"Works No", "Gross", "Site", "Notes"}));

    w->findChild<QAction*>("import")->trigger();
    const std::string json = fileText(options.outFile);
    EXPECT_NE(json.find("\"Gross\": 1320"), std::string::npos) << json;
    EXPECT_EQ(json.find("€"), std::string::npos) << json;
}

// A name the field-list file cannot hold (a comma separates the control's
// list, a tab the kind) keeps the dialog open with the reason under the table
// and writes nothing; once mended, OK writes the list.
TEST_F(MainWindowTest, TheFieldsDialogRefusesANameTheListCannotHold) {
    options.fieldsFile = dir.write("fields.txt", "Works No\nGross\n");
    auto w = open();
    for (const char* bad : {"Gross, net", "Gross\tnet"}) {
        bool stayedOpen = false;
        QString problem;
        onFieldsDialog([&, bad](FieldsDialog& d) {
            d.table()->item(1, 0)->setText(QString::fromUtf8(bad));
            d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            stayedOpen = d.isVisible();
            problem = d.findChild<QLabel*>("fieldsProblem")->text();
            d.table()->item(1, 0)->setText("Net");
        });
        w->findChild<QAction*>("editFields")->trigger();
        EXPECT_TRUE(stayedOpen) << bad;
        EXPECT_TRUE(problem.startsWith("Field 2: a field name cannot hold")) << problem.toStdString();
        EXPECT_EQ(fileText(options.fieldsFile), "Works No\nNet\n") << bad;
    }
}

// With no file behind the list the dialog asks where; a list that cannot be
// written is shown in a critical box and stays in use.
TEST_F(MainWindowTest, TheFieldsDialogAsksWhereAndShowsAFailedWrite) {
    options.fieldsFile.clear();
    auto w = open();
    const std::string chosen = (dir.path() / "chosen.txt").string();
    struct Case {
        std::string path;
        bool written;
    };
    for (const Case& c : {Case{(dir.path() / "no-folder" / "f.txt").string(), false}, Case{chosen, true}}) {
        SCOPED_TRACE(c.path);
        dialogs.asked.clear();
        dialogs.files = {QString::fromStdString(c.path)};
        onFieldsDialog([](FieldsDialog& d) {
            click(d, "addField");
            d.table()->item(d.table()->rowCount() - 1, 0)->setText("Hours");
            setRow(d, d.table()->rowCount() - 1, importing::TargetKind::Amount, false);
        });
        w->findChild<QAction*>("editFields")->trigger();
        EXPECT_TRUE(dialogs.asked.contains("save Save field list")) << dialogs.asked.join(", ").toStdString();
        EXPECT_EQ(QFileInfo::exists(QString::fromStdString(c.path)), c.written);
        EXPECT_EQ(dialogs.asked.contains("message Save field list"), !c.written);
        if (!c.written) {
            EXPECT_EQ(dialogs.lastTone, Dialogs::Tone::Critical);
        }
        EXPECT_FALSE(w->session().targetFields().empty());
    }
    EXPECT_EQ(fileText(chosen), "Hours\tamount\nHours\tamount\n");
    // Written once, the list is saved there again without asking.
    dialogs.asked.clear();
    onFieldsDialog([](FieldsDialog& d) {
        d.table()->setCurrentCell(0, 0);
        click(d, "removeField");
    });
    w->findChild<QAction*>("editFields")->trigger();
    EXPECT_FALSE(dialogs.asked.contains("save Save field list"));
    EXPECT_EQ(fileText(chosen), "Hours\tamount\n");
}

// A point on column `column`'s title, or (-1, -1).
QPoint titleOf(MainWindow& w, int column) {
    for (int y = 0; y < w.grid().height(); y += 2)
        for (int x = 0; x < w.grid().width(); x += 4) {
            const TabulonHit hit = w.grid().hitTest(QPointF(x, y));
            if (hit.part == TabulonPart::Title && hit.column == column) return {x, y};
        }
    return {-1, -1};
}

// A column title's "Treat as amount" turns its field's kind over and saves
// the list; an ignored column offers it disabled, and away from the titles
// there is no menu.
TEST_F(MainWindowTest, TreatAsAmountFromAColumnTitle) {
    options.file = dir.write("pay.csv", "Works No,Gross,Other\r\nW7,€690.00,x\r\n");
    options.fieldsFile = dir.write("fields.txt", "Works No\nGross\n");
    options.amounts.clear();
    options.employeesFile.clear();
    auto w = open();
    ASSERT_EQ(w->session().grid().GetFieldMappingForCol(Variant(1)), "Gross");
    const auto amountItem = [&](int column) -> QAction* {
        const QPoint at = titleOf(*w, column);
        EXPECT_NE(at, QPoint(-1, -1)) << column;
        std::unique_ptr<QMenu> menu = w->columnMenu(at);
        QAction* item = menu ? menu->findChild<QAction*>("treatAsAmount") : nullptr;
        EXPECT_NE(item, nullptr) << column;
        if (item) item->setParent(w.get());  // outlives its menu
        return item;
    };
    struct Step {
        bool checkedBefore;
        const char* file;
    };
    for (const Step& step : {Step{false, "Works No\nGross\tamount\n"}, Step{true, "Works No\nGross\n"}}) {
        QAction* item = amountItem(1);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_EQ(item->isChecked(), step.checkedBefore);
        item->trigger();
        EXPECT_EQ(fileText(options.fieldsFile), step.file);
    }
    QAction* ignored = amountItem(2);
    ASSERT_NE(ignored, nullptr);
    EXPECT_EQ(w->session().grid().GetFieldMappingForCol(Variant(2)), "(Ignore)");
    EXPECT_FALSE(ignored->isEnabled());
    EXPECT_EQ(w->columnMenu(QPoint(w->grid().width() / 2, w->grid().height() - 30)), nullptr);
}

}  // namespace
}  // namespace marlwick::host

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    marlwick::test::installFaultWatch();
    return RUN_ALL_TESTS();
}
