#include "print/printer_list.h"

#include "core/runtime_error.h"
#include "print/qt_spooler.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSizeF>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace zpchj::print {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw RuntimeError(errors::kPrinterError, message.toStdString());
}

QString cupsError() { return QString::fromUtf8(cupsLastErrorString()); }

// "name/instance" -> (name, instance)
std::pair<QByteArray, QByteArray> splitDest(const QString &dest)
{
    const qsizetype slash = dest.indexOf(u'/');
    if (slash < 0)
        return {dest.toUtf8(), {}};
    return {dest.left(slash).toUtf8(), dest.mid(slash + 1).toUtf8()};
}

// The named destination, or nullptr when CUPS does not know it (or is not
// running). Never falls back to the default destination.
cups_dest_t *namedDest(const QString &dest)
{
    if (dest.isEmpty())
        return nullptr;
    const auto [name, instance] = splitDest(dest);
    if (name.isEmpty())
        return nullptr;
    return cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
}

}  // namespace

QString pdfPrinterName() { return QStringLiteral("另存为 PDF"); }

QStringList cupsPrinterNames()
{
    cups_dest_t *dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < n; ++i) {
        QString name = QString::fromUtf8(dests[i].name);
        if (dests[i].instance)
            name += u'/' + QString::fromUtf8(dests[i].instance);
        if (name != pdfPrinterName())
            names << name;
    }
    cupsFreeDests(n, dests);
    return names;
}

bool cupsPrinterExists(const QString &name)
{
    cups_dest_t *d = namedDest(name);
    if (!d)
        return false;
    cupsFreeDests(1, d);
    return true;
}

bool printerExists(const QString &name) { return name == pdfPrinterName() || cupsPrinterExists(name); }

QString pdfOutputFolder()
{
    const QString configured = settings::ReadSetting(QStringLiteral("pdf"), QStringLiteral("Dir"));
    if (!configured.isEmpty()) {
        if (configured == u'~' || configured.startsWith(u"~/"_qs))
            return QDir::homePath() + configured.mid(1);
        return configured;
    }
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return docs;
    return QDir::homePath();
}

QString pdfFileName(const QString &title, const QDateTime &time, int copyNumber)
{
    QString base = title.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("打印");
    for (QChar &c : base)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c == u':' || c == u'*' || c == u'?' || c == u'"'
            || c == u'<' || c == u'>' || c == u'|')
            c = u'_';
    if (base.startsWith(u'.'))
        base[0] = u'_';  // no hidden files
    QString name = base + u' ' + time.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    if (copyNumber > 1)
        name += QStringLiteral(" (%1)").arg(copyNumber);
    return name + QStringLiteral(".pdf");
}

// ---- the built-in PDF printer ----------------------------------------------

PdfDestination::PdfDestination(QString folder, std::function<QDateTime()> clock)
    : m_folder(std::move(folder)), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
}

QString PdfDestination::folder() const { return m_folder.isEmpty() ? pdfOutputFolder() : m_folder; }

void PdfDestination::check()
{
    const QString dir = folder();
    const QFileInfo info(dir);
    if (!info.isDir())
        fail(QStringLiteral("另存为 PDF: 文件夹不存在: %1").arg(dir));
}

QString PdfDestination::beginJob(const QString &)
{
    m_jobTime = m_clock();
    const QString dir = folder();
    // The job is rendered under a hidden name in the folder itself, so the
    // final rename cannot cross file systems and a crash leaves no file that
    // looks complete.
    QTemporaryFile tmp(QDir(dir).filePath(QStringLiteral(".zpchj-XXXXXX.part")));
    tmp.setAutoRemove(false);
    if (!tmp.open())
        fail(QStringLiteral("另存为 PDF: 无法在文件夹中写入文件: %1 (%2)").arg(dir, tmp.errorString()));
    const QString path = tmp.fileName();
    tmp.close();
    return path;
}

Delivery PdfDestination::finishJob(const QString &file, const QString &title, const QPageSize &)
{
    const QDir dir = QFileInfo(file).absoluteDir();
    if (QFileInfo(file).size() <= 0) {
        QFile::remove(file);
        fail(QStringLiteral("另存为 PDF: 文件写入失败: %1").arg(dir.path()));
    }
    for (int copy = 1; copy < 10000; ++copy) {
        const QString target = dir.filePath(pdfFileName(title, m_jobTime, copy));
        if (QFileInfo::exists(target))
            continue;
        // QFile::rename never replaces an existing file.
        if (QFile::rename(file, target)) {
            m_lastFile = target;
            Delivery delivered;
            delivered.file = target;
            return delivered;
        }
        if (!QFileInfo::exists(target))
            break;  // failed for another reason than a name taken meanwhile
    }
    QFile::remove(file);
    fail(QStringLiteral("另存为 PDF: 无法保存文件: %1").arg(dir.path()));
}

void PdfDestination::abortJob(const QString &file)
{
    if (!file.isEmpty())
        QFile::remove(file);
}

Spooler *PdfDestination::spooler() { return &QtSpooler::instance(); }

// ---- CUPS printers ----------------------------------------------------------

QString cupsMediaName(const QPageSize &page)
{
    if (page.id() != QPageSize::Custom && !page.key().isEmpty())
        return page.key();
    const QSizeF mm = page.definitionUnits() == QPageSize::Millimeter ? page.definitionSize()
                                                                        : page.size(QPageSize::Millimeter);
    return QStringLiteral("Custom.%1x%2mm").arg(mm.width(), 0, 'g', 8).arg(mm.height(), 0, 'g', 8);
}

