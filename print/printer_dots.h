// SPDX-License-Identifier: Apache-2.0
#pragma once
// The printer's dots as a paint device: 1200 per inch, the resolution every
// job is laid out in. Fonts made for it and metrics taken on it give the
// sizes and advances the PDF writer draws with; nothing is ever painted on
// it.

#include <QPaintDevice>

namespace zpchj::print {

class PrinterDots : public QPaintDevice {
public:
    static constexpr int kResolution = 1200;

    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 10200;  // 8.5 inches; only the resolution matters here
        case PdmHeight: return 13200;
        case PdmWidthMM: return 216;
        case PdmHeightMM: return 279;
        case PdmNumColors: return 1 << 24;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return kResolution;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

}  // namespace zpchj::print
