// File-dialog filters as the translated texts carry them ("Name\nPattern\n" pairs) in the form
// Qt's file dialogs take.
#pragma once

#include <QString>

namespace lze {

// "Text Files (*.txt)\n*.txt\nAll files (*.*)\n*.*\n" gives
// "Text Files (*.txt);;All files (*.*)". A name that does not show its pattern gets it
// appended in parentheses, since Qt reads the pattern from there; ';'-separated patterns
// become blank-separated. A name without a pattern is dropped.
QString QtFileFilter(const QString& namePatternPairs);

}  // namespace lze
