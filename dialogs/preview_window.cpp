// SPDX-License-Identifier: Apache-2.0
#include "dialogs/preview_window.h"

#include "core/guarded_step.h"
#include "dialogs/dialog_environment.h"
#include "forms/dialog_toolkit.h"
#include "fonts/face_names.h"

#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace zpchj::dialogs {

namespace {

using fonts::kSongTi;

// The area the page is fitted into, and the row of controls below it.
constexpr double kMargin = 120;
constexpr double kAreaWidth = 9960;
constexpr double kAreaHeight = 9600;
constexpr double kRowTop = kMargin + kAreaHeight + 120;
constexpr double kClientWidth = kMargin + kAreaWidth + kMargin;
constexpr double kClientHeight = kRowTop + 375 + kMargin;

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
    void showPage(int page);
    void pageTyped();
    void printClick();

    const print::PreviewPages &m_pages;
    PreviewWindowOptions m_options;
    forms::Form m_form{QString::fromUtf16(kPreviewWindowName)};
    int m_page = 0;    // 0-based
    int m_shown = -1;  // the page the image holds
    std::optional<PreviewChoice> m_choice;

    forms::Image *PvImage = nullptr;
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
    f.setClientSize(kClientWidth, kClientHeight);
    f.setFont(kSongTi, 10.5);
    f.setBackColor(forms::systemColor(forms::kSystemColorButtonFace));

    // The page keeps its paper's proportions inside the area.
    const double paperW = std::max(1.0, m_pages.paperWidthMm), paperH = std::max(1.0, m_pages.paperHeightMm);
    const double scale = std::min(kAreaWidth / paperW, kAreaHeight / paperH);
    const double w = paperW * scale, h = paperH * scale;
    PvImage = f.addImage("PvImage", {kMargin + (kAreaWidth - w) / 2, kMargin + (kAreaHeight - h) / 2, w, h});

    const auto button = [&](const char *name, double left, const QString &caption) {
        forms::CommandButton *b = f.addCommandButton(name, {left, kRowTop, 855, 375});
        b->setCaption(caption);
        return b;
    };
    const auto label = [&](const char *name, double left, double width, const QString &caption) {
        forms::Label *l = f.addLabel(name, {left, kRowTop + 60, width, 255});
        l->setCaption(caption);
        return l;
    };
    const auto box = [&](const char *name, double left, double width, int maxLength) {
        forms::TextBox *b = f.addTextBox(name, {left, kRowTop + 40, width, 300});
        b->setAlignment(forms::Alignment::Center);
        b->setMaxLength(maxLength);
        return b;
    };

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
    PvPrint = button("PvPrint", kClientWidth - kMargin - 855 - 120 - 855, QStringLiteral("打印"));
    PvClose = button("PvClose", kClientWidth - kMargin - 855, QStringLiteral("关闭"));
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
    f.onLoad([this] {
        guarded([&] { m_form.setStaysOnTop(true); });
        showPage(0);
    });
    f.onActivate([this] { guarded([&] { PvPrint->setFocus(); }); });
}

void PreviewWindow::showPage(int page)
{
    const int last = std::max(1, m_pages.pageCount) - 1;
    m_page = std::clamp(page, 0, last);
    if (m_page != m_shown)
        guarded([&] {
            const QImage image = print::renderPreviewPage(m_pages, m_page);
            PvImage->setPicture(QPixmap::fromImage(image));
            m_shown = m_page;
        });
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
        const ChoiceReading read =
            readPreviewChoice(PvFrom->text(), PvTo->text(), PvCopies->text(), m_pages.pageCount);
        if (!read.choice) {
            guarded([&] {
                showMessage(m_options.messageTitle, read.refusal, forms::MessageBox::Buttons::Ok,
                            forms::MessageBox::Icon::Warning);
            });
            return;
        }
        choice = *read.choice;
    }
    m_choice = choice;
    m_form.close();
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
