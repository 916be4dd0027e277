#include "recorder/process_owner.h"

#include <QFile>
#include <QSysInfo>

#include <unistd.h>

namespace rec {

namespace {

// The fields of /proc/<pid>/stat after the command name. The name is in
// parentheses and may itself hold spaces and parentheses, so the fields
// start after the last ')'.
std::optional<QList<QByteArray>> statFields(std::int64_t pid) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray line = file.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0) return std::nullopt;
    return line.mid(nameEnd + 1).simplified().split(' ');
}

// Field 3 (the state) is the first after the name, field 22 the 20th.
constexpr int kStateField = 0;
constexpr int kStartTimeField = 19;

}  // namespace

ProcessOwner thisProcess() {
    ProcessOwner owner;
    owner.pid = ::getpid();
    owner.startTicks = processStartTicks(owner.pid).value_or(0);
    owner.machine = QString::fromLatin1(QSysInfo::machineUniqueId());
    owner.boot = QString::fromLatin1(QSysInfo::bootUniqueId());
    return owner;
}

std::optional<std::int64_t> processStartTicks(std::int64_t pid) {
    if (pid <= 0) return std::nullopt;
    const auto fields = statFields(pid);
    if (!fields || fields->size() <= kStartTimeField) return std::nullopt;
    // A zombie has ended; its entry stays only until its parent reaps it.
    const QByteArray state = fields->at(kStateField);
    if (state == "Z" || state == "X") return std::nullopt;
    bool ok = false;
    const std::int64_t ticks = fields->at(kStartTimeField).toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(ticks) : std::nullopt;
}

bool ownerHasEnded(const ProcessOwner& owner, const ProcessOwner& here) {
    if (owner.pid <= 0) return true;  // nobody records it (an imported flight)
    if (owner.machine != here.machine) return false;
    if (owner.boot != here.boot) return true;
    const auto started = processStartTicks(owner.pid);
    return !started || *started != owner.startTicks;
}

}  // namespace rec
