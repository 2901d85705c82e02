// SPDX-License-Identifier: Apache-2.0
#include "dialogs/preview_window.h"

#include "core/guarded_step.h"
#include "dialogs/dialog_environment.h"
#include "dialogs/preview_zoom.h"
#include "forms/dialog_toolkit.h"
#include "fonts/face_names.h"
#include "numerals/leading_number.h"
#include "settings/settings.h"

#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace zpchj::dialogs {

namespace {

using fonts::kSongTi;

// The window, in twips: the zoom row at the top, the page below it, and the
// row of the pages' controls at the bottom; the page takes what the window
// is sized to. The first size (1020 x 760 pixels at 96 dpi) shows a cheque's
// print, or a list's page width, at 100 % or more; a smaller screen gets a
// window as large as it has room for.
constexpr double kMargin = 120;
constexpr double kRowHeight = 375;
constexpr double kViewTop = kMargin + kRowHeight + kMargin;
constexpr double kFirstClientWidth = 15300;
constexpr double kFirstClientHeight = 11400;
constexpr double kMinClientWidth = 10200;
constexpr double kMinClientHeight = 6000;
constexpr double kMmPerInch = 25.4;
// Above this the page is drawn no finer, only larger: the image of a 220 x
// 279 mm page stays under 40 MB.
constexpr double kMaxRenderDpi = 300;

// The window's size, kept in a section of its own (both dialogs share the
// window): the client area in twips.
const QString kSizeSection = QString::fromUtf16(kPreviewWindowName);
const QString kWidthKey = QStringLiteral("W");
const QString kHeightKey = QStringLiteral("H");

// A box's text as a whole number, if it is one and nothing else ("3页" and
// "2-3" are no page).
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

class PreviewWindow {
public:
    PreviewWindow(const print::PreviewPages &pages, const PreviewWindowOptions &options);
    std::optional<PreviewChoice> run();

private:
    void build();
    void layout();
    void showPage(int page);
    void pageTyped();
    void printClick();

    // Zoom: a fit or a percent, applied to the page shown.
    void zoomTo(ZoomMode mode, double percent = 100);
    void zoomBy(int steps);
    void applyZoom();
    void openingZoom();
    double pixelsPerMm() const;
    QSizeF viewport() const;
    void restoreSize();
    void storeSize();

    const print::PreviewPages &m_pages;
    PreviewWindowOptions m_options;
    forms::Form m_form{QString::fromUtf16(kPreviewWindowName)};
    int m_page = 0;             // 0-based
    int m_shown = -1;           // the page the image holds
    double m_shownPercent = 0;  // and at what zoom
    ZoomMode m_mode = ZoomMode::Percent;
    double m_percent = 100;
    bool m_opened = false;  // the opening zoom has been applied
    std::optional<PreviewChoice> m_choice;
    // The controls of the bottom row and their tops within it.
    std::vector<std::pair<forms::Control *, double>> m_bottomRow;

