// SPDX-License-Identifier: Apache-2.0
// zpchj-bench-saleslist: prints a generated sales list to the built-in PDF
// printer, as a host would have it printed, and reports how long that took.
//
//   zpchj-bench-saleslist --lines N --out FILE.pdf [--overlay] [--level L]
//   zpchj-bench-saleslist --lines N --layout FILE.txt [--overlay]
//   zpchj-bench-saleslist --lines N --preview [--overlay]
//
// The host's calls fill the document store with N goods lines: Chinese names
// of 2 to 30 characters (most fit their column at 9 pt, about a quarter must
// shrink, about one in seven is too long even at 7 pt and breaks onto two
// lines), specifications, units, quantities, unit prices with up to four
// decimals, amounts and taxes with two. Then the print job runs on the PDF
// printer in full print (or overlay print with --overlay) and the file is
// moved to FILE.pdf. Meant to be timed as a whole process (e.g. with
// /usr/bin/time -v); it prints its own phases and its peak memory too.
// --level sets the deflate level of the file (for comparing levels).
// --layout prints nothing but writes what the job would draw, one item a
// line, for bench/saleslist_reportlab.py to draw the same pages with
// reportlab: "T page family size bold x y ascent text" (millimetres from the
// sheet's corner, the text's top-left corner and its ascent) and
// "L page x1 y1 x2 y2" or "B page x1 y1 x2 y2".
// --preview shows the list as the dialog's 预览 does, on the PDF printer:
// the time to its first page (the preview made and the page drawn), to each
// of the next five pages, to the last page and the one before, and the peak
// memory of the process.
// Needs no display: without one it uses Qt's offscreen platform.

#include "document/document_store.h"
#include "automation/zpchj.h"
#include "fonts/font_mapping.h"
#include "print/layout_recorder.h"
#include "print/printer_dots.h"
#include "destinations/printer_list.h"
#include "print/system_printer_surface.h"
#include "print/preview_pages.h"
#include "saleslist/list_preview.h"
#include "saleslist/list_print.h"
#include "saleslist/store_list_view.h"

#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QGuiApplication>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// Common characters of goods names.
const QString Characters = QStringLiteral(
    "办公用品电脑显示器键盘鼠标打印机墨盒硒鼓纸张复印文件夹订书钉笔记本中性圆珠铅橡皮擦胶水剪刀尺"
    "桌椅柜架灯具插座线缆网络交换机路由器服务硬盘内存储卡手机充电宝耳机音箱投影仪幕布白板磁贴"
    "不锈钢保温杯茶叶咖啡矿泉水饮料饼干糖果水果蔬菜大米面粉食用油调味酱醋盐鸡蛋牛奶肉类海鲜冷冻"
    "清洁剂洗衣粉洗手液毛巾拖把扫帚垃圾袋纸巾湿巾消毒酒精口罩手套工作服安全帽劳保鞋防护眼镜"
    "钢材铝型材铜管螺丝螺母垫片轴承齿轮电机减速泵阀门法兰密封圈油漆涂料水泥砂石木板玻璃瓷砖");

const QStringList Units = {"个", "台", "套", "箱", "千克", "米", "件", "包", "瓶", "把"};
const QStringList Rates = {"13%", "9%", "6%", "3%"};

QString money(int64_t cents)
{
    return QString::number(cents / 100) + u'.' + QString::number(cents % 100).rightJustified(2, u'0');
}

// Fills the store through the host's calls, as an invoicing program does.
void fillStore(zpchj::automation::Zpchj &host, int32_t lines)
{
    std::mt19937 rng(20240315);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    host.Fpqds(lines);
    int64_t amountTotal = 0, taxTotal = 0;
    for (int32_t r = 1; r <= lines; ++r) {
        // Name: 2 to 12 characters fit in 42 mm at 9 pt, 14 to 17 must shrink,
        // 18 to 30 break onto two lines.
        const int kind = pick(0, 99);
        const int length = kind < 62 ? pick(2, 12) : kind < 86 ? pick(14, 17) : pick(18, 30);
        QString name;
        for (int i = 0; i < length; ++i)
            name += Characters[pick(0, int(Characters.size()) - 1)];
        const QString model = kind % 5 == 0 ? QString() : QStringLiteral("XH-%1").arg(pick(1, 99999));
        const int quantity = pick(1, 500);
        const int64_t priceTenThousandths = pick(100, 9'999'999);            // 0.01 to 999.9999
        const int64_t amount = (quantity * priceTenThousandths + 50) / 100;  // cents
        const int rate = pick(0, 3);
        const int64_t tax = (amount * (rate == 0 ? 13 : rate == 1 ? 9 : rate == 2 ? 6 : 3) + 50) / 100;
        amountTotal += amount;
        taxTotal += tax;

        host.Fpqd1(r, 0, name);
        host.Fpqd1(r, 1, model);
        host.Fpqd1(r, 2, Units[pick(0, int(Units.size()) - 1)]);
        host.Fpqd1(r, 3, QString::number(quantity));
        host.Fpqd1(r, 4, QString::number(double(priceTenThousandths) / 10000, 'g', 10));
        host.Fpqd1(r, 5, money(amount));
        host.Fpqd1(r, 6, Rates[rate]);
        host.Fpqd1(r, 7, money(tax));
    }
    host.Ts11(0, QStringLiteral("上海某某贸易有限公司"));
    host.Ts11(1, QStringLiteral("北京某某科技有限公司"));
    host.Ts11(2, QStringLiteral("3100084140"));
    host.Ts11(3, QStringLiteral("01234567"));
    host.Ts11(4, QStringLiteral("2024年03月15日"));
    host.Ts11(5, QStringLiteral("张三"));
    host.Zje1(money(amountTotal));
    host.Zshe1(money(taxTotal));
}

