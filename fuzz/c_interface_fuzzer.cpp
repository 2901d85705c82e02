// SPDX-License-Identifier: Apache-2.0
// A host's session with the C interface (automation/include/zpchj.h), decoded
// from the input as a sequence of calls: objects created and released,
// members set and read, goods tables made and filled with any indices,
// unit prices, capital wordings, settings written and read, NULL pointers
// and malformed UTF-8 where a host might pass them. No dialog is opened.
//
// A model of the document store and of the settings file follows the calls;
// what must hold:
//   - no crash, no sanitizer report, no exception out of a call;
//   - every call returns 0 or one of the documented error numbers, and the one
//     the arguments call for (5 for NULL or malformed UTF-8, 9 for an index
//     outside the table, 7 for a table beyond 1 000 000 lines, 440 on a
//     foreign thread); a failing call sets a message and NULLs *result;
//   - what is read back (Je, a setting) is what the model says was stored.
//
// Settings go to a folder of the fuzzer's own: XDG_CONFIG_HOME is set before
// the first call, and the file is removed before each input.

#include "fuzz/fuzz_support.h"
#include "fuzz/fuzz_text.h"

#include <zpchj.h>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using zpchj::fuzz::InputReader;
namespace fs = std::filesystem;

[[noreturn]] void fail(const char *what)
{
    zpchj::fuzz::fail("c_interface", what);
}

void require(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

// --- settings ------------------------------------------------------------

const fs::path &configFolder()
{
    static const fs::path folder = [] {
        fs::path f = zpchj::fuzz::scratchFolder() / "config";
        fs::create_directories(f);
        // Before the component's first use, so that no call can reach the
        // real settings of the user running the fuzzer.
        ::setenv("XDG_CONFIG_HOME", f.c_str(), 1);
        ::setenv("HOME", zpchj::fuzz::scratchFolder().c_str(), 1);
        return f;
    }();
    return folder;
}

using zpchj::fuzz::isBlank;

// The name rules of zpchj.h.
bool nameAccepted(const QString &name, bool section)
{
    if (name.isEmpty() || isBlank(name.front()) || isBlank(name.back()) || name.contains(u'\r') || name.contains(u'\n'))
        return false;
    if (section)
        return !name.contains(u']');
    return !name.contains(u'=') && !name.startsWith(u'[') && !name.startsWith(u';');
}

QString trimmed(const QString &s)
{
    return zpchj::fuzz::trimmedBlanks(s);
}

// What a read gives for a value written: line breaks as spaces, blanks
// trimmed, at most 1023 bytes, cut before a character that would cross.
QByteArray readValue(const QString &written)
{
    QString v = written;
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    QByteArray bytes = trimmed(v).toUtf8();
    if (bytes.size() > 1023) {
        qsizetype cut = 1023;
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    return bytes;
}

struct Setting {
    QString section;
    QString key;
    QByteArray value;  // as a read gives it
};

// --- another thread --------------------------------------------------------

// One thread besides the fuzzer's, kept for the whole run (making a thread
// for each call would cost more than all the rest of an input).
class OtherThread {
public:
    static OtherThread &instance()
    {
        static OtherThread *t = new OtherThread;  // never destroyed: the thread runs to the end
        return *t;
    }

    void run(const std::function<void()> &task)
    {
        std::unique_lock lock(m_mutex);
        m_task = &task;
        m_ready.notify_all();
        m_done.wait(lock, [&] { return m_task == nullptr; });
    }

private:
    OtherThread()
    {
        std::thread([this] {
            std::unique_lock lock(m_mutex);
            for (;;) {
                m_ready.wait(lock, [&] { return m_task != nullptr; });
                (*m_task)();
                m_task = nullptr;
                m_done.notify_all();
            }
        }).detach();
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_done;
    const std::function<void()> *m_task = nullptr;
};

// --- the model -----------------------------------------------------------

struct Model {
    std::vector<zpchj_object *> objects;   // live objects
    std::vector<zpchj_object *> released;  // handles released since (not live again)
    QByteArray je;                         // ChequeAmount as UTF-8
    int32_t lastRow = 0;                   // the goods table has rows 0 to lastRow
    std::vector<Setting> settings;

    Setting *find(const QString &section, const QString &key)
    {
        for (Setting &s : settings)
            if (s.section.compare(section, Qt::CaseInsensitive) == 0 && s.key.compare(key, Qt::CaseInsensitive) == 0)
                return &s;
        return nullptr;
    }
};

bool isDocumentedError(int rc)
{
    return rc == 5 || rc == 6 || rc == 7 || rc == 9 || rc == 11 || rc == 75 || rc == 440;
}

// Checks a call's outcome: the expected number, a message on failure.
void outcome(int rc, int expected, const char *what)
{
    if (rc != 0)
        require(std::strlen(zpchj_last_error_message()) > 0, "a failing call left no message");
    require(rc == 0 || isDocumentedError(rc), "a call returned an undocumented error number");
    if (rc != expected) {
        std::fprintf(stderr, "%s returned %d, expected %d (%s)\n", what, rc, expected, zpchj_last_error_message());
        fail("a call's outcome differs from the one its arguments call for");
    }
}

// A text argument: NULL, malformed UTF-8 or a text from the input.
struct TextArg {
    std::optional<std::string> bytes;
    bool valid() const { return bytes && zpchj::fuzz::referenceWellFormedUtf8(*bytes); }
    const char *get() const { return bytes ? bytes->c_str() : nullptr; }
    // A byte-order mark at the start is a character of the text like any other.
    QString text() const
    {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size())));
    }
};

