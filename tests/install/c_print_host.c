// SPDX-License-Identifier: Apache-2.0
/* A C host of the installed library, built with pkg-config alone, that
 * prints a cheque and a sales list to PDF through the dialogs. A C program
 * cannot press the buttons of the modal dialog it opened, so each dialog is
 * played by the dialog script that ZPCHJ_DIALOG_SCRIPT names (the library's
 * test hook): CHEQUE_SCRIPT for zpchj_zpdy, LIST_SCRIPT for zpchj_fpqddy, each
 * choosing "另存为 PDF", pressing 打印 and answering the confirmation. The host
 * stores PDF_FOLDER as the PDF printer's folder, fills the store, opens each
 * dialog and checks through zpchj_last_print that it printed one page into
 * PDF_FOLDER; it writes the two PDF files on stdout, one a line.
 *
 * Usage: c_print_host PDF_FOLDER CHEQUE_SCRIPT LIST_SCRIPT, with
 * XDG_CONFIG_HOME set to a folder of the caller's (the settings file is
 * written there). Without a display the dialogs run offscreen. */
#define _POSIX_C_SOURCE 200809L
#include <zpchj/zpchj.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Opens one dialog under its script; 0 when it printed one page into folder. */
static int print_scripted(zpchj_object *o, int (*open_dialog)(zpchj_object *), const char *what, const char *script,
                          const char *folder)
{
    if (setenv("ZPCHJ_DIALOG_SCRIPT", script, 1) != 0) {
        perror("setenv");
        return 1;
    }
    const int rc = open_dialog(o);
    zpchj_print_outcome r;
    if (zpchj_last_print(o, &r) != 0) {
        fprintf(stderr, "%s: zpchj_last_print failed: %s\n", what, zpchj_last_error_message());
        return 1;
    }
    struct stat info;
    const size_t length = strlen(folder);
    if (rc != 0 || r.outcome != ZPCHJ_PRINTED || strcmp(r.word, "printed") != 0 || r.pages != 1 || r.file == NULL
        || strncmp(r.file, folder, length) != 0 || r.file[length] != '/' || stat(r.file, &info) != 0
        || !S_ISREG(info.st_mode) || info.st_size == 0) {
        fprintf(stderr, "%s: rc %d (%s), outcome %d \"%s\" on %s, file %s, %d page(s): %s\n", what, rc,
                rc ? zpchj_last_error_message() : "", r.outcome, r.word, r.printer ? r.printer : "(none)",
                r.file ? r.file : "(none)", (int)r.pages, r.reason ? r.reason : "");
        return 1;
    }
    printf("%s\n", r.file);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 4 || argv[1][0] != '/') {
        fprintf(stderr, "usage: c_print_host /absolute/PDF_FOLDER CHEQUE_SCRIPT LIST_SCRIPT\n");
        return 2;
    }
    const char *folder = argv[1];
    /* The PDF printer writes into a folder that is there. */
    if ((mkdir(folder, 0700) != 0 && access(folder, W_OK) != 0) || zpchj_setting_write("pdf", "Dir", folder) != 0) {
        fprintf(stderr, "storing the PDF folder failed: %s\n", zpchj_last_error_message());
        return 1;
    }
    zpchj_object *o = zpchj_create();
    if (o == NULL) {
        fprintf(stderr, "zpchj_create failed\n");
        return 1;
    }
    int failed = zpchj_Zptt(o, "北京某某商贸有限公司") || zpchj_Je_put(o, "12345.67");
    failed = failed || print_scripted(o, zpchj_zpdy, "cheque", argv[2], folder);

    static const char *const line[8] = {"办公椅", "网布", "把", "2", "458.00", "916.00", "13%", "119.08"};
    static const char *const header[6] = {
        "上海某某科技有限公司", "北京某某商贸有限公司", "1100231130", "08123456", "2024年05月20日", "王丽"};
    failed = failed || zpchj_Fpqds(o, 1);
    for (int c = 0; c < 8 && !failed; ++c)
        failed = zpchj_Fpqd1(o, 1, c, line[c]);
    for (int i = 0; i < 6 && !failed; ++i)
        failed = zpchj_Ts11(o, i, header[i]);
    failed = failed || zpchj_Zje1(o, "916.00") || zpchj_Zshe1(o, "119.08");
    failed = failed || print_scripted(o, zpchj_fpqddy, "sales list", argv[3], folder);
    if (failed && zpchj_last_error_message()[0] != '\0')
        fprintf(stderr, "%s\n", zpchj_last_error_message());
    zpchj_release(o);
    return failed ? 1 : 0;
}
