#pragma once
// Every question the window asks a person, behind one interface so tests
// answer them without a modal dialog: the file choosers, the question
// before work is lost, and the message boxes.
#include <QString>

class QWidget;

namespace marlwick::host {

class Dialogs {
public:
    enum class Unsaved { Import, Discard, Cancel };
    // A message box's icon: information only for information; a warning
    // for what went on without something, critical for what failed.
    enum class Tone { Information, Warning, Critical };

    virtual ~Dialogs() = default;
    // A file to open, or "" when the person cancelled.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filters) = 0;
    // Where to write, or "" when cancelled; `chosenFilter` gets the filter
    // the person picked (one of `filters`, separated by ";;"). A file that
    // is there already was confirmed by the person.
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filters,
                             QString& chosenFilter) = 0;
    // The work changed since the last import: import it, drop it, or stay.
    virtual Unsaved askUnsaved(QWidget* parent, const QString& text) = 0;
    // The output is there already (`text` names what is there): replace it,
    // add the records to it (offered only when `appendable`), or stay.
    enum class Existing { Replace, Append, Cancel };
    virtual Existing askExisting(QWidget* parent, const QString& text, bool appendable) = 0;
    // A match run would go over lines a person matched by hand (`text`
    // says how many): keep them as they are, match them again, or stay.
    enum class HandMatches { Keep, Replace, Cancel };
    virtual HandMatches askHandMatches(QWidget* parent, const QString& text) = 0;
    // A message (an error, the keys, the version).
    virtual void message(QWidget* parent, Tone tone, const QString& title, const QString& text) = 0;
};

// Qt's dialogs. `nativeFiles` false takes Qt's own file dialog whatever the
// desktop offers.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(bool nativeFiles = true) : m_nativeFiles(nativeFiles) {}
    QString openFile(QWidget* parent, const QString& title, const QString& folder, const QString& filters) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& folder, const QString& filters,
                     QString& chosenFilter) override;
    Unsaved askUnsaved(QWidget* parent, const QString& text) override;
    Existing askExisting(QWidget* parent, const QString& text, bool appendable) override;
    HandMatches askHandMatches(QWidget* parent, const QString& text) override;
    void message(QWidget* parent, Tone tone, const QString& title, const QString& text) override;

private:
    bool m_nativeFiles;
};

// The text with its lines wrapped to fit the screen `parent` is on: a
// message box is as wide as its longest line, and a path has no spaces to
// break at.
QString fittedToScreen(const QWidget* parent, const QString& text);

}  // namespace marlwick::host
