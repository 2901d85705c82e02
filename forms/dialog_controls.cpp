// SPDX-License-Identifier: Apache-2.0
// The controls a dialog is built from (dialog_controls.h): the control
// itself and the simple controls; the list controls are in
// dialog_list_controls.cpp, their Qt widgets in dialog_widgets.cpp.

#include "forms/dialog_controls.h"

#include "core/directional_formatting.h"
#include "core/runtime_error.h"
#include "fonts/font_mapping.h"
#include "forms/dialog_form.h"
#include "forms/dialog_internal.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace zpchj::forms {

// Text setters in this file run their input through here before it reaches a widget. Captions are
// stored in this form too, so caption() returns the filtered text.
QString shownText(const QString &text)
{
    return withoutDirectionalFormatting(text);
}

// Qt buttons and group boxes read a single '&' as a shortcut mark and show a doubled one as one
// '&'. "A&B" goes to the widget as "A&&B" and appears as "A&B".
QString noMnemonic(const QString &caption)
{
    QString escaped = caption;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    return escaped;
}

QString plainToolTip(const QString &text)
{
    // Without this early return an empty text would still be wrapped in a paragraph, and Qt would
    // take that non-empty string for a tip to show.
    if (text.isEmpty())
        return QString();
    // Rich text of our own making, holding the text escaped: QToolTip then
    // cannot take the text itself for markup, and line breaks stay.
    return QLatin1String("<p style='white-space:pre'>") + shownText(text).toHtmlEscaped() + QLatin1String("</p>");
}

namespace {

// A Qt alignment covers both axes, so the caller supplies the vertical half: text boxes pass
// AlignVCenter, labels AlignTop.
Qt::Alignment qtAlignment(Alignment alignment, Qt::Alignment vertical)
{
    switch (alignment) {
    case Alignment::Right: return Qt::AlignRight | vertical;
    case Alignment::Center: return Qt::AlignHCenter | vertical;
    // Left leaves the switch and shares the final return, which also catches a value outside the
    // enum.
    case Alignment::Left: break;
    }
    return Qt::AlignLeft | vertical;
}

// Colours for the text and background roles, kept for the disabled state's
// background only: disabled text stays greyed as the platform draws it.
void setRole(QPalette &palette, QPalette::ColorRole role, const QColor &colour, bool disabledToo)
{
    // Active and Inactive are set together so that the control keeps its colours when its window
    // stops being the active one.
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    if (disabledToo)
        palette.setColor(QPalette::Disabled, role, colour);
}

}  // namespace

// ------------------------------------------------------------ Control

Control::Control(Kind kind, Form &form, const QString &name, int index, Control *container)
    : m_kind(kind), m_form(&form), m_name(name), m_index(index), m_container(container)
{
}

// Leaves m_widget alone: the control holds a plain pointer to its widget and does not delete it.
Control::~Control() = default;

FormPrivate *Control::formPrivate() const
{
    return m_form->d.get();
}

QString Control::fullName() const
{
    return ControlName(m_name, m_index).fullName();
}

namespace {

// Decides the stacking in attach(). A new kind that should lie under the windowed controls has to
// be listed here, otherwise it is treated as one of them.
bool isGraphical(Control::Kind kind)
{
    return kind == Control::Kind::Label || kind == Control::Kind::Shape || kind == Control::Kind::Line
        || kind == Control::Kind::Image;
}

}  // namespace

