// SPDX-License-Identifier: Apache-2.0
#pragma once
// Temporary files and folders that carry their maker's process id in the
// name, "<prefix><pid>-<6 letters or digits><suffix>", so that a later run can
// tell what a killed run left behind from what a process still at work holds.
// A name whose process is alive is never touched, whoever that process is now.

#include <QString>

namespace zpchj {

// True while a process with this id exists (of any user).
bool processAlive(long long pid);

// Six random letters and digits for a temporary name.
QString randomTag();

// "<prefix><our pid>-<random tag><suffix>".
QString pidTaggedName(const QString &prefix, const QString &suffix);

// The process id in a name of that form; -1 for any other name.
long long taggedPid(const QString &name, const QString &prefix, const QString &suffix);

// Removes the folders in parent named "<prefix><pid>-XXXXXX" whose process
// is gone, with all they hold, and those named "<prefix>XXXXXX" (made before
// names carried the pid) untouched for more than a day. Only real folders
// (never a link) owned by this user and writable by nobody else are
// removed. Gives the number removed.
int removeStaleTaggedFolders(const QString &parent, const QString &prefix);

}  // namespace zpchj
