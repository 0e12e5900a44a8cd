/*
 * Puts message, file, font and colour dialogs behind one replaceable service. Callers go through
 * DialogService::instance, which returns the installed service or, when there is none, the
 * Qt-based RealDialogs. MsgBox is the short way in: it fills a Message and hands it to that
 * service. Cancelled font and colour dialogs return the preset, so callers need no separate cancel
 * path.
 */
#include "platform/Dialogs.h"

#include "platform/SystemColors.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>

namespace {

// A colour value (0x00BBGGRR) of a colour.
quint32 colorValue(const QColor &c)
{
    // Red goes in the lowest byte: red 255, green 128, blue 0 gives 0x000080FF.
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

class RealDialogs : public DialogService
{
public:
    int message(QWidget *owner, const Message &m) override
    {
        QMessageBox box(owner);
        box.setWindowTitle(m.title);
        box.setText(m.prompt);
        // One number carries two choices: bits 4 to 7 pick the icon, bits 0 to 3 the set of
        // buttons. An unknown icon value shows none, an unknown button set shows OK alone.
        switch (m.buttons & 0xF0) {
        case mb::Critical: box.setIcon(QMessageBox::Critical); break;
        case mb::Question: box.setIcon(QMessageBox::Question); break;
        case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case mb::Information: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        // Pairs each Qt button with the answer callers expect. Order matters: the first entry
        // becomes the default button, and the last can serve as the answer when the box is closed.
        struct B { QMessageBox::StandardButton b; int answer; };
        QList<B> buttons;
        switch (m.buttons & 0x0F) {
        case mb::OKCancel: buttons = {{QMessageBox::Ok, mb::OK}, {QMessageBox::Cancel, mb::Cancel}}; break;
        case mb::AbortRetryIgnore:
            buttons = {{QMessageBox::Abort, mb::Abort}, {QMessageBox::Retry, mb::Retry}, {QMessageBox::Ignore, mb::Ignore}};
            break;
        case mb::YesNoCancel:
            buttons = {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}, {QMessageBox::Cancel, mb::Cancel}};
            break;
        case mb::YesNo: buttons = {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}}; break;
        case mb::RetryCancel: buttons = {{QMessageBox::Retry, mb::Retry}, {QMessageBox::Cancel, mb::Cancel}}; break;
        default: buttons = {{QMessageBox::Ok, mb::OK}}; break;
        }
        QMessageBox::StandardButtons all;
        for (const B &b : buttons)
            all |= b.b;
        box.setStandardButtons(all);
        box.setDefaultButton(buttons.first().b);
        const int r = box.exec();
        for (const B &b : buttons)
            if (b.b == r)
                return b.answer;
        // Closed without a button: the box's cancelling answer.
        for (const B &b : buttons)
            if (b.answer == mb::Cancel)
                return mb::Cancel;
        // Reached only by sets without Cancel: Yes/No answers No, OK alone answers OK, and
        // Abort/Retry/Ignore answers Ignore.
        return (m.buttons & 0x0F) == mb::YesNo ? mb::No : buttons.last().answer;
    }

    QString file(QWidget *owner, const FileRequest &r) override
    {
        // Qt expects the filters in one string, separated by two semicolons.
        const QString filter = r.filters.join(QStringLiteral(";;"));
        switch (r.kind) {
        case FileRequest::Open:
            return QFileDialog::getOpenFileName(owner, r.title, r.folder, filter);
        case FileRequest::Save:
            // Replacing an existing file is asked by the caller, in its own words.
            return QFileDialog::getSaveFileName(owner, r.title, r.folder, filter, nullptr,
                                                QFileDialog::DontConfirmOverwrite);
        case FileRequest::Folder:
            return QFileDialog::getExistingDirectory(owner, r.title, r.folder, QFileDialog::ShowDirsOnly);
        }
        // For a kind outside the three above; Qt's file dialogs also return an empty string when
        // cancelled.
        return QString();
    }

    FontChoice font(QWidget *owner, const QString &title, const FontChoice &preset) override
    {
        QFont initial(preset.name);
        // Qt accepts only point sizes above zero, so a preset without one keeps the default size.
        if (preset.size > 0)
            initial.setPointSizeF(preset.size);
        initial.setBold(preset.bold);
        initial.setItalic(preset.italic);
        initial.setUnderline(preset.underline);
        initial.setStrikeOut(preset.strikethrough);
        // A face that is not installed is drawn in another one: the dialog offers that one (it
        // would otherwise select its own default face), and accepting it keeps the name as it was.
        const QString drawn = QFontInfo(initial).family();
        initial.setFamily(drawn);
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, owner, title);
        if (!ok)
            return preset;
        FontChoice chosen;
        // If the preset's face A is missing and drawn as B, choosing B returns A, so the stored
        // name survives on a machine without that font. Choosing any other face returns its own
        // name.
        chosen.name = QFontInfo(f).family() == drawn ? preset.name : f.family();
        // A font sized in pixels reports -1 points; the preset's size is kept then.
        chosen.size = f.pointSizeF() > 0 ? f.pointSizeF() : preset.size;
        chosen.bold = f.bold();
        chosen.italic = f.italic();
        chosen.underline = f.underline();
        chosen.strikethrough = f.strikeOut();
        return chosen;
    }

    quint32 color(QWidget *owner, const QString &title, quint32 preset) override
    {
        const QColor c = QColorDialog::getColor(colorFromValue(preset), owner, title);
        // Cancelling gives an invalid colour, and the preset goes back exactly as it was passed,
        // not converted through QColor.
        return c.isValid() ? colorValue(c) : preset;
    }
};

// Returns a reference to the pointer so that install can assign through it. Null means that the
// real dialogs are used.
DialogService *&current()
{
    static DialogService *service = nullptr;
    return service;
}

} // namespace

DialogService &DialogService::instance()
{
    // Looked up on each call, so an install takes effect from the next dialog on.
    static RealDialogs real;
    return current() ? *current() : real;
}

// A service that does not override this behaves as if the user had cancelled the font dialog.
DialogService::FontChoice DialogService::font(QWidget *, const QString &, const FontChoice &preset)
{
    return preset;
}

quint32 DialogService::color(QWidget *, const QString &, quint32 preset)
{
    return preset;
}

void DialogService::install(DialogService *service)
{
    // Only the pointer is kept and nothing here deletes it: the service must live until another
    // one, or null, is installed.
    current() = service;
}

DialogService *DialogService::installed()
{
    return current();
}

QString applicationTitle()
{
    return QStringLiteral("Torvale");
}

int MsgBox(const QString &prompt, int buttons, const QString &title, QWidget *owner)
{
    DialogService::Message m;
    m.prompt = prompt;
    m.buttons = buttons;
    // An empty title is replaced here, before the service sees the message, so an installed
    // service receives the final title too.
    m.title = title.isEmpty() ? applicationTitle() : title;
    return DialogService::instance().message(owner, m);
}
