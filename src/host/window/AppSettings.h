#pragma once
// What the window keeps from one run to the next: the last folders, the
// recent files, the last field and employee lists and its geometry, in an
// INI file in the XDG configuration folder.
#include <QRect>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <optional>

namespace marlwick::host {

class AppSettings {
public:
    // How many recent files the File menu lists.
    static constexpr int kRecentFiles = 8;

    // $XDG_CONFIG_HOME/marlwick/marlwick-host.conf (~/.config when unset).
    static QString defaultPath();

    explicit AppSettings(const QString& path);

    // The folder the last file of a kind ("open", "lists", "output") came from.
    QString folder(const QString& kind) const;
    void setFolderOf(const QString& kind, const QString& file);

    // Most recent first, without repeats, at most kRecentFiles of them (a
    // settings file holding more is cut to them when it is opened).
    QStringList recentFiles() const;
    void addRecentFile(const QString& file);
    // A file that could not be opened any more is taken off the list.
    void forgetRecentFile(const QString& file);

    QString fieldList() const;
    void setFieldList(const QString& file);
    QString employeeList() const;
    void setEmployeeList(const QString& file);
    // A list that could not be used is not tried again at the next start.
    void forgetFieldList();
    void forgetEmployeeList();

    // The header-line choice last made for a file whose first line is
    // `firstLine`, if any (the last kHeaderLines choices are kept, by a hash
    // of the line: the settings hold no text of the files).
    static constexpr int kHeaderLines = 64;
    std::optional<bool> headerLineFor(const QString& firstLine) const;
    void rememberHeaderLine(const QString& firstLine, bool headerLine);

    // The window's normal place and size (not maximised, not full screen),
    // in device pixels; invalid when none was kept. And whether it closed
    // maximised.
    QRect normalGeometry() const;
    bool maximized() const;
    void setWindowPlace(const QRect& normalGeometry, bool maximized);

    // Written to the file now (otherwise at destruction).
    void sync() { m_settings.sync(); }

private:
    QSettings m_settings;
};

}  // namespace marlwick::host
