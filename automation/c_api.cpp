// SPDX-License-Identifier: Apache-2.0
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

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <unordered_map>

namespace {

using zpchj::RuntimeError;
namespace errors = zpchj::errors;
using namespace zpchj::automation::capi;

// One object a host created and has not released yet.
struct LiveObject {
    zpchj::automation::Zpchj object;
    std::thread::id owner = std::this_thread::get_id();
    // The texts zpchj_last_print handed out last, kept for the host.
    QByteArray printer, file, reason;
};

// The objects the host holds. A handle is not the address of an object but a
// number never handed out twice, so a handle kept after zpchj_release (or any
// other value a host passes) is recognised as no object instead of being
// followed into freed or foreign memory, and a released handle never comes to
// mean a newer object. The n-th object's handle is 16 n + 8, which tells a
// released handle from a value that never was one.
//
// zpchj_release may come from any thread, also while a call on the object is
// running (from host code that the dialog's message loop runs): every call
// holds its object for its own duration, so the object goes when the last
// call on it has returned. The lock guards the table only for the moment a
// call looks its object up, and in zpchj_create and zpchj_release.
class Registry {
public:
    // A new object's handle; throws std::bad_alloc.
    zpchj_object *add()
    {
        auto live = std::make_shared<LiveObject>();
        const std::lock_guard<std::mutex> lock(m_mutex);
        const std::uintptr_t handle = m_nextSerial * kStride + kOffset;
        m_objects.emplace(handle, std::move(live));
        ++m_nextSerial;
        return reinterpret_cast<zpchj_object *>(handle);
    }

    // The object behind a handle, held for the caller; throws
    // RuntimeError(InvalidArgument) for a handle that is no live object.
    std::shared_ptr<LiveObject> find(const zpchj_object *obj)
    {
        if (!obj)
            throw RuntimeError(errors::kInvalidArgument, "the object is NULL");
        const auto handle = reinterpret_cast<std::uintptr_t>(obj);
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_objects.find(handle);
        if (it != m_objects.end())
            return it->second;
        if (wasIssued(handle))
            throw RuntimeError(errors::kInvalidArgument,
                               "the object has been released with zpchj_release; create a new one with zpchj_create");
        throw RuntimeError(errors::kInvalidArgument, "the object is not one made by zpchj_create");
    }

    // Forgets the object; a handle that is no live object is ignored.
    void remove(const zpchj_object *obj) noexcept
    {
        std::shared_ptr<LiveObject> last;  // destroyed after the lock is let go
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_objects.find(reinterpret_cast<std::uintptr_t>(obj));
        if (it == m_objects.end())
            return;
        last = std::move(it->second);
        m_objects.erase(it);
    }

private:
    static constexpr std::uintptr_t kStride = 16;
    static constexpr std::uintptr_t kOffset = 8;

    bool wasIssued(std::uintptr_t handle) const
    {
        const std::uintptr_t serial = handle / kStride;
        return handle % kStride == kOffset && serial >= 1 && serial < m_nextSerial;
    }

    std::mutex m_mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<LiveObject>> m_objects;
    std::uintptr_t m_nextSerial = 1;
};

// Never destroyed: a host may release its objects from its own exit handlers,
// after the library's static objects are gone.
Registry &registry()
{
    static Registry *const table = new Registry;
    return *table;
}

// The live object behind a handle, held for one call on its own thread.
class Member {
public:
    explicit Member(const zpchj_object *obj) : m_live(registry().find(obj))
    {
        if (m_live->owner != std::this_thread::get_id())
            throw RuntimeError(errors::kAutomationError,
                               "the object belongs to another thread: use it only on the thread that created it");
    }
    zpchj::automation::Zpchj *operator->() const { return &m_live->object; }
    LiveObject &live() const { return *m_live; }

private:
    std::shared_ptr<LiveObject> m_live;
};

}  // namespace

