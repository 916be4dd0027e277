#pragma once
// The modal questions the logbook panel asks the pilot, behind plain
// functions: the panel calls these, the real ones open Qt's boxes and file
// dialogs, and a test answers them itself without waiting on a modal loop.

#include <QString>

#include <functional>

class QWidget;

struct LogbookDialogs {
    // A Yes/No question; true for Yes.
    std::function<bool(const QString& question)> confirm;
    // Where to export a flight, offering `suggested` (a file name); empty
    // on Cancel.
    std::function<QString(const QString& suggested)> saveFile;
    // Which flight file to import; empty on Cancel.
    std::function<QString()> openFile;
    // Why something the pilot asked for could not be done.
    std::function<void(const QString& message)> tell;
};

// The boxes titled "Aerovane" and the file dialogs, over `parent`.
LogbookDialogs realLogbookDialogs(QWidget* parent);

// The filter of both file dialogs.
QString flightFileFilter();
