#include "forms/dialog_controls.h"

#include "core/directional_formatting.h"
#include "core/runtime_error.h"
#include "fonts/font_mapping.h"
#include "forms/dialog_form.h"
#include "forms/dialog_internal.h"

#include <QApplication>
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
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

namespace zpchj::forms {

// ---------------------------------------------------------------- helpers

int VirtualKeyFromQt(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return keys::Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return keys::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return keys::Return;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return keys::Escape;
    case Qt::Key_Space: return keys::Space;
    case Qt::Key_PageUp: return keys::PageUp;
    case Qt::Key_PageDown: return keys::PageDown;
    case Qt::Key_End: return keys::End;
    case Qt::Key_Home: return keys::Home;
    case Qt::Key_Left: return keys::Left;
    case Qt::Key_Up: return keys::Up;
    case Qt::Key_Right: return keys::Right;
    case Qt::Key_Down: return keys::Down;
    case Qt::Key_Insert: return keys::Insert;
    case Qt::Key_Delete: return keys::Delete;
    default: return 0;
    }
}

int QtKeyFromVirtual(int keyCode)
{
    if (keyCode >= 48 && keyCode <= 57)
        return Qt::Key_0 + (keyCode - 48);
    if (keyCode >= 65 && keyCode <= 90)
        return Qt::Key_A + (keyCode - 65);
    if (keyCode >= 112 && keyCode <= 123)
        return Qt::Key_F1 + (keyCode - 112);
    switch (keyCode) {
    case keys::Backspace: return Qt::Key_Backspace;
    case keys::Tab: return Qt::Key_Tab;
    case keys::Return: return Qt::Key_Return;
    case 16: return Qt::Key_Shift;
    case 17: return Qt::Key_Control;
    case 18: return Qt::Key_Alt;
    case 19: return Qt::Key_Pause;
    case 20: return Qt::Key_CapsLock;
    case keys::Escape: return Qt::Key_Escape;
    case keys::Space: return Qt::Key_Space;
    case keys::PageUp: return Qt::Key_PageUp;
    case keys::PageDown: return Qt::Key_PageDown;
    case keys::End: return Qt::Key_End;
    case keys::Home: return Qt::Key_Home;
    case keys::Left: return Qt::Key_Left;
    case keys::Up: return Qt::Key_Up;
    case keys::Right: return Qt::Key_Right;
    case keys::Down: return Qt::Key_Down;
    case keys::Insert: return Qt::Key_Insert;
    case keys::Delete: return Qt::Key_Delete;
    default: return Qt::Key_unknown;
    }
}

int ShiftFromModifiers(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= CtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= AltMask;
    return shift;
}

QString ShownText(const QString &text)
{
    return WithoutDirectionalFormatting(text);
}

QString NoMnemonic(const QString &caption)
{
    QString escaped = caption;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    return escaped;
}

QString PlainToolTip(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // Rich text of our own making, holding the text escaped: QToolTip then
    // cannot take the text itself for markup, and line breaks stay.
    return QLatin1String("<p style='white-space:pre'>") + ShownText(text).toHtmlEscaped() + QLatin1String("</p>");
}

