#include "app/Module1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The whole command line is the path of a script to open.
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    M().Command = args.join(QLatin1Char(' '));
    Main();
    return app.exec();
}
