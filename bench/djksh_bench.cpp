// SPDX-License-Identifier: Apache-2.0
// Djksh over tax-inclusive unit prices as an invoicing host hands them over:
// two decimals, below 100000 yuan, at the common VAT rates, with the tax flag
// set; and the same prices with the flag off (formatting only).

#include "automation/tax_exclusive_price.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <random>
#include <vector>

namespace {

struct Price {
    QString dj;
    zpchj::numerals::Currency rate;
};

const std::vector<Price> &prices()
{
    static const std::vector<Price> list = [] {
        std::mt19937_64 rng(20240520);
        std::uniform_int_distribution<long long> cents(1, 9'999'999);
        const int64_t rates[] = {1300, 900, 600, 300, 1700};  // 13 %, 9 %, 6 %, 3 %, 17 %
        std::uniform_int_distribution<int> rate(0, 4);
        std::vector<Price> out;
        out.reserve(100'000);
        for (int i = 0; i < 100'000; ++i) {
            const long long c = cents(rng);
            out.push_back({QString::asprintf("%lld.%02lld", c / 100, c % 100),
                           zpchj::numerals::Currency::fromRaw(rates[rate(rng)])});
        }
        return out;
    }();
    return list;
}

void run(benchmark::State &state, const QString &flag)
{
    const std::vector<Price> &list = prices();
    size_t i = 0;
    for (auto _ : state) {
        const Price &p = list[i];
        benchmark::DoNotOptimize(zpchj::automation::Djksh(p.dj, flag, p.rate));
        if (++i == list.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Djksh(benchmark::State &state)
{
    run(state, QStringLiteral("1"));
}
void BM_DjkshWithoutTax(benchmark::State &state)
{
    run(state, QStringLiteral("0"));
}

}  // namespace

BENCHMARK(BM_Djksh);
BENCHMARK(BM_DjkshWithoutTax);
