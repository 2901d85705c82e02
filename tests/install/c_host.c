// SPDX-License-Identifier: Apache-2.0
/* A C host built against the installed library with pkg-config alone:
 * the store members and the tax-exclusive price, no dialog. With an
 * argument, the version the loaded library must report. */
#include <zpchj/zpchj.h>

#include <stdio.h>
#include <string.h>

static int failures = 0;

static void expect_text(const char *what, int rc, char *text, const char *expected)
{
    if (rc != 0 || text == NULL || strcmp(text, expected) != 0) {
        fprintf(stderr, "%s gave %d \"%s\", expected \"%s\"\n", what, rc, text ? text : "(null)", expected);
        ++failures;
    }
    zpchj_free_string(text);
}

int main(int argc, char **argv)
{
    /* The library loaded is the one of these headers. */
    if (zpchj_version_number() != ZPCHJ_VERSION || strcmp(zpchj_version(), ZPCHJ_VERSION_STRING) != 0
        || (argc > 1 && strcmp(zpchj_version(), argv[1]) != 0)) {
        fprintf(stderr, "the library reports version %s (%d), the headers %s (%d), expected %s\n", zpchj_version(),
                zpchj_version_number(), ZPCHJ_VERSION_STRING, ZPCHJ_VERSION, argc > 1 ? argv[1] : "the headers'");
        ++failures;
    }

    zpchj_object *o = zpchj_create();
    if (o == NULL) {
        fprintf(stderr, "zpchj_create failed\n");
        return 1;
    }
    char *text = NULL;
    int rc = zpchj_Je_put(o, "12345.67");
    rc = rc ? rc : zpchj_Je_get(o, &text);
    expect_text("Je", rc, text, "12345.67");

    text = NULL;
    rc = zpchj_Djksh(o, "117", "1", 1700, &text);
    expect_text("Djksh", rc, text, "100.00");

    text = NULL;
    rc = zpchj_capital_amount("1001.00", &text);
    expect_text("capital amount", rc, text, "壹仟零壹元整");

    if (zpchj_Fpqds(o, 2) != 0 || zpchj_Fpqd1(o, 2, 7, "13.00") != 0) {
        fprintf(stderr, "filling the goods table failed: %s\n", zpchj_last_error_message());
        ++failures;
    }
    rc = zpchj_Fpqd1(o, 1, 8, "x");
    if (rc != 9 || zpchj_last_error_message()[0] == '\0') {
        fprintf(stderr, "Fpqd1 in column 8 gave %d \"%s\", expected 9 and a message\n", rc, zpchj_last_error_message());
        ++failures;
    }
    zpchj_release(o);

    if (failures == 0)
        puts("C host: all checks passed");
    return failures == 0 ? 0 : 1;
}
