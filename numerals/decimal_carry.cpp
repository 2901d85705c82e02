// SPDX-License-Identifier: Apache-2.0
#include "numerals/decimal_carry.h"

namespace zpchj::numerals {

bool addOneInLastPlace(std::string &digits, std::size_t first)
{
    std::size_t i = digits.size();
    while (i > first) {
        --i;
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        // The carry moves left: "199" passes through "190" and "100" to "200".
        digits[i] = '0';
    }
    // Also reached when no digits stand from first on.
    return true;
}

}  // namespace zpchj::numerals
