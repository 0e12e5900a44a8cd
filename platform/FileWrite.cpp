#include "platform/FileWrite.h"

#include <QSaveFile>

bool writeFileWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    // Unbuffered, so that a short write shows in the count: a buffered QSaveFile drops the rest of
    // a short write at commit and reports success.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            if (error)
                *error = f.error() != QFileDevice::NoError ? f.errorString()
                                                           : QStringLiteral("Only part of the text could be written.");
            f.cancelWriting();
            return false;
        }
        done += n;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}
