#pragma once
// What the windows tell a screen reader through Qt's accessibility interfaces. A control is named
// after the captions a sighted user reads beside it (data/spoken_caption.h says how they are
// joined), so the name says what the eye sees; the program's own kinds of controls get the roles
// that tell what they are: a chart picture is a chart, a link label a link that can be pressed.

#include <QString>
#include <QStringList>

class QAbstractButton;
class QKeySequence;
class QWidget;

namespace korva {

// The captions as one name: "Death Loss (%)" and "Background" read "Death Loss Background (%)".
QString SpokenName(const QStringList& captions);

// Every control under `root` without an accessible name of its own gets one from what it shows:
// a button from its text ("Print\nScenario\nAnalysis" reads "Print Scenario Analysis"), a control
// a label is the buddy of from that label, the edit of an editable combo box from its box. The
// hint shown over a control is its description already. A combo box is read on this desktop by
// the labels it is labelled by (its own name is its value): a named box gets a hidden label of
// its name. Called once a window's controls are in place, and again by a window that builds
// controls anew.
void NameControlsFromCaptions(QWidget* root);

// A button that only a shortcut reaches from the keyboard names its key in its hint ("Open
// input data from a file. (Ctrl+O)") and says it in its description, after the hint: "Open input
// data from a file. Shortcut: Ctrl+O".
void DescribeShortcut(QAbstractButton* button, const QKeySequence& shortcut);

// The roles of the chart pictures and the links; called by their constructors, it installs them
// once.
void InstallAccessibleRoles();

} // namespace korva
