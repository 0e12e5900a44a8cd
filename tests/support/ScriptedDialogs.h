#pragma once
// Answers the program's dialogs from a script, for tests. While one lives it is the dialog service
// in use. Every dialog must have its answer queued: a dialog that comes with none fails the test
// (and is answered as cancelled), and so does an answer that is still queued when the script
// goes. Without a script, a dialog fails the test at once instead of blocking on a real one.

#include "platform/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <optional>

class ScriptedDialogs : public DialogService
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    void answer(int button) { m_answers.enqueue(button); }
    void chooseFile(const QString &path) { m_files.enqueue(path); } // empty: cancel
    void chooseFont(const FontChoice &font) { m_fonts.enqueue(font); }
    void cancelFont() { m_fonts.enqueue(std::nullopt); }
    void chooseColor(quint32 value) { m_colors.enqueue(value); }
    void cancelColor() { m_colors.enqueue(std::nullopt); }

    // Fails the test when an answer is still queued; the queues are emptied.
    void checkAllUsed();

    int message(QWidget *owner, const Message &m) override;
    QString file(QWidget *owner, const FileRequest &r) override;
    FontChoice font(QWidget *owner, const QString &title, const FontChoice &preset) override;
    quint32 color(QWidget *owner, const QString &title, quint32 preset) override;

    QList<Message> messages;      // every box shown, in order
    QList<FileRequest> requests;  // every file dialog shown
    struct FontRequest { QString title; FontChoice preset; };
    struct ColorRequest { QString title; quint32 preset = 0; };
    QList<FontRequest> fontRequests;   // every font dialog shown
    QList<ColorRequest> colorRequests; // every colour dialog shown
    int unanswered = 0;           // dialogs that came with no answer queued (each failed the test)

private:
    QQueue<int> m_answers;
    QQueue<QString> m_files;
    QQueue<std::optional<FontChoice>> m_fonts;  // nullopt: cancelled
    QQueue<std::optional<quint32>> m_colors;
    DialogService *m_previous;
};

// While it lives, the platform's own dialogs are used: for a test that drives a real dialog itself
// (and closes it from a timer). The service before it comes back when it goes.
class UsePlatformDialogs
{
public:
    UsePlatformDialogs() : m_previous(DialogService::installed()) { DialogService::install(nullptr); }
    ~UsePlatformDialogs() { DialogService::install(m_previous); }
    UsePlatformDialogs(const UsePlatformDialogs &) = delete;
    UsePlatformDialogs &operator=(const UsePlatformDialogs &) = delete;

private:
    DialogService *m_previous;
};
