// SPDX-License-Identifier: Apache-2.0
// The Qt widgets behind the toolkit's controls, and the one place that
// creates them: each reports its focus, key and mouse events to its control
// (dialog_internal.h, ControlEvents).

#include "core/character_limit.h"
#include "core/directional_formatting.h"
#include "forms/dialog_controls.h"
#include "forms/dialog_internal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QWheelEvent>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <type_traits>

namespace zpchj::forms {

namespace {

// A Qt widget that reports its events to its control. Every mouse event is
// taken by the control itself and not passed on to its container.
template <class Base> class ControlWidget : public Base {
public:
    ControlWidget(Control *control, QWidget *parent, bool clickOnRelease)
        : Base(parent), m_control(control), m_clickOnRelease(clickOnRelease)
    {
    }

protected:
    QPoint offset() const
    {
        if constexpr (std::is_base_of_v<QAbstractScrollArea, Base>)
            return this->viewport()->pos();
        else
            return QPoint();
    }

    void focusInEvent(QFocusEvent *event) override
    {
        Base::focusInEvent(event);
        ControlEvents::focusIn(m_control, event->reason());
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        Base::focusOutEvent(event);
        ControlEvents::focusOut(m_control, event->reason());
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        ControlEvents::keyDown(m_control, event);
        Base::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent *event) override
    {
        Base::keyReleaseEvent(event);
        if (!event->isAutoRepeat())
            ControlEvents::keyUp(m_control, event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (qtTakesMouse())
            Base::mousePressEvent(event);
        event->accept();
        afterQtMouse(event);
        ControlEvents::mouse(m_control, ControlEvents::Mouse::Down, event, offset());
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (qtTakesMouse())
            Base::mouseMoveEvent(event);
        event->accept();
        afterQtMouse(event);
        ControlEvents::mouse(m_control, ControlEvents::Mouse::Move, event, offset());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (qtTakesMouse())
            Base::mouseReleaseEvent(event);
        event->accept();
        afterQtMouse(event);
        ControlEvents::mouse(m_control, ControlEvents::Mouse::Up, event, offset());
        const QPoint at = event->position().toPoint() + offset();
        if (m_clickOnRelease && event->button() == Qt::LeftButton && this->rect().contains(at))
            ControlEvents::click(m_control);
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (qtTakesMouse())
            Base::mouseDoubleClickEvent(event);
        event->accept();
        ControlEvents::dblClick(m_control);
    }

    // Whether the Qt widget's own mouse handling runs before the control's.
    virtual bool qtTakesMouse() const { return true; }
    // Runs after the Qt widget's own handling of a press, move or release,
    // before the control's mouse handler.
    virtual void afterQtMouse(QMouseEvent *) {}

    Control *control() const { return m_control; }

private:
    Control *m_control;
    bool m_clickOnRelease;
};

// A text box.
//
// A got-focus handler that sets the caret or selects (the whole payee, the
// digits of a date, so that typing replaces them) must hold after a mouse
// click as after Tab: the press that gives the focus reaches Qt's own
// handling after the handler ran, and would put the caret where the click
// landed. So the selection the handler left is put back after that press,
// after any drag with the button held, and after the release that ends it.
// A box whose handler sets no selection keeps the caret where it was clicked.
//
// Without a border, the box shows its text flush with its own edges while it
// is not being edited. QLineEdit keeps a side margin and room for the font's
// widest overhangs even then, and scrolls a text that does not fit within
// them; a narrow box (a capital month, two digits on the stub) lost the start
// of its text that way.
class TextBoxWidget : public ControlWidget<QLineEdit> {
public:
    using ControlWidget<QLineEdit>::ControlWidget;

    // The program set the caret or the selection (TextBox::setSelStart...).
    void selectionSetByProgram()
    {
        if (m_inFocusIn)
            m_focusRuleSelected = true;
    }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        m_keep.reset();
        m_inFocusIn = true;
        m_focusRuleSelected = false;
        ControlWidget<QLineEdit>::focusInEvent(event);
        m_inFocusIn = false;
        if (event->reason() == Qt::MouseFocusReason && m_focusRuleSelected && hasFocus())
            m_keep = Selection{hasSelectedText() ? selectionStart() : cursorPosition(), int(selectedText().size())};
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        m_keep.reset();
        ControlWidget<QLineEdit>::focusOutEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        m_keep.reset();
        ControlWidget<QLineEdit>::keyPressEvent(event);
    }
    void afterQtMouse(QMouseEvent *event) override
    {
        if (!m_keep)
            return;
        if (m_keep->length > 0)
            setSelection(m_keep->start, m_keep->length);
        else
            setCursorPosition(m_keep->start);
        if (event->type() == QEvent::MouseButtonRelease)
            m_keep.reset();
    }
    void paintEvent(QPaintEvent *event) override
    {
        if (hasFrame() || hasFocus()) {
            ControlWidget<QLineEdit>::paintEvent(event);
            return;
        }
        // The background is the control's BackColor, filled by the widget.
        QPainter painter(this);
        const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
            : isActiveWindow()                          ? QPalette::Active
                                                        : QPalette::Inactive;
        painter.setPen(palette().color(group, QPalette::Text));
        painter.drawText(rect(), int(alignment()) | Qt::TextSingleLine, displayText());
    }

private:
    struct Selection {
        int start;
        int length;
    };
    bool m_inFocusIn = false;
    bool m_focusRuleSelected = false;
    std::optional<Selection> m_keep;
};

// A list box. Unless it selects under the pointer by itself (the default),
// Qt's own mouse handling, which selects the row under the pointer by its
// own row heights, is left out: only the program selects, such as the
// dialog's mouse handlers by a rule of their own.
class ListBoxWidget : public ControlWidget<QListWidget> {
public:
    using ControlWidget<QListWidget>::ControlWidget;

protected:
    bool qtTakesMouse() const override { return static_cast<const ListBox *>(control())->selectsUnderPointer(); }
};

// Check boxes and option buttons take a click anywhere on the control, not
// only on the indicator and caption.
template <class Base> class ButtonWidget : public ControlWidget<Base> {
public:
    using ControlWidget<Base>::ControlWidget;

protected:
    bool hitButton(const QPoint &pos) const override { return this->rect().contains(pos); }
};

// A picture view: the wheel with Ctrl held zooms instead of scrolling, one
// step per notch of the wheel (a touchpad's small movements add up to one).
class PictureViewWidget : public ControlWidget<QScrollArea> {
public:
    using ControlWidget<QScrollArea>::ControlWidget;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        if (!(event->modifiers() & Qt::ControlModifier)) {
            ControlWidget<QScrollArea>::wheelEvent(event);
            return;
        }
        event->accept();
        m_wheel += event->angleDelta().y();
        const int steps = m_wheel / QWheelEvent::DefaultDeltasPerStep;
        m_wheel -= steps * QWheelEvent::DefaultDeltasPerStep;
        ControlEvents::zoom(static_cast<PictureView *>(control()), steps);
    }

private:
    int m_wheel = 0;
};

// Rules, the frames' outlines and the lines of a picture, drawn so that
// each shows at any desktop scale (QT_SCALE_FACTOR 1.25, 1.5, 2): a widget
// one pixel wide is 1.25 or 1.5 pixels of the screen there, and a pen drawn
// along its edge, as a line one pixel wide is drawn at 100 %, falls half
// outside the pixels the widget is given and may light none of them. So an
// upright rule fills a whole pixel of its widget (at least one whole pixel
// of the screen lies in it at any scale), and other rules are drawn with a
// pen of whole screen pixels through the middle of that pixel.
QPen ruleFor(const QPainter &painter, const QColor &colour, int width)
{
    const qreal ratio = std::max<qreal>(1, painter.device()->devicePixelRatioF());
    QPen pen(colour, std::max<qreal>(1, std::round(width * ratio)));
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The outline of r (pixels of the widget), one pixel inside its edges.
void fillOutline(QPainter &painter, const QRect &r, const QColor &colour)
{
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
}

class ShapeWidget : public QWidget {
public:
    ShapeWidget(Shape *shape, QWidget *parent) : QWidget(parent), m_shape(shape)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QRect r = rect().adjusted(0, 0, -1, -1);
        const Shape::Kind kind = m_shape->shape();
        if (kind == Shape::Kind::Square || kind == Shape::Kind::Circle || kind == Shape::Kind::RoundedSquare) {
            const int side = std::min(r.width(), r.height());
            r = QRect(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
        }
        const auto draw = [&] {
            switch (kind) {
            case Shape::Kind::Rectangle:
            case Shape::Kind::Square: painter.drawRect(r); break;
            case Shape::Kind::Oval:
            case Shape::Kind::Circle: painter.drawEllipse(r); break;
            case Shape::Kind::RoundedRectangle:
            case Shape::Kind::RoundedSquare: {
                const double radius = std::min(r.width(), r.height()) / 6.0;
                painter.drawRoundedRect(r, radius, radius);
                break;
            }
            }
        };
        if (m_shape->opaque()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(m_shape->backColor()));
            draw();
        }
        switch (m_shape->fill()) {
        case Shape::Fill::Transparent: painter.setBrush(Qt::NoBrush); break;
        case Shape::Fill::Solid: painter.setBrush(toQColor(m_shape->fillColor())); break;
        case Shape::Fill::DiagonalCross:
            painter.setBrush(QBrush(toQColor(m_shape->fillColor()), Qt::DiagCrossPattern));
            break;
        }
        const QColor border = toQColor(m_shape->borderColor());
        if (kind == Shape::Kind::Rectangle || kind == Shape::Kind::Square) {
            // The fill inside the outline, then the outline as four strips,
            // each a whole pixel of the widget inside its edge.
            if (painter.brush().style() != Qt::NoBrush) {
                painter.setPen(Qt::NoPen);
                painter.drawRect(QRectF(r).adjusted(0, 0, 1, 1));
            }
            fillOutline(painter, QRect(r.topLeft(), r.size() + QSize(1, 1)), border);
            return;
        }
        painter.setPen(ruleFor(painter, border, 1));
        draw();
    }

private:
    Shape *m_shape;
};

class LineWidget : public QWidget {
public:
    LineWidget(LineControl *line, QWidget *parent) : QWidget(parent), m_line(line)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QPoint from, to;  // in this widget's pixels

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor colour = toQColor(m_line->borderColor());
        const bool upright = from.x() == to.x() || from.y() == to.y();
        if (upright && m_line->style() == LineControl::Style::Solid) {
            // The widget is the rule: its length by the pen's breadth.
            painter.fillRect(rect(), colour);
            return;
        }
        QPen pen = ruleFor(painter, colour, m_line->borderWidth());
        if (m_line->style() == LineControl::Style::Dotted)
            pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        // Through the middle of the pen's breadth.
        const QPointF middle(from.x() == to.x() ? width() / 2.0 - from.x() : 0,
                             from.y() == to.y() ? height() / 2.0 - from.y() : 0);
        painter.drawLine(QPointF(from) + middle, QPointF(to) + middle);
    }

private:
    LineControl *m_line;
};

