// SPDX-License-Identifier: Apache-2.0
// The box the clerk sees while a CUPS job is followed, and its stop button.
#include "dialogs/job_progress_box.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace zpchj::dialogs {
namespace {

QWidget *shownBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == JobProgressBox::windowName() && w->isVisible())
            return w;
    return nullptr;
}

TEST(JobProgressBox, ShowsTheJobsStateAndItsButtonStopsTheWait)
{
    int argc = 1;
    char name[] = "zpchj-tests";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    JobProgressBox box(QStringLiteral("支票打印"), QStringLiteral("支票"));
    EXPECT_EQ(shownBox(), nullptr);  // nothing before the first report
    box.jobState(QStringLiteral("q1"), 7, QStringLiteral("正在打印（CUPS：The printer is not responding.）"), 12);
    QWidget *shown = shownBox();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("支票打印"));
    EXPECT_TRUE(shown->isModal());  // 打印 cannot be pressed again meanwhile
    // The desk's information icon beside the text, as its other boxes have.
    auto *icon = shown->findChild<QLabel *>(QStringLiteral("zpchjJobProgressIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(box.text(),
              jobProgressText(QStringLiteral("支票"), QStringLiteral("q1"), 7,
                              QStringLiteral("正在打印（CUPS：The printer is not responding.）"), 12));
    EXPECT_TRUE(box.text().startsWith(QStringLiteral("支票已送到打印机“q1”（任务 7），正在等它打印完。")));
    EXPECT_TRUE(box.pause(20));  // nobody pressed anything

    auto *stop = shown->findChild<QPushButton *>(JobProgressBox::stopButtonName());
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text(), QStringLiteral("停止等待"));
    QTimer::singleShot(10, stop, &QPushButton::click);
    EXPECT_FALSE(box.pause(60000));  // ends at the press, not after a minute
    EXPECT_FALSE(box.pause(10));     // and stays stopped
    box.finished();
    EXPECT_EQ(shownBox(), nullptr);
}

TEST(JobProgressBox, WithoutWidgetsItOnlyWaits)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    JobProgressBox box(QStringLiteral("发票清单打印"), QStringLiteral("发票清单"));
    box.jobState(QStringLiteral("q1"), 3, QStringLiteral("在队列中等候"), 5);
    EXPECT_TRUE(box.text().startsWith(QStringLiteral("发票清单已送到打印机“q1”（任务 3）")));
    EXPECT_TRUE(box.pause(5));
    box.finished();
}

}  // namespace
}  // namespace zpchj::dialogs
