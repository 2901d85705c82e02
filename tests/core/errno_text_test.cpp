// SPDX-License-Identifier: Apache-2.0
// The causes of failed system calls, as a book-keeper reads them.
#include "core/errno_text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace zpchj {
namespace {

// Compares errnoText with fixed Chinese phrases for eleven errno values, then with a text holding
// number and system wording for a value that has no phrase.
TEST(ErrnoText, CommonCausesInChinese)
{
    struct Case {
        int err;
        const char *text;
    };
    const Case cases[] = {
        {ENOSPC, "磁盘空间已满"},       {EDQUOT, "超出了磁盘配额"},    {EFBIG, "文件超过了允许的大小"},
        {EIO, "磁盘读写出错"},          {EROFS, "磁盘只能读、不能写"}, {EACCES, "没有权限"},
        {ENOENT, "文件或文件夹不存在"}, {ECONNREFUSED, "连接被拒绝"},  {EPIPE, "连接已断开"},
        {ECONNRESET, "连接被对方断开"}, {ETIMEDOUT, "等待应答超时"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errnoText(c.err), QString::fromUtf8(c.text)) << c.err;
}

TEST(ErrnoText, AnUncommonCauseKeepsTheSystemsNumberAndWords)
{
    // The expected words are glibc's English message for EXDEV, so this check depends on the C
    // library and its message language.
    EXPECT_EQ(errnoText(EXDEV), QStringLiteral("系统错误 %1（Invalid cross-device link）").arg(EXDEV));
}

}  // namespace
}  // namespace zpchj