    forms::PictureView *PvView = nullptr;
    forms::CommandButton *PvFitPage = nullptr, *PvFitWidth = nullptr, *PvZoom100 = nullptr, *PvZoom200 = nullptr,
                         *PvZoomOut = nullptr, *PvZoomIn = nullptr;
    forms::Label *PvZoomShown = nullptr;
    forms::CommandButton *PvPrev = nullptr, *PvNext = nullptr, *PvPrint = nullptr, *PvClose = nullptr;
    forms::TextBox *PvPage = nullptr, *PvFrom = nullptr, *PvTo = nullptr, *PvCopies = nullptr;
    forms::Label *PvCount = nullptr;
};

PreviewWindow::PreviewWindow(const print::PreviewPages &pages, const PreviewWindowOptions &options)
    : m_pages(pages), m_options(options)
{
    build();
}

void PreviewWindow::build()
{
    forms::Form &f = m_form;
    f.setCaption(QStringLiteral("打印预览"));
    f.setSizable(kMinClientWidth, kMinClientHeight);
    restoreSize();
    f.setFont(kSongTi, 10.5);
    f.setBackColor(forms::systemColor(forms::kSystemColorButtonFace));

    PvView = f.addPictureView("PvView", {kMargin, kViewTop, kMinClientWidth - 2 * kMargin, 3000});

    // The bottom row's controls are placed by layout(); their tops here are
    // within the row.
    const auto inRow = [&](forms::Control *c) {
        m_bottomRow.emplace_back(c, c->top());
        return c;
    };
    const auto button = [&](const char *name, double left, const QString &caption) {
        forms::CommandButton *b = f.addCommandButton(name, {left, 0, 855, kRowHeight});
        b->setCaption(caption);
        inRow(b);
        return b;
    };
    const auto label = [&](const char *name, double left, double width, const QString &caption) {
        forms::Label *l = f.addLabel(name, {left, 60, width, 255});
        l->setCaption(caption);
        inRow(l);
        return l;
    };
    const auto box = [&](const char *name, double left, double width, int maxLength) {
        forms::TextBox *b = f.addTextBox(name, {left, 40, width, 300});
        b->setAlignment(forms::Alignment::Center);
        b->setMaxLength(maxLength);
        inRow(b);
        return b;
    };

    // The zoom row.
    const auto zoomButton = [&](const char *name, double left, const QString &caption) {
        forms::CommandButton *b = f.addCommandButton(name, {left, kMargin, 855, kRowHeight});
        b->setCaption(caption);
        return b;
    };
    PvFitPage = zoomButton("PvFitPage", kMargin, QStringLiteral("整页"));
    PvFitWidth = zoomButton("PvFitWidth", kMargin + 960, QStringLiteral("页宽"));
    PvZoom100 = zoomButton("PvZoom100", kMargin + 1920, QStringLiteral("100%"));
    PvZoom200 = zoomButton("PvZoom200", kMargin + 2880, QStringLiteral("200%"));
    PvZoomOut = zoomButton("PvZoomOut", kMargin + 4080, QStringLiteral("缩小"));
    PvZoomIn = zoomButton("PvZoomIn", kMargin + 5040, QStringLiteral("放大"));
    PvZoomShown = f.addLabel("PvZoomShown", {kMargin + 6000, kMargin + 60, 855, 255});
    PvZoomOut->setToolTipText(QStringLiteral("缩小（Ctrl 加鼠标滚轮，或 Ctrl 加 -）"));
    PvZoomIn->setToolTipText(QStringLiteral("放大（Ctrl 加鼠标滚轮，或 Ctrl 加 +）"));

    PvPrev = button("PvPrev", kMargin, QStringLiteral("上一页"));
    PvPage = box("PvPage", kMargin + 960, 615, 6);
    PvCount = label("PvCount", kMargin + 1680, 1335, pageCountText(m_pages.pageCount));
    PvNext = button("PvNext", kMargin + 3000, QStringLiteral("下一页"));
    if (m_options.pagesAndCopies) {
        label("PvPagesLabel", 4200, 495, QStringLiteral("页码"));
        PvFrom = box("PvFrom", 4700, 615, 6);
        label("PvToLabel", 5370, 255, QStringLiteral("至"));
        PvTo = box("PvTo", 5640, 615, 6);
        label("PvCopiesLabel", 6420, 495, QStringLiteral("份数"));
        PvCopies = box("PvCopies", 6920, 375, 1);
        PvFrom->setText(QString::number(1));
        PvTo->setText(QString::number(m_pages.pageCount));
        PvCopies->setText(QString::number(print::copiesAllowed(m_options.copies) ? m_options.copies : 1));
    }
    // 打印 and 关闭 keep to the right edge (layout()).
    PvPrint = button("PvPrint", 0, QStringLiteral("打印"));
    PvClose = button("PvClose", 0, QStringLiteral("关闭"));
    PvClose->setCancel(true);

    std::vector<forms::Control *> order = {PvPrint, PvClose, PvPrev, PvPage, PvNext};
    if (m_options.pagesAndCopies)
        order.insert(order.begin(), {PvFrom, PvTo, PvCopies});
    f.setTabOrder(order);

    PvPrev->onClick([this] { showPage(m_page - 1); });
    PvNext->onClick([this] { showPage(m_page + 1); });
    PvPage->onLostFocus([this] { pageTyped(); });
    PvPage->onKeyUp([this](int keyCode, int) {
        if (keyCode == forms::keys::kReturn)
            pageTyped();
    });
    PvPrint->onClick([this] { printClick(); });
    PvClose->onClick([this] { m_form.close(); });
    PvFitPage->onClick([this] { zoomTo(ZoomMode::FitPage); });
    PvFitWidth->onClick([this] { zoomTo(ZoomMode::FitWidth); });
    PvZoom100->onClick([this] { zoomTo(ZoomMode::Percent, 100); });
    PvZoom200->onClick([this] { zoomTo(ZoomMode::Percent, 200); });
    PvZoomOut->onClick([this] { zoomBy(-1); });
    PvZoomIn->onClick([this] { zoomBy(1); });
    PvView->onZoom([this](int steps) { zoomBy(steps); });
    f.onLoad([this] {
        guarded([&] { m_form.setStaysOnTop(true); });
        showPage(0);
    });
    // Shown, and sized by the user: the controls follow the edges, a fit is
    // worked out anew. The first time, the zoom opens on the print.
    f.onResize([this] {
        guarded([&] { layout(); });
        if (!m_opened) {
            m_opened = true;
            guarded([&] { openingZoom(); });
        } else if (m_mode != ZoomMode::Percent) {
            guarded([&] { applyZoom(); });
        }
    });
    f.onUnload([this] { guarded([&] { storeSize(); }); });
    f.onActivate([this] { guarded([&] { PvPrint->setFocus(); }); });
}

void PreviewWindow::showPage(int page)
{
    const int last = std::max(1, m_pages.pageCount) - 1;
    m_page = std::clamp(page, 0, last);
    guarded([&] { applyZoom(); });
    guarded([&] { PvPage->setText(QString::number(m_page + 1)); });
    guarded([&] { PvPrev->setEnabled(m_page > 0); });
    guarded([&] { PvNext->setEnabled(m_page < last); });
}

void PreviewWindow::pageTyped()
{
    // A page past either end shows the first or the last; a text that is
    // no page number gives way to the page shown.
    const std::optional<int> typed = wholeNumber(PvPage->text());
    if (typed)
        showPage(*typed - 1);
    else
        guarded([&] { PvPage->setText(QString::number(m_page + 1)); });
}

void PreviewWindow::printClick()
{
    PreviewChoice choice{1, std::max(1, m_pages.pageCount), 1};
    if (m_options.pagesAndCopies) {
        const ChoiceReading read = readPreviewChoice(PvFrom->text(), PvTo->text(), PvCopies->text(), m_pages.pageCount);
        if (!read.choice) {
            guarded([&] {
                // A sentence of the box, with its full stop.
                showMessage(m_options.messageTitle,
                            read.refusal.endsWith(u'。') ? read.refusal : read.refusal + QStringLiteral("。"),
                            forms::MessageBox::Buttons::Ok, forms::MessageBox::Icon::Warning);
            });
            return;
        }
        choice = *read.choice;
    }
    m_choice = choice;
    m_form.close();
}

void PreviewWindow::layout()
{
    const double w = m_form.scaleWidth(), h = m_form.scaleHeight();
    const double rowTop = h - kMargin - kRowHeight;
    for (const auto &[c, top] : m_bottomRow)
        c->setTop(rowTop + top);
    PvClose->setLeft(w - kMargin - 855);
    PvPrint->setLeft(w - kMargin - 855 - 120 - 855);
    PvView->setGeometry(
        {kMargin, kViewTop, std::max(600.0, w - 2 * kMargin), std::max(600.0, rowTop - kMargin - kViewTop)});
}

double PreviewWindow::pixelsPerMm() const
{
    return kTwipsPerInch / forms::screenTwipsPerPixelX() / kMmPerInch;
}

QSizeF PreviewWindow::viewport() const
{
    return QSizeF(PvView->viewportWidth(), PvView->viewportHeight());
}

void PreviewWindow::zoomTo(ZoomMode mode, double percent)
{
    m_mode = mode;
    m_percent = percent;
    applyZoom();
}

void PreviewWindow::zoomBy(int steps)
{
    zoomTo(ZoomMode::Percent, zoomStep(m_percent, steps));
}

void PreviewWindow::applyZoom()
{
    if (m_mode == ZoomMode::FitPage)
        m_percent = fitPagePercent(m_pages, viewport(), pixelsPerMm());
    else if (m_mode == ZoomMode::FitWidth)
        m_percent = fitWidthPercent(m_pages, viewport(), pixelsPerMm());
    m_percent = std::clamp(m_percent, kMinZoomPercent, kMaxZoomPercent);
    PvZoomShown->setCaption(zoomText(m_percent));
    // Nothing is drawn before the window is up: the opening zoom needs the
    // view's size.
    if (!m_opened || (m_page == m_shown && m_percent == m_shownPercent))
        return;
    // Drawn for the screen's own pixels, so that the text stays sharp at a
    // desktop scale of 125 % or 200 %, up to the finest the memory allows.
    const double screenDpi = pixelsPerMm() * kMmPerInch * m_percent / 100;
    const double deviceRatio = std::max(1.0, PvView->widget()->devicePixelRatioF());
    const double dpi = std::min(kMaxRenderDpi, screenDpi * deviceRatio);
    QPixmap picture = QPixmap::fromImage(print::renderPreviewPage(m_pages, m_page, dpi));
    picture.setDevicePixelRatio(dpi / screenDpi);
    // The print in view stays where it starts in the view: the top-left
    // corner of the part of the printed area that is seen keeps its place,
    // so that zooming in from the opening view (the print at the view's
    // top-left, blank paper below it) shows the print larger, not the blank
    // paper. Where no print is in view, the point in the middle stays.
    const QSizeF seen = viewport();
    const double before = m_shownPercent > 0 ? m_shownPercent : m_percent;
    const double grown = m_percent / before;
    const double beforeScale = pixelsPerMm() * before / 100;
    const QRectF area = printedArea(m_pages, m_page);
    const QRectF printedPx(area.topLeft() * beforeScale, area.size() * beforeScale);
    const QRectF inView = QRectF(QPointF(PvView->scrollX(), PvView->scrollY()), seen).intersected(printedPx);
    const QPointF anchor = inView.isEmpty()
        ? QPointF(PvView->scrollX() + seen.width() / 2, PvView->scrollY() + seen.height() / 2)
        : inView.topLeft();
    const QPointF inViewAt = anchor - QPointF(PvView->scrollX(), PvView->scrollY());
    const QPointF scroll = anchor * grown - inViewAt;
    PvView->setPicture(picture);
    if (m_page == m_shown)
        PvView->scrollTo(int(std::lround(scroll.x())), int(std::lround(scroll.y())));
    m_shown = m_page;
    m_shownPercent = m_percent;
}

void PreviewWindow::openingZoom()
{
    // The part of the sheet that holds print, as wide as the view allows
    // and never too small to read, scrolled into view.
    const QRectF printed = printedArea(m_pages, m_page);
    zoomTo(ZoomMode::Percent, openingPercent(printed, viewport(), pixelsPerMm()));
    const double scale = pixelsPerMm() * m_percent / 100;
    PvView->scrollTo(int(std::lround(printed.left() * scale)), int(std::lround(printed.top() * scale)));
}

void PreviewWindow::restoreSize()
{
    // The size stored when the window last closed, if the screen still has
    // room for it; else the first size, as far as the screen has room.
    const double screenW = forms::screenWidthTwips(), screenH = forms::screenHeightTwips();
    const double roomW = screenW > 0 ? screenW - 600 : kFirstClientWidth;
    const double roomH = screenH > 0 ? screenH - 1200 : kFirstClientHeight;
    const double storedW = numerals::LeadingNumber(settings::ReadSetting(kSizeSection, kWidthKey));
    const double storedH = numerals::LeadingNumber(settings::ReadSetting(kSizeSection, kHeightKey));
    const auto usable = [](double v, double room) { return v >= 1 && v <= std::max(room, 1.0); };
    double w = kFirstClientWidth, h = kFirstClientHeight;
    if (usable(storedW, roomW) && usable(storedH, roomH)) {
        w = storedW;
        h = storedH;
    }
    w = std::max(kMinClientWidth, std::min(w, roomW));
    h = std::max(kMinClientHeight, std::min(h, roomH));
    m_form.setClientSize(w, h);
}

void PreviewWindow::storeSize()
{
    settings::saveSettings(kSizeSection,
                           {{kWidthKey, QString::number(std::lround(m_form.scaleWidth()))},
                            {kHeightKey, QString::number(std::lround(m_form.scaleHeight()))}});
}

std::optional<PreviewChoice> PreviewWindow::run()
{
    m_form.showModal();
    return m_choice;
}

}  // namespace

QString pageCountText(int pageCount)
{
    return QStringLiteral("共 %1 页").arg(pageCount);
}

ChoiceReading readPreviewChoice(const QString &from, const QString &to, const QString &copies, int pageCount)
{
    ChoiceReading r;
    const std::optional<int> f = wholeNumber(from), t = wholeNumber(to), c = wholeNumber(copies);
    if (!f || !t) {
        r.refusal = QStringLiteral("页码须是第 1 至 %1 页之间的整数，请重新输入").arg(pageCount);
        return r;
    }
    if (const std::optional<QString> refusal = print::pageRangeRefusal(*f, *t, pageCount)) {
        r.refusal = *refusal;
        return r;
    }
    if (!c || !print::copiesAllowed(*c)) {
        r.refusal = QStringLiteral("份数须是 1 至 %1 之间的整数，请重新输入").arg(print::kMaxCopies);
        return r;
    }
    r.choice = PreviewChoice{*f, *t, *c};
    return r;
}

std::optional<PreviewChoice> showPreviewWindow(const print::PreviewPages &pages, const PreviewWindowOptions &options)
{
    PreviewWindow window(pages, options);
    return window.run();
}

}  // namespace zpchj::dialogs
