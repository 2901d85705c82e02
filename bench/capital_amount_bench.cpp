// SPDX-License-Identifier: Apache-2.0
// CapitalAmount over a million cheque amounts: two decimals, below 100000000
// yuan, as the cheque dialog's amount rule hands them over.

#include "numerals/capital_amount.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <random>
#include <vector>

namespace {

const std::vector<QString> &amounts()
{
    static const std::vector<QString> texts = [] {
        std::mt19937_64 rng(20240517);
        // Spread over the number of integer digits, so short and long
        // amounts weigh alike; then the value within that length.
        std::uniform_int_distribution<int> digits(1, 8);
        std::uniform_int_distribution<int> cents(0, 99);
        std::vector<QString> out;
        out.reserve(1'000'000);
        for (int i = 0; i < 1'000'000; ++i) {
            const int n = digits(rng);
            long long low = 1;
            for (int d = 1; d < n; ++d)
                low *= 10;
            std::uniform_int_distribution<long long> yuan(n == 1 ? 0 : low, low * 10 - 1);
            out.push_back(QString::asprintf("%lld.%02d", yuan(rng), cents(rng)));
        }
        return out;
    }();
    return texts;
}

void BM_CapitalAmount(benchmark::State &state)
{
    const std::vector<QString> &texts = amounts();
    size_t i = 0;
    for (auto _ : state) {
        QString wording = zpchj::numerals::CapitalAmount(texts[i]);
        benchmark::DoNotOptimize(wording);
        if (++i == texts.size())
            i = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_CapitalAmount);

}  // namespace
