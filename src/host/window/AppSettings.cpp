#include "host/window/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace marlwick::host {

QString AppSettings::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/marlwick/marlwick-host.conf");
}

AppSettings::AppSettings(const QString& path) : m_settings(path, QSettings::IniFormat) {}

QString AppSettings::folder(const QString& kind) const {
    return m_settings.value(QStringLiteral("folders/") + kind).toString();
}

void AppSettings::setFolderOf(const QString& kind, const QString& file) {
    m_settings.setValue(QStringLiteral("folders/") + kind, QFileInfo(file).absolutePath());
}

QStringList AppSettings::recentFiles() const { return m_settings.value(QStringLiteral("files/recent")).toStringList(); }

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

QByteArray AppSettings::geometry() const { return m_settings.value(QStringLiteral("window/geometry")).toByteArray(); }

void AppSettings::setGeometry(const QByteArray& geometry) {
    m_settings.setValue(QStringLiteral("window/geometry"), geometry);
}

}  // namespace marlwick::host
