#pragma once
// The real surroundings: the wall clock, the fixed random sequence, and
// application-modal boxes titled "Aerovane".

#include "toolkit/services.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>

class QtServices : public tk::Services {
public:
    QtServices();
    void setParentWindow(QWidget* window) { window_ = window; }
    void setQuitAction(std::function<void()> quit) { quit_ = std::move(quit); }
    // True while a modal box of ours is open: the ticks wait for it.
    bool modalOpen() const { return modalDepth_ > 0; }

    double clock() override;
    double random() override { return random_.next(); }
    // Where the random sequence stands: a copy draws the numbers still to come.
    tk::FixedSequenceRandom randomSequence() const { return random_; }
    tk::Answer message(const QString& text, tk::Buttons buttons, tk::Icon icon) override;
    QString input(const QString& prompt) override;
    // Runs the quit action, then ends the program.
    void quit() override;

protected:
    // Leaves the application's event loop; a test harness that must outlive
    // the window substitutes its own ending.
    virtual void endProgram();

private:
    double midnightOffset_;  // seconds since midnight when the program started
    QElapsedTimer sinceStart_;
    tk::FixedSequenceRandom random_;
    QPointer<QWidget> window_;
    std::function<void()> quit_;
    int modalDepth_ = 0;
};
