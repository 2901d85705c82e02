// SPDX-License-Identifier: Apache-2.0
/*
 * zpchj.h - C interface of the cheque and sales-list printing component.
 *
 * Load libzpchj.so in-process from any language that can call C (a C or C++
 * program, Python ctypes, another runtime) and use it through an object, the
 * same way an automation host does:
 *
 *     zpchj_object *o = zpchj_create();
 *     zpchj_Zptt(o, "北京某某商贸有限公司");
 *     zpchj_Je_put(o, "12345.67");
 *     zpchj_zpdy(o);                       opens the cheque dialog
 *     zpchj_print_outcome r;
 *     zpchj_last_print(o, &r);             was the cheque printed?
 *     zpchj_release(o);
 *
 * Threads. An object and the document store it fills belong to the thread
 * that created the object. Every thread has its own store, created empty on
 * its first use there, shared by all objects of that thread and by both
 * dialogs, and never cleared: releasing an object does not touch it. A member
 * called on an object from a thread other than its creator's fails with
 * error 440. The component starts no thread. Its one lock guards the table
 * of live objects for the moment a call looks its object up.
 *
 * Errors. Every int-returning function returns 0 on success or the run-time
 * error number of the failure:
 *     5    invalid argument: a NULL pointer, an object that was released
 *          or did not come from zpchj_create, a text that is not valid
 *          UTF-8, a negative goods-line count, a unit price too large to
 *          write, a line of a dialog script that is no action
 *     6    overflow
 *     7    out of memory (also a goods table beyond 1 000 000 lines)
 *     9    subscript out of range: a cell or header position outside the
 *          table, or a cell before the first zpchj_Fpqds
 *     11   division by zero (zpchj_Djksh with Sh 1 and Shl -10000)
 *     75   path/file access error: a settings value could not be stored
 *          (zpchj_setting_write, or the settings a dialog saves as it closes),
 *          or a dialog script could not be read
 *     440  the dialog cannot open (no display, the application object runs
 *          on another thread, or the dialog is not in this build), or the
 *          object is used on a thread other than its own, or an action of a
 *          dialog script failed
 * A failing call changes nothing in the store. zpchj_last_error_message()
 * describes the calling thread's most recent failure. No C++ exception ever
 * leaves these functions.
 *
 * Texts are NUL-terminated UTF-8, in and out. A text argument that is not
 * well-formed UTF-8 (overlong forms, surrogates, code points above U+10FFFF,
 * truncated sequences) is refused with error 5.
 *
 * Memory. Texts passed in are only read and remain the caller's. A text
 * returned through a char **result is allocated by the library and must be
 * freed with zpchj_free_string(); on failure *result is set to NULL. An object
 * from zpchj_create() is freed with zpchj_release().
 *
 * Objects. A zpchj_object pointer is a handle, never the address of memory
 * the host may read. The library knows which handles are live: a handle that
 * was released, or any other value that did not come from zpchj_create, is
 * refused with error 5 and a message saying which it is, never followed.
 */
#ifndef ZPCHJ_H
#define ZPCHJ_H

#include <stdint.h>

/* The version of these headers. A host compiled against one version may load
 * a later library of the same major version (the SONAME libzpchj.so.MAJOR);
 * zpchj_version_number() says which one it loaded:
 *
 *     if (zpchj_version_number() < ZPCHJ_VERSION)
 *         the library is older than the headers the host was built with
 *
 * ZPCHJ_VERSION is MAJOR * 10000 + MINOR * 100 + PATCH (0.3.0 is 300). The
 * build refuses to configure when these lines and the project's version
 * disagree. */
#define ZPCHJ_VERSION_MAJOR 0
#define ZPCHJ_VERSION_MINOR 3
#define ZPCHJ_VERSION_PATCH 0
#define ZPCHJ_VERSION_STRING "0.3.0"
#define ZPCHJ_VERSION (ZPCHJ_VERSION_MAJOR * 10000 + ZPCHJ_VERSION_MINOR * 100 + ZPCHJ_VERSION_PATCH)