void CupsDestination::check()
{
    if (!cupsPrinterExists(m_name))
        fail(QStringLiteral("打印机 %1 不可用: %2").arg(m_name, cupsError()));
}

QMarginsF CupsDestination::printableMargins(const QPageSize &page)
{
    cups_dest_t *dest = namedDest(m_name);
    if (!dest)
        return {};
    QMarginsF margins;
    if (cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        const QSizeF mm = page.definitionUnits() == QPageSize::Millimeter ? page.definitionSize()
                                                                            : page.size(QPageSize::Millimeter);
        cups_size_t size{};
        // Margins of that very size where the driver lists it, else those of
        // its default paper: what the driver will keep clear on any sheet.
        bool found = cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, dest, info, int(std::lround(mm.width() * 100)),
                                            int(std::lround(mm.height() * 100)), CUPS_MEDIA_FLAGS_DEFAULT, &size)
            != 0;
        if (!found)
            found = cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0;
        if (found)  // hundredths of a millimetre
            margins = QMarginsF(size.left / 100.0, size.top / 100.0, size.right / 100.0, size.bottom / 100.0);
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return margins;
}

QString CupsDestination::beginJob(const QString &)
{
    QTemporaryFile tmp(QDir::temp().filePath(QStringLiteral("zpchj-job-XXXXXX.pdf")));
    tmp.setAutoRemove(false);
    if (!tmp.open())
        fail(QStringLiteral("打印机 %1: 无法建立打印文件 (%2)").arg(m_name, tmp.errorString()));
    const QString path = tmp.fileName();
    tmp.close();
    return path;
}

Delivery CupsDestination::finishJob(const QString &file, const QString &title, const QPageSize &page)
{
    const int copies = std::exchange(m_copies, 1);  // the next job makes one again
    const auto [name, instance] = splitDest(m_name);
    cups_dest_t *dest = namedDest(m_name);
    if (!dest) {
        QFile::remove(file);
        fail(QStringLiteral("打印机 %1 不可用: %2").arg(m_name, cupsError()));
    }
    cups_option_t *options = nullptr;
    int n = 0;
    // The destination's own saved options (an instance's above all), then
    // the paper the job was laid out on.
    for (int i = 0; i < dest->num_options; ++i)
        n = cupsAddOption(dest->options[i].name, dest->options[i].value, n, &options);
    n = cupsAddOption("media", cupsMediaName(page).toUtf8().constData(), n, &options);
    // Copies come out as whole sets, one after the other, as a reprinted
    // list must.
    if (copies > 1) {
        n = cupsAddOption("copies", QByteArray::number(copies).constData(), n, &options);
        n = cupsAddOption("collate", "true", n, &options);
    }
    const QByteArray titleBytes = title.isEmpty() ? QByteArray("打印") : title.toUtf8();
    const QByteArray path = QFile::encodeName(file);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), path.constData(), titleBytes.constData(), n,
                                   options);
    cupsFreeOptions(n, options);
    cupsFreeDests(1, dest);
    QFile::remove(file);
    if (job <= 0)
        fail(QStringLiteral("打印机 %1 未接受打印任务: %2").arg(m_name, cupsError()));
    m_lastJobId = job;
    Delivery delivered;
    delivered.job = job;
    return delivered;
}

bool CupsDestination::setCopies(int copies)
{
    if (copies < 1 || copies > 999)
        return false;
    m_copies = copies;
    return true;
}

void CupsDestination::abortJob(const QString &file)
{
    m_copies = 1;
    if (!file.isEmpty())
        QFile::remove(file);
}

Spooler *CupsDestination::spooler() { return &QtSpooler::instance(); }

// ---- the list ---------------------------------------------------------------

SystemPrinters::SystemPrinters()
{
    refresh();
    m_current = pdfPrinterName();
}

SystemPrinters::~SystemPrinters() = default;

void SystemPrinters::refresh()
{
    m_names = cupsPrinterNames();
    m_names << pdfPrinterName();
}

QString SystemPrinters::deviceName(int position) const
{
    if (position < 0 || position >= count())
        throw RuntimeError(errors::kSubscriptOutOfRange, "no printer at that position");
    return m_names.at(position);
}

QtSurface &SystemPrinters::surfaceFor(const QString &name)
{
    auto it = m_surfaces.find(name);
    if (it == m_surfaces.end()) {
        std::unique_ptr<PrintDestination> dest;
        if (name == pdfPrinterName())
            dest = std::make_unique<PdfDestination>();
        else
            dest = std::make_unique<CupsDestination>(name);
        it = m_surfaces.emplace(name, std::make_unique<QtSurface>(name, std::move(dest))).first;
    }
    return *it->second;
}

bool SystemPrinters::setCurrent(int position)
{
    if (position < 0 || position >= count())
        return false;
    const QString name = m_names.at(position);
    if (name != pdfPrinterName() && !cupsPrinterExists(name))
        return false;
    surfaceFor(name);
    m_current = name;
    return true;
}

PrinterSurface &SystemPrinters::current() { return currentSurface(); }

QtSurface &SystemPrinters::currentSurface() { return surfaceFor(m_current); }

std::unique_ptr<Printers> makeSystemPrinters() { return std::make_unique<SystemPrinters>(); }

}  // namespace zpchj::print
