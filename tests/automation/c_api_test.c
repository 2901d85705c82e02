// SPDX-License-Identifier: Apache-2.0
/* The C interface as a C host uses it: plain C, linked against libzpchj.so. */
#include <zpchj.h>

#include "tests/support/c_check.h"

#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define CHECK_RC(call, expected)                                                                                       \
    do {                                                                                                               \
        int rc_ = (call);                                                                                              \
        if (rc_ != (expected)) {                                                                                       \
            fprintf(stderr, "%s:%d: %s returned %d, expected %d (%s)\n", __FILE__, __LINE__, #call, rc_, (expected),   \
                    zpchj_last_error_message());                                                                       \
            ++failures;                                                                                                \
        }                                                                                                              \
    } while (0)

/* Je as text; "<error n>" when reading fails. The caller frees the result. */
static char *amount_of(zpchj_object *o)
{
    char *text = NULL;
    int rc = zpchj_Je_get(o, &text);
    if (rc != 0) {
        char *message = malloc(32);
        snprintf(message, 32, "<error %d>", rc);
        return message;
    }
    return text;
}

static void check_amount(zpchj_object *o, const char *expected, int line)
{
    char *text = amount_of(o);
    if (strcmp(text, expected) != 0) {
        fprintf(stderr, "%s:%d: Je is \"%s\", expected \"%s\"\n", __FILE__, line, text, expected);
        ++failures;
    }
    zpchj_free_string(text);
}

static void check_djksh(zpchj_object *o, const char *dj, const char *sh, int64_t shl, const char *expected, int line)
{
    char *text = NULL;
    int rc = zpchj_Djksh(o, dj, sh, shl, &text);
    if (rc != 0 || text == NULL || strcmp(text, expected) != 0) {
        fprintf(stderr, "%s:%d: Djksh(%s, %s, %lld) gave %d \"%s\", expected \"%s\"\n", __FILE__, line, dj, sh,
                (long long)shl, rc, text ? text : "(null)", expected);
        ++failures;
    }
    zpchj_free_string(text);
}

struct thread_call {
    zpchj_object *foreign; /* created by the main thread */
    zpchj_object *doomed;  /* created by the main thread, released here */
    int foreign_rc;
    int own_get_rc;
    char *own_amount;
};

static void *other_thread(void *arg)
{
    struct thread_call *call = arg;
    call->foreign_rc = zpchj_Je_put(call->foreign, "1.00");
    zpchj_object *own = zpchj_create();
    call->own_get_rc = zpchj_Je_get(own, &call->own_amount);
    zpchj_release(own);
    zpchj_release(call->doomed);
    return NULL;
}

/* Every member refuses an object that is no live object with error 5 and a
   message containing why. */
static void check_refused(zpchj_object *o, const char *why, int line)
{
    char *text = (char *)"untouched";
    int rcs[12];
    int n = 0;
    rcs[n++] = zpchj_Zptt(o, "x");
    rcs[n++] = zpchj_zpdy(o);
    rcs[n++] = zpchj_fpqddy(o);
    rcs[n++] = zpchj_Je_get(o, &text);
    rcs[n++] = zpchj_Je_put(o, "1.00");
    rcs[n++] = zpchj_Fpqds(o, 3);
    rcs[n++] = zpchj_xTs(o, 3);
    rcs[n++] = zpchj_Fpqd1(o, 1, 1, "x");
    rcs[n++] = zpchj_Ts11(o, 1, "x");
    rcs[n++] = zpchj_Zje1(o, "1.00");
    rcs[n++] = zpchj_Zshe1(o, "1.00");
    rcs[n++] = zpchj_Djksh(o, "117", "1", 1700, &text);
    for (int i = 0; i < n; ++i)
        if (rcs[i] != 5) {
            fprintf(stderr, "%s:%d: member %d returned %d, expected 5\n", __FILE__, line, i, rcs[i]);
            ++failures;
        }
    if (strstr(zpchj_last_error_message(), why) == NULL) {
        fprintf(stderr, "%s:%d: \"%s\" does not say \"%s\"\n", __FILE__, line, zpchj_last_error_message(), why);
        ++failures;
    }
    CHECK(text == NULL);
}

