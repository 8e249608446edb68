#include "host/window/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "host/MessageText.h"

namespace marlwick::host {
namespace {

// Lines of at most this many characters, for reading; fewer on a screen
// narrower than that, with room for the box's frame, icon and margins.
constexpr int kMostColumns = 100;
constexpr int kFewestColumns = 20;
constexpr int kBoxMargin = 160;

QFileDialog::Options fileOptions(bool native) {
    return native ? QFileDialog::Options() : QFileDialog::DontUseNativeDialog;
}

}  // namespace

QString fittedToScreen(const QWidget* parent, const QString& text) {
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 640;
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    // The widest letter: a line of them still fits.
    const int letter = std::max(metrics.horizontalAdvance(QLatin1Char('W')), 1);
    const int columns = std::clamp((screenWidth - kBoxMargin) / letter, kFewestColumns, kMostColumns);
    return QString::fromStdString(wrapped(text.toStdString(), static_cast<std::size_t>(columns)));
}

QString QtDialogs::openFile(QWidget* parent, const QString& title, const QString& folder, const QString& filters) {
    return QFileDialog::getOpenFileName(parent, title, folder, filters, nullptr, fileOptions(m_nativeFiles));
}

QString QtDialogs::saveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filters,
                            QString& chosenFilter) {
    return QFileDialog::getSaveFileName(parent, title, folder, filters, &chosenFilter, fileOptions(m_nativeFiles));
}

namespace {

struct Choice {
    const char* label;
    QMessageBox::ButtonRole role;
};

// A question with its choices and Cancel (Escape): the index of the choice
// taken, or -1 for Cancel. `preferred` is the choice Return takes (-1:
// Cancel), the one by which a slip of the key loses nothing.
int ask(QWidget* parent, const QString& text, std::initializer_list<Choice> choices, int preferred) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Marlwick"), fittedToScreen(parent, text),
                    QMessageBox::NoButton, parent);
    std::vector<QPushButton*> buttons;
    for (const Choice& c : choices) buttons.push_back(box.addButton(QString::fromUtf8(c.label), c.role));
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(preferred < 0 ? cancel : buttons[static_cast<std::size_t>(preferred)]);
    box.setEscapeButton(cancel);
    box.exec();
    const auto taken = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return taken == buttons.end() ? -1 : static_cast<int>(taken - buttons.begin());
}

}  // namespace

Dialogs::Unsaved QtDialogs::askUnsaved(QWidget* parent, const QString& text) {
    switch (ask(parent, text, {{"&Import", QMessageBox::AcceptRole}, {"&Discard", QMessageBox::DestructiveRole}}, 0)) {
    case 0: return Unsaved::Import;
    case 1: return Unsaved::Discard;
    default: return Unsaved::Cancel;
    }
}

Dialogs::Existing QtDialogs::askExisting(QWidget* parent, const QString& text, bool appendable) {
    if (!appendable) return ask(parent, text, {{"&Replace", QMessageBox::DestructiveRole}}, -1) == 0 ? Existing::Replace : Existing::Cancel;
    switch (ask(parent, text, {{"&Replace", QMessageBox::DestructiveRole}, {"&Append", QMessageBox::AcceptRole}}, 1)) {
    case 0: return Existing::Replace;
    case 1: return Existing::Append;
    default: return Existing::Cancel;
    }
}

Dialogs::HandMatches QtDialogs::askHandMatches(QWidget* parent, const QString& text) {
    // A person's picks are not lost by a slip of the Return key.
    switch (ask(parent, text, {{"&Keep them", QMessageBox::AcceptRole}, {"&Replace them", QMessageBox::DestructiveRole}}, 0)) {
    case 0: return HandMatches::Keep;
    case 1: return HandMatches::Replace;
    default: return HandMatches::Cancel;
    }
}

void QtDialogs::message(QWidget* parent, Tone tone, const QString& title, const QString& text) {
    const QMessageBox::Icon icon = tone == Tone::Critical  ? QMessageBox::Critical
                                   : tone == Tone::Warning ? QMessageBox::Warning
                                                           : QMessageBox::Information;
    QMessageBox box(icon, title, fittedToScreen(parent, text), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace marlwick::host
