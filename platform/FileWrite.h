#pragma once
// Writing a whole file safely: the bytes go to a temporary file beside the target, unbuffered and
// checked, and take the target's place only when every byte was written.

#include <QByteArray>
#include <QString>

// Replaces the file at path by bytes. False (with the reason) when they could not be written
// whole; the old file is then left as it was and no temporary file stays behind.
bool writeFileWhole(const QString &path, const QByteArray &bytes, QString *error = nullptr);
