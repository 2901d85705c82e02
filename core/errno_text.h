// SPDX-License-Identifier: Apache-2.0
#pragma once
// The cause of a failed system call (an errno value) in words a book-keeper
// can act on: "磁盘空间已满" for ENOSPC rather than "No space left on device".

#include <QString>

namespace zpchj {

// The Chinese cause for errno value err; an uncommon one as
// "系统错误 <n>（<the system's own text>）".
QString errnoText(int err);

}  // namespace zpchj
