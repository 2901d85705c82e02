// SPDX-License-Identifier: Apache-2.0
#include "print/system_printers.h"

#include "core/runtime_error.h"

#include <QPageSize>
#include <QSizeF>

#include <utility>

namespace zpchj::print {

using namespace destinations;

namespace {

[[noreturn]] void fail(const QString &message)
{
    // toStdString encodes as UTF-8, so a reason containing Chinese characters reaches the
    // exception intact.
    throw RuntimeError(errors::kPrinterError, message.toStdString());
}

}  // namespace

SystemPrinters::SystemPrinters()
{
    refresh();
    m_current = pdfPrinterName();
}

SystemPrinters::~SystemPrinters() = default;

void SystemPrinters::refresh()
{
    QString problem;
    // Names and states are cleared and refilled in step, so one position addresses both. With two
    // CUPS queues they take positions 0 and 1, and the PDF printer takes 2.
    m_names.clear();
    m_states.clear();
    for (const CupsQueue &queue : cupsQueues(&problem)) {
        m_names << queue.name;
        m_states.push_back({queue.info, queue.paused, queue.rejecting});
    }
    m_names << pdfPrinterName();
    m_states.push_back({QStringLiteral("把文档保存为 PDF 文件"), false, false});
    m_message = problem.isEmpty() ? QString()
                                  : QStringLiteral("没有读到 CUPS 打印机：%1。只能另存为 PDF。").arg(problem);
}

PrinterState SystemPrinters::state(int position) const
{
    // A bad position, such as -1 for no choice, gives a default state here, whereas deviceName
    // throws.
    if (position < 0 || position >= int(m_states.size()))
        return {};
    return m_states.at(std::size_t(position));
}

QString SystemPrinters::deviceName(int position) const
{
    if (position < 0 || position >= count())
        throw RuntimeError(errors::kSubscriptOutOfRange, "no printer at that position");
    return m_names.at(position);
}

SystemPrinterSurface &SystemPrinters::surfaceFor(const QString &name)
{
    // Surfaces are made on first use and kept by name across refresh(), so font, unit and job
    // title persist and references handed out stay valid.
    auto it = m_surfaces.find(name);
    if (it == m_surfaces.end()) {
        std::unique_ptr<PrintDestination> dest;
        if (name == pdfPrinterName())
            dest = std::make_unique<PdfDestination>();
        else
            dest = std::make_unique<CupsDestination>(name);
        it = m_surfaces.emplace(name, std::make_unique<SystemPrinterSurface>(name, std::move(dest))).first;
    }
    return *it->second;
}

bool SystemPrinters::setCurrent(int position)
{
    if (position < 0 || position >= count())
        return false;
    const QString name = m_names.at(position);
    if (name != pdfPrinterName()) {
        QString problem;
        switch (cupsPrinterPresence(name, &problem)) {
        case CupsPresence::Present: break;
        case CupsPresence::Absent: return false;
        case CupsPresence::Unknown: fail(problem);
        }
    }
    // Made before m_current changes, so an exception here leaves the previous printer current.
    surfaceFor(name);
    m_current = name;
    return true;
}

QString SystemPrinters::paperNote(int position, double widthMm, double heightMm)
{
    if (position < 0 || position >= count() || m_names.at(position) == pdfPrinterName())
        return {};
    try {
        // ExactMatch keeps a size such as 220 x 279 mm from being snapped to a nearby standard
        // paper.
        const QPageSize page(QSizeF(widthMm, heightMm), QPageSize::Millimeter, {}, QPageSize::ExactMatch);
        // A temporary destination answers the question, so neither the current printer nor any
        // kept surface is touched.
        return CupsDestination(m_names.at(position)).paperFor(page).note;
    } catch (...) {
        return {};  // the job says why
    }
}

PrinterSurface &SystemPrinters::current()
{
    return currentSurface();
}

SystemPrinterSurface &SystemPrinters::currentSurface()
{
    // The current printer is held by name, not position, so a refresh() that reorders the list
    // does not switch printers.
    return surfaceFor(m_current);
}

std::unique_ptr<Printers> makeSystemPrinters()
{
    return std::make_unique<SystemPrinters>();
}

}  // namespace zpchj::print
