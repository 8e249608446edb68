#include "host/window/AppSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "marlwick/OutputFile.h"
#include "marlwick/FileReader.h"

namespace marlwick::host {
namespace {

// The INI text with its recent files ("recent=" in the [files] group) cut
// after the first `most`; nothing when there are no more than that. QSettings
// writes a list's items separated by commas, an item holding a comma in
// double quotes and a quote or backslash escaped by a backslash.
std::optional<std::string> cappedRecentFiles(std::string_view ini, int most) {
    constexpr std::string_view kKey = "recent=";
    bool inFiles = false;
    for (std::size_t start = 0; start < ini.size();) {
        const std::size_t end = std::min(ini.find('\n', start), ini.size());
        const std::string_view line = ini.substr(start, end - start);
        if (!line.empty() && line.front() == '[') {
            inFiles = line.substr(0, line.find(']') + 1) == "[files]";
        } else if (inFiles && line.substr(0, kKey.size()) == kKey) {
            int items = 1;
            bool quoted = false;
            for (std::size_t i = kKey.size(); i < line.size(); ++i) {
                if (line[i] == '\\') ++i;
                else if (line[i] == '"') quoted = !quoted;
                else if (line[i] == ',' && !quoted && items++ == most)
                    return std::string(ini.substr(0, start + i)) + std::string(ini.substr(end));
            }
            return std::nullopt;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// A settings file holding more recent files than are kept is cut to them
// before QSettings reads it, so that a list grown to millions (by another
// program, or by hand) costs no more than the few kept: QSettings parses a
// whole file, and writes it whole again.
QString withRecentFilesCapped(const QString& path) {
    const std::string file = path.toStdString();
    std::string error;
    if (const std::optional<std::string> text = readWholeFile(file, error))
        if (const std::optional<std::string> capped = cappedRecentFiles(*text, AppSettings::kRecentFiles))
            writeFileAtomically(file, *capped, error);  // if it cannot be, QSettings reads the list whole
    return path;
}

// The key a first line's choice is kept under.
QString lineKey(const QString& firstLine) {
    return QString::fromLatin1(QCryptographicHash::hash(firstLine.toUtf8(), QCryptographicHash::Sha256).toHex());
}

}  // namespace

std::optional<bool> AppSettings::headerLineFor(const QString& firstLine) const {
    const QString key = lineKey(firstLine) + QLatin1Char('=');
    for (const QString& entry : m_settings.value(QStringLiteral("headerLines/choices")).toStringList())
        if (entry.startsWith(key)) return entry.endsWith(QLatin1Char('1'));
    return std::nullopt;
}

void AppSettings::rememberHeaderLine(const QString& firstLine, bool headerLine) {
    // Entries "KEY=1" or "KEY=0", most recent first.
    const QString key = lineKey(firstLine) + QLatin1Char('=');
    QStringList entries = m_settings.value(QStringLiteral("headerLines/choices")).toStringList();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const QString& e) { return e.startsWith(key); }),
                  entries.end());
    entries.prepend(key + (headerLine ? QLatin1Char('1') : QLatin1Char('0')));
    while (entries.size() > kHeaderLines) entries.removeLast();
    m_settings.setValue(QStringLiteral("headerLines/choices"), entries);
}

QString AppSettings::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/marlwick/marlwick-host.conf");
}

AppSettings::AppSettings(const QString& path) : m_settings(withRecentFilesCapped(path), QSettings::IniFormat) {}

QString AppSettings::folder(const QString& kind) const {
    return m_settings.value(QStringLiteral("folders/") + kind).toString();
}

void AppSettings::setFolderOf(const QString& kind, const QString& file) {
    m_settings.setValue(QStringLiteral("folders/") + kind, QFileInfo(file).absolutePath());
}

QStringList AppSettings::recentFiles() const {
    return m_settings.value(QStringLiteral("files/recent")).toStringList().mid(0, kRecentFiles);
}

void AppSettings::addRecentFile(const QString& file) {
    const QString path = QFileInfo(file).absoluteFilePath();
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kRecentFiles) files.removeLast();
    m_settings.setValue(QStringLiteral("files/recent"), files);
}

void AppSettings::forgetRecentFile(const QString& file) {
    QStringList files = recentFiles();
    files.removeAll(QFileInfo(file).absoluteFilePath());
    m_settings.setValue(QStringLiteral("files/recent"), files);
}

QString AppSettings::fieldList() const { return m_settings.value(QStringLiteral("lists/fields")).toString(); }

void AppSettings::setFieldList(const QString& file) {
    m_settings.setValue(QStringLiteral("lists/fields"), QFileInfo(file).absoluteFilePath());
}

QString AppSettings::employeeList() const { return m_settings.value(QStringLiteral("lists/employees")).toString(); }

void AppSettings::setEmployeeList(const QString& file) {
    m_settings.setValue(QStringLiteral("lists/employees"), QFileInfo(file).absoluteFilePath());
}

void AppSettings::forgetFieldList() { m_settings.remove(QStringLiteral("lists/fields")); }

void AppSettings::forgetEmployeeList() { m_settings.remove(QStringLiteral("lists/employees")); }

QRect AppSettings::normalGeometry() const { return m_settings.value(QStringLiteral("window/normal")).toRect(); }

bool AppSettings::maximized() const { return m_settings.value(QStringLiteral("window/maximized")).toBool(); }

void AppSettings::setWindowPlace(const QRect& normalGeometry, bool maximized) {
    m_settings.setValue(QStringLiteral("window/normal"), normalGeometry);
    m_settings.setValue(QStringLiteral("window/maximized"), maximized);
}

}  // namespace marlwick::host