#if defined(__GNUC__)
#define ZPCHJ_API __attribute__((visibility("default")))
#else
#define ZPCHJ_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zpchj_object zpchj_object;

/* The version of the library loaded, as "MAJOR.MINOR.PATCH" (a static text)
 * and as a number in the form of ZPCHJ_VERSION. Any thread, no object. */
ZPCHJ_API const char *zpchj_version(void);
ZPCHJ_API int zpchj_version_number(void);

/* A new object of the class Zpchj, or NULL when memory runs out. */
ZPCHJ_API zpchj_object *zpchj_create(void);

/* Frees an object. NULL, an object already released and any value that is
 * no object are ignored, so a second release does nothing. May be called from
 * any thread, also while a call on the object is still running (from a
 * dialog's message loop): the object then goes when that call returns. */
ZPCHJ_API void zpchj_release(zpchj_object *obj);

/* ChequePayee = text. */
ZPCHJ_API int zpchj_Zptt(zpchj_object *obj, const char *text);

/* Shows the cheque dialog modally and returns when it has closed. Whether
 * the cheque was printed is not in the return code (0 also when the user
 * closed without printing or the print failed): ask zpchj_last_print. A host without a Qt application object
 * gets one created on the calling thread by the first dialog. Error 440 when
 * no display is available (the message names what is missing; it never
 * hangs), or when called from a thread other than the one that runs the
 * application object. Error 75 when the dialog ran and closed but could not
 * save its settings (another program held the settings file's lock for more
 * than 2 seconds, the file is read-only, ...): the message says why, in
 * Chinese ("支票打印对话框 zhpdy1 已关闭，但设置没有保存：..."), the dialog has
 * shown the user a warning box with the same reason, and the user's choices
 * of this opening are lost; whatever the dialog printed is printed. */
ZPCHJ_API int zpchj_zpdy(zpchj_object *obj);

/* Test hook: ZPCHJ_DIALOG_SCRIPT. A program cannot press the buttons of the
 * modal dialog it opened, so a host's own test names, in the environment
 * variable ZPCHJ_DIALOG_SCRIPT, a file of the actions that zpchj-host takes
 * on its command line, one a line, the option and its value apart by one
 * blank; blank lines and lines beginning with "#" are skipped:
 *
 *     --click Cm5                  打印设置 (the sales list's is Cm1)
 *     --printer 另存为 PDF          the PDF printer, from the list Cb1
 *     --answer ok                  确定 for the confirmation that comes next
 *     --click Cm2                  打印
 *
 * Every zpchj_zpdy and zpchj_fpqddy (and the C++ and Python members over
 * them) reads the variable when it is called and, when it names a file,
 * plays the actions on its dialog once the dialog is shown, through the
 * controls' own mouse and key events: the script can do only what a clerk
 * can do in the dialog (--dump and --screenshot write the file they name).
 * It runs unattended: without a display and before any dialog the process
 * goes to Qt's offscreen platform (QT_QPA_PLATFORM=offscreen); a message box
 * no --answer answered answers Cancel (a confirmation: not printed); a
 * dialog still open after the last action is closed as with 退出; so the
 * call always returns. Each scripted call writes one line to stderr
 * ("zpchj: 支票打印对话框 zhpdy1 runs the 4 action(s) of
 * ZPCHJ_DIALOG_SCRIPT=..."), so that a desk never prints scripted unnoticed:
 * never set the variable on a desk. The variable unset or empty: no script.
 * A script that fails fails the call, with a message naming the file:
 *     75   the file cannot be read (missing, not a regular file, larger
 *          than 64 KiB, not UTF-8); no dialog opens
 *     5    a line is no action (the message gives its number); no dialog
 *          opens
 *     440  an action failed (no such control, an entry not in the list, the
 *          dialog already closed) or the dialog closed before it was shown;
 *          the dialog is closed at the failed action
 * zpchj_last_print tells what the dialog did before the failure: not printed
 * unless an action before the failing one printed, and then printed, since
 * the document is out. */