extern "C" {

// The version of the headers this library was compiled with, which the
// build keeps equal to the project's version.
const char *zpchj_version(void)
{
    return ZPCHJ_VERSION_STRING;
}

int zpchj_version_number(void)
{
    return ZPCHJ_VERSION;
}

zpchj_object *zpchj_create(void)
{
    try {
        return registry().add();
    } catch (...) {
        fail(errors::kOutOfMemory, "out of memory");
        return nullptr;
    }
}

void zpchj_release(zpchj_object *obj)
{
    if (obj)
        registry().remove(obj);
}

int zpchj_Zptt(zpchj_object *obj, const char *text_)
{
    return errorNumberOf([&] {
        const Member o(obj);
        o->Zptt(text(text_, "the payee"));
    });
}

int zpchj_zpdy(zpchj_object *obj)
{
    return errorNumberOf([&] { Member(obj)->zpdy(); });
}

int zpchj_fpqddy(zpchj_object *obj)
{
    return errorNumberOf([&] { Member(obj)->fpqddy(); });
}

int zpchj_last_print(zpchj_object *obj, zpchj_print_outcome *result)
{
    return errorNumberOf([&] {
        if (!result)
            throw RuntimeError(errors::kInvalidArgument, "the result is NULL");
        *result = zpchj_print_outcome{};
        result->outcome = ZPCHJ_NOT_PRINTED;
        result->word = "not printed";
        const Member o(obj);
        LiveObject &live = o.live();
        const zpchj::print::PrintOutcome &last = o->lastPrint();
        // Set aside before the texts are replaced: a failure leaves the
        // texts of the previous call valid.
        QByteArray printer = last.printer.toUtf8(), file = last.file.toUtf8(), reason = last.reason.toUtf8();
        live.printer = std::move(printer);
        live.file = std::move(file);
        live.reason = std::move(reason);
        switch (last.result) {
        case zpchj::print::PrintResult::Printed: result->outcome = ZPCHJ_PRINTED; break;
        case zpchj::print::PrintResult::Failed: result->outcome = ZPCHJ_PRINT_FAILED; break;
        case zpchj::print::PrintResult::Held: result->outcome = ZPCHJ_PRINT_HELD; break;
        case zpchj::print::PrintResult::Unknown: result->outcome = ZPCHJ_PRINT_UNKNOWN; break;
        case zpchj::print::PrintResult::NotPrinted: result->outcome = ZPCHJ_NOT_PRINTED; break;
        }
        result->word = zpchj::print::printResultWord(last.result);
        result->printer = live.printer.isEmpty() ? nullptr : live.printer.constData();
        result->file = live.file.isEmpty() ? nullptr : live.file.constData();
        result->job = last.job;
        result->pages = last.pages;
        result->reason = live.reason.isEmpty() ? nullptr : live.reason.constData();
    });
}

int zpchj_Je_get(zpchj_object *obj, char **result)
{
    return errorNumberOf([&] {
        char **slot = resultSlot(result);
        *slot = toCString(Member(obj)->Je());
    });
}

int zpchj_Je_put(zpchj_object *obj, const char *text_)
{
    return errorNumberOf([&] {
        const Member o(obj);
        o->Je(text(text_, "the amount"));
    });
}

int zpchj_Fpqds(zpchj_object *obj, int32_t Ts1)
{
    return errorNumberOf([&] { Member(obj)->Fpqds(Ts1); });
}

int zpchj_xTs(zpchj_object *obj, int32_t value)
{
    return errorNumberOf([&] { Member(obj)->xTs(value); });
}

int zpchj_Fpqd1(zpchj_object *obj, int32_t i, int32_t i2, const char *vNewValue)
{
    return errorNumberOf([&] {
        const Member o(obj);
        o->Fpqd1(i, i2, text(vNewValue, "the cell text"));
    });
}

int zpchj_Ts11(zpchj_object *obj, int32_t i, const char *vNewValue)
{
    return errorNumberOf([&] {
        const Member o(obj);
        o->Ts11(i, text(vNewValue, "the header text"));
    });
}

int zpchj_Zje1(zpchj_object *obj, const char *text_)
{
    return errorNumberOf([&] {
        const Member o(obj);
        o->Zje1(text(text_, "the total amount"));
    });
}

int zpchj_Zshe1(zpchj_object *obj, const char *text_)
{
    return errorNumberOf([&] {
        const Member o(obj);
        o->Zshe1(text(text_, "the total tax"));
    });
}

int zpchj_Djksh(zpchj_object *obj, const char *dj, const char *Sh, int64_t Shl, char **result)
{
    return errorNumberOf([&] {
        char **slot = resultSlot(result);
        const Member o(obj);
        const QString price = text(dj, "the unit price dj");
        const QString flag = text(Sh, "the tax flag Sh");
        *slot = toCString(o->Djksh(price, flag, zpchj::numerals::Currency::fromRaw(Shl)));
    });
}

int zpchj_capital_amount(const char *amount, char **result)
{
    return errorNumberOf([&] {
        char **slot = resultSlot(result);
        *slot = toCString(zpchj::numerals::CapitalAmount(text(amount, "the amount")));
    });
}

const char *zpchj_last_error_message(void)
{
    return lastErrorMessage();
}

void zpchj_free_string(char *s)
{
    std::free(s);
}

}  // extern "C"
