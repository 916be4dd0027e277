#pragma once
// The lessons on offer: the program's own, compiled in as a resource, then
// a teacher's from the data folders (aerovane/lessons under each, the
// user's own first), then any opened by hand. A lesson whose id is taken
// already is refused: the first one keeps it.

#include "lessons/lesson.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace lessons {

// Where the program's own lessons live in its resources.
constexpr const char* kBuiltInFolder = ":/lessons";

// The folders a teacher's lessons are read from, the user's own first
// ($XDG_DATA_HOME/aerovane/lessons), whether or not they exist.
QStringList teacherFolders();

class Catalog {
public:
    // Adds every *.json file of `folder`, in name order; each file that
    // cannot be taken leaves its message in errors().
    void addFolder(const QString& folder);
    // "" when the lesson was added, else the message the user sees.
    QString addFile(const QString& path);
    QString add(Lesson lesson);

    const std::vector<Lesson>& lessons() const { return lessons_; }
    const Lesson* find(const QString& id) const;
    const QStringList& errors() const { return errors_; }

private:
    std::vector<Lesson> lessons_;
    QStringList errors_;
};

// The program's own lessons and the teacher's.
Catalog standardCatalog();

}  // namespace lessons