// The built-in PDF printer alone, writing into one folder.
class PdfPrinter : public zpchj::print::Printers {
public:
    explicit PdfPrinter(const QString &folder)
    {
        auto destination = std::make_unique<zpchj::destinations::PdfDestination>(folder);
        m_destination = destination.get();
        m_surface = std::make_unique<zpchj::print::SystemPrinterSurface>(zpchj::destinations::pdfPrinterName(),
                                                                         std::move(destination));
    }
    int count() const override { return 1; }
    QString deviceName(int) const override { return m_surface->deviceName(); }
    bool setCurrent(int position) override { return position == 0; }
    zpchj::print::PrinterSurface &current() override { return *m_surface; }
    QString lastFile() const { return m_destination->lastFile(); }
    QString lastError() const { return m_surface->lastError(); }
    zpchj::print::SystemPrinterSurface &surface() { return *m_surface; }

private:
    zpchj::destinations::PdfDestination *m_destination = nullptr;
    std::unique_ptr<zpchj::print::SystemPrinterSurface> m_surface;
};

// The job's items as the printer would get them, on a recorder.
class RecordingPrinter : public zpchj::print::Printers {
public:
    explicit RecordingPrinter(zpchj::print::PrinterSurface &measuring) : m_recorder(measuring) {}
    int count() const override { return 1; }
    QString deviceName(int) const override { return m_recorder.deviceName(); }
    bool setCurrent(int position) override { return position == 0; }
    zpchj::print::PrinterSurface &current() override { return m_recorder; }
    const zpchj::print::LayoutRecorder &recorder() const { return m_recorder; }

private:
    zpchj::print::LayoutRecorder m_recorder;
};

bool writeLayout(const zpchj::print::LayoutRecorder &recorder, const QString &file)
{
    using zpchj::print::LaidOutItem;
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    zpchj::print::PrinterDots dots;
    QByteArray out;
    for (const LaidOutItem &item : recorder.items()) {
        auto mm = [&](double v) { return QByteArray::number(zpchj::print::toMillimetres(v, item.unit, 1.2), 'f', 4); };
        if (item.kind == LaidOutItem::Kind::Text) {
            const QFont font(zpchj::fonts::mappedFont(item.fontName, item.fontSize, item.bold), &dots);
            const double ascent = QFontMetricsF(font, &dots).ascent() * 25.4 / 1200;
            for (const QString &line : item.text.split(u'\n'))
                out += "T " + QByteArray::number(item.page) + ' '
                    + zpchj::fonts::mappedFamily(item.fontName).toUtf8().replace(' ', '_') + ' '
                    + QByteArray::number(item.fontSize) + ' ' + (item.bold ? '1' : '0') + ' ' + mm(item.x) + ' '
                    + mm(item.y) + ' ' + QByteArray::number(ascent, 'f', 4) + ' ' + line.toUtf8() + '\n';
        } else if (item.kind == LaidOutItem::Kind::Line || item.kind == LaidOutItem::Kind::Box) {
            out += (item.kind == LaidOutItem::Kind::Line ? "L " : "B ") + QByteArray::number(item.page) + ' '
                + mm(item.x) + ' ' + mm(item.y) + ' ' + mm(item.x2) + ' ' + mm(item.y2) + '\n';
        }
        if (out.size() > (1 << 20)) {
            if (f.write(out) != out.size())
                return false;
            out.clear();
        }
    }
    return f.write(out) == out.size() && f.flush();
}

