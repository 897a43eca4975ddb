#pragma once
// Where the save dialogs of the files the program writes for the user start, and the name they
// propose: "Save PDF" of every report (and the PDF file printer) and "Export CSV" of the analysis
// and Risk Drivers windows follow this one rule. The folder is that of the scenario data file
// that is open, so the files of a herd end up beside its scenarios; with none open, the folder
// the user last chose for such a file in this session; else the home folder. The name is the
// report's or window's title with its extension ("Risk Drivers.pdf", "Risk Drivers.csv").

#include <QString>
#include <functional>

class QWidget;

namespace korva {

class DataFileDialogs;

class ExportFiles {
public:
    // `openDataFile` gives the scenario data file that is open (last opened or saved), empty
    // while there is none. `dialogs` must outlive this object.
    ExportFiles(DataFileDialogs& dialogs, std::function<QString()> openDataFile);

    // The folder the dialogs start in (see above); always an existing folder.
    QString folder() const;
    // `title` with ".csv" in folder().
    QString csvProposal(const QString& title) const;
    // The save dialog titled `caption` at `preset`: the chosen file, or an empty text when the
    // user cancelled. The chosen file's folder is the one proposed next while no data file is
    // open.
    QString choose(QWidget* parent, const QString& caption, const QString& preset,
                   const QString& filter);
    // "Export CSV" of the window or report titled `title`.
    QString chooseCsv(QWidget* parent, const QString& title);

private:
    DataFileDialogs& dialogs_;
    std::function<QString()> openDataFile_;
    QString lastFolder_; // chosen in this session; empty before the first
};

} // namespace korva
