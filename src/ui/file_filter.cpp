/*
 * Turns translated "name, pattern" line pairs into Qt's ";;"-joined filter string. The lines are
 * taken two at a time, so an odd last line is dropped.
 */
#include "ui/file_filter.h"

#include <QStringList>

namespace lze {

QString QtFileFilter(const QString& namePatternPairs) {
    const QStringList parts = namePatternPairs.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        QString pattern = parts[i + 1].trimmed();
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString shown = QLatin1Char('(') + pattern + QLatin1Char(')');
        // "Text Files (*.txt)" already shows "(*.txt)", so nothing is appended to it.
        if (!name.contains(shown)) {
            name += QLatin1Char(' ') + shown;
        }
        filters << name;
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace lze
