// Command icons: the desktop's icon theme where it has one, the program's own drawings
// otherwise; both scale without blur.
#pragma once

#include <QIcon>

namespace lze {

// Once at start-up: a theme that the desktop did not set up (no desktop session, or a bare
// one) is taken from the installed freedesktop themes.
void ChooseIconTheme();

// A freedesktop icon name ("go-previous") or one of the program's ("lze-meta-tag").
QIcon CommandIcon(const char* name);

}  // namespace lze
