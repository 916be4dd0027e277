#pragma once
// The view the user arranged, kept from one run to the next: the window's
// geometry, where the instruments dock, and the zoom choice. Nothing of the
// flight is kept; start-up stays the same with or without a kept view.

#include <QByteArray>
#include <QString>

#include <optional>

class ViewMemory {
public:
    // Bumped when what is kept changes meaning; another version's view is
    // not used.
    static constexpr int kVersion = 1;

    // An INI file at `path`.
    explicit ViewMemory(QString path);
    // The user's own: aerovane/view.ini in the configuration folder
    // (XDG_CONFIG_HOME, else ~/.config).
    static QString defaultPath();

    struct View {
        QByteArray geometry;  // QWidget::saveGeometry
        QByteArray docks;     // QMainWindow::saveState
        QString zoom;         // "fit", "100", "150" or "200"
    };
    // The kept view, or nothing when there is none or it cannot be used (a
    // damaged file, another version, a value out of place); a file that is
    // there but cannot be used is reported once on standard error.
    std::optional<View> load() const;
    // Reports, once, that the kept view could not be used after all (the
    // window refused its geometry or its docks).
    void reportUnusable(const QString& why) const;
    void save(const View& view);
    // Back to the defaults: the kept view is gone.
    void forget();

private:
    QString path_;
    mutable bool reported_ = false;
};