class Session {
public:
    Session(const uint8_t *data, std::size_t size) : m_in(data, size) {}

    void run()
    {
        reset();
        for (int step = 0; step < 64 && !m_in.atEnd(); ++step)
            call(m_in.byte());
        for (zpchj_object *o : m_model.objects)
            zpchj_release(o);
    }

private:
    // The store is the thread's and outlives every input; each input starts
    // from the same contents, and with no settings file.
    void reset()
    {
        std::error_code ec;
        fs::remove(configFolder() / "Xshst.jx", ec);
        zpchj_object *o = zpchj_create();
        require(o != nullptr, "zpchj_create failed");
        outcome(zpchj_Fpqds(o, 0), 0, "Fpqds(0)");
        outcome(zpchj_Je_put(o, ""), 0, "Je_put");
        zpchj_release(o);
    }

    // The object a call goes to: NULL now and then, else a live one (one is
    // created when there is none).
    zpchj_object *object(int *expected)
    {
        const uint8_t pick = m_in.byte();
        if (pick == 0xFF) {
            *expected = 5;
            return nullptr;
        }
        // A released handle is refused like a foreign pointer.
        if (pick == 0xFE && !m_model.released.empty()) {
            *expected = 5;
            return m_model.released[m_in.byte() % m_model.released.size()];
        }
        if (m_model.objects.empty())
            create();
        return m_model.objects[pick % m_model.objects.size()];
    }

    TextArg text()
    {
        const uint8_t kind = m_in.byte();
        if (kind == 0xFF)
            return {};
        return TextArg{m_in.field('\0', kind == 0xFE ? 2000 : 64)};
    }

    int32_t index()
    {
        const uint8_t kind = m_in.byte();
        switch (kind % 8) {
        case 0: return -1;
        case 1: return INT32_MIN;
        case 2: return INT32_MAX;
        case 3: return m_model.lastRow;
        case 4: return m_model.lastRow + 1;
        default: return static_cast<int32_t>(m_in.byte() % 24) - 2;
        }
    }

    void create()
    {
        if (m_model.objects.size() >= 4)
            return;
        zpchj_object *o = zpchj_create();
        require(o != nullptr, "zpchj_create failed");
        // The allocator may hand out a released address again: live from now.
        std::erase(m_model.released, o);
        m_model.objects.push_back(o);
    }

