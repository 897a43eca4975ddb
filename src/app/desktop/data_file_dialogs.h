#pragma once
// The open-file and save-file dialogs of the scenario data file, and the save dialog of the
// files the program exports, behind an interface so the windows can be driven without a person
// at the keyboard.

#include <QString>

class QWidget;

namespace korva {

// The file filter of scenario data files, in the "description|pattern" form.
inline constexpr const char* kDataFileFilter = "KORVA file data|*.krv";

// "description|pattern[|description|pattern...]" as a Qt file-dialog filter
// ("description (pattern);;...").
QString QtFileFilter(const QString& filter);

class DataFileDialogs {
public:
    virtual ~DataFileDialogs() = default;
    // The chosen file, or an empty text when the user cancelled.
    virtual QString openFileName(QWidget* parent, const QString& preset) = 0;
    // The chosen file, or an empty text when the user cancelled. The dialog does not ask about
    // an existing file: the main window does, once ".krv" is in place (see BitBtnSaveClick).
    virtual QString saveFileName(QWidget* parent, const QString& preset) = 0;
    // The save dialog of a file the program writes for the user (a report's PDF, a table's CSV),
    // titled `caption`, starting at `preset`, offering `filter` ("CSV files (*.csv)"). The chosen
    // file, or an empty text when the user cancelled.
    virtual QString exportFileName(QWidget* parent, const QString& caption, const QString& preset,
                                   const QString& filter) = 0;
};

class QtDataFileDialogs : public DataFileDialogs {
public:
    QString openFileName(QWidget* parent, const QString& preset) override;
    QString saveFileName(QWidget* parent, const QString& preset) override;
    QString exportFileName(QWidget* parent, const QString& caption, const QString& preset,
                           const QString& filter) override;
};

} // namespace korva