int main(void)
{
    /* The loaded library's version is the project's, given by the build. */
    CHECK(strcmp(zpchj_version(), ZPCHJ_TEST_PROJECT_VERSION) == 0);
    CHECK(zpchj_version_number() == ZPCHJ_TEST_PROJECT_VERSION_NUMBER);

    zpchj_object *first = zpchj_create();
    zpchj_object *second = zpchj_create();
    CHECK(first != NULL && second != NULL);

    /* The store starts empty and is shared by both objects. */
    check_amount(first, "", __LINE__);
    CHECK_RC(zpchj_Je_put(first, "12345.67"), 0);
    check_amount(second, "12345.67", __LINE__);
    CHECK_RC(zpchj_Zptt(second, "北京某某商贸有限公司"), 0);

    /* Invalid UTF-8 and NULL pointers are refused; the amount stays. */
    const char *malformed[] = {"\xC0\xAF", "\xED\xA0\x80", "12\xE4\xB8", "\xF4\x90\x80\x80", "\x80"};
    for (size_t i = 0; i < sizeof malformed / sizeof malformed[0]; ++i) {
        CHECK_RC(zpchj_Je_put(first, malformed[i]), 5);
        CHECK(strstr(zpchj_last_error_message(), "UTF-8") != NULL);
    }
    CHECK_RC(zpchj_Je_put(first, NULL), 5);
    CHECK_RC(zpchj_Je_put(NULL, "1.00"), 5);
    CHECK_RC(zpchj_Je_get(first, NULL), 5);
    char *unset = (char *)"untouched";
    CHECK_RC(zpchj_Je_get(NULL, &unset), 5);
    CHECK(unset == NULL);
    check_amount(first, "12345.67", __LINE__);

    /* Non-ASCII text comes back as the same UTF-8. */
    CHECK_RC(zpchj_Je_put(first, "壹佰元"), 0);
    check_amount(second, "壹佰元", __LINE__);

    /* The goods table. */
    CHECK_RC(zpchj_Fpqd1(first, 1, 0, "办公椅"), 9); /* before any Fpqds */
    CHECK_RC(zpchj_Fpqds(first, -1), 5);
    CHECK_RC(zpchj_Fpqds(first, 2147483647), 7);
    CHECK(strstr(zpchj_last_error_message(), "memory") != NULL);
    CHECK_RC(zpchj_Fpqds(first, 3), 0);
    CHECK_RC(zpchj_Fpqd1(second, 3, 7, "45.50"), 0);
    CHECK_RC(zpchj_Fpqd1(first, 3, 8, "x"), 9);
    CHECK_RC(zpchj_Fpqd1(first, 4, 0, "x"), 9);
    CHECK_RC(zpchj_Fpqd1(first, 1, 0, "\xFF"), 5);
    CHECK_RC(zpchj_xTs(first, 30), 0);
    /* A line count the print could never finish is an overflow. */
    CHECK_RC(zpchj_xTs(first, 1000000), 0);
    CHECK_RC(zpchj_xTs(first, 1000001), 6);
    CHECK(strstr(zpchj_last_error_message(), "1000000") != NULL);
    CHECK_RC(zpchj_xTs(first, 2147483647), 6);
    CHECK_RC(zpchj_xTs(first, 30), 0);
    CHECK_RC(zpchj_Ts11(first, 5, "王丽"), 0);
    CHECK_RC(zpchj_Ts11(first, 6, "x"), 9);
    CHECK_RC(zpchj_Ts11(first, -1, "x"), 9);
    CHECK_RC(zpchj_Zje1(first, "1050.00"), 0);
    CHECK_RC(zpchj_Zshe1(first, "136.50"), 0);
    CHECK_RC(zpchj_Zshe1(first, NULL), 5);

    /* Before any dialog: not printed, nothing named. */
    zpchj_print_outcome outcome;
    CHECK_RC(zpchj_last_print(first, &outcome), 0);
    CHECK(outcome.outcome == ZPCHJ_NOT_PRINTED);
    CHECK(strcmp(outcome.word, "not printed") == 0);
    CHECK(outcome.printer == NULL && outcome.file == NULL && outcome.reason == NULL);
    CHECK(outcome.job == 0 && outcome.pages == 0);
    CHECK_RC(zpchj_last_print(first, NULL), 5);
    CHECK_RC(zpchj_last_print(NULL, &outcome), 5);
    CHECK(outcome.outcome == ZPCHJ_NOT_PRINTED && outcome.printer == NULL);

    /* This test runs with no display: neither dialog can open, and each
       says why. */
    CHECK_RC(zpchj_zpdy(first), 440);
    CHECK_RC(zpchj_last_print(first, &outcome), 0);
    CHECK(outcome.outcome == ZPCHJ_NOT_PRINTED);
    CHECK(strstr(zpchj_last_error_message(), "display") != NULL);
    /* A platform that is not there, or a setting that names none, is named
       in the message. */
    setenv("QT_QPA_PLATFORM", "nonexistent", 1);
    CHECK_RC(zpchj_zpdy(first), 440);
    CHECK(strstr(zpchj_last_error_message(), "\"nonexistent\" is not installed") != NULL);
    const char *unnamed[] = {";", " ", ":size=800x600", ";;"};
    for (size_t i = 0; i < sizeof unnamed / sizeof unnamed[0]; ++i) {
        char expected[64];
        snprintf(expected, sizeof expected, "QT_QPA_PLATFORM=\"%s\" names no", unnamed[i]);
        setenv("QT_QPA_PLATFORM", unnamed[i], 1);
        CHECK_RC(zpchj_zpdy(first), 440);
        if (strstr(zpchj_last_error_message(), expected) == NULL) {
            fprintf(stderr, "%s:%d: \"%s\" does not say \"%s\"\n", __FILE__, __LINE__, zpchj_last_error_message(),
                    expected);
            ++failures;
        }
    }
    unsetenv("QT_QPA_PLATFORM");
    CHECK_RC(zpchj_fpqddy(first), 440);
    CHECK(strstr(zpchj_last_error_message(), "display") != NULL);

    /* Tax-exclusive unit price, rate in ten-thousandths. */
    check_djksh(first, "117", "1", 1700, "100.00", __LINE__);
    check_djksh(first, "10", "1", 1700, "8.5470085470", __LINE__);
    check_djksh(first, "12.5", "", 1700, "12.50", __LINE__);
    check_djksh(first, "1234567890.5", "0", 0, "1234567890.50", __LINE__);
    /* The lowest rate: 1 / (1 - 922337203685476.5808) is zero at nine
       decimals, and zero has no sign. */
    check_djksh(first, "1", "1", INT64_MIN, "0.000000000", __LINE__);
    char *price = (char *)"untouched";
    CHECK_RC(zpchj_Djksh(first, "117", "1", -10000, &price), 11);
    CHECK(price == NULL);
    CHECK_RC(zpchj_Djksh(first, "123456789012", "0", 0, &price), 5);
    CHECK_RC(zpchj_Djksh(first, "1e999", "0", 0, &price), 6);
    CHECK_RC(zpchj_Djksh(first, NULL, "1", 1700, &price), 5);
    CHECK_RC(zpchj_Djksh(first, "117", "1", 1700, NULL), 5);

    /* Capital wording for hosts that print it themselves. */
    char *wording = NULL;
    CHECK_RC(zpchj_capital_amount("12345.67", &wording), 0);
    CHECK(wording != NULL && strcmp(wording, "壹万贰仟叁佰肆拾伍元陆角柒分") == 0);
    zpchj_free_string(wording);
    CHECK_RC(zpchj_capital_amount("\xC3", &wording), 5);
    CHECK(wording == NULL);

    /* Another thread has its own store and may not use this thread's object,
       but may release it. */
    struct thread_call call = {first, zpchj_create(), -1, -1, NULL};
    pthread_t thread;
    CHECK(pthread_create(&thread, NULL, other_thread, &call) == 0);
    pthread_join(thread, NULL);
    CHECK(call.foreign_rc == 440);
    CHECK(call.own_get_rc == 0 && call.own_amount != NULL && call.own_amount[0] == '\0');
    zpchj_free_string(call.own_amount);
    check_amount(first, "壹佰元", __LINE__);
    check_refused(call.doomed, "released", __LINE__);

    /* A released object is refused, never followed, and releasing it again
       does nothing. Its handle is not given to a new object, so the stale
       handle cannot reach that one's data either. */
    zpchj_object *gone = zpchj_create();
    CHECK(gone != NULL);
    zpchj_release(gone);
    check_refused(gone, "released", __LINE__);
    zpchj_release(gone);
    zpchj_release(gone);
    zpchj_object *fresh = zpchj_create();
    CHECK(fresh != NULL && fresh != gone);
    check_refused(gone, "released", __LINE__);
    check_amount(fresh, "壹佰元", __LINE__);
    zpchj_release(fresh);

    /* A pointer that never was an object: refused, and release ignores it. */
    static char not_an_object[64];
    zpchj_object *bogus[] = {(zpchj_object *)not_an_object, (zpchj_object *)(uintptr_t)1,
                             (zpchj_object *)(uintptr_t)-1};
    for (size_t i = 0; i < sizeof bogus / sizeof bogus[0]; ++i) {
        check_refused(bogus[i], "not one made by zpchj_create", __LINE__);
        zpchj_release(bogus[i]);
    }
    check_amount(first, "壹佰元", __LINE__);

    /* Releasing an object keeps the store. */
    zpchj_release(first);
    check_amount(second, "壹佰元", __LINE__);
    zpchj_release(second);
    zpchj_release(NULL);
    zpchj_free_string(NULL);

    if (failures)
        fprintf(stderr, "%d check(s) failed\n", failures);
    else
        printf("C interface: all checks passed\n");
    return failures ? 1 : 0;
}
