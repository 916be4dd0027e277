#pragma once
// Reads a lesson file (JSON, see docs/lessons.md). A file that breaks any
// rule gives no lesson at all, and a message that names the file, the field
// and what is wrong with it, in words a teacher can act on.

#include "lessons/lesson.h"

#include <QByteArray>
#include <QString>

#include <variant>

namespace lessons {

// The largest lesson file read; a longer one is refused unread.
constexpr qsizetype kMaxLessonBytes = 256 * 1024;
// The format this program writes its own lessons in and reads up to.
constexpr int kLessonFormat = 1;

struct ReadLesson {
    std::optional<Lesson> lesson;
    QString error;  // "" when the lesson was read
};

// `fileName` names the file in the message (and becomes the lesson's source).
ReadLesson readLesson(const QByteArray& bytes, const QString& fileName);
// Reads the file at `path`.
ReadLesson readLessonFile(const QString& path);

}  // namespace lessons
