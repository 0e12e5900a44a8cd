#include "app/Keywords.h"

#include <QString>

namespace Keywords {

QStringList buildCompletionWords()
{
    const QString joined = QLatin1String(EventKeywords) + QLatin1String(CommandKeywords)
                           + QLatin1String(AccumKeywords) + QLatin1String(WaitRandomKeywords)
                           + QLatin1String(StateKeywords);
    return joined.split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

} // namespace Keywords