/* Shows the sales-list dialog modally and returns when it has closed. A
 * confirmed print writes the header texts the user corrected back into the
 * store (zpchj_Ts11's positions). Errors 440 and 75 as for zpchj_zpdy; what
 * became of the print, from zpchj_last_print. */
ZPCHJ_API int zpchj_fpqddy(zpchj_object *obj);

/* How a print ended (zpchj_print_outcome.outcome). */
enum {
    ZPCHJ_NOT_PRINTED = 0,  /* closed or cancelled, the 无 entry, no dialog */
    ZPCHJ_PRINTED = 1,      /* the whole document reached its printer or file */
    ZPCHJ_PRINT_FAILED = 2, /* nothing (or not all of it) reached the printer */
    ZPCHJ_PRINT_HELD = 3,   /* CUPS has the job but it had not come out when the
                               wait ended (held, stopped, a paused or unreachable
                               printer): do not print again before looking */
    ZPCHJ_PRINT_UNKNOWN = 4 /* the document was sent but CUPS never told what
                               became of it: look at the printer and the queue */
};
/* The outcome of an object's last zpchj_zpdy or zpchj_fpqddy (a dialog prints
 * at most once: its last attempt). Texts are UTF-8, NULL where there is
 * nothing. */
typedef struct zpchj_print_outcome {
    int outcome;         /* ZPCHJ_NOT_PRINTED ... ZPCHJ_PRINT_UNKNOWN */
    const char *word;    /* "not printed", "printed", "failed", "held", "unknown" */
    const char *printer; /* the printer as the dialog's list shows it */
    const char *file;    /* "另存为 PDF": the PDF file written, full path */
    int32_t job;         /* a CUPS printer: the job id, 0 for none */
    int32_t pages;       /* pages delivered, 0 when nothing was */
    const char *reason;  /* failed, held or unknown: why, in Chinese; not
                           * printed: why, where it was not for the user's
                           * choice (a sales list without goods lines);
                           * printed: the printer's own sheet it came out
                           * on, when not the document's, else NULL */
} zpchj_print_outcome;
/* *result = how this object's last zpchj_zpdy or zpchj_fpqddy ended;
 * ZPCHJ_NOT_PRINTED (all texts NULL) before the first, and after one that
 * could not show its dialog (error 440). Also set when that call returned 75:
 * the cheque may have printed although the settings were not saved. The
 * texts belong to the object and stay valid until the next zpchj_last_print
 * on it or its zpchj_release; word is a static text. Call it on the
 * object's own thread (error 440 otherwise); error 5 for a NULL result or no
 * object, with *result left as not printed. */
ZPCHJ_API int zpchj_last_print(zpchj_object *obj, zpchj_print_outcome *result);
/* *result = ChequeAmount; free it with zpchj_free_string. */
ZPCHJ_API int zpchj_Je_get(zpchj_object *obj, char **result);

/* ChequeAmount = text (the amount as decimal text, "12345.67"). */
ZPCHJ_API int zpchj_Je_put(zpchj_object *obj, const char *text);

/* A new, empty goods table of rows 0 to Ts1 by columns 0 to 7, replacing any
 * old one; ListRowCount = Ts1. Goods lines are rows 1 to Ts1. Error 5 for a
 * negative Ts1, 7 above 1 000 000. */
ZPCHJ_API int zpchj_Fpqds(zpchj_object *obj, int32_t Ts1);

/* ListRowCount = value; the goods table is not touched. Error 6 above
 * 1 000 000, the most lines a sales list prints; the count stays as it was. */
ZPCHJ_API int zpchj_xTs(zpchj_object *obj, int32_t value);

/* Goods table cell (line i, column i2) = vNewValue. Columns: 0 name,
 * 1 specification, 2 unit, 3 quantity, 4 unit price, 5 amount, 6 tax rate,
 * 7 tax. Error 9 outside the table or before the first zpchj_Fpqds. */
ZPCHJ_API int zpchj_Fpqd1(zpchj_object *obj, int32_t i, int32_t i2, const char *vNewValue);