int usage(const char *program)
{
    std::fprintf(stderr,
                 "usage: %s --lines N (--out FILE.pdf [--level L] | --layout FILE.txt | --preview) [--overlay]\n",
                 program);
    return 2;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The preview of the store's list, page after page as the window shows them.
int preview(long lines, bool overlay)
{
    PdfPrinter printer(QDir::tempPath());
    const zpchj::saleslist::StoreListView list(zpchj::document::documentStore());
    QElapsedTimer clock;
    clock.start();
    zpchj::print::PrintOutcome outcome;
    const auto pages = zpchj::saleslist::previewSalesList(zpchj::saleslist::salesListJob(list, 0, 0, 0, !overlay),
                                                          printer, outcome);
    if (!pages) {
        std::fprintf(stderr, "no preview: %s\n", qPrintable(outcome.reason));
        return 1;
    }
    auto show = [&](int page) {
        clock.restart();
        const QImage image = zpchj::print::renderPreviewPage(*pages, page);
        return image.isNull() ? -1.0 : double(clock.nsecsElapsed()) / 1e6;
    };
    const double made = double(clock.nsecsElapsed()) / 1e6;
    const double first = made + show(0);
    double slowest = 0, fastest = 1e9;
    for (int page = 1; page <= 5 && page < pages->pageCount; ++page) {
        const double ms = show(page);
        slowest = std::max(slowest, ms);
        fastest = std::min(fastest, ms);
    }
    const double last = show(pages->pageCount - 1);
    const double beforeLast = show(std::max(0, pages->pageCount - 2));
    std::printf(
        "%ld lines, %d pages, %s print preview: first page %.0f ms, next pages %.0f-%.0f ms, last page %.0f ms, "
        "the one before %.0f ms; peak %.1f MB\n",
        lines, pages->pageCount, overlay ? "overlay" : "full", first, fastest, slowest, last, beforeLast,
        peakMegabytes());
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    long lines = -1;
    QString out;
    QString layout;
    int level = -1;
    bool overlay = false;
    bool previewing = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--lines") && i + 1 < argc) {
            char *end = nullptr;
            lines = std::strtol(argv[++i], &end, 10);
            if (*end || lines < 0 || lines > 10'000'000)
                return usage(argv[0]);
        } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
            out = QString::fromLocal8Bit(argv[++i]);
        } else if (!std::strcmp(argv[i], "--layout") && i + 1 < argc) {
            layout = QString::fromLocal8Bit(argv[++i]);
        } else if (!std::strcmp(argv[i], "--level") && i + 1 < argc) {
            level = std::atoi(argv[++i]);
            if (level < 0 || level > 12)
                return usage(argv[0]);
        } else if (!std::strcmp(argv[i], "--overlay")) {
            overlay = true;
        } else if (!std::strcmp(argv[i], "--preview")) {
            previewing = true;
        } else {
            return usage(argv[0]);
        }
    }
    if (lines < 0 || int(!out.isEmpty()) + int(!layout.isEmpty()) + int(previewing) != 1)
        return usage(argv[0]);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer clock;
    clock.start();
    QGuiApplication app(argc, argv);
    const qint64 started = clock.elapsed();

    zpchj::automation::Zpchj host;
    fillStore(host, int32_t(lines));
    const qint64 filled = clock.elapsed();
    if (previewing)
        return preview(lines, overlay);

    if (!layout.isEmpty()) {
        PdfPrinter measuring(QFileInfo(layout).absolutePath());
        RecordingPrinter recording(measuring.surface());
        const zpchj::saleslist::StoreListView list(zpchj::document::documentStore());
        zpchj::saleslist::dyfpqd(zpchj::saleslist::salesListJob(list, 0, 0, 0, !overlay), recording);
        if (!writeLayout(recording.recorder(), layout)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(layout));
            return 1;
        }
        return 0;
    }

    const QFileInfo target(out);
    PdfPrinter printer(target.absolutePath());
    if (level >= 0)
        printer.surface().setCompressionLevel(level);
    const zpchj::saleslist::StoreListView list(zpchj::document::documentStore());
    const auto outcome = zpchj::saleslist::dyfpqd(zpchj::saleslist::salesListJob(list, 0, 0, 0, !overlay), printer);
    const qint64 printed = clock.elapsed();
    if (outcome.result != zpchj::print::PrintResult::Printed) {
        std::fprintf(stderr, "not printed: %s\n", qPrintable(printer.lastError()));
        return 1;
    }
    if (lines > 0) {
        QFile::remove(target.absoluteFilePath());
        if (!QFile::rename(printer.lastFile(), target.absoluteFilePath())) {
            std::fprintf(stderr, "cannot move %s to %s\n", qPrintable(printer.lastFile()), qPrintable(out));
            return 1;
        }
    }

    std::printf("%ld lines, %d pages, %s print: start %lld ms, store %lld ms, job %lld ms; %.1f MB file, "
                "peak %.1f MB\n",
                lines, zpchj::saleslist::PageCount(int32_t(lines)), overlay ? "overlay" : "full",
                static_cast<long long>(started), static_cast<long long>(filled - started),
                static_cast<long long>(printed - filled),
                lines > 0 ? double(QFileInfo(target.absoluteFilePath()).size()) / 1e6 : 0.0, peakMegabytes());
    return 0;
}
