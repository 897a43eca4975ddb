#pragma once
// KORVA's own icon for its windows and the task bar: the picture of packaging/korva.svg (a teal
// tile with a rising yellow curve over white axes), drawn here because the toolkit reads no SVG
// without an extra module.

#include <QColor>
#include <QIcon>

namespace korva {

inline const QColor kProgramIconTile{0x0b, 0x6e, 0x6e};

// The icon at 16 to 256 pixels; from 48 pixels on it carries the name "KORVA".
QIcon ProgramIcon();

} // namespace korva
