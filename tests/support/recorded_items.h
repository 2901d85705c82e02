// SPDX-License-Identifier: Apache-2.0
#pragma once
// Looking up what a print job put on the recording surface, for the cheque's
// and the sales list's print tests alike.

#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zpchj::print::recorded {

// The one item that printed text; nothing when none did. A text printed
// twice fails the test.
inline std::optional<RecordedItem> findText(const std::vector<RecordedItem> &items, const QString &text)
{
    std::optional<RecordedItem> found;
    for (const auto &i : items)
        if (i.text == text) {
            EXPECT_FALSE(found) << "printed twice: " << text.toStdString();
            found = i;
        }
    return found;
}

// The texts of items, in the order printed.
inline QStringList textsOf(const std::vector<RecordedItem> &items)
{
    QStringList out;
    for (const auto &i : items)
        out << i.text;
    return out;
}

}  // namespace zpchj::print::recorded
