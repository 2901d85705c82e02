// SPDX-License-Identifier: Apache-2.0
/* The checks of the tests written in plain C (the C interface as a C host
 * calls it): a failed check prints its place and condition and counts in
 * failures; main returns failures != 0. Include once per test program. */
#ifndef ZPCHJ_TESTS_C_CHECK_H
#define ZPCHJ_TESTS_C_CHECK_H

#include <stdio.h>

static int failures = 0;

#define CHECK(cond)                                                                                                    \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);                                   \
            ++failures;                                                                                                \
        }                                                                                                              \
    } while (0)

#endif