    void release()
    {
        const uint8_t pick = m_in.byte();
        if (m_model.objects.empty() || pick == 0xFF) {
            // A second release of a released handle, or NULL: ignored.
            zpchj_release(m_model.released.empty() ? nullptr : m_model.released[pick % m_model.released.size()]);
            return;
        }
        const std::size_t i = pick % m_model.objects.size();
        zpchj_release(m_model.objects[i]);
        if (m_model.released.size() < 16)
            m_model.released.push_back(m_model.objects[i]);
        m_model.objects.erase(m_model.objects.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // A setter of one text: Zptt, Je, Zje1, Zshe1.
    void setText(int (*setter)(zpchj_object *, const char *), bool isJe, const char *what)
    {
        int expected = 0;
        zpchj_object *o = object(&expected);
        const TextArg t = text();
        if (expected == 0 && !t.valid())
            expected = 5;
        outcome(setter(o, t.get()), expected, what);
        if (expected == 0 && isJe)
            m_model.je = QByteArray::fromStdString(*t.bytes);
    }

    void getJe()
    {
        int expected = 0;
        zpchj_object *o = object(&expected);
        const bool nullResult = m_in.byte() == 0xFF;
        if (nullResult)
            expected = 5;
        char *result = reinterpret_cast<char *>(&result);
        const int rc = zpchj_Je_get(o, nullResult ? nullptr : &result);
        outcome(rc, expected, "Je_get");
        if (nullResult)
            return;
        if (rc != 0) {
            require(result == nullptr, "a failed Je_get left a result");
            return;
        }
        require(result && m_model.je == result, "Je reads back otherwise than it was set");
        zpchj_free_string(result);
    }

    void fpqds()
    {
        int expected = 0;
        zpchj_object *o = object(&expected);
        const uint8_t kind = m_in.byte();
        int32_t n;
        switch (kind % 8) {
        case 0: n = -1; break;
        case 1: n = INT32_MIN; break;
        case 2: n = 1'000'001; break;
        case 3: n = INT32_MAX; break;
        default: n = m_in.byte() % 40; break;
        }
        if (expected == 0)
            expected = n < 0 ? 5 : n > 1'000'000 ? 7 : 0;
        outcome(zpchj_Fpqds(o, n), expected, "Fpqds");
        if (expected == 0)
            m_model.lastRow = n;
    }

    void xTs()
    {
        int expected = 0;
        zpchj_object *o = object(&expected);
        // Mostly the ceiling's neighbours, which random integers seldom hit.
        const uint8_t kind = m_in.byte();
        const int32_t n = kind % 4 == 0 ? 1'000'000 : kind % 4 == 1 ? 1'000'001 : m_in.integer<int32_t>();
        if (expected == 0 && n > 1'000'000)
            expected = 6;  // a count no sales list prints
        outcome(zpchj_xTs(o, n), expected, "xTs");
    }

    void fpqd1()
    {
        int expected = 0;
        zpchj_object *o = object(&expected);
        const int32_t i = index();
        const int32_t i2 = static_cast<int32_t>(m_in.byte() % 12) - 2;
        const TextArg t = text();
        if (expected == 0 && !t.valid())
            expected = 5;
        if (expected == 0 && (i < 0 || i > m_model.lastRow || i2 < 0 || i2 > 7))
            expected = 9;
        outcome(zpchj_Fpqd1(o, i, i2, t.get()), expected, "Fpqd1");
    }

    void ts11()
    {
        int expected = 0;
        zpchj_object *o = object(&expected);
        const int32_t i = static_cast<int32_t>(m_in.byte() % 10) - 2;
        const TextArg t = text();
        if (expected == 0 && !t.valid())
            expected = 5;
        if (expected == 0 && (i < 0 || i > 5))
            expected = 9;
        outcome(zpchj_Ts11(o, i, t.get()), expected, "Ts11");
    }

    void djksh()
    {
        int expected = 0;
        zpchj_object *o = object(&expected);
        const TextArg dj = text();
        const TextArg sh = text();
        const int64_t shl = m_in.byte() % 2 ? 1700 : m_in.integer<int64_t>();
        char *result = reinterpret_cast<char *>(&result);
        const int rc = zpchj_Djksh(o, dj.get(), sh.get(), shl, &result);
        if (expected == 0 && (!dj.valid() || !sh.valid()))
            expected = 5;
        if (expected != 0) {
            outcome(rc, expected, "Djksh");
        } else {
            // The rules of the price itself are the tax_exclusive_price
            // target's; here only the interface's part.
            require(rc == 0 || rc == 5 || rc == 6 || rc == 11, "Djksh failed with an unexpected number");
            outcome(rc, rc, "Djksh");
        }
        if (rc != 0) {
            require(result == nullptr, "a failed Djksh left a result");
            return;
        }
        require(result && zpchj::fuzz::referenceWellFormedUtf8(result), "Djksh gave no UTF-8 text");
        zpchj_free_string(result);
    }

    void capitalAmount()
    {
        const TextArg t = text();
        char *result = reinterpret_cast<char *>(&result);
        outcome(zpchj_capital_amount(t.get(), &result), t.valid() ? 0 : 5, "capital_amount");
        if (!t.valid()) {
            require(result == nullptr, "a failed capital_amount left a result");
            return;
        }
        require(result && zpchj::fuzz::referenceWellFormedUtf8(result), "capital_amount gave no UTF-8 text");
        zpchj_free_string(result);
    }

    void settingWrite()
    {
        // Each write replaces the file (and flushes it); a few per input
        // reach every case, more only slow the run.
        if (++m_writes > 3)
            return;
        configFolder();
        const TextArg section = text();
        const TextArg key = text();
        const TextArg value = text();
        int expected = 0;
        if (!section.valid() || !key.valid() || !value.valid())
            expected = 5;
        else if (!nameAccepted(section.text(), true) || !nameAccepted(key.text(), false))
            expected = 5;
        outcome(zpchj_setting_write(section.get(), key.get(), value.get()), expected, "setting_write");
        if (expected != 0)
            return;
        if (Setting *s = m_model.find(section.text(), key.text()))
            s->value = readValue(value.text());
        else
            m_model.settings.push_back({section.text(), key.text(), readValue(value.text())});
    }

    void settingRead()
    {
        configFolder();
        TextArg section = text();
        TextArg key = text();
        // Mostly a name written before, in another case.
        if (!m_model.settings.empty() && m_in.byte() % 2 == 0) {
            const Setting &s = m_model.settings[m_in.byte() % m_model.settings.size()];
            section = TextArg{s.section.toUpper().toStdString()};
            key = TextArg{s.key.toLower().toStdString()};
        }
        int expected = 0;
        if (!section.valid() || !key.valid())
            expected = 5;
        else if (!nameAccepted(section.text(), true) || !nameAccepted(key.text(), false))
            expected = 5;
        char *result = reinterpret_cast<char *>(&result);
        const int rc = zpchj_setting_read(section.get(), key.get(), &result);
        outcome(rc, expected, "setting_read");
        if (rc != 0) {
            require(result == nullptr, "a failed setting_read left a result");
            return;
        }
        const Setting *s = m_model.find(section.text(), key.text());
        const QByteArray want = s ? s->value : QByteArray();
        if (want != result) {
            std::fprintf(stderr, "[%s] %s: read \"%s\", written \"%s\"\n", section.get(), key.get(), result,
                         want.constData());
            fail("a setting reads back otherwise than it was written");
        }
        zpchj_free_string(result);
    }

    // A member called from a thread other than the object's.
    void foreignThread()
    {
        if (m_model.objects.empty())
            return;
        zpchj_object *o = m_model.objects[m_in.byte() % m_model.objects.size()];
        int rc = -1;
        std::string message;
        OtherThread::instance().run([&] {
            rc = zpchj_Zptt(o, "x");
            message = zpchj_last_error_message();
        });
        require(rc == 440 && !message.empty(), "a member called on a foreign thread did not fail with 440");
    }

    void call(uint8_t op)
    {
        switch (op % 16) {
        case 0: create(); break;
        case 1: release(); break;
        case 2: setText(zpchj_Zptt, false, "Zptt"); break;
        case 3: setText(zpchj_Je_put, true, "Je_put"); break;
        case 4: getJe(); break;
        case 5: fpqds(); break;
        case 6: xTs(); break;
        case 7: fpqd1(); break;
        case 8: ts11(); break;
        case 9: setText(zpchj_Zje1, false, "Zje1"); break;
        case 10: setText(zpchj_Zshe1, false, "Zshe1"); break;
        case 11: djksh(); break;
        case 12: capitalAmount(); break;
        case 13: settingWrite(); break;
        case 14: settingRead(); break;
        case 15:
            if (op == 0xFF)
                foreignThread();
            else
                zpchj_free_string(nullptr);
            break;
        }
    }

    InputReader m_in;
    Model m_model;
    int m_writes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 14)
        return 0;
    configFolder();
    Session(data, size).run();
    return 0;
}
