#pragma once
// Substitutes for the program's surroundings: a clock the test sets, a
// scripted random source, and modal boxes that record what they were asked
// and answer from a queue.

#include "toolkit/services.h"

#include <QString>
#include <QStringList>

#include <deque>

struct FakeServices : tk::Services {
    double now = 36000;                 // seconds since midnight
    double clockStep = 0;               // added after every reading
    std::deque<double> randoms;         // next random numbers; 0.5 when empty
    std::deque<QString> inputAnswers;   // answers of the input box; empty when none
    std::deque<tk::Answer> answers;     // answers of message boxes; Ok/Yes when none
    QStringList messages;               // texts of every message box shown
    QStringList prompts;                // prompts of every input box shown
    int quits = 0;

    double clock() override {
        const double t = now;
        now += clockStep;
        return t;
    }
    double random() override {
        if (randoms.empty()) return 0.5;
        const double r = randoms.front();
        randoms.pop_front();
        return r;
    }
    tk::Answer message(const QString& text, tk::Buttons buttons, tk::Icon) override {
        messages << text;
        if (!answers.empty()) {
            const tk::Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == tk::Buttons::YesNo ? tk::Answer::Yes : tk::Answer::Ok;
    }
    QString input(const QString& prompt) override {
        prompts << prompt;
        if (inputAnswers.empty()) return QString();
        const QString a = inputAnswers.front();
        inputAnswers.pop_front();
        return a;
    }
    void quit() override { ++quits; }
};