// Must run before any other member that touches the widget, since m_widget is null until then. It
// is separate from the constructor because applyColors() is virtual: during construction of the
// base the call would reach Control's version and miss the overrides of Label or CommandButton.
void Control::attach(QWidget *widget)
{
    m_widget = widget;
    widget->setObjectName(fullName());
    // Assigned directly, not through setBackColor(), so that m_ownBackColor stays false for a
    // colour that merely comes from the form.
    m_backColor = m_form->backColor();
    applyColors();
    applyFont();
    // Graphical controls (labels, shapes, lines, images) lie on their
    // container's surface, under every windowed control of that container.
    if (isGraphical(m_kind) && widget->parentWidget()) {
        // Qt keeps child widgets in stacking order, lowest first, so the first windowed sibling
        // met is the lowest one. Going directly under it puts the new control below all windowed
        // siblings but above the graphical ones already lying beneath them.
        for (QObject *sibling : widget->parentWidget()->children()) {
            auto *w = qobject_cast<QWidget *>(sibling);
            if (!w || w == widget || w->isWindow())
                continue;
            // Stays false for a widget that belongs to no control of the form, so such a widget
            // counts as windowed.
            bool graphicalSibling = false;
            for (const auto &c : m_form->d->controls)
                if (c->widget() == w)
                    graphicalSibling = isGraphical(c->kind());
            if (!graphicalSibling) {
                // Restacking reorders the very child list being walked, so the loop has to end
                // right after it.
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

// Qt sets WA_ForceDisabled on a widget disabled by its own setEnabled(false), but not on one that
// is disabled only through its parent. isEnabled() would mix the two.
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
    // The twips are kept unrounded, because reading them back from the pixel geometry would lose
    // precision.
    m_geometry = rect;
    const int x = twipsToPixelsX(rect.left);
    const int y = twipsToPixelsY(rect.top);
    // Size is the difference of two converted edges, not a converted width. A control at left 100
    // with width 50 and a neighbour at left 150 both convert 150, so they meet without a gap or
    // overlap from rounding.
    const int w = twipsToPixelsX(rect.left + rect.width) - x;
    const int h = twipsToPixelsY(rect.top + rect.height) - y;
    m_widget->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
}

// This and the next three setters change one value of the stored rectangle and pass it to the
// virtual setGeometry(), so on a LineControl they move the end points.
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

// Starts from the widget's present palette so that roles not set here survive. Overrides that call
// this version must do so first, as it also resets the background filling.
void Control::applyColors()
{
    QPalette p = m_widget->palette();
    const QColor fore = toQColor(m_foreColor);
    const QColor back = toQColor(m_backColor);
    setRole(p, QPalette::WindowText, fore, false);
    setRole(p, QPalette::Text, fore, false);
    setRole(p, QPalette::ButtonText, fore, false);
    setRole(p, QPalette::Window, back, true);
    setRole(p, QPalette::Base, back, true);
    m_widget->setPalette(p);
    // Shapes and lines cover only part of their rectangle; filling it would hide what lies behind
    // them.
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

// The control's own font wins over the form's. With neither set, the widget keeps the font it has.
void Control::applyFont()
{
    if (m_ownFont) {
        m_widget->setFont(fonts::widgetFont(m_fontFace, m_fontSize, m_fontBold, m_fontItalic));
        return;
    }
    const FormPrivate *d = m_form->d.get();
    if (d->hasFont)
        m_widget->setFont(fonts::widgetFont(d->fontFace, d->fontSize, d->fontBold, d->fontItalic));
}

void Control::setToolTipText(const QString &text)
{
    m_toolTip = text;
    m_widget->setToolTip(plainToolTip(text));
}

// Goes through the form's focus bookkeeping instead of calling QWidget::setFocus() here;
// hasFocus() compares against that same record, not against Qt's focus widget.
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
    widgetOf<QLineEdit>(this)->setText(shownText(text));
}

void TextBox::setMaxLength(int length)
{
    // A negative length becomes 0, meaning no limit. A limit of 5 gives the widget 10 units, 20000
    // gives the ceiling of 32767 instead of 40000, and maxLength() still returns the limit as set.
    m_maxLength = std::max(length, 0);
    // The limit counts characters (the box's validator applies it); the
    // widget's own, in 16-bit units, only has to leave room for a box full of
    // two-unit characters. QLineEdit's ceiling stands for "no limit".
    widgetOf<QLineEdit>(this)->setMaxLength(m_maxLength > 0 ? std::min(2 * m_maxLength, 32767) : 32767);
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

// QLineEdit reports a selection start of -1 when nothing is selected, hence the caret position in
// that case. With a selection the caret may stand at its far end, so it cannot serve for both.
int TextBox::selStart() const
{
    const auto *e = widgetOf<QLineEdit>(this);
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

void TextBox::setSelStart(int start)
{
    noteSelectionSetByProgram(this);
    auto *e = widgetOf<QLineEdit>(this);
    // Out-of-range positions go to the nearest end: in "abc", 10 becomes 3 and -1 becomes 0.
    // Moving the caret this way also drops any selection.
    e->setCursorPosition(std::clamp(start, 0, int(e->text().size())));
}

int TextBox::selLength() const
{
    return int(widgetOf<QLineEdit>(this)->selectedText().size());
}

// Extends from selStart(), so a caller sets the start first and the length second. The start is
// read before the selection is altered.
void TextBox::setSelLength(int length)
{
    noteSelectionSetByProgram(this);
    auto *e = widgetOf<QLineEdit>(this);
    const int start = selStart();
    // The length is cut at the end of the text: with 5 units of text and start 3, a length of 10
    // selects 2.
    const int n = std::clamp(length, 0, int(e->text().size()) - start);
    // A zero or negative length collapses an existing selection to its start.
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
    // No '&' doubling here, unlike the buttons: QLabel reads '&' as a shortcut mark only when it
    // has a buddy, so a doubled one would show twice.
    m_caption = shownText(caption);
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
    // Has to follow the base call, which switches filling on for a label whatever its
    // transparency.
    widget()->setAutoFillBackground(!m_transparent);
}

// ------------------------------------------------------------ CheckBox

void CheckBox::setCaption(const QString &caption)
{
    m_caption = shownText(caption);
    widgetOf<QCheckBox>(this)->setText(noMnemonic(m_caption));
}

int CheckBox::value() const
{
    return widgetOf<QCheckBox>(this)->isChecked() ? 1 : 0;
}

// Throws on anything but 0 or 1 before the box is touched. Setting the value it already has does
// nothing and runs no click handler.
void CheckBox::setValue(int value)
{
    if (value != 0 && value != 1)
        throw RuntimeError(errors::kInvalidArgument, "a check box value is 0 or 1");
    auto *box = widgetOf<QCheckBox>(this);
    if (box->isChecked() == (value == 1))
        return;
    box->setChecked(value == 1);
    // Qt emits clicked() for user action but not for setChecked(), so the click is raised here.
    // The box already has its new state when the handler reads value().
    ControlEvents::clickFromCode(this);
}

// ------------------------------------------------------------ OptionButton

void OptionButton::setCaption(const QString &caption)
{
    m_caption = shownText(caption);
    widgetOf<QRadioButton>(this)->setText(noMnemonic(m_caption));
}

bool OptionButton::value() const
{
    return widgetOf<QRadioButton>(this)->isChecked();
}

void OptionButton::setValue(bool value)
{
    auto *button = widgetOf<QRadioButton>(this);
    // Selecting the selected button again, or clearing a clear one, stops here without a click.
    if (button->isChecked() == value)
        return;
    if (value) {
        // Auto-exclusion makes Qt clear the button selected before in the same parent, and that
        // one gets no click from here.
        button->setChecked(true);
        ControlEvents::clickFromCode(this);
    } else {
        // Qt refuses to clear the selected button of a group directly.
        button->setAutoExclusive(false);
        button->setChecked(false);
        // Exclusion must come back on; left off, selecting another button would not clear this one
        // and two could be selected. Clearing runs no click handler.
        button->setAutoExclusive(true);
    }
}

// ------------------------------------------------------------ Frame, PictureBox, Image

void Frame::setCaption(const QString &caption)
{
    m_caption = shownText(caption);
    widgetOf<QGroupBox>(this)->setTitle(noMnemonic(m_caption));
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

// ------------------------------------------------------------ PictureView

namespace {

QLabel *pictureOf(const PictureView *view)
{
    // The cast is unchecked: the scroll area must already hold a QLabel as its widget when a
    // PictureView member is called.
    return static_cast<QLabel *>(widgetOf<QScrollArea>(view)->widget());
}

}  // namespace

void PictureView::setPicture(const QPixmap &picture)
{
    QLabel *label = pictureOf(this);
    label->setPixmap(picture);
    // The label takes the picture's size in device-independent pixels: 200 by 100 pixels at a
    // ratio of 2 make it 100 by 50. pictureWidth() and pictureHeight() read this label size back,
    // and the scroll range depends on it.
    label->resize(picture.deviceIndependentSize().toSize());
}

bool PictureView::hasPicture() const
{
    return !pictureOf(this)->pixmap().isNull();
}

int PictureView::pictureWidth() const
{
    return pictureOf(this)->width();
}

int PictureView::pictureHeight() const
{
    return pictureOf(this)->height();
}

namespace {

// The room of a scroll bar and the frame on each side of a scroll area.
int scrollRoom(const QScrollArea *area)
{
    // The bar's thickness comes from the style, so it is asked for on each call. With a 16 pixel
    // bar and a 1 pixel frame the room is 18.
    return area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area) + 2 * area->frameWidth();
}

}  // namespace

int PictureView::viewportWidth() const
{
    const auto *area = widgetOf<QScrollArea>(this);
    // Computed from the outer size, so the result does not shift as scroll bars come and go: 400
    // wide with 18 of room gives 382. The floor of 1 keeps a tiny area from yielding zero or a
    // negative size.
    return std::max(1, area->width() - scrollRoom(area));
}

int PictureView::viewportHeight() const
{
    const auto *area = widgetOf<QScrollArea>(this);
    return std::max(1, area->height() - scrollRoom(area));
}

int PictureView::scrollX() const
{
    return widgetOf<QScrollArea>(this)->horizontalScrollBar()->value();
}

int PictureView::scrollY() const
{
    return widgetOf<QScrollArea>(this)->verticalScrollBar()->value();
}

// A scroll bar clamps values to its range, so points beyond the picture stop at its edge. The
// range follows the label's size, hence the picture is set before scrolling.
void PictureView::scrollTo(int x, int y)
{
    auto *area = widgetOf<QScrollArea>(this);
    area->horizontalScrollBar()->setValue(x);
    area->verticalScrollBar()->setValue(y);
}

// ------------------------------------------------------------ Shape, LineControl

void Shape::setShape(Kind shape)
{
    // Kind here is Shape's own enum, which hides Control::Kind; kind() still returns the control's
    // kind. Like the other Shape setters, this changes no geometry and only asks for a repaint.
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

// A rectangle carries no direction, so the line runs from its top-left to its bottom-right corner:
// left 100, top 200, width 300, height 50 gives (100, 200) to (400, 250). Use setEnds() for a line
// that rises to the right.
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
    // Out-of-range widths are pulled in: 0 becomes 1 and 5 becomes 2. The bounding box depends on
    // the pen, so the widget is placed anew, not just repainted.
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
    const int x1 = twipsToPixelsX(m_ends.x1), y1 = twipsToPixelsY(m_ends.y1);
    const int x2 = twipsToPixelsX(m_ends.x2), y2 = twipsToPixelsY(m_ends.y2);
    const int pen = m_borderWidth;
    // For pixel ends (10, 40) and (50, 20) with pen 2, left is 9 and top 19, the size is 42 by 22,
    // and the ends inside the widget are (1, 21) and (41, 1).
    const int left = std::min(x1, x2) - pen / 2;
    const int top = std::min(y1, y2) - pen / 2;
    // Adding the pen keeps a vertical or horizontal line visible: its extent of 0 becomes the pen
    // width instead of an empty widget.
    const int w = std::abs(x2 - x1) + pen;
    const int h = std::abs(y2 - y1) + pen;
    placeLineWidget(this, QPoint(x1 - left, y1 - top), QPoint(x2 - left, y2 - top), QRect(left, top, w, h));
    // Holds the box of the bare ends in twips, without the pen. It is written directly because
    // setGeometry() would lead back through setEnds() into place().
    m_geometry = {std::min(m_ends.x1, m_ends.x2), std::min(m_ends.y1, m_ends.y2), std::abs(m_ends.x2 - m_ends.x1),
                  std::abs(m_ends.y2 - m_ends.y1)};
}

// ------------------------------------------------------------ CommandButton

void CommandButton::setCaption(const QString &caption)
{
    m_caption = shownText(caption);
    widgetOf<QPushButton>(this)->setText(noMnemonic(m_caption));
}

bool CommandButton::isDefault() const
{
    return formPrivate()->defaultButton == this;
}

// The form holds one pointer for its default button, so setting a new one replaces the old.
// Passing false clears it only if it is this button; another button's role is left as it is.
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

// Same rules as setDefault(), with a separate pointer, so one button can be both default and
// cancel button.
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
    // The colour is stored in either style but shows only in the graphical one; setGraphical(true)
    // later brings it out.
    Control::setBackColor(rgb);
}

// Replaces the base version without calling it, so the window and base roles and the background
// filling stay untouched. A plain button gets the application's button colour written back, since
// its palette may still hold a BackColor from an earlier graphical state.
void CommandButton::applyColors()
{
    QPalette p = widget()->palette();
    setRole(p, QPalette::ButtonText, toQColor(foreColor()), false);
    if (m_graphical)
        setRole(p, QPalette::Button, toQColor(backColor()), true);
    else
        setRole(p, QPalette::Button, QApplication::palette().color(QPalette::Button), true);
    widget()->setPalette(p);
    widget()->update();
}

}  // namespace zpchj::forms
