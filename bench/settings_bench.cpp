// SPDX-License-Identifier: Apache-2.0
// One cheque dialog's opening (its 14 reads of section "zhpdy") and closing
// (its 14 keys in one write, in the order the dialog writes them) against a
// settings file that also holds the sales-list dialog's section. Every write
// is a locked, flushed, atomic replacement of the file, so the closing
// figures are dominated by the disk's fsync time. Runs in a temporary
// configuration folder, never the user's own.

#include "settings/settings.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <functional>
#include <cstdio>

namespace {

using zpchj::settings::ReadSetting;
using zpchj::settings::settingsFilePath;
using zpchj::settings::SettingValue;
using zpchj::settings::WriteSetting;
using zpchj::settings::writeSettings;

struct KeyValue {
    const char *key;
    const char *value;
    const char *other;  // a different value, for closings that change every key
};

constexpr std::array<KeyValue, 14> kCheque = {{
    {"Tskr", "上海云柏达贸易有限公司", "北京某某商贸有限公司"},
    {"Tl", "0", "12"},
    {"Tt", "-15", "-20"},
    {"L", "3540", "3600"},
    {"T", "2235", "2300"},
    {"C1", "1", "0"},
    {"C2", "0", "1"},
    {"C3", "1", "0"},
    {"C4", "0", "1"},
    {"C5", "0", "1"},
    {"Chxb", "0", "1"},
    {"Cb1t", "HP LaserJet Pro M404n", "EPSON LQ-630K"},
    {"Cb1", "1", "2"},
    {"sh1", "1", "0"},
}};

constexpr std::array<KeyValue, 10> kList = {{
    {"Tl", "2", ""},
    {"Tt", "-1", ""},
    {"L", "1200", ""},
    {"T", "600", ""},
    {"Qd", "1", ""},
    {"Dm", "3100094140", ""},
    {"Hm", "00012345", ""},
    {"Kp", "王会计", ""},
    {"Cb1t", "EPSON LQ-630K", ""},
    {"Cb1", "2", ""},
}};

const QString kZhpdy = QStringLiteral("zhpdy");

// The configuration folder of the whole run.
void useTemporaryConfigFolder()
{
    static QTemporaryDir dir;
    static const bool set = [] {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
        std::printf("settings file: %s\n", qPrintable(settingsFilePath()));
        return true;
    }();
    (void)set;
}

void writeBothSections()
{
    QFile::remove(settingsFilePath());
    for (const KeyValue &kv : kCheque)
        WriteSetting(kZhpdy, QString::fromUtf8(kv.key), QString::fromUtf8(kv.value));
    for (const KeyValue &kv : kList)
        WriteSetting(QStringLiteral("fpqddy"), QString::fromUtf8(kv.key), QString::fromUtf8(kv.value));
}

// The dialog's closing: every key in one write.
void closeChequeDialog(const std::function<const char *(const KeyValue &)> &valueOf)
{
    QList<SettingValue> values;
    for (const KeyValue &kv : kCheque)
        values.append({QString::fromUtf8(kv.key), QString::fromUtf8(valueOf(kv))});
    writeSettings(kZhpdy, values);
}

void BM_ChequeDialogOpening(benchmark::State &state)
{
    useTemporaryConfigFolder();
    writeBothSections();
    for (auto _ : state) {
        for (const KeyValue &kv : kCheque)
            benchmark::DoNotOptimize(ReadSetting(kZhpdy, QString::fromUtf8(kv.key)));
    }
}
BENCHMARK(BM_ChequeDialogOpening)->Unit(benchmark::kMicrosecond);

// The user changed nothing: every value is already in the file.
void BM_ChequeDialogClosingUnchanged(benchmark::State &state)
{
    useTemporaryConfigFolder();
    writeBothSections();
    for (auto _ : state)
        closeChequeDialog([](const KeyValue &kv) { return kv.value; });
}
BENCHMARK(BM_ChequeDialogClosingUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// The usual closing after a print: the dialog was moved and the payee changed
// (three of the 14 keys are new values).
void BM_ChequeDialogClosingTypical(benchmark::State &state)
{
    useTemporaryConfigFolder();
    writeBothSections();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        closeChequeDialog([&](const KeyValue &kv) {
            const bool changes = !qstrcmp(kv.key, "Tskr") || !qstrcmp(kv.key, "L") || !qstrcmp(kv.key, "T");
            return changes && flip ? kv.other : kv.value;
        });
    }
}
BENCHMARK(BM_ChequeDialogClosingTypical)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worst case: every one of the 14 values differs from the file's.
void BM_ChequeDialogClosingAllChanged(benchmark::State &state)
{
    useTemporaryConfigFolder();
    writeBothSections();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        closeChequeDialog([&](const KeyValue &kv) { return flip ? kv.other : kv.value; });
    }
}
BENCHMARK(BM_ChequeDialogClosingAllChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// For comparison: the same closing as fourteen writes of one key each, every
// one a lock, a replacement and a flush of its own.
void BM_ChequeDialogClosingKeyByKey(benchmark::State &state)
{
    useTemporaryConfigFolder();
    writeBothSections();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        for (const KeyValue &kv : kCheque)
            WriteSetting(kZhpdy, QString::fromUtf8(kv.key), QString::fromUtf8(flip ? kv.other : kv.value));
    }
}
BENCHMARK(BM_ChequeDialogClosingKeyByKey)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first closing ever: the file and the section are created.
void BM_ChequeDialogFirstClosing(benchmark::State &state)
{
    useTemporaryConfigFolder();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(settingsFilePath());
        state.ResumeTiming();
        closeChequeDialog([](const KeyValue &kv) { return kv.value; });
    }
}
BENCHMARK(BM_ChequeDialogFirstClosing)->Unit(benchmark::kMillisecond)->UseRealTime();

// A settings file of a megabyte that means nothing: 500,000 lines of "x"
// (argument 0) or of "[" (argument 1), lines without "=" and a "[" without
// "]". The dialog opens (14 reads) and closes (one write) on it; every read
// and the write go through the whole file.
void BM_ChequeDialogOnAMegabyteOfBareLines(benchmark::State &state)
{
    useTemporaryConfigFolder();
    const QByteArray bare = QByteArray(state.range(0) == 0 ? "x\n" : "[\n").repeated(500000);
    for (auto _ : state) {
        state.PauseTiming();
        QFile file(settingsFilePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bare) != bare.size()) {
            state.SkipWithError("cannot write the settings file");
            break;
        }
        file.close();
        state.ResumeTiming();
        for (const KeyValue &kv : kCheque)
            benchmark::DoNotOptimize(ReadSetting(kZhpdy, QString::fromUtf8(kv.key)));
        closeChequeDialog([](const KeyValue &kv) { return kv.value; });
    }
}
BENCHMARK(BM_ChequeDialogOnAMegabyteOfBareLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
