#pragma once
// A dialog is hidden by its base class's destructor, after its own part is gone; hiding takes
// the focus from the control holding it, which then finishes its edit and signals the window.
// Called from the window's destructor, this lets no signal of its controls reach it any more.

class QWidget;

namespace korva {

void DisconnectControlsFrom(QWidget* window);

} // namespace korva
