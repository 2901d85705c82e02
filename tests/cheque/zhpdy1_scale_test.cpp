// SPDX-License-Identifier: Apache-2.0
// Every rule of the cheque picture shows at the desktop scale the test runs
// under (QT_SCALE_FACTOR 1, 1.25, 1.5 and 2, one ctest each): the lines and
// the frames' edges, looked for in a screenshot of the dialog, pixel column
// by pixel column (row by row for a horizontal rule). At 125 % and 150 % the
// 千 cell's left rule, the amount frame's right edge and the stub's rules
// between 收款人, 金额 and 用途 used to vanish; at every scale the place
// names' label 千百十万千百十元角分 hid part of the amount frame's right edge.

#include "cheque/zhpdy1.h"

#include "document/document_store.h"
#include "forms/dialog_toolkit.h"
#include "tests/support/config_home.h"
#include "tests/support/dialog_driver.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace zpchj::cheque {
namespace {

// One rule as it should be seen: a strip of the screenshot (device pixels)
// across which the rule runs, and the rule's colour.
struct Rule {
    QString name;
    bool vertical;
    double at;        // the rule's device position across it
    double from, to;  // along it
    forms::Rgb colour;
    std::vector<QRectF> coveredBy;  // device rectangles of what the layout puts over it
};

bool near(QRgb pixel, forms::Rgb colour)
{
    return std::abs(qRed(pixel) - ((colour >> 16) & 0xFF)) + std::abs(qGreen(pixel) - ((colour >> 8) & 0xFF))
        + std::abs(qBlue(pixel) - (colour & 0xFF))
        < 40;
}

// The share of the points along the middle of the rule (its ends left out,
// where other rules cross) at which a pixel of its colour lies within a
// device pixel and a half of where it should be.
double seenShare(const QImage &shot, const Rule &r)
{
    const double length = r.to - r.from;
    int samples = 0, seen = 0;
    for (double t = r.from + 0.2 * length; t <= r.to - 0.2 * length; t += 1) {
        const QPointF p = r.vertical ? QPointF(r.at, t) : QPointF(t, r.at);
        if (std::any_of(r.coveredBy.begin(), r.coveredBy.end(), [&](const QRectF &c) { return c.contains(p); }))
            continue;
        ++samples;
        bool hit = false;
        for (int d = int(std::floor(r.at - 1.5)); d <= int(std::ceil(r.at + 1.5)) && !hit; ++d) {
            const int x = r.vertical ? d : int(t), y = r.vertical ? int(t) : d;
            hit = shot.rect().contains(x, y) && near(shot.pixel(x, y), r.colour);
        }
        seen += hit;
    }
    return samples ? double(seen) / samples : 1;
}

class ChequeDialogScaleTest : public ::testing::Test, public testsupport::DialogDriver<Zhpdy1> {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        usePrinters({QStringLiteral("Printer A")});
        document::documentStore().ChequePayee = QStringLiteral("上海某某商贸有限公司");
        document::documentStore().ChequeAmount = QStringLiteral("1234.5");
    }
    tests::ScopedConfigHome m_config;
};

TEST_F(ChequeDialogScaleTest, EveryRuleShows)
{
    run([&](Zhpdy1 &d) {
        QWidget *window = d.form().widget();
        const QPixmap grabbed = window->grab();
        const QImage shot = grabbed.toImage();
        const double s = grabbed.devicePixelRatio();
        ASSERT_GT(s, 0.99);
        const auto deviceRect = [&](const QWidget *w) {
            return QRectF(QPointF(w->mapTo(window, QPoint(0, 0))) * s, QSizeF(w->size()) * s);
        };
        // What a rule's own widget lies under: the widgets painted after it
        // that paint over what is below them.
        const auto coverOf = [&](forms::Control *rule) {
            std::vector<QRectF> over;
            QWidget *own = rule->widget();
            const QObjectList &siblings = own->parentWidget()->children();
            const qsizetype ownAt = siblings.indexOf(own);
            for (forms::Control *c : d.form().controls()) {
                QWidget *w = c->widget();
                if (c == rule || !w->isVisibleTo(window))
                    continue;
                const bool clear = c->kind() == forms::Control::Kind::Line
                    || (c->kind() == forms::Control::Kind::Label && !w->autoFillBackground())
                    || (c->kind() == forms::Control::Kind::Shape
                        && static_cast<forms::Shape *>(c)->fill() == forms::Shape::Fill::Transparent
                        && !static_cast<forms::Shape *>(c)->opaque());
                if (clear)
                    continue;
                // The sibling (or the sibling holding it) comes later in the
                // stacking order.
                const QWidget *top = w;
                while (top->parentWidget() && top->parentWidget() != own->parentWidget())
                    top = top->parentWidget();
                if (top->parentWidget() == own->parentWidget() && siblings.indexOf(top) > ownAt)
                    over.push_back(deviceRect(w));
            }
            return over;
        };
        std::vector<Rule> rules;
        for (forms::Control *c : d.form().controls()) {
            QWidget *w = c->widget();
            if (!w->isVisibleTo(window))
                continue;
            const QRectF r = deviceRect(w);
            if (auto *line = dynamic_cast<forms::LineControl *>(c)) {
                if (line->style() != forms::LineControl::Style::Solid)
                    continue;
                const forms::TwipsLine e = line->ends();
                const bool vertical = e.x1 == e.x2;
                if (!vertical && e.y1 != e.y2)
                    continue;
                if (vertical)
                    rules.push_back(
                        {c->fullName(), true, r.center().x(), r.top(), r.bottom(), line->borderColor(), {}});
                else
                    rules.push_back(
                        {c->fullName(), false, r.center().y(), r.left(), r.right(), line->borderColor(), {}});
            } else if (auto *shape = dynamic_cast<forms::Shape *>(c)) {
                if (shape->shape() != forms::Shape::Kind::Rectangle)
                    continue;
                const forms::Rgb k = shape->borderColor();
                const QString n = c->fullName();
                rules.push_back({n + QStringLiteral(" left"), true, r.left() + 0.5, r.top(), r.bottom(), k, {}});
                rules.push_back({n + QStringLiteral(" right"), true, r.right() - 0.5, r.top(), r.bottom(), k, {}});
                rules.push_back({n + QStringLiteral(" top"), false, r.top() + 0.5, r.left(), r.right(), k, {}});
                rules.push_back({n + QStringLiteral(" bottom"), false, r.bottom() - 0.5, r.left(), r.right(), k, {}});
            }
        }
        ASSERT_GT(rules.size(), 20u);
        for (Rule &rule : rules)
            rule.coveredBy = coverOf(d.form().control(rule.name.section(u' ', 0, 0)));
        for (const Rule &rule : rules)
            EXPECT_GE(seenShare(shot, rule), 0.9) << rule.name.toStdString() << " at scale " << s;
        // The amount frame's right edge lies under nothing: the place names'
        // label reaches past it (to 10775 twips against 10695) and must not
        // hide it beside 分, so it is looked for along its whole length.
        const auto right = std::find_if(rules.begin(), rules.end(),
                                        [](const Rule &r) { return r.name == QStringLiteral("Shape1 right"); });
        ASSERT_NE(right, rules.end());
        const QRectF edge(right->at - 0.5, right->from, 1, right->to - right->from);
        for (const QRectF &c : right->coveredBy)
            if (c.intersects(edge))
                ADD_FAILURE() << "the amount frame's right edge lies under a control at " << c.x() << ", " << c.y()
                              << " at scale " << s;
    });
}

}  // namespace
}  // namespace zpchj::cheque
