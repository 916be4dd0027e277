#include "ui/logbook/logbook_dialogs.h"

#include "recorder/flight_file.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStandardPaths>

namespace {

// Shared flights are documents: the dialogs start among them, not wherever
// the program happened to be started.
QString startFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

}  // namespace

QString flightFileFilter() { return QStringLiteral("Aerovane flights (*.%1)").arg(rec::kFlightFileSuffix); }

LogbookDialogs realLogbookDialogs(QWidget* parent) {
    // The panel outlives none of its boxes, but a guarded parent costs
    // nothing and keeps a box from pointing at a widget being torn down.
    QPointer<QWidget> owner(parent);
    LogbookDialogs d;
    d.confirm = [owner](const QString& question) {
        return QMessageBox::question(owner, QStringLiteral("Aerovane"), question,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    d.saveFile = [owner](const QString& suggested) {
        // A dialog of our own rather than getSaveFileName: with a default
        // suffix, a name typed without it gets it, and the question whether
        // to replace a file is asked about the name really written.
        QFileDialog dialog(owner, QStringLiteral("Export Flight"), QDir(startFolder()).filePath(suggested),
                           flightFileFilter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(rec::kFlightFileSuffix);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    d.openFile = [owner] {
        return QFileDialog::getOpenFileName(owner, QStringLiteral("Import Flight"), startFolder(), flightFileFilter());
    };
    d.tell = [owner](const QString& message) {
        QMessageBox::warning(owner, QStringLiteral("Aerovane"), message);
    };
    return d;
}