/* Header field i = vNewValue: 0 buyer, 1 seller, 2 invoice code, 3 invoice
 * number, 4 issue date, 5 drawer. Error 9 for i outside 0 to 5. */
ZPCHJ_API int zpchj_Ts11(zpchj_object *obj, int32_t i, const char *vNewValue);

/* ListTotalAmount = text. */
ZPCHJ_API int zpchj_Zje1(zpchj_object *obj, const char *text);

/* ListTotalTax = text. */
ZPCHJ_API int zpchj_Zshe1(zpchj_object *obj, const char *text);

/* *result = the unit price dj with the tax taken out when Sh reads 1, at the
 * tax rate Shl given in ten-thousandths (17 % is 1700): "117", "1", 1700 give
 * "100.00". At most 11 digits. Touches no store. */
ZPCHJ_API int zpchj_Djksh(zpchj_object *obj, const char *dj, const char *Sh, int64_t Shl, char **result);

/* *result = the capital wording of an amount in figures, as written on a
 * cheque: "1001.00" gives 壹仟零壹元整. A text that is not an amount of at most
 * 8 integer digits gives the empty text (and returns 0). */
ZPCHJ_API int zpchj_capital_amount(const char *amount, char **result);

/* The message of the calling thread's most recent failure ("" if none). The
 * text belongs to the library and stays valid until the next failing call on
 * this thread. */
ZPCHJ_API const char *zpchj_last_error_message(void);

/* Frees a text returned by this library; NULL is ignored. */
ZPCHJ_API void zpchj_free_string(char *s);

/* The settings file, the component's only configuration: "Xshst.jx" in
 * $XDG_CONFIG_HOME (when set to an absolute path) or else ~/.config, one
 * section per dialog ("zhpdy" cheque, "fpqddy" sales list) and others such as
 * section "pdf", key "Dir" (the folder PDF output goes to). Section and key
 * names are compared without regard to case. A failure is described by
 * zpchj_last_error_message(), as for the other functions.
 *
 * Names that would break the file's layout are refused with error 5: an empty
 * name, a name with a line break or with a blank at either end, a section
 * containing "]", a key containing "=" or starting with "[" or ";". */

/* *result = the value of key in section, blanks removed from both ends and
 * cut to at most 1023 bytes (never inside a character); "" when the file, the
 * section or the key is absent or the file is damaged. A key that the user's
 * file does not have is read from the desk's settings, "Xshst.jx" in the
 * system's configuration folders (XDG_CONFIG_DIRS, else /etc/xdg), which
 * zpchj_setting_write never touches. Free it with
 * zpchj_free_string. Error 5 for a NULL argument, a text that is not valid
 * UTF-8 or a refused name; 7 out of memory. */
ZPCHJ_API int zpchj_setting_read(const char *section, const char *key, char **result);

/* Stores value under key in section, creating the file, the section and the
 * key as needed; line breaks in value become spaces. The file is replaced
 * atomically under a lock shared with every other writer, so a crash leaves
 * the old or the new file and concurrent writers lose nothing.
 * Error 5 for a NULL argument, a text that is not valid UTF-8, a refused
 * name, or a PDF folder (section "pdf", key "Dir") that would not read back
 * as given: with a blank at either end, a line break, a NUL, or more than
 * 1023 bytes, or that is relative (not "/...", "~" or "~/...": it would
 * follow the host's working folder) (the message names the problem); 75 (path/file access error) when the value could not be stored: the
 * folder or the disk refused it, another writer held the lock for more than
 * 2 seconds, the lock file "Xshst.jx.lock" is a folder or a symbolic link, or
 * the existing file is binary, larger than 1 MiB, unreadable, or read-only
 * (such a file is left exactly as it is); the message names the file and the
 * cause. Nothing is changed on failure. */
ZPCHJ_API int zpchj_setting_write(const char *section, const char *key, const char *value);

#ifdef __cplusplus
}
#endif

#endif /* ZPCHJ_H */
