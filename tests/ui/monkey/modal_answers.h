#pragma once
// Answers the program's modal boxes at random, from inside their own event
// loops, the moment they open: the exit question mostly No (sometimes
// Escape, now and then Yes), the crash box and the "not reasonable" message
// OK, the sample-time input box with a typed text or Cancel. Notes what it
// saw and answered for the monkey to check.

#include "ui/monkey/window_surface.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class RandomModalAnswers : public QObject {
public:
    explicit RandomModalAnswers(QRandomGenerator& rng) : rng_(rng) {
        // Fires only while an event loop runs: inside a modal box.
        poll_.setInterval(0);
        connect(&poll_, &QTimer::timeout, this, [this] { answerOpenBox(); });
        poll_.start();
    }

    // What the boxes since the last clear() showed and were answered.
    QStringList texts;
    QStringList answers;
    QStringList titles;
    void clear() { texts.clear(), answers.clear(), titles.clear(); }

    int boxesAnswered = 0;

private:
    void answerOpenBox() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_) return;
        last_ = modal;
        ++boxesAnswered;
        titles << modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) return answer(*box);
        if (auto* input = qobject_cast<QInputDialog*>(modal)) return answer(*input);
        texts << QStringLiteral("an unknown modal widget");
        answers << QStringLiteral("closed");
        modal->close();
    }

    void answer(QMessageBox& box) {
        texts << box.text();
        if (box.button(QMessageBox::Yes)) {
            const int r = int(rng_.bounded(100));
            if (r < 5) return press(box, QMessageBox::Yes, QStringLiteral("Yes"));
            if (r < 15) {
                answers << QStringLiteral("Escape");
                QTest::keyClick(&box, Qt::Key_Escape);
                return;
            }
            return press(box, QMessageBox::No, QStringLiteral("No"));
        }
        press(box, QMessageBox::Ok, QStringLiteral("OK"));
    }

    void answer(QInputDialog& input) {
        texts << input.labelText();
        if (rng_.bounded(100) < 15) {
            answers << QStringLiteral("Cancel");
            input.reject();
            return;
        }
        QString row;
        const QString text = someText(rng_, QStringLiteral("sample time"), &row);
        answers << row;
        input.setTextValue(text);
        input.accept();
    }

    void press(QMessageBox& box, QMessageBox::StandardButton which, const QString& name) {
        answers << name;
        if (QAbstractButton* b = box.button(which)) b->click();
        else box.close();
    }

    QRandomGenerator& rng_;
    QTimer poll_;
    QPointer<QWidget> last_;
};
