// SPDX-License-Identifier: Apache-2.0
/* The settings functions of the C interface, called from plain C the way a
 * host calls them. Runs in a configuration folder of its own. */

#include <zpchj.h>

#include "tests/support/c_check.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Reads section/key and compares with expected; returns the error number. */
static int read_is(const char *section, const char *key, const char *expected)
{
    char *value = (char *)"untouched";
    int rc = zpchj_setting_read(section, key, &value);
    if (rc == 0) {
        if (!value || strcmp(value, expected) != 0) {
            fprintf(stderr, "read %s/%s: got \"%s\", expected \"%s\"\n", section, key, value ? value : "(null)",
                    expected);
            ++failures;
        }
        zpchj_free_string(value);
    } else {
        CHECK(value == NULL);
    }
    return rc;
}

int main(void)
{
    char folder[] = "/tmp/zpchj-c-settings-XXXXXX";
    if (!mkdtemp(folder)) {
        perror("mkdtemp");
        return 2;
    }
    char config[sizeof folder + 16];
    snprintf(config, sizeof config, "%s/config", folder);
    setenv("XDG_CONFIG_HOME", config, 1);

    /* No file yet: absent keys read as the empty text. */
    CHECK(read_is("zhpdy", "Tskr", "") == 0);

    CHECK(zpchj_setting_write("zhpdy", "Tskr", "上海云柏达") == 0);
    CHECK(read_is("ZHPDY", "tskr", "上海云柏达") == 0);
    CHECK(zpchj_setting_write("pdf", "Dir", "/srv/票据") == 0);
    CHECK(read_is("pdf", "Dir", "/srv/票据") == 0);
    /* A PDF folder that would read back otherwise is refused, naming why;
     * the folder stored before stays. */
    CHECK(zpchj_setting_write("pdf", "Dir", "/srv/sp ") == 5);
    CHECK(strstr(zpchj_last_error_message(), "ends with a blank") != NULL);
    CHECK(zpchj_setting_write("pdf", "Dir", "/srv/a\nb") == 5);
    CHECK(strstr(zpchj_last_error_message(), "holds a line break") != NULL);
    /* So is a relative one, which would follow the host's working folder. */
    CHECK(zpchj_setting_write("pdf", "Dir", "relative") == 5);
    CHECK(strstr(zpchj_last_error_message(), "relative folder") != NULL);
    CHECK(zpchj_setting_write("pdf", "Dir", "./pdf") == 5);
    CHECK(read_is("pdf", "Dir", "/srv/票据") == 0);
    /* A value in quotes reads back with them. */
    CHECK(zpchj_setting_write("zhpdy", "Tskr", "\"某公司\"") == 0);
    CHECK(read_is("zhpdy", "Tskr", "\"某公司\"") == 0);
    CHECK(zpchj_setting_write("zhpdy", "Tskr", "上海云柏达") == 0);
    CHECK(zpchj_setting_write("zhpdy", "Tl", "1\r\n2") == 0);
    CHECK(read_is("zhpdy", "Tl", "1 2") == 0);

    /* NULL and invalid UTF-8: error 5, nothing written. */
    CHECK(zpchj_setting_write(NULL, "Tl", "1") == 5);
    CHECK(zpchj_setting_write("zhpdy", NULL, "1") == 5);
    CHECK(zpchj_setting_write("zhpdy", "Tl", NULL) == 5);
    CHECK(zpchj_setting_write("zhpdy", "Tl", "\xff") == 5);
    CHECK(zpchj_setting_write("zhpdy", "\xc0\xaf", "1") == 5);
    CHECK(read_is(NULL, "Tl", "") == 5);
    CHECK(read_is("zhpdy", "\xed\xa0\x80", "") == 5);
    CHECK(zpchj_setting_read("zhpdy", "Tl", NULL) == 5);

    /* Names that would break the layout: error 5 for that call alone. */
    CHECK(zpchj_setting_write("zh]pdy", "Tl", "9") == 5);
    CHECK(zpchj_setting_write("zhpdy", "T=l", "9") == 5);
    CHECK(zpchj_setting_write("zhpdy", "", "9") == 5);
    CHECK(zpchj_setting_write("zhpdy", ";Tl", "9") == 5);
    CHECK(read_is("zhpdy", " Tl", "") == 5);
    CHECK(read_is("zhpdy", "Tl", "1 2") == 0);

    /* A file that is not a profile file (here a folder in its place) is left
     * alone: the value is not stored, error 75. */
    char path[sizeof config + 16];
    snprintf(path, sizeof path, "%s/Xshst.jx", config);
    char moved[sizeof path + 8];
    snprintf(moved, sizeof moved, "%s.saved", path);
    CHECK(rename(path, moved) == 0);
    CHECK(mkdir(path, 0700) == 0);
    CHECK(zpchj_setting_write("zhpdy", "Tl", "3") == 75);
    CHECK(read_is("zhpdy", "Tl", "") == 0);
    CHECK(rmdir(path) == 0);
    CHECK(rename(moved, path) == 0);
    CHECK(read_is("zhpdy", "Tl", "1 2") == 0);

    /* A folder where the lock file belongs: the save fails, and the message
     * says which file is in the way. */
    char lock[sizeof path + 8];
    snprintf(lock, sizeof lock, "%s.lock", path);
    CHECK(unlink(lock) == 0);
    CHECK(mkdir(lock, 0700) == 0);
    CHECK(zpchj_setting_write("zhpdy", "Tl", "4") == 75);
    CHECK(strstr(zpchj_last_error_message(), "Xshst.jx.lock") != NULL);
    CHECK(strstr(zpchj_last_error_message(), "是一个文件夹") != NULL);
    CHECK(read_is("zhpdy", "Tl", "1 2") == 0);
    CHECK(rmdir(lock) == 0);

    unlink(path);
    unlink(lock);
    rmdir(config);
    rmdir(folder);
    if (failures)
        fprintf(stderr, "%d check(s) failed\n", failures);
    return failures ? 1 : 0;
}
