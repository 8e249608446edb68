#include "host/window/StartPage.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace marlwick::host {

StartPage::StartPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("startPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(12);

    auto* title = new QLabel(QStringLiteral("<h2>Marlwick</h2>Prepares a tab- or comma-separated file for import."), this);
    layout->addWidget(title);

    m_open = new QPushButton(QStringLiteral("&Open a file\u2026"), this);
    m_open->setObjectName(QStringLiteral("startOpen"));
    m_open->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_open, &QPushButton::clicked, this, &StartPage::openAsked);
    layout->addWidget(m_open);

    auto* recentTitle = new QLabel(QStringLiteral("&Recent files:"), this);
    layout->addWidget(recentTitle);
    m_recent = new QListWidget(this);
    m_recent->setObjectName(QStringLiteral("startRecent"));
    m_recent->setAccessibleName(QStringLiteral("Recent files"));
    recentTitle->setBuddy(m_recent);
    // A double click or Return opens the file.
    connect(m_recent, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit recentChosen(item->data(Qt::UserRole).toString()); });
    layout->addWidget(m_recent, 1);

    // The whole window takes a dropped file; this says so where it is seen.
    auto* drop = new QLabel(QStringLiteral("Or drop a file here."), this);
    drop->setObjectName(QStringLiteral("startDrop"));
    drop->setAlignment(Qt::AlignCenter);
    drop->setFrameShape(QFrame::StyledPanel);
    drop->setFrameShadow(QFrame::Sunken);
    drop->setMinimumHeight(72);
    layout->addWidget(drop);
}

void StartPage::setRecentFiles(const QStringList& files) {
    m_recent->clear();
    for (const QString& file : files) {
        auto* item = new QListWidgetItem(file, m_recent);
        item->setData(Qt::UserRole, file);
    }
    if (files.isEmpty()) {
        auto* none = new QListWidgetItem(QStringLiteral("(none yet)"), m_recent);
        none->setFlags(Qt::NoItemFlags);
    } else {
        m_recent->setCurrentRow(0);
    }
}

}  // namespace marlwick::host
