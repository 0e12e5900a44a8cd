#pragma once
// Message boxes and the common file, font and colour dialogs, through one service so that tests
// can answer them from a script instead of blocking on a real dialog (tests/support/ScriptedDialogs).

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Message box buttons, icons and answers (the Windows values).
namespace mb {
enum : int {
    OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5,
    Critical = 16, Question = 32, Exclamation = 48, Information = 64
};
enum Answer : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
} // namespace mb

class DialogService
{
public:
    struct Message {
        QString prompt;
        int buttons = mb::OKOnly;
        QString title;
    };
    struct FileRequest {
        enum Kind { Open, Save, Folder } kind = Open;
        QString title;
        QString folder;        // initial folder
        QStringList filters;   // "Script files (*.script)", ... the first one chosen
    };

    // A font as the font dialog presets and returns it.
    struct FontChoice {
        QString name;
        double size = 10;   // points; the dialog may return halves (10.5)
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikethrough = false;
    };

    virtual ~DialogService() = default;
    virtual int message(QWidget *owner, const Message &m) = 0;
    // The chosen path, or an empty text when the dialog was cancelled.
    virtual QString file(QWidget *owner, const FileRequest &r) = 0;
    // The font dialog, preset with a font; cancelling returns the preset unchanged.
    virtual FontChoice font(QWidget *owner, const QString &title, const FontChoice &preset);
    // The colour dialog, preset with a colour value (0x00BBGGRR, or a system colour); cancelling
    // returns the preset unchanged. A chosen colour comes back as 0x00BBGGRR.
    virtual quint32 color(QWidget *owner, const QString &title, quint32 preset);

    static DialogService &instance();
    // Makes the given service the one in use (nullptr: the real dialogs again).
    static void install(DialogService *service);
    // The service installed in place of the real dialogs, or nullptr.
    static DialogService *installed();
};

// The application title that message boxes carry when they have none of their own.
QString applicationTitle();

// A message box through the service; an empty title gives the application title.
int MsgBox(const QString &prompt, int buttons = mb::OKOnly, const QString &title = QString(),
           QWidget *owner = nullptr);