namespace {

Qt::Alignment qtAlignment(Alignment alignment, Qt::Alignment vertical)
{
    switch (alignment) {
    case Alignment::Right: return Qt::AlignRight | vertical;
    case Alignment::Center: return Qt::AlignHCenter | vertical;
    case Alignment::Left: break;
    }
    return Qt::AlignLeft | vertical;
}

// Colours for the text and background roles, kept for the disabled state's
// background only: disabled text stays greyed as the platform draws it.
void setRole(QPalette &palette, QPalette::ColorRole role, const QColor &colour, bool disabledToo)
{
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    if (disabledToo)
        palette.setColor(QPalette::Disabled, role, colour);
}

// ------------------------------------------------------------ the widgets

// A Qt widget that reports its events to its control. Every mouse event is
// taken by the control itself and not passed on to its container.
template <class Base>
class ControlWidget : public Base {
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
        const QPalette::ColorGroup group =
            !isEnabled() ? QPalette::Disabled : isActiveWindow() ? QPalette::Active : QPalette::Inactive;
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
    bool qtTakesMouse() const override
    {
        return static_cast<const ListBox *>(control())->selectsUnderPointer();
    }
};

// Check boxes and option buttons take a click anywhere on the control, not
// only on the indicator and caption.
template <class Base>
class ButtonWidget : public ControlWidget<Base> {
public:
    using ControlWidget<Base>::ControlWidget;

protected:
    bool hitButton(const QPoint &pos) const override { return this->rect().contains(pos); }
};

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
            case Shape::Kind::Square:
                painter.drawRect(r);
                break;
            case Shape::Kind::Oval:
            case Shape::Kind::Circle:
                painter.drawEllipse(r);
                break;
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
            painter.setBrush(ToQColor(m_shape->backColor()));
            draw();
        }
        switch (m_shape->fill()) {
        case Shape::Fill::Transparent: painter.setBrush(Qt::NoBrush); break;
        case Shape::Fill::Solid: painter.setBrush(ToQColor(m_shape->fillColor())); break;
        case Shape::Fill::DiagonalCross: painter.setBrush(QBrush(ToQColor(m_shape->fillColor()), Qt::DiagCrossPattern)); break;
        }
        painter.setPen(QPen(ToQColor(m_shape->borderColor()), 1));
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
        QPen pen(ToQColor(m_line->borderColor()), m_line->borderWidth());
        pen.setCapStyle(Qt::FlatCap);
        if (m_line->style() == LineControl::Style::Dotted)
            pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.drawLine(from, to);
    }

private:
    LineControl *m_line;
};

// What is typed or pasted into a text box loses its directional formatting
// characters before the box takes it, so the box never holds a text that
// shows in another order than its characters run. The caret stays after the
// same character.
class ShownTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        const QString shown = ShownText(input);
        if (shown.size() != input.size()) {
            int before = 0;
            for (int i = 0; i < pos && i < input.size(); ++i)
                if (!IsDirectionalFormatting(input[i].unicode()))
                    ++before;
            input = shown;
            pos = before;
        }
        return Acceptable;
    }
};

template <class T>
T *widgetOf(const Control *control)
{
    return static_cast<T *>(control->widget());
}

}  // namespace

