#include "print/printer_surface.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace zpchj::print {

double twipsPerUnit(int scaleMode, double twipsPerPixel)
{
    switch (scaleMode) {
    case kScaleTwips: return 1.0;
    case kScalePoints: return 20.0;
    case kScalePixels: return twipsPerPixel;
    case kScaleMillimetres: return kTwipsPerInch / 25.4;
    case kScaleCentimetres: return kTwipsPerInch / 2.54;
    default: return 1.0;
    }
}

QByteArray toCodePage936(QStringView text)
{
    // Qt's ICU converter for GBK is windows-936 (with the euro sign at 0x80);
    // unmappable characters come out as "?". A lone surrogate would be held
    // back waiting for its other half and silently dropped at the end, so it
    // becomes "?" beforehand.
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            clean += c;
            clean += text[++i];
        } else if (c.isSurrogate()) {
            clean += u'?';
        } else {
            clean += c;
        }
    }
    auto encode = QStringEncoder("GBK", QStringConverter::Flag::Stateless);
    return encode(clean);
}

QString fromCodePage936(const QByteArray &bytes)
{
    auto decode = QStringDecoder("GBK");
    return decode(bytes);
}

QByteArray cutCodePage936(const QByteArray &bytes, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    int i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const int len = (b >= 0x81 && b <= 0xFE && i + 1 < bytes.size()) ? 2 : 1;
        if (i + len > maxBytes)
            break;
        i += len;
    }
    return bytes.left(i);
}

}  // namespace zpchj::print
