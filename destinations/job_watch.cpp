// SPDX-License-Identifier: Apache-2.0
#include "destinations/job_watch.h"

#include "settings/settings.h"

namespace zpchj::destinations {

namespace {

thread_local JobWatch *t_watch = nullptr;

}  // namespace

JobWatch *jobWatch()
{
    return t_watch;
}

ScopedJobWatch::ScopedJobWatch(JobWatch *watch) : m_previous(t_watch)
{
    t_watch = watch;
}

ScopedJobWatch::~ScopedJobWatch()
{
    t_watch = m_previous;
}

int jobWaitFromSetting(QStringView stored)
{
    // Only plain digits: "30", not "30s", "-1", "3e1" or "0x1e". A value
    // nobody meant gives the sound default rather than no wait at all.
    const QStringView text = stored.trimmed();
    if (text.isEmpty() || text.size() > 4)
        return kDefaultJobWaitSeconds;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return kDefaultJobWaitSeconds;
    const int seconds = text.toInt();
    return seconds <= kMaxJobWaitSeconds ? seconds : kDefaultJobWaitSeconds;
}

int jobWaitSeconds()
{
    return jobWaitFromSetting(settings::ReadSetting(QStringLiteral("cups"), QStringLiteral("Wait")));
}

}  // namespace zpchj::destinations