QWidget *CreateControlWidget(Control *control, QWidget *parent)
{
    switch (control->kind()) {
    case Control::Kind::TextBox: {
        auto *w = new TextBoxWidget(control, parent, true);
        w->setValidator(new ShownTextValidator(w));
        auto *box = static_cast<TextBox *>(control);
        QObject::connect(w, &QLineEdit::textChanged, w, [box] { ControlEvents::change(box); });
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
    case Control::Kind::Shape:
        return new ShapeWidget(static_cast<Shape *>(control), parent);
    case Control::Kind::Line:
        return new LineWidget(static_cast<LineControl *>(control), parent);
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

// ------------------------------------------------------------ dispatch

bool ControlEvents::live(const Control *control)
{
    return control && !control->m_form->d->destroying;
}

void ControlEvents::click(Control *control)
{
    if (live(control))
        formOf(control)->userClick(control);
}

void ControlEvents::clickFromCode(Control *control)
{
    if (live(control))
        Control::run(control->m_click);
}

void ControlEvents::dblClick(Control *control)
{
    if (live(control))
        Control::run(control->m_dblClick);
}

void ControlEvents::change(TextBox *box)
{
    if (live(box))
        Control::run(box->m_change);
}

namespace {

int keyCodeOf(const QKeyEvent *event)
{
    int code = VirtualKeyFromQt(event->key());
    if (code == 0 && event->text().size() == 1) {
        const QChar c = event->text().at(0).toUpper();
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            code = c.unicode();
    }
    return code;
}

}  // namespace

void ControlEvents::keyDown(Control *control, QKeyEvent *event)
{
    if (!live(control) || !control->m_keyDown)
        return;
    const int code = keyCodeOf(event);
    const int shift = ShiftFromModifiers(event->modifiers());
    Control::run([control, code, shift] { control->m_keyDown(code, shift); });
}

void ControlEvents::keyUp(Control *control, QKeyEvent *event)
{
    if (!live(control) || !control->m_keyUp)
        return;
    const int code = keyCodeOf(event);
    const int shift = ShiftFromModifiers(event->modifiers());
    Control::run([control, code, shift] { control->m_keyUp(code, shift); });
}

void ControlEvents::mouse(Control *control, Mouse kind, QMouseEvent *event, QPoint offset)
{
    if (!live(control))
        return;
    const MouseHandler &handler =
        kind == Mouse::Down ? control->m_mouseDown : kind == Mouse::Move ? control->m_mouseMove : control->m_mouseUp;
    if (!handler)
        return;
    const int button = static_cast<int>(kind == Mouse::Move ? event->buttons().toInt() : int(event->button())) & 7;
    const int shift = ShiftFromModifiers(event->modifiers());
    const QPointF at = event->position() + QPointF(offset);
    const double x = at.x() * screenTwipsPerPixelX();
    const double y = at.y() * screenTwipsPerPixelY();
    Control::run([&handler, button, shift, x, y] { handler(button, shift, x, y); });
}

void ControlEvents::focusIn(Control *control, Qt::FocusReason reason)
{
    if (live(control))
        formOf(control)->focusIn(control, reason);
}

void ControlEvents::focusOut(Control *control, Qt::FocusReason reason)
{
    if (live(control))
        formOf(control)->focusOut(control, reason);
}

// ------------------------------------------------------------ Control

Control::Control(Kind kind, Form &form, const QString &name, int index, Control *container)
    : m_kind(kind), m_form(&form), m_name(name), m_index(index), m_container(container)
{
}

Control::~Control() = default;

FormPrivate *Control::formPrivate() const
{
    return m_form->d.get();
}

QString Control::fullName() const
{
    return ControlName(m_name, m_index).fullName();
}

void Control::run(const Handler &handler)
{
    if (!handler)
        return;
    try {
        handler();
    } catch (...) {
        // A failing step of an event handler is skipped; nothing reaches Qt.
    }
}

namespace {

bool isGraphical(Control::Kind kind)
{
    return kind == Control::Kind::Label || kind == Control::Kind::Shape || kind == Control::Kind::Line ||
           kind == Control::Kind::Image;
}

}  // namespace

void Control::attach(QWidget *widget)
{
    m_widget = widget;
    widget->setObjectName(fullName());
    m_backColor = m_form->backColor();
    applyColors();
    applyFont();
    // Graphical controls (labels, shapes, lines, images) lie on their
    // container's surface, under every windowed control of that container.
    if (isGraphical(m_kind) && widget->parentWidget()) {
        for (QObject *sibling : widget->parentWidget()->children()) {
            auto *w = qobject_cast<QWidget *>(sibling);
            if (!w || w == widget || w->isWindow())
                continue;
            bool graphicalSibling = false;
            for (const auto &c : m_form->d->controls)
                if (c->widget() == w)
                    graphicalSibling = isGraphical(c->kind());
            if (!graphicalSibling) {
                widget->stackUnder(w);
                break;
            }
        }
    }
    // Shown unless hidden on purpose: the own flag is set from the start.
    widget->setVisible(true);
}

bool Control::visible() const
{
    return m_visible;
}

void Control::setVisible(bool visible)
{
    m_visible = visible;
    m_widget->setVisible(visible);
}

bool Control::enabled() const
{
    // The control's own flag, whatever its container's state.
    return !m_widget->testAttribute(Qt::WA_ForceDisabled);
}

void Control::setEnabled(bool enabled)
{
    m_widget->setEnabled(enabled);
}

void Control::setGeometry(const TwipsRect &rect)
{
    m_geometry = rect;
    const int x = TwipsToPixelsX(rect.left);
    const int y = TwipsToPixelsY(rect.top);
    const int w = TwipsToPixelsX(rect.left + rect.width) - x;
    const int h = TwipsToPixelsY(rect.top + rect.height) - y;
    m_widget->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
}

void Control::setLeft(double left)
{
    TwipsRect r = m_geometry;
    r.left = left;
    setGeometry(r);
}

void Control::setTop(double top)
{
    TwipsRect r = m_geometry;
    r.top = top;
    setGeometry(r);
}

void Control::setWidth(double width)
{
    TwipsRect r = m_geometry;
    r.width = width;
    setGeometry(r);
}

void Control::setHeight(double height)
{
    TwipsRect r = m_geometry;
    r.height = height;
    setGeometry(r);
}

void Control::setForeColor(Rgb rgb)
{
    m_foreColor = rgb;
    applyColors();
}

void Control::setBackColor(Rgb rgb)
{
    m_backColor = rgb;
    m_ownBackColor = true;
    applyColors();
}

void Control::applyColors()
{
    QPalette p = m_widget->palette();
    const QColor fore = ToQColor(m_foreColor);
    const QColor back = ToQColor(m_backColor);
    setRole(p, QPalette::WindowText, fore, false);
    setRole(p, QPalette::Text, fore, false);
    setRole(p, QPalette::ButtonText, fore, false);
    setRole(p, QPalette::Window, back, true);
    setRole(p, QPalette::Base, back, true);
    m_widget->setPalette(p);
    m_widget->setAutoFillBackground(m_kind != Kind::Shape && m_kind != Kind::Line);
    m_widget->update();
}

void Control::setFont(const QString &face, double pointSize, bool bold, bool italic)
{
    m_ownFont = true;
    m_fontFace = face;
    m_fontSize = pointSize;
    m_fontBold = bold;
    m_fontItalic = italic;
    applyFont();
}

void Control::applyFont()
{
    if (m_ownFont) {
        m_widget->setFont(fonts::MappedFont(m_fontFace, m_fontSize, m_fontBold, m_fontItalic));
        return;
    }
    const FormPrivate *d = m_form->d.get();
    if (d->hasFont)
        m_widget->setFont(fonts::MappedFont(d->fontFace, d->fontSize, d->fontBold, d->fontItalic));
}

void Control::setToolTipText(const QString &text)
{
    m_toolTip = text;
    m_widget->setToolTip(PlainToolTip(text));
}

void Control::setFocus()
{
    m_form->d->commitFocusTo(this);
}

bool Control::hasFocus() const
{
    return m_form->d->focus == this;
}

void Control::bringToFront()
{
    m_widget->raise();
}

void Control::sendToBack()
{
    m_widget->lower();
}

// ------------------------------------------------------------ TextBox

QString TextBox::text() const
{
    return widgetOf<QLineEdit>(this)->text();
}

void TextBox::setText(const QString &text)
{
    // Cleaned before the length limit applies, so that no character that
    // fits is cut for the sake of one that is not shown.
    widgetOf<QLineEdit>(this)->setText(ShownText(text));
}

void TextBox::setMaxLength(int length)
{
    m_maxLength = std::max(length, 0);
    // QLineEdit's own ceiling stands for "no limit".
    widgetOf<QLineEdit>(this)->setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
}

bool TextBox::locked() const
{
    return widgetOf<QLineEdit>(this)->isReadOnly();
}

void TextBox::setLocked(bool locked)
{
    widgetOf<QLineEdit>(this)->setReadOnly(locked);
}

void TextBox::setAlignment(Alignment alignment)
{
    m_alignment = alignment;
    widgetOf<QLineEdit>(this)->setAlignment(qtAlignment(alignment, Qt::AlignVCenter));
}

void TextBox::setBorder(bool border)
{
    widgetOf<QLineEdit>(this)->setFrame(border);
}

int TextBox::selStart() const
{
    const auto *e = widgetOf<QLineEdit>(this);
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void TextBox::setSelStart(int start)
{
    widgetOf<TextBoxWidget>(this)->selectionSetByProgram();
    auto *e = widgetOf<QLineEdit>(this);
    e->setCursorPosition(std::clamp(start, 0, int(e->text().size())));
}

int TextBox::selLength() const
{
    return int(widgetOf<QLineEdit>(this)->selectedText().size());
}

void TextBox::setSelLength(int length)
{
    widgetOf<TextBoxWidget>(this)->selectionSetByProgram();
    auto *e = widgetOf<QLineEdit>(this);
    const int start = selStart();
    const int n = std::clamp(length, 0, int(e->text().size()) - start);
    if (n <= 0)
        e->setCursorPosition(start);
    else
        e->setSelection(start, n);
}

QString TextBox::selText() const
{
    return widgetOf<QLineEdit>(this)->selectedText();
}

void TextBox::applyColors()
{
    Control::applyColors();
}

// ------------------------------------------------------------ Label

void Label::setCaption(const QString &caption)
{
    m_caption = ShownText(caption);
    widgetOf<QLabel>(this)->setText(m_caption);
}

void Label::setAlignment(Alignment alignment)
{
    m_alignment = alignment;
    widgetOf<QLabel>(this)->setAlignment(qtAlignment(alignment, Qt::AlignTop));
}

void Label::setTransparent(bool transparent)
{
    m_transparent = transparent;
    applyColors();
}

void Label::applyColors()
{
    Control::applyColors();
    widget()->setAutoFillBackground(!m_transparent);
}

// ------------------------------------------------------------ CheckBox

void CheckBox::setCaption(const QString &caption)
{
    m_caption = ShownText(caption);
    widgetOf<QCheckBox>(this)->setText(NoMnemonic(m_caption));
}

int CheckBox::value() const
{
    return widgetOf<QCheckBox>(this)->isChecked() ? 1 : 0;
}

void CheckBox::setValue(int value)
{
    if (value != 0 && value != 1)
        throw RuntimeError(errors::InvalidArgument, "a check box value is 0 or 1");
    auto *box = widgetOf<QCheckBox>(this);
    if (box->isChecked() == (value == 1))
        return;
    box->setChecked(value == 1);
    ControlEvents::clickFromCode(this);
}

// ------------------------------------------------------------ OptionButton

void OptionButton::setCaption(const QString &caption)
{
    m_caption = ShownText(caption);
    widgetOf<QRadioButton>(this)->setText(NoMnemonic(m_caption));
}

bool OptionButton::value() const
{
    return widgetOf<QRadioButton>(this)->isChecked();
}

void OptionButton::setValue(bool value)
{
    auto *button = widgetOf<QRadioButton>(this);
    if (button->isChecked() == value)
        return;
    if (value) {
        button->setChecked(true);
        ControlEvents::clickFromCode(this);
    } else {
        // Qt refuses to clear the selected button of a group directly.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

// ------------------------------------------------------------ ComboBox

void ComboBox::addItem(const QString &item)
{
    widgetOf<QComboBox>(this)->addItem(ShownText(item));
}

void ComboBox::clear()
{
    widgetOf<QComboBox>(this)->clear();
}

int ComboBox::listCount() const
{
    return widgetOf<QComboBox>(this)->count();
}

QString ComboBox::list(int index) const
{
    const auto *c = widgetOf<QComboBox>(this);
    return index >= 0 && index < c->count() ? c->itemText(index) : QString();
}

QStringList ComboBox::items() const
{
    QStringList all;
    for (int i = 0; i < listCount(); ++i)
        all << list(i);
    return all;
}

int ComboBox::listIndex() const
{
    return widgetOf<QComboBox>(this)->currentIndex();
}

void ComboBox::setListIndex(int index)
{
    auto *c = widgetOf<QComboBox>(this);
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
}

QString ComboBox::text() const
{
    return listIndex() >= 0 ? list(listIndex()) : QString();
}

void ComboBox::setText(const QString &text)
{
    auto *c = widgetOf<QComboBox>(this);
    const QString shown = ShownText(text);  // as the entries were added
    int found = -1;
    for (int i = 0; i < c->count() && found < 0; ++i)
        if (c->itemText(i) == shown)
            found = i;
    c->setCurrentIndex(found);
}

// ------------------------------------------------------------ ListBox

void ListBox::addItem(const QString &item)
{
    widgetOf<QListWidget>(this)->addItem(ShownText(item));
}

void ListBox::clear()
{
    widgetOf<QListWidget>(this)->clear();
}

int ListBox::listCount() const
{
    return widgetOf<QListWidget>(this)->count();
}

QString ListBox::list(int index) const
{
    const auto *l = widgetOf<QListWidget>(this);
    return index >= 0 && index < l->count() ? l->item(index)->text() : QString();
}

QStringList ListBox::items() const
{
    QStringList all;
    for (int i = 0; i < listCount(); ++i)
        all << list(i);
    return all;
}

int ListBox::listIndex() const
{
    const auto *l = widgetOf<QListWidget>(this);
    const int row = l->currentRow();
    return row >= 0 && l->item(row)->isSelected() ? row : -1;
}

void ListBox::setListIndex(int index)
{
    auto *l = widgetOf<QListWidget>(this);
    if (index >= 0 && index < l->count()) {
        l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        l->clearSelection();
        l->setCurrentRow(-1);
    }
}

QString ListBox::text() const
{
    return list(listIndex());
}

// ------------------------------------------------------------ Frame, PictureBox, Image

void Frame::setCaption(const QString &caption)
{
    m_caption = ShownText(caption);
    widgetOf<QGroupBox>(this)->setTitle(NoMnemonic(m_caption));
}

void PictureBox::setBorder(bool border)
{
    widgetOf<QFrame>(this)->setFrameStyle(border ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
}

void Image::setPicture(const QPixmap &picture)
{
    widgetOf<QLabel>(this)->setPixmap(picture);
}

bool Image::hasPicture() const
{
    return !widgetOf<QLabel>(this)->pixmap().isNull();
}

// ------------------------------------------------------------ Shape, LineControl

void Shape::setShape(Kind shape)
{
    m_shape = shape;
    widget()->update();
}

void Shape::setBorderColor(Rgb rgb)
{
    m_borderColor = rgb;
    widget()->update();
}

void Shape::setFill(Fill fill, Rgb fillColor)
{
    m_fill = fill;
    m_fillColor = fillColor;
    widget()->update();
}

void Shape::setOpaque(bool opaque)
{
    m_opaque = opaque;
    widget()->update();
}

void LineControl::setEnds(const TwipsLine &ends)
{
    m_ends = ends;
    place();
}

void LineControl::setGeometry(const TwipsRect &rect)
{
    setEnds({rect.left, rect.top, rect.left + rect.width, rect.top + rect.height});
}

void LineControl::setBorderColor(Rgb rgb)
{
    m_borderColor = rgb;
    widget()->update();
}

void LineControl::setBorderWidth(int width)
{
    m_borderWidth = std::clamp(width, 1, 2);
    place();
}

void LineControl::setStyle(Style style)
{
    m_style = style;
    widget()->update();
}

void LineControl::place()
{
    // The widget is the line's bounding box in pixels, widened by the pen;
    // the line is drawn through the middle of the pen's breadth.
    const int x1 = TwipsToPixelsX(m_ends.x1), y1 = TwipsToPixelsY(m_ends.y1);
    const int x2 = TwipsToPixelsX(m_ends.x2), y2 = TwipsToPixelsY(m_ends.y2);
    const int pen = m_borderWidth;
    const int left = std::min(x1, x2) - pen / 2;
    const int top = std::min(y1, y2) - pen / 2;
    const int w = std::abs(x2 - x1) + pen;
    const int h = std::abs(y2 - y1) + pen;
    auto *lw = static_cast<LineWidget *>(widget());
    lw->from = QPoint(x1 - left, y1 - top);
    lw->to = QPoint(x2 - left, y2 - top);
    lw->setGeometry(left, top, w, h);
    lw->update();
    m_geometry = {std::min(m_ends.x1, m_ends.x2), std::min(m_ends.y1, m_ends.y2), std::abs(m_ends.x2 - m_ends.x1),
                           std::abs(m_ends.y2 - m_ends.y1)};
}

// ------------------------------------------------------------ CommandButton

void CommandButton::setCaption(const QString &caption)
{
    m_caption = ShownText(caption);
    widgetOf<QPushButton>(this)->setText(NoMnemonic(m_caption));
}

bool CommandButton::isDefault() const
{
    return formPrivate()->defaultButton == this;
}

void CommandButton::setDefault(bool isDefault)
{
    FormPrivate *d = formPrivate();
    if (isDefault)
        d->defaultButton = this;
    else if (d->defaultButton == this)
        d->defaultButton = nullptr;
}

bool CommandButton::isCancel() const
{
    return formPrivate()->cancelButton == this;
}

void CommandButton::setCancel(bool isCancel)
{
    FormPrivate *d = formPrivate();
    if (isCancel)
        d->cancelButton = this;
    else if (d->cancelButton == this)
        d->cancelButton = nullptr;
}

void CommandButton::setGraphical(bool graphical)
{
    m_graphical = graphical;
    applyColors();
}

void CommandButton::setBackColor(Rgb rgb)
{
    Control::setBackColor(rgb);
}

void CommandButton::applyColors()
{
    QPalette p = widget()->palette();
    setRole(p, QPalette::ButtonText, ToQColor(foreColor()), false);
    if (m_graphical)
        setRole(p, QPalette::Button, ToQColor(backColor()), true);
    else
        setRole(p, QPalette::Button, QApplication::palette().color(QPalette::Button), true);
    widget()->setPalette(p);
    widget()->update();
}

}  // namespace zpchj::forms
