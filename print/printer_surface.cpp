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

QByteArray toDeviceText(QStringView text)
{
    QByteArray bytes = toCodePage936(text);
    if (!bytes.contains('?') || fromCodePage936(bytes) == text)
        return bytes;  // all of it in 936, the usual case
    bytes.clear();
    auto wide = QStringEncoder("GB18030", QStringConverter::Flag::Stateless);
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            length = 2;
        const QStringView one = text.mid(i, length);
        const QByteArray narrow = toCodePage936(one);
        if (fromCodePage936(narrow) == one) {
            bytes += narrow;
        } else {
            const QByteArray four = text[i].isSurrogate() && length == 1 ? QByteArray() : QByteArray(wide(one));
            bytes += four.size() == 4 && four[1] >= '0' && four[1] <= '9' ? four : QByteArray("?");
        }
        i += length - 1;
    }
    return bytes;
}

QString fromDeviceText(const QByteArray &bytes)
{
    // Two-byte and one-byte characters through 936, four-byte ones through
    // GB 18030.
    QString text;
    auto wide = QStringDecoder("GB18030");
    qsizetype start = 0;  // of the 936 bytes not yet decoded
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar lead = uchar(bytes[i]);
        if (lead >= 0x81 && lead <= 0xFE && i + 3 < bytes.size() && uchar(bytes[i + 1]) >= 0x30
            && uchar(bytes[i + 1]) <= 0x39) {
            text += fromCodePage936(bytes.mid(start, i - start));
            text += QString(wide(bytes.mid(i, 4)));
            i += 4;
            start = i;
        } else {
            i += lead >= 0x81 && lead <= 0xFE && i + 1 < bytes.size() ? 2 : 1;
        }
    }
    text += fromCodePage936(bytes.mid(start));
    return text;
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
