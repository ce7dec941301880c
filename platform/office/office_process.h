#pragma once
// Finding and starting the office program, and ending a process that an
// attempt started.
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace qrv::office {

// The start program named by a setting: a path as it is, else the name on
// PATH or in the usual install folders. Empty when not found.
QString findOfficeProgram(const QString &setting);

// The folder of the office's own binary (the start program may be a link
// or a script beside it).
QString officeProgramDir(const QString &program);

// Why an office started from `program` could not show a sheet: no display
// to show it on, or an office without a window system (no libvclplug_*
// beside soffice.bin). Empty when it can.
QString cannotShowWindows(const QString &program);

// Starts the program detached, so it outlives this one; the pid, or 0.
pid_t startDetached(const QString &program, const QStringList &args);

// Ends the started process and what it started (its process group), first
// asking, then by force. Waits until they are gone, at most a few seconds.
void endProcess(pid_t pid);

bool processAlive(pid_t pid);

// The arguments that make an office listen on `pipe`.
QString acceptArgument(const QString &pipe);

} // namespace qrv::office
