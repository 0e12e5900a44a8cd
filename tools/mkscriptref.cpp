// mkscriptref <in.tsv> <out.mdb>
//
// Builds the scripting-reference database from its text source (format: see
// ScriptRefBuilder in app/ScriptRefDb.h). The database is written to a
// temporary file beside the target, checked, and renamed over the target, so a
// failed build leaves any previous file untouched and never a half-written one.

#include "app/ScriptRefDb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextStream>

#include <filesystem>
#include <system_error>

namespace {

int failWith(const QString &message)
{
    QTextStream(stderr) << "mkscriptref: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: mkscriptref <in.tsv> <out.mdb>" << Qt::endl;
        return 2;
    }
    const QString inPath = args.at(1);
    const QString outPath = QFileInfo(args.at(2)).absoluteFilePath();

    QFile in(inPath);
    if (!in.open(QIODevice::ReadOnly))
        return failWith(QStringLiteral("cannot read %1: %2").arg(inPath, in.errorString()));
    const QByteArray source = in.readAll();
    in.close();

    QVector<ScriptRefBuilder::SourceRow> rows;
    QString error;
    if (!ScriptRefBuilder::parse(source, &rows, &error))
        return failWith(QStringLiteral("%1, %2").arg(inPath, error));

    const QString outDir = QFileInfo(outPath).absolutePath();
    if (!QDir().mkpath(outDir))
        return failWith(QStringLiteral("cannot create folder %1").arg(outDir));

    QTemporaryFile tmp(outDir + QStringLiteral("/.scriptref-XXXXXX.tmp"));
    if (!tmp.open())
        return failWith(QStringLiteral("cannot create a temporary file in %1: %2")
                            .arg(outDir, tmp.errorString()));
    tmp.close();
    const QString tmpPath = tmp.fileName();

    if (!ScriptRefBuilder::write(tmpPath, rows, &error))
        return failWith(error);

    // Read the result back the way the program will.
    {
        ScriptRefDb check;
        if (!check.open(tmpPath, ScriptRefDb::Mode::ReadWrite))
            return failWith(check.errorText());
        bool ok = false;
        const auto written = check.entries({}, &ok);
        if (!ok || written.size() != rows.size())
            return failWith(QStringLiteral("the written database does not read back"));
    }

    // The temporary file was made private to us; the database is an ordinary file.
    QFile::setPermissions(tmpPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                       | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmpPath.toStdU16String()),
                            std::filesystem::path(outPath.toStdU16String()), ec);
    if (ec)
        return failWith(QStringLiteral("cannot rename %1 to %2: %3")
                            .arg(tmpPath, outPath, QString::fromLocal8Bit(ec.message().c_str())));
    tmp.setAutoRemove(false);

    QTextStream(stdout) << "mkscriptref: " << rows.size() << " rows written to " << outPath
                        << Qt::endl;
    return 0;
}
