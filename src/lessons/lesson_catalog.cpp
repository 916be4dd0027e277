/*
 * Builds the lesson list by reading each *.json file of each folder in turn: the built-in resource
 * folder first, then every teacher folder. Each file goes through readLessonFile and then add. A
 * file that fails to read, or whose id is already taken, leaves a message in errors_ and is
 * skipped, so the earliest folder keeps an id.
 */
#include "lessons/lesson_catalog.h"

#include "lessons/lesson_reader.h"

#include <QDir>
#include <QStandardPaths>

namespace lessons {

QStringList teacherFolders() {
    QStringList folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir::cleanPath(data + QStringLiteral("/aerovane/lessons"));
    // Two locations that clean to the same path are read once. Otherwise every lesson in that
    // folder would be refused the second time as a duplicate id.
    folders.removeDuplicates();
    return folders;
}

void Catalog::addFolder(const QString& folder) {
    const QDir dir(folder);
    // A folder that does not exist lists nothing, so it adds nothing and reports no error.
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Readable, QDir::Name)) {
        const QString error = addFile(dir.filePath(name));
        if (!error.isEmpty()) errors_ << error;
    }
}

QString Catalog::addFile(const QString& path) {
    ReadLesson read = readLessonFile(path);
    if (!read.lesson) return read.error;
    return add(std::move(*read.lesson));
}

QString Catalog::add(Lesson lesson) {
    // The ids are compared exactly, with a linear search.
    if (const Lesson* taken = find(lesson.id))
        return QStringLiteral("%1: id \"%2\" is already the id of the lesson \"%3\" (%4)")
            .arg(lesson.source, lesson.id, taken->title, taken->source);
    lessons_.push_back(std::move(lesson));
    return QString();
}

const Lesson* Catalog::find(const QString& id) const {
    for (const Lesson& lesson : lessons_)
        if (lesson.id == id) return &lesson;
    return nullptr;
}

Catalog standardCatalog() {
    Catalog catalog;
    catalog.addFolder(QString::fromLatin1(kBuiltInFolder));
    for (const QString& folder : teacherFolders()) catalog.addFolder(folder);
    return catalog;
}

}  // namespace lessons
