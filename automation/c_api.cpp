// The C interface: every entry point converts its texts, calls the class and
// turns any failure into the run-time error number, so that nothing thrown
// inside the component reaches a host.

#include <zpchj.h>

#include "automation/c_api_support.h"
#include "automation/zpchj.h"
#include "core/runtime_error.h"
#include "numerals/capital_amount.h"

#include <QByteArray>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <thread>

struct zpchj_object {
    zpchj::automation::Zpchj object;
    std::thread::id owner = std::this_thread::get_id();
};

namespace {

using zpchj::RuntimeError;
namespace errors = zpchj::errors;
using namespace zpchj::automation::capi;

zpchj::automation::Zpchj &member(zpchj_object *obj)
{
    if (!obj)
        throw RuntimeError(errors::InvalidArgument, "the object is NULL");
    if (obj->owner != std::this_thread::get_id())
        throw RuntimeError(errors::AutomationError,
                           "the object belongs to another thread: use it only on the thread that created it");
    return obj->object;
}

}  // namespace

extern "C" {

zpchj_object *zpchj_create(void)
{
    zpchj_object *obj = new (std::nothrow) zpchj_object;
    if (!obj)
        fail(errors::OutOfMemory, "out of memory");
    return obj;
}

void zpchj_release(zpchj_object *obj) { delete obj; }

int zpchj_Zptt(zpchj_object *obj, const char *text_)
{
    return guarded([&] {
        auto &o = member(obj);
        o.Zptt(text(text_, "the payee"));
    });
}

int zpchj_zpdy(zpchj_object *obj)
{
    return guarded([&] { member(obj).zpdy(); });
}

int zpchj_fpqddy(zpchj_object *obj)
{
    return guarded([&] { member(obj).fpqddy(); });
}

int zpchj_Je_get(zpchj_object *obj, char **result)
{
    return guarded([&] {
        char **slot = resultSlot(result);
        *slot = toCString(member(obj).Je());
    });
}

int zpchj_Je_put(zpchj_object *obj, const char *text_)
{
    return guarded([&] {
        auto &o = member(obj);
        o.Je(text(text_, "the amount"));
    });
}

int zpchj_Fpqds(zpchj_object *obj, int32_t Ts1)
{
    return guarded([&] { member(obj).Fpqds(Ts1); });
}

int zpchj_xTs(zpchj_object *obj, int32_t value)
{
    return guarded([&] { member(obj).xTs(value); });
}

int zpchj_Fpqd1(zpchj_object *obj, int32_t i, int32_t i2, const char *vNewValue)
{
    return guarded([&] {
        auto &o = member(obj);
        o.Fpqd1(i, i2, text(vNewValue, "the cell text"));
    });
}

int zpchj_Ts11(zpchj_object *obj, int32_t i, const char *vNewValue)
{
    return guarded([&] {
        auto &o = member(obj);
        o.Ts11(i, text(vNewValue, "the header text"));
    });
}

int zpchj_Zje1(zpchj_object *obj, const char *text_)
{
    return guarded([&] {
        auto &o = member(obj);
        o.Zje1(text(text_, "the total amount"));
    });
}

int zpchj_Zshe1(zpchj_object *obj, const char *text_)
{
    return guarded([&] {
        auto &o = member(obj);
        o.Zshe1(text(text_, "the total tax"));
    });
}

int zpchj_Djksh(zpchj_object *obj, const char *dj, const char *Sh, int64_t Shl, char **result)
{
    return guarded([&] {
        char **slot = resultSlot(result);
        auto &o = member(obj);
        const QString price = text(dj, "the unit price dj");
        const QString flag = text(Sh, "the tax flag Sh");
        *slot = toCString(o.Djksh(price, flag, zpchj::numerals::Currency::fromRaw(Shl)));
    });
}

int zpchj_capital_amount(const char *amount, char **result)
{
    return guarded([&] {
        char **slot = resultSlot(result);
        *slot = toCString(zpchj::numerals::CapitalAmount(text(amount, "the amount")));
    });
}

const char *zpchj_last_error_message(void) { return lastErrorMessage(); }

void zpchj_free_string(char *s) { std::free(s); }

}  // extern "C"