// What is typed or pasted into a text box loses its directional formatting
// characters before the box takes it, so the box never holds a text that
// shows in another order than its characters run. The caret stays after the
// same character. Then the box's limit applies, in characters: what goes
// beyond it is taken off where it was typed or pasted, never half a
// character (the widget's own limit, in 16-bit units, is set wide enough for
// a box full of two-unit characters).
class ShownTextValidator : public QValidator {
public:
    ShownTextValidator(TextBox *box, QObject *parent) : QValidator(parent), m_box(box) {}
    State validate(QString &input, int &pos) const override
    {
        const QString shown = shownText(input);
        if (shown.size() != input.size()) {
            int before = 0;
            for (int i = 0; i < pos && i < input.size(); ++i)
                if (!isDirectionalFormatting(input[i].unicode()))
                    ++before;
            input = shown;
            pos = before;
        }
        if (m_box->maxLength() > 0 && input.size() > m_box->maxLength())
            input = withinCharacterLimit(input, pos, m_box->maxLength());
        return Acceptable;
    }

private:
    TextBox *m_box;
};

}  // namespace

void noteSelectionSetByProgram(TextBox *box)
{
    widgetOf<TextBoxWidget>(box)->selectionSetByProgram();
}

void placeLineWidget(LineControl *line, QPoint from, QPoint to, const QRect &geometry)
{
    auto *lw = widgetOf<LineWidget>(line);
    lw->from = from;
    lw->to = to;
    lw->setGeometry(geometry);
    lw->update();
}

