#include "host/window/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>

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

Dialogs::Unsaved QtDialogs::askUnsaved(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Marlwick"), fittedToScreen(parent, text),
                    QMessageBox::NoButton, parent);
    QPushButton* import = box.addButton(QStringLiteral("&Import"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(import);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == import) return Unsaved::Import;
    if (box.clickedButton() == discard) return Unsaved::Discard;
    return Unsaved::Cancel;
}

Dialogs::Existing QtDialogs::askExisting(QWidget* parent, const QString& text, bool appendable) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Marlwick"), fittedToScreen(parent, text),
                    QMessageBox::NoButton, parent);
    QPushButton* replace = box.addButton(QStringLiteral("&Replace"), QMessageBox::DestructiveRole);
    QPushButton* append = appendable ? box.addButton(QStringLiteral("&Append"), QMessageBox::AcceptRole) : nullptr;
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Nothing is lost by a slip of the Return key.
    box.setDefaultButton(append ? append : cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == replace) return Existing::Replace;
    if (append && box.clickedButton() == append) return Existing::Append;
    return Existing::Cancel;
}

Dialogs::HandMatches QtDialogs::askHandMatches(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Marlwick"), fittedToScreen(parent, text),
                    QMessageBox::NoButton, parent);
    QPushButton* keep = box.addButton(QStringLiteral("&Keep them"), QMessageBox::AcceptRole);
    QPushButton* replace = box.addButton(QStringLiteral("&Replace them"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // A person's picks are not lost by a slip of the Return key.
    box.setDefaultButton(keep);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == keep) return HandMatches::Keep;
    if (box.clickedButton() == replace) return HandMatches::Replace;
    return HandMatches::Cancel;
}

void QtDialogs::message(QWidget* parent, Tone tone, const QString& title, const QString& text) {
    const QMessageBox::Icon icon = tone == Tone::Critical  ? QMessageBox::Critical
                                   : tone == Tone::Warning ? QMessageBox::Warning
                                                           : QMessageBox::Information;
    QMessageBox box(icon, title, fittedToScreen(parent, text), QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace marlwick::host
