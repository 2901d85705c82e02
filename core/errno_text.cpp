// SPDX-License-Identifier: Apache-2.0
#include "core/errno_text.h"

#include <cerrno>
#include <cstring>

namespace zpchj {

// Looks up common errno values in a fixed table of Chinese wordings, where some related values
// share one text, and falls back to the system's own description for the rest.
QString errnoText(int err)
{
    switch (err) {
    case ENOSPC: return QStringLiteral("磁盘空间已满");
    case EDQUOT: return QStringLiteral("超出了磁盘配额");
    case EFBIG: return QStringLiteral("文件超过了允许的大小");
    case EIO: return QStringLiteral("磁盘读写出错");
    case EROFS: return QStringLiteral("磁盘只能读、不能写");
    case EACCES:
    case EPERM: return QStringLiteral("没有权限");
    case ENOENT: return QStringLiteral("文件或文件夹不存在");
    case ENOTDIR: return QStringLiteral("路径中有一项不是文件夹");
    case EISDIR: return QStringLiteral("这是一个文件夹");
    case ENAMETOOLONG: return QStringLiteral("文件名太长");
    case EEXIST: return QStringLiteral("文件已存在");
    case EMFILE:
    case ENFILE: return QStringLiteral("打开的文件太多");
    case ENOMEM: return QStringLiteral("内存不足");
    case ESTALE: return QStringLiteral("网络文件夹上的文件已失效");
    case EINTR: return QStringLiteral("操作被中断");
    case ECONNREFUSED: return QStringLiteral("连接被拒绝");
    case ECONNRESET: return QStringLiteral("连接被对方断开");
    case EPIPE: return QStringLiteral("连接已断开");
    case ETIMEDOUT: return QStringLiteral("等待应答超时");
    case EHOSTDOWN: return QStringLiteral("对方主机没有开机或不可达");
    case ENETUNREACH:
    case EHOSTUNREACH: return QStringLiteral("网络不通");
    // Zero means that no cause was recorded; the fallback below would describe it as a success,
    // which misleads in a failure message.
    case 0: return QStringLiteral("原因不明");
    default: break;
    }
    // The number goes in first and the system's text last, so a percent sign in that text is never
    // taken for a placeholder. strerror answers in the locale's encoding, hence fromLocal8Bit.
    return QStringLiteral("系统错误 %1（%2）").arg(err).arg(QString::fromLocal8Bit(std::strerror(err)));
}

}  // namespace zpchj