QWidget *createControlWidget(Control *control, QWidget *parent)
{
    switch (control->kind()) {
    case Control::Kind::TextBox: {
        auto *w = new TextBoxWidget(control, parent, true);
        auto *box = static_cast<TextBox *>(control);
        w->setValidator(new ShownTextValidator(box, w));
        // A keystroke that the limit took back leaves the text as it was: no
        // change, although the widget reports the text set anew.
        auto last = std::make_shared<QString>();
        QObject::connect(w, &QLineEdit::textChanged, w, [box, last](const QString &text) {
            if (text == *last)
                return;
            *last = text;
            ControlEvents::change(box);
        });
        return w;
    }
    case Control::Kind::Label: {
        auto *w = new ControlWidget<QLabel>(control, parent, true);
        w->setTextFormat(Qt::PlainText);
        w->setWordWrap(true);
        w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return w;
    }
    case Control::Kind::CheckBox: {
        auto *w = new ButtonWidget<QCheckBox>(control, parent, false);
        // The BackColor fills the whole box, caption included: Qt would fill
        // a button with its Button role, which the control does not set.
        w->setBackgroundRole(QPalette::Window);
        QObject::connect(w, &QCheckBox::clicked, w, [control] { ControlEvents::click(control); });
        return w;
    }
    case Control::Kind::OptionButton: {
        auto *w = new ButtonWidget<QRadioButton>(control, parent, false);
        w->setBackgroundRole(QPalette::Window);
        QObject::connect(w, &QRadioButton::clicked, w, [w, control] {
            if (w->isChecked())
                ControlEvents::click(control);
        });
        return w;
    }
    case Control::Kind::ComboBox: {
        auto *w = new ControlWidget<QComboBox>(control, parent, false);
        w->setEditable(false);
        w->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(w, &QComboBox::currentIndexChanged, w, [control] { ControlEvents::clickFromCode(control); });
        return w;
    }
    case Control::Kind::ListBox: {
        auto *w = new ListBoxWidget(control, parent, false);
        w->setSelectionMode(QAbstractItemView::SingleSelection);
        w->setMouseTracking(true);
        w->viewport()->setMouseTracking(true);
        w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QObject::connect(w, &QListWidget::currentRowChanged, w, [control] { ControlEvents::clickFromCode(control); });
        return w;
    }
    case Control::Kind::Frame: {
        auto *w = new ControlWidget<QGroupBox>(control, parent, true);
        w->setFocusPolicy(Qt::NoFocus);
        return w;
    }
    case Control::Kind::PictureBox: {
        auto *w = new ControlWidget<QFrame>(control, parent, true);
        w->setFrameStyle(QFrame::NoFrame);
        return w;
    }
    case Control::Kind::Image: {
        auto *w = new ControlWidget<QLabel>(control, parent, true);
        w->setScaledContents(true);
        w->setTextFormat(Qt::PlainText);
        return w;
    }
    case Control::Kind::PictureView: {
        auto *w = new PictureViewWidget(control, parent, false);
        w->setFocusPolicy(Qt::NoFocus);
        w->setAlignment(Qt::AlignCenter);
        w->setBackgroundRole(QPalette::Dark);
        auto *picture = new QLabel;
        picture->setTextFormat(Qt::PlainText);
        picture->setScaledContents(true);
        w->setWidget(picture);
        return w;
    }
    case Control::Kind::Shape: return new ShapeWidget(static_cast<Shape *>(control), parent);
    case Control::Kind::Line: return new LineWidget(static_cast<LineControl *>(control), parent);
    case Control::Kind::CommandButton: {
        auto *w = new ControlWidget<QPushButton>(control, parent, false);
        w->setAutoDefault(false);
        w->setDefault(false);
        w->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(w, &QPushButton::clicked, w, [control] { ControlEvents::click(control); });
        return w;
    }
    }
    return new QWidget(parent);
}

}  // namespace zpchj::forms
